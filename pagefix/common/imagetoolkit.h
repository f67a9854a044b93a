// Small image, filter, geometry and table helpers shared by every algorithm
// of the library. The class holds no data; all operations are static so an
// engine may keep an instance as a member or call them directly.
#pragma once

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

class ImageToolkit
{
public:
    // ---- image operations (8-bit images; "grey" = one channel) ----

    // Optional Gaussian smoothing of src in place (smoothSize > 0), then an
    // inverted mean adaptive threshold into dst (caller-allocated, may be src).
    static void adaptiveBinarize(cv::Mat src, cv::Mat dst, int smoothSize, int blockSize, int C);

    // Canny with thresholds t and 3t, aperture 3, L1 gradient; new grey image.
    static cv::Mat cannyEdges(const cv::Mat& src, int t);

    // Left-to-right dark-to-bright transitions only (8-bit saturated Sobel dx),
    // written into dst (caller-allocated grey, src's size). src is not changed.
    static void sobelEdges(const cv::Mat& src, cv::Mat dst, int ksize, int smoothSize);

    // In place: erode then dilate with a size x size rectangle.
    static void morphOpen(cv::Mat img, int size);

    // In place: one dilation with a w x h rectangle anchored at (w/2, h/2).
    static void dilateRect(cv::Mat img, int w, int h);

    // A size x type picture (8-bit) over store's memory, which grows only
    // when it is too small: repeated work on pictures of about one size then
    // reuses pages the system has already mapped. The picture shares that
    // memory as a part of store would: it keeps its pixels when store grows
    // or is released, and the next picture from store may overwrite them.
    static cv::Mat reuseBuffer(cv::Mat& store, cv::Size size, int type);

    // Cubic rotation about (cx, cy), outside filled with 0; positive angles
    // turn the content counter-clockwise. Returns a new image.
    static cv::Mat rotateImageCopy(const cv::Mat& src, float angleDeg, float cx, float cy);

    // The same rotation written back into src's pixels; returns src.
    static cv::Mat rotateImageInPlace(cv::Mat src, float angleDeg, float cx, float cy);

    // A book turned on the desk, seen by a camera whose pixels are
    // pixelAspect (fx / fy) times as wide as tall: a line leaning by
    // angleDeg in the picture is set upright by turning the desk, not the
    // picture, by deskAngle. The turn is then an affine map of the picture
    // (a rotation in the camera's normalised coordinates) that also sets the
    // page's rows level. For square pixels these are exactly the rotations
    // above.
    static double deskAngle(double imageAngle, double pixelAspect);
    static cv::Mat turnImageCopy(const cv::Mat& src, float angleDeg, float cx, float cy, double pixelAspect);
    // The same turn written into dst, of src's type and the given size (the
    // top left part of the whole turned picture); dst's own pixels are used
    // when it already has them.
    static void turnImageInto(const cv::Mat& src, cv::Mat& dst, cv::Size size, float angleDeg, float cx,
                              float cy, double pixelAspect);
    // The point turned as turnImageCopy turns the picture, with the angle in
    // the radians rotatePoint takes (the negated degrees).
    static cv::Point2f turnPoint(cv::Point2f p, cv::Point2f c, float angleRad, double pixelAspect);

    // Perspective warp of src into every pixel of dst (a caller-allocated
    // image, usually a region of a larger page). Pixels whose source lies
    // outside src become pure red (BGR 0, 0, 255).
    static void warpBlockPerspective(const cv::Mat& src, cv::Mat dst, const cv::Point2f srcPts[4],
                                     const cv::Point2f dstPts[4]);

    static std::vector<std::vector<cv::Point>> findExternalContours(const cv::Mat& img);

    // Clears img and redraws only the (filled) contour with the most points.
    // Returns that contour, or an empty vector when img has none.
    static std::vector<cv::Point> keepLargestContour(cv::Mat img);

    // ---- pixel scans and sampling ----

    // Appends, per column (left to right), the count of pixels equal to value.
    static void columnProjection(const cv::Mat& img, std::vector<int>& out, int value);
    // Appends, per row (top to bottom), the count of pixels equal to value.
    static void rowProjection(const cv::Mat& img, std::vector<int>& out, int value);
    // Appends, per column, the count of pixels strictly greater than value.
    static void columnProjectionAbove(const cv::Mat& img, std::vector<int>& out, int value);

    // For lineCount parallel lines starting at stepAlong(origin, d1, i), the
    // number of steps along d2 (stepCount of them) that hit a pixel > 200.
    static std::vector<int> countBrightAlongLines(const cv::Mat& img, cv::Point origin, int lineCount,
                                                  int stepCount, cv::Point2f d1, cv::Point2f d2);

