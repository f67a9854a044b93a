// The visualizer's capture button and its five modes, the annotated capture,
// the answers of the processing thread, and the three timed modes.
#include "customui/visualizer/ivisualizer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPixmap>
#include <QMutexLocker>
#include <QTimer>

#include "board/iboard.h"
#include "camera/icamera.h"
#include "customui/capturescreen.h"
#include "customui/utils/idocumentworkspace.h"
#include "customui/utils/icamerasettingframe.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/icontinuouscameraframe.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "customui/utils/irecordvideoframe.h"
#include "customui/utils/itimerwidget.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/icaptureframe.h"
#include "customui/visualizer/itimelapseframe.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "customui/visualizer/ivisualizerpopupbar.h"
#include "ffmpeg/iffmpegapi.h"
#include "iapplication.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/imsgbox.h"
#include "widgets/itimemsgbox.h"
#include "YDTranslate/itranslatewidget.h"

namespace {

const int kToastMs = 1000;
// A screen capture keeps the capture buttons off this long.
const int kScreenCaptureLockMs = 1000;
// A time-lapse above this width is switched down to it.
const CameraResolution kTimelapseResolution(1920, 1080);

void toast(const QString &text)
{
    ITimeMsgBox::instance()->showMessage(text, kToastMs, -1000, -1000);
}

QString tip(const QString &text)
{
    return getRichText(text, getNormalFont(30), QColor(87, 118, 118));
}

} // namespace

// The pop-up bar is built by the first click on SeeMoreFeatures; until then there is nothing to
// ask and the mode counts as Default.
int IVisualizer::captureMode() const
{
    return m_popupBar ? m_popupBar->captureMode() : IVisualizerPopupbar::Default;
}

// With annotations the capture starts at once, whatever mode is set. Without them the call takes
// the route of a click on TakePictures: slButtonClick tidies the pop-ups and captureByMode picks
// the action, which in Default mode ends in captureWithAnnotations as well.
void IVisualizer::doCaptureImage(bool withAnnotations)
{
    if (withAnnotations)
        captureWithAnnotations();
    else
        slButtonClick(true, TakePictures);
}

// Turns a zone measured from the picture's top left corner in scene units into frame pixels. With
// both scales 2 and a 200x200 frame, a zone at (10, 20) of 100x50 becomes (20, 40) of 200x100 and
// is then cut to 180x100 at the right edge. A zone wholly outside the frame gives an empty
// rectangle, which the caller has to test for.
QRect IVisualizer::captureRect(const QRectF &sceneZone, double scaleX, double scaleY, const QSize &frame)
{
    const QRect zone = sceneZone.toRect();
    const QRect scaled(int(zone.x() * scaleX), int(zone.y() * scaleY), int(zone.width() * scaleX),
                       int(zone.height() * scaleY));
    // Rounding can reach a pixel past the frame: keep to the frame.
    return scaled.intersected(QRect(QPoint(0, 0), frame));
}

