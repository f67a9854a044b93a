// Page warp: one page half stretched band by band onto a flat canvas, then
// handed to the page finishing.
#include "bookflattener.h"

#include "imagetoolkit.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Tuning of the warp. The values were set on spreads photographed under the
// document cameras' own light (bright paper on a dark desk); the pages the
// library hands out depend on every one of them.

// Grey level between the dark desk and the paper: the cameras expose paper far
// above it and the desk below it, so it parts them on any picture they take.
constexpr int kDeskGrey = 60;
// A bottom row with more desk pixels than this shows the desk below the page
// all along: it is evened out to their mean, so it does not read as an edge.
// Fewer are print or the shadow of the page.
constexpr int kDeskRowPixels = 30;
// The edges are traced on a copy this many rows high whatever the picture's
// size, so the fixed blur, edge and morphology kernels see the page edge at
// one scale.
constexpr int kTraceRows = 1200;
constexpr int kEdgeThreshold = 80;
// A page edge lies in the outer 15 % of the rows of its half: a first hit
// further in is print or a shadow, and the last edge found is kept.
constexpr double kEdgeBand = 0.15;
// Share of the columns at each end where the spine and the page side bend the
// edge most; left out of the mean edge, and where the profile ends are mended.
constexpr double kEndShare = 0.1;
// A step of this many rows or more between neighbouring columns is a glitch,
// not the page bending (the paper bends by a few rows per column at most).
constexpr int kEdgeStep = 13;
constexpr int kRankWindow = 17;
// Bands across a page half, each straightened on its own: enough that the
// curve is nearly straight within one band at the working sizes.
constexpr int kBands = 50;
// How far a band is stretched: per row of margin between the page edges and
// the half's border, and per degree the top edge slopes (paper curving away
// from the camera looks shorter and sloped), at most kMaxStretch columns.
constexpr double kStretchPerMarginRow = 0.0008;
constexpr double kStretchPerDegree = 0.018;
constexpr float kMaxStretch = 70.0f;
// A tall half whose canvas would come out more than twice as wide was given
// wrong profiles: it is handed back as it is instead of a huge smear.
constexpr double kMaxWidening = 2.0;
constexpr int kTallRows = 6000;
// The outermost band takes its edge this many columns in, past the ragged
// first columns at the page side.
constexpr int kRightSideInset = 8;
constexpr int kLeftSideInset = 6;
// The content crop leaves this many rows off top and bottom, and blackens
// this many rows of the spine column on a left page.
constexpr int kCropMargin = 12;
constexpr int kSpineRows = 20;

// One band of the page warp, fully checked before the parallel region so
// that nothing inside it can throw.
struct BandJob
{
    cv::Rect src; // columns of the half, all rows
    cv::Rect dst; // columns of the canvas, all rows
    cv::Point2f srcQuad[4];
    cv::Point2f dstQuad[4];
    cv::Mat out;
};

// A column is steady when it differs from the next by kSteadyStep rows or
// less; a profile end is mended after more than kSteadyRun steady columns.
constexpr int kSteadyStep = 3;
constexpr int kSteadyRun = 3;

// Repeats the edge value over the first (or last) columns once four steady
// columns in a row are found near that end.
void repairProfileEnds(std::vector<int> &p, int w)
{
    const int e = (int)(w * kEndShare);
    int count = 0;
    for (int c = 0; c < e && c + 1 < w; ++c) {
        if (p[c] > 0 && std::abs(p[c] - p[c + 1]) <= kSteadyStep)
            ++count;
        else
            count = 0;
        if (count > kSteadyRun) {
            std::fill(p.begin(), p.begin() + c, p[c]);
            break;
        }
    }
    count = 0;
    for (int c = w - 1; c > w - 1 - e && c >= 1; --c) {
        if (p[c] > 0 && std::abs(p[c] - p[c - 1]) <= kSteadyStep)
            ++count;
        else
            count = 0;
        if (count > kSteadyRun) {
            std::fill(p.begin() + c, p.begin() + w, p[c - 1]);
            break;
        }
    }
}

