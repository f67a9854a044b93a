// The four laser lines of a capture, sampled column by column between the
// page sides.
#include "laserbookflattener.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Chains shorter than this are specks, not stripe.
const int kMinChain = 9;
// Points closer than this belong to one chain.
const int kChainStep = 18;
// Gaps between chains narrower than this are bridged at once.
const int kBridge = 40;
// A line stopping this many columns short of a page side, with no finger
// over them, has left the page.
const int kShortOfSide = 2 * kBridge;
// A step between neighbouring chains of a line this many rows tall leaves
// the page.
const int kOffPageStep = 2 * kChainStep;

// Trailing entries the gap filling cannot reach take the last filled row.
void fillUnknownEnd(std::vector<cv::Point> *line)
{
    int last = -1;
    for (cv::Point &p : *line) {
        if (p.y >= 0)
            last = p.y;
        else if (last >= 0)
            p.y = last;
    }
}

std::vector<cv::Point> shifted(const std::vector<cv::Point> &line, int dy)
{
    std::vector<cv::Point> out(line);
    for (cv::Point &p : out)
        p.y += dy;
    return out;
}

} // namespace

bool LaserBookFlattener::fingerInColumn(cv::Mat fingerMask, cv::Mat photo, int x, cv::Point rows)
{
    if (!fingerMask.empty() && x >= 0 && x < fingerMask.cols) {
        const int from = std::max(rows.x, 0), to = std::min(rows.y, fingerMask.rows - 1);
        for (int y = from; y <= to; ++y)
            if (fingerMask.at<uchar>(y, x) > 100)
                return true;
    }
    // A finger the boundary finder did not mark (one too thin at this
    // book's size to stand out from the page) still shows its skin.
    if (!photo.empty() && x >= 0 && x < photo.cols) {
        const int from = std::max(rows.x, 0), to = std::min(rows.y, photo.rows - 1);
        for (int y = from; y <= to; ++y)
            if (PageSurfaceModel::skinColoured(photo.at<cv::Vec3b>(y, x)))
                return true;
    }
    return false;
}

bool LaserBookFlattener::leavesPage(const std::vector<std::vector<cv::Point>> &chains, const LineSpan &span,
                                    const std::vector<bool> &fingerOver)
{
    auto bare = [&](int from, int to) {
        int n = 0;
        for (int x = std::max(from, span.startX); x < std::min(to, span.endX); ++x)
            n += fingerOver[size_t(x - span.startX)] ? 0 : 1;
        return n;
    };
    if (bare(span.startX, chains.front().front().x) >= kShortOfSide ||
        bare(chains.back().back().x + 1, span.endX) >= kShortOfSide)
        return true;
    // Where the line steps from one long chain to the next by many rows it
    // runs on over another surface: off the page's edge onto the desk. A
    // finger between them hides where the page edge bends away instead, and
    // a short chain is a speck of another stripe.
    for (size_t c = 0; c + 1 < chains.size(); ++c) {
        const int from = chains[c].back().x + 1, to = chains[c + 1].front().x;
        const bool step = std::abs(chains[c + 1].front().y - chains[c].back().y) >= kOffPageStep;
        const bool long2 = int(std::min(chains[c].size(), chains[c + 1].size())) >= kShortOfSide;
        if (step && long2 && bare(from, to) == to - from)
            return true;
    }
    return false;
}

void LaserBookFlattener::dropOffPageEnds(std::vector<std::vector<cv::Point>> *chains)
{
    // The page's rectangle reaches a little past a side of the paper where
    // the page does not lie square to it: there the stripe runs on the desk
    // (or the edges of the pages below), many rows off the page's own.
    auto offPage = [](const std::vector<cv::Point> &end, const cv::Point &neighbour, const cv::Point &own) {
        return int(end.size()) < kShortOfSide && std::abs(own.y - neighbour.y) >= kOffPageStep;
    };
    while (chains->size() > 1 && offPage(chains->front(), (*chains)[1].front(), chains->front().back()))
        chains->erase(chains->begin());
    while (chains->size() > 1 &&
           offPage(chains->back(), (*chains)[chains->size() - 2].back(), chains->back().front()))
        chains->pop_back();
}