    // Bilinear BGR sample of src at (x, y) written to dst(dstRow, dstCol).
    // Neighbours past the last row/column repeat the edge pixel; a position
    // outside the image (or NaN) leaves dst untouched and returns false.
    static bool sampleBilinear(const cv::Mat& src, cv::Mat& dst, int dstCol, int dstRow, float x, float y);

    // ---- one-dimensional filters, in place ----

    // Gaussian smoothing, radius cvRound(3 sigma), renormalised at the ends.
    // A radius of 0 (or sigma <= 0) leaves the values unchanged.
    static void gaussianSmooth1D(float* a, int count, float sigma);

    // Rank filter: window n, each inner value becomes the element one below
    // the median of the window in descending order. n < 3 changes nothing.
    static void medianFilter1D(float* a, int count, int n);
    static void medianFilter1D(int* a, int count, int n);

    // ---- plane geometry ----

    static cv::Point pointDelta(cv::Point a, cv::Point b);
    static cv::Point2f pointDelta2f(cv::Point2f a, cv::Point2f b);
    static float pointDistance(cv::Point2f a, cv::Point2f b);
    static int pointDistanceInt(cv::Point a, cv::Point b);
    static float vectorCosine(cv::Point a, cv::Point b);
    static float vectorSine(float a, float b);
    static cv::Point2f rotatePoint(cv::Point2f p, cv::Point2f c, float angleRad);
    static cv::Point stepAlong(cv::Point p, cv::Point d, int t);
    static float horizontalOffset(cv::Point2f a, cv::Point2f b, cv::Point2f p);
    static std::vector<float> lineYSamples(cv::Point2f a, cv::Point2f b);

    // out[0] = first index of the smallest x, out[1] = first index of the
    // largest x. For an empty list both are -1 and the result is false.
    static bool extremeXIndices(const std::vector<cv::Point>& pts, int out[2]);

    static double degToRad(double degrees);
    // hi when v > hi, then lo when v < lo (lo wins when lo > hi).
    static int clampInt(int v, int lo, int hi);

    // ---- two-dimensional tables: rows of row pointers ----
    // Release every table with free2D(rows, cols, table); null is ignored.

    template <typename T>
    static T** alloc2D(int rows, int cols)
    {
        static_assert(sizeof(T) == 4, "alloc2D cells are 4 bytes");
        return allocRows<T>(rows, cols);
    }

    template <typename T>
    static T** alloc2DFilled(int rows, int cols, T value)
    {
        static_assert(sizeof(T) == 4, "alloc2D cells are 4 bytes");
        T** t = allocRows<T>(rows, cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                t[r][c] = value;
        return t;
    }

    static cv::Point** alloc2DPoints(int rows, int cols);
    static cv::Point3f** alloc2DTriples(int rows, int cols);

    template <typename T>
    static void free2D(int rows, int /*cols*/, T** table)
    {
        if (!table)
            return;
        for (int r = 0; r < rows; ++r)
            delete[] table[r];
        delete[] table;
    }

private:
    template <typename T>
    static T** allocRows(int rows, int cols)
    {
        if (rows < 0)
            rows = 0;
        if (cols < 0)
            cols = 0;
        T** t = new T*[rows > 0 ? rows : 1];
        for (int r = 0; r < rows; ++r)
            t[r] = new T[cols > 0 ? cols : 1];
        return t;
    }
};

// Inline: the mesh remap calls it for every pixel of a page.
inline bool ImageToolkit::sampleBilinear(const cv::Mat& src, cv::Mat& dst, int dstCol, int dstRow, float x,
                                         float y)
{
    // Written as a comparison that NaN fails.
    if (!(x >= 0.0f && y >= 0.0f && x <= float(src.cols - 1) && y <= float(src.rows - 1)))
        return false;
    const int ix = int(x);
    const int iy = int(y);
    const float fx = x - float(ix);
    const float fy = y - float(iy);
    const int ix1 = std::min(ix + 1, src.cols - 1);
    const int iy1 = std::min(iy + 1, src.rows - 1);
    const float w00 = (1 - fx) * (1 - fy);
    const float w01 = (1 - fx) * fy;
    const float w10 = fx * (1 - fy);
    const float w11 = fx * fy;
    const cv::Vec3b& p00 = src.at<cv::Vec3b>(iy, ix);
    const cv::Vec3b& p01 = src.at<cv::Vec3b>(iy1, ix);
    const cv::Vec3b& p10 = src.at<cv::Vec3b>(iy, ix1);
    const cv::Vec3b& p11 = src.at<cv::Vec3b>(iy1, ix1);
    cv::Vec3b& out = dst.at<cv::Vec3b>(dstRow, dstCol);
    for (int c = 0; c < 3; ++c) {
        const float v = p00[c] * w00 + p01[c] * w01 + p10[c] * w10 + p11[c] * w11;
        out[c] = uchar(std::min(int(v), 255));
    }
    return true;
}
