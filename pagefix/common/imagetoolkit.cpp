/*
 * Binarises, filters, warps and measures images, and supplies the point geometry and row-pointer
 * tables that go with them. Nothing is remembered between calls; a cv::Mat taken by value is a
 * header over the caller's pixels, which is how in-place operations deliver their result. Image
 * rotations all run through turnImageInto, which picks a plain rotation or one corrected for pixel
 * shape, and turnPoint carries single points through the same map. Line scans place their samples
 * with stepAlong, while the column counts and the rank filters share templates in the unnamed
 * namespace.
 */
#include "imagetoolkit.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The smoothing of the older API kept the edge pixel outside the image.
void gaussianSmooth(const cv::Mat& src, cv::Mat& dst, int size)
{
    // Sigma 0 lets OpenCV derive it from the kernel size, which must be odd.
    cv::GaussianBlur(src, dst, cv::Size(size, size), 0, 0, cv::BORDER_REPLICATE);
}

cv::Mat rectElement(int w, int h)
{
    // For an even size the anchor lies past the middle: w = 4 gives anchor 2, so the element
    // covers offsets -2 to +1.
    return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(w, h), cv::Point(w / 2, h / 2));
}

// OpenCV reallocates an output whose size or type does not fit. With dst taken by value, the
// result would then end up in a local header and the caller would see nothing.
void checkCallerImage(const cv::Mat& dst, const cv::Mat& src)
{
    // The result must land in the caller's pixels, never in a fresh buffer.
    CV_Assert(dst.size() == src.size() && dst.type() == src.type());
}

// Sorts each window in descending order and takes the element at h + 1. For n = 5 the window 1 2 3
// 4 5 becomes 5 4 3 2 1 and index 3 gives 2; for n = 3 the index is 2, the smallest value.
template <typename T>
void rankFilter(T* a, int count, int n)
{
    if (!a || n < 3 || count < n)
        return;
    const int h = n / 2;
    // Starting from a copy leaves the ends, where no full window fits, at their old values.
    // Writing to result also keeps filtered values out of later windows.
    std::vector<T> result(a, a + count);
    std::vector<T> window(n);
    for (int i = h; i <= count - h - 1; ++i) {
        std::copy(a + (i - h), a + (i - h + n), window.begin());
        for (int j = 0; j <= n - 2; ++j)
            for (int k = 1; k <= n - j - 1; ++k)
                if (window[j + k] > window[j])
                    std::swap(window[j], window[j + k]);
        result[i] = window[h + 1];
    }
    std::copy(result.begin(), result.end(), a);
}

// Walks the image row by row, in memory order, and tallies per column. The counts are appended, so
// a caller who wants only this image's counts must pass an empty vector.
template <typename Pred>
void columnCounts(const cv::Mat& img, std::vector<int>& out, Pred pred)
{
    CV_Assert(img.empty() || img.type() == CV_8UC1);
    std::vector<int> counts(img.cols, 0);
    for (int r = 0; r < img.rows; ++r) {
        const uchar* p = img.ptr<uchar>(r);
        for (int c = 0; c < img.cols; ++c)
            if (pred(p[c]))
                ++counts[c];
    }
    out.insert(out.end(), counts.begin(), counts.end());
}

} // namespace

void ImageToolkit::adaptiveBinarize(cv::Mat src, cv::Mat dst, int smoothSize, int blockSize, int C)
{
    checkCallerImage(dst, src);
    if (smoothSize > 0)
        gaussianSmooth(src, src, smoothSize);
    // The threshold is the block mean minus C, and the inverted mode marks what does not exceed
    // it: with mean 120 and C = 10, pixels of 110 or darker become 255. blockSize must be odd and
    // greater than 1.
    cv::adaptiveThreshold(src, dst, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, blockSize,
                          double(C));
}

cv::Mat ImageToolkit::cannyEdges(const cv::Mat& src, int t)
{
    cv::Mat edges;
    cv::Canny(src, edges, t, 3 * t, 3, false);
    return edges;
}

