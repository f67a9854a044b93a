// Edge profiles: filtering, resampling and shaping of the page edges along
// the spine, and the trim column.
#include "bookflattener.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

// Replaces each value by the one just below the median of its window, which removes isolated
// spikes. In a window of 5 holding 9, 7, 5, 3, 1 the result is 3. The window has to be odd, since
// 2h + 1 values are copied into it. The first and last h values are left alone.
void BookFlattener::rankFilterProfile(int *values, int n, int window)
{
    const int h = window / 2;
    if (n < window || h + 1 >= window)
        return;
    // Reading from a copy keeps already filtered values out of the following windows.
    std::vector<int> orig(values, values + n);
    std::vector<int> win(window);
    for (int i = h; i < n - h; ++i) {
        std::copy(orig.begin() + (i - h), orig.begin() + (i + h + 1), win.begin());
        std::sort(win.begin(), win.end(), std::greater<int>());
        values[i] = win[h + 1];
    }
}

// Smooths the profile as a one-row image, repeating the end values beyond both ends. The size must
// be odd for GaussianBlur. Results are truncated to integers, not rounded.
void BookFlattener::gaussianProfile(int *values, int n, int size)
{
    if (n <= 0)
        return;
    cv::Mat row(1, n, CV_32F);
    for (int i = 0; i < n; ++i)
        row.at<float>(0, i) = (float)values[i];
    cv::GaussianBlur(row, row, cv::Size(size, size), 31.0, 0.7, cv::BORDER_REPLICATE);
    for (int i = 0; i < n; ++i)
        values[i] = (int)row.at<float>(0, i);
}

// Samples the middle 74% of the profile at every fifth value, flags samples that break the local
// trend, and redraws the profile as straight lines between the remaining ones. With n at 1000, off
// is 130 and there are 148 samples.
void BookFlattener::resampleProfile(int *values, int n)
{
    const int off = (int)(n * 0.13);
    const int cnt = (n - 2 * off) / 5;
    std::vector<int> S;
    for (int i = 0; off + 5 * i < n - off; ++i)
        S.push_back(values[off + 5 * i]);
    std::vector<char> flag(S.size(), 0);
    // Starting at 8 and stopping before cnt - 7 keeps S[j - 8] and S[j + 7] inside the samples. It
    // also means that sample 0 is not flagged and can anchor the first line.
    for (int j = 8; j < cnt - 7; ++j) {
        const int c = S[j];
        const int d1 = c - S[j - 1], d2 = S[j + 1] - c;
        // Only samples where the profile reverses direction or rises by more than 2 are examined
        // further.
        if (!(d1 * d2 < 0 || d1 > 2 || d2 > 2))
            continue;
        int ups = 0, downs = 0;
        for (int t = -7; t <= 7; ++t) {
            if (S[j + t] > S[j + t - 1])
                ++ups;
            else if (S[j + t] < S[j + t - 1])
                ++downs;
            else {
                // A flat step counts both ways and so leaves the trend unchanged.
                ++ups;
                ++downs;
            }
        }
        const int trend = ups - downs;
        if (trend > 0) {
            // On a rising trend, the samples two and three places before must not be higher and
            // those after must not be lower. The falling case is the mirror image.
            if (c - S[j - 2] < 0 || c - S[j - 3] < 0 || S[j + 2] - c < 0 || S[j + 3] - c < 0)
                flag[j] = 1;
        } else if (trend < 0) {
            if (c - S[j - 2] > 0 || c - S[j - 3] > 0 || S[j + 2] - c > 0 || S[j + 3] - c > 0)
                flag[j] = 1;
        } else if (d1 > 4 || d2 > 4) {
            flag[j] = 1;
        }
    }
    int prev = 0;
    for (int cur = 1; cur < cnt && cur < (int)S.size(); ++cur) {
        if (flag[cur])
            continue;
        // A flagged sample between 100 and 110 gives a slope of 10 over 10 positions, so its own
        // place becomes 105. Values after the last unflagged sample are not rewritten.
        const float slope = (float)((S[cur] - S[prev]) * 1.0 / ((cur - prev) * 5));
        for (int x = prev * 5; x < cur * 5; ++x)
            values[off + x] = (int)((x - prev * 5) * slope + S[prev]);
        prev = cur;
    }
}

// Reverses the profiles of a right page so that shapeSpineProfile finds the spine towards the high
// indices in both cases, then restores their order.
void BookFlattener::shapeSpineProfiles(int *top, int *bottom, int n, bool left)
{
    if (!left) {
        std::reverse(top, top + n);
        std::reverse(bottom, bottom + n);
    }
    shapeSpineProfile(top, n, false);
    shapeSpineProfile(bottom, n, true);
    if (!left) {
        std::reverse(top, top + n);
        std::reverse(bottom, bottom + n);
    }
}

