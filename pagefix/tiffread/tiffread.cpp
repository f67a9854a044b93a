#include "tiffread.h"

#include "picturelimit.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tiffread {

namespace {

int quiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct Fields
{
    uint32_t width = 0, height = 0;
    uint16_t samples = 1, bits = 1, format = SAMPLEFORMAT_UINT, photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE, orientation = ORIENTATION_TOPLEFT;
};

Fields fieldsOf(TIFF* tiff)
{
    Fields f;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &f.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &f.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &f.format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &f.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &f.compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &f.orientation);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &f.photometric))
        f.photometric = f.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    return f;
}

bool greyModel(const Fields& f)
{
    return f.photometric == PHOTOMETRIC_MINISBLACK || f.photometric == PHOTOMETRIC_MINISWHITE;
}

// JPEG's YCbCr comes out of libtiff as RGB once asked to.
bool jpegColour(const Fields& f)
{
    return f.photometric == PHOTOMETRIC_YCBCR && f.compression == COMPRESSION_JPEG && f.bits == 8 &&
           f.samples == 3;
}

// Read sample by sample here: grey, RGB and palettes; every other colour
// model goes through libtiff's own conversion to 8-bit RGBA.
bool bySample(const Fields& f)
{
    return greyModel(f) || f.photometric == PHOTOMETRIC_RGB || f.photometric == PHOTOMETRIC_PALETTE ||
           jpegColour(f);
}

bool sampleKindRead(const Fields& f)
{
    switch (f.format) {
    case SAMPLEFORMAT_UINT:
    case SAMPLEFORMAT_VOID:
        return f.bits >= 1 && f.bits <= 32;
    case SAMPLEFORMAT_INT:
        return f.bits >= 2 && f.bits <= 32;
    case SAMPLEFORMAT_IEEEFP:
        return f.bits == 32 || f.bits == 64;
    default:
        return false;
    }
}

// What OpenCV's decoder refuses or gives otherwise than as stored whatever
// its blocks (found on OpenCV 4.6): samples of other than 1, 8 or 16 bits
// (2- and 4-bit grey and palettes refused, 12-bit misread, 32-bit integer
// refused), floating-point ones (refused as colour, kept as floats
// unchanged), more than four samples, grey with more samples (its alpha
// dropped, 16 bits cut to 8).
bool openCvMisreads(const Fields& f)
{
    return f.format == SAMPLEFORMAT_IEEEFP || (f.bits != 1 && f.bits != 8 && f.bits != 16) || f.samples > 4 ||
           (greyModel(f) && f.samples > 1);
}

// Where a sample's value goes: channels of the output (B, G, R, A).
struct Source
{
    Fields f;
    int alpha = -1; // the sample of the alpha, -1 none
    bool palette = false;
    uint16_t* map[3] = {};
    double low = 0, high = 1; // floating-point range
};

// Sample i of a row of packed samples (MSB first, as libtiff gives them),
// scaled to 0..65535; a palette's index as it is.
uint32_t sampleAt(const Source& s, const uint8_t* row, size_t i)
{
    const unsigned bits = s.f.bits;
    if (s.f.format == SAMPLEFORMAT_IEEEFP) {
        double v = 0;
        if (bits == 32) {
            float x;
            std::memcpy(&x, row + i * 4, 4);
            v = x;
        } else {
            std::memcpy(&v, row + i * 8, 8);
        }
        const double scaled = (v - s.low) / (s.high - s.low);
        if (!(scaled > 0)) // also NaN
            return 0;
        return scaled >= 1 ? 65535u : uint32_t(scaled * 65535 + 0.5);
    }
    uint64_t raw = 0;
    if (bits == 8) {
        raw = row[i];
    } else if (bits == 16) {
        uint16_t v;
        std::memcpy(&v, row + i * 2, 2);
        raw = v;
    } else if (bits == 32) {
        uint32_t v;
        std::memcpy(&v, row + i * 4, 4);
        raw = v;
    } else {
        const uint64_t first = uint64_t(i) * bits;
        const unsigned shift = unsigned(first & 7);
        const unsigned bytes = (shift + bits + 7) / 8;
        for (unsigned k = 0; k < bytes; ++k)
            raw = raw << 8 | row[first / 8 + k];
        raw = raw >> (bytes * 8 - shift - bits) & ((uint64_t(1) << bits) - 1);
    }
    if (s.palette)
        return uint32_t(raw);
    if (s.f.format == SAMPLEFORMAT_INT) {
        // Negative values are below black.
        if (raw >> (bits - 1))
            return 0;
        return uint32_t(raw * 65535 / ((uint64_t(1) << (bits - 1)) - 1));
    }
    return uint32_t(raw * 65535 / ((uint64_t(1) << bits) - 1));
}

