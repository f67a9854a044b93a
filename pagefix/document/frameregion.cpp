/*
 * Relates regions and grey levels to the picture's border. Outlines are reduced to a bounding box
 * whose two opposite corners are tested against the sides, while the desk level comes from a
 * histogram of the border pixels. No state is kept between calls.
 */
#include "frameregion.h"

#include <opencv2/imgproc.hpp>

namespace frameregion {

bool onSide(const cv::Point& p, cv::Size size, Side side)
{
    const int reach = 1;
    switch (side) {
    case Left:
        return p.x <= reach;
    case Top:
        return p.y <= reach;
    case Right:
        return p.x >= size.width - 1 - reach;
    case Bottom:
        return p.y >= size.height - 1 - reach;
    }
    return false;
}

int sidesTouched(const std::vector<cv::Point>& outline, cv::Size size)
{
    if (outline.empty())
        return 0;
    const cv::Rect box = cv::boundingRect(outline);
    const cv::Point topLeft = box.tl();
    // br() lies one past the last pixel, so a box ending at column 639 gives 640 here before the
    // subtraction.
    const cv::Point bottomRight = box.br() - cv::Point(1, 1);
    return int(onSide(topLeft, size, Left)) + int(onSide(topLeft, size, Top)) +
           int(onSide(bottomRight, size, Right)) + int(onSide(bottomRight, size, Bottom));
}

bool standsOut(const std::vector<cv::Point>& outline, int rectArea, cv::Size size)
{
    // 3072 for 640 x 480; below 100 pixels the integer division gives 0.
    const int speck = size.area() / 100;
    return sidesTouched(outline, size) < 3 && rectArea >= speck;
}

int deskGrey(const cv::Mat& grey, double share)
{
    // Width of the border read.
    const int ring = 3;
    if (grey.rows <= 2 * ring || grey.cols <= 2 * ring)
        return -1;
    int histogram[256] = {};
    int count = 0;
    for (int y = 0; y < grey.rows; ++y) {
        const uchar* row = grey.ptr<uchar>(y);
        const bool band = y < ring || y >= grey.rows - ring;
        for (int x = 0; x < grey.cols; ++x) {
            if (band || x < ring || x >= grey.cols - ring) {
                ++histogram[row[x]];
                ++count;
            }
        }
    }
    int level = 0;
    // With 1000 border pixels and share 0.75, stops at the first level by which 750 are counted.
    for (int seen = 0; level < 255; ++level) {
        seen += histogram[level];
        if (seen >= share * count)
            break;
    }
    return level;
}

} // namespace frameregion
