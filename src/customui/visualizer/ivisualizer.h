#ifndef IVISUALIZER_H
#define IVISUALIZER_H

#include <QImage>
#include <QString>
#include <QVariant>

#include "camera/icamerainfo.h"
#include "camera/iresult.h"
#include "iimagetansformthread.h"
#include "customui/utils/icapturescreen.h"
#include "widgets/ibaseframe.h"

class IApplication;
class IBoard;
class IBoardToolBar;
class ICameraSettingFrame;
class ICaptureFrame;
class IColorFrame;
class ICompareWidget;
class IContinuousCameraFrame;
class IContinuousCameraSettingFrame;
class IEditTitle;
class IEraseFrame;
class IFigureFrame;
class IMagnifierFrame;
class IReadAssistFrame;
class IRecordVideoFrame;
class ISelectPreviewWidget;
class ISmallCamera;
class ISpotlightWidget;
class IThicknessFrame;
class ITimelapseFrame;
class ITransparentFrame;
class ITranslateWidget;
class IViewImglist;
class QGridLayout;
class QVBoxLayout;
class IVisualizerLeftbar;
class IVisualizerPopupbar;

// The presenter screen (page type 2): the live camera picture on a board the
// user annotates, a capture button whose behaviour follows the capture mode,
// time-lapse, screen recording and continuous shooting, and the presentation
// tools of its left bar. Captures go to the processing thread and come back
// into the strip; leaving the screen hands them to the document workspace.
class IVisualizer : public IBaseFrame, public ICaptureScreen
{
    Q_OBJECT
public:
    enum ButtonId {
        MoreSettings = 0,
        TakePictures = 1,
        SeeMoreFeatures = 2,
        Timelapse = 3,
        ScreenRecording = 4,
        Pause = 5,
        Resume = 6,
        Stop = 7
    };
    // Which bar a click came from, for closePopups.
    enum Bar { NoBar = -1, OwnButtons = 0, LeftBar = 1, ToolBar = 2 };

    IVisualizer(int pageType, IApplication *app, QWidget *parent);
    ~IVisualizer() override;

    // ---- page protocol -------------------------------------------------------
    void openCamera();
    void leavePage();
    void onConnectionChanged(const bool &arrived, const QString &device);
    // true: one annotated capture (partial-capture Select, timers); false:
    // as the capture button, following the capture mode.
    void doCaptureImage(bool withAnnotations) override;
    void closePopups(int id, int bar);
    // Escape and every camera opening; false in full screen.
    bool resetTools();
    void changeCamera(const ICameraInfo &info);
    // "More settings": the camera settings dialog, made on first use.
    void openCameraSettings();
    // "Secondary camera": the panel made on first use and opened.
    void toggleSmallCamera();

    // ---- what other parts of the program read -------------------------------
    int pageType() const { return m_pageType; }
    // The screen keeps the board it made at construction for its whole life.
    IBoard *board() const override { return m_board; }
    IViewImglist *imgList() const override { return m_imgList; }
    IVisualizerLeftbar *leftBar() const { return m_leftBar; }
    IBoardToolBar *boardToolBar() const { return m_boardToolBar; }
    bool isCameraOpen() const;
    // 0 "Default" until the pop-up bar exists.
    int captureMode() const;

    // The tools; the lazy ones are null before their first use.
    IVisualizerPopupbar *popupBar() const { return m_popupBar; }
    ISmallCamera *smallCamera() const { return m_smallCamera; }
    IEraseFrame *eraseFrame() const { return m_eraseFrame; }
    IColorFrame *colorFrame() const { return m_colorFrame; }
    IFigureFrame *figureFrame() const { return m_figureFrame; }
    IThicknessFrame *thicknessFrame() const { return m_thicknessFrame; }
    ITransparentFrame *transparentFrame() const { return m_transparentFrame; }
    ICaptureFrame *captureFrame() const { return m_captureFrame; }
    ICompareWidget *compareWidget() const { return m_compareWidget; }
    IRecordVideoFrame *recordVideoFrame() const { return m_recordVideoFrame; }
    IMagnifierFrame *magnifier() const { return m_magnifier; }
    ITimelapseFrame *timelapseFrame() const { return m_timelapseFrame; }
    ISpotlightWidget *spotlight() const { return m_spotlight; }
    ITranslateWidget *translateWidget() const { return m_translateWidget; }
    IReadAssistFrame *readAssist() const { return m_readAssist; }
    ICameraSettingFrame *cameraSettingFrame() const { return m_cameraSettingFrame; }
    ISelectPreviewWidget *selectPreview() const { return m_selectPreview; }
    IContinuousCameraFrame *continuousFrame() const { return m_continuousFrame; }
    IContinuousCameraSettingFrame *continuousSettingFrame() const { return m_continuousSettingFrame; }

