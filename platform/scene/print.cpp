/*
 * Synthetic print is generated here and composited into a scene image. pasteSheet picks a texel
 * density from the homography, has printSheet draw an ink mask at that density, colours it, and
 * warps it together with a coverage mask. sheetHomography supplies the mapping from four corners,
 * and finish adds the camera effects after the last sheet has been pasted. Random choices come
 * from generators seeded by the caller, so adding or reordering a draw changes the text that
 * follows it for the same seed.
 */
#include "sceneinternal.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace kvscene {
namespace detail {

namespace {

std::string randomWord(cv::RNG &rng, bool capital)
{
    static const char vowels[] = "aeiou";
    static const char consonants[] = "bcdfghklmnprstvwyz";
    const int n = rng.uniform(1, 10);
    std::string w;
    for (int i = 0; i < n; ++i) {
        // Vowels and consonants alternate, and the parity test makes each word end in a consonant:
        // n = 3 gives consonant, vowel, consonant, and n = 4 starts with a vowel. The upper bound
        // of uniform is exclusive, so n is 1 to 9.
        const bool vowel = (i % 2) == (n % 2);
        w += vowel ? vowels[rng.uniform(0, 5)] : consonants[rng.uniform(0, 18)];
    }
    if (capital)
        w[0] = char(w[0] - 'a' + 'A');
    return w;
}

} // namespace

PrintedSheet printSheet(cv::Size2d units, double pxPerUnit, const Print &print, uint32_t seed, bool blank)
{
    PrintedSheet out;
    out.pxPerUnit = pxPerUnit;
    const int w = std::max(1, int(std::lround(units.width * pxPerUnit)));
    const int h = std::max(1, int(std::lround(units.height * pxPerUnit)));
    out.ink = cv::Mat(h, w, CV_8UC1, cv::Scalar(255));
    if (blank)
        return out;

    const double spacing = print.lineSpacing > 0 ? print.lineSpacing : units.height / 40.0;
    const double margin = print.margin > 0 ? print.margin : units.width / 12.0;
    const auto px = [&](double v) { return int(std::lround(v * pxPerUnit)); };

    if (print.grid) {
        const int t = std::max(1, px(spacing * 0.06));
        // The 1e-9 slack keeps the closing line when repeated addition lands just past the far
        // margin.
        for (double x = margin; x <= units.width - margin + 1e-9; x += 2 * spacing)
            cv::line(out.ink, {px(x), px(margin)}, {px(x), px(units.height - margin)}, 110, t);
        for (double y = margin; y <= units.height - margin + 1e-9; y += 2 * spacing)
            cv::line(out.ink, {px(margin), px(y)}, {px(units.width - margin), px(y)}, 110, t);
    }
    if (!print.textLines)
        return out;

    const int font = cv::FONT_HERSHEY_SIMPLEX;
    int base = 0;
    const cv::Size cap = cv::getTextSize("H", font, 1.0, 1, &base);
    // Capitals come out half a line spacing high: the height measured at scale 1 is divided out,
    // which ties the font size to the spacing at any texel density.
    const double scale = 0.5 * spacing * pxPerUnit / std::max(1, cap.height);
    const int thick = std::max(1, int(std::lround(scale * 1.6)));
    const double spaceW = cv::getTextSize("n", font, scale, thick, &base).width / pxPerUnit;

    cv::RNG rng(0x9e3779b9u ^ (seed * 2654435761u));
    const double right = units.width - margin;
    int left = rng.uniform(3, 9); // lines left in this paragraph
    for (double y = margin + spacing; y <= units.height - margin; y += spacing) {
        const bool last = --left == 0;
        // The last line of a paragraph stops early. On a 210-unit sheet with the default margin of
        // 17.5 its limit lies between 70 and 157.5, against 192.5 for a full line.
        const double limit = last ? margin + (right - margin) * rng.uniform(0.3, 0.8) : right;
        double x = margin, end = margin;
        bool first = true;
        for (;;) {
            const std::string word = randomWord(rng, first && rng.uniform(0, 3) == 0);
            const double ww = cv::getTextSize(word, font, scale, thick, &base).width / pxPerUnit;
            // The word is measured before it is drawn, so nothing crosses the limit. Widths are
            // rounded to texels, so a different pxPerUnit can break lines elsewhere and change the
            // later random words.
            if (x + ww > limit)
                break;
            cv::putText(out.ink, word, {px(x), px(y)}, font, scale, cv::Scalar(0), thick, cv::LINE_AA);
            end = x + ww;
            x = end + spaceW;
            first = false;
        }
        // When not even the first word fits, end is still the margin and no baseline is reported,
        // so the truth has no zero-length lines.
        if (end > margin)
            out.lines.push_back({y, margin, end});
        if (last) {
            // This comes on top of the loop's own step, leaving one line blank.
            y += spacing; // gap between paragraphs
            left = rng.uniform(3, 9);
        }
    }
    return out;
}

void finish(cv::Mat &img, const Lighting &light, uint32_t seed)
{
    // Blur has to precede the noise; the other way round it would smooth the grain and lower its
    // sigma.
    cv::GaussianBlur(img, img, cv::Size(0, 0), 0.7);

    // The noise is drawn once and repeats every 241 rows and 251 columns. The parallel rows below
    // only read it, so the result does not depend on how they are split between threads.
    cv::Mat tile(241, 251, CV_32FC3);
    if (light.noise > 0)
        cv::RNG(seed * 747796405u + 1).fill(tile, cv::RNG::NORMAL, 0.0, light.noise);
    else
        tile.setTo(cv::Scalar::all(0));

    const double hw = img.cols / 2.0, hh = img.rows / 2.0;
    const double r2max = hw * hw + hh * hh;
    cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            auto *p = img.ptr<cv::Vec3b>(y);
            const auto *n = tile.ptr<cv::Vec3f>(y % tile.rows);
            const double dy = y + 0.5 - hh;
            for (int x = 0; x < img.cols; ++x) {
                const double dx = x + 0.5 - hw;
                // Brightness falls with the squared distance from the centre, from 1 there to
                // about 0.92 in the corners. At the middle of the right edge of a 2000 x 1500
                // image it is about 0.95.
                const float v = float(1.0 - 0.08 * (dx * dx + dy * dy) / r2max);
                const cv::Vec3f &e = n[x % tile.cols];
                for (int c = 0; c < 3; ++c)
                    p[x][c] = cv::saturate_cast<uchar>(p[x][c] * v + e[c]);
            }
        }
    });
}

