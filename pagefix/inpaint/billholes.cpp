#include "imageinpainter.h"

#include "imagetoolkit.h"
#include "outlinerepair.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Holes of one column lie within kGroupCols of each other's centre, and
// within kMeanKeyReach of the column's mean key.
constexpr int kGroupCols = 12;
constexpr float kMeanKeyReach = 6;

// The most common column of candidates: each unassigned candidate opens a
// group and pulls in every later one within kGroupCols of it.
std::vector<cv::Rect> largestColumnGroup(const std::vector<cv::Rect>& candidates)
{
    const size_t n = candidates.size();
    auto centreX = [](const cv::Rect& r) { return int(r.x + r.width * 0.5); };
    std::vector<int> group(n, -1);
    int groups = 0;
    for (size_t i = 0; i < n; ++i) {
        if (group[i] != -1)
            continue;
        group[i] = groups;
        for (size_t j = i + 1; j < n; ++j)
            if (std::abs(centreX(candidates[i]) - centreX(candidates[j])) < kGroupCols)
                group[j] = groups;
        ++groups;
    }
    std::vector<int> members(groups, 0);
    for (int g : group)
        ++members[g];
    const int best = int(std::max_element(members.begin(), members.end()) - members.begin());
    std::vector<cv::Rect> out;
    for (size_t i = 0; i < n; ++i)
        if (group[i] == best)
            out.push_back(candidates[i]);
    return out;
}

// Drops candidates whose column key lies kMeanKeyReach or more from the mean key.
std::vector<cv::Rect> nearMeanColumn(const std::vector<cv::Rect>& candidates)
{
    auto key = [](const cv::Rect& r) { return (r.x + r.width) / 2; };
    float mean = 0;
    for (const cv::Rect& r : candidates)
        mean += float(key(r));
    mean /= float(candidates.size());
    std::vector<cv::Rect> out;
    for (const cv::Rect& r : candidates)
        if (std::abs(float(key(r)) - mean) < kMeanKeyReach)
            out.push_back(r);
    return out;
}

// Bills are searched on a copy kWorkCols wide, median-filtered over
// kMedianAperture, with Canny edges at kEdgeLevel and a binarization over
// kBinarizeBlock pixels kBinarizeOffset below the local mean. Holes are
// looked for in a band of kHoleBandShare of the width at either side.
constexpr int kWorkCols = 800;
constexpr int kMedianAperture = 5;
constexpr int kEdgeLevel = 40;
constexpr int kBinarizeBlock = 11;
constexpr int kBinarizeOffset = 15;
constexpr double kHoleBandShare = 0.06875;

// A blob's rotated box of kLeastBlobArea or more counts; a hole is at most
// kMostHoleSide each way and kMostHoleRatio long against its width. A column
// of more than kLeastHoles holes is a punched bill.
constexpr int kLeastBlobArea = 70;
constexpr float kMostHoleRatio = 1.4f;
constexpr int kMostHoleSide = 18;
constexpr size_t kLeastHoles = 3;

// Round blobs of hole size are candidates; every blob is remembered for the
// holes that come out elongated.
void holeCandidates(const cv::Mat& band, std::vector<cv::Rect>* blobs, std::vector<cv::Rect>* candidates)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(band, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));
    for (const auto& c : contours) {
        const cv::RotatedRect box = cv::minAreaRect(c);
        const float w = box.size.width, h = box.size.height;
        if (int(w * h) < kLeastBlobArea)
            continue;
        const cv::Rect b = cv::boundingRect(c);
        blobs->push_back(b);
        const int longSide = int(std::max(w, h));
        const int shortSide = int(std::min(w, h));
        if (shortSide <= 0)
            continue; // a line, not a hole
        const float ratio = float(double(longSide) / shortSide);
        if (ratio <= kMostHoleRatio && longSide <= kMostHoleSide && shortSide <= kMostHoleSide)
            candidates->push_back(b);
    }
}

// Top to bottom, by exchange.
void sortByRow(std::vector<cv::Rect>& candidates)
{
    for (size_t i = 0; i < candidates.size(); ++i)
        for (size_t j = i + 1; j < candidates.size(); ++j)
            if (candidates[i].y > candidates[j].y)
                std::swap(candidates[i], candidates[j]);
}

// The gap between two holes leaves kGapMargin rows to each and must keep
// kLeastGapRows; its edge pixels are those above kGapEdgeLevel.
constexpr int kGapMargin = 2;
constexpr int kLeastGapRows = 3;
constexpr int kGapEdgeLevel = 100;
// More than any count of edge pixels, or rows, in a gap.
constexpr int kNoCount = 10000;

