// Median time of bookSpreadNoLaser on one ray-cast 3264 x 2448 spread.
// Usage: bench_bookspreadnolaser [runs] (default 11, after one warm-up run)
#include "kvscene.h"
#include "pagefix.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Renders the spread once, outside the timing, then times repeated calls on that same picture; a
// non-zero return code ends the program with status 1 before any figures are printed.
int main(int argc, char **argv)
{
    // atoi gives 0 for text that is no number; the floor of 1 keeps ms from being empty below.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    kvscene::BookScene scene;
    scene.camera = kvscene::Camera::forMachineType(0);
    kvscene::Finger left, right;
    left.at = 0.45;
    right.rightPage = true;
    right.at = 0.55;
    scene.fingers = {left, right};
    const cv::Mat spread = kvscene::renderBook(scene);

    std::vector<double> ms;
    for (int i = 0; i <= runs; ++i) {
        // Declared inside the loop so that each call starts with empty outputs, not the previous
        // run's pictures.
        cv::Mat whole, leftPage, rightPage;
        int blank[2] = {0, 0};
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = bookSpreadNoLaser(spread, &whole, &leftPage, &rightPage, 1, blank, 0, 1, 0);
        const auto t1 = std::chrono::steady_clock::now();
        if (rc != 0) {
            std::fprintf(stderr, "bookSpreadNoLaser returned %d\n", rc);
            return 1;
        }
        if (i > 0) // the first run warms caches and threads
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    // Sorted, the ends are min and max; 11 runs take index 5 as median, an even count the upper
    // middle one.
    std::sort(ms.begin(), ms.end());
    std::printf("bookSpreadNoLaser %dx%d, %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n", spread.cols,
                spread.rows, runs, ms.front(), ms[ms.size() / 2], ms.back());
    return 0;
}
