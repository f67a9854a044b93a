#pragma once

#include "foldgeometry.h"
#include "imageinpainter.h"
#include "imagetoolkit.h"
#include "linespan.h"
#include "linetable.h"
#include "surfacegrid.h"
#include "pagesurfacemodel.h"
#include "tracesegment.h"

#include <opencv2/core.hpp>

#include <vector>

// What one laser flattening works on, at the working size: the frames'
// difference, the masks the line tracing builds and what it found.
struct LaserCapture
{
    cv::Mat photo;      // the photo resized to the working size, BGR
    cv::Mat difference; // laser frame against plain frame, BGR; red holds the stripes
    cv::Mat laserFrame; // the laser frame at the working size, smoothed; the capture's own
    cv::Mat laserMask;
    cv::Mat fingerMask;
    cv::Mat stripe; // stripe intensity the line refinement centres on
    cv::RotatedRect pageRect;
    LineSpan spans[4];
    int trimFlags[2] = {-1, -1};
};

// Flattens an open book with the help of the scanner's laser lines. There is
// one engine for the whole process (g_laserBookFlattener); callers serialise
// their calls into it.
class LaserBookFlattener
{
public:
    LaserBookFlattener();
    ~LaserBookFlattener();

    // Selects the calibration set of the machine type.
    void setMachine(int type);
    // Drops the working pictures kept from one flattening to the next.
    void releaseWorkingPictures();

    // Whether the 8-wide AVX path may run: the processor must offer AVX and
    // the operating system must save the AVX register state. Returns the
    // level (1 = AVX, 2 = AVX2) when both hold, else 0; the processor's own
    // level is stored through level when it is not null.
    static int detectAvx(int *level);

    // Whether a photo and two frames of these sizes can be worked on: each
    // scaled to the calibration's working height must come out between a
    // quarter of and four times the calibration's width. Anything else is
    // an aspect no camera gives, and its working copies would not fit in
    // memory (a 5000 x 3 picture asks for gigabytes).
    bool inputsUsable(cv::Size photo, cv::Size plainFrame, cv::Size laserFrame) const;

    // Flattens a spread from the plain frame, the laser frame and the photo
    // into out1 (joined, splitPages 0) or out2 and out3. 0 when it wrote its
    // outputs; -2 when four laser lines were not found (or the frames show
    // no laser light at all), -3 when no surface could be built from them
    // (outputs untouched). A photo narrower than 2500 columns is only
    // deskewed, cropped and split. The caller's images are never written.
    int process(cv::Mat plainFrame, cv::Mat laserFrame, cv::Mat photo, cv::Mat *out1, cv::Mat *out2,
                cv::Mat *out3, int splitPages, int *blankPages, int trim, int removeBlankPage, int fingerCots,
                int paintFingers);
    // Why the last process() did not flatten from the laser lines (null
    // after one that did): for the caller that falls back to say so.
    const char *lastFailure() const { return failure; }
    // The narrow path: 0 with the outputs written, 1 when the photo shows no
    // region (the main path runs), -3 when the crop comes out empty.
    int deskewNarrow(cv::Mat photo, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3);

    // ---- from the frames to four laser lines ----

    // Working size from the model's working height and the frames' aspect;
    // the photo and both frames at that size and the difference image. The
    // caller's images are never written.
    void prepareCapture(cv::Mat plainFrame, cv::Mat laserFrame, cv::Mat photo, LaserCapture *run);
    // Its two halves, which share nothing but the working size: the photo at
    // the working size (and the scale to it), and the frames' difference.
    void preparePhoto(cv::Size frameSize, cv::Mat photo, LaserCapture *run);
    void prepareFrames(cv::Mat plainFrame, cv::Mat laserFrame, LaserCapture *run);
    cv::Size workingSize(cv::Size frameSize) const;
    // Whether the laser frame shows any laser light against the plain frame.
    bool framesShowLaser(cv::Mat plainFrame, cv::Mat laserFrame);
    // Marks laser pixels of the difference image (of the laser frame given)
    // in the caller's zeroed mask.
    void buildLaserMask(cv::Mat diff, cv::Mat laserFrame, cv::Mat mask);
    // Laser mask, page rectangle and fingers, trace completion, trim search
    // and line tracing on a prepared capture. photo is the full-resolution
    // picture the finger paint-out may change.
    std::vector<std::vector<cv::Point>> traceLaserLines(cv::Mat photo, LaserCapture *run, int trim,
                                                        int fingerCots, int paintFingers);
    // Its steps. The laser mask needs only the difference, the page
    // rectangle (with the finger mask and paint-out) only the photos, so the
    // two may run side by side; the line tracing needs both.
    void markLaser(LaserCapture *run);
    void findPageRect(cv::Mat photo, LaserCapture *run, int fingerCots, int paintFingers);
    std::vector<std::vector<cv::Point>> traceMarkedLines(LaserCapture *run, int trim);

