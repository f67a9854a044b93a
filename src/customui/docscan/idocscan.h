#ifndef IDOCSCAN_H
#define IDOCSCAN_H

#include <memory>

#include <QImage>

#include "camera/iresult.h"
#include "customui/barcodereports.h"
#include "customui/scanflow.h"
#include "iimagetansformthread.h"
#include "customui/utils/icapturescreen.h"
#include "widgets/ibaseframe.h"

class IApplication;
class IAutoPreviewFrame;
class IBarcodeFrame;
class IBoard;
class ICameraSettingFrame;
class IDocScanLeftBar;
class IViewImglist;
class ICameraSettingFrame;

// Camera screen of page type 4, the scanner screen's twin for documents,
// books, cards, boxed areas, several documents and codes: settings in a wide
// left panel, the scan type under the capture button, DocscanData jobs.
// Cameras without a still pin capture their current frame.
class IDocScan : public IBaseFrame, public ICaptureScreen
{
    Q_OBJECT
public:
    enum ButtonId { CaptureId = 0, PauseId = 1, ResumeId = 2, StopId = 3 };

    IDocScan(int pageType, IApplication *app, QWidget *parent);
    ~IDocScan() override;

    int pageType() const { return m_pageType; }
    IBoard *board() const override { return m_board; }
    IViewImglist *imgList() const override { return m_imgList; }
    IDocScanLeftBar *leftBar() const { return m_leftBar; }
    IBarcodeFrame *barcodeFrame() const { return m_barcodeFrame; }
    IAutoPreviewFrame *autoPreviewFrame() const { return m_flow->autoPreviewFrame(); }
    int certificateSide() const { return m_certificateSide; }
    // This screen has the camera open and has not been left.
    bool isCameraOpen() const { return m_flow->isCameraOpen(); }
    // The camera settings dialog (document-camera variant), made on first use.
    ICameraSettingFrame *cameraSettingFrame();
    // Runs it ("Camera Settings" of the left bar).
    void openCameraSettings();

    void openCamera();
    void leavePage();
    void onConnectionChanged(const bool &connected, const QString &devicePath);
    void doCaptureImage(bool single) override;
    void scanButtonClick(int type);
    void addScanResult(const QImage &image, const QString &path, const QImage &img, const QString &path2,
                       const QString &taskId);

    // The job a still becomes now; takes the card side, so the next capture
    // gets the next.
    DocscanData makeDocscanData(const QImage &still);

public slots:
    void slResult(const IResult &result);
    void slStillImage(const QImage &image);
    void slCaptureImage(const QImage &image);
    void slPreviewImage(const QImage &image);
    void slScannerError(const IImageTansformThread::ErrorCode &code, const QString &taskId = QString());
    void slButtonClick(bool checked, const QVariant &id);
    void slScannerMode(int mode);
    void slBarcodeIdentify(const QString &path, const QString &text);
    void slScannerImage(const QImage &image, const QString &path, const QImage &img = QImage(),
                        const QString &path2 = QString(), const QString &taskId = QString());
    void slScheduleValue(const int &value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createWidgets();
    void showRadios(bool single, bool timing, bool automatic);
    void showBarcode(const QString &path, const QString &text);

    int m_pageType;
    int m_certificateSide = -1;
    IApplication *m_app;
    IBoard *m_board = nullptr;
    IViewImglist *m_imgList = nullptr;
    IBarcodeFrame *m_barcodeFrame = nullptr;
    IDocScanLeftBar *m_leftBar = nullptr;
    ICameraSettingFrame *m_cameraSettingFrame = nullptr;
    // The capture road shared with the scanner screen; it keeps the laser
    // and plain frames, the auto preview and the run dialogs.
    std::unique_ptr<ScanFlow> m_flow;
    BarcodeReports m_barcodes{2};
};

#endif // IDOCSCAN_H
