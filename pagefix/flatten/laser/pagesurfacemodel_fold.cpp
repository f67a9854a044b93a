// The book's page mask, the fold on every laser line, the spine direction
// and the lean of the inner page edges beside it.
#include "pagesurfacemodel.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

const float kPi = 3.141593f;
// Arms of the bend test, in line points; a line needs 50 points so that the
// arms stay inside it over its middle 40 %.
const int kBendArm = 15;
const int kMinLinePoints = 50;
// Half width of the windows around the fold at the top and bottom edges.
const int kFoldWindow = 120;

// Index in [from, to) where the line bends most sharply (largest cosine
// between the two arms); from when none is larger than -1.
template <typename PointAt>
int sharpestBend(int from, int to, PointAt at)
{
    float best = -1;
    int index = from;
    for (int j = from; j < to; ++j) {
        const cv::Point p = at(j);
        const float c = ImageToolkit::vectorCosine(ImageToolkit::pointDelta(p, at(j - kBendArm)),
                                                   ImageToolkit::pointDelta(p, at(j + kBendArm)));
        if (c > best) {
            best = c;
            index = j;
        }
    }
    return index;
}

// A page edge is rough when its profile steps by more than kRoughStep rows
// within kRoughReach columns of the bend (outside kRoughSkip columns around it).
constexpr int kRoughStep = 2;
constexpr int kRoughReach = 40;
constexpr int kRoughSkip = 5;

// True when the profile is rough around the bend.
bool roughAround(const std::vector<int> &prof, int at)
{
    const int lo = std::max(at - kRoughReach, 1), hi = std::min(at + kRoughReach, 2 * kFoldWindow - 1);
    for (int m = at - kRoughSkip; m > lo; --m)
        if (std::abs(prof[m] - prof[m + 1]) > kRoughStep)
            return true;
    for (int m = at + kRoughSkip; m < hi; ++m)
        if (std::abs(prof[m] - prof[m + 1]) > kRoughStep)
            return true;
    return false;
}

// The book is what is brighter than kPageLevel; regions whose rectangle is
// more than kLeastPageSide on both sides are pages.
constexpr int kPageLevel = 30;
constexpr int kLeastPageSide = 300;

} // namespace

cv::Mat PageSurfaceModel::buildPageMask(cv::Mat photo)
{
    cv::Mat grey;
    cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, grey, kPageLevel, 255, cv::THRESH_BINARY);
    const std::vector<std::vector<cv::Point>> contours = ImageToolkit::findExternalContours(grey);
    grey.setTo(0);
    if (contours.empty())
        return cv::Mat();
    bool drawn = false;
    size_t most = 0, mostPoints = 0;
    for (size_t i = 0; i < contours.size(); ++i) {
        const cv::RotatedRect r = cv::minAreaRect(contours[i]);
        if (r.size.width > kLeastPageSide && r.size.height > kLeastPageSide) {
            cv::drawContours(grey, contours, int(i), cv::Scalar(255), -1, 8, cv::noArray(), INT_MAX);
            drawn = true;
        }
        if (contours[i].size() > mostPoints) {
            mostPoints = contours[i].size();
            most = i;
        }
    }
    if (!drawn)
        cv::drawContours(grey, contours, int(most), cv::Scalar(255), -1, 8, cv::noArray(), INT_MAX);
    return grey;
}

