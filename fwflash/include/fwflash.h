// Exported C interface of the Fwflash library: the camera bridge chip's
// flash through the extension unit of the capture filter, firmware images
// and USB descriptor blocks. Everything not marked FWFLASH_API is hidden.
//
// Conventions:
// - Device functions return HRESULT values: 0 on success, E_POINTER,
//   E_INVALIDARG, E_FAIL, E_UNEXPECTED, E_OUTOFMEMORY or the transport's
//   result on failure. Image and descriptor editors return 0, -1 or -2 (or
//   E_FAIL for null arguments where said).
// - Numbers are big-endian in device records and descriptor blocks and
//   little-endian in the container header.
// - Texts: 8-bit in 32-byte buffers, or wchar_t. wchar_t is 32-bit here
//   while descriptors hold UTF-16: the library converts both ways, and its
//   limits of 30, 31 and 32 characters count UTF-16 units without ever
//   splitting a surrogate pair.
// - Buffers the library allocates are given back with TRV_Memory_Release.
// - No function takes a lock; calls on one camera are made one at a time.
//   enUpgradeStep is the only state shared by all callers.
#pragma once

#include <cstdint>

#if defined(Fwflash_BUILDING)
#define FWFLASH_API extern "C" __attribute__((visibility("default")))
#else
#define FWFLASH_API extern "C"
#endif

// The capture layer's objects stand for the operating system's: a device
// moniker, any interface of a capture filter, and result values.
namespace kvcap {
class Moniker;
class Unknown;
using HResult = std::int32_t;
} // namespace kvcap
using IMoniker = kvcap::Moniker;
using IUnknown = kvcap::Unknown;
using HRESULT = kvcap::HResult;

// ------------------------------------------------------------ library
// The library's version number: 324.
FWFLASH_API int TRV_UpgradeDll_Version_Get(void);

// Stage of the running upgrade: 0 started, 1 opening, 2 mode word again,
// 3 chip identified, 4 image parsed, 5 chip compared, 6 sections built,
// 7 boot sector reordered, 8 transfer started, 100 + i writing section i,
// 300 + j reading back section j, 500 passes done (reboot sent), 501 done.
// After a failure it stays at the stage that failed.
FWFLASH_API int enUpgradeStep;

// ------------------------------------------------------------- device
// Finds the extension-unit node of the capture filter, unlocks it,
// identifies the chip and, when the chip waits in its boot ROM, loads its
// boot loader into RAM. *nodeIndex receives the node.
FWFLASH_API HRESULT TRV_Device_Check(IMoniker* device, IUnknown* captureFilter, int* nodeIndex);
// Writes a firmware image (container or raw) with the boot sector last,
// reads it back when verify is not 0, and reboots the chip. *progress
// runs 0..1 for the write pass and again for the read-back pass.
FWFLASH_API HRESULT TRV_Upgrade(IMoniker* device, IUnknown* captureFilter, int nodeIndex, const void* image,
                                int imageSize, int verify, float* progress);
FWFLASH_API HRESULT TRV_FlashCtrl_Read(IUnknown* captureFilter, int nodeIndex, void* buffer, int address,
                                       int length);
// The running firmware's version; 0 while no firmware runs.
FWFLASH_API HRESULT TRV_Device_Version_Get(IUnknown* captureFilter, int nodeIndex, int* version);
// Zero-terminated texts of at most 31 characters; empty while no firmware runs.
FWFLASH_API HRESULT TRV_Device_PlatformStr_Get(IUnknown* captureFilter, int nodeIndex, char text[32]);
FWFLASH_API HRESULT TRV_Device_BoardStr_Get(IUnknown* captureFilter, int nodeIndex, char text[32]);

