// The largest picture, in pixels, that Pagefix decodes from a file.
#pragma once

namespace pagefix {

// Far beyond any camera's, and the application's own limit for a picture it
// reads.
constexpr long long kMaxPicturePixels = 200000000;

} // namespace pagefix
