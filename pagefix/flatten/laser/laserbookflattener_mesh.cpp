// Drawing a page through its mesh of perspective cells, in parallel, with an
// 8-lane AVX path on processors that have it.
#include "laserbookflattener.h"
#include "meshcells.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KV_HAVE_AVX_PATH 1
#endif

namespace {

// Pixels this close to the border of the canvas or the photo are not drawn
// (scalar path) or sampled from clamped positions (vector path).
const int kMargin = 3;

struct CellBounds
{
    int xa, xb, ya, yb; // columns xa..xb, rows ya..yb-1
};

CellBounds boundsOf(const MeshCells::Quad &t)
{
    return {int(t.corner[0].x), int(t.corner[1].x), int(t.corner[3].y), int(t.corner[0].y)};
}

bool drawable(const CellBounds &b, cv::Size canvas)
{
    return !(b.xa < kMargin || b.ya < kMargin || b.xb > canvas.width - kMargin ||
             b.yb > canvas.height - kMargin);
}

// Source position of canvas pixel (x, y) as the scalar path computes it.
inline bool scalarSource(const cv::Matx33f &m, int x, int y, const cv::Size &source, float *sx, float *sy)
{
    const float fx = float(x), fy = float(y);
    const float w = float(double(m(2, 0) * fx + m(2, 1) * fy + m(2, 2)) + 0.000000001);
    *sx = (m(0, 0) * fx + m(0, 1) * fy + m(0, 2)) / w;
    *sy = (m(1, 0) * fx + m(1, 1) * fy + m(1, 2)) / w;
    return !(*sx < kMargin || *sy < kMargin || *sx > source.width - kMargin || *sy > source.height - kMargin);
}

// The drawable cells of each row of cells (all but the last, away from the
// canvas border) with their canvas bounds, worked out once per page.
struct DrawList
{
    struct Row
    {
        int yMin = 0, yMax = 0;
        std::vector<CellBounds> bounds;
        std::vector<const cv::Matx33f *> transforms;
    };
    std::vector<Row> rows;

    DrawList(const MeshCells &cells, cv::Size canvas)
    {
        for (size_t r = 0; r < cells.target.size(); ++r) {
            Row row;
            row.yMin = canvas.height;
            for (size_t c = 0; c + 1 < cells.target[r].size(); ++c) {
                const CellBounds b = boundsOf(cells.target[r][c]);
                if (!drawable(b, canvas) || b.xb < b.xa || b.yb <= b.ya)
                    continue;
                row.bounds.push_back(b);
                row.transforms.push_back(&cells.transforms[r][c]);
                row.yMin = std::min(row.yMin, b.ya);
                row.yMax = std::max(row.yMax, b.yb);
            }
            rows.push_back(row);
        }
    }