int LaserBookFlattener::firstBandLine(const std::vector<cv::Point> &bands, int rows) const
{
    const int n = int(bands.size());
    int best = std::max(0, 4 - n);
    double bestCost = -1;
    // From the last lines up, so that equal fits keep the bottom lines.
    for (int first = std::max(0, 4 - n); first >= 0; --first) {
        double cost = 0;
        for (int k = 0; k < n && first + k < 4; ++k)
            cost += std::abs(surfaceModel.laserRowRatios[first + k] * rows - bands[size_t(k)].y);
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = first;
        }
    }
    return best;
}

void LaserBookFlattener::thinToRedRidge(cv::Mat laserMask, cv::Mat diff)
{
    cv::Mat work;
    cv::resize(laserMask, work, laserMask.size(), 0, 0, cv::INTER_LINEAR);
    cv::threshold(work, work, 35, 255, cv::THRESH_BINARY);
    cv::erode(work, work, cv::Mat());
    cv::dilate(work, work, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)), cv::Point(3, 3));

    // A 5 x 9 Gaussian (columns x rows) of the red difference.
    float weight[5][9];
    float total = 0;
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 9; ++b) {
            weight[a][b] =
                float(std::exp(-((a - 2) * (a - 2) * 0.5 + (b - 4) * (b - 4) * 0.5)) / (2 * 3.14159));
            total += weight[a][b];
        }
    for (auto &column : weight)
        for (float &w : column)
            w /= total;

    const int rows = work.rows, cols = work.cols;
    cv::Mat ridge = cv::Mat::zeros(work.size(), CV_8UC1);
    // The sum drops its fraction after every term, in this order: the ridge
    // is defined so. Each sum is one long chain of dependent steps, so inner
    // pixels are summed eight at a time, side by side, to keep the processor
    // busy; the picture's border checks each term.
    const int lanes = 8;
#pragma omp parallel for schedule(static)
    for (int y = 0; y < rows; ++y) {
        const uchar *mask = work.ptr<uchar>(y);
        uchar *out = ridge.ptr<uchar>(y);
        auto checkedSum = [&](int x) {
            int acc = 0;
            for (int a = 0; a < 5; ++a)
                for (int b = 0; b < 9; ++b) {
                    const int yy = y + b - 4, xx = x + a - 2;
                    if (yy >= 0 && yy < rows && xx >= 0 && xx < cols)
                        acc = int(float(acc) + weight[a][b] * diff.at<cv::Vec3b>(yy, xx)[2]);
                }
            return acc;
        };
        int x = 0;
        if (y >= 4 && y + 4 < rows) {
            const uchar *red[9];
            for (int b = 0; b < 9; ++b)
                red[b] = diff.ptr<uchar>(y + b - 4) + 2;
            for (; x < 2 && x < cols; ++x)
                if (mask[x] > 150)
                    out[x] = cv::saturate_cast<uchar>(checkedSum(x));
            for (; x + lanes + 2 <= cols; x += lanes) {
                bool any = false;
                for (int k = 0; k < lanes; ++k)
                    any = any || mask[x + k] > 150;
                if (!any)
                    continue;
                int acc[lanes] = {0};
                for (int a = 0; a < 5; ++a)
                    for (int b = 0; b < 9; ++b) {
                        const float w = weight[a][b];
                        const uchar *r = red[b] + 3 * (x + a - 2);
                        for (int k = 0; k < lanes; ++k)
                            acc[k] = int(float(acc[k]) + w * r[3 * k]);
                    }
                for (int k = 0; k < lanes; ++k)
                    if (mask[x + k] > 150)
                        out[x + k] = cv::saturate_cast<uchar>(acc[k]);
            }
        }
        for (; x < cols; ++x)
            if (mask[x] > 150)
                out[x] = cv::saturate_cast<uchar>(checkedSum(x));
    }

    // One point per column run, its reddest row (the first of equals); a run
    // longer than 30 rows counts as one run per 30 rows from its start. A
    // column's runs depend on that column alone, so the columns are shared
    // out in blocks, each swept row by row with a run open per column.
    cv::Mat thin = cv::Mat::zeros(work.size(), CV_8UC1);
    const int blocks = std::max(1, std::min(cols / 64, 64));
    const int longestRun = 30;
