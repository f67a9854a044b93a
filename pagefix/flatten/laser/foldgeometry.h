#pragma once

#include <opencv2/core/types.hpp>

// The fold between the pages of a laser capture and the lean of the page
// edges beside it, in working coordinates. Copied whole wherever it goes.
struct FoldGeometry
{
    cv::Point foldPoint{0, 0};       // fold point of laser line 0
    int foldIndex[4] = {0, 0, 0, 0}; // per laser line, the index of its fold point
    cv::Point2f gutterBottom{0, 0};  // lower gutter point when the gutter set the angle, else x = -1
    float spineAngle = 0;            // degrees
    float leftEdgeTilt = 0;          // degrees
    float rightEdgeTilt = 0;         // degrees
    float spineTurn = 0;             // -spineAngle in radians
    float leftTurn = 0;              // -leftEdgeTilt in radians
    float rightTurn = 0;             // -rightEdgeTilt in radians
};