    // Visits the cells covering canvas row y, left to right: a canvas row at
    // a time keeps the writes and the photo reads close together. Every
    // pixel depends on its own cell only, so the order changes nothing.
    template <typename Visit>
    void forRow(int y, Visit visit) const
    {
        for (const Row &row : rows) {
            if (y < row.yMin || y >= row.yMax)
                continue;
            for (size_t c = 0; c < row.bounds.size(); ++c)
                if (y >= row.bounds[c].ya && y < row.bounds[c].yb)
                    visit(row.bounds[c], *row.transforms[c]);
        }
    }
};

void remapCanvasRowScalar(const DrawList &list, const cv::Mat &source, cv::Mat &canvas, int y)
{
    list.forRow(y, [&](const CellBounds &b, const cv::Matx33f &m) {
        for (int x = b.xa; x <= b.xb; ++x) {
            float sx, sy;
            if (scalarSource(m, x, y, source.size(), &sx, &sy))
                ImageToolkit::sampleBilinear(source, canvas, x, y, sx, sy);
        }
    });
}

#ifdef KV_HAVE_AVX_PATH
// Eight canvas pixels at a time, each with its own cell's coefficients.
struct Lanes
{
    alignas(32) float x[8], y[8], k[9][8];
    int px[8];
    int count = 0;
};

__attribute__((target("avx"))) void flushLanes(Lanes &l, const cv::Mat &source, cv::Mat &canvas, int y)
{
    if (l.count < 8) {
        // Unused lanes compute a harmless copy of the first one.
        for (int i = l.count; i < 8; ++i) {
            l.x[i] = l.x[0];
            l.y[i] = l.y[0];
            for (int e = 0; e < 9; ++e)
                l.k[e][i] = l.k[e][0];
        }
    }
    const __m256 x = _mm256_load_ps(l.x), yv = _mm256_load_ps(l.y);
    __m256 k[9];
    for (int i = 0; i < 9; ++i)
        k[i] = _mm256_load_ps(l.k[i]);
    __m256 w = _mm256_add_ps(_mm256_mul_ps(k[6], x), _mm256_mul_ps(k[7], yv));
    w = _mm256_add_ps(w, k[8]);
    w = _mm256_add_ps(w, _mm256_set1_ps(0.00001f));
    __m256 sx = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(k[0], x), _mm256_mul_ps(k[1], yv)), k[2]);
    __m256 sy = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(k[3], x), _mm256_mul_ps(k[4], yv)), k[5]);
    sx = _mm256_div_ps(sx, w);
    sy = _mm256_div_ps(sy, w);
    sx = _mm256_min_ps(_mm256_max_ps(sx, _mm256_set1_ps(4.0f)), _mm256_set1_ps(float(source.cols - 5)));
    sy = _mm256_min_ps(_mm256_max_ps(sy, _mm256_set1_ps(4.0f)), _mm256_set1_ps(float(source.rows - 5)));
    const __m256 x0 = _mm256_floor_ps(sx), y0 = _mm256_floor_ps(sy);
    const __m256 fx = _mm256_sub_ps(sx, x0), fy = _mm256_sub_ps(sy, y0);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 gx = _mm256_sub_ps(one, fx), gy = _mm256_sub_ps(one, fy);
    const __m256 w00 = _mm256_mul_ps(gx, gy), w01 = _mm256_mul_ps(gx, fy);
    const __m256 w10 = _mm256_mul_ps(fx, gy), w11 = _mm256_mul_ps(fx, fy);
    alignas(32) int ix[8], iy[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(ix), _mm256_cvttps_epi32(x0));
    _mm256_store_si256(reinterpret_cast<__m256i *>(iy), _mm256_cvttps_epi32(y0));

    // The four neighbours of every lane, per channel; the blend itself runs
    // in the lanes, in the order the scalar sum takes.
    alignas(32) float p[4][3][8];
    for (int i = 0; i < 8; ++i) {
        const uchar *r0 = source.ptr<uchar>(iy[i]) + 3 * ix[i];
        const uchar *r1 = source.ptr<uchar>(iy[i] + 1) + 3 * ix[i];
        for (int ch = 0; ch < 3; ++ch) {
            p[0][ch][i] = r0[ch];
            p[1][ch][i] = r1[ch];
            p[2][ch][i] = r0[3 + ch];
            p[3][ch][i] = r1[3 + ch];
        }
    }
    alignas(32) int v[3][8];
    const __m256 zero = _mm256_setzero_ps(), top = _mm256_set1_ps(255.0f);
    for (int ch = 0; ch < 3; ++ch) {
        __m256 sum = _mm256_mul_ps(_mm256_load_ps(p[0][ch]), w00);
        sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_load_ps(p[1][ch]), w01));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_load_ps(p[2][ch]), w10));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_load_ps(p[3][ch]), w11));
        sum = _mm256_min_ps(_mm256_max_ps(sum, zero), top);
        _mm256_store_si256(reinterpret_cast<__m256i *>(v[ch]), _mm256_cvttps_epi32(sum));
    }
    uchar *out = canvas.ptr<uchar>(y);
    for (int i = 0; i < l.count; ++i)
        for (int ch = 0; ch < 3; ++ch)
            out[3 * l.px[i] + ch] = uchar(v[ch][i]);
    l.count = 0;
}

__attribute__((target("avx"))) void remapCanvasRowAvx(const DrawList &list, const cv::Mat &source,
                                                      cv::Mat &canvas, int y)
{
    Lanes lanes;
    list.forRow(y, [&](const CellBounds &b, const cv::Matx33f &m) {
        for (int x = b.xa; x <= b.xb; ++x) {
            const int i = lanes.count++;
            lanes.x[i] = float(x);
            lanes.y[i] = float(y);
            lanes.px[i] = x;
            for (int e = 0; e < 9; ++e)
                lanes.k[e][i] = m.val[e];
            if (lanes.count == 8)
                flushLanes(lanes, source, canvas, y);
        }
    });
    if (lanes.count > 0)
        flushLanes(lanes, source, canvas, y);
}
#endif

} // namespace

