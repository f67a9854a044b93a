/*
 * Runs four capture modes, screen recording, time-lapse, continuous shots and auto scan, from one
 * panel and a timer that ticks once a second. The start methods go through begin, which resets the
 * counters. In the interval modes onTick asks the current screen for a picture when the interval
 * is over, and countPicture, called with the result, begins the next round. Results leave through
 * sgResultInfo; that of a screen recording comes after stop, when the recorder reports its file,
 * so m_recordingPath outlives the stop.
 */
#include "customui/utils/itimerwidget.h"

#include "board/iboard.h"
#include "camera/icamera.h"
#include "customui/utils/icapturescreen.h"
#include "customui/utils/iimglistitem.h"
#include "ffmpeg/iffmpegapi.h"
#include "iapplication.h"
#include "iglobals.h"
#include "customui/utils/imainwindow.h"
#include "service/iconfigureservice.h"
#include "widgets/imsgbox.h"
#include "widgets/itimemsgbox.h"

#include <QLabel>
#include <QMutexLocker>
#include <QProgressBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The time-lapse video's frame rate.
constexpr int TimelapseFrameRate = 30;
// No picture limit in these modes.
constexpr int OpenEnded = 999;

// With g_scale 1, a window of 1000x700 at the origin gives an area at 65, 40 of 870x660; the
// bottom edge stays.
QRect recordingArea(const QWidget *window)
{
    // The window without its frame at the sides and its title bar.
    return window->geometry().adjusted(int(65 * g_scale), int(40 * g_scale), -int(65 * g_scale), 0);
}

} // namespace

ITimerWidget::ITimerWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    initUI();
    // Idle until a mode starts.
    hide();
    IFFmpegApi *recorder = IFFmpegApi::instance();
    connect(recorder, &IFFmpegApi::sgRecordVideo, this, &ITimerWidget::onRecordVideo);
    connect(recorder, &IFFmpegApi::recordMessage, this, &ITimerWidget::onRecordMessage);
    connect(recorder, &IFFmpegApi::sgCameraVideoFailed, this, &ITimerWidget::onCameraVideoFailed);
}

void ITimerWidget::initUI()
{
    setRoundColor(QColor(0, 5, 22, 178));
    setRadius(8 * g_scale);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(itemSize());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(2 * g_scale), int(15 * g_scale), int(2 * g_scale), int(25 * g_scale));
    m_bigLabel = createFontLabel("00:05", Qt::white, getNormalFont(22), this);
    m_statusLabel = createFontLabel(tr("Recording..."), Qt::white, getNormalFont(10), this);
    m_progress = createProgressBar(Qt::Horizontal, 4, Qt::white, Qt::black, this);
    m_progress->setRange(0, 0);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_bigLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_statusLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_progress);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ITimerWidget::onTick);
}

// 75 seconds give "01:15", and from 3600 on the hours are added: "01:00:00".
QString ITimerWidget::elapsedText(int seconds)
{
    const QTime time = QTime(0, 0).addSecs(seconds);
    return time.toString(seconds < 3600 ? "mm:ss" : "hh:mm:ss");
}

// Without an application or main window, the window that contains the panel serves instead.
QWidget *ITimerWidget::mainWindow() const
{
    if (IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr)
        return frame->widget();
    return window();
}

void ITimerWidget::begin(int mode, int pictureLimit, int tickLimit, const QString &bigText, int bigSize,
                         const QString &status)
{
    m_mode = mode;
    m_pictureLimit = pictureLimit;
    m_tickLimit = tickLimit;
    m_pictureCount = 0;
    m_tickCount = 0;
    m_bigLabel->setText(bigText);
    m_bigLabel->setFont(getNormalFont(bigSize));
    m_status = status;
    m_statusLabel->setText(status);
    // A tickLimit of 0 gives the range 0 to 0, which QProgressBar shows as a busy bar. Recording
    // and auto scan use it, as they have no interval to fill.
    m_progress->setRange(0, tickLimit);
    m_progress->setValue(0);
    // countPicture, pause and resume do nothing until this is set.
    m_active = true;
    show();
    m_timer->start();
}

