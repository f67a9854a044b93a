/*
 * Flat sheets and cards are rendered here by painting a desk-coloured image, warping printed
 * sheets onto it with pasteSheet, and applying finish once at the end. Blur, vignetting and noise
 * therefore cover desk and paper alike. The homography that draws a document also produces its
 * truth data, which keeps the expected corners and baselines in step with the picture. Invalid
 * sizes give an empty image and leave the truth output untouched.
 */
#include "sceneinternal.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace kvscene {

using namespace detail;

std::array<cv::Point2d, 4> centredCorners(cv::Size size, cv::Size2d sheetSize, double fill, double angleDeg)
{
    std::array<cv::Point2d, 4> c{};
    if (sheetSize.width <= 0 || sheetSize.height <= 0)
        return c;
    // The fit is computed before turning. For a 210 x 297 sheet in 2000 x 1500, min(9.52, 5.05) *
    // 0.7 = 3.54 pixels per unit, so the half sizes are about 371 and 525.
    const double k = fill * std::min(size.width / sheetSize.width, size.height / sheetSize.height);
    const double hw = sheetSize.width * k / 2, hh = sheetSize.height * k / 2;
    const double a = angleDeg * CV_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
    const cv::Point2d centre(size.width / 2.0, size.height / 2.0);
    const cv::Point2d local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i)
        c[size_t(i)] =
            centre + cv::Point2d(local[i].x * ca - local[i].y * sa, local[i].x * sa + local[i].y * ca);
    return c;
}

cv::Mat renderDocument(const DocumentScene &scene, DocumentTruth *truth)
{
    if (scene.size.width <= 0 || scene.size.height <= 0 || scene.sheetSize.width <= 0 ||
        scene.sheetSize.height <= 0)
        return {};

    cv::Mat H;
    if (!scene.homography.empty()) {
        if (scene.homography.rows != 3 || scene.homography.cols != 3)
            return {};
        scene.homography.convertTo(H, CV_64F);
    } else {
        H = sheetHomography(scene.corners, scene.sheetSize);
    }
    // A near-zero determinant means the sheet collapses to a line or point, so it is rejected
    // before anything is drawn.
    if (H.empty() || std::abs(cv::determinant(H)) < 1e-12)
        return {};

    cv::Mat img(scene.size, CV_8UC3, scene.light.desk);
    std::vector<Baseline> lines;
    pasteSheet(img, H, scene.sheetSize, scene.light.paper, scene.print, scene.seed, &lines);
    finish(img, scene.light, noiseSeedOf(scene.light, scene.seed));

    if (truth) {
        truth->homography = H;
        std::vector<cv::Point2d> in = {{0, 0},
                                       {scene.sheetSize.width, 0},
                                       {scene.sheetSize.width, scene.sheetSize.height},
                                       {0, scene.sheetSize.height}};
        // The four corners occupy slots 0 to 3 and each baseline adds a start and an end after
        // them. The loops over out below rely on this layout: the first baseline is out[4] and
        // out[5].
        for (const Baseline &b : lines) {
            in.emplace_back(b.from, b.y);
            in.emplace_back(b.to, b.y);
        }
        std::vector<cv::Point2d> out;
        cv::perspectiveTransform(in, out, H);
        for (size_t i = 0; i < 4; ++i)
            truth->corners[i] = out[i];
        truth->baselines.clear();
        for (size_t i = 4; i + 1 < out.size(); i += 2)
            truth->baselines.push_back({out[i], out[i + 1]});
    }
    return img;
}

cv::Mat renderCards(const CardScene &scene, std::vector<std::array<cv::Point2f, 4>> *truthCorners)
{
    if (scene.size.width <= 0 || scene.size.height <= 0)
        return {};
    cv::Mat img(scene.size, CV_8UC3, scene.light.desk);
    if (truthCorners)
        truthCorners->clear();
    uint32_t seed = scene.seed;
    for (const Card &card : scene.cards) {
        cv::Point2f p[4];
        card.box.points(p);
        // Corners are recorded before the size test, so truth entry i still belongs to card i when
        // a tiny card is not drawn.
        if (truthCorners)
            truthCorners->push_back({p[0], p[1], p[2], p[3]});
        const cv::Size2d units(card.box.size.width, card.box.size.height);
        if (units.width < 1 || units.height < 1)
            continue;
        // points() lists bottom-left, top-left, top-right, bottom-right of the card's own frame.
        const std::array<cv::Point2d, 4> corners = {cv::Point2d(p[1]), cv::Point2d(p[2]), cv::Point2d(p[3]),
                                                    cv::Point2d(p[0])};
        Print print;
        print.textLines = card.textLines;
        print.lineSpacing = units.height / 9;
        print.margin = units.width / 10;
        // Sheet units are pixels here. The seed advances per drawn card to vary the text, while
        // finish below uses the unchanged scene seed.
        pasteSheet(img, sheetHomography(corners, units), units, card.colour, print, seed++, nullptr);
    }
    finish(img, scene.light, noiseSeedOf(scene.light, scene.seed));
    return img;
}

} // namespace kvscene