// A bottom row showing the desk all along is evened out to the desk's mean.
void evenDeskRow(cv::Mat grey)
{
    const int w = grey.cols, R = grey.rows;
    uchar *last = grey.ptr<uchar>(R - 1);
    int count = 0;
    long sum = 0;
    for (int x = 0; x < w; ++x)
        if (last[x] < kDeskGrey) {
            ++count;
            sum += last[x];
        }
    if (count > kDeskRowPixels)
        grey.row(R - 1).setTo((int)(sum * 1.0 / count));
}

// The trace copy is blurred by a kTraceBlurSize Gaussian of sigma
// kTraceBlurSigma; its edge mask grown by a kEdgeGrowSize square, then
// shrunk by a kEdgeShrinkSize one.
constexpr int kTraceBlurSize = 3;
constexpr double kTraceBlurSigma = 0.7;
constexpr int kEdgeGrowSize = 3;
constexpr int kEdgeShrinkSize = 5;

// Page edges and paper of the grey half, traced at kTraceRows and brought
// back to the half's size.
cv::Mat traceEdgeMask(const cv::Mat &grey)
{
    const int w = grey.cols, R = grey.rows;
    cv::Mat work;
    const int workWidth = std::max(1, (int)(kTraceRows * 1.0 / R * w));
    cv::resize(grey, work, cv::Size(workWidth, kTraceRows), 0, 0, cv::INTER_LINEAR);
    cv::GaussianBlur(work, work, cv::Size(kTraceBlurSize, kTraceBlurSize), kTraceBlurSigma, 0);
    cv::Mat mask = ImageToolkit::cannyEdges(work, kEdgeThreshold);
    mask.setTo(255, work > kDeskGrey);
    cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kEdgeGrowSize, kEdgeGrowSize)));
    cv::erode(mask, mask,
              cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kEdgeShrinkSize, kEdgeShrinkSize)));
    cv::resize(mask, mask, cv::Size(w, R), 0, 0, cv::INTER_LINEAR);
    return mask;
}

// Top and bottom page edge row per column (-1 for none).
struct EdgeProfiles
{
    std::vector<int> top, bottom;
};

// First mask row from the top and from the bottom in every column; a first
// hit outside the outer band repeats the last edge found. The ends mended.
EdgeProfiles traceProfiles(const cv::Mat &mask)
{
    const int w = mask.cols, R = mask.rows;
    EdgeProfiles p{std::vector<int>(w, -1), std::vector<int>(w, -1)};
    std::vector<int> &top = p.top, &bottom = p.bottom;
    const int band = (int)(R * kEdgeBand);
    int lastTop = -1, lastBottom = -1;
    for (int c = 0; c < w; ++c) {
        for (int r = 0; r < R; ++r)
            if (mask.at<uchar>(r, c) != 0) {
                if (r > band) {
                    top[c] = lastTop;
                } else {
                    top[c] = r;
                    lastTop = r;
                }
                break;
            }
        for (int r = R - 1; r >= 0; --r)
            if (mask.at<uchar>(r, c) != 0) {
                if (r < R - band) {
                    bottom[c] = lastBottom;
                } else {
                    bottom[c] = r;
                    lastBottom = r;
                }
                break;
            }
    }
    repairProfileEnds(top, w);
    repairProfileEnds(bottom, w);
    return p;
}

// Both edges must be found in at least 1 / kLeastEdgeDivisor of the columns.
constexpr int kLeastEdgeDivisor = 5;
// Farther than any row.
constexpr int kFarRow = 100000;

