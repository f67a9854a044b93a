// The steps every outline repair of ImageInpainter shares: find the page as
// the main bright region of a small working copy, mark what lies outside it,
// inpaint that on the copy and write it back at full resolution.
#pragma once

#include <opencv2/core.hpp>

namespace outlinerepair {

// src scaled by s in both directions (products truncated), bilinear.
cv::Mat workingCopy(const cv::Mat& src, float s);

// Sets mask to 255 wherever a channel of the working colour image exceeds 45.
void markColoured(const cv::Mat& working, cv::Mat& mask);

// Share of 255 pixels in the mask.
float brightShare(const cv::Mat& mask);

// Clears the mask and draws the region with the largest rotated rectangle
// filled (the first of equal areas). False, mask untouched, without regions.
bool keepLargestRegion(cv::Mat& mask);

// Clears the outermost rows and columns of the mask.
void clearFrame(cv::Mat& mask);

// One erosion or dilation with a size x size element of the given shape
// anchored at (anchor, anchor).
void erode(cv::Mat& mask, int shape, int size, int anchor);
void dilate(cv::Mat& mask, int shape, int size, int anchor);

// Inpaints the working pixels the mask marks with 255 and writes them back
// into src (which the working copy was scaled from by s) by bilinear
// samples. The last row and column of src are never written.
void repairMarked(cv::Mat& working, const cv::Mat& mask, cv::Mat src, float s, double radius);

// The header on src without a frame of n pixels on every side.
cv::Mat cropFrame(cv::Mat src, int n);

} // namespace outlinerepair
