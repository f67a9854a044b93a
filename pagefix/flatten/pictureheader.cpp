#include "pictureheader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pictureheader {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;
using Size = std::optional<cv::Size>;

bool readAt(std::FILE *file, long long offset, unsigned char *bytes, size_t count)
{
    return offset >= 0 && offset <= LONG_MAX && std::fseek(file, long(offset), SEEK_SET) == 0 &&
           std::fread(bytes, 1, count, file) == count;
}

uint64_t bigEndian(const unsigned char *b, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | b[i];
    return value;
}

uint64_t littleEndian(const unsigned char *b, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | b[i];
    return value;
}

// No picture for a side of 0 or less; a side past an int's range is the
// largest int, over any limit.
Size sizeOf(long long width, long long height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return cv::Size(int(std::min<long long>(width, INT_MAX)), int(std::min<long long>(height, INT_MAX)));
}

// A decimal number of at most INT_MAX in text, nothing else; -1 otherwise.
long long plainNumber(const std::string &text)
{
    if (text.empty() || text.size() > 10)
        return -1;
    long long n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n <= INT_MAX ? n : -1;
}

bool space(int c)
{
    return c != EOF && std::isspace(c);
}

bool digit(int c)
{
    return c >= '0' && c <= '9';
}

// As libjpeg reads markers up to the first frame header: bytes other than
// 0xFF before a marker, fill bytes and 0xFF 0x00 are passed over, markers
// without a length stepped over, tables, application data and comments
// skipped by their length. At any other marker (a second start, a scan or
// the end before a frame, a frame of a process libjpeg-turbo does not
// decode, one it does not know) it stops without a picture.
Size jpegSize(std::FILE *file)
{
    if (std::fseek(file, 2, SEEK_SET) != 0)
        return std::nullopt;
    for (;;) {
        int c = std::getc(file);
        for (;;) {
            while (c != 0xFF) {
                if (c == EOF)
                    return std::nullopt;
                c = std::getc(file);
            }
            do
                c = std::getc(file);
            while (c == 0xFF);
            if (c != 0)
                break;
            c = std::getc(file);
        }
        if (c == EOF)
            return std::nullopt;
        const int marker = c;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        unsigned char b[7];
        const bool frame =
            marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
        if (frame) {
            // Length, precision, height, width.
            if (std::fread(b, 1, 7, file) != 7)
                return std::nullopt;
            return sizeOf((long long)bigEndian(b + 5, 2), (long long)bigEndian(b + 3, 2));
        }
        const bool skipped = marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDC ||
                             marker == 0xDD || (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!skipped || std::fread(b, 1, 2, file) != 2)
            return std::nullopt;
        const long length = long(bigEndian(b, 2));
        if (length < 2 || std::fseek(file, length - 2, SEEK_CUR) != 0)
            return std::nullopt;
    }
}

uint64_t numberIn(const unsigned char *b, int count, bool little)
{
    return little ? littleEndian(b, count) : bigEndian(b, count);
}

// A TIFF tag's one value, as libtiff reads a whole number: -1 for another
// type or a negative value. Eight-byte values are in the entry in BigTIFF
// only.
long long tagValue(uint64_t type, const unsigned char *value, bool little, bool big)
{
    const bool signedType = type == 6 || type == 8 || type == 9 || type == 17;
    const int bytes = type == 1 || type == 6              ? 1
                      : type == 3 || type == 8            ? 2
                      : type == 4 || type == 9            ? 4
                      : big && (type == 16 || type == 17) ? 8
                                                          : 0;
    if (bytes == 0)
        return -1;
    const uint64_t n = numberIn(value, bytes, little);
    if ((signedType && (n >> (bytes * 8 - 1)) != 0) || n > 0xFFFFFFFFu)
        return -1;
    return (long long)n;
}