void ImageToolkit::sobelEdges(const cv::Mat& src, cv::Mat dst, int ksize, int smoothSize)
{
    checkCallerImage(dst, src);
    cv::Mat smoothed = src;
    if (smoothSize > 0)
        gaussianSmooth(src, smoothed, smoothSize);
    cv::Mat grad;
    // For 8-bit input the output depth is 8-bit too, so negative differences saturate to 0 before
    // convertScaleAbs sees them. With ksize 3, a left neighbour column of 10 and a right one of 20
    // give 4 * 10 = 40; swapped, they give 0.
    cv::Sobel(smoothed, grad, src.depth(), 1, 0, ksize, 1.0, 0.0, cv::BORDER_REFLECT_101);
    cv::convertScaleAbs(grad, dst, 1.0, 0.0);
}

// The order matters: a bright spot smaller than the rectangle vanishes in the erosion and leaves
// nothing for the dilation to grow back, while larger areas regain roughly their old extent.
void ImageToolkit::morphOpen(cv::Mat img, int size)
{
    const cv::Mat element = rectElement(size, size);
    cv::erode(img, img, element);
    cv::dilate(img, img, element);
}

void ImageToolkit::dilateRect(cv::Mat img, int w, int h)
{
    cv::dilate(img, img, rectElement(w, h));
}

static cv::Mat rotationMatrix(float angleDeg, float cx, float cy)
{
    cv::Mat m;
    cv::getRotationMatrix2D(cv::Point2f(cx, cy), angleDeg, 1.0).convertTo(m, CV_32F);
    return m;
}

cv::Mat ImageToolkit::rotateImageCopy(const cv::Mat& src, float angleDeg, float cx, float cy)
{
    cv::Mat out;
    // The output keeps the size of src, so corners that turn past the frame are cut off.
    turnImageInto(src, out, src.size(), angleDeg, cx, cy, 1.0);
    return out;
}

cv::Mat ImageToolkit::rotateImageInPlace(cv::Mat src, float angleDeg, float cx, float cy)
{
    // The turned copy has the size and type of src, so copyTo writes into the existing pixels and
    // the caller's image changes.
    rotateImageCopy(src, angleDeg, cx, cy).copyTo(src);
    return src;
}

double ImageToolkit::deskAngle(double imageAngle, double pixelAspect)
{
    return pixelAspect == 1.0 ? imageAngle : std::atan(std::tan(imageAngle) / pixelAspect);
}

namespace {

// Content turned by the desk angle of angleDeg about (cx, cy): in normalised
// coordinates the rotation cv::getRotationMatrix2D makes.
cv::Mat turnMatrix(float angleDeg, float cx, float cy, double pixelAspect)
{
    const double a = ImageToolkit::deskAngle(angleDeg * CV_PI / 180, pixelAspect);
    const double c = std::cos(a), s = std::sin(a);
    // tan(a) * pixelAspect equals the tangent of the image angle, so a line leaning by that angle
    // comes out with constant x. For 45 degrees and aspect 2, m00 and m01 are both about 0.894,
    // and the direction (-1, 1) maps to x = 0.
    const double m00 = c, m01 = s * pixelAspect, m10 = -s / pixelAspect, m11 = c;
    // The last column is chosen so that (cx, cy) maps onto itself.
    const cv::Mat m =
        (cv::Mat_<double>(2, 3) << m00, m01, cx - m00 * cx - m01 * cy, m10, m11, cy - m10 * cx - m11 * cy);
    cv::Mat f;
    m.convertTo(f, CV_32F);
    return f;
}

} // namespace

cv::Mat ImageToolkit::turnImageCopy(const cv::Mat& src, float angleDeg, float cx, float cy,
                                    double pixelAspect)
{
    cv::Mat out;
    turnImageInto(src, out, src.size(), angleDeg, cx, cy, pixelAspect);
    return out;
}

void ImageToolkit::turnImageInto(const cv::Mat& src, cv::Mat& dst, cv::Size size, float angleDeg, float cx,
                                 float cy, double pixelAspect)
{
    // Each pixel of the turned picture comes from the matrix alone, so a
    // smaller size gives the same pixels where both reach.
    const cv::Mat m =
        pixelAspect == 1.0 ? rotationMatrix(angleDeg, cx, cy) : turnMatrix(angleDeg, cx, cy, pixelAspect);
    // The matrix maps source to destination; warpAffine inverts it itself because WARP_INVERSE_MAP
    // is not set.
    cv::warpAffine(src, dst, m, size, cv::INTER_CUBIC, cv::BORDER_CONSTANT, cv::Scalar::all(0));
}

