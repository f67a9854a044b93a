// The visualizer screen: construction, layout, the page protocol and the
// camera. Captures and timed modes are in ivisualizer_capture.cpp, the tools
// in ivisualizer_tools.cpp.
#include "customui/visualizer/ivisualizer.h"

#include <QDebug>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "board/iboardstate.h"
#include "board/item/icameraelementframe.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/utils/icamerasettingframe.h"
#include "customui/utils/ismallcamera.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/iboardtoolbar.h"
#include "customui/visualizer/icolorframe.h"
#include "customui/visualizer/icomparewidget.h"
#include "customui/visualizer/ieraseframe.h"
#include "customui/visualizer/ifigureframe.h"
#include "customui/visualizer/imagnifierframe.h"
#include "customui/visualizer/ireadassistframe.h"
#include "customui/visualizer/iselectpreviewwidget.h"
#include "customui/visualizer/ispotlightwidget.h"
#include "customui/visualizer/ithicknessframe.h"
#include "customui/visualizer/itransparentframe.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "customui/visualizer/ivisualizerpopupbar.h"
#include "customui/visualizer/visualizerresources.h"
#include "iapplication.h"
#include "iglobals.h"
#include "isettingslock.h"
#include "customui/utils/imainwindow.h"
#include "service/iboardservice.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/iicolorbutton2.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itimemsgbox.h"
#include "YDTranslate/itranslatewidget.h"

namespace {

// Sizes the camera is asked for: the preferred one and the fallback of a
// camera that refuses it.
const QSize kPreferredSize(1920, 1080);
const QSize kFallbackSize(1600, 1200);
// Between two attempts to open a camera while none can be opened.
const int kRetryMs = 3000;
const int kToastMs = 1000;
// The strip grows to this many entries before it scrolls.
const int kStripRows = 6;

void toast(const QString &text)
{
    ITimeMsgBox::instance()->showMessage(text, kToastMs, -1000, -1000);
}

// Copies the size under the lock, so the caller can compare it without holding the mutex.
QSize currentResolution()
{
    QMutexLocker lock(&g_currentResolutionLock);
    return g_currentResolution.size;
}

} // namespace

