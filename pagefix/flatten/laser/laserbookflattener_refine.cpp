// Refinement of the page grids: each page unrolled at the desk's depth,
// levelled, extended to the page rectangle, re-derived from its depth
// profile, snapped to the page edges and smoothed.
#include "laserbookflattener.h"

#include <algorithm>
#include <cmath>

namespace {

// Marks an edge with no measured shift. It lies far below the -1000 limit in shiftSet, so the test
// needs no exact float comparison, and a real shift has to stay above that limit to be applied.
const float kNoShift = -2000;

bool shiftSet(float shift)
{
    return shift > -1000;
}

// Returns the grid itself, not a copy, so the refinement steps edit the surface in place.
PointGrid &sourceOf(SurfaceGrid *s, bool left)
{
    return left ? s->leftGrid : s->rightGrid;
}

PointGrid &targetOf(SurfaceGrid *s, bool left)
{
    return left ? s->leftTarget : s->rightTarget;
}

const std::vector<float> &depthOf(const SurfaceGrid *s, bool left)
{
    return left ? s->leftDepth : s->rightDepth;
}

// Every grid the refinement divides by has positive, finite depths, and all
// rows of a page are as long as its depth profile.
bool refinable(const SurfaceGrid &s)
{
    for (bool left : {true, false}) {
        const PointGrid &grid = left ? s.leftGrid : s.rightGrid;
        const PointGrid &cloud = left ? s.leftCloud : s.rightCloud;
        const std::vector<float> &depth = left ? s.leftDepth : s.rightDepth;
        // With a non-empty profile and every row as long as it, no row can be empty. levelRows
        // relies on this when it divides by the row length, and flattenGrid when it takes the
        // first point.
        if (grid.empty() || depth.empty() || cloud.size() != grid.size())
            return false;
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // depths.
        for (float d : depth)
            if (!(d > 0) || !std::isfinite(d))
                return false;
        for (size_t r = 0; r < grid.size(); ++r) {
            if (grid[r].size() != depth.size() || cloud[r].size() != depth.size())
                return false;
            for (const cv::Point3f &p : grid[r])
                if (!(p.z > 0) || !std::isfinite(p.z))
                    return false;
        }
    }
    return true;
}

} // namespace

bool LaserBookFlattener::refineSurface(cv::Mat photo, cv::Mat pageMask, cv::RotatedRect pageRect,
                                       cv::Point2f p1, const FoldGeometry &fold, SurfaceGrid *surface,
                                       cv::Rect outRect)
{
    // Reset before the first early return, so values from an earlier run can't survive;
    // applyEdgeOffsets then skips each edge that no later step has filled in.
    surface->leftTopShift = surface->leftBottomShift = kNoShift;
    surface->rightTopShift = surface->rightBottomShift = kNoShift;
    if (!refinable(*surface))
        return false;
    // Must come first: it builds the targets from the clouds, and the steps below edit those
    // targets together with the source grids.
    if (!flattenGrid(surface, true) || !flattenGrid(surface, false))
        return false;
    for (bool left : {true, false})
        levelRows(surface, left);
    // Needs the levelled rows, because it copies the outermost ones. It leaves source and target
    // two rows longer than the cloud, so from here on row indices no longer match between grid and
    // cloud.
    for (bool left : {true, false})
        extendToPageRect(surface, left, outRect);
    bool flags[2] = {true, true};
    surfaceModel.reprojectSourceRows(photo, pageMask, fold, surface, flags, true);
    surfaceModel.reprojectSourceRows(photo, pageMask, fold, surface, flags, false);
    // Snapping runs only if a reprojection cleared at least one flag, and not for machine type 2.
    if (surfaceModel.machineType != 2 && (!flags[0] || !flags[1]))
        surfaceModel.snapToPageEdges(photo, pageMask, pageRect, p1, fold, surface, flags);
    for (bool left : {true, false})
        smoothSourceRows(surface, left);
    for (bool left : {true, false})
        applyEdgeOffsets(surface, left);
    joinTargets(surface);
    return true;
}

bool LaserBookFlattener::flattenGrid(SurfaceGrid *surface, bool left)
{
    const PointGrid &cloud = left ? surface->leftCloud : surface->rightCloud;
    // Checked before anything is built, so a failure leaves the existing target untouched.
    for (const std::vector<cv::Point3f> &row : cloud)
        if (row.empty())
            return false;
    const PageSurfaceModel &m = surfaceModel;
    const double desk = m.deskDepth;
    PointGrid target(cloud.size());
    for (size_t r = 0; r < cloud.size(); ++r) {
        const std::vector<cv::Point3f> &c = cloud[r];
        std::vector<cv::Point3f> &t = target[r];
        float x = float(c[0].x * m.fx / desk + m.cx);
        t.emplace_back(x, float(c[0].y * m.fy / desk + m.cy), float(desk));
        // Unrolled: each step along the page is its length across and in
        // depth, in the rows' scale (fy), so that the page keeps its true
        // proportions on a camera whose pixels are not square.
        for (size_t j = 0; j + 1 < c.size(); ++j) {
            const float dx = c[j + 1].x - c[j].x, dz = c[j + 1].z - c[j].z;
            // For example, a step of 3 across and 4 in depth has length 5; with fy 1000 and a desk
            // depth of 500, x advances by 10 pixels.
            const float length = std::sqrt(dx * dx + dz * dz);
            x = x + float(length * m.fy / desk);
            t.emplace_back(x, float(c[j + 1].y * m.fy / desk + m.cy), float(desk));
        }
        // Scaled only once the row is complete, since x accumulates in unscaled pixels from the
        // projected first point.
        for (cv::Point3f &p : t) {
            p.x = float(p.x * m.coordScale);
            p.y = float(p.y * m.coordScale);
        }
    }
    targetOf(surface, left) = target;
    return true;
}

