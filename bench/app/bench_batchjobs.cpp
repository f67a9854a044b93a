// A filter job, a quarter turn, a flip and a PDF export of 50 pages of
// 4208 x 3120 on the processing thread, each against a bare cv::imread plus
// cv::imwrite loop over the same pages. The pages are JPEGs, or PNGs with
// alpha (a logo's transparency over the page).
// Usage: bench_batchjobs [pages] [filter mode] [jpg|png] (default 50 pages,
// mode 0, jpg)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "benchhome.h"
#include "iglobals.h"
#include "iimagefile.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "timedjob.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Decodes and encodes one page at a time on the calling thread, holding a single picture in
// memory. The folder must already exist, because cv::imwrite does not create it. The result is the
// divisor of every ratio main prints.
double bareLoop(const QStringList &pages, const QString &folder, const char *extension)
{
    const auto t0 = Clock::now();
    int i = 0;
    for (const QString &page : pages) {
        const cv::Mat image = cv::imread(page.toStdString(), cv::IMREAD_UNCHANGED);
        cv::imwrite((folder + QString("/bare%1%2").arg(i++).arg(extension)).toStdString(), image,
                    imageWriteParams());
    }
    return seconds(t0);
}

} // namespace

int main(int argc, char **argv)
{
    // Declared before the application, so it is destroyed after it: the scratch home outlasts
    // everything that runs under app.
    QTemporaryDir home;
    useScratchHome(home);
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so "abc", "0" and "-3" all end up as one page.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int mode = argc > 2 ? std::atoi(argv[2]) : 0;
    // Only the exact word "png" selects PNG; anything else falls back to JPEG.
    const bool png = argc > 3 && std::strcmp(argv[3], "png") == 0;
    useBenchSettings();

    kvscene::DocumentScene scene;
    scene.size = cv::Size(4208, 3120);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.85, 4);
    cv::Mat page = kvscene::renderDocument(scene);
    if (png) {
        // Opaque in the middle, fading out to the edges.
        cv::Mat alpha(page.size(), CV_8UC1);
        // Alpha is the distance in pixels to the nearest edge, capped at 255. At 4208 wide, x =
        // 4200 in a middle row gives 4207 - 4200 = 7, nearly transparent; from 255 pixels inwards
        // the page is opaque.
        for (int y = 0; y < alpha.rows; ++y)
            for (int x = 0; x < alpha.cols; ++x)
                alpha.at<uchar>(y, x) = uchar(std::min({x, y, alpha.cols - 1 - x, alpha.rows - 1 - y, 255}));
        // cv::merge joins the channels of its inputs in order, so alpha has to come last to be the
        // fourth channel after blue, green and red.
        cv::Mat channels[] = {page, alpha};
        cv::Mat bgra;
        cv::merge(channels, 2, bgra);
        page = bgra;
    }
    const char *extension = png ? ".png" : ".jpg";
    QTemporaryDir work;
    QStringList pages;
    for (int i = 0; i < count; ++i) {
        pages << work.path() + QString("/page%1%2").arg(i).arg(extension);
        // The same picture is written each time, so the pages differ only in name. The quality
        // matters to JPEG alone.
        cv::imwrite(pages.last().toStdString(), page, {cv::IMWRITE_JPEG_QUALITY, 95});
    }
    // The filter and rotate jobs take a list of lists, here one page per entry; the PDF job takes
    // the flat list.
    QList<QStringList> entries;
    for (const QString &p : pages)
        entries << QStringList{p};
    QDir().mkpath(work.path() + "/bare");

    IImageTansformThread thread(nullptr, nullptr);
    // Adding 1 skips the dot: ".jpg" prints as "jpg".
    std::printf("%d %s pages of %dx%d\n", count, extension + 1, page.cols, page.rows);
    // Measured once and shared by the four jobs: a job of 12 s against a loop of 10 s prints ratio
    // 1.20.
    const double bare = bareLoop(pages, work.path() + "/bare", extension);
    const double filter = timedJob(thread, [&] { thread.setFilterJob(mode, entries); });
    std::printf("filter job (mode %d): %.2f s, bare imread+imwrite loop %.2f s, ratio %.2f\n", mode, filter,
                bare, filter / bare);
    const double turn = timedJob(thread, [&] { thread.setRotateJob(1, entries, 0); });
    std::printf("rotate job (90 clockwise): %.2f s, ratio %.2f\n", turn, turn / bare);
    const double flip = timedJob(thread, [&] { thread.setRotateJob(5, entries, 0); });
    std::printf("flip job (horizontally): %.2f s, ratio %.2f\n", flip, flip / bare);
    const double pdf = timedJob(thread, [&] { thread.setPdfJob(work.path() + "/out.pdf", pages, 1); });
    std::printf("PDF export (centred on A4): %.2f s, bare imread+imwrite loop %.2f s, ratio %.2f\n", pdf,
                bare, pdf / bare);
    thread.stopBatchDocument();
    return 0;
}