// The order matters: buildLayout() places the widgets of buildBoard() and buildChildren() and
// fetches by id the buttons made in buildButtons(), and connectAll() needs all of them to exist.
IVisualizer::IVisualizer(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_app(app), m_pageType(pageType)
{
    initVisualizerResources();
    buildBoard();
    buildChildren();
    buildButtons();
    buildLayout();
    connectAll();
}

// A running timed mode is stopped through the same path as the Stop button, while the board still
// exists; the board is destroyed last.
IVisualizer::~IVisualizer()
{
    if (timedModeRuns()) {
        slButtonClick(true, Stop);
        delayMSec(100);
    }
    qDebug() << "delete IVisualizer--->";
    destroyCameraBoard(m_board);
}

void IVisualizer::buildBoard()
{
    // The callback makes the board's element frame, which starts invisible. The same frame is
    // fetched again below through elementFrame() to connect its delete signal.
    m_board =
        createCameraBoard(this, IBoard::BoardKindVisualizer, KV_IBOARD_ENUM::ModeSelect, [](IBoard *board) {
            auto *frame = new ICameraElementFrame(board);
            frame->setFrameVisible(false);
            return frame;
        });
    m_board->setObjectName("iboard");
    m_board->setStyleSheet("QWidget#iboard{background-color:rgb(28,26,28);border:none;}");
    // The last two numbers are width and height, not a corner: -1073741824 + 2147483647 =
    // 1073741823, so the scene reaches about equally far on both sides of the origin.
    m_board->setSceneRect(-1073741824.0, -1073741824.0, 2147483647.0, 2147483647.0);

    connect(m_board, &IBoard::sgClickOnBoard, this, [this] { tidyPopups(); });
    connect(m_board, &IBoard::sgIsFullScreen, this, [this](bool full) { setWidgetsVisible(this, !full); });
    // The secondary camera's panel is made on first use, so m_smallCamera may still be null when
    // the frame is deleted.
    if (auto *frame = qobject_cast<ICameraElementFrame *>(m_board->elementFrame())) {
        connect(frame, &ICameraElementFrame::sgDelete, this, [this] {
            if (m_smallCamera)
                m_smallCamera->resetMerge();
        });
    }

    // The pen as the configuration keeps it; the transparency is a
    // percentage like everywhere else.
    IConfigureService *config = IConfigureService::instance();
    IBoardState *state = m_board->boardState();
    state->setInkColor(config->getPencilColor());
    state->setInkThickness(config->getPencilThickness());
    state->setInkOpacity(IBoardService::opacityFromPercent(config->getPencilTransparent()));
    state->setLineStyle(config->getPencilLineStyle());
    state->setPointEraserSize(QSizeF(config->getEraseSize(), config->getEraseSize()));
}

void IVisualizer::buildChildren()
{
    m_compareWidget = new ICompareWidget(m_app, this);
    m_translateWidget = new ITranslateWidget(m_app, this);
    m_boardToolBar = new IBoardToolBar(m_app, this);
    m_leftBar = new IVisualizerLeftbar(m_app, this);
    // The translate view keeps a left-bar button as its exit tool, so the left bar has to be built
    // before this line.
    m_translateWidget->setExitTool(m_leftBar->getButton(IVisualizerLeftbar::PhotoTranslation));
    m_imgList = new IViewImglist(m_app, this);
    m_imgList->setMaxRows(kStripRows);
    if (g_buildVariant == 2) {
        if (QAbstractButton *open = m_imgList->getButton(2))
            open->hide();
    }
    // Qt shows the children of a page together with it unless they were hidden explicitly. These
    // calls keep the views and the tool bar away until they are asked for.
    m_boardToolBar->hide();
    m_compareWidget->hide();
    m_translateWidget->hide();

    m_figureFrame = new IFigureFrame(m_app, this);
    m_colorFrame = new IColorFrame(m_app, this);
    m_thicknessFrame = new IThicknessFrame(m_app, this);
    m_transparentFrame = new ITransparentFrame(m_app, this);
    m_eraseFrame = new IEraseFrame(m_app, this);
    for (QWidget *popup : {static_cast<QWidget *>(m_figureFrame), static_cast<QWidget *>(m_colorFrame),
                           static_cast<QWidget *>(m_thicknessFrame),
                           static_cast<QWidget *>(m_transparentFrame), static_cast<QWidget *>(m_eraseFrame)})
        popup->hide();
    m_magnifier = new IMagnifierFrame(m_app, this);
    m_magnifier->hide();
    m_spotlight = new ISpotlightWidget(this);
    m_spotlight->hide();
    m_readAssist = new IReadAssistFrame(m_app, this);
    m_readAssist->hide();
    m_selectPreview = new ISelectPreviewWidget(m_app, this);
    m_selectPreview->hide();
    // The overlays lie over the picture and under the two tool bars.
    for (QWidget *overlay : {static_cast<QWidget *>(m_spotlight), static_cast<QWidget *>(m_readAssist),
                             static_cast<QWidget *>(m_selectPreview)})
        overlay->stackUnder(m_leftBar);
}

void IVisualizer::buildButtons()
{
    // One row per button. The icon column is only a stem to which the state number is added:
    // "stop" becomes ":/doccamera/doccamera/stop1.svg", then stop2.svg and stop3.svg. Timelapse
    // alone takes its icons from the other folder.
    const struct
    {
        int id;
        QString tip;
        const char *icon;
        QSize size;
    } buttons[] = {
        {MoreSettings, tr("More settings"), "more", {50, 50}},
        {TakePictures, tr("Take Pictures"), "camera", {80, 80}},
        {SeeMoreFeatures, tr("See more features"), "popup", {50, 18}},
        {Timelapse, tr("Timelapse"), "timelapse", {50, 50}},
        {ScreenRecording, tr("Screen Recording"), "recordvideo", {50, 50}},
        {Pause, tr("Pause"), "pause", {50, 50}},
        {Resume, tr("Resume"), "resume", {50, 50}},
        {Stop, tr("Stop"), "stop", {80, 80}},
    };
    for (const auto &b : buttons) {
        const QString folder = b.id == Timelapse ? QStringLiteral(":/visualizer2/visaulizer2/")
                                                 : QStringLiteral(":/doccamera/doccamera/");
        const QString name = folder + QLatin1String(b.icon);
        // Pause and Resume show their second icon when pressed too.
        const QString pressed = b.id == Pause || b.id == Resume ? name + "2.svg" : name + "3.svg";
        IIToolButton *button = createImageButton(b.id, b.tip, name + "1.svg", name + "2.svg", pressed, b.size,
                                                 b.id == SeeMoreFeatures, true, this);
        // Relies on the order of ButtonId: Pause, Resume and Stop are 5, 6 and 7 and start hidden,
        // as they belong to a running timed mode. A new id above 5 would start hidden too.
        if (b.id >= Pause)
            button->hide();
    }
    getButton(TakePictures)->setShortcut(QKeySequence("Space"));
}

void IVisualizer::buildLayout()
{
    auto *views = new QHBoxLayout;
    views->setSpacing(0);
    const int edge = int(g_scale);
    views->setContentsMargins(edge, 0, edge, edge);
    // The three views have equal stretch, and a hidden one takes no space. The board therefore
    // fills the row alone and shares the width once the compare or translate view is shown.
    views->addWidget(m_board, 1);
    views->addWidget(m_compareWidget, 1);
    views->addWidget(m_translateWidget, 1);

    auto *left = new QVBoxLayout;
    left->setContentsMargins(int(11 * g_scale), int(15 * g_scale), 0, int(20 * g_scale));
    left->addWidget(getButton(MoreSettings), 0, Qt::AlignLeft);
    left->addStretch();
    left->addWidget(m_leftBar, 0, Qt::AlignLeft);
    left->addWidget(m_boardToolBar, 0, Qt::AlignLeft);

    auto *cluster = m_cluster = new QGridLayout;
    cluster->setContentsMargins(0, 0, 0, int(20 * g_scale));
    cluster->addWidget(getButton(SeeMoreFeatures), 0, 1, Qt::AlignCenter);
    cluster->addWidget(getButton(Timelapse), 1, 0, Qt::AlignCenter);
    // The side columns keep the width of their buttons even while those are hidden, so the capture
    // button in the middle does not shift when a timed mode swaps the buttons.
    cluster->setColumnMinimumWidth(0, getButton(Timelapse)->width());
    // Take Pictures and Stop share this cell, as Screen Recording, Pause and Resume share the one
    // to its right. Two of them visible at once would be drawn over each other.
    cluster->addWidget(getButton(TakePictures), 1, 1, Qt::AlignCenter);
    cluster->addWidget(getButton(Stop), 1, 1, Qt::AlignCenter);
    for (int id : {ScreenRecording, Pause, Resume})
        cluster->addWidget(getButton(id), 1, 2, Qt::AlignCenter);
    cluster->setColumnMinimumWidth(2, getButton(ScreenRecording)->width());

    auto *right = m_rightColumn = new QVBoxLayout;
    right->setContentsMargins(0, int(15 * g_scale), int(10 * g_scale), int(20 * g_scale));
    right->addStretch();
    right->addWidget(m_imgList);

    // The layers all go into cell (0, 0), so they overlap instead of dividing the page. Those
    // without an alignment fill the cell; the aligned columns keep their own size at their edge or
    // corner.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(views, 0, 0);
    grid->addWidget(m_spotlight, 0, 0);
    grid->addWidget(m_readAssist, 0, 0);
    grid->addLayout(left, 0, 0, Qt::AlignLeft);
    grid->addLayout(cluster, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    grid->addLayout(right, 0, 0, Qt::AlignBottom | Qt::AlignRight);
    setBackgroundColor(QColor(28, 26, 28));
    // The views beside the board push the overlays onto the live picture.
    m_compareWidget->installEventFilter(this);
    m_translateWidget->installEventFilter(this);
}

// Only observes: the event still goes on to the base class and the watched view. Qt has already
// updated the view's hidden flag and width when it delivers these events, so fitOverlays()
// measures the new state.
bool IVisualizer::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_compareWidget || watched == m_translateWidget) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Resize))
        fitOverlays();
    return IBaseFrame::eventFilter(watched, event);
}

