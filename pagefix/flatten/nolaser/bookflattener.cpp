#include "bookflattener.h"

#include "imagetoolkit.h"
#include "pagejoining.h"
#include "pagesurfacemodel.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The rotation matrix is kept in single precision, as the turn of the
// working image and of the full picture must agree.
cv::Mat rotationMatrix(cv::Point2f centre, double angle)
{
    cv::Mat m = cv::getRotationMatrix2D(centre, angle, 1.0);
    cv::Mat f;
    m.convertTo(f, CV_32F);
    return f;
}

void warpInPlace(cv::Mat img, const cv::Mat &m, int interpolation)
{
    if (img.empty())
        return;
    cv::warpAffine(img, img, m, img.size(), interpolation, cv::BORDER_CONSTANT, cv::Scalar::all(0));
}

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

BookFlattener &bookFlattener()
{
    static BookFlattener engine;
    return engine;
}

BookFlattener::BookFlattener()
    : cropBox(cv::Point2f(0, 0), cv::Size2f(0, 0), 0)
{
}

BookFlattener::~BookFlattener()
{
    source.release();
}

void maxChannelImage(cv::Mat src, cv::Mat dst)
{
    for (int c = 0; c < src.cols; ++c)
        for (int r = 0; r < src.rows; ++r) {
            const cv::Vec3b &p = src.at<cv::Vec3b>(r, c);
            dst.at<uchar>(r, c) = std::max(std::max(p[0], p[1]), p[2]);
        }
}

// ---------------------------------------------------------------------------
// Page region, turn and crop

cv::RotatedRect BookFlattener::findPageBox(cv::Mat thresholdCopy)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(thresholdCopy, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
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

cv::Mat BookFlattener::rotateImage(cv::Mat working, cv::Mat threshold, cv::Mat labels,
                                   cv::RotatedRect box, cv::RotatedRect *region, cv::Rect *rect)
{
    const int margin = 3 * (working.cols / 600 + 1);
    int A, W, H;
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
    cropBox = cv::RotatedRect(region.center, cv::Size2f((float)rect.width, (float)rect.height),
                              region.angle);
    cv::Mat m = rotationMatrix(region.center, region.angle);
    cv::Mat r;
    src.copyTo(r);
    warpInPlace(r, m, cv::INTER_LINEAR);
    const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.height, r.rows - 1);
    const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.width, r.cols - 1);
    // A rectangle that misses the picture gives no page rather than an error.
    if (y1 <= y0 || x1 <= x0)
        return cv::Mat();
    return r(cv::Range(y0, y1), cv::Range(x0, x1));
}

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
        int g = (b1 + b2) - (a1 + a2);
        if (g >= 2) {
            if (b1 < 120 && b2 < 120)
                best = i;
        } else if (g > -2) {
            if (isTop ? p[best] < p[i] : p[best] > p[i])
                best = i;
        }
    }
    if (best == mid + r - 1)
        best = mid;
    return best;
}

// ---------------------------------------------------------------------------
// Fingers at the page sides

cv::Mat BookFlattener::findPageRegion(cv::Mat working, cv::Mat thresholdCopy, int *regionCount)
{
    const int rows = working.rows, cols = working.cols;
    cv::Mat reddish(rows, cols, CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < rows; ++y) {
        const cv::Vec3b *w = working.ptr<cv::Vec3b>(y);
        uchar *o = reddish.ptr<uchar>(y);
        for (int x = 0; x < cols; ++x) {
            int B = w[x][0], G = w[x][1], R = w[x][2];
            if (R > 30 && R - B > 25 && R - G > 25)
                o[x] = 255;
        }
    }
    cv::medianBlur(reddish, reddish, 3);
    cv::dilate(reddish, reddish, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(7, 7)),
               cv::Point(3, 3), 2);

    std::vector<int> count;
    ImageToolkit::columnProjectionAbove(thresholdCopy, count, 0);
    int largest = 0;
    for (int c : count)
        largest = std::max(largest, c);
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
    const bool wide = right - left >= 300;

    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(reddish, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    reddish.setTo(0);
    cv::Mat labels = reddish;
    int k = 0;
    std::vector<int> touching;
    for (int i = 0; i < (int)contours.size(); ++i) {
        cv::RotatedRect box = minAreaRectLegacy(contours[i]);
        if ((int)(box.size.width * box.size.height) > 800
            && regionTouchesPage(thresholdCopy, contours, i))
            touching.push_back(i);
        const int half = (int)(0.2 * std::abs(right - left));
        const int mid = (right + left) / 2;
        const int lo = mid - half, hi = mid + half;
        const int bx0 = (int)(box.center.x - box.size.width / 2);
        const int bx1 = (int)(box.center.x + box.size.width / 2);
        if (bx1 >= lo && bx0 <= hi && wide && bx0 >= 10 && bx1 <= cols - 10)
            continue;
        cv::drawContours(thresholdCopy, contours, i, cv::Scalar(0), -1, 8);
        cv::drawContours(labels, contours, i, cv::Scalar((uchar)(k + 1)), -1, 8);
        ++k;
        ++*regionCount;
    }
    for (int i : touching)
        cv::drawContours(thresholdCopy, contours, i, cv::Scalar(0), -1, 8);
    return labels;
}

