#include "outlinerepair.h"

#include "imageinpainter.h"
#include "imagetoolkit.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <climits>
#include <functional>
#include <vector>

namespace outlinerepair {

cv::Mat workingCopy(const cv::Mat& src, float s)
{
    cv::Mat working;
    cv::resize(src, working, cv::Size(int(src.cols * s), int(src.rows * s)), 0, 0, cv::INTER_LINEAR);
    return working;
}

void markColoured(const cv::Mat& working, cv::Mat& mask)
{
    for (int y = 0; y < working.rows; ++y) {
        const cv::Vec3b* p = working.ptr<cv::Vec3b>(y);
        uchar* m = mask.ptr<uchar>(y);
        for (int x = 0; x < working.cols; ++x)
            if (p[x][0] > 45 || p[x][1] > 45 || p[x][2] > 45)
                m[x] = 255;
    }
}

float brightShare(const cv::Mat& mask)
{
    return float(cv::countNonZero(mask == 255)) / float(mask.rows * mask.cols);
}

bool keepLargestRegion(cv::Mat& mask)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));
    if (contours.empty())
        return false;
    int best = 0;
    size_t bestIndex = 0;
    for (size_t i = 0; i < contours.size(); ++i) {
        const cv::RotatedRect r = cv::minAreaRect(contours[i]);
        const int area = int(r.size.width * r.size.height);
        if (area > best) {
            best = area;
            bestIndex = i;
        }
    }
    mask.setTo(0);
    cv::drawContours(mask, contours, int(bestIndex), cv::Scalar(255), cv::FILLED, 8, cv::noArray(), INT_MAX,
                     cv::Point(0, 0));
    return true;
}

void clearFrame(cv::Mat& mask)
{
    mask.row(0).setTo(0);
    mask.row(mask.rows - 1).setTo(0);
    mask.col(0).setTo(0);
    mask.col(mask.cols - 1).setTo(0);
}

void erode(cv::Mat& mask, int shape, int size, int anchor)
{
    const cv::Point a(anchor, anchor);
    cv::erode(mask, mask, cv::getStructuringElement(shape, cv::Size(size, size), a), a);
}

void dilate(cv::Mat& mask, int shape, int size, int anchor)
{
    const cv::Point a(anchor, anchor);
    cv::dilate(mask, mask, cv::getStructuringElement(shape, cv::Size(size, size), a), a);
}

void repairMarked(cv::Mat& working, const cv::Mat& mask, cv::Mat src, float s, double radius)
{
    cv::inpaint(working, mask, working, radius, cv::INPAINT_TELEA);
    ImageInpainter inpainter;
    // Rows write only their own pixels from the finished working copy.
#pragma omp parallel for schedule(static)
    for (int y = 0; y < src.rows - 1; ++y) {
        for (int x = 0; x < src.cols - 1; ++x) {
            const int xs = int(x * s);
            const int ys = int(y * s);
            if (xs < 0 || xs > working.cols - 1 || ys < 0 || ys > working.rows - 1)
                continue;
            if (mask.at<uchar>(ys, xs) == 255)
                inpainter.sampleBilinearBgr(working, src, cv::Point(x, y), x * s, y * s);
        }
    }
}

cv::Mat cropFrame(cv::Mat src, int n)
{
    const int x0 = n > src.cols - 1 ? 0 : n;
    const int y0 = n > src.rows - 1 ? 0 : n;
    return src(cv::Range(y0, src.rows - n), cv::Range(x0, src.cols - n));
}

} // namespace outlinerepair

using namespace outlinerepair;