// The first value of a TIFF tag of count values, in the entry or where it
// points: -1 for another type, a negative value or a value not in the file.
long long firstValue(std::FILE *file, const unsigned char *entry, bool little, bool big)
{
    const uint64_t type = numberIn(entry + 2, 2, little);
    const uint64_t count = numberIn(entry + 4, big ? 8 : 4, little);
    const int bytes = type == 1 || type == 6   ? 1
                      : type == 3 || type == 8 ? 2
                      : type == 4 || type == 9 ? 4
                                               : 8;
    const unsigned char *inEntry = entry + (big ? 12 : 8);
    if (count == 0)
        return -1;
    if (count * uint64_t(bytes) <= uint64_t(big ? 8 : 4))
        return tagValue(type, inEntry, little, big);
    unsigned char value[8];
    const uint64_t at = numberIn(inEntry, big ? 8 : 4, little);
    if (at > uint64_t(LLONG_MAX / 2) || !readAt(file, (long long)at, value, size_t(bytes)))
        return -1;
    return tagValue(type, value, little, big);
}

// libtiff reads the first directory, takes the first of a tag written
// twice, and a width or length of one whole number only. block: what
// OpenCV's decoder decodes the picture in, and allocates whatever the
// picture's size: a tile, or a strip of the rows per strip, at most the
// picture's (a side of 0 or none stands for the picture's); bits: the bits
// of a pixel as stored, the samples' (libtiff takes the first of the bits
// of each sample, all alike).
Size tiffSize(std::FILE *file, bool little, bool big, cv::Size *block, long long *bits)
{
    unsigned char b[16];
    uint64_t directory = 0;
    if (big) {
        if (!readAt(file, 4, b, 12) || numberIn(b, 2, little) != 8 || numberIn(b + 2, 2, little) != 0)
            return std::nullopt;
        directory = numberIn(b + 4, 8, little);
    } else {
        if (!readAt(file, 4, b, 4))
            return std::nullopt;
        directory = numberIn(b, 4, little);
    }
    const int countSize = big ? 8 : 2, entrySize = big ? 20 : 12;
    if (directory > uint64_t(LLONG_MAX / 2) || !readAt(file, (long long)directory, b, size_t(countSize)))
        return std::nullopt;
    const uint64_t entries = numberIn(b, countSize, little);
    if (entries == 0 || entries > 65535)
        return std::nullopt;
    std::vector<unsigned char> table(size_t(entries) * size_t(entrySize));
    if (!readAt(file, (long long)directory + countSize, table.data(), table.size()))
        return std::nullopt;
    // Width, length, rows per strip, tile width, tile length, samples per
    // pixel, bits per sample; -1 for none.
    const uint64_t tags[] = {256, 257, 278, 322, 323, 277, 258};
    long long value[7] = {-1, -1, -1, -1, -1, -1, -1};
    for (size_t i = 0; i < table.size(); i += size_t(entrySize)) {
        const unsigned char *e = table.data() + i;
        const uint64_t *tag = std::find(std::begin(tags), std::end(tags), numberIn(e, 2, little));
        if (tag == std::end(tags) || value[tag - tags] >= 0)
            continue;
        long long &v = value[tag - tags];
        const uint64_t count = numberIn(e + 4, big ? 8 : 4, little);
        v = *tag == 258  ? firstValue(file, e, little, big)
            : count == 1 ? tagValue(numberIn(e + 2, 2, little), e + (big ? 12 : 8), little, big)
                         : -1;
        if (v < 0)
            return std::nullopt;
    }
    const Size size = sizeOf(value[0], value[1]);
    if (size) {
        const bool tiled = value[3] >= 0 || value[4] >= 0;
        const long long width = tiled ? value[3] : 0;
        const long long rows = tiled ? value[4] : std::min(value[2], value[1]);
        *block = *sizeOf(width > 0 ? width : value[0], rows > 0 ? rows : value[1]);
        *bits = (value[5] >= 0 ? value[5] : 1) * (value[6] >= 0 ? value[6] : 1);
    }
    return size;
}

