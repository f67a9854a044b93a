// Rendered test scenes with known geometry: a gridded sheet seen by a
// pinhole camera above a desk (dark by default, or light, mottled or
// wood-grained), and coloured cards on the desk.
#pragma once

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

#include "kvscene.h"

namespace docscene {

// The dark desk of the scene renderer.
const cv::Scalar kDesk = kvscene::Lighting().desk;

// Texture of a white sheet with mid-grey grid lines every step pixels
// (bright enough to stay part of the page, dark enough to measure). The sheet
// is lit, brighter than the renderer's unlit paper, so it also stands out on
// the light desks.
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
inline std::vector<cv::Point2f> cameraCorners(cv::Size frame, double aspect, double yawDeg, double tiltDeg,
                                              double widthFraction, cv::Point2d offset = cv::Point2d(0, 0))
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

enum class DeskKind { Uniform, Mottled, Wood, Daylight };

// A desk whose mean grey is about `grey`: one flat colour with slight sensor
// noise, grey blotches of +/- 15 levels a few centimetres across, a brownish
// wood grain of +/- 20 levels along wavy stripes, or daylight from the right
// (20 levels darker at the left edge, 20 brighter at the right). All with
// slight sensor noise; deterministic for a given seed.
inline cv::Mat desk(cv::Size frame, DeskKind kind, int grey, unsigned seed = 1)
{
    cv::RNG rng(seed);
    cv::Mat level(frame, CV_32F, cv::Scalar(grey));
    if (kind == DeskKind::Mottled) {
        cv::Mat blotch(12, 16, CV_32F);
        rng.fill(blotch, cv::RNG::UNIFORM, -15, 15);
        cv::resize(blotch, blotch, frame, 0, 0, cv::INTER_CUBIC);
        level += blotch;
    } else if (kind == DeskKind::Wood) {
        // Stripes along x whose phase wanders slowly, plus fine streaks.
        cv::Mat wander(6, 8, CV_32F);
        rng.fill(wander, cv::RNG::UNIFORM, -1.0, 1.0);
        cv::resize(wander, wander, frame, 0, 0, cv::INTER_CUBIC);
        const double period = frame.height / 14.0;
        for (int y = 0; y < frame.height; ++y) {
            float *l = level.ptr<float>(y);
            const float *w = wander.ptr<float>(y);
            for (int x = 0; x < frame.width; ++x)
                l[x] += float(20 * std::sin(2 * CV_PI * (y + w[x] * period) / period));
        }
        cv::Mat streak(frame.height, 1, CV_32F);
        rng.fill(streak, cv::RNG::NORMAL, 0, 4);
        level += cv::repeat(streak, 1, frame.width);
    } else if (kind == DeskKind::Daylight) {
        cv::Mat ramp(1, frame.width, CV_32F);
        for (int x = 0; x < frame.width; ++x)
            ramp.at<float>(0, x) = float(40.0 * x / (frame.width - 1) - 20.0);
        level += cv::repeat(ramp, frame.height, 1);
    }
    cv::Mat noise(frame, CV_32F);
    rng.fill(noise, cv::RNG::NORMAL, 0, 2);
    level += noise;

    // Wood is brownish at the same grey; the others are neutral.
    const cv::Vec3f tint =
        kind == DeskKind::Wood ? cv::Vec3f(0.75f, 0.98f, 1.18f) : cv::Vec3f(1.0f, 1.0f, 1.0f);
    std::vector<cv::Mat> channels(3);
    for (int c = 0; c < 3; ++c)
        level.convertTo(channels[size_t(c)], CV_8U, double(tint[c]));
    cv::Mat image;
    cv::merge(channels, image);
    return image;
}

// A random but repeatable view of an aspect x 1 sheet: turned by up to 20
// degrees either way, the desk leaning away by up to 25 degrees, 45 to 70
// percent of the frame width, a little off centre.
inline std::vector<cv::Point2f> randomView(cv::Size frame, double aspect, unsigned seed)
{
    cv::RNG rng(seed);
    const double yaw = rng.uniform(-20.0, 20.0);
    const double tilt = rng.uniform(0.0, 25.0);
    const double fraction = rng.uniform(0.45, 0.7);
    const cv::Point2d offset(rng.uniform(-0.15, 0.15), rng.uniform(-0.1, 0.1));
    return cameraCorners(frame, aspect, yaw, tilt, fraction, offset);
}

// The sheet texture mapped onto the four corners (top-left first, clockwise)
// over the given desk picture (which is not changed).
inline cv::Mat placeSheet(const cv::Mat &desk, const cv::Mat &sheet, const std::vector<cv::Point2f> &corners)
{
    const cv::Point2f src[4] = {{0, 0},
                                {float(sheet.cols), 0},
                                {float(sheet.cols), float(sheet.rows)},
                                {0, float(sheet.rows)}};
    const cv::Point2f dst[4] = {corners[0], corners[1], corners[2], corners[3]};
    cv::Mat image = desk.clone();
    cv::warpPerspective(sheet, image, cv::getPerspectiveTransform(src, dst), image.size(), cv::INTER_LINEAR,
                        cv::BORDER_TRANSPARENT);
    return image;
}

// The same over a uniform dark desk.
inline cv::Mat placeSheet(cv::Size frame, const cv::Mat &sheet, const std::vector<cv::Point2f> &corners)
{
    return placeSheet(cv::Mat(frame, CV_8UC3, kDesk), sheet, corners);
}

// A filled rotated card in a saturated colour.
inline void drawCard(cv::Mat &image, const cv::RotatedRect &card, const cv::Scalar &colour)
{
    cv::Point2f p[4];
    card.points(p);
    std::vector<cv::Point> poly;
    for (const auto &q : p)
        poly.emplace_back(cvRound(q.x), cvRound(q.y));
    cv::fillConvexPoly(image, poly, colour, cv::LINE_8);
}

inline float distance(cv::Point2f a, cv::Point2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace docscene
