// Exports of the document tools: enhancement patterns, pagination and
// black-border removal.
#include "pagefix.h"

#include "documenttools.h"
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

int imagePagination(cv::Mat& image, cv::Mat& leftPage, cv::Mat& rightPage)
{
    if (image.empty())
        return pagefix::kEmptySource;
    // Pages of an earlier call must not pass for this call's pages.
    leftPage.release();
    rightPage.release();
    cv::Mat work = pagefix::threeChannelInput(image);
    if (work.type() != CV_8UC3 || int(work.rows * float(800.0 / work.cols)) < 1)
        return pagefix::kEmptySource;
    try {
        DocumentTools tools;
        tools.paginateSpread(work, leftPage, rightPage);
    } catch (...) {
        leftPage.release();
        rightPage.release();
    }
    if (leftPage.empty() || rightPage.empty())
        return pagefix::kEmptyResult;
    return pagefix::kOk;
}

int zuna_RL_blackBorderR(cv::Mat& image)
{
    const int channels = image.channels();
    if (image.empty() || image.depth() != CV_8U || (channels != 3 && channels != 4))
        return pagefix::kEmptySource;
    // The caller's Mat is replaced only once the inner rectangle is known.
    cv::Mat work = image;
    try {
        DocumentTools tools;
        tools.removeBlackBorder(work);
    } catch (...) {
        return pagefix::kEmptySource;
    }
    image = work;
    return pagefix::kOk;
}
