// The laser flattening against the flattening without laser lines, and its
// mesh remap against cv::remap, from one run:
// - bookSpreadWithLaser and bookSpreadNoLaser on the same rendered
//   full-resolution spread per machine type, and on the captures drawn by
//   another renderer (tests/pagefix/data/laser-spreads), in alternating runs
//   (medians and the median of the paired ratios, which stays within 1.5),
//   with the scalar and the AVX remap;
// - the mesh remap of one page against cv::remap (INTER_LINEAR) on the same
//   per-pixel map at 1, 2, 4 and 8 threads;
// - what idle OpenMP workers burn between two parallel loops, with the
//   wait policy the program starts with and with the runtime's default;
// and checks that the outputs match: each remap path byte for byte the
// per-pixel definition of its rules and within a few levels of cv::remap,
// and the laser pages byte for byte the same for any thread count.
// Usage: bench_laserspread [runs] [captures folder] (default 9 runs, after
// one warm-up run; the folder of the source tree's captures)
// Exit status: 1 when an output differs, 2 when only a timing target was
// missed, 0 when all is well.
#include "lasercapturefixture.h"
#include "laserbookflattener.h"
#include "meshcells.h"
#include "meshreference.h"
#include "pagefix.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <omp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>
#include <thread>
#include <vector>

