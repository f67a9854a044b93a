/*
 * Asks an open capture filter which controls of a fixed table it offers, and reads and sets them
 * on the device. The constructor queries the filter's two interfaces and fills m_controls, in
 * table order, with the controls that report a valid range and a manual mode. Afterwards read and
 * set pick the interface by the control's iface, and setValue, setAuto and restoreDefaults all
 * reach the device through set. Current values are not kept here: read asks the device on each
 * call.
 */
#include "camera/cameracontrols.h"

#include <QCoreApplication>

#include "capture/kvcapture.h"

using namespace kvcap;

namespace {

// One table row. Its menu names the values from 0 upwards, so menu[2] belongs to value 2 whatever
// minimum a device reports; it is empty for a plain number control.
struct Known
{
    CameraControls::Interface iface;
    int property;
    const char *name;
    QList<const char *> menu;
};

// Roll is left out: on a scanner it selects the register that the next
// focus access reaches, which no user should move.
// clang-format off
const Known kKnown[] = {
    {CameraControls::CameraInterface, CameraControl_Exposure, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Exposure"), {}},
    {CameraControls::CameraInterface, CameraControl_Focus, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Focus"), {}},
    {CameraControls::CameraInterface, CameraControl_Zoom, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Zoom"), {}},
    {CameraControls::CameraInterface, CameraControl_Pan, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Pan"), {}},
    {CameraControls::CameraInterface, CameraControl_Tilt, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Tilt"), {}},
    {CameraControls::CameraInterface, CameraControl_Iris, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Iris"), {}},
    {CameraControls::PictureInterface, VideoProcAmp_Brightness,
     QT_TRANSLATE_NOOP("ICameraControlsDialog", "Brightness"), {}},
    {CameraControls::PictureInterface, VideoProcAmp_Contrast, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Contrast"),
     {}},
    {CameraControls::PictureInterface, VideoProcAmp_Hue, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Hue"), {}},
    {CameraControls::PictureInterface, VideoProcAmp_Saturation,
     QT_TRANSLATE_NOOP("ICameraControlsDialog", "Saturation"), {}},
    {CameraControls::PictureInterface, VideoProcAmp_Sharpness, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Sharpness"),
     {}},
    {CameraControls::PictureInterface, VideoProcAmp_Gamma, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Gamma"), {}},
    {CameraControls::PictureInterface, VideoProcAmp_WhiteBalance,
     QT_TRANSLATE_NOOP("ICameraControlsDialog", "White balance"), {}},
    {CameraControls::PictureInterface, VideoProcAmp_BacklightCompensation,
     QT_TRANSLATE_NOOP("ICameraControlsDialog", "Backlight compensation"), {}},
    {CameraControls::PictureInterface, VideoProcAmp_Gain, QT_TRANSLATE_NOOP("ICameraControlsDialog", "Gain"), {}},
    {CameraControls::PictureInterface, VideoProcAmp_ColorEnable,
     QT_TRANSLATE_NOOP("ICameraControlsDialog", "Color"), {}},
    {CameraControls::PictureInterface, VideoProcAmp_PowerLineFrequency,
     QT_TRANSLATE_NOOP("ICameraControlsDialog", "Power line frequency"),
     {QT_TRANSLATE_NOOP("ICameraControlsDialog", "Off"), QT_TRANSLATE_NOOP("ICameraControlsDialog", "50 Hz"),
      QT_TRANSLATE_NOOP("ICameraControlsDialog", "60 Hz"), QT_TRANSLATE_NOOP("ICameraControlsDialog", "Auto")}},
};
// clang-format on

} // namespace

// A null filter leaves the control list empty and both interfaces null, so read and set then
// return false.
CameraControls::CameraControls(const std::shared_ptr<BaseFilter> &filter)
{
    if (!filter)
        return;
    // The two interfaces are independent: a failed query drops only the controls of that half.
    if (failed(query<CameraControl>(filter, &m_camera)))
        m_camera.reset();
    if (failed(query<VideoProcAmp>(filter, &m_picture)))
        m_picture.reset();
    for (const Known &known : kKnown) {
        Control c;
        c.iface = known.iface;
        c.property = known.property;
        c.name = known.name;
        int32_t min = 0, max = 0, step = 0, def = 0, caps = 0;
        // Stays a failure when the control's interface is missing, so the check below skips the
        // control.
        HResult hr = E_NOINTERFACE;
        if (known.iface == CameraInterface && m_camera)
            hr = m_camera->getRange(known.property, &min, &max, &step, &def, &caps);
        else if (known.iface == PictureInterface && m_picture)
            hr = m_picture->getRange(known.property, &min, &max, &step, &def, &caps);
        // A control without a manual setting is the device's own business.
        if (failed(hr) || max < min || !(caps & CameraControl_Flags_Manual))
            continue;
        c.minimum = min;
        c.maximum = max;
        // A reported step of 0 or less becomes 1, so a control's step is at least 1.
        c.step = qMax(1, int(step));
        c.defaultValue = def;
        c.hasAuto = caps & CameraControl_Flags_Auto;
        // A menu names only the values the device offers.
        for (int v = min; v <= max && v < known.menu.size(); ++v)
            if (v >= 0)
                c.menu << known.menu.at(v);
        // A menu is kept only when every value in the range has a name. With four names, a range
        // of 0 to 3 keeps them all and 1 to 2 keeps the middle two, but 0 to 4 loses the menu, as
        // value 4 has none, and the control remains a plain range.
        if (!known.menu.isEmpty() && (min < 0 || max >= known.menu.size()))
            c.menu.clear();
        m_controls << c;
    }
}

CameraControls::~CameraControls() = default;

// Writes value and automatic only on success, so what the caller preset survives a failure;
// setAuto relies on this.
bool CameraControls::read(const Control &control, int *value, bool *automatic) const
{
    int32_t v = 0, flags = 0;
    HResult hr = E_NOINTERFACE;
    if (control.iface == CameraInterface && m_camera)
        hr = m_camera->get(control.property, &v, &flags);
    else if (control.iface == PictureInterface && m_picture)
        hr = m_picture->get(control.property, &v, &flags);
    if (failed(hr))
        return false;
    *value = v;
    *automatic = flags & CameraControl_Flags_Auto;
    return true;
}

// Passes the value on as given; only setValue clamps it to the range.
bool CameraControls::set(const Control &control, int value, int flags)
{
    HResult hr = E_NOINTERFACE;
    if (control.iface == CameraInterface && m_camera)
        hr = m_camera->set(control.property, value, flags);
    else if (control.iface == PictureInterface && m_picture)
        hr = m_picture->set(control.property, value, flags);
    return succeeded(hr);
}

bool CameraControls::setValue(const Control &control, int value)
{
    // With a range of 0 to 10, 15 is sent as 10. The value is not rounded to the control's step.
    return set(control, qBound(control.minimum, value, control.maximum), CameraControl_Flags_Manual);
}

bool CameraControls::setAuto(const Control &control, bool on)
{
    if (!control.hasAuto)
        return false;
    // Preset with the default, so when the read fails the mode is still switched, with the default
    // in place of the current value.
    int value = control.defaultValue;
    bool automatic = false;
    read(control, &value, &automatic);
    return set(control, value, on ? CameraControl_Flags_Auto : CameraControl_Flags_Manual);
}

bool CameraControls::restoreDefaults()
{
    bool all = true;
    for (const Control &c : qAsConst(m_controls)) {
        // The call stands before "&& all", so one failure does not keep the remaining controls
        // from being set; the result is true only if every call succeeded.
        all = setValue(c, c.defaultValue) && all;
        // This has to follow setValue, which would otherwise end the automatic mode again.
        if (c.hasAuto)
            all = set(c, c.defaultValue, CameraControl_Flags_Auto) && all;
    }
    return all;
}
