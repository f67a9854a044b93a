// Drawing a page through its mesh of perspective cells, in parallel, with an
// AVX path on processors that have it.
#include "laserbookflattener.h"
#include "meshcells.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KV_HAVE_AVX_PATH 1
#endif

namespace {

// Pixels this close to the border of the canvas or the photo are not drawn
// (scalar path) or sampled from clamped positions (vector path).
const int kMargin = 3;
// Canvas rows drawn together: the eight lanes of the vector path.
const int kBand = 8;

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

// The same as the vector path computes it: another denominator term, and
// the position clamped (NaN to the low end, as the vector max does).
inline void vectorSource(const cv::Matx33f &m, int x, int y, const cv::Size &source, float *sx, float *sy)
{
    const float fx = float(x), fy = float(y);
    const float w = m(2, 0) * fx + m(2, 1) * fy + m(2, 2) + 0.00001f;
    float px = (m(0, 0) * fx + m(0, 1) * fy + m(0, 2)) / w;
    float py = (m(1, 0) * fx + m(1, 1) * fy + m(1, 2)) / w;
    const float lowest = kMargin + 1, right = float(source.width - kMargin - 2),
                bottom = float(source.height - kMargin - 2);
    px = px > lowest ? px : lowest;
    py = py > lowest ? py : lowest;
    *sx = px < right ? px : right;
    *sy = py < bottom ? py : bottom;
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

    // Visits the cells that cover canvas rows y0 .. y1 - 1, with the rows of
    // each inside that band, in the order of the rows of cells and, within
    // a row, from left to right: where cells of two rows overlap, the later
    // one is drawn last, whatever the band. A band of rows at a time keeps
    // the writes and the photo reads close together.
    template <typename Visit>
    void forBand(int y0, int y1, Visit visit) const
    {
        for (const Row &row : rows) {
            if (y1 <= row.yMin || y0 >= row.yMax)
                continue;
            for (size_t c = 0; c < row.bounds.size(); ++c) {
                const CellBounds &b = row.bounds[c];
                const int from = std::max(b.ya, y0), to = std::min(b.yb, y1);
                if (from < to)
                    visit(b, *row.transforms[c], from, to);
            }
        }
    }
};

void remapBandScalar(const DrawList &list, const cv::Mat &source, cv::Mat &canvas, int y0, int y1)
{
    list.forBand(y0, y1, [&](const CellBounds &b, const cv::Matx33f &m, int from, int to) {
        for (int x = b.xa; x <= b.xb; ++x)
            for (int y = from; y < to; ++y) {
                float sx, sy;
                if (scalarSource(m, x, y, source.size(), &sx, &sy))
                    ImageToolkit::sampleBilinear(source, canvas, x, y, sx, sy);
            }
    });
}

#ifdef KV_HAVE_AVX_PATH
// One cell column, eight canvas rows at a time: the lanes share the cell's
// coefficients, so the positions and weights take a few vector operations;
// each pixel's four neighbours are two 8-byte reads and its blend one
// 4-lane sum in the order of the scalar sum, so the bytes are those of the
// blend computed lane by lane. No fused multiply-add: the rounding stays
// that of the separate operations.
__attribute__((target("avx"))) void drawCellAvx(const cv::Matx33f &m, const CellBounds &b, int band, int from,
                                                int to, const cv::Mat &source, cv::Mat &canvas)
{
    const __m256 k0 = _mm256_set1_ps(m.val[0]), k2 = _mm256_set1_ps(m.val[2]);
    const __m256 k3 = _mm256_set1_ps(m.val[3]), k5 = _mm256_set1_ps(m.val[5]);
    const __m256 k6 = _mm256_set1_ps(m.val[6]), k8 = _mm256_set1_ps(m.val[8]);
    const __m256 y = _mm256_add_ps(_mm256_set1_ps(float(band)), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256 k1y = _mm256_mul_ps(_mm256_set1_ps(m.val[1]), y);
    const __m256 k4y = _mm256_mul_ps(_mm256_set1_ps(m.val[4]), y);
    const __m256 k7y = _mm256_mul_ps(_mm256_set1_ps(m.val[7]), y);
    const __m256 tiny = _mm256_set1_ps(0.00001f), one = _mm256_set1_ps(1.0f);
    const __m256 low = _mm256_set1_ps(float(kMargin + 1));
    const __m256 right = _mm256_set1_ps(float(source.cols - kMargin - 2));
    const __m256 bottom = _mm256_set1_ps(float(source.rows - kMargin - 2));
    const int rows = ((1 << (to - band)) - 1) & ~((1 << (from - band)) - 1);
    const uchar *photo = source.data;
    const size_t step = source.step[0];

    for (int x = b.xa; x <= b.xb; ++x) {
        const __m256 xv = _mm256_set1_ps(float(x));
        const __m256 w = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(k6, xv), k7y), k8), tiny);
        __m256 sx = _mm256_div_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(k0, xv), k1y), k2), w);
        __m256 sy = _mm256_div_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(k3, xv), k4y), k5), w);
        sx = _mm256_min_ps(_mm256_max_ps(sx, low), right);
        sy = _mm256_min_ps(_mm256_max_ps(sy, low), bottom);
        const __m256 x0 = _mm256_floor_ps(sx), y0 = _mm256_floor_ps(sy);
        const __m256 fx = _mm256_sub_ps(sx, x0), fy = _mm256_sub_ps(sy, y0);
        const __m256 gx = _mm256_sub_ps(one, fx), gy = _mm256_sub_ps(one, fy);
        alignas(32) float weight[4][8];
        _mm256_store_ps(weight[0], _mm256_mul_ps(gx, gy));
        _mm256_store_ps(weight[1], _mm256_mul_ps(gx, fy));
        _mm256_store_ps(weight[2], _mm256_mul_ps(fx, gy));
        _mm256_store_ps(weight[3], _mm256_mul_ps(fx, fy));
        alignas(32) int ix[8], iy[8];
        _mm256_store_si256(reinterpret_cast<__m256i *>(ix), _mm256_cvttps_epi32(x0));
        _mm256_store_si256(reinterpret_cast<__m256i *>(iy), _mm256_cvttps_epi32(y0));

        for (int lanes = rows; lanes != 0; lanes &= lanes - 1) {
            const int i = __builtin_ctz(unsigned(lanes));
            // Bytes 0-2 are the left neighbour, 3-5 the right one; the reads
            // stay inside the row, as positions keep 5 columns off the end.
            const uchar *p = photo + size_t(iy[i]) * step + size_t(3 * ix[i]);
            const __m128i upper = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
            const __m128i lower = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + step));
            const __m128 p00 = _mm_cvtepi32_ps(_mm_cvtepu8_epi32(upper));
            const __m128 p10 = _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_srli_si128(upper, 3)));
            const __m128 p01 = _mm_cvtepi32_ps(_mm_cvtepu8_epi32(lower));
            const __m128 p11 = _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_srli_si128(lower, 3)));
            __m128 v = _mm_mul_ps(p00, _mm_broadcast_ss(&weight[0][i]));
            v = _mm_add_ps(v, _mm_mul_ps(p01, _mm_broadcast_ss(&weight[1][i])));
            v = _mm_add_ps(v, _mm_mul_ps(p10, _mm_broadcast_ss(&weight[2][i])));
            v = _mm_add_ps(v, _mm_mul_ps(p11, _mm_broadcast_ss(&weight[3][i])));
            // Truncated; the packs saturate at 0 and 255 as the clamp does.
            const __m128i whole = _mm_cvttps_epi32(v);
            const int bgr = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(whole, whole), whole));
            std::memcpy(canvas.ptr<uchar>(band + i) + 3 * x, &bgr, 3);
        }
    }
}