#pragma omp parallel for schedule(static, 1)
    for (int b = 0; b < blocks; ++b) {
        const int x0 = int(int64_t(cols) * b / blocks), x1 = int(int64_t(cols) * (b + 1) / blocks);
        const int width = x1 - x0;
        std::vector<int> length(size_t(width), 0), best(size_t(width), 0), bestValue(size_t(width), 0);
        for (int y = 0; y < rows; ++y) {
            const uchar *mask = work.ptr<uchar>(y) + x0;
            const uchar *red = ridge.ptr<uchar>(y) + x0;
            for (int i = 0; i < width; ++i) {
                const size_t c = size_t(i);
                if (mask[i] <= 150) {
                    if (length[c] > 0)
                        thin.at<uchar>(best[c], x0 + i) = 255;
                    length[c] = 0;
                    continue;
                }
                if (length[c] == longestRun) {
                    thin.at<uchar>(best[c], x0 + i) = 255;
                    length[c] = 0;
                }
                if (length[c] == 0) {
                    best[c] = y;
                    bestValue[c] = 0;
                }
                ++length[c];
                if (red[i] > bestValue[c]) {
                    bestValue[c] = red[i];
                    best[c] = y;
                }
            }
        }
        for (int i = 0; i < width; ++i)
            if (length[size_t(i)] > 0)
                thin.at<uchar>(best[size_t(i)], x0 + i) = 255;
    }
    cv::dilate(thin, thin, cv::Mat());
    cv::resize(thin, laserMask, laserMask.size(), 0, 0, cv::INTER_LINEAR);
}

bool LaserBookFlattener::computeLineSpans(const int *laserRows, LineSpan *spans, cv::RotatedRect pageRect)
{
    cv::Point2f corners[4];
    pageRect.points(corners);
    std::vector<cv::Point> left, right;
    for (const cv::Point2f &c : corners) {
        const cv::Point p(int(c.x), int(c.y));
        (float(p.x) < pageRect.center.x ? left : right).push_back(p);
    }
    // A box standing on a corner has no left and right side to speak of.
    if (left.size() != 2 || right.size() != 2)
        return false;
    auto byRow = [](const cv::Point &a, const cv::Point &b) { return a.y < b.y; };
    std::stable_sort(left.begin(), left.end(), byRow);
    std::stable_sort(right.begin(), right.end(), byRow);
    const cv::Point a = left[0], b = left[1], c = right[0], d = right[1];

    const float kL = float((a.y - b.y) * 1.0 / ((a.x - b.x) + 0.001));
    const float kR = float((c.y - d.y) * 1.0 / ((c.x - d.x) + 0.001));
    // A flat side gives no column for a row.
    if (kL == 0.0f || kR == 0.0f || !std::isfinite(kL) || !std::isfinite(kR))
        return false;
    const double bL = a.y - a.x * double(kL);
    const double bR = c.y - c.x * double(kR);

    const int midTop = (a.y + c.y) / 2;
    const int topY = std::min(a.y, c.y);
    const int bottomY = std::min(b.y, d.y);
    for (int j = 0; j < 4; ++j) {
        const int r = laserRows[j];
        spans[j] = LineSpan();
        if (r < 0) {
            spans[j].startX = 0;
            spans[j].endX = 10;
            continue;
        }
        spans[j].insidePage = topY <= r && r <= bottomY;
        spans[j].found = !(r < midTop + 100 || r > bottomY + 20);
        spans[j].startX = int((r - bL) / kL);
        spans[j].endX = int((r - bR) / kR);
    }
    return true;
}

