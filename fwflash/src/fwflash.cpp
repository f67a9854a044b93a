// The C edge of the library: arguments are checked here, and nothing
// thrown inside leaves it.
#include "fwflash.h"

#include "capture/kvextensionunit.h"
#include "checksums.h"
#include "chipidentification.h"
#include "firmwareimage.h"
#include "upgrade.h"
#include "usbdescriptorblock.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

using namespace fwflash;
using namespace kvcap;

namespace {

constexpr int kLibraryVersion = 324;
// Bytes fetched by the first read of a descriptor block; the block's own header then tells whether
// more must follow.
constexpr uint32_t kDescriptorRead = 8192;
constexpr uint32_t kDescriptorMaxLength = 0x8000;
constexpr int kCustomerMemorySize = 4096;
// The 4096 bytes less the eight of the header in front of the data.
constexpr int kCustomerMaxData = 4088;
// The chip erases a 4 KB sector in about this time before it programs it.
constexpr int kSectorEraseMs = 60;

// Runs f and turns whatever it throws into onFailure. The parameter takes f's result type, so a
// constant such as E_OUTOFMEMORY is converted to it and both paths return the same type. A lambda
// with several returns must give them one type or name its result type.
template <class F>
auto guarded(decltype(std::declval<F>()()) onFailure, F f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return onFailure;
    } catch (...) {
        return onFailure;
    }
}

// Drops const so that getters and setters can share one wrapper class. No length goes along, so
// the caller's memory must hold the whole block.
UsbDescriptorBlock block(const void* descriptor)
{
    return UsbDescriptorBlock(static_cast<uint8_t*>(const_cast<void*>(descriptor)));
}

HRESULT infoText(IUnknown* captureFilter, int nodeIndex, char text[32], uint8_t item)
{
    if (!captureFilter || !text)
        return E_POINTER;
    // Cleared before the device is asked, so a failure to reach it leaves an empty string instead
    // of old contents.
    std::memset(text, 0, 32);
    return guarded(E_OUTOFMEMORY, [&] {
        XuTransport t(captureFilter, nodeIndex);
        uint16_t mode = 0;
        HResult hr = t.modeWord(&mode);
        // In boot ROM mode, below 0x100, hr is still a success: the caller gets it together with
        // an empty text, and the info item isn't requested.
        if (failed(hr) || mode < 0x100)
            return hr;
        return t.infoText(item, text);
    });
}

HRESULT imageText(const void* image, int size, char text[32], bool platform)
{
    if (!image || size == 0 || !text)
        return E_POINTER;
    std::memset(text, 0, 32);
    if (size < 0)
        return -2;
    ImageInfo info;
    if (FirmwareImage(static_cast<const uint8_t*>(image), size_t(size)).parse(&info) != 0)
        return -2;
    // Copies 31 bytes, so the terminator set by the memset above stays in place.
    std::memcpy(text, platform ? info.platform : info.board, 31);
    return S_OK;
}

// Flash address of descriptor block `index` for the chip behind the node.
HResult descriptorAddress(XuTransport& t, int index, uint32_t* address)
{
    uint16_t word = 0;
    if (failed(t.chipWord(&word)))
        return E_FAIL;
    // The low four bits are dropped before the lookup, the same shift identifyChip applies to the
    // chip word.
    const int chip = xu::chipIndex(word >> 4u);
    if (chip == xu::ChipA || chip == xu::ChipB || chip == xu::ChipF) {
        // These chips have one block at an address fixed in the chip table, so another index has
        // nothing to refer to.
        if (index != 0)
            return E_FAIL;
        *address = xu::kChips[chip].descriptorBlock0;
        return S_OK;
    }
    // From here on just chip D remains; its blocks are found through a table in its flash.
    if (chip != xu::ChipD)
        return E_FAIL;
    std::vector<uint8_t> first(1024, 0);
    HResult hr = t.readFlash(first.data(), 0, 1024);
    if (failed(hr))
        return hr;
    const uint8_t* table = first.data() + xu::kFlashTableAddress;
    const uint8_t count = table[3];
    // The same layout that FirmwareImage::descriptorTable checks in a file. With a count of 3 the
    // folded sum runs over 13 bytes, the count and three addresses; the limit of 15 is tested
    // first and bounds that sum to 61 bytes.
    const bool tableValid = le16(table) == 0x55AA && count >= 1 && count <= 15 &&
                            foldedSum8(table + 3, 4 * size_t(count) + 1) == table[2];
    if (tableValid && index >= 0 && index < count && le32(table + 4 + 4 * index) != 0xFFFFFFFFu) {
        *address = le32(table + 4 + 4 * index);
        return S_OK;
    }
    // Block 0 falls back to the chip's fixed address when the table is bad or its entry is blank.
    // Other blocks have no such default and fail.
    if (index != 0)
        return E_FAIL;
    *address = xu::kChips[xu::ChipD].descriptorBlock0;
    return S_OK;
}

} // namespace

