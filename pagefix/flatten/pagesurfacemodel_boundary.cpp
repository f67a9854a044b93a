// Page boundary on the dark desk mat with finger-cot detection.
#include "desklevels.h"
#include "pagesurfacemodel.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

using namespace desklevels;

cv::Mat rectElement(int cols, int rows)
{
    return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(cols, rows));
}

// Edges of the working image: Canny at this upper level, grown by a small
// square and then opened, so text speckle goes and outlines stay.
constexpr int kBackgroundEdgeLevel = 120;
constexpr int kEdgeGrowSize = 5, kEdgeGrowAnchor = 3;
constexpr int kEdgeOpenSize = 7, kEdgeOpenAnchor = 4;

// Dark, colourless pixels are the desk; page, print, coloured objects and
// every edge count as page.
void neutralDarkBackground(const cv::Mat &k, cv::Mat g)
{
    cv::Mat e = ImageToolkit::cannyEdges(k, kBackgroundEdgeLevel);
    cv::dilate(e, e, rectElement(kEdgeGrowSize, kEdgeGrowSize), cv::Point(kEdgeGrowAnchor, kEdgeGrowAnchor));
    cv::erode(e, e, rectElement(kEdgeOpenSize, kEdgeOpenSize), cv::Point(kEdgeOpenAnchor, kEdgeOpenAnchor));
    cv::dilate(e, e, rectElement(kEdgeOpenSize, kEdgeOpenSize), cv::Point(kEdgeOpenAnchor, kEdgeOpenAnchor));

    for (int x = 0; x < k.cols; ++x) {
        for (int y = 0; y < k.rows; ++y) {
            uchar &gv = g.at<uchar>(y, x);
            if (e.at<uchar>(y, x) > kSetLevel || gv > kLitGrey) {
                gv = 255;
            } else if (gv < kUnlitGrey) {
                gv = 0;
            } else {
                const cv::Vec3b &p = k.at<cv::Vec3b>(y, x);
                const bool neutral =
                    std::abs(p[0] - p[1]) < kNeutralSpread && std::abs(p[2] - p[0]) < kNeutralSpread;
                gv = neutral ? 0 : 255;
            }
        }
    }
    cv::medianBlur(g, g, kMedianAperture);
    cv::erode(g, g, cv::Mat());
    cv::dilate(g, g, rectElement(kSidewaysCols, kSidewaysRows),
               cv::Point(kSidewaysAnchorX, kSidewaysAnchorY));
}

void otsuBackground(const cv::Mat &k, cv::Mat g)
{
    cv::Mat e = ImageToolkit::cannyEdges(k, kBackgroundEdgeLevel);
    cv::dilate(e, e, rectElement(kEdgeGrowSize, kEdgeGrowSize), cv::Point(kEdgeGrowAnchor, kEdgeGrowAnchor));
    cv::erode(e, e, rectElement(kEdgeOpenSize, kEdgeOpenSize), cv::Point(kEdgeOpenAnchor, kEdgeOpenAnchor));

    PageSurfaceModel::otsuPageMask(k, g);
    // Every edge counts as page too.
    g.setTo(255, e == 255);
    const cv::Mat wide = rectElement(kSidewaysCols, kSidewaysRows);
    const cv::Point wideAnchor(kSidewaysAnchorX, kSidewaysAnchorY);
    cv::medianBlur(g, g, kMedianAperture);
    cv::dilate(g, g, wide, wideAnchor);
    cv::erode(g, g, wide, wideAnchor);
    cv::erode(g, g, cv::Mat());
    cv::dilate(g, g, wide, wideAnchor);
}

cv::RotatedRect scaledBox(cv::RotatedRect box, float s)
{
    if (box.size.height != 0 && box.size.width != 0) {
        box.center.x *= s;
        box.center.y *= s;
        box.size.width *= s;
        box.size.height *= s;
    }
    return box;
}

