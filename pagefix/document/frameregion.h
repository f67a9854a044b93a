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

// Whether the region (its outline and the area of its rectangle, working
// pixels) can be a document: it neither reaches three sides of the picture
// (the desk or the whole frame) nor is a speck. Cards and ID cards on a
// document camera's view cover a few percent, well above the limit.
bool standsOut(const std::vector<cv::Point>& outline, int rectArea, cv::Size size);

// The grey level that the given share of the picture's border (where the
// desk shows) does not pass: the median for 0.5. -1 for a picture too small
// to have such a border.
int deskGrey(const cv::Mat& grey, double share = 0.5);

// How far above the desk's grey paper must lie to count as page.
const int kDeskMargin = 40;

} // namespace frameregion