// Works from the profile's extreme, the minimum for a top edge and the maximum for a bottom edge.
// Kinks before it are bridged with curves, the part after it is redrawn along its convex hull, and
// the whole is then resampled and smoothed.
void BookFlattener::shapeSpineProfile(int *values, int n, bool bottom)
{
    if (n <= 0)
        return;
    int t = 0;
    // Equal values move t forward, so the last of several equal extremes is used.
    for (int i = 1; i < n; ++i)
        if (bottom ? values[i] >= values[t] : values[i] <= values[t])
            t = i;
    // An extreme outside 60% to 92% of the length is not treated as the spine bend, and the
    // profile stays untouched. For n = 1000 that means outside 600 to 920.
    if (t < 0.6 * n || t > 0.92 * n)
        return;

    std::vector<int> samples;
    for (int k = 0; k <= t; k += 15)
        samples.push_back(values[k]);
    const int nl = (int)samples.size() - 1;
    std::vector<float> l(std::max(nl, 0));
    for (int i = 0; i < nl; ++i)
        l[i] = (float)(samples[i] - samples[i + 1]) / 15;

    // The limit is just over 2 units per 15 positions, so a segment must change by at least 3 to
    // be considered. Its change must also differ by at least 5 from that of one of the next three
    // segments.
    const float thr = (float)(2.01 / 15);
    std::vector<int> kinks;
    for (int m = 0; m < nl - 3; ++m) {
        if (std::fabs(l[m]) < thr)
            continue;
        for (int k = 1; k <= 3; ++k)
            if (std::fabs(l[m] - l[m + k]) > 2 * thr) {
                for (int q = m; q <= m + 3; ++q)
                    kinks.push_back(q);
                break;
            }
    }
    std::sort(kinks.begin(), kinks.end());
    // Neighbouring kinks record overlapping ranges of four segments, so duplicates are removed
    // before grouping.
    kinks.erase(std::unique(kinks.begin(), kinks.end()), kinks.end());

    // Consecutive kink indices (gaps of at most 2) form one group.
    std::vector<std::vector<int>> groups;
    std::vector<int> group;
    const int nk = (int)kinks.size();
    for (int i = 0; i < nk; ++i) {
        group.push_back(kinks[i]);
        if (i + 1 < nk && kinks[i + 1] > kinks[i] + 2) {
            groups.push_back(group);
            group.clear();
            ++i;
            if (i == nk - 1)
                break; // a group started with the last index is not kept
            group.push_back(kinks[i]);
        }
    }
    if (!group.empty() && (nk == 0 || group.back() == kinks[nk - 1]))
        groups.push_back(group);

    std::vector<std::vector<cv::Point2f>> curves;
    for (const std::vector<int> &g : groups) {
        const int a = g.front(), b = g.back();
        // The curve needs the slope of segment a - 1 before the group and of segment b + 2 after
        // it, so groups too close to either end are left out.
        if (a < 1 || b > nl - 3)
            continue;
        const int x0 = 15 * a, x1 = 15 * (b + 2);
        const float L = (float)((x1 - x0) * 0.3);
        cv::Point2f start((float)x0, (float)values[x0]), end((float)x1, (float)values[x1]);
        cv::Point2f c1(x0 + L, l[a - 1] * L + values[x0]);
        cv::Point2f c2(x1 - L, values[x1] - l[b + 2] * L);
        curves.push_back(bridgeCurve(start, end, c1, c2));
    }
    // Curves are written back only after all of them are built, so each one starts from the
    // unmodified profile.
    for (const std::vector<cv::Point2f> &curve : curves)
        for (const cv::Point2f &p : curve) {
            const int x = (int)p.x;
            if (x >= 0 && x < n)
                values[x] = (int)p.y;
        }

    std::vector<cv::Point> pts;
    for (int i = t; i < n; ++i)
        pts.push_back(cv::Point(i, values[i]));
    std::vector<cv::Point> hull;
    cv::convexHull(pts, hull, false, true);
    for (size_t p = 0; p < hull.size(); ++p)
        for (size_t q = p + 1; q < hull.size(); ++q)
            if (hull[q].x < hull[p].x)
                std::swap(hull[p], hull[q]);
    // Hull points come from pts, where each x occurs once, so B.x - A.x cannot be 0 after sorting.
    for (size_t i = 0; i + 1 < hull.size(); ++i) {
        const cv::Point A = hull[i], B = hull[i + 1];
        for (int u = 0; u < B.x - A.x; ++u)
            values[A.x + u] = (int)(u * ((B.y - A.y) * 1.0 / (B.x - A.x)) + A.y);
    }

    std::vector<int> s;
    for (int k = 0; k < n; k += 15)
        s.push_back(values[k]);
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const float slope = (float)((s[k + 1] - s[k]) * 1.0 / 15);
        for (int x = 15 * (int)k; x < 15 * (int)(k + 1); ++x)
            values[x] = (int)((x - 15 * (int)k) * slope + s[k]);
    }
    gaussianProfile(values, n, 31);
}

