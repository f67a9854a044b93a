// The last stage of the laser engine: both pages drawn through their mesh
// onto one canvas, trimmed, evened out, split, straightened, brought to one
// size and freed of fingers.
#include "imagepattern.h"
#include "laserbookflattener.h"
#include "pagejoining.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <future>

namespace {

// Rows darker than this count towards a dark band.
const int kDark = 40;
// The canvas may not outgrow the photo by more than this factor each way.
const int kMaxCanvasFactor = 4;

// The four mesh tables of one dewarp, released with it.
struct MeshTables
{
    int rows[2] = {0, 0}, cols[2] = {0, 0};
    cv::Point3f **source[2] = {nullptr, nullptr};
    cv::Point3f **target[2] = {nullptr, nullptr};
    ~MeshTables()
    {
        for (int p = 0; p < 2; ++p) {
            ImageToolkit::free2D(rows[p], cols[p], source[p]);
            ImageToolkit::free2D(rows[p], cols[p], target[p]);
        }
    }
};

// A grid the mesh can draw: rows of one length, and its target of the same shape.
bool meshable(const PointGrid &grid, const PointGrid &target)
{
    if (grid.size() < 2 || target.size() != grid.size() || grid[0].size() < 2)
        return false;
    for (size_t r = 0; r < grid.size(); ++r)
        if (grid[r].size() != grid[0].size() || target[r].size() != grid[0].size())
            return false;
    return true;
}

// Where the finger repair may write on a page of this size: its top and
// bottom bands and its outer side.
struct FingerBands
{
    cv::Rect top, bottom, side;
    bool meet(cv::Rect area) const
    {
        return !(area & top).empty() || !(area & bottom).empty() || !(area & side).empty();
    }
};

FingerBands fingerBands(cv::Size page, bool left)
{
    FingerBands b;
    const int bandH = int(page.height * 0.04), bandW = int(page.width * 0.05);
    if (bandH > 0) {
        b.top = cv::Rect(0, 0, page.width, bandH);
        b.bottom = cv::Rect(0, page.height - bandH, page.width, bandH);
    }
    if (bandW > 0)
        b.side = cv::Rect(left ? 0 : page.width - bandW, 0, bandW, page.height);
    return b;
}

// The page less the 10-pixel frame the finger repair leaves out.
cv::Rect innerFrame(cv::Size page)
{
    const int y0 = 10 > page.height - 1 ? 0 : 10, x0 = 10 > page.width - 1 ? 0 : 10;
    return cv::Rect(cv::Point(x0, y0),
                    cv::Point(std::max(page.width - 10, x0), std::max(page.height - 10, y0)));
}

// The columns a finished page is judged blank by: the left page's left of
// its gutter side, the right page's right of it.
cv::Range blankColumns(int width, bool left)
{
    return left ? cv::Range(int(width * 0.3), width - 200) : cv::Range(200, int(width * 0.7));
}

bool blankFinishedPage(const cv::Mat &page, bool left)
{
    const cv::Range columns = blankColumns(page.cols, left);
    return isBlankPage(page, columns.start, columns.end);
}

int darkCount(const cv::Mat &grey, int row, bool countWhite200)
{
    const uchar *p = grey.ptr<uchar>(row);
    int n = 0;
    for (int x = 0; x < grey.cols - 1; ++x)
        n += p[x] < kDark || (countWhite200 && p[x] == 200);
    return n;
}

} // namespace

void findContentRows(cv::Mat grey, int rows[2])
{
    const int r = grey.rows;
    const int l8 = int(r * 0.08), l12 = int(r * 0.12);
    const int limit = int(grey.cols * 0.75);
    auto dark = [&](int row) { return darkCount(grey, row, false) > limit; };
    int bottom = r - 1;
    for (int y = r - 1; y > r - l12; --y) {
        if (!dark(y))
            break;
        bottom = y;
    }
    int top = 0;
    for (int y = 0; y < l12; ++y) {
        if (!dark(y))
            break;
        top = y;
    }
    if (top < l8)
        rows[0] = top;
    if (bottom > r - 1 - l8)
        rows[1] = bottom;
}

void LaserBookFlattener::fillMeshTables(const SurfaceGrid &grid, cv::Point3f **source, cv::Point3f **target,
                                        bool leftPage)
{
    const PointGrid &s = leftPage ? grid.leftGrid : grid.rightGrid;
    const PointGrid &t = leftPage ? grid.leftTarget : grid.rightTarget;
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < s[i].size(); ++j) {
            source[i][j] = cv::Point3f(s[i][j].x / workScale, s[i][j].y / workScale, s[i][j].z);
            target[i][j] = cv::Point3f(t[i][j].x / workScale, t[i][j].y / workScale, t[i][j].z);
        }
}

