// Completion of broken laser stripes: walks from each long stripe segment
// across its gaps along the strongest red response.
#include "laserbookflattener.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Segments shorter than this (contour points) are print or noise.
const size_t kMinSegment = 300;
// A segment's label is 50 plus its index in an 8-bit image, so an index over 205 would not fit.
// The test comes after the push and lets 101 segments through, which gives labels 50 to 150.
const int kMaxSegments = 100;
// A walk ends after this many columns without a laser response.
const int kMaxMisses = 30;

bool inside(const cv::Mat &m, cv::Point p)
{
    return p.x >= 0 && p.y >= 0 && p.x < m.cols && p.y < m.rows;
}

// Row of the top page edge per column of the half-size page outline.
std::vector<int> pageTopRows(cv::Mat photo)
{
    cv::Mat grey;
    cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
    cv::resize(grey, grey, cv::Size(grey.cols / 2, grey.rows / 2), 0, 0, cv::INTER_LINEAR);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 0, 0, cv::BORDER_REPLICATE);
    cv::threshold(grey, grey, 30, 255, cv::THRESH_BINARY);
    cv::erode(grey, grey, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(7, 7)), cv::Point(4, 4));
    const std::vector<cv::Point> outline = ImageToolkit::keepLargestContour(grey);
    grey.setTo(0);
    if (!outline.empty()) {
        std::vector<cv::Point> hull;
        cv::convexHull(outline, hull, false, true);
        cv::fillPoly(grey, std::vector<std::vector<cv::Point>>{hull}, cv::Scalar(255), cv::LINE_8);
    }
    std::vector<int> top(grey.cols, 0);
    for (int x = 0; x < grey.cols; ++x)
        for (int y = 0; y < grey.rows; ++y)
            if (grey.at<uchar>(y, x) == 255) {
                top[x] = y;
                break;
            }
    return top;
}

} // namespace