// The page's top and bottom rows are measured over this share of the columns
// either side of the middle; a page lower than kLeastPageRows is taken whole.
constexpr double kMidBandShare = 0.05;
constexpr int kLeastPageRows = 100;
// The band searched for desk beside the page leaves out this share of the
// page height at its top and at its bottom.
constexpr double kBandInset = 0.1;
// Desk regions: outlines of fewer points, narrower regions or ones nearly as
// tall as the band are not desk beside a finger.
constexpr size_t kLeastDeskOutline = 40;
constexpr int kLeastDeskCols = 20;
constexpr double kMostDeskHeight = 0.8;
// Rows from the band's top or bottom within which a region touches it.
constexpr int kBandTouchRows = 5;
// A finger is where desk reaches past kLeastFingerCols from the border and
// the desk above and below it lies more than kLeastFingerGap rows apart.
constexpr int kLeastFingerCols = 10;
constexpr int kLeastFingerGap = 5;
// The cot window: kCotMargin rows above and below the finger, kCotTallMargin
// more for its tall twin, and kCotWindowShare of the band's width wide.
constexpr int kCotMargin = 20;
constexpr int kCotTallMargin = 40;
constexpr double kCotWindowShare = 0.12;

} // namespace

void PageSurfaceModel::otsuPageMask(const cv::Mat &k, cv::Mat g)
{
    // The level Otsu's method overrides; colour apart by more than this in
    // red against both green and blue is skin or a cot.
    const double unusedLevel = 30;
    const int reddish = 22;
    cv::medianBlur(g, g, kMedianAperture);
    cv::threshold(g, g, unusedLevel, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    for (int x = 0; x < k.cols; ++x) {
        for (int y = 0; y < k.rows; ++y) {
            uchar &gv = g.at<uchar>(y, x);
            if (gv == 255)
                continue;
            const cv::Vec3b &p = k.at<cv::Vec3b>(y, x);
            if (std::abs(p[2] - p[1]) > reddish && std::abs(p[2] - p[0]) > reddish)
                gv = 255;
        }
    }
}

cv::RotatedRect PageSurfaceModel::findPageBoundary(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                                   float scaleToWork, int paint)
{
    return findPageBoundaryCots(source, work, fingerMask, scaleToWork, paint, Background::NeutralDark);
}

cv::RotatedRect PageSurfaceModel::findPageBoundaryOtsu(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                                       float scaleToWork, int paint)
{
    return findPageBoundaryCots(source, work, fingerMask, scaleToWork, paint, Background::Otsu);
}

cv::RotatedRect PageSurfaceModel::findPageBoundaryCots(cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                                       float scaleToWork, int paint, Background background)
{
    cv::Mat k, g;
    float s = 1.0f;
    workingImages(source, fingerMask, &k, &g, &s);

    if (background == Background::NeutralDark)
        neutralDarkBackground(k, g);
    else
        otsuBackground(k, g);

    const std::vector<cv::Point> outline = ImageToolkit::keepLargestContour(g);

    // Page height from the columns around the middle. Very narrow images
    // still measure at least the two middle columns.
    const int mid = g.cols / 2;
    const int band = std::max(static_cast<int>(g.cols * kMidBandShare), 1);
    double sumTop = 0, sumBottom = 0;
    for (int x = std::max(mid - band, 0); x < std::min(mid + band, g.cols); ++x) {
        for (int y = 0; y < g.rows; ++y) {
            if (g.at<uchar>(y, x) > kSetLevel) {
                sumTop += y;
                break;
            }
        }
        for (int y = g.rows - 1; y >= 2; --y) {
            if (g.at<uchar>(y, x) > kSetLevel) {
                sumBottom += y;
                break;
            }
        }
    }
    const int top = static_cast<int>(sumTop / (2 * band));
    const int bottom = static_cast<int>(sumBottom / (2 * band));
    const int pageHeight = bottom - top;
    cv::Mat gc = g.clone();

    if (pageHeight <= kLeastPageRows)
        return scaledBox(largestRegionBox(g), s);

    const int bandTop = std::max(static_cast<int>(top + pageHeight * kBandInset), 0);
    const int bandBottom = std::min(static_cast<int>(bottom - pageHeight * kBandInset), g.rows - 1);
    const cv::Rect r = cv::boundingRect(outline);

    // Desk showing between the page's side limits in the middle of its height.
    cv::Mat inv = cv::Scalar(255) - g.rowRange(bandTop, bandBottom);
    inv.colRange(0, std::max(std::min(r.x + 2, inv.cols), 0)).setTo(0);
    inv.colRange(std::min(std::max(r.x + r.width - 2, 0), inv.cols), inv.cols).setTo(0);

    const std::vector<std::vector<cv::Point>> contours = ImageToolkit::findExternalContours(inv);
    int bestTopLeft = 0, bestBottomLeft = 0;
    int bestTopRight = inv.cols, bestBottomRight = inv.cols;
    int yTopLeft = 0, yTopRight = 0, yBottomLeft = inv.rows, yBottomRight = inv.rows;
    for (const std::vector<cv::Point> &contour : contours) {
        if (contour.size() < kLeastDeskOutline)
            continue;
        const cv::Rect cr = cv::boundingRect(contour);
        if (cr.width < kLeastDeskCols || cr.height > inv.rows * kMostDeskHeight)
            continue;
        const bool leftHalf = cr.x + cr.width < inv.cols / 2;
        if (cr.y <= kBandTouchRows) {
            int out = cr.y + cr.height;
            if (leftHalf) {
                if (cr.x + cr.width > bestTopLeft) {
                    bestTopLeft = cr.x + cr.width;
                    contourEdgeRow(inv, contour, cr, cr.x + cr.width, true, true, &out);
                    yTopLeft = out;
                }
            } else if (cr.x < bestTopRight) {
                bestTopRight = cr.x;
                contourEdgeRow(inv, contour, cr, cr.x, true, false, &out);
                yTopRight = out;
            }
        } else if (cr.y + cr.height >= inv.rows - kBandTouchRows) {
            int out = cr.y;
            if (leftHalf) {
                if (cr.x + cr.width > bestBottomLeft) {
                    bestBottomLeft = cr.x + cr.width;
                    contourEdgeRow(inv, contour, cr, cr.x + cr.width, false, true, &out);
                    yBottomLeft = out;
                }
            } else if (cr.x < bestBottomRight) {
                bestBottomRight = cr.x;
                contourEdgeRow(inv, contour, cr, cr.x, false, false, &out);
                yBottomRight = out;
            }
        }
    }
    // The page edge is where the desk reaches farthest inward: the larger
    // column on the left, the smaller on the right (the trackers of a side
    // without desk stay at the image border).
    const int leftEdge = std::max(bestTopLeft, bestBottomLeft);
    const int rightEdge = std::min(bestTopRight, bestBottomRight);
    const bool leftFinger = leftEdge > kLeastFingerCols && yBottomLeft - yTopLeft > kLeastFingerGap;
    const bool rightFinger =
        rightEdge < inv.cols - kLeastFingerCols && yBottomRight - yTopRight > kLeastFingerGap;

    auto cotWindow = [&](int yTop, int yBottom, int x0, int x1, bool leftSide, cv::Rect *area) {
        const int y0 = std::max(yTop - kCotMargin, 0);
        const int y1 = std::min(yBottom + kCotMargin, inv.rows - 1);
        if (y1 <= y0 || x1 <= x0)
            return cv::Mat();
        *area = cv::Rect(x0, bandTop + y0, x1 - x0, y1 - y0);
        const int tallTop = std::max(bandTop + y0 - kCotTallMargin, 0);
        const int tallEnd = std::min(bandTop + y1 + kCotTallMargin, k.rows - 1);
        const cv::Mat window = k(*area);
        const cv::Mat tallWindow = k(cv::Range(tallTop, tallEnd), cv::Range(x0, x1));
        return fingerCotMask(window, tallWindow, leftSide);
    };

    if (leftFinger) {
        const int x1 = std::min(static_cast<int>(leftEdge + inv.cols * kCotWindowShare), inv.cols - 1);
        cv::Rect area;
        const cv::Mat fm = cotWindow(yTopLeft, yBottomLeft, leftEdge, x1, true, &area);
        gc.colRange(0, std::min(leftEdge, gc.cols)).setTo(0);
        if (!fm.empty()) {
            cv::Mat target = gc(area);
            cv::Mat(cv::Scalar(255) - fm).copyTo(target);
        }
    }
    if (rightFinger) {
        const int x0 = std::max(static_cast<int>(rightEdge - inv.cols * kCotWindowShare), 0);
        const int x1 = std::min(rightEdge, inv.cols - 1);
        cv::Rect area;
        const cv::Mat fm = cotWindow(yTopRight, yBottomRight, x0, x1, false, &area);
        gc.colRange(std::max(x1, 0), gc.cols).setTo(0);
        if (!fm.empty()) {
            cv::Mat target = gc(area);
            cv::Mat(cv::Scalar(255) - fm).copyTo(target);
        }
    }

    cv::Mat removed;
    cv::subtract(g, gc, removed);
    return finishPageBoundary(k, removed, gc, source, work, fingerMask, s, scaleToWork, paint);
}

namespace {

// Finger masks taller than this are worked on at kLargeWorkCols x kLargeWorkRows.
constexpr int kMostWorkRows = 1000;
constexpr int kLargeWorkCols = 800, kLargeWorkRows = 600;

} // namespace

void PageSurfaceModel::workingImages(cv::Mat source, cv::Mat fingerMask, cv::Mat *k, cv::Mat *g, float *s)
{
    // The mask is written through the caller's header; any other type would
    // be reallocated here and the result lost.
    CV_Assert(!source.empty() && source.type() == CV_8UC3);
    CV_Assert(!fingerMask.empty() && fingerMask.type() == CV_8UC1);

    cv::Size size(fingerMask.cols, fingerMask.rows);
    *s = 1.0f;
    if (fingerMask.rows > kMostWorkRows) {
        size = cv::Size(kLargeWorkCols, kLargeWorkRows);
        *s = static_cast<float>(1.0 / (static_cast<double>(kLargeWorkCols) / fingerMask.cols));
    }
    cv::resize(source, *k, size, 0, 0, cv::INTER_LINEAR);
    cv::cvtColor(*k, *g, cv::COLOR_BGR2GRAY);
}

cv::RotatedRect PageSurfaceModel::finishPageBoundary(cv::Mat k, cv::Mat removed, cv::Mat pageMask,
                                                     cv::Mat source, cv::Mat work, cv::Mat fingerMask,
                                                     float s, float scaleToWork, int paint)
{
    cv::RotatedRect box = largestRegionBox(pageMask);

    FingerStrips strips;
    char fingerSides[2] = {0, 0};
    cv::Mat confirmed = confirmFingerMask(k, removed, box, &strips, fingerSides);

    cv::resize(confirmed, confirmed, fingerMask.size(), 0, 0, cv::INTER_LINEAR);
    confirmed.copyTo(fingerMask);

    strips.width = static_cast<int>(strips.width * s);
    strips.height = static_cast<int>(strips.height * s);
    strips.leftColumns =
        cv::Point(static_cast<int>(strips.leftColumns.x * s), static_cast<int>(strips.leftColumns.y * s));
    strips.rightColumns =
        cv::Point(static_cast<int>(strips.rightColumns.x * s), static_cast<int>(strips.rightColumns.y * s));
    strips.rows = cv::Point(static_cast<int>(strips.rows.x * s), static_cast<int>(strips.rows.y * s));
    strips.centre *= s;

    if (paint == 1) {
        paintOutFingers(work, confirmed, strips, 1.0f, fingerSides);
        paintOutFingers(source, confirmed, strips, scaleToWork, fingerSides);
    }
    return scaledBox(box, s);
}

cv::RotatedRect PageSurfaceModel::largestRegionBox(cv::Mat mask)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE, cv::Point(0, 0));
    if (contours.empty())
        return cv::RotatedRect(cv::Point2f(0, 0), cv::Size2f(0, 0), 0);
    size_t best = 0;
    int bestArea = cv::boundingRect(contours[0]).area();
    for (size_t i = 1; i < contours.size(); ++i) {
        const int area = cv::boundingRect(contours[i]).area();
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return minAreaRectLegacy(contours[best]);
}

