// Finger confirmation and paint-out of the page-surface model.
#include "pagesurfacemodel.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

// Turns the difference mask into one holding just the fingers that reach into the page from its
// left or right side. The mask is rotated until the page is upright, cut down to two side strips,
// and each blob left there must belong to a region that runs on outside the page. The result stays
// in the upright frame, so paintColumnRamp has to rotate its points. Entries of fingerSides are
// set to 1 but not cleared, so the caller must zero them. The pixels of removed are shared with
// the caller and end up holding labels.
cv::Mat PageSurfaceModel::confirmFingerMask(cv::Mat /*work*/, cv::Mat removed, cv::RotatedRect box,
                                            FingerStrips *strips, char *fingerSides)
{
    CV_Assert(removed.type() == CV_8UC1);

    // Picks the smaller tilt and swaps the sides to match: a 300 x 200 box at -80 degrees becomes
    // 200 wide and 300 high at 10 degrees, while one at -10 keeps its sides and angle.
    if (-box.angle > 45) {
        strips->angle = 90 + box.angle;
        strips->width = static_cast<int>(box.size.height);
        strips->height = static_cast<int>(box.size.width);
    } else {
        strips->angle = box.angle;
        strips->width = static_cast<int>(box.size.width);
        strips->height = static_cast<int>(box.size.height);
    }
    strips->centre = box.center;

    cv::Mat rotation = cv::getRotationMatrix2D(strips->centre, strips->angle, 1.0);
    rotation.convertTo(rotation, CV_32F);
    // The source is cloned because warpAffine cannot work in place.
    cv::warpAffine(removed.clone(), removed, rotation, removed.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(0));

    cv::Mat stripMask = cv::Mat::zeros(removed.size(), CV_8UC1);

    cv::medianBlur(removed, removed, 3);
    // Two 3 x 3 erosions remove whatever is less than 5 pixels across; the two dilations bring the
    // surviving shapes back to about their old size.
    cv::erode(removed, removed, cv::Mat(), cv::Point(-1, -1), 2);
    cv::dilate(removed, removed, cv::Mat(), cv::Point(-1, -1), 2);

    const int w = strips->width;
    const int h = strips->height;
    // Each strip covers 15% of the page width inward from the page side and the middle 80% of its
    // height. A 400 x 500 page centred at (400, 300) gives columns 200 to 260 and 540 to 600, and
    // rows 100 to 500.
    const float a = static_cast<float>(w * 0.15);
    const float b = static_cast<float>(h * 0.8);
    const float centreX = strips->centre.x;
    const float centreY = strips->centre.y;
    const float halfW = static_cast<float>(w / 2);
    const float halfH = static_cast<float>(h / 2);
    strips->leftColumns.x = static_cast<int>(centreX - halfW);
    strips->leftColumns.y = static_cast<int>(strips->leftColumns.x + a);
    strips->rightColumns.y = static_cast<int>(halfW + centreX);
    strips->rightColumns.x = static_cast<int>(strips->rightColumns.y - a);
    strips->rows.x = static_cast<int>(centreY - b / 2);
    strips->rows.y = static_cast<int>(b / 2 + centreY);

    // Only these loop limits are clipped to the image. The values in strips may lie outside it,
    // which is why paintOutFingers tests each mask position before reading it.
    const int rowFirst = std::max(strips->rows.x, 0);
    const int rowEnd = std::min(strips->rows.y, removed.rows);
    const cv::Point stripCols[2] = {strips->leftColumns, strips->rightColumns};
    for (const cv::Point &cols : stripCols) {
        const int colFirst = std::max(cols.x, 0);
        const int colEnd = std::min(cols.y, removed.cols);
        for (int x = colFirst; x < colEnd; ++x)
            for (int y = rowFirst; y < rowEnd; ++y)
                stripMask.at<uchar>(y, x) = removed.at<uchar>(y, x);
    }

    // Label every removed region with its own value (saturating at 255).
    std::vector<std::vector<cv::Point>> regions;
    cv::findContours(removed, regions, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    removed.setTo(0);
    for (size_t k = 0; k < regions.size(); ++k)
        cv::drawContours(removed, regions, static_cast<int>(k), cv::Scalar(double(k + 1)), -1, 8,
                         cv::noArray(), INT_MAX);
    const int regionCount = static_cast<int>(regions.size());

    // This rectangle can start at a negative column; qualifyingColumns clamps the ranges derived
    // from it.
    const cv::Rect pageRect(static_cast<int>(centreX - halfW), static_cast<int>(centreY - halfH), w, h);

    std::vector<std::vector<cv::Point>> blobs;
    cv::findContours(stripMask.clone(), blobs, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);

    // Holds, for each label and image column, the number of pixels with that label, so a region's
    // thickness can be read column by column. Row 0 is the background, hence the extra row. The
    // table is raw memory: a return added before free2D would leak it.
    int **table = ImageToolkit::alloc2DFilled<int>(regionCount + 1, removed.cols, 0);
    for (int x = 0; x < removed.cols; ++x) {
        for (int y = 0; y < removed.rows; ++y) {
            const int v = removed.at<uchar>(y, x);
            if (v < regionCount + 1)
                table[v][x] += 1;
        }
    }

    // A finger continues outside the page over many columns with a moderate
    // thickness; dark areas and thin lines do not.
    auto qualifyingColumns = [&](int label, int from, int to) {
        int count = 0;
        for (int x = std::max(from, 0); x < std::min(to, removed.cols); ++x) {
            const int n = table[label][x];
            // With a page height of 500, a column counts when the region is 16 to 324 pixels thick
            // in it.
            if (n > 15 && n < 0.65 * h)
                ++count;
        }
        return count;
    };

    for (const std::vector<cv::Point> &blob : blobs) {
        const cv::RotatedRect rr = minAreaRectLegacy(blob);
        const int area = static_cast<int>(rr.size.height * rr.size.width);
        cv::Point2f cornersF[4];
        rr.points(cornersF);
        cv::Point corners[4];
        int minX = INT_MAX, maxX = INT_MIN;
        for (int i = 0; i < 4; ++i) {
            corners[i] = cv::Point(cvRound(cornersF[i].x), cvRound(cornersF[i].y));
            minX = std::min(minX, corners[i].x);
            maxX = std::max(maxX, corners[i].x);
        }

        bool keep = false;
        if (area >= 200) {
            // The rectangle's first corner decides the side. The blob must also come within 10
            // columns of that page side, so marks lying deeper in the strip are rejected.
            const bool left = corners[0].x <= centreX;
            if (left && minX <= pageRect.x + 10) {
                const int label = dominantLabel(removed, blob, 0, 0, regionCount + 1);
                // The strip blob ends at the page side, so the test goes through its label to the
                // whole region and asks for at least 26 qualifying columns beyond the page.
                if (label > 0 && qualifyingColumns(label, 0, pageRect.x) > 25) {
                    keep = true;
                    fingerSides[0] = 1;
                }
            } else if (!left && maxX >= pageRect.x + w - 10) {
                const int label = dominantLabel(removed, blob, 0, 0, regionCount + 1);
                if (label > 0 && qualifyingColumns(label, pageRect.x + w, removed.cols) > 25) {
                    keep = true;
                    fingerSides[1] = 1;
                }
            }
        }
        // A rejected blob is erased by filling its whole rotated rectangle, not just its outline.
        if (!keep) {
            const cv::Point *poly[1] = {corners};
            const int npts[1] = {4};
            cv::fillPoly(stripMask, poly, npts, 1, cv::Scalar(0), 8, 0);
        }
    }

    if (stripMask.cols > 0) {
        stripMask.col(0).setTo(0);
        stripMask.col(stripMask.cols - 1).setTo(0);
    }
    ImageToolkit::free2D(regionCount + 1, removed.cols, table);
    return stripMask;
}

// Lets the contour's points, shifted by (dx, dy), vote for the label beneath them and returns the
// winner, or 0 when there is none. Points outside the image or on background cast no vote, and a
// tie goes to the lower label.
int PageSurfaceModel::dominantLabel(cv::Mat labels, const std::vector<cv::Point> &contour, int dx, int dy,
                                    int labelCount)
{
    if (labelCount <= 0)
        return 0;
    std::vector<int> histogram(labelCount, 0);
    for (const cv::Point &p : contour) {
        const int y = p.y + dy;
        const int x = p.x + dx;
        if (x < 0 || y < 0 || x >= labels.cols || y >= labels.rows)
            continue;
        const int v = labels.at<uchar>(y, x);
        if (v != 0 && v < labelCount)
            ++histogram[v];
    }
    int best = 0;
    for (int v = 0; v < labelCount; ++v)
        if (histogram[v] > histogram[best])
            best = v;
    // The winner needs votes from a tenth of all points, including those that could not vote: 20
    // for a contour of 200. An empty contour also ends up as 0.
    if (histogram[best] < 0.1 * contour.size())
        return 0;
    return best;
}

// Covers the fingers in image, column by column, with colour ramps and then softens each side.
// Dividing by scale converts mask units to image pixels, so the same mask serves images of
// different sizes: at 0.5 the image is twice as large as the mask.
void PageSurfaceModel::paintOutFingers(cv::Mat image, cv::Mat mask, FingerStrips strips, float scale,
                                       char *fingerSides)
{
    // These margins move the ends of a segment off the finger, so the ramp takes its colours from
    // beyond it. At scale 1 they are 75 rows above and 85 below, at 0.5 they are 90 and 100.
    const int m1 = static_cast<int>(15 / scale + 60);
    const int m2 = static_cast<int>(15 / scale + 70);
    const int n = static_cast<int>(4.5 / scale);

    cv::Mat maskImg;
    cv::resize(mask, maskImg,
               cv::Size(static_cast<int>(mask.cols / scale), static_cast<int>(mask.rows / scale)), 0, 0,
               cv::INTER_LINEAR);

    FingerStrips s = strips;
    s.centre = strips.centre / scale;
    s.width = static_cast<int>(strips.width / scale);
    s.height = static_cast<int>(strips.height / scale);
    s.leftColumns = cv::Point(static_cast<int>(strips.leftColumns.x / scale),
                              static_cast<int>(strips.leftColumns.y / scale));
    s.rightColumns = cv::Point(static_cast<int>(strips.rightColumns.x / scale),
                               static_cast<int>(strips.rightColumns.y / scale));
    s.rows = cv::Point(static_cast<int>(strips.rows.x / scale), static_cast<int>(strips.rows.y / scale));

    auto inside = [&](int row, int col) {
        return row >= 0 && col >= 0 && row < maskImg.rows && col < maskImg.cols;
    };
    // Segment of one column: from above the first finger row to below the last.
    auto scanColumn = [&](int i, int *top, int *bottom) {
        *top = 0;
        *bottom = 0;
        // A column without finger pixels leaves both ends at 0, giving length 0, which the
        // callers' length test rejects.
        for (int j = s.rows.x; j < s.rows.y; ++j) {
            if (inside(j, i) && maskImg.at<uchar>(j, i) > 180) {
                *top = j - m1;
                if (*top < s.rows.x)
                    *top = s.rows.x + 1;
                break;
            }
        }
        for (int j = s.rows.y; j > s.rows.x; --j) {
            if (inside(j, i) && maskImg.at<uchar>(j, i) > 180) {
                *bottom = std::min(j + m2, s.rows.y - 1);
                break;
            }
        }
    };

    bool active = false;
    int lastLength = 0, lastTop = 0, lastBottom = 0;
    std::vector<cv::Point> leftPainted, rightPainted;

    if (fingerSides[0] == 1) {
        for (int i = s.leftColumns.x; i < s.leftColumns.y; ++i) {
            int top, bottom;
            scanColumn(i, &top, &bottom);
            const int length = bottom - top;
            // Taking both margins off again leaves the finger's own extent. At scale 1, finger
            // rows 200 to 260 give a segment from 125 to 345, and 220 - 85 - 75 = 60 passes.
            if (length - m2 - m1 > 1) {
                active = true;
                lastLength = length;
                lastTop = top;
                lastBottom = bottom;
                paintColumnRamp(image, s, length, i, top, bottom, &leftPainted);
            } else if (active) {
                // Just past the finger's inner end the last good segment is repeated for n more
                // columns, to cover the rim that the mask misses.
                for (int k = 0; k < n; ++k)
                    paintColumnRamp(image, s, lastLength, i + k, lastTop, lastBottom, &leftPainted);
                active = false;
            }
        }
    }
    if (fingerSides[1] == 1) {
        for (int i = s.rightColumns.y; i > s.rightColumns.x; --i) {
            int top, bottom;
            scanColumn(i, &top, &bottom);
            const int length = bottom - top;
            if (length - m2 - m1 > 1) {
                active = true;
                paintColumnRamp(image, s, length, i, top, bottom, &rightPainted);
            } else if (active) {
                for (int k = 0; k < n; ++k)
                    if (length > 0)
                        paintColumnRamp(image, s, length, i - k, top, bottom, &rightPainted);
                active = false;
            }
        }
    }
    // The sides are kept in separate lists so that neither bounding box spans the page between
    // them. An empty list makes the call return without changes.
    blendPaintedArea(image, leftPainted, 1);
    blendPaintedArea(image, rightPainted, 0);
}

// Paints one upright column as a straight line in the tilted image, fading from the colour at its
// top end to the colour at its bottom end, and records the painted points for blendPaintedArea.
void PageSurfaceModel::paintColumnRamp(cv::Mat image, FingerStrips strips, int length, int column, int top,
                                       int bottom, std::vector<cv::Point> *painted)
{
    if (image.empty() || length <= 0)
        return;
    CV_Assert(image.type() == CV_8UC3);

    const double rad = strips.angle * 3.1416 / 180;
    cv::Point2f p = ImageToolkit::rotatePoint(cv::Point2f(float(column), float(top)), strips.centre,
                                              static_cast<float>(rad));
    cv::Point2f q = ImageToolkit::rotatePoint(cv::Point2f(float(column), float(bottom)), strips.centre,
                                              static_cast<float>(rad));
    const float maxX = static_cast<float>(image.cols - 1);
    const float maxY = static_cast<float>(image.rows - 1);
    p.x = std::min(std::max(p.x, 0.0f), maxX);
    q.x = std::min(std::max(q.x, 0.0f), maxX);
    p.y = std::min(std::max(p.y, 0.0f), maxY);
    q.y = std::min(std::max(q.y, 0.0f), maxY);

    // Both colours are copied before painting starts, since the line overwrites its own ends. A
    // channel going from 200 to 180 over length 100 changes by -0.2 a step and is 190 at t = 50.
    const cv::Vec3b c1 = image.at<cv::Vec3b>(static_cast<int>(p.y), static_cast<int>(p.x));
    const cv::Vec3b c2 = image.at<cv::Vec3b>(static_cast<int>(q.y), static_cast<int>(q.x));
    double d[3];
    for (int c = 0; c < 3; ++c)
        d[c] = (double(c2[c]) - double(c1[c])) / length;
    const double dist = std::sqrt(double(q.y - p.y) * (q.y - p.y) + double(q.x - p.x) * (q.x - p.x));
    // The small addend avoids a division by zero when clamping has moved both ends to the same
    // point.
    const double stepY = (q.y - p.y) / (dist + 0.00001);
    const double stepX = (q.x - p.x) / (dist + 0.00001);

    for (int t = 0; t < length; ++t) {
        cv::Vec3b colour;
        for (int c = 0; c < 3; ++c)
            colour[c] = cv::saturate_cast<uchar>(std::min(std::max(int(t * d[c] + c1[c]), 0), 255));
        const int y = ImageToolkit::clampInt(static_cast<int>(t * stepY + p.y), 3, image.rows - 3);
        const int x = ImageToolkit::clampInt(static_cast<int>(t * stepX + p.x), 3, image.cols - 3);
        // Only an image smaller than the clamps puts the point outside.
        if (x >= image.cols || y >= image.rows)
            return;
        image.at<cv::Vec3b>(y, x) = colour;
        painted->push_back(cv::Point(x, y));
    }
}

// Mixes a blurred copy into the bounding box of the painted points, strongest at the centre, to
// hide the seams between columns. Unpainted pixels inside the box are softened too.
void PageSurfaceModel::blendPaintedArea(cv::Mat image, const std::vector<cv::Point> &painted, int /*side*/)
{
    int minX = 1000000, maxX = 0, minY = 100000, maxY = 0;
    for (const cv::Point &p : painted) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // With no points, minX becomes the last column while maxX stays 0, so the check below returns.
    minX = std::min(minX, image.cols - 1);
    maxX = std::min(maxX, image.cols - 1);
    minY = std::min(minY, image.rows - 1);
    maxY = std::min(maxY, image.rows - 1);
    if (maxX <= minX || maxY <= minY || minX < 0 || minY < 0)
        return;

    // This is a view, so writing to it changes image. The ranges leave out row maxY and column
    // maxX.
    cv::Mat roi = image(cv::Range(minY, maxY), cv::Range(minX, maxX));
    if (roi.cols > 2000 || roi.rows > 2000)
        return;

    // The blur needs its own copy because the loop below overwrites roi. Cloning also keeps the
    // filter from reading image pixels beyond the box.
    cv::Mat blurred = roi.clone();
    cv::blur(blurred, blurred, cv::Size(25, 25), cv::Point(-1, -1), cv::BORDER_REPLICATE);

    const int cxr = roi.cols / 2;
    const int cyr = roi.rows / 2;
    // The radius exceeds the distance to the farthest corner, so k stays below 1 and both weights
    // stay positive. For a 60 x 200 box it is about 152 against 104, so the blurred share falls
    // from 1 at the centre to about 0.31 at the corner.
    const float radius =
        static_cast<float>(1.3 * std::sqrt(float(roi.cols * roi.cols + (roi.rows * roi.rows) / 4)));
    for (int i = 0; i < roi.cols; ++i) {
        for (int j = 0; j < roi.rows; ++j) {
            const float k = std::sqrt(float((i - cxr) * (i - cxr) + (j - cyr) * (j - cyr))) / radius;
            cv::Vec3b &px = roi.at<cv::Vec3b>(j, i);
            const cv::Vec3b &bl = blurred.at<cv::Vec3b>(j, i);
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uchar>(std::min(static_cast<int>(bl[c] * (1 - k) + px[c] * k), 255));
        }
    }
}
