// Smooth scaling of a picture on the calling thread (smoothScaled) against
// Qt's own QImage::scaled in one run: Qt on one thread (its pool held to one
// thread, which works through the parts in turn while the caller waits) and
// Qt on its whole pool.
// Cases: a 12-megapixel photo into a view, a camera frame into a smaller
// view, and the camera's zoomed live view (the middle half of a 13-megapixel
// frame enlarged back to the frame). Prints the median of each, and the
// ratio of smoothScaled to Qt on one thread against its target.
//
//   build/bin/bench_picturescale [runs]   (default 25, after a warm-up)
//
// Exit status: 2 when a timing target was missed, 0 otherwise.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "picturescale.h"

namespace {

// A photo-like picture: gradients with sharp edges and lines on them.
QImage sheet(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0xFF);
    }
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 3));
    for (int x = 0; x < size.width(); x += 97)
        painter.drawLine(x, 0, size.width() - x, size.height());
    return picture;
}

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// work's time with Qt's pool held to one thread.
double onOneThread(const std::function<void()> &work)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    const double ms = milliseconds(work);
    pool->setMaxThreadCount(threads);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Case
{
    const char *name;
    QImage picture;
    QSize target;
    double target_ratio; // smoothScaled against Qt on one thread; 0: no more than now
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    const QImage frame = sheet(QSize(4208, 3120));
    const QRect middle(616, 457, 2975, 2206);
    const std::vector<Case> cases = {
        {"photo 4000x3000 into 1000x750", sheet(QSize(4000, 3000)), QSize(1000, 750), 1.3},
        {"frame 1920x1440 into 1280x960", sheet(QSize(1920, 1440)), QSize(1280, 960), 1.3},
        {"zoomed live view 2975x2206 to 4208x3120", frame.copy(middle), frame.size(), 0},
        {"RGB888 photo 4000x3000 into 1000x750",
         sheet(QSize(4000, 3000)).convertToFormat(QImage::Format_RGB888), QSize(1000, 750), 0},
    };
    int misses = 0;
    std::printf("%-42s %12s %12s %12s %8s\n", "case", "ours ms", "Qt 1 thr ms", "Qt pool ms", "ratio");
    for (const Case &c : cases) {
        const auto ours = [&] { smoothScaled(c.picture, c.target); };
        const auto qt = [&] { c.picture.scaled(c.target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); };
        ours();
        onOneThread(qt);
        qt();
        // Alternating, so that a busy moment of the machine falls on all three.
        std::vector<double> a, b, p;
        for (int i = 0; i < runs; ++i) {
            a.push_back(milliseconds(ours));
            b.push_back(onOneThread(qt));
            p.push_back(milliseconds(qt));
        }
        const double ratio = median(a) / median(b);
        std::printf("%-42s %12.2f %12.2f %12.2f %8.2f", c.name, median(a), median(b), median(p), ratio);
        if (c.target_ratio > 0) {
            std::printf("  (target %.2f)", c.target_ratio);
            if (ratio > c.target_ratio) {
                std::printf("  MISSED");
                ++misses;
            }
        }
        std::printf("\n");
    }
    if (misses > 0)
        std::printf("TIMING TARGET MISSED (%d)\n", misses);
    return misses > 0 ? 2 : 0;
}