// Adds up the width of the shown side views and uses it as an extra right margin. On a page 1920
// wide with a compare view of 600, the cluster is centred at 660, the middle of the remaining
// 1320, and the strip moves 600 to the left.
void IVisualizer::fitOverlays()
{
    // The cluster and the strip lie over the board, never over the views
    // beside it.
    int beside = 0;
    // isHidden() rather than isVisible(): the latter is also false for a view that is merely
    // waiting for the page itself to be shown, and its width would then be left out.
    for (QWidget *view : {static_cast<QWidget *>(m_compareWidget), static_cast<QWidget *>(m_translateWidget)})
        if (!view->isHidden())
            beside += view->width();
    m_cluster->setContentsMargins(0, 0, beside, int(20 * g_scale));
    // The top and bottom margins also limit the strip: at scale 1 and a page height of 1080, its
    // rows get 1080 - 15 - 20 = 1045.
    const QMargins right(0, int(15 * g_scale), int(10 * g_scale) + beside, int(20 * g_scale));
    m_rightColumn->setContentsMargins(right);
    // The strip's rows stop short of the screen's top.
    m_imgList->setHeightLimit(height() - right.top() - right.bottom());
}

void IVisualizer::connectAll()
{
    connect(m_spotlight, &ISpotlightWidget::closed, this,
            [this] { m_leftBar->setButtonEnabled(IVisualizerLeftbar::ReadingAid, true); });
    connect(this, &IBaseFrame::sgButtonClick, this, &IVisualizer::slButtonClick);
    connect(m_leftBar, &IBaseFrame::sgButtonClick, this, &IVisualizer::slLeftbarButtonClick);
    connect(m_boardToolBar, &IBaseFrame::sgButtonClick, this, &IVisualizer::slBoardToolBarClick);
    // Keeps the tool bar's Color button in step with the colour pop-up. The cast gives null, and
    // nothing happens, if that button is of another type.
    connect(m_colorFrame, &IColorFrame::sgColor, this, [this](QColor color) {
        if (auto *swatch = qobject_cast<IIColorButton2 *>(m_boardToolBar->getButton(IBoardToolBar::Color)))
            swatch->setColor(color);
    });
    connect(m_imgList, &IViewImglist::sgResultInfo, this, &IVisualizer::onTimerResult);

    // The camera object is shared and does not belong to this page, so the three handlers
    // connected here compare g_currentMode with m_pageType first and ignore signals that arrive
    // while another page is current.
    ICamera *camera = ICamera::instance();
    connect(camera, &ICamera::sgResult, this, &IVisualizer::slResult);
    connect(camera, &ICamera::sgPreviewImage, this, &IVisualizer::slPreviewImage);
    connect(camera, &ICamera::sgRunCopyImage, this, [this] {
        if (g_currentMode == m_pageType)
            m_board->clearVideoFrame();
    });
}

