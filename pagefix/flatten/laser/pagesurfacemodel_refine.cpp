// The refinement's measurements on the photo and the page mask: the tilt of
// the text rows near the principal row, and the page edges.
#include "pagesurfacemodel.h"
#include "surfacegrid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Half height of the band searched for the dominant text row.
const int kBand = 60;
const float kMaxSlope = 0.019f;
// How far from the expected edge the page edge search looks.
const int kEdgeSearch = 150;
// An edge this close to where the turned picture ends is that end.
const int kPictureEnd = 4;
// A page edge has paper on its inner side and desk on its outer: the
// photo's grey this many rows (of the mask) inside it stands above the grey
// as far outside by more than kPaperOverDesk. A desk lit a little above the
// page mask's level, where it touches the page, is no edge of it.
const int kEdgeStep = 3;
const float kPaperOverDesk = 40;

struct Run
{
    int start, end; // rows, end excluded
    int centre() const { return (start + end) / 2; }
    int length() const { return end - start; }
};

// Runs of rows holding dark pixels in one third of the band.
std::vector<Run> darkRuns(const cv::Mat &third)
{
    std::vector<int> counts;
    ImageToolkit::rowProjection(third, counts, 255);
    std::vector<Run> runs;
    int start = -1;
    for (int r = 0; r < int(counts.size()); ++r) {
        const bool dark = counts[size_t(r)] >= 5;
        if (dark && start < 0) {
            start = r;
        } else if (!dark && start >= 0) {
            if (start != 0 && r - start >= 5)
                runs.push_back({start, r});
            start = -1;
        }
    }
    return runs;
}

// How far each point of a grid row lies from the page edge found in its
// column. A column where no edge was found (-1) says nothing of it: it takes
// the distance of the nearest column that has one.
void edgeDistances(const std::vector<cv::Point3f> &row, const std::vector<int> &edge, float *dev)
{
    std::vector<int> found;
    for (size_t j = 0; j < edge.size(); ++j)
        if (edge[j] >= 0)
            found.push_back(int(j));
    size_t k = 0;
    for (int j = 0; j < int(edge.size()); ++j) {
        if (found.empty()) {
            dev[j] = 0;
            continue;
        }
        while (k + 1 < found.size() && std::abs(found[k + 1] - j) <= std::abs(found[k] - j))
            ++k;
        const size_t at = size_t(found[k]);
        dev[j] = row[at].y - float(edge[at]);
    }
}

} // namespace

void PageSurfaceModel::reprojectSourceRows(cv::Mat photo, cv::Mat mask, const FoldGeometry & /*fold*/,
                                           SurfaceGrid *surface, bool *flags, bool left)
{
    PointGrid &s = left ? surface->leftGrid : surface->rightGrid;
    const PointGrid &t = left ? surface->leftTarget : surface->rightTarget;
    const std::vector<float> &depth = left ? surface->leftDepth : surface->rightDepth;
    // The principal row of the calibration set, at the mask's size.
    const float yc = float(mask.rows * cy / workHeight);
    const float half = float(photo.rows) / float(mask.rows) * 0.5f;

    const std::vector<cv::Point3f> &first = s[0];
    const float slope =
        measureBandSlope(photo, half * yc, int(first.front().x * half), int(first.back().x * half));
    if (slope == 0)
        flags[left ? 0 : 1] = false;

    const int length = int(s[0].size());
    for (size_t r = 0; r < s.size(); ++r) {
        const float h = yc - t[r][0].y;
        for (int j = 0; j < length; ++j) {
            float v = float(h * deskDepth / depth[size_t(j)]);
            v = left ? float(length - j) * slope + v : v - float(j) * slope;
            s[r][size_t(j)].y = yc - v;
        }
    }
}

