/*
 * Runs the document scan page: it lays out the board, mode bar and image strip, opens the camera
 * and turns shots into jobs for the main window's image thread. ScanFlow follows the course of
 * captures and runs, while this class picks the capture path, collects the settings and holds the
 * certificate side. A shot goes from scanButtonClick() to slStillImage(), directly or through a
 * camera signal, then through makeDocscanData() to the thread; slScannerImage() and
 * slScannerError() take the outcome. Mode and scan type live in globals, and g_docscanColorMode
 * holds the scan type (single, timing or auto), not a colour.
 */
#include "customui/docscan/idocscan.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/capturescreen.h"
#include "customui/ibarcodeframe.h"
#include "customui/docscan/idocscanleftbar.h"
#include "customui/utils/icamerasettingframe.h"
#include "customui/utils/iviewimglist.h"
#include "iapplication.h"
#include "iglobals.h"
#include "isettingslock.h"
#include "customui/utils/imainwindow.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"

namespace {

// How long a code scan's second report may take before an empty first one
// counts as the answer.
const int kBarcodeReportWaitMs = 2000;
// Preview size of a camera that captures through its still pin.
const QSize kStillPinPreview(1600, 1200);

} // namespace

// createWidgets() must come before the setup, which copies the board and strip pointers, and
// m_flow must exist before the signals are connected, since the handlers use it unchecked.
IDocScan::IDocScan(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_pageType(pageType), m_app(app)
{
    Q_INIT_RESOURCE(screens);
    createWidgets();
    setBackgroundColor(QColor(28, 26, 28));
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
    // Functions rather than values, so the flow sees the globals as they are when it asks.
    setup.scanType = [] { return g_docscanColorMode; };
    setup.scanMode = [] { return g_docscanMode; };
    setup.previewPages = [] { return g_docscanSinglepagePreviewAfterScanning; };
    setup.enableOnEmptyResult = true;
    m_flow = std::make_unique<ScanFlow>(setup);

    ICamera *camera = ICamera::instance();
    connect(camera, &ICamera::sgResult, this, &IDocScan::slResult);
    connect(camera, &ICamera::sgStillImage, this, &IDocScan::slStillImage);
    connect(camera, &ICamera::sgCaptureImage, this, &IDocScan::slCaptureImage);
    connect(camera, &ICamera::sgPreviewImage, this, &IDocScan::slPreviewImage);
    connect(camera, &ICamera::sgRunCopyImage, this, [this] { m_flow->cameraClosed(); });
    // Takes one shot per trigger; passing on the auto type would lead to startRun() instead.
    connect(camera, &ICamera::sgAutoScanner, this, [this] {
        if (m_flow->isCurrent())
            scanButtonClick(ScannerTypeManual);
    });
    connect(this, &IBaseFrame::sgButtonClick, this, &IDocScan::slButtonClick);
    connect(m_leftBar, &IDocScanLeftBar::sgScannerMode, this,
            [this](IScannerMode mode) { slScannerMode(mode); });
    connect(m_imgList, &IViewImglist::sgResultInfo, this,
            [this](int kind, const QString &text) { m_flow->resultInfo(kind, text); });
}

IDocScan::~IDocScan()
{
    destroyCameraBoard(m_board);
    qDebug() << "delete IDocScan--->";
}

void IDocScan::createWidgets()
{
    m_board = createScanBoard(this);

    m_leftBar = new IDocScanLeftBar(m_app, this);
    auto *rightPanel = new IBaseFrame(this);
    rightPanel->setFixedWidth(int(270 * g_scale));
    rightPanel->setBackgroundColor(QColor("#1C1A1C"));
    m_imgList = new IViewImglist(m_app, rightPanel);
    auto *rightLayout = new QVBoxLayout(rightPanel);
    rightLayout->setContentsMargins(0, 0, 0, int(20 * g_scale));
    rightLayout->addStretch();
    rightLayout->addWidget(m_imgList, 0, Qt::AlignHCenter | Qt::AlignBottom);

    QGridLayout *group = createCaptureGroup(this, this, CaptureId, PauseId, ResumeId, StopId, 0);

    auto *radioRow = new QHBoxLayout;
    radioRow->setSpacing(int(20 * g_scale));
    const QList<QPair<int, QString>> types = {{ScannerTypeManual, tr("Single scan")},
                                              {ScannerTypeContinuous, tr("Timing scan")},
                                              {ScannerTypeAuto, tr("Auto scan")}};
    auto *typeGroup = new QButtonGroup(this);
    QList<ITextIconButton *> radios;
    for (const auto &type : types) {
        // Created through this page, so getButton() finds the radios by scan type, even though Qt
        // makes the board their parent once the row joins its layout.
        ITextIconButton *radio = createTextIconButton(
            type.first, type.second, ":/doccamera/doccamera/radio1.svg", ":/doccamera/doccamera/radio2.svg",
            ":/doccamera/doccamera/radio3.svg", QSize(26, 26), true, 2, 6, 0, this);
        radio->setTextColor(QColor(176, 176, 176));
        radio->setHoverTextColor(Qt::white);
        radio->setCheckedTextColor(Qt::white);
        typeGroup->addButton(radio, type.first);
        radioRow->addWidget(radio);
        radios << radio;
    }
    // The row keeps the room of its spacing from the board's sides in the
    // smallest window (1200 wide, less the left bar's 300 and this right
    // panel's 270, times g_scale); names too long for that wrap, each within
    // its third of the row.
    const int room = int((1200 - 300 - 270) * g_scale) - 2 * radioRow->spacing();
    int rowWidth = radioRow->spacing() * (radios.size() - 1);
    for (ITextIconButton *radio : qAsConst(radios))
        rowWidth += radio->width();
    // At scale 1 the room is 630 - 40 = 590. Three radios 250 wide need 790 with their gaps, so
    // each is wrapped within (590 - 40) / 3 = 183.
    if (rowWidth > room) {
        for (ITextIconButton *radio : qAsConst(radios))
            radio->wrapWithin((room - radioRow->spacing() * (radios.size() - 1)) / radios.size());
    }
    setButtonChecked(g_docscanColorMode, true);

    auto *boardLayout = new QVBoxLayout(m_board);
    boardLayout->setContentsMargins(0, 0, 0, int(20 * g_scale));
    boardLayout->addStretch();
    boardLayout->addLayout(group);
    boardLayout->setAlignment(group, Qt::AlignHCenter);
    boardLayout->addSpacing(int(8 * g_scale));
    boardLayout->addLayout(radioRow);
    boardLayout->setAlignment(radioRow, Qt::AlignHCenter);

    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_leftBar);
    page->addWidget(m_board, 1);
    page->addWidget(rightPanel);
}

