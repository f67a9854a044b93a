// Exported C interface of the Wirelink library. Everything not marked
// WIRELINK_API is hidden.
//
// Register transport of the scanner camera: a write of the camera-control
// roll property selects a register, a write or read of the focus property
// then writes or reads its 16-bit value. Each transaction (select + value)
// runs under one lock, so calls from several threads never redirect each
// other's value.
#pragma once

#if defined(Wirelink_BUILDING)
#define WIRELINK_API extern "C" __attribute__((visibility("default")))
#else
#define WIRELINK_API extern "C"
#endif

// Searches the video-input devices for one whose display name contains
// idText ("vid_xxxx&pid_xxxx") and binds the register channels to the first
// match. 1 when bound, 0 otherwise (an earlier binding then stays).
WIRELINK_API int Add_USB_Devices(const char* idText);

// Writes value to the register at address. The result of the value write:
// 0 or above on success, negative on failure (also when nothing is bound or
// the address could not be selected; the value is then not written).
WIRELINK_API int SendProtcol(short address, unsigned short value);

// Reads the register at address: its value 0..65535, or -1 when nothing is
// bound or the device refused the read.
WIRELINK_API int ReadProtcol(short address);