bool BookFlattener::regionTouchesPage(cv::Mat pageMask,
                                      const std::vector<std::vector<cv::Point>> &contours,
                                      int index)
{
    cv::Mat A = pageMask.clone();
    cv::drawContours(A, contours, index, cv::Scalar(0), -1, 8);
    cv::Mat B(pageMask.size(), CV_8UC1, cv::Scalar(0));
    cv::drawContours(B, contours, index, cv::Scalar(255), -1, 8);
    cv::dilate(A, A, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));

    std::vector<std::vector<cv::Point>> found;
    cv::findContours(A, found, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (found.empty())
        return false;
    A.setTo(0);
    size_t best = 0;
    for (size_t i = 1; i < found.size(); ++i)
        if (found[i].size() > found[best].size())
            best = i;
    std::vector<std::vector<cv::Point>> quad{boxCorners(minAreaRectLegacy(found[best]))};
    cv::fillPoly(A, quad, cv::Scalar(255), 8, 0);

    const int total = cv::countNonZero(B == 255);
    B.setTo(0, A != 255);
    cv::erode(B, B, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    const int inside = cv::countNonZero(B == 255);
    const float share = total > 0 ? (float)((double)inside / total) : 1.0f;
    return inside > 120 && share < 0.35;
}

int BookFlattener::dominantLabel(const cv::Mat &labels, const std::vector<cv::Point> &contour,
                                 int dx, int dy, int labelCount)
{
    if (labelCount <= 0)
        return 0;
    std::vector<int> votes(labelCount, 0);
    for (const cv::Point &p : contour) {
        const int x = p.x + dx, y = p.y + dy;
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
    if (votes[best] < 0.1 * contour.size())
        return 0;
    return best;
}

cv::Mat BookFlattener::buildPageMask(cv::Mat turned, cv::Mat labels, const cv::Rect *rect,
                                     const int *regionCount, int x0, int x1)
{
    const bool leftStrip = x0 <= 0;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, turned.cols);
    if (x1 <= x0)
        return cv::Mat(turned.rows, 0, CV_8UC1);
    cv::Mat strip = turned(cv::Range::all(), cv::Range(x0, x1));
    const int rows = strip.rows, scols = strip.cols;
    cv::Mat m(rows, scols, CV_8UC1, cv::Scalar(0));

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
    if ((double)n / ((double)scols * rows) > 0.2) {
        m.setTo(0);
        mark(35, 45);
    }
    cv::medianBlur(m, m, 3);

    const int labelCount = *regionCount + 1;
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
            if (minY < 0.15 * rows || maxY > 0.75 * rows)
                keep = false;
            if ((int)std::max(box.size.height, box.size.width) > 0.45 * rows)
                keep = false;
            const bool reachesEdge = leftStrip ? minX <= 10 : maxX >= (x1 - x0) - 10;
            if (!reachesEdge) {
                keep = false;
            } else {
                const int dx = leftStrip ? rect->x : rect->x + rect->width - scols;
                const int lab = dominantLabel(labels, contour, dx, rect->y, labelCount);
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
            std::vector<std::vector<cv::Point>> quad{corners};
            cv::fillPoly(m, quad, cv::Scalar(0), 8, 0);
        }
    }
    if (leftStrip)
        m.col(scols - 1).setTo(0);
    else
        m.col(0).setTo(0);
    return m;
}

void BookFlattener::fillEdgeStrip(cv::Mat crop, cv::Mat mask, int x0, int x1)
{
    const int rows = crop.rows;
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
        if (bottom - top - padBottom - padTop > 1) {
            runLength = bottom - top;
            runTop = top;
            runBottom = bottom;
            open = true;
            paintColumnRamp(crop, runLength, x, top, bottom);
        } else if (open) {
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

void BookFlattener::paintColumnRamp(cv::Mat crop, int length, int x, int top, int bottom)
{
    if (x < 0 || x > crop.cols - 1 || length == 0 || top < 0 || top > crop.rows - 1)
        return;
    if (bottom < 0 || bottom > crop.rows - 1)
        return;
    const cv::Vec3b start = crop.at<cv::Vec3b>(top, x);
    const cv::Vec3b end = crop.at<cv::Vec3b>(bottom, x);
    float step[3];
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
        const double u = x - halfW, v = top + i - halfH;
        const int X = (int)(ox + ca * u - sa * v + halfW);
        const int Y = (int)(oy + sa * u + ca * v + halfH);
        if (X >= 0 && X <= source.cols - 1 && Y >= 1 && Y <= source.rows - 2) {
            source.at<cv::Vec3b>(Y - 1, X) = colour;
            source.at<cv::Vec3b>(Y, X) = colour;
            source.at<cv::Vec3b>(Y + 1, X) = colour;
        }
    }
}

// ---------------------------------------------------------------------------
// Edge profile shaping

void BookFlattener::rankFilterProfile(int *values, int n, int window)
{
    const int h = window / 2;
    if (n < window || h + 1 >= window)
        return;
    std::vector<int> orig(values, values + n);
    std::vector<int> win(window);
    for (int i = h; i < n - h; ++i) {
        std::copy(orig.begin() + (i - h), orig.begin() + (i + h + 1), win.begin());
        std::sort(win.begin(), win.end(), std::greater<int>());
        values[i] = win[h + 1];
    }
}

void BookFlattener::gaussianProfile(int *values, int n, int size)
{
    if (n <= 0)
        return;
    cv::Mat row(1, n, CV_32F);
    for (int i = 0; i < n; ++i)
        row.at<float>(0, i) = (float)values[i];
    cv::GaussianBlur(row, row, cv::Size(size, size), 31.0, 0.7, cv::BORDER_REPLICATE);
    for (int i = 0; i < n; ++i)
        values[i] = (int)row.at<float>(0, i);
}

void BookFlattener::resampleProfile(int *values, int n)
{
    const int off = (int)(n * 0.13);
    const int cnt = (n - 2 * off) / 5;
    std::vector<int> S;
    for (int i = 0; off + 5 * i < n - off; ++i)
        S.push_back(values[off + 5 * i]);
    std::vector<char> flag(S.size(), 0);
    for (int j = 8; j < cnt - 7; ++j) {
        const int c = S[j];
        const int d1 = c - S[j - 1], d2 = S[j + 1] - c;
        if (!(d1 * d2 < 0 || d1 > 2 || d2 > 2))
            continue;
        int ups = 0, downs = 0;
        for (int t = -7; t <= 7; ++t) {
            if (S[j + t] > S[j + t - 1])
                ++ups;
            else if (S[j + t] < S[j + t - 1])
                ++downs;
            else {
                ++ups;
                ++downs;
            }
        }
        const int trend = ups - downs;
        if (trend > 0) {
            if (c - S[j - 2] < 0 || c - S[j - 3] < 0 || S[j + 2] - c < 0 || S[j + 3] - c < 0)
                flag[j] = 1;
        } else if (trend < 0) {
            if (c - S[j - 2] > 0 || c - S[j - 3] > 0 || S[j + 2] - c > 0 || S[j + 3] - c > 0)
                flag[j] = 1;
        } else if (d1 > 4 || d2 > 4) {
            flag[j] = 1;
        }
    }
    int prev = 0;
    for (int cur = 1; cur < cnt && cur < (int)S.size(); ++cur) {
        if (flag[cur])
            continue;
        const float slope = (float)((S[cur] - S[prev]) * 1.0 / ((cur - prev) * 5));
        for (int x = prev * 5; x < cur * 5; ++x)
            values[off + x] = (int)((x - prev * 5) * slope + S[prev]);
        prev = cur;
    }
}

void BookFlattener::shapeSpineProfiles(int *top, int *bottom, int n, bool left)
{
    if (!left) {
        std::reverse(top, top + n);
        std::reverse(bottom, bottom + n);
    }
    shapeSpineProfile(top, n, false);
    shapeSpineProfile(bottom, n, true);
    if (!left) {
        std::reverse(top, top + n);
        std::reverse(bottom, bottom + n);
    }
}

void BookFlattener::shapeSpineProfile(int *values, int n, bool bottom)
{
    if (n <= 0)
        return;
    int t = 0;
    for (int i = 1; i < n; ++i)
        if (bottom ? values[i] >= values[t] : values[i] <= values[t])
            t = i;
    if (t < 0.6 * n || t > 0.92 * n)
        return;

    std::vector<int> samples;
    for (int k = 0; k <= t; k += 15)
        samples.push_back(values[k]);
    const int nl = (int)samples.size() - 1;
    std::vector<float> l(std::max(nl, 0));
    for (int i = 0; i < nl; ++i)
        l[i] = (float)(samples[i] - samples[i + 1]) / 15;

    const float thr = (float)(2.01 / 15);
    std::vector<int> kinks;
    for (int m = 0; m < nl - 3; ++m) {
        if (std::fabs(l[m]) < thr)
            continue;
        for (int k = 1; k <= 3; ++k)
            if (std::fabs(l[m] - l[m + k]) > 2 * thr) {
                for (int q = m; q <= m + 3; ++q)
                    kinks.push_back(q);
                break;
            }
    }
    std::sort(kinks.begin(), kinks.end());
    kinks.erase(std::unique(kinks.begin(), kinks.end()), kinks.end());

    // Consecutive kink indices (gaps of at most 2) form one group.
    std::vector<std::vector<int>> groups;
    std::vector<int> group;
    const int nk = (int)kinks.size();
    for (int i = 0; i < nk; ++i) {
        group.push_back(kinks[i]);
        if (i + 1 < nk && kinks[i + 1] > kinks[i] + 2) {
            groups.push_back(group);
            group.clear();
            ++i;
            if (i == nk - 1)
                break; // a group started with the last index is not kept
            group.push_back(kinks[i]);
        }
    }
    if (!group.empty() && (nk == 0 || group.back() == kinks[nk - 1]))
        groups.push_back(group);

    std::vector<std::vector<cv::Point2f>> curves;
    for (const std::vector<int> &g : groups) {
        const int a = g.front(), b = g.back();
        if (a < 1 || b > nl - 3)
            continue;
        const int x0 = 15 * a, x1 = 15 * (b + 2);
        const float L = (float)((x1 - x0) * 0.3);
        cv::Point2f start((float)x0, (float)values[x0]), end((float)x1, (float)values[x1]);
        cv::Point2f c1(x0 + L, l[a - 1] * L + values[x0]);
        cv::Point2f c2(x1 - L, values[x1] - l[b + 2] * L);
        curves.push_back(bridgeCurve(start, end, c1, c2));
    }
    for (const std::vector<cv::Point2f> &curve : curves)
        for (const cv::Point2f &p : curve) {
            const int x = (int)p.x;
            if (x >= 0 && x < n)
                values[x] = (int)p.y;
        }

    std::vector<cv::Point> pts;
    for (int i = t; i < n; ++i)
        pts.push_back(cv::Point(i, values[i]));
    std::vector<cv::Point> hull;
    cv::convexHull(pts, hull, false, true);
    for (size_t p = 0; p < hull.size(); ++p)
        for (size_t q = p + 1; q < hull.size(); ++q)
            if (hull[q].x < hull[p].x)
                std::swap(hull[p], hull[q]);
    for (size_t i = 0; i + 1 < hull.size(); ++i) {
        const cv::Point A = hull[i], B = hull[i + 1];
        for (int u = 0; u < B.x - A.x; ++u)
            values[A.x + u] = (int)(u * ((B.y - A.y) * 1.0 / (B.x - A.x)) + A.y);
    }

    std::vector<int> s;
    for (int k = 0; k < n; k += 15)
        s.push_back(values[k]);
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const float slope = (float)((s[k + 1] - s[k]) * 1.0 / 15);
        for (int x = 15 * (int)k; x < 15 * (int)(k + 1); ++x)
            values[x] = (int)((x - 15 * (int)k) * slope + s[k]);
    }
    gaussianProfile(values, n, 31);
}

