// Which of the six chips the extension unit belongs to.
#pragma once

#include "xutransport.h"

namespace fwflash {

// Results when the device path lacks its USB ids.
constexpr HResult kNoVidInPath = -13;
constexpr HResult kNoPidInPath = -14;

// The chip id from the mode word: in the boot ROM by the device's USB ids
// (a boot-ROM pair of the table) or the chip word; with firmware running
// by the chip word, or item 12 where the firmware echoes its chip word as
// the mode word. The id may be none of the six; callers check it.
HResult identifyChip(kvcap::Moniker* device, XuTransport& transport, int* chipId);

// USB ids from a device path: the four hexadecimal digits after "VID_"
// and "PID_", letter case ignored.
HResult usbIdsFromPath(const std::wstring& path, uint16_t* vid, uint16_t* pid);

} // namespace fwflash
