/*
 * Brings a rotated rectangle's angle into the range from -90 up to but excluding 0, exchanging
 * width and height per quarter turn, and applies this to OpenCV's minimum-area rectangles.
 */
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <utility>

cv::RotatedRect normalizeRectAngle(const cv::RotatedRect& r)
{
    cv::RotatedRect out = r;
    if (!std::isfinite(out.angle))
        return out;
    // A quarter turn with width and height exchanged is the same rectangle.
    out.angle = std::fmod(out.angle, 360.0f);
    // Zero is stepped down too: 40 x 20 at 90 passes 20 x 40 at 0 and ends as 40 x 20 at -90.
    while (out.angle >= 0.0f) {
        out.angle -= 90.0f;
        std::swap(out.size.width, out.size.height);
    }
    while (out.angle < -90.0f) {
        out.angle += 90.0f;
        std::swap(out.size.width, out.size.height);
    }
    return out;
}

cv::RotatedRect minAreaRectLegacy(const std::vector<cv::Point>& points)
{
    return normalizeRectAngle(cv::minAreaRect(points));
}

cv::RotatedRect minAreaRectLegacy(const std::vector<cv::Point2f>& points)
{
    return normalizeRectAngle(cv::minAreaRect(points));
}