// Glitches of the edges (a step of kEdgeStep or more away from the mean
// edge) replaced by the column before, outside the ends. False when the
// edges are found in too few columns.
bool mendGlitches(EdgeProfiles &p, int w)
{
    std::vector<int> &top = p.top, &bottom = p.bottom;
    const int m = (int)(w * kEndShare);
    int countTop = 0, countBottom = 0;
    long sumTop = 0, sumBottom = 0;
    for (int c = m; c < w - m; ++c) {
        if (top[c] != -1) {
            ++countTop;
            sumTop += top[c];
        }
        if (bottom[c] != -1) {
            ++countBottom;
            sumBottom += bottom[c];
        }
    }
    if (countTop < w / kLeastEdgeDivisor || countBottom < w / kLeastEdgeDivisor || countTop == 0 ||
        countBottom == 0)
        return false;
    const int meanTop = (int)(sumTop / countTop), meanBottom = (int)(sumBottom / countBottom);

    int minTop = kFarRow, maxBottom = 0;
    for (int c = std::max(m, 1); c < w - m; ++c) {
        if (top[c] < minTop && top[c] != -1) {
            if (std::abs(top[c - 1] - top[c]) < kEdgeStep)
                minTop = top[c];
            else if (std::abs(top[c] - meanTop) > std::abs(top[c - 1] - meanTop))
                top[c] = top[c - 1];
        }
        if (bottom[c] > maxBottom && bottom[c] != -1) {
            if (std::abs(bottom[c] - bottom[c - 1]) < kEdgeStep)
                maxBottom = bottom[c];
            else if (std::abs(bottom[c] - meanBottom) > std::abs(bottom[c - 1] - meanBottom))
                bottom[c] = bottom[c - 1];
        }
    }
    return true;
}

// Cuts the half (and its profiles) at the engine's trim column. True when
// it was cut.
bool trimHalf(BookFlattener &engine, cv::Mat *half, EdgeProfiles &p, int *w, bool left)
{
    int cut = -1;
    engine.findTrimColumn(p.top.data(), p.bottom.data(), *w, left, &cut);
    if (cut <= 0 || cut >= *w)
        return false;
    if (left) {
        *half = (*half)(cv::Range::all(), cv::Range(cut, *w));
        p.top.erase(p.top.begin(), p.top.begin() + cut);
        p.bottom.erase(p.bottom.begin(), p.bottom.begin() + cut);
        *w -= cut;
    } else {
        *half = (*half)(cv::Range::all(), cv::Range(0, cut));
        p.top.resize(cut);
        p.bottom.resize(cut);
        *w = cut;
    }
    return true;
}

// The slope of a band's top edge is measured against a level arm of this
// length, in degrees from pi rounded as it always was.
constexpr int kLevelArm = 20;
constexpr double kPiRounded = 3.1416;
// Keeps the margin's division away from zero.
constexpr double kMarginGuard = 1e-05;

// Columns each of the kBands bands (and one more, as wide as the last) is
// stretched by, from the spine outward; *total is their sum.
std::vector<float> bandStretches(const EdgeProfiles &p, int w, int R, bool left, float *total)
{
    const std::vector<int> &top = p.top, &bottom = p.bottom;
    const int N = kBands;
    const int bw = w / N;
    std::vector<float> stretch;
    for (int k = 0; k < N; ++k) {
        int a, b;
        if (left) {
            a = w - 1 - (k + 1) * bw;
            b = w - 1 - k * bw;
        } else {
            a = k * bw;
            b = (k + 1) * bw;
        }
        a = std::min(std::max(a, 0), w - 1);
        b = std::min(std::max(b, 0), w - 1);
        const int lo = std::min(a, b), hi = std::max(a, b);
        cv::Point v = ImageToolkit::pointDelta(cv::Point(lo, top[lo]), cv::Point(hi, top[hi]));
        const float c = ImageToolkit::vectorCosine(v, cv::Point(kLevelArm, 0));
        const float angle = (float)(std::acos(std::fabs(c)) / kPiRounded * 180);
        float sum = 0;
        for (int j = lo; j < hi; ++j)
            sum += top[j] + std::abs((R - 1) - bottom[j]);
        const float margin = (float)(sum / ((hi - lo) * 2 + kMarginGuard));
        float s = (float)((margin * kStretchPerMarginRow + angle * kStretchPerDegree) * bw);
        s = std::min(s, kMaxStretch);
        s = std::max(s, 0.0f);
        stretch.push_back(s);
        *total += s;
    }
    stretch.push_back(stretch.back());
    return stretch;
}

