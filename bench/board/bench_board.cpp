// Frame-to-screen timing of the live view board: 1920 x 1080 frames in the
// capture thread's format (ARGB32) at 30 per second on a maximised board.
// Prints, per scenario, the median and 95th percentile from setVideoFrame to
// the end of the paint, the painted frames per second and the share of the
// GUI thread spent in hand-over and painting.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "board/iboard.h"
#include "board/ipixmapitem.h"
#include "board/islide.h"
#include "board/item/itextelement.h"
#include "board/item/linetopolygon.h"
#include "board/model/ideviceeventargs.h"
#include "board/model/imodemanager.h"
#include "board/model/ipatherasemode.h"
#include "board/model/ipencilpathmode.h"
#include "board/path/ipencilpathelement.h"
#include "customui/cameraboard.h"
#include "iglobals.h"
#include "support/pageframes.h"
#include "service/iconfigureservice.h"

namespace {

// With kFrameIntervalMs, one scenario hands over frames for about 240 x 33 ms = 7.9 s.
const int kFrames = 240;
const int kFrameIntervalMs = 33;

struct Figures
{
    double median = 0;
    double p95 = 0;
    double fps = 0;
    double busy = 0;
};

// Times the viewport's paints from an event filter. The filter and the timer in run() both work on
// the GUI thread, so they share these fields without a lock. The board must be set before the
// filter is installed, because the filter reads it on each event.
class Runner : public QObject
{
public:
    IBoard *board = nullptr;
    QElapsedTimer clock;
    qint64 busyNs = 0;
    std::vector<double> latencies;
    // Clock reading of the oldest hand-over that no paint has followed yet, or -1 when none is
    // waiting.
    qint64 pendingSince = -1;
    int painted = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The sendEvent below passes through this filter again. The inside flag lets that second
        // pass through to the viewport; without it the filter would call itself without end.
        if (watched != board->viewport() || event->type() != QEvent::Paint || inside)
            return false;
        // Paint now, inside the filter, to time the whole paint.
        inside = true;
        const qint64 start = clock.nsecsElapsed();
        QCoreApplication::sendEvent(watched, event);
        const qint64 end = clock.nsecsElapsed();
        inside = false;
        busyNs += end - start;
        // A paint with no frame waiting still adds to the busy time, but gives no latency and does
        // not count as a painted frame.
        if (pendingSince >= 0) {
            latencies.push_back((end - pendingSince) / 1e6);
            pendingSince = -1;
            ++painted;
        }
        // The viewport has already handled the event, so it stops here; returning false would
        // paint a second time.
        return true;
    }

private:
    bool inside = false;
};

// Runs one scenario on a board of its own. The setup callback works on a board that already has a
// frame, and its cost stays out of the figures because the filter and the clock start after it.
Figures run(const char *name, const std::function<void(IBoard *)> &setup)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    IBoard *board = createCameraBoard(&host, IBoard::BoardKindVisualizer, 1);
    layout->addWidget(board);
    host.setGeometry(QGuiApplication::primaryScreen()->geometry());
    host.showFullScreen();
    QCoreApplication::processEvents();
    // Both pictures are made before the clock starts, so the timed hand-over does not include
    // drawing them.
    const QImage frames[2] = {benchPageFrame(0), benchPageFrame(1)};
    board->setVideoFrame(frames[0]);
    setup(board);
    QCoreApplication::processEvents();

    Runner runner;
    runner.board = board;
    board->viewport()->installEventFilter(&runner);
    runner.clock.start();
    int sent = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The tick after the last frame stops the timer and leaves 200 ms for the last paint. That
        // time counts in the seconds below: about 241 x 33 + 200 = 8153 ms, so even 240 painted
        // frames print as roughly 29.4 per second.
        if (sent == kFrames) {
            timer.stop();
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
            return;
        }
        const qint64 start = runner.clock.nsecsElapsed();
        // Keeps the oldest waiting time when frames pile up. With hand-overs at 33 and 66 ms and a
        // paint that ends at 80 ms, the latency is 47 ms and one frame counts as painted.
        if (runner.pendingSince < 0)
            runner.pendingSince = start;
        board->setVideoFrame(frames[sent % 2]);
        runner.busyNs += runner.clock.nsecsElapsed() - start;
        ++sent;
    });
    timer.start(kFrameIntervalMs);
    loop.exec();
    const double seconds = runner.clock.nsecsElapsed() / 1e9;

    Figures f;
    std::vector<double> l = runner.latencies;
    std::sort(l.begin(), l.end());
    // Without a single painted frame the figures stay 0. For 240 samples the median is the sorted
    // entry at index 120 and the 95th percentile the one at index 228.
    if (!l.empty()) {
        f.median = l[l.size() / 2];
        f.p95 = l[std::min(l.size() - 1, size_t(l.size() * 0.95))];
    }
    f.fps = runner.painted / seconds;
    f.busy = runner.busyNs / 1e9 / seconds;
    std::printf("%-28s median %6.2f ms  p95 %6.2f ms  %5.1f frames/s  GUI busy %4.1f %%\n", name, f.median,
                f.p95, f.fps, f.busy * 100);
    std::fflush(stdout);
    // The filter goes before the runner leaves scope, and the board is destroyed while host still
    // exists, because host would otherwise delete it as a child widget.
    board->viewport()->removeEventFilter(&runner);
    destroyCameraBoard(board);
    return f;
}