cv::Mat sheetHomography(const std::array<cv::Point2d, 4> &corners, cv::Size2d units)
{
    // Solved in double precision: the truth corners must come back exactly.
    const cv::Point2d src[4] = {{0, 0}, {units.width, 0}, {units.width, units.height}, {0, units.height}};
    // With the last element of H fixed at 1, eight unknowns remain and each corner gives two
    // equations. They come from u * (h6 * x + h7 * y + 1) = h0 * x + h1 * y + h2, and likewise for
    // v, with the products moved to the left side.
    cv::Mat A(8, 8, CV_64F, cv::Scalar(0)), b(8, 1, CV_64F), h;
    for (int i = 0; i < 4; ++i) {
        const double x = src[i].x, y = src[i].y, u = corners[size_t(i)].x, v = corners[size_t(i)].y;
        double *r0 = A.ptr<double>(2 * i), *r1 = A.ptr<double>(2 * i + 1);
        r0[0] = x, r0[1] = y, r0[2] = 1, r0[6] = -x * u, r0[7] = -y * u;
        r1[3] = x, r1[4] = y, r1[5] = 1, r1[6] = -x * v, r1[7] = -y * v;
        b.at<double>(2 * i) = u;
        b.at<double>(2 * i + 1) = v;
    }
    // A singular system, for example from coinciding corners, gives an empty matrix that the
    // caller has to check for.
    if (!cv::solve(A, b, h, cv::DECOMP_LU))
        return {};
    cv::Mat H(3, 3, CV_64F);
    for (int i = 0; i < 8; ++i)
        H.at<double>(i / 3, i % 3) = h.at<double>(i);
    H.at<double>(2, 2) = 1;
    return H;
}

