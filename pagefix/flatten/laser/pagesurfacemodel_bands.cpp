// Row bands of the four laser stripes in vertical strips of the page.
#include "pagesurfacemodel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Strip borders as shares of the page width: narrow outer strips, a wide
// middle strip around the spine.
const float kStripBounds[6] = {0.0f, 0.18f, 0.34f, 0.66f, 0.82f, 1.0f};
// Rows above the page's rectangle that the band search takes in.
const float kAbovePage = 30;
// Height of the upright dilation that grows a thinned stripe (by 4 rows)
// before its bands are looked for.
const int kThinStripeGrowth = 5;

} // namespace

std::vector<LaserStrip> PageSurfaceModel::findLaserBands(cv::Mat laserMask, cv::RotatedRect pageRect)
{
    float a = pageRect.angle;
    int w = int(pageRect.size.width);
    int h = int(pageRect.size.height);
    if (a <= -45) {
        a += 90;
        w = int(pageRect.size.height);
        h = int(pageRect.size.width);
    }

    cv::Mat turn;
    cv::getRotationMatrix2D(pageRect.center, a, 1.0).convertTo(turn, CV_32F);
    cv::Mat straight;
    cv::warpAffine(laserMask, straight, turn, laserMask.size(), cv::INTER_LINEAR | cv::WARP_FILL_OUTLIERS,
                   cv::BORDER_CONSTANT, cv::Scalar(0));

    // Machine type 2 thins each stripe to its reddest row, a few rows tall
    // once dilated: where it runs level across a strip it would be shorter
    // than the shortest band a strip takes. Every strip sees it as tall as
    // the shortest band.
    if (machineType == 2)
        cv::dilate(straight, straight,
                   cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, kThinStripeGrowth)));

    const float centreX = pageRect.center.x, centreY = pageRect.center.y;
    const int left = int(centreX - float(w / 2));
    // The search reaches a little above the page's rectangle: the top line
    // of a book lying high, or turned, may run right along its top, and a
    // band cut by the search's edge is dropped.
    const int top = int(centreY - float(h / 2) - kAbovePage);
    const int bottom = int(float(h / 2) + centreY - 10);
    if (bottom - top < 50 || bottom < 0 || top > straight.rows - 1)
        return {};

    auto stripFrom = [&](int s) { return int(w * kStripBounds[s] + left); };
    std::vector<cv::Point> bands[5];
    for (int s = 0; s < 5; ++s)
        bands[s] = findStripBands(straight, stripFrom(s), stripFrom(s + 1), top, bottom);

    // The middle strip sees the most; drop an extra band at its top when an
    // inner strip sees fewer.
    std::vector<cv::Point> &middle = bands[2];
    if (middle.size() > bands[1].size() || middle.size() > bands[3].size()) {
        const int ref = bands[3].size() < bands[1].size() ? 3 : 1;
        const size_t n = bands[ref].size();
        if (n == 0 || middle.empty())
            return {};
        const size_t skip = std::abs(bands[ref][0].x - middle[0].x) > 100 ? 1 : 0;
        middle = std::vector<cv::Point>(middle.begin() + skip, middle.begin() + skip + n);
    }

    const int m = int(middle.size());
    std::vector<LaserStrip> strips(5);
    for (int s = 0; s < 5; ++s) {
        strips[s].fromX = stripFrom(s);
        strips[s].toX = stripFrom(s + 1);
    }
    if (m > 2) {
        // Match outwards from the middle, each strip against its inner neighbour.
        for (int s : {1, 0, 3, 4}) {
            const std::vector<cv::Point> &reference =
                (s == 1 || s == 3) ? middle : strips[s == 0 ? 1 : 3].bands;
            strips[s].bands.assign(m, cv::Point());
            matchStripBands(bands[s], reference.data(), strips[s].bands.data(), m, top, bottom);
        }
        for (const cv::Point &b : middle)
            strips[2].bands.emplace_back(std::min(std::max(b.x - 25, top), bottom),
                                         std::min(std::max(b.y + 25, top), bottom));
        return strips;
    }

    const std::vector<cv::Point> whole =
        findStripBands(straight, int(w * 0.0f + left), int(w * 1.0f + left), top, bottom);
    if (whole.size() <= 2)
        return {};
    for (LaserStrip &strip : strips)
        strip.bands = whole;
    return strips;
}