template <typename T>
void put(uint8_t* pixel, int channel, uint32_t value)
{
    T* p = reinterpret_cast<T*>(pixel) + channel;
    *p = sizeof(T) == 1 ? T((value * 255 + 32767) / 65535) : T(value);
}

// n pixels of sample `sample` from a row whose pixels lie stride samples
// apart, the first one at offset, into the output row at out.
template <typename T>
void convertRun(const Source& s, const uint8_t* row, size_t n, size_t stride, size_t offset, int sample,
                uint8_t* out, int channels)
{
    const size_t pixelBytes = sizeof(T) * size_t(channels);
    const bool grey = greyModel(s.f);
    for (size_t x = 0; x < n; ++x, out += pixelBytes) {
        const uint32_t v = sampleAt(s, row, x * stride + offset);
        if (sample == s.alpha) {
            if (channels == 4)
                put<T>(out, 3, v);
        } else if (s.palette) {
            const uint32_t index = std::min<uint32_t>(v, (1u << s.f.bits) - 1);
            for (int c = 0; c < 3; ++c)
                put<T>(out, 2 - c, s.map[c][index]);
        } else if (grey) {
            const uint32_t g = s.f.photometric == PHOTOMETRIC_MINISWHITE ? 65535 - v : v;
            for (int c = 0; c < std::min(channels, 3); ++c)
                put<T>(out, c, g);
        } else {
            put<T>(out, 2 - sample, v);
        }
    }
}

// Whether sample is one the output takes.
bool wanted(const Source& s, int sample)
{
    if (sample == s.alpha)
        return true;
    return sample < (greyModel(s.f) || s.palette ? 1 : 3);
}

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Strips a row at a time (libtiff decodes a large strip row by row), tiles
// a tile at a time; a separate plane after another, each read once.
bool readSamples(TIFF* tiff, const Source& s, cv::Mat& out, const std::atomic<bool>* stop)
{
    const Fields& f = s.f;
    const bool contig = f.planar != PLANARCONFIG_SEPARATE;
    const int planes = contig ? 1 : f.samples;
    const bool wide = out.depth() == CV_16U;
    const auto convert = [&](const uint8_t* row, size_t n, int plane, uint8_t* to) {
        for (int sample = 0; sample < f.samples; ++sample) {
            if ((!contig && sample != plane) || !wanted(s, sample))
                continue;
            const size_t stride = contig ? f.samples : 1, offset = contig ? size_t(sample) : 0;
            if (wide)
                convertRun<uint16_t>(s, row, n, stride, offset, sample, to, out.channels());
            else
                convertRun<uint8_t>(s, row, n, stride, offset, sample, to, out.channels());
        }
    };
    if (TIFFIsTiled(tiff)) {
        uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
        const tmsize_t tileBytes = TIFFTileSize(tiff), rowBytes = TIFFTileRowSize(tiff);
        if (tileWidth == 0 || tileHeight == 0 || tileBytes <= 0 || rowBytes <= 0)
            return false;
        std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
        for (int plane = 0; plane < planes; ++plane) {
            if (!wanted(s, plane) && !contig)
                continue;
            for (uint32_t y = 0; y < f.height; y += tileHeight) {
                for (uint32_t x = 0; x < f.width; x += tileWidth) {
                    if (stopped(stop) || TIFFReadTile(tiff, tile.data(), x, y, 0, uint16_t(plane)) < 0)
                        return false;
                    const uint32_t rows = std::min(tileHeight, f.height - y);
                    const size_t n = std::min(tileWidth, f.width - x);
                    for (uint32_t r = 0; r < rows; ++r)
                        convert(tile.data() + size_t(r) * size_t(rowBytes), n, plane,
                                out.ptr(int(y + r)) + out.elemSize() * x);
                }
            }
        }
        return true;
    }
    const tmsize_t rowBytes = TIFFScanlineSize(tiff);
    if (rowBytes <= 0)
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int plane = 0; plane < planes; ++plane) {
        if (!wanted(s, plane) && !contig)
            continue;
        for (uint32_t y = 0; y < f.height; ++y) {
            if (stopped(stop) || TIFFReadScanline(tiff, row.data(), y, uint16_t(plane)) < 0)
                return false;
            convert(row.data(), f.width, plane, out.ptr(int(y)));
        }
    }
    return true;
}