ICameraSettingFrame *IDocScan::cameraSettingFrame()
{
    if (!m_cameraSettingFrame)
        m_cameraSettingFrame = new ICameraSettingFrame(m_app, 3, this);
    return m_cameraSettingFrame;
}

void IDocScan::openCameraSettings()
{
    cameraSettingFrame()->showDialog(true);
}

// ---- camera screen operations -------------------------------------------------

void IDocScan::showEvent(QShowEvent *event)
{
    if (g_currentMode == m_pageType)
        openCamera();
    IBaseFrame::showEvent(event);
}

// The page is set up in slResult(), when the camera reports OpenSuccess, not here. After a failure
// the flow gets a retry callback that comes back through the same guards, so a hidden page or an
// already open camera is left alone.
void IDocScan::openCamera()
{
    if (!isVisible() || !m_board || ICamera::instance()->isOpened())
        return;
    m_flow->cameraOpening();
    if (ICamera::instance()->openDocScanCamera(g_docscanCaptureSize)) {
        setEnabled(true);
        qDebug() << QStringLiteral("--->打开docscan设备");
        return;
    }
    m_flow->openFailed(tr("No device found, please verify the connection of the device..."),
                       [this] { openCamera(); });
}

void IDocScan::slResult(const IResult &result)
{
    // The camera is one shared instance whose signals also arrive while another page is in use, so
    // only the current page may act.
    if (g_currentMode != m_pageType)
        return;
    switch (result) {
    case IResult::OpenSuccess: {
        m_flow->cameraOpened(g_docscanCaptureSize);
        reportRegisterChannel(currentDevicePath());
        {
            // Read before the lock is taken, so the mutex is not held during the camera call. The
            // block ends before the calls below, which therefore run unlocked.
            const ICameraProperties properties = ICamera::instance()->cameraProperties();
            QMutexLocker lock(&g_currentResolutionLock);
            g_cameraInfo.properties = properties;
            g_currentResolution =
                CameraResolution(g_docscanCaptureSize.width(), g_docscanCaptureSize.height(),
                                 g_docscanCaptureSize.width(), g_docscanCaptureSize.height(), 0);
        }
        cameraSettingFrame()->refreshParameters();
        if (IMainWindow *frame = screenMainWindow(m_app, this))
            frame->editTitle()->updateResolutionList();
        m_board->setLogicalSize(QSizeF(g_docscanCaptureSize));
        m_board->setScannerItemMode(ScannerModeDocument);
        setButtonEnabled(CaptureId, true);
        m_leftBar->setScannerMode(ScannerModeDocument);
        setButtonChecked(ScannerTypeManual, true);
        getButton(ScannerTypeAuto)->hide();
        // Set here as well, because slButtonClick() stores the type only for clicks.
        g_docscanColorMode = ScannerTypeManual;
        ICamera::instance()->setDocBorderFlags(true, false);
        qDebug() << QStringLiteral("--->打开docscan设备--->成功");
        break;
    }
    default:
        reportCameraOpenFailure(result, QStringLiteral("docscan设备"), QStringLiteral("拍书设备"));
        break;
    }
}

