// Finger regions at the page sides and the strips painted over them.
#include "bookflattener.h"

#include "imagetoolkit.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

// Corners are rounded to whole pixels so that fillPoly can draw the box and callers can take its
// bounds. They may lie outside the image when the box overhangs it.
std::vector<cv::Point> boxCorners(const cv::RotatedRect &box)
{
    cv::Point2f p[4];
    box.points(p);
    std::vector<cv::Point> out;
    for (const cv::Point2f &q : p)
        out.push_back(cv::Point(cvRound(q.x), cvRound(q.y)));
    return out;
}

} // namespace

// Builds a mask of reddish pixels, finds the main page columns from thresholdCopy, then numbers
// the reddish regions that are not in the middle of the page. Returns the label image, with 0 as
// background. thresholdCopy shares its pixels with the caller, who sees the regions erased from
// it. *regionCount is incremented and not reset, so it has to start at 0 to match the highest
// label.
cv::Mat BookFlattener::findPageRegion(cv::Mat working, cv::Mat thresholdCopy, int *regionCount)
{
    const int rows = working.rows, cols = working.cols;
    cv::Mat reddish(rows, cols, CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < rows; ++y) {
        const cv::Vec3b *w = working.ptr<cv::Vec3b>(y);
        uchar *o = reddish.ptr<uchar>(y);
        for (int x = 0; x < cols; ++x) {
            int B = w[x][0], G = w[x][1], R = w[x][2];
            // Red must lead both other channels by more than 25. B, G, R of 60, 70, 100 passes
            // with leads of 40 and 30, while 60, 80, 100 fails because green is just 20 behind.
            if (R > 30 && R - B > 25 && R - G > 25)
                o[x] = 255;
        }
    }
    cv::medianBlur(reddish, reddish, 3);
    // Two passes with a 7x7 kernel grow a blob by 6 pixels on each side, which joins nearby
    // fragments into one contour.
    cv::dilate(reddish, reddish, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(7, 7)), cv::Point(3, 3),
               2);

    std::vector<int> count;
    ImageToolkit::columnProjectionAbove(thresholdCopy, count, 0);
    int largest = 0;
    for (int c : count)
        largest = std::max(largest, c);
    // A column belongs to the page body when it exceeds 70% of the fullest column. With a largest
    // count of 1000, a column needs at least 701. If no column qualifies, left and right keep the
    // full image width.
    const int thr = (int)(0.7 * largest);
    int left = 0, right = cols;
    for (int x = 1; x < cols; ++x)
        if (count[x] > thr) {
            left = x;
            break;
        }
    for (int x = cols - 2; x > 1; --x)
        if (count[x] > thr) {
            right = x;
            break;
        }
    // On a page body narrower than 300 columns the exemption for middle regions below is switched
    // off.
    const bool wide = right - left >= 300;

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(reddish, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    // The contours have already been extracted, so the mask's buffer is cleared and reused as the
    // label image.
    reddish.setTo(0);
    cv::Mat labels = reddish;
    int k = 0;
    std::vector<int> touching;
    for (int i = 0; i < (int)contours.size(); ++i) {
        cv::RotatedRect box = minAreaRectLegacy(contours[i]);
        // Regions that pass this test are only remembered here and are erased after the loop. A
        // region exempted from labelling below can therefore still be removed from the page mask.
        if ((int)(box.size.width * box.size.height) > 800 && regionTouchesPage(thresholdCopy, contours, i))
            touching.push_back(i);
        // The middle band reaches 20% of the page width to each side of the centre. With left 100
        // and right 1100, half is 200 and mid is 600, so the band runs from 400 to 800.
        const int half = (int)(0.2 * std::abs(right - left));
        const int mid = (right + left) / 2;
        const int lo = mid - half, hi = mid + half;
        const int bx0 = (int)(box.center.x - box.size.width / 2);
        const int bx1 = (int)(box.center.x + box.size.width / 2);
        // A region overlapping the middle band that also stays 10 pixels clear of both image sides
        // is taken as page content. It gets no label and is not counted.
        if (bx1 >= lo && bx0 <= hi && wide && bx0 >= 10 && bx1 <= cols - 10)
            continue;
        cv::drawContours(thresholdCopy, contours, i, cv::Scalar(0), -1, 8);
        // k advances together with *regionCount, and the drawn value is k + 1 because 0 is kept
        // for background.
        cv::drawContours(labels, contours, i, cv::Scalar((uchar)(k + 1)), -1, 8);
        ++k;
        ++*regionCount;
    }
    for (int i : touching)
        cv::drawContours(thresholdCopy, contours, i, cv::Scalar(0), -1, 8);
    return labels;
}

