// Median time to name, encode and atomically write one 4208 x 3120 page
// (nextOutputPath + SaveMat), against a bare cv::imwrite of the same page.
// Usage: bench_pagewriting [runs] [format] (default 11 runs after one warm-up, jpg)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "iglobals.h"
#include "iimagetansformthread.h"
#include "kvscene.h"

namespace {

std::vector<double> timed(int runs, const std::function<bool()> &run)
{
    std::vector<double> ms;
    for (int i = 0; i <= runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!run()) {
            std::fprintf(stderr, "write failed\n");
            std::exit(1);
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (i > 0) // the first run warms caches
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

void report(const char *what, const std::vector<double> &ms)
{
    std::printf("%-28s min %.1f ms, median %.1f ms, max %.1f ms\n", what, ms.front(), ms[ms.size() / 2],
                ms.back());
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
    report("cv::imwrite", timed(runs, [&] { return cv::imwrite(bare, page, imageWriteParams()); }));
    report("nextOutputPath + SaveMat", timed(runs, [&] {
               return thread.SaveMat(page, thread.nextOutputPath(format, QString(), false), WatermarkData(),
                                     QString());
           }));
    return 0;
}
