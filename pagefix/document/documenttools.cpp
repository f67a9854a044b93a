#include "documenttools.h"

#include "exportframe.h"
#include "frameregion.h"
#include "imagetoolkit.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Contours = std::vector<std::vector<cv::Point>>;

cv::Mat rect(int w, int h, cv::Point anchor)
{
    return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(w, h), anchor);
}

// The rectangle of the first contour with the strictly largest area; index,
// when given, receives that contour's place.
cv::RotatedRect largestRect(const Contours& contours, size_t* index = nullptr)
{
    int bestArea = 0;
    size_t bestIndex = 0;
    cv::RotatedRect best = minAreaRectLegacy(contours[0]);
    for (size_t i = 0; i < contours.size(); ++i) {
        const cv::RotatedRect r = minAreaRectLegacy(contours[i]);
        const int area = int(r.size.width * r.size.height);
        if (area > bestArea) {
            bestArea = area;
            best = r;
            bestIndex = i;
        }
    }
    if (index)
        *index = bestIndex;
    return best;
}

// In place: drops specks and thin links from a 0/255 mask of bright areas
// and grows what is left a little.
void cleanBrightMask(cv::Mat& bw)
{
    cv::medianBlur(bw, bw, 3);
    const cv::Mat element = rect(4, 4, cv::Point(2, 2));
    cv::erode(bw, bw, element, cv::Point(2, 2), 1);
    cv::dilate(bw, bw, element, cv::Point(2, 2), 2);
}

// Dark print running across the whole sheet (a rule, a banner, a picture
// or a table reaching both edges) cuts the bright paper into pieces lying
// edge to edge, and the largest of them alone is only part of the sheet.
// Another piece belongs to the sheet when joining it grows the sheet's
// rectangle by little more than the piece itself (what lies between them is
// then the print); a card, a glare or a speck apart on the desk would bring
// in much more desk and stays out.
bool joinsSheet(const std::vector<cv::Point>& hull, const cv::RotatedRect& rect,
                const std::vector<cv::Point>& piece, double pieceArea, cv::Size work,
                std::vector<cv::Point>& joinedHull, cv::RotatedRect& joinedRect)
{
    std::vector<cv::Point> points(hull);
    points.insert(points.end(), piece.begin(), piece.end());
    cv::convexHull(points, joinedHull);
    joinedRect = minAreaRectLegacy(joinedHull);
    if (frameregion::sidesTouched(joinedHull, work) >= 3)
        return false;
    // A thin strip of margin beyond a banner is worth several times its own
    // area in print; the print between pieces is at most a fifth of a sheet.
    const double pieceShare = 6.0, printShare = 0.2;
    const double joinedArea = double(joinedRect.size.area());
    const double grown = joinedArea - double(rect.size.area()) - pieceArea;
    return grown <= pieceShare * pieceArea && grown <= printShare * joinedArea;
}

// The largest region, if it stands out as a document: not the desk or the
// whole frame (a region reaching three sides of the picture), not a speck;
// with the pieces of the same sheet that print across it split off.
bool documentRegion(const Contours& contours, cv::Size work, cv::RotatedRect& region)
{
    if (contours.empty())
        return false;
    size_t index = 0;
    region = largestRect(contours, &index);
    if (!frameregion::standsOut(contours[index], int(region.size.width * region.size.height), work))
        return false;

    // Pieces too small to matter are left out.
    const double smallest = 0.0002 * work.area();
    std::vector<std::pair<double, size_t>> pieces;
    for (size_t i = 0; i < contours.size(); ++i) {
        if (i == index)
            continue;
        const double area = cv::contourArea(contours[i]);
        if (area >= smallest)
            pieces.emplace_back(area, i);
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const std::pair<double, size_t>& a, const std::pair<double, size_t>& b) {
                         return a.first > b.first;
                     });
    std::vector<cv::Point> hull;
    cv::convexHull(contours[index], hull);
    std::vector<bool> joined(pieces.size(), false);
    // A piece may reach the sheet only through another; go round until
    // nothing more joins.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (joined[k])
                continue;
            std::vector<cv::Point> piece, joinedHull;
            cv::convexHull(contours[pieces[k].second], piece);
            cv::RotatedRect joinedRect;
            if (joinsSheet(hull, region, piece, pieces[k].first, work, joinedHull, joinedRect)) {
                hull.swap(joinedHull);
                region = joinedRect;
                joined[k] = true;
                grew = true;
            }
        }
    }
    return true;
}

