// Live view from the capture layer to the screen: a virtual camera streams
// 2592 x 1944 frames at 15 per second (the scanner camera's widest size)
// through the camera object to a maximised board. Prints the frames per
// second the board paints against the camera's rate, the latency from a
// frame's exposure to the end of the paint that shows it, the page faults
// and CPU time per frame, and how many frame buffers the camera made.
//
//   xvfb-run -s "-screen 0 1920x1080x24" build/bin/bench_liveview [seconds]
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <algorithm>
#include <deque>
#include <cstdio>
#include <vector>

#include "board/iboard.h"
#include "board/ipixmapitem.h"
#include "camera/directshow/idshowthread.h"
#include "capture/kvcapturehooks.h"
#include "customui/cameraboard.h"
#include "iglobals.h"

namespace {

const QSize kFrameSize(2592, 1944);
const double kCameraRate = 15.0;

struct Usage
{
    long minorFaults = 0;
    double cpuSeconds = 0;
};

Usage usage()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    Usage u;
    u.minorFaults = r.ru_minflt;
    u.cpuSeconds =
        r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
    return u;
}

// Paints of the board's viewport: which frame each one showed, and when it
// ended, against the time the frame was exposed.
class PaintWatch : public QObject
{
public:
    IBoard *board = nullptr;
    QMutex lock;
    // Frames handed over and not yet shown, oldest first: key, exposure time.
    std::deque<std::pair<qint64, double>> exposed;
    std::vector<double> latenciesMs;
    qint64 lastShown = 0;
    int painted = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != board->viewport() || event->type() != QEvent::Paint || inside)
            return false;
        inside = true;
        QCoreApplication::sendEvent(watched, event);
        inside = false;
        const double now = kvcap::sampleClock();
        auto *video = dynamic_cast<IPixmapItem *>(board->videoItem());
        const qint64 key = video ? video->image().cacheKey() : 0;
        if (key != 0 && key != lastShown) {
            lastShown = key;
            ++painted;
            QMutexLocker locker(&lock);
            const auto it =
                std::find_if(exposed.begin(), exposed.end(),
                             [key](const std::pair<qint64, double> &e) { return e.first == key; });
            if (it != exposed.end()) {
                latenciesMs.push_back((now - it->second) * 1000.0);
                // Frames before it were never shown: the board skipped them.
                exposed.erase(exposed.begin(), it + 1);
            }
        }
        return true;
    }

private:
    bool inside = false;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("KV_VIRTUAL_CAMERA", "none");
    QApplication app(argc, argv);
    g_scale = 1.0;
    const int seconds = argc > 1 ? std::max(3, atoi(argv[1])) : 20;

    kvcap::VirtualDeviceConfig config = kvcap::defaultScannerCamera();
    config.mjpgSizes = {{kFrameSize.width(), kFrameSize.height()}};
    config.yuy2Sizes.clear();
    config.stillPin = false;
    config.frameRate = kCameraRate;
    config.scene = kvcap::SceneKind::Document;
    const std::wstring device = kvcap::attachDevice(config);

    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    IBoard *board = createCameraBoard(&host, IBoard::BoardKindVisualizer, 1);
    layout->addWidget(board);
    host.setGeometry(QGuiApplication::primaryScreen()->geometry());
    host.showFullScreen();
    QCoreApplication::processEvents();

    PaintWatch watch;
    watch.board = board;
    board->viewport()->installEventFilter(&watch);

    auto *camera = new IDShowThread;
    // The streaming thread's hand-over: when each frame was exposed.
    QObject::connect(
        camera, &IDShowThread::sgCallback, camera,
        [&watch](double time, QImage frame) {
            QMutexLocker locker(&watch.lock);
            watch.exposed.emplace_back(frame.cacheKey(), time);
        },
        Qt::DirectConnection);
    int previews = 0;
    QObject::connect(camera, &IAbstractCamera::sgPreviewImage, board, [&](QImage frame) {
        ++previews;
        board->setVideoFrame(frame);
    });
    bool opened = false;
    QObject::connect(camera, &IAbstractCamera::sgResult, &app,
                     [&](IResult r) { opened = r == IResult::OpenSuccess; });
    qRegisterMetaType<IResult>("IResult");
    camera->init(QString::fromStdWString(device), false);
    QElapsedTimer wait;
    wait.start();
    while (!opened && wait.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!opened) {
        std::fprintf(stderr, "the virtual camera did not open\n");
        return 1;
    }
    // Past the first frames (the scene's first render, the buffers' first use).
    wait.restart();
    while (wait.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    const int deliveredBefore = kvcap::framesDelivered(device);
    const int previewsBefore = previews;
    const int paintedBefore = watch.painted;
    const int buffersBefore = camera->frameAllocations();
    {
        QMutexLocker locker(&watch.lock);
        watch.latenciesMs.clear();
    }
    const Usage start = usage();
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double elapsed = run.nsecsElapsed() / 1e9;
    const Usage end = usage();

    const int delivered = kvcap::framesDelivered(device) - deliveredBefore;
    const int shown = previews - previewsBefore;
    const int painted = watch.painted - paintedBefore;
    std::vector<double> l;
    {
        QMutexLocker locker(&watch.lock);
        l = watch.latenciesMs;
    }
    std::sort(l.begin(), l.end());
    const double median = l.empty() ? 0 : l[l.size() / 2];
    const double p95 = l.empty() ? 0 : l[std::min(l.size() - 1, size_t(l.size() * 0.95))];

    std::printf("live view %dx%d, camera at %.0f frames/s (a frame every %.1f ms), %d s\n",
                kFrameSize.width(), kFrameSize.height(), kCameraRate, 1000.0 / kCameraRate, seconds);
    std::printf("  camera delivered   %6.1f frames/s\n", delivered / elapsed);
    std::printf("  camera processed   %6.1f frames/s\n", shown / elapsed);
    std::printf("  board painted      %6.1f frames/s (%.0f %% of the camera's rate)\n", painted / elapsed,
                100.0 * painted / elapsed / kCameraRate);
    std::printf("  exposure to screen median %6.1f ms, p95 %6.1f ms (%.2f and %.2f frame periods)\n", median,
                p95, median * kCameraRate / 1000.0, p95 * kCameraRate / 1000.0);
    std::printf("  page faults        %6.0f /s, %6.1f per frame\n",
                (end.minorFaults - start.minorFaults) / elapsed,
                double(end.minorFaults - start.minorFaults) / std::max(1, delivered));
    std::printf("  CPU                %6.1f ms per frame (all threads)\n",
                (end.cpuSeconds - start.cpuSeconds) * 1000.0 / std::max(1, delivered));
    std::printf("  frame buffers made %d while measuring, %d in all\n",
                camera->frameAllocations() - buffersBefore, camera->frameAllocations());
    std::fflush(stdout);

    camera->stop();
    delete camera;
    board->viewport()->removeEventFilter(&watch);
    destroyCameraBoard(board);
    return 0;
}
