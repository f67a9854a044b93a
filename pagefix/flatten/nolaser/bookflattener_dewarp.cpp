// Dewarp of the page crop: the edge profiles of the crop, their repair, the
// spine and the two page halves.
#include "bookflattener.h"

#include "imagetoolkit.h"
#include "pagejoining.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Reads the upper and lower page edges of the crop as one row per column and flattens the spread
// by them. dewarp scans a mask into the two profiles and has repairEdgeProfile replace stretches
// that jump away from the rest, before means and fold are computed from them. Edges close to the
// crop border mean flat pages, which are copied out directly. Otherwise flattenSpread turns
// source, cuts it at the fold and warps both halves; it needs cropBox and source set for this run.
struct ProfileSegment
{
    int start;
    // Inclusive: a segment from 250 to 400 has length 150 and covers 151 columns.
    int end;
    int length;
    bool keep;
};

// How far the page edge dips towards the fold at column tip: the tip row
// against the mean of the profile K to K/2 columns either side (top edge:
// the tip lies lower; bottom edge: higher). 0 when the sides do not fit.
double foldDepth(const std::vector<int> &profile, int tip, bool isTop)
{
    const int count = (int)profile.size();
    // With 4000 columns k is 100, so the sides are sampled 50 to 100 columns from the tip, outside
    // the dip itself. A tip of 0 from a failed search does not pass the next test.
    const int k = std::max(20, count / 40);
    if (tip - k < 0 || tip + k >= count)
        return 0;
    double sum = 0;
    int n = 0;
    for (int d = k / 2; d <= k; ++d) {
        sum += profile[tip - d] + profile[tip + d];
        n += 2;
    }
    const double side = sum / n;
    return isTop ? profile[tip] - side : side - profile[tip];
}

void deepCopyTo(const cv::Mat &image, cv::Mat *out)
{
    out->create(image.size(), CV_8UC3);
    image.copyTo(*out);
}

} // namespace

// Works in a window around the middle, columns 250 to 749 for 1000 columns at 0.25. It splits the
// window at jumps, judges the pieces against the longest one and refills the rejected ones.
// Nothing is written before the -2 marks, so the returns above them leave the profile as it was.
void BookFlattener::repairEdgeProfile(int *values, int n, float f)
{
    const int mid = n / 2;
    const int lo = (int)(mid - n * f), hi = (int)(mid + n * f);
    const int L = hi - lo;
    if (lo < 0 || hi >= n || L <= 0)
        return;
    std::vector<char> jump(n, 0);
    int jumps = 0;
    for (int j = lo; j < hi; ++j)
        if (std::abs(values[j] - values[j + 1]) > 18) {
            jump[j] = 1;
            ++jumps;
        }
    // The forced jump closes the last segment and is not counted: a single jump at 400 gives two
    // segments, 250 to 400 and 401 to 749.
    jump[hi - 1] = 1;
    if (jumps == 0 || jumps > 40)
        return;

    std::vector<ProfileSegment> segs;
    bool waiting = true;
    int start = lo;
    for (int j = lo; j < hi; ++j) {
        if (!jump[j]) {
            if (waiting) {
                start = j;
                waiting = false;
            }
        } else if (!waiting) {
            segs.push_back({start, j, j - start, true});
            waiting = true;
        } else if (j != lo && jump[j - 1]) {
            segs.push_back({j, j, 0, true});
        }
    }
    if (segs.empty())
        return;
    const int nseg = (int)segs.size();
    // The first and last pieces are cut off by the window, so their length does not count against
    // them.
    for (int i = 0; i < nseg; ++i)
        if (segs[i].length < 50 && i != 0 && i != jumps)
            segs[i].keep = false;
    int longest = 0;
    for (int i = 1; i < nseg; ++i)
        if (segs[i].length > segs[longest].length)
            longest = i;

    // Kept pieces stay in one group while the step to the next piece is at most 25 rows. The last
    // piece is added after the loop, having no next one to compare with.
    std::vector<std::vector<int>> groups;
    std::vector<int> group;
    for (int i = 0; i < nseg && i < jumps; ++i) {
        if (!segs[i].keep)
            continue;
        group.push_back(i);
        if (i + 1 < nseg && std::abs(values[segs[i].end] - values[segs[i + 1].start]) > 25) {
            groups.push_back(group);
            group.clear();
        }
    }
    if (jumps < nseg)
        group.push_back(jumps);
    if (!group.empty())
        groups.push_back(group);

    const ProfileSegment &B = segs[longest];
    for (const std::vector<int> &g : groups) {
        const int first = g.front(), last = g.back();
        if (longest >= first && longest <= last)
            continue;
        // Measured between the ends that face each other; a group more than 200 rows away from the
        // longest piece is dropped.
        int d;
        if (longest < first)
            d = std::abs(values[B.end] - values[segs[first].start]);
        else
            d = std::abs(values[B.start] - values[segs[last].end]);
        if (d > 200)
            for (int i : g)
                segs[i].keep = false;
    }
    // In a window of 500 columns the kept pieces must add up to 200, or too little is left to
    // repair from.
    int covered = 0;
    for (const ProfileSegment &s : segs)
        if (s.keep)
            covered += s.length;
    if (covered < 0.4 * L)
        return;

    for (const ProfileSegment &s : segs)
        if (!s.keep && s.length >= 0)
            for (int j = s.start; j <= s.end; ++j)
                values[j] = -2;

    // A hole takes the first row above 0 to its right: with 401 to 420 marked and 52 at column
    // 421, all twenty become 52.
    int runStart = -1;
    for (int j = lo; j < hi; ++j) {
        if (runStart < 0) {
            if (values[j] == -2)
                runStart = j;
        } else if (values[j] > 0) {
            for (int q = runStart; q < j; ++q)
                values[q] = values[j];
            runStart = -1;
        }
    }
    if (runStart >= 0) {
        // The profile has no entry before column 0: fall back to the level
        // of the longest segment.
        int v = runStart > 0 ? values[runStart - 1] : -1;
        if (v < 0) {
            if (B.length <= 0)
                return;
            v = values[(B.start + B.end) / 2];
        }
        for (int q = runStart; q < hi; ++q)
            values[q] = v;
    }
}