bool ITimerWidget::startRecording()
{
    IFFmpegApi *recorder = IFFmpegApi::instance();
    if (!recorder->startScreenRecord(IConfigureService::instance()->getVideoPath(),
                                     recordingArea(mainWindow()))) {
        // A video folder that takes no file: the main window's failure box
        // has said which and why.
        if (recorder->startFailureTold())
            return false;
        // The recorder's own reason goes into a message box; the general message below appears in
        // either case.
        if (!recorder->startError().isEmpty())
            IMsgBox::showMessage(recorder->startError(), 4, g_appTitle, mainWindow());
        ITimeMsgBox::instance()->showMessage(tr("Screen recording failed to initialize, please check..."),
                                             1000, -1000, -1000);
        return false;
    }
    // Kept to recognise this recording when the recorder reports a finished file.
    m_recordingPath = recorder->screenVideoPath();
    begin(Recording, m_pictureLimit, 0, "00:00", 22, tr("Recording..."));
    return true;
}

bool ITimerWidget::startTimelapse(int interval)
{
    QSize size;
    {
        QMutexLocker lock(&g_currentResolutionLock);
        size = g_currentResolution.size;
    }
    ICaptureScreen *visualizer = m_app ? m_app->captureScreen(PageVisualizer) : nullptr;
    const int rotation = visualizer ? visualizer->board()->rotation() : 0;
    // A quarter turn swaps the sides: at 90 or 270 degrees 1920x1080 becomes 1080x1920, while 180
    // leaves it alone.
    if (rotation % 180 != 0)
        size.transpose();
    const bool started = IFFmpegApi::instance()->startCameraVideo(
        IConfigureService::instance()->getVideoPath(), size, TimelapseFrameRate);
    if (!started)
        return false;
    m_timelapsePath = IFFmpegApi::instance()->cameraVideoPath();
    m_paused = false;
    // begin runs after the video has started, so a failed start leaves the panel as it was. The
    // interval is in ticks, that is, seconds.
    begin(Timelapse, OpenEnded, interval, tr("Frame(%1)").arg(0), 14, tr("Timelapse..."));
    return true;
}

// count is the number of pictures to take, interval the seconds before each one.
bool ITimerWidget::startContinuous(int count, int interval)
{
    m_paused = false;
    begin(Continuous, count, interval, tr("Thumbnail(%1)").arg(0), 14, tr("Continuous..."));
    return true;
}

bool ITimerWidget::startAutoScan()
{
    m_paused = false;
    begin(AutoScan, OpenEnded, 0, tr("Thumbnail(%1)").arg(0), 14, tr("Auto Scan..."));
    // Set after begin, because countPicture ignores results until the mode is active.
    ICamera::instance()->setAutoScannerFlag(true);
    return true;
}

void ITimerWidget::onTick()
{
    switch (m_mode) {
    case Recording:
        ++m_tickCount;
        m_bigLabel->setText(elapsedText(m_tickCount));
        break;
    case Timelapse:
    case Continuous:
        ++m_tickCount;
        // The count may run past the interval while a capture is pending, so the bar is capped.
        // The equality test below asks once per round: with a limit of 5, tick 6 does not ask
        // again.
        m_progress->setValue(qMin(m_tickCount, m_progress->maximum()));
        // The ticks go on counting until the picture is counted.
        if (m_tickLimit > 0 && m_tickCount == m_tickLimit)
            captureOnCurrentScreen();
        break;
    // Auto scan has nothing to do per tick, but its timer must still run, since stop takes an idle
    // timer without a pause to mean that no mode is on.
    default:
        break;
    }
}

void ITimerWidget::captureOnCurrentScreen()
{
    if (ICaptureScreen *screen = m_app ? m_app->currentCaptureScreen() : nullptr)
        screen->doCaptureImage(true);
}