float PageSurfaceModel::measureBandSlope(cv::Mat photo, float yc, int x0, int x1)
{
    // The band is a search window of the half-size photo, clipped to it.
    // Only the band and a margin wider than the threshold's block are
    // worked out: the same pixels as from the whole half-size photo.
    const cv::Size half(photo.cols / 2, photo.rows / 2);
    const cv::Range rows(std::max(int(yc - kBand), 0), std::min(int(yc + kBand), half.height));
    const cv::Range cols(std::max(x0, 0), std::min(x1, half.width));
    if (rows.size() < 2 || cols.size() < 3)
        return 0;
    const int margin = 8;
    const cv::Range rowsAround(std::max(rows.start - margin, 0), std::min(rows.end + margin, half.height));
    const cv::Range colsAround(std::max(cols.start - margin, 0), std::min(cols.end + margin, half.width));
    cv::Mat grey;
    cv::cvtColor(photo(cv::Range(2 * rowsAround.start, 2 * rowsAround.end),
                       cv::Range(2 * colsAround.start, 2 * colsAround.end)),
                 grey, cv::COLOR_BGR2GRAY);
    cv::resize(grey, grey, cv::Size(colsAround.size(), rowsAround.size()), 0, 0, cv::INTER_LINEAR);
    ImageToolkit::adaptiveBinarize(grey, grey, 0, 11, 15);
    const cv::Mat band = grey(cv::Range(rows.start - rowsAround.start, rows.end - rowsAround.start),
                              cv::Range(cols.start - colsAround.start, cols.end - colsAround.start));
    const int w3 = band.cols / 3;

    std::vector<Run> runs[3];
    for (int p = 0; p < 3; ++p)
        runs[p] = darkRuns(band(cv::Range::all(), cv::Range(p * w3, (p + 1) * w3)));

    // Chains of runs at about the same row through the thirds.
    struct Chain
    {
        std::vector<std::pair<int, Run>> runs; // third, run
    };
    std::vector<Chain> chains;
    std::vector<std::vector<bool>> used(3);
    for (int p = 0; p < 3; ++p)
        used[size_t(p)].assign(runs[p].size(), false);
    for (int p = 0; p < 3; ++p)
        for (size_t i = 0; i < runs[p].size(); ++i) {
            if (used[size_t(p)][i])
                continue;
            used[size_t(p)][i] = true;
            Chain chain;
            chain.runs.push_back({p, runs[p][i]});
            Run current = runs[p][i];
            for (int q = p + 1; q < 3; ++q) {
                bool found = false;
                for (size_t k = 0; k < runs[q].size(); ++k) {
                    const Run &r = runs[q][k];
                    if (std::abs(r.centre() - current.centre()) < 8 &&
                        std::abs(r.length() - current.length()) < 10) {
                        chain.runs.push_back({q, r});
                        used[size_t(q)][k] = true;
                        current = r;
                        found = true;
                        break;
                    }
                }
                if (!found)
                    break;
            }
            chains.push_back(chain);
        }
    if (chains.empty())
        return 0;
    const Chain *best = &chains[0];
    for (const Chain &c : chains) {
        if (c.runs.size() > best->runs.size() ||
            (c.runs.size() == best->runs.size() &&
             std::abs(c.runs[0].second.centre() - kBand) < std::abs(best->runs[0].second.centre() - kBand)))
            best = &c;
    }

    cv::Mat picked = cv::Mat::zeros(band.size(), CV_8UC1);
    for (const auto &entry : best->runs) {
        const cv::Range r(std::max(entry.second.start - 2, 0), std::min(entry.second.end + 2, band.rows));
        const cv::Range c(entry.first * w3, (entry.first + 1) * w3);
        band(r, c).copyTo(picked(r, c));
    }
    cv::dilate(picked, picked, cv::Mat());

    std::vector<int> top(size_t(picked.cols), -1), bottom(size_t(picked.cols), -1);
    for (int x = 0; x < picked.cols; ++x) {
        for (int y = 0; y < picked.rows; ++y)
            if (picked.at<uchar>(y, x) == 255) {
                top[size_t(x)] = y;
                break;
            }
        for (int y = picked.rows - 1; y >= 1; --y)
            if (picked.at<uchar>(y, x) == 255) {
                bottom[size_t(x)] = y;
                break;
            }
        if (top[size_t(x)] < 0 || bottom[size_t(x)] < 0 || bottom[size_t(x)] - top[size_t(x)] < 7)
            top[size_t(x)] = bottom[size_t(x)] = -1;
    }
    auto hasSpan = [&](int x) { return top[size_t(x)] >= 0; };

    std::vector<int> heights;
    std::vector<cv::Point2f> centres;
    for (int c = 20; c < picked.cols - 20;) {
        if (!hasSpan(c - 20) || !hasSpan(c + 20)) {
            ++c;
            continue;
        }
        int minTop = INT_MAX, maxBottom = INT_MIN;
        for (int x = c - 20; x < c + 20; ++x)
            if (hasSpan(x)) {
                minTop = std::min(minTop, top[size_t(x)]);
                maxBottom = std::max(maxBottom, bottom[size_t(x)]);
            }
        heights.push_back(maxBottom - minTop);
        centres.emplace_back(float(c), float((minTop + maxBottom) / 2.0));
        c += 11;
    }
    if (heights.empty())
        return 0;
    double meanHeight = 0;
    for (int h : heights)
        meanHeight += h;
    meanHeight /= double(heights.size());
    std::vector<cv::Point2f> kept;
    for (size_t i = 0; i < heights.size(); ++i)
        if (std::abs(heights[i] - meanHeight) < 2.0)
            kept.push_back(centres[i]);

    float slope = 0;
    if (kept.size() > 2 && kept.back().x - kept.front().x > 250)
        slope = (kept.back().y - kept.front().y) / (kept.back().x - kept.front().x);
    if (std::fabs(slope) > kMaxSlope)
        slope = slope > 0 ? kMaxSlope : -kMaxSlope;
    return slope;
}

