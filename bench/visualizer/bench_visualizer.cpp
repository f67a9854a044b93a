// Feeds 1920 x 1080 frames (the capture thread's ARGB32) through the
// visualizer's preview slot while the area preview crops every frame and the
// reading aid's loupe follows the cursor, on a screen as large as the
// display. Prints the median and 95th percentile of the slot's time per frame
// and of the slot plus the board's paint, and the frames per second.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "board/iboard.h"
#include "customui/visualizer/ireadassistframe.h"
#include "customui/visualizer/iselectpreviewwidget.h"
#include "customui/visualizer/ivisualizer.h"
#include "iglobals.h"
#include "support/pageframes.h"
#include "service/iconfigureservice.h"

namespace {

const int kFrames = 240;

void mouse(QWidget *w, QEvent::Type type, QPoint pos)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[size_t(p * (values.size() - 1))];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    IConfigureService::instance()->readConfigure();
    {
        QMutexLocker lock(&g_currentResolutionLock);
        g_currentResolution.size = QSize(1920, 1080);
    }
    g_currentMode = PageVisualizer;

    IVisualizer screen(PageVisualizer, nullptr, nullptr);
    screen.resize(QGuiApplication::primaryScreen()->size());
    screen.show();
    QCoreApplication::processEvents();
    const QImage frames[2] = {benchPageFrame(0), benchPageFrame(1)};
    screen.slPreviewImage(frames[0]);
    QCoreApplication::processEvents();

    // The area preview over the picture, a box of half its size drawn.
    IBoard *board = screen.board();
    const QRect video = board->videoScreenRect().toRect();
    ISelectPreviewWidget *preview = screen.selectPreview();
    preview->setGeometry(QRect(screen.mapFromGlobal(video.topLeft()), video.size()));
    preview->showSelection(true);
    mouse(preview, QEvent::MouseButtonPress, QPoint(video.width() / 4, video.height() / 4));
    mouse(preview, QEvent::MouseMove, QPoint(video.width() * 3 / 4, video.height() * 3 / 4));
    mouse(preview, QEvent::MouseButtonRelease, QPoint(video.width() * 3 / 4, video.height() * 3 / 4));
    // The reading line with its loupe, the cursor over the picture.
    IReadAssistFrame *aid = screen.readAssist();
    aid->showFrame(true);
    QCursor::setPos(video.center());
    // Through the test library, which keeps the application's button state:
    // the aid reads the buttons from there.
    QTest::mousePress(aid, Qt::LeftButton, Qt::NoModifier, aid->mapFromGlobal(video.center()));
    QCoreApplication::processEvents();
    if (!preview->isPreviewing() || !aid->isLoupeVisible()) {
        std::fprintf(stderr, "area preview or loupe not on\n");
        return 1;
    }

    std::vector<double> slot, total;
    QElapsedTimer clock;
    QElapsedTimer run;
    run.start();
    for (int i = 0; i < kFrames; ++i) {
        clock.start();
        screen.slPreviewImage(frames[i % 2]);
        slot.push_back(clock.nsecsElapsed() / 1e6);
        board->viewport()->repaint();
        total.push_back(clock.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    const double seconds = run.nsecsElapsed() / 1e9;
    std::printf("preview slot (crop, board hand-over, loupe): median %.2f ms, p95 %.2f ms\n",
                percentile(slot, 0.5), percentile(slot, 0.95));
    std::printf("slot and board paint: median %.2f ms, p95 %.2f ms; %.1f frames/s\n", percentile(total, 0.5),
                percentile(total, 0.95), kFrames / seconds);
    return 0;
}