void BookFlattener::flattenSpread(const cv::Mat &edgeMask, int spineTop, int spineBottom, const int *top,
                                  const int *bottom, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3,
                                  int splitPages, int *blankPages, int trim, int removeBlankPage)
{
    const int R = edgeMask.rows, C = edgeMask.cols;
    int topY = 0, botY = R;
    for (int i = 0; i < 15 && spineTop + i < C; ++i)
        if (top[spineTop + i] != -1) {
            topY = top[spineTop + i];
            break;
        }
    for (int i = 0; i < 15 && spineBottom + i < C; ++i)
        if (bottom[spineBottom + i] != -1) {
            botY = bottom[spineBottom + i];
            break;
        }
    // Equal columns get dx 1, which avoids a division by zero and still reads as upright: over
    // 2000 rows the tilt is about 0.03 degrees.
    int dx = spineTop - spineBottom;
    if (dx == 0)
        dx = 1;
    const double angle = std::atan(std::abs(topY - botY) * 1.0 / dx) * 180.0 / 3.1416;
    const double tilt = 90 - std::fabs(angle);
    double correction = 0;
    // Over 2000 rows, dx 70 gives an angle of about 88 and a correction of 2; dx -70 gives -88 and
    // 358, the same turn as -2. A tilt above 8 degrees is left uncorrected.
    if (tilt > 0.2 && tilt <= 8.0)
        correction = angle > 0 ? 90 - angle : 270 - angle;

    const int cx = (int)cropBox.center.x, cy = (int)cropBox.center.y;
    // Page turn and spine correction go into one warp, so the pixels are interpolated only once
    // here. source shares its pixels with the caller's picture, which is turned as well.
    cv::Mat m = rotationMatrix(cv::Point2f((float)cx, (float)cy), cropBox.angle + correction);
    warpInPlace(source, m, cv::INTER_CUBIC);

    const float w = cropBox.size.width, h = cropBox.size.height;
    const int y0 = (int)std::max(0.0f, cy - h / 2);
    const int y1 = (int)std::min((float)(source.rows - 1), cy + h / 2);
    const int x0 = (int)std::max(0.0f, cx - w / 2);
    const int x1 = (int)std::min((float)(source.cols - 1), cx + w / 2);
    if (y1 <= y0 || x1 <= x0)
        return;
    cv::Mat work = source(cv::Range(y0, y1), cv::Range(x0, x1));

    int spine = spineTop;
    if (correction != 0) {
        cv::Point2f p = ImageToolkit::rotatePoint(cv::Point2f((float)spineTop, (float)topY),
                                                  cv::Point2f((float)(work.cols / 2), (float)(work.rows / 2)),
                                                  (float)(-correction / 180 * 3.14156));
        spine = (int)p.x;
    }
    if (spine < 10 || spine > work.cols - 10)
        spine = work.cols / 2;
    if (spine <= 0 || spine >= work.cols)
        return;

    cv::Mat leftPage = warpCells(work(cv::Range::all(), cv::Range(0, spine)), true, trim);
    cv::Mat rightPage = warpCells(work(cv::Range::all(), cv::Range(spine, work.cols)), false, trim);
    if (leftPage.empty() || rightPage.empty())
        return;
    // The ranges mirror each other and leave out 200 columns at the fold: 600 to 1800 on a left
    // page of 2000 columns, 200 to 1400 on a right one. With other settings blankPages is not
    // written here.
    if (removeBlankPage == 1) {
        blankPages[0] = isBlankPage(leftPage, (int)(leftPage.cols * 0.3), leftPage.cols - 200) ? 1 : 0;
        blankPages[1] = isBlankPage(rightPage, 200, (int)(rightPage.cols * 0.7)) ? 1 : 0;
    }
    if (splitPages == 0) {
        deepCopyTo(joinPages(leftPage, rightPage), out1);
    } else {
        deepCopyTo(leftPage, out2);
        deepCopyTo(rightPage, out3);
    }
}