// Gives each target row one height, its mean, and moves the source points to match, so the
// correction straightens the sampled line instead of distorting the page.
void LaserBookFlattener::levelRows(SurfaceGrid *surface, bool left)
{
    PointGrid &s = sourceOf(surface, left);
    PointGrid &t = targetOf(surface, left);
    const std::vector<float> &depth = depthOf(surface, left);
    const double desk = surfaceModel.deskDepth;
    for (size_t r = 0; r < t.size(); ++r) {
        float sum = 0;
        for (const cv::Point3f &p : t[r])
            sum += p.y;
        const float mean = sum / float(t[r].size());
        for (size_t j = 0; j < t[r].size(); ++j) {
            // An offset at desk depth grows by desk / depth in the photo, where nearer paper
            // appears larger. With y 104, mean 100, desk 600 and depth 500, the source moves by
            // 4.8. It has to be taken before the target height is overwritten.
            const float d = float((t[r][j].y - mean) * desk / depth[j]);
            t[r][j].y = mean;
            s[r][j].y -= d;
        }
    }
}

void LaserBookFlattener::extendToPageRect(SurfaceGrid *surface, bool left, cv::Rect outRect)
{
    PointGrid &s = sourceOf(surface, left);
    PointGrid &t = targetOf(surface, left);
    const std::vector<float> &depth = depthOf(surface, left);
    const double desk = surfaceModel.deskDepth;
    // Column of least depth, the first one on a tie; it stays 0 if no depth is below 10000.
    int k = 0;
    float nearest = 10000;
    for (size_t j = 0; j < depth.size(); ++j)
        if (depth[j] < nearest) {
            nearest = depth[j];
            k = int(j);
        }
    const float m = depth[size_t(k)];
    // Gap between the bottom row (row 0, largest y) and the rectangle's lower edge, measured at
    // the nearest column and converted to desk scale. A gap of 30 at depth 500 with desk 600 gives
    // 25. It is negative if the row already lies beyond the edge, and the new row then moves
    // inwards.
    const float down = float(((outRect.y + outRect.height) - s[0][size_t(k)].y) * m / desk);
    const float up = float((s.back()[size_t(k)].y - outRect.y) * m / desk);

    std::vector<cv::Point3f> lowS(s[0]), lowT(t[0]), highS(s.back()), highT(t.back());
    for (size_t j = 0; j < lowS.size(); ++j) {
        // Converted back with each point's own depth: 25 becomes 30 at depth 500 but stays 25 at
        // depth 600, so the added source row follows the page's curve while the target row stays
        // straight.
        lowS[j].y += float(down * desk / lowS[j].z);
        lowT[j].y += down;
        highS[j].y -= float(up * desk / highS[j].z);
        highT[j].y -= up;
    }
    // Source and target grow together, keeping row r of one paired with row r of the other.
    s.insert(s.begin(), lowS);
    t.insert(t.begin(), lowT);
    s.push_back(highS);
    t.push_back(highT);
}

void LaserBookFlattener::smoothSourceRows(SurfaceGrid *surface, bool left)
{
    for (std::vector<cv::Point3f> &row : sourceOf(surface, left)) {
        std::vector<float> y;
        for (const cv::Point3f &p : row)
            y.push_back(p.y);
        // Smooths the heights in place along the row; x and depth keep their values.
        ImageToolkit::gaussianSmooth1D(y.data(), int(y.size()), 6.0f);
        for (size_t j = 0; j < row.size(); ++j)
            row[j].y = y[j];
    }
}

void LaserBookFlattener::applyEdgeOffsets(SurfaceGrid *surface, bool left)
{
    const float bottom = left ? surface->leftBottomShift : surface->rightBottomShift;
    const float top = left ? surface->leftTopShift : surface->rightTopShift;
    // Source and target edge rows move by the same amount, upwards for a positive shift; the rows
    // between them stay put.
    for (PointGrid *grid : {&sourceOf(surface, left), &targetOf(surface, left)}) {
        if (shiftSet(bottom))
            for (cv::Point3f &p : grid->front())
                p.y -= bottom;
        if (shiftSet(top))
            for (cv::Point3f &p : grid->back())
                p.y -= top;
    }
}

void LaserBookFlattener::joinTargets(SurfaceGrid *surface)
{
    // Taken from row 0 alone and applied to every row, so the right page moves as a whole and
    // keeps its shape. If the left page ends at 900 and the right starts at 1000, all right points
    // move 100 to the left.
    const float d = surface->rightTarget[0][0].x - surface->leftTarget[0].back().x;
    for (std::vector<cv::Point3f> &row : surface->rightTarget)
        for (cv::Point3f &p : row)
            p.x -= d;
}
