// What a JPEG of many small segments beside its pixels costs the program:
// the page shown (decoded whole, as the document view shows it), its
// thumbnail in a list, and a quarter-turn job of it, for the same picture
// with more and more segments of one kind, against the picture alone.
// Reading that grows with the file keeps the cost of 10,000 segments flat
// down the table; a reader that walks the segments kept so far at each new
// one makes it grow with their number.
// Usage: bench_jpegsegments [app1|app2|com] [runs=N] [segments ...]
// (default: app2, the best of 3 runs, 20000 60000 120000 300000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "batchreport.h"
#include "benchhome.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "jpegsegments.h"
#include "timedjob.h"

namespace {

// A page with detail everywhere, so its file does not shrink to nothing.
QImage patternSheet(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0xFF);
    }
    return image;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<bool()> &work, bool *ok)
{
    const auto t0 = Clock::now();
    *ok = work() && *ok;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Costs
{
    double view = 0;
    double thumbnail = 0;
    double turn = 0;
};

// The best of runs of each; *ok false where the page is not shown as
// shown (the picture alone's, once read) or the turn writes nothing.
Costs costsOf(const QString &page, int runs, QImage *shown, bool *ok)
{
    Costs costs{1e9, 1e9, 1e9};
    for (int run = 0; run < runs; ++run) {
        QImage picture;
        costs.view = std::min(costs.view, secondsOf(
                                              [&] {
                                                  picture = loadLocalImage(page);
                                                  return !picture.isNull();
                                              },
                                              ok));
        if (shown->isNull())
            *shown = picture;
        *ok = picture == *shown && *ok;
        costs.thumbnail = std::min(
            costs.thumbnail, secondsOf([&] { return !loadLocalImage(page, QSize(150, 120)).isNull(); }, ok));
        IImageTansformThread thread(nullptr, nullptr);
        QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
        costs.turn = std::min(costs.turn, timedJob(thread, [&] { thread.setRotateJob(1, {{page}}, 0); }));
        *ok = reports.size() == 1 && reports.first().first().value<BatchReport>().complete() && *ok;
    }
    return costs;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useScratchHome(home);
    QApplication app(argc, argv);
    useBenchSettings();
    // Arguments: the kind of the segments, "runs=N", the numbers of segments.
    int marker = 0xE2;
    int runs = 3;
    QList<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "app1"))
            marker = 0xE1;
        else if (!std::strcmp(argv[i], "com"))
            marker = 0xFE;
        else if (!std::strncmp(argv[i], "runs=", 5))
            runs = std::max(1, std::atoi(argv[i] + 5));
        else if (std::strcmp(argv[i], "app2"))
            counts << std::max(0, std::atoi(argv[i]));
    }
    if (counts.isEmpty())
        counts = {20000, 60000, 120000, 300000};

    // An A4 page of 300 dpi, 8.7 megapixels of detail.
    const QByteArray plain = kvtest::jpegOf(patternSheet(QSize(2480, 3508)), kvtest::JpegKind::Colour);
    const QString folder = home.path() + "/pages";
    QDir().mkpath(folder);
    bool ok = true;
    const QString plainPath = folder + "/plain.jpg";
    ok = writeBytes(plainPath, plain);
    QImage shown;
    const Costs alone = costsOf(plainPath, runs, &shown, &ok);
    std::printf(
        "segments  file MB  shown s  thumbnail s  turn s  (shown, thumbnail, turn: ms more per 10,000 "
        "segments)\n");
    std::printf("%8d %8.1f %8.3f %12.3f %7.3f\n", 0, plain.size() / 1e6, alone.view, alone.thumbnail,
                alone.turn);
    for (const int count : counts) {
        const QByteArray bytes = kvtest::withSegments(plain, marker, count);
        const QString path = folder + QString("/segments-%1.jpg").arg(count);
        ok = writeBytes(path, bytes) && ok;
        const Costs costs = costsOf(path, runs, &shown, &ok);
        const auto per = [&](double seconds, double base) {
            return count ? (seconds - base) * 1e7 / count : 0.0;
        };
        std::printf("%8d %8.1f %8.3f %12.3f %7.3f  (%.0f, %.0f, %.0f)\n", count, bytes.size() / 1e6,
                    costs.view, costs.thumbnail, costs.turn, per(costs.view, alone.view),
                    per(costs.thumbnail, alone.thumbnail), per(costs.turn, alone.turn));
        std::fflush(stdout);
        QFile::remove(path);
    }
    if (!ok) {
        std::fprintf(stderr, "a page was not shown as the picture alone, or not turned\n");
        return 1;
    }
    return 0;
}