// ------------------------------------------------------ firmware images
// -2 for an image that is not a valid container or raw image.
FWFLASH_API HRESULT TRV_FW_Version_Get(const void* image, int size, int* version);
FWFLASH_API HRESULT TRV_FW_PlatformStr_Get(const void* image, int size, char text[32]);
FWFLASH_API HRESULT TRV_FW_BoardStr_Get(const void* image, int size, char text[32]);
// Renews a container's firmware header and image checksum; returns false.
FWFLASH_API bool TRV_Firmware_CheckSet(void* image, int size);
// *descriptor points into the image at USB descriptor block `index`.
FWFLASH_API int TRV_Firmware_ToFlashUsbDesc(void* image, unsigned size, void** descriptor, int index);
// Identity record of a chip-C raw image or a chip-E container.
FWFLASH_API int TRV_DeviceInfo_SetUsbVidPid(void* image, unsigned size, unsigned short vid,
                                            unsigned short pid);
FWFLASH_API int TRV_DeviceInfo_SetUsbSnStr(void* image, unsigned size, const wchar_t* text);
FWFLASH_API int TRV_DeviceInfo_SetUsbProductStr(void* image, unsigned size, const wchar_t* text);
FWFLASH_API int TRV_DeviceInfo_SetUsbVideoIadStr(void* image, unsigned size, const wchar_t* text);
FWFLASH_API int TRV_DeviceInfo_SetUsbAudioIadStr(void* image, unsigned size, const wchar_t* text);

// ------------------------------------------------- USB descriptor block
// Editors of a block in memory; none renews the block checksum at offset
// 0 but TRV_UsbDescFlash_CheckSet.
FWFLASH_API int TRV_UsbDescFlash_CheckSet(void* descriptor);
FWFLASH_API int TRV_UsbDescFlash_GetVid(const void* descriptor, unsigned short* vid);
FWFLASH_API int TRV_UsbDescFlash_SetVid(void* descriptor, unsigned short vid);
FWFLASH_API int TRV_UsbDescFlash_GetPid(const void* descriptor, unsigned short* pid);
FWFLASH_API int TRV_UsbDescFlash_SetPid(void* descriptor, unsigned short pid);
FWFLASH_API int TRV_UsbDescFlash_GetMfgStr(const void* descriptor, wchar_t* buffer, int length);
FWFLASH_API int TRV_UsbDescFlash_SetMfgStr(void* descriptor, const wchar_t* text);
FWFLASH_API int TRV_UsbDescFlash_GetProductStr(const void* descriptor, wchar_t* buffer, int length);
FWFLASH_API int TRV_UsbDescFlash_SetProductStr(void* descriptor, const wchar_t* text);
FWFLASH_API int TRV_UsbDescFlash_GetUsbSnStr(const void* descriptor, wchar_t* buffer, int length);
FWFLASH_API int TRV_UsbDescFlash_SetUsbSnStr(void* descriptor, const wchar_t* text);
FWFLASH_API int TRV_UsbDescFlash_GetUsbVideoIadStr(const void* descriptor, wchar_t* buffer, int length);
FWFLASH_API int TRV_UsbDescFlash_SetUsbVideoIadStr(void* descriptor, const wchar_t* text);
FWFLASH_API int TRV_UsbDescFlash_GetUsbAudioIadStr(const void* descriptor, wchar_t* buffer, int length);
FWFLASH_API int TRV_UsbDescFlash_SetUsbAudioIadStr(void* descriptor, const wchar_t* text);
// Reads descriptor block `index` of the device into a library buffer.
FWFLASH_API HRESULT TRV_UsbDescFlash_Get(IUnknown* captureFilter, int nodeIndex, void** block, int* blockSize,
                                         int* flashAddress, int index);
// Renews the block checksum and writes `length` bytes of a valid block.
FWFLASH_API HRESULT TRV_UsbDescFlash_Save(IUnknown* captureFilter, int nodeIndex, int flashAddress,
                                          void* block, int length);
// Reads the 4 KB customer memory block and checks both of its sums.
FWFLASH_API HRESULT TRV_CustomerMemory_Get(IUnknown* captureFilter, int nodeIndex, void* buffer,
                                           int flashAddress);
// Frees a buffer the library returned and clears the pointer.
FWFLASH_API void TRV_Memory_Release(void** buffer);
