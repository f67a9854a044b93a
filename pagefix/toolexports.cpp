// Exports of the document tools: enhancement patterns.
#include "pagefix.h"

#include "exportframe.h"
#include "imagepattern.h"

#include <algorithm>

namespace {

// The patterns work on a copy whose longer side is 1500 pixels; a picture
// whose shorter side would scale to nothing cannot be worked on.
bool patternInputUsable(const cv::Mat& bgr)
{
    if (bgr.type() != CV_8UC3)
        return false;
    const float s = static_cast<float>(1500.0 / std::max(bgr.rows, bgr.cols));
    return static_cast<int>(bgr.rows * s) > 0 && static_cast<int>(bgr.cols * s) > 0;
}

template <typename Mode>
cv::Mat runPattern(const cv::Mat& image, Mode mode)
{
    if (image.empty())
        return cv::Mat();
    try {
        const cv::Mat bgr = pagefix::threeChannelInput(image);
        if (!patternInputUsable(bgr))
            return cv::Mat();
        ImagePattern pattern;
        return mode(pattern, bgr);
    } catch (...) {
        return cv::Mat();
    }
}

} // namespace

cv::Mat imagePattern_BlackWhite(cv::Mat image)
{
    return runPattern(image, [](ImagePattern& p, const cv::Mat& bgr) { return p.blackWhite(bgr); });
}

cv::Mat imagePattern_Seal(cv::Mat image)
{
    return runPattern(image, [](ImagePattern& p, const cv::Mat& bgr) { return p.seal(bgr); });
}