// Picks the long segments, gives each a gap to search on either side, walks those gaps through
// diff and paints accepted paths into laserMask. The mask shares its pixels with the caller's, so
// that is how the result gets out; with no long segment it stays as it came.
void LaserBookFlattener::completeLaserTraces(cv::Mat diff, cv::Mat laserMask, cv::Mat fingerMask,
                                             cv::Mat photo, cv::RotatedRect pageRect)
{
    cv::Mat work = laserMask.clone();
    cv::dilate(work, work, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(12, 6)), cv::Point(6, 3));

    const std::vector<int> pageTop = pageTopRows(photo);
    auto topAt = [&](int x) {
        if (pageTop.empty())
            return 0;
        // The outline is half-size: column 101 reads entry 50, and a row of 40 there means row 80
        // here.
        return 2 * pageTop[std::min(std::max(x / 2, 0), int(pageTop.size()) - 1)];
    };

    cv::Mat rectMask = cv::Mat::zeros(laserMask.size(), CV_8UC1);
    cv::Point2f corners[4];
    pageRect.points(corners);
    std::vector<cv::Point> polygon;
    for (const cv::Point2f &c : corners)
        polygon.emplace_back(int(c.x), int(c.y));
    cv::fillPoly(rectMask, std::vector<std::vector<cv::Point>>{polygon}, cv::Scalar(255));

    const std::vector<std::vector<cv::Point>> contours = ImageToolkit::findExternalContours(work);
    cv::Mat labels = work;
    labels.setTo(0);

    std::vector<TraceSegment> segments;
    for (size_t c = 0; c < contours.size(); ++c) {
        int ends[2];
        if (!ImageToolkit::extremeXIndices(contours[c], ends))
            continue;
        const cv::Point l = contours[c][ends[0]], r = contours[c][ends[1]];
        // Segments ending near the page top are the desk part of a stripe.
        if (contours[c].size() > kMinSegment && std::abs(l.y - topAt(l.x)) > 100 &&
            std::abs(r.y - topAt(r.x)) > 100) {
            cv::drawContours(labels, contours, int(c), cv::Scalar(50 + double(segments.size())), -1);
            TraceSegment s;
            s.leftEnd = l;
            s.rightEnd = r;
            s.leftGapFrom = 0;
            s.leftGapTo = l.x;
            s.rightGapFrom = r.x;
            s.rightGapTo = laserMask.cols;
            segments.push_back(s);
        }
        if (int(segments.size()) > kMaxSegments)
            break;
    }
    if (segments.empty())
        return;

    // A neighbouring segment across a gap takes half of it.
    const std::vector<TraceSegment> built(segments);
    // The halving reads the untouched copy, so two segments that choose each other agree: ends at
    // columns 1000 and 1100 both get a limit of 1050. Reading segments instead would halve a gap
    // that is already halved.
    for (size_t i = 0; i < segments.size(); ++i) {
        TraceSegment &s = segments[i];
        for (size_t j = 0; j < built.size(); ++j) {
            if (j == i)
                continue;
            const int d = ImageToolkit::pointDistanceInt(built[j].rightEnd, s.leftEnd);
            // Ends between 150 and 300 apart match only with less than 150 rows between them: 200
            // columns and 100 rows (distance 223) is a neighbour, 100 columns and 200 rows is not.
            // The first match in contour order wins, not the nearest.
            if (d < 150 || (d < 300 && std::abs(s.leftEnd.y - built[j].rightEnd.y) < 150)) {
                s.leftGapFrom = int((built[j].rightGapFrom + s.leftGapTo) * 0.5);
                break;
            }
        }
        for (size_t j = 0; j < built.size(); ++j) {
            if (j == i)
                continue;
            const int d = ImageToolkit::pointDistanceInt(built[j].leftEnd, s.rightEnd);
            if (d < 150 || (d < 300 && std::abs(s.rightEnd.y - built[j].leftEnd.y) < 150)) {
                s.rightGapTo = (built[j].leftGapTo + s.rightGapFrom) / 2;
                break;
            }
        }
    }

    // A Gaussian with 1 at its centre and about 0.61 two cells off. It is not normalised, as
    // nextTracePoint only compares its sums with each other and with zero.
    float kernel[15][15];
    const double sigma = 2.0;
    for (int a = 0; a < 15; ++a)
        for (int b = 0; b < 15; ++b)
            kernel[a][b] = std::exp(
                float((a - 7) * (a - 7) / (2 * sigma * sigma) + (b - 7) * (b - 7) / (2 * sigma * sigma)) *
                -1.0f);

    // Index 0 is a segment's left side, 1 its right. A walk that runs into another segment marks
    // the side it reached, and if that side has not been walked yet it is skipped.
    std::vector<std::array<int, 2>> connected(segments.size(), {0, 0});
    for (size_t k = 0; k < segments.size(); ++k) {
        const TraceSegment &s = segments[k];
        for (int direction : {1, -1}) {
            const bool rightward = direction > 0;
            if (connected[k][rightward ? 1 : 0])
                continue;
            const cv::Point start = rightward ? s.rightEnd : s.leftEnd;
            const cv::Point target =
                rightward ? findGapTarget(laserMask, pageRect, start, s.rightGapFrom, s.rightGapTo, false)
                          : findGapTarget(laserMask, pageRect, start, s.leftGapFrom, s.leftGapTo, true);
            const int steps = rightward ? s.rightGapTo - s.rightGapFrom : s.leftGapTo - s.leftGapFrom;
            std::vector<cv::Point> path;
            cv::Point current = start;
            int misses = 0;
            for (int step = 0; step < steps; ++step) {
                if (!inside(laserMask, current) || rectMask.at<uchar>(current) == 0)
                    break;
                cv::Point next;
                // next is set even when the answer is false, so the walk follows the best guess
                // across a weak stretch or a finger without recording those points.
                const bool ok = nextTracePoint(diff, current, kernel, &next);
                if (!inside(laserMask, next))
                    break;
                if (ok && fingerMask.at<uchar>(next) == 0) {
                    path.push_back(next);
                    misses = 0;
                } else if (++misses > kMaxMisses) {
                    break;
                }
                const int t = labels.at<uchar>(next);
                if (t > 0 && t != 50 + int(k)) {
                    connected[size_t(t - 50)][rightward ? 0 : 1] = 1;
                    break;
                }
                current = cv::Point(next.x + direction, next.y);
            }
            const int n = acceptTrace(path, target);
            for (int i = 0; i < n && i < int(path.size()); ++i)
                laserMask.at<uchar>(path[size_t(i)]) = 255;
        }
    }
}

