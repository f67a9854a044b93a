#ifndef IDSHOWTHREAD_H
#define IDSHOWTHREAD_H

#include <atomic>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>

#include "camera/directshow/istillcaptureimagegrabber.h"
#include "camera/framepool.h"
#include "camera/iabstractcamera.h"
#include "camera/lasercapture.h"
#include "capture/kvcapture.h"

// The camera object: opens one capture device on its own thread, delivers
// preview frames (32-bit, bottom-up) and optionally JPEG stills, and reports
// the outcome of opening with sgResult.
class IDShowThread : public IAbstractCamera, public kvcap::SampleGrabberCallback
{
    Q_OBJECT
public:
    explicit IDShowThread(QObject *parent = nullptr);
    ~IDShowThread() override;

    void init(const QVariant &devicePath, bool stillCapture) override;
    void stop() override;
    void triggerStillCapture() override;
    QImage captureImage(const bool &async) override;
    long setPreview(const bool &on) override;
    bool setResolution(const CameraResolution &resolution) override;

    bool setFocusAuto() override;
    bool setExposureAuto() override;
    bool setWhiteBalanceAuto() override;
    bool setContrastAuto() override;
    bool setSaturationAuto() override;
    bool setBrightnessAuto() override;
    bool setFocus(const QVariant &value) override;
    bool setExposure(const QVariant &value) override;
    bool setContrast(const QVariant &value) override;
    bool setSaturation(const QVariant &value) override;
    bool setBrightness(const QVariant &value) override;
    bool videoCaptureFilter(QWidget *parent) override;

    // What the preview graph asks the driver for: decided from the offered
    // resolutions (narrowest first), the subtypes the device offers and the
    // requested resolution, with no device at hand.
    struct PreviewFormat
    {
        bool apply = false;          // nothing is offered: the driver's format stays
        CameraResolution resolution; // the camera's resolution from now on
        // What becomes the program's current resolution, if anything.
        std::optional<CameraResolution> current;
        QSize size;        // the size asked of the driver
        bool mjpg = false; // compressed frames are asked for
    };
    static PreviewFormat choosePreviewFormat(const QList<CameraResolution> &offered,
                                             const QList<kvcap::Guid> &subtypes,
                                             const CameraResolution &requested);
    // The driver refused the chosen size: the widest resolution, asked for at
    // its capture size (an interpolated size is never a driver size).
    static PreviewFormat fallbackPreviewFormat(const QList<CameraResolution> &offered,
                                               const QList<kvcap::Guid> &subtypes);

    long InitializeEnv();
    long OpenDevice(std::shared_ptr<kvcap::Moniker> moniker);
    long InitData();
    long BuildPreviewGraph();
    long StartPreview();
    long StopPreview();
    long CloseDevice();
    long BindCaptureFilter();
    long CreateSampleGrabber();
    long BuildStillGraph();
    long ConnectGrabber();
    long GetPin(const std::shared_ptr<kvcap::BaseFilter> &filter, kvcap::PinDirection direction,
                std::shared_ptr<kvcap::Pin> *pin);
    long TearDownGraph();
    long DisconnectDownstream(const std::shared_ptr<kvcap::BaseFilter> &filter);
    long InitResolutions(std::shared_ptr<kvcap::Moniker> moniker);

    long SetCameraControlProperty(int32_t property, int32_t value, int32_t flags);
    long SetVideoProcAmpProperty(int32_t property, int32_t value, int32_t flags);

    // Preview grabber callback, on a streaming thread of the layer.
    kvcap::HResult sampleCB(double sampleTime, void *sample) override;
    kvcap::HResult bufferCB(double sampleTime, uint8_t *buffer, long length) override;

