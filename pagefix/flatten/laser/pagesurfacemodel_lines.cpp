// Filling the gaps of the traced laser lines and refining them to the stripe
// centre.
#include "pagesurfacemodel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// cvRound takes halves to the even neighbour: 2.5 becomes 2, 3.5 becomes 4.
cv::Point rounded(cv::Point2f p)
{
    return cv::Point(cvRound(p.x), cvRound(p.y));
}

// Entries [from, from + count) of one line on the straight line that starts
// at a and rises by slope per entry.
void fillStraight(LineTable &table, int line, int from, int count, int a, int b, int span)
{
    // Values are truncated and b itself is not reached when count equals span: a = 100, b = 110,
    // span 4 writes 100, 102, 105, 107.
    const float slope = float((b - a) * 1.0 / span);
    for (int m = 0; m < count; ++m)
        table.set(line, from + m, int(float(m) * slope + float(a)));
}

int spanLength(const LineSpan &span)
{
    return span.endX - span.startX;
}

} // namespace

// Returns the shorter side of the rectangle as a vector of that side's full length, not a unit
// vector, flipped if needed so that it does not point down the image.
cv::Point2f PageSurfaceModel::pageSideDirection(cv::RotatedRect pageRect)
{
    cv::Point2f p[4];
    pageRect.points(p);
    const float d1 = ImageToolkit::pointDistance(p[0], p[1]);
    const float d2 = ImageToolkit::pointDistance(p[1], p[2]);
    cv::Point2f v = d2 > d1 ? p[1] - p[0] : p[2] - p[1];
    if (v.y > 0)
        v = -v;
    return v;
}

