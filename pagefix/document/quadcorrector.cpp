#include "quadcorrector.h"

#include "exportframe.h"
#include "frameregion.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <vector>

namespace {

using namespace frameregion;

const int kWorkWidth = 640;

cv::Mat ellipse(int size)
{
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(size, size));
}

// Brightness above which the working copy counts as page: 100 on a dark
// desk, else the desk's own level. A light desk (wood, grey laminate) lies
// above 100 and would otherwise be taken for the page.
int pageLevel(const cv::Mat& grey)
{
    const int darkDeskLevel = 100;
    const int desk = deskGrey(grey);
    return desk < 0 ? darkDeskLevel : std::max(darkDeskLevel, desk + kDeskMargin);
}

// A page running past one side of the picture shows as a pentagon whose two
// neighbouring vertices lie on that side. The hidden corner is where the two
// page edges leading to them meet (possibly outside the picture); dropping a
// vertex instead would cut a triangle off the page. Returns false and leaves
// the polygon alone when it has no such pair.
bool restoreCutCorner(std::vector<cv::Point>& poly, cv::Size size)
{
    if (poly.size() != 5)
        return false;
    for (size_t i = 0; i < 5; ++i) {
        const cv::Point a = poly[i], b = poly[(i + 1) % 5];
        int side = 0;
        while (side < 4 && !(onSide(a, size, Side(side)) && onSide(b, size, Side(side))))
            ++side;
        if (side == 4)
            continue;
        const cv::Point2d p = poly[(i + 4) % 5], q = poly[(i + 2) % 5];
        const cv::Point2d u = cv::Point2d(a) - p, v = cv::Point2d(b) - q;
        const double det = u.x * v.y - u.y * v.x;
        if (det == 0.0)
            return false;
        const cv::Point2d w = q - p;
        const cv::Point2d x = p + u * ((w.x * v.y - w.y * v.x) / det);
        // The corner lies beyond the side the page runs past, not absurdly
        // far: edges that nearly parallel each other give no usable corner.
        const double limit = std::max(size.width, size.height);
        const double beyond[4] = {-x.x, -x.y, x.x - (size.width - 1), x.y - (size.height - 1)};
        if (!(beyond[side] >= -2.0 && beyond[side] <= limit))
            return false;
        std::vector<cv::Point> four;
        for (size_t k = 0; k < 5; ++k) {
            if (k == i)
                four.emplace_back(cvRound(x.x), cvRound(x.y));
            else if (k != (i + 1) % 5)
                four.push_back(poly[k]);
        }
        poly.swap(four);
        return true;
    }
    return false;
}

} // namespace

int QuadCorrector::detectQuad(cv::Mat image, cv::Point* quad)
{
    if (image.empty())
        return -2;
    // A frame so wide that it shrinks to no rows, or so tall and narrow that
    // the copy would not fit in memory, leaves nothing to search.
    if (!pagefix::widthScaledCopyFits(image.size(), kWorkWidth))
        return -1;
    m_scale = float(image.cols * 1.0 / double(kWorkWidth));
    const int h = int(image.rows * 1.0 / double(m_scale));
    if (h <= 0)
        return -1;
    cv::Mat copy(h, kWorkWidth, CV_8UC3);
    cv::resize(image, copy, cv::Size(kWorkWidth, h), 0, 0, cv::INTER_LINEAR);
    if (copy.empty())
        return -1;

    cv::Mat grey;
    cv::cvtColor(copy, grey, cv::COLOR_BGR2GRAY);
    const cv::Mat edges = m_toolkit.cannyEdges(grey, 110);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 0.5, 0, cv::BORDER_DEFAULT);

    // The page is the bright area plus strong edges.
    cv::Mat mask = (edges > 200) | (grey > pageLevel(grey));
    const cv::Mat small = ellipse(4);
    cv::dilate(mask, mask, small, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
    cv::erode(mask, mask, ellipse(10), cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
              cv::morphologyDefaultBorderValue());
    cv::dilate(mask, mask, small, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty())
        return -3;

    int bestArea = 0;
    size_t best = 0;
    cv::RotatedRect rect = minAreaRectLegacy(contours[0]);
    for (size_t i = 0; i < contours.size(); ++i) {
        const cv::RotatedRect r = minAreaRectLegacy(contours[i]);
        const int area = int(r.size.width * r.size.height);
        if (area > bestArea) {
            bestArea = area;
            best = i;
            rect = r;
        }
    }

    // The desk itself, a uniform frame or a speck: nothing found rather
    // than the frame's corners.
    const cv::Size work = mask.size();
    if (!standsOut(contours[best], bestArea, work))
        return -3;

    std::vector<cv::Point> hull;
    cv::convexHull(contours[best], hull, false, true);
    const double n = double(hull.size());
    float eps = 0.001f;
    std::vector<cv::Point> poly;
    cv::approxPolyDP(hull, poly, n * eps, true);
    while (poly.size() > 4) {
        if (restoreCutCorner(poly, work)) {
            // The rectangle and corner order follow the whole page.
            rect = minAreaRectLegacy(poly);
            break;
        }
        eps = float(eps * 1.5);
        std::vector<cv::Point> next;
        cv::approxPolyDP(poly, next, n * eps, true);
        poly.swap(next);
    }

    cv::Point2f box[4];
    rect.points(box);

    bool usePoly = poly.size() == 4;
    cv::Point corner[4];
    if (usePoly) {
        for (int k = 0; k < 4; ++k) {
            int bestDist = 100000000;
            for (const cv::Point& v : poly) {
                const float dx = float(v.x) - box[k].x;
                const float dy = float(v.y) - box[k].y;
                const int d = int(std::sqrt(double(int(dx * dx + dy * dy))));
                if (d < bestDist) {
                    bestDist = d;
                    corner[k] = v;
                }
            }
        }
        usePoly = cornersNearRightAngles(corner);
    }

    for (int k = 0; k < 4; ++k) {
        if (usePoly)
            quad[k] = cv::Point(int(corner[k].x * m_scale), int(corner[k].y * m_scale));
        else
            quad[k] = cv::Point(int(box[k].x * m_scale), int(box[k].y * m_scale));
    }
    return 0;
}

