#pragma once

#include "fingerstrips.h"
#include "imagetoolkit.h"

#include <opencv2/core.hpp>

#include <vector>

// What the laser flattening knows about the camera of one machine type (the
// calibration set and a small-slope offset table), plus the page boundary,
// finger, line and surface routines that run on it.
class PageSurfaceModel
{
public:
    PageSurfaceModel();
    ~PageSurfaceModel();

    // Stores the type; 0, 1 and 2 also load their calibration set, any other
    // value keeps the previous set.
    void setMachine(int type);
    // Refreshes the single-precision copy of the laser planes.
    void loadCoefficients();
    // Clears a and b wherever mask is above 100. All three share one size.
    void clearMaskedPixels(cv::Mat mask, cv::Mat a, cv::Mat b);

    // Page boundary on the dark desk with finger-cot detection. Returns the
    // page rectangle in fingerMask coordinates; writes the confirmed finger
    // mask into fingerMask and, with paint == 1, paints the fingers out of
    // work and source.
    cv::RotatedRect findPageBoundary(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                     float scaleToWork, int paint);
    cv::RotatedRect findPageBoundaryOtsu(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                         float scaleToWork, int paint);

    // Rotated rectangle of the region with the largest upright bounding box.
    // Consumes the mask's contents.
    cv::RotatedRect largestRegionBox(cv::Mat mask);
    // First filled row of the contour near one end of its box; row is left as
    // it was when none is found.
    void contourEdgeRow(cv::Mat image, const std::vector<cv::Point> &contour, cv::Rect box,
                        int edgeColumn, bool fromBottom, bool fromRight, int *row);
    // Mask of a yellowish finger cot in a window at one page edge.
    cv::Mat fingerCotMask(cv::Mat window, cv::Mat tallWindow, bool leftSide);

    // Finger confirmation and paint-out.
    cv::Mat confirmFingerMask(cv::Mat work, cv::Mat removed, cv::RotatedRect box,
                              FingerStrips *strips, char *fingerSides);
    int dominantLabel(cv::Mat labels, const std::vector<cv::Point> &contour, int dx, int dy,
                      int labelCount);
    void paintOutFingers(cv::Mat image, cv::Mat mask, FingerStrips strips, float scale,
                         char *fingerSides);
    void paintColumnRamp(cv::Mat image, FingerStrips strips, int length, int column, int top,
                         int bottom, std::vector<cv::Point> *painted);
    void blendPaintedArea(cv::Mat image, const std::vector<cv::Point> &painted, int side);

    int machineType;
    int slopeOffsets[20][2000];
    float planeCoefficientsF[4][4];
    ImageToolkit toolkit;
    double laserRowRatios[4];
    double deskDepth;
    double fx;
    double fy;
    double cx;
    double cy;
    double workHeight;
    double workHeight2;
    double coordScale;
    double coordScale2;
    double laserPlanes[4][4];

private:
    enum class Background { NeutralDark, Otsu };

    cv::RotatedRect findPageBoundaryCots(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                         float scaleToWork, int paint, Background background);
    // Shared end of every boundary finder: page box from the finger-free page
    // mask, finger confirmation, finger mask output and paint-out.
    cv::RotatedRect finishPageBoundary(cv::Mat k, cv::Mat removed, cv::Mat pageMask,
                                       cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                       float s, float scaleToWork, int paint);
};