cv::Mat ImageToolkit::reuseBuffer(cv::Mat& store, cv::Size size, int type)
{
    CV_Assert(CV_MAT_DEPTH(type) == CV_8U && size.width >= 0 && size.height >= 0);
    const int channels = CV_MAT_CN(type);
    // Multiplied as size_t, since the product of the int sizes could overflow.
    const size_t bytes = size_t(size.width) * size_t(size.height) * size_t(channels);
    if (bytes == 0)
        return cv::Mat(size, type);
    // The type test makes total() a count of bytes. A single row keeps its leading part
    // continuous, which reshape needs to change the row count: 100 x 50 with 3 channels takes
    // 15000 bytes and becomes 50 rows of 100 pixels.
    if (store.empty() || store.type() != CV_8UC1 || store.total() < bytes)
        store.create(1, int(bytes), CV_8UC1);
    // A part of the store rather than a bare pointer into it: a picture kept
    // past the store's growth keeps the pixels it was given.
    return store.colRange(0, int(bytes)).reshape(channels, size.height);
}

// Applies turnMatrix's map to one point. Negating the angle flips the sign of the sine, so -sn *
// pixelAspect here equals m01 there; the two formulas must be changed together.
cv::Point2f ImageToolkit::turnPoint(cv::Point2f p, cv::Point2f c, float angleRad, double pixelAspect)
{
    if (pixelAspect == 1.0)
        return rotatePoint(p, c, angleRad);
    // rotatePoint's angle turns content by -angleRad; the desk turns by its
    // own angle, and x and y follow the pixel shape.
    const double a = deskAngle(double(angleRad), pixelAspect);
    const double cs = std::cos(a), sn = std::sin(a);
    const double dx = p.x - c.x, dy = p.y - c.y;
    return cv::Point2f(float(dx * cs - dy * sn * pixelAspect + c.x),
                       float(dx * sn / pixelAspect + dy * cs + c.y));
}

void ImageToolkit::warpBlockPerspective(const cv::Mat& src, cv::Mat dst, const cv::Point2f srcPts[4],
                                        const cv::Point2f dstPts[4])
{
    CV_Assert(!dst.empty() && dst.type() == src.type());
    cv::Mat m;
    // Corners pair up by index, srcPts[i] going to dstPts[i], so both arrays must list them in the
    // same order.
    cv::getPerspectiveTransform(srcPts, dstPts).convertTo(m, CV_32F);
    cv::warpPerspective(src, dst, m, dst.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar(0, 0, 255, 0));
}

std::vector<std::vector<cv::Point>> ImageToolkit::findExternalContours(const cv::Mat& img)
{
    std::vector<std::vector<cv::Point>> contours;
    // CHAIN_APPROX_NONE stores each boundary pixel, so a contour's size() measures its outline
    // length; keepLargestContour depends on that.
    cv::findContours(img, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));
    return contours;
}

std::vector<cv::Point> ImageToolkit::keepLargestContour(cv::Mat img)
{
    const auto contours = findExternalContours(img);
    // The contours must be taken before this clears the pixels they are read from.
    img.setTo(0);
    if (contours.empty())
        return {};
    size_t best = 0;
    for (size_t i = 1; i < contours.size(); ++i)
        if (contours[i].size() > contours[best].size())
            best = i;
    // Thickness -1 fills the outline, so holes inside the kept shape are closed.
    cv::drawContours(img, contours, int(best), cv::Scalar(255), -1, 8, cv::noArray(), INT_MAX,
                     cv::Point(0, 0));
    return contours[best];
}

void ImageToolkit::columnProjection(const cv::Mat& img, std::vector<int>& out, int value)
{
    columnCounts(img, out, [value](uchar v) { return v == value; });
}

void ImageToolkit::rowProjection(const cv::Mat& img, std::vector<int>& out, int value)
{
    CV_Assert(img.empty() || img.type() == CV_8UC1);
    for (int r = 0; r < img.rows; ++r) {
        const uchar* p = img.ptr<uchar>(r);
        int n = 0;
        for (int c = 0; c < img.cols; ++c)
            if (p[c] == value)
                ++n;
        out.push_back(n);
    }
}

