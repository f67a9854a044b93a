// Watches the live frames of a document camera over an open book and tells
// when a page has been turned and the picture has settled again. It compares
// the edges of each frame's centre with a stored reference frame: a large
// change starts a turn, and the first frame that no longer differs from its
// predecessor ends it.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

class PageTurnDetector
{
public:
    // 1 = no completed turn (also after a reset and while the picture moves),
    // 0 = a turn has completed. frame: 8-bit BGR of any size. Comparisons
    // happen only once intervalMs (150..2000, counted in whole seconds) have
    // passed since the reference or the state last changed.
    int detect(cv::Mat frame, int intervalMs, bool reset);

    // detect at a given time (milliseconds since the library was loaded).
    int detectAt(cv::Mat frame, int intervalMs, bool reset, int64_t nowMs);

    // True when the centres of two 640 x 480 frames differ in their edges by
    // more than the limit of the mode (0: a change starts, 1: it goes on).
    bool compareFrames(cv::Mat stored, cv::Mat frame, int mode);

    // Milliseconds of a monotonic clock since the library was loaded.
    static int64_t clockMs();

    int state = 0;     // 0 idle, 1 a change is in progress
    cv::Mat reference; // the last stored 640 x 480 frame
    int64_t lastClock = 0;
};

// The one detector of the process.
PageTurnDetector& pageTurnDetector();