// The cleanest gap between two neighbouring holes (fewest edge pixels), in
// band coordinates. False when there is none, or a gap falls outside the band.
bool cleanestGap(const std::vector<cv::Rect>& candidates, const cv::Mat& edgeBand, cv::Rect* gap)
{
    int bestCount = kNoCount;
    for (size_t i = 0; i + 1 < candidates.size(); ++i) {
        const cv::Rect& a = candidates[i];
        const cv::Rect& b = candidates[i + 1];
        int left = std::min(a.x, b.x);
        int right = std::max(a.x + a.width, b.x + b.width);
        int top = a.y + a.height + kGapMargin;
        int bottom = b.y - kGapMargin;
        if (bottom - top < kLeastGapRows)
            continue;
        top = ImageInpainter::clampToRange(top, 0, edgeBand.rows);
        bottom = ImageInpainter::clampToRange(bottom, 0, edgeBand.rows);
        left = ImageInpainter::clampToRange(left, 0, edgeBand.cols);
        right = ImageInpainter::clampToRange(right, 0, edgeBand.cols);
        if (bottom <= top || right <= left)
            return false;
        const int count =
            cv::countNonZero(edgeBand(cv::Range(top, bottom), cv::Range(left, right)) > kGapEdgeLevel);
        if (count < bestCount) {
            bestCount = count;
            *gap = cv::Rect(left, top, right - left, bottom - top);
        }
    }
    return bestCount != kNoCount;
}

// The square of paper (as tall as the gap is wide) at the gap's middle in
// full resolution. False when it falls outside the picture.
bool paperSquare(const cv::Rect& gap, int bandStart, float scale, const cv::Mat& src, cv::Range* rows,
                 cv::Range* cols)
{
    const int left = int(float(gap.x + bandStart) / scale);
    const int right = int(float(gap.x + gap.width + bandStart) / scale);
    const int top = int(float(gap.y) / scale);
    const int bottom = int(float(gap.y + gap.height) / scale);
    const int w = right - left;
    const int cy = (top + bottom) / 2;
    const int r0 = ImageInpainter::clampToRange(cy - w / 2, 0, src.rows);
    const int r1 = ImageInpainter::clampToRange(cy + w / 2, 0, src.rows);
    const int c0 = ImageInpainter::clampToRange(left, 0, src.cols);
    const int c1 = ImageInpainter::clampToRange(right, 0, src.cols);
    if (r1 <= r0 || c1 <= c0)
        return false;
    *rows = cv::Range(r0, r1);
    *cols = cv::Range(c0, c1);
    return true;
}

// A gap kWideGap times the narrowest or more holds holes the size filter
// missed: blobs lying within kColumnReach columns of both its holes.
constexpr double kWideGap = 1.8;
constexpr int kColumnReach = 6;

// Holes the size filter missed: blobs in a wide gap of the column.
std::vector<cv::Rect> missedHoles(const std::vector<cv::Rect>& candidates, const std::vector<cv::Rect>& blobs)
{
    int minGap = kNoCount;
    for (size_t i = 0; i + 1 < candidates.size(); ++i)
        minGap = std::min(minGap, candidates[i + 1].y - candidates[i].y);
    std::vector<cv::Rect> missing;
    for (size_t i = 0; i + 1 < candidates.size(); ++i) {
        const cv::Rect& a = candidates[i];
        const cv::Rect& b = candidates[i + 1];
        if (b.y - a.y < kWideGap * minGap)
            continue;
        for (const cv::Rect& blob : blobs)
            if (a.y < blob.y && blob.y < b.y && std::abs(blob.x - b.x) < kColumnReach &&
                std::abs(blob.x - a.x) < kColumnReach)
                missing.push_back(blob);
    }
    return missing;
}

// The window filled around a hole reaches kHoleMargin full-resolution pixels
// past it, its top kHoleTopTrim less.
constexpr int kHoleMargin = 10;
constexpr int kHoleTopTrim = 4;

// The full-resolution window around a hole. False when it is empty.
bool holeWindow(const cv::Rect& hole, int bandStart, float scale, const cv::Mat& src, cv::Range* rows,
                cv::Range* cols)
{
    const int x0 =
        ImageInpainter::clampToRange(int(float(hole.x + bandStart) / scale - kHoleMargin), 0, src.cols);
    const int x1 = ImageInpainter::clampToRange(
        int(float(hole.x + bandStart + hole.width) / scale + kHoleMargin), 0, src.cols);
    const int y0 =
        ImageInpainter::clampToRange(int(float(hole.y) / scale - kHoleMargin + kHoleTopTrim), 0, src.rows);
    const int y1 =
        ImageInpainter::clampToRange(int(float(hole.y + hole.height) / scale + kHoleMargin), 0, src.rows);
    if (y1 <= y0 || x1 <= x0)
        return false;
    *rows = cv::Range(y0, y1);
    *cols = cv::Range(x0, x1);
    return true;
}

// The fill covers the circle kCircleInset inside the window and fades out
// to the corners. The ring outside it, where within kRingSpread of the
// paper's mean grey, sets the fill's gain when it has more than
// kLeastRingPixels and the paper at least kLeastPaperMean.
constexpr int kCircleInset = 2;
constexpr int kRingSpread = 35;
constexpr int kLeastRingPixels = 100;
constexpr float kLeastPaperMean = 1.0f;

