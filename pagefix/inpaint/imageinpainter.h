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

    // A document on a desk: everything outside the main bright or edged
    // region is inpainted in place; returns the picture without a 5-pixel
    // frame, or src unchanged when too little of it is document (under 30 %).
    // src: 8-bit BGR, at least 10 pixels each way.
    cv::Mat inpaintBorder(cv::Mat src);

    // An old book page: everything outside a shrunk copy of the largest
    // bright region is inpainted in place; returns the picture without a
    // 6-pixel frame, or src unchanged when under 30 % of it is bright.
    // src: 8-bit BGR, at least 12 pixels each way.
    cv::Mat inpaintAncientBook(cv::Mat src);

    // A bill: paints over a column of punched holes near the left or right
    // edge with clean paper, then repairs the outline (billHoleInpaint).
    // src: 8-bit BGR, at least 12 pixels each way; changed in place.
    cv::Mat billHoleFill(cv::Mat src);

    // Searches columns [bandStart, bandEnd) of the working threshold image
    // and edge map for a column of holes and fills them in src (full
    // resolution, working = full x scale). fullGrey is src's grey and is
    // marked where the paper ring around a hole was measured.
    void findBillHoles(cv::Mat src, cv::Mat fullGrey, cv::Mat threshold, cv::Mat edges, int bandStart,
                       int bandEnd, float scale);

    // The outline repair of a bill: 6-pixel frame cropped, or img unchanged
    // when under 30 % of it is bright.
    cv::Mat billHoleInpaint(cv::Mat img);

    static int clampToRange(int v, int lo, int hi);

    // Writes destination(target) from a bilinear sample of source at (sx, sy).
    // Positions whose cell would reach past the source are skipped. Both images
    // are 8-bit BGR; the target must lie inside the destination.
    void sampleBilinearBgr(cv::Mat source, cv::Mat destination, cv::Point target, float sx, float sy);
};
