// A picture's size from its file's header, without decoding it: the size
// that the decoder OpenCV chooses for the file will give the picture.
#pragma once

#include <opencv2/core.hpp>

#include <optional>

namespace pictureheader {

// The size, read as that decoder reads it, for PNG, JPEG, BMP, TIFF and
// BigTIFF, WebP, PNM, PAM, PFM, Sun raster and JPEG 2000. None, "size
// unknown", for any other file, for one that cannot be opened, for a header
// that ends early or claims no picture, and wherever this reading and the
// decoder's could part: a caller that must not decode past a size refuses
// such a file.
//
// block, when given, is set to what the decoder decodes at once and
// allocates for it: a TIFF's tile, which may be far larger than the
// picture, or strip (of at most the picture's rows); the picture for any
// other file. bitsPerPixel, when given, to a TIFF's bits of a pixel as
// stored (all its samples'), which may be far more than the decoder's 32;
// 0 for any other file.
std::optional<cv::Size> headerSize(const char *path, cv::Size *block = nullptr,
                                   long long *bitsPerPixel = nullptr);

} // namespace pictureheader