namespace {

// The fold is looked for in the middle of each line, kBendMargin of its
// points from either end.
constexpr float kBendMargin = 0.3f;

// Index and point of each line's sharpest bend.
void sharpestBends(const PointLines &lines, int idx[4], cv::Point fold[4])
{
    for (int i = 0; i < 4; ++i) {
        const std::vector<cv::Point> &line = lines[size_t(i)];
        const int n = int(line.size());
        const int lo = int(float(n) * kBendMargin), hi = int(float(n) * (1 - kBendMargin));
        idx[i] = sharpestBend(lo, hi, [&](int j) { return line[size_t(j)]; });
        fold[i] = line[size_t(idx[i])];
    }
}

// Neighbouring folds more than kMostFoldSpread indexes apart are
// inconsistent; a stray fold is moved to kFoldStep indexes from the one
// nearest the middle of line 0.
constexpr int kMostFoldSpread = 35;
constexpr int kFoldStep = 10;
// Larger than any index distance.
constexpr int kFarIndex = 100000;

// Moves folds far from their neighbours' next to the one nearest the middle
// of line 0. False when a moved fold leaves its line.
bool alignStrayFolds(const PointLines &lines, int idx[4], cv::Point fold[4])
{
    bool inconsistent = false;
    for (int k = 0; k < 3; ++k)
        inconsistent = inconsistent || std::abs(idx[k] - idx[k + 1]) > kMostFoldSpread;
    if (!inconsistent)
        return true;
    const int mid = int(lines[0].size() / 2);
    int ref = 0, nearest = kFarIndex;
    for (int k = 0; k < 4; ++k)
        if (std::abs(mid - idx[k]) < nearest) {
            nearest = std::abs(mid - idx[k]);
            ref = k;
        }
    for (int k = 0; k < 4; ++k) {
        const int d = std::abs(idx[ref] - idx[k]);
        if (d <= kFoldStep)
            continue;
        idx[k] = idx[ref] - kFoldStep * ((idx[ref] - idx[k]) / d);
        if (idx[k] < 0 || idx[k] >= int(lines[size_t(k)].size()))
            return false;
        fold[k] = lines[size_t(k)][size_t(idx[k])];
    }
    return true;
}

// The page is closed across the spine between these shares of the height.
constexpr double kSpineBandTop = 0.35;
constexpr double kSpineBandBottom = 0.7;
// No notch found.
constexpr int kNoNotch = -1000;

// The V-notches of the top and bottom page edges in the strip around the
// fold, in window columns; kNoNotch unless the strip's desk is two regions.
void gutterNotches(cv::Mat strip, int xmin, int topStart, int bottomStart, cv::Point notch[2])
{
    cv::Mat inverse = cv::Scalar(255) - strip;
    const std::vector<std::vector<cv::Point>> contours = ImageToolkit::findExternalContours(inverse);
    notch[0] = cv::Point(kNoNotch, kNoNotch);
    notch[1] = cv::Point(kNoNotch, kNoNotch);
    if (contours.size() != 2)
        return;
    const int y0 = int(cv::minAreaRect(contours[0]).center.y);
    const int y1 = int(cv::minAreaRect(contours[1]).center.y);
    const size_t upper = y0 > y1 ? 1 : 0;
    int deepest = 0, highest = inverse.rows;
    for (const cv::Point &p : contours[upper])
        if (p.y > deepest) {
            deepest = p.y;
            notch[0] = p;
        }
    for (const cv::Point &p : contours[1 - upper])
        if (p.y < highest) {
            highest = p.y;
            notch[1] = p;
        }
    notch[0].x += xmin - topStart;
    notch[1].x += xmin - bottomStart;
}

// First page row from the top in the top window and from the bottom in the
// bottom window, per window column.
void edgeProfiles(cv::Mat mask, int topStart, int bottomStart, std::vector<int> prof[2])
{
    const int rows = mask.rows;
    prof[0].assign(2 * kFoldWindow, rows - 1);
    prof[1].assign(2 * kFoldWindow, 0);
    for (int k = 0; k < 2 * kFoldWindow; ++k) {
        const int xt = topStart + k, xb = bottomStart + k;
        for (int y = 0; y < rows; ++y)
            if (mask.at<uchar>(y, xt) == 255) {
                prof[0][size_t(k)] = y;
                break;
            }
        for (int y = rows - 1; y >= 1; --y)
            if (mask.at<uchar>(y, xb) == 255) {
                prof[1][size_t(k)] = y;
                break;
            }
    }
}

// A notch within kNotchReach columns of the edge's bend stands for it.
constexpr int kNotchReach = 50;
// Each fold moves to the line point nearest the gutter within kSnapReach indexes.
constexpr int kSnapReach = 30;
// No gutter angle found.
constexpr float kNoGutterAngle = 1000;

// Moves every fold to the point of its line nearest the gutter line
// a x + b y + 1 = 0.
void snapFoldsToGutter(const PointLines &lines, float a, float b, float norm, int idx[4], cv::Point fold[4])
{
    for (int i = 0; i < 4; ++i) {
        const std::vector<cv::Point> &line = lines[size_t(i)];
        const int c = idx[i];
        float nearest = kFarIndex;
        int at = 0;
        for (int j = std::max(c - kSnapReach, 0); j < std::min(c + kSnapReach, int(line.size()) - 1); ++j) {
            const cv::Point &q = line[size_t(j)];
            const float d = std::fabs(a * q.x + b * q.y + 1) / norm;
            if (d < nearest) {
                nearest = d;
                at = j;
            }
        }
        idx[i] = at;
        fold[i] = line[size_t(at)];
    }
}

// The gutter line through the V-notches of the top and bottom page edges:
// its angle in degrees and its lower point, the folds moved onto it. False
// when an edge is too rough to tell.
bool followGutter(const PointLines &lines, cv::Mat mask, cv::Range stripCols, int xmin, int topStart,
                  int bottomStart, int idx[4], cv::Point fold[4], float *angle, cv::Point2f *low)
{
    cv::Point notch[2];
    gutterNotches(mask(cv::Range::all(), stripCols), xmin, topStart, bottomStart, notch);
    std::vector<int> prof[2];
    edgeProfiles(mask, topStart, bottomStart, prof);
    cv::Point edge[2];
    bool valid = true;
    for (int e = 0; e < 2; ++e) {
        const std::vector<int> &p = prof[e];
        const int at = sharpestBend(kBendArm, 2 * kFoldWindow - kBendArm,
                                    [&](int k) { return cv::Point(k, p[size_t(k)]); });
        edge[e] = cv::Point(at, p[size_t(at)]);
        valid = valid && !roughAround(p, at);
    }
    if (!valid)
        return false;

    if (std::abs(edge[0].x - notch[0].x) < kNotchReach && std::abs(edge[1].x - notch[1].x) < kNotchReach) {
        edge[0] = notch[0];
        edge[1] = notch[1];
    }
    const float x1 = float(edge[0].x + topStart), y1 = float(edge[0].y);
    const float x2 = float(edge[1].x + bottomStart), y2 = float(edge[1].y);
    const double eps = 1e-10;
    const float b = float((x1 - x2) / (x2 * y1 - x1 * y2 + eps));
    const float a = float(-(b * y1 + 1) / (x1 + eps));
    const float norm = float(std::sqrt(a * a + b * b) + eps);
    snapFoldsToGutter(lines, a, b, norm, idx, fold);
    *angle = std::atan2(y1 - y2, x1 - x2) * 180 / kPi;
    *low = cv::Point2f(x2, y2);
    return true;
}

// The spine as the laser folds see it, summed upwards, in degrees.
float laserSpineAngle(const cv::Point fold[4])
{
    float sx = 0, sy = 0;
    for (int k = 0; k < 3; ++k) {
        const cv::Point d = ImageToolkit::pointDelta(fold[k], fold[k + 1]);
        if (d.y <= 0) {
            sx += float(d.x);
            sy += float(d.y);
        }
    }
    sx /= 3;
    sy /= 3;
    return std::atan2(sy, sx) * 180 / kPi;
}

// The gutter sets the spine when it lies within this many degrees of the
// laser folds' spine.
constexpr double kMostAngleGap = 2.2;

} // namespace

