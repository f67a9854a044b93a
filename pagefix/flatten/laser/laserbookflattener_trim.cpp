// Width of the stacked page edges left and right of the visible pages.
#include "laserbookflattener.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>

namespace {

// Strips this narrow are not worth a cut.
const int kMinStrip = 16;

// Outline of the book block seen from one side of the crop: per column the
// first book row within the outer 15 % of the height; deeper rows repeat the
// previous column's value, a column without book there gives -1.
std::vector<int> outlineProfile(const cv::Mat &mask, bool fromTop)
{
    const int n = mask.cols, r = mask.rows;
    const int band = int(r * 0.15);
    std::vector<int> profile(n, -1);
    int lastGood = -1;
    for (int c = 0; c < n; ++c) {
        for (int i = 0; i < r; ++i) {
            const int y = fromTop ? i : r - 1 - i;
            const bool withinBand = fromTop ? y <= band : y >= r - band;
            if (mask.at<uchar>(y, c)) {
                if (withinBand) {
                    profile[c] = y;
                    lastGood = y;
                } else {
                    profile[c] = lastGood;
                }
                break;
            }
            // The scan goes one row past the band: with 1000 rows the top band is rows 0 to 150,
            // book starting on row 151 takes lastGood, and book starting deeper leaves -1.
            if (!withinBand)
                break;
        }
    }
    return profile;
}

// Flattens the profile's ends up to where it first runs smooth.
void repairEnds(std::vector<int> &p)
{
    const int n = int(p.size());
    const int m = int(n * 0.1);
    // The run needs four smooth steps in a row within the outer tenth, and a value of 0 or -1
    // restarts it. If it starts at column 40, columns 0 to 42 take the value of column 43; without
    // such a run the end stays as it is.
    int run = 0;
    for (int c = 0; c < m && c + 1 < n; ++c) {
        run = (p[c] > 0 && std::abs(p[c] - p[c + 1]) <= 3) ? run + 1 : 0;
        if (run > 3) {
            std::fill(p.begin(), p.begin() + c, p[c]);
            break;
        }
    }
    run = 0;
    for (int c = n - 1; c >= n - m && c >= 1; --c) {
        run = (p[c] > 0 && std::abs(p[c] - p[c - 1]) <= 3) ? run + 1 : 0;
        if (run > 3) {
            std::fill(p.begin() + c, p.end(), p[c - 1]);
            break;
        }
    }
}

} // namespace