// Canvas column each band starts at, past the stretch of the bands before
// it; a stretch that does not fit its band counts as none.
std::vector<float> bandOffsets(const std::vector<float> &stretch, int w, bool left)
{
    const int N = kBands;
    const int bw = w / N;
    std::vector<float> offset(N + 1, 0.0f);
    float Z = 0;
    for (int k = 0; k <= N; ++k) {
        if (left) {
            offset[k] = (float)(int)Z;
            int s = (int)stretch[k];
            const int a = std::max(0, w - (k + 1) * bw - 1);
            const int lo = std::max(0, a - s);
            int hi = w - k * bw - 1;
            if (hi < 0)
                hi = 1;
            if (s > hi - lo)
                s = 0;
            Z += s;
        } else {
            offset[k] = Z;
            float s = stretch[k];
            const int lo = std::min(k * bw, w - 2);
            const int hi = std::min((k + 1) * bw, w - 1);
            const int end = (int)std::min((float)hi + s, (float)(w - 1));
            if (s > end - lo - 1)
                s = 0;
            Z += s;
        }
    }
    return offset;
}

// Every band's source and canvas columns and the quads that map one onto
// the other; bands with an empty or out-of-range column span are left out.
std::vector<BandJob> layOutBands(const EdgeProfiles &p, const std::vector<float> &stretch,
                                 const std::vector<float> &offset, int w, int R, int Wc, bool left)
{
    const std::vector<int> &top = p.top, &bottom = p.bottom;
    const int N = kBands;
    const int bw = w / N;
    std::vector<BandJob> jobs;
    for (int k = 0; k <= N; ++k) {
        BandJob job;
        float tL, bL, tR, bR;
        if (left) {
            const int s = (int)stretch[k];
            const int x0 = std::max(0, w - bw * (k + 1));
            int x1 = w - bw * k;
            if (x1 < 0)
                x1 = 1;
            if (x0 >= x1 || x1 > w)
                continue;
            // The outermost band has no column before it: use its own first column.
            const int before = std::max(x0 - 1, 0);
            tL = (float)top[before];
            bL = (float)bottom[before];
            tR = (float)top[x1 - 1];
            bR = (float)bottom[x1 - 1];
            const int dx0 = std::max(0, Wc - (int)offset[k] - bw * (k + 1) - s);
            int dx1 = Wc - (int)offset[k] - bw * k;
            if (dx1 < 0)
                dx1 = 1;
            if (k == 0 && w > kLeftSideInset) {
                tR = (float)top[w - kLeftSideInset];
                bR = (float)bottom[w - kLeftSideInset];
            }
            job.src = cv::Rect(x0, 0, x1 - x0, R);
            job.dst = cv::Rect(dx0, 0, dx1 - dx0, R);
        } else {
            const float s = stretch[k];
            const int x0 = std::min(k * bw, w - 2);
            const int x1 = std::min((k + 1) * bw, w - 1);
            const int xe = (int)std::min((float)x1 + s, (float)(w - 1));
            if (x0 >= xe || x0 < 0)
                continue;
            tL = (float)top[x0];
            bL = (float)bottom[x0];
            tR = (float)top[x1];
            bR = (float)bottom[x1];
            int dx0 = (int)(k * bw + offset[k]);
            int dx1 = (int)std::min((k + 1) * bw + offset[k] + s, (float)(Wc - 1));
            if (s > (xe - x0) - 1) {
                dx0 = 0;
                dx1 = 1;
            }
            if (k == 0 && w > kRightSideInset) {
                tL = (float)top[kRightSideInset];
                bL = (float)bottom[kRightSideInset];
            }
            job.src = cv::Rect(x0, 0, xe - x0, R);
            job.dst = cv::Rect(dx0, 0, dx1 - dx0, R);
        }
        if (job.dst.width <= 0 || job.dst.x < 0 || job.dst.x + job.dst.width > Wc)
            continue;
        const float sw = left ? (float)(job.src.width - 1) : (float)(bw - 1);
        const float dw = (float)(job.dst.width - 1);
        job.srcQuad[0] = cv::Point2f(0, tL);
        job.srcQuad[1] = cv::Point2f(sw, tR);
        job.srcQuad[2] = cv::Point2f(0, bL);
        job.srcQuad[3] = cv::Point2f(sw, bR);
        job.dstQuad[0] = cv::Point2f(0, 0);
        job.dstQuad[1] = cv::Point2f(dw, 0);
        job.dstQuad[2] = cv::Point2f(0, (float)R);
        job.dstQuad[3] = cv::Point2f(dw, (float)R);
        job.out.create(R, job.dst.width, CV_8UC3);
        jobs.push_back(job);
    }
    return jobs;
}

