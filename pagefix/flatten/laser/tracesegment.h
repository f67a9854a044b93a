#pragma once

#include <opencv2/core/types.hpp>

// A long piece of laser stripe and the gaps on either side of it that a walk
// from its ends may cross.
struct TraceSegment
{
    cv::Point leftEnd{0, 0};  // first point with the smallest x
    cv::Point rightEnd{0, 0}; // first point with the largest x
    int leftGapFrom = 0;
    int leftGapTo = 0;
    int rightGapFrom = 0;
    int rightGapTo = 0;
};
