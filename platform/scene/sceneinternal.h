#pragma once
// Pieces shared by the scene renderers; not part of the interface.

#include "kvscene.h"

namespace kvscene {
namespace detail {

struct Baseline
{
    double y = 0;            // sheet units from the top
    double from = 0, to = 0; // sheet units from the left
};

struct PrintedSheet
{
    cv::Mat ink; // CV_8UC1, 255 paper .. 0 full ink
    double pxPerUnit = 1;
    std::vector<Baseline> lines;
};

// Text lines (and a grid) printed on a sheet of `units`, at pxPerUnit texels per unit.
PrintedSheet printSheet(cv::Size2d units, double pxPerUnit, const Print &print, uint32_t seed, bool blank);

// Paper colour scaled by `light` (1 = unlit paper) with ink applied, ink in 0..255.
inline cv::Vec3f inkedPaper(const cv::Scalar &paper, float inkValue, float light)
{
    const float a = inkValue / 255.f; // 1 paper, 0 ink
    const float inkLevel = 0.16f;     // printed black as a share of paper white
    const float k = light * (inkLevel + (1.f - inkLevel) * a);
    return {float(paper[0]) * k, float(paper[1]) * k, float(paper[2]) * k};
}

// A slightly defocused lens, a little vignetting and sensor noise.
void finish(cv::Mat &img, const Lighting &light, uint32_t seed);

inline uint32_t noiseSeedOf(const Lighting &light, uint32_t seed)
{
    return light.noiseSeed ? light.noiseSeed : seed;
}

// Homography taking sheet units to the corners TL, TR, BR, BL.
cv::Mat sheetHomography(const std::array<cv::Point2d, 4> &corners, cv::Size2d units);

// Draws a printed sheet of `units` into img through H (sheet units -> pixels).
void pasteSheet(cv::Mat &img, const cv::Mat &H, cv::Size2d units, const cv::Scalar &colour,
                const Print &print, uint32_t seed, std::vector<Baseline> *lines);

} // namespace detail
} // namespace kvscene
