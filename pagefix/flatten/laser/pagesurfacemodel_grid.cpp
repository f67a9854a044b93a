// The point grids of both pages: cleaned laser lines, projected into space
// again and resampled at every column.
#include "pagesurfacemodel.h"
#include "surfacegrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Samples on each side of the fold that the gap bridging leaves alone, and
// that the fold parabola replaces.
const int kFoldZone = 25;
const int kParabolaSpan = 30;
// Caps how far the row may climb from the outer end of the parabola to the fold: 30 samples at
// 0.82 rows each give 24.6 rows.
const float kParabolaRise = kParabolaSpan * 0.82f;
// Columns whose points lie closer than this belong to the steep fold side.
const float kInnerSpacing = 1.8f;

} // namespace

// Entry n of each line is the fold: entries below it form the left half, the rest the right. The
// spans run in the opposite order to the lines. Lines are smoothed, carried back to model
// coordinates, projected into space and turned; the cloud's depths are then interpolated at whole
// columns of the smoothed lines. The surface is first written in resampleGrids, so a false return
// leaves it as it was. Its depth vectors must arrive empty, because resampleHalf appends to them.
bool PageSurfaceModel::buildSurfaceGrid(const SpaceLines &imageLines, cv::Point2f p1, cv::Point2f p2, int n,
                                        const LineSpan *spans, const FoldGeometry &fold, SurfaceGrid *surface)
{
    // The parabolas read 35 samples on either side of the fold.
    if (imageLines.empty() || n < kParabolaSpan + 5)
        return false;
    // fitFoldParabola reads entry n + 35 on the right, so a line needs at least n + 36 entries;
    // the test on n covers entry n - 35 on the left.
    for (const std::vector<cv::Point3f> &line : imageLines)
        if (int(line.size()) <= n + kParabolaSpan + 5)
            return false;

    const SpaceLines smoothed = smoothLineRows(imageLines, n, spans);
    FloatLines flat(smoothed.size());
    for (size_t i = 0; i < smoothed.size(); ++i)
        for (const cv::Point3f &p : smoothed[i])
            flat[i].emplace_back(p.x, p.y);

    // flat itself stays in the turned coordinates; it supplies the columns and rows of the grids
    // later, while this copy goes on to yield the depths.
    const FloatLines model = toModelLines(unturnLines(flat, p1, n, fold));
    // The kept lines are the found ones in line order; each keeps its own plane.
    std::vector<int> planeRows;
    // Walks the spans backwards to follow the line order: with 0, 2 and 3 found, the plane rows
    // are 3, 2, 0.
    for (int i = 0; i < 4; ++i)
        if (spans[3 - i].found)
            planeRows.push_back(3 - i);
    // Lines and planes are paired by position alone, so differing counts would put lines on the
    // wrong planes.
    if (planeRows.size() != model.size())
        return false;
    SpaceLines cloud;
    if (!backProjectLines(model, planeRows, &cloud))
        return false;
    turnCloud(cloud, p2, n, fold);

    resampleGrids(flat, cloud, surface, n);
    surface->leftCloud = projectAtDepth(surface->leftGrid, surface->leftDepth);
    surface->rightCloud = projectAtDepth(surface->rightGrid, surface->rightDepth);
    return true;
}

// Returns a copy in which just the rows (y) change; x and z stay as they came in.
SpaceLines PageSurfaceModel::smoothLineRows(const SpaceLines &lines, int n, const LineSpan *spans)
{
    std::vector<int> foundRecords;
    for (int r = 0; r < 4; ++r)
        if (spans[r].found)
            foundRecords.push_back(r);
    const bool strong = lines.size() == foundRecords.size();

    SpaceLines out(lines);
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::vector<cv::Point3f> &line = lines[k];
        const int count = int(line.size());
        // The two bridging calls together fill every entry: the left one 0 to n - 1, the right one
        // n to count - 1. They must come before the parabolas, which read their slopes and end
        // values from this buffer.
        std::vector<float> rows(size_t(count), 0.0f);
        bridgeLineGaps(line, rows.data(), n, n - kFoldZone, 0);
        bridgeLineGaps(line, rows.data(), n, n + kFoldZone, count);
        // The left side goes first: it reads rows[n] as its target, and the right side then
        // rewrites rows[n], possibly capped.
        fitFoldParabola(rows.data(), n, true);
        fitFoldParabola(rows.data(), n, false);

        const int record = k < foundRecords.size() ? foundRecords[k] : -1;
        const float sigma = strong && record >= 0 && spans[3 - record].gappy ? 6.0f : 1.0f;
        // Each half is smoothed on its own, so the bend at the fold is not blurred across entry n.
        ImageToolkit::gaussianSmooth1D(rows.data(), n, sigma);
        ImageToolkit::gaussianSmooth1D(rows.data() + n, count - n, sigma);
        for (int j = 0; j < count; ++j)
            out[k][size_t(j)].y = rows[size_t(j)];
    }
    return out;
}