bool IVisualizer::isCameraOpen() const
{
    return ICamera::instance()->isOpened();
}

// Null without an application or main window, as is imageThread() below; callers have to test the
// result.
IEditTitle *IVisualizer::titleBar() const
{
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    return frame ? frame->editTitle() : nullptr;
}

IImageTansformThread *IVisualizer::imageThread() const
{
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    return frame ? frame->imageThread() : nullptr;
}

// Qt marks a widget visible before it delivers the show event, so the isVisible() test in
// openCamera() already passes here.
void IVisualizer::showEvent(QShowEvent *event)
{
    if (g_currentMode == m_pageType)
        openCamera();
    IBaseFrame::showEvent(event);
}

void IVisualizer::resizeEvent(QResizeEvent *event)
{
    if (m_spotlight->isVisible())
        m_spotlight->parentResized();
    fitOverlays();
    IBaseFrame::resizeEvent(event);
}

// Also serves as its own retry. The chain of attempts ends when one succeeds, when the camera has
// been opened elsewhere or when the page is no longer visible; showing the page again starts a new
// one through showEvent().
void IVisualizer::openCamera()
{
    if (!isVisible() || !m_board || ICamera::instance()->isOpened())
        return;
    if (ICamera::instance()->openVisualizerCamera(kPreferredSize)) {
        m_board->resetView();
        setEnabled(true);
        qDebug() << "--->打开展台设备";
        return;
    }
    // The whole page stays disabled while there is no camera, and the success branch above enables
    // it again. A retry that fails shows the message anew, about every three seconds.
    setEnabled(false);
    toast(tr("No device found, please verify the connection of the device..."));
    qDebug() << "--->未找到展台设备";
    // The screen is the timer's context: no retry outlives it.
    QTimer::singleShot(kRetryMs, this, &IVisualizer::openCamera);
}

