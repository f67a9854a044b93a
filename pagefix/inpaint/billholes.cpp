#include "imageinpainter.h"

#include "imagetoolkit.h"
#include "outlinerepair.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The most common column of candidates: each unassigned candidate opens a
// group and pulls in every later one within 12 columns of it.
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
            if (std::abs(centreX(candidates[i]) - centreX(candidates[j])) < 12)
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

// Drops candidates whose column key lies 6 or more from the mean key.
std::vector<cv::Rect> nearMeanColumn(const std::vector<cv::Rect>& candidates)
{
    auto key = [](const cv::Rect& r) { return (r.x + r.width) / 2; };
    float mean = 0;
    for (const cv::Rect& r : candidates)
        mean += float(key(r));
    mean /= float(candidates.size());
    std::vector<cv::Rect> out;
    for (const cv::Rect& r : candidates)
        if (std::abs(float(key(r)) - mean) < 6)
            out.push_back(r);
    return out;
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
    const float s = 800.0f / float(src.cols);
    cv::Mat working = outlinerepair::workingCopy(src, s);

    cv::Mat grey;
    cv::cvtColor(working, grey, cv::COLOR_BGR2GRAY);
    cv::medianBlur(grey, grey, 5);
    const cv::Mat edges = ImageToolkit::cannyEdges(working, 40);
    ImageToolkit::adaptiveBinarize(grey, grey, 0, 11, 15);

    cv::Mat fullGrey;
    cv::cvtColor(src, fullGrey, cv::COLOR_BGR2GRAY);

    const int band = int(800 * 0.06875);
    findBillHoles(src, fullGrey, grey, edges, 0, band, s);
    findBillHoles(src, fullGrey, grey, edges, 800 - band, working.cols, s);
    return billHoleInpaint(src);
}