// What libwebp finds in the first 32 bytes, which is all OpenCV gives it:
// an extended file's canvas, or the size in a lossless or lossy bitstream.
Size webpSize(const unsigned char *b, size_t n)
{
    if (n < 30 || std::memcmp(b + 8, "WEBP", 4) != 0)
        return std::nullopt;
    if (std::memcmp(b + 12, "VP8X", 4) == 0)
        return sizeOf((long long)littleEndian(b + 24, 3) + 1, (long long)littleEndian(b + 27, 3) + 1);
    if (std::memcmp(b + 12, "VP8L", 4) == 0 && b[20] == 0x2F) {
        const uint64_t bits = littleEndian(b + 21, 4);
        return sizeOf((long long)(bits & 0x3FFF) + 1, (long long)((bits >> 14) & 0x3FFF) + 1);
    }
    if (std::memcmp(b + 12, "VP8 ", 4) == 0)
        return sizeOf((long long)(littleEndian(b + 26, 2) & 0x3FFF),
                      (long long)(littleEndian(b + 28, 2) & 0x3FFF));
    return std::nullopt;
}

// PBM, PGM and PPM as OpenCV reads them: numbers after the magic, with
// white space and comments (to the end of a line, \n or \r) between.
Size pnmSize(std::FILE *file)
{
    if (std::fseek(file, 2, SEEK_SET) != 0)
        return std::nullopt;
    long long numbers[2] = {-1, -1};
    for (long long &n : numbers) {
        int c = std::getc(file);
        while (!digit(c)) {
            if (c == '#') {
                do
                    c = std::getc(file);
                while (c != '\n' && c != '\r' && c != EOF);
                if (c == EOF)
                    return std::nullopt;
                c = std::getc(file);
            } else if (space(c)) {
                while (space(c))
                    c = std::getc(file);
            } else {
                return std::nullopt;
            }
        }
        std::string text;
        for (; digit(c) && text.size() <= 10; c = std::getc(file))
            text += char(c);
        n = plainNumber(text);
        if (n < 0)
            return std::nullopt;
    }
    return sizeOf(numbers[0], numbers[1]);
}

// PAM header lines as OpenCV reads them: "NAME value" up to ENDHDR, comment
// lines, each name once.
Size pamSize(std::FILE *file)
{
    unsigned char b[1];
    if (!readAt(file, 2, b, 1) || (b[0] != '\n' && b[0] != '\r'))
        return std::nullopt;
    long long width = -1, height = -1;
    for (;;) {
        int c;
        do
            c = std::getc(file);
        while (space(c));
        if (c == EOF)
            return std::nullopt;
        if (c == '#') {
            do
                c = std::getc(file);
            while (c != '\n' && c != '\r' && c != EOF);
            if (c == EOF)
                return std::nullopt;
            continue;
        }
        std::string name;
        for (; name.size() < 8 && c != EOF && !space(c); c = std::getc(file))
            name += char(c);
        if (!space(c))
            return std::nullopt;
        if (name == "ENDHDR")
            return sizeOf(width, height);
        if (name != "WIDTH" && name != "HEIGHT" && name != "DEPTH" && name != "MAXVAL" && name != "TUPLTYPE")
            return std::nullopt;
        std::string value;
        if (c != '\n' && c != '\r') {
            do
                c = std::getc(file);
            while (space(c));
            for (; value.size() < 255 && c != '\n' && c != '\r' && c != EOF; c = std::getc(file))
                value += char(c);
            if (c != '\n' && c != '\r')
                return std::nullopt;
            while (!value.empty() && space((unsigned char)value.back()))
                value.pop_back();
        }
        if (name != "WIDTH" && name != "HEIGHT")
            continue;
        long long &side = name == "WIDTH" ? width : height;
        if (side >= 0)
            return std::nullopt;
        side = plainNumber(value);
        if (side < 0)
            return std::nullopt;
    }
}

// PFM: a line break after the magic, then the width and the height, each up
// to a white space.
Size pfmSize(std::FILE *file)
{
    unsigned char b[1];
    if (!readAt(file, 2, b, 1) || b[0] != '\n')
        return std::nullopt;
    long long numbers[2] = {-1, -1};
    for (long long &n : numbers) {
        std::string text;
        for (int c = std::getc(file); c != EOF && !space(c) && text.size() <= 10; c = std::getc(file))
            text += char(c);
        n = plainNumber(text);
        if (n < 0)
            return std::nullopt;
    }
    return sizeOf(numbers[0], numbers[1]);
}