// Black-and-white image of what is brighter than the desk: Otsu's level
// (the given one is not used), raised above the bright side of the desk
// where the desk is light. On a light grey, wood or mottled desk Otsu may
// split the desk itself, which then reaches every side and hides the
// document. The desk is read along the picture's border, of which a page
// running past one side may cover a part; over a very light desk the level
// stays halfway between the desk and white, clear of the paper's own grey.
void brighterThanDesk(const cv::Mat& grey, cv::Mat& bw, double unusedLevel)
{
    const double deskShare = 0.75;
    const int aboveDesk = 15;
    const double otsu = cv::threshold(grey, bw, unusedLevel, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    const int desk = frameregion::deskGrey(grey, deskShare);
    if (desk < 0)
        return;
    const int level = std::min(desk + aboveDesk, (desk + 255) / 2);
    if (level > otsu)
        cv::threshold(grey, bw, level, 255, cv::THRESH_BINARY);
}

// The four corners of a found rectangle as p1..p4 (its corners 0, 1, 3, 2),
// each divided by the working scale.
void storeOutline(const cv::Point2f b[4], double scale, float angle, float* a, float* x1, float* y1,
                  float* x2, float* y2, float* x3, float* y3, float* x4, float* y4)
{
    *a = angle;
    *x1 = float(b[0].x / scale), *y1 = float(b[0].y / scale);
    *x2 = float(b[1].x / scale), *y2 = float(b[1].y / scale);
    *x3 = float(b[3].x / scale), *y3 = float(b[3].y / scale);
    *x4 = float(b[2].x / scale), *y4 = float(b[2].y / scale);
}

} // namespace

