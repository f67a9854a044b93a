#pragma once

#include <opencv2/core/types.hpp>

#include <vector>

// One vertical strip of the straightened page with the row band of every
// laser stripe in it, top to bottom; a band is (first row, last row).
struct LaserStrip
{
    int fromX = 0;
    int toX = 0;
    std::vector<cv::Point> bands;
};