// Colour models libtiff converts itself (CMYK, Lab, YCbCr and the like):
// 8-bit RGBA as stored, turned below.
bool readRgba(TIFF* tiff, cv::Mat& out)
{
    char message[1024] = {};
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&image, tiff, 0, message))
        return false;
    image.req_orientation = image.orientation;
    out.create(int(image.height), int(image.width), CV_8UC4);
    const bool read =
        TIFFRGBAImageGet(&image, reinterpret_cast<uint32_t*>(out.data), image.width, image.height);
    TIFFRGBAImageEnd(&image);
    if (!read)
        return false;
    // ABGR words into B, G, R, A bytes, in place.
    for (int y = 0; y < out.rows; ++y) {
        uint8_t* p = out.ptr(y);
        for (int x = 0; x < out.cols; ++x, p += 4) {
            uint32_t word;
            std::memcpy(&word, p, 4);
            p[0] = uint8_t(TIFFGetB(word));
            p[1] = uint8_t(TIFFGetG(word));
            p[2] = uint8_t(TIFFGetR(word));
            p[3] = uint8_t(TIFFGetA(word));
        }
    }
    return true;
}

// As OpenCV turns a picture by its orientation.
void turn(cv::Mat& m, uint16_t orientation)
{
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
        cv::flip(m, m, 1);
        break;
    case ORIENTATION_BOTRIGHT:
        cv::flip(m, m, -1);
        break;
    case ORIENTATION_BOTLEFT:
        cv::flip(m, m, 0);
        break;
    case ORIENTATION_LEFTTOP:
        cv::transpose(m, m);
        break;
    case ORIENTATION_RIGHTTOP:
        cv::transpose(m, m);
        cv::flip(m, m, 1);
        break;
    case ORIENTATION_RIGHTBOT:
        cv::transpose(m, m);
        cv::flip(m, m, -1);
        break;
    case ORIENTATION_LEFTBOT:
        cv::transpose(m, m);
        cv::flip(m, m, 0);
        break;
    default:
        break;
    }
}

