#include "imageinpainter.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <climits>
#include <vector>

cv::Mat ImageInpainter::inpaintFingers(cv::Mat region)
{
    if (region.empty())
        return region;

    const int rows = region.rows;
    const int cols = region.cols;
    float s = static_cast<float>(800.0 / cols);
    if (cols < rows)
        s = static_cast<float>(800.0 / rows);
    const int rowsW = static_cast<int>(rows * s);
    const int colsW = static_cast<int>(cols * s);

    cv::Mat working;
    cv::resize(region, working, cv::Size(colsW, rowsW), 0, 0, cv::INTER_LINEAR);

    cv::Mat mask;
    cv::cvtColor(working, mask, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(mask, mask, cv::Size(5, 5), 1.0, 1.0, cv::BORDER_REPLICATE);
    cv::threshold(mask, mask, 60, 255, cv::THRESH_BINARY);

    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(mask, contours, hierarchy, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));
    if (contours.empty())
        return region;

    // The paper is the bright region with the largest rotated rectangle; the
    // first of equal areas wins.
    mask.setTo(0);
    int best = 0;
    size_t bestIndex = 0;
    for (size_t i = 0; i < contours.size(); ++i) {
        const cv::RotatedRect r = cv::minAreaRect(contours[i]);
        const int area = static_cast<int>(r.size.width * r.size.height);
        if (area > best) {
            best = area;
            bestIndex = i;
        }
    }
    cv::drawContours(mask, contours, static_cast<int>(bestIndex), cv::Scalar(255), -1, 8,
                     cv::noArray(), INT_MAX, cv::Point(0, 0));

    // Shrink the paper a little and drop thin intrusions (fingers) from it.
    cv::erode(mask, mask, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(20, 20)));
    cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(7, 7)));
    mask = cv::Scalar(255) - mask;

    cv::inpaint(working, mask, working, 5.0, cv::INPAINT_TELEA);

    // The last row and column are never written: their samples would need
    // a neighbour beyond the region.
    for (int y = 0; y < rows - 1; ++y) {
        for (int x = 0; x < cols - 1; ++x) {
            const int xs = static_cast<int>(x * s);
            const int ys = static_cast<int>(y * s);
            if (xs < 0 || xs > colsW - 1 || ys < 0 || ys > rowsW - 1)
                continue;
            if (mask.at<uchar>(ys, xs) != 255)
                continue;
            sampleBilinearBgr(working, region, cv::Point(x, y), x * s, y * s);
        }
    }
    return region;
}

void ImageInpainter::sampleBilinearBgr(cv::Mat source, cv::Mat destination, cv::Point target, float sx, float sy)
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

    const cv::Vec3b &p00 = source.at<cv::Vec3b>(y0, x0);
    const cv::Vec3b &p10 = source.at<cv::Vec3b>(y0 + 1, x0);
    const cv::Vec3b &p01 = source.at<cv::Vec3b>(y0, x0 + 1);
    const cv::Vec3b &p11 = source.at<cv::Vec3b>(y0 + 1, x0 + 1);
    cv::Vec3b &out = destination.at<cv::Vec3b>(target.y, target.x);
    for (int c = 0; c < 3; ++c) {
        const float v = p00[c] * (1 - fx) * (1 - fy) + p10[c] * (1 - fx) * fy
                        + p01[c] * fx * (1 - fy) + p11[c] * fx * fy;
        int iv = static_cast<int>(v);
        if (iv > 255)
            iv = 255;
        else if (iv < 0)
            iv = 0;
        out[c] = static_cast<uchar>(iv);
    }
}
