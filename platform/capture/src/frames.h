// Pictures as buffers of a connection type, shared by the families' streams.
#pragma once

#include "capture/kvcapture.h"

#include <opencv2/core.hpp>
#include <vector>

namespace kvcap {
namespace detail {

// The upright BGR picture as a buffer of the connection type: RGB32 (rows
// bottom-up for a positive height), YUY2, or else a JPEG. out keeps its
// storage when it has the size already; scratch, when given, is a working
// picture kept from call to call, so a stream of frames allocates nothing.
void packPicture(const cv::Mat& bgr, const MediaType& type, std::vector<uint8_t>* out,
                 cv::Mat* scratch = nullptr);

} // namespace detail
} // namespace kvcap
