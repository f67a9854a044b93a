/*
 * Builds the program's main window and moves the user between its screens. Each screen is a page
 * in a stacked layout, at the index that switchMode later asks for by page number, and a build
 * variant without a screen has a null pointer for it. Pictures and progress come from one
 * processing thread, whose signals the create functions connect to the pages, so the thread has to
 * exist first. g_currentMode says which page is current; USB changes, keys and closing all go by
 * it. The constructor builds, InitData shows, and startStep runs shortly after.
 */
#include "mainframe.h"

#include "algorithm/ialgorithmapi.h"
#include "board/iboard.h"
#include "camera/icamera.h"
#include "camera/iwinusbdevice.h"
#include "customui/doccamera/idoccamera.h"
#include "customui/docscan/idocscan.h"
#include "customui/document/ibatchframe.h"
#include "customui/document/idocument.h"
#include "customui/document/idocumentboard.h"
#include "customui/scanner/iscanner.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/isettingframe.h"
#include "customui/visualizer/ivisualizer.h"
#include "ffmpeg/iffmpegapi.h"
#include "iapplication.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "ota/iota.h"
#include "service/iconfigureservice.h"
#include "widgets/framelesswidget.h"
#include "widgets/iedittitle.h"
#include "widgets/imsgbox.h"
#include "widgets/itimemsgbox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QDebug>
#include <QMessageBox>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

// Order matters: the settings are read before any page is built, and the update service gets the
// window only once InitUI has filled it. m_app is set in the initializer list because InitUI hands
// it to the thread, the title bar and the pages.
MainFrame::MainFrame(IApplication *app, QWidget *parent) : QWidget(parent), m_app(app)
{
    IConfigureService::instance()->readConfigure();
    // A write stopped by a kill leaves its temporary file beside the final
    // name; nothing else would ever remove it.
    removeStaleWrites();
    setWindowTitle(g_appTitle);
    InitUI();
    IOTA::instance()->setParentFrame(this, m_app);
}

// Null once the thread has been deleted after a close, so the result needs a check.
IImageTansformThread *MainFrame::imageThread() const
{
    return m_imageThread.data();
}

MainFrame::~MainFrame()
{
    qDebug() << "delete MainFrame--->";
}

