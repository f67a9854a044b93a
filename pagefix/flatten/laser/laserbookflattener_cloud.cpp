// The laser lines turned upright, cut to a common fold and measured for the
// page sides.
#include "laserbookflattener.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Side search: the desk must lie this much deeper than the paper beside it,
// and the outer side must be this much rougher than the inner one.
const float kMinDepthStep = 2.5f;
const double kRoughness = 1.22;
const float kMinScore = 0.33f;
// Page sides leaning more than this (degrees) are not sheared back.
const float kMaxSideTilt = 1.5f;

} // namespace

// Points keep their line and position in the output, empty lines included, so a fold index found
// here also fits the input lines. Depth is set to zero.
SpaceLines LaserBookFlattener::turnImageLines(const PointLines &lines, cv::Point2f centre, int split,
                                              const FoldGeometry &fold)
{
    SpaceLines out(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = 0; j < lines[i].size(); ++j) {
            // The page is chosen by the point's position in its line, not by its x, so split must
            // be an index.
            const float angle = fold.spineTurn + (int(j) < split ? fold.leftTurn : fold.rightTurn);
            const cv::Point2f p =
                ImageToolkit::turnPoint(cv::Point2f(lines[i][j]), centre, angle, surfaceModel.pixelAspect());
            out[i].emplace_back(p.x, p.y, 0.0f);
        }
    return out;
}

// Moves the fold to where the lines cross the gutter's column. With gutterBottom.x at or below
// zero, the fold, p1 and p2 all stay as the caller set them.
void LaserBookFlattener::snapFoldToGutter(const SpaceLines &imageLines, const SpaceLines &cloud,
                                          FoldGeometry *fold, cv::Point2f *p1, cv::Point2f *p2,
                                          float spineTurn)
{
    if (fold->gutterBottom.x <= 0)
        return;
    // Turned before the loop, because the loop overwrites foldPoint, the centre of this turn.
    const cv::Point2f g = ImageToolkit::turnPoint(
        fold->gutterBottom, cv::Point2f(float(fold->foldPoint.x), float(fold->foldPoint.y)), spineTurn,
        surfaceModel.pixelAspect());
    for (size_t i = 0; i < imageLines.size() && i < 4; ++i) {
        const std::vector<cv::Point3f> &line = imageLines[i];
        // Signed: a line shorter than 200 points has nothing to search.
        for (int j = 100; j < int(line.size()) - 100; ++j) {
            // The first pair of neighbours enclosing the gutter's x wins, which expects x to rise
            // along the line. A line without such a pair keeps its earlier fold index.
            if (line[size_t(j)].x <= g.x && g.x <= line[size_t(j) + 1].x) {
                fold->foldIndex[i] = j;
                const int f0 = fold->foldIndex[0];
                if (f0 >= 0 && f0 < int(imageLines[0].size()))
                    fold->foldPoint =
                        cv::Point(int(imageLines[0][size_t(f0)].x), int(imageLines[0][size_t(f0)].y));
                break;
            }
        }
    }
    const int f0 = fold->foldIndex[0];
    if (imageLines.empty() || cloud.empty() || f0 < 0 || f0 >= int(imageLines[0].size()) ||
        f0 >= int(cloud[0].size()))
        return;
    *p1 = cv::Point2f(imageLines[0][size_t(f0)].x, imageLines[0][size_t(f0)].y);
    *p2 = cv::Point2f(cloud[0][size_t(f0)].x, cloud[0][size_t(f0)].y);
}

