// What the five flattening exports share: the outputs and blank flags
// cleared on entry, and the result files of the path-based exports.
#pragma once

#include <picturelimit.h>

#include <opencv2/core.hpp>

namespace spreadexport {

// An output file could not be written (unknown extension, encoder failure,
// no path).
const int kWriteFailed = -5;

void releaseAll(cv::Mat *a, cv::Mat *b, cv::Mat *c);

// Whether the outputs the split mode writes were given: the spread for 0,
// both pages for 1 (pointers or paths alike). Any other split mode has none.
bool outputsFor(int splitPages, const void *spread, const void *left, const void *right);
bool allEmpty(const cv::Mat *a, const cv::Mat *b, const cv::Mat *c);

// blankPages cleared, or local (cleared) when the caller passed none.
int *clearedBlankFlags(int *blankPages, int local[2]);

// The largest picture the path exports decode.
using pagefix::kMaxPicturePixels;

// The colour image at path; empty when there is none, it cannot be read, it
// is over kMaxPicturePixels, the block its decoder decodes at once (a TIFF's
// tile or strip) costs more than pagefix::blockTooLarge allows, or its size
// cannot be told from its header (pictureheader.h): refused before any
// decoding. A TIFF is read as tiffread::read reads it: one OpenCV's
// decoder cannot read, through libtiff.
cv::Mat readImage(const char *path);

// The image at path in the colour format the extension names; false when
// it cannot be written.
bool writeImage(const char *path, const cv::Mat &image);

// Writes the outputs of the split mode: -2 a page missing (split 1), -3 the
// spread missing (split 0), -5 a file that cannot be written, else 0.
int writeSpread(int splitPages, const cv::Mat &spread, const cv::Mat &left, const cv::Mat &right,
                const char *spreadPath, const char *leftPath, const char *rightPath);

} // namespace spreadexport