// Evaluates a cubic Bezier curve and returns points at successive whole x positions, ending with
// p3. Note the argument order: both end points come first, then the two control points.
std::vector<cv::Point2f> BookFlattener::bridgeCurve(cv::Point2f p0, cv::Point2f p3, cv::Point2f p1,
                                                    cv::Point2f p2)
{
    std::vector<cv::Point2f> kept;
    const float dt = (float)(1.0 / 100);
    for (int i = 0; i <= 100; ++i) {
        const float t = i * dt, u = 1 - t;
        cv::Point2f b = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        // Points that do not advance in x are dropped, so the curve stays a function of x that can
        // be written into a profile.
        if (kept.empty() || b.x > kept.back().x)
            kept.push_back(b);
    }
    std::vector<cv::Point2f> whole{kept.front()};
    int appended = 0;
    for (size_t k = 1; k < kept.size(); ++k) {
        const cv::Point2f A = kept[appended], B = kept[k];
        const int xi = (int)B.x;
        if (xi - A.x > 0) {
            whole.push_back(cv::Point2f((float)xi, A.y + (B.y - A.y) * (xi - A.x) / (B.x - A.x)));
            ++appended;
        }
    }
    std::vector<cv::Point2f> out;
    for (size_t i = 0; i + 1 < whole.size(); ++i) {
        const cv::Point2f Q0 = whole[i], Q1 = whole[i + 1];
        // Two points with the same x give no pass through this loop, so the division by their
        // distance is not reached.
        for (int m = (int)Q0.x; m <= Q1.x - 1; ++m)
            out.push_back(cv::Point2f((float)m, Q0.y + (Q1.y - Q0.y) * (m - Q0.x) / (Q1.x - Q0.x)));
    }
    out.push_back(p3);
    return out;
}

// Finds where the slope of the page edges changes most within the outer quarter of the profiles,
// and averages the top and bottom positions. *cut is written only when at least one is found, so
// the caller's value otherwise stands.
void BookFlattener::findTrimColumn(const int *top, const int *bottom, int n, bool left, int *cut)
{
    std::vector<int> T(top, top + n), B(bottom, bottom + n);
    if (!left) {
        std::reverse(T.begin(), T.end());
        std::reverse(B.begin(), B.end());
    }
    const int q = (int)(n * 0.25);
    int mTop = -1, mBottom = -1;
    float bestTop = 0, bestBottom = 0;
    // Starting at 25 leaves room for the 24 values read before i.
    for (int i = 25; i < q; ++i) {
        float aheadT = 0, behindT = 0, aheadB = 0, behindB = 0;
        for (int j = 0; j <= 24; ++j) {
            // Each sum is an average height difference over 25 positions. An edge moving outward
            // by 0.25 per column before i and flat after it gives 3 behind and 0 ahead, a bend of
            // 3 that passes the 2.3 limit. A straight edge gives equal sums and no bend. The
            // bottom uses opposite signs because its edge moves the other way.
            aheadT += (float)(T[i] - T[i + j]) / 25;
            behindT += (float)(T[i - j] - T[i]) / 25;
            aheadB += (float)(B[i + j] - B[i]) / 25;
            behindB += (float)(B[i] - B[i - j]) / 25;
        }
        const float bendT = behindT - aheadT, bendB = behindB - aheadB;
        if (aheadT < 2.3f && bendT > 2.3f && (mTop < 0 || bendT > bestTop)) {
            mTop = i;
            bestTop = bendT;
        }
        if (aheadB < 2.3f && bendB > 2.3f && (mBottom < 0 || bendB > bestBottom)) {
            mBottom = i;
            bestBottom = bendB;
        }
    }
    // Converts mirrored positions back to the original order: with n = 1000, 100 becomes 899. The
    // -1 marker for nothing found must not be converted.
    if (!left) {
        if (mTop >= 0)
            mTop = n - 1 - mTop;
        if (mBottom >= 0)
            mBottom = n - 1 - mBottom;
    }
    int sum = 0, found = 0;
    if (mTop >= 0) {
        sum += mTop;
        ++found;
    }
    if (mBottom >= 0) {
        sum += mBottom;
        ++found;
    }
    // Integer division rounds down, so 120 and 131 give 125. A single position is used as it is.
    if (found)
        *cut = sum / found;
}