FoldGeometry PageSurfaceModel::findFoldGeometry(const PointLines &lines, cv::Mat mask, bool *usable)
{
    FoldGeometry result;
    bool ok = lines.size() == 4 && !mask.empty();
    for (size_t i = 0; ok && i < lines.size(); ++i)
        ok = int(lines[i].size()) >= kMinLinePoints;
    if (usable)
        *usable = ok;
    if (!ok)
        return result;

    int idx[4];
    cv::Point fold[4];
    sharpestBends(lines, idx, fold);
    if (!alignStrayFolds(lines, idx, fold)) {
        if (usable)
            *usable = false;
        return result;
    }

    // Close the page across the spine in the middle band of the picture.
    const int topStart = fold[3].x - kFoldWindow, bottomStart = fold[0].x - kFoldWindow;
    const int xmin = std::min(topStart, bottomStart);
    const int xmax = std::max(topStart, bottomStart) + 2 * kFoldWindow;
    const cv::Range stripCols(std::min(std::max(xmin, 0), mask.cols), std::min(std::max(xmax, 0), mask.cols));
    const int rows = mask.rows;
    if (!stripCols.empty())
        mask(cv::Range(int(rows * kSpineBandTop), int(rows * kSpineBandBottom)), stripCols).setTo(255);

    // The gutter only where both windows lie inside the picture.
    float gutterAngle = kNoGutterAngle;
    cv::Point2f gutterLow(-1, 0);
    const bool windowsInside = xmin >= 0 && xmax <= mask.cols;
    if (windowsInside)
        followGutter(lines, mask, stripCols, xmin, topStart, bottomStart, idx, fold, &gutterAngle,
                     &gutterLow);

    const float laserAngle = laserSpineAngle(fold);
    if (std::fabs(double(gutterAngle) - double(laserAngle)) < kMostAngleGap) {
        result.spineAngle = gutterAngle;
        result.gutterBottom = gutterLow;
    } else {
        result.spineAngle = laserAngle;
        result.gutterBottom = cv::Point2f(-1, 0);
    }
    result.foldPoint = fold[0];
    for (int i = 0; i < 4; ++i)
        result.foldIndex[i] = idx[i];
    result.leftEdgeTilt = 0;
    result.rightEdgeTilt = 0;
    return result;
}

