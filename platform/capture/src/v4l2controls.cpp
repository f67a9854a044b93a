// Camera-control and picture properties of a real camera: each maps to the
// V4L2 control of the same meaning and, where there is one, its auto
// control. Values keep the units callers expect from the property.
#include "v4l2.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

namespace kvcap {
namespace detail {

// How a property's value relates to its control's.
enum class Unit {
    Same,
    Degrees,     // the control counts arc seconds
    Log2Seconds, // the control counts 100 microseconds
};

struct V4l2Controls::Mapping {
    ControlInterface iface;
    int32_t property;
    uint32_t id;     // 0: roll, which has no standard id
    uint32_t autoId; // 0: no auto control
    Unit unit;
};

namespace {

using M = V4l2Controls::Mapping;
constexpr ControlInterface kCam = ControlInterface::CameraControl;
constexpr ControlInterface kAmp = ControlInterface::VideoProcAmp;

const M kMappings[] = {
    {kCam, CameraControl_Pan, V4L2_CID_PAN_ABSOLUTE, 0, Unit::Degrees},
    {kCam, CameraControl_Tilt, V4L2_CID_TILT_ABSOLUTE, 0, Unit::Degrees},
    {kCam, CameraControl_Roll, 0, 0, Unit::Same},
    {kCam, CameraControl_Zoom, V4L2_CID_ZOOM_ABSOLUTE, 0, Unit::Same},
    {kCam, CameraControl_Exposure, V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, Unit::Log2Seconds},
    {kCam, CameraControl_Iris, V4L2_CID_IRIS_ABSOLUTE, 0, Unit::Same},
    {kCam, CameraControl_Focus, V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, Unit::Same},
    {kAmp, VideoProcAmp_Brightness, V4L2_CID_BRIGHTNESS, 0, Unit::Same},
    {kAmp, VideoProcAmp_Contrast, V4L2_CID_CONTRAST, 0, Unit::Same},
    {kAmp, VideoProcAmp_Hue, V4L2_CID_HUE, V4L2_CID_HUE_AUTO, Unit::Same},
    {kAmp, VideoProcAmp_Saturation, V4L2_CID_SATURATION, 0, Unit::Same},
    {kAmp, VideoProcAmp_Sharpness, V4L2_CID_SHARPNESS, 0, Unit::Same},
    {kAmp, VideoProcAmp_Gamma, V4L2_CID_GAMMA, 0, Unit::Same},
    {kAmp, VideoProcAmp_WhiteBalance, V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE,
     Unit::Same},
    {kAmp, VideoProcAmp_BacklightCompensation, V4L2_CID_BACKLIGHT_COMPENSATION, 0, Unit::Same},
    {kAmp, VideoProcAmp_Gain, V4L2_CID_GAIN, 0, Unit::Same},
    {kAmp, VideoProcAmp_PowerLineFrequency, V4L2_CID_POWER_LINE_FREQUENCY, 0, Unit::Same},
};

constexpr double kArcSeconds = 3600.0;
constexpr double kExposureUnits = 10000.0; // of 100 microseconds in a second

int32_t saturate(double v)
{
    return int32_t(std::max<double>(INT32_MIN, std::min<double>(INT32_MAX, std::round(v))));
}

// The property's value of a control value; floor and ceil for the ends of
// a range, so the converted range lies inside the control's.
enum class Round { Nearest, Up, Down };
int32_t toProperty(Unit unit, int32_t v, Round how = Round::Nearest)
{
    double x = v;
    if (unit == Unit::Degrees)
        x = v / kArcSeconds;
    else if (unit == Unit::Log2Seconds)
        x = std::log2(std::max(1, v) / kExposureUnits);
    else
        return v;
    if (how == Round::Up)
        return saturate(std::ceil(x - 1e-9));
    if (how == Round::Down)
        return saturate(std::floor(x + 1e-9));
    return saturate(x);
}

int32_t toControl(Unit unit, int32_t v)
{
    if (unit == Unit::Degrees)
        return saturate(v * kArcSeconds);
    if (unit == Unit::Log2Seconds)
        return saturate(kExposureUnits * std::exp2(std::max(-40, std::min(40, v))));
    return v;
}

bool isAutoValue(const M& m, int32_t v)
{
    return m.autoId == V4L2_CID_EXPOSURE_AUTO ? v != V4L2_EXPOSURE_MANUAL : v != 0;
}

int32_t manualValue(const M& m)
{
    return m.autoId == V4L2_CID_EXPOSURE_AUTO ? V4L2_EXPOSURE_MANUAL : 0;
}

} // namespace

HResult V4l2Controls::query(uint32_t id, v4l2_queryctrl* q)
{
    std::memset(q, 0, sizeof *q);
    q->id = id;
    if (xioctl(*m_device->calls(), m_fd, VIDIOC_QUERYCTRL, q) != 0)
        return errno == EINVAL ? E_PROP_ID_UNSUPPORTED : m_device->failure(errno);
    return (q->flags & V4L2_CTRL_FLAG_DISABLED) ? E_PROP_ID_UNSUPPORTED : S_OK;
}

HResult V4l2Controls::read(uint32_t id, int32_t* value)
{
    v4l2_control c;
    c.id = id;
    c.value = 0;
    if (xioctl(*m_device->calls(), m_fd, VIDIOC_G_CTRL, &c) != 0)
        return errno == EINVAL ? E_PROP_ID_UNSUPPORTED : m_device->failure(errno);
    *value = c.value;
    return S_OK;
}

HResult V4l2Controls::write(uint32_t id, int32_t value)
{
    v4l2_control c;
    c.id = id;
    c.value = value;
    if (xioctl(*m_device->calls(), m_fd, VIDIOC_S_CTRL, &c) != 0)
        return m_device->failure(errno);
    return S_OK;
}

uint32_t V4l2Controls::rollId()
{
    std::call_once(m_rollOnce, [this] {
        KernelCalls& calls = *m_device->calls();
        m_rollId = findRollControl(calls, m_fd);
        // uvcvideo shows no roll control of its own; a camera that has one
        // gets it mapped here when the system lets us (or by the udev rule).
        if (!m_rollId && m_device->tryRollMapping(m_fd))
            m_rollId = findRollControl(calls, m_fd);
    });
    return m_rollId;
}

HResult V4l2Controls::resolve(ControlInterface iface, int32_t property, const Mapping** mapping, uint32_t* id)
{
    if (!m_device->attached())
        return E_DEVICE_REMOVED;
    for (const auto& m : kMappings) {
        if (m.iface == iface && m.property == property) {
            *mapping = &m;
            *id = m.id ? m.id : rollId();
            return *id ? S_OK : E_PROP_ID_UNSUPPORTED;
        }
    }
    return E_PROP_ID_UNSUPPORTED;
}

// Whether the mapping's auto control is there and can be switched on, and
// the value that does it (exposure: aperture priority, the usual automatic
// mode of a USB camera, else full auto).
bool V4l2Controls::autoAvailable(const Mapping& m, int32_t* onValue)
{
    v4l2_queryctrl q;
    if (!m.autoId || failed(query(m.autoId, &q)) || (q.flags & V4L2_CTRL_FLAG_READ_ONLY))
        return false;
    if (m.autoId != V4L2_CID_EXPOSURE_AUTO) {
        *onValue = 1;
        return true;
    }
    for (int32_t mode : {int32_t(V4L2_EXPOSURE_APERTURE_PRIORITY), int32_t(V4L2_EXPOSURE_AUTO)}) {
        if (mode < q.minimum || mode > q.maximum)
            continue;
        v4l2_querymenu item;
        std::memset(&item, 0, sizeof item);
        item.id = m.autoId;
        item.index = uint32_t(mode);
        if (xioctl(*m_device->calls(), m_fd, VIDIOC_QUERYMENU, &item) == 0) {
            *onValue = mode;
            return true;
        }
    }
    return false;
}

HResult V4l2Controls::range(ControlInterface iface, int32_t property, int32_t* min, int32_t* max,
                            int32_t* step, int32_t* def, int32_t* caps)
{
    if (!min || !max || !step || !def || !caps)
        return E_POINTER;
    const Mapping* m = nullptr;
    uint32_t id = 0;
    v4l2_queryctrl q;
    HResult hr = resolve(iface, property, &m, &id);
    if (succeeded(hr))
        hr = query(id, &q);
    if (failed(hr))
        return hr;
    *min = toProperty(m->unit, q.minimum, Round::Up);
    *max = std::max(*min, toProperty(m->unit, q.maximum, Round::Down));
    *step = m->unit == Unit::Same ? q.step : std::max(1, toProperty(m->unit, q.step));
    if (m->unit == Unit::Log2Seconds)
        *step = 1;
    *def = std::max(*min, std::min(*max, toProperty(m->unit, q.default_value)));
    int32_t on = 0;
    *caps = (q.flags & V4L2_CTRL_FLAG_READ_ONLY) ? 0 : CameraControl_Flags_Manual;
    if (autoAvailable(*m, &on))
        *caps |= CameraControl_Flags_Auto;
    return S_OK;
}

HResult V4l2Controls::get(ControlInterface iface, int32_t property, int32_t* value, int32_t* flags)
{
    if (!value || !flags)
        return E_POINTER;
    const Mapping* m = nullptr;
    uint32_t id = 0;
    int32_t raw = 0;
    HResult hr = resolve(iface, property, &m, &id);
    if (succeeded(hr))
        hr = read(id, &raw);
    if (failed(hr))
        return hr;
    *value = toProperty(m->unit, raw);
    *flags = CameraControl_Flags_Manual;
    int32_t mode = 0;
    if (m->autoId && succeeded(read(m->autoId, &mode)) && isAutoValue(*m, mode))
        *flags = CameraControl_Flags_Auto;
    return S_OK;
}

HResult V4l2Controls::set(ControlInterface iface, int32_t property, int32_t value, int32_t flags)
{
    const Mapping* m = nullptr;
    uint32_t id = 0;
    HResult hr = resolve(iface, property, &m, &id);
    if (failed(hr))
        return hr;
    if (flags & CameraControl_Flags_Auto) {
        int32_t on = 0;
        if (!autoAvailable(*m, &on))
            return E_INVALIDARG;
        return write(m->autoId, on);
    }
    // A manual value: the auto control lets go first, and is only written
    // when it holds on, so a value write costs one control write.
    int32_t mode = 0;
    if ((flags & CameraControl_Flags_Manual) && m->autoId && succeeded(read(m->autoId, &mode)) &&
        isAutoValue(*m, mode) && failed(hr = write(m->autoId, manualValue(*m))))
        return hr;
    int32_t raw = toControl(m->unit, value);
    if (m->unit == Unit::Log2Seconds) {
        // 2^n seconds lands between the control's own ends.
        v4l2_queryctrl q;
        if (failed(hr = query(id, &q)))
            return hr;
        raw = std::max(q.minimum, std::min(q.maximum, raw));
    }
    return write(id, raw);
}

} // namespace detail
} // namespace kvcap
