#ifndef ISCANNER_H
#define ISCANNER_H

#include <memory>

#include <QImage>

#include "camera/iresult.h"
#include "customui/scanflow.h"
#include "iimagetansformthread.h"
#include "customui/utils/icapturescreen.h"
#include "widgets/ibaseframe.h"

class IApplication;
class IAutoPreviewFrame;
class IBoard;
class IScannerLeftBar;
class IScannerPopupbar;
class IScannerSettingFrame;
class IViewImglist;

// Camera screen of page type 1, for book scanners and document cameras used
// as scanners: live picture, colour and scan mode on the left bar, scan type
// on the pop-up bar, options in "Scan Settings". Every capture becomes one
// ScannerData job; results come back into the strip, and leaving the screen
// hands the strip's pages to the document workspace.
class IScanner : public IBaseFrame, public ICaptureScreen
{
    Q_OBJECT
public:
    enum ButtonId { SettingsId = 0, CaptureId = 1, ScanModeId = 2, PauseId = 3, ResumeId = 4, StopId = 5 };

    IScanner(int pageType, IApplication *app, QWidget *parent);
    ~IScanner() override;

    int pageType() const { return m_pageType; }
    IBoard *board() const override { return m_board; }
    IViewImglist *imgList() const override { return m_imgList; }
    IScannerLeftBar *leftBar() const { return m_leftBar; }
    IScannerPopupbar *popupBar() const { return m_popupBar; }
    IScannerSettingFrame *settingFrame() const { return m_settingFrame; }
    IAutoPreviewFrame *autoPreviewFrame() const { return m_flow->autoPreviewFrame(); }
    int certificateSide() const { return m_certificateSide; }
    // This screen has the camera open and has not been left.
    bool isCameraOpen() const { return m_flow->isCameraOpen(); }
    // A capture waits for its camera's frames: its page is yet to come.
    bool isCapturing() const { return m_flow->jobs().cameraCapturePending(); }

    void openCamera();
    void leavePage();
    void onConnectionChanged(const bool &connected, const QString &devicePath);
    void doCaptureImage(bool single) override;
    void closePopup(int id);
    void scanButtonClick(int type);
    void addScanResult(const QImage &image, const QString &path, const QImage &img, const QString &path2,
                       const QString &taskId);

    // The job a still becomes now, from the configuration, the board and the
    // camera; takes the certificate side, so the next capture gets the next.
    ScannerData makeScannerData(const QImage &still);

public slots:
    void slResult(const IResult &result);
    void slStillImage(const QImage &image);
    void slCaptureImage(const QImage &image);
    void slPreviewImage(const QImage &image);
    void slScannerError(const IImageTansformThread::ErrorCode &code, const QString &taskId = QString());
    void slButtonClick(bool checked, const QVariant &id);
    void slLeftbarButtonClick(bool checked, const QVariant &id);
    void slScannerImage(const QImage &image, const QString &path, const QImage &img, const QString &path2,
                        const QString &taskId);
    void slScheduleValue(const int &value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createWidgets();
    void onResultInfo(int kind, const QString &text);
    // Certificate prompt and border detection of scan mode 7.
    void resetCertificateSide();
    void setBorderFlagsForMode(int mode);

    int m_pageType;
    int m_certificateSide = -1;
    IApplication *m_app;
    IBoard *m_board = nullptr;
    IViewImglist *m_imgList = nullptr;
    IScannerLeftBar *m_leftBar = nullptr;
    IScannerPopupbar *m_popupBar = nullptr;
    IScannerSettingFrame *m_settingFrame = nullptr;
    // The capture road shared with the document-scan screen; it keeps the
    // laser and plain frames, the auto preview and the run dialogs.
    std::unique_ptr<ScanFlow> m_flow;
};

#endif // ISCANNER_H
