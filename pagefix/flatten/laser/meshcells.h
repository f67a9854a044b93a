#pragma once

#include <opencv2/core.hpp>

#include <vector>

// One page's mesh: per row of grid cells the source quad (in the photo) and
// the target quad (on the canvas) of every cell, corners in the order lower
// left, lower right, upper right, upper left, and the perspective transform
// from canvas to photo of each cell.
struct MeshCells
{
    struct Quad
    {
        cv::Point3f corner[4];
    };
    std::vector<std::vector<Quad>> source;
    std::vector<std::vector<Quad>> target;
    std::vector<std::vector<cv::Matx33f>> transforms;
};

// Cells of an n x m pair of grids (rows of points; row i + 1 lies above row
// i on the canvas). A cell one canvas column wide takes in the next grid
// column; the last one of a row keeps its single column.
MeshCells buildMeshCells(int n, int m, cv::Point3f **source, cv::Point3f **target);

// Draws every cell but the last of each row into the canvas, bands of
// canvas rows shared out over OpenMP threads; the AVX path when useAvx is
// set and the processor has AVX.
void remapRowsAvx(const MeshCells &cells, const cv::Mat &source, cv::Mat &canvas, bool useAvx);

// The source position the remap samples for every canvas pixel, into two
// CV_32F maps of the canvas size, by the scalar path's rules (-1 where it
// writes nothing) or the vector path's (clamped positions).
void meshSourceMaps(const MeshCells &cells, cv::Size sourceSize, cv::Mat &mapX, cv::Mat &mapY,
                    bool vectorRules = false);
