// A book spread drawn with a known answer: two pages whose rows are
// magnified by a parabolic bulge (the page rises between the fold and the
// outer edge), so the page edges and every text baseline bow by a known
// amount and meet the fold at its narrowest. Left-page text is dark blue and
// right-page text dark green, so a split can be checked from the pixels.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kvscene.h"

namespace spreadfixture {

struct Spread
{
    cv::Size size{3264, 2448};
    int fold = 1640;       // column of the fold
    int pageWidth = 1350;  // flat width of one page, pixels
    int pageHeight = 1900; // page height at the fold, pixels
    double bulge = 0.06;   // extra magnification at mid-page
    bool blankLeft = false;
    bool blankRight = false;
    bool fingers = false; // reddish fingers over both outer edges
    unsigned seed = 7;
};

struct Truth
{
    int fold = 0;
    double flatAspect = 0; // page width / page height
    double edgeBow = 0;    // bow of the upper page edge, pixels
    std::vector<cv::Rect> fingerBoxes;
};

inline cv::Vec3b bgr(const cv::Scalar &c)
{
    return cv::Vec3b(cv::saturate_cast<uchar>(c[0]), cv::saturate_cast<uchar>(c[1]),
                     cv::saturate_cast<uchar>(c[2]));
}

// The desk and the paper of the scene renderer.
const cv::Vec3b kDesk = bgr(kvscene::Lighting().desk);
const cv::Vec3b kPaper = bgr(kvscene::Lighting().paper);
const cv::Vec3b kLeftInk(110, 40, 35);  // dark blue
const cv::Vec3b kRightInk(45, 100, 40); // dark green
const cv::Scalar kSkin(115, 145, 215);

// Magnification of the rows at image column x (1 outside the pages).
inline double magnification(const Spread &s, int x)
{
    const double u = std::abs(x - s.fold) / (double)s.pageWidth;
    if (u > 1)
        return 1;
    return 1 + s.bulge * 4 * u * (1 - u);
}

inline cv::Mat render(const Spread &s, Truth *truth = nullptr)
{
    cv::Mat img(s.size, CV_8UC3, cv::Scalar(kDesk[0], kDesk[1], kDesk[2]));
    cv::RNG rng(s.seed);
    const double cy = s.size.height / 2.0;
    const double lineStep = 52.0 / s.pageHeight;  // baseline spacing, page fraction
    const double inkHeight = 15.0 / s.pageHeight; // glyph height, page fraction

    // Words along each line: flat column ranges (distance from the fold).
    struct Word
    {
        int from, to;
    };
    std::vector<std::vector<Word>> words;
    const int lineCount = (int)((0.84) / lineStep);
    for (int i = 0; i < lineCount; ++i) {
        std::vector<Word> line;
        int at = 30; // text starts 30 px off the fold
        const int end = s.pageWidth - 120;
        while (at < end) {
            const int len = 25 + rng.uniform(0, 90);
            line.push_back({at, std::min(at + len, end)});
            at += len + 14 + rng.uniform(0, 10);
        }
        words.push_back(line);
    }

    for (int x = std::max(0, s.fold - s.pageWidth); x < std::min(s.size.width, s.fold + s.pageWidth); ++x) {
        const bool leftPage = x < s.fold;
        const int dist = std::abs(x - s.fold);
        const double m = magnification(s, x);
        const double half = s.pageHeight / 2.0 * m;
        const int top = (int)std::ceil(cy - half), bottom = (int)std::floor(cy + half);
        const double shade = 0.72 + 0.28 * std::min(1.0, dist / 70.0);
        const bool blank = leftPage ? s.blankLeft : s.blankRight;
        const cv::Vec3b ink = leftPage ? kLeftInk : kRightInk;
        for (int y = std::max(top, 0); y <= std::min(bottom, s.size.height - 1); ++y) {
            cv::Vec3b c;
            for (int k = 0; k < 3; ++k)
                c[k] = cv::saturate_cast<uchar>(kPaper[k] * shade);
            if (!blank) {
                const double v = (y - cy) / (s.pageHeight * m) + 0.5; // flat fraction from the top
                const double rel = (v - 0.08) / lineStep;
                const int line = (int)std::floor(rel) + 1;
                const double base = 0.08 + line * lineStep; // baseline of that line
                if (line >= 1 && line <= lineCount && v > base - inkHeight && v <= base) {
                    for (const Word &w : words[line - 1])
                        if (dist >= w.from && dist < w.to) {
                            c = ink;
                            break;
                        }
                }
            }
            img.at<cv::Vec3b>(y, x) = c;
        }
    }

    std::vector<cv::Rect> fingerBoxes;
    if (s.fingers) {
        const int thick = 90, onPage = 110, onDesk = 260;
        const int yFinger = (int)(cy + 0.05 * s.pageHeight);
        const int leftEdge = s.fold - s.pageWidth, rightEdge = s.fold + s.pageWidth;
        cv::Rect l(leftEdge - onDesk, yFinger - thick / 2, onDesk + onPage, thick);
        cv::Rect r(rightEdge - onPage, yFinger + 80 - thick / 2, onDesk + onPage, thick);
        for (const cv::Rect &b : {l, r}) {
            cv::ellipse(img,
                        cv::RotatedRect(cv::Point2f(b.x + b.width / 2.0f, b.y + b.height / 2.0f),
                                        cv::Size2f((float)b.width, (float)b.height), 0),
                        kSkin, cv::FILLED, cv::LINE_8);
            fingerBoxes.push_back(b);
        }
    }

    cv::Mat noise(img.size(), CV_16SC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, 1.5);
    cv::Mat out;
    img.convertTo(out, CV_16SC3);
    out += noise;
    out.convertTo(img, CV_8UC3);

    if (truth) {
        truth->fold = s.fold;
        truth->flatAspect = s.pageWidth / (double)s.pageHeight;
        truth->edgeBow = s.pageHeight / 2.0 * s.bulge;
        truth->fingerBoxes = fingerBoxes;
    }
    return img;
}

// Ink pixels of one page colour after enhancement: dark and of that hue.
inline bool isLeftInk(const cv::Vec3b &p)
{
    return p[0] > p[1] + 30 && p[0] > p[2] + 30 && std::max(p[1], p[2]) < 120;
}
inline bool isRightInk(const cv::Vec3b &p)
{
    return p[1] > p[0] + 25 && p[1] > p[2] + 25 && std::max(p[0], p[2]) < 110;
}
inline bool isInk(const cv::Vec3b &p)
{
    return isLeftInk(p) || isRightInk(p);
}
inline bool isSkin(const cv::Vec3b &p)
{
    return p[2] > 30 && p[2] - p[0] > 25 && p[2] - p[1] > 25;
}

inline bool isDark(const cv::Vec3b &p)
{
    return std::max(std::max(p[0], p[1]), p[2]) < 100;
}

// Bow of the first (and, with lastLineToo, the last) text line across a text
// block: for eight column windows inside [x0, x1), the ink-weighted centre
// row of the first and of the last band of ink rows (so ascenders and
// descenders do not count as bow); the result is the largest spread
// (max - min) over the windows. Ink is told by the given pixel test.
template <typename InkTest>
int textBow(const cv::Mat &page, int x0, int x1, InkTest ink, bool lastLineToo = true)
{
    const int windows = 8;
    const int step = (x1 - x0) / windows;
    std::vector<double> firsts, lasts;
    for (int k = 0; k < windows; ++k) {
        std::vector<int> rowInk(page.rows, 0);
        for (int y = 0; y < page.rows; ++y)
            for (int x = x0 + k * step; x < x0 + (k + 1) * step; ++x)
                rowInk[y] += ink(page.at<cv::Vec3b>(y, x));
        const int minInk = std::max(1, step / 40);
        // Centre of the ink band that starts at `from` and runs in direction dir.
        auto bandCentre = [&](int from, int dir) {
            double sum = 0, weight = 0;
            for (int y = from; y >= 0 && y < page.rows && rowInk[y] >= minInk; y += dir) {
                sum += (double)y * rowInk[y];
                weight += rowInk[y];
            }
            return sum / weight;
        };
        int first = -1, last = -1;
        for (int y = 0; y < page.rows; ++y)
            if (rowInk[y] > step / 10) {
                if (first < 0)
                    first = y;
                last = y;
            }
        if (first < 0)
            continue;
        while (first > 0 && rowInk[first - 1] >= minInk)
            --first;
        while (last + 1 < page.rows && rowInk[last + 1] >= minInk)
            ++last;
        firsts.push_back(bandCentre(first, 1));
        lasts.push_back(bandCentre(last, -1));
    }
    if (firsts.size() < 4)
        return 100000;
    auto spread = [](const std::vector<double> &v) {
        return (int)std::lround(*std::max_element(v.begin(), v.end()) -
                                *std::min_element(v.begin(), v.end()));
    };
    return lastLineToo ? std::max(spread(firsts), spread(lasts)) : spread(firsts);
}

inline int textBow(const cv::Mat &page, int x0, int x1)
{
    return textBow(page, x0, x1, isInk);
}

} // namespace spreadfixture