// The thread is made before the pages, since the create functions connect to m_imageThread at
// once. The title bar's handlers use members that are still null here; that works because they run
// on signals and check for null further down.
void MainFrame::InitUI()
{
    setFocusPolicy(Qt::StrongFocus);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    m_imageThread = new IImageTansformThread(m_app, this);
    connect(m_imageThread, &IImageTansformThread::sgOutputFailed, this, &MainFrame::showOutputFailure);
    connect(IFFmpegApi::instance(), &IFFmpegApi::sgCameraVideoFailed, this, &MainFrame::showVideoFailure);
    connect(IFFmpegApi::instance(), &IFFmpegApi::sgScreenVideoFailed, this, &MainFrame::showVideoFailure);

    setObjectName("mainframe");
    setStyleSheet("QWidget#mainframe{background-color:#33373e;}");

    m_editTitle = new IEditTitle(m_app, this);
    connect(m_editTitle, &IEditTitle::sgMove, this, [this] { closePopups(g_currentMode); });
    // The click has already moved the tab, so switchMode is told not to select it.
    connect(m_editTitle, &IEditTitle::sgModeTab, this, [this](int page) { switchMode(page, false); });
    connect(m_editTitle, &IEditTitle::sgSettings, this, [this] {
        // -1 lies outside the page range, which closePopups takes as every page.
        closePopups(-1);
        if (ISettingFrame *settings = settingFrame())
            settings->showSettings(true);
    });

    m_document = createDocument();
    // Made without a parent: addLayout() at the end of this method gives the layout and its
    // widgets to the window.
    m_stackedLayout = new QStackedLayout;
    m_stackedLayout->insertWidget(0, m_document);

    // The index of a page must equal its page number, as switchMode passes the number to
    // setCurrentIndex. insertWidget appends when the index is beyond the end, so a missing screen
    // before a present one needs an empty widget. In variant 4, without the two empty widgets, the
    // camera page asked for at 3 would land at 1, and setCurrentIndex(3) would find nothing.
    // Missing screens after the last one need no filler.
    switch (g_buildVariant) {
    case 0:
        m_scanner = createScanner();
        m_stackedLayout->insertWidget(1, m_scanner);
        m_visualizer = createVisualizer();
        m_stackedLayout->insertWidget(2, m_visualizer);
        m_doccamera = createDoccamera();
        m_stackedLayout->insertWidget(3, m_doccamera);
        m_docScan = createDocScan();
        m_stackedLayout->insertWidget(4, m_docScan);
        break;
    case 1:
    case 2:
        m_stackedLayout->insertWidget(1, new QWidget(this));
        m_visualizer = createVisualizer();
        m_stackedLayout->insertWidget(2, m_visualizer);
        // Shows the empty widget rather than the document page until startStep switches to the
        // visualizer.
        m_stackedLayout->setCurrentIndex(1);
        break;
    case 3:
        m_scanner = createScanner();
        m_stackedLayout->insertWidget(1, m_scanner);
        break;
    case 4:
        m_stackedLayout->insertWidget(1, new QWidget(this));
        m_stackedLayout->insertWidget(2, new QWidget(this));
        m_doccamera = createDoccamera();
        m_stackedLayout->insertWidget(3, m_doccamera);
        break;
    case 5:
        // The order of creation is free, the order of insertion is not: the scanner goes in at 1
        // before the visualizer at 2.
        m_visualizer = createVisualizer();
        m_scanner = createScanner();
        m_stackedLayout->insertWidget(1, m_scanner);
        m_stackedLayout->insertWidget(2, m_visualizer);
        break;
    case 6:
        m_stackedLayout->insertWidget(1, new QWidget(this));
        m_visualizer = createVisualizer();
        m_stackedLayout->insertWidget(2, m_visualizer);
        m_doccamera = createDoccamera();
        m_stackedLayout->insertWidget(3, m_doccamera);
        break;
    case 7:
        m_scanner = createScanner();
        m_stackedLayout->insertWidget(1, m_scanner);
        m_stackedLayout->insertWidget(2, new QWidget(this));
        m_doccamera = createDoccamera();
        m_stackedLayout->insertWidget(3, m_doccamera);
        break;
    case 8:
        m_stackedLayout->insertWidget(1, new QWidget(this));
        m_visualizer = createVisualizer();
        m_stackedLayout->insertWidget(2, m_visualizer);
        m_stackedLayout->insertWidget(3, new QWidget(this));
        m_docScan = createDocScan();
        m_stackedLayout->insertWidget(4, m_docScan);
        break;
    default:
        break;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_editTitle);
    layout->addLayout(m_stackedLayout);
    adjustSize();
}

// The only page built in every variant, which is why reloadDocumentImages uses m_document without
// a null check.
IDocument *MainFrame::createDocument()
{
    auto *page = new IDocument(PageDocument, m_app, this);
    // However many pages came since the last notice go in at once.
    connect(m_imageThread, &IImageTansformThread::sgDocumentPagesListed, page, [this, page] {
        // When reset comes back true, the rows shown so far are dropped before the new ones are
        // added; the other way round the new pages would go with them.
        bool reset = false;
        const QList<IImageTansformThread::ListedPage> pages = m_imageThread->takeListedPages(&reset);
        if (reset)
            page->imgList()->removeItems(false);
        QList<IImgList::Page> rows;
        rows.reserve(pages.size());
        for (const IImageTansformThread::ListedPage &listed : pages)
            rows.append({listed.image, listed.path, listed.image2, listed.path2});
        page->imgList()->appendItems(rows);
    });
    connect(m_imageThread, &IImageTansformThread::sgBatchReport, page, &IDocument::slBatchReport);
    connect(m_imageThread, &IImageTansformThread::sgScheduleValue, page, &IDocument::slScheduleValue);
    return page;
}

IScanner *MainFrame::createScanner()
{
    auto *page = new IScanner(PageScanner, m_app, this);
    connect(m_imageThread, &IImageTansformThread::sgError, page, &IScanner::slScannerError);
    // Connected without a filter, so pages with a task id arrive here as well, unlike in
    // createDocScan.
    connect(m_imageThread, &IImageTansformThread::sgScannerImage, page, &IScanner::slScannerImage);
    connect(m_imageThread, &IImageTansformThread::sgScheduleValue, page, &IScanner::slScheduleValue);
    return page;
}

