// Page region, turn and crop: the page box of the working copy, its turn,
// the crop of the full picture and the spine column.
#include "bookflattener.h"

#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

// Finds the page in the working copy, turns it upright and cuts the matching area from the full
// picture. findPageBox picks the contour with the largest upright bounding box; rotateImage turns
// the working images by the box found, narrows the sides and hands the result back through region
// and rect. Scaled up, those two go to cropPage, which also records them in cropBox for the later
// flattening. findSpineColumn works on an edge profile instead and looks for the fold near the
// middle.
cv::RotatedRect BookFlattener::findPageBox(cv::Mat thresholdCopy)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(thresholdCopy, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    // A box of size zero tells process that there is no page.
    if (contours.empty())
        return cv::RotatedRect(cv::Point2f(0, 0), cv::Size2f(0, 0), 0);
    size_t best = 0;
    int bestArea = 0;
    for (size_t i = 0; i < contours.size(); ++i) {
        cv::Rect r = cv::boundingRect(contours[i]);
        int area = r.width * r.height;
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return minAreaRectLegacy(contours[best]);
}

int BookFlattener::countNonZeroIn(const cv::Mat &image, int x0, int x1, int y0, int y1)
{
    if (x1 <= x0 || y1 <= y0)
        return 0;
    return cv::countNonZero(image(cv::Range(y0, y1), cv::Range(x0, x1)));
}

cv::Mat BookFlattener::rotateImage(cv::Mat working, cv::Mat threshold, cv::Mat labels, cv::RotatedRect box,
                                   cv::RotatedRect *region, cv::Rect *rect)
{
    const int margin = 3 * (working.cols / 600 + 1);
    int A, W, H;
    // A box 300 wide and 700 high at -80 degrees is taken as 700 by 300 at 10. The angle is cut to
    // whole degrees, and region passes on that same value for the full picture.
    if (-box.angle > 45) {
        A = (int)(box.angle + 90);
        W = (int)box.size.height;
        H = (int)box.size.width;
    } else {
        A = (int)box.angle;
        W = (int)box.size.width;
        H = (int)box.size.height;
    }
    cv::Mat m = rotationMatrix(box.center, A);
    cv::Mat turned;
    cv::warpAffine(working, turned, m, working.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar::all(0));
    warpInPlace(labels, m, cv::INTER_LINEAR);
    warpInPlace(threshold, m, cv::INTER_LINEAR);

    const int rows = turned.rows, cols = turned.cols;
    int top = (int)std::max(0.0f, box.center.y - (float)(H / 2) - (float)margin);
    int bottom = (int)std::min((float)rows, box.center.y + (float)(H / 2) + (float)margin);
    int left = (int)(box.center.x - (float)(W / 2));
    if (left < 0)
        left = 0;
    int right = (int)(box.center.x + (float)(W / 2));
    if (right >= cols)
        right = cols;

    // Moves each side inwards, by less than 40 percent of the width, to the first three-column
    // strip with more than 30 set pixels in both its top and its bottom fifth. With 500 rows each
    // such fifth holds 300 pixels. A side without a fitting strip stays where it was.
    if (right - left > 200 && bottom - top > 200) {
        const int dy = (int)(0.2 * (bottom - top));
        const int dx = (int)(0.4 * (right - left));
        for (int x = left; x < left + dx; ++x) {
            int a = countNonZeroIn(threshold, x, x + 3, top, top + dy);
            int b = countNonZeroIn(threshold, x, x + 3, bottom - dy, bottom);
            if (a > 30 && b > 30) {
                left = x;
                break;
            }
        }
        for (int x = right; x > right - dx; --x) {
            int a = countNonZeroIn(threshold, x - 3, x, top, top + dy);
            int b = countNonZeroIn(threshold, x - 3, x, bottom - dy, bottom);
            if (a > 30 && b > 30) {
                right = x;
                break;
            }
        }
    }
    top = std::max(top, 0);
    left = std::max(left, 0);
    if (bottom > rows - 1)
        bottom = rows;
    if (right > cols - 1)
        right = cols;

    cv::Mat result;
    if (right - left > 0 && bottom - top > 0)
        result = turned(cv::Range(top, bottom), cv::Range(left, right)).clone();

    if (region) {
        region->angle = (float)A;
        region->center.x = (float)((left + right) / 2);
        region->center.y = box.center.y;
        if (rect)
            *rect = cv::Rect(left, top, right - left, bottom - top);
    }
    return result;
}

cv::Mat BookFlattener::cropPage(cv::Mat src, cv::RotatedRect region, cv::Rect rect)
{
    cropBox = cv::RotatedRect(region.center, cv::Size2f((float)rect.width, (float)rect.height), region.angle);
    cv::Mat m = rotationMatrix(region.center, region.angle);
    cv::Mat r;
    // The turn works on a copy because flattenSpread later turns source itself, with its own
    // correction.
    src.copyTo(r);
    warpInPlace(r, m, cv::INTER_LINEAR);
    const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.height, r.rows - 1);
    const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.width, r.cols - 1);
    // A rectangle that misses the picture gives no page rather than an error.
    if (y1 <= y0 || x1 <= x0)
        return cv::Mat();
    return r(cv::Range(y0, y1), cv::Range(x0, x1));
}

// Returns 0 when no column qualifies, which foldDepth then rejects as too close to the side.
int BookFlattener::findSpineColumn(const cv::Mat &crop, const int *p, bool isTop)
{
    const int W = crop.cols;
    const int r = (int)(0.12 * W);
    const int mid = W / 2;
    // The V test reads 9 columns either side of every examined column.
    if (mid - r - 9 < 0 || mid + r + 9 > W)
        return 0;
    int best = 0;
    for (int i = mid - r; i < mid + r; ++i) {
        int count = 0;
        // Each of nine steps per side votes if the edge runs towards the tip or stays level. Of 18
        // votes 15 are needed: 15/18 is 0.83, 14/18 only 0.78. A flat edge gets all 18.
        for (int j = 0; j <= 8; ++j) {
            int d1 = p[i - j] - p[i - j - 1];
            int d2 = p[i + j] - p[i + j + 1];
            if (isTop) {
                count += (d1 >= 0) + (d2 >= 0);
            } else {
                count += (d1 <= 0) + (d2 <= 0);
            }
        }
        float score = (float)(count / 18.0);
        if (score < 0.8)
            continue;
        if (best == 0) {
            best = i;
            continue;
        }
        int b1 = std::abs(p[i] - p[i - 9]), b2 = std::abs(p[i] - p[i + 9]);
        int a1 = std::abs(p[best] - p[best - 9]), a2 = std::abs(p[best] - p[best + 9]);
        // The steeper V wins: row changes of 8 and 6 against 5 and 5 give 4, enough to replace
        // best while both are below 120. A difference of -1 to 1 counts as equal, and then the
        // deeper tip wins.
        int g = (b1 + b2) - (a1 + a2);
        if (g >= 2) {
            if (b1 < 120 && b2 < 120)
                best = i;
        } else if (g > -2) {
            if (isTop ? p[best] < p[i] : p[best] > p[i])
                best = i;
        }
    }
    // The last column of the window may be part of a slope that goes on beyond it, so the middle
    // is used.
    if (best == mid + r - 1)
        best = mid;
    return best;
}