int DocumentTools::findDocBorderDefault(cv::Mat image, float* angle, float* x1, float* y1, float* x2,
                                        float* y2, float* x3, float* y3, float* x4, float* y4)
{
    const double s = 0.5;
    if (image.empty() || !pagefix::scaledCopyFits(image.size(), s))
        return pagefix::kEmptySource;
    cv::Mat grey;
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::resize(grey, grey, cv::Size(int(image.cols * s), int(image.rows * s)), 0, 0, cv::INTER_NEAREST);

    cv::Mat bw;
    brighterThanDesk(grey, bw, 70);
    cleanBrightMask(bw);

    Contours contours;
    cv::findContours(bw, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::RotatedRect r;
    if (!documentRegion(contours, bw.size(), r))
        return pagefix::kNothingFound;

    // 3 working pixels off each side; one of the lower corners a pixel down.
    const float shrink = 6, smallest = 10;
    if (r.size.height > smallest)
        r.size.height -= shrink;
    if (r.size.width > smallest)
        r.size.width -= shrink;
    cv::Point2f b[4];
    r.points(b);
    if (b[1].y > b[3].y)
        b[1].y += 1;
    else
        b[3].y += 1;
    storeOutline(b, s, -r.angle, angle, x1, y1, x2, y2, x3, y3, x4, y4);
    return pagefix::kOk;
}

int DocumentTools::findDocBorderType2(cv::Mat image, float* angle, float* x1, float* y1, float* x2, float* y2,
                                      float* x3, float* y3, float* x4, float* y4)
{
    // The working copy keeps the frame's aspect: squeezing a 16:9 frame into
    // 4:3 would skew a turned sheet, whose rectangle then no longer fits it.
    const int workWidth = 640;
    if (image.empty() || !pagefix::widthScaledCopyFits(image.size(), workWidth))
        return pagefix::kEmptySource;
    const double s = float(double(workWidth) / image.cols);
    const int workHeight = std::max(1, cvRound(image.rows * s));
    cv::Mat copy(workHeight, workWidth, CV_8UC3);
    cv::resize(image, copy, copy.size(), 0, 0, cv::INTER_LINEAR);

    cv::Mat grey;
    cv::cvtColor(copy, grey, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 0, 0, cv::BORDER_REPLICATE);
    cv::Mat bw;
    brighterThanDesk(grey, bw, 40);
    // Closing that joins print and paper.
    const cv::Point anchor(4, 4);
    const cv::Mat element = rect(7, 7, anchor);
    cv::dilate(bw, bw, element, anchor, 1);
    cv::erode(bw, bw, element, anchor, 1);

    Contours contours;
    cv::findContours(bw, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::RotatedRect r;
    if (!documentRegion(contours, bw.size(), r))
        return pagefix::kNothingFound;

    // The closing moves the region right and down; shift it back and keep
    // it a little inside the paper.
    const float shift = 1.3f;
    r.center.x -= shift;
    r.center.y -= shift;
    r.size.width -= 2 * shift;
    r.size.height -= 2 * shift;
    cv::Point2f b[4];
    r.points(b);
    storeOutline(b, s, -r.angle, angle, x1, y1, x2, y2, x3, y3, x4, y4);
    return pagefix::kOk;
}

void DocumentTools::findDocMultiBorder(cv::Mat image, int* count, float* angles, float* x1, float* y1,
                                       float* x2, float* y2, float* x3, float* y3, float* x4, float* y4)
{
    const int work = kMultiWorkWidth;
    const float s = float(double(work) / image.cols);
    const int h = int(work * 1.0 / image.cols * image.rows);
    cv::Mat copy(h, work, CV_MAKETYPE(CV_8U, image.channels()));
    cv::resize(image, copy, cv::Size(work, h), 0, 0, cv::INTER_LINEAR);
    copy = pagefix::threeChannelInput(copy);

    cv::Mat grey;
    cv::cvtColor(copy, grey, cv::COLOR_BGR2GRAY);

    // Coloured areas: blue far from green and red.
    cv::Mat colour(copy.size(), CV_8UC1);
    for (int y = 0; y < copy.rows; ++y) {
        const cv::Vec3b* p = copy.ptr<cv::Vec3b>(y);
        uchar* m = colour.ptr<uchar>(y);
        for (int x = 0; x < copy.cols; ++x) {
            const int b = p[x][0], g = p[x][1], r = p[x][2];
            m[x] = (std::abs(b - g) + std::abs(b - r) > 35) ? 255 : 0;
        }
    }
    cv::dilate(colour, colour, rect(3, 3, cv::Point(1, 1)));

    // Edges, kept only inside coloured areas.
    cv::Mat edges = ImageToolkit::cannyEdges(copy, 110);
    const cv::Mat e4 = rect(4, 4, cv::Point(2, 2));
    cv::dilate(edges, edges, e4, cv::Point(2, 2));
    cv::erode(edges, edges, e4, cv::Point(2, 2));
    edges.setTo(0, colour == 0);
    const cv::Mat e7 = rect(7, 7, cv::Point(3, 3));
    cv::dilate(edges, edges, e7);
    cv::erode(edges, edges, e7);

    cv::medianBlur(grey, grey, 5);
    cv::adaptiveThreshold(grey, grey, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 27, 0);
    const cv::Mat e3 = rect(3, 3, cv::Point(1, 1));
    cv::erode(grey, grey, e3);
    cv::dilate(grey, grey, e3);

    grey.setTo(255, (colour == 255) | (edges == 255));

    Contours contours;
    cv::findContours(grey, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);

    const int minLong = int(work * 0.15);
    const int minShort = int(work * 0.10);
    int n = 0;
    for (const auto& c : contours) {
        if (n == kMaxDocuments)
            break;
        const cv::RotatedRect r = minAreaRectLegacy(c);
        const int longSide = int(std::max(r.size.width, r.size.height));
        const int shortSide = int(std::min(r.size.width, r.size.height));
        if (!(longSide > minLong && shortSide > minShort))
            continue;
        cv::Point2f b[4];
        r.points(b);
        auto px = [s](float v) { return float(int(v / s)); };
        angles[n] = -r.angle;
        x1[n] = px(b[0].x), y1[n] = px(b[0].y);
        x2[n] = px(b[1].x), y2[n] = px(b[1].y);
        x3[n] = px(b[3].x), y3[n] = px(b[3].y);
        x4[n] = px(b[2].x), y4[n] = px(b[2].y);
        ++n;
    }
    *count = n;
}

void DocumentTools::paginateSpread(cv::Mat& image, cv::Mat& leftPage, cv::Mat& rightPage)
{
    if (image.empty())
        return;
    const float s = float(800.0 / image.cols);
    cv::Mat grey;
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::resize(grey, grey, cv::Size(int(image.cols * s), int(image.rows * s)), 0, 0, cv::INTER_NEAREST);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 1.0, 1.0, cv::BORDER_REPLICATE);
    cv::Mat bw;
    cv::threshold(grey, bw, 70, 255, cv::THRESH_BINARY);
    cleanBrightMask(bw);

    Contours contours;
    cv::findContours(bw, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty())
        return;

    const cv::RotatedRect r = largestRect(contours);
    const float a = -r.angle;
    const cv::Point2f c(r.center.x / s, r.center.y / s);
    int w = int((r.size.width - 10) / s);
    int h = int((r.size.height - 10) / s);
    float turn = r.angle;
    if (a > 45) {
        turn = 90 - a;
        std::swap(w, h);
    }

    const cv::Mat m = cv::getRotationMatrix2D(c, turn, 1.0);
    cv::Mat rotated;
    cv::warpAffine(image, rotated, m, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar::all(0));

    int x0 = int(c.x - float(w / 2));
    int x1 = int(float(w / 2) + c.x);
    int y0 = int(c.y - float(h / 2));
    int y1 = int(float(h / 2) + c.y);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, rotated.cols - 1);
    y1 = std::min(y1, rotated.rows - 1);
    if (y1 - y0 < 10 || x1 - x0 < 10)
        return;

    const cv::Mat page = rotated(cv::Range(y0, y1), cv::Range(x0, x1));
    const int n = page.cols;
    leftPage = page.colRange(0, n / 2);
    rightPage = page.colRange(n / 2, n);
}