IVisualizer *MainFrame::createVisualizer()
{
    auto *page = new IVisualizer(PageVisualizer, m_app, this);
    connect(m_imageThread, &IImageTansformThread::sgError, page, &IVisualizer::slVisualizerError);
    connect(m_imageThread, &IImageTansformThread::sgScheduleValue, page, &IVisualizer::slScheduleValue);
    connect(m_imageThread, &IImageTansformThread::sgVisualizerImage, page, &IVisualizer::slVisualizerImage);
    return page;
}

IDoccamera *MainFrame::createDoccamera()
{
    auto *page = new IDoccamera(PageDoccamera, m_app, this);
    connect(m_imageThread, &IImageTansformThread::sgError, page, &IDoccamera::slDoccameraError);
    connect(m_imageThread, &IImageTansformThread::sgIDCardInfo, page, &IDoccamera::slIDCardInfo);
    connect(m_imageThread, &IImageTansformThread::sgScheduleValue, page, &IDoccamera::slScheduleValue);
    connect(m_imageThread, &IImageTansformThread::sgDoccameraImage, page, &IDoccamera::slDoccameraImage);
    connect(m_imageThread, &IImageTansformThread::sgBarcodeIdentify, page, &IDoccamera::slBarcodeIdentify);
    return page;
}

IDocScan *MainFrame::createDocScan()
{
    auto *page = new IDocScan(PageDocScan, m_app, this);
    connect(m_imageThread, &IImageTansformThread::sgError, page, &IDocScan::slScannerError);
    // Book pages of this screen's jobs carry its task ids; untagged scanner
    // pages belong to the scanner screen.
    connect(m_imageThread, &IImageTansformThread::sgScannerImage, page,
            [page](const QImage &image, const QString &path, const QImage &image2, const QString &path2,
                   const QString &taskId) {
                if (!taskId.isEmpty())
                    page->slScannerImage(image, path, image2, path2, taskId);
            });
    // Queued, so the page gets the picture on a later turn of the window's event loop, even if the
    // signal is sent from the window's own thread.
    connect(
        m_imageThread, &IImageTansformThread::sgDocscanImage, this,
        [page](const QImage &image, const QString &path) {
            // The slot takes a pair of pages; a single picture leaves the second one and the task
            // id empty.
            page->slScannerImage(image, path, QImage(), QString(), QString());
        },
        Qt::QueuedConnection);
    connect(m_imageThread, &IImageTansformThread::sgScheduleValue, page, &IDocScan::slScheduleValue);
    connect(m_imageThread, &IImageTansformThread::sgBarcodeIdentify, page, &IDocScan::slBarcodeIdentify);
    return page;
}

// Kept apart from the constructor because it shows the window and starts the timer for startStep.
// g_scale must be set by now.
void MainFrame::InitData()
{
    // The conversion to int cuts the fraction off: a scale of 1.25 gives 1500 x 937, from 937.5.
    setMinimumSize(int(1200 * g_scale), int(750 * g_scale));
    FramelessWidget::instance()->setWidget(this, true);
    // Only a document page on display has its view reset; on another page the signal changes
    // nothing here.
    connect(FramelessWidget::instance(), &FramelessWidget::sgAdjustSize, this, [this] {
        if (m_document && g_currentMode == m_document->pageType())
            m_document->documentBoard()->resetView();
    });

    // Goes with the window; a watcher, never shown.
    auto *usb = new IWinUsbDevice(this);
    usb->hide();
    // Only the current page hears of a device coming or going; the document page has no case and
    // ignores it.
    connect(usb, &IWinUsbDevice::connectionChanged, this, [this](bool connected, QString deviceName) {
        qDebug() << "usb device change " << connected << deviceName << g_cameraInfo.name;
        switch (g_currentMode) {
        case PageScanner:
            if (m_scanner)
                m_scanner->onConnectionChanged(connected, deviceName);
            break;
        case PageVisualizer:
            if (m_visualizer)
                m_visualizer->onConnectionChanged(connected, deviceName);
            break;
        case PageDoccamera:
            if (m_doccamera)
                m_doccamera->onConnectionChanged(connected, deviceName);
            break;
        case PageDocScan:
            if (m_docScan)
                m_docScan->onConnectionChanged(connected, deviceName);
            break;
        default:
            break;
        }
    });

    showMaximized();
    // Leaves the event loop 200 ms to bring the window up before the start opens a box or a camera
    // screen. With the window as context, the timer's call is dropped if the window is gone by
    // then.
    QTimer::singleShot(200, this, [this] { startStep(); });
}

