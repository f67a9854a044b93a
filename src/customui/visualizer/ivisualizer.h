#ifndef IVISUALIZER_H
#define IVISUALIZER_H

#include "camera/icamerainfo.h"
#include "iimagetansformthread.h"
#include "widgets/ibaseframe.h"

class IApplication;
class IBoard;
class IViewImglist;
class ICameraSettingFrame;
class ISmallCamera;

// Camera screen (page type 2). Its camera opens when it is shown and closes
// when it is left.
class IVisualizer : public IBaseFrame
{
    Q_OBJECT
public:
    IVisualizer(int pageType, IApplication *app, QWidget *parent);
    ~IVisualizer() override;

    int pageType() const { return m_pageType; }
    // The screen keeps the board it made at construction for its whole life.
    IBoard *board() const { return m_board; }
    // The capture strip with its timer panel.
    IViewImglist *imgList() const { return m_imgList; }
    bool isCameraOpen() const { return m_cameraOpen; }
    // The tool bar at the left edge, whose buttons the tools check and
    // uncheck by id; none until the screen has its tools.
    IBaseFrame *leftBar() const { return m_leftBar; }

    void openCamera();
    void leavePage();
    void onConnectionChanged(const bool &connected, const QString &deviceName);
    void doCaptureImage(bool);
    void closePopups(int first, int second);
    void resetTools();

    // The secondary camera panel, none before its first use.
    ISmallCamera *smallCamera() const { return m_smallCamera; }
    void toggleSmallCamera();
    // The camera settings dialog, none before its first use.
    ICameraSettingFrame *cameraSettingFrame() const { return m_cameraSettingFrame; }
    void openCameraSettings();
    // Closes the camera and opens the chosen one at the current size, the
    // window disabled meanwhile.
    void changeCamera(const ICameraInfo &info);

public slots:
    // The rotate, flip and zoom buttons of the camera settings dialog.
    void slCameraSettingsButtonClick(bool checked, QVariant id);
    void slVisualizerError(IImageTansformThread::ErrorCode code, const QString &taskId);
    void slScheduleValue(int percent);
    void slVisualizerImage(const QImage &image, const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_pageType;
    IApplication *m_app;
    IBoard *m_board;
    IViewImglist *m_imgList;
    IBaseFrame *m_leftBar = nullptr;
    bool m_cameraOpen = false;
    ISmallCamera *m_smallCamera = nullptr;
    ICameraSettingFrame *m_cameraSettingFrame = nullptr;
};

#endif // IVISUALIZER_H
