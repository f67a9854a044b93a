#ifndef IDOCCAMERA_H
#define IDOCCAMERA_H

#include <QList>
#include <QStringList>

#include "camera/iresult.h"
#include "iimagetansformthread.h"
#include "customui/utils/icapturescreen.h"
#include "widgets/ibaseframe.h"

class IApplication;
class IBoard;
class IViewImglist;
class ISmallCamera;
class IDCardFrame;
class IBarcodeFrame;
class IDoccameraLeftbar;
class IDoccameraPopupbar;
class IDoccameraParameter;
class IRecordVideoFrame;
class IContinuousCameraFrame;
class IContinuousCameraSettingFrame;
class QButtonGroup;

// The document-camera screen (page type 3): live picture of a document
// camera, Document and Certificate tabs, crop choices on the left bar and
// processing choices on the pop-up bar. Every capture becomes one
// DoccameraData job; results come back into the capture strip, the barcode
// dialog and the ID-card dialog. Continuous shooting and screen recording
// run through the strip.
class IDoccamera : public IBaseFrame, public ICaptureScreen
{
    Q_OBJECT
public:
    enum ButtonId : int {
        MoreSettings = 0,
        DocumentTab = 1,
        CertificateTab = 2,
        PortraitTab = 3,
        TakePictures = 4,
        SeeMoreFeatures = 5,
        ContinuousShooting = 6,
        ScreenRecording = 7,
        Pause = 8,
        Resume = 9,
        Stop = 10
    };

    IDoccamera(int pageType, IApplication *app, QWidget *parent);
    ~IDoccamera() override;

    int pageType() const { return m_pageType; }
    IBoard *board() const override { return m_board; }
    // The capture strip with its timer panel.
    IViewImglist *imgList() const override { return m_imgList; }
    IDoccameraLeftbar *leftBar() const { return m_leftbar; }
    // Null until "See more features" was first pressed.
    IDoccameraPopupbar *popupBar() const { return m_popupbar; }
    IDoccameraParameter *parameterPanel() const { return m_parameter; }
    IDCardFrame *idCardFrame() const { return m_idCardFrame; }
    IBarcodeFrame *barcodeFrame() const { return m_barcodeFrame; }
    int currentTab() const { return m_currentTab; }
    int cardSide() const { return m_cardSide; }
    bool isCameraOpen() const;

    void openCamera();
    void leavePage();
    void onConnectionChanged(const bool &connected, const QString &deviceName);
    void doCaptureImage(bool) override;
    void closePopup(int which);
    void clearSelectArea();

    // The secondary camera panel, none before its first use.
    ISmallCamera *smallCamera() const { return m_smallCamera; }
    void toggleSmallCamera();

    // The job a capture would hand over now (without the still picture's
    // side effects on the card prompt).
    DoccameraData buildCaptureData();

public slots:
    void slResult(const IResult &result);
    void slPreviewImage(QImage image);
    void slButtonClick(bool checked, QVariant id);
    void slScheduleValue(int percent);
    void slDoccameraImage(const QImage &image, const QString &path);
    void slBarcodeIdentify(const QString &path, const QString &text);
    void slLeftbarButtonClick(bool checked, QVariant id);
    void slPopupbarButtonClick(bool checked, QVariant id);
    void slDoccameraError(IImageTansformThread::ErrorCode code, const QString &taskId);
    void slIDCardInfo(const QStringList &info);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateUI();
    IIToolButton *createTab(int id, const QString &text, const QString &icon);
    void setCaptureButtonsEnabled(bool enabled);
    void setButtonsVisible(const QList<int> &ids, bool visible);
    void setRunToolTips(const QString &stop, const QString &pause, const QString &resume);
    void closePopupBar();
    void applyTab(int tab);
    void startContinuous();
    void startRecording();
    void stopRun();
    void onResultInfo(int kind, const QString &message);
    bool isCurrent() const;
    bool runActive() const;
    IImageTansformThread *imageThread() const;
    void setTitleBar(int bar);
    static void toast(const QString &text);

    int m_pageType;
    IApplication *m_app;
    QButtonGroup *m_tabGroup = nullptr;
    int m_currentTab = 1;
    IBoard *m_board = nullptr;
    int m_cardSide = -1;
    IViewImglist *m_imgList = nullptr;
    IDCardFrame *m_idCardFrame = nullptr;
    IBarcodeFrame *m_barcodeFrame = nullptr;
    IDoccameraLeftbar *m_leftbar = nullptr;
    IDoccameraPopupbar *m_popupbar = nullptr;
    IDoccameraParameter *m_parameter = nullptr;
    IRecordVideoFrame *m_recordFrame = nullptr;
    IContinuousCameraFrame *m_continuousFrame = nullptr;
    IContinuousCameraSettingFrame *m_continuousSettingFrame = nullptr;

    // Card side of the last certificate capture handed over (-1: the last
    // capture was none, or used the reader): a failed side is asked again.
    int m_lastCertificateSide = -1;
    // Card reads waiting while the ID-card dialog shows an earlier one.
    QList<QStringList> m_pendingCards;
    bool m_showingCards = false;
    // Set by leavePage until the screen is shown again: results of this
    // screen's captures then go to the document workspace.
    bool m_left = false;
    ISmallCamera *m_smallCamera = nullptr;
};

#endif // IDOCCAMERA_H
