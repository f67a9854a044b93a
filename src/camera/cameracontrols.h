#ifndef CAMERACONTROLS_H
#define CAMERACONTROLS_H

#include <memory>

#include <QList>

namespace kvcap {
class BaseFilter;
class CameraControl;
class VideoProcAmp;
} // namespace kvcap

// The controls an open capture device offers through its camera-control and
// picture-amplifier interfaces, as the capture layer reports them, and their
// settings made directly on the device (real and virtual cameras alike).
class CameraControls
{
public:
    enum Interface { CameraInterface, PictureInterface };

    struct Control
    {
        Interface iface = CameraInterface;
        int property = 0;
        // Untranslated display name, in the context "ICameraControlsDialog".
        const char *name = nullptr;
        int minimum = 0;
        int maximum = 0;
        int step = 1;
        int defaultValue = 0;
        bool hasAuto = false;
        // A menu control: value minimum + i is named menu[i].
        QList<const char *> menu;
    };

    explicit CameraControls(const std::shared_ptr<kvcap::BaseFilter> &filter);
    ~CameraControls();

    const QList<Control> &controls() const { return m_controls; }
    // The device's current value and whether its automatic mode is on.
    bool read(const Control &control, int *value, bool *automatic) const;
    // A manual value; it also ends the automatic mode.
    bool setValue(const Control &control, int value);
    // Turns the automatic mode on, or off keeping the current value.
    bool setAuto(const Control &control, bool on);
    // Every control back to its default value, automatic where it can be.
    bool restoreDefaults();

private:
    bool set(const Control &control, int value, int flags);

    std::shared_ptr<kvcap::CameraControl> m_camera;
    std::shared_ptr<kvcap::VideoProcAmp> m_picture;
    QList<Control> m_controls;
};

#endif // CAMERACONTROLS_H