// Tells whether a region lies mostly outside the page's bounding rectangle yet reaches well into
// it. The page rectangle is measured with the region itself erased, so that the region cannot
// stretch it. The test works on a clone, leaving the caller's mask unchanged.
bool BookFlattener::regionTouchesPage(cv::Mat pageMask, const std::vector<std::vector<cv::Point>> &contours,
                                      int index)
{
    cv::Mat A = pageMask.clone();
    cv::drawContours(A, contours, index, cv::Scalar(0), -1, 8);
    cv::Mat B(pageMask.size(), CV_8UC1, cv::Scalar(0));
    cv::drawContours(B, contours, index, cv::Scalar(255), -1, 8);
    // Growing by one pixel closes hairline gaps, so that the page is less likely to split into
    // several contours.
    cv::dilate(A, A, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));

    std::vector<std::vector<cv::Point>> found;
    cv::findContours(A, found, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (found.empty())
        return false;
    A.setTo(0);
    size_t best = 0;
    // The longest outline by number of points stands for the page, not the one with the largest
    // area.
    for (size_t i = 1; i < found.size(); ++i)
        if (found[i].size() > found[best].size())
            best = i;
    std::vector<std::vector<cv::Point>> quad{boxCorners(minAreaRectLegacy(found[best]))};
    cv::fillPoly(A, quad, cv::Scalar(255), 8, 0);

    // The total is taken before clipping and erosion, so the share below compares what survives
    // inside the page with the whole region.
    const int total = cv::countNonZero(B == 255);
    B.setTo(0, A != 255);
    // Erosion with a 5x5 kernel removes overlaps thinner than 5 pixels, so a region merely grazing
    // the page rectangle does not count.
    cv::erode(B, B, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    const int inside = cv::countNonZero(B == 255);
    // With a total of 1000, 300 pixels inside give 0.30 and the answer is true, while 400 give
    // 0.40 and it is false. An empty region gets a share of 1, which also yields false.
    const float share = total > 0 ? (float)((double)inside / total) : 1.0f;
    return inside > 120 && share < 0.35;
}

// Lets each contour point vote for the label beneath it, after shifting it by dx, dy into the
// coordinates of the label image. Background votes too, as label 0, so a result of 0 means that no
// region clearly lies under the contour. On a tie the lower label wins.
int BookFlattener::dominantLabel(const cv::Mat &labels, const std::vector<cv::Point> &contour, int dx, int dy,
                                 int labelCount)
{
    if (labelCount <= 0)
        return 0;
    std::vector<int> votes(labelCount, 0);
    for (const cv::Point &p : contour) {
        const int x = p.x + dx, y = p.y + dy;
        // Points that fall outside the label image cast no vote but still count towards the
        // contour size in the 10% test below.
        if (x < 0 || y < 0 || x >= labels.cols || y >= labels.rows)
            continue;
        const int v = labels.at<uchar>(y, x);
        if (v < labelCount)
            ++votes[v];
    }
    int best = 0;
    for (int v = 1; v < labelCount; ++v)
        if (votes[v] > votes[best])
            best = v;
    // The winner needs votes from at least a tenth of the contour: a contour of 200 points needs
    // 20.
    if (votes[best] < 0.1 * contour.size())
        return 0;
    return best;
}

// Marks reddish pixels in columns x0 to x1 of the turned page and then erases the blobs that do
// not look like a finger coming in from the side. The result is as wide as the clamped range, and
// its column 0 corresponds to the clamped x0. An empty range gives a mask with no columns.
cv::Mat BookFlattener::buildPageMask(cv::Mat turned, cv::Mat labels, const cv::Rect *rect,
                                     const int *regionCount, int x0, int x1)
{
    // The side has to be decided before x0 is clamped, since a negative x0 also means the left
    // strip.
    const bool leftStrip = x0 <= 0;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, turned.cols);
    if (x1 <= x0)
        return cv::Mat(turned.rows, 0, CV_8UC1);
    cv::Mat strip = turned(cv::Range::all(), cv::Range(x0, x1));
    const int rows = strip.rows, scols = strip.cols;
    cv::Mat m(rows, scols, CV_8UC1, cv::Scalar(0));

    // This only sets pixels and does not clear them, so the mask must be reset before a second
    // pass with other limits.
    auto mark = [&](int d, int rmin) {
        int n = 0;
        for (int y = 0; y < rows; ++y) {
            const cv::Vec3b *s = strip.ptr<cv::Vec3b>(y);
            uchar *o = m.ptr<uchar>(y);
            for (int x = 0; x < scols; ++x) {
                int B = s[x][0], G = s[x][1], R = s[x][2];
                if (R - B > d && R - G > d && R > rmin) {
                    o[x] = 255;
                    ++n;
                }
            }
        }
        return n;
    };
    int n = mark(12, 25);
    // When the loose limits mark more than a fifth of the strip, the paper itself is probably
    // tinted, so the marking is redone with stricter ones. For a strip of 100 by 1000 that happens
    // above 20000 pixels.
    if ((double)n / ((double)scols * rows) > 0.2) {
        m.setTo(0);
        mark(35, 45);
    }
    cv::medianBlur(m, m, 3);

    const int labelCount = *regionCount + 1;
    // hist[label][x] is the number of rows in which that label occurs in column x. It serves below
    // to measure how a region continues outside the page.
    std::vector<std::vector<int>> hist(labelCount, std::vector<int>(labels.cols, 0));
    for (int y = 0; y < labels.rows; ++y) {
        const uchar *l = labels.ptr<uchar>(y);
        for (int x = 0; x < labels.cols; ++x)
            if (l[x] < labelCount)
                ++hist[l[x]][x];
    }

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(m.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    for (const std::vector<cv::Point> &contour : contours) {
        cv::RotatedRect box = minAreaRectLegacy(contour);
        std::vector<cv::Point> corners = boxCorners(box);
        const int area = (int)(box.size.width * box.size.height);
        bool keep = true;
        int minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const cv::Point &c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        if (area < 60) {
            keep = false;
        } else {
            // A finger is expected between 15% and 75% of the height. With 1000 rows, a box
            // starting above row 150 or ending below row 750 is dropped.
            if (minY < 0.15 * rows || maxY > 0.75 * rows)
                keep = false;
            if ((int)std::max(box.size.height, box.size.width) > 0.45 * rows)
                keep = false;
            // The blob must come within 10 pixels of the strip's outer side, which is its left end
            // for the left strip and its right end otherwise.
            const bool reachesEdge = leftStrip ? minX <= 10 : maxX >= (x1 - x0) - 10;
            if (!reachesEdge) {
                keep = false;
            } else {
                // Shifts strip columns into label image columns. The right strip is aligned with
                // the right end of rect: with rect->x 50, width 800 and a strip of 100 columns, dx
                // is 750.
                const int dx = leftStrip ? rect->x : rect->x + rect->width - scols;
                const int lab = dominantLabel(labels, contour, dx, rect->y, labelCount);
                // Without a label underneath, the blob is kept on its shape and position alone.
                // With one, the region must also continue beyond rect, over more than 25 columns
                // that are neither too thin nor nearly as tall as the page.
                if (lab > 0) {
                    const int from = leftStrip ? 0 : rect->x + rect->width;
                    const int to = leftStrip ? rect->x : labels.cols;
                    int qualifying = 0;
                    for (int x = std::max(from, 0); x < std::min(to, labels.cols); ++x) {
                        const int h = hist[lab][x];
                        if (h > 15 && h < 0.65 * rect->height)
                            ++qualifying;
                    }
                    keep = qualifying > 25;
                }
            }
        }
        if (!keep) {
            // The whole rotated box is cleared, so marked pixels of a neighbouring blob inside it
            // disappear as well.
            std::vector<std::vector<cv::Point>> quad{corners};
            cv::fillPoly(m, quad, cv::Scalar(0), 8, 0);
        }
    }
    // The column facing the page interior is left unmarked whatever the blobs cover.
    if (leftStrip)
        m.col(scols - 1).setTo(0);
    else
        m.col(0).setTo(0);
    return m;
}

// Sweeps the strip from the page's outer side inwards and paints a vertical colour ramp over each
// column that holds a finger. Mask column 0 corresponds to crop column x0, and an x0 of exactly 0
// selects the left-hand sweep.
void BookFlattener::fillEdgeStrip(cv::Mat crop, cv::Mat mask, int x0, int x1)
{
    const int rows = crop.rows;
    // The padding grows in steps through integer division. With 1000 rows the factor is 2, giving
    // 140 above and 160 below, and skip becomes the larger of 160 and 150.
    const int padTop = (rows / 800 + 1) * 70;
    const int padBottom = (rows / 800 + 1) * 80;
    const int skip = (int)std::max((double)padBottom, 0.15 * rows);
    auto finger = [&](int y, int x) {
        const int mx = x - x0;
        return mx >= 0 && mx < mask.cols && y >= 0 && y < mask.rows && mask.at<uchar>(y, mx) > 180;
    };
    const bool leftStrip = x0 == 0;
    bool open = false;
    int runLength = 0, runTop = 0, runBottom = 0;
    auto visit = [&](int x) {
        int top = 0, bottom = 0;
        for (int y = skip; y < rows - skip; ++y)
            if (finger(y, x)) {
                top = y - padTop;
                if (top < 0)
                    top = 1;
                break;
            }
        for (int y = rows - skip; y > skip; --y)
            if (finger(y, x)) {
                bottom = std::min(y + padBottom, rows - 1);
                break;
            }
        // Taking the padding off again leaves the finger's own height. With 1000 rows and a finger
        // from 400 to 500, top is 260 and bottom 660, which leaves 100. A column without a finger
        // has top and bottom at 0, so the result is negative and the test fails.
        if (bottom - top - padBottom - padTop > 1) {
            runLength = bottom - top;
            runTop = top;
            runBottom = bottom;
            open = true;
            paintColumnRamp(crop, runLength, x, top, bottom);
        } else if (open) {
            // After the last finger column the same span is painted over 20 more columns towards
            // the page interior, starting with the current one, to cover the finger's soft border.
            // Clearing open makes this happen once per run.
            for (int k = 0; k < 20; ++k)
                paintColumnRamp(crop, runLength, leftStrip ? x + k : x - k, runTop, runBottom);
            open = false;
        }
    };
    if (leftStrip) {
        for (int x = x0; x < x1 - 1; ++x)
            visit(x);
    } else {
        for (int x = x1 - 1; x > x0 - 1; --x)
            visit(x);
    }
}

// Replaces a column section by a linear blend between the pixels at top and bottom, and repeats it
// in the source image when there is one. Both end colours are read before painting starts.
// Arguments outside the crop or a zero length do nothing, which lets fillEdgeStrip run its extra
// columns past the border.
void BookFlattener::paintColumnRamp(cv::Mat crop, int length, int x, int top, int bottom)
{
    if (x < 0 || x > crop.cols - 1 || length == 0 || top < 0 || top > crop.rows - 1)
        return;
    if (bottom < 0 || bottom > crop.rows - 1)
        return;
    const cv::Vec3b start = crop.at<cv::Vec3b>(top, x);
    const cv::Vec3b end = crop.at<cv::Vec3b>(bottom, x);
    float step[3];
    // Going from 200 to 100 over 400 rows gives a step of -0.25, so row 200 of the ramp becomes
    // 150.
    for (int c = 0; c < 3; ++c)
        step[c] = (float)((end[c] - start[c]) / (double)length);
    const float halfW = (float)(int)(cropBox.size.width / 2);
    const float halfH = (float)(int)(cropBox.size.height / 2);
    const int ox = (int)(cropBox.center.x - halfW);
    const int oy = (int)(cropBox.center.y - halfH);
    const double a = cropBox.angle * 3.1416 / 180;
    const double ca = std::cos(a), sa = std::sin(a);
    for (int i = 0; i < length; ++i) {
        cv::Vec3b colour;
        for (int c = 0; c < 3; ++c) {
            int v = (int)(i * step[c] + (float)start[c]);
            colour[c] = (uchar)std::min(255, std::max(0, v));
        }
        if (top + i >= 0 && top + i < crop.rows)
            crop.at<cv::Vec3b>(top + i, x) = colour;
        if (source.empty())
            continue;
        // Turns the crop position about the centre of cropBox to find its place in the source. At
        // angle 0 this reduces to X = ox + x and Y = oy + top + i.
        const double u = x - halfW, v = top + i - halfH;
        const int X = (int)(ox + ca * u - sa * v + halfW);
        const int Y = (int)(oy + sa * u + ca * v + halfH);
        // Y keeps one row of distance from the top and bottom because three rows are written. The
        // extra rows cover gaps that truncating rotated coordinates would leave between
        // neighbouring points.
        if (X >= 0 && X <= source.cols - 1 && Y >= 1 && Y <= source.rows - 2) {
            source.at<cv::Vec3b>(Y - 1, X) = colour;
            source.at<cv::Vec3b>(Y, X) = colour;
            source.at<cv::Vec3b>(Y + 1, X) = colour;
        }
    }
}