    // ---- capture and timed modes --------------------------------------------
    void captureWithAnnotations();
    void setCaptureButtonsEnabled(const bool &enabled);
    void setCaptureButtonsVisible(const bool &visible);
    void startTimelapse(int interval);
    void onTimerResult(int kind, QString text);
    // Full screen: the page's other visible children hide (and come back).
    void setWidgetsVisible(QWidget *page, bool visible);

    // The capture rectangle in frame pixels of a zone shown on the board:
    // scaled, truncated and kept inside the frame (empty when nothing of
    // the zone lies on it).
    static QRect captureRect(const QRectF &sceneZone, double scaleX, double scaleY, const QSize &frame);

public slots:
    void slResult(IResult result);
    void slPreviewImage(QImage image);
    void slButtonClick(bool checked, QVariant id);
    void slScheduleValue(int value);
    void slLeftbarButtonClick(bool checked, QVariant id);
    void slBoardToolBarClick(bool checked, QVariant id);
    void slVisualizerImage(const QImage &image, const QString &path);
    void slCameraSettingsButtonClick(bool checked, QVariant id);
    void slVisualizerError(IImageTansformThread::ErrorCode code, const QString &taskId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildBoard();
    void buildChildren();
    void buildButtons();
    void buildLayout();
    void fitOverlays();
    void connectAll();
    // The pop-up bar closed through its button, the option pop-ups hidden.
    void tidyPopups();
    void hideOptionPopups();
    void captureByMode();
    void startRecording();
    void startContinuous();
    void enterTimedMode(const QString &stop, const QString &pause, const QString &resume);
    void stopTimedMode();
    bool timedModeRuns() const;
    // Leaving a time-lapse unlocks what it locked.
    void unlockAfterTimelapse();
    void handOverCaptures();
    IEditTitle *titleBar() const;
    IImageTansformThread *imageThread() const;

    IApplication *m_app;
    int m_pageType;
    IBoard *m_board = nullptr;
    IViewImglist *m_imgList = nullptr;
    // The overlay columns over the live picture.
    QGridLayout *m_cluster = nullptr;
    QVBoxLayout *m_rightColumn = nullptr;
    IVisualizerLeftbar *m_leftBar = nullptr;
    IBoardToolBar *m_boardToolBar = nullptr;
    IVisualizerPopupbar *m_popupBar = nullptr;
    ISmallCamera *m_smallCamera = nullptr;
    IEraseFrame *m_eraseFrame = nullptr;
    IColorFrame *m_colorFrame = nullptr;
    IFigureFrame *m_figureFrame = nullptr;
    ICaptureFrame *m_captureFrame = nullptr;
    ICompareWidget *m_compareWidget = nullptr;
    IRecordVideoFrame *m_recordVideoFrame = nullptr;
    IMagnifierFrame *m_magnifier = nullptr;
    IThicknessFrame *m_thicknessFrame = nullptr;
    ITimelapseFrame *m_timelapseFrame = nullptr;
    ISpotlightWidget *m_spotlight = nullptr;
    ITranslateWidget *m_translateWidget = nullptr;
    IReadAssistFrame *m_readAssist = nullptr;
    ITransparentFrame *m_transparentFrame = nullptr;
    ICameraSettingFrame *m_cameraSettingFrame = nullptr;
    ISelectPreviewWidget *m_selectPreview = nullptr;
    IContinuousCameraFrame *m_continuousFrame = nullptr;
    IContinuousCameraSettingFrame *m_continuousSettingFrame = nullptr;
    // Set while leavePage stops a timed mode: its result is not shown.
    bool m_leaving = false;
};

#endif // IVISUALIZER_H