void pasteSheet(cv::Mat &img, const cv::Mat &H, cv::Size2d units, const cv::Scalar &colour,
                const Print &print, uint32_t seed, std::vector<Baseline> *lines)
{
    // Texel density a little above the sheet's densest spot in the image.
    std::vector<cv::Point2d> c(4);
    cv::perspectiveTransform(
        std::vector<cv::Point2d>{{0, 0}, {units.width, 0}, {units.width, units.height}, {0, units.height}}, c,
        H);
    // Pixels per sheet unit are measured along all four edges and the largest wins, so the near
    // edge of a tilted sheet is not drawn from too few texels.
    const double dens =
        std::max({cv::norm(c[1] - c[0]) / units.width, cv::norm(c[2] - c[3]) / units.width,
                  cv::norm(c[3] - c[0]) / units.height, cv::norm(c[2] - c[1]) / units.height});
    double ppu = std::max(1.25 * dens, 1e-3);
    const double maxSide = 6000.0;
    // The longer side is capped at about 6000 texels to bound memory under extreme magnification;
    // a 297-unit side allows at most about 20.2 texels per unit.
    ppu = std::min(ppu, maxSide / std::max(units.width, units.height));

    PrintedSheet sheet = printSheet(units, ppu, print, seed, false);
    // Baselines are in sheet units, so they stay valid for H whatever density was chosen.
    if (lines)
        *lines = sheet.lines;

    cv::Mat colourTex(sheet.ink.size(), CV_8UC3);
    // forEach may run in parallel; each call writes just the texel at its own position.
    sheet.ink.forEach<uchar>([&](uchar &v, const int *pos) {
        const cv::Vec3f p = inkedPaper(colour, v, 1.f);
        colourTex.at<cv::Vec3b>(pos[0], pos[1]) = cv::Vec3b(
            cv::saturate_cast<uchar>(p[0]), cv::saturate_cast<uchar>(p[1]), cv::saturate_cast<uchar>(p[2]));
    });

    // Texel (i, j) covers sheet [i, i+1) / ppu; its centre is the sample point.
    const cv::Mat S = (cv::Mat_<double>(3, 3) << 1 / ppu, 0, 0.5 / ppu, 0, 1 / ppu, 0.5 / ppu, 0, 0, 1);
    // Read right to left: texel index to sheet units, then sheet units to image pixels.
    // warpPerspective inverts this forward mapping itself.
    const cv::Mat T = H * S;
    cv::Mat warped, cover;
    cv::warpPerspective(colourTex, warped, T, img.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar::all(0));
    cv::warpPerspective(cv::Mat(colourTex.size(), CV_8UC1, cv::Scalar(255)), cover, T, img.size(),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    // Both were interpolated against a black border, so warped is premultiplied.
    cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            auto *d = img.ptr<cv::Vec3b>(y);
            const auto *w = warped.ptr<cv::Vec3b>(y);
            const uchar *m = cover.ptr<uchar>(y);
            for (int x = 0; x < img.cols; ++x) {
                if (!m[x])
                    continue;
                // A pixel with m = 128 on desk level 24 under paper level 200 has w near 100 and k
                // near 0.5, giving about 112. Multiplying w by the coverage again would darken the
                // sheet's edges.
                const float k = 1.f - m[x] / 255.f;
                for (int ch = 0; ch < 3; ++ch)
                    d[x][ch] = cv::saturate_cast<uchar>(d[x][ch] * k + w[x][ch]);
            }
        }
    });
}

} // namespace detail
} // namespace kvscene