void IDocScan::showRadios(bool single, bool timing, bool automatic)
{
    getButton(ScannerTypeManual)->setVisible(single);
    getButton(ScannerTypeContinuous)->setVisible(timing);
    getButton(ScannerTypeAuto)->setVisible(automatic);
}

// The mode decides which scan types are offered. Where the chosen type is withdrawn, the
// single-scan radio is clicked rather than just checked, so that slButtonClick() stores the new
// type in g_docscanColorMode; click() works on a hidden button too. The mode itself is stored
// last, because the book case may still refuse it.
void IDocScan::slScannerMode(int mode)
{
    ICamera *camera = ICamera::instance();
    const bool autoChecked = isButtonChecked(ScannerTypeAuto);
    switch (mode) {
    case ScannerModeDocument:
    case ScannerModeOriginal:
        showRadios(true, true, false);
        // Only auto is dropped here; a timing choice survives the change of mode.
        if (autoChecked)
            getButton(ScannerTypeManual)->click();
        camera->setDocBorderFlags(mode == ScannerModeDocument, false);
        break;
    case ScannerModeBook:
        if (!g_stillCaptureMode) {
            // g_docscanMode still holds the mode from before this choice, so this puts the bar
            // back, and the return skips storing the refused one.
            m_leftBar->setScannerMode(g_docscanMode);
            showScreenToast(tr("Feature not supported on this device..."));
            return;
        }
        showRadios(true, true, true);
        camera->setDocBorderFlags(false, false);
        break;
    case ScannerModeManual:
    case ScannerModeCodeScan:
        showRadios(false, false, false);
        getButton(ScannerTypeManual)->click();
        camera->setDocBorderFlags(false, false);
        break;
    case ScannerModeCertificate:
        showRadios(false, false, false);
        getButton(ScannerTypeManual)->click();
        m_flow->jobs().forgetCertificates();
        m_certificateSide = 0;
        m_board->setItemTip(0);
        camera->setDocBorderFlags(true, false);
        break;
    case ScannerModeMultiAutoEdge:
        showRadios(false, false, false);
        getButton(ScannerTypeManual)->click();
        camera->setDocBorderFlags(true, true);
        break;
    default:
        break;
    }
    g_docscanMode = mode;
    m_board->setScannerItemMode(mode);
}

void IDocScan::leavePage()
{
    if (m_flow->leave())
        setLockedSetting(g_documentScan, false);
}

void IDocScan::onConnectionChanged(const bool &connected, const QString &devicePath)
{
    if (m_flow->cameraRemoved(connected, devicePath))
        openCamera();
}

