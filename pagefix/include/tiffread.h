// A TIFF's first page decoded as cv::imread decodes it, also where
// OpenCV's own TIFF decoder cannot: libtiff reads those. Shared by Pagefix's
// path exports and the program, which read the same files.
#pragma once

#include <opencv2/core.hpp>

#include <atomic>

typedef struct tiff TIFF;

namespace tiffread {

// What of a page's layout the decoding here cannot read.
enum class Refusal {
    None,
    Compression,   // value: a compression libtiff was built without
    ColourModel,   // value: the photometric interpretation
    SampleKind,    // value: bits of a sample, format: the sample format
    TooFewSamples, // value: samples per pixel, fewer than the colour model has
};

struct Layout
{
    Refusal refusal = Refusal::None;
    long long value = 0;
    long long format = 0;
};

// The layout of tiff's current page as read() takes it.
Layout layoutOf(TIFF* tiff);

// The TIFF at path opened with libtiff's messages kept off stderr; null
// when it does not open.
TIFF* openQuietly(const char* path);

// The first page of the TIFF at path in the channels and depth cv::imread's
// flags ask, turned as its orientation says. OpenCV's decoder reads the
// layouts it reads as stored; the others, and a strip of more rows or
// bytes than it allows (2^24 rows; 1 GiB as it counts: the rows per strip
// as written, not cut to the picture, times the row's samples of at least a
// byte), are decoded with libtiff: samples of 2, 4, 12 or 32 bits and
// floating-point ones come as 8 bits (16 where the flags ask any depth and
// the samples have more than 8), floating-point scaled from the sample
// range the file gives (0 to 1 without one); more samples than a colour
// and an alpha are left out. Empty when neither reads the file, it is over
// the picture limit or its block over the block limits (picturelimit.h), or
// *stop is set before the decoding ends.
cv::Mat read(const char* path, int flags, const std::atomic<bool>* stop = nullptr);

} // namespace tiffread