    // Frame buffers made so far: a steady preview stops adding to them.
    int frameAllocations() const { return m_framePool.allocations(); }

signals:
    // The frame, upright as the flip mode wants it, copied once out of the
    // driver's buffer on the streaming thread; with the time its exposure
    // began (kvcap::sampleClock).
    void sgCallback(double dblSampleTime, QImage frame);

public slots:
    void startCapture();
    void slCallback(double dblSampleTime, QImage frame);
    void slStillCaptureCallback(QByteArray pBuffer, long lBufferSize);

private slots:
    void slThreadFinished();

private:
    // The interfaces the GUI thread uses, taken while the device is open.
    struct DeviceHandles
    {
        std::shared_ptr<kvcap::BaseFilter> filter;
        std::shared_ptr<kvcap::SampleGrabber> grabber;
        std::shared_ptr<kvcap::MediaControl> control;
        std::shared_ptr<kvcap::VideoControl> videoControl;
        std::shared_ptr<kvcap::Pin> stillPin;
    };
    DeviceHandles deviceHandles();
    long StartPreviewWith(const std::shared_ptr<kvcap::SampleGrabber> &grabber,
                          const std::shared_ptr<kvcap::MediaControl> &control);
    long StopPreviewWith(const std::shared_ptr<kvcap::SampleGrabber> &grabber,
                         const std::shared_ptr<kvcap::MediaControl> &control);
    // One step of an armed laser capture for a processed frame.
    void laserStep(const QImage &frame, double exposedAt, const QImage &picture);
    void switchLights(int on);

    std::shared_ptr<kvcap::GraphBuilder> m_pGraphBuilder;
    std::shared_ptr<kvcap::CaptureGraphBuilder> m_pCaptureBuilder;
    std::shared_ptr<kvcap::MediaControl> m_pMediaControl;
    std::shared_ptr<kvcap::VideoWindow> m_pVideoWindow;
    std::shared_ptr<kvcap::BaseFilter> m_pCaptureFilter;
    std::shared_ptr<kvcap::StreamConfig> m_pStreamConfig;
    std::shared_ptr<kvcap::Moniker> m_pMoniker;
    std::shared_ptr<kvcap::BaseFilter> m_pGrabberFilter;
    std::shared_ptr<kvcap::SampleGrabber> m_pSampleGrabber;
    std::shared_ptr<kvcap::Pin> m_pCaptureOutPin;
    std::shared_ptr<kvcap::Pin> m_pGrabberInPin;
    std::shared_ptr<kvcap::Pin> m_pStillPin;
    std::shared_ptr<kvcap::VideoControl> m_pVideoControl;
    IStillCaptureImageGrabber m_stillGrabber;
    std::shared_ptr<kvcap::BaseFilter> m_pStillGrabberFilter;
    std::shared_ptr<kvcap::SampleGrabber> m_pStillSampleGrabber;
    // Asked for (a new size while open), taken by the ending thread, which
    // then starts the next one as a restart: that run reports no success.
    std::atomic<bool> m_bRestart{false};
    std::atomic<bool> m_bRestarting{false};
    QList<kvcap::Guid> m_subtypes;

    // The laser line or the bridge light may be on: whoever closes the
    // camera switches them off, so no light outlives its camera.
    std::atomic<bool> m_bLightsOn{false};

    // When the exposure of m_image began, under m_mutex.
    double m_imageTime = 0.0;
    // Buffers the streaming thread copies frames into.
    FramePool m_framePool;
    // The laser capture under way; the camera thread's own.
    LaserCapture m_laser;

    // Set under m_mutex once the camera thread has opened the device and
    // cleared before it closes it: the GUI thread reaches the interfaces
    // only through copies taken while it is set.
    bool m_bDeviceOpen = false;
    // Under m_mutex: sizes asked for (setResolution), and how many of them
    // the opening step had when it read the size. A size asked for after
    // that read and before the device is marked open restarts the camera
    // once it is open; until then the camera thread keeps it.
    quint64 m_sizesAsked = 0;
    quint64 m_sizesRead = 0;

    // Every thread this camera started that nobody has waited for yet, under
    // m_mutex: a thread that ended by itself stays here until stop() has
    // waited for its finishing step to be over.
    QList<QThread *> m_threads;

    // COM is entered once per camera thread and left once, however often the
    // device is closed on it.
    bool m_bComEntered = false;
};

#endif // IDSHOWTHREAD_H
