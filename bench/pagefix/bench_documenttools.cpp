// Median times of the page patterns and the border inpainting on one rendered
// 4208 x 3120 page on a desk.
// Usage: bench_documenttools [runs] (default 11, after one warm-up run)
#include "kvscene.h"
#include "pagefix.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    kvscene::DocumentScene scene;
    scene.size = cv::Size(4208, 3120);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.85, 4);
    const cv::Mat page = kvscene::renderDocument(scene);

    const struct
    {
        const char *name;
        std::function<cv::Mat(cv::Mat)> run;
    } exports[] = {{"imagePattern_BlackWhite", imagePattern_BlackWhite},
                   {"imagePattern_Seal", imagePattern_Seal},
                   {"inpainBorder", inpainBorder}};
    for (const auto &e : exports) {
        std::vector<double> ms;
        for (int i = 0; i <= runs; ++i) {
            cv::Mat input = page.clone(); // two of them write into their input
            const auto t0 = std::chrono::steady_clock::now();
            const cv::Mat out = e.run(input);
            const auto t1 = std::chrono::steady_clock::now();
            if (out.empty()) {
                std::fprintf(stderr, "%s gave no picture\n", e.name);
                return 1;
            }
            if (i > 0) // the first run warms caches and threads
                ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%s %dx%d, %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n", e.name, page.cols,
                    page.rows, runs, ms.front(), ms[ms.size() / 2], ms.back());
    }
    return 0;
}