// Copies one half of the line into rows and replaces jumps by straight pieces; end below n selects
// the left half, walked from the fold zone outwards. Returns the entries where jumps were seen,
// before clustering.
std::vector<int> PageSurfaceModel::bridgeLineGaps(const std::vector<cv::Point3f> &line, float *rows, int n,
                                                  int start, int end)
{
    const int count = int(line.size());
    // Rows are truncated before comparing: 100.9 and 102.0 count as a jump (100 against 102),
    // 100.0 and 101.9 do not.
    auto isGap = [&](int k) { return std::abs(int(line[size_t(k)].y) - int(line[size_t(k) + 1].y)) >= 2; };
    std::vector<int> gaps;
    if (end < n) {
        for (int k = start; k >= end; --k) {
            rows[k] = line[size_t(k)].y;
            if (isGap(k))
                gaps.push_back(k);
        }
        for (int k = start + 1; k < n; ++k)
            rows[k] = line[size_t(k)].y;
    } else {
        // Stops one short of the end because the jump test reads entry k + 1; the last entry is
        // copied separately.
        for (int k = start; k < end - 1; ++k) {
            rows[k] = line[size_t(k)].y;
            if (isGap(k))
                gaps.push_back(k);
        }
        rows[end - 1] = line[size_t(end) - 1].y;
        for (int k = n; k <= start; ++k)
            rows[k] = line[size_t(k)].y;
    }

    // Each cluster of neighbouring jumps becomes one straight segment.
    for (size_t g = 0; g < gaps.size();) {
        size_t last = g;
        while (last + 1 < gaps.size() && std::abs(gaps[last + 1] - gaps[last]) <= 4)
            ++last;
        // A lone jump at entry 40 is replaced from entry 36 to 44. Both end points are taken from
        // the untouched line, so an earlier replacement in rows does not affect them.
        const int s = std::max(gaps[g] - 4, 0);
        const int e = std::min(gaps[last] + 4, count - 1);
        const std::vector<float> samples =
            ImageToolkit::lineYSamples(cv::Point2f(line[size_t(s)].x, line[size_t(s)].y),
                                       cv::Point2f(line[size_t(e)].x, line[size_t(e)].y));
        for (int i = 0; i < int(samples.size()) && i < count - s; ++i)
            rows[s + i] = samples[size_t(i)];
        g = last + 1;
    }
    return gaps;
}

// Replaces the 30 entries next to the fold by a parabola that continues the line's slope at its
// outer end b and meets the fold value, or the capped one.
void PageSurfaceModel::fitFoldParabola(float *rows, int n, bool left)
{
    const int a = n;
    const int b = left ? n - kParabolaSpan : n + kParabolaSpan;
    // Slope over the five entries beyond b, away from the fold, taken in rising index order on
    // both sides so that its sign means the same.
    const float c0 = left ? (rows[b] - rows[b - 5]) / 5 : (rows[b + 5] - rows[b]) / 5;
    const float v = rows[b];
    float target = rows[n];
    // The cap works one way: with v = 100 and 140 at the fold the target becomes 124.6, while a
    // fall towards the fold is kept as it is.
    if (target - v > kParabolaRise)
        target = v + kParabolaRise;

    // y(x) = d x^2 + c x + e through (b, v) with slope c0 there, reaching target at the fold.
    const float numerator = float(a - b) * c0 - (target - v);
    // This equals -(a - b)^2, so -900 for a span of 30. With slope 0.5 and a rise of 24, the
    // numerator is 15 - 24 = -9 and d = 0.01; at the fold that gives 15 + 0.01 * 900 = 24.
    const float denominator = float(2 * b * (a - b)) - float(a * a - b * b);
    const float d = float(numerator / (denominator + 1e-7));
    const float c = c0 - 2 * d * float(b);
    const float e = v - d * float(b) * float(b) - c * float(b);
    auto y = [&](int x) { return d * float(x) * float(x) + c * float(x) + e; };
    if (left) {
        for (int x = b; x <= n - 1; ++x)
            rows[x] = y(x);
    } else {
        for (int x = b; x >= n; --x)
            rows[x] = y(x);
    }
}

