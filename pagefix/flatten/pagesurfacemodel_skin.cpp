// Page boundary with bare fingers: the page's own height and colour along its
// outer margins show where skin covers it.
#include "pagesurfacemodel.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Widest gutter shadow (working columns of the 800-wide image) that still
// counts as one page region.
const int kGutterGap = 15;

cv::Mat rectElement(int cols, int rows)
{
    return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(cols, rows));
}

// The shared ending of both background tests: a little cleaning, then the
// page grown a bit sideways so thin desk gaps between fingers close.
void cleanBackground(cv::Mat g)
{
    cv::medianBlur(g, g, 3);
    cv::erode(g, g, cv::Mat());
    cv::dilate(g, g, rectElement(6, 4), cv::Point(3, 2));
}

// Dark, colourless pixels are the desk; without an edge test, so fingers
// reaching in from the desk stay part of the page region.
void neutralDarkSkinBackground(const cv::Mat &k, cv::Mat g)
{
    for (int x = 0; x < k.cols; ++x) {
        for (int y = 0; y < k.rows; ++y) {
            uchar &gv = g.at<uchar>(y, x);
            if (gv > 55) {
                gv = 255;
            } else if (gv < 15) {
                gv = 0;
            } else {
                const cv::Vec3b &p = k.at<cv::Vec3b>(y, x);
                const bool neutral =
                    std::abs(p[0] - p[1]) < 22 && std::abs(p[2] - p[1]) < 22 && std::abs(p[2] - p[0]) < 22;
                gv = neutral ? 0 : 255;
            }
        }
    }
    cleanBackground(g);
}

void otsuSkinBackground(const cv::Mat &k, cv::Mat g)
{
    PageSurfaceModel::otsuPageMask(k, g);
    cleanBackground(g);
    // A shaded gutter falls below the Otsu level and would cut the spread
    // into two page regions; close such narrow upright gaps.
    cv::morphologyEx(g, g, cv::MORPH_CLOSE, rectElement(kGutterGap, 1));
}

bool reddish(const cv::Vec3b &p)
{
    return p[2] - p[0] > 17 && p[2] - p[1] > 17 && p[2] > 30;
}

} // namespace

cv::RotatedRect PageSurfaceModel::findPageBoundarySkin(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                                       float scaleToWork, int paint)
{
    return findPageBoundarySkinWith(source, work, fingerMask, scaleToWork, paint, Background::NeutralDark);
}

cv::RotatedRect PageSurfaceModel::findPageBoundarySkinOtsu(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                                           float scaleToWork, int paint)
{
    return findPageBoundarySkinWith(source, work, fingerMask, scaleToWork, paint, Background::Otsu);
}

cv::RotatedRect PageSurfaceModel::findPageBoundarySkinWith(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                                           float scaleToWork, int paint,
                                                           Background background)
{
    cv::Mat k, g;
    float s = 1.0f;
    workingImages(source, fingerMask, &k, &g, &s);
    if (background == Background::NeutralDark)
        neutralDarkSkinBackground(k, g);
    else
        otsuSkinBackground(k, g);

    cv::Mat gc = g.clone();
    cv::Mat fingers = findSkinFingersUpright(k, gc);
    return finishPageBoundary(k, fingers, gc, source, work, fingerMask, s, scaleToWork, paint);
}

