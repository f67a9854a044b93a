// Median time to name, encode and atomically write one 4208 x 3120 page
// (nextOutputPath + SaveMat), against a bare cv::imwrite of the same page at
// the same quality, and against cv::imwrite followed by the same step to disk
// that our write takes before it renames (fdatasync: a page is on disk when
// it is listed); all take turns. Checks that the files decode to the same
// pixels (and a JPEG page to the same bytes).
// Usage: bench_pagewriting [runs] [format] (default 11 runs after one warm-up, jpg)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "iglobals.h"
#include "iimagefile.h"
#include "iimagetansformthread.h"
#include "kvscene.h"

namespace {

double timedMs(const std::function<bool()> &run)
{
    const auto t0 = std::chrono::steady_clock::now();
    if (!run()) {
        std::fprintf(stderr, "write failed\n");
        std::exit(1);
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double report(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-28s min %.1f ms, median %.1f ms, max %.1f ms\n", what, ms.front(), median, ms.back());
    return median;
}

} // namespace

int main(int argc, char **argv)
{
    // The thread's settings live in the configuration of a scratch HOME.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const QString format = argc > 2 ? QString(argv[2]) : QString("jpg");

    kvscene::DocumentScene scene;
    scene.size = cv::Size(4208, 3120);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.85, 4);
    const cv::Mat page = kvscene::renderDocument(scene);

    QTemporaryDir out;
    g_photoPath = out.path() + "/";
    g_createFolderByDate = false;
    g_mjpgCompres = 100;
    g_dpiValue = 300;
    g_scale = 1.0;
    IImageTansformThread thread(nullptr, nullptr);
    const std::string bare = (out.path() + "/bare." + format).toStdString();

    std::printf("%dx%d page, %s, %d runs\n", page.cols, page.rows, qPrintable(format), runs);
    const std::string synced = (out.path() + "/synced." + format).toStdString();
    std::vector<double> bareMs, syncedMs, oursMs, namingMs, savingMs;
    QString ours;
    // Turn about, so a busy machine slows both alike; the first pair warms caches.
    for (int i = 0; i <= runs; ++i) {
        const double bareRun = timedMs([&] { return cv::imwrite(bare, page, imageWriteParams()); });
        const double syncedRun = timedMs([&] {
            if (!cv::imwrite(synced, page, imageWriteParams()))
                return false;
            const int fd = ::open(synced.c_str(), O_WRONLY);
            const bool ok = fd >= 0 && ::fdatasync(fd) == 0;
            if (fd >= 0)
                ::close(fd);
            return ok;
        });
        double namingRun = 0;
        const double ourRun = timedMs([&] {
            namingRun = timedMs([&] {
                ours = thread.nextOutputPath(format, QString(), false);
                return true;
            });
            return thread.SaveMat(page, ours, WatermarkData(), QString());
        });
        if (i > 0) {
            bareMs.push_back(bareRun);
            syncedMs.push_back(syncedRun);
            namingMs.push_back(namingRun);
            savingMs.push_back(ourRun - namingRun);
            oursMs.push_back(ourRun);
        }
    }
    const double bareMedian = report("cv::imwrite", bareMs);
    const double syncedMedian = report("cv::imwrite + fdatasync", syncedMs);
    const double ourMedian = report("nextOutputPath + SaveMat", oursMs);
    // The counter goes into the settings file at every name, stored while the
    // page is encoded; SaveMat waits for it before the page takes its name.
    report("  of which nextOutputPath", namingMs);
    const double savingMedian = report("  of which SaveMat", savingMs);
    std::printf(
        "ratio of medians: %.2f against cv::imwrite (target at most 1.20), %.2f against cv::imwrite + "
        "fdatasync; SaveMat alone %.2f and %.2f\n",
        ourMedian / bareMedian, ourMedian / syncedMedian, savingMedian / bareMedian,
        savingMedian / syncedMedian);

    const cv::Mat expected = cv::imread(bare, cv::IMREAD_UNCHANGED);
    const cv::Mat written = cv::imread(ours.toStdString(), cv::IMREAD_UNCHANGED);
    const bool same = !expected.empty() && expected.size() == written.size() &&
                      expected.type() == written.type() && cv::norm(expected, written, cv::NORM_INF) == 0;
    std::printf("decoded pixels: %s\n", same ? "identical to cv::imwrite's" : "DIFFERENT from cv::imwrite's");
    // A JPEG page is cv::imwrite's file byte for byte but for the resolution
    // in its JFIF header (bytes 13 to 17).
    bool sameBytes = true;
    if (format == "jpg") {
        QFile a(QString::fromStdString(bare)), b(ours);
        QByteArray expectedBytes = a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
        const QByteArray writtenBytes = b.open(QIODevice::ReadOnly) ? b.readAll() : QByteArray();
        sameBytes = expectedBytes.size() == writtenBytes.size() && expectedBytes.size() > 18;
        if (sameBytes)
            sameBytes = expectedBytes.replace(13, 5, writtenBytes.mid(13, 5)) == writtenBytes;
        std::printf("file bytes: %s\n",
                    sameBytes ? "cv::imwrite's but the resolution" : "DIFFERENT from cv::imwrite's");
    }
    return same && sameBytes ? 0 : 1;
}