int TRV_UpgradeDll_Version_Get(void)
{
    return kLibraryVersion;
}

HRESULT TRV_Device_Check(IMoniker* device, IUnknown* captureFilter, int* nodeIndex)
{
    return guarded(E_OUTOFMEMORY, [&] { return deviceCheck(device, captureFilter, nodeIndex); });
}

HRESULT TRV_Upgrade(IMoniker* device, IUnknown* captureFilter, int nodeIndex, const void* image,
                    int imageSize, int verify, float* progress)
{
    // Reset ahead of the argument checks, so a refused call doesn't leave the step of an earlier
    // upgrade standing.
    setUpgradeStep(0);
    if (!device || !captureFilter || !image || !progress)
        return E_POINTER;
    if (imageSize <= 0)
        return E_INVALIDARG;
    return guarded(E_OUTOFMEMORY, [&] {
        return upgrade(device, captureFilter, nodeIndex, static_cast<const uint8_t*>(image),
                       size_t(imageSize), verify != 0, progress);
    });
}

HRESULT TRV_FlashCtrl_Read(IUnknown* captureFilter, int nodeIndex, void* buffer, int address, int length)
{
    if (!captureFilter || !buffer)
        return E_POINTER;
    // Negative values are turned away here because the casts below would make them huge unsigned
    // addresses or lengths. The buffer must have room for length bytes.
    if (length <= 0 || address < 0)
        return E_INVALIDARG;
    return guarded(E_OUTOFMEMORY, [&] {
        XuTransport t(captureFilter, nodeIndex);
        return t.readFlash(buffer, uint32_t(address), uint32_t(length));
    });
}

HRESULT TRV_Device_Version_Get(IUnknown* captureFilter, int nodeIndex, int* version)
{
    if (!captureFilter || !version)
        return E_POINTER;
    return guarded(E_OUTOFMEMORY, [&] {
        XuTransport t(captureFilter, nodeIndex);
        uint16_t mode = 0;
        HResult hr = t.modeWord(&mode);
        if (failed(hr))
            return hr;
        // The boot ROM has no firmware version to report; the call succeeds with 0, so callers
        // must read 0 as no running firmware and not as an error.
        if (mode < 0x100) {
            *version = 0;
            return S_OK;
        }
        std::vector<uint8_t> answer;
        // Four bytes are asked for and joined with the lowest first: 44 01 00 00 in hexadecimal is
        // 0x144, or 324. On failure *version keeps its value.
        if (failed(hr = t.info(xu::kInfoVersion, 4, &answer)))
            return hr;
        *version = int(le32(answer.data()));
        return S_OK;
    });
}

HRESULT TRV_Device_PlatformStr_Get(IUnknown* captureFilter, int nodeIndex, char text[32])
{
    return infoText(captureFilter, nodeIndex, text, xu::kInfoPlatform);
}

HRESULT TRV_Device_BoardStr_Get(IUnknown* captureFilter, int nodeIndex, char text[32])
{
    return infoText(captureFilter, nodeIndex, text, xu::kInfoBoard);
}