namespace {

// Dark lines: blurred by a kBlurSize square, then binarized over
// kBinarizeBlock pixels kBinarizeOffset below the local mean.
constexpr int kBlurSize = 3;
constexpr int kBinarizeBlock = 11;
constexpr int kBinarizeOffset = 15;
// kPi of the edge turn, at double precision as it always was.
constexpr double kPiDouble = 3.141593;
// Farther than the filters above reach (1 + 1 + 1 + kBinarizeBlock / 2).
constexpr int kFilterReach = 16;

// Rows bandTop .. bandBottom - 1 about the page's middle row where the inner
// edges are searched, and the part of a picture of the given size that the
// search reads.
void edgeBand(const cv::Point2f corners[4], int *bandTop, int *bandBottom);
cv::Rect innerEdgeReads(const cv::Point2f corners[4], float foldX, cv::Size size);

} // namespace

void PageSurfaceModel::measureEdgeTilts(cv::Mat photo, FoldGeometry *fold, cv::RotatedRect pageRect)
{
    cv::Mat grey;
    cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
    const cv::Point2f c(float(fold->foldPoint.x), float(fold->foldPoint.y));
    const float a = fold->spineAngle;
    grey = ImageToolkit::turnImageCopy(grey, a, c.x, c.y, pixelAspect());

    cv::Mat background;
    cv::threshold(grey, background, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);

    cv::Point2f corners[4];
    pageRect.points(corners);
    const float theta = float(double(-a / 180) * kPiDouble);
    for (cv::Point2f &corner : corners)
        corner = ImageToolkit::turnPoint(corner, c, theta, pixelAspect());

    // The dark lines are worked out only about the fold, where the search
    // reads them, on a copy wider than the filters reach: there they are
    // the pixels of the whole picture's.
    cv::Mat darkLines = cv::Mat::zeros(grey.size(), CV_8UC1);
    const cv::Rect reads = innerEdgeReads(corners, c.x, grey.size());
    if (!reads.empty()) {
        const cv::Rect around =
            (reads + cv::Size(2 * kFilterReach, 2 * kFilterReach) - cv::Point(kFilterReach, kFilterReach)) &
            cv::Rect(cv::Point(0, 0), grey.size());
        cv::Mat part = grey(around).clone();
        cv::GaussianBlur(part, part, cv::Size(kBlurSize, kBlurSize), 0, 0, cv::BORDER_REPLICATE);
        cv::erode(part, part, cv::Mat());
        cv::dilate(part, part, cv::Mat());
        ImageToolkit::adaptiveBinarize(part, part, 0, kBinarizeBlock, kBinarizeOffset);
        part(reads - around.tl()).copyTo(darkLines(reads));
    }

    float tilts[2] = {0, 0};
    findInnerEdges(darkLines, background, c, corners, tilts);
    fold->leftEdgeTilt = tilts[0];
    fold->rightEdgeTilt = tilts[1];
}

