// Common frame of the exported functions: process-wide machine type, result
// codes and the input checks and conversions every export applies.
#pragma once

#include <opencv2/core.hpp>

// Camera model family set by setMachineType; 0 at load.
extern int g_machineType;

namespace pagefix {

enum ResultCode {
    kOk = 0,
    kEmptySource = -1,  // empty input image or unreadable input file
    kEmptyResult = -2,  // the expected result came out empty
    kNothingFound = -3, // no contour / unusable corners / empty spread
    kAllOutputsEmpty = -4,
    kNullPointer = -6,
};

// True when any of the given images is empty.
inline bool anyEmpty(std::initializer_list<const cv::Mat*> images)
{
    for (const cv::Mat* m : images)
        if (!m || m->empty())
            return true;
    return false;
}

// Working copies are scaled to a fixed width, the height with it. A picture
// so flat that this leaves no row, or so tall and narrow that the copy would
// grow past ten times its width (gigabytes for a strip a few pixels wide),
// cannot be worked on.
bool widthScaledCopyFits(cv::Size image, int workWidth);

// The same for a copy scaled by one factor in both directions: at least one
// row and column, and no side over ten times the other.
bool scaledCopyFits(cv::Size image, double scale);

// The BGR image an export works on. A four-channel input (B, G, R, and an
// ignored fourth byte, as the application hands over 32-bit pictures) is
// converted into a new buffer with the channel order kept, so the caller's
// pixels are untouched; one- and three-channel images pass as they are.
cv::Mat threeChannelInput(const cv::Mat& image);

} // namespace pagefix
