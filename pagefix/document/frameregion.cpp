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
    const cv::Point bottomRight = box.br() - cv::Point(1, 1);
    return int(onSide(topLeft, size, Left)) + int(onSide(topLeft, size, Top))
           + int(onSide(bottomRight, size, Right)) + int(onSide(bottomRight, size, Bottom));
}

} // namespace frameregion
