// The last steps both flattening engines share: telling a blank page and
// putting two pages side by side.
#pragma once

#include <opencv2/core.hpp>

// True when columns [x0, x1) of the page, less 100 rows at the top and the
// bottom, hold too little edge content. The column range is clamped to the
// page; an empty range is not called blank.
bool isBlankPage(const cv::Mat &page, int x0, int x1);
// The part of a page of this size that isBlankPage reads for these columns;
// empty when it reads nothing.
cv::Rect blankCheckArea(cv::Size page, int x0, int x1);

// A new image with the two pages side by side, each centred vertically.
cv::Mat joinPages(const cv::Mat &left, const cv::Mat &right);
