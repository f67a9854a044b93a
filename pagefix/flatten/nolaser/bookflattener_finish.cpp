// Page finishing: the flat canvas cropped to its content, the text edge a
// trim cuts at, and the contrast lift of the finished page.
#include "bookflattener.h"

#include "imagetoolkit.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

// Finds the left and right limits of the page on the canvas and cuts margin rows off the top and
// bottom. A left page has its outer edge at column 0 and its spine at the right end; the other
// case is mirrored. The result is a view sharing pixels with canvas. A canvas of at most 170 rows
// or columns is returned as it is, and an empty Mat means that no columns were left.
cv::Mat BookFlattener::cropToContent(cv::Mat canvas, int margin, int spineRows, bool left, int trim,
                                     bool trimmed)
{
    const int R = canvas.rows, C = canvas.cols;
    if (C <= 170 || R <= 170)
        return canvas;
    cv::Mat grey, thr;
    cv::cvtColor(canvas, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, thr, 33, 255, cv::THRESH_BINARY);
    const int full = (int)(R * 0.95);

    // Counts rows brighter than 33 whose red value is not 255, so pure white canvas does not pass
    // for paper.
    auto paperRows = [&](int x) {
        int count = 0;
        for (int y = 0; y < R; ++y)
            if (thr.at<uchar>(y, x) > 20 && canvas.at<cv::Vec3b>(y, x)[2] != 255)
                ++count;
        return count;
    };
    auto hasDark = [&](int x) {
        for (int y = 0; y < R; ++y)
            if (grey.at<uchar>(y, x) < 70)
                return true;
        return false;
    };
    cv::Mat inner = grey(cv::Range(margin, R - margin), cv::Range::all());

    int x0 = 0, x1 = C;
    if (left) {
        // Searches for the first column that is paper over more than 95% of its height. If none is
        // found, the limit stays at the last column tried, 129.
        for (int x = 2; x < 130; ++x) {
            x0 = x;
            if (paperRows(x) > full)
                break;
        }
        int dark = 0;
        // Counts the unbroken run of columns with a dark pixel at the spine, at most 12. The first
        // column without one ends it.
        for (int x = C - 1; x > C - 1 - 12; --x) {
            if (!hasDark(x))
                break;
            ++dark;
        }
        x0 += 2;
        // x1 is exclusive. With C at 1000 and 3 dark columns it becomes 996, so 995 is the last
        // column kept.
        x1 = C - dark - 1;
        if (trim == 2 && !trimmed && x1 > x0)
            x0 += findTextEdge(inner(cv::Range::all(), cv::Range(x0, x1)), true);
    } else {
        for (int x = C - 2; x > C - 131; --x) {
            x1 = x;
            if (paperRows(x) > full)
                break;
        }
        int dark = 0;
        // Mirrors the spine search from column 1, for at most 11 columns. Three dark columns put
        // x0 at 4.
        for (int x = 1; x < 12; ++x) {
            if (!hasDark(x))
                break;
            ++dark;
        }
        x1 -= 2;
        x0 = dark + 1;
        if (trim == 2 && !trimmed && x1 > x0) {
            // findTextEdge counts from the start of the range it is given, so x0 is added back.
            // Its fallback, the last column of that range, makes the page one column narrower.
            const int e = x0 + findTextEdge(inner(cv::Range::all(), cv::Range(x0, x1)), false);
            if (e < C)
                x1 = e;
        }
    }
    if (x1 <= x0)
        return cv::Mat();
    cv::Mat result = canvas(cv::Range(margin, R - margin), cv::Range(x0, x1));
    // Blackens the last column over spineRows rows at the top and bottom. The limit to result.rows
    // keeps both ranges inside a short page, and the writes go through to canvas.
    if (left) {
        const int rows = std::min(spineRows, result.rows);
        result(cv::Range(0, rows), cv::Range(result.cols - 1, result.cols)).setTo(cv::Scalar::all(0));
        result(cv::Range(result.rows - rows, result.rows), cv::Range(result.cols - 1, result.cols))
            .setTo(cv::Scalar::all(0));
    }
    return result;
}

