// Calls from the GUI thread: captures, preview, resolution, the still
// trigger and the device's camera and picture controls.
#include "camera/directshow/idshowthread.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>

#include "algorithm/ialgorithmapi.h"
#include "camera/icameracontrolsdialog.h"
#include "iglobals.h"

using namespace kvcap;

namespace {

// How long the bridge light is given before its frames are looked at.
constexpr int kBridgeSettleMs = 500;
// How much longer a copy waits for a frame exposed with the bridge light on:
// far more than a queue of stale frames takes to drain, yet a copy from a
// camera that stopped delivering still returns.
constexpr int kFreshFrameMs = 3000;
constexpr int kFreshFramePollMs = 10;

// One property of the open device's camera control or amplifier; 1 when no
// device is open. refused tells a setting the driver turned down from a
// device without that control.
template <class Control>
long setControl(const std::shared_ptr<BaseFilter> &filter, int32_t property, int32_t value, int32_t flags,
                bool *refused)
{
    *refused = false;
    if (!filter)
        return 1;
    std::shared_ptr<Control> control;
    HResult hr = query<Control>(filter, &control);
    if (failed(hr))
        return hr;
    hr = control->set(property, value, flags);
    *refused = failed(hr);
    return hr;
}

} // namespace

QImage IDShowThread::captureImage(const bool &async)
{
    if (async) {
        QMutexLocker locker(&m_mutex);
        m_nLaserCount = 0;
        m_bCapture = true;
        return QImage();
    }
    if (g_currentMode == 1 && g_laserAvailable) {
        // Give frames lit by the bridge light time to arrive; the camera
        // thread keeps storing them, so the lock is not held meanwhile.
        m_bLightsOn = true;
        IAlgorithmApi::bridgeControl(1);
        const double lit = sampleClock();
        delayMSec(kBridgeSettleMs);
        // On a busy machine the latest frame may still be one taken before
        // the light came on: wait for one exposed after it.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kFreshFrameMs) {
            {
                QMutexLocker locker(&m_mutex);
                if (m_imageTime > lit || !m_bDeviceOpen)
                    break;
            }
            delayMSec(kFreshFramePollMs);
        }
    }
    QMutexLocker locker(&m_mutex);
    return rotateImage(zoomImage(m_image));
}

long IDShowThread::setPreview(const bool &on)
{
    const DeviceHandles device = deviceHandles();
    return on ? StartPreviewWith(device.grabber, device.control)
              : StopPreviewWith(device.grabber, device.control);
}

bool IDShowThread::setResolution(const CameraResolution &resolution)
{
    bool open = false;
    {
        // Asked and looked at in one step: a device not yet marked open
        // finds the request when it is, and restarts with it itself.
        QMutexLocker locker(&m_mutex);
        m_resolution = resolution;
        ++m_sizesAsked;
        open = m_bDeviceOpen && m_pCaptureFilter;
    }
    if (open) {
        m_bRestart = true;
        stop();
    }
    return true;
}

void IDShowThread::triggerStillCapture()
{
    const DeviceHandles device = deviceHandles();
    if (device.videoControl && device.stillPin)
        device.videoControl->setMode(device.stillPin, VideoControlFlag_Trigger);
}

long IDShowThread::SetCameraControlProperty(int32_t property, int32_t value, int32_t flags)
{
    bool refused = false;
    const long hr = setControl<CameraControl>(deviceHandles().filter, property, value, flags, &refused);
    if (refused)
        qInfo().noquote() << QStringLiteral(
                                 "set CameraControlProperty error, property: %1 value: %2 flags: %3")
                                 .arg(property)
                                 .arg(value)
                                 .arg(flags);
    return hr;
}

long IDShowThread::SetVideoProcAmpProperty(int32_t property, int32_t value, int32_t flags)
{
    bool refused = false;
    const long hr = setControl<VideoProcAmp>(deviceHandles().filter, property, value, flags, &refused);
    if (refused)
        qInfo().noquote() << QStringLiteral(
                                 "set VideoProcAmpProperty error, property: %1 value: %2 flags: %3")
                                 .arg(property)
                                 .arg(value)
                                 .arg(flags);
    return hr;
}

