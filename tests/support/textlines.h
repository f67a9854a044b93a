#ifndef TEXTLINES_H
#define TEXTLINES_H

// How far the first printed line of a page bows: the page is cut into column
// windows, the first band of ink rows below the top margin is found in each,
// and the bow is the largest distance of a band centre from the straight
// line fitted through them, in rows (a page turned a little is not bent).

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace kvtest {

// Largest distance, along y, of the points from their least-squares line.
inline double bowFromLine(const std::vector<cv::Point2d> &points)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const cv::Point2d &p : points) {
        sx += p.x;
        sy += p.y;
        sxx += p.x * p.x;
        sxy += p.x * p.y;
    }
    const double n = double(points.size());
    const double denominator = n * sxx - sx * sx;
    const double slope = denominator != 0 ? (n * sxy - sx * sy) / denominator : 0;
    const double offset = (sy - slope * sx) / n;
    double worst = 0;
    for (const cv::Point2d &p : points)
        worst = std::max(worst, std::abs(p.y - (offset + slope * p.x)));
    return worst;
}

// -1 when fewer than four windows show a line.
inline double firstLineBow(const cv::Mat &page, double fromX = 0.15, double toX = 0.85, int windows = 8)
{
    cv::Mat grey, ink;
    cv::cvtColor(page, grey, page.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    // Ink is clearly darker than the paper around it.
    cv::adaptiveThreshold(grey, ink, 1, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 31, 25);
    const int x0 = int(page.cols * fromX), x1 = int(page.cols * toX);
    const int step = (x1 - x0) / windows;
    const int top = page.rows / 20;
    std::vector<cv::Point2d> centres;
    for (int k = 0; k < windows; ++k) {
        const cv::Mat window = ink(cv::Rect(x0 + k * step, 0, step, page.rows));
        cv::Mat rows;
        cv::reduce(window, rows, 1, cv::REDUCE_SUM, CV_32S);
        const int minInk = std::max(2, step / 10);
        int y = top;
        while (y < page.rows && rows.at<int>(y) < minInk)
            ++y;
        if (y >= page.rows)
            continue;
        double sum = 0, weight = 0;
        for (; y < page.rows && rows.at<int>(y) >= minInk / 2; ++y) {
            sum += double(y) * rows.at<int>(y);
            weight += rows.at<int>(y);
        }
        centres.emplace_back(x0 + (k + 0.5) * step, sum / weight);
    }
    if (centres.size() < 4)
        return -1;
    return bowFromLine(centres);
}

} // namespace kvtest

#endif // TEXTLINES_H