void PageSurfaceModel::snapToPageEdges(cv::Mat photo, cv::Mat mask, cv::RotatedRect pageRect, cv::Point2f p1,
                                       const FoldGeometry &fold, SurfaceGrid *surface, const bool *flags)
{
    const int h = -pageRect.angle > 45 ? int(pageRect.size.width) : int(pageRect.size.height);
    const cv::Point2f centre(float(fold.foldPoint.x), float(fold.foldPoint.y));
    cv::Mat left = ImageToolkit::turnImageCopy(mask, fold.spineAngle + fold.leftEdgeTilt, centre.x, centre.y,
                                               pixelAspect());
    cv::Mat turned = ImageToolkit::turnImageCopy(mask, fold.spineAngle + fold.rightEdgeTilt, centre.x,
                                                 centre.y, pixelAspect());
    const int split = std::min(std::max(fold.foldPoint.x, 0), turned.cols);
    left.colRange(0, split).copyTo(turned.colRange(0, split));
    cv::erode(turned, turned, cv::Mat());
    cv::dilate(turned, turned, cv::Mat());
    // Where the picture itself lies in the turned mask, each side turned as
    // its half: a page running past the top or the bottom of the photo has
    // its edge beyond it.
    cv::Mat inside(mask.size(), CV_8UC1, cv::Scalar(0));
    for (bool isLeft : {false, true}) {
        const float turn = float(
            -ImageToolkit::degToRad(fold.spineAngle + (isLeft ? fold.leftEdgeTilt : fold.rightEdgeTilt)));
        const float right = float(mask.cols - 1), bottom = float(mask.rows - 1);
        cv::Point corners[4];
        const cv::Point2f picture[4] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
        for (int k = 0; k < 4; ++k)
            corners[k] = ImageToolkit::turnPoint(picture[k], centre, turn, pixelAspect());
        cv::Mat side = isLeft ? inside.colRange(0, split) : inside;
        if (isLeft)
            side.setTo(0);
        cv::fillConvexPoly(side, corners, 4, cv::Scalar(255));
    }

    const cv::Point2f c = ImageToolkit::turnPoint(
        pageRect.center, p1, float(-ImageToolkit::degToRad(fold.spineAngle)), pixelAspect());
    const cv::Point band(int(c.y - float(h / 2) - 30), int(c.y + float(h / 2) + 30));
    for (bool isLeft : {true, false}) {
        if (flags[isLeft ? 0 : 1])
            continue;
        const size_t n = (isLeft ? surface->leftGrid : surface->rightGrid)[0].size();
        std::vector<float> devTop(n), devBottom(n);
        if (findPageEdges(photo, turned, inside, band, devTop.data(), devBottom.data(), surface, isLeft))
            correctEdgeRows(surface, devBottom.data(), devTop.data(), isLeft);
    }
}