namespace {

// Columns kept clear of the box's ends when looking for the contour's row.
constexpr int kEdgeRowMargin = 7;

} // namespace

void PageSurfaceModel::contourEdgeRow(cv::Mat image, const std::vector<cv::Point> &contour, cv::Rect box,
                                      int /*edgeColumn*/, bool fromBottom, bool fromRight, int *row)
{
    const int margin = kEdgeRowMargin;
    if (box.width < margin)
        return;
    cv::Mat mask = cv::Mat::zeros(image.size(), CV_8UC1);
    const std::vector<std::vector<cv::Point>> one{contour};
    cv::drawContours(mask, one, 0, cv::Scalar(255), -1, 8, cv::noArray(), INT_MAX);

    const int startRow = fromBottom ? box.y + box.height : box.y;
    const int rowStep = fromBottom ? -1 : 1;
    const int startCol = fromRight ? box.x + box.width - margin : box.x + margin;
    const int colStep = fromRight ? -1 : 1;
    for (int i = 0; i <= box.width - (margin + 1); ++i) {
        const int x = startCol + i * colStep;
        for (int j = 0; j < box.height; ++j) {
            const int y = startRow + j * rowStep;
            if (x < 0 || y < 0 || x >= mask.cols || y >= mask.rows)
                continue;
            if (mask.at<uchar>(y, x) == 255) {
                *row = y;
                return;
            }
        }
    }
}

