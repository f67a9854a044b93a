/*
 * Builds a camera scanning screen and turns its buttons, camera signals and settings into image
 * jobs. A shot runs from scanButtonClick through the flow to the camera; the still comes back to
 * slStillImage, which packs the current settings into a ScannerData and queues it on the main
 * window's image thread. The ScanFlow object holds the capture state and decides whether a shot
 * may start, so it has to exist before any signal is handled. This class itself keeps the next
 * card side, the border flags and the mode locks, which are set when the camera opens.
 */
#include "customui/scanner/iscanner.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/capturescreen.h"
#include "customui/scanner/iscannerleftbar.h"
#include "customui/scanner/iscannerpopupbar.h"
#include "customui/scanner/iscannersettingframe.h"
#include "customui/utils/iviewimglist.h"
#include "iapplication.h"
#include "iglobals.h"
#include "isettingslock.h"
#include "customui/utils/imainwindow.h"
#include "service/iconfigureservice.h"
#include "widgets/iitoolbutton.h"

IScanner::IScanner(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_pageType(pageType), m_app(app)
{
    // Qt needs this call for resources linked in from a static library, and it has to run before
    // anything loads from them.
    Q_INIT_RESOURCE(screens);
    createWidgets();
    setBackgroundColor(QColor(28, 26, 28));
    // Filled after createWidgets, since it copies the board and strip pointers as they stand. The
    // lambdas read the globals on each call, so a later change of type, mode or preview option
    // reaches the flow without a new setup.
    ScanFlow::Setup setup;
    setup.screen = this;
    setup.app = app;
    setup.pageType = pageType;
    setup.board = m_board;
    setup.strip = m_imgList;
    setup.captureId = CaptureId;
    setup.pauseId = PauseId;
    setup.resumeId = ResumeId;
    setup.stopId = StopId;
    setup.hiddenInRuns = {ScanModeId};
    setup.scanType = [] { return g_scannerType; };
    setup.scanMode = [] { return g_scannerMode; };
    setup.previewPages = [] { return g_scannerAutoPreview; };
    m_flow = std::make_unique<ScanFlow>(setup);

    // Connected after m_flow exists, because the handlers use it without a check. The camera
    // object is shared, so slResult, slStillImage and the automatic trigger first test that this
    // screen is the current one.
    ICamera *camera = ICamera::instance();
    connect(camera, &ICamera::sgResult, this, &IScanner::slResult);
    connect(camera, &ICamera::sgStillImage, this, &IScanner::slStillImage);
    connect(camera, &ICamera::sgCaptureImage, this, &IScanner::slCaptureImage);
    connect(camera, &ICamera::sgPreviewImage, this, &IScanner::slPreviewImage);
    connect(camera, &ICamera::sgRunCopyImage, this, [this] { m_flow->cameraClosed(); });
    connect(camera, &ICamera::sgAutoScanner, this, [this] {
        // Takes a single shot whatever g_scannerType says; passing the stored type could start a
        // run from inside a run.
        if (m_flow->isCurrent())
            scanButtonClick(ScannerTypeManual);
    });

    connect(this, &IBaseFrame::sgButtonClick, this, &IScanner::slButtonClick);
    connect(m_leftBar, &IBaseFrame::sgButtonClick, this, &IScanner::slLeftbarButtonClick);
    connect(m_board, &IBoard::sgClickOnBoard, this, [this] {
        // The click toggles the popup, so without the visibility test a tap on the board would
        // open it.
        if (m_popupBar && m_popupBar->isVisible())
            getButton(ScanModeId)->click();
    });
    connect(m_imgList, &IViewImglist::sgResultInfo, this, &IScanner::onResultInfo);
}

IScanner::~IScanner()
{
    destroyCameraBoard(m_board);
    qDebug() << "delete IScanner--->";
}

void IScanner::createWidgets()
{
    m_board = createScanBoard(this);
    m_imgList = new IViewImglist(m_app, this);
    m_leftBar = new IScannerLeftBar(m_app, this);

    IIToolButton *settings =
        createScreenButton(this, this, SettingsId, tr("Scan Settings"), "more", "more3", QSize(50, 50));
    IIToolButton *scanMode =
        createScreenButton(this, this, ScanModeId, tr("Scan Mode"), "popup", "popup3", QSize(50, 18));
    QGridLayout *group = createCaptureGroup(this, this, CaptureId, PauseId, ResumeId, StopId, 1);
    group->addWidget(scanMode, 0, 1, Qt::AlignHCenter | Qt::AlignBottom);

    // Cut to whole pixels: a scale of 1.5 gives a margin of 1 here, while 10 * g_scale below gives
    // 15.
    const int s = int(g_scale);
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(s, 0, s, s);
    page->addWidget(m_board);

    auto *overlay = new QGridLayout(m_board);
    overlay->setContentsMargins(int(10 * g_scale), int(15 * g_scale), int(10 * g_scale), int(20 * g_scale));
    overlay->addWidget(settings, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    // Shares column 0 with the settings button; spanning all three rows centres the bar on the
    // board's height.
    overlay->addWidget(m_leftBar, 0, 0, 3, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // Across all columns, so the strip's width does not push the capture
    // button off the board's centre.
    overlay->addLayout(group, 2, 0, 1, 3, Qt::AlignHCenter | Qt::AlignBottom);
    overlay->addWidget(m_imgList, 0, 2, 3, 1, Qt::AlignRight | Qt::AlignBottom);
    overlay->setRowStretch(1, 1);
    overlay->setColumnStretch(1, 1);
}

// ---- camera screen operations -------------------------------------------------

void IScanner::showEvent(QShowEvent *event)
{
    // The screen may be shown while another mode is current; the camera is then left alone.
    if (g_currentMode == m_pageType)
        openCamera();
    IBaseFrame::showEvent(event);
}

void IScanner::openCamera()
{
    // showEvent, the retry given to openFailed and onConnectionChanged all end up here, so a call
    // for a hidden screen or an open camera has to do nothing.
    if (!isVisible() || !m_board || ICamera::instance()->isOpened())
        return;
    // Ends the flow's left state before the open, so that signals caused by the open are not taken
    // for those of a screen being left.
    m_flow->cameraOpening();
    const int result = ICamera::instance()->openScannerCamera(QSize(1600, 1200));
    // Zero only makes the screen usable again after an earlier openFailed; sizes, border flags and
    // the capture button wait for OpenSuccess in slResult.
    if (result == 0) {
        setEnabled(true);
        qDebug() << QStringLiteral("--->打开拍书设备");
        return;
    }
    m_flow->openFailed(result == -1 ? tr("No device found, please verify the connection of the device...")
                                    : tr("Feature not supported on this device..."),
                       [this] { openCamera(); });
}

void IScanner::slResult(const IResult &result)
{
    if (g_currentMode != m_pageType)
        return;
    switch (result) {
    case IResult::OpenSuccess: {
        // Takes the capture size by reference and may replace it, so the resolution list is
        // refreshed only afterwards.
        m_flow->cameraOpened(g_scannerCaptureSize);
        if (m_settingFrame)
            m_settingFrame->refreshResolutions();
        m_board->setScannerItemMode(g_scannerMode);
        m_board->setLogicalSize(QSizeF(currentResolution()));
        setButtonEnabled(CaptureId, true);
        // Narrows the choices for this kind of scan: a pair fixes book mode, otherwise manual mode
        // is chosen and book mode is barred. leavePage lifts these locks.
        if (g_documentScan && g_documentScanType == 1) {
            setButtonEnabled(ScanModeId, false);
            if (m_popupBar)
                m_popupBar->getButton(ScannerTypeManual)->click();
            if (g_documentScanPair) {
                // The mode is clicked before buttons are disabled, because Qt ignores click() on a
                // disabled button.
                m_leftBar->getButton(ScannerModeBook)->click();
                for (int id = ScannerModeDocument; id <= ScannerModeOriginal; ++id)
                    m_leftBar->setButtonEnabled(id, false);
            } else {
                m_leftBar->getButton(ScannerModeManual)->click();
                m_leftBar->setButtonEnabled(ScannerModeBook, false);
            }
        }
        if (g_scannerMode == ScannerModeDocument)
            ICamera::instance()->setDocBorderFlags(true, false);
        else if (g_scannerMode == ScannerModeCertificate)
            resetCertificateSide();
        reportRegisterChannel(currentDevicePath());
        qDebug() << QStringLiteral("--->打开拍书设备--->成功");
        break;
    }
    default:
        reportCameraOpenFailure(result, QStringLiteral("拍书设备"), QStringLiteral("拍书设备"));
        break;
    }
}

// Starts a card afresh. With merging, captures alternate between sides 0 and 1, beginning at 0;
// without it the side stays 2 and makeScannerData assigns none to the job. Forgetting the
// unanswered sides lets a late failure find an empty queue and return -1 instead of undoing the
// reset, as long as no new side was handed over.
void IScanner::resetCertificateSide()
{
    m_flow->jobs().forgetCertificates();
    const bool merge = g_scannerCertificatesMerge != 0;
    m_certificateSide = merge ? 0 : 2;
    ICamera::instance()->setDocBorderFlags(true, !merge);
    m_board->setItemTip(m_certificateSide);
}

void IScanner::setBorderFlagsForMode(int mode)
{
    switch (mode) {
    case ScannerModeDocument:
        ICamera::instance()->setDocBorderFlags(true, false);
        break;
    // Choosing the certificate mode again also restarts a half-finished pair at side 0.
    case ScannerModeCertificate:
        resetCertificateSide();
        break;
    default:
        ICamera::instance()->setDocBorderFlags(false, false);
        break;
    }
}

void IScanner::leavePage()
{
    closePopup(-1);
    // Copied before leave() runs, so the unlocking below goes by the state at the moment of
    // leaving.
    const bool replacement = g_documentScan;
    if (!m_flow->leave())
        return;
    // Lifts the locks of both branches in slResult, whichever was used. When leave() returned
    // false, they stay in place.
    if (replacement) {
        setLockedSetting(g_documentScan, false);
        setButtonEnabled(ScanModeId, true);
        for (int id = ScannerModeDocument; id <= ScannerModeOriginal; ++id)
            m_leftBar->setButtonEnabled(id, true);
    }
}

void IScanner::onConnectionChanged(const bool &connected, const QString &devicePath)
{
    // The removed camera is already closed at this point, so openCamera gets past its isOpened
    // test; if no device is left, openFailed schedules further tries.
    if (m_flow->cameraRemoved(connected, devicePath))
        openCamera();
}

void IScanner::doCaptureImage(bool single)
{
    if (!single) {
        // Goes the way of the capture button, so depending on g_scannerType it may start a run
        // instead of taking one picture.
        slButtonClick(false, CaptureId);
        return;
    }
    // A timer shot while a capture still waits for its frames is a shot lost.
    if (m_flow->timerShot())
        scanButtonClick(ScannerTypeManual);
}

// Takes the id of the button being handled, or -1 when none applies. ScanModeId is excepted
// because its own click toggles the popup: closing it here first would make slButtonClick open it
// again.
void IScanner::closePopup(int id)
{
    if (id != ScanModeId && m_popupBar && m_popupBar->isVisible())
        getButton(ScanModeId)->click();
}

// ---- capturing -------------------------------------------------------------------

void IScanner::scanButtonClick(int type)
{
    switch (type) {
    case ScannerTypeManual:
        if (!m_flow->beginCapture())
            return;
        // A laser book shot needs a plain and a laser frame first, and its still follows once
        // laserFrame has run. Every other shot asks for the still at once.
        if (g_laserAvailable && g_scannerMode == ScannerModeBook)
            m_flow->captureLaserBook();
        else
            ICamera::instance()->triggerStillCapture();
        break;
    case ScannerTypeAuto:
    case ScannerTypeContinuous:
        m_flow->startRun(type);
        break;
    default:
        break;
    }
}

void IScanner::slButtonClick(bool, const QVariant &id)
{
    const int which = id.toInt();
    closePopup(which);
    switch (which) {
    case SettingsId:
        // Created on first use and kept, so the signal is connected once and not again at each
        // opening.
        if (!m_settingFrame) {
            m_settingFrame = new IScannerSettingFrame(m_app, tr("Scan Settings"), this);
            connect(m_settingFrame, &IScannerSettingFrame::sgScannerCertificatesMerge, this, [this](bool) {
                // A change of merging alters the meaning of the next side, so a pair in progress
                // starts over.
                if (g_scannerMode == ScannerModeCertificate)
                    resetCertificateSide();
            });
        }
        m_settingFrame->adjustSize();
        // exec() runs its own event loop, so camera signals and timers are still handled while the
        // dialog is open.
        m_settingFrame->exec();
        break;
    case CaptureId:
        scanButtonClick(g_scannerType);
        break;
    case ScanModeId:
        if (!m_popupBar)
            m_popupBar = new IScannerPopupbar(m_app, this);
        m_popupBar->showFrame(!m_popupBar->isVisible());
        break;
    case PauseId:
    case ResumeId:
    case StopId:
        m_flow->runButton(which);
        break;
    default:
        break;
    }
}

void IScanner::slLeftbarButtonClick(bool, const QVariant &id)
{
    closePopup(-1);
    const int which = id.toInt();
    // Colour and mode buttons share one signal; the id's range tells them apart, and an id outside
    // both ranges is ignored.
    if (which >= ColorModeColor && which <= ColorModeGrey) {
        IConfigureService::instance()->setScannerColorMode(which);
    } else if (which >= ScannerModeDocument && which <= ScannerModeOriginal) {
        IConfigureService::instance()->setScannerMode(which);
        m_board->setScannerItemMode(which);
        setBorderFlagsForMode(which);
    }
}

void IScanner::slPreviewImage(const QImage &image)
{
    m_flow->previewFrame(image);
}

void IScanner::slCaptureImage(const QImage &image)
{
    m_flow->laserFrame(image);
}

// Call it exactly once per still: besides copying the settings, so that later changes do not touch
// a queued job, it moves the card side on and may create a task id.
ScannerData IScanner::makeScannerData(const QImage &still)
{
    ScannerData job;
    job.stillImage = still;
    job.format = g_photoFormat;
    job.folder = g_photoPath;
    job.captureSize = g_scannerCaptureSize;
    job.trim = g_scannerTrim ? 2 : 0;
    job.removeBlankPage = g_scannerRemoveWhitePage;
    job.splitPages = g_scannerLeftRightPage;
    job.fingerCots = g_scannerIscot;
    job.oldBook = g_scannerOldBook;
    job.certificatesMerge = g_scannerCertificatesMerge != 0;
    job.colorMode = g_scannerColorMode;
    job.scanMode = g_scannerMode;

    const QSizeF capture(job.captureSize);
    switch (job.scanMode) {
    case ScannerModeManual: {
        job.edges = boxedEdges(m_board);
        // The picture is fitted into the board with its proportions kept. A 1600 x 1200 capture on
        // a 1000 x 600 board shows as 800 x 600, so both factors are 2. An empty size is skipped
        // to avoid dividing by zero.
        const QSizeF shown = capture.scaled(QSizeF(m_board->size()), Qt::KeepAspectRatio);
        if (!shown.isEmpty()) {
            job.scaleX = capture.width() / shown.width();
            job.scaleY = capture.height() / shown.height();
        }
        break;
    }
    case ScannerModeDocument:
    case ScannerModeCertificate: {
        job.edges = ICamera::instance()->docBorders();
        const QSize preview = currentResolution();
        // Here the factors go from preview to capture size, each axis on its own: a 1600 x 1200
        // preview and a 4000 x 2400 capture give 2.5 and 2.
        if (!preview.isEmpty()) {
            job.scaleX = capture.width() / preview.width();
            job.scaleY = capture.height() / preview.height();
        }
        break;
    }
    default:
        break;
    }

    // The job takes the current side and the tip moves to the next one: 0, then 1, then 0 again. A
    // failed capture can set it back in slScannerError.
    if (job.scanMode == ScannerModeCertificate && job.certificatesMerge) {
        job.cardSide = m_certificateSide;
        m_certificateSide = m_certificateSide == 0 ? 1 : 0;
        m_board->setItemTip(m_certificateSide);
    }
    job.watermark = captureWatermark();
    // Only a book page without preview gets an id here; slStillImage reads an empty one as no
    // placeholder and no early count.
    if (job.scanMode == ScannerModeBook && !g_scannerAutoPreview)
        job.taskId = m_flow->jobs().newTask();
    return job;
}

void IScanner::slStillImage(const QImage &image)
{
    // Tested before the job is built, so a still that comes too late neither moves the card side
    // on nor creates a task id.
    if (!m_flow->isCurrent())
        return;
    QImage laser, plain;
    m_flow->stillArrived(&laser, &plain);
    ScannerData job = makeScannerData(image);
    if (job.scanMode == ScannerModeBook && g_laserAvailable) {
        job.laserImage = laser;
        job.plainImage = plain;
    }
    // Placeholder, count and card side are recorded before the job is queued, so that even a quick
    // answer finds them.
    if (!job.taskId.isEmpty()) {
        m_flow->showPlaceholder(job.taskId, job.plainImage);
        m_flow->countShot(job.taskId);
    }
    // The tracker matches answers to sides by order alone, so sides must be recorded in the order
    // their jobs are queued.
    if (job.cardSide >= 0)
        m_flow->jobs().certificateHandedOver(job.cardSide);
    if (IMainWindow *frame = screenMainWindow(m_app, this))
        frame->imageThread()->addScannerData(job);
}

// ---- results -----------------------------------------------------------------------

void IScanner::slScannerImage(const QImage &image, const QString &path, const QImage &img,
                              const QString &path2, const QString &taskId)
{
    m_flow->result(image, path, img, path2, taskId);
}

void IScanner::addScanResult(const QImage &image, const QString &path, const QImage &img,
                             const QString &path2, const QString &taskId)
{
    m_flow->addScanResult(image, path, img, path2, taskId);
}

void IScanner::slScannerError(const IImageTansformThread::ErrorCode &code, const QString &taskId)
{
    // A failed side is taken again, so the next capture is not paired with
    // another card's front.
    const int side = m_flow->error(code, taskId, m_certificateSide);
    // After a side 0 capture the tip stands at 1; if that capture fails with no later side handed
    // over, 0 comes back and is asked for again. With -1 the side stays as it is.
    if (side >= 0) {
        m_certificateSide = side;
        m_board->setItemTip(side);
    }
}

void IScanner::slScheduleValue(const int &value)
{
    m_flow->scheduleValue(value);
}

void IScanner::onResultInfo(int kind, const QString &text)
{
    m_flow->resultInfo(kind, text);
}