// Variants 1 to 4 go straight to their capturing screen; the others stay on the document page, the
// first in the stack. The tab is selected too, as no click has moved it.
void MainFrame::startStep()
{
    tellFolderStandIns();
    reloadDocumentImages(IConfigureService::instance()->getPhotoPath());
    switch (g_buildVariant) {
    case 1:
    case 2:
        switchMode(PageVisualizer, true);
        break;
    case 3:
        switchMode(PageScanner, true);
        break;
    case 4:
        switchMode(PageDoccamera, true);
        break;
    default:
        break;
    }
}

// Collects one line for each folder and shows them in a single box, or no box when no folder is
// away.
void MainFrame::tellFolderStandIns()
{
    QStringList lines;
    for (const IConfigureService::FolderStandIn &standIn : IConfigureService::instance()->folderStandIns()) {
        // Cleaned so that spellings of one path compare equal below: "/scans/" and "/scans//" both
        // become "/scans".
        const QString configured = QDir::toNativeSeparators(QDir::cleanPath(standIn.configured));
        // One arg() call fills in all three values, so a folder whose name contains "%2" is not
        // taken for a placeholder. %1 stands twice in the text and is replaced in both places.
        const QString line =
            QCoreApplication::translate(
                "MainFrame", "The folder %1 cannot be used now: %2. For this run %3 is used; the next start "
                             "tries %1 again.")
                .arg(configured, standIn.reason, QDir::toNativeSeparators(QDir::cleanPath(standIn.used)));
        if (!lines.contains(line))
            lines << line;
    }
    if (lines.isEmpty())
        return;
    // Not waited for: the start goes on with the folders standing in.
    auto *box = new IMsgBox(lines.join("\n\n"), 4, g_appTitle, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainFrame::showOutputFailure(const QString &folder, const QString &reason)
{
    showSaveFailure(QCoreApplication::translate("MainFrame", "The pictures cannot be saved in %1: %2")
                        .arg(QDir::toNativeSeparators(folder), reason));
}

// path names the video file, but the user is told its folder: for /videos/clip.mp4 the text says
// /videos.
void MainFrame::showVideoFailure(const QString &path, const QString &reason)
{
    showSaveFailure(QCoreApplication::translate("MainFrame", "The video cannot be saved in %1: %2")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), reason));
}

