// Median times of the laser flattening: bookSpreadWithLaser on one rendered
// full-resolution spread per machine type with the scalar and the AVX
// remap, the engine without laser lines on the same photo for comparison,
// and the mesh remap against cv::remap (INTER_LINEAR) on the same per-pixel
// map at equal thread counts.
// Usage: bench_laserspread [runs] (default 9, after one warm-up run)
#include "lasercapturefixture.h"
#include "laserbookflattener.h"
#include "meshcells.h"
#include "pagefix.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double median(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i <= runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        if (i > 0) // the first run warms caches and threads
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// A page mesh the size of a flattened 3264-column page: six rows of points,
// a target column every 1.45 canvas pixels (so narrow cells are merged),
// from a photo position that bends like a page near the spine.
struct PageMesh
{
    int n = 6, m = 1000;
    cv::Point3f **source, **target;
    PageMesh() : source(ImageToolkit::alloc2DTriples(n, m)), target(ImageToolkit::alloc2DTriples(n, m))
    {
        const float rows[6] = {2050, 1700, 1300, 900, 500, 100};
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j) {
                const float x = 40 + 1.45f * float(j), y = rows[i];
                target[i][j] = cv::Point3f(x, y, 300);
                const float bend = 0.00003f * (x - 1450) * (x - 1450);
                source[i][j] =
                    cv::Point3f(0.93f * x + 120 + 6 * std::sin(x / 200), 0.97f * y + 60 + bend, 300);
            }
    }
    ~PageMesh()
    {
        ImageToolkit::free2D(n, m, source);
        ImageToolkit::free2D(n, m, target);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int processors = omp_get_num_procs();
    std::printf("%d processors; AVX %s\n", processors,
                LaserBookFlattener::detectAvx(nullptr) > 0 ? "yes" : "no");

    for (int type = argc > 2 ? 3 : 0; type <= 2; ++type) {
        kvscene::BookScene scene = lasercapture::scene(type);
        kvscene::Finger left, right;
        left.at = 0.45;
        right.rightPage = true;
        right.at = 0.55;
        scene.fingers = {left, right};
        const lasercapture::Capture c = lasercapture::render(scene);
        setMachineType(type);
        for (bool avx : {false, true}) {
            if (avx && LaserBookFlattener::detectAvx(nullptr) == 0)
                continue;
            g_laserBookFlattener.useAvx = avx;
            int rc = 0;
            const double ms = median(runs, [&] {
                cv::Mat spread, l, r;
                rc = bookSpreadWithLaser(c.photo, c.plain, c.laser, &spread, &l, &r, 1, nullptr, 0, 1, 0);
            });
            std::printf("type %d %dx%d bookSpreadWithLaser %s: median %.1f ms (result %d)\n", type,
                        c.photo.cols, c.photo.rows, avx ? "AVX" : "scalar", ms, rc);
        }
        g_laserBookFlattener.useAvx = LaserBookFlattener::detectAvx(nullptr) > 0;
        const double noLaser = median(runs, [&] {
            cv::Mat spread, l, r;
            bookSpreadNoLaser(c.photo, &spread, &l, &r, 1, nullptr, 0, 1, 0);
        });
        std::printf("type %d bookSpreadNoLaser on the same photo: median %.1f ms\n", type, noLaser);
    }

    // The mesh remap against cv::remap on the positions the mesh samples.
    const lasercapture::Capture c = lasercapture::render(lasercapture::scene(0));
    const PageMesh mesh;
    const MeshCells cells = buildMeshCells(mesh.n, mesh.m, mesh.source, mesh.target);
    const cv::Size canvasSize(1500, 2100);
    cv::Mat mapX(canvasSize, CV_32F), mapY(canvasSize, CV_32F);
    meshSourceMaps(cells, c.photo.size(), mapX, mapY);
    const double cellsMs = median(runs, [&] { buildMeshCells(mesh.n, mesh.m, mesh.source, mesh.target); });
    std::printf("mesh cells and transforms, %zu rows of %zu cells: median %.2f ms\n", cells.target.size(),
                cells.target[0].size(), cellsMs);
    for (int threads : {1, 2, processors}) {
        omp_set_num_threads(threads);
        cv::setNumThreads(threads);
        const double ocv = median(runs, [&] {
            cv::Mat canvas;
            cv::remap(c.photo, canvas, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        });
        for (bool avx : {false, true}) {
            if (avx && LaserBookFlattener::detectAvx(nullptr) == 0)
                continue;
            const double mine = median(runs, [&] {
                cv::Mat canvas = cv::Mat::zeros(canvasSize, CV_8UC3);
                remapRowsAvx(cells, c.photo, canvas, avx);
            });
            std::printf("remap %dx%d, %d threads: cv::remap %.2f ms, mesh %s %.2f ms, ratio %.2f\n",
                        canvasSize.width, canvasSize.height, threads, ocv, avx ? "AVX" : "scalar", mine,
                        mine / ocv);
        }
    }
    return 0;
}