bool IDShowThread::setFocus(const QVariant &value)
{
    return SetCameraControlProperty(CameraControl_Focus, value.toInt(), CameraControl_Flags_Manual) == S_OK;
}

bool IDShowThread::setFocusAuto()
{
    return SetCameraControlProperty(CameraControl_Focus, 0, CameraControl_Flags_Auto) == S_OK;
}

bool IDShowThread::setExposure(const QVariant &value)
{
    return SetCameraControlProperty(CameraControl_Exposure, value.toInt(), CameraControl_Flags_Manual) ==
           S_OK;
}

bool IDShowThread::setExposureAuto()
{
    // Drivers take automatic exposure only after a manual setting. Exposure
    // counts in log2 seconds, below 0 on every camera: that setting keeps
    // the value the camera has, since 0 itself would be refused.
    int32_t value = 0;
    if (const std::shared_ptr<BaseFilter> filter = deviceHandles().filter) {
        std::shared_ptr<CameraControl> control;
        int32_t flags = 0, min = 0, max = 0, step = 0, def = 0, caps = 0;
        if (succeeded(query<CameraControl>(filter, &control)) &&
            failed(control->get(CameraControl_Exposure, &value, &flags)) &&
            succeeded(control->getRange(CameraControl_Exposure, &min, &max, &step, &def, &caps)))
            value = def;
    }
    SetCameraControlProperty(CameraControl_Exposure, value, CameraControl_Flags_Manual);
    return SetCameraControlProperty(CameraControl_Exposure, 0, CameraControl_Flags_Auto) == S_OK;
}

bool IDShowThread::setBrightness(const QVariant &value)
{
    return SetVideoProcAmpProperty(VideoProcAmp_Brightness, value.toInt(), VideoProcAmp_Flags_Manual) == S_OK;
}

bool IDShowThread::setBrightnessAuto()
{
    return SetVideoProcAmpProperty(VideoProcAmp_Brightness, 0, VideoProcAmp_Flags_Auto) == S_OK;
}

bool IDShowThread::setContrast(const QVariant &value)
{
    return SetVideoProcAmpProperty(VideoProcAmp_Contrast, value.toInt(), VideoProcAmp_Flags_Manual) == S_OK;
}

bool IDShowThread::setContrastAuto()
{
    return SetVideoProcAmpProperty(VideoProcAmp_Contrast, 0, VideoProcAmp_Flags_Auto) == S_OK;
}

bool IDShowThread::setSaturation(const QVariant &value)
{
    return SetVideoProcAmpProperty(VideoProcAmp_Saturation, value.toInt(), VideoProcAmp_Flags_Manual) == S_OK;
}

bool IDShowThread::setSaturationAuto()
{
    return SetVideoProcAmpProperty(VideoProcAmp_Saturation, 0, VideoProcAmp_Flags_Auto) == S_OK;
}

bool IDShowThread::setWhiteBalanceAuto()
{
    return SetVideoProcAmpProperty(VideoProcAmp_WhiteBalance, 0, VideoProcAmp_Flags_Auto) == S_OK;
}

bool IDShowThread::videoCaptureFilter(QWidget *parent)
{
    // The layer's capture filters offer no property pages of their own: the
    // device's controls are shown instead.
    return ICameraControlsDialog::run(deviceHandles().filter, parent);
}

IDShowThread::DeviceHandles IDShowThread::deviceHandles()
{
    DeviceHandles device;
    QMutexLocker locker(&m_mutex);
    if (m_bDeviceOpen) {
        device.filter = m_pCaptureFilter;
        device.grabber = m_pSampleGrabber;
        device.control = m_pMediaControl;
        device.videoControl = m_pVideoControl;
        device.stillPin = m_pStillPin;
    }
    return device;
}