int DocumentTools::borderEdgeIndex(std::vector<float> profile)
{
    auto firstAbove = [&profile](float level) {
        for (size_t i = 0; i < profile.size(); ++i)
            if (profile[i] > level)
                return int(i);
        return -1;
    };
    const int i05 = firstAbove(0.05f);
    const int i80 = firstAbove(0.8f);
    const int i90 = firstAbove(0.9f);
    const int i97 = firstAbove(0.97f);

    int e = 0;
    if (i97 - i05 > 3) {
        // A gradual rise from border to page.
        if (i80 < 0)
            e = i05;
        else if (i90 < 0)
            e = i80;
        else
            e = i90 - i80 < 13 ? i90 : i80;
    } else {
        for (size_t i = 0; i < profile.size(); ++i)
            if (double(profile[i]) > 0.001) {
                e = int(i);
                break;
            }
    }
    return e + 1;
}

void DocumentTools::removeBlackBorder(cv::Mat& image)
{
    const int rows = image.rows;
    const int cols = image.cols;
    cv::Mat grey;
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(grey, grey, cv::Size(3, 3), 1.0, 1.0, cv::BORDER_REPLICATE);
    cv::threshold(grey, grey, 40, 255, cv::THRESH_BINARY);
    ImageToolkit::morphOpen(grey, 5);

    // The page is the filled outline with the most points. Without one there
    // is no page to measure, and the picture stays as it is.
    if (ImageToolkit::keepLargestContour(grey).empty())
        return;

    const int mh = int(rows * 0.075f);
    const int mw = int(cols * 0.075f);
    // Share of page pixels in a row (column) over the inner span.
    auto rowShare = [&](int r) {
        return float(cv::countNonZero(grey.row(r).colRange(mw, cols - mw))) / float(cols - 2 * mw);
    };
    auto colShare = [&](int c) {
        return float(cv::countNonZero(grey.col(c).rowRange(mh, rows - mh))) / float(rows - 2 * mh);
    };
    std::vector<float> top, bottom, left, right;
    for (int r = 0; r < mh; ++r)
        top.push_back(rowShare(r));
    for (int r = rows - 1; r > rows - mh; --r)
        bottom.push_back(rowShare(r));
    for (int c = 0; c < mw; ++c)
        left.push_back(colShare(c));
    for (int c = cols - 1; c > cols - mw; --c)
        right.push_back(colShare(c));

    const int y0 = borderEdgeIndex(top);
    const int y1 = rows - 1 - borderEdgeIndex(bottom);
    const int x0 = borderEdgeIndex(left);
    const int x1 = cols - 1 - borderEdgeIndex(right);
    // Very small pictures leave no inner rectangle.
    if (y0 >= y1 || x0 >= x1)
        return;
    image = image(cv::Range(y0, y1), cv::Range(x0, x1));
}
