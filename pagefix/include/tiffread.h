// A TIFF's pages decoded with libtiff, for every layout the reading here
// takes, into the pictures cv::imread's flags ask. OpenCV's own TIFF decoder
// is never used: on OpenCV 4.6 it misreads min-is-white and planar 16-bit
// samples, 24-bit and signed samples, premultiplies unassociated alpha,
// makes a fourth sample of any kind into alpha and turns colour palettes
// grey. Shared by Pagefix's path exports and the program, which read the
// same files; the program's picture check reads a page through the same
// road, so what it passes is what every reader shows.
#pragma once

#include <opencv2/core.hpp>

#include <atomic>
#include <climits>
#include <cstdint>
#include <vector>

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

// How reading a page ended.
enum class Outcome {
    Read,
    Damaged,     // its data does not decode to its end, or libtiff patched it up on the way
    TooLarge,    // over the picture or block limits, or no memory for it
    Unsupported, // a layout no reading here takes (layoutOf)
    Stopped,     // *stop was set before the reading ended
};

// The layout of tiff's current page as readPage takes it.
Layout layoutOf(TIFF* tiff);

// The TIFF at path at the directory that lies at offset (Pages::offsets),
// read whole as libtiff reads a directory, its strip or tile tables with
// it, and no other directory of the file; messages kept off stderr. Null
// when the file does not open or the directory or its tables cannot be
// read whole (a table past the file's end, or one of fewer blocks than the
// page has): such a page is damaged.
TIFF* openPage(const char* path, uint64_t offset);

// The same at its first page (pagesOf), where its first directory is no
// page; null when that page cannot be read.
TIFF* openAtFirstPage(const char* path);

// The block readPage decodes and holds at once on tiff's current page: a
// tile, or a strip of at most the picture's rows.
cv::Size blockOf(TIFF* tiff);

// Reads tiff's current page to its end. With out null nothing is kept (the
// program's picture check): every block is decoded all the same, so a page
// this passes is one readPage decodes. Else *out is the page in the
// channels and depth flags ask (cv::imread's), turned upright as its
// orientation says: grey, colour (palettes, CMYK and the colour models
// libtiff converts made RGB) and an alpha declared as alpha, never premultiplied;
// samples of 1 to 8 bits as 8 bits, wider ones and floating-point ones as
// 16 where the flags ask any depth (floating-point scaled from the sample
// range the file gives, 0 to 1 without one; signed ones from 0, negative
// values black). With size not empty, *out is the page scaled to size
// (upright) as Qt's smooth scaling scales it, each side on its own: where
// it is smaller each pixel the mean of those it covers, where larger
// between them; at the memory cost of a block and size, not of the page.
// With eightBits (the page is wanted at 8 bits a sample in the end, each
// 16-bit value v as (v + 128) / 257), a page kept at 16 bits only to be
// brought down comes at 8 bits already, the same values: one neither
// scaled, nor made grey, nor with colours stored multiplied by its alpha.
// Stops between rows or blocks (a few rows of a large strip) once *stop is
// set. Nothing it allocates outlives it, and no allocation that fails ends
// the program (TooLarge).
Outcome readPage(TIFF* tiff, int flags, cv::Mat* out, const std::atomic<bool>* stop = nullptr,
                 cv::Size size = cv::Size(), bool eightBits = false);

// The first page of the TIFF at path (pagesOf) as readPage decodes it;
// empty unless it was read whole (outcome, when given, says how it ended; a
// file that does not open is Damaged).
cv::Mat read(const char* path, int flags, const std::atomic<bool>* stop = nullptr,
             Outcome* outcome = nullptr);

// A TIFF's pages: the directories of its chain that hold a picture at full
// resolution, in the chain's order. A reduced-resolution copy (a preview, a
// level of a pyramid: bit 0 of NewSubfileType) and a transparency mask (bit
// 2) are none, nor is anything under a SubIFD; where no directory is a
// page, every directory stands as one. complete is false where the chain
// breaks off before its end (a next directory libtiff cannot read, or one
// met before): the pages past the break are not known.
struct Pages
{
    std::vector<int> directories;
    std::vector<uint64_t> offsets; // where each page's directory lies in the file (openPage)
    std::vector<cv::Size> sizes;   // of each page, as stored
    bool complete = true;
};

// The pages of the TIFF at path from the headers of its directories alone:
// their strip and tile tables, which may be as large as the file and read
// again for each directory, are left unread (libtiff's deferred loading,
// here only: a page is read through openPage, its tables whole). The walk
// ends once most pages are found (complete then tells of the chain up to
// there). No directory for a file that does not open.
Pages pagesOf(const char* path, int most = INT_MAX);

} // namespace tiffread