bool QuadCorrector::cornersUsable(cv::Size image, const cv::Point* quad)
{
    const int reach = 2 * std::max(image.width, image.height);
    std::vector<cv::Point2f> corners;
    for (int k = 0; k < 4; ++k) {
        if (std::llabs(quad[k].x) > reach + image.width || std::llabs(quad[k].y) > reach + image.height)
            return false;
        corners.emplace_back(float(quad[k].x), float(quad[k].y));
    }
    const cv::RotatedRect r = minAreaRectLegacy(corners);
    if (r.size.width > reach || r.size.height > reach)
        return false;
    std::vector<cv::Point2f> hull;
    cv::convexHull(corners, hull);
    // Corners on one line span nothing; the correction says so itself.
    if (cv::contourArea(hull) < 1.0)
        return true;
    const std::vector<cv::Point2f> frame{{0, 0},
                                         {float(image.width), 0},
                                         {float(image.width), float(image.height)},
                                         {0, float(image.height)}};
    std::vector<cv::Point2f> shared;
    return cv::intersectConvexConvex(hull, frame, shared, true) >= 1.0f;
}

bool QuadCorrector::cornersNearRightAngles(const cv::Point corner[4])
{
    for (int k = 0; k < 4; ++k) {
        const cv::Point p = corner[k];
        const cv::Point e = corner[(k + 1) % 4] - p;
        const cv::Point g = p - corner[(k + 3) % 4];
        const float dot = float(e.x * g.x + e.y * g.y);
        const float len = std::sqrt(float(e.x * e.x + e.y * e.y)) * std::sqrt(float(g.x * g.x + g.y * g.y));
        const float c = std::fabs(dot) / len;
        // Two corners on one vertex give 0 / 0: no quadrilateral either.
        if (!(c <= 0.25f))
            return false;
    }
    return true;
}

bool QuadCorrector::outputSize(float edgeLength, float ratio, int& w, int& h)
{
    // A degenerate quadrilateral has no usable ratio; converting its
    // quotient to int would be undefined.
    if (!std::isfinite(ratio) || ratio <= 0.0f || !std::isfinite(edgeLength))
        return false;
    w = int(edgeLength);
    const float hf = float(w) / ratio;
    if (!(hf < float(INT_MAX)))
        return false;
    h = int(hf);
    return w > 0 && h > 0;
}