bool PageSurfaceModel::findPageEdges(cv::Mat photo, cv::Mat mask, const cv::Mat &inside, cv::Point rows,
                                     float *devTop, float *devBottom, SurfaceGrid *surface, bool left)
{
    const PointGrid &s = left ? surface->leftGrid : surface->rightGrid;
    const std::vector<cv::Point3f> &first = s.front(), &last = s.back();
    const int n = int(first.size());
    const int y0 = std::max(rows.x, 0), y1 = std::min(rows.y, mask.rows - 1);
    auto column = [&](float x) { return std::min(std::max(int(x), 0), mask.cols - 1); };
    // The photo is the mask's picture at its own size.
    const float scale = float(photo.rows) / float(mask.rows);
    auto grey = [&](int x, int y) {
        const int px = std::min(std::max(int(float(x) * scale), 0), photo.cols - 1);
        const int py = std::min(std::max(int(float(y) * scale), 0), photo.rows - 1);
        const cv::Vec3b &v = photo.at<cv::Vec3b>(py, px);
        return 0.114f * float(v[0]) + 0.587f * float(v[1]) + 0.299f * float(v[2]);
    };
    // inward: +1 where the page lies below the edge (its top), -1 above it.
    auto paperMeetsDesk = [&](int x, int y, int inward) {
        return grey(x, y + inward * kEdgeStep) - grey(x, y - inward * kEdgeStep) > kPaperOverDesk;
    };

    std::vector<int> top(size_t(n), -1), bottom(size_t(n), -1);
    for (int j = 0; j < n; ++j) {
        const int xt = column(last[size_t(j)].x), xb = column(first[size_t(j)].x);
        for (int y = y0; y < std::min(y0 + kEdgeSearch, mask.rows); ++y)
            if (mask.at<uchar>(y, xt) > 0) {
                top[size_t(j)] =
                    y >= kPictureEnd && inside.at<uchar>(y - kPictureEnd, xt) > 0 && paperMeetsDesk(xt, y, 1)
                        ? y
                        : -1;
                break;
            }
        for (int y = y1; y > y1 - kEdgeSearch && y >= 0; --y)
            if (mask.at<uchar>(y, xb) > 0) {
                bottom[size_t(j)] = y + kPictureEnd < mask.rows &&
                                            inside.at<uchar>(y + kPictureEnd, xb) > 0 &&
                                            paperMeetsDesk(xb, y, -1)
                                        ? y
                                        : -1;
                break;
            }
    }
    ImageToolkit::medianFilter1D(top.data(), n, 17);
    ImageToolkit::medianFilter1D(bottom.data(), n, 17);

    auto reliable = [&](const std::vector<int> &v) {
        int bad = 0;
        for (int k = 0; k <= n / 3 - 2; ++k)
            if (std::abs(v[size_t(3 * k)] - v[size_t(3 * k + 3)]) > 5 || v[size_t(3 * k)] < 0)
                ++bad;
        return bad < 3;
    };
    edgeDistances(last, top, devTop);
    edgeDistances(first, bottom, devBottom);
    float meanTop = 0, meanBottom = 0;
    for (int j = 0; j < n; ++j) {
        meanTop += devTop[j];
        meanBottom += devBottom[j];
    }
    meanTop /= float(std::max(n, 1));
    meanBottom /= float(std::max(n, 1));
    const bool topOk = reliable(top), bottomOk = reliable(bottom);
    if (topOk)
        (left ? surface->leftTopShift : surface->rightTopShift) = meanTop;
    if (bottomOk)
        (left ? surface->leftBottomShift : surface->rightBottomShift) = meanBottom;
    if (!topOk || !bottomOk)
        return false;
    for (int j = 0; j < n; ++j) {
        devTop[j] -= meanTop;
        devBottom[j] -= meanBottom;
    }
    return true;
}

void PageSurfaceModel::correctEdgeRows(SurfaceGrid *surface, float *devBottom, float *devTop, bool left)
{
    PointGrid &s = left ? surface->leftGrid : surface->rightGrid;
    const int n = int(s.front().size());
    for (float *dev : {devBottom, devTop}) {
        ImageToolkit::gaussianSmooth1D(dev, n, 5);
        ImageToolkit::gaussianSmooth1D(dev, n, 25);
    }
    for (int j = 0; j < n; ++j) {
        s.front()[size_t(j)].y -= devBottom[j];
        s.back()[size_t(j)].y -= devTop[j];
    }
}