    // Lines (lowest first) from the laser mask; fewer than four on failure,
    // among them a line that leaves a page before its side where no finger
    // (finger mask above 100, or skin in the working photo, when given)
    // hides it.
    std::vector<std::vector<cv::Point>> extractLaserLines(cv::Mat stripe, cv::Mat laserMask,
                                                          cv::RotatedRect pageRect, LineSpan *spans,
                                                          cv::Mat diff, cv::Mat fingerMask = cv::Mat(),
                                                          cv::Mat photo = cv::Mat());
    // Whether the finger mask marks a finger, or the photo shows skin, in
    // column x between rows.x and rows.y.
    static bool fingerInColumn(cv::Mat fingerMask, cv::Mat photo, int x, cv::Point rows);
    // Drops a short chain at either end of a line that steps many rows off
    // its neighbour: the stripe beyond a side of the paper.
    static void dropOffPageEnds(std::vector<std::vector<cv::Point>> *chains);
    // Whether a line's chains stop short of either end of its span by two
    // bridges' width or more of columns without a finger over them.
    static bool leavesPage(const std::vector<std::vector<cv::Point>> &chains, const LineSpan &span,
                           const std::vector<bool> &fingerOver);
    // The laser line (0 the top one) of the first of the middle strip's
    // bands (rows of a picture `rows` tall), fewer than four bands lying
    // nearest the desk rows of that many lines in a row.
    int firstBandLine(const std::vector<cv::Point> &bands, int rows) const;
    // Spans of the four laser rows between the page sides. False when the
    // rectangle has no usable pair of left and right sides.
    bool computeLineSpans(const int *laserRows, LineSpan *spans, cv::RotatedRect pageRect);
    // Steps of the line tracing, apart so they can be checked on their own.
    // Chains of neighbouring column points (y < 0: no point in that column);
    // chains of 8 points or fewer are dropped.
    static std::vector<std::vector<cv::Point>> chainPoints(const std::vector<cv::Point> &points);
    // Bridges gaps under 40 columns between consecutive chains in the table
    // (line `line`, columns from startX) and in the laser mask.
    static void bridgeChains(const std::vector<std::vector<cv::Point>> &chains, LineTable &table, int line,
                             int startX, cv::Mat laserMask);
    // The result lines from the refined ones; a missing outer line is its
    // neighbour moved by 100 rows, a missing middle line the mean of two others.
    static std::vector<std::vector<cv::Point>> assembleLines(const std::vector<cv::Point> refined[4],
                                                             LineSpan *spans);
    // Thins the stripes of a machine type 2 mask to their red ridge.
    void thinToRedRidge(cv::Mat laserMask, cv::Mat diff);

    // Walks broken stripes across their gaps and extends the laser mask.
    void completeLaserTraces(cv::Mat diff, cv::Mat laserMask, cv::Mat fingerMask, cv::Mat photo,
                             cv::RotatedRect pageRect);
    cv::Point findGapTarget(cv::Mat laserMask, cv::RotatedRect pageRect, cv::Point start, int gapFrom,
                            int gapTo, bool atGapEnd);
    int acceptTrace(const std::vector<cv::Point> &path, cv::Point target);
    bool nextTracePoint(cv::Mat diff, cv::Point current, const float kernel[15][15], cv::Point *next);

