#include "pagefix.h"

#include "documenttools.h"
#include "exportframe.h"
#include "quadcorrector.h"

#include <opencv2/imgproc.hpp>

int g_machineType = 0;

cv::Mat pagefix::threeChannelInput(const cv::Mat& image)
{
    if (image.channels() != 4)
        return image;
    // The bytes are B, G, R, A: dropping the fourth keeps the colours right.
    cv::Mat bgr;
    cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

namespace {

// No camera gives a picture ten times as long as it is wide.
const double kLongestSideRatio = 10.0;

} // namespace

bool pagefix::widthScaledCopyFits(cv::Size image, int workWidth)
{
    if (image.width <= 0 || image.height <= 0)
        return false;
    const double rows = double(image.height) * float(double(workWidth) / image.width);
    return rows >= 1.0 && rows <= kLongestSideRatio * workWidth;
}

bool pagefix::scaledCopyFits(cv::Size image, double scale)
{
    const double cols = image.width * scale, rows = image.height * scale;
    return cols >= 1.0 && rows >= 1.0 && rows <= kLongestSideRatio * cols && cols <= kLongestSideRatio * rows;
}

const char* getVesion()
{
    return "20261106";
}

int setMachineType(int machineType)
{
    g_machineType = machineType;
    return 0;
}

int findQuad(cv::Mat image, cv::Point* quad)
{
    if (!quad)
        return pagefix::kNullPointer;
    // An image the detector cannot work on (not 8-bit colour, too small to
    // scale) has no usable working copy; the caller gets a code, not an
    // exception it does not expect.
    try {
        QuadCorrector corrector;
        return corrector.detectQuad(image, quad);
    } catch (...) {
        return pagefix::kEmptySource;
    }
}

namespace {

// Runs one correction; the caller's result is written only when it produced
// a picture, and an OpenCV error counts as no picture.
template <typename Correct>
int storeCorrection(cv::Mat& result, Correct correct)
{
    cv::Mat corrected;
    try {
        QuadCorrector corrector;
        corrected = correct(corrector);
    } catch (...) {
        corrected.release();
    }
    if (corrected.empty())
        return pagefix::kEmptyResult;
    result = corrected;
    return pagefix::kOk;
}

} // namespace

int CorrectQuadAuto(cv::Mat image, cv::Mat& result)
{
    if (image.empty())
        return pagefix::kEmptySource;
    return storeCorrection(result, [&image](QuadCorrector& corrector) {
        cv::Point quad[4];
        return corrector.correctQuadAuto(image, quad);
    });
}

int CorrectQuad(cv::Mat image, cv::Mat& result, cv::Point* quad)
{
    if (image.empty())
        return pagefix::kEmptySource;
    // Without corners there is nothing to correct to.
    if (!quad)
        return pagefix::kNullPointer;
    if (quad[0].x <= 0 && quad[1].x <= 0 && quad[2].x <= 0 && quad[3].x <= 0)
        return pagefix::kNothingFound;
    // Corners beside the picture would give a picture of pure border fill.
    if (!QuadCorrector::cornersUsable(image.size(), quad))
        return pagefix::kNothingFound;
    return storeCorrection(
        result, [&image, quad](QuadCorrector& corrector) { return corrector.correctQuadGiven(image, quad); });
}

int findDOCBorder(cv::Mat image, float* angle, float* x1, float* y1, float* x2, float* y2, float* x3,
                  float* y3, float* x4, float* y4)
{
    for (const float* out : {angle, x1, y1, x2, y2, x3, y3, x4, y4})
        if (!out)
            return pagefix::kNullPointer;
    // The detectors write their outputs only once a document stands out, so
    // a failure leaves them as they were: the caller keeps its last border.
    try {
        DocumentTools tools;
        if (g_machineType == 2)
            return tools.findDocBorderType2(image, angle, x1, y1, x2, y2, x3, y3, x4, y4);
        return tools.findDocBorderDefault(image, angle, x1, y1, x2, y2, x3, y3, x4, y4);
    } catch (...) {
        return pagefix::kEmptySource; // not 8-bit colour
    }
}

int findDOCMultiBorder(cv::Mat image, int* count, float* angles, float* x1, float* y1, float* x2, float* y2,
                       float* x3, float* y3, float* x4, float* y4)
{
    if (!count)
        return pagefix::kNullPointer;
    for (const float* out : {angles, x1, y1, x2, y2, x3, y3, x4, y4})
        if (!out)
            return pagefix::kNullPointer;
    if (image.empty() || !pagefix::widthScaledCopyFits(image.size(), DocumentTools::kMultiWorkWidth))
        return pagefix::kEmptySource;
    try {
        DocumentTools tools;
        tools.findDocMultiBorder(image, count, angles, x1, y1, x2, y2, x3, y3, x4, y4);
    } catch (...) {
        return pagefix::kEmptySource; // unusable like an empty image; nothing written
    }
    return pagefix::kOk;
}