cv::Mat decode(TIFF* tiff, int flags, const std::atomic<bool>* stop)
{
    const Fields f = fieldsOf(tiff);
    if (layoutOf(tiff).refusal != Refusal::None || f.width == 0 || f.height == 0 ||
        double(f.width) * f.height > double(pagefix::kMaxPicturePixels))
        return cv::Mat();
    uint32_t blockWidth = f.width, blockHeight = f.height;
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &blockWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &blockHeight);
    }
    if (pagefix::blockTooLarge(f.width, f.height, blockWidth, blockHeight, (long long)f.samples * f.bits))
        return cv::Mat();
    const bool anyDepth = flags < 0 || (flags & cv::IMREAD_ANYDEPTH);
    const bool unchanged = flags < 0;
    Source s;
    s.f = f;
    if (jpegColour(f)) {
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        s.f.photometric = PHOTOMETRIC_RGB;
    }
    s.palette = f.photometric == PHOTOMETRIC_PALETTE;
    const int colours = greyModel(f) || s.palette ? 1 : 3;
    if (f.samples > colours) {
        uint16_t count = 0;
        uint16_t* kinds = nullptr;
        if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 &&
            (kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA))
            s.alpha = colours;
    }
    if (s.palette && !TIFFGetField(tiff, TIFFTAG_COLORMAP, &s.map[0], &s.map[1], &s.map[2]))
        return cv::Mat();
    double low = 0, high = 0;
    if (f.format == SAMPLEFORMAT_IEEEFP && TIFFGetField(tiff, TIFFTAG_SMINSAMPLEVALUE, &low) &&
        TIFFGetField(tiff, TIFFTAG_SMAXSAMPLEVALUE, &high) && std::isfinite(low) && std::isfinite(high) &&
        high > low) {
        s.low = low;
        s.high = high;
    }
    cv::Mat out;
    try {
        if (bySample(f)) {
            const int depth = anyDepth && f.bits > 8 && !s.palette ? CV_16U : CV_8U;
            const bool keepAlpha = unchanged && s.alpha >= 0;
            const int channels = keepAlpha ? 4 : colours == 3 || s.palette ? 3 : 1;
            out.create(int(f.height), int(f.width), CV_MAKETYPE(depth, channels));
            if (keepAlpha)
                out.setTo(cv::Scalar::all(0));
            if (!readSamples(tiff, s, out, stop))
                return cv::Mat();
        } else if (stopped(stop) || !readRgba(tiff, out)) {
            return cv::Mat();
        } else if (!unchanged) {
            cv::cvtColor(out, out, cv::COLOR_BGRA2BGR);
        }
        turn(out, f.orientation);
        // The channels the flags ask.
        const bool greyWanted = !unchanged && !(flags & cv::IMREAD_COLOR);
        const bool colourWanted = !unchanged && (flags & cv::IMREAD_COLOR) && !(flags & cv::IMREAD_ANYCOLOR);
        if (greyWanted && out.channels() > 1)
            cv::cvtColor(out, out, out.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
        else if (colourWanted && out.channels() == 1)
            cv::cvtColor(out, out, cv::COLOR_GRAY2BGR);
    } catch (const cv::Exception&) { // no memory for it
        return cv::Mat();
    }
    return out;
}

} // namespace

Layout layoutOf(TIFF* tiff)
{
    const Fields f = fieldsOf(tiff);
    if (!TIFFIsCODECConfigured(f.compression))
        return {Refusal::Compression, f.compression, 0};
    if (!sampleKindRead(f))
        return {Refusal::SampleKind, f.bits, f.format};
    if (bySample(f)) {
        const int colours = greyModel(f) || f.photometric == PHOTOMETRIC_PALETTE ? 1 : 3;
        if (f.samples < colours)
            return {Refusal::TooFewSamples, f.samples, 0};
        if (f.photometric == PHOTOMETRIC_PALETTE && (f.bits > 16 || f.format == SAMPLEFORMAT_IEEEFP))
            return {Refusal::SampleKind, f.bits, f.format};
        return {};
    }
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff, message))
        return {Refusal::ColourModel, f.photometric, 0};
    return {};
}

TIFF* openQuietly(const char* path)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TIFF* tiff = TIFFOpenExt(path, "r", options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

cv::Mat read(const char* path, int flags, const std::atomic<bool>* stop)
{
    TIFF* tiff = path ? openQuietly(path) : nullptr;
    if (!tiff)
        return cv::Mat();
    if (!openCvMisreads(fieldsOf(tiff))) {
        cv::Mat decoded;
        try {
            decoded = cv::imread(path, flags);
        } catch (const cv::Exception&) {
            decoded = cv::Mat();
        }
        // Else a block over OpenCV's own limits, or a layout it refuses.
        if (!decoded.empty()) {
            TIFFClose(tiff);
            return decoded;
        }
    }
    cv::Mat decoded = decode(tiff, flags, stop);
    TIFFClose(tiff);
    return decoded;
}

} // namespace tiffread
