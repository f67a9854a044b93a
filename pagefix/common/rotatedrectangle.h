// Rotated rectangles in the angle convention the algorithms are written for:
// the angle lies in [-90, 0) degrees and an axis-aligned box reads -90.
// OpenCV 4.5.1 and later report (0, 90] instead, so every place that reads a
// rectangle's angle, size or corner order takes its rectangle from here.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

// The same rectangle re-expressed with its angle in [-90, 0); width and
// height change places with every quarter turn taken off the angle.
cv::RotatedRect normalizeRectAngle(const cv::RotatedRect& r);

// cv::minAreaRect with the angle in [-90, 0).
cv::RotatedRect minAreaRectLegacy(const std::vector<cv::Point>& points);
cv::RotatedRect minAreaRectLegacy(const std::vector<cv::Point2f>& points);
