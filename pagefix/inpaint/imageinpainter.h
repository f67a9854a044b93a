#pragma once

#include <opencv2/core.hpp>

// Inpainting tools for page pictures. Stateless: the operations change the
// pixels of the header they are given, so a region of interest is repaired
// inside the caller's larger image.
class ImageInpainter
{
public:
    // Repairs a page-edge strip: everything outside the (slightly shrunk)
    // main bright region is treated as damage, filled on an 800-pixel working
    // copy and written back at full resolution. Returns a header on the same
    // pixels.
    cv::Mat inpaintFingers(cv::Mat region);

    // Writes destination(target) from a bilinear sample of source at (sx, sy).
    // Positions whose cell would reach past the source are skipped. Both images
    // are 8-bit BGR; the target must lie inside the destination.
    void sampleBilinearBgr(cv::Mat source, cv::Mat destination, cv::Point target, float sx, float sy);
};