// Collects what the processing thread needs for one picture into a job and queues it. The result
// comes back later through slVisualizerImage or slVisualizerError, so nothing is saved or listed
// here.
void IVisualizer::captureWithAnnotations()
{
    const QImage frame = ICamera::instance()->captureImage(false);
    if (frame.isNull()) {
        // A timer's picture that cannot be taken counts as a failed one, so
        // the run goes on to its next interval.
        if (m_imgList->isContinuousShooting() || m_imgList->isTimelapsing())
            m_imgList->countPicture(false);
        return;
    }
    // Blocks a second picture while this one is being processed. slVisualizerImage switches the
    // buttons back on, so a path below that leaves without queuing a job has to do that itself.
    setCaptureButtonsEnabled(false);

    // The picture as the board shows it, which a turned view fits on its side.
    QSizeF shown = m_board->videoRect().size();
    // Without a video rectangle the size is worked out as the largest fit into the board: a
    // 1920x1080 frame on a 960x700 board is taken as shown at 960x540. This also keeps the
    // divisions below away from a zero size.
    if (shown.isEmpty())
        shown = QSizeF(frame.size()).scaled(QSizeF(m_board->size()), Qt::KeepAspectRatio);
    // Frame pixels per scene unit: a 1920 pixel wide frame shown 960 wide gives 1 / (960 / 1920) =
    // 2.
    const double scaleX = 1.0 / (shown.width() / frame.width());
    const double scaleY = 1.0 / (shown.height() / frame.height());
    VisualizerData job;
    job.image = frame;
    job.scaleX = scaleX;
    job.scaleY = scaleY;
    job.rotation = m_board->rotation();
    // The colour mode lives in the settings dialog, which exists only after it was first opened;
    // before that the job carries 0.
    job.colorMode = m_cameraSettingFrame ? m_cameraSettingFrame->photoMode() : 0;
    job.format = IConfigureService::instance()->getPhotoFormat();
    // Time-lapse frames go to the video encoder instead of a file. slVisualizerImage tells them
    // apart by their empty path.
    job.save = !m_imgList->isTimelapsing();
    // Rendered with the frame's own scales, before the auto edging step below sets the job's
    // scales to 1.
    job.overlayImage = m_board->renderElementsImage(scaleX, scaleY);

    // A visible capture frame means a partial capture: its zone becomes the job's crop rectangle.
    if (m_captureFrame && m_captureFrame->isVisible()) {
        m_captureFrame->showFrame(false);
        const QRect zone = m_captureFrame->zoneRect();
        // The zone passes through four coordinate systems: capture frame, screen, board viewport,
        // scene. Taking off the video's top left corner then makes it relative to the picture: a
        // scene x of 50 with the video starting at 10 is 40, or 80 pixels at scale 2.
        const QPoint topLeft =
            m_board->viewport()->mapFromGlobal(m_captureFrame->mapToGlobal(zone.topLeft()));
        const QRectF scene = m_board->mapToScene(QRect(topLeft, zone.size())).boundingRect();
        job.cropRect =
            captureRect(scene.translated(-m_board->videoRect().topLeft()), scaleX, scaleY, frame.size());
        // The zone lies wholly beside the picture, so there is nothing to crop. No job is queued
        // and no answer will come, hence the buttons are released here.
        if (job.cropRect.isEmpty()) {
            setCaptureButtonsEnabled(true);
            return;
        }
    }

    // Edge detection is left out for time-lapse frames and in partial mode, where the user's zone
    // decides the crop. Otherwise the scales are set to 1 whether or not a border is found, and
    // just the first border is used; without one, job.edge keeps its initial value.
    if (m_leftBar->isButtonChecked(IVisualizerLeftbar::AutoEdging) && !m_imgList->isTimelapsing() &&
        captureMode() != IVisualizerPopupbar::PartialCapture) {
        job.scaleX = 1.0;
        job.scaleY = 1.0;
        const QList<AutoEdgeData> borders = ICamera::instance()->docBorders();
        if (!borders.isEmpty())
            job.edge = borders.first();
    }

    QFont font;
    QColor color;
    int position = 0;
    const QString text = IConfigureService::instance()->getWatermarkText(font, color, position);
    // An empty text means no watermark; the job's watermark fields then stay as constructed.
    if (!text.isEmpty()) {
        job.watermark.text = text;
        job.watermark.font = font;
        job.watermark.color = color;
        job.watermark.position = position;
    }

    // Without a thread no answer will ever switch the buttons back on, so it is done here.
    if (IImageTansformThread *thread = imageThread())
        thread->addVisualizerData(job);
    else
        setCaptureButtonsEnabled(true);
}

