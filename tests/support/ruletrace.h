// Straightness of ruled lines in a page picture: the horizontal (or, on the
// transposed picture, vertical) rules of a printed grid are traced column by
// column and each is fitted with a straight line.
#pragma once

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ruletrace {

struct Rule
{
    std::vector<cv::Point2d> points; // (column, centre row)
    double slope = 0, offset = 0;    // least-squares row = offset + slope * column
    double deviation = 0;            // largest distance of a point from the fit, rows
};

struct Result
{
    std::vector<Rule> rules;
    double worst = 0;   // largest deviation over all rules
    double spacing = 0; // median distance between neighbouring rules
};

// Dark pixels of a page: below the Otsu level of its grey picture.
inline cv::Mat darkMask(const cv::Mat &page)
{
    cv::Mat grey, dark;
    cv::cvtColor(page, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, dark, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    return dark;
}

// Horizontal rules of a dark mask within columns [x0, x1) and rows [y0, y1):
// per sampled column, the centres of dark runs at most maxRun rows tall
// (taller runs are crossing rules or print); columns that cross a rule
// lengthwise are left out. Rules are matched across columns by order, using
// the columns that show the most common number of runs.
inline Result horizontalRules(const cv::Mat &dark, cv::Rect area, int maxRun, int step = 4)
{
    area &= cv::Rect(0, 0, dark.cols, dark.rows);
    std::vector<std::pair<int, std::vector<double>>> columns;
    std::map<size_t, int> countOf;
    for (int x = area.x; x < area.br().x; x += step) {
        std::vector<double> centres;
        bool crossing = false;
        int start = -1;
        for (int y = area.y; y <= area.br().y; ++y) {
            const bool on = y < area.br().y && dark.at<uchar>(y, x) != 0;
            if (on && start < 0)
                start = y;
            if (!on && start >= 0) {
                if (y - start <= maxRun)
                    centres.push_back((start + y - 1) / 2.0);
                else
                    crossing = true;
                start = -1;
            }
        }
        if (crossing || centres.empty())
            continue;
        ++countOf[centres.size()];
        columns.emplace_back(x, centres);
    }
    Result result;
    if (columns.empty())
        return result;
    size_t modal = 0;
    int best = 0;
    for (const auto &c : countOf)
        if (c.second > best) {
            best = c.second;
            modal = c.first;
        }
    std::vector<bool> kept(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        kept[i] = columns[i].second.size() == modal;
    const auto fit = [&]() {
        result = Result();
        result.rules.resize(modal);
        for (size_t i = 0; i < columns.size(); ++i)
            if (kept[i])
                for (size_t k = 0; k < modal; ++k)
                    result.rules[k].points.emplace_back(columns[i].first, columns[i].second[k]);
        std::vector<double> gaps;
        for (size_t k = 0; k < modal; ++k) {
            Rule &r = result.rules[k];
            double sx = 0, sy = 0, sxx = 0, sxy = 0;
            const double n = double(r.points.size());
            for (const cv::Point2d &p : r.points) {
                sx += p.x;
                sy += p.y;
                sxx += p.x * p.x;
                sxy += p.x * p.y;
            }
            const double den = n * sxx - sx * sx;
            r.slope = den != 0 ? (n * sxy - sx * sy) / den : 0;
            r.offset = (sy - r.slope * sx) / n;
            for (const cv::Point2d &p : r.points)
                r.deviation = std::max(r.deviation, std::abs(p.y - (r.offset + r.slope * p.x)));
            result.worst = std::max(result.worst, r.deviation);
            if (k > 0)
                gaps.push_back(r.offset - result.rules[k - 1].offset);
        }
        if (!gaps.empty()) {
            std::nth_element(gaps.begin(), gaps.begin() + long(gaps.size() / 2), gaps.end());
            result.spacing = gaps[gaps.size() / 2];
        }
    };
    fit();
    // A column that misses one rule and shows something else beside the
    // others is matched one rule off: all its points lie half a spacing or
    // more from their rules. Such columns are left out; a bend of the rules
    // themselves moves only some of a column's points that far.
    bool shifted = false;
    for (size_t i = 0; i < columns.size() && result.spacing > 0; ++i) {
        if (!kept[i])
            continue;
        bool allOff = true;
        for (size_t k = 0; k < modal && allOff; ++k) {
            const Rule &r = result.rules[k];
            allOff = std::abs(columns[i].second[k] - (r.offset + r.slope * columns[i].first)) >=
                     result.spacing / 2;
        }
        if (allOff && modal > 1) {
            kept[i] = false;
            shifted = true;
        }
    }
    if (shifted)
        fit();
    return result;
}

inline Result verticalRules(const cv::Mat &dark, cv::Rect area, int maxRun, int step = 4)
{
    cv::Mat turned;
    cv::transpose(dark, turned);
    return horizontalRules(turned, cv::Rect(area.y, area.x, area.height, area.width), maxRun, step);
}

} // namespace ruletrace
