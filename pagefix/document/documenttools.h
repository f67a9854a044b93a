// Document outlines in a photo: the largest bright region as a rotated
// rectangle, or up to ten coloured documents side by side. Corners come back
// in source pixels; p1, p2, p4, p3 run round the rectangle. Also the tools
// that cut a picture: spread pagination and black-border removal. One
// instance per call, no state.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

class DocumentTools
{
public:
    static const int kMaxDocuments = 10;

    // The border of the document brighter than the desk. 0 with the nine
    // values written; nothing written and -1 for an empty picture or one too
    // thin to work on, -3 when no document stands out (no region, only the
    // desk reaching three sides of the picture, or a speck).
    // Machine type 2: on a copy 640 pixels wide.
    int findDocBorderType2(cv::Mat image, float* angle, float* x1, float* y1, float* x2, float* y2, float* x3,
                           float* y3, float* x4, float* y4);
    // Every other machine type: on a copy of half the size.
    int findDocBorderDefault(cv::Mat image, float* angle, float* x1, float* y1, float* x2, float* y2,
                             float* x3, float* y3, float* x4, float* y4);

    // Width of the copy the multi-document search works on.
    static const int kMultiWorkWidth = 400;

    // Up to kMaxDocuments documents into the caller's arrays (at least that
    // many elements each); always writes count.
    void findDocMultiBorder(cv::Mat image, int* count, float* angles, float* x1, float* y1, float* x2,
                            float* y2, float* x3, float* y3, float* x4, float* y4);

    // Splits a spread lying flat into two pages: the largest bright region,
    // turned upright, slightly reduced and cut in the middle. Both pages are
    // views of one rotated copy; nothing is written when no page is found.
    void paginateSpread(cv::Mat& image, cv::Mat& leftPage, cv::Mat& rightPage);

    // Replaces image by a view of its inner rectangle without the black frame
    // around the page (8-bit, 3 or 4 channels). An image without a bright
    // region, or too small to keep an inner rectangle, stays as it is.
    void removeBlackBorder(cv::Mat& image);

    // Where the page begins in a coverage profile ordered from the image edge
    // inward: the number of leading border entries plus one.
    int borderEdgeIndex(std::vector<float> profile);
};
