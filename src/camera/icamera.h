#ifndef ICAMERA_H
#define ICAMERA_H

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>

#include "autoedgedata.h"

#include "camera/icamerainfo.h"
#include "camera/icameramodel.h"
#include "camera/iresult.h"
#include "widgets/icameracommands.h"

class IAbstractCamera;
class QWidget;

// The one way the program reaches the cameras: lists them, opens the camera
// a screen asks for and re-emits the camera object's signals, so that the
// screens keep their connections across camera switches. GUI thread only.
class ICamera : public QObject, public ICameraCommands
{
    Q_OBJECT
public:
    static ICamera *instance();

    bool isOpened();
    QList<ICameraInfo> cameras();
    IAbstractCamera *createCamera(bool standalone);
    bool openCamera(ICameraInfo info, bool stillCapture) override;
    bool openCameraByInfo(const ICameraInfo &info);
    bool closeCamera();

    // Open the camera a screen needs at the size it wants.
    int openScannerCamera(const QSize &size);
    bool openVisualizerCamera(const QSize &size);
    bool openDoccameraCamera(const QSize &size);
    bool openDocScanCamera(const QSize &size);

    QImage captureImage(const bool &async);
    QList<AutoEdgeData> docBorders();
    ICameraProperties cameraProperties();
    QList<CameraResolution> resolutions();
    bool setResolution(const CameraResolution &resolution) override;
    void setPreview(const bool &on);
    void triggerStillCapture();
    void setFlipMode(int mode);
    int flipMode();
    void setZoomFlag(const bool &on) override;
    void setDocBorderFlags(const bool &border, const bool &multi);
    void setAutoScannerFlag(const bool &on);
    bool setBrightness(const QVariant &value);
    bool setContrast(const QVariant &value);
    bool setSaturation(const QVariant &value);
    bool setExposure(const QVariant &value);
    bool setExposureAuto();
    bool setFocus(const QVariant &value);
    bool setFocusAuto();
    bool videoCaptureFilter(QWidget *parent);

signals:
    void sgAutoScanner();
    void sgResult(IResult result);
    void sgStillImage(QImage image);
    void sgCaptureImage(QImage image);
    void sgPreviewImage(QImage image);
    void sgRunCopyImage();

private:
    ICamera();
    ~ICamera() override;

    // Last part of the present device instance id that carries this vid and
    // pid; empty when none does.
    static QString instanceId(const QString &vid, const QString &pid);
    // Opens a copy of info at the given size; the picked camera's capture
    // size and tag stay.
    void openAtSize(ICameraInfo info, const QSize &size, bool stillCapture);

    // Run by the application object's destructor: stops and deletes the
    // open camera without the event loop.
    static void closeAtExit();

    IAbstractCamera *m_pCamera = nullptr;
    bool m_bExitRoutine = false; // closeAtExit is registered with the application
    QList<ICameraModel> m_models;
};

#endif // ICAMERA_H