void IVisualizer::slResult(IResult result)
{
    if (g_currentMode != m_pageType)
        return;
    ICamera *camera = ICamera::instance();
    switch (result) {
    case IResult::OpenSuccess: {
        setCaptureButtonsEnabled(true);
        const QList<CameraResolution> resolutions = camera->resolutions();
        const ICameraProperties properties = camera->cameraProperties();
        int model = 0;
        // Remembers the resolution as it was before updateResolutionList() runs, so that a change
        // made by the list can be detected and undone below.
        CameraResolution opened;
        {
            // The camera was queried before the lock is taken, so the lock covers nothing but
            // copying. It is released again before the title bar is called.
            QMutexLocker lock(&g_currentResolutionLock);
            g_cameraInfo.resolutions = resolutions;
            g_cameraInfo.properties = properties;
            model = g_cameraMachineType;
            opened = g_currentResolution;
        }
        if (IEditTitle *title = titleBar()) {
            title->updateResolutionList();
            // The list offers only wide sizes and, finding none of the open
            // size, names its first one without switching the camera: the
            // current resolution stays the size the frames come in.
            QMutexLocker lock(&g_currentResolutionLock);
            if (g_currentResolution.size != opened.size)
                g_currentResolution = opened;
        }
        // Model 5 gets neither automatic focus nor automatic exposure from here and shows
        // ImageCalibration in place of AutoFocus. Model 6 only skips the focus call. Both branches
        // set both buttons, because the camera opened before may have been of another model.
        if (model == 5) {
            m_leftBar->getButton(IVisualizerLeftbar::AutoFocus)->hide();
            m_leftBar->getButton(IVisualizerLeftbar::ImageCalibration)->show();
        } else {
            if (model != 6)
                camera->setFocusAuto();
            camera->setExposureAuto();
            m_leftBar->getButton(IVisualizerLeftbar::AutoFocus)->show();
            m_leftBar->getButton(IVisualizerLeftbar::ImageCalibration)->hide();
        }
        if (m_cameraSettingFrame) {
            m_cameraSettingFrame->refreshParameters();
            m_cameraSettingFrame->refreshResolutions();
        }
        resetTools();
        // Has to follow setCaptureButtonsEnabled(true) above, which would otherwise override it:
        // while documents are scanned, Timelapse and ScreenRecording stay disabled. leavePage()
        // enables them again.
        if (g_documentScan) {
            setButtonEnabled(SeeMoreFeatures, true);
            setButtonEnabled(Timelapse, false);
            setButtonEnabled(ScreenRecording, false);
        }
        qDebug() << "--->打开展台设备--->成功";
        break;
    }
    case IResult::OpenFailed:
        qDebug() << "--->打开展台设备--->失败";
        toast(tr("Failed to open the device, please verify the device..."));
        break;
    case IResult::ParameterError:
        qDebug() << "--->打开展台设备--->参数错误";
        // An error while 1920 x 1080 is the current size leads to a second attempt at 1600 x 1200.
        // With any other current size the user gets the message and no further size is tried.
        if (currentResolution() == kPreferredSize)
            camera->openVisualizerCamera(kFallbackSize);
        else
            toast(tr("Failed to set the parameter of the device, please verify the device..."));
        break;
    case IResult::PreviewFailed:
        qDebug() << "--->打开展台设备--->开启预览失败";
        toast(tr("Failed to open the preview of the device, please verify the device..."));
        break;
    }
}

void IVisualizer::slPreviewImage(QImage image)
{
    if (g_currentMode != m_pageType)
        return;
    // While the selection preview is visible, the board shows the picture that widget returns for
    // the frame. The loupe below is still fed the camera's own frame.
    m_board->setVideoFrame(m_selectPreview->isVisible() ? m_selectPreview->previewImage(image) : image);
    if (m_readAssist->isLoupeVisible())
        m_readAssist->updateLoupe(image);
}

