// The two inks a rendered spread is printed in, one per page, so that each
// flattened page can be told by its own print; and where a page's ink lies.
#pragma once

#include <opencv2/core.hpp>

#include <algorithm>

namespace pageink {

const cv::Scalar kLeftInk(170, 60, 40);  // blue
const cv::Scalar kRightInk(50, 140, 50); // green

inline bool blueInk(const cv::Vec3b &p)
{
    return p[0] > p[1] + 40 && p[0] > p[2] + 40;
}

inline bool greenInk(const cv::Vec3b &p)
{
    return p[1] > p[0] + 40 && p[1] > p[2] + 40;
}

// The column and row extent of the pixels that pass the ink test.
inline cv::Rect inkExtent(const cv::Mat &page, bool (*ink)(const cv::Vec3b &))
{
    int x0 = page.cols, x1 = -1, y0 = page.rows, y1 = -1;
    for (int y = 0; y < page.rows; ++y)
        for (int x = 0; x < page.cols; ++x)
            if (ink(page.at<cv::Vec3b>(y, x))) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? cv::Rect() : cv::Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

} // namespace pageink