namespace {

// The inner page edges are searched in the middle kEdgeBandShare of the page
// height either side of its middle row, within kInnerReach columns of the
// fold, from kFoldClearance columns off it and kEndMargin short of the end.
constexpr double kEdgeBandShare = 0.35;
constexpr int kInnerReach = 90;
constexpr int kFoldClearance = 7;
constexpr int kEndMargin = 20;
// An edge column: dark in itself, more than kEdgeNextDark dark pixels in the
// next column and more than kEdgeRunDark in the next kEdgeRun columns.
constexpr int kEdgeNextDark = 6;
constexpr int kEdgeRun = 5;
constexpr int kEdgeRunDark = 70;
// A usable edge lies kLeastFoldGap columns or more from the fold, with at
// most kMostStray desk or dark pixels between and kLeastEdgeDark or more
// dark pixels in the kEdgeRun columns outside it.
constexpr float kLeastFoldGap = 14;
constexpr int kMostStray = 20;
constexpr int kLeastEdgeDark = 60;
// Larger than any row.
constexpr int kFarRow = 100000;

void edgeBand(const cv::Point2f corners[4], int *bandTop, int *bandBottom)
{
    int ymax = -1, ymin = kFarRow;
    for (int i = 0; i < 4; ++i) {
        const int y = int(corners[i].y);
        if (y > ymax)
            ymax = y;
        if (y < ymin)
            ymin = y;
    }
    const int mid = (ymax + ymin) / 2;
    const int h = int((ymax - ymin) * kEdgeBandShare);
    *bandTop = mid - h;
    *bandBottom = mid + h;
}

} // namespace

void PageSurfaceModel::findInnerEdges(cv::Mat darkLines, cv::Mat background, cv::Point2f fold,
                                      const cv::Point2f corners[4], float tilts[2])
{
    int bandTop = 0, bandBottom = 0;
    edgeBand(corners, &bandTop, &bandBottom);
    const int y0 = std::max(bandTop, 0), y1 = std::min(bandBottom, darkLines.rows);

    const float foldX = fold.x;
    const int x0 = int(foldX - kInnerReach), x1 = int(kInnerReach + foldX);
    std::vector<int> count(size_t(std::max(x1 - x0, 0)), 0);
    auto countAt = [&](int x) { return x >= x0 && x < x1 ? count[size_t(x - x0)] : 0; };
    for (int x = std::max(x0, 0); x < std::min(x1, darkLines.cols); ++x)
        for (int y = y0; y < y1; ++y)
            if (darkLines.at<uchar>(y, x) == 255)
                ++count[size_t(x - x0)];
    auto sumOf = [&](int from, int to) {
        int s = 0;
        for (int x = from; x <= to; ++x)
            s += countAt(x);
        return s;
    };
    auto backgroundBetween = [&](int from, int to) {
        int n = 0;
        for (int x = std::max(from, 0); x < std::min(to, background.cols); ++x)
            for (int y = y0; y < y1; ++y)
                if (background.at<uchar>(y, x) == 0)
                    ++n;
        return n;
    };

    int right = -1;
    for (int x = int(kFoldClearance + foldX); x < x1 - kEndMargin; ++x)
        if (countAt(x) > 0 && countAt(x + 1) > kEdgeNextDark && sumOf(x + 1, x + kEdgeRun) > kEdgeRunDark) {
            right = x;
            break;
        }
    int left = -1;
    for (int x = int(foldX - kFoldClearance); x > x0 + kEndMargin; --x)
        if (countAt(x) > 0 && countAt(x - 1) > kEdgeNextDark && sumOf(x - kEdgeRun, x - 1) > kEdgeRunDark) {
            left = x;
            break;
        }

    // Clear paper, no desk and no other dark line between edge and fold, and
    // a strong edge.
    const bool leftOk = left >= 0 && !(foldX - float(left) < kLeastFoldGap) &&
                        backgroundBetween(left + 1, int(foldX - kFoldClearance)) <= kMostStray &&
                        sumOf(left + 1, int(foldX - kFoldClearance) - 1) <= kMostStray &&
                        sumOf(left - kEdgeRun, left - 1) >= kLeastEdgeDark;
    const bool rightOk = right >= 0 && !(float(right) - foldX < kLeastFoldGap) &&
                         backgroundBetween(int(kFoldClearance + foldX), right) <= kMostStray &&
                         sumOf(int(kFoldClearance + foldX), right - 1) <= kMostStray &&
                         sumOf(right + 1, right + kEdgeRun) >= kLeastEdgeDark;
    if (left > 0 && leftOk)
        tilts[0] = estimateEdgeTilt(darkLines, left, bandTop, bandBottom, true);
    if (right > 0 && rightOk)
        tilts[1] = estimateEdgeTilt(darkLines, right, bandTop, bandBottom, false);
}