HRESULT TRV_FW_Version_Get(const void* image, int size, int* version)
{
    if (!image || size == 0)
        return E_POINTER;
    if (size < 0)
        return -2;
    ImageInfo info;
    if (FirmwareImage(static_cast<const uint8_t*>(image), size_t(size)).parse(&info) != 0)
        return -2;
    // A null version is allowed; the call then only tells whether the image can be parsed.
    if (version)
        *version = info.version;
    return S_OK;
}

HRESULT TRV_FW_PlatformStr_Get(const void* image, int size, char text[32])
{
    return imageText(image, size, text, true);
}

HRESULT TRV_FW_BoardStr_Get(const void* image, int size, char text[32])
{
    return imageText(image, size, text, false);
}

bool TRV_Firmware_CheckSet(void* image, int size)
{
    // Works in place. renewImageSums leaves everything but a valid container unchanged, and the
    // result is false in either case.
    if (image && size > 0)
        renewImageSums(static_cast<uint8_t*>(image), size_t(size));
    return false;
}

// Hands out a pointer into the image itself, so it lives as long as the image and must not go to
// TRV_Memory_Release. After changing the block, renew its checksum with TRV_UsbDescFlash_CheckSet
// first and the image's with TRV_Firmware_CheckSet second, because the image's sum covers the
// block.
int TRV_Firmware_ToFlashUsbDesc(void* image, unsigned size, void** descriptor, int index)
{
    if (!descriptor)
        return -1;
    *descriptor = nullptr;
    if (!image)
        return -1;
    const long at = FirmwareImage(static_cast<const uint8_t*>(image), size).descriptorBlock(index);
    if (at < 0)
        return -1;
    *descriptor = static_cast<uint8_t*>(image) + at;
    return 0;
}

// This and the four string setters below change only the identity record and, in a container, that
// record's checksum. Call TRV_Firmware_CheckSet once after the last of them. -1 means the image
// can't be parsed or belongs to a chip whose record isn't written.
int TRV_DeviceInfo_SetUsbVidPid(void* image, unsigned size, unsigned short vid, unsigned short pid)
{
    return setIdentityIds(static_cast<uint8_t*>(image), size, vid, pid);
}

int TRV_DeviceInfo_SetUsbSnStr(void* image, unsigned size, const wchar_t* text)
{
    return setIdentityString(static_cast<uint8_t*>(image), size, IdentityField::Serial, text);
}

int TRV_DeviceInfo_SetUsbProductStr(void* image, unsigned size, const wchar_t* text)
{
    return setIdentityString(static_cast<uint8_t*>(image), size, IdentityField::Product, text);
}

int TRV_DeviceInfo_SetUsbVideoIadStr(void* image, unsigned size, const wchar_t* text)
{
    return setIdentityString(static_cast<uint8_t*>(image), size, IdentityField::VideoAssociation, text);
}

int TRV_DeviceInfo_SetUsbAudioIadStr(void* image, unsigned size, const wchar_t* text)
{
    return setIdentityString(static_cast<uint8_t*>(image), size, IdentityField::AudioAssociation, text);
}

int TRV_UsbDescFlash_CheckSet(void* descriptor)
{
    if (!descriptor)
        return -1;
    return block(descriptor).renewBlockChecksum() ? 0 : -1;
}

int TRV_UsbDescFlash_GetVid(const void* descriptor, unsigned short* vid)
{
    if (!descriptor || !vid)
        return E_FAIL;
    *vid = block(descriptor).vid();
    return 0;
}

int TRV_UsbDescFlash_SetVid(void* descriptor, unsigned short vid)
{
    if (!descriptor)
        return E_FAIL;
    block(descriptor).setVid(vid);
    return 0;
}

int TRV_UsbDescFlash_GetPid(const void* descriptor, unsigned short* pid)
{
    if (!descriptor || !pid)
        return E_FAIL;
    *pid = block(descriptor).pid();
    return 0;
}

int TRV_UsbDescFlash_SetPid(void* descriptor, unsigned short pid)
{
    if (!descriptor)
        return E_FAIL;
    block(descriptor).setPid(pid);
    return 0;
}

