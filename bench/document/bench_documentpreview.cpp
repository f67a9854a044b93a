// The colour-filter and colour-balance previews of the document board on a
// page of 4208 x 3120, one and two pages, each the best of three runs. Both
// run on the GUI thread, which they block meanwhile.
// Usage: bench_documentpreview [runs] (default 3)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <QApplication>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "customui/document/idocumentboard.h"
#include "iglobals.h"
#include "kvscene.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the shortest run in seconds, since other load on the machine can only lengthen a run. It
// needs at least one run; with none it would return the starting value of 1e9.
double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, which keeps bestOf's minimum
    // meaningful.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    g_scale = 1.0;

    kvscene::DocumentScene scene;
    scene.size = cv::Size(4208, 3120);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.85, 4);
    const cv::Mat page = kvscene::renderDocument(scene);
    // The previews take file paths, so the page is rendered and saved once, outside the timing.
    // The directory is removed when main returns.
    QTemporaryDir work;
    const QString path = work.path() + "/page.jpg";
    cv::imwrite(path.toStdString(), page, {cv::IMWRITE_JPEG_QUALITY, 95});

    IDocumentBoard board(nullptr, nullptr);
    board.resize(1000, 700);
    board.show();
    // Handles the events of the first show before any timing starts.
    app.processEvents();
    std::printf("page %dx%d, board %dx%d, best of %d\n", page.cols, page.rows, board.width(), board.height(),
                runs);
    const char *filters[] = {"colour", "black and white", "grey", "stamp seal", "anti-counterfeiting"};
    // The id is also the index into filters, so the bound and the list of names must change
    // together.
    for (int id = 0; id <= 4; ++id) {
        // The two-page case passes the same file twice, so both figures rest on the same picture.
        std::printf("filter %d (%s): one page %.3f s, two pages %.3f s\n", id, filters[id],
                    bestOf(runs, [&] { board.previewFilter(id, path, QString()); }),
                    bestOf(runs, [&] { board.previewFilter(id, path, path); }));
    }
    const QList<int> values{20, 10, 15, 20, 30};
    std::printf("colour balance (all five set): one page %.3f s, two pages %.3f s\n",
                bestOf(runs, [&] { board.previewParameters(values, path, QString()); }),
                bestOf(runs, [&] { board.previewParameters(values, path, path); }));
    return 0;
}