cv::Mat PageSurfaceModel::findSkinFingersUpright(cv::Mat work, cv::Mat pageMask)
{
    const float turn = pageTurn(pageMask);
    if (std::abs(turn) < kLeastPageTurn)
        return findSkinFingers(work, pageMask);

    // Turned upright about the page centre, on a canvas large enough to keep
    // every corner of the picture.
    cv::Mat region = pageMask.clone();
    const std::vector<cv::Point> outline = ImageToolkit::keepLargestContour(region);
    const cv::RotatedRect box = minAreaRectLegacy(outline);
    cv::Mat upright = cv::getRotationMatrix2D(box.center, turn, 1.0);
    const cv::Rect2f bounds = cv::RotatedRect(box.center, cv::Size2f(float(work.cols), float(work.rows)), turn)
                                  .boundingRect2f();
    const cv::Point2f shift(std::max(0.0f, -bounds.x) + 1, std::max(0.0f, -bounds.y) + 1);
    upright.at<double>(0, 2) += shift.x;
    upright.at<double>(1, 2) += shift.y;
    const cv::Size canvas(int(std::ceil(std::max(bounds.br().x, float(work.cols)) + shift.x)) + 1,
                          int(std::ceil(std::max(bounds.br().y, float(work.rows)) + shift.y)) + 1);
    cv::Mat workUp, maskUp;
    cv::warpAffine(work, workUp, upright, canvas, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    cv::warpAffine(pageMask, maskUp, upright, canvas, cv::INTER_NEAREST, cv::BORDER_CONSTANT, cv::Scalar(0));

    const cv::Mat fingersUp = findSkinFingers(workUp, maskUp);
    cv::Mat fingers;
    cv::warpAffine(fingersUp, fingers, upright, work.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP,
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    pageMask.setTo(0, fingers > 200);
    return fingers;
}

float PageSurfaceModel::pageTurn(cv::Mat pageMask)
{
    cv::Mat region = pageMask.clone();
    const std::vector<cv::Point> outline = ImageToolkit::keepLargestContour(region);
    if (outline.size() < 5)
        return 0;
    const cv::RotatedRect box = minAreaRectLegacy(outline);
    // The angle that turns the longer side level, within +-45 degrees.
    float turn = box.angle;
    if (box.size.width < box.size.height)
        turn += 90;
    return turn;
}

cv::Mat PageSurfaceModel::findSkinFingers(cv::Mat work, cv::Mat pageMask)
{
    CV_Assert(work.type() == CV_8UC3 && pageMask.type() == CV_8UC1);
    CV_Assert(work.size() == pageMask.size());
    cv::Mat out = cv::Mat::zeros(work.size(), CV_8UC1);
    cv::Mat region = cv::Mat::zeros(pageMask.size(), CV_8UC1);
    pageMask.copyTo(region);
    ImageToolkit::keepLargestContour(region);

    // Paper and print are neutral; skin is red, with blue and green apart.
    cv::Mat neutral = cv::Mat::zeros(region.size(), CV_8UC1);
    for (int x = 0; x < region.cols; ++x) {
        for (int y = 0; y < region.rows; ++y) {
            if (!region.at<uchar>(y, x))
                continue;
            const cv::Vec3b &p = work.at<cv::Vec3b>(y, x);
            const int b = p[0], gr = p[1], r = p[2];
            if (std::abs(b - gr) < 5 || std::abs(r - gr) < 22 || std::abs(r - b) < 22)
                neutral.at<uchar>(y, x) = 255;
        }
    }
    cv::erode(neutral, neutral, rectElement(7, 7), cv::Point(3, 3));

    // Rows with hardly any neutral page are above or below the page.
    std::vector<int> rowCounts;
    ImageToolkit::rowProjection(neutral, rowCounts, 255);
    int top = 0;
    for (int y = 0; y < neutral.rows; ++y)
        if (rowCounts[y] > 5) {
            top = y;
            break;
        }
    int bottom = neutral.rows;
    for (int y = neutral.rows - 1; y >= 1; --y)
        if (rowCounts[y] > 5) {
            bottom = y;
            break;
        }
    if (bottom - top > 100) {
        if (top > 0)
            region.rowRange(0, top).setTo(0);
        if (bottom < region.rows)
            region.rowRange(bottom, region.rows).setTo(0);
    }

    const int cols = region.cols;
    std::vector<float> skinShare(cols, 0.0f);
    for (int x = 0; x < cols; ++x) {
        int skin = 0, bright = 0;
        for (int y = 0; y < region.rows; ++y) {
            if (!region.at<uchar>(y, x))
                continue;
            const cv::Vec3b &p = work.at<cv::Vec3b>(y, x);
            const int b = p[0], gr = p[1], r = p[2];
            if ((b + gr + r) / 3 > 10) {
                ++bright;
                if (std::abs(b - gr) > 5 && std::abs(r - gr) > 22 && std::abs(r - b) > 22)
                    ++skin;
            }
        }
        skinShare[x] = float(skin) / float(1 + bright);
    }

    std::vector<int> topRow(cols, 0), bottomRow(cols, 0), pageCount(cols, 0);
    for (int x = 0; x < cols; ++x) {
        bool first = true;
        for (int y = 0; y < region.rows; ++y) {
            if (region.at<uchar>(y, x) > 200) {
                if (first)
                    topRow[x] = y;
                first = false;
                ++pageCount[x];
            }
        }
        for (int y = region.rows - 1; y >= 0; --y)
            if (region.at<uchar>(y, x) > 200) {
                bottomRow[x] = y;
                break;
            }
    }
    std::vector<int> spare = pageCount;

    int u = 0, v = cols - 1;
    for (int x = 0; x < cols; ++x)
        if (pageCount[x] > 30) {
            u = x;
            break;
        }
    for (int x = cols - 1; x >= 0; --x)
        if (pageCount[x] > 30) {
            v = x;
            break;
        }
    if (v - u <= 29)
        return region;

    // Typical page height: the mean of the n tallest columns.
    const int n = int((v - u) * 0.1);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        int best = -1, at = u + n;
        for (int x = u + n; x <= v - 1; ++x)
            if (spare[x] > best) {
                best = spare[x];
                at = x;
            }
        sum += spare[at];
        spare[at] = spare[i];
    }
    const int avg = int(sum / n);
    const int hi = int(avg * 0.75);
    const int lo = int(avg * 0.42);
    auto isShort = [&](int x) {
        return pageCount[x] < lo || (skinShare[x] > 0.7f && avg * 0.65 > pageCount[x]);
    };

    // Where the page becomes whole again after a run of short columns.
    int xl = u, xr = v;
    for (int x = u, z = 0; x <= v - 1; ++x) {
        if (isShort(x))
            ++z;
        if (pageCount[x] > hi && z > 20) {
            xl = x;
            break;
        }
    }
    for (int x = v, z = 0; x >= u + 1; --x) {
        if (isShort(x))
            ++z;
        if (pageCount[x] > hi && z > 20) {
            xr = x;
            break;
        }
    }
    if (xl > (v - u) * 0.6)
        xl = u;
    if ((v - u) * 0.4 > xr)
        xr = v;

    const cv::Range all(0, work.rows);
    const cv::Range leftMargin(u, std::max(u, int((xl - u) * 0.9 + u + 1)));
    const cv::Range rightMargin(std::min(int((v - xr) * 0.1 + xr), v), v);
    const float r1 = skinRatio(work(all, leftMargin), region(all, leftMargin));
    const float r2 = skinRatio(work(all, rightMargin), region(all, rightMargin));
    if (std::abs(xl - xr) < 200 || (r1 < 0.65f && r2 < 0.65f))
        return out;

    const int band = int((xr - xl) * 0.15);
    traceFingerSide(work, region, out, topRow.data(), bottomRow.data(), cols, u, xl, band, true);
    traceFingerSide(work, region, out, topRow.data(), bottomRow.data(), cols, v, xr, band, false);

    const cv::Mat element = rectElement(7, 7);
    cv::erode(out, out, element, cv::Point(3, 3));
    cv::dilate(out, out, element, cv::Point(3, 3), 2);
    pageMask.setTo(0, out > 200);
    return out;
}

void PageSurfaceModel::traceFingerSide(cv::Mat work, cv::Mat region, cv::Mat out, int *topRow, int *bottomRow,
                                       int /*columnCount*/, int edge, int limit, int band, bool left)
{
    const int cols = region.cols, rows = region.rows;
    if (limit < 0 || limit >= cols)
        return;
    int rowTop = topRow[limit], rowBottom = bottomRow[limit];
    const int o = int(std::abs(limit - edge) * 0.3);

    // Columns strictly between c and the limit, on this side.
    auto between = [&](int c) {
        return left ? cv::Range(std::max(c, 0), std::max(limit, 0))
                    : cv::Range(std::min(limit, cols), std::min(std::max(c, limit), cols));
    };
    // Where the page edge profile jumps by more than 50 rows within o columns
    // of the limit: the finger's side.
    auto jumpColumn = [&](const int *profile) {
        if (left) {
            for (int k = limit; k > limit - o && k - 5 >= 0; --k)
                if (std::abs(profile[k] - profile[k - 5]) > 50)
                    return k - 5;
        } else {
            for (int k = limit; k < limit + o && k + 5 < cols; ++k)
                if (std::abs(profile[k] - profile[k + 5]) > 50)
                    return k + 5;
        }
        return limit;
    };

    if (o > 20) {
        const int c1 = jumpColumn(topRow);
        const cv::Range topCols = between(c1);
        const int topEnd = std::min(std::max(topRow[c1], 0), rows);
        if (topCols.empty() || topEnd == 0)
            return;
        region(cv::Range(0, topEnd), topCols).setTo(0);
        const int c2 = jumpColumn(bottomRow);
        const cv::Range bottomCols = between(c2);
        const int bottomStart = std::min(std::max(bottomRow[c2], 0), rows);
        if (!bottomCols.empty() && bottomStart < rows)
            region(cv::Range(bottomStart, rows), bottomCols).setTo(0);
        rowTop = topRow[c1];
        rowBottom = bottomRow[c2];
    }

    const cv::Range margin =
        left ? cv::Range(std::max(edge, 0), limit) : cv::Range(limit, std::min(std::max(edge, limit), cols));
    if (!margin.empty())
        region(cv::Range::all(), margin).copyTo(out(cv::Range::all(), margin));

    // The fingertip lies on the page just inside the limit.
    const int x0 = std::max(left ? limit : limit - band, 0);
    const int x1 = std::min(left ? limit + band : limit, cols);
    const int y0 = std::max(rowTop, 0);
    const int y1 = std::min(rowBottom, rows);
    if (x1 <= x0 || y1 <= y0)
        return;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            out.at<uchar>(y, x) = reddish(work.at<cv::Vec3b>(y, x)) ? 255 : 0;
}

float PageSurfaceModel::skinRatio(cv::Mat colour, cv::Mat mask)
{
    int total = 0, skin = 0;
    for (int x = 0; x < mask.cols; ++x) {
        for (int y = 0; y < mask.rows; ++y) {
            if (mask.at<uchar>(y, x) <= 200)
                continue;
            ++total;
            if (reddish(colour.at<cv::Vec3b>(y, x)))
                ++skin;
        }
    }
    return total >= 300 ? float(skin) / float(total) : 1.0f;
}