namespace {

// Yellowish cot rubber: red and green each above blue by kCotOverBlue, red
// above green by less than kCotRedOverGreen. Grown by a kCotGrow square.
constexpr int kCotOverBlue = 35;
constexpr int kCotRedOverGreen = 45;
constexpr int kCotGrowSize = 9, kCotGrowAnchor = 5;
// Edges in the cot window: Canny at this level, closed upright by a
// kCloseCols x kCloseRows element after a thinner grow.
constexpr int kCotEdgeLevel = 100;
constexpr int kCloseCols = 5, kCloseRows = 9, kCloseAnchorX = 3, kCloseAnchorY = 5;
constexpr int kGrowCols = 3, kGrowRows = 7, kGrowAnchorX = 2, kGrowAnchorY = 4;
// The outline must start within kLeftBorderCols of the left border, or end
// (one past its last column) within kRightBorderCols of the right one.
constexpr int kLeftBorderCols = 2;
constexpr int kRightBorderCols = 3;
// The cot outline grown sideways by a flat ellipse to meet the cot colour.
constexpr int kOutlineGrowCols = 50, kOutlineGrowRows = 5;
constexpr int kOutlineGrowAnchorX = 25, kOutlineGrowAnchorY = 3;
// The finger tip drawn over the cot: an ellipse kTipWidth wide whose centre
// lies kTipInset columns back from the middle of the gap to the page edge,
// kTipRowMargin rows taller than the cot on each side; on the left the cot
// body reaches kBodyShare of the way to that middle.
constexpr int kTipRowMargin = 6;
constexpr int kTipInset = 25;
constexpr float kTipWidth = 40.0f;
constexpr double kBodyShare = 0.75;

} // namespace