std::vector<cv::Point> PageSurfaceModel::findStripBands(cv::Mat straight, int fromX, int toX, int top,
                                                        int bottom)
{
    const int x0 = std::max(fromX, 0), x1 = std::min(toX, straight.cols);
    std::vector<int> profile;
    for (int r = top; r < bottom; ++r) {
        int count = 0;
        if (r >= 0 && r < straight.rows) {
            const uchar *p = straight.ptr<uchar>(r);
            for (int c = x0; c < x1; ++c)
                if (p[c] == 255)
                    ++count;
        }
        profile.push_back(count < 6 ? 0 : count);
    }

    // A run closes at a zero entry; short or faint runs are dropped, the rest
    // must be followed by 16 empty rows, else they continue into the next.
    std::vector<cv::Point> bands;
    const int length = int(profile.size());
    int start = -1;
    for (int l = 0; l <= length - 17; ++l) {
        if (profile[l] != 0) {
            if (start < 0)
                start = l;
            continue;
        }
        if (start < 0)
            continue;
        const int runLength = l - start;
        int sum = 0;
        for (int i = start; i < l; ++i)
            sum += profile[i];
        if (runLength < 8 || (runLength < 16 && sum < 400)) {
            start = -1;
            continue;
        }
        bool quiet = true;
        for (int i = l; i < std::min(l + 16, length); ++i)
            if (profile[i] != 0) {
                quiet = false;
                break;
            }
        if (quiet) {
            bands.emplace_back(start, l);
            start = -1;
        }
    }

    // More than four: join the bands that lie closest together.
    while (bands.size() > 4) {
        size_t best = 0;
        int bestGap = INT_MAX;
        for (size_t i = 0; i + 1 < bands.size(); ++i) {
            const int gap = std::abs(bands[i].y - bands[i + 1].x);
            if (gap < bestGap) {
                bestGap = gap;
                best = i;
            }
        }
        bands[best].y = bands[best + 1].y;
        bands.erase(bands.begin() + long(best) + 1);
    }

    std::vector<cv::Point> out;
    for (const cv::Point &b : bands)
        if (b.x >= 20 && b.y <= bottom - 20)
            out.emplace_back(b.x + top, b.y + top);
    return out;
}

void PageSurfaceModel::matchStripBands(const std::vector<cv::Point> &bands, const cv::Point *reference,
                                       cv::Point *out, int n, int top, int bottom)
{
    std::vector<int> mid(n);
    for (int i = 0; i < n; ++i) {
        mid[i] = (reference[i].x + reference[i].y) / 2;
        out[i] = cv::Point(-1, 100000);
    }
    for (const cv::Point &b : bands) {
        const int m = (b.x + b.y) / 2;
        float best = 10000;
        int at = 0;
        for (int i = 0; i < n; ++i) {
            const float d = std::fabs(float(m - mid[i]));
            if (d < best) {
                best = d;
                at = i;
            }
        }
        if (best < 120) {
            out[at].x = std::max(out[at].x, b.x);
            out[at].y = std::min(out[at].y, b.y);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (out[i].x < 0)
            out[i] = i + 1 < n ? cv::Point(reference[i].x, reference[i + 1].x - 20)
                               : cv::Point(reference[i].x, reference[i].y + 100);
        else
            out[i] = cv::Point(out[i].x - 25, out[i].y + 25);
        out[i].x = std::min(std::max(out[i].x, top), bottom);
        out[i].y = std::min(std::max(out[i].y, top), bottom);
    }
}
