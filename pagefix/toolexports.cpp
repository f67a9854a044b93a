// Exports of the document tools: enhancement patterns, pagination,
// black-border removal, inpainting, bill holes, the ID-card background and
// the page-turn detector.
#include "pagefix.h"

#include "documenttools.h"
#include "exportframe.h"
#include "idcardtool.h"
#include "imageinpainter.h"
#include "imagepattern.h"
#include "pageturndetector.h"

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

// Pagination and the inpainting tools scale the picture to this width.
const int kRepairWidth = 800;

bool widthScaledCopyFits(const cv::Mat& image)
{
    return pagefix::widthScaledCopyFits(image.size(), kRepairWidth);
}

// The inpainting tools crop a frame of a few pixels; smaller pictures, or
// ones that are not 8-bit BGR, are handed back as they came.
bool repairInputUsable(const cv::Mat& image, int minSide)
{
    return image.type() == CV_8UC3 && image.rows >= minSide && image.cols >= minSide &&
           widthScaledCopyFits(image);
}

template <typename Repair>
cv::Mat runRepair(const cv::Mat& image, int minSide, Repair repair)
{
    if (!repairInputUsable(image, minSide))
        return image;
    try {
        ImageInpainter inpainter;
        return repair(inpainter, image);
    } catch (...) {
        return image;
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
    if (work.type() != CV_8UC3 || !widthScaledCopyFits(work))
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

cv::Mat inpainBorder(cv::Mat image)
{
    return runRepair(image, 10, [](ImageInpainter& i, const cv::Mat& m) { return i.inpaintBorder(m); });
}

cv::Mat ancientBookinpain(cv::Mat image)
{
    return runRepair(image, 12, [](ImageInpainter& i, const cv::Mat& m) { return i.inpaintAncientBook(m); });
}

cv::Mat zuna_RL_billHoleFill(cv::Mat image)
{
    return runRepair(image, 12, [](ImageInpainter& i, const cv::Mat& m) { return i.billHoleFill(m); });
}

cv::Mat imagePattern_IDcardBG(cv::Mat image)
{
    if (image.empty())
        return cv::Mat();
    try {
        const cv::Mat bgr = pagefix::threeChannelInput(image);
        if (bgr.type() != CV_8UC3)
            return cv::Mat();
        IdCardTool tool;
        return tool.whitenIdCardBackground(bgr);
    } catch (...) {
        return cv::Mat();
    }
}

int autoTRpage(cv::Mat image, int intervalMs, bool reset)
{
    if (image.empty())
        return pagefix::kEmptySource;
    try {
        // A frame of another kind stored as the reference would make every
        // later comparison fail; such a frame leaves the detector alone.
        const cv::Mat bgr = pagefix::threeChannelInput(image);
        if (bgr.type() != CV_8UC3)
            return pagefix::kEmptySource;
        return pageTurnDetector().detect(bgr, intervalMs, reset);
    } catch (...) {
        return pagefix::kEmptySource;
    }
}