std::vector<std::vector<cv::Point>> LaserBookFlattener::extractLaserLines(cv::Mat stripe, cv::Mat laserMask,
                                                                          cv::RotatedRect pageRect,
                                                                          LineSpan *spans, cv::Mat diff,
                                                                          cv::Mat fingerMask, cv::Mat photo)
{
    PageSurfaceModel &model = surfaceModel;
    if (model.machineType == 2)
        thinToRedRidge(laserMask, diff);
    ImageToolkit::dilateRect(laserMask, 7, 4);

    const std::vector<LaserStrip> strips = model.findLaserBands(laserMask, pageRect);
    if (strips.size() <= 3)
        return {};
    const std::vector<cv::Point> &middle = strips[2].bands;
    const int n = int(middle.size());
    if (n < 3)
        return {};
    // Which laser lines the bands are: a book lying high or low in the
    // picture may leave its top or its bottom line on the desk. Beside the
    // spine the paper lies nearly on the desk, so each band lies close above
    // the row its line takes on an empty desk; the bands take the run of
    // lines whose desk rows they lie nearest.
    const int firstLine = firstBandLine(middle, laserMask.rows);
    int laserRows[4] = {-1, -1, -1, -1};
    for (int k = 0; k < n && firstLine + k < 4; ++k)
        laserRows[firstLine + k] = middle[size_t(k)].y;
    if (!computeLineSpans(laserRows, spans, pageRect))
        return {};

    // A page running past a side of the picture puts its side beyond the
    // first or the last column: the line is traced up to where the picture
    // ends, on either side. The table is as long as the longest span, so no
    // span leaves it.
    const int lastColumn = laserMask.cols - 1;
    int width = 0;
    for (int j = 0; j < 4; ++j) {
        LineSpan &span = spans[j];
        if (span.found) {
            span.startX = std::min(std::max(span.startX, 0), lastColumn);
            span.endX = std::min(std::max(span.endX, 0), lastColumn);
            if (span.endX <= span.startX)
                return {};
        }
        width = std::max(width, span.endX - span.startX);
    }
    LineTable table(width);

    // The bands were found on the mask turned upright about the page's
    // centre; a column away from the centre of a turned page sees the
    // stripe that much higher or lower in the mask itself.
    float turn = pageRect.angle;
    if (turn <= -45)
        turn += 90;
    const double slope = std::tan(double(turn) * CV_PI / 180.0);
    const float centreX = pageRect.center.x;
    auto bandShift = [&](int x) { return int(std::lround(slope * (double(x) - centreX))); };

    for (int i = 0; i < 4; ++i) {
        const LineSpan &span = spans[3 - i];
        if (!span.found)
            continue;
        const int band = 3 - i - firstLine;

        std::vector<cv::Point> points;
        std::vector<bool> fingerOver;
        for (int x = span.startX; x < span.endX; ++x) {
            const LaserStrip *strip = &strips[0];
            for (const LaserStrip &s : strips)
                if (x <= s.toX) {
                    strip = &s;
                    break;
                }
            cv::Point point(x, -1);
            bool finger = false;
            if (band >= 0 && band < int(strip->bands.size())) {
                const cv::Point rows = strip->bands[band] + cv::Point(1, 1) * bandShift(x);
                finger = fingerInColumn(fingerMask, photo, x, rows);
                for (int y = std::min(rows.y, laserMask.rows - 1); y >= std::max(rows.x + 1, 0); --y)
                    if (laserMask.at<uchar>(y, x) > 0) {
                        point.y = y;
                        break;
                    }
            }
            points.push_back(point);
            fingerOver.push_back(finger);
        }
        std::vector<std::vector<cv::Point>> chains = chainPoints(points);
        dropOffPageEnds(&chains);
        if (chains.empty())
            return {};
        // A line that stops short of a page side where no finger covers it
        // has left the page over its top or bottom edge (a book lying high,
        // low or turned): the page beyond holds no line to follow, and one
        // made up from the neighbours bends the page there.
        if (leavesPage(chains, span, fingerOver))
            return {};
        for (const std::vector<cv::Point> &c : chains)
            for (const cv::Point &p : c)
                table.set(i, p.x - span.startX, p.y);
        bridgeChains(chains, table, i, span.startX, laserMask);
        // Short ends up to the page sides take the nearest row.
        const int reach = int(0.8 * kBridge);
        const cv::Point first = chains.front().front(), last = chains.back().back();
        const int d = first.x - span.startX;
        if (d > 0 && d < reach)
            for (int t = 0; t <= d; ++t)
                table.set(i, t, first.y);
        const int e = span.endX - 1 - last.x;
        if (e > 0 && e < reach)
            for (int t = last.x - span.startX; t <= span.endX - 1 - span.startX; ++t)
                table.set(i, t, last.y);
    }

    const GapRanges gaps = model.fillLineGaps(laserMask, table, pageRect, spans);
    std::vector<cv::Point> refined[4];
    for (int i = 0; i < 4; ++i) {
        LineSpan &span = spans[3 - i];
        int gapLength = 0;
        for (const cv::Point &g : gaps[i])
            gapLength += g.y - g.x;
        span.gappy = gapLength > 200;
        if (!span.found)
            continue;
        std::vector<cv::Point> raw;
        for (int t = 0; t < span.endX - span.startX; ++t)
            raw.emplace_back(span.startX + t, table.at(i, t));
        fillUnknownEnd(&raw);
        if (!raw.empty())
            refined[i] = model.refineLaserLine(stripe, laserMask, raw, gaps[i]);
    }

    return assembleLines(refined, spans);
}

