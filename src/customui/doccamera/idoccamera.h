#ifndef IDOCCAMERA_H
#define IDOCCAMERA_H

#include "iimagetansformthread.h"
#include "widgets/ibaseframe.h"

class IApplication;
class IBoard;
class IViewImglist;
class ISmallCamera;

// Camera screen (page type 3). Its camera opens when it is shown and closes
// when it is left.
class IDoccamera : public IBaseFrame
{
    Q_OBJECT
public:
    IDoccamera(int pageType, IApplication *app, QWidget *parent);
    ~IDoccamera() override;

    int pageType() const { return m_pageType; }
    IBoard *board() const { return m_board; }
    // The capture strip with its timer panel.
    IViewImglist *imgList() const { return m_imgList; }
    bool isCameraOpen() const { return m_cameraOpen; }

    void openCamera();
    void leavePage();
    void onConnectionChanged(const bool &connected, const QString &deviceName);
    void doCaptureImage(bool);
    void closePopup(int which);
    void clearSelectArea();

    // The secondary camera panel, none before its first use.
    ISmallCamera *smallCamera() const { return m_smallCamera; }
    void toggleSmallCamera();

public slots:
    void slDoccameraError(IImageTansformThread::ErrorCode code, const QString &taskId);
    void slIDCardInfo(const QStringList &info);
    void slScheduleValue(int percent);
    void slDoccameraImage(const QImage &image, const QString &path);
    void slBarcodeIdentify(const QString &path, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_pageType;
    IApplication *m_app;
    IBoard *m_board;
    IViewImglist *m_imgList;
    bool m_cameraOpen = false;
    ISmallCamera *m_smallCamera = nullptr;
};

#endif // IDOCCAMERA_H