__attribute__((target("avx"))) void remapBandAvx(const DrawList &list, const cv::Mat &source, cv::Mat &canvas,
                                                 int y0, int y1)
{
    list.forBand(y0, y1, [&](const CellBounds &b, const cv::Matx33f &m, int from, int to) {
        drawCellAvx(m, b, y0, from, to, source, canvas);
    });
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
    // Bands of canvas rows shared out over the threads: the few rows of
    // cells of a page would keep most threads idle, and a busy machine
    // leaves a fixed share of rows waiting on a descheduled thread. Each
    // band is written by one thread only.
    const DrawList list(cells, canvas.size());
    const int bands = (canvas.rows + kBand - 1) / kBand;
#ifdef KV_HAVE_AVX_PATH
    const bool vector = useAvx && LaserBookFlattener::detectAvx(nullptr) > 0;
#else
    (void)useAvx;
    const bool vector = false;
#endif
#pragma omp parallel for schedule(dynamic, 2)
    for (int band = 0; band < bands; ++band) {
        const int y0 = band * kBand, y1 = std::min(y0 + kBand, canvas.rows);
#ifdef KV_HAVE_AVX_PATH
        if (vector) {
            remapBandAvx(list, source, canvas, y0, y1);
            continue;
        }
#endif
        remapBandScalar(list, source, canvas, y0, y1);
    }
}

void meshSourceMaps(const MeshCells &cells, cv::Size sourceSize, cv::Mat &mapX, cv::Mat &mapY,
                    bool vectorRules)
{
    mapX.setTo(-1);
    mapY.setTo(-1);
    const DrawList list(cells, mapX.size());
    list.forBand(0, mapX.rows, [&](const CellBounds &b, const cv::Matx33f &m, int from, int to) {
        for (int x = b.xa; x <= b.xb; ++x)
            for (int y = from; y < to; ++y) {
                float sx, sy;
                if (vectorRules)
                    vectorSource(m, x, y, sourceSize, &sx, &sy);
                else if (!scalarSource(m, x, y, sourceSize, &sx, &sy))
                    continue;
                mapX.at<float>(y, x) = sx;
                mapY.at<float>(y, x) = sy;
            }
    });
}

void LaserBookFlattener::buildMesh(cv::Mat source, cv::Mat canvas, int n, int m, cv::Point3f **sourceGrid,
                                   cv::Point3f **targetGrid)
{
    const MeshCells cells = buildMeshCells(n, m, sourceGrid, targetGrid);
    remapRowsAvx(cells, source, canvas, useAvx);
}
