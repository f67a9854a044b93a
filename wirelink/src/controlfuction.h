// One camera-control property used as a register channel.
#pragma once

#include "capture/kvcapture.h"

#include <memory>

class ControlFuction {
public:
    virtual kvcap::HResult getRange();
    virtual kvcap::HResult getValue();
    virtual kvcap::HResult setValue();
    virtual kvcap::HResult increase();
    virtual kvcap::HResult decrease();

    // Takes a reference to the interface and drops the one held before.
    void assign(const std::shared_ptr<kvcap::CameraControl>& control) { m_control = control; }
    bool isBound() const { return m_control != nullptr; }

    kvcap::HResult m_lastResult = 0;
    int32_t m_minimum = 0;
    int32_t m_maximum = 0;
    int32_t m_steppingDelta = 0;
    int32_t m_default = 0;
    int32_t m_capsFlags = 0;
    int32_t m_flags = 0;
    int32_t m_value = 0;
    std::shared_ptr<kvcap::CameraControl> m_control;
    int32_t m_property = 0;
    int32_t m_newValue = 0;

private:
    kvcap::HResult write();
};