// Paints the paper over the hole's window, its ring marked in greyWindow.
void fillHole(cv::Mat window, cv::Mat greyWindow, const cv::Mat& patch, float paperMean)
{
    cv::Mat paper;
    cv::resize(patch, paper, window.size(), 0, 0, cv::INTER_LINEAR);

    const int a = window.cols / 2, b = window.rows / 2;
    const int radius = std::min(a, b) - kCircleInset;
    const int corner = int(std::sqrt(double(a * a + b * b)));
    const float ramp = float(corner - radius);
    auto beyondCircle = [a, b, radius](int row, int col) {
        const float dx = float(std::abs(col - a)), dy = float(std::abs(row - b));
        return std::sqrt(dx * dx + dy * dy) - float(radius);
    };

    // The ring of paper around the hole sets how bright the fill is.
    double sum = 0;
    int count = 0;
    for (int row = 0; row < window.rows; ++row)
        for (int col = 0; col < window.cols; ++col) {
            uchar& g = greyWindow.at<uchar>(row, col);
            if (beyondCircle(row, col) > 0 && int(std::abs(g - paperMean)) < kRingSpread) {
                sum += g;
                ++count;
                g = 0; // overlapping windows do not count it again
            }
        }
    float gain = 1.0f;
    // A patch of (almost) no light gives no usable ratio.
    if (count > kLeastRingPixels && paperMean >= kLeastPaperMean)
        gain = float(sum / count / paperMean);

    for (int row = 0; row < window.rows; ++row) {
        cv::Vec3b* out = window.ptr<cv::Vec3b>(row);
        const cv::Vec3b* fill = paper.ptr<cv::Vec3b>(row);
        for (int col = 0; col < window.cols; ++col) {
            const float e = beyondCircle(row, col);
            const float t = e <= 0 ? 0.0f : std::min(e / ramp, 1.0f);
            for (int ch = 0; ch < 3; ++ch) {
                const float v =
                    e <= 0 ? fill[col][ch] * gain : fill[col][ch] * (1 - t) * gain + out[col][ch] * t;
                out[col][ch] = uchar(std::min(std::max(v, 0.0f), 255.0f));
            }
        }
    }
}

} // namespace

int ImageInpainter::clampToRange(int v, int lo, int hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

cv::Mat ImageInpainter::billHoleFill(cv::Mat src)
{
    const float s = static_cast<float>(kWorkCols) / float(src.cols);
    cv::Mat working = outlinerepair::workingCopy(src, s);

    cv::Mat grey;
    cv::cvtColor(working, grey, cv::COLOR_BGR2GRAY);
    cv::medianBlur(grey, grey, kMedianAperture);
    const cv::Mat edges = ImageToolkit::cannyEdges(working, kEdgeLevel);
    ImageToolkit::adaptiveBinarize(grey, grey, 0, kBinarizeBlock, kBinarizeOffset);

    cv::Mat fullGrey;
    cv::cvtColor(src, fullGrey, cv::COLOR_BGR2GRAY);

    const int band = int(kWorkCols * kHoleBandShare);
    findBillHoles(src, fullGrey, grey, edges, 0, band, s);
    findBillHoles(src, fullGrey, grey, edges, kWorkCols - band, working.cols, s);
    return billHoleInpaint(src);
}

void ImageInpainter::findBillHoles(cv::Mat src, cv::Mat fullGrey, cv::Mat threshold, cv::Mat edges,
                                   int bandStart, int bandEnd, float scale)
{
    if (bandEnd <= bandStart)
        return;
    std::vector<cv::Rect> blobs, candidates;
    holeCandidates(threshold.colRange(bandStart, bandEnd).clone(), &blobs, &candidates);
    if (candidates.size() <= kLeastHoles)
        return;
    candidates = nearMeanColumn(largestColumnGroup(candidates));
    if (candidates.size() <= kLeastHoles)
        return;
    sortByRow(candidates);

    // The cleanest gap between two holes gives the paper to fill them with.
    cv::Rect gap;
    if (!cleanestGap(candidates, edges.colRange(bandStart, bandEnd), &gap))
        return;
    cv::Range rows, cols;
    if (!paperSquare(gap, bandStart, scale, src, &rows, &cols))
        return;
    const cv::Mat patch = src(rows, cols);
    const cv::Mat greyPatch = fullGrey(rows, cols);
    if (patch.empty() || greyPatch.empty())
        return;
    const float paperMean = float(cv::mean(greyPatch)[0]);

    const std::vector<cv::Rect> missing = missedHoles(candidates, blobs);
    candidates.insert(candidates.end(), missing.begin(), missing.end());
    for (const cv::Rect& hole : candidates) {
        cv::Range holeRows, holeCols;
        if (!holeWindow(hole, bandStart, scale, src, &holeRows, &holeCols))
            return;
        fillHole(src(holeRows, holeCols), fullGrey(holeRows, holeCols), patch, paperMean);
    }
}