MeshCells buildMeshCells(int n, int m, cv::Point3f **source, cv::Point3f **target)
{
    MeshCells cells;
    for (int i = 0; i + 1 < n; ++i) {
        std::vector<MeshCells::Quad> sourceRow, targetRow;
        for (int j = 0; j + 1 < m; ++j) {
            cv::Point3f s00 = source[i][j], s01 = source[i][j + 1], s11 = source[i + 1][j + 1],
                        s10 = source[i + 1][j];
            cv::Point3f d00 = target[i][j], d01 = target[i][j + 1], d11 = target[i + 1][j + 1],
                        d10 = target[i + 1][j];
            int xa = int(d00.x), xb = int(d01.x);
            // A cell one column wide takes in the next grid column.
            if (xb == xa + 1 && j + 2 <= m - 1) {
                s01 = source[i][j + 2];
                s11 = source[i + 1][j + 2];
                d01 = target[i][j + 2];
                d11 = target[i + 1][j + 2];
                xa = int(d00.x);
                xb = int(d01.x);
                ++j;
            }
            xa += 1;
            const float a = float(xa) - d00.x, b = d01.x - float(xb), length = d01.x - d00.x;
            const float t0 = a / length, t1 = b / length;
            const cv::Point3f dT = s01 - s00, dB = s11 - s10;
            s00.x += dT.x * t0;
            s01.x -= dT.x * t1;
            s00.y += dT.y * t0;
            s01.y -= dT.y * t1;
            s10.x = s00.x;
            s11.x = s01.x;
            s10.y += dB.y * t0;
            s11.y -= dB.y * t1;
            const float lower = float(int(d00.y)), upper = float(int(d11.y));
            d00 = cv::Point3f(float(xa), lower, d00.z);
            d01 = cv::Point3f(float(xb), lower, d01.z);
            d11 = cv::Point3f(float(xb), upper, d11.z);
            d10 = cv::Point3f(float(xa), upper, d10.z);
            sourceRow.push_back({{s00, s01, s11, s10}});
            targetRow.push_back({{d00, d01, d11, d10}});
        }
        cells.source.push_back(sourceRow);
        cells.target.push_back(targetRow);
    }

    for (size_t r = 0; r < cells.target.size(); ++r) {
        std::vector<cv::Matx33f> row;
        for (size_t c = 0; c < cells.target[r].size(); ++c) {
            const MeshCells::Quad &t = cells.target[r][c], &s = cells.source[r][c];
            cv::Matx33f transform = cv::Matx33f::eye();
            const float lower = t.corner[0].y, upper = t.corner[3].y;
            if (t.corner[1].x == t.corner[0].x && lower > upper) {
                // One canvas column even after widening: its corners are on one
                // line and span no perspective, so the column follows its
                // source column from the lower to the upper corners.
                const float bottomX = (s.corner[0].x + s.corner[1].x) / 2,
                            topX = (s.corner[3].x + s.corner[2].x) / 2;
                const float bottomY = (s.corner[0].y + s.corner[1].y) / 2,
                            topY = (s.corner[3].y + s.corner[2].y) / 2;
                const float kx = (topX - bottomX) / (upper - lower), ky = (topY - bottomY) / (upper - lower);
                transform = cv::Matx33f(0, kx, bottomX - kx * lower, 0, ky, bottomY - ky * lower, 0, 0, 1);
            } else if (t.corner[1].x > t.corner[0].x && lower > upper) {
                const int order[4] = {3, 2, 0, 1}; // 10, 11, 00, 01
                cv::Point2f from[4], to[4];
                for (int k = 0; k < 4; ++k) {
                    from[k] = cv::Point2f(t.corner[order[k]].x, t.corner[order[k]].y);
                    to[k] = cv::Point2f(s.corner[order[k]].x, s.corner[order[k]].y);
                }
                cv::getPerspectiveTransform(from, to).convertTo(transform, CV_32F);
            }
            row.push_back(transform);
        }
        cells.transforms.push_back(row);
    }
    return cells;
}

void remapRowsAvx(const MeshCells &cells, const cv::Mat &source, cv::Mat &canvas, bool useAvx)
{
    // Canvas rows shared out over the threads in small blocks: the few rows
    // of cells of a page would keep most threads idle, and a busy machine
    // leaves a fixed share of rows waiting on a descheduled thread.
    const int rows = canvas.rows;
    const DrawList list(cells, canvas.size());
#pragma omp parallel for schedule(dynamic, 16)
    for (int y = 0; y < rows; ++y) {
#ifdef KV_HAVE_AVX_PATH
        if (useAvx) {
            remapCanvasRowAvx(list, source, canvas, y);
            continue;
        }
#else
        (void)useAvx;
#endif
        remapCanvasRowScalar(list, source, canvas, y);
    }
}

void meshSourceMaps(const MeshCells &cells, cv::Size sourceSize, cv::Mat &mapX, cv::Mat &mapY)
{
    mapX.setTo(-1);
    mapY.setTo(-1);
    const DrawList list(cells, mapX.size());
    for (int y = 0; y < mapX.rows; ++y)
        list.forRow(y, [&](const CellBounds &b, const cv::Matx33f &m) {
            for (int x = b.xa; x <= b.xb; ++x) {
                float sx, sy;
                if (scalarSource(m, x, y, sourceSize, &sx, &sy)) {
                    mapX.at<float>(y, x) = sx;
                    mapY.at<float>(y, x) = sy;
                }
            }
        });
}

void LaserBookFlattener::buildMesh(cv::Mat source, cv::Mat canvas, int n, int m, cv::Point3f **sourceGrid,
                                   cv::Point3f **targetGrid)
{
    const MeshCells cells = buildMeshCells(n, m, sourceGrid, targetGrid);
    remapRowsAvx(cells, source, canvas, useAvx);
}