// Cuts the found lines to equal length with the fold at one shared index, which is returned. On -1
// nothing has been changed, since the checks finish before any cutting. Line i belongs to spans[3
// - i], and kept is appended to, not cleared.
int LaserBookFlattener::alignLinesAtFold(SpaceLines *cloud, SpaceLines *imageLines, std::vector<int> *kept,
                                         const FoldGeometry &fold, const LineSpan *spans)
{
    const size_t count = std::min(std::min(cloud->size(), imageLines->size()), size_t(4));
    int minL = 100000, minR = 1000000;
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        if (!spans[3 - i].found)
            continue;
        const int points = int(std::min((*cloud)[i].size(), (*imageLines)[i].size()));
        const int f = fold.foldIndex[i];
        if (f < 0 || f >= points)
            return -1;
        // With folds at 400 of 1000 points and 350 of 900, minL is 350 and minR is 549. The cuts
        // are 50 to 948 and 0 to 898: 899 points each, fold at 350.
        minL = std::min(minL, f);
        minR = std::min(minR, points - f - 1);
        any = true;
    }
    if (!any)
        return -1;

    SpaceLines newCloud, newLines;
    for (size_t i = 0; i < count; ++i) {
        if (!spans[3 - i].found)
            continue;
        const int f = fold.foldIndex[i];
        auto cut = [&](const std::vector<cv::Point3f> &line) {
            return std::vector<cv::Point3f>(line.begin() + (f - minL), line.begin() + (f + minR));
        };
        newCloud.push_back(cut((*cloud)[i]));
        newLines.push_back(cut((*imageLines)[i]));
        kept->push_back(int(i));
    }
    *cloud = std::move(newCloud);
    *imageLines = std::move(newLines);
    return minL;
}