// Chooses one column range per half that suits every line, so all rows of a grid share the same
// columns.
void PageSurfaceModel::resampleGrids(const FloatLines &flat, const SpaceLines &cloud, SurfaceGrid *surface,
                                     int n)
{
    const std::vector<cv::Point2f> &line0 = flat[0];
    int left = int(line0.front().x), right = int(line0.back().x);
    int innerLeft = int(line0[size_t(n - 5)].x), innerRight = int(line0[size_t(n + 3)].x);
    for (const std::vector<cv::Point2f> &line : flat) {
        const int count = int(line.size());
        if (line.front().x > left)
            left = int(line.front().x);
        if (line.back().x < right)
            right = int(line.back().x);
        // Walks from the fold outwards to the first pair closer than kInnerSpacing and moves the
        // inner limit out to its far point. The outermost limit of all lines wins; a line without
        // such a pair leaves it alone.
        for (int k = n - 2; k > 1; --k)
            if (line[size_t(k)].x - line[size_t(k) - 1].x < kInnerSpacing) {
                if (line[size_t(k) - 1].x < innerLeft)
                    innerLeft = int(line[size_t(k) - 1].x);
                break;
            }
        for (int j = n + 4; j < count - 1; ++j)
            if (line[size_t(j) + 1].x - line[size_t(j)].x < kInnerSpacing) {
                if (line[size_t(j) + 1].x > innerRight)
                    innerRight = int(line[size_t(j) + 1].x);
                break;
            }
    }
    resampleHalf(flat, cloud, &surface->leftGrid, &surface->leftDepth, left, innerLeft);
    resampleHalf(flat, cloud, &surface->rightGrid, &surface->rightDepth, innerRight, right);
}

// Samples each line at the whole columns from up to, but not including, to. If from is not below
// to, the rows stay empty and the depth gets nothing.
void PageSurfaceModel::resampleHalf(const FloatLines &flat, const SpaceLines &cloud, PointGrid *grid,
                                    std::vector<float> *depth, int from, int to)
{
    grid->assign(flat.size(), std::vector<cv::Point3f>());
    for (size_t i = 0; i < flat.size(); ++i) {
        const std::vector<cv::Point2f> &f = flat[i];
        const std::vector<cv::Point3f> &c = cloud[i];
        const int count = int(f.size());
        int last = 0;
        for (int x = from; x < to; ++x) {
            int hi = 0;
            // Columns rise, and the point at last is not right of x, so the search can resume
            // there instead of at the start.
            for (int k = last; k < count; ++k)
                if (f[size_t(k)].x > float(x)) {
                    hi = k;
                    break;
                }
            float y, z;
            if (hi != 0 && hi < count - 1 && hi != last) {
                int lo = 0;
                for (int k = hi - 1; k >= 0; --k)
                    if (f[size_t(k)].x <= float(x)) {
                        lo = k;
                        break;
                    }
                // lo is at or left of x and hi strictly right of it, so the divisor is positive.
                // Points at 100 and 102.5 give t = 0.4 for column 101.
                const float t = (float(x) - f[size_t(lo)].x) / (f[size_t(hi)].x - f[size_t(lo)].x);
                y = (f[size_t(hi)].y - f[size_t(lo)].y) * t + f[size_t(lo)].y;
                z = (c[size_t(hi)].z - c[size_t(lo)].z) * t + c[size_t(lo)].z;
                last = lo;
            } else {
                // Before the first point, or once hi is the last one, that point's values are
                // taken without interpolation.
                y = f[size_t(hi)].y;
                z = c[size_t(hi)].z;
            }
            (*grid)[i].emplace_back(float(x), y, z);
        }
    }

    const int columns = grid->empty() ? 0 : int((*grid)[0].size());
    // One depth per column: the mean over all lines, then smoothed. The grid keeps the separate
    // depths in its z.
    std::vector<float> profile(size_t(columns), 0.0f);
    for (int col = 0; col < columns; ++col) {
        float sum = 0;
        for (const std::vector<cv::Point3f> &row : *grid)
            sum += row[size_t(col)].z;
        profile[size_t(col)] = sum / float(grid->size());
    }
    ImageToolkit::gaussianSmooth1D(profile.data(), columns, 2.0f);
    depth->insert(depth->end(), profile.begin(), profile.end());
}

// Puts each grid point on its viewing ray at the column's shared depth, ignoring the z stored in
// the grid. Coordinates are first scaled and cut to whole pixels. A column without a depth gets 0,
// which collapses its points to the origin.
PointGrid PageSurfaceModel::projectAtDepth(const PointGrid &grid, const std::vector<float> &depth)
{
    PointGrid out(grid.size());
    for (size_t i = 0; i < grid.size(); ++i)
        for (size_t j = 0; j < grid[i].size(); ++j) {
            const float x = float(int(grid[i][j].x / coordScale));
            const float y = float(int(grid[i][j].y / coordScale));
            const float a = float((x - cx) / fx), b = float((y - cy) / fy);
            const float z = j < depth.size() ? depth[j] : 0.0f;
            out[i].emplace_back(a * z, b * z, z);
        }
    return out;
}
