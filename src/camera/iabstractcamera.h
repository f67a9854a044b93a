#ifndef IABSTRACTCAMERA_H
#define IABSTRACTCAMERA_H

#include <atomic>

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <opencv2/core.hpp>

#include "autoedgedata.h"
#include "camera/cameraresolution.h"
#include "camera/icameraproperties.h"
#include "camera/iresult.h"

class QThread;
class QWidget;

// Base of every camera object. It is created on the GUI thread, moves itself
// onto its own thread when started and is called from the GUI thread for
// frame copies, flags and properties; m_mutex is the only lock it has.
class IAbstractCamera : public QObject
{
    Q_OBJECT
public:
    // How the picture is mirrored. setFlipMode(FlipNext) steps on through
    // them in this order; other values show the picture unmirrored.
    enum FlipMode : int { FlipNext = 0, FlipNone = 1, FlipTopBottom = 2, FlipLeftRight = 3, FlipBoth = 4 };

    explicit IAbstractCamera(QObject *parent = nullptr);
    ~IAbstractCamera() override;

    // A copy of image mirrored as mode says; a bottom-up image (rows as the
    // driver delivers them) comes out upright first. The one mapping of the
    // flip modes, for the preview and for flipImage alike.
    static cv::Mat mirrored(const cv::Mat &image, int mode, bool bottomUp);
    // The same into out, which keeps its pixels when it has the size and
    // type already (a frame buffer of the stream).
    static void mirror(const cv::Mat &image, cv::Mat &out, int mode, bool bottomUp);

    // Appends the interpolated sizes the model offers beyond its widest
    // driver size (scanner and document-camera screens only).
    QList<CameraResolution> extraResolutions(QList<CameraResolution> list, QString pid, QString vid);

public slots:
    virtual void init(const QVariant &devicePath, bool stillCapture) = 0;
    virtual void stop() = 0;
    virtual void triggerStillCapture() = 0;
    virtual QImage captureImage(const bool &async) = 0;
    virtual long setPreview(const bool &on) = 0;
    virtual bool setResolution(const CameraResolution &resolution) = 0;
    virtual QList<CameraResolution> resolutions();
    virtual bool setDocBorderFlags(const bool &border, const bool &multi);
    virtual QList<AutoEdgeData> docBorders();
    virtual QList<AutoEdgeData> detectDocBorders(cv::Mat &frame);
    virtual void setAutoScannerFlag(const bool &on);
    virtual QImage zoomImage(QImage image);
    virtual void setZoomFlag(const bool &on);
    virtual void rotate(const double &degrees);
    virtual double rotation();
    virtual void setFlipMode(int mode);
    virtual int flipMode();
    virtual cv::Mat flipImage(const cv::Mat &image, int mode);
    virtual bool setFocusAuto();
    virtual bool setExposureAuto();
    virtual bool setWhiteBalanceAuto();
    virtual bool setContrastAuto();
    virtual bool setSaturationAuto();
    virtual bool setBrightnessAuto();
    virtual bool setFocus(const QVariant &value);
    virtual bool setExposure(const QVariant &value);
    virtual bool setContrast(const QVariant &value);
    virtual bool setSaturation(const QVariant &value);
    virtual bool setBrightness(const QVariant &value);
    virtual bool videoCaptureFilter(QWidget *parent);
    virtual ICameraProperties cameraProperties();

signals:
    void sgAutoScanner();
    void sgResult(IResult result);
    void sgStillImage(QImage image);
    void sgCaptureImage(QImage image);
    void sgPreviewImage(QImage image);

protected:
    // Feeds one detected angle to the auto scanner's window; true when the
    // page has come to rest after moving (the flags are then off).
    bool motionTest(float angle);

    // Rotates a picture by the current angle, as the preview shows it.
    QImage rotateImage(const QImage &image) const;

    QMutex m_mutex;
    QImage m_image;
    std::atomic<bool> m_bZoom{false};
    bool m_bDocBorder = false;
    bool m_bMultiBorder = false;
    int m_nBorderCount = 0;
    QList<AutoEdgeData> m_docBorders;
    bool m_bAutoScanner = false;
    bool m_bMotion = false;
    QList<float> m_motionValues;
    std::atomic<double> m_dRotation{0.0};
    std::atomic<int> m_nFlipMode{FlipNone};
    CameraResolution m_resolution;
    QList<CameraResolution> m_resolutions;
    ICameraProperties m_properties;
    int m_nLaserCount = 0;
    bool m_bCapture = false;
    bool m_bStillCapture = false;
    QString m_devicePath;
    // Cleared by the camera thread as it ends while the GUI thread waits.
    std::atomic<QThread *> m_pThread{nullptr};
};

#endif // IABSTRACTCAMERA_H