// Looks in the outer third of the page for an edge lying in the blank margin outside the text. It
// first locates where the text begins, then lets the upper and lower halves each vote for a
// column. The result is relative to region, and the fallback is its outermost column on the given
// side.
int BookFlattener::findTextEdge(cv::Mat region, bool left)
{
    const int H = region.rows, W = region.cols;
    const int fallback = left ? 0 : W - 1;
    const int r0 = (int)(H * 0.13f), r1 = (int)(H * 0.87f);
    const int c0 = left ? 0 : (int)(W * (1 - 0.33f));
    const int c1 = left ? (int)(W * 0.33f) : W;
    // At least 4 rows make each half 2 rows or more, and at least 2 columns make n - 1 nonzero,
    // which the divisions below depend on.
    if (r1 - r0 < 4 || c1 - c0 < 2)
        return fallback;
    cv::Mat strip = region(cv::Range(r0, r1), cv::Range(c0, c1));
    cv::Mat text(strip.size(), CV_8UC1), grad(strip.size(), CV_8UC1);
    ImageToolkit::adaptiveBinarize(strip, text, 3, 9, 13);
    ImageToolkit::sobelEdges(strip, grad, 5, 7);

    std::vector<int> stripCount;
    ImageToolkit::columnProjection(text, stripCount, 255);
    const int n = (int)stripCount.size();
    std::vector<int> count(stripCount);
    // The reversed copy lets the scan start at the outer side for both pages. stripCount keeps the
    // strip's own order for the scoring further down.
    if (!left)
        std::reverse(count.begin(), count.end());

    int k = 0, found = -1;
    bool marginPhase = true;
    for (int i = 0; i < n; ++i) {
        // First a margin of 81 consecutive columns with counts below 35 is needed, then a run of
        // 19 columns above the threshold counts as text. A single busy column restarts the margin
        // run.
        if (marginPhase) {
            if (count[i] < 35)
                ++k;
            else
                k = 0;
            if (k <= 80)
                continue;
            k = 0;
            marginPhase = false;
        }
        // The limit falls from 35 to 28 to 21 over successive thirds of the strip, so fainter text
        // is accepted further in.
        const int E = i * 3 / (n - 1);
        const int threshold = (int)(35 * (1 - E * 0.2));
        if (count[i] > threshold)
            ++k;
        else
            k = 0;
        if (k > 18) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return fallback;
    const int pos = left ? found : n - found;
    // Text starting within 200 columns of the outer side leaves no room for the 99-column windows
    // on both sides of a candidate, so nothing is trimmed.
    if (left ? pos <= 200 : pos >= n - 200)
        return fallback;

    const int hh = strip.rows / 2;
    std::vector<int> votes;
    for (int b = 0; b < 2; ++b) {
        std::vector<float> G(n, 0.0f), V(n, 0.0f);
        for (int y = b * hh; y < (b + 1) * hh - 1; ++y) {
            const uchar *g = grad.ptr<uchar>(y);
            const uchar *v = strip.ptr<uchar>(y);
            for (int x = 0; x < n; ++x) {
                G[x] += g[x];
                V[x] += v[x];
            }
        }
        for (int x = 0; x < n; ++x) {
            G[x] /= (float)(hh - 1);
            V[x] /= (float)(hh - 1);
        }
        float bestScore = 0, bestQ = 0;
        int best = -1;
        auto consider = [&](int x, float r, float q, float p) {
            // A candidate is refused when the 99 columns on its text side already average 12 or
            // more text pixels.
            if (p >= 12)
                return;
            const float score = r + 0.2f * q;
            if (best < 0 || score > bestScore) {
                best = x;
                bestScore = score;
                bestQ = q;
            }
        };
        if (left) {
            // These limits keep both windows inside the strip and end the inner one before the
            // text found above.
            for (int x = pos - 101; x >= 102; --x) {
                float r = 0, q = 0, p = 0;
                for (int d = 1; d <= 99; ++d) {
                    // r grows when the outer side has stronger gradients than the inner side, and
                    // q grows when the inner side is brighter. The right-hand branch swaps the two
                    // sides.
                    r += G[x - d] - G[x + d];
                    q += V[x + d] - V[x - d];
                    p += stripCount[x + d];
                }
                consider(x, r / 99, q / 99, p / 99);
            }
        } else {
            for (int x = pos + 101; x <= n - 103; ++x) {
                float r = 0, q = 0, p = 0;
                for (int d = 1; d <= 99; ++d) {
                    r += G[x + d] - G[x - d];
                    q += V[x - d] - V[x + d];
                    p += stripCount[x - d];
                }
                consider(x, r / 99, q / 99, p / 99);
            }
        }
        // A half votes only for a clear edge. The second condition asks for an average brightness
        // difference of more than 5.
        if (best >= 0 && bestScore > 5 && 0.2f * bestQ > 1)
            votes.push_back(best);
    }
    if (votes.empty())
        return fallback;
    int sum = 0;
    for (int v : votes)
        sum += v;
    const int mean = sum / (int)votes.size();
    // Votes are strip columns, so on the right the start of the strip is added to get back to
    // region columns.
    return left ? mean : (int)(W * (1 - 0.33f) + mean);
}

// Sharpens local contrast, applies an S-shaped tone curve and raises saturation. The result goes
// back into the caller's pixels, as the converted image has the same size and type as an 8-bit BGR
// page.
void BookFlattener::enhancePage(cv::Mat page)
{
    if (page.empty())
        return;
    cv::Mat hsv;
    cv::cvtColor(page, hsv, cv::COLOR_BGR2HSV);
    std::vector<cv::Mat> ch;
    cv::split(hsv, ch);
    // V shares its pixels with ch[2], so the changes made through it reach the merge below.
    cv::Mat V = ch[2];
    cv::GaussianBlur(V, V, cv::Size(3, 3), 0.7, 0.7, cv::BORDER_REPLICATE);
    cv::Mat blurred;
    cv::GaussianBlur(V, blurred, cv::Size(13, 13), 13, 13, cv::BORDER_REPLICATE);
    for (int y = 0; y < V.rows; ++y) {
        uchar *v = V.ptr<uchar>(y);
        const uchar *bl = blurred.ptr<uchar>(y);
        uchar *s = ch[1].ptr<uchar>(y);
        for (int x = 0; x < V.cols; ++x) {
            const int val = v[x];
            // The difference from the local average is centred on 128, and a pixel equal to its
            // surroundings gets exactly 128.
            const int hp = std::min(255, std::max(0, val - bl[x] + 128));
            // At hp 128 the value stays as it is. A value of 100 that is 10 above its surroundings
            // has hp 138 and becomes 114.
            int c = hp <= 128 ? (val * hp) >> 7 : 255 - (((255 - val) * (255 - hp)) >> 7);
            // Darkens values below the middle and brightens those above it: 64 becomes 32 and 192
            // becomes 224, while 128 stays.
            c = c <= 128 ? (c * c) >> 7 : 255 - (((255 - c) * (255 - c)) >> 7);
            v[x] = (uchar)std::min(255, std::max(0, c));
            s[x] = (uchar)std::min(255, std::max(0, (int)(s[x] * 1.18)));
        }
    }
    cv::merge(ch, hsv);
    cv::cvtColor(hsv, page, cv::COLOR_HSV2BGR);
}
