/*
 * Judges from its edges whether a column range of a page is blank, and lays two pages onto one
 * black canvas. isBlankPage reads only the area blankCheckArea gives it and counts filled edge
 * regions on a reduced copy. No state is kept between calls.
 */
#include "pagejoining.h"

#include "imagetoolkit.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>

cv::Rect blankCheckArea(cv::Size page, int x0, int x1)
{
    // A narrow page inverts the range the callers ask for; there is nothing
    // to judge then, and calling it blank could drop a real page.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, page.width);
    if (page.empty() || x1 <= x0)
        return cv::Rect();
    const int rows = page.height;
    int top = 100;
    if (100 > rows - 1)
        top = 0;
    // A page of 101 to 200 rows keeps its bottom margin, since cutting it would leave nothing: 150
    // rows give rows 100 to 149.
    int bottom = rows - 100;
    if (bottom <= top)
        bottom = rows;
    return cv::Rect(x0, top, x1 - x0, bottom - top);
}

bool isBlankPage(const cv::Mat &page, int x0, int x1)
{
    const cv::Rect area = blankCheckArea(page.size(), x0, x1);
    if (area.empty())
        return false;
    cv::Mat strip = page(area);
    const int height = (int)(480.0 / strip.cols * strip.rows);
    if (height <= 0)
        return false;
    cv::Mat small;
    cv::resize(strip, small, cv::Size(480, height), 0, 0, cv::INTER_LINEAR);
    cv::GaussianBlur(small, small, cv::Size(5, 5), 0.9, 0);
    cv::Mat edges = ImageToolkit::cannyEdges(small, 120);
    cv::threshold(edges, edges, 40, 255, cv::THRESH_BINARY);
    cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    edges.setTo(0);
    for (size_t i = 0; i < contours.size(); ++i) {
        const cv::RotatedRect r = cv::minAreaRect(contours[i]);
        // Specks and thin lines are dropped; a kept outline is filled, so its whole inside counts
        // towards the 3000 pixels below.
        if (r.size.width * r.size.height > 120 && r.size.height > 3 && r.size.width > 3)
            cv::drawContours(edges, contours, (int)i, cv::Scalar(255), -1, 8, cv::noArray(), INT_MAX);
    }
    return cv::countNonZero(edges > 200) <= 3000;
}

cv::Mat joinPages(const cv::Mat &left, const cv::Mat &right)
{
    const int H = std::max(left.rows, right.rows);
    // Both pages must be CV_8UC3 too: copyTo reallocates a destination of another type, and the
    // pixels would miss this canvas.
    cv::Mat result(H, left.cols + right.cols, CV_8UC3, cv::Scalar::all(0));
    left.copyTo(result(cv::Rect(0, (H - left.rows) / 2, left.cols, left.rows)));
    right.copyTo(result(cv::Rect(left.cols, (H - right.rows) / 2, right.cols, right.rows)));
    return result;
}