void ImageInpainter::findBillHoles(cv::Mat src, cv::Mat fullGrey, cv::Mat threshold,
                                   cv::Mat edges, int bandStart, int bandEnd, float scale)
{
    if (bandEnd <= bandStart)
        return;
    const cv::Mat band = threshold.colRange(bandStart, bandEnd).clone();
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(band, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));

    // Round blobs of hole size are candidates; every blob is remembered for
    // the holes that come out elongated.
    std::vector<cv::Rect> blobs, candidates;
    for (const auto& c : contours) {
        const cv::RotatedRect box = cv::minAreaRect(c);
        const float w = box.size.width, h = box.size.height;
        if (int(w * h) < 70)
            continue;
        const cv::Rect b = cv::boundingRect(c);
        blobs.push_back(b);
        const int longSide = int(std::max(w, h));
        const int shortSide = int(std::min(w, h));
        if (shortSide <= 0)
            continue; // a line, not a hole
        const float ratio = float(double(longSide) / shortSide);
        if (ratio <= 1.4f && longSide <= 18 && shortSide <= 18)
            candidates.push_back(b);
    }
    if (candidates.size() <= 3)
        return;
    candidates = nearMeanColumn(largestColumnGroup(candidates));
    if (candidates.size() <= 3)
        return;
    for (size_t i = 0; i < candidates.size(); ++i)
        for (size_t j = i + 1; j < candidates.size(); ++j)
            if (candidates[i].y > candidates[j].y)
                std::swap(candidates[i], candidates[j]);

    // The cleanest gap between two holes gives the paper to fill them with.
    const cv::Mat edgeBand = edges.colRange(bandStart, bandEnd);
    int bestCount = 10000;
    cv::Rect gap;
    for (size_t i = 0; i + 1 < candidates.size(); ++i) {
        const cv::Rect& a = candidates[i];
        const cv::Rect& b = candidates[i + 1];
        int left = std::min(a.x, b.x);
        int right = std::max(a.x + a.width, b.x + b.width);
        int top = a.y + a.height + 2;
        int bottom = b.y - 2;
        if (bottom - top < 3)
            continue;
        top = clampToRange(top, 0, edgeBand.rows);
        bottom = clampToRange(bottom, 0, edgeBand.rows);
        left = clampToRange(left, 0, edgeBand.cols);
        right = clampToRange(right, 0, edgeBand.cols);
        if (bottom <= top || right <= left)
            return;
        const int count = cv::countNonZero(edgeBand(cv::Range(top, bottom), cv::Range(left, right)) > 100);
        if (count < bestCount) {
            bestCount = count;
            gap = cv::Rect(left, top, right - left, bottom - top);
        }
    }
    if (bestCount == 10000)
        return;

    const int left = int(float(gap.x + bandStart) / scale);
    const int right = int(float(gap.x + gap.width + bandStart) / scale);
    const int top = int(float(gap.y) / scale);
    const int bottom = int(float(gap.y + gap.height) / scale);
    const int w = right - left;
    const int cy = (top + bottom) / 2;
    const int r0 = clampToRange(cy - w / 2, 0, src.rows);
    const int r1 = clampToRange(cy + w / 2, 0, src.rows);
    const int c0 = clampToRange(left, 0, src.cols);
    const int c1 = clampToRange(right, 0, src.cols);
    if (r1 <= r0 || c1 <= c0)
        return;
    const cv::Mat patch = src(cv::Range(r0, r1), cv::Range(c0, c1));
    const cv::Mat greyPatch = fullGrey(cv::Range(r0, r1), cv::Range(c0, c1));
    if (patch.empty() || greyPatch.empty())
        return;
    const float paperMean = float(cv::mean(greyPatch)[0]);

    // Holes the size filter missed: blobs in a wide gap of the column.
    int minGap = 10000;
    for (size_t i = 0; i + 1 < candidates.size(); ++i)
        minGap = std::min(minGap, candidates[i + 1].y - candidates[i].y);
    std::vector<cv::Rect> missing;
    for (size_t i = 0; i + 1 < candidates.size(); ++i) {
        const cv::Rect& a = candidates[i];
        const cv::Rect& b = candidates[i + 1];
        if (b.y - a.y < 1.8 * minGap)
            continue;
        for (const cv::Rect& blob : blobs)
            if (a.y < blob.y && blob.y < b.y && std::abs(blob.x - b.x) < 6 && std::abs(blob.x - a.x) < 6)
                missing.push_back(blob);
    }
    candidates.insert(candidates.end(), missing.begin(), missing.end());

    for (const cv::Rect& hole : candidates) {
        const int x0 = clampToRange(int(float(hole.x + bandStart) / scale - 10), 0, src.cols);
        const int x1 = clampToRange(int(float(hole.x + bandStart + hole.width) / scale + 10), 0, src.cols);
        const int y0 = clampToRange(int(float(hole.y) / scale - 10 + 4), 0, src.rows);
        const int y1 = clampToRange(int(float(hole.y + hole.height) / scale + 10), 0, src.rows);
        if (y1 <= y0 || x1 <= x0)
            return;
        cv::Mat window = src(cv::Range(y0, y1), cv::Range(x0, x1));
        cv::Mat greyWindow = fullGrey(cv::Range(y0, y1), cv::Range(x0, x1));
        cv::Mat paper;
        cv::resize(patch, paper, window.size(), 0, 0, cv::INTER_LINEAR);

        const int a = window.cols / 2, b = window.rows / 2;
        const int radius = std::min(a, b) - 2;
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
                if (beyondCircle(row, col) > 0 && int(std::abs(g - paperMean)) < 35) {
                    sum += g;
                    ++count;
                    g = 0; // overlapping windows do not count it again
                }
            }
        float gain = 1.0f;
        // A patch of (almost) no light gives no usable ratio.
        if (count > 100 && paperMean >= 1.0f)
            gain = float(sum / count / paperMean);

        for (int row = 0; row < window.rows; ++row) {
            cv::Vec3b* out = window.ptr<cv::Vec3b>(row);
            const cv::Vec3b* fill = paper.ptr<cv::Vec3b>(row);
            for (int col = 0; col < window.cols; ++col) {
                const float e = beyondCircle(row, col);
                const float t = e <= 0 ? 0.0f : std::min(e / ramp, 1.0f);
                for (int ch = 0; ch < 3; ++ch) {
                    const float v = e <= 0 ? fill[col][ch] * gain
                                           : fill[col][ch] * (1 - t) * gain + out[col][ch] * t;
                    out[col][ch] = uchar(std::min(std::max(v, 0.0f), 255.0f));
                }
            }
        }
    }
}