cv::Mat ImageInpainter::inpaintBorder(cv::Mat src)
{
    if (src.empty())
        return src;
    const float s = float(800.0 / src.cols);
    cv::Mat working = workingCopy(src, s);

    cv::Mat grey;
    cv::cvtColor(working, grey, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 1.0, 1.0, cv::BORDER_REPLICATE);
    const cv::Mat edges = ImageToolkit::cannyEdges(grey, 80);
    cv::Mat mask;
    cv::threshold(grey, mask, 30, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    mask.setTo(255, (edges > 100) | (grey > 80));

    const float ratio = brightShare(mask);
    if (ratio < 0.3f)
        return src;
    const int rows = working.rows, cols = working.cols;
    if (ratio > 0.45f) {
        // Coloured things count as document, and so does the middle of the
        // picture, so nothing lying there is ever painted away.
        for (int y = 0; y < rows; ++y) {
            const cv::Vec3b* p = working.ptr<cv::Vec3b>(y);
            uchar* m = mask.ptr<uchar>(y);
            for (int x = 0; x < cols; ++x) {
                const int hi = std::max({p[x][0], p[x][1], p[x][2]});
                const int lo = std::min({p[x][0], p[x][1], p[x][2]});
                if (hi > 45 && hi - lo > 20)
                    m[x] = 255;
            }
        }
        mask(cv::Range(int(rows * 0.25), int(rows * 0.75)), cv::Range(int(cols * 0.25), int(cols * 0.75)))
            .setTo(255);
    }

    dilate(mask, cv::MORPH_CROSS, 4, 2);
    erode(mask, cv::MORPH_CROSS, 4, 2);
    if (!keepLargestRegion(mask))
        return src;

    // Close the region on a larger canvas so the picture's border does not
    // stop the closing, then fill its holes.
    cv::Mat canvas = cv::Mat::zeros(int(1.2 * rows), int(1.2 * cols), CV_8UC1);
    const cv::Rect inner(int(cols * 0.1), int(rows * 0.1), cols, rows);
    mask.copyTo(canvas(inner));
    dilate(canvas, cv::MORPH_RECT, 20, 10);
    erode(canvas, cv::MORPH_RECT, 22, 11);
    const auto outlines = ImageToolkit::findExternalContours(canvas);
    for (size_t i = 0; i < outlines.size(); ++i)
        cv::drawContours(canvas, outlines, int(i), cv::Scalar(255), cv::FILLED, 8, cv::noArray(), INT_MAX,
                         cv::Point(0, 0));
    canvas(inner).copyTo(mask);
    clearFrame(mask);

    erode(mask, cv::MORPH_RECT, 10, 5);
    mask = 255 - mask;
    repairMarked(working, mask, src, s, 5.0);
    return cropFrame(src, 5);
}

namespace {

// How an old-book page or a bill is told from its surroundings and repaired.
struct BrightPageRepair
{
    float scale;                            // working copy = picture x scale
    std::function<void(cv::Mat&)> shape;    // morphology before the region is chosen
    int erodeShape, erodeSize, erodeAnchor; // final shrinking of the page
    double radius;                          // inpainting radius
    int frame;                              // pixels cropped on every side
};

// The page is the largest region of the bright (grey above 30 after a
// median) or coloured working pixels; everything outside a shrunk copy of
// it is inpainted and written back. src unchanged when under 30 % is bright
// or there is no region.
cv::Mat repairAroundBrightPage(cv::Mat src, const BrightPageRepair& r)
{
    if (src.empty())
        return src;
    cv::Mat working = workingCopy(src, r.scale);

    cv::Mat mask;
    cv::cvtColor(working, mask, cv::COLOR_BGR2GRAY);
    cv::medianBlur(mask, mask, 5);
    cv::threshold(mask, mask, 30, 255, cv::THRESH_BINARY);
    markColoured(working, mask);
    if (brightShare(mask) < 0.3f)
        return src;

    r.shape(mask);
    if (!keepLargestRegion(mask))
        return src;
    clearFrame(mask);
    erode(mask, r.erodeShape, r.erodeSize, r.erodeAnchor);
    mask = 255 - mask;
    repairMarked(working, mask, src, r.scale, r.radius);
    return cropFrame(src, r.frame);
}

} // namespace

cv::Mat ImageInpainter::inpaintAncientBook(cv::Mat src)
{
    // Opening: bright specks and thin bright links to the page fall away.
    const auto open = [](cv::Mat& mask) {
        erode(mask, cv::MORPH_ELLIPSE, 8, 4);
        dilate(mask, cv::MORPH_ELLIPSE, 6, 3);
    };
    return repairAroundBrightPage(
        src, {src.empty() ? 1.0f : float(800.0 / src.cols), open, cv::MORPH_ELLIPSE, 13, 6, 5.0, 6});
}

cv::Mat ImageInpainter::billHoleInpaint(cv::Mat img)
{
    const auto close = [](cv::Mat& mask) {
        dilate(mask, cv::MORPH_CROSS, 5, 2);
        erode(mask, cv::MORPH_CROSS, 5, 2);
    };
    return repairAroundBrightPage(img, {0.43f, close, cv::MORPH_RECT, 4, 2, 3.0, 6});
}
