// Frame-to-screen timing of the live view board: 1920 x 1080 frames in the
// capture thread's format (ARGB32) at 30 per second on a maximised board.
// Prints, per scenario, the median and 95th percentile from setVideoFrame to
// the end of the paint, the painted frames per second and the share of the
// GUI thread spent in hand-over and painting.
#include <QApplication>
#include <QElapsedTimer>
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
#include "customui/cameraboard.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"

namespace {

const int kFrames = 240;
const int kFrameIntervalMs = 33;

// A frame with detail everywhere, like a page under the camera.
QImage makeFrame(int seed)
{
    QImage frame(1920, 1080, QImage::Format_ARGB32);
    frame.fill(QColor(60 + seed * 20, 60, 70));
    QPainter p(&frame);
    p.setPen(Qt::white);
    p.setFont(QFont("Liberation Sans", 14));
    for (int y = 0; y < 1080; y += 24)
        p.drawText(10 + seed * 3, y, QString("Line %1 of a page under the camera, frame %2 ").arg(y).arg(seed).repeated(4));
    p.end();
    return frame;
}

struct Figures
{
    double median = 0;
    double p95 = 0;
    double fps = 0;
    double busy = 0;
};

class Runner : public QObject
{
public:
    IBoard *board = nullptr;
    QElapsedTimer clock;
    qint64 busyNs = 0;
    std::vector<double> latencies;
    qint64 pendingSince = -1;
    int painted = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != board->viewport() || event->type() != QEvent::Paint || inside)
            return false;
        // Paint now, inside the filter, to time the whole paint.
        inside = true;
        const qint64 start = clock.nsecsElapsed();
        QCoreApplication::sendEvent(watched, event);
        const qint64 end = clock.nsecsElapsed();
        inside = false;
        busyNs += end - start;
        if (pendingSince >= 0) {
            latencies.push_back((end - pendingSince) / 1e6);
            pendingSince = -1;
            ++painted;
        }
        return true;
    }

private:
    bool inside = false;
};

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
    const QImage frames[2] = {makeFrame(0), makeFrame(1)};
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
        if (sent == kFrames) {
            timer.stop();
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
            return;
        }
        const qint64 start = runner.clock.nsecsElapsed();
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
    if (!l.empty()) {
        f.median = l[l.size() / 2];
        f.p95 = l[std::min(l.size() - 1, size_t(l.size() * 0.95))];
    }
    f.fps = runner.painted / seconds;
    f.busy = runner.busyNs / 1e9 / seconds;
    std::printf("%-28s median %6.2f ms  p95 %6.2f ms  %5.1f frames/s  GUI busy %4.1f %%\n", name, f.median, f.p95,
                f.fps, f.busy * 100);
    std::fflush(stdout);
    board->viewport()->removeEventFilter(&runner);
    destroyCameraBoard(board);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_scale = 1.0;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::printf("board %dx%d, %d frames of 1920x1080 ARGB32 every %d ms\n", screen.width(), screen.height(), kFrames,
                kFrameIntervalMs);

    run("plain", [](IBoard *) {});
    run("image angle 90", [](IBoard *b) { b->rotateImage(90); });
    run("watermark", [](IBoard *) {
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
    g_watermarkEnable = false;
    run("zoom 2.5", [](IBoard *b) { b->zoom(2.5, true); });
    run("100 text elements", [](IBoard *b) {
        for (int i = 0; i < 100; ++i) {
            auto *text = new ITextElement(QString("note %1").arg(i));
            text->setPos(40 + (i % 10) * 180, 40 + (i / 10) * 100);
            text->setDefaultTextColor(Qt::yellow);
            b->currentSlide()->addElement(text, true);
        }
    });
    return 0;
}