std::vector<cv::Point2f> BookFlattener::bridgeCurve(cv::Point2f p0, cv::Point2f p3, cv::Point2f p1,
                                                    cv::Point2f p2)
{
    std::vector<cv::Point2f> kept;
    const float dt = (float)(1.0 / 100);
    for (int i = 0; i <= 100; ++i) {
        const float t = i * dt, u = 1 - t;
        cv::Point2f b = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        if (kept.empty() || b.x > kept.back().x)
            kept.push_back(b);
    }
    std::vector<cv::Point2f> whole{kept.front()};
    int appended = 0;
    for (size_t k = 1; k < kept.size(); ++k) {
        const cv::Point2f A = kept[appended], B = kept[k];
        const int xi = (int)B.x;
        if (xi - A.x > 0) {
            whole.push_back(cv::Point2f((float)xi, A.y + (B.y - A.y) * (xi - A.x) / (B.x - A.x)));
            ++appended;
        }
    }
    std::vector<cv::Point2f> out;
    for (size_t i = 0; i + 1 < whole.size(); ++i) {
        const cv::Point2f Q0 = whole[i], Q1 = whole[i + 1];
        for (int m = (int)Q0.x; m <= Q1.x - 1; ++m)
            out.push_back(cv::Point2f((float)m, Q0.y + (Q1.y - Q0.y) * (m - Q0.x) / (Q1.x - Q0.x)));
    }
    out.push_back(p3);
    return out;
}

void BookFlattener::findTrimColumn(const int *top, const int *bottom, int n, bool left, int *cut)
{
    std::vector<int> T(top, top + n), B(bottom, bottom + n);
    if (!left) {
        std::reverse(T.begin(), T.end());
        std::reverse(B.begin(), B.end());
    }
    const int q = (int)(n * 0.25);
    int mTop = -1, mBottom = -1;
    float bestTop = 0, bestBottom = 0;
    for (int i = 25; i < q; ++i) {
        float aheadT = 0, behindT = 0, aheadB = 0, behindB = 0;
        for (int j = 0; j <= 24; ++j) {
            aheadT += (float)(T[i] - T[i + j]) / 25;
            behindT += (float)(T[i - j] - T[i]) / 25;
            aheadB += (float)(B[i + j] - B[i]) / 25;
            behindB += (float)(B[i] - B[i - j]) / 25;
        }
        const float bendT = behindT - aheadT, bendB = behindB - aheadB;
        if (aheadT < 2.3f && bendT > 2.3f && (mTop < 0 || bendT > bestTop)) {
            mTop = i;
            bestTop = bendT;
        }
        if (aheadB < 2.3f && bendB > 2.3f && (mBottom < 0 || bendB > bestBottom)) {
            mBottom = i;
            bestBottom = bendB;
        }
    }
    if (!left) {
        if (mTop >= 0)
            mTop = n - 1 - mTop;
        if (mBottom >= 0)
            mBottom = n - 1 - mBottom;
    }
    int sum = 0, found = 0;
    if (mTop >= 0) {
        sum += mTop;
        ++found;
    }
    if (mBottom >= 0) {
        sum += mBottom;
        ++found;
    }
    if (found)
        *cut = sum / found;
}

// ---------------------------------------------------------------------------
// Page finishing

