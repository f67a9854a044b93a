#include "imageinpainter.h"

#include "outlinerepair.h"

#include <opencv2/imgproc.hpp>

cv::Mat ImageInpainter::inpaintFingers(cv::Mat region)
{
    if (region.empty())
        return region;

    const int rows = region.rows;
    const int cols = region.cols;
    float s = static_cast<float>(800.0 / cols);
    if (cols < rows)
        s = static_cast<float>(800.0 / rows);

    cv::Mat working = outlinerepair::workingCopy(region, s);

    cv::Mat mask;
    cv::cvtColor(working, mask, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(mask, mask, cv::Size(5, 5), 1.0, 1.0, cv::BORDER_REPLICATE);
    cv::threshold(mask, mask, 60, 255, cv::THRESH_BINARY);

    // The paper is the bright region with the largest rotated rectangle.
    if (!outlinerepair::keepLargestRegion(mask))
        return region;

    // Shrink the paper a little and drop thin intrusions (fingers) from it.
    cv::erode(mask, mask, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(20, 20)));
    cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(7, 7)));
    mask = cv::Scalar(255) - mask;

    outlinerepair::repairMarked(working, mask, region, s, 5.0);
    return region;
}

void ImageInpainter::sampleBilinearBgr(cv::Mat source, cv::Mat destination, cv::Point target, float sx,
                                       float sy)
{
    const int x0 = static_cast<int>(sx);
    const int y0 = static_cast<int>(sy);
    const float fx = sx - x0;
    const float fy = sy - y0;
    // Truncation toward zero maps (-1, 0) to cell 0; such positions lie
    // outside the source just like the last row and column.
    if (sx < 0 || sy < 0 || y0 < 0 || y0 > source.rows - 2 || x0 < 0 || x0 > source.cols - 2)
        return;
    // A target outside the destination would write past its pixels.
    if (target.x < 0 || target.y < 0 || target.x >= destination.cols || target.y >= destination.rows)
        return;
    CV_Assert(source.type() == CV_8UC3 && destination.type() == CV_8UC3);

    const cv::Vec3b& p00 = source.at<cv::Vec3b>(y0, x0);
    const cv::Vec3b& p10 = source.at<cv::Vec3b>(y0 + 1, x0);
    const cv::Vec3b& p01 = source.at<cv::Vec3b>(y0, x0 + 1);
    const cv::Vec3b& p11 = source.at<cv::Vec3b>(y0 + 1, x0 + 1);
    cv::Vec3b& out = destination.at<cv::Vec3b>(target.y, target.x);
    for (int c = 0; c < 3; ++c) {
        const float v =
            p00[c] * (1 - fx) * (1 - fy) + p10[c] * (1 - fx) * fy + p01[c] * fx * (1 - fy) + p11[c] * fx * fy;
        int iv = static_cast<int>(v);
        if (iv > 255)
            iv = 255;
        else if (iv < 0)
            iv = 0;
        out[c] = static_cast<uchar>(iv);
    }
}
