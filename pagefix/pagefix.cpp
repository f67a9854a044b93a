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
    return storeCorrection(result, [&image, quad](QuadCorrector& corrector) {
        return corrector.correctQuadGiven(image, quad);
    });
}

int findDOCBorder(cv::Mat image, float* angle, float* x1, float* y1, float* x2, float* y2,
                  float* x3, float* y3, float* x4, float* y4)
{
    // The detectors write their outputs only at the very end, so a picture
    // they cannot work on leaves them as they were, like an empty one.
    try {
        DocumentTools tools;
        if (g_machineType == 2)
            tools.findDocBorderType2(image, angle, x1, y1, x2, y2, x3, y3, x4, y4);
        else
            tools.findDocBorderDefault(image, angle, x1, y1, x2, y2, x3, y3, x4, y4);
    } catch (...) {
    }
    return pagefix::kOk;
}

int findDOCMultiBorder(cv::Mat image, int* count, float* angles, float* x1, float* y1,
                       float* x2, float* y2, float* x3, float* y3, float* x4, float* y4)
{
    if (image.empty())
        return pagefix::kEmptySource;
    try {
        DocumentTools tools;
        tools.findDocMultiBorder(image, count, angles, x1, y1, x2, y2, x3, y3, x4, y4);
    } catch (...) {
        return pagefix::kEmptySource; // unusable like an empty image; nothing written
    }
    return pagefix::kOk;
}
