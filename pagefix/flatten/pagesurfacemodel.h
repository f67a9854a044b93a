#pragma once

#include "fingerstrips.h"
#include "foldgeometry.h"
#include "imagetoolkit.h"
#include "laserstrip.h"
#include "linespan.h"
#include "linetable.h"
#include "surfacegrid.h"

#include <opencv2/core.hpp>

#include <vector>

// Laser lines in the image (integer or float points) and in space.
using PointLines = std::vector<std::vector<cv::Point>>;
using FloatLines = std::vector<std::vector<cv::Point2f>>;
using SpaceLines = std::vector<std::vector<cv::Point3f>>;
// Gap ranges (s, e) of the four laser lines, in table indexes.
using GapRanges = std::vector<std::vector<cv::Point>>;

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
    cv::RotatedRect findPageBoundary(cv::Mat source, cv::Mat work, cv::Mat fingerMask, float scaleToWork,
                                     int paint);
    cv::RotatedRect findPageBoundaryOtsu(cv::Mat source, cv::Mat work, cv::Mat fingerMask, float scaleToWork,
                                         int paint);

    // The same for bare fingers: the page itself tells where skin covers it.
    cv::RotatedRect findPageBoundarySkin(cv::Mat source, cv::Mat work, cv::Mat fingerMask, float scaleToWork,
                                         int paint);
    cv::RotatedRect findPageBoundarySkinOtsu(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                             float scaleToWork, int paint);
    // Page mask for desks lighter than the dark mat, shared by both boundary
    // finders: the working grey g (of the working image k) median-filtered
    // and split at Otsu's level, and whatever is clearly reddish (skin, a
    // coloured cot) counted as page as well. g is written in place.
    static void otsuPageMask(const cv::Mat &k, cv::Mat g);
    // Finger mask of bare fingers at the page's outer edges; clears the finger
    // pixels in pageMask.
    cv::Mat findSkinFingers(cv::Mat work, cv::Mat pageMask);
    // The same for a book lying turned on the desk: the search reads the
    // page column by column, so it runs on the page turned upright (when it
    // lies turned by kLeastPageTurn or more) and its mask is turned back.
    cv::Mat findSkinFingersUpright(cv::Mat work, cv::Mat pageMask);
    // Degrees the largest region of the mask lies turned from level (its
    // longer side), within +-45; 0 for no region. Turning the picture by it
    // about the region's centre (cv::getRotationMatrix2D) sets it level.
    static float pageTurn(cv::Mat pageMask);
    static constexpr float kLeastPageTurn = 0.5f;
    void traceFingerSide(cv::Mat work, cv::Mat region, cv::Mat out, int *topRow, int *bottomRow,
                         int columnCount, int edge, int limit, int band, bool left);
    // Share of skin-coloured pixels under mask; 1 when there are too few to tell.
    float skinRatio(cv::Mat colour, cv::Mat mask);
    // Whether a pixel has the colour of bare skin, as the finders take it.
    static bool skinColoured(const cv::Vec3b &p);

    // Rotated rectangle of the region with the largest upright bounding box.
    // Consumes the mask's contents.
    cv::RotatedRect largestRegionBox(cv::Mat mask);
    // First filled row of the contour near one end of its box; row is left as
    // it was when none is found.
    void contourEdgeRow(cv::Mat image, const std::vector<cv::Point> &contour, cv::Rect box, int edgeColumn,
                        bool fromBottom, bool fromRight, int *row);
    // Mask of a yellowish finger cot in a window at one page edge.
    cv::Mat fingerCotMask(cv::Mat window, cv::Mat tallWindow, bool leftSide);

    // Finger confirmation and paint-out.
    cv::Mat confirmFingerMask(cv::Mat work, cv::Mat removed, cv::RotatedRect box, FingerStrips *strips,
                              char *fingerSides);
    int dominantLabel(cv::Mat labels, const std::vector<cv::Point> &contour, int dx, int dy, int labelCount);
    void paintOutFingers(cv::Mat image, cv::Mat mask, FingerStrips strips, float scale, char *fingerSides);
    void paintColumnRamp(cv::Mat image, FingerStrips strips, int length, int column, int top, int bottom,
                         std::vector<cv::Point> *painted);
    void blendPaintedArea(cv::Mat image, const std::vector<cv::Point> &painted, int side);

    // ---- laser lines ----

    // Row bands of every laser stripe in five vertical strips of the page;
    // empty when they cannot be found.
    std::vector<LaserStrip> findLaserBands(cv::Mat laserMask, cv::RotatedRect pageRect);
    std::vector<cv::Point> findStripBands(cv::Mat straight, int fromX, int toX, int top, int bottom);
    void matchStripBands(const std::vector<cv::Point> &bands, const cv::Point *reference, cv::Point *out,
                         int n, int top, int bottom);

    // Fills the missing rows of every line from its neighbour or a straight
    // bridge; returns the gap ranges of each line.
    GapRanges fillLineGaps(cv::Mat laserMask, LineTable &table, cv::RotatedRect pageRect,
                           const LineSpan *spans);
    // The page rectangle's short side, pointing up.
    cv::Point2f pageSideDirection(cv::RotatedRect pageRect);
    int findNeighbourOffset(cv::Mat tableImage, const LineTable &table, int line, int startX, int n,
                            const std::vector<int> &profile, cv::Point a, int w, cv::Point2f d, cv::Point2f e,
                            float s);
    // Moves each point to the stripe's centre, bends the filled gaps and
    // smooths the rows.
    std::vector<cv::Point> refineLaserLine(cv::Mat stripe, cv::Mat laserMask,
                                           const std::vector<cv::Point> &raw,
                                           const std::vector<cv::Point> &gaps);

    // ---- fold, spine and page edges ----

    // The book on the dark desk; empty when the photo holds no bright region.
    cv::Mat buildPageMask(cv::Mat photo);
    // Fold points, gutter and spine angle of four laser lines. Paints a band
    // across the spine into mask. *usable (when given) turns false for lines
    // too short to bend-test or folds whose index leaves a line.
    FoldGeometry findFoldGeometry(const PointLines &lines, cv::Mat mask, bool *usable = nullptr);
    void measureEdgeTilts(cv::Mat photo, FoldGeometry *fold, cv::RotatedRect pageRect);
    void findInnerEdges(cv::Mat darkLines, cv::Mat background, cv::Point2f fold, const cv::Point2f corners[4],
                        float tilts[2]);
    float estimateEdgeTilt(cv::Mat darkLines, int column, int bandTop, int bandBottom, bool leftSide);

    // ---- laser point cloud ----

    FloatLines toFloatLines(const PointLines &lines);
    FloatLines toModelLines(const FloatLines &lines);
    // Where the ray of model pixel (u, v) meets a laser plane; (0, 0, 0) when
    // the ray runs parallel to the plane or meets it behind the camera.
    cv::Point3f backProject(float u, float v, const float plane[4]);
    // Line i through plane row 3 - i - offset. False when a ray misses its
    // plane or no plane row is left for a line.
    bool backProjectLines(const FloatLines &lines, int offset, SpaceLines *cloud);
    // Line i through plane row planeRows[i].
    bool backProjectLines(const FloatLines &lines, const std::vector<int> &planeRows, SpaceLines *cloud);
    void turnCloud(SpaceLines &cloud, cv::Point2f centre, int split, const FoldGeometry &fold);
    FloatLines unturnLines(const FloatLines &lines, cv::Point2f centre, int split, const FoldGeometry &fold);

    // ---- page surface grids ----

    // Grids, depth profiles and clouds of both pages from the aligned,
    // turned lines with the fold at index n. False when the lines are too
    // short around the fold or a ray misses its plane.
    bool buildSurfaceGrid(const SpaceLines &imageLines, cv::Point2f p1, cv::Point2f p2, int n,
                          const LineSpan *spans, const FoldGeometry &fold, SurfaceGrid *surface);
    SpaceLines smoothLineRows(const SpaceLines &lines, int n, const LineSpan *spans);
    std::vector<int> bridgeLineGaps(const std::vector<cv::Point3f> &line, float *rows, int n, int start,
                                    int end);
    void fitFoldParabola(float *rows, int n, bool left);
    void resampleGrids(const FloatLines &flat, const SpaceLines &cloud, SurfaceGrid *surface, int n);
    void resampleHalf(const FloatLines &flat, const SpaceLines &cloud, PointGrid *grid,
                      std::vector<float> *depth, int from, int to);
    PointGrid projectAtDepth(const PointGrid &grid, const std::vector<float> &depth);

    // ---- refinement measurements ----

    void reprojectSourceRows(cv::Mat photo, cv::Mat mask, const FoldGeometry &fold, SurfaceGrid *surface,
                             bool *flags, bool left);
    // Slope of the dominant dark row band near row yc of the half-size photo.
    float measureBandSlope(cv::Mat photo, float yc, int x0, int x1);
    // photo: the picture turned as the mask is turned here, at any size.
    void snapToPageEdges(cv::Mat photo, cv::Mat mask, cv::RotatedRect pageRect, cv::Point2f p1,
                         const FoldGeometry &fold, SurfaceGrid *surface, const bool *flags);
    // inside: where the turned mask shows the picture; an edge found where
    // the picture ends is no page edge, nor one where the photo shows no
    // paper meeting the desk.
    bool findPageEdges(cv::Mat photo, cv::Mat mask, const cv::Mat &inside, cv::Point rows, float *devTop,
                       float *devBottom, SurfaceGrid *surface, bool left);
    void correctEdgeRows(SurfaceGrid *surface, float *devBottom, float *devTop, bool left);

    // Width over height of the camera's pixels (fx / fy): how a turn on the
    // desk shows in the picture. Square before a calibration set is loaded.
    double pixelAspect() const { return fx > 0 && fy > 0 ? fx / fy : 1.0; }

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

    // Working image k of the finders (source at the finger mask's size, or
    // 800 x 600 for large masks), its grey image g and the factor s back to
    // finger-mask coordinates.
    void workingImages(cv::Mat source, cv::Mat fingerMask, cv::Mat *k, cv::Mat *g, float *s);
    cv::RotatedRect findPageBoundarySkinWith(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                             float scaleToWork, int paint, Background background);

    cv::RotatedRect findPageBoundaryCots(cv::Mat source, cv::Mat work, cv::Mat fingerMask, float scaleToWork,
                                         int paint, Background background);
    // Shared end of every boundary finder: page box from the finger-free page
    // mask, finger confirmation, finger mask output and paint-out.
    cv::RotatedRect finishPageBoundary(cv::Mat k, cv::Mat removed, cv::Mat pageMask, cv::Mat source,
                                       cv::Mat work, cv::Mat fingerMask, float s, float scaleToWork,
                                       int paint);
};