// Each use defines a getter and a setter that work on the caller's block directly. They are not
// wrapped in guarded, unlike the association strings further down, so getString and setString must
// not throw.
#define KV_DESCRIPTOR_STRING(Name, Which)                                                                    \
    int TRV_UsbDescFlash_Get##Name(const void* descriptor, wchar_t* buffer, int length)                      \
    {                                                                                                        \
        return descriptor ? block(descriptor).getString(UsbDescriptorBlock::Which, buffer, length) : E_FAIL; \
    }                                                                                                        \
    int TRV_UsbDescFlash_Set##Name(void* descriptor, const wchar_t* text)                                    \
    {                                                                                                        \
        return descriptor ? block(descriptor).setString(UsbDescriptorBlock::Which, text) : E_FAIL;           \
    }
// Gives TRV_UsbDescFlash_GetMfgStr and TRV_UsbDescFlash_SetMfgStr; the first argument ends the
// function names and the second picks the string.
KV_DESCRIPTOR_STRING(MfgStr, Manufacturer)
KV_DESCRIPTOR_STRING(ProductStr, Product)
KV_DESCRIPTOR_STRING(UsbSnStr, Serial)
#undef KV_DESCRIPTOR_STRING

#define KV_ASSOCIATION_STRING(Name, Function)                                                                \
    int TRV_UsbDescFlash_Get##Name(const void* descriptor, wchar_t* buffer, int length)                      \
    {                                                                                                        \
        if (!descriptor)                                                                                     \
            return E_FAIL;                                                                                   \
        return guarded(-1, [&] {                                                                             \
            return block(descriptor).getAssociationString(UsbDescriptorBlock::Function, buffer, length);     \
        });                                                                                                  \
    }                                                                                                        \
    int TRV_UsbDescFlash_Set##Name(void* descriptor, const wchar_t* text)                                    \
    {                                                                                                        \
        if (!descriptor)                                                                                     \
            return E_FAIL;                                                                                   \
        return guarded(                                                                                      \
            -1, [&] { return block(descriptor).setAssociationString(UsbDescriptorBlock::Function, text); }); \
    }
KV_ASSOCIATION_STRING(UsbVideoIadStr, Video)
KV_ASSOCIATION_STRING(UsbAudioIadStr, Audio)
#undef KV_ASSOCIATION_STRING

HRESULT TRV_UsbDescFlash_Get(IUnknown* captureFilter, int nodeIndex, void** block, int* blockSize,
                             int* flashAddress, int index)
{
    if (!captureFilter || !block || !blockSize)
        return E_POINTER;
    *block = nullptr;
    // The result type is spelled out because the lambda returns both HResult values and HRESULT
    // constants.
    return guarded(E_OUTOFMEMORY, [&]() -> HRESULT {
        XuTransport t(captureFilter, nodeIndex);
        uint32_t address = 0;
        HResult hr = descriptorAddress(t, index, &address);
        if (failed(hr))
            return E_FAIL;
        std::vector<uint8_t> data(kDescriptorRead, 0);
        if (failed(hr = t.readFlash(data.data(), address, kDescriptorRead)))
            return hr;
        // Version and length are big-endian words at 2 and 4. They are copied out before the
        // resize below, which may move the data, and their limits keep a blank or foreign flash
        // area from setting the size of the next read.
        const uint16_t version = be16(&data[2]);
        const uint32_t length = be16(&data[4]);
        if (version < 0x0100 || version > 0x0999 || length < 15 || length > kDescriptorMaxLength)
            return E_FAIL;
        if (length > kDescriptorRead) {
            // A length of 9000 is rounded up to 12288, so the second read fetches the 4096 bytes
            // that follow the first 8192.
            const uint32_t size = roundUpTo(length, 4096);
            data.resize(size, 0);
            if (failed(hr = t.readFlash(data.data() + kDescriptorRead, address + kDescriptorRead,
                                        size - kDescriptorRead)))
                return hr;
        }
        // Tested only now, when the whole block is in memory, however long it is.
        if (!UsbDescriptorBlock::valid(data.data(), data.size()))
            return E_FAIL;
        // Comes from malloc because TRV_Memory_Release gives it back with free. The outputs are
        // set after the last step that can fail, so *block stays null on an error. *blockSize is
        // the number of bytes read, 8192 or more, not the block's own length.
        void* out = std::malloc(data.size());
        if (!out)
            return E_OUTOFMEMORY;
        std::memcpy(out, data.data(), data.size());
        *block = out;
        *blockSize = int(data.size());
        if (flashAddress)
            *flashAddress = int(address);
        return S_OK;
    });
}