// With single false this acts as the capture button and may start a timed or automatic run. With
// single true it takes one shot if the flow allows it, passed as manual, since the chosen type
// could start a run again.
void IDocScan::doCaptureImage(bool single)
{
    if (!single)
        slButtonClick(false, CaptureId);
    else if (m_flow->timerShot())
        scanButtonClick(ScannerTypeManual);
}

// ---- capturing -------------------------------------------------------------------

void IDocScan::scanButtonClick(int type)
{
    switch (type) {
    case ScannerTypeManual: {
        if (!m_flow->beginCapture())
            return;
        ICamera *camera = ICamera::instance();
        // Laser comes first because slScannerMode() accepts book mode only where
        // g_stillCaptureMode is set, so the next test would take those shots too. A triggered
        // still comes back later through sgStillImage, while captureImage() returns the picture
        // itself and slStillImage() is called directly.
        if (g_laserAvailable && g_docscanMode == ScannerModeBook)
            m_flow->captureLaserBook();
        else if (g_stillCaptureMode)
            camera->triggerStillCapture();
        else
            slStillImage(camera->captureImage(false));
        break;
    }
    case ScannerTypeAuto:
    case ScannerTypeContinuous:
        m_flow->startRun(type);
        break;
    default:
        break;
    }
}

// Scan types double as button ids, so they must differ from the capture, pause, resume and stop
// ids. Choosing a type only stores it; the capture button then uses it.
void IDocScan::slButtonClick(bool, const QVariant &id)
{
    switch (id.toInt()) {
    case CaptureId:
        scanButtonClick(g_docscanColorMode);
        break;
    case PauseId:
    case ResumeId:
    case StopId:
        m_flow->runButton(id.toInt());
        break;
    case ScannerTypeManual:
    case ScannerTypeAuto:
    case ScannerTypeContinuous:
        g_docscanColorMode = id.toInt();
        break;
    default:
        break;
    }
}

void IDocScan::slPreviewImage(const QImage &image)
{
    m_flow->previewFrame(image);
}

void IDocScan::slCaptureImage(const QImage &image)
{
    m_flow->laserFrame(image);
}

// Copies the settings into the job, so a later change on the page does not reach a shot already
// taken. It also has side effects: a certificate shot moves on to the other side and a book shot
// takes a new task id, so call it exactly once per shot.
DocscanData IDocScan::makeDocscanData(const QImage &still)
{
    DocscanData job;
    job.stillImage = still;
    job.scanMode = g_docscanMode;
    job.colorMode = g_docscanType;
    job.captureSize = g_docscanCaptureSize;
    job.format = g_photoFormat;
    job.folder = g_photoPath;
    job.holeFill = g_docscanSinglepageAutoHoleFilling;
    job.blackBorderRemoval = g_docscanSinglepageRemoveBlackBorder;
    job.trim = g_docscanBookTrim ? 2 : 0;
    job.fingerCots = g_docscanBookFingerCots;
    job.oldBook = g_docscanBookAncientBook;
    job.removeBlankPage = g_docscanBookRemoveWhitePage;
    // Any stored direction but 1 is left and right, as the left bar shows
    // it; another value would merge into an empty canvas.
    job.cardMergeDirection = g_docscanCardMergeDirection == 1 ? 1 : 2;

    QSizeF preview(g_stillCaptureMode ? kStillPinPreview : g_docscanCaptureSize);
    // Boxes are drawn on the board, so manual mode measures by the picture as fitted into it: a
    // 1600 by 1200 preview in an 800 by 700 board is 800 by 600.
    if (job.scanMode == ScannerModeManual)
        preview = preview.scaled(QSizeF(m_board->size()), Qt::KeepAspectRatio);
    // An empty size would divide by zero, so the job then keeps its default scale. A 4608 by 3456
    // capture gives 2.88 for a 1600 by 1200 preview and 5.76 for one fitted to 800 by 600.
    if (!preview.isEmpty()) {
        job.scaleX = job.captureSize.width() / preview.width();
        job.scaleY = job.captureSize.height() / preview.height();
    }

    switch (job.scanMode) {
    case ScannerModeManual:
        job.edges = boxedEdges(m_board);
        break;
    case ScannerModeDocument:
    case ScannerModeCertificate:
    case ScannerModeMultiAutoEdge:
        job.edges = ICamera::instance()->docBorders();
        if (job.scanMode == ScannerModeCertificate) {
            // The job takes the present side before it flips: the first shot is side 0 and the tip
            // moves to 1, the second is side 1 and the tip returns to 0.
            job.cardSide = m_certificateSide;
            m_certificateSide = m_certificateSide == 0 ? 1 : 0;
            m_board->setItemTip(m_certificateSide);
        }
        break;
    case ScannerModeBook:
        job.taskId = m_flow->jobs().newTask();
        break;
    default:
        break;
    }
    job.watermark = captureWatermark();
    return job;
}