void ImageToolkit::columnProjectionAbove(const cv::Mat& img, std::vector<int>& out, int value)
{
    columnCounts(img, out, [value](uchar v) { return v > value; });
}

std::vector<int> ImageToolkit::countBrightAlongLines(const cv::Mat& img, cv::Point origin, int lineCount,
                                                     int stepCount, cv::Point2f d1f, cv::Point2f d2f)
{
    CV_Assert(img.type() == CV_8UC1);
    // Directions are rounded to whole pixels first, so (0.4, 0.3) becomes zero and stepAlong stays
    // put. Callers need vectors long enough to keep their direction after rounding.
    const cv::Point d1(cvRound(d1f.x), cvRound(d1f.y));
    const cv::Point d2(cvRound(d2f.x), cvRound(d2f.y));
    std::vector<int> counts;
    counts.reserve(std::max(lineCount, 0));
    for (int i = 0; i < lineCount; ++i) {
        const cv::Point start = stepAlong(origin, d1, i);
        int count = 0;
        for (int j = 0; j < stepCount; ++j) {
            // Computed from the line's start instead of the previous sample, so truncation does
            // not build up along the line.
            const cv::Point q = stepAlong(start, d2, j);
            // The test below also reads the right and lower neighbours, so the last column and row
            // are left out. Skipped steps add nothing, but the line still gets its entry.
            if (q.x < 0 || q.y < 0 || q.x > img.cols - 2 || q.y > img.rows - 2)
                continue;
            if (img.at<uchar>(q.y, q.x) > 200 || img.at<uchar>(q.y, q.x + 1) > 200 ||
                img.at<uchar>(q.y + 1, q.x) > 200)
                ++count;
        }
        counts.push_back(count);
    }
    return counts;
}

void ImageToolkit::gaussianSmooth1D(float* a, int count, float sigma)
{
    // Sigma 2 gives radius 6 and 13 weights.
    const int r = cvRound(3.0f * sigma);
    // r == 0 is a single normalised weight: the values stay as they are
    // (and sigma == 0 would otherwise divide zero by zero).
    if (!a || count <= 0 || r <= 0)
        return;
    const float twoSigma2 = 2.0f * sigma * sigma;
    std::vector<double> w(2 * r + 1);
    double sum = 0;
    for (int k = 0; k <= 2 * r; ++k) {
        w[k] = std::exp(-double((k - r) * (k - r)) / twoSigma2);
        sum += w[k];
    }
    for (double& v : w)
        v /= sum;
    std::vector<float> out(count);
    for (int i = 0; i < count; ++i) {
        // Near the ends part of the kernel falls outside; dividing by the weight actually used
        // keeps a constant signal constant there.
        double s = 0, W = 0;
        for (int j = -r; j <= r; ++j) {
            if (i + j < 0 || i + j >= count)
                continue;
            s += a[i + j] * w[j + r];
            W += w[j + r];
        }
        out[i] = float(s / W);
    }
    std::copy(out.begin(), out.end(), a);
}

void ImageToolkit::medianFilter1D(float* a, int count, int n)
{
    rankFilter(a, count, n);
}

void ImageToolkit::medianFilter1D(int* a, int count, int n)
{
    rankFilter(a, count, n);
}

cv::Point ImageToolkit::pointDelta(cv::Point a, cv::Point b)
{
    return cv::Point(b.x - a.x, b.y - a.y);
}

cv::Point2f ImageToolkit::pointDelta2f(cv::Point2f a, cv::Point2f b)
{
    return cv::Point2f(b.x - a.x, b.y - a.y);
}

