#include "spreadexport.h"

#include "exportframe.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

bool readAt(std::FILE *file, long offset, unsigned char *bytes, size_t count)
{
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(bytes, 1, count, file) == count;
}

uint32_t bigEndian(const unsigned char *b, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | b[i];
    return value;
}

uint32_t littleEndian(const unsigned char *b, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | b[i];
    return value;
}

cv::Size sizeOf(long long width, long long height)
{
    // A side past an int's range is reported as the largest int: over any limit.
    const long long most = 0x7fffffff;
    return cv::Size(int(std::min(std::llabs(width), most)), int(std::min(std::llabs(height), most)));
}

cv::Size jpegSize(std::FILE *file)
{
    // Segments up to the first frame header; markers without a length
    // (restarts, TEM) and fill bytes are stepped over.
    long offset = 2;
    unsigned char b[9];
    for (int segments = 0; segments < 1000 && readAt(file, offset, b, 2); ++segments) {
        if (b[0] != 0xFF)
            return cv::Size();
        const int marker = b[1];
        if (marker == 0xFF) {
            offset += 1;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            offset += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || !readAt(file, offset + 2, b, 2))
            return cv::Size();
        const long length = long(bigEndian(b, 2));
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || !readAt(file, offset + 4, b, 5))
                return cv::Size();
            return sizeOf(bigEndian(b + 3, 2), bigEndian(b + 1, 2));
        }
        if (length < 2)
            return cv::Size();
        offset += 2 + length;
    }
    return cv::Size();
}

cv::Size tiffSize(std::FILE *file, bool little)
{
    const auto number = [little](const unsigned char *b, int count) {
        return little ? littleEndian(b, count) : bigEndian(b, count);
    };
    unsigned char b[12];
    if (!readAt(file, 4, b, 4))
        return cv::Size();
    const long directory = long(number(b, 4));
    if (!readAt(file, directory, b, 2))
        return cv::Size();
    const int entries = int(number(b, 2));
    long long width = -1, height = -1;
    for (int i = 0; i < entries && readAt(file, directory + 2 + 12L * i, b, 12); ++i) {
        const uint32_t tag = number(b, 2), type = number(b + 2, 2);
        if (tag != 256 && tag != 257)
            continue;
        const long long value = type == 3 ? number(b + 8, 2) : type == 4 ? number(b + 8, 4) : -1;
        (tag == 256 ? width : height) = value;
    }
    return width >= 0 && height >= 0 ? sizeOf(width, height) : cv::Size();
}

cv::Size webpSize(std::FILE *file)
{
    unsigned char b[30];
    if (!readAt(file, 0, b, 30) || std::memcmp(b + 8, "WEBP", 4) != 0)
        return cv::Size();
    if (std::memcmp(b + 12, "VP8X", 4) == 0)
        return sizeOf(littleEndian(b + 24, 3) + 1LL, littleEndian(b + 27, 3) + 1LL);
    if (std::memcmp(b + 12, "VP8L", 4) == 0 && b[20] == 0x2F) {
        const uint32_t bits = littleEndian(b + 21, 4);
        return sizeOf((bits & 0x3FFF) + 1LL, ((bits >> 14) & 0x3FFF) + 1LL);
    }
    if (std::memcmp(b + 12, "VP8 ", 4) == 0)
        return sizeOf(littleEndian(b + 26, 2) & 0x3FFF, littleEndian(b + 28, 2) & 0x3FFF);
    return cv::Size();
}

cv::Size pnmSize(std::FILE *file)
{
    // "P6 <width> <height> ...": numbers after the magic, comments skipped.
    if (std::fseek(file, 2, SEEK_SET) != 0)
        return cv::Size();
    long long numbers[2] = {-1, -1};
    int c = std::fgetc(file);
    for (long long &n : numbers) {
        for (;;) {
            if (c == '#') {
                while (c != EOF && c != '\n')
                    c = std::fgetc(file);
            } else if (c != EOF && std::isspace(c)) {
                c = std::fgetc(file);
            } else {
                break;
            }
        }
        if (c == EOF || !std::isdigit(c))
            return cv::Size();
        n = 0;
        for (; c != EOF && std::isdigit(c) && n < (1LL << 40); c = std::fgetc(file))
            n = n * 10 + (c - '0');
    }
    return sizeOf(numbers[0], numbers[1]);
}

} // namespace

namespace spreadexport {

cv::Size headerSize(const char *path)
{
    File file(path ? std::fopen(path, "rb") : nullptr, &std::fclose);
    unsigned char b[26];
    if (!file || !readAt(file.get(), 0, b, 26))
        return cv::Size();
    if (std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0)
        return sizeOf(bigEndian(b + 16, 4), bigEndian(b + 20, 4));
    if (b[0] == 0xFF && b[1] == 0xD8)
        return jpegSize(file.get());
    if (b[0] == 'B' && b[1] == 'M') {
        if (littleEndian(b + 14, 4) == 12)
            return sizeOf(littleEndian(b + 18, 2), littleEndian(b + 20, 2));
        return sizeOf(int32_t(littleEndian(b + 18, 4)), int32_t(littleEndian(b + 22, 4)));
    }
    if (std::memcmp(b, "II*\0", 4) == 0 || std::memcmp(b, "MM\0*", 4) == 0)
        return tiffSize(file.get(), b[0] == 'I');
    if (std::memcmp(b, "RIFF", 4) == 0)
        return webpSize(file.get());
    if (b[0] == 'P' && b[1] >= '1' && b[1] <= '6')
        return pnmSize(file.get());
    return cv::Size();
}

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
    // Refused on its header's word: decoding it would take gigabytes.
    const cv::Size size = headerSize(path);
    if (double(size.width) * size.height > double(kMaxPicturePixels))
        return cv::Mat();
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