// Searches a strip at both ends of each depth row for the step from desk to paper, then combines
// the rows into two column limits and two shears. Row k of depths comes from original line
// kept[k].
void LaserBookFlattener::findPageSideLimits(const std::vector<std::vector<float>> &depths,
                                            const SpaceLines &imageLines, int *limits,
                                            const std::vector<int> &kept, const LineSpan *spans,
                                            float *pageShear)
{
    const double scale2 = surfaceModel.coordScale2;
    const int count = depths.empty() ? 0 : int(depths[0].size());
    const int w = int(float(count) * 0.117f);
    const int median = int(8 * scale2);
    const int step = int(10 * scale2);
    const int nearGap = int(2 * scale2), farGap = int(15 * scale2);

    // Indexed by depth row, with -1 for no result. The raw arrays also keep rejected candidates,
    // which sideLimit uses as votes.
    int start[4] = {-1, -1, -1, -1}, end[4] = {-1, -1, -1, -1};
    int startRaw[4] = {-1, -1, -1, -1}, endRaw[4] = {-1, -1, -1, -1};
    for (size_t k = 0; k < depths.size() && k < 4 && k < kept.size(); ++k) {
        const int line = kept[k];
        if (line < 0 || line > 3 || !spans[3 - line].insidePage)
            continue;
        const std::vector<float> &row = depths[k];
        const int points = int(row.size());
        if (w > points)
            continue;
        for (int side = 0; side < 2; ++side) {
            // Outermost value first.
            std::vector<float> a(size_t(std::max(w, 0)));
            // The right strip is read backwards, so one search from the outside inwards serves
            // both sides.
            for (int e = 0; e < w; ++e)
                a[size_t(e)] = side == 0 ? row[size_t(e)] : row[size_t(points - 1 - e)];
            ImageToolkit::medianFilter1D(a.data(), w, median);
            std::vector<float> cum(a.size());
            for (int e = 0; e < w; ++e)
                cum[size_t(e)] = e == 0 ? a[0] : cum[size_t(e) - 1] + a[size_t(e)];

            // Rough outside (desk, book edge), smooth inside (paper).
            float best = 0;
            int bestPos = step;
            // These bounds keep both windows inside the strip. If it is too narrow for any
            // candidate, best stays 0 and the side is rejected, though its raw position is still
            // recorded.
            for (int h = step; h < w - step; ++h) {
                const float mL = (cum[size_t(h)] - cum[size_t(h - step)]) / float(step);
                const float mR = (cum[size_t(h + step)] - cum[size_t(h)]) / float(step);
                float l = 0, r = 0;
                for (int t = 0; t < step; ++t) {
                    l += std::fabs(mL - a[size_t(h - t)]);
                    r += std::fabs(mR - a[size_t(h + t)]);
                }
                l /= float(step);
                r /= float(step);
                // Both values are mean deviations from the window's own mean. With l = 1.0, r =
                // 0.5 scores 0.39 and can pass, while r = 0.6 scores 0.268 and fails.
                const float score = float(l - kRoughness * r);
                if (score > best) {
                    best = score;
                    bestPos = h;
                }
            }
            // At a scale of 1, a bestPos of 60 compares depth at 43, further out, with depth at
            // 58. Clamping keeps both indices inside the strip.
            int nearAt = int(bestPos - nearGap);
            int farAt = int(nearAt - farGap);
            nearAt = std::max(nearAt, 0);
            farAt = std::max(farAt, 0);
            const bool rejected =
                best < kMinScore || w == 0 || a[size_t(farAt)] - a[size_t(nearAt)] < kMinDepthStep;
            if (side == 0) {
                start[k] = rejected ? -1 : bestPos;
                startRaw[k] = bestPos;
            } else {
                // Turns the outside-in position back into a column of the row.
                end[k] = rejected ? -1 : points - bestPos - 1;
                endRaw[k] = points - bestPos - 1;
            }
        }
    }

    // Lean of a page side from where the lines meet it.
    auto sideTilt = [&](const int *at) {
        // The first accepted row is the reference, and the others are measured against it. Fewer
        // than two accepted rows give no tilt.
        int k0 = -1;
        float sum = 0;
        int n = 0;
        for (int k = 0; k < 4; ++k) {
            if (at[k] <= 0)
                continue;
            if (k0 < 0) {
                k0 = k;
                continue;
            }
            const cv::Point p0(at[k0], int(imageLines[size_t(k0)][size_t(at[k0])].y));
            const int yk = int(imageLines[size_t(k)][size_t(p0.x)].y);
            sum += float(std::atan2(float(p0.y - yk), float(p0.x - at[k])) * 180.0f / 3.14159);
            ++n;
        }
        // An upright side measures 90 degrees. A reference 400 rows lower and 20 columns further
        // right gives about 87.1, damped to a tilt of about -1.
        return n > 0 ? (sum / float(n) - 90) * 0.35f : 0.0f;
    };
    auto shear = [](float tilt) {
        // The limit applies to the damped tilt, so a measured lean of up to roughly 4.3 degrees is
        // still corrected.
        return std::fabs(tilt) < kMaxSideTilt ? float(std::tan(tilt * 3.14159 / 180)) : 0.0f;
    };
    pageShear[0] = shear(sideTilt(start));
    pageShear[1] = shear(sideTilt(end));

    // Both margins move the limit inwards: the left one to the right, the right one to the left.
    limits[0] = sideLimit(start, startRaw, 3 * scale2, 2);
    limits[1] = sideLimit(end, endRaw, -1 * scale2, count - 2);
}

int LaserBookFlattener::sideLimit(const int accepted[4], const int raw[4], double margin, int fallback)
{
    int sum = 0, n = 0;
    for (int k = 0; k < 4; ++k)
        if (accepted[k] > 0) {
            sum += accepted[k];
            ++n;
        }
    // Accepted positions 60 and 64 with a margin of 3 give 65.
    if (n >= 2)
        return int(sum / n + margin);
    if (n == 1) {
        // A lone accepted position needs more than two raw positions within 30 columns. Its own
        // raw value counts, so two other rows must agree. It is returned without the margin.
        int agree = 0;
        for (int k = 0; k < 4; ++k)
            if (raw[k] > 0 && std::abs(raw[k] - sum) < 30)
                ++agree;
        return agree > 2 ? sum : fallback;
    }
    return fallback;
}