// Line k of the table belongs to spans[3 - k], and its entry t to column startX + t; a negative
// row means missing. Gaps are filled in place, from the shape of a neighbouring line where enough
// of it is known, otherwise by a straight line. The returned ranges are those found before
// filling.
GapRanges PageSurfaceModel::fillLineGaps(cv::Mat laserMask, LineTable &table, cv::RotatedRect pageRect,
                                         const LineSpan *spans)
{
    const int l0 = spanLength(spans[0]);

    // The known points of every line, to find a neighbour's stripe.
    cv::Mat tableImage = cv::Mat::zeros(laserMask.size(), CV_8UC1);
    // Drawn before anything is filled, so the image holds traced points and no interpolated ones.
    for (int i = 0; i < 4; ++i) {
        for (int t = 0; t < l0; ++t) {
            const int row = table.at(i, t);
            const int col = t + spans[3 - i].startX;
            if (row >= 0 && row < tableImage.rows && col >= 0 && col < tableImage.cols)
                tableImage.at<uchar>(row, col) = 255;
        }
    }

    GapRanges gaps(4);
    for (int k = 0; k < 4; ++k) {
        const int n = spanLength(spans[3 - k]);
        bool open = false;
        int s = 0;
        for (int t = 0; t < n; ++t) {
            if (table.at(k, t) < 0 && !open) {
                open = true;
                // A range starts at the last known entry and ends at the first known one after it:
                // missing entries 5 to 7 give (4, 8). At the line's ends there is no such entry,
                // so the range starts at 0 or ends at n - 1, which may itself be missing.
                s = std::max(t - 1, 0);
            } else if (table.at(k, t) >= 0 && open) {
                open = false;
                gaps[k].emplace_back(s, t);
            }
            if (t == n - 1 && open)
                gaps[k].emplace_back(s, n - 1);
        }
    }

    const cv::Point2f up = pageSideDirection(pageRect);
    for (int t = 0; t < 4; ++t) {
        const float sign = t == 3 ? -1.0f : 1.0f;
        const int q = t == 3 ? 2 : t + 1;
        const LineSpan &own = spans[3 - t];
        const LineSpan &neighbour = spans[3 - q];
        for (const cv::Point &gap : gaps[t]) {
            const int s = gap.x, e = gap.y;
            const cv::Point2f d = up * sign;
            // Perpendicular to d and turned to point right, so the strip is followed in the order
            // of the table entries.
            cv::Point2f dirE(d.y, -d.x);
            if (dirE.x < 0)
                dirE = -dirE;

            // A gap at the start may have no row at entry 0, so the row at its end is used. The
            // start then moves 60 steps towards the neighbour, away from this line.
            cv::Point a(s + own.startX, s == 0 ? table.at(t, e) : table.at(t, s));
            a = ImageToolkit::stepAlong(a, rounded(d), 60);
            const cv::Point2f b(float(e + own.startX), float(table.at(t, e)));
            const int w = int(ImageToolkit::horizontalOffset(b, b + d / 2, cv::Point2f(a)));
            const std::vector<int> profile =
                ImageToolkit::countBrightAlongLines(tableImage, a, 190, w, d, dirE);
            const float sine = ImageToolkit::vectorSine(d.x, d.y);
            const int y = findNeighbourOffset(tableImage, table, q, neighbour.startX, spanLength(neighbour),
                                              profile, a, w, d, dirE, sine);

            const int z = std::min(y + w, neighbour.endX - 1);
            int known = 0;
            for (int j = y; j < z; ++j)
                if (table.at(q, j) > 0)
                    ++known;
            // More than 85 percent of the neighbour's entries must be known: for w = 100 at least
            // 86. A failed search returns -1 and is turned down here as well.
            const bool usable = y > 0 && float(known) > float(0.85 * w);
            if (!usable) {
                // With one end missing the other's row is used for both, giving a level line; with
                // both missing the entries stay negative.
                int ya = table.at(t, s), yb = table.at(t, e);
                if (yb < 0)
                    yb = ya;
                if (ya < 0)
                    ya = yb;
                fillStraight(table, t, s, e - s, ya, yb, e - s);
                continue;
            }

            // Take the neighbour's shape, shifted to meet this line.
            int offset;
            // The offset makes the copy join at the known left end: 300 here against 420 on the
            // neighbour gives -120, so a neighbour row of 423 becomes 303.
            if (s > 0) {
                int first = y;
                for (int j = y; j < z; ++j)
                    if (table.at(q, j) >= 0) {
                        first = j;
                        break;
                    }
                offset = table.at(t, s) - table.at(q, first);
            } else {
                // A gap from entry 0 has no left end to join, so its right end sets the offset
                // against the neighbour's first known row, and copying reads the neighbour from
                // entry 0.
                int u = 0;
                for (int j = 0; j < l0; ++j)
                    if (table.at(q, j) >= 0) {
                        u = table.at(q, j);
                        break;
                    }
                offset = table.at(t, e) - u;
            }
            for (int c = s; c < e; ++c) {
                const int src = c - s + (s > 0 ? y : 0);
                // Entries past the table length are marked missing, and those the neighbour lacks
                // are left untouched; the loop below closes both.
                if (src > l0 - 1)
                    table.set(t, c, -1);
                else if (table.at(q, src) >= 0)
                    table.set(t, c, table.at(q, src) + offset);
            }

            // Close what the neighbour did not cover.
            int last = -1, runStart = -1;
            for (int c = s; c < e; ++c) {
                const int v = table.at(t, c);
                if (v < 0 && runStart < 0) {
                    runStart = c;
                } else if (v >= 0 && runStart >= 0) {
                    // A hole between known rows is bridged linearly from the last one before it; a
                    // hole at the start of the range takes the first known row after it.
                    const int ya = last < 0 ? v : last;
                    fillStraight(table, t, runStart, c - runStart, ya, v, c - runStart);
                    runStart = -1;
                }
                if (table.at(t, c) > 0)
                    last = table.at(t, c);
                // A hole reaching the end of the range has no later row, so it holds the last
                // known one.
                if (table.at(t, c) < 0 && c == e - 1 && runStart >= 0)
                    for (int r = runStart; r <= e - 1; ++r)
                        table.set(t, r, last);
            }
        }
    }
    return gaps;
}

// Returns the entry of the neighbour line that lies level with the start of the strip at a, or -1
// if no stripe or no matching entry is found. The result can also be zero or negative, which the
// caller rejects.
int PageSurfaceModel::findNeighbourOffset(cv::Mat tableImage, const LineTable &table, int line, int startX,
                                          int n, const std::vector<int> &profile, cv::Point a, int w,
                                          cv::Point2f d, cv::Point2f e, float s)
{
    // How far the neighbour's stripe lies: the end of the first solid band of
    // the profile.
    const int size = int(profile.size());
    int sum = 0, found = -1;
    // Sums the counts until 15 empty steps in a row. Shorter holes do not end a band, and a band
    // with a sum of 70 or less is dropped as too weak. The bounds keep the 15-step look-ahead
    // inside the profile; a band still running at its end is not accepted.
    for (int l = 15; l < size - 15; ++l) {
        if (profile[l] > 0) {
            sum += profile[l];
            continue;
        }
        bool quiet = true;
        for (int i = l; i < l + 15; ++i)
            if (profile[i] > 0) {
                quiet = false;
                break;
            }
        if (!quiet)
            continue;
        if (sum > 70) {
            found = l;
            break;
        }
        sum = 0;
    }
    if (found <= 0)
        return -1;

    cv::Point hit(0, 0);
    int h = -1;
    // Moves along the strip and, at each step, outwards no further than the band's end, so the
    // first hit is the one nearest the strip's start.
    for (int i = 0; i < w && h < 0; ++i) {
        const cv::Point p = ImageToolkit::stepAlong(a, rounded(e), i);
        for (int k = 0; k < found; ++k) {
            const cv::Point r = ImageToolkit::stepAlong(p, rounded(d), k);
            if (r.x >= 0 && r.y >= 0 && r.x < tableImage.cols && r.y < tableImage.rows &&
                tableImage.at<uchar>(r.y, r.x) == 255) {
                h = i;
                hit = r;
                break;
            }
        }
    }
    for (int j = 0; j < n; ++j)
        if (table.at(line, j) == hit.y && startX + j == hit.x)
            return int(float(j) - float(h) * s);
    return -1;
}

