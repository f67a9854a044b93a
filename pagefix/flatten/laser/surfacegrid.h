#pragma once

#include <opencv2/core/types.hpp>

#include <vector>

// Rows of 3-D float points, one row per kept laser line.
using PointGrid = std::vector<std::vector<cv::Point3f>>;

// The surface of both pages: where the mesh points lie in the photo (grids),
// where they land on the flat page (targets), the same points in the camera
// frame (clouds) and the smoothed depth of every grid column.
struct SurfaceGrid
{
    PointGrid leftGrid;
    PointGrid rightGrid;
    PointGrid leftTarget;
    PointGrid rightTarget;
    PointGrid leftCloud;
    PointGrid rightCloud;
    std::vector<float> leftDepth;
    std::vector<float> rightDepth;
    // Page-edge shifts found by the refinement; -2000 is none.
    float leftTopShift = -2000;
    float leftBottomShift = -2000;
    float rightTopShift = -2000;
    float rightBottomShift = -2000;
};
