/*
 * Drives the shared ICamera for one page and turns each still picture into a DoccameraData job for
 * the main window's image thread. Control starts in showEvent and openCamera, and setup is
 * completed in slResult once the camera reports OpenSuccess. From then on preview frames go to the
 * board, and button clicks pass through slButtonClick. A capture disables the capture buttons
 * until slDoccameraImage or slDoccameraError answers it. The card side, the current tab and the
 * state of the capture strip are shared by these paths, so the order in which they are read and
 * changed matters.
 */
#include "customui/doccamera/idoccamera.h"

#include <QButtonGroup>
#include <QDebug>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "board/item/icameraelementframe.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/capturescreen.h"
#include "customui/ibarcodeframe.h"
#include "customui/doccamera/idcardframe.h"
#include "customui/doccamera/idoccameraleftbar.h"
#include "customui/doccamera/idoccameraparameter.h"
#include "customui/doccamera/idoccamerapopupbar.h"
#include "customui/utils/idocumentworkspace.h"
#include "customui/utils/icontinuouscameraframe.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "customui/utils/irecordvideoframe.h"
#include "customui/utils/ismallcamera.h"
#include "customui/utils/iviewimglist.h"
#include "iapplication.h"
#include "iglobals.h"
#include "isettingslock.h"
#include "customui/utils/imainwindow.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"

namespace {

const QString kIconFolder = QStringLiteral(":/doccamera/doccamera/");
// Camera open retry while no camera is found.
constexpr int kOpenRetryMs = 3000;
// Events a stopped run still delivers before the camera goes.
constexpr int kRunSettleMs = 100;
// The title bar's bars: normal, screen recording, continuous shooting.
constexpr int kTitleBarNormal = 0;
constexpr int kTitleBarRecording = 1;
constexpr int kTitleBarContinuous = 2;
// Camera model whose left bar offers image calibration instead of focus.
constexpr int kCalibrationModel = 5;

} // namespace

