// The book flattening engine that works from the picture alone: finds the
// open book, turns and crops it, fills the fingers at the page sides and
// stretches each page band by band onto a flat canvas.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

class BookFlattener
{
public:
    BookFlattener();
    ~BookFlattener();

    // Page crop of the current run in full-resolution source coordinates.
    cv::RotatedRect cropBox;
    // Header on the caller's picture of the current run (no copy).
    cv::Mat source;

    int process(cv::Mat src, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3, int splitPages, int *blankPages,
                int trim, int removeBlankPage, int fillEdgeStrips, bool fingerCots);

    // Page region, turn and crop.
    cv::RotatedRect findPageBox(cv::Mat thresholdCopy);
    cv::Mat rotateImage(cv::Mat working, cv::Mat threshold, cv::Mat labels, cv::RotatedRect box,
                        cv::RotatedRect *region, cv::Rect *rect);
    int countNonZeroIn(const cv::Mat &image, int x0, int x1, int y0, int y1);
    cv::Mat cropPage(cv::Mat src, cv::RotatedRect region, cv::Rect rect);
    int findSpineColumn(const cv::Mat &crop, const int *profile, bool isTop);

    // Fingers at the page sides.
    cv::Mat findPageRegion(cv::Mat working, cv::Mat thresholdCopy, int *regionCount);
    bool regionTouchesPage(cv::Mat pageMask, const std::vector<std::vector<cv::Point>> &contours, int index);
    cv::Mat buildPageMask(cv::Mat turned, cv::Mat labels, const cv::Rect *rect, const int *regionCount,
                          int x0, int x1);
    int dominantLabel(const cv::Mat &labels, const std::vector<cv::Point> &contour, int dx, int dy,
                      int labelCount);
    void fillEdgeStrip(cv::Mat crop, cv::Mat mask, int x0, int x1);
    void paintColumnRamp(cv::Mat crop, int length, int x, int top, int bottom);

    // Edge profile shaping.
    void rankFilterProfile(int *values, int n, int window);
    void gaussianProfile(int *values, int n, int size);
    void resampleProfile(int *values, int n);
    void shapeSpineProfiles(int *top, int *bottom, int n, bool left);
    void shapeSpineProfile(int *values, int n, bool bottom);
    std::vector<cv::Point2f> bridgeCurve(cv::Point2f p0, cv::Point2f p3, cv::Point2f p1, cv::Point2f p2);
    void findTrimColumn(const int *top, const int *bottom, int n, bool left, int *cut);

    // Page finishing.
    cv::Mat cropToContent(cv::Mat canvas, int margin, int spineRows, bool left, int trim, bool trimmed);
    int findTextEdge(cv::Mat region, bool left);
    void enhancePage(cv::Mat page);

    // Page warp.
    cv::Mat warpCells(cv::Mat half, bool left, int trim);

    // Dewarp of the page crop.
    void dewarp(cv::Mat crop, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3, int splitPages, int *blankPages,
                int trim, int removeBlankPage);
    void repairEdgeProfile(int *values, int n, float fraction);
    void flattenSpread(const cv::Mat &edgeMask, int spineTop, int spineBottom, const int *top,
                       const int *bottom, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3, int splitPages,
                       int *blankPages, int trim, int removeBlankPage);
};

// One run of the engine: releases the per-run fields when the run leaves,
// normally or by an exception, so the engine never holds on to a picture.
class BookFlattenerRun
{
public:
    explicit BookFlattenerRun(BookFlattener &engine) : m_engine(engine) {}
    ~BookFlattenerRun() { m_engine.source.release(); }
    BookFlattenerRun(const BookFlattenerRun &) = delete;
    BookFlattenerRun &operator=(const BookFlattenerRun &) = delete;

    BookFlattener &engine() { return m_engine; }

private:
    BookFlattener &m_engine;
};

// dst(r, c) = largest channel of src(r, c); dst is allocated by the caller.
void maxChannelImage(cv::Mat src, cv::Mat dst);

// Shared by the engine's files. The rotation matrix is kept in single
// precision, as the turn of the working image and of the full picture must
// agree.
cv::Mat rotationMatrix(cv::Point2f centre, double angle);
// Warps img onto itself, black outside; nothing for an empty image.
void warpInPlace(cv::Mat img, const cv::Mat &m, int interpolation);

// The one engine of the library.
BookFlattener &bookFlattener();