// Looks for laser pixels already in the mask, up to 110 columns beside the segment's end and about
// 20 rows above and below it. A right gap of 1000 to 1400 is searched from 1001 to 1110, a left
// gap of 600 to 1000 from 889 to 998. Earlier walks paint into the same mask, so their points can
// be found too.
cv::Point LaserBookFlattener::findGapTarget(cv::Mat laserMask, cv::RotatedRect pageRect, cv::Point start,
                                            int gapFrom, int gapTo, bool atGapEnd)
{
    cv::Point target(-1, 0);
    const int b = std::min(110, std::abs(gapTo - gapFrom));
    const int x0 = atGapEnd ? gapTo - 1 - b : gapFrom + 1;
    const int x1 = atGapEnd ? gapTo - 1 : gapFrom + 1 + b;
    bool found = false;
    for (int x = x0; x < x1 && !found; ++x)
        for (int y = start.y - 20; y < start.y + 20; ++y) {
            if (!inside(laserMask, cv::Point(x, y)))
                continue;
            if (laserMask.at<uchar>(y, x) > 200) {
                target = cv::Point(x, y);
                found = true;
                break;
            }
        }
    // Only a target in the middle band of the spread, around the spine, counts.
    const int half = int(std::max(pageRect.size.width, pageRect.size.height)) / 2;
    const int lo = int(pageRect.center.x - half * 0.42);
    const int hi = int(pageRect.center.x + half * 0.42);
    // With a long side of 4000 and the centre at 2000, only columns between 1160 and 2840 count.
    // An x of -1 tells acceptTrace that there is no target to pass.
    if (!(lo < target.x && target.x < hi))
        target.x = -1;
    return target;
}

// Slides the kernel over 51 rows about current and takes the row with the highest summed redness;
// the column stays. Without a positive score the row stays as well, and of equal scores the
// uppermost wins.
bool LaserBookFlattener::nextTracePoint(cv::Mat diff, cv::Point current, const float kernel[15][15],
                                        cv::Point *next)
{
    auto redness = [&](int r, int c) {
        const cv::Vec3b &p = diff.at<cv::Vec3b>(r, c);
        // A pixel with blue 20, green 30 and red 120 scores 100 + 90 + 18 = 208, while pure white
        // gets only about 38.
        return float((p[2] - p[0]) + (p[2] - p[1]) + p[2] * 0.15);
    };
    const int x = current.x, y = current.y;
    float best = 0;
    int bestOffset = 0;
    for (int i = -25; i <= 25; ++i) {
        float score = 0;
        for (int j = -6; j <= 6; ++j) {
            const int r = y + i + j;
            if (r < 0 || r >= diff.rows)
                continue;
            for (int k = -5; k <= 5; ++k) {
                const int c = x + k;
                if (c < 0 || c >= diff.cols)
                    continue;
                score += kernel[j + 7][k + 7] * redness(r, c);
            }
        }
        if (score > best) {
            best = score;
            bestOffset = i;
        }
    }
    *next = cv::Point(x, y + bestOffset);
    if (!inside(diff, current))
        return false;
    const cv::Vec3b &p = diff.at<cv::Vec3b>(y, x);
    const int b = p[0], g = p[1], r = p[2];
    // Red must equal or exceed both other channels: blue 20, green 22, red 30 gives 10 + 8 + 7.5 =
    // 25.5 and passes; with blue at 23 the sum is 22.5 and fails.
    return !((r - b) + (r - g) + r * 0.25 < 25 || r < b || r < g);
}

int LaserBookFlattener::acceptTrace(const std::vector<cv::Point> &path, cv::Point target)
{
    const int n = int(path.size());
    if (n < 3)
        return 0;
    if (target.x >= 0) {
        bool near = false;
        for (int j = 0; j + 1 < n && !near; ++j)
            near = ImageToolkit::pointDistance(path[size_t(j)], target) < 5.0f;
        if (!near)
            return 0;
    }
    // Count the runs of rising and falling steps; a path that wanders up and
    // down is cut at its first jump.
    int state = 0, runs = 0;
    // Steps under two rows neither start nor end a run: rises of 2, 0 and 3, then a fall of 2 and
    // a rise of 4, make three runs.
    for (int j = 0; j + 1 < n; ++j) {
        const int dy = path[size_t(j)].y - path[size_t(j) + 1].y;
        const int sign = dy >= 2 ? 1 : (dy <= -2 ? -1 : 0);
        if (sign != 0 && sign != state) {
            state = sign;
            ++runs;
        }
    }
    if (runs < 3)
        return n;
    // A jump between points 40 and 41 returns 39, which drops the points next to it. A wandering
    // path without such a jump is refused whole.
    for (int j = 0; j + 1 < n; ++j)
        if (std::abs(path[size_t(j)].y - path[size_t(j) + 1].y) > 4)
            return j - 1;
    return 0;
}
