// The largest picture, in pixels, that Pagefix decodes from a file. The
// program holds every picture it reads to the same limit, and the start-up
// code gives it to OpenCV's decoders.
#pragma once

namespace pagefix {

// Far beyond any camera's: one small file claiming more could take
// gigabytes to decode.
constexpr long long kMaxPicturePixels = 200000000;

} // namespace pagefix