// The page check comes before makeDocscanData(), which would otherwise flip the card side or use
// up a task id for a shot that is not this page's.
void IDocScan::slStillImage(const QImage &image)
{
    if (!m_flow->isCurrent())
        return;
    QImage laser, plain;
    m_flow->stillArrived(&laser, &plain);
    DocscanData job = makeDocscanData(image);
    if (job.scanMode == ScannerModeBook && g_laserAvailable) {
        job.laserImage = laser;
        job.plainImage = plain;
    }
    if (job.cardSide == 0 || job.cardSide == 1)
        m_flow->jobs().certificateHandedOver(job.cardSide);
    IMainWindow *frame = screenMainWindow(m_app, this);
    // Only book jobs have a task id. Their placeholder goes up before the job is queued, so it is
    // there before the thread can deliver a result.
    if (!job.taskId.isEmpty())
        m_flow->showPlaceholder(job.taskId, job.plainImage);
    if (frame)
        frame->imageThread()->addDocscanData(job);
    if (!job.taskId.isEmpty())
        m_flow->countShot(job.taskId);
}

// ---- results -----------------------------------------------------------------------

void IDocScan::slScannerImage(const QImage &image, const QString &path, const QImage &img,
                              const QString &path2, const QString &taskId)
{
    m_flow->result(image, path, img, path2, taskId);
}

void IDocScan::addScanResult(const QImage &image, const QString &path, const QImage &img,
                             const QString &path2, const QString &taskId)
{
    m_flow->addScanResult(image, path, img, path2, taskId);
}

// m_certificateSide has already moved on when a shot fails. error() returns the side to go back
// to, or a negative number to leave it: if side 0 fails while the tip shows 1, a returned 0 brings
// the tip back.
void IDocScan::slScannerError(const IImageTansformThread::ErrorCode &code, const QString &taskId)
{
    const int side = m_flow->error(code, taskId, m_certificateSide);
    if (side >= 0) {
        m_certificateSide = side;
        m_board->setItemTip(side);
    }
}

void IDocScan::slBarcodeIdentify(const QString &path, const QString &text)
{
    if (!m_flow->isCurrent())
        return;
    switch (m_barcodes.report(path, text)) {
    case BarcodeReports::Found:
        showBarcode(path, text);
        break;
    case BarcodeReports::Failed:
        showScreenToast(tr("Barcode recognition failed..."));
        break;
    case BarcodeReports::Wait:
        // path is captured by copy because the reference may not outlive this call, and passing
        // the page as context drops the timer if the page is deleted. expire() stands first in the
        // test, so it runs even when the page has been left meanwhile.
        QTimer::singleShot(kBarcodeReportWaitMs, this, [this, path] {
            if (m_barcodes.expire(path) && m_flow->isCurrent())
                showScreenToast(tr("Barcode recognition failed..."));
        });
        break;
    case BarcodeReports::Ignore:
        break;
    }
}

// addBarcode() must run first, since the folder it returns goes to the result frame. The frame is
// made on first use and reused for later codes.
void IDocScan::showBarcode(const QString &path, const QString &text)
{
    const QString folder = m_imgList->addBarcode(path, text);
    if (!m_barcodeFrame)
        m_barcodeFrame = new IBarcodeFrame(m_app, this);
    m_barcodeFrame->setResult(text, folder);
}

void IDocScan::slScheduleValue(const int &value)
{
    m_flow->scheduleValue(value);
}
