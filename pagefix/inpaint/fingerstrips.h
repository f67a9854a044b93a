#pragma once

#include <opencv2/core/types.hpp>

// Where fingers may hold the book: a strip at the left and at the right page
// edge, both over the same rows. Coordinates refer to the page deskewed about
// `centre` by `angle`.
struct FingerStrips
{
    float angle = 0.0f;          // degrees, normalised into [-45, 45]
    int width = 0;               // page width in the normalised orientation
    int height = 0;              // page height in the normalised orientation
    cv::Point leftColumns{0, 0}; // x = first column, y = end column (exclusive)
    cv::Point rightColumns{0, 0};
    cv::Point rows{0, 0}; // x = first row, y = end row (exclusive)
    cv::Point2f centre{0.0f, 0.0f};
};