// A stroke element as the pen leaves it, with its region.
IPencilPathElement *strokeAt(double y, int points)
{
    QVector<QPointF> track;
    QRegion region;
    // The points spread over 1600 pixels whatever their number: 200 points lie 8 pixels apart,
    // from x = 100 to 1692, with y switching between 0 and 6 below the start. The region is the
    // union of one polygon per segment, so the first point adds none.
    for (int i = 0; i < points; ++i) {
        track << QPointF(100 + i * 1600.0 / points, y + (i % 2) * 6);
        if (i > 0)
            region += QRegion(lineToPolygon(QLineF(track[i - 1], track[i]), 15).toPolygon(), Qt::OddEvenFill);
    }
    auto *e = new IPencilPathElement(nullptr);
    e->setWidth(5);
    e->setColor(Qt::red);
    e->setRegion(region);
    e->setStrokePoints(track);
    return e;
}

// Calls the pen mode directly with made-up mouse events. The event loop does not run between the
// moves, so paints that are only queued stay out of the segment times.
void penCosts()
{
    for (const int points : {100, 1000, 5000}) {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        IBoard *board = createCameraBoard(&host, IBoard::BoardKindVisualizer, 5);
        layout->addWidget(board);
        host.setGeometry(QGuiApplication::primaryScreen()->geometry());
        host.showFullScreen();
        QCoreApplication::processEvents();
        IPencilPathMode *pen = board->modeManager()->pencilPathMode();
        auto event = [](QEvent::Type type, QPointF p) {
            QMouseEvent e(type, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            return std::make_unique<IDeviceEventArgs>(p, &e, IDeviceEventArgs::MouseDeviceId);
        };
        // A zigzag across the board, one point every few pixels.
        auto at = [points](int i) {
            // The path has the same shape for each point count, within x 100 to 1800 and y 300 to
            // 700. Only the spacing changes: 17 pixels in x for 100 points, 0.34 for 5000.
            const double t = double(i) / points;
            return QPointF(100 + 1700 * t, 300 + 400 * std::abs(std::sin(t * 20)));
        };
        QElapsedTimer clock;
        pen->deviceDown(event(QEvent::MouseButtonPress, at(0)).get());
        std::vector<double> segments;
        // The first point went to the press and the last is kept for the release, so 100 points
        // give 98 timed moves.
        for (int i = 1; i < points - 1; ++i) {
            auto e = event(QEvent::MouseMove, at(i));
            // Started after the event is built, so that only deviceMove is timed.
            clock.start();
            pen->deviceMove(e.get());
            segments.push_back(clock.nsecsElapsed() / 1e3);
        }
        clock.start();
        pen->deviceUp(event(QEvent::MouseButtonRelease, at(points - 1)).get());
        const double commit = clock.nsecsElapsed() / 1e6;
        // Comparing the two ends shows whether a segment gets dearer as the stroke grows. With 100
        // points there are just 98 segments, so both sums cover the same ones and the two averages
        // agree.
        const size_t tail = std::min<size_t>(100, segments.size());
        double first = 0;
        double last = 0;
        for (size_t i = 0; i < tail; ++i) {
            first += segments[i];
            last += segments[segments.size() - 1 - i];
        }
        std::printf(
            "pen stroke of %4d points: segment %6.1f us first 100, %6.1f us last 100; commit %6.2f ms\n",
            points, first / tail, last / tail, commit);
        std::fflush(stdout);
        destroyCameraBoard(board);
    }
}

void eraserStep()
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    IBoard *board = createCameraBoard(&host, IBoard::BoardKindVisualizer, 3);
    layout->addWidget(board);
    host.setGeometry(QGuiApplication::primaryScreen()->geometry());
    host.showFullScreen();
    QCoreApplication::processEvents();
    // The strokes start at y = 20 and lie 5 pixels apart, the last at 1015, so together they fill
    // most of the height that the eraser crosses.
    for (int i = 0; i < 200; ++i)
        board->currentSlide()->addElement(strokeAt(20 + i * 5, 200), true);
    IPathEraseMode *eraser = board->modeManager()->pathEraseMode();
    std::vector<double> steps;
    QElapsedTimer clock;
    for (int i = 0; i < 20; ++i) {
        // Each step moves 60 pixels to the right, from x = 200 to 1340, so that no step repeats
        // the column of an earlier one.
        const QPointF from(200 + i * 60, 0);
        // One step from the top to the bottom of the strokes.
        clock.start();
        // Both calls are inside the timed span. The second ends at y = 1060, below the lowest
        // stroke point at 1021.
        eraser->eraseTo(from, 100);
        eraser->eraseTo(QPointF(from.x(), 1060), 100);
        steps.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(steps.begin(), steps.end());
    std::printf("eraser step over 200 strokes: median %6.2f ms, max %6.2f ms\n", steps[steps.size() / 2],
                steps.back());
    std::fflush(stdout);
    destroyCameraBoard(board);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Set before the first board is created.
    g_scale = 1.0;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::printf("board %dx%d, %d frames of 1920x1080 ARGB32 every %d ms\n", screen.width(), screen.height(),
                kFrames, kFrameIntervalMs);

    run("plain", [](IBoard *) {});
    run("image angle 90", [](IBoard *b) { b->rotateImage(90); });
    run("watermark", [](IBoard *) {
        // These settings are globals, so they outlive this scenario's board. They are all written
        // before updateWatermark is called.
        g_watermarkEnable = true;
        g_watermarkContent = "Kestavon";
        g_watermarkDateEnable = true;
        g_watermarkContentPos = 2;
        g_watermarkFontName = "Liberation Sans";
        g_watermarkFontPoint = 48;
        g_watermarkFontColor = "#ffffff";
        g_watermarkContentTransparent = 80;
        IConfigureService::instance()->updateWatermark(false);
    });
    // Cleared before the next board is made, so that the later scenarios do not start with the
    // watermark flag set.
    g_watermarkEnable = false;
    run("zoom 2.5", [](IBoard *b) { b->zoom(2.5, true); });
    run("100 text elements", [](IBoard *b) {
        // Lays the notes out in ten columns and ten rows: note 37 is in column 7, row 3, at x =
        // 1300 and y = 340.
        for (int i = 0; i < 100; ++i) {
            auto *text = new ITextElement(QString("note %1").arg(i));
            text->setPos(40 + (i % 10) * 180, 40 + (i / 10) * 100);
            text->setDefaultTextColor(Qt::yellow);
            b->currentSlide()->addElement(text, true);
        }
    });
    run("100 pen strokes", [](IBoard *b) {
        for (int i = 0; i < 100; ++i)
            b->currentSlide()->addElement(strokeAt(40 + i * 10, 200), true);
    });
    penCosts();
    eraserStep();
    return 0;
}