cv::Mat BookFlattener::cropToContent(cv::Mat canvas, int margin, int spineRows, bool left,
                                     int trim, bool trimmed)
{
    const int R = canvas.rows, C = canvas.cols;
    if (C <= 170 || R <= 170)
        return canvas;
    cv::Mat grey, thr;
    cv::cvtColor(canvas, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, thr, 33, 255, cv::THRESH_BINARY);
    const int full = (int)(R * 0.95);

    auto paperRows = [&](int x) {
        int count = 0;
        for (int y = 0; y < R; ++y)
            if (thr.at<uchar>(y, x) > 20 && canvas.at<cv::Vec3b>(y, x)[2] != 255)
                ++count;
        return count;
    };
    auto hasDark = [&](int x) {
        for (int y = 0; y < R; ++y)
            if (grey.at<uchar>(y, x) < 70)
                return true;
        return false;
    };
    cv::Mat inner = grey(cv::Range(margin, R - margin), cv::Range::all());

    int x0 = 0, x1 = C;
    if (left) {
        for (int x = 2; x < 130; ++x) {
            x0 = x;
            if (paperRows(x) > full)
                break;
        }
        int dark = 0;
        for (int x = C - 1; x > C - 1 - 12; --x) {
            if (!hasDark(x))
                break;
            ++dark;
        }
        x0 += 2;
        x1 = C - dark - 1;
        if (trim == 2 && !trimmed && x1 > x0)
            x0 += findTextEdge(inner(cv::Range::all(), cv::Range(x0, x1)), true);
    } else {
        for (int x = C - 2; x > C - 131; --x) {
            x1 = x;
            if (paperRows(x) > full)
                break;
        }
        int dark = 0;
        for (int x = 1; x < 12; ++x) {
            if (!hasDark(x))
                break;
            ++dark;
        }
        x1 -= 2;
        x0 = dark + 1;
        if (trim == 2 && !trimmed && x1 > x0) {
            const int e = x0 + findTextEdge(inner(cv::Range::all(), cv::Range(x0, x1)), false);
            if (e < C)
                x1 = e;
        }
    }
    if (x1 <= x0)
        return cv::Mat();
    cv::Mat result = canvas(cv::Range(margin, R - margin), cv::Range(x0, x1));
    if (left) {
        const int rows = std::min(spineRows, result.rows);
        result(cv::Range(0, rows), cv::Range(result.cols - 1, result.cols)).setTo(cv::Scalar::all(0));
        result(cv::Range(result.rows - rows, result.rows), cv::Range(result.cols - 1, result.cols))
            .setTo(cv::Scalar::all(0));
    }
    return result;
}

