#ifndef ICAMERA_H
#define ICAMERA_H

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include "camera/icamerainfo.h"
#include "camera/icameramodel.h"
#include "camera/iresult.h"

class IAbstractCamera;

// The one way the program reaches the cameras: lists them, opens the camera
// a screen asks for and re-emits the camera object's signals, so that the
// screens keep their connections across camera switches. GUI thread only.
class ICamera : public QObject
{
    Q_OBJECT
public:
    static ICamera *instance();

    QList<ICameraInfo> cameras();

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

    IAbstractCamera *m_pCamera = nullptr;
    QList<ICameraModel> m_models;
};

#endif // ICAMERA_H