namespace {

int g_failures = 0;
int g_timingMisses = 0;

void check(bool ok, const char *what)
{
    std::printf("  check %s: %s\n", what, ok ? "ok" : "FAILED");
    g_failures += ok ? 0 : 1;
}

// A timing target: missed on a busy machine while every output is right.
void checkTiming(bool ok, const char *what)
{
    std::printf("  target %s: %s\n", what, ok ? "met" : "MISSED");
    g_timingMisses += ok ? 0 : 1;
}

double msOf(const std::function<void()> &work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double middle(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double median(int runs, const std::function<void()> &work)
{
    work(); // warms caches and threads
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(msOf(work));
    return middle(ms);
}

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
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

struct Pages
{
    int result = -1;
    cv::Mat left, right;
};

Pages withLaser(const lasercapture::Capture &c)
{
    Pages p;
    cv::Mat spread;
    p.result =
        bookSpreadWithLaser(c.photo, c.plain, c.laser, &spread, &p.left, &p.right, 1, nullptr, 0, 1, 0);
    return p;
}

bool samePages(const Pages &a, const Pages &b)
{
    return a.result == b.result && a.left.size() == b.left.size() && a.right.size() == b.right.size() &&
           cv::norm(a.left, b.left, cv::NORM_INF) == 0 && cv::norm(a.right, b.right, cv::NORM_INF) == 0;
}

// Both flattenings of one spread in alternating runs, with each remap path.
void timeSpread(const char *what, int type, const lasercapture::Capture &c, int runs)
{
    const bool avx = LaserBookFlattener::detectAvx(nullptr) > 0;
    setMachineType(type);
    for (bool vector : {false, true}) {
        if (vector && !avx)
            continue;
        g_laserBookFlattener.useAvx = vector;
        withLaser(c); // warm-up of both
        cv::Mat spread, l, r;
        bookSpreadNoLaser(c.photo, &spread, &l, &r, 1, nullptr, 0, 1, 0);
        std::vector<double> laser, plain, ratio;
        for (int i = 0; i < runs; ++i) {
            laser.push_back(msOf([&] { withLaser(c); }));
            plain.push_back(msOf([&] { bookSpreadNoLaser(c.photo, &spread, &l, &r, 1, nullptr, 0, 1, 0); }));
            ratio.push_back(laser.back() / plain.back());
        }
        std::printf("%s, type %d %dx%d, %s remap: bookSpreadWithLaser median %.1f ms, bookSpreadNoLaser %.1f "
                    "ms, laser / no laser %.2f (median of pairs)\n",
                    what, type, c.photo.cols, c.photo.rows, vector ? "AVX" : "scalar", middle(laser),
                    middle(plain), middle(ratio));
        checkTiming(middle(ratio) <= 1.5, "laser / no laser within 1.5");
    }
    g_laserBookFlattener.useAvx = avx;
}

void spreads(int runs, int processors)
{
    for (int type = 0; type <= 2; ++type) {
        kvscene::BookScene scene = lasercapture::scene(type);
        kvscene::Finger left, right;
        left.at = 0.45;
        right.rightPage = true;
        right.at = 0.55;
        scene.fingers = {left, right};
        const lasercapture::Capture c = lasercapture::render(scene);
        timeSpread("scene", type, c, runs);
        // The pages do not depend on how the work is shared out.
        omp_set_num_threads(1);
        const Pages one = withLaser(c);
        omp_set_num_threads(processors);
        const Pages all = withLaser(c);
        check(one.result == 0 && samePages(one, all), "laser pages identical on 1 and all threads");
    }
}

// The captures drawn by another renderer: one folder per machine type, and
// a second machine type 2 book.
void capturesDrawnElsewhere(int runs, const std::string &folder)
{
    const struct
    {
        int type;
        const char *name;
    } captures[] = {{0, "type0"}, {1, "type1"}, {2, "type2"}, {2, "type2-top-line"}};
    for (const auto &capture : captures) {
        const int type = capture.type;
        const std::string dir = folder + "/" + capture.name + "/";
        lasercapture::Capture c;
        c.photo = cv::imread(dir + "photo.jpg", cv::IMREAD_COLOR);
        c.plain = cv::imread(dir + "plain.webp", cv::IMREAD_COLOR);
        c.laser = cv::imread(dir + "laser.webp", cv::IMREAD_COLOR);
        if (c.photo.empty() || c.plain.empty() || c.laser.empty()) {
            std::printf("capture %s: not found\n", dir.c_str());
            ++g_failures;
            continue;
        }
        timeSpread(capture.name, type, c, runs);
        withLaser(c);
        check(g_laserBookFlattener.lastFailure() == nullptr, "capture flattened from its laser lines");
    }
}

void remaps(int runs, int processors)
{
    const bool avx = LaserBookFlattener::detectAvx(nullptr) > 0;
    const lasercapture::Capture c = lasercapture::render(lasercapture::scene(0));
    const PageMesh mesh;
    const MeshCells cells = buildMeshCells(mesh.n, mesh.m, mesh.source, mesh.target);
    const cv::Size canvasSize(1500, 2100);
    std::printf("mesh cells and transforms, %zu rows of %zu cells: median %.2f ms\n", cells.target.size(),
                cells.target[0].size(),
                median(runs, [&] { buildMeshCells(mesh.n, mesh.m, mesh.source, mesh.target); }));

    // Both canvases are made once: the timings are the remaps alone.
    cv::Mat mapX(canvasSize, CV_32F), mapY(canvasSize, CV_32F);
    meshSourceMaps(cells, c.photo.size(), mapX, mapY);
    cv::Mat ours = cv::Mat::zeros(canvasSize, CV_8UC3), theirs;
    for (int threads : {1, 2, 4, 8}) {
        omp_set_num_threads(threads);
        cv::setNumThreads(threads);
        const double ocv = median(
            runs, [&] { cv::remap(c.photo, theirs, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT); });
        for (bool vector : {false, true}) {
            if (vector && !avx)
                continue;
            const double mine = median(runs, [&] { remapRowsAvx(cells, c.photo, ours, vector); });
            std::printf("remap %dx%d, %d threads: cv::remap %.2f ms, mesh %s %.2f ms, ratio %.2f\n",
                        canvasSize.width, canvasSize.height, threads, ocv, vector ? "AVX" : "scalar", mine,
                        mine / ocv);
        }
    }
    omp_set_num_threads(processors);
    cv::setNumThreads(-1);

    for (bool vector : {false, true}) {
        if (vector && !avx)
            continue;
        cv::Mat canvas = cv::Mat::zeros(canvasSize, CV_8UC3);
        remapRowsAvx(cells, c.photo, canvas, vector);
        const cv::Mat expected = meshreference::remapped(cells, c.photo, canvasSize, vector);
        check(cv::norm(canvas, expected, cv::NORM_INF) == 0,
              vector ? "AVX remap byte for byte its per-pixel rules"
                     : "scalar remap byte for byte its rules");
        // cv::remap weighs with 1/32 steps; where the scalar path draws.
        cv::Mat drawn = mapX >= 0, diff;
        cv::absdiff(canvas, theirs, diff);
        diff.setTo(0, ~drawn);
        double most = 0;
        cv::minMaxLoc(diff.reshape(1), nullptr, &most);
        std::printf("  %s remap against cv::remap: largest difference %.0f levels\n",
                    vector ? "AVX" : "scalar", most);
        check(most <= 4, "remap within 4 levels of cv::remap");
    }
}

// CPU the process spends in the 50 ms after a parallel loop in which
// nothing is to be done: the idle workers' spinning.
const char kIdleOnly[] = "--idle-workers";

void idleWorkers(int processors)
{
    const char *policy = std::getenv("OMP_WAIT_POLICY");
    const char *spin = std::getenv("GOMP_SPINCOUNT");
    std::vector<double> burnt;
    for (int i = 0; i < 5; ++i) {
        std::vector<double> sink(size_t(processors), 0.0);
#pragma omp parallel for num_threads(processors)
        for (int t = 0; t < processors; ++t)
            sink[size_t(t)] = std::sqrt(double(t));
        const double before = cpuMs();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        burnt.push_back(cpuMs() - before);
    }
    std::printf(
        "OMP_WAIT_POLICY %s, GOMP_SPINCOUNT %s: idle workers burn %.1f ms of CPU in the 50 ms after a "
        "parallel loop (median of 5)\n",
        policy ? policy : "unset", spin ? spin : "unset", middle(burnt));
}

} // namespace

int main(int argc, char **argv)
{
    const int processors = omp_get_num_procs();
    if (argc > 1 && std::strcmp(argv[1], kIdleOnly) == 0) {
        idleWorkers(processors);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::printf("%d processors; AVX %s\n", processors,
                LaserBookFlattener::detectAvx(nullptr) > 0 ? "yes" : "no");
    // This program starts with the wait policy the library's programs get;
    // a second start with the runtime's own spin count shows what it saves.
    idleWorkers(processors);
    std::fflush(stdout);
    const std::string self = "env -u OMP_WAIT_POLICY GOMP_SPINCOUNT=300000 /proc/" +
                             std::to_string(getpid()) + "/exe " + kIdleOnly;
    if (std::system(self.c_str()) != 0)
        std::printf("the run with the runtime's spin count failed\n");
    spreads(runs, processors);
    capturesDrawnElsewhere(runs, argc > 2 ? argv[2] : KV_LASER_SPREADS);
    remaps(runs, processors);
    std::printf("%s\n", g_failures == 0 ? "all outputs match" : "OUTPUTS DIFFER");
    if (g_timingMisses > 0)
        std::printf("TIMING TARGET MISSED (%d)\n", g_timingMisses);
    return g_failures > 0 ? 1 : g_timingMisses > 0 ? 2 : 0;
}
