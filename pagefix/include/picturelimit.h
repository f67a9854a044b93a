// The largest picture, in pixels, that Pagefix decodes from a file. The
// program holds every picture it reads to the same limit, and the start-up
// code gives it to OpenCV's decoders.
#pragma once

namespace pagefix {

// Far beyond any camera's: one small file claiming more could take
// gigabytes to decode.
constexpr long long kMaxPicturePixels = 200000000;

// The most a decoder may hold at once for one block of a picture (a TIFF's
// tile or strip, decoded whole): a picture at the limit as the decoders
// hold it, four bytes a pixel.
constexpr long long kMaxBlockBytes = kMaxPicturePixels * 4;

// A block larger than its picture (a tile past the picture's edges) may
// cost no more than the picture would, or than this: the common tile sizes
// around a small picture.
constexpr long long kSmallBlockBytes = 64LL << 20;

// Whether a block of blockWidth x blockHeight pixels, of bitsPerPixel as
// stored (the decoders hold at least 32), in a picture of width x height,
// costs more than the limits allow. A strip's rows count at most the
// picture's height, as its decoders read them.
inline bool blockTooLarge(long long width, long long height, long long blockWidth, long long blockHeight,
                          long long bitsPerPixel)
{
    const double bytesPerPixel = bitsPerPixel > 32 ? double(bitsPerPixel) / 8 : 4.0;
    const double pixels = double(blockWidth) * double(blockHeight);
    const double bytes = pixels * bytesPerPixel;
    const double picture = double(width) * double(height) * bytesPerPixel;
    return pixels > double(kMaxPicturePixels) || bytes > double(kMaxBlockBytes) ||
           (bytes > picture && bytes > double(kSmallBlockBytes));
}

} // namespace pagefix