int BookFlattener::findTextEdge(cv::Mat region, bool left)
{
    const int H = region.rows, W = region.cols;
    const int fallback = left ? 0 : W - 1;
    const int r0 = (int)(H * 0.13f), r1 = (int)(H * 0.87f);
    const int c0 = left ? 0 : (int)(W * (1 - 0.33f));
    const int c1 = left ? (int)(W * 0.33f) : W;
    if (r1 - r0 < 4 || c1 - c0 < 2)
        return fallback;
    cv::Mat strip = region(cv::Range(r0, r1), cv::Range(c0, c1));
    cv::Mat text(strip.size(), CV_8UC1), grad(strip.size(), CV_8UC1);
    ImageToolkit::adaptiveBinarize(strip, text, 3, 9, 13);
    ImageToolkit::sobelEdges(strip, grad, 5, 7);

    std::vector<int> stripCount;
    ImageToolkit::columnProjection(text, stripCount, 255);
    const int n = (int)stripCount.size();
    std::vector<int> count(stripCount);
    if (!left)
        std::reverse(count.begin(), count.end());

    int k = 0, found = -1;
    bool marginPhase = true;
    for (int i = 0; i < n; ++i) {
        if (marginPhase) {
            if (count[i] < 35)
                ++k;
            else
                k = 0;
            if (k <= 80)
                continue;
            k = 0;
            marginPhase = false;
        }
        const int E = i * 3 / (n - 1);
        const int threshold = (int)(35 * (1 - E * 0.2));
        if (count[i] > threshold)
            ++k;
        else
            k = 0;
        if (k > 18) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return fallback;
    const int pos = left ? found : n - found;
    if (left ? pos <= 200 : pos >= n - 200)
        return fallback;

    const int hh = strip.rows / 2;
    std::vector<int> votes;
    for (int b = 0; b < 2; ++b) {
        std::vector<float> G(n, 0.0f), V(n, 0.0f);
        for (int y = b * hh; y < (b + 1) * hh - 1; ++y) {
            const uchar *g = grad.ptr<uchar>(y);
            const uchar *v = strip.ptr<uchar>(y);
            for (int x = 0; x < n; ++x) {
                G[x] += g[x];
                V[x] += v[x];
            }
        }
        for (int x = 0; x < n; ++x) {
            G[x] /= (float)(hh - 1);
            V[x] /= (float)(hh - 1);
        }
        float bestScore = 0, bestQ = 0;
        int best = -1;
        auto consider = [&](int x, float r, float q, float p) {
            if (p >= 12)
                return;
            const float score = r + 0.2f * q;
            if (best < 0 || score > bestScore) {
                best = x;
                bestScore = score;
                bestQ = q;
            }
        };
        if (left) {
            for (int x = pos - 101; x >= 102; --x) {
                float r = 0, q = 0, p = 0;
                for (int d = 1; d <= 99; ++d) {
                    r += G[x - d] - G[x + d];
                    q += V[x + d] - V[x - d];
                    p += stripCount[x + d];
                }
                consider(x, r / 99, q / 99, p / 99);
            }
        } else {
            for (int x = pos + 101; x <= n - 103; ++x) {
                float r = 0, q = 0, p = 0;
                for (int d = 1; d <= 99; ++d) {
                    r += G[x + d] - G[x - d];
                    q += V[x - d] - V[x + d];
                    p += stripCount[x - d];
                }
                consider(x, r / 99, q / 99, p / 99);
            }
        }
        if (best >= 0 && bestScore > 5 && 0.2f * bestQ > 1)
            votes.push_back(best);
    }
    if (votes.empty())
        return fallback;
    int sum = 0;
    for (int v : votes)
        sum += v;
    const int mean = sum / (int)votes.size();
    return left ? mean : (int)(W * (1 - 0.33f) + mean);
}

void BookFlattener::enhancePage(cv::Mat page)
{
    if (page.empty())
        return;
    cv::Mat hsv;
    cv::cvtColor(page, hsv, cv::COLOR_BGR2HSV);
    std::vector<cv::Mat> ch;
    cv::split(hsv, ch);
    cv::Mat V = ch[2];
    cv::GaussianBlur(V, V, cv::Size(3, 3), 0.7, 0.7, cv::BORDER_REPLICATE);
    cv::Mat blurred;
    cv::GaussianBlur(V, blurred, cv::Size(13, 13), 13, 13, cv::BORDER_REPLICATE);
    for (int y = 0; y < V.rows; ++y) {
        uchar *v = V.ptr<uchar>(y);
        const uchar *bl = blurred.ptr<uchar>(y);
        uchar *s = ch[1].ptr<uchar>(y);
        for (int x = 0; x < V.cols; ++x) {
            const int val = v[x];
            const int hp = std::min(255, std::max(0, val - bl[x] + 128));
            int c = hp <= 128 ? (val * hp) >> 7 : 255 - (((255 - val) * (255 - hp)) >> 7);
            c = c <= 128 ? (c * c) >> 7 : 255 - (((255 - c) * (255 - c)) >> 7);
            v[x] = (uchar)std::min(255, std::max(0, c));
            s[x] = (uchar)std::min(255, std::max(0, (int)(s[x] * 1.18)));
        }
    }
    cv::merge(ch, hsv);
    cv::cvtColor(hsv, page, cv::COLOR_HSV2BGR);
}

// ---------------------------------------------------------------------------
// Page warp

namespace {

// One band of the page warp, fully checked before the parallel region so
// that nothing inside it can throw.
struct BandJob
{
    cv::Rect src;  // columns of the half, all rows
    cv::Rect dst;  // columns of the canvas, all rows
    cv::Point2f srcQuad[4];
    cv::Point2f dstQuad[4];
    cv::Mat out;
};

// Repeats the edge value over the first (or last) columns once four steady
// columns in a row are found near that end.
void repairProfileEnds(std::vector<int> &p, int w)
{
    const int e = (int)(w * 0.1);
    int count = 0;
    for (int c = 0; c < e && c + 1 < w; ++c) {
        if (p[c] > 0 && std::abs(p[c] - p[c + 1]) <= 3)
            ++count;
        else
            count = 0;
        if (count > 3) {
            std::fill(p.begin(), p.begin() + c, p[c]);
            break;
        }
    }
    count = 0;
    for (int c = w - 1; c > w - 1 - e && c >= 1; --c) {
        if (p[c] > 0 && std::abs(p[c] - p[c - 1]) <= 3)
            ++count;
        else
            count = 0;
        if (count > 3) {
            std::fill(p.begin() + c, p.begin() + w, p[c - 1]);
            break;
        }
    }
}

} // namespace

cv::Mat BookFlattener::warpCells(cv::Mat half, bool left, int trim)
{
    int w = half.cols;
    const int R = half.rows;
    if (w < 2 || R < 2)
        return cv::Mat();
    cv::Mat grey;
    cv::cvtColor(half, grey, cv::COLOR_BGR2GRAY);

    {
        uchar *last = grey.ptr<uchar>(R - 1);
        int count = 0;
        long sum = 0;
        for (int x = 0; x < w; ++x)
            if (last[x] < 60) {
                ++count;
                sum += last[x];
            }
        if (count > 30)
            grey.row(R - 1).setTo((int)(sum * 1.0 / count));
    }

    cv::Mat work;
    const int workWidth = std::max(1, (int)(1200 * 1.0 / R * w));
    cv::resize(grey, work, cv::Size(workWidth, 1200), 0, 0, cv::INTER_LINEAR);
    cv::GaussianBlur(work, work, cv::Size(3, 3), 0.7, 0);
    cv::Mat mask = ImageToolkit::cannyEdges(work, 80);
    mask.setTo(255, work > 60);
    cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    cv::erode(mask, mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    cv::resize(mask, mask, cv::Size(w, R), 0, 0, cv::INTER_LINEAR);

    std::vector<int> top(w, -1), bottom(w, -1);
    const int band = (int)(R * 0.15);
    int lastTop = -1, lastBottom = -1;
    for (int c = 0; c < w; ++c) {
        for (int r = 0; r < R; ++r)
            if (mask.at<uchar>(r, c) != 0) {
                if (r > band) {
                    top[c] = lastTop;
                } else {
                    top[c] = r;
                    lastTop = r;
                }
                break;
            }
        for (int r = R - 1; r >= 0; --r)
            if (mask.at<uchar>(r, c) != 0) {
                if (r < R - band) {
                    bottom[c] = lastBottom;
                } else {
                    bottom[c] = r;
                    lastBottom = r;
                }
                break;
            }
    }
    repairProfileEnds(top, w);
    repairProfileEnds(bottom, w);

    const int m = (int)(w * 0.1);
    int countTop = 0, countBottom = 0;
    long sumTop = 0, sumBottom = 0;
    for (int c = m; c < w - m; ++c) {
        if (top[c] != -1) {
            ++countTop;
            sumTop += top[c];
        }
        if (bottom[c] != -1) {
            ++countBottom;
            sumBottom += bottom[c];
        }
    }
    if (countTop < w / 5 || countBottom < w / 5 || countTop == 0 || countBottom == 0)
        return cv::Mat();
    const int meanTop = (int)(sumTop / countTop), meanBottom = (int)(sumBottom / countBottom);

    int minTop = 100000, maxBottom = 0;
    for (int c = std::max(m, 1); c < w - m; ++c) {
        if (top[c] < minTop && top[c] != -1) {
            if (std::abs(top[c - 1] - top[c]) < 13)
                minTop = top[c];
            else if (std::abs(top[c] - meanTop) > std::abs(top[c - 1] - meanTop))
                top[c] = top[c - 1];
        }
        if (bottom[c] > maxBottom && bottom[c] != -1) {
            if (std::abs(bottom[c] - bottom[c - 1]) < 13)
                maxBottom = bottom[c];
            else if (std::abs(bottom[c] - meanBottom) > std::abs(bottom[c - 1] - meanBottom))
                bottom[c] = bottom[c - 1];
        }
    }
    rankFilterProfile(top.data(), w, 17);
    rankFilterProfile(bottom.data(), w, 17);

    bool trimmed = false;
    if (trim == 2) {
        int cut = -1;
        findTrimColumn(top.data(), bottom.data(), w, left, &cut);
        if (cut > 0 && cut < w) {
            if (left) {
                half = half(cv::Range::all(), cv::Range(cut, w));
                top.erase(top.begin(), top.begin() + cut);
                bottom.erase(bottom.begin(), bottom.begin() + cut);
                w -= cut;
            } else {
                half = half(cv::Range::all(), cv::Range(0, cut));
                top.resize(cut);
                bottom.resize(cut);
                w = cut;
            }
            trimmed = true;
        }
    }
    resampleProfile(top.data(), w);
    resampleProfile(bottom.data(), w);
    shapeSpineProfiles(top.data(), bottom.data(), w, left);

    const int N = 50;
    const int bw = w / N;
    std::vector<float> stretch;
    float total = 0;
    for (int k = 0; k < N; ++k) {
        int a, b;
        if (left) {
            a = w - 1 - (k + 1) * bw;
            b = w - 1 - k * bw;
        } else {
            a = k * bw;
            b = (k + 1) * bw;
        }
        a = std::min(std::max(a, 0), w - 1);
        b = std::min(std::max(b, 0), w - 1);
        const int lo = std::min(a, b), hi = std::max(a, b);
        cv::Point v = ImageToolkit::pointDelta(cv::Point(lo, top[lo]), cv::Point(hi, top[hi]));
        const float c = ImageToolkit::vectorCosine(v, cv::Point(20, 0));
        const float angle = (float)(std::acos(std::fabs(c)) / 3.1416 * 180);
        float sum = 0;
        for (int j = lo; j < hi; ++j)
            sum += top[j] + std::abs((R - 1) - bottom[j]);
        const float margin = (float)(sum / ((hi - lo) * 2 + 1e-05));
        float s = (float)((margin * 0.0008 + angle * 0.018) * bw);
        s = std::min(s, 70.0f);
        s = std::max(s, 0.0f);
        stretch.push_back(s);
        total += s;
    }
    stretch.push_back(stretch.back());

    cv::Mat canvas(R, w + (int)total + 3, CV_8UC3, cv::Scalar::all(0));
    const int Wc = canvas.cols;
    if (canvas.cols / (float)w > 2.0 && R > 6000)
        return half;

    std::vector<float> offset(N + 1, 0.0f);
    float Z = 0;
    for (int k = 0; k <= N; ++k) {
        if (left) {
            offset[k] = (float)(int)Z;
            int s = (int)stretch[k];
            const int a = std::max(0, w - (k + 1) * bw - 1);
            const int lo = std::max(0, a - s);
            int hi = w - k * bw - 1;
            if (hi < 0)
                hi = 1;
            if (s > hi - lo)
                s = 0;
            Z += s;
        } else {
            offset[k] = Z;
            float s = stretch[k];
            const int lo = std::min(k * bw, w - 2);
            const int hi = std::min((k + 1) * bw, w - 1);
            const int end = (int)std::min((float)hi + s, (float)(w - 1));
            if (s > end - lo - 1)
                s = 0;
            Z += s;
        }
    }

    // Lay out every band first; bands with an empty or out-of-range column
    // span do nothing.
    std::vector<BandJob> jobs;
    for (int k = 0; k <= N; ++k) {
        BandJob job;
        float tL, bL, tR, bR;
        if (left) {
            const int s = (int)stretch[k];
            const int x0 = std::max(0, w - bw * (k + 1));
            int x1 = w - bw * k;
            if (x1 < 0)
                x1 = 1;
            if (x0 >= x1 || x1 > w)
                continue;
            // The outermost band has no column before it: use its own first column.
            const int before = std::max(x0 - 1, 0);
            tL = (float)top[before];
            bL = (float)bottom[before];
            tR = (float)top[x1 - 1];
            bR = (float)bottom[x1 - 1];
            const int dx0 = std::max(0, Wc - (int)offset[k] - bw * (k + 1) - s);
            int dx1 = Wc - (int)offset[k] - bw * k;
            if (dx1 < 0)
                dx1 = 1;
            if (k == 0 && w > 6) {
                tR = (float)top[w - 6];
                bR = (float)bottom[w - 6];
            }
            job.src = cv::Rect(x0, 0, x1 - x0, R);
            job.dst = cv::Rect(dx0, 0, dx1 - dx0, R);
        } else {
            const float s = stretch[k];
            const int x0 = std::min(k * bw, w - 2);
            const int x1 = std::min((k + 1) * bw, w - 1);
            const int xe = (int)std::min((float)x1 + s, (float)(w - 1));
            if (x0 >= xe || x0 < 0)
                continue;
            tL = (float)top[x0];
            bL = (float)bottom[x0];
            tR = (float)top[x1];
            bR = (float)bottom[x1];
            int dx0 = (int)(k * bw + offset[k]);
            int dx1 = (int)std::min((k + 1) * bw + offset[k] + s, (float)(Wc - 1));
            if (s > (xe - x0) - 1) {
                dx0 = 0;
                dx1 = 1;
            }
            if (k == 0 && w > 8) {
                tL = (float)top[8];
                bL = (float)bottom[8];
            }
            job.src = cv::Rect(x0, 0, xe - x0, R);
            job.dst = cv::Rect(dx0, 0, dx1 - dx0, R);
        }
        if (job.dst.width <= 0 || job.dst.x < 0 || job.dst.x + job.dst.width > Wc)
            continue;
        const float sw = left ? (float)(job.src.width - 1) : (float)(bw - 1);
        const float dw = (float)(job.dst.width - 1);
        job.srcQuad[0] = cv::Point2f(0, tL);
        job.srcQuad[1] = cv::Point2f(sw, tR);
        job.srcQuad[2] = cv::Point2f(0, bL);
        job.srcQuad[3] = cv::Point2f(sw, bR);
        job.dstQuad[0] = cv::Point2f(0, 0);
        job.dstQuad[1] = cv::Point2f(dw, 0);
        job.dstQuad[2] = cv::Point2f(0, (float)R);
        job.dstQuad[3] = cv::Point2f(dw, (float)R);
        job.out.create(R, job.dst.width, CV_8UC3);
        jobs.push_back(job);
    }

    // Each band warps into its own buffer; the buffers are then laid into the
    // canvas in band order, so columns that two bands share always come from
    // the later band whatever the number of threads.
    const int jobCount = (int)jobs.size();
    int failed = 0;
#pragma omp parallel for schedule(static) reduction(+ : failed)
    for (int j = 0; j < jobCount; ++j) {
        try {
            ImageToolkit::warpBlockPerspective(half(jobs[j].src), jobs[j].out, jobs[j].srcQuad,
                                               jobs[j].dstQuad);
        } catch (...) {
            ++failed;
        }
    }
    if (failed)
        return cv::Mat();
    for (BandJob &job : jobs)
        job.out.copyTo(canvas(job.dst));

    cv::Mat result = cropToContent(canvas, 12, 20, left, trim, trimmed);
    enhancePage(result);
    return result;
}

// ---------------------------------------------------------------------------
// Dewarp of the page crop

namespace {

struct ProfileSegment
{
    int start;
    int end;
    int length;
    bool keep;
};

void deepCopyTo(const cv::Mat &image, cv::Mat *out)
{
    out->create(image.size(), CV_8UC3);
    image.copyTo(*out);
}

} // namespace

void BookFlattener::repairEdgeProfile(int *values, int n, float f)
{
    const int mid = n / 2;
    const int lo = (int)(mid - n * f), hi = (int)(mid + n * f);
    const int L = hi - lo;
    if (lo < 0 || hi >= n || L <= 0)
        return;
    std::vector<char> jump(n, 0);
    int jumps = 0;
    for (int j = lo; j < hi; ++j)
        if (std::abs(values[j] - values[j + 1]) > 18) {
            jump[j] = 1;
            ++jumps;
        }
    jump[hi - 1] = 1;
    if (jumps == 0 || jumps > 40)
        return;

    std::vector<ProfileSegment> segs;
    bool waiting = true;
    int start = lo;
    for (int j = lo; j < hi; ++j) {
        if (!jump[j]) {
            if (waiting) {
                start = j;
                waiting = false;
            }
        } else if (!waiting) {
            segs.push_back({start, j, j - start, true});
            waiting = true;
        } else if (j != lo && jump[j - 1]) {
            segs.push_back({j, j, 0, true});
        }
    }
    if (segs.empty())
        return;
    const int nseg = (int)segs.size();
    for (int i = 0; i < nseg; ++i)
        if (segs[i].length < 50 && i != 0 && i != jumps)
            segs[i].keep = false;
    int longest = 0;
    for (int i = 1; i < nseg; ++i)
        if (segs[i].length > segs[longest].length)
            longest = i;

    std::vector<std::vector<int>> groups;
    std::vector<int> group;
    for (int i = 0; i < nseg && i < jumps; ++i) {
        if (!segs[i].keep)
            continue;
        group.push_back(i);
        if (i + 1 < nseg && std::abs(values[segs[i].end] - values[segs[i + 1].start]) > 25) {
            groups.push_back(group);
            group.clear();
        }
    }
    if (jumps < nseg)
        group.push_back(jumps);
    if (!group.empty())
        groups.push_back(group);

    const ProfileSegment &B = segs[longest];
    for (const std::vector<int> &g : groups) {
        const int first = g.front(), last = g.back();
        if (longest >= first && longest <= last)
            continue;
        int d;
        if (longest < first)
            d = std::abs(values[B.end] - values[segs[first].start]);
        else
            d = std::abs(values[B.start] - values[segs[last].end]);
        if (d > 200)
            for (int i : g)
                segs[i].keep = false;
    }
    int covered = 0;
    for (const ProfileSegment &s : segs)
        if (s.keep)
            covered += s.length;
    if (covered < 0.4 * L)
        return;

    for (const ProfileSegment &s : segs)
        if (!s.keep && s.length >= 0)
            for (int j = s.start; j <= s.end; ++j)
                values[j] = -2;

    int runStart = -1;
    for (int j = lo; j < hi; ++j) {
        if (runStart < 0) {
            if (values[j] == -2)
                runStart = j;
        } else if (values[j] > 0) {
            for (int q = runStart; q < j; ++q)
                values[q] = values[j];
            runStart = -1;
        }
    }
    if (runStart >= 0) {
        // The profile has no entry before column 0: fall back to the level
        // of the longest segment.
        int v = runStart > 0 ? values[runStart - 1] : -1;
        if (v < 0) {
            if (B.length <= 0)
                return;
            v = values[(B.start + B.end) / 2];
        }
        for (int q = runStart; q < hi; ++q)
            values[q] = v;
    }
}

void BookFlattener::flattenSpread(const cv::Mat &edgeMask, int spineTop, int spineBottom,
                                  const int *top, const int *bottom, cv::Mat *out1, cv::Mat *out2,
                                  cv::Mat *out3, int splitPages, int *blankPages, int trim,
                                  int removeBlankPage)
{
    const int R = edgeMask.rows, C = edgeMask.cols;
    int topY = 0, botY = R;
    for (int i = 0; i < 15 && spineTop + i < C; ++i)
        if (top[spineTop + i] != -1) {
            topY = top[spineTop + i];
            break;
        }
    for (int i = 0; i < 15 && spineBottom + i < C; ++i)
        if (bottom[spineBottom + i] != -1) {
            botY = bottom[spineBottom + i];
            break;
        }
    int dx = spineTop - spineBottom;
    if (dx == 0)
        dx = 1;
    const double angle = std::atan(std::abs(topY - botY) * 1.0 / dx) * 180.0 / 3.1416;
    const double tilt = 90 - std::fabs(angle);
    double correction = 0;
    if (tilt > 0.2 && tilt <= 8.0)
        correction = angle > 0 ? 90 - angle : 270 - angle;

    const int cx = (int)cropBox.center.x, cy = (int)cropBox.center.y;
    cv::Mat m = rotationMatrix(cv::Point2f((float)cx, (float)cy), cropBox.angle + correction);
    warpInPlace(source, m, cv::INTER_CUBIC);

    const float w = cropBox.size.width, h = cropBox.size.height;
    const int y0 = (int)std::max(0.0f, cy - h / 2);
    const int y1 = (int)std::min((float)(source.rows - 1), cy + h / 2);
    const int x0 = (int)std::max(0.0f, cx - w / 2);
    const int x1 = (int)std::min((float)(source.cols - 1), cx + w / 2);
    if (y1 <= y0 || x1 <= x0)
        return;
    cv::Mat work = source(cv::Range(y0, y1), cv::Range(x0, x1));

    int spine = spineTop;
    if (correction != 0) {
        cv::Point2f p = ImageToolkit::rotatePoint(
            cv::Point2f((float)spineTop, (float)topY),
            cv::Point2f((float)(work.cols / 2), (float)(work.rows / 2)),
            (float)(-correction / 180 * 3.14156));
        spine = (int)p.x;
    }
    if (spine < 10 || spine > work.cols - 10)
        spine = work.cols / 2;
    if (spine <= 0 || spine >= work.cols)
        return;

    cv::Mat leftPage = warpCells(work(cv::Range::all(), cv::Range(0, spine)), true, trim);
    cv::Mat rightPage = warpCells(work(cv::Range::all(), cv::Range(spine, work.cols)), false, trim);
    if (leftPage.empty() || rightPage.empty())
        return;
    if (removeBlankPage == 1) {
        blankPages[0] = isBlankPage(leftPage, (int)(leftPage.cols * 0.3), leftPage.cols - 200) ? 1 : 0;
        blankPages[1] = isBlankPage(rightPage, 200, (int)(rightPage.cols * 0.7)) ? 1 : 0;
    }
    if (splitPages == 0) {
        deepCopyTo(joinPages(leftPage, rightPage), out1);
    } else {
        deepCopyTo(leftPage, out2);
        deepCopyTo(rightPage, out3);
    }
}

void BookFlattener::dewarp(cv::Mat crop, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3,
                           int splitPages, int *blankPages, int trim, int removeBlankPage)
{
    cv::Mat mask;
    cv::cvtColor(crop, mask, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(mask, mask, cv::Size(9, 9), 1.2, 1.2, cv::BORDER_REPLICATE);
    cv::threshold(mask, mask, 50, 255, cv::THRESH_BINARY);
    cv::medianBlur(mask, mask, 3);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(4, 4));
    cv::erode(mask, mask, element, cv::Point(2, 2), 1);
    cv::dilate(mask, mask, element, cv::Point(2, 2), 2);

    const int R = crop.rows, C = crop.cols;
    const int band = (int)(R * 0.2);
    std::vector<int> top(C), bottom(C);
    int lastTop = (int)(R * 0.1);
    for (int c = 0; c < C; ++c) {
        top[c] = lastTop;
        for (int r = 0; r < R && r <= band; ++r)
            if (mask.at<uchar>(r, c) > 30) {
                top[c] = r;
                lastTop = r;
                break;
            }
    }
    int lastBottom = (int)(R * 0.9);
    for (int c = 0; c < C; ++c) {
        bottom[c] = lastBottom;
        for (int r = R - 1; r >= 0 && r >= R - band; --r)
            if (mask.at<uchar>(r, c) > 30) {
                bottom[c] = r;
                lastBottom = r;
                break;
            }
    }
    repairEdgeProfile(bottom.data(), C, 0.25f);
    repairEdgeProfile(top.data(), C, 0.25f);

    const int m = (int)(C * 0.2);
    long sumTop = 0, sumBottom = 0;
    for (int c = m; c < C - m; ++c) {
        sumTop += top[c];
        sumBottom += bottom[c];
    }
    const int span = C - 2 * m;
    const int meanTop = (int)(sumTop / span);
    const int meanGap = R - (int)(sumBottom / span);
    if ((meanTop + meanGap) / 2 > 6) {
        const int spineTop = findSpineColumn(crop, top.data(), true);
        const int spineBottom = findSpineColumn(crop, bottom.data(), false);
        flattenSpread(mask, spineTop, spineBottom, top.data(), bottom.data(), out1, out2, out3,
                      splitPages, blankPages, trim, removeBlankPage);
    } else {
        blankPages[0] = 0;
        blankPages[1] = 0;
        const int half = C / 2;
        if (splitPages == 0) {
            deepCopyTo(crop, out1);
        } else {
            deepCopyTo(crop(cv::Range::all(), cv::Range(0, half)), out2);
            deepCopyTo(crop(cv::Range::all(), cv::Range(half, C)), out3);
        }
    }
}

// ---------------------------------------------------------------------------
// Main process

int BookFlattener::process(cv::Mat src, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3,
                           int splitPages, int *blankPages, int trim, int removeBlankPage,
                           int fillEdgeStrips, bool fingerCots)
{
    cropBox = cv::RotatedRect(cv::Point2f(0, 0), cv::Size2f(0, 0), 0);
    source = src;
    if (src.cols <= 800)
        return 0;

    const double scale = 800.0 * 1.0 / src.cols;
    const cv::Size workSize((int)(src.cols * scale), (int)(src.rows * scale));
    // A picture so flat that it scales to no row at all holds no page.
    if (workSize.height <= 0)
        return -1;
    cv::Mat working;
    cv::resize(src, working, workSize, 0, 0, cv::INTER_LINEAR);

    cv::Mat bright(working.size(), CV_8UC1);
    maxChannelImage(working, bright);
    {
        const int cols = working.cols, rows = working.rows;
        const int total = (int)((double)(cols * rows) * 0.7 * 0.7);
        int count = 0;
        for (int c = (int)(cols * 0.15); c < cols * 0.85; ++c)
            for (int r = (int)(rows * 0.15); r < rows * 0.85; ++r)
                if (bright.at<uchar>(r, c) > 70)
                    ++count;
        const float ratio = total > 0 ? (float)(count * 1.0 / total) : 0.0f;
        if (ratio < 0.13)
            return -1;
    }

    std::unique_ptr<cv::RotatedRect> region(new cv::RotatedRect(cv::Point2f(0, 0), cv::Size2f(0, 0), 0));
    std::unique_ptr<cv::Rect> rect(new cv::Rect(0, 0, 0, 0));

    cv::Mat threshold;
    cv::cvtColor(working, threshold, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(threshold, threshold, cv::Size(5, 5), 0.3, 0.3, cv::BORDER_REPLICATE);
    cv::threshold(threshold, threshold, 50, 255, cv::THRESH_BINARY);
    cv::Mat thresholdCopy;
    threshold.copyTo(thresholdCopy);

    cv::Mat crop;
    if (!fingerCots) {
        int regionCount = 0;
        cv::Mat labels = findPageRegion(working, thresholdCopy, &regionCount);
        const cv::RotatedRect box = findPageBox(thresholdCopy);
        if (box.size.height == 0 || box.size.width == 0)
            return -1;
        cv::Mat turned = rotateImage(working, threshold, labels, box, region.get(), rect.get());
        if (turned.empty())
            return -1;
        const int w = turned.cols, s = w / 8;
        cv::Mat leftMask = buildPageMask(turned, labels, rect.get(), &regionCount, 0, s);
        cv::Mat rightMask = buildPageMask(turned, labels, rect.get(), &regionCount, w - s, w);

        region->center.x = (float)(region->center.x / scale);
        region->center.y = (float)(region->center.y / scale);
        *rect = cv::Rect((int)(rect->x / scale), (int)(rect->y / scale), (int)(rect->width / scale),
                         (int)(rect->height / scale));
        crop = cropPage(src, *region, *rect);
        if (crop.empty())
            return -1;

        if (fillEdgeStrips == 1 && s > 0) {
            const cv::Size big((int)(leftMask.cols / scale), (int)(leftMask.rows / scale));
            if (big.width > 0 && big.height > 0) {
                cv::resize(leftMask, leftMask, big, 0, 0, cv::INTER_LINEAR);
                cv::resize(rightMask, rightMask, big, 0, 0, cv::INTER_LINEAR);
                fillEdgeStrip(crop, leftMask, 0, leftMask.cols);
                fillEdgeStrip(crop, rightMask, crop.cols - rightMask.cols, crop.cols);
            }
        }
    } else {
        cv::Mat zero(working.size(), CV_8UC1, cv::Scalar(0));
        cv::RotatedRect box;
        {
            PageSurfaceModel model;
            box = model.findPageBoundary(src, working, zero, (float)scale, 1);
        }
        // No page found: the same answer as on the contour path.
        if (box.size.width == 0 || box.size.height == 0)
            return -1;
        if (-box.angle > 45) {
            box.angle += 90;
            std::swap(box.size.width, box.size.height);
        }
        box.size.height += 5;
        *region = cv::RotatedRect(
            cv::Point2f((float)(box.center.x / scale), (float)(box.center.y / scale)),
            cv::Size2f((float)(box.size.width / scale), (float)(box.size.height / scale)),
            box.angle);
        *rect = cv::Rect((int)((box.center.x - box.size.width / 2) / scale),
                         (int)((box.center.y - box.size.height / 2) / scale),
                         (int)(box.size.width / scale), (int)(box.size.height / scale));
        crop = cropPage(src, *region, *rect);
        if (crop.empty())
            return -1;
    }

    dewarp(crop, out1, out2, out3, splitPages, blankPages, trim, removeBlankPage);
    return 0;
}