    // Widths of the stacked page edges at both sides into trimCuts.
    bool findTrimCuts(cv::Mat photo, const cv::RotatedRect *pageRect, int *trimFlags);
    void findEdgeCut(const int *topProfile, const int *bottomProfile, int columns, bool leftSide, int *cut);

    // ---- point cloud ----

    SpaceLines turnImageLines(const PointLines &lines, cv::Point2f centre, int split,
                              const FoldGeometry &fold);
    void snapFoldToGutter(const SpaceLines &imageLines, const SpaceLines &cloud, FoldGeometry *fold,
                          cv::Point2f *p1, cv::Point2f *p2, float spineTurn);
    // Cuts the usable lines to one length with the fold at one index, which
    // is returned; -1 when no usable line is left.
    int alignLinesAtFold(SpaceLines *cloud, SpaceLines *imageLines, std::vector<int> *kept,
                         const FoldGeometry &fold, const LineSpan *spans);
    void findPageSideLimits(const std::vector<std::vector<float>> &depths, const SpaceLines &imageLines,
                            int *limits, const std::vector<int> &kept, const LineSpan *spans,
                            float *pageShear);
    // One side's limit from the sides found per line (accepted > 0) and the
    // raw best positions: the mean plus margin of two or more, a single one
    // only when more than two raw positions agree with it, else fallback.
    static int sideLimit(const int accepted[4], const int raw[4], double margin, int fallback);

    // ---- surface, refinement, mesh and dewarp ----

    // From the four lines to the written pages; false (outputs untouched)
    // when any step finds its input unusable.
    bool buildSurface(cv::Mat photo, const PointLines &lines, cv::RotatedRect pageRect, LineSpan *spans,
                      cv::Mat *out1, cv::Mat *out2, cv::Mat *out3, int trim, int removeBlankPage,
                      int *blankPages, int splitPages, const int *trimFlags);
    bool refineSurface(cv::Mat photo, cv::Mat pageMask, cv::RotatedRect pageRect, cv::Point2f p1,
                       const FoldGeometry &fold, SurfaceGrid *surface, cv::Rect outRect);
    bool flattenGrid(SurfaceGrid *surface, bool left);
    void levelRows(SurfaceGrid *surface, bool left);
    void extendToPageRect(SurfaceGrid *surface, bool left, cv::Rect outRect);
    void smoothSourceRows(SurfaceGrid *surface, bool left);
    void applyEdgeOffsets(SurfaceGrid *surface, bool left);
    void joinTargets(SurfaceGrid *surface);
    // Draws one page's n x m grids (photo and canvas positions) into canvas.
    void buildMesh(cv::Mat source, cv::Mat canvas, int n, int m, cv::Point3f **sourceGrid,
                   cv::Point3f **targetGrid);
    // Both pages onto one canvas, trimmed, split, evened out and written;
    // false (outputs untouched) for grids or ranges that leave nothing.
    bool dewarp(cv::Mat photo, SurfaceGrid grid, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3,
                int removeBlankPage, int *blankPages, int splitPages, const float *pageShear);
    void fillMeshTables(const SurfaceGrid &grid, cv::Point3f **source, cv::Point3f **target, bool leftPage);
    // Paints fingers out of the page edges of both pages (left, right) and
    // narrows each to its pixels inside a 10-pixel frame.
    void removeFingers(cv::Mat pages[2]);

    cv::Mat workImage;
    // Working pictures kept from one flattening to the next: each fresh
    // picture-size buffer costs a page fault per page it touches, and on
    // every call (see ImageToolkit::reuseBuffer).
    LaserCapture capture;
    cv::Mat frameStore, hsvStore, pairStore, turnedStore, canvasStore;
    float workScale;
    ImageToolkit toolkit;
    PageSurfaceModel surfaceModel;
    ImageInpainter inpainter;
    int trimCuts[2];
    bool useAvx;
    const char *failure = nullptr;
};

extern LaserBookFlattener g_laserBookFlattener;

// Narrows rows[0] (first) and rows[1] (last row) of a grey page to where its
// dark top and bottom bands end.
void findContentRows(cv::Mat grey, int rows[2]);
