/*
 * Drives one scanning screen from camera frame to stored page: it starts captures, runs continuous
 * and automatic shooting, and sends results to the screen's strip or to the workspace. A shot goes
 * through beginCapture(), a placeholder under a task id, and then result() or error() with that
 * id. Results without an id belong to this screen directly and are counted when they arrive.
 * m_jobs tracks the pending capture and the tasks, while m_left and the global mode decide whether
 * the screen still takes results. Dialogs and waits can let other events in, so several steps
 * check the state again afterwards.
 */
#include "customui/scanflow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include "algorithm/ialgorithmapi.h"
#include "board/iboard.h"
#include "camera/icamera.h"
#include "customui/capturescreen.h"
#include "customui/utils/iautopreviewframe.h"
#include "customui/utils/icontinuouscameraframe.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "customui/utils/iviewimglist.h"
#include "iglobals.h"
#include "customui/utils/idocumentworkspace.h"
#include "customui/utils/imainwindow.h"
#include "widgets/ibaseframe.h"

namespace {

const int kRunStopSettleMs = 100;
const int kRetryMs = 3000;

// The scanner model that takes an end-of-operation flag.
const int kFlaggedModel = 2;

const char *const kContext = "IScanner";

QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

ScanFlow::ScanFlow(const Setup &setup) : m_setup(setup) {}

bool ScanFlow::isCurrent() const
{
    // Both tests are needed: leave() sets m_left itself, independently of when the global mode
    // changes.
    return g_currentMode == m_setup.pageType && !m_left;
}

bool ScanFlow::isCameraOpen() const
{
    return isCurrent() && ICamera::instance()->isOpened();
}

IMainWindow *ScanFlow::mainWindow() const
{
    return screenMainWindow(m_setup.app, m_setup.screen);
}

bool ScanFlow::runActive() const
{
    // The chosen scan type and the strip's own state must agree; a strip that is shooting under
    // another type does not count as a run.
    const int type = m_setup.scanType();
    return (type == ScannerTypeContinuous && m_setup.strip->isContinuousShooting()) ||
           (type == ScannerTypeAuto && m_setup.strip->isAutoScanning());
}

void ScanFlow::setCaptureEnabled(bool enabled)
{
    m_setup.screen->setButtonEnabled(m_setup.captureId, enabled);
}

// ---- camera -------------------------------------------------------------------------

void ScanFlow::openFailed(const QString &toast, const std::function<void()> &retry)
{
    m_setup.screen->setEnabled(false);
    showScreenToast(toast);
    // The timer captures the page and the retry by value and not this. It does nothing if another
    // page is current when it fires, and it is dropped if the screen is destroyed first.
    const int page = m_setup.pageType;
    QTimer::singleShot(kRetryMs, m_setup.screen, [page, retry] {
        if (g_currentMode == page)
            retry();
    });
}

void ScanFlow::cameraOpened(QSize &captureSize)
{
    // A capture still pending from before the camera was opened gets no frames any more, so it is
    // ended first; otherwise beginCapture() could stay refused.
    m_jobs.endCameraCapture();
    m_setup.board->resetView();
    IAlgorithmApi::cvSetMachineType(g_cameraMachineType);
    adoptResolutions(captureSize);
}

void ScanFlow::cameraClosed()
{
    // Tests the mode alone and not isCurrent(), so a close that follows leave() still clears the
    // picture while the mode is unchanged.
    if (g_currentMode != m_setup.pageType)
        return;
    // A capture waiting for its frames ends here.
    m_jobs.endCameraCapture();
    m_setup.board->clearVideoFrame();
}

void ScanFlow::previewFrame(const QImage &image)
{
    if (!isCurrent())
        return;
    const int mode = m_setup.scanMode();
    // In document and certificate mode the preview stands still while the capture button is
    // disabled; other modes keep showing live frames.
    if (!m_setup.screen->isButtonEnabled(m_setup.captureId) &&
        (mode == ScannerModeDocument || mode == ScannerModeCertificate))
        return;
    m_setup.board->setVideoFrame(image);
}

// ---- capturing ----------------------------------------------------------------------

bool ScanFlow::timerShot()
{
    // Returns whether the interval's shot may be taken. With a capture still pending the shot is
    // reported to the strip as not made, so captures do not overlap.
    if (!m_jobs.cameraCapturePending())
        return true;
    m_setup.strip->countPicture(false);
    return false;
}

bool ScanFlow::beginCapture()
{
    // On refusal the button is left as it is, since it belongs to the capture already under way.
    if (!m_jobs.beginCameraCapture())
        return false;
    setCaptureEnabled(false);
    return true;
}

bool ScanFlow::captureLaserBook()
{
    // First of three steps: the plain frame is kept here, laserFrame() then keeps the laser frame
    // and triggers the still, and stillArrived() hands out both.
    m_plainImage = ICamera::instance()->captureImage(false);
    // The wait for the plain frame lets the screen be left or the camera go.
    if (!isCurrent() || !ICamera::instance()->isOpened() || !m_jobs.cameraCapturePending()) {
        // Giving up must undo beginCapture(): the pending mark is cleared and the button enabled,
        // or no further shot could start.
        m_jobs.endCameraCapture();
        setCaptureEnabled(true);
        return false;
    }
    ICamera::instance()->captureImage(true);
    return true;
}

void ScanFlow::laserFrame(const QImage &image)
{
    // A frame that arrives after the capture was ended must not trigger a still.
    if (!isCurrent() || !m_jobs.cameraCapturePending())
        return;
    m_laserImage = image;
    ICamera::instance()->triggerStillCapture();
}

void ScanFlow::stillArrived(QImage *laser, QImage *plain)
{
    m_jobs.endCameraCapture();
    *laser = m_laserImage;
    *plain = m_plainImage;
    // Cleared so that the next still, which may come from a shot without a laser frame, does not
    // receive these pictures again.
    m_laserImage = QImage();
    m_plainImage = QImage();
}

void ScanFlow::showPlaceholder(const QString &taskId, const QImage &plain)
{
    const QImage frame = plain.isNull() ? ICamera::instance()->captureImage(false) : plain;
    m_setup.strip->addTempItem(taskId, placeholderPicture(frame));
    // The button is freed as soon as the placeholder is in the strip, so the next shot need not
    // wait for this page to be processed.
    setCaptureEnabled(true);
    playShutterSound();
}

void ScanFlow::countShot(const QString &taskId)
{
    if (!runActive())
        return;
    // The shot is counted when it is handed over, before its page exists. result() later takes the
    // id off again once an image comes, while error() takes it off and reports the picture as
    // lost.
    m_jobs.countedInRun(taskId);
    m_setup.strip->countPicture(true);
}

// ---- runs -----------------------------------------------------------------------------

void ScanFlow::showRunButtons(bool run)
{
    IBaseFrame *screen = m_setup.screen;
    for (int id : m_setup.hiddenInRuns)
        screen->getButton(id)->setVisible(!run);
    screen->getButton(m_setup.captureId)->setVisible(!run);
    screen->getButton(m_setup.stopId)->setVisible(run);
    screen->getButton(m_setup.pauseId)->setVisible(run);
    // Resume is hidden in both cases, because a run begins unpaused; runButton() swaps it with
    // pause.
    screen->getButton(m_setup.resumeId)->setVisible(false);
}

void ScanFlow::startRun(int type)
{
    const bool continuous = type == ScannerTypeContinuous;
    QList<int> settings;
    if (continuous) {
        if (!m_continuousSettingFrame)
            m_continuousSettingFrame = new IContinuousCameraSettingFrame(m_setup.app, m_setup.screen);
        const int removals = m_removals;
        settings = m_continuousSettingFrame->getSettings();
        // Both ends of the list are used below, so fewer than two settings are treated like a
        // cancelled dialog.
        if (m_continuousSettingFrame->result() != QDialog::Accepted || settings.size() < 2)
            return;
        // The camera went while the dialog was open: nothing to shoot with.
        if (removals != m_removals || !ICamera::instance()->isOpened())
            return;
    }
    showRunButtons(true);
    m_jobs.runStarted();
    setRunToolTips(m_setup.screen, m_setup.stopId, m_setup.pauseId, m_setup.resumeId, continuous);
    const bool started = continuous ? m_setup.strip->startContinuous(settings.first(), settings.last())
                                    : m_setup.strip->startAutoScan();
    if (!started) {
        // The run buttons are already showing, so a refused start goes through the stop path to
        // bring the normal ones back.
        runButton(m_setup.stopId);
        return;
    }
    showTitleBar(mainWindow(), continuous ? TitleBarContinuous : TitleBarAutoScan);
    showScreenToast(
        continuous ? translated(QT_TRANSLATE_NOOP("IScanner", "You are in continuous shooting mode"))
                   : translated(QT_TRANSLATE_NOOP("IScanner", "You have entered automatic scanning mode")));
}

bool ScanFlow::runButton(int id)
{
    IBaseFrame *screen = m_setup.screen;
    IViewImglist *strip = m_setup.strip;
    if (id == m_setup.pauseId) {
        screen->getButton(m_setup.pauseId)->hide();
        screen->getButton(m_setup.resumeId)->show();
        strip->pause();
    } else if (id == m_setup.resumeId) {
        screen->getButton(m_setup.pauseId)->show();
        screen->getButton(m_setup.resumeId)->hide();
        strip->resume();
    } else if (id == m_setup.stopId) {
        // Asked before stop(), while the strip still reports the run. A run that produced nothing
        // leaves no empty strip on screen.
        if ((strip->isContinuousShooting() || strip->isAutoScanning()) && strip->itemCount() == 0)
            strip->hide();
        showRunButtons(false);
        screen->getButton(m_setup.pauseId)->hide();
        // The tabs come back first: stopping may show the run's result.
        showTitleBar(mainWindow(), TitleBarTabs);
        strip->stop();
    } else {
        // Tells the caller that the id is not a run button and is still to be handled.
        return false;
    }
    return true;
}

// ---- results --------------------------------------------------------------------------

void ScanFlow::result(const QImage &image, const QString &path, const QImage &img, const QString &path2,
                      const QString &taskId)
{
    // A tagged result is this screen's when it gave out the id.
    if (!taskId.isEmpty() && !m_jobs.ownsTask(taskId))
        return;
    // The page has arrived, so its shot no longer waits and a later error for the same id cannot
    // report it as lost.
    if (!taskId.isEmpty() && !image.isNull())
        m_jobs.takeCounted(taskId);
    // The strip takes a result that has no id, has a placeholder, or belongs to a task with an
    // unsaved page. Anything else, such as a late result after leaving the screen, goes to the
    // workspace.
    const bool stripWaits = taskId.isEmpty() || m_jobs.hasPlaceholder(taskId) || m_jobs.isUnsaved(taskId);
    if (!isCurrent() || !stripWaits) {
        handResultToWorkspace(mainWindow(), image, path, img, path2);
        return;
    }
    if (taskId.isEmpty()) {
        // Shots with an id already played the sound in showPlaceholder(), so it is played here
        // only for those without one.
        playShutterSound();
        if (m_setup.scanMode() == ScannerModeCertificate)
            m_jobs.certificateAnswered(false);
    }
    if (!image.isNull() && m_setup.previewPages() && m_setup.scanMode() == ScannerModeDocument) {
        // The page now in the preview is saved before showImage() puts the new one in its place.
        // It comes back through sgSaveImage and enters the strip as a result without an id.
        keepPreviewedPage();
        if (!m_autoPreviewFrame) {
            m_autoPreviewFrame =
                new IAutoPreviewFrame(m_setup.app, autoPreviewArea(m_setup.board), m_setup.screen);
            // The lambda holds this, so the flow must stay alive as long as the preview can emit.
            QObject::connect(m_autoPreviewFrame, &IAutoPreviewFrame::sgSaveImage, m_setup.screen,
                             [this](const QImage &page, const QString &pagePath) {
                                 addScanResult(page, pagePath, QImage(), QString(), QString());
                             });
        }
        m_autoPreviewFrame->showImage(image, path);
        setCaptureEnabled(true);
    } else {
        addScanResult(image, path, img, path2, taskId);
    }
    if (g_cameraMachineType == kFlaggedModel)
        IAlgorithmApi::operateFinish(0);
}

void ScanFlow::keepPreviewedPage()
{
    if (m_autoPreviewFrame && m_autoPreviewFrame->isVisible())
        m_autoPreviewFrame->slSave();
}

void ScanFlow::addScanResult(const QImage &image, const QString &path, const QImage &img,
                             const QString &path2, const QString &taskId)
{
    // A page needs both an image and a path; with either missing it is handled as an empty result
    // below.
    if (!image.isNull() && !path.isEmpty()) {
        // A page of a task whose other page was not saved has no placeholder
        // left to take its place.
        if (taskId.isEmpty() || m_jobs.isUnsaved(taskId))
            m_setup.strip->addItem(image, path, img, path2);
        else
            m_setup.strip->updateTempItem(taskId, image, path, img, path2);
        setCaptureEnabled(true);
        // Only pages without an id are counted here. Tagged shots were counted in countShot(), and
        // counting them again would make one shot two.
        if (taskId.isEmpty() && runActive())
            m_setup.strip->countPicture(true);
        return;
    }
    if (taskId.isEmpty() && runActive())
        m_setup.strip->countPicture(false);
    if (m_setup.enableOnEmptyResult)
        setCaptureEnabled(true);
}

int ScanFlow::error(IImageTansformThread::ErrorCode code, const QString &taskId, int certificateSide)
{
    // Returns -1 when there is nothing to retake, which includes errors of other screens' tasks
    // and those that arrive after leaving.
    if (!isCurrent() || (!taskId.isEmpty() && !m_jobs.ownsTask(taskId)))
        return -1;
    // A shot the run counted when it was handed over brought no page.
    if (!taskId.isEmpty() && code != IImageTansformThread::CardFirstSide && m_jobs.takeCounted(taskId))
        m_setup.strip->pictureLost();
    // The first side of a card is an intermediate answer and not a failure, so no toast is shown
    // and, above, no picture is taken back from the count.
    if (code == IImageTansformThread::CardFirstSide) {
        if (runActive() && certificateSide == 1)
            m_setup.strip->countPicture(true);
    } else if (code == IImageTansformThread::NotSaved) {
        // The main window tells why; a run stops at the first page it cannot
        // save (a book job's too) instead of failing on at every interval.
        if (runActive())
            runButton(m_setup.stopId);
    } else {
        showScreenToast(
            code == IImageTansformThread::ProcessFailed
                ? translated(QT_TRANSLATE_NOOP("IScanner", "The scan failed..."))
                : translated(QT_TRANSLATE_NOOP("IScanner", "No image is generated after processing...")));
        // Shots with an id were settled by pictureLost() above, so only those without one are
        // reported as failed here.
        if (taskId.isEmpty() && runActive())
            m_setup.strip->countPicture(false);
    }
    int retake = -1;
    // The argument is true for every code but CardFirstSide; the answer, if any, is passed on to
    // the caller as the retake value.
    if (taskId.isEmpty() && m_setup.scanMode() == ScannerModeCertificate)
        retake = m_jobs.certificateAnswered(code != IImageTansformThread::CardFirstSide);
    if (!taskId.isEmpty() && m_jobs.hasPlaceholder(taskId)) {
        // A page that is not on disk is not in the strip; one that failed
        // to be made keeps its failed placeholder.
        if (code == IImageTansformThread::NotSaved) {
            m_setup.strip->removeTempItem(taskId);
            m_jobs.placeholderUnsaved(taskId);
        } else {
            m_setup.strip->updateTempItem(taskId, QImage(), QString());
        }
    }
    setCaptureEnabled(true);
    if (g_cameraMachineType == kFlaggedModel)
        IAlgorithmApi::operateFinish(1);
    return retake;
}

void ScanFlow::scheduleValue(int value)
{
    // Only the value 100 matters, and only once resultInfo() has created the continuous frame that
    // supplies the PDF path.
    if (g_currentMode != m_setup.pageType || value != 100 || !m_continuousFrame)
        return;
    IMainWindow *frame = mainWindow();
    IDocumentWorkspace *document = frame ? frame->documentWorkspace() : nullptr;
    const QString pdf = m_continuousFrame->pdfPath();
    // While the workspace's PDF dialog is visible the value is not taken as this screen's, and
    // without a path there is no file to add.
    if ((document && document->pdfDialogVisible()) || pdf.isEmpty())
        return;
    m_setup.strip->addFile(0, pdf);
    showScreenToast(translated(QT_TRANSLATE_NOOP("IScanner", "PDF file saved successfully!")));
}

void ScanFlow::resultInfo(int kind, const QString &text)
{
    if (g_currentMode != m_setup.pageType)
        return;
    // Kind 2 shows the text in the continuous frame, created at first use; kind 3 stops the run
    // and ignores the text. Other kinds do nothing.
    if (kind == 2) {
        if (!m_continuousFrame)
            m_continuousFrame = new IContinuousCameraFrame(m_setup.app, m_setup.screen);
        m_continuousFrame->showResult(text);
    } else if (kind == 3) {
        runButton(m_setup.stopId);
    }
}

// ---- leaving and unplugging --------------------------------------------------------------

bool ScanFlow::leave()
{
    IMainWindow *frame = mainWindow();
    // Checked before anything is changed, so a false return leaves the screen, its pages and the
    // camera as they were.
    if (!frame)
        return false;
    // The previewed page is saved first so that it can join the strip before the strip is handed
    // over; after that the strip is cleared.
    keepPreviewedPage();
    handStripToWorkspace(frame, m_setup.strip);
    // From here on a late result of this visit goes to the workspace.
    m_left = true;
    m_jobs.stripCleared();
    m_jobs.forgetCertificates();

    m_setup.board->setScannerItemMode(ScannerModeOriginal);
    m_setup.strip->clearItems(false);
    frame->imageThread()->requestStop();
    ICamera::instance()->closeCamera();
    m_jobs.endCameraCapture();
    setCaptureEnabled(true);
    // A run is stopped through its button path, which also restores the buttons and the title bar;
    // otherwise stopping the strip is enough.
    if (runActive())
        runButton(m_setup.stopId);
    else
        m_setup.strip->stop();
    return true;
}

bool ScanFlow::cameraRemoved(bool connected, const QString &devicePath)
{
    // Only the removal of the device in use matters. Device paths are compared without regard to
    // case, and an empty path never matches.
    if (connected || devicePath.isEmpty() ||
        devicePath.compare(currentDevicePath(), Qt::CaseInsensitive) != 0)
        return false;
    // Counted so that startRun(), possibly still waiting in its settings dialog, notices the
    // removal after that dialog is closed.
    ++m_removals;
    closeOpenDialogs(m_setup.screen);
    if (runActive()) {
        runButton(m_setup.stopId);
        // Leaves the stopped run a short time before the camera is closed.
        delayMSec(kRunStopSettleMs);
    }
    keepPreviewedPage();
    ICamera::instance()->closeCamera();
    m_jobs.endCameraCapture();
    return true;
}
