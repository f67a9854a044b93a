// Rendered test scenes with known geometry: a gridded sheet seen by a
// pinhole camera above a dark desk, and coloured cards on the desk.
#pragma once

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace docscene {

const cv::Scalar kDesk(32, 30, 28);

// Texture of a white sheet with mid-grey grid lines every step pixels
// (bright enough to stay part of the page, dark enough to measure).
inline cv::Mat gridSheet(cv::Size size, int step)
{
    cv::Mat sheet(size, CV_8UC3, cv::Scalar(235, 238, 240));
    for (int x = step; x < size.width; x += step)
        cv::line(sheet, cv::Point(x, 0), cv::Point(x, size.height - 1), cv::Scalar(120, 120, 120), 3);
    for (int y = step; y < size.height; y += step)
        cv::line(sheet, cv::Point(0, y), cv::Point(size.width - 1, y), cv::Scalar(120, 120, 120), 3);
    return sheet;
}

// Corners (top-left, top-right, bottom-right, bottom-left of the sheet) of
// an aspect x 1 rectangle seen by a camera with focal length frame.width and
// the principal point at the frame centre. yaw turns the sheet on the desk
// (positive = clockwise on screen), tilt leans the desk away from the camera
// about the horizontal axis, widthFraction is the sheet's share of the frame
// width, offset moves it on the desk (in sheet heights).
inline std::vector<cv::Point2f> cameraCorners(cv::Size frame, double aspect, double yawDeg,
                                              double tiltDeg, double widthFraction,
                                              cv::Point2d offset = cv::Point2d(0, 0))
{
    const double f = frame.width;
    const double dist = aspect / widthFraction;
    const double yaw = yawDeg * CV_PI / 180.0, tilt = tiltDeg * CV_PI / 180.0;
    std::vector<cv::Point2f> out;
    for (const cv::Point2d q : {cv::Point2d(-aspect / 2, -0.5), cv::Point2d(aspect / 2, -0.5),
                                cv::Point2d(aspect / 2, 0.5), cv::Point2d(-aspect / 2, 0.5)}) {
        const double x = q.x * std::cos(yaw) - q.y * std::sin(yaw) + offset.x;
        const double y = q.x * std::sin(yaw) + q.y * std::cos(yaw) + offset.y;
        const double Y = y * std::cos(tilt);
        const double Z = dist + y * std::sin(tilt);
        out.emplace_back(float(f * x / Z + frame.width / 2.0), float(f * Y / Z + frame.height / 2.0));
    }
    return out;
}

// The sheet texture mapped onto the four corners (top-left first, clockwise)
// over a uniform dark desk.
inline cv::Mat placeSheet(cv::Size frame, const cv::Mat& sheet, const std::vector<cv::Point2f>& corners)
{
    const cv::Point2f src[4] = {{0, 0},
                                {float(sheet.cols), 0},
                                {float(sheet.cols), float(sheet.rows)},
                                {0, float(sheet.rows)}};
    const cv::Point2f dst[4] = {corners[0], corners[1], corners[2], corners[3]};
    cv::Mat image(frame, CV_8UC3, kDesk);
    cv::warpPerspective(sheet, image, cv::getPerspectiveTransform(src, dst), frame,
                        cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
    return image;
}

// A filled rotated card in a saturated colour.
inline void drawCard(cv::Mat& image, const cv::RotatedRect& card, const cv::Scalar& colour)
{
    cv::Point2f p[4];
    card.points(p);
    std::vector<cv::Point> poly;
    for (const auto& q : p)
        poly.emplace_back(cvRound(q.x), cvRound(q.y));
    cv::fillConvexPoly(image, poly, colour, cv::LINE_8);
}

inline float distance(cv::Point2f a, cv::Point2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace docscene