void LaserBookFlattener::removeFingers(cv::Mat pages[2])
{
    // The bands are repaired side by side: the top and bottom bands of both
    // pages share no pixel, and each page's outer band, which overlaps its
    // top and bottom bands, follows them. The inpainter keeps no state.
    cv::Mat bands[6];
    for (int p = 0; p < 2; ++p) {
        const FingerBands b = fingerBands(pages[p].size(), p == 0);
        const cv::Rect rects[3] = {b.top, b.bottom, b.side};
        for (int k = 0; k < 3; ++k)
            if (!rects[k].empty())
                bands[k < 2 ? 2 * p + k : 4 + p] = pages[p](rects[k]);
    }
#pragma omp parallel for schedule(static, 1)
    for (int b = 0; b < 4; ++b)
        if (!bands[b].empty())
            inpainter.inpaintFingers(bands[b]);
#pragma omp parallel for schedule(static, 1)
    for (int b = 4; b < 6; ++b)
        if (!bands[b].empty())
            inpainter.inpaintFingers(bands[b]);
    for (int p = 0; p < 2; ++p)
        pages[p] = pages[p](innerFrame(pages[p].size()));
}

bool LaserBookFlattener::dewarp(cv::Mat photo, SurfaceGrid grid, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3,
                                int removeBlankPage, int *blankPages, int splitPages, const float *pageShear)
{
    if (!meshable(grid.leftGrid, grid.leftTarget) || !meshable(grid.rightGrid, grid.rightTarget))
        return false;
    MeshTables tables;
    const PointGrid *grids[2] = {&grid.leftGrid, &grid.rightGrid};
    for (int p = 0; p < 2; ++p) {
        tables.rows[p] = int(grids[p]->size());
        tables.cols[p] = int((*grids[p])[0].size());
        tables.source[p] = ImageToolkit::alloc2DTriples(tables.rows[p], tables.cols[p]);
        tables.target[p] = ImageToolkit::alloc2DTriples(tables.rows[p], tables.cols[p]);
        fillMeshTables(grid, tables.source[p], tables.target[p], p == 0);
    }
    cv::Point3f **tl = tables.target[0], **tr = tables.target[1];
    const int nL = tables.rows[0], mL = tables.cols[0], nR = tables.rows[1], mR = tables.cols[1];

    int x0 = int(tl[0][0].x);
    const int x1 = int(tr[0][mR - 1].x);
    int minY = 1000000, maxY = 0;
    for (int p = 0; p < 2; ++p) {
        cv::Point3f **t = tables.target[p];
        for (int j = 0; j < tables.cols[p]; ++j) {
            if (float(minY) > t[tables.rows[p] - 1][j].y)
                minY = int(t[tables.rows[p] - 1][j].y);
            if (t[0][j].y > float(maxY))
                maxY = int(t[0][j].y);
        }
    }
    const int width = x1 - x0 + 4, height = maxY - minY + 50;
    if (width <= 0 || height <= 0 || width > kMaxCanvasFactor * photo.cols ||
        height > kMaxCanvasFactor * photo.rows)
        return false;
    x0 -= 2;
    minY -= 20;

    cv::Mat canvas = ImageToolkit::reuseBuffer(canvasStore, cv::Size(width, height), CV_8UC3);
#pragma omp parallel for schedule(static)
    for (int y = 0; y < canvas.rows; ++y)
        canvas.row(y).setTo(0);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < tables.rows[p]; ++i)
            for (int j = 0; j < tables.cols[p]; ++j) {
                tables.target[p][i][j].x -= float(x0);
                tables.target[p][i][j].y -= float(minY);
            }
    buildMesh(photo, canvas, nL, mL, tables.source[0], tl);
    buildMesh(photo, canvas, nR, mR, tables.source[1], tr);
    (void)nR;

    cv::Mat grey;
    cv::cvtColor(canvas, grey, cv::COLOR_BGR2GRAY);
    const int limit = int(canvas.cols * 0.92);
    int cutBottom = 3;
    for (int r = canvas.rows - 3; r > canvas.rows * 0.88; --r) {
        if (darkCount(grey, r, false) <= limit)
            break;
        ++cutBottom;
    }
    int cutTop = 3;
    for (int r = 3; r < canvas.rows * 0.12; ++r) {
        if (darkCount(grey, r, true) <= limit)
            break;
        ++cutTop;
    }
    const cv::Range pageRows(cutTop + 10, canvas.rows - cutBottom - 10), pageCols(2, canvas.cols - 11);
    if (pageRows.size() <= 0 || pageCols.size() <= 0)
        return false;
    cv::Mat page = canvas(pageRows, pageCols);
    const cv::Mat pageGrey = grey(pageRows, pageCols);
    ImagePattern pattern;
    pattern.enhanceShading(page);

    const int s = int(tl[0][mL - 1].x - 10);
    if (s - 10 <= 0 || s + 10 >= page.cols)
        return false;
    cv::Mat left = page.colRange(0, s - 10), right = page.colRange(s + 10, page.cols);
    const cv::Mat leftGrey = pageGrey.colRange(0, s), rightGrey = pageGrey.colRange(s, pageGrey.cols);

    // The outer page edges lean back upright.
    for (int p = 0; p < 2; ++p) {
        const float shear = pageShear[p];
        if (shear == 0)
            continue;
        cv::Mat half = p == 0 ? left : right;
        const float w = float(half.cols), h = float(half.rows);
        const cv::Point2f target[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
        cv::Point2f from[4] = {target[0], target[1], target[2], target[3]};
        const float d = h * shear;
        if (p == 0)
            (d > 0 ? from[0].x : from[2].x) += d > 0 ? d : -d;
        else
            (d < 0 ? from[1].x : from[3].x) += d < 0 ? d : -d;
        cv::Mat m;
        cv::getPerspectiveTransform(from, target).convertTo(m, CV_32F);
        cv::warpPerspective(half.clone(), half, m, half.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                            cv::Scalar(0, 0, 255, 0));
    }

    int rowsL[2] = {0, left.rows - 1}, rowsR[2] = {0, right.rows - 1};
    findContentRows(leftGrey, rowsL);
    findContentRows(rightGrey, rowsR);
    const int topL = std::min(rowsL[0], left.rows - 1), bottomL = std::max(rowsL[1], 0);
    const int topR = std::min(rowsR[0] + 7, right.rows - 1), bottomR = std::max(rowsR[1] - 7, 0);
    if (bottomL <= topL || bottomR <= topR)
        return false;
    left = left.rowRange(topL, bottomL);
    right = right.rowRange(topR, bottomR);

    const cv::Size common(std::max(left.cols, right.cols), std::max(left.rows, right.rows));
    // Below this the finger strips and the 10-pixel frame leave no page.
    if (common.width <= 20 || common.height <= 20)
        return false;
    cv::Mat pages[2];
    cv::resize(left, pages[0], common, 0, 0, cv::INTER_CUBIC);
    cv::resize(right, pages[1], common, 0, 0, cv::INTER_CUBIC);

    // The blank check reads the middle of each finished page; where that
    // misses every band the finger repair writes, it runs beside the repair
    // (or after it, at get(), when no thread is to be had).
    cv::Mat finished[2];
    bool checkAside = removeBlankPage == 1;
    for (int p = 0; p < 2; ++p) {
        const cv::Rect inner = innerFrame(pages[p].size());
        finished[p] = pages[p](inner);
        const cv::Range columns = blankColumns(inner.width, p == 0);
        const cv::Rect area = blankCheckArea(inner.size(), columns.start, columns.end) + inner.tl();
        checkAside = checkAside && !fingerBands(pages[p].size(), p == 0).meet(area);
    }
    std::future<bool> blankAside[2];
    if (checkAside)
        for (int p = 0; p < 2; ++p)
            blankAside[p] = std::async(std::launch::async | std::launch::deferred, blankFinishedPage,
                                       std::cref(finished[p]), p == 0);
    removeFingers(pages);
    const cv::Mat &leftPage = pages[0], &rightPage = pages[1];

    if (checkAside) {
        for (int p = 0; p < 2; ++p)
            blankPages[p] = blankAside[p].get() ? 1 : 0;
    } else if (removeBlankPage == 1) {
#pragma omp parallel for schedule(static, 1)
        for (int p = 0; p < 2; ++p)
            blankPages[p] = blankFinishedPage(pages[p], p == 0) ? 1 : 0;
    }
    if (splitPages == 0) {
        *out1 = joinPages(leftPage, rightPage);
    } else {
        *out2 = leftPage;
        *out3 = rightPage;
    }
    return true;
}