namespace {

// The edge's own top row must lie in the outer kOuterShare of the band.
constexpr double kOuterShare = 0.1;
// The patch reaches kPatchOuter columns outward of the edge and kPatchInner
// inward; it is turned on a canvas kCanvasMargin rows taller each side.
constexpr int kPatchOuter = 30;
constexpr int kPatchInner = 5;
constexpr int kCanvasMargin = 15;
// Turns tried: kTurnSteps each side of level (the last one short) in steps
// of kTurnStep degrees; the best makes the fewest columns with more than
// kLeastColumnDark pixels above kDarkLevel.
constexpr int kTurnSteps = 15;
constexpr float kTurnStep = 0.1f;
constexpr int kDarkLevel = 180;
constexpr int kLeastColumnDark = 4;
// More than any column count.
constexpr int kFarScore = 10000;

cv::Rect innerEdgeReads(const cv::Point2f corners[4], float foldX, cv::Size size)
{
    int bandTop = 0, bandBottom = 0;
    edgeBand(corners, &bandTop, &bandBottom);
    // The edge columns lie within kInnerReach of the fold; their patches
    // reach kPatchOuter columns farther.
    const int x0 = int(foldX - kInnerReach) - kPatchOuter, x1 = int(kInnerReach + foldX) + kPatchOuter;
    const cv::Rect band(cv::Point(x0, bandTop), cv::Point(x1, bandBottom));
    return band & cv::Rect(cv::Point(0, 0), size);
}

} // namespace

float PageSurfaceModel::estimateEdgeTilt(cv::Mat darkLines, int column, int bandTop, int bandBottom,
                                         bool leftSide)
{
    if (column < 0 || column >= darkLines.cols)
        return 0;
    int top = 0;
    for (int y = std::max(bandTop, 0); y < std::min(bandBottom, darkLines.rows); ++y)
        if (darkLines.at<uchar>(y, column) == 255) {
            top = y;
            break;
        }
    const double m = (bandBottom - bandTop) * kOuterShare;
    const int inner0 = int(bandTop + m), inner1 = int(bandBottom - m);
    if (top > inner0 && top < inner1)
        return 0;

    // The patch must lie inside the picture; an edge at its border gets no tilt.
    const int a = leftSide ? kPatchOuter : kPatchInner, b = leftSide ? kPatchInner : kPatchOuter;
    if (inner0 < 0 || inner1 > darkLines.rows || inner1 <= inner0 || column - a < 0 ||
        column + b > darkLines.cols)
        return 0;
    const cv::Mat patch = darkLines(cv::Range(inner0, inner1), cv::Range(column - a, column + b));
    cv::Mat canvas = cv::Mat::zeros(patch.rows + 2 * kCanvasMargin, 2 * patch.cols, CV_8UC1);
    patch.copyTo(canvas(cv::Rect(patch.cols / 2, kCanvasMargin, patch.cols, patch.rows)));
    const cv::Point2f centre(float(canvas.cols / 2), float(canvas.rows / 2));

    int best = kFarScore, at = 0;
    for (int j = -kTurnSteps; j <= kTurnSteps - 1; ++j) {
        const cv::Mat m2 = cv::getRotationMatrix2D(centre, double(float(j) * kTurnStep), 1.0);
        cv::Mat rotated;
        cv::warpAffine(canvas, rotated, m2, canvas.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                       cv::Scalar(0));
        std::vector<int> counts;
        ImageToolkit::columnProjectionAbove(rotated, counts, kDarkLevel);
        int score = 0;
        for (int v : counts)
            if (v > kLeastColumnDark)
                ++score;
        if (score < best) {
            best = score;
            at = j + kTurnSteps;
        }
    }
    return float(at - kTurnSteps) * kTurnStep;
}
