// Finds the quadrilateral of the largest bright document in a photo and
// corrects the photo's perspective to it. One instance per call.
#pragma once

#include "imagetoolkit.h"

#include <opencv2/core.hpp>

class QuadCorrector
{
public:
    // 0 found (quad written); -2 empty image; -1 empty working copy;
    // -3 nothing found (no region, the desk itself or a speck). Corner
    // order: that of cv::RotatedRect::points for the document's rectangle
    // with its angle in [-90, 0). A page running past one side of the
    // picture keeps its hidden corner, which then lies outside the picture.
    int detectQuad(cv::Mat image, cv::Point* quad);

    // Width over height of the rectangle that the four corners (in the
    // detected order) show in perspective; only image's size is used.
    float quadAspectRatio(const cv::Mat& image, const cv::Point2f corners[4]) const;

    // The detected document at its true proportions; empty on failure.
    cv::Mat correctQuadAuto(cv::Mat image, cv::Point* quad);

    // The rectangle spanned by four given corners, in any order. Empty when
    // the corners span no area.
    cv::Mat correctQuadGiven(cv::Mat image, const cv::Point* quad);

    // Whether four given corners can be corrected to: some of the picture
    // lies inside them, and they span no more than twice the picture's
    // longer side either way (a stray corner would ask for gigabytes).
    static bool cornersUsable(cv::Size image, const cv::Point* quad);

    float scale() const { return m_scale; }

    // True when every corner of the polygon is within about 14.5 degrees of
    // a right angle. A side of length 0 leaves a corner without an angle,
    // which does not pass.
    static bool cornersNearRightAngles(const cv::Point corner[4]);

    // Output width (the given edge length) and height (width / ratio);
    // false when the ratio is not a positive finite number or either side
    // comes out empty.
    static bool outputSize(float edgeLength, float ratio, int& w, int& h);

private:
    float m_scale = 1.0f;
    ImageToolkit m_toolkit;
};
