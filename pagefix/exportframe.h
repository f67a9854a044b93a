// Common frame of the exported functions: process-wide machine type, result
// codes and the input checks and conversions every export applies.
#pragma once

#include <opencv2/core.hpp>

// Camera model family set by setMachineType; 0 at load.
extern int g_machineType;

namespace pagefix {

enum ResultCode {
    kOk = 0,
    kEmptySource = -1,     // empty input image or unreadable input file
    kEmptyResult = -2,     // the expected result came out empty
    kNothingFound = -3,    // no contour / unusable corners / empty spread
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

// The BGR image an export works on. A four-channel input (B, G, R, and an
// ignored fourth byte, as the application hands over 32-bit pictures) is
// converted into a new buffer with the channel order kept, so the caller's
// pixels are untouched; one- and three-channel images pass as they are.
cv::Mat threeChannelInput(const cv::Mat& image);

} // namespace pagefix