cv::Mat PageSurfaceModel::fingerCotMask(cv::Mat window, cv::Mat tallWindow, bool leftSide)
{
    CV_Assert(window.type() == CV_8UC3);
    cv::Mat mask = cv::Mat::zeros(window.size(), CV_8UC1);
    for (int x = 0; x < window.cols; ++x) {
        for (int y = 0; y < window.rows; ++y) {
            const cv::Vec3b &p = window.at<cv::Vec3b>(y, x);
            const int b = p[0], gr = p[1], r = p[2];
            if (r - b > kCotOverBlue && gr - b > kCotOverBlue && r - gr < kCotRedOverGreen)
                mask.at<uchar>(y, x) = 255;
        }
    }
    cv::dilate(mask, mask, rectElement(kCotGrowSize, kCotGrowSize),
               cv::Point(kCotGrowAnchor, kCotGrowAnchor));

    cv::Mat edges = ImageToolkit::cannyEdges(window, kCotEdgeLevel);
    cv::Mat tallEdges = ImageToolkit::cannyEdges(tallWindow, kCotEdgeLevel);
    const cv::Mat a = rectElement(kCloseCols, kCloseRows);
    const cv::Mat b = rectElement(kGrowCols, kGrowRows);
    for (cv::Mat *e : {&edges, &tallEdges}) {
        cv::dilate(*e, *e, b, cv::Point(kGrowAnchorX, kGrowAnchorY));
        cv::erode(*e, *e, a, cv::Point(kCloseAnchorX, kCloseAnchorY));
        cv::dilate(*e, *e, b, cv::Point(kGrowAnchorX, kGrowAnchorY));
    }

    // The cot's outline reaches in from the window's outer border.
    const std::vector<std::vector<cv::Point>> contours = ImageToolkit::findExternalContours(edges);
    int kept = -1;
    int bestArea = 0;
    for (size_t i = 0; i < contours.size(); ++i) {
        const cv::Rect r = cv::boundingRect(contours[i]);
        if (leftSide && r.x > kLeftBorderCols)
            continue;
        if (!leftSide && r.x + r.width < edges.cols - kRightBorderCols)
            continue;
        if (r.width * r.height > bestArea) {
            bestArea = r.width * r.height;
            kept = static_cast<int>(i);
        }
    }
    if (kept < 0)
        return mask;

    edges.setTo(0);
    cv::drawContours(edges, contours, kept, cv::Scalar(255), -1, 8, cv::noArray(), INT_MAX);
    cv::dilate(edges, edges,
               cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(kOutlineGrowCols, kOutlineGrowRows)),
               cv::Point(kOutlineGrowAnchorX, kOutlineGrowAnchorY));
    cv::bitwise_and(mask, edges, mask);

    const std::vector<cv::Point> g = ImageToolkit::keepLargestContour(mask);
    if (g.empty())
        return mask;
    const cv::Rect kb = cv::boundingRect(contours[kept]);
    const cv::Rect gb = cv::boundingRect(g);

    auto edgeInColumn = [&](int n) {
        if (n < 0 || n >= tallEdges.cols)
            return false;
        for (int y = 0; y < tallEdges.rows; ++y)
            if (tallEdges.at<uchar>(y, n) > kSetLevel)
                return true;
        return false;
    };

    const cv::Scalar white(255, 255, 255, 0);
    const int tipTop = gb.y - kTipRowMargin;
    const int tipHeight = gb.height + 2 * kTipRowMargin;
    const int tipY = tipTop + tipHeight / 2;
    if (leftSide) {
        const int start = kb.x + kb.width;
        int found = start;
        for (int n = start + 1; n <= edges.cols - 1; ++n) {
            if (edgeInColumn(n)) {
                found = n;
                break;
            }
        }
        const int mid = (found - start) / 2 + start;
        cv::ellipse(mask,
                    cv::RotatedRect(cv::Point2f(float(mid - kTipInset), float(tipY)),
                                    cv::Size2f(kTipWidth, float(tipHeight)), 0.0f),
                    white, -1, 8);
        cv::rectangle(mask, cv::Rect(gb.x, tipTop, static_cast<int>((mid - gb.x) * kBodyShare), tipHeight),
                      white, -1, 8, 0);
    } else {
        const int start = kb.x;
        int found = start;
        for (int n = start - 1; n >= 0; --n) {
            if (edgeInColumn(n)) {
                found = n;
                break;
            }
        }
        const int mid = start - (start - found) / 2;
        cv::ellipse(mask,
                    cv::RotatedRect(cv::Point2f(float(mid + kTipInset), float(tipY)),
                                    cv::Size2f(kTipWidth, float(tipHeight)), 0.0f),
                    white, -1, 8);
        cv::rectangle(mask, cv::Rect(mid + kTipInset, tipTop, gb.x + gb.width - mid, tipHeight), white, -1, 8,
                      0);
    }
    return mask;
}