bool LaserBookFlattener::findTrimCuts(cv::Mat photo, const cv::RotatedRect *pageRect, int *trimFlags)
{
    // Picks the reading of the rectangle that needs the smaller turn: angle -88 with size 3000 by
    // 4200 becomes a turn of 2 with width 4200 and height 3000.
    float a = pageRect->angle;
    int w = int(pageRect->size.width);
    int h = int(pageRect->size.height);
    if (a <= -45) {
        a += 90;
        w = int(pageRect->size.height);
        h = int(pageRect->size.width);
    }
    cv::Mat turned;
    cv::warpAffine(photo, turned, cv::getRotationMatrix2D(pageRect->center, a, 1.0), photo.size(),
                   cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));

    const float cx = pageRect->center.x, cy = pageRect->center.y;
    const int x0 = std::max(int(cx - float(w / 2)), 0);
    const int x1 = std::min(int(float(w / 2) + cx), turned.cols - 1);
    const int y0 = std::max(int(cy - float(h / 2)), 0);
    const int y1 = std::min(int(float(h / 2) + cy), turned.rows - 1);
    if (x1 <= x0 || y1 <= y0)
        return false;
    const cv::Mat crop = turned(cv::Range(y0, y1), cv::Range(x0, x1));

    // The book block: brighter than the desk, or coloured.
    cv::Mat mask;
    cv::cvtColor(crop, mask, cv::COLOR_BGR2GRAY);
    cv::medianBlur(mask, mask, 3);
    // Otsu's method picks the level itself, so the 30 has no effect.
    cv::threshold(mask, mask, 30, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    for (int y = 0; y < crop.rows; ++y)
        for (int x = 0; x < crop.cols; ++x) {
            const cv::Vec3b &p = crop.at<cv::Vec3b>(y, x);
            if (std::abs(p[0] - p[1]) > 50 || std::abs(p[0] - p[2]) > 50 || std::abs(p[1] - p[2]) > 50)
                mask.at<uchar>(y, x) = 255;
        }
    cv::erode(mask, mask, cv::Mat());
    cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 3)), cv::Point(3, 2));

    std::vector<int> top = outlineProfile(mask, true);
    std::vector<int> bottom = outlineProfile(mask, false);
    repairEnds(top);
    repairEnds(bottom);

    const int n = crop.cols;
    int left = 0, right = n;
    // findEdgeCut writes nothing when it finds no edge, so the -1 set before each call marks that
    // case.
    int cut = -1;
    findEdgeCut(top.data(), bottom.data(), n, true, &cut);
    if (cut > 0)
        left = cut;
    cut = -1;
    findEdgeCut(top.data(), bottom.data(), n, false, &cut);
    if (cut > 0)
        right = cut;
    // buildSurface uses a cut only where its flag is 0, so a thin strip must leave the flag alone.
    // The right cut is stored as a width from the right: 4000 columns and an edge at 3900 store
    // 100.
    if (left >= kMinStrip) {
        trimFlags[0] = 0;
        trimCuts[0] = left;
    }
    if (n - right >= kMinStrip) {
        trimFlags[1] = 0;
        trimCuts[1] = n - right;
    }
    return true;
}

void LaserBookFlattener::findEdgeCut(const int *topProfile, const int *bottomProfile, int columns,
                                     bool leftSide, int *cut)
{
    // Index 0 is the outer edge on both sides, so one search serves both: with 4000 columns k is
    // 500, and on the right index 499 is column 3500.
    const int k = int(columns * 0.125);
    std::vector<int> t(k), b(k);
    for (int i = 0; i < k; ++i) {
        const int c = leftSide ? i : columns - 1 - i;
        t[i] = topProfile[c];
        b[i] = bottomProfile[c];
    }

    // Where the stepped outline of the stack turns into the flat page edge:
    // steep before, flat after.
    float bestTop = 1.7f, bestBottom = 1.7f;
    int topAt = -1, bottomAt = -1;
    // Both windows of 20 must fit inside the arrays, so fewer than 328 columns give no cut.
    for (int i = 20; i <= k - 21; ++i) {
        float t1 = 0, t2 = 0, b1 = 0, b2 = 0;
        for (int j = 0; j < 20; ++j) {
            // Top and bottom differences have opposite signs so that a block growing taller
            // inwards counts as positive in both. A slope of one row per column averages 9.5 over
            // the window.
            t1 += float(t[i - j] - t[i]);
            t2 += float(t[i] - t[i + j]);
            b1 += float(b[i] - b[i - j]);
            b2 += float(b[i + j] - b[i]);
        }
        t1 /= 20;
        t2 /= 20;
        b1 /= 20;
        b2 /= 20;
        if (t2 < 2.3f && t1 - t2 > bestTop) {
            bestTop = t1 - t2;
            topAt = i;
        }
        if (b2 < 2.3f && b1 - b2 > bestBottom) {
            bestBottom = b1 - b2;
            bottomAt = i;
        }
    }
    // Top 60 and bottom 70 give a left cut at 65; on the right of 4000 columns they are 3939 and
    // 3929, so 3934. One edge alone is taken as it is.
    int sum = 0, count = 0;
    for (int found : {topAt, bottomAt}) {
        if (found < 0)
            continue;
        sum += leftSide ? found : columns - 1 - found;
        ++count;
    }
    if (count > 0)
        *cut = sum / count;
}
