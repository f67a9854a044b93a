/*
 * Runs a two-state machine over successive frames: each call shrinks the frame and, once the wait
 * is over, compares its centre's edges with the stored reference. The outcome moves the state, the
 * reference and the clock on together. These live in the detector between calls, so frames must
 * arrive in time order.
 */
#include "pageturndetector.h"

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdlib>

namespace {

const auto g_loadTime = std::chrono::steady_clock::now();

cv::Mat edgeMap(const cv::Mat& window)
{
    cv::Mat grey;
    cv::cvtColor(window, grey, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(grey, grey, cv::Size(3, 3), 3.0, 0, cv::BORDER_DEFAULT);
    cv::Mat edges;
    cv::Canny(grey, edges, 30, 90, 3, false);
    cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)), cv::Point(-1, -1), 1,
               cv::BORDER_CONSTANT);
    return edges;
}

} // namespace

int64_t PageTurnDetector::clockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 g_loadTime)
        .count();
}

int PageTurnDetector::detect(cv::Mat frame, int intervalMs, bool reset)
{
    return detectAt(frame, intervalMs, reset, clockMs());
}

// A turn needs at least three calls: one stores the reference, one sees the change, one finds the
// picture still.
int PageTurnDetector::detectAt(cv::Mat frame, int intervalMs, bool reset, int64_t nowMs)
{
    cv::Mat small;
    cv::resize(frame, small, cv::Size(640, 480), 0, 0, cv::INTER_LINEAR);
    if (intervalMs < 150)
        intervalMs = 150;
    // With whole-second counting, 1500 ms really waits 2000: at 1999 ms elapsed is still 1000.
    if (intervalMs > 2000)
        intervalMs = 2000;

    if (reset || reference.empty()) {
        state = 0;
        reference = small;
        lastClock = nowMs;
        return 1;
    }
    // Whole seconds only: any interval up to a second waits one second.
    const int64_t elapsed = (std::llabs(nowMs - lastClock) / 1000) * 1000;
    if (elapsed < intervalMs)
        return 1;

    if (state == 0) {
        if (compareFrames(reference, small, 0)) {
            state = 1;
            reference = small;
            lastClock = nowMs;
        }
        // The reference and clock stay, so slow changes add up against the old frame and later
        // calls compare without a new wait.
        return 1;
    }
    if (compareFrames(reference, small, 1)) {
        reference = small; // still moving
        lastClock = nowMs;
        return 1;
    }
    state = 0;
    lastClock = nowMs;
    // Emptied so that the next call stores the settled page as its reference.
    reference.release();
    return 0;
}

bool PageTurnDetector::compareFrames(cv::Mat stored, cv::Mat frame, int mode)
{
    const cv::Range rows(int(stored.rows * 0.25), int(stored.rows * 0.75));
    const cv::Range cols(int(stored.cols * 0.25), int(stored.cols * 0.75));
    const cv::Mat a = edgeMap(stored(rows, cols));
    const cv::Mat b = edgeMap(frame(rows, cols));
    cv::Mat diff;
    cv::bitwise_xor(a, b, diff);

    // Opening drops thin differences: a lone straight edge, 5 pixels wide after edgeMap, vanishes
    // under 7 x 7 but survives 5 x 5. Together with the lower limit, motion is thus easier to
    // continue than to start.
    const int k = mode == 0 ? 7 : 5;
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k));
    cv::erode(diff, diff, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT);
    cv::dilate(diff, diff, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT);
    const int count = cv::countNonZero(diff == 255);
    return mode == 0 ? count > 1000 : count > 500;
}

PageTurnDetector& pageTurnDetector()
{
    // Built on the first call; every caller shares its state and reference.
    static PageTurnDetector detector;
    return detector;
}
