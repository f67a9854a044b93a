// Page boundary with bare fingers: the page's own height and colour along its
// outer margins show where skin covers it.
#include "desklevels.h"
#include "pagesurfacemodel.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

using namespace desklevels;

// Widest gutter shadow (working columns of the 800-wide image) that still
// counts as one page region.
const int kGutterGap = 15;

// Skin: red above blue and green by more than kSkinRedLead, and red above
// kSkinLeastRed.
constexpr int kSkinRedLead = 17;
constexpr int kSkinLeastRed = 30;

cv::Mat rectElement(int cols, int rows)
{
    return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(cols, rows));
}

// The shared ending of both background tests: a little cleaning, then the
// page grown a bit sideways so thin desk gaps between fingers close.
void cleanBackground(cv::Mat g)
{
    cv::medianBlur(g, g, kMedianAperture);
    cv::erode(g, g, cv::Mat());
    cv::dilate(g, g, rectElement(kSidewaysCols, kSidewaysRows),
               cv::Point(kSidewaysAnchorX, kSidewaysAnchorY));
}

// Dark, colourless pixels are the desk; without an edge test, so fingers
// reaching in from the desk stay part of the page region.
void neutralDarkSkinBackground(const cv::Mat &k, cv::Mat g)
{
    for (int x = 0; x < k.cols; ++x) {
        for (int y = 0; y < k.rows; ++y) {
            uchar &gv = g.at<uchar>(y, x);
            if (gv > kLitGrey) {
                gv = 255;
            } else if (gv < kUnlitGrey) {
                gv = 0;
            } else {
                const cv::Vec3b &p = k.at<cv::Vec3b>(y, x);
                const bool neutral = std::abs(p[0] - p[1]) < kNeutralSpread &&
                                     std::abs(p[2] - p[1]) < kNeutralSpread &&
                                     std::abs(p[2] - p[0]) < kNeutralSpread;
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
    return p[2] - p[0] > kSkinRedLead && p[2] - p[1] > kSkinRedLead && p[2] > kSkinLeastRed;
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
    const cv::Rect2f bounds =
        cv::RotatedRect(box.center, cv::Size2f(float(work.cols), float(work.rows)), turn).boundingRect2f();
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
    pageMask.setTo(0, fingers > kSetLevel);
    return fingers;
}

namespace {

// Fewer outline points than this give no page turn.
constexpr size_t kLeastTurnOutline = 5;

} // namespace

float PageSurfaceModel::pageTurn(cv::Mat pageMask)
{
    cv::Mat region = pageMask.clone();
    const std::vector<cv::Point> outline = ImageToolkit::keepLargestContour(region);
    if (outline.size() < kLeastTurnOutline)
        return 0;
    const cv::RotatedRect box = minAreaRectLegacy(outline);
    // The angle that turns the longer side level, within +-45 degrees.
    float turn = box.angle;
    if (box.size.width < box.size.height)
        turn += 90;
    return turn;
}

namespace {

// Paper and print are neutral: blue and green within kNeutralBlueGreen, or
// red within kNeutralRed of either. Skin is apart on all three counts.
constexpr int kNeutralBlueGreen = 5;
constexpr int kNeutralRed = 22;
// The neutral mask shrunk by this square, so lone neutral pixels in skin go.
constexpr int kNeutralShrinkSize = 7, kNeutralShrinkAnchor = 3;

// Neutral pixels of the page region, shrunk.
cv::Mat neutralPagePixels(const cv::Mat &work, const cv::Mat &region)
{
    cv::Mat neutral = cv::Mat::zeros(region.size(), CV_8UC1);
    for (int x = 0; x < region.cols; ++x) {
        for (int y = 0; y < region.rows; ++y) {
            if (!region.at<uchar>(y, x))
                continue;
            const cv::Vec3b &p = work.at<cv::Vec3b>(y, x);
            const int b = p[0], gr = p[1], r = p[2];
            if (std::abs(b - gr) < kNeutralBlueGreen || std::abs(r - gr) < kNeutralRed ||
                std::abs(r - b) < kNeutralRed)
                neutral.at<uchar>(y, x) = 255;
        }
    }
    cv::erode(neutral, neutral, rectElement(kNeutralShrinkSize, kNeutralShrinkSize),
              cv::Point(kNeutralShrinkAnchor, kNeutralShrinkAnchor));
    return neutral;
}

// A row with kLeastNeutralInRow neutral pixels or fewer holds no page; the
// rows are only cut when more than kLeastPageRows remain.
constexpr int kLeastNeutralInRow = 5;
constexpr int kLeastPageRows = 100;

// Rows with hardly any neutral page are above or below the page: cleared
// from the region.
void clearRowsWithoutPage(const cv::Mat &neutral, cv::Mat region)
{
    std::vector<int> rowCounts;
    ImageToolkit::rowProjection(neutral, rowCounts, 255);
    int top = 0;
    for (int y = 0; y < neutral.rows; ++y)
        if (rowCounts[y] > kLeastNeutralInRow) {
            top = y;
            break;
        }
    int bottom = neutral.rows;
    for (int y = neutral.rows - 1; y >= 1; --y)
        if (rowCounts[y] > kLeastNeutralInRow) {
            bottom = y;
            break;
        }
    if (bottom - top > kLeastPageRows) {
        if (top > 0)
            region.rowRange(0, top).setTo(0);
        if (bottom < region.rows)
            region.rowRange(bottom, region.rows).setTo(0);
    }
}

// Pixels whose mean channel is kDarkestLit or less count neither as page nor
// as skin.
constexpr int kDarkestLit = 10;

// Per column, the share of skin among the lit region pixels.
std::vector<float> columnSkinShares(const cv::Mat &work, const cv::Mat &region)
{
    const int cols = region.cols;
    std::vector<float> skinShare(cols, 0.0f);
    for (int x = 0; x < cols; ++x) {
        int skin = 0, bright = 0;
        for (int y = 0; y < region.rows; ++y) {
            if (!region.at<uchar>(y, x))
                continue;
            const cv::Vec3b &p = work.at<cv::Vec3b>(y, x);
            const int b = p[0], gr = p[1], r = p[2];
            if ((b + gr + r) / 3 > kDarkestLit) {
                ++bright;
                if (std::abs(b - gr) > kNeutralBlueGreen && std::abs(r - gr) > kNeutralRed &&
                    std::abs(r - b) > kNeutralRed)
                    ++skin;
            }
        }
        skinShare[x] = float(skin) / float(1 + bright);
    }
    return skinShare;
}

// Per column of the region: its first and last set row and how many are set.
struct PageColumns
{
    std::vector<int> topRow, bottomRow, pageCount;
};

PageColumns measurePageColumns(const cv::Mat &region)
{
    const int cols = region.cols;
    PageColumns c;
    c.topRow.assign(cols, 0);
    c.bottomRow.assign(cols, 0);
    c.pageCount.assign(cols, 0);
    for (int x = 0; x < cols; ++x) {
        bool first = true;
        for (int y = 0; y < region.rows; ++y) {
            if (region.at<uchar>(y, x) > kSetLevel) {
                if (first)
                    c.topRow[x] = y;
                first = false;
                ++c.pageCount[x];
            }
        }
        for (int y = region.rows - 1; y >= 0; --y)
            if (region.at<uchar>(y, x) > kSetLevel) {
                c.bottomRow[x] = y;
                break;
            }
    }
    return c;
}

// A page column holds more than kLeastColumnRows page rows; the page spans
// kLeastSpanCols columns or more.
constexpr int kLeastColumnRows = 30;
constexpr int kLeastSpanCols = 30;

// First and last page column (0 and cols - 1 when there is none). False
// when the page is too narrow to look for fingers.
bool pageColumnSpan(const std::vector<int> &pageCount, int *u, int *v)
{
    const int cols = int(pageCount.size());
    *u = 0;
    *v = cols - 1;
    for (int x = 0; x < cols; ++x)
        if (pageCount[x] > kLeastColumnRows) {
            *u = x;
            break;
        }
    for (int x = cols - 1; x >= 0; --x)
        if (pageCount[x] > kLeastColumnRows) {
            *v = x;
            break;
        }
    return *v - *u >= kLeastSpanCols;
}

// The typical page height is the mean of the tallest kTallestShare of the
// span's columns.
constexpr double kTallestShare = 0.1;

int typicalPageHeight(std::vector<int> spare, int u, int v)
{
    const int n = int((v - u) * kTallestShare);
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
    return int(sum / n);
}

// Against the typical height: a column above kWholeShare of it is whole,
// one below kShortShare short; so is one below kSkinShortShare whose lit
// pixels are more than kSkinColumnShare skin. The page is whole again after
// more than kLeastShortRun short columns.
constexpr double kWholeShare = 0.75;
constexpr double kShortShare = 0.42;
constexpr float kSkinColumnShare = 0.7f;
constexpr double kSkinShortShare = 0.65;
constexpr int kLeastShortRun = 20;
// A left limit past kLeftLimitShare of the span falls back to the span's
// start; a right one below kRightLimitShare of the span's width to its end.
constexpr double kLeftLimitShare = 0.6;
constexpr double kRightLimitShare = 0.4;

// Where the page becomes whole again after a run of short columns, from the
// left (*xl) and from the right (*xr).
void wholePageLimits(const PageColumns &c, const std::vector<float> &skinShare, int u, int v, int *xl,
                     int *xr)
{
    const std::vector<int> &pageCount = c.pageCount;
    const int avg = typicalPageHeight(pageCount, u, v);
    const int hi = int(avg * kWholeShare);
    const int lo = int(avg * kShortShare);
    auto isShort = [&](int x) {
        return pageCount[x] < lo || (skinShare[x] > kSkinColumnShare && avg * kSkinShortShare > pageCount[x]);
    };

    *xl = u;
    *xr = v;
    for (int x = u, z = 0; x <= v - 1; ++x) {
        if (isShort(x))
            ++z;
        if (pageCount[x] > hi && z > kLeastShortRun) {
            *xl = x;
            break;
        }
    }
    for (int x = v, z = 0; x >= u + 1; --x) {
        if (isShort(x))
            ++z;
        if (pageCount[x] > hi && z > kLeastShortRun) {
            *xr = x;
            break;
        }
    }
    if (*xl > (v - u) * kLeftLimitShare)
        *xl = u;
    if ((v - u) * kRightLimitShare > *xr)
        *xr = v;
}

// The margins tested for skin: kLeftMarginReach of the way from the span's
// start to the left limit, and from kRightMarginStart of the way from the
// right limit to the span's end.
constexpr double kLeftMarginReach = 0.9;
constexpr double kRightMarginStart = 0.1;
// Fingers are looked for only when the whole page between the limits is
// kLeastWholeCols wide or more and one margin is at least kFingerSkinRatio skin.
constexpr int kLeastWholeCols = 200;
constexpr float kFingerSkinRatio = 0.65f;
// The fingertip band reaches kTipBandShare of the whole page's width inward.
constexpr double kTipBandShare = 0.15;
// The finger mask is opened by this square, then grown by it twice.
constexpr int kFingerCleanSize = 7, kFingerCleanAnchor = 3, kFingerGrowTimes = 2;

} // namespace

cv::Mat PageSurfaceModel::findSkinFingers(cv::Mat work, cv::Mat pageMask)
{
    CV_Assert(work.type() == CV_8UC3 && pageMask.type() == CV_8UC1);
    CV_Assert(work.size() == pageMask.size());
    cv::Mat out = cv::Mat::zeros(work.size(), CV_8UC1);
    cv::Mat region = cv::Mat::zeros(pageMask.size(), CV_8UC1);
    pageMask.copyTo(region);
    ImageToolkit::keepLargestContour(region);

    clearRowsWithoutPage(neutralPagePixels(work, region), region);
    const std::vector<float> skinShare = columnSkinShares(work, region);
    PageColumns columns = measurePageColumns(region);

    int u = 0, v = 0;
    if (!pageColumnSpan(columns.pageCount, &u, &v))
        return region;
    int xl = u, xr = v;
    wholePageLimits(columns, skinShare, u, v, &xl, &xr);

    const cv::Range all(0, work.rows);
    const cv::Range leftMargin(u, std::max(u, int((xl - u) * kLeftMarginReach + u + 1)));
    const cv::Range rightMargin(std::min(int((v - xr) * kRightMarginStart + xr), v), v);
    const float r1 = skinRatio(work(all, leftMargin), region(all, leftMargin));
    const float r2 = skinRatio(work(all, rightMargin), region(all, rightMargin));
    if (std::abs(xl - xr) < kLeastWholeCols || (r1 < kFingerSkinRatio && r2 < kFingerSkinRatio))
        return out;

    const int cols = region.cols;
    const int band = int((xr - xl) * kTipBandShare);
    traceFingerSide(work, region, out, columns.topRow.data(), columns.bottomRow.data(), cols, u, xl, band,
                    true);
    traceFingerSide(work, region, out, columns.topRow.data(), columns.bottomRow.data(), cols, v, xr, band,
                    false);

    const cv::Mat element = rectElement(kFingerCleanSize, kFingerCleanSize);
    const cv::Point anchor(kFingerCleanAnchor, kFingerCleanAnchor);
    cv::erode(out, out, element, anchor);
    cv::dilate(out, out, element, anchor, kFingerGrowTimes);
    pageMask.setTo(0, out > kSetLevel);
    return out;
}

namespace {

// The finger's side is where the page edge profile jumps by more than
// kJumpRows within kJumpStep columns, looked for over kJumpReachShare of the
// margin next to the limit when that is more than kLeastJumpReach columns.
constexpr double kJumpReachShare = 0.3;
constexpr int kJumpStep = 5;
constexpr int kJumpRows = 50;
constexpr int kLeastJumpReach = 20;
// A margin with fewer page pixels than this tells nothing of skin.
constexpr int kLeastSkinSample = 300;

} // namespace

void PageSurfaceModel::traceFingerSide(cv::Mat work, cv::Mat region, cv::Mat out, int *topRow, int *bottomRow,
                                       int /*columnCount*/, int edge, int limit, int band, bool left)
{
    const int cols = region.cols, rows = region.rows;
    if (limit < 0 || limit >= cols)
        return;
    int rowTop = topRow[limit], rowBottom = bottomRow[limit];
    const int o = int(std::abs(limit - edge) * kJumpReachShare);

    // Columns strictly between c and the limit, on this side.
    auto between = [&](int c) {
        return left ? cv::Range(std::max(c, 0), std::max(limit, 0))
                    : cv::Range(std::min(limit, cols), std::min(std::max(c, limit), cols));
    };
    // Where the page edge profile jumps within o columns of the limit: the
    // finger's side.
    auto jumpColumn = [&](const int *profile) {
        if (left) {
            for (int k = limit; k > limit - o && k - kJumpStep >= 0; --k)
                if (std::abs(profile[k] - profile[k - kJumpStep]) > kJumpRows)
                    return k - kJumpStep;
        } else {
            for (int k = limit; k < limit + o && k + kJumpStep < cols; ++k)
                if (std::abs(profile[k] - profile[k + kJumpStep]) > kJumpRows)
                    return k + kJumpStep;
        }
        return limit;
    };

    if (o > kLeastJumpReach) {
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

bool PageSurfaceModel::skinColoured(const cv::Vec3b &p)
{
    return reddish(p);
}

float PageSurfaceModel::skinRatio(cv::Mat colour, cv::Mat mask)
{
    int total = 0, skin = 0;
    for (int x = 0; x < mask.cols; ++x) {
        for (int y = 0; y < mask.rows; ++y) {
            if (mask.at<uchar>(y, x) <= kSetLevel)
                continue;
            ++total;
            if (reddish(colour.at<cv::Vec3b>(y, x)))
                ++skin;
        }
    }
    return total >= kLeastSkinSample ? float(skin) / float(total) : 1.0f;
}