float ImageToolkit::pointDistance(cv::Point2f a, cv::Point2f b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The root is truncated, so (0, 0) to (2, 2), about 2.83, gives 2. The squares are summed in int,
// which holds for differences up to 32767 on each axis.
int ImageToolkit::pointDistanceInt(cv::Point a, cv::Point b)
{
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return int(std::sqrt(float(dx * dx + dy * dy)));
}

float ImageToolkit::vectorCosine(cv::Point a, cv::Point b)
{
    const float dot = float(a.x * b.x + a.y * b.y);
    // The small addend keeps the division defined: a zero vector gives cosine 0.
    auto norm = [](cv::Point v) { return float(double(std::sqrt(float(v.x * v.x + v.y * v.y))) + 0.000001); };
    return dot / (norm(a) * norm(b));
}

// a and b are the two components of one vector: 3 and 4 give 0.8. They must not both be zero.
float ImageToolkit::vectorSine(float a, float b)
{
    return b / std::sqrt(a * a + b * b);
}

// With y pointing down a positive angle turns clockwise on screen: (1, 0) about the origin by a
// quarter turn becomes (0, 1). cv::getRotationMatrix2D uses the opposite sign.
cv::Point2f ImageToolkit::rotatePoint(cv::Point2f p, cv::Point2f c, float angleRad)
{
    const float cs = float(std::cos(double(angleRad)));
    const float sn = float(std::sin(double(angleRad)));
    const float dx = p.x - c.x;
    const float dy = p.y - c.y;
    return cv::Point2f(dx * cs - dy * sn + c.x, dx * sn + dy * cs + c.y);
}

// Moves t pixels along d, whatever the length of d. The 0.0001 avoids 0 / 0 on an axis without
// movement but leaves the sign factors slightly off 1: from (0, 0) along (3, 4) with t = 10 the
// position is just under (6, 8), and truncation returns (5, 7).
cv::Point ImageToolkit::stepAlong(cv::Point p, cv::Point d, int t)
{
    const float L = std::sqrt(float(d.x * d.x + d.y * d.y));
    // A zero direction has no unit vector; it does not move.
    if (L == 0.0f)
        return p;
    const float ux = float(std::fabs(d.x / double(L)));
    const float uy = float(std::fabs(d.y / double(L)));
    const double sx = d.x / std::fabs(d.x + 0.0001);
    const double sy = d.y / std::fabs(d.y + 0.0001);
    const double x = p.x + sx * ux * t;
    const double y = p.y + sy * uy * t;
    return cv::Point(int(x), int(y));
}

// Measures to the vertical through a; b has no influence.
float ImageToolkit::horizontalOffset(cv::Point2f a, cv::Point2f /*b*/, cv::Point2f p)
{
    return std::fabs(p.x - a.x);
}

// Gives one y per whole pixel of x, walking from a towards b. For (10, 0) to (6, 8) the slope -2
// is flipped to 2 because x runs leftwards, giving 0, 2, 4, 6, 8. A vertical or non-finite line
// gives an empty list.
std::vector<float> ImageToolkit::lineYSamples(cv::Point2f a, cv::Point2f b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    std::vector<float> ys;
    if (dx == 0.0f || !std::isfinite(dx) || !std::isfinite(dy))
        return ys;
    float s = float(double(dy) / double(dx));
    if (dx < 0)
        s = -s;
    const int n = int(std::fabs(dx));
    ys.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        ys.push_back(a.y + float(i) * s);
    return ys;
}

bool ImageToolkit::extremeXIndices(const std::vector<cv::Point>& pts, int out[2])
{
    if (pts.empty()) {
        // There is no index to give; 0 would point past the end.
        out[0] = out[1] = -1;
        return false;
    }
    // These start values suit x from 0 to 999999. The strict comparisons below keep the first
    // index among equals.
    int minX = 1000000, maxX = -1;
    out[0] = out[1] = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (pts[i].x < minX) {
            minX = pts[i].x;
            out[0] = int(i);
        }
        if (pts[i].x > maxX) {
            maxX = pts[i].x;
            out[1] = int(i);
        }
    }
    return true;
}

double ImageToolkit::degToRad(double degrees)
{
    // Uses 3.1416, so results differ slightly from angles computed with CV_PI.
    return degrees * 3.1416 / 180;
}

int ImageToolkit::clampInt(int v, int lo, int hi)
{
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
    return v;
}

// Calls allocRows directly because alloc2D accepts only 4-byte cells and a cv::Point is larger.
cv::Point** ImageToolkit::alloc2DPoints(int rows, int cols)
{
    // cv::Point value-initialises to (0, 0).
    return allocRows<cv::Point>(rows, cols);
}

cv::Point3f** ImageToolkit::alloc2DTriples(int rows, int cols)
{
    return allocRows<cv::Point3f>(rows, cols);
}