// A JPEG 2000 codestream at offset: its image area, the size OpenJPEG gives.
Size codestreamSize(std::FILE *file, long long offset)
{
    unsigned char b[24];
    if (!readAt(file, offset, b, 24) || bigEndian(b, 4) != 0xFF4FFF51u)
        return std::nullopt;
    const long long width = (long long)bigEndian(b + 8, 4) - (long long)bigEndian(b + 16, 4);
    const long long height = (long long)bigEndian(b + 12, 4) - (long long)bigEndian(b + 20, 4);
    return sizeOf(width, height);
}

// A JP2 file: the codestream in its contiguous-codestream box.
Size jp2Size(std::FILE *file)
{
    long long offset = 0;
    unsigned char b[16];
    while (readAt(file, offset, b, 8)) {
        long long length = (long long)bigEndian(b, 4), header = 8;
        if (length == 1) {
            if (!readAt(file, offset + 8, b + 8, 8) || bigEndian(b + 8, 8) > uint64_t(LLONG_MAX / 2))
                return std::nullopt;
            length = (long long)bigEndian(b + 8, 8);
            header = 16;
        }
        if (std::memcmp(b + 4, "jp2c", 4) == 0)
            return codestreamSize(file, offset + header);
        if (length < header)
            return std::nullopt; // 0, to the end of the file, only for the codestream
        offset += length;
    }
    return std::nullopt;
}

Size pictureSize(const char *path, cv::Size *block, long long *bits)
{
    File file(path ? std::fopen(path, "rb") : nullptr, &std::fclose);
    if (!file)
        return std::nullopt;
    unsigned char b[32] = {};
    const size_t n = std::fread(b, 1, sizeof b, file.get());
    const auto starts = [&b, n](const char *magic, size_t length) {
        return n >= length && std::memcmp(b, magic, length) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return n >= 24 && std::memcmp(b + 12, "IHDR", 4) == 0
                   ? sizeOf((long long)bigEndian(b + 16, 4), (long long)bigEndian(b + 20, 4))
                   : std::nullopt;
    if (starts("\xFF\xD8\xFF", 3))
        return jpegSize(file.get());
    if (starts("BM", 2) && n >= 26) {
        const uint64_t header = littleEndian(b + 14, 4);
        if (header == 12)
            return sizeOf((long long)littleEndian(b + 18, 2), (long long)littleEndian(b + 20, 2));
        if (header < 36 || header > INT_MAX)
            return std::nullopt;
        // A negative height: rows top down.
        const long long height = int32_t(uint32_t(littleEndian(b + 22, 4)));
        return sizeOf(int32_t(uint32_t(littleEndian(b + 18, 4))), height < 0 ? -height : height);
    }
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return tiffSize(file.get(), b[0] == 'I', false, block, bits);
    if (starts("II+\0", 4) || starts("MM\0+", 4))
        return tiffSize(file.get(), b[0] == 'I', true, block, bits);
    if (starts("RIFF", 4))
        return webpSize(b, n);
    if (n >= 3 && b[0] == 'P' && std::isspace(b[2])) {
        if (b[1] >= '1' && b[1] <= '6')
            return pnmSize(file.get());
        if (b[1] == '7')
            return pamSize(file.get());
        if (b[1] == 'f' || b[1] == 'F')
            return pfmSize(file.get());
        return std::nullopt;
    }
    if (starts("\x59\xA6\x6A\x95", 4) && n >= 12) {
        const long long width = int32_t(uint32_t(bigEndian(b + 4, 4))),
                        height = int32_t(uint32_t(bigEndian(b + 8, 4)));
        return width <= (1 << 24) && height <= (1 << 24) ? sizeOf(width, height) : std::nullopt;
    }
    if (starts("\xFF\x4F\xFF\x51", 4))
        return codestreamSize(file.get(), 0);
    if (starts("\x00\x00\x00\x0cjP  \r\n\x87\n", 12))
        return jp2Size(file.get());
    return std::nullopt;
}

} // namespace

Size headerSize(const char *path, cv::Size *block, long long *bitsPerPixel)
{
    cv::Size tiffBlock;
    long long tiffBits = 0;
    const Size size = pictureSize(path, &tiffBlock, &tiffBits);
    if (block)
        *block = size && tiffBlock.empty() ? *size : tiffBlock;
    if (bitsPerPixel)
        *bitsPerPixel = tiffBits;
    return size;
}

} // namespace pictureheader