HRESULT TRV_UsbDescFlash_Save(IUnknown* captureFilter, int nodeIndex, int flashAddress, void* block,
                              int length)
{
    if (!block)
        return E_FAIL;
    if (!captureFilter)
        return E_POINTER;
    // The checksum is renewed in the caller's own buffer, before the length is looked at. The
    // buffer therefore has to be writable and to hold the block's header whatever length says, and
    // it may come back changed even when the call then fails.
    auto* data = static_cast<uint8_t*>(block);
    if (UsbDescriptorBlock::checksummable(data))
        UsbDescriptorBlock(data).renewBlockChecksum();
    // A block the chip cannot take would stop the camera from enumerating.
    if (length <= 0 || flashAddress < 0 || !UsbDescriptorBlock::valid(data, size_t(length)))
        return E_FAIL;
    return guarded(E_OUTOFMEMORY, [&] {
        XuTransport t(captureFilter, nodeIndex);
        HResult hr = t.open();
        if (failed(hr))
            return hr;
        uint32_t n = 0;
        // n is the size of one transfer; 0 would leave nothing to round up to.
        if (failed(t.controlLength(xu::kSelectorData, &n)) || n == 0)
            return E_FAIL;
        // The command must announce whole chunks: 5000 bytes with n = 1024 become 5120.
        const uint32_t transfer = roundUpTo(uint32_t(length), n);
        if (failed(hr = t.command(xu::kCommandFlash, uint32_t(flashAddress), transfer)))
            return hr;
        // The wait lies between the command and the data, since the chip can't program while it
        // erases. A transfer of 8192 bytes waits 2 * 60 = 120 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(kSectorEraseMs * (transfer / 4096)));
        // The true length goes in here, not the rounded one, so nothing is read behind the
        // caller's data. 0xFF is what erased flash holds.
        if (failed(hr = t.sendChunks(data, uint32_t(length), n, 0xFF, nullptr)))
            return hr;
        // Sending without an error isn't enough: the call's result is the end code obtained after
        // the last chunk.
        return t.endCode();
    });
}

HRESULT TRV_CustomerMemory_Get(IUnknown* captureFilter, int nodeIndex, void* buffer, int flashAddress)
{
    if (!captureFilter || !buffer)
        return E_POINTER;
    if (flashAddress < 0)
        return E_INVALIDARG;
    return guarded(E_OUTOFMEMORY, [&] {
        XuTransport t(captureFilter, nodeIndex);
        // The read is of fixed size, so the buffer must hold 4096 bytes. They stay in it when the
        // checks below fail, and only the result tells whether they may be used.
        const HResult hr = t.readFlash(buffer, uint32_t(flashAddress), kCustomerMemorySize);
        if (failed(hr))
            return hr;
        const auto* b = static_cast<const uint8_t*>(buffer);
        const uint16_t dataLength = be16(b + 6);
        // Bytes 0 and 1 hold the complement of the sum over bytes 2 to 7, which include the data
        // checksum at 4 and the data length at 6. The order matters: the length must be proven and
        // bounded before it steers the second sum. At its limit, 8 + 4088, the data ends exactly
        // with the buffer.
        if (uint16_t(~sumBe16(b + 2, 6)) != be16(b) || dataLength > kCustomerMaxData ||
            uint16_t(~sumBe16(b + 8, dataLength)) != be16(b + 4))
            return E_FAIL;
        return S_OK;
    });
}

// For memory from TRV_UsbDescFlash_Get. The caller's pointer is set to null after the release, so
// a second call with the same variable does nothing.
void TRV_Memory_Release(void** buffer)
{
    if (!buffer || !*buffer)
        return;
    std::free(*buffer);
    *buffer = nullptr;
}