// Each band warps into its own buffer; the buffers are then laid into the
// canvas in band order, so columns that two bands share always come from
// the later band whatever the number of threads. False when a band failed.
bool warpBands(const cv::Mat &half, std::vector<BandJob> &jobs, cv::Mat canvas)
{
    const int jobCount = (int)jobs.size();
    int failed = 0;
#pragma omp parallel for schedule(static) reduction(+ : failed)
    for (int j = 0; j < jobCount; ++j) {
        try {
            ImageToolkit::warpBlockPerspective(half(jobs[j].src), jobs[j].out, jobs[j].srcQuad,
                                               jobs[j].dstQuad);
        } catch (...) {
            ++failed;
        }
    }
    if (failed)
        return false;
    for (BandJob &job : jobs)
        job.out.copyTo(canvas(job.dst));
    return true;
}

// The canvas holds every band and its stretch, plus a few spare columns.
constexpr int kCanvasSpare = 3;

} // namespace

cv::Mat BookFlattener::warpCells(cv::Mat half, bool left, int trim)
{
    int w = half.cols;
    const int R = half.rows;
    if (w < 2 || R < 2)
        return cv::Mat();
    cv::Mat grey;
    cv::cvtColor(half, grey, cv::COLOR_BGR2GRAY);
    evenDeskRow(grey);

    EdgeProfiles profiles = traceProfiles(traceEdgeMask(grey));
    if (!mendGlitches(profiles, w))
        return cv::Mat();
    rankFilterProfile(profiles.top.data(), w, kRankWindow);
    rankFilterProfile(profiles.bottom.data(), w, kRankWindow);

    const bool trimmed = trim == 2 && trimHalf(*this, &half, profiles, &w, left);
    resampleProfile(profiles.top.data(), w);
    resampleProfile(profiles.bottom.data(), w);
    shapeSpineProfiles(profiles.top.data(), profiles.bottom.data(), w, left);

    float total = 0;
    const std::vector<float> stretch = bandStretches(profiles, w, R, left, &total);
    cv::Mat canvas(R, w + (int)total + kCanvasSpare, CV_8UC3, cv::Scalar::all(0));
    const int Wc = canvas.cols;
    if (canvas.cols / (float)w > kMaxWidening && R > kTallRows)
        return half;

    const std::vector<float> offset = bandOffsets(stretch, w, left);
    std::vector<BandJob> jobs = layOutBands(profiles, stretch, offset, w, R, Wc, left);
    if (!warpBands(half, jobs, canvas))
        return cv::Mat();

    cv::Mat result = cropToContent(canvas, kCropMargin, kSpineRows, left, trim, trimmed);
    enhancePage(result);
    return result;
}
