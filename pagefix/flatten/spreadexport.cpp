#include "spreadexport.h"

#include "exportframe.h"
#include "pictureheader.h"
#include "tiffread.h"

#include <opencv2/imgcodecs.hpp>

namespace spreadexport {

void releaseAll(cv::Mat *a, cv::Mat *b, cv::Mat *c)
{
    for (cv::Mat *m : {a, b, c})
        if (m)
            m->release();
}

bool outputsFor(int splitPages, const void *spread, const void *left, const void *right)
{
    if (splitPages == 0)
        return spread != nullptr;
    return splitPages == 1 && left != nullptr && right != nullptr;
}

bool allEmpty(const cv::Mat *a, const cv::Mat *b, const cv::Mat *c)
{
    return (!a || a->empty()) && (!b || b->empty()) && (!c || c->empty());
}

int *clearedBlankFlags(int *blankPages, int local[2])
{
    int *flags = blankPages ? blankPages : local;
    flags[0] = 0;
    flags[1] = 0;
    return flags;
}

cv::Mat readImage(const char *path)
{
    if (!path)
        return cv::Mat();
    // Refused on its header's word: decoding a picture over the limit would
    // take gigabytes, and one whose size cannot be told might; so would a
    // tile or strip over the limits in pixels or bytes, in a picture of any
    // size, or a tile costing far more than its picture.
    cv::Size block;
    long long bits = 0;
    const std::optional<cv::Size> size = pictureheader::headerSize(path, &block, &bits);
    if (!size || double(size->width) * size->height > double(kMaxPicturePixels) ||
        pagefix::blockTooLarge(size->width, size->height, block.width, block.height, bits))
        return cv::Mat();
    // A TIFF that OpenCV's decoder cannot read (a strip of more rows or
    // bytes than it allows, 4-bit or floating-point samples) through libtiff.
    if (bits > 0)
        return tiffread::read(path, cv::IMREAD_COLOR);
    try {
        return cv::imread(path, cv::IMREAD_COLOR);
    } catch (...) {
        return cv::Mat(); // undecodable file
    }
}

bool writeImage(const char *path, const cv::Mat &image)
{
    try {
        return path && cv::imwrite(path, image);
    } catch (...) {
        return false; // unknown extension or encoder failure
    }
}

int writeSpread(int splitPages, const cv::Mat &spread, const cv::Mat &left, const cv::Mat &right,
                const char *spreadPath, const char *leftPath, const char *rightPath)
{
    if (splitPages == 1) {
        if (left.empty() || right.empty())
            return pagefix::kEmptyResult;
        const bool leftOk = writeImage(leftPath, left);
        const bool rightOk = writeImage(rightPath, right);
        return leftOk && rightOk ? pagefix::kOk : kWriteFailed;
    }
    if (spread.empty())
        return pagefix::kNothingFound;
    return writeImage(spreadPath, spread) ? pagefix::kOk : kWriteFailed;
}

} // namespace spreadexport