float QuadCorrector::quadAspectRatio(const cv::Mat& image, const cv::Point2f corners[4]) const
{
    const double ox = image.cols / 2;
    const double oy = image.rows / 2;
    const double x1 = corners[1].x - ox, y1 = corners[1].y - oy;
    const double x2 = corners[2].x - ox, y2 = corners[2].y - oy;
    const double x3 = corners[0].x - ox, y3 = corners[0].y - oy;
    const double x4 = corners[3].x - ox, y4 = corners[3].y - oy;

    const double k2 = ((y1 - y4) * x3 - (x1 - x4) * y3 + x1 * y4 - y1 * x4) /
                      ((y2 - y4) * x3 - (x2 - x4) * y3 + x2 * y4 - y2 * x4);
    const double k3 = ((y1 - y4) * x2 - (x1 - x4) * y2 + x1 * y4 - y1 * x4) /
                      ((y3 - y4) * x2 - (x3 - x4) * y2 + x3 * y4 - y3 * x4);
    const double f2 =
        -((k3 * y3 - y1) * (k2 * y2 - y1) + (k3 * x3 - x1) * (k2 * x2 - x1)) / ((k3 - 1) * (k2 - 1));
    double ratio = std::sqrt(
        ((k2 - 1) * (k2 - 1) + (k2 * y2 - y1) * (k2 * y2 - y1) / f2 + (k2 * x2 - x1) * (k2 * x2 - x1) / f2) /
        ((k3 - 1) * (k3 - 1) + (k3 * y3 - y1) * (k3 * y3 - y1) / f2 + (k3 * x3 - x1) * (k3 * x3 - x1) / f2));
    // Opposite edges nearly parallel: the focal length is undefined.
    if ((k2 > 0.98 && k2 < 1.02) || (k3 > 0.98 && k3 < 1.02))
        ratio = std::sqrt(((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1)) /
                          ((y3 - y1) * (y3 - y1) + (x3 - x1) * (x3 - x1)));
    return float(ratio);
}

cv::Mat QuadCorrector::correctQuadAuto(cv::Mat image, cv::Point* quad)
{
    if (detectQuad(image, quad) != 0)
        return cv::Mat();
    cv::Point2f s[4];
    for (int k = 0; k < 4; ++k)
        s[k] = cv::Point2f(float(quad[k].x), float(quad[k].y));
    const float ratio = quadAspectRatio(image, s);
    const float dx = s[0].x - s[3].x;
    const float dy = s[0].y - s[3].y;
    int w = 0, h = 0;
    if (!outputSize(std::sqrt(dx * dx + dy * dy), ratio, w, h))
        return cv::Mat();

    const cv::Point2f d[4] = {cv::Point2f(0, float(h)), cv::Point2f(0, 0), cv::Point2f(float(w), 0),
                              cv::Point2f(float(w), float(h))};
    const cv::Mat m = cv::getPerspectiveTransform(s, d, cv::DECOMP_LU);
    cv::Mat warped;
    cv::warpPerspective(image, warped, m, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar::all(0));
    // A document larger than the frame is cut at the frame size.
    h = std::min(h, warped.rows);
    w = std::min(w, warped.cols);
    return warped(cv::Rect(0, 0, w, h));
}

cv::Mat QuadCorrector::correctQuadGiven(cv::Mat image, const cv::Point* quad)
{
    if (image.empty())
        return image;
    const std::vector<cv::Point> pts(quad, quad + 4);
    const cv::RotatedRect rect = minAreaRectLegacy(pts);
    cv::Point2f box[4];
    rect.points(box);

    // Match the given points to the rectangle's corners: the first of the
    // 24 orderings (lexicographic) with the smallest summed distance.
    int order[4] = {0, 1, 2, 3};
    int bestSum = 100000;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            if (b == a)
                continue;
            for (int c = 0; c < 4; ++c) {
                if (c == a || c == b)
                    continue;
                const int d = 6 - a - b - c;
                const int p[4] = {a, b, c, d};
                int sum = 0;
                for (int t = 0; t < 4; ++t) {
                    const int dx = quad[p[t]].x - cvRound(box[t].x);
                    const int dy = quad[p[t]].y - cvRound(box[t].y);
                    sum += int(std::sqrt(double(dx * dx + dy * dy)));
                }
                if (sum < bestSum) {
                    bestSum = sum;
                    std::copy(p, p + 4, order);
                }
            }
        }

    int W = int(rect.size.width);
    int H = int(rect.size.height);
    int shift = 1;
    if (-rect.angle > 45) {
        std::swap(W, H);
        shift = 2;
    }
    // Corners that span no area give no image (a zero size would make the
    // warp fall back to the full source size).
    if (W <= 0 || H <= 0)
        return cv::Mat();

    cv::Point2f s[4];
    for (int t = 0; t < 4; ++t) {
        const cv::Point& q = quad[order[(t + shift) % 4]];
        s[t] = cv::Point2f(float(q.x), float(q.y));
    }
    const cv::Point2f d[4] = {cv::Point2f(0, 0), cv::Point2f(float(W), 0), cv::Point2f(float(W), float(H)),
                              cv::Point2f(0, float(H))};
    const cv::Mat m = cv::getPerspectiveTransform(s, d, cv::DECOMP_LU);
    cv::Mat out(H, W, CV_MAKETYPE(CV_8U, image.channels()));
    cv::warpPerspective(image, out, m, cv::Size(W, H), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar::all(0));
    return out;
}