// Order matters here: a timed mode ends while the camera is still open, the captures are handed
// over before the strip is cleared, and the camera closes whether or not there is a main window.
void IVisualizer::leavePage()
{
    if (m_colorFrame)
        tidyPopups();
    IConfigureService::instance()->updateWatermark(false);
    if (m_magnifier->isVisible())
        m_magnifier->showMagnifier(false);
    // A running timed mode ends first, as Stop ends it; its result is not
    // shown on the way out, so what a time-lapse locked is unlocked here.
    if (timedModeRuns()) {
        // Read before Stop, because once the mode has ended the strip can no longer tell whether
        // it was a time-lapse.
        const bool timelapse = m_imgList->isTimelapsing();
        // Set just for the duration of this call, so that a later Stop on the page shows its
        // result again.
        m_leaving = true;
        slButtonClick(true, Stop);
        m_leaving = false;
        if (timelapse)
            unlockAfterTimelapse();
    }
    // Without the application's window there is no workspace to hand the
    // captures to, but the camera still closes.
    if (m_app && m_app->mainWindow()) {
        handOverCaptures();
        m_imgList->clearItems(false);
        if (IImageTansformThread *thread = imageThread())
            thread->requestStop();
    }
    ICamera::instance()->closeCamera();
    if (m_smallCamera && m_smallCamera->isOpened())
        m_smallCamera->closePanel();
    m_imgList->stop();
    // Document scanning ends with the page: the setting goes back to false and the buttons that
    // slResult() disabled for it are usable on the next visit.
    if (g_documentScan) {
        setLockedSetting(g_documentScan, false);
        for (int id : {SeeMoreFeatures, Timelapse, ScreenRecording})
            setButtonEnabled(id, true);
    }
}

// An arriving camera only refreshes an open settings dialog; nothing is opened here, since a
// visible page without a camera is already retrying through openCamera(). A removal is sorted by
// device path: the secondary camera, some other device, or the camera in use.
void IVisualizer::onConnectionChanged(const bool &arrived, const QString &device)
{
    const bool settingsShown = m_cameraSettingFrame && m_cameraSettingFrame->isVisible();
    if (arrived) {
        if (settingsShown)
            m_cameraSettingFrame->refreshCameras();
        return;
    }
    // Checked before the main camera's path, so unplugging the secondary camera closes its panel
    // and leaves the live picture running.
    if (m_smallCamera && m_smallCamera->isOpened() && m_smallCamera->cameraInfo().devicePath == device)
        m_smallCamera->closePanel();
    QString current;
    {
        QMutexLocker lock(&g_currentResolutionLock);
        current = g_cameraInfo.devicePath;
    }
    // An empty path cannot be matched to the open camera, so it is treated like the removal of
    // another device: the list is refreshed and the picture goes on.
    if (device.isEmpty() || device != current) {
        if (settingsShown)
            m_cameraSettingFrame->refreshCameras();
        return;
    }
    if (settingsShown)
        m_cameraSettingFrame->showDialog(false);
    if (m_smallCamera && m_smallCamera->isOpened())
        m_smallCamera->closePanel();
    // From here on the camera in use is gone. findChildren() also searches nested children, and
    // accept() ends the event loop of a dialog that was run with exec().
    const QList<QDialog *> dialogs = findChildren<QDialog *>();
    for (QDialog *dialog : dialogs) {
        if (dialog->isVisible())
            dialog->accept();
    }
    if (timedModeRuns()) {
        slButtonClick(true, Stop);
        delayMSec(100);
    }
    // Closing comes first, because openCamera() returns at once while the camera still counts as
    // opened. If no camera can be opened now, that call starts the three-second retries.
    ICamera::instance()->closeCamera();
    openCamera();
}

void IVisualizer::changeCamera(const ICameraInfo &info)
{
    if (m_colorFrame)
        tidyPopups();
    // The whole window is disabled, not just this page, so no click can reach the title bar or
    // another control between closing the old camera and opening the new one.
    QWidget *top = window();
    top->setEnabled(false);
    ICamera *camera = ICamera::instance();
    camera->closeCamera();
    ICameraInfo chosen = info;
    {
        QMutexLocker lock(&g_currentResolutionLock);
        // The new camera is asked for the size in use, whatever size info carries: with 1920 x
        // 1080 current and 1600 x 1200 in info, 1920 x 1080 is requested. Only the local copy is
        // changed.
        chosen.resolution.size = g_currentResolution.size;
    }
    camera->openCameraByInfo(chosen);
    top->setEnabled(true);
}
