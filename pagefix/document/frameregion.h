// Where a region found in a working picture meets the picture's border.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace frameregion {

enum Side { Left, Top, Right, Bottom };

// True when p lies on (or within a pixel of) the given side of a picture of
// the given size.
bool onSide(const cv::Point& p, cv::Size size, Side side);

// How many sides of the picture the region's outline reaches. A region that
// reaches three or four is the desk or the whole frame, not a document.
int sidesTouched(const std::vector<cv::Point>& outline, cv::Size size);

} // namespace frameregion
