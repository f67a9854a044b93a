// Rendering styles for a photographed page: a clean black-and-white page,
// a stamp (seal) page with white paper and vivid marks, and the tone step of
// the laser dewarp. Every per-pixel blend is a lookup in one of five
// process-wide 256 x 256 tables built by the first ImagePattern.
#pragma once

#include <opencv2/core.hpp>

// The blend tables, 8-bit one channel, 256 x 256. Empty until the first
// ImagePattern is constructed, then never rebuilt. T[r][q] = at<uchar>(r, q).
extern cv::Mat g_lutScreen;    // screen of q and r
extern cv::Mat g_lutHighPass;  // base q minus blend r, centred on 128
extern cv::Mat g_lutColorBurn; // colour burn of base q by blend r
extern cv::Mat g_lutHardLight; // hard light of base q by blend r
extern cv::Mat g_lutDivide;    // base r (row) divided by background q (column)

class ImagePattern
{
public:
    // Builds the tables that do not exist yet.
    ImagePattern();

    // Grey page of src's size: white paper, dark print, white off the sheet.
    cv::Mat blackWhite(cv::Mat src);

    // Stamp page: rewrites src's own pixels and returns them.
    cv::Mat seal(cv::Mat src);

    // The sheet in a 0/255 working mask; the mask is redrawn with the filled
    // sheet only. *rect receives the sheet's bounding rectangle.
    cv::RotatedRect findPaperRegion(cv::Mat mask, cv::Rect* rect, bool* notRectangular);

    // Lighting correction and print sharpening of grey's page region; *rect
    // becomes the crop worked on when the page is large enough to crop.
    cv::Mat blendLut(cv::Mat grey, cv::Rect* rect);

    // Colours src's page region from the blend result and whitens the rest.
    cv::Mat composeSeal(cv::Mat src, cv::Mat grey, cv::Mat blend, cv::Rect rect, cv::Mat mask);

    // In place: pushes the weaker channels away from the strongest one
    // (positive amounts give stronger colour).
    void adjustSaturation(cv::Mat img, int amount);

    // In place on an 8-bit BGR image of at least 2 x 2 pixels (usually a view
    // of a dewarped page): evens out shading and strengthens print.
    void enhanceShading(cv::Mat img);

    // Tone curve and the two per-call tables of enhanceShading, exposed for
    // tests. curve has 256 entries; e1 and e2 become 256 x 256 8-bit.
    static void shadingTables(int curve[256], cv::Mat& e1, cv::Mat& e2);

private:
    struct PageMask
    {
        cv::Mat grey;  // grey of the source, full size
        cv::Mat mask;  // working-size 0/255 sheet mask
        cv::Mat blend; // blendLut result
        cv::Rect rect; // page rectangle in source pixels
        bool notRectangular = false;
    };
    // The steps both modes share; false when src has fewer than 3 channels.
    bool preparePageMask(const cv::Mat& src, PageMask& page);
};