// The board, strip, left bar and parameter panel must exist before CreateUI, which puts them into
// its layouts. The pop-up bar and the result dialogs are created at first use instead, so their
// pointers stay null until then and have to be tested.
IDoccamera::IDoccamera(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_pageType(pageType), m_app(app)
{
    m_board = createCameraBoard(this, IBoard::BoardKindDoccamera, KV_IBOARD_ENUM::ModeDoccamera,
                                [](IBoard *board) { return new ICameraElementFrame(board); });
    m_board->setObjectName(QStringLiteral("iboard"));
    m_board->setStyleSheet(QStringLiteral("QWidget#iboard{background-color:rgb(28,26,28);border:none;}"));
    // Room all round, so the view can centre the live picture however wide
    // the board is.
    m_board->setSceneRect(-1073741824, -1073741824, 2147483647, 2147483647);
    m_board->unsetCursor();
    m_board->viewport()->unsetCursor();
    m_imgList = new IViewImglist(app, this);
    m_leftbar = new IDoccameraLeftbar(app, this);
    m_parameter = new IDoccameraParameter(app, this);
    m_parameter->setVisible(false);
    CreateUI();
    setBackgroundColor(QColor(28, 26, 28));

    connect(this, &IBaseFrame::sgButtonClick, this, &IDoccamera::slButtonClick);
    connect(m_leftbar, &IBaseFrame::sgButtonClick, this, &IDoccamera::slLeftbarButtonClick);
    connect(m_imgList, &IViewImglist::sgResultInfo, this, &IDoccamera::onResultInfo);
    // A click on the picture dismisses whatever lies over it: the pop-up bar and the board's
    // element frames.
    connect(m_board, &IBoard::sgClickOnBoard, this, [this] {
        closePopupBar();
        m_board->hideElementFrames();
    });
    // ICamera is a single instance whose signals arrive here even while another page is in front.
    // The receiving slots therefore test isCurrent() before they act.
    ICamera *camera = ICamera::instance();
    connect(camera, &ICamera::sgResult, this, &IDoccamera::slResult);
    connect(camera, &ICamera::sgPreviewImage, this, &IDoccamera::slPreviewImage);
    connect(camera, &ICamera::sgRunCopyImage, this, [this] {
        if (isCurrent())
            m_board->clearVideoFrame();
    });
}

// A run still going is stopped through the normal Stop path, and its last events get time to
// arrive, while the strip and the board they touch still exist. Only then is the board destroyed.
IDoccamera::~IDoccamera()
{
    if (runActive()) {
        slButtonClick(false, Stop);
        delayMSec(kRunSettleMs);
    }
    qDebug() << "delete IDoccamera--->";
    destroyCameraBoard(m_board);
}

IIToolButton *IDoccamera::createTab(int id, const QString &text, const QString &icon)
{
    const QString base = kIconFolder + icon;
    const QSize size(g_langId == QLatin1String("2052") ? 120 : 140, 38);
    ITextIconButton *button = createTextIconButton(id, text, base + "1.svg", base + "2.svg", base + "3.svg",
                                                   size, true, 2, 6, 0, this);
    button->setTextColor(QColor(204, 204, 204));
    button->setHoverTextColor(Qt::white);
    button->setCheckedTextColor(Qt::white);
    button->setBackgroundColor(QColor(44, 48, 61));
    button->setHoverBackgroundColor(QColor(48, 52, 65));
    button->setCheckedBackgroundColor(QColor(255, 52, 56));
    return button;
}

// Creates the buttons first and lays them out afterwards, because the layout code fetches them by
// id through getButton. Buttons that replace each other during a run share a grid cell, so a run
// only switches visibility and never rebuilds the layout.
void IDoccamera::CreateUI()
{
    struct ImageButton
    {
        int id;
        const char *text;
        const char *icon;
        int side;
        // False for buttons that have only two pictures; the second then also serves as the third.
        bool threeStates;
    };
    const ImageButton images[] = {
        {MoreSettings, QT_TR_NOOP("More settings"), "more", 50, true},
        {TakePictures, QT_TR_NOOP("Take Pictures"), "camera", 80, true},
        {ContinuousShooting, QT_TR_NOOP("Continuous shooting"), "continuouscamera", 50, true},
        {ScreenRecording, QT_TR_NOOP("Screen Recording"), "recordvideo", 50, true},
        {Pause, QT_TR_NOOP("Pause"), "pause", 50, false},
        {Resume, QT_TR_NOOP("Resume"), "resume", 50, false},
        {Stop, QT_TR_NOOP("Stop"), "stop", 80, true}};
    // Pause, for example, loads pause1.svg, pause2.svg and pause2.svg again, while Stop loads
    // stop1.svg, stop2.svg and stop3.svg.
    for (const ImageButton &b : images) {
        const QString base = kIconFolder + b.icon;
        createImageButton(b.id, tr(b.text), base + "1.svg", base + "2.svg",
                          base + (b.threeStates ? "3" : "2") + ".svg", QSize(b.side, b.side), false, true,
                          this);
    }
    IIToolButton *popup = createImageButton(SeeMoreFeatures, tr("See more features"),
                                            kIconFolder + "popup1.svg", kIconFolder + "popup2.svg",
                                            kIconFolder + "popup3.svg", QSize(50, 18), true, true, this);
    // Checkable, because the checked state tells showPopup whether to open or close the bar, and
    // closePopupBar relies on a click toggling it.
    popup->setCheckable(true);
    getButton(TakePictures)->setShortcut(QKeySequence(Qt::Key_Space));
    // These three belong to a running continuous shooting or recording; startContinuous and
    // startRecording show Stop and Pause, and stopRun hides all three again.
    setButtonsVisible({Pause, Resume, Stop}, false);

    // The group ids are the ButtonId values, so checkedId() can be compared directly with
    // CertificateTab and handed to showPopup.
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    m_tabGroup->addButton(createTab(DocumentTab, tr("Document"), "doc"), DocumentTab);
    m_tabGroup->addButton(createTab(CertificateTab, tr("Certificate"), "idcard"), CertificateTab);
    m_tabGroup->addButton(createTab(PortraitTab, tr("Portrait"), "portrait"), PortraitTab);
    // The Portrait tab stays hidden, and applyTab has no branch for it.
    getButton(PortraitTab)->setVisible(false);
    // This only marks the tab. The board mode and the left bar that go with it are set by applyTab
    // once the camera has opened.
    getButton(DocumentTab)->setChecked(true);

    // The board fills the page; the controls lie over it in a layout of the
    // board's own, so clicks between them still reach the live picture.
    auto *page = new QGridLayout(this);
    page->setContentsMargins(1, 0, 1, 1);
    page->addWidget(m_board, 0, 0);

    // The parameter panel lies over the row, so showing it moves nothing.
    auto *over = new QGridLayout(m_board);
    over->setContentsMargins(0, int(5 * g_scale), 0, 0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(int(10 * g_scale), int(10 * g_scale), int(10 * g_scale), int(20 * g_scale));
    over->addLayout(row, 0, 0);
    over->addWidget(m_parameter, 0, 0, Qt::AlignTop | Qt::AlignHCenter);

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, int(70 * g_scale), 0);
    left->addWidget(getButton(MoreSettings), 0, Qt::AlignLeft);
    left->addStretch();
    left->addWidget(m_leftbar, 0, Qt::AlignLeft);
    row->addLayout(left);

    // Three columns with the main button in the middle. Take Pictures and Stop share cell (1, 1);
    // Screen Recording, Pause and Resume share cell (1, 2).
    auto *cluster = new QGridLayout;
    cluster->setContentsMargins(0, 0, 0, 0);
    cluster->addWidget(getButton(SeeMoreFeatures), 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
    cluster->addWidget(getButton(TakePictures), 1, 1, Qt::AlignCenter);
    cluster->addWidget(getButton(Stop), 1, 1, Qt::AlignCenter);
    cluster->addWidget(getButton(ContinuousShooting), 1, 0, Qt::AlignCenter);
    // The minimum width keeps the column open while its button is hidden, as on the Certificate
    // tab, so the main button does not shift sideways.
    cluster->setColumnMinimumWidth(0, getButton(ContinuousShooting)->width());
    cluster->addWidget(getButton(ScreenRecording), 1, 2, Qt::AlignCenter);
    cluster->addWidget(getButton(Pause), 1, 2, Qt::AlignCenter);
    cluster->addWidget(getButton(Resume), 1, 2, Qt::AlignCenter);
    cluster->setColumnMinimumWidth(2, getButton(ScreenRecording)->width());
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addLayout(cluster);
    // The stretches on both sides of the cluster take up the free width between the left and the
    // right column.
    row->addStretch();
    row->addLayout(middle);
    row->addStretch();

    auto *right = new QVBoxLayout;
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    tabs->addWidget(getButton(DocumentTab));
    tabs->addWidget(getButton(CertificateTab));
    tabs->addWidget(getButton(PortraitTab));
    right->addLayout(tabs);
    right->setAlignment(tabs, Qt::AlignRight);
    right->addStretch();
    right->addWidget(m_imgList, 0, Qt::AlignRight | Qt::AlignBottom);
    row->addLayout(right);
}

// ---- helpers ---------------------------------------------------------------------

bool IDoccamera::isCurrent() const
{
    // g_currentMode holds the page type in front, so this tells whether shared signals and late
    // timers are meant for this page.
    return g_currentMode == m_pageType;
}

bool IDoccamera::isCameraOpen() const
{
    return ICamera::instance()->isOpened();
}

bool IDoccamera::runActive() const
{
    // The strip holds the run state; the page keeps no copy that could get out of step with it.
    return m_imgList->isContinuousShooting() || m_imgList->isRecording();
}

IImageTansformThread *IDoccamera::imageThread() const
{
    // Null without an application or main window, so callers test the result before they use it.
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    return frame ? frame->imageThread() : nullptr;
}

void IDoccamera::setTitleBar(int bar)
{
    showTitleBar(screenMainWindow(m_app, this), bar);
}

void IDoccamera::toast(const QString &text)
{
    showScreenToast(text);
}

void IDoccamera::setCaptureButtonsEnabled(bool enabled)
{
    // One switch for all the controls that start a capture or a run: off in doCaptureImage, on
    // again when the job is answered or the camera opens.
    for (int id : {SeeMoreFeatures, TakePictures, ScreenRecording, ContinuousShooting})
        setButtonEnabled(id, enabled);
}

void IDoccamera::setButtonsVisible(const QList<int> &ids, bool visible)
{
    for (int id : ids)
        if (QAbstractButton *button = getButton(id))
            button->setVisible(visible);
}

void IDoccamera::setRunToolTips(const QString &stop, const QString &pause, const QString &resume)
{
    // Continuous shooting and recording share the same three buttons, so each start sets the texts
    // that fit its own run.
    const QFont font = getNormalFont(30);
    const QColor color(87, 118, 118);
    getButton(Stop)->setToolTip(getRichText(stop, font, color));
    getButton(Pause)->setToolTip(getRichText(pause, font, color));
    getButton(Resume)->setToolTip(getRichText(resume, font, color));
}

void IDoccamera::closePopupBar()
{
    // Closes by clicking the button rather than hiding the bar, so the button's checked state and
    // the bar stay in step. The click comes back through slButtonClick as SeeMoreFeatures with
    // checked false.
    if (m_popupbar && m_popupbar->isVisible())
        getButton(SeeMoreFeatures)->click();
}

// ---- page protocol ---------------------------------------------------------------

void IDoccamera::showEvent(QShowEvent *event)
{
    // m_left is cleared before the camera opens, so the results of new captures go to the strip
    // again and not to the workspace.
    if (isCurrent()) {
        m_left = false;
        openCamera();
    }
    IBaseFrame::showEvent(event);
}

// Does nothing on a hidden page or with a camera already open, so repeated calls do no harm. When
// no camera is found it calls itself again after kOpenRetryMs, 3 seconds, until one opens, the
// page is hidden or another page is in front.
void IDoccamera::openCamera()
{
    if (!isVisible() || !m_board || ICamera::instance()->isOpened())
        return;
    closePopupBar();
    m_board->hideElementFrames();
    if (ICamera::instance()->openDoccameraCamera(g_cameraResolution)) {
        m_board->resetView();
        // Undoes the disabling left by an earlier attempt that found no camera.
        setEnabled(true);
        qInfo() << "--->打开高拍设备";
        return;
    }
    // With no camera nothing on the page can work, so the whole page is disabled until a retry
    // succeeds.
    setEnabled(false);
    toast(tr("No device found, please verify the connection of the device..."));
    // Bound to the page: no retry outlives it.
    QTimer::singleShot(kOpenRetryMs, this, [this] {
        if (isCurrent())
            openCamera();
    });
}

// Receives the outcome of opening the camera. Success fills the global camera info first, because
// the parameter panel and the title bar's resolution list are refreshed after it; the failures
// only log and tell the user.
void IDoccamera::slResult(const IResult &result)
{
    if (!isCurrent())
        return;
    switch (result) {
    case IResult::OpenSuccess: {
        setCaptureButtonsEnabled(true);
        ICamera *camera = ICamera::instance();
        g_cameraInfo.resolutions = camera->resolutions();
        g_cameraInfo.properties = camera->cameraProperties();
        m_parameter->refresh();
        // Brings buttons, left bar and board in line with m_currentTab. leavePage only resets that
        // variable to DocumentTab, so the visible change to the Document tab happens here at the
        // next opening.
        applyTab(m_currentTab);
        if (IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr)
            frame->editTitle()->updateResolutionList();
        QSize resolution;
        {
            // The size is copied under the lock and used after it is released, so the lock is not
            // held during the board call.
            QMutexLocker lock(&g_currentResolutionLock);
            resolution = g_currentResolution.size;
        }
        m_board->setLogicalSize(QSizeF(resolution));
        // Auto focus and image calibration exclude each other: exactly one of the two buttons is
        // shown, depending on the camera model.
        const bool calibration = g_cameraMachineType == kCalibrationModel;
        m_leftbar->getButton(IDoccameraLeftbar::AutoFocus)->setVisible(!calibration);
        m_leftbar->getButton(IDoccameraLeftbar::ImageCalibration)->setVisible(calibration);
        // A document scan allows single pictures only. This must follow
        // setCaptureButtonsEnabled(true) above, which switches both run buttons on; leavePage
        // enables them again when the scan ends.
        if (g_documentScan) {
            setButtonEnabled(ScreenRecording, false);
            setButtonEnabled(ContinuousShooting, false);
        }
        qInfo() << "--->打开高拍设备--->成功";
        break;
    }
    case IResult::OpenFailed:
        qInfo() << "--->打开高拍设备--->失败";
        toast(tr("Failed to open the device, please verify the device..."));
        break;
    case IResult::ParameterError:
        qInfo() << "--->打开高拍设备--->参数错误";
        toast(tr("Failed to set the parameter of the device, please verify the device..."));
        break;
    case IResult::PreviewFailed:
        qInfo() << "--->打开高拍设备--->开启预览失败";
        toast(tr("Failed to open the preview of the device, please verify the device...."));
        break;
    }
}

void IDoccamera::slPreviewImage(QImage image)
{
    if (isCurrent())
        m_board->setVideoFrame(image);
}

// Switches the page to a tab and records it in m_currentTab. An id without a branch, such as
// PortraitTab, changes neither the mode nor m_currentTab, and the last line then checks the button
// of the tab still in force.
void IDoccamera::applyTab(int tab)
{
    closePopupBar();
    m_board->hideElementFrames();
    if (tab == DocumentTab) {
        m_parameter->setVisible(false);
        // While recording, these buttons are hidden in favour of Stop and Pause, so a tab change
        // must not bring them back; stopRun shows them when the recording ends.
        if (!m_imgList->isRecording())
            setButtonsVisible({SeeMoreFeatures, ContinuousShooting}, true);
        m_leftbar->setTab(1);
        m_board->setDoccameraItemMode(1);
        m_currentTab = DocumentTab;
    } else if (tab == CertificateTab) {
        m_parameter->setVisible(true);
        m_parameter->raise();
        if (!m_imgList->isRecording())
            setButtonsVisible({SeeMoreFeatures}, true);
        setButtonsVisible({ContinuousShooting}, false);
        m_leftbar->setTab(2);
        m_board->setDoccameraItemMode(4);
        // Card side 0 and 1 are the two sides photographed in turn; 2 means the card reader is
        // chosen and there is no alternation. Entering the tab starts again at 0 unless the reader
        // is checked.
        m_cardSide = m_popupbar && m_popupbar->isIDCardChecked() ? 2 : 0;
        m_board->setItemTip(m_cardSide);
        m_lastCertificateSide = -1;
        m_currentTab = CertificateTab;
    }
    getButton(m_currentTab)->setChecked(true);
}

// Central handler for the page's buttons. It is also called directly with Stop by the destructor,
// by failed starts and by unplugging, so every end of a run takes the same path. Only
// SeeMoreFeatures looks at checked.
void IDoccamera::slButtonClick(bool checked, QVariant id)
{
    const int button = id.toInt();
    // SeeMoreFeatures is left out because closePopupBar clicks that very button, and its own case
    // below opens or closes the bar.
    if (button != SeeMoreFeatures)
        closePopupBar();
    m_board->hideElementFrames();
    switch (button) {
    case MoreSettings:
        // The camera's own controls, in place of a driver's property pages.
        ICamera::instance()->videoCaptureFilter(this);
        break;
    case DocumentTab:
    case CertificateTab:
        applyTab(button);
        break;
    case TakePictures:
        doCaptureImage(false);
        break;
    case SeeMoreFeatures:
        // The bar is created at the first press. Until then m_popupbar is null, and
        // buildCaptureData leaves the processing choices at their defaults.
        if (!m_popupbar) {
            m_popupbar = new IDoccameraPopupbar(m_app, this);
            m_popupbar->setVisible(false);
            connect(m_popupbar, &IBaseFrame::sgButtonClick, this, &IDoccamera::slPopupbarButtonClick);
        }
        m_popupbar->showPopup(checked, m_tabGroup->checkedId());
        break;
    case ContinuousShooting:
        startContinuous();
        break;
    case ScreenRecording:
        startRecording();
        break;
    case Pause:
        setButtonsVisible({Pause}, false);
        setButtonsVisible({Resume}, true);
        m_imgList->pause();
        break;
    case Resume:
        setButtonsVisible({Pause}, true);
        setButtonsVisible({Resume}, false);
        m_imgList->resume();
        break;
    case Stop:
        stopRun();
        break;
    default:
        break;
    }
}

// Asks for the settings in a dialog, then swaps the capture buttons for Stop and Pause, locks the
// tabs and starts the strip. Locking the tabs keeps the crop mode of a run from changing between
// pictures by way of a tab.
void IDoccamera::startContinuous()
{
    if (!m_continuousSettingFrame)
        m_continuousSettingFrame = new IContinuousCameraSettingFrame(m_app, this);
    const QList<int> settings = m_continuousSettingFrame->getSettings();
    // The camera may have gone while the dialog was open.
    if (m_continuousSettingFrame->result() != QDialog::Accepted || settings.size() < 2 || !isCameraOpen() ||
        !isCurrent())
        return;
    setButtonsVisible({SeeMoreFeatures, TakePictures, ScreenRecording, ContinuousShooting}, false);
    for (int id : {DocumentTab, CertificateTab, PortraitTab})
        setButtonEnabled(id, false);
    setButtonsVisible({Stop, Pause}, true);
    setRunToolTips(tr("Stop continuous shooting"), tr("Pause continuous shooting"),
                   tr("Resume continuous shooting"));
    // The run buttons are already showing at this point, so a failed start goes through Stop to
    // bring the capture buttons back.
    if (!m_imgList->startContinuous(settings.at(0), settings.at(1))) {
        slButtonClick(false, Stop);
        return;
    }
    setTitleBar(kTitleBarContinuous);
    toast(tr("You are in continuous shooting mode"));
}

// Same exchange of buttons as continuous shooting, but the tabs stay usable, which is why applyTab
// and stopRun both ask whether a recording is running.
void IDoccamera::startRecording()
{
    setButtonsVisible({SeeMoreFeatures, TakePictures, ScreenRecording, ContinuousShooting}, false);
    setButtonsVisible({Stop, Pause}, true);
    setRunToolTips(tr("Stop screen recording"), tr("Pause screen recording"), tr("Resume screen recording"));
    // The page takes no clicks while the recording starts, so Stop or Pause cannot be pressed
    // before the start has succeeded or failed. Both ways out enable it again.
    setEnabled(false);
    if (!m_imgList->startRecording()) {
        slButtonClick(false, Stop);
        setEnabled(true);
        return;
    }
    setTitleBar(kTitleBarRecording);
    toast(tr("You are in screen recording mode"));
    setEnabled(true);
}

// Restores the buttons for either kind of run. The strip is asked which run is active before
// m_imgList->stop() ends it, so the stop call has to stay behind both tests.
void IDoccamera::stopRun()
{
    setButtonsVisible({SeeMoreFeatures, TakePictures, ScreenRecording, ContinuousShooting}, true);
    if (m_imgList->isContinuousShooting()) {
        for (int id : {DocumentTab, CertificateTab, PortraitTab})
            setButtonEnabled(id, true);
        if (m_imgList->itemCount() == 0)
            m_imgList->setVisible(false);
    }
    // The Certificate tab offers no continuous shooting, yet the first line of this method has
    // just shown its button, so it is hidden again here.
    if (m_imgList->isRecording() && m_currentTab == CertificateTab)
        setButtonsVisible({ContinuousShooting}, false);
    setButtonsVisible({Stop, Pause, Resume}, false);
    m_imgList->stop();
    setTitleBar(kTitleBarNormal);
}

// Messages from the strip: 0 shows the recording result, 2 shows the continuous shooting result,
// and 3 ends the run as if Stop had been pressed. Other kinds are ignored.
void IDoccamera::onResultInfo(int kind, const QString &message)
{
    if (!isCurrent())
        return;
    if (kind == 0) {
        if (!m_recordFrame)
            m_recordFrame = new IRecordVideoFrame(m_app, this);
        m_recordFrame->showResult(message);
    } else if (kind == 2) {
        if (!m_continuousFrame)
            m_continuousFrame = new IContinuousCameraFrame(m_app, this);
        m_continuousFrame->showResult(message);
    } else if (kind == 3) {
        slButtonClick(false, Stop);
    }
}

// ---- capture ----------------------------------------------------------------------

DoccameraData IDoccamera::buildCaptureData()
{
    // Collects the choices of both bars, the tab, the board and the configuration into one job. It
    // changes nothing on the page, so it may be called without taking a picture.
    DoccameraData job;
    if (m_popupbar) {
        job.colorMode = m_popupbar->colorMode();
        job.blackBorderRemoval = m_popupbar->isRemoveBordersChecked();
        job.removeBackground = m_popupbar->isRemoveBackgroundChecked();
        job.readBarcode = m_popupbar->isBarcodeChecked();
        job.readIdCard = m_popupbar->isIDCardChecked();
    }
    IConfigureService *config = IConfigureService::instance();
    job.format = config->getPhotoFormat();
    job.rotation = m_board->imageRotation();
    job.captureSize = config->getCurrentResolution().size;

    // A certificate always uses crop mode 3. On the other tab the mode comes from the left bar,
    // and reading an ID card is switched off even if it is still checked on the pop-up bar.
    if (m_tabGroup->checkedId() == CertificateTab) {
        job.cropMode = 3;
    } else {
        job.readIdCard = false;
        job.cropMode = m_leftbar->cropMode();
        job.multiTarget = m_leftbar->isMultiTarget();
    }
    // Modes 1 and 3 take the borders the camera found. The other modes get the scale from board to
    // frame instead, and mode 2 also the area drawn by the user in board coordinates.
    if (job.cropMode == 1 || job.cropMode == 3) {
        job.edges = ICamera::instance()->docBorders();
    } else {
        // Board widget to camera frame: the frame is shown scaled into the
        // board keeping its aspect ratio.
        const QSizeF frameF = m_board->videoFrameSize();
        const QSize frame(qRound(frameF.width()), qRound(frameF.height()));
        // A 1600x1200 frame in a 1000x700 board is shown as 933x700, giving scaleX 1600/933, about
        // 1.715, and scaleY 1200/700, about 1.714. Rounding to whole pixels makes the two differ
        // slightly, so each axis keeps its own factor.
        const QSize shown = frame.scaled(m_board->size(), Qt::KeepAspectRatio);
        // Without a frame or with an empty board there is no ratio, and dividing would be by zero;
        // the job then keeps its default scale.
        if (!frame.isEmpty() && !shown.isEmpty()) {
            job.scaleX = double(frame.width()) / shown.width();
            job.scaleY = double(frame.height()) / shown.height();
        }
        if (job.cropMode == 2)
            job.area = m_board->doccameraArea();
    }
    if (job.cropMode == 3)
        job.cardSide = m_cardSide;

    job.watermark = captureWatermark();
    return job;
}

// Takes the still picture and hands the job to the image thread. The capture buttons go off first,
// so no second capture can be started from them before slDoccameraImage or slDoccameraError
// switches them on.
void IDoccamera::doCaptureImage(bool)
{
    setCaptureButtonsEnabled(false);
    // Built before the card side moves on below, so the job carries the side the user was asked
    // for.
    DoccameraData job = buildCaptureData();
    job.image = ICamera::instance()->captureImage(false);
    qInfo() << "doccamera capture rotation" << job.rotation;
    m_lastCertificateSide = -1;
    // With m_cardSide 0 the job carries 0, m_lastCertificateSide becomes 0 and the prompt moves to
    // 1; the next capture carries 1 and the prompt returns to 0. With the reader, side 2, nothing
    // alternates.
    if (job.cropMode == 3 && m_cardSide != 2) {
        m_lastCertificateSide = m_cardSide;
        m_cardSide = m_cardSide == 0 ? 1 : 0;
        m_board->setItemTip(m_cardSide);
    }
    if (IImageTansformThread *thread = imageThread())
        thread->addDoccameraData(job);
}

// Takes a finished picture. It goes into the strip and is counted if continuous shooting is
// running, unless the page has been left, in which case it is handed to the workspace without
// sound or button changes.
void IDoccamera::slDoccameraImage(const QImage &image, const QString &path)
{
    if (m_left) {
        // The screen was left while this capture was processed: the
        // workspace lists it.
        handResultToWorkspace(screenMainWindow(m_app, this), image, path, QImage(), QString());
        return;
    }
    playShutterSound();
    // This side has succeeded, so a later failure must not ask for it again.
    m_lastCertificateSide = -1;
    m_imgList->addItem(image, path);
    if (m_imgList->isContinuousShooting())
        m_imgList->countPicture(true);
    setCaptureButtonsEnabled(true);
}

void IDoccamera::slDoccameraError(IImageTansformThread::ErrorCode code, const QString &taskId)
{
    // Other screens' jobs carry a task id; this screen's carry none.
    if (!isCurrent() || !taskId.isEmpty())
        return;
    if (code == IImageTansformThread::NoImage || code == IImageTansformThread::NotSaved) {
        // A page that was made and not saved is told by the main window, with
        // the reason; a run stops at it instead of failing on at every
        // interval.
        if (code == IImageTansformThread::NoImage)
            toast(tr("No image is generated after processing..."));
        if (m_imgList->isContinuousShooting()) {
            if (code == IImageTansformThread::NotSaved)
                slButtonClick(false, Stop);
            else
                m_imgList->countPicture(false);
        }
        // The processing thread gives the number back itself. A failed card
        // side is asked for again, so a back is never merged with another
        // card's front.
        if (m_lastCertificateSide >= 0 && m_currentTab == CertificateTab && m_cardSide != 2) {
            // If side 0 failed after the prompt had moved on to 1, this sets it back to 0 and
            // shows that prompt again.
            m_cardSide = m_lastCertificateSide;
            m_board->setItemTip(m_cardSide);
        }
    }
    // Answered: a later failure is not this side's.
    m_lastCertificateSide = -1;
    // Reached for every error code, since the capture is over either way and the buttons would
    // otherwise stay disabled.
    setCaptureButtonsEnabled(true);
}

// Empty text means that nothing was recognised. Otherwise the strip records the text for the
// picture and returns the folder the dialog is given.
void IDoccamera::slBarcodeIdentify(const QString &path, const QString &text)
{
    if (!isCurrent())
        return;
    if (text.isEmpty()) {
        toast(tr("Barcode recognition failed..."));
        return;
    }
    const QString folder = m_imgList->addBarcode(path, text);
    if (!m_barcodeFrame)
        m_barcodeFrame = new IBarcodeFrame(m_app, this);
    m_barcodeFrame->setResult(text, folder);
}

void IDoccamera::slIDCardInfo(const QStringList &info)
{
    if (!isCurrent())
        return;
    if (info.isEmpty()) {
        toast(tr("ID card read failed..."));
        return;
    }
    // Reads that arrive while a card is shown wait for their turn.
    m_pendingCards.append(info);
    if (m_showingCards)
        return;
    // setInfo runs a modal dialog, whose event loop can deliver another card to this slot. The
    // flag makes that inner call only queue its card, and the loop below shows it once the current
    // dialog closes.
    m_showingCards = true;
    if (!m_idCardFrame)
        m_idCardFrame = new IDCardFrame(m_app, this);
    // The page can be deleted while a dialog is open. The guard is tested before each access to a
    // member after setInfo returns, so the loop ends without touching a deleted object.
    const QPointer<IDoccamera> self(this);
    while (self && !m_pendingCards.isEmpty())
        m_idCardFrame->setInfo(m_pendingCards.takeFirst());
    if (self)
        m_showingCards = false;
}

// Acts only on 100 percent. The finished PDF is added to the strip unless the workspace's own PDF
// dialog is open; the message is shown in both cases.
void IDoccamera::slScheduleValue(int percent)
{
    if (g_currentMode != PageDoccamera || percent != 100)
        return;
    IDocumentWorkspace *document = m_app ? m_app->documentWorkspace() : nullptr;
    if (m_continuousFrame && document && !document->pdfDialogVisible())
        m_imgList->addFile(0, m_continuousFrame->pdfPath());
    toast(tr("PDF file saved successfully!"));
}

// ---- bars ---------------------------------------------------------------------------

void IDoccamera::slLeftbarButtonClick(bool, QVariant id)
{
    // A press on the left bar does not pass through slButtonClick, so the pop-up bar and the
    // element frames are closed here as well.
    closePopupBar();
    m_board->hideElementFrames();
    ICamera *camera = ICamera::instance();
    // The crop choices differ in the two border flags and the board's item mode: original is
    // off/off with mode 1, auto edging on/off, multi-target on/on, and manual off/off with mode 2,
    // where the user draws the area.
    switch (id.toInt()) {
    case IDoccameraLeftbar::OriginalImage:
        camera->setDocBorderFlags(false, false);
        m_board->setDoccameraItemMode(1);
        break;
    case IDoccameraLeftbar::AutoEdging:
        camera->setDocBorderFlags(true, false);
        m_board->setDoccameraItemMode(1);
        break;
    case IDoccameraLeftbar::MultiTargetEdging:
        camera->setDocBorderFlags(true, true);
        m_board->setDoccameraItemMode(1);
        break;
    case IDoccameraLeftbar::ManualMode:
        camera->setDocBorderFlags(false, false);
        m_board->setDoccameraItemMode(2);
        break;
    case IDoccameraLeftbar::Rotate:
        // Turns the view by a quarter; buildCaptureData later reads the angle from the board, so
        // the job carries the same rotation.
        m_board->rotateImage(-90.0);
        break;
    case IDoccameraLeftbar::Reset:
        m_board->resetView();
        break;
    case IDoccameraLeftbar::AutoFocus:
        camera->setFocusAuto();
        break;
    case IDoccameraLeftbar::ImageCalibration:
        camera->setExposureAuto();
        break;
    default:
        break;
    }
}

void IDoccamera::slPopupbarButtonClick(bool checked, QVariant id)
{
    // The other choices on the pop-up bar are read when a capture is built. Only the card reader
    // needs an immediate reaction, because it changes the prompt on the board.
    if (id.toInt() != IDoccameraPopupbar::IDCardReader)
        return;
    // Checking the reader sets side 2; unchecking starts again at side 0. Forgetting the last side
    // keeps a capture still being processed from setting the prompt back if it fails.
    m_cardSide = checked ? 2 : 0;
    m_lastCertificateSide = -1;
    m_board->setItemTip(m_cardSide);
}

void IDoccamera::closePopup(int which)
{
    if (which != SeeMoreFeatures)
        closePopupBar();
    m_board->hideElementFrames();
}

void IDoccamera::clearSelectArea()
{
    // An empty rectangle removes the area that crop mode 2 would otherwise put into the next job.
    m_board->setDoccameraArea(QRect(0, 0, 0, 0));
}

// ---- leaving, unplugging -------------------------------------------------------------

void IDoccamera::toggleSmallCamera()
{
    // The returned pointer is kept and passed in again at the next call, and leavePage uses it to
    // close the panel.
    m_smallCamera = toggleSecondaryCamera(m_smallCamera, m_app, m_board, this);
}

// Leaves the page in a fixed order: pictures to the workspace, strip emptied, image thread asked
// to stop, camera closed, strip stopped. The camera must be closed here, since openCamera does
// nothing at the next showing if it finds one open.
void IDoccamera::leavePage()
{
    if (m_smallCamera)
        m_smallCamera->closePanel();
    m_currentTab = DocumentTab;
    closePopupBar();
    m_board->hideElementFrames();
    IImageTansformThread *thread = imageThread();
    // Has to come before clearItems, which empties the strip the workspace takes its pictures
    // from.
    handStripToWorkspace(screenMainWindow(m_app, this), m_imgList);
    m_imgList->clearItems(false);
    if (thread)
        thread->requestStop();
    ICamera::instance()->closeCamera();
    m_imgList->stop();
    m_left = true;
    // The scan ends with the page, so its flag is cleared and the two run buttons that slResult
    // disabled are enabled for the next visit.
    if (g_documentScan) {
        setLockedSetting(g_documentScan, false);
        setButtonEnabled(ScreenRecording, true);
        setButtonEnabled(ContinuousShooting, true);
    }
}

// Reacts only when the device in use, matched by its path, is unplugged. Plugging in needs nothing
// here, because the retry started by openCamera finds the camera by itself.
void IDoccamera::onConnectionChanged(const bool &connected, const QString &deviceName)
{
    if (connected || deviceName != g_cameraInfo.devicePath)
        return;
    closeOpenDialogs(this);
    // The run is ended and its last events are delivered before closeCamera takes the picture
    // source away.
    if (runActive()) {
        slButtonClick(false, Stop);
        delayMSec(kRunSettleMs);
    }
    ICamera::instance()->closeCamera();
    // With the device gone this normally finds no camera, which disables the page, tells the user
    // and starts the 3-second retry.
    openCamera();
}