void BookFlattener::dewarp(cv::Mat crop, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3, int splitPages,
                           int *blankPages, int trim, int removeBlankPage)
{
    cv::Mat mask;
    cv::cvtColor(crop, mask, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(mask, mask, cv::Size(9, 9), 1.2, 1.2, cv::BORDER_REPLICATE);
    cv::threshold(mask, mask, 50, 255, cv::THRESH_BINARY);
    cv::medianBlur(mask, mask, 3);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(4, 4));
    cv::erode(mask, mask, element, cv::Point(2, 2), 1);
    cv::dilate(mask, mask, element, cv::Point(2, 2), 2);

    const int R = crop.rows, C = crop.cols;
    const int band = (int)(R * 0.2);
    std::vector<int> top(C), bottom(C);
    // A column with no page in the outer fifth repeats the row of the column before it; until a
    // first hit, a tenth of the height is assumed.
    int lastTop = (int)(R * 0.1);
    for (int c = 0; c < C; ++c) {
        top[c] = lastTop;
        for (int r = 0; r < R && r <= band; ++r)
            if (mask.at<uchar>(r, c) > 30) {
                top[c] = r;
                lastTop = r;
                break;
            }
    }
    int lastBottom = (int)(R * 0.9);
    for (int c = 0; c < C; ++c) {
        bottom[c] = lastBottom;
        for (int r = R - 1; r >= 0 && r >= R - band; --r)
            if (mask.at<uchar>(r, c) > 30) {
                bottom[c] = r;
                lastBottom = r;
                break;
            }
    }
    repairEdgeProfile(bottom.data(), C, 0.25f);
    repairEdgeProfile(top.data(), C, 0.25f);

    const int m = (int)(C * 0.2);
    long sumTop = 0, sumBottom = 0;
    for (int c = m; c < C - m; ++c) {
        sumTop += top[c];
        sumBottom += bottom[c];
    }
    const int span = C - 2 * m;
    const int meanTop = (int)(sumTop / span);
    const int meanGap = R - (int)(sumBottom / span);
    // Mean gaps of 12 above and 10 below average 11, so the spread is flattened; 5 and 6 give 5 in
    // whole numbers, which counts as flat.
    if ((meanTop + meanGap) / 2 > 6) {
        int spineTop = findSpineColumn(crop, top.data(), true);
        int spineBottom = findSpineColumn(crop, bottom.data(), false);
        // Pages lying flat at the fold leave no V in the edges: every column
        // then scores alike and the two searches drift apart, which would
        // read as a leaning spine. The fold is then taken in the middle of
        // the crop, upright.
        const double kMinFoldDepth = 3.0;
        if (foldDepth(top, spineTop, true) < kMinFoldDepth ||
            foldDepth(bottom, spineBottom, false) < kMinFoldDepth) {
            spineTop = C / 2;
            spineBottom = C / 2;
        }
        flattenSpread(mask, spineTop, spineBottom, top.data(), bottom.data(), out1, out2, out3, splitPages,
                      blankPages, trim, removeBlankPage);
    } else {
        // Flat pages skip trimming and the blank test, and are split at the middle column.
        blankPages[0] = 0;
        blankPages[1] = 0;
        const int half = C / 2;
        if (splitPages == 0) {
            deepCopyTo(crop, out1);
        } else {
            deepCopyTo(crop(cv::Range::all(), cv::Range(0, half)), out2);
            deepCopyTo(crop(cv::Range::all(), cv::Range(half, C)), out3);
        }
    }
}
