// The mapping that makes uvcvideo show a camera terminal's roll control as
// a V4L2 control (uvcvideo maps no roll itself). Shared by the capture
// layer and the mapping tool the udev rule runs, which stands alone.
#pragma once

#include <cstdint>
#include <cstring>
#include <linux/usb/video.h>
#include <linux/uvcvideo.h>
#include <linux/videodev2.h>

namespace kvcap {

// The camera terminal's roll: its bmControls bit and selector, and the
// V4L2 control it is shown as.
constexpr int kRollAbsoluteBit = 13;
constexpr uint8_t kRollAbsoluteSelector = UVC_CT_ROLL_ABSOLUTE_CONTROL;
constexpr uint32_t kRollControlId = V4L2_CID_CAMERA_CLASS_BASE + 0x40;
constexpr char kRollControlName[] = "Roll, Absolute";

inline void fillRollMapping(uvc_xu_control_mapping* m)
{
    std::memset(m, 0, sizeof *m);
    m->id = kRollControlId;
    std::strncpy(reinterpret_cast<char*>(m->name), kRollControlName, sizeof m->name - 1);
    // The camera terminal's GUID as uvcvideo names it.
    m->entity[15] = 0x01;
    m->selector = kRollAbsoluteSelector;
    m->size = 16; // wAbsoluteRoll, signed
    m->offset = 0;
    m->v4l2_type = V4L2_CTRL_TYPE_INTEGER;
    m->data_type = UVC_CTRL_DATA_TYPE_SIGNED;
}

} // namespace kvcap
