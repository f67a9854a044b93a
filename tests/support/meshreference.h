// The laser engine's mesh remap worked out one pixel at a time: the source
// position of every canvas pixel by the path's rules (meshSourceMaps), then
// one bilinear sample there. What either remap path must write, byte for byte.
#pragma once

#include "imagetoolkit.h"
#include "meshcells.h"

#include <opencv2/core.hpp>

namespace meshreference {

inline cv::Mat remapped(const MeshCells &cells, const cv::Mat &source, cv::Size canvasSize, bool vectorRules)
{
    cv::Mat mapX(canvasSize, CV_32F), mapY(canvasSize, CV_32F);
    meshSourceMaps(cells, source.size(), mapX, mapY, vectorRules);
    cv::Mat canvas = cv::Mat::zeros(canvasSize, CV_8UC3);
    for (int y = 0; y < canvasSize.height; ++y)
        for (int x = 0; x < canvasSize.width; ++x)
            if (mapX.at<float>(y, x) >= 0)
                ImageToolkit::sampleBilinear(source, canvas, x, y, mapX.at<float>(y, x),
                                             mapY.at<float>(y, x));
    return canvas;
}

} // namespace meshreference