// Carries out a click on TakePictures. Default queues a job, the screen and clipboard modes finish
// here without the thread, and the partial and continuous modes merely prepare the captures that
// follow.
void IVisualizer::captureByMode()
{
    switch (captureMode()) {
    case IVisualizerPopupbar::Default:
        captureWithAnnotations();
        break;
    case IVisualizerPopupbar::ScreenCapture: {
        setCaptureButtonsEnabled(false);
        // No thread answers for this mode, so a timer ends the lock. With this as its context
        // object the timer is dropped if the widget is destroyed first.
        QTimer::singleShot(kScreenCaptureLockMs, this, [this] { setCaptureButtonsEnabled(true); });
        playShutterSound();
        // Grabs the parent widget, so what surrounds the visualizer is in the picture too. A width
        // and height of -1 reach to the widget's right and bottom edges.
        if (QWidget *window = parentWidget())
            m_imgList->saveImage(window->grab(QRect(0, 0, -1, -1)).toImage());
        break;
    }
    case IVisualizerPopupbar::PartialCapture: {
        // The zoom has to be reset before the video rectangle is read, or the frame would be laid
        // over the zoomed position. This step just shows the frame; the picture is cut when
        // captureWithAnnotations runs while it is visible.
        m_board->resetZoom();
        const QRect video = m_board->videoScreenRect().toRect();
        if (!m_captureFrame) {
            m_captureFrame = new ICaptureFrame(m_app, this);
            m_captureFrame->stackUnder(m_leftBar);
        }
        m_captureFrame->setArea(QRect(mapFromGlobal(video.topLeft()), video.size()));
        m_captureFrame->showFrame(true);
        break;
    }
    case IVisualizerPopupbar::ContinuousCapture:
        startContinuous();
        break;
    case IVisualizerPopupbar::CaptureToClipboard: {
        setCaptureButtonsEnabled(false);
        playShutterSound();
        // The pixmap has the size of this widget, so the clipboard gets the visualizer as it looks
        // on screen, not the camera frame at its full resolution. No file and no list entry is
        // made.
        QPixmap screen(size());
        render(&screen, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        QApplication::clipboard()->setPixmap(screen, QClipboard::Clipboard);
        IMsgBox::showInformation(tr("Successfully!"), this);
        setCaptureButtonsEnabled(true);
        break;
    }
    default:
        break;
    }
}

// In a document scan the other three buttons are left as they are and just TakePictures follows
// the flag.
void IVisualizer::setCaptureButtonsEnabled(const bool &enabled)
{
    if (!g_documentScan) {
        for (int id : {SeeMoreFeatures, Timelapse, ScreenRecording})
            setButtonEnabled(id, enabled);
    }
    setButtonEnabled(TakePictures, enabled);
}

void IVisualizer::setCaptureButtonsVisible(const bool &visible)
{
    for (int id : {SeeMoreFeatures, TakePictures, ScreenRecording, Timelapse})
        getButton(id)->setVisible(visible);
}

// Receives a finished picture and sends it one of three ways: an empty path marks a time-lapse
// frame for the encoder, a picture for a page that is no longer current goes back to the thread as
// a capture, and the rest enter the image list. The buttons locked by captureWithAnnotations are
// released on each way out.
void IVisualizer::slVisualizerImage(const QImage &image, const QString &path)
{
    if (path.isEmpty()) {
        // A time-lapse frame; one answered after its time-lapse ended has
        // nowhere to go.
        if (m_imgList->isTimelapsing()) {
            m_imgList->countPicture(true);
            IFFmpegApi::instance()->addFrame(image);
        }
        setCaptureButtonsEnabled(true);
        return;
    }
    if (g_currentMode != m_pageType) {
        // Answered after the screen handed its captures over.
        if (IImageTansformThread *thread = imageThread())
            thread->setCaptureImages({path}, {image});
        setCaptureButtonsEnabled(true);
        return;
    }
    playShutterSound();
    m_imgList->addItem(image, path, QImage(), QString());
    // Pictures of a continuous run are counted and not translated, even with the translation panel
    // open; a single picture is translated when it is.
    if (m_imgList->isContinuousShooting())
        m_imgList->countPicture(true);
    else if (m_translateWidget->isVisible())
        m_translateWidget->translate(path);
    setCaptureButtonsEnabled(true);
}

void IVisualizer::slVisualizerError(IImageTansformThread::ErrorCode code, const QString &)
{
    if (g_currentMode != m_pageType)
        return;
    // A failed picture is still reported to a running timed mode, so its timer does not wait for
    // an answer that will not come.
    if (code == IImageTansformThread::NoImage) {
        toast(tr("No image is generated after processing..."));
        if (m_imgList->isContinuousShooting() || m_imgList->isTimelapsing())
            m_imgList->countPicture(false);
    } else if (code == IImageTansformThread::NotSaved && m_imgList->isContinuousShooting()) {
        // The main window tells why; the run stops at the first page it
        // cannot save instead of failing on at every interval.
        slButtonClick(true, Stop);
    }
    setCaptureButtonsEnabled(true);
}

// Progress of writing a PDF; values other than 100 are ignored. The file joins the image list if
// the continuous capture window has a path for it and the workspace's own PDF dialog is not open,
// while the message appears in either case.
void IVisualizer::slScheduleValue(int value)
{
    if (g_currentMode != PageVisualizer || value != 100)
        return;
    IDocumentWorkspace *document = m_app ? m_app->documentWorkspace() : nullptr;
    const bool workspaceDialog = document && document->pdfDialogVisible();
    if (m_continuousFrame && !workspaceDialog && !m_continuousFrame->pdfPath().isEmpty())
        m_imgList->addFile(0, m_continuousFrame->pdfPath());
    toast(tr("PDF file saved successfully!"));
}

// ---- timed modes ----------------------------------------------------------------

bool IVisualizer::timedModeRuns() const
{
    return m_imgList->isContinuousShooting() || m_imgList->isRecording() || m_imgList->isTimelapsing();
}

// Swaps the capture buttons for Stop and Pause. Resume gets its tooltip now but stays hidden until
// Pause is clicked. Callers run this before they try to start, so a failed start has to go through
// Stop to bring the capture buttons back.
void IVisualizer::enterTimedMode(const QString &stop, const QString &pause, const QString &resume)
{
    setCaptureButtonsVisible(false);
    getButton(Stop)->show();
    getButton(Pause)->show();
    getButton(Stop)->setToolTip(tip(stop));
    getButton(Pause)->setToolTip(tip(pause));
    getButton(Resume)->setToolTip(tip(resume));
}

void IVisualizer::startTimelapse(int interval)
{
    enterTimedMode(tr("Stop timelapse"), tr("Pause timelapse"), tr("Resume timelapse"));
    IEditTitle *title = titleBar();
    int width = 0;
    {
        // The lock covers just the read; it is released before setCurrentResolution is called
        // below.
        QMutexLocker lock(&g_currentResolutionLock);
        width = g_currentResolution.size.width();
    }
    // Told only when the camera really switched.
    if (width > kTimelapseResolution.size.width() && title &&
        title->setCurrentResolution(kTimelapseResolution))
        ITimeMsgBox::topLevelInstance()->showTopMessage(tr("Current resolution: 1920*1080"));
    // The locks on settings, resolution and rotation come after this check, so a failed start has
    // none to undo.
    if (!m_imgList->startTimelapse(interval)) {
        slButtonClick(false, Stop);
        return;
    }
    // Settings, resolution and rotation stay locked while the video is being made, so that its
    // frames keep one size and direction. unlockAfterTimelapse is the counterpart and must cover
    // the same three.
    setButtonEnabled(MoreSettings, false);
    if (title) {
        title->setResolutionEnabled(false);
        // The title bar's number follows the mode: 0 after a stop, 1 recording, 2 continuous
        // shooting, 3 time-lapse.
        title->setCurrentBar(3);
    }
    m_leftBar->setButtonEnabled(IVisualizerLeftbar::Rotate, false);
    toast(tr("You have entered delayed photography mode"));
}

void IVisualizer::startRecording()
{
    enterTimedMode(tr("Stop screen recording"), tr("Pause screen recording"), tr("Resume screen recording"));
    setEnabled(false);
    if (m_imgList->startRecording()) {
        if (IEditTitle *title = titleBar())
            title->setCurrentBar(1);
        toast(tr("You have entered screen recording mode"));
    } else {
        slButtonClick(false, Stop);
    }
    setEnabled(true);
}

// Asks for the settings and starts the run. Cancelling returns before enterTimedMode, so the
// capture buttons have not been touched by then; two values are needed because both are passed on
// below.
void IVisualizer::startContinuous()
{
    if (!m_continuousSettingFrame)
        m_continuousSettingFrame = new IContinuousCameraSettingFrame(m_app, this);
    const QList<int> settings = m_continuousSettingFrame->getSettings();
    // An unplug while the dialog was open accepts it: no run on a closed
    // camera.
    if (m_continuousSettingFrame->result() != QDialog::Accepted || settings.size() < 2 ||
        !ICamera::instance()->isOpened())
        return;
    enterTimedMode(tr("Stop continuous shooting"), tr("Pause continuous shooting"),
                   tr("Resume continuous shooting"));
    if (m_imgList->startContinuous(settings.at(0), settings.at(1))) {
        if (IEditTitle *title = titleBar())
            title->setCurrentBar(2);
        toast(tr("You are in continuous shooting mode"));
    } else {
        slButtonClick(false, Stop);
    }
}

// Brings the screen back from a timed mode, including one that failed to start. The time-lapse
// locks are not lifted here but in onTimerResult, when the result arrives.
void IVisualizer::stopTimedMode()
{
    setCaptureButtonsVisible(true);
    // Has to be asked before stop() below, while the list still reports the run. A run without a
    // single picture leaves no empty list on screen.
    if (m_imgList->isContinuousShooting() && m_imgList->itemCount() == 0)
        m_imgList->hide();
    for (int id : {Stop, Pause, Resume})
        getButton(id)->hide();
    m_imgList->stop();
    if (IEditTitle *title = titleBar())
        title->setCurrentBar(0);
}

void IVisualizer::unlockAfterTimelapse()
{
    setButtonEnabled(MoreSettings, true);
    if (IEditTitle *title = titleBar())
        title->setResolutionEnabled(true);
    m_leftBar->setButtonEnabled(IVisualizerLeftbar::Rotate, true);
}

// Handles the end of a timed mode. Kinds 0 and 1 share one result window, and 1 also lifts the
// time-lapse locks; 2 shows the continuous result; 3 acts like a click on Stop. Results that
// arrive on another page or while leaving are dropped.
void IVisualizer::onTimerResult(int kind, QString text)
{
    if (g_currentMode != PageVisualizer || m_leaving)
        return;
    switch (kind) {
    case 0:
    case 1:
        if (kind == 1)
            unlockAfterTimelapse();
        if (!m_recordVideoFrame)
            m_recordVideoFrame = new IRecordVideoFrame(m_app, this);
        m_recordVideoFrame->showResult(text);
        break;
    case 2:
        if (!m_continuousFrame)
            m_continuousFrame = new IContinuousCameraFrame(m_app, this);
        m_continuousFrame->showResult(text);
        break;
    case 3:
        slButtonClick(true, Stop);
        break;
    case ITimerWidget::TimelapseNotWritten:
        // The main window tells why; no length is shown for it. A time-lapse
        // its video ended shows the screen stopped, as Stop does.
        unlockAfterTimelapse();
        if (getButton(Stop)->isVisible())
            slButtonClick(true, Stop);
        break;
    default:
        break;
    }
}

// Passes the captures on when the screen is left. A document scan puts its last capture into the
// workspace's list, as a replacement for type 1 or an insertion for type 2; otherwise the whole
// list goes to the processing thread.
void IVisualizer::handOverCaptures()
{
    IImageTansformThread *thread = imageThread();
    if (!thread)
        return;
    QStringList paths;
    QList<QImage> images;
    if (g_documentScan) {
        m_imgList->lastFile(paths, images, true);
        IDocumentWorkspace *document = m_app->documentWorkspace();
        if (!document || paths.isEmpty())
            return;
        // A capture may consist of one or two images. value() gives a null image or an empty path
        // for a missing second one, where at() would need the entry to exist.
        const QImage image = images.value(0);
        const QString path = paths.value(0);
        const QImage image2 = images.value(1);
        const QString path2 = paths.value(1);
        if (g_documentScanType == 1)
            document->imgList()->replaceCurrentItem(image, path, image2, path2);
        else if (g_documentScanType == 2)
            document->imgList()->insertAtCurrentRow(image, path, image2, path2);
        return;
    }
    // Pictures only: a video written during a timed mode is no page.
    m_imgList->allFiles(paths, images, true);
    if (!paths.isEmpty())
        thread->setCaptureImages(paths, images);
}