void ITimerWidget::countPicture(bool success)
{
    // A result that arrives after the stop must not start the timer again.
    if (!m_active)
        return;
    // A failed capture is not counted but still starts the next round, so a series of 3 goes on
    // until it has 3 pictures.
    if (success) {
        ++m_pictureCount;
        m_bigLabel->setText(
            (m_mode == Timelapse ? tr("Frame(%1)") : tr("Thumbnail(%1)")).arg(m_pictureCount));
    }
    // At the limit no new round starts. The report goes out at the exact count, so a late extra
    // picture does not repeat it.
    if (m_mode == Continuous && m_pictureCount >= m_pictureLimit) {
        // The screen answers the report by stopping the mode.
        if (success && m_pictureCount == m_pictureLimit)
            emit sgResultInfo(3, QString());
        return;
    }
    // The scanner flag is set again after each result, which readies the next scan; during a pause
    // it is left for resume.
    if (m_mode == AutoScan && !m_paused)
        ICamera::instance()->setAutoScannerFlag(true);
    // The next interval is measured from the result, not from the request, so a slow capture does
    // not shorten it.
    m_tickCount = 0;
    m_progress->setValue(0);
    if (!m_paused)
        m_timer->start();
}

void ITimerWidget::stop()
{
    // Makes a second stop harmless. A paused mode has an idle timer too, hence the test of
    // m_paused.
    if (!m_timer->isActive() && !m_paused)
        return;
    m_timer->stop();
    m_progress->setRange(0, 100);
    m_paused = false;
    // The state is cleared before the signals below, so a receiver that calls stop again returns
    // at the top.
    m_active = false;
    hide();
    switch (m_mode) {
    case Recording:
        // The result follows once the recorder has written the file.
        IFFmpegApi::instance()->stopScreenRecord();
        break;
    case Timelapse: {
        int seconds = 0;
        // No length is shown for a video that was not written.
        if (IFFmpegApi::instance()->stopCameraVideo(&seconds).isEmpty())
            emit sgResultInfo(TimelapseNotWritten, m_timelapsePath);
        else
            emit sgResultInfo(1, elapsedText(seconds));
        // Cleared after the emit above, which may still pass it on.
        m_timelapsePath.clear();
        break;
    }
    case Continuous:
        // A series stopped before its first picture reports nothing.
        if (m_pictureCount > 0)
            emit sgResultInfo(ContinuousStopped, QString::number(m_pictureCount));
        break;
    case AutoScan:
        ICamera::instance()->setAutoScannerFlag(false);
        break;
    default:
        break;
    }
}

// m_active stays set, so a capture already under way is still counted; countPicture then leaves
// the timer stopped.
void ITimerWidget::pause()
{
    if (!m_active)
        return;
    m_paused = true;
    m_timer->stop();
    // Replaces the busy range 0 to 0, which would keep moving during the pause.
    m_progress->setRange(0, 100);
    m_statusLabel->setText(tr("Paused"));
    if (m_mode == Recording)
        IFFmpegApi::instance()->pauseScreenRecord(true);
    else if (m_mode == AutoScan)
        ICamera::instance()->setAutoScannerFlag(false);
}

void ITimerWidget::resume()
{
    if (!m_active)
        return;
    m_paused = false;
    // m_tickCount is kept, so an interval of 10 paused at 4 needs 6 more ticks, and a recording's
    // time leaves out the pause.
    m_timer->start();
    m_progress->setRange(0, m_tickLimit);
    m_statusLabel->setText(m_status);
    if (m_mode == Recording)
        IFFmpegApi::instance()->pauseScreenRecord(false);
    else if (m_mode == AutoScan)
        ICamera::instance()->setAutoScannerFlag(true);
}

void ITimerWidget::onRecordVideo(const QString &path)
{
    // Every panel hears the recorder; only the one that started this
    // recording reports it.
    if (m_recordingPath.isEmpty() || path != m_recordingPath)
        return;
    m_recordingPath.clear();
    // The count is still that of the stopped recording, because stop leaves it alone and begin is
    // what resets it.
    emit sgResultInfo(0, elapsedText(m_tickCount));
}

// Tells the user but does not end the recording; panels with no recording of their own stay
// silent.
void ITimerWidget::onRecordMessage(int)
{
    if (m_recordingPath.isEmpty())
        return;
    ITimeMsgBox::instance()->showMessage(tr("Screen recording is abnormal..."), 1000, -1000, -1000);
}

void ITimerWidget::onCameraVideoFailed(const QString &path)
{
    // The time-lapse ends as Stop ends it: no more pictures are taken for a
    // video that cannot be written.
    if (m_active && m_mode == Timelapse && path == m_timelapsePath)
        stop();
}