// Moves each raw point up by 0 to 25 rows to the centre of the stripe, bends filled gaps, then
// median-filters the rows. Columns are kept, and gaps must index the same entries as raw.
std::vector<cv::Point> PageSurfaceModel::refineLaserLine(cv::Mat stripe, cv::Mat laserMask,
                                                         const std::vector<cv::Point> &raw,
                                                         const std::vector<cv::Point> &gaps)
{
    const int n = int(raw.size());
    std::vector<cv::Point> refined(raw);
    if (n == 0)
        return refined;
    const int cols = stripe.cols, rows = stripe.rows;
    // Coordinates are clamped to the picture and pixels outside the laser mask count as 0, so
    // other bright spots do not pull the centre.
    auto value = [&](int y, int x) {
        x = std::min(std::max(x, 0), cols - 1);
        y = std::min(std::max(y, 0), rows - 1);
        return laserMask.at<uchar>(y, x) ? int(stripe.at<uchar>(y, x)) : 0;
    };
    auto threeColumns = [&](int y, int x) { return value(y, x) + value(y, x + 1) + value(y, x + 2); };

    // The row about which the stripe is most symmetric, for each point on
    // its own. The candidates centre on rows y - 25 to y and look 14 rows
    // either side, so rows y - 39 to y + 14 are summed once up front.
    const int reachUp = 25 + 14, reachDown = 14;
#pragma omp parallel for schedule(static)
    // Iterations may run in parallel because each reads raw rows and writes its own entry of
    // refined. The last point is left at its raw row.
    for (int i = 0; i < n - 1; ++i) {
        const int x = raw[i].x, y = raw[i].y;
        int sums[reachUp + reachDown + 1];
        for (int r = 0; r <= reachUp + reachDown; ++r)
            sums[r] = threeColumns(y - reachUp + r, x);
        int best = 100000, bestShift = 0;
        for (int j = 0; j <= 25; ++j) {
            const int centre = reachUp - j; // row y - j
            int measure = 0, sumBelow = 0, sumAbove = 0;
            for (int k = 1; k <= 14; ++k) {
                const int below = sums[centre + k];
                const int above = sums[centre - k];
                measure += std::abs(below - above);
                sumBelow += below;
                sumAbove += above;
            }
            // Both sides need a sum of at least 240 (integer division by 15), or an all-dark area
            // would win with a perfect difference of 0. Equal measures keep the smaller shift, and
            // if no candidate passes, the raw row stays.
            if (sumBelow / 15 > 15 && sumAbove / 15 > 15 && measure < best) {
                best = measure;
                bestShift = j;
            }
        }
        refined[i].y = y - bestShift;
    }

    // Filled gaps are bent to meet the line behind them.
    for (const cv::Point &gap : gaps) {
        const int s = gap.x, e = gap.y;
        if (s == 0 || e == n - 1 || e + 1 > n - 1 || e <= s)
            continue;
        // The step just behind the gap is spread over it, growing from 0 at s: a step of 5 over 10
        // entries gives slope 0.5 and moves the last one by 4. This needs the refined rows, so it
        // follows the loop above.
        const float slope = float((refined[e + 1].y - refined[e].y) * 1.0 / (e - s));
        for (int m = 0; m < e - s && s + m <= n - 1; ++m)
            refined[s + m].y += int(float(m) * slope);
    }

    std::vector<int> rowsOf(n);
    for (int i = 0; i < n; ++i)
        rowsOf[i] = refined[i].y;
    // Runs last, so that single outliers from the symmetry search and the bent gaps are both
    // evened out.
    ImageToolkit::medianFilter1D(rowsOf.data(), n, 8);
    for (int i = 0; i < n; ++i)
        refined[i].y = rowsOf[i];
    return refined;
}
