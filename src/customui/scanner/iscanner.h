#ifndef ISCANNER_H
#define ISCANNER_H

#include "iimagetansformthread.h"
#include "widgets/ibaseframe.h"

class IApplication;
class IBoard;
class IViewImglist;

// Camera screen (page type 1). Its camera opens when it is shown and closes
// when it is left.
class IScanner : public IBaseFrame
{
    Q_OBJECT
public:
    IScanner(int pageType, IApplication *app, QWidget *parent);
    ~IScanner() override;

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

public slots:
    void slScannerError(IImageTansformThread::ErrorCode code, const QString &taskId);
    void slScannerImage(const QImage &image, const QString &path, const QImage &image2, const QString &path2,
                        const QString &taskId);
    void slScheduleValue(int percent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_pageType;
    IApplication *m_app;
    IBoard *m_board;
    IViewImglist *m_imgList;
    bool m_cameraOpen = false;
};

#endif // ISCANNER_H