void MainFrame::showSaveFailure(const QString &text)
{
    // The window's toasts still showing (an earlier capture's, a zoom level)
    // would stay under the box, half hidden: the box speaks now.
    for (ITimeMsgBox *toast : findChildren<ITimeMsgBox *>())
        toast->hide();
    // A box still open says the newest failure itself: a toast would be
    // drawn under it.
    if (m_outputFailureBox) {
        m_outputFailureBox->setText(text);
        return;
    }
    // Not waited for: the screen that captured goes on.
    auto *box = new IMsgBox(text, 4, g_appTitle, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The pointer is guarded: it turns null when the closed box deletes itself, and the next
    // failure then opens a new box.
    m_outputFailureBox = box;
    box->open();
}

// Runs then once the user has closed the failure box. False means that no box is showing and then
// will not be called, so the caller must go on by itself. Visibility is tested as well as the
// pointer, because a box already closed but not yet deleted would not send finished again. If
// context is destroyed first, the call is dropped.
bool MainFrame::afterFailureRead(QObject *context, const std::function<void()> &then)
{
    if (!m_outputFailureBox || !m_outputFailureBox->isVisible())
        return false;
    // The box goes when closed, and its connection with it.
    connect(m_outputFailureBox, &QDialog::finished, context, then);
    return true;
}

void MainFrame::reloadDocumentImages(const QString &folder)
{
    // The old pages go before the thread is given the new folder, so the rows that reach the list
    // through the connection in createDocument do not mix with them.
    m_document->documentBoard()->clear();
    m_document->imgList()->removeItems(false);
    if (m_imageThread)
        m_imageThread->setDocumentFolder(folder);
}

ISettingFrame *MainFrame::settingFrame()
{
    // Built at the first request and kept, so a run that never opens the settings does not pay for
    // them.
    if (!m_settingFrame)
        m_settingFrame = new ISettingFrame(m_app, this);
    return m_settingFrame;
}

// A page number outside the range, such as -1, means all pages. The document and document-scan
// pages have no branch here, so naming either of them closes nothing.
void MainFrame::closePopups(int page)
{
    const bool all = page < PageDocument || page > PageDocScan;
    if ((all || page == PageScanner) && m_scanner)
        m_scanner->closePopup(-1);
    if ((all || page == PageVisualizer) && m_visualizer)
        m_visualizer->closePopups(-1, -1);
    if ((all || page == PageDoccamera) && m_doccamera)
        m_doccamera->closePopup(-1);
}

// Goes by g_currentMode, so it must run before switchMode stores the new page there.
void MainFrame::leaveCurrentPage()
{
    switch (g_currentMode) {
    case PageScanner:
        if (m_scanner)
            m_scanner->leavePage();
        break;
    case PageDocScan:
        if (m_docScan)
            m_docScan->leavePage();
        break;
    case PageVisualizer:
        if (m_visualizer)
            m_visualizer->leavePage();
        break;
    case PageDoccamera:
        if (m_doccamera)
            m_doccamera->leavePage();
        break;
    case PageDocument:
        // A document page that is not in editing is left as it stands; an edit under way is ended
        // by going back to its page 0 and resetting the batch frame.
        if (m_document && m_document->isEditing()) {
            m_document->switchPage(0);
            m_document->batchFrame()->reset();
        }
        break;
    default:
        break;
    }
}

// Asks about unfinished work first, then leaves the old page, then makes the new one current. Up
// to the answer nothing has changed, so a refusal only has to put the tab back. selectTab is true
// when the switch did not come from a click on a tab.
void MainFrame::switchMode(int page, bool selectTab)
{
    if (page == g_currentMode)
        return;

    if ((g_currentMode == PageScanner || g_currentMode == PageDocScan) && m_imageThread &&
        m_imageThread->isBusy()) {
        const int answer = IMsgBox::showMessage(
            QCoreApplication::translate(
                "MainFrame", "Image processing in progress. Exiting will discard unfinished images. "
                             "Exit anyway?"),
            0, g_appTitle, nullptr);
        // Any answer but Yes means staying. A click has already moved the tab, so it is set back
        // to the page still shown.
        if (answer != QMessageBox::Yes) {
            m_editTitle->setCurrentTab(g_currentMode);
            return;
        }
        // Reached only after a Yes: the unfinished pages are dropped before their screen is left.
        m_imageThread->clearScannerBookDatas();
    }

    // Off until the new page is up, so a click cannot ask for another switch halfway. A return
    // added between here and the enabling call would leave the tabs dead.
    m_editTitle->setTabsEnabled(false);
    leaveCurrentPage();
    if (selectTab)
        m_editTitle->setCurrentTab(page);
    // Changed only now, because leaveCurrentPage still needed the old value.
    g_currentMode = page;
    // A number outside the range becomes the current mode, but the stack keeps showing the page it
    // had.
    if (page >= PageDocument && page <= PageDocScan)
        m_stackedLayout->setCurrentIndex(page);
    m_editTitle->setTabsEnabled(true);
}

// The event is not refused here, and the question switchMode asks about unfinished images is not
// put on a close.
void MainFrame::closeEvent(QCloseEvent *event)
{
    // Every camera screen closes its camera before anything is written; the
    // document-scan screen too, so its camera is not left open at exit.
    const int current = g_currentMode;
    // The document page is left out, so an edit under way there is not reset.
    if (current == PageScanner || current == PageVisualizer || current == PageDoccamera ||
        current == PageDocScan)
        leaveCurrentPage();

    IConfigureService::instance()->writeConfigure();

    ITimeMsgBox *toast = ITimeMsgBox::instance();
    if (toast->isVisible())
        toast->hide();

    if (m_imageThread && m_imageThread->isRunning())
        m_imageThread->deleteLater();

    // Comes after the page has been left, so the screen has let go of its camera before the
    // recording is closed.
    IFFmpegApi::instance()->closeRecord();
    IAlgorithmApi::initS();
    qDebug() << "exit app--->";
    QWidget::closeEvent(event);
}

void MainFrame::showEvent(QShowEvent *event)
{
    // Qt normally keeps this attribute itself; set here, it already holds when the base handler
    // runs.
    setAttribute(Qt::WA_Mapped, true);
    QWidget::showEvent(event);
}

namespace {
// As factors the two are not exact opposites: one step out and one step in give 0.9 x 1.1 = 0.99.
const double kKeyZoomOut = 0.9;
const double kKeyZoomIn = 1.1;
} // namespace

// Works in two passes. The first picks one action, with zooming ahead of capturing, so a capture
// hotkey that is also a zoom key only zooms. The switch after it looks at the bare key regardless,
// so a capture hotkey on F9 would take a picture and set the zoom flag too.
void MainFrame::keyPressEvent(QKeyEvent *event)
{
    // Modifiers and key occupy separate bits, so their sum is the combined code: Ctrl (0x04000000)
    // and plus (0x2b) give 0x0400002b.
    const QKeySequence sequence(int(event->modifiers()) + event->key());
    auto zoomVisualizer = [this](double factor) {
        if (g_currentMode == PageVisualizer && m_visualizer)
            m_visualizer->board()->zoom(factor, true);
    };

    // The keypad's minus carries a modifier of its own, so its sequence differs from that of the
    // plain key; the tests on text and key catch it. They ignore modifiers, so Ctrl and minus
    // zooms as well. Held zoom keys go on zooming, unlike the capture key.
    if (isZoomOutKey(sequence) || event->text() == "-" || event->key() == Qt::Key_Minus) {
        zoomVisualizer(kKeyZoomOut);
    } else if (isZoomInKey(sequence) || event->text() == "+" || event->key() == Qt::Key_Plus) {
        zoomVisualizer(kKeyZoomIn);
    } else if (isCaptureHotkey(sequence)) {
        // A held key repeats; one press takes one picture.
        if (!event->isAutoRepeat()) {
            if (g_currentMode == PageScanner && m_scanner)
                m_scanner->doCaptureImage(false);
            else if (g_currentMode == PageVisualizer && m_visualizer)
                m_visualizer->doCaptureImage(false);
            else if (g_currentMode == PageDoccamera && m_doccamera)
                m_doccamera->doCaptureImage(false);
        }
    }

    // This is the language of the system, not the one chosen in the program.
    const bool german = QLocale::system().language() == QLocale::German;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (g_currentMode == PageVisualizer && m_visualizer)
            m_visualizer->resetTools();
        else if (g_currentMode == PageDoccamera && m_doccamera)
            m_doccamera->clearSelectArea();
        break;
    case Qt::Key_BraceLeft:
    // On a German keyboard this key sits where a US one has minus.
    case Qt::Key_ssharp:
        if (german)
            zoomVisualizer(kKeyZoomOut);
        break;
    case Qt::Key_Shift:
        if (german)
            zoomVisualizer(kKeyZoomIn);
        break;
    case Qt::Key_F9:
        ICamera::instance()->setZoomFlag(false);
        break;
    case Qt::Key_F10:
        ICamera::instance()->setZoomFlag(true);
        break;
    default:
        break;
    }
    qDebug() << "key: " << sequence << event->key() << german;
    QWidget::keyPressEvent(event);
}

// Null for the document page, for an unknown number and for a screen this variant did not build.
// Defined here because the conversion to the base class needs the full screen classes, which the
// header only declares by name.
ICaptureScreen *MainFrame::captureScreen(int page) const
{
    switch (page) {
    case PageScanner:
        return m_scanner;
    case PageVisualizer:
        return m_visualizer;
    case PageDoccamera:
        return m_doccamera;
    case PageDocScan:
        return m_docScan;
    default:
        return nullptr;
    }
}

IDocumentWorkspace *MainFrame::documentWorkspace() const
{
    return m_document;
}