std::vector<std::vector<cv::Point>> LaserBookFlattener::chainPoints(const std::vector<cv::Point> &points)
{
    std::vector<std::vector<cv::Point>> chains;
    std::vector<cv::Point> chain;
    auto store = [&]() {
        if (int(chain.size()) >= kMinChain)
            chains.push_back(chain);
        chain.clear();
    };
    for (const cv::Point &p : points) {
        if (p.y < 0) {
            store();
            continue;
        }
        if (!chain.empty() && ImageToolkit::pointDistanceInt(p, chain.back()) >= kChainStep)
            store();
        chain.push_back(p);
    }
    store();
    return chains;
}

void LaserBookFlattener::bridgeChains(const std::vector<std::vector<cv::Point>> &chains, LineTable &table,
                                      int line, int startX, cv::Mat laserMask)
{
    for (size_t c = 0; c + 1 < chains.size(); ++c) {
        const cv::Point from = chains[c].back(), to = chains[c + 1].front();
        const int g = to.x - from.x;
        if (g <= 0 || g >= kBridge)
            continue;
        const float slope = float((to.y - from.y) * 1.0 / g);
        for (int t = 0; t < g; ++t)
            table.set(line, from.x - startX + t, int(float(t) * slope + float(from.y)));
        cv::line(laserMask, from, to, cv::Scalar(255), 8, cv::LINE_8);
    }
}

std::vector<std::vector<cv::Point>> LaserBookFlattener::assembleLines(const std::vector<cv::Point> refined[4],
                                                                      LineSpan *spans)
{
    std::vector<std::vector<cv::Point>> lines;
    for (int i = 0; i < 4; ++i) {
        if (!refined[i].empty()) {
            lines.push_back(refined[i]);
        } else if (i == 0) {
            if (refined[1].empty())
                return lines;
            spans[3].startX = spans[2].startX;
            spans[3].endX = spans[2].endX;
            lines.push_back(shifted(refined[1], 100));
        } else if (i == 3) {
            if (refined[2].empty())
                return lines;
            spans[0].startX = spans[1].startX;
            spans[0].endX = spans[1].endX;
            lines.push_back(shifted(refined[2], -100));
        } else {
            int p = -1, q = -1;
            for (int k = 0; k < 4; ++k)
                if (!refined[k].empty()) {
                    if (p < 0)
                        p = k;
                    else if (q < 0)
                        q = k;
                }
            if (q < 0)
                continue;
            spans[3 - i].startX = (spans[3 - p].startX + spans[3 - q].startX) / 2;
            spans[3 - i].endX = (spans[3 - p].endX + spans[3 - q].endX) / 2;
            const size_t count = std::min(refined[p].size(), refined[q].size());
            std::vector<cv::Point> mean;
            for (size_t t = 0; t < count; ++t)
                mean.emplace_back((refined[p][t].x + refined[q][t].x) / 2,
                                  (refined[p][t].y + refined[q][t].y) / 2);
            lines.push_back(mean);
        }
    }
    return lines;
}
