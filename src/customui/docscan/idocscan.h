#ifndef IDOCSCAN_H
#define IDOCSCAN_H

#include "iimagetansformthread.h"
#include "widgets/ibaseframe.h"

class IApplication;
class IBoard;
class IViewImglist;
class ICameraSettingFrame;

// Camera screen (page type 4). Its camera opens when it is shown and closes
// when it is left.
class IDocScan : public IBaseFrame
{
    Q_OBJECT
public:
    IDocScan(int pageType, IApplication *app, QWidget *parent);
    ~IDocScan() override;

    int pageType() const { return m_pageType; }
    IBoard *board() const { return m_board; }
    // The capture strip with its timer panel.
    IViewImglist *imgList() const { return m_imgList; }
    bool isCameraOpen() const { return m_cameraOpen; }

    void openCamera();
    void leavePage();
    void onConnectionChanged(const bool &connected, const QString &deviceName);
    void doCaptureImage(bool);

    // The camera settings dialog (its reduced form), none before its first use.
    ICameraSettingFrame *cameraSettingFrame() const { return m_cameraSettingFrame; }
    void openCameraSettings();

public slots:
    void slScannerError(IImageTansformThread::ErrorCode code, const QString &taskId);
    void slScannerImage(const QImage &image, const QString &path, const QImage &image2, const QString &path2,
                        const QString &taskId);
    void slScheduleValue(int percent);
    void slBarcodeIdentify(const QString &path, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_pageType;
    IApplication *m_app;
    IBoard *m_board;
    IViewImglist *m_imgList;
    bool m_cameraOpen = false;
    ICameraSettingFrame *m_cameraSettingFrame = nullptr;
};

#endif // IDOCSCAN_H
