#ifndef TIFFLAYOUTS_H
#define TIFFLAYOUTS_H

// TIFFs of known samples in the layout a test names (bits, sample format,
// colour model, planes, strips or tiles, extra samples, orientation, pages),
// written and read back with libtiff on the test's side, and what a picture
// of them shows by the TIFF rules: the values a reader other than the
// program's own finds in a file the program wrote. writeTiffLayout's
// picture is its left half at one level, its right half at another, as
// fractions of white: a grey picture's levels are its greys; a colour one's
// are in its red, its green and blue at half the level.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace kvtest {

struct TiffLayout
{
    quint16 samples = 1;
    quint16 bits = 8;
    quint16 photometric = PHOTOMETRIC_MINISBLACK;
    quint16 format = SAMPLEFORMAT_UINT;
    quint16 planar = PLANARCONFIG_CONTIG;
    quint16 compression = COMPRESSION_ADOBE_DEFLATE;
    quint32 rowsPerStrip = 0; // 0: all rows in one strip
    quint32 tileWidth = 0;    // tiles when not 0
    quint32 tileHeight = 0;
    quint16 extraKind = EXTRASAMPLE_UNASSALPHA; // of the samples past the colours: the first's kind
};

inline TiffLayout layout(quint16 samples, quint16 bits, quint16 photometric = PHOTOMETRIC_MINISBLACK,
                         quint16 format = SAMPLEFORMAT_UINT)
{
    TiffLayout l;
    l.samples = samples;
    l.bits = bits;
    l.photometric = photometric;
    l.format = format;
    return l;
}

// The value of sample s of a pixel at level (0..1), as the layout stores it.
inline double tiffSampleValue(const TiffLayout &l, int s, double level)
{
    const int colours = l.photometric == PHOTOMETRIC_RGB ? 3 : l.photometric == PHOTOMETRIC_SEPARATED ? 4 : 1;
    double f = level;
    if (s >= colours)
        f = 1; // extra samples opaque
    else if (l.photometric == PHOTOMETRIC_RGB && s > 0)
        f = level / 2;
    else if (l.photometric == PHOTOMETRIC_MINISWHITE)
        f = 1 - level;
    else if (l.photometric == PHOTOMETRIC_SEPARATED)
        f = s == 3 ? 1 - level : 0; // only black ink
    if (l.format == SAMPLEFORMAT_IEEEFP)
        return f;
    if (l.format == SAMPLEFORMAT_INT)
        return std::round(f * double((quint64(1) << (l.bits - 1)) - 1));
    return std::round(f * double((quint64(1) << l.bits) - 1));
}

// A page as stored: every sample's value as the file holds it (an integer
// of its bits, signed or not, or a floating-point value), pixel by pixel
// from the top left as stored, its samples together.
struct TiffPicture
{
    TiffLayout layout;
    quint32 width = 0, height = 0;
    quint16 orientation = ORIENTATION_TOPLEFT;
    std::vector<double> samples;
    std::vector<quint16> map[3]; // a palette's colours
    // The extra samples' kinds as the file declares them; empty: none.
    std::vector<quint16> extraKinds;
    // Dots per inch the file gives; 0: none.
    quint16 dotsPerInch = 0;
    // Down, where it differs from dotsPerInch across; 0: the same.
    quint16 yDotsPerInch = 0;

    double &at(quint32 x, quint32 y, int s)
    {
        return samples[(size_t(y) * width + x) * layout.samples + size_t(s)];
    }
    double at(quint32 x, quint32 y, int s) const
    {
        return samples[(size_t(y) * width + x) * layout.samples + size_t(s)];
    }
};

inline int tiffColours(const TiffLayout &l)
{
    switch (l.photometric) {
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_YCBCR:
    case PHOTOMETRIC_CIELAB:
        return 3;
    case PHOTOMETRIC_SEPARATED:
        return 4;
    default:
        return 1;
    }
}

// A picture of the layout, every sample 0; its first extra sample of the
// layout's kind, any others unspecified.
inline TiffPicture blankTiffPicture(const TiffLayout &l, quint32 width, quint32 height)
{
    TiffPicture p;
    p.layout = l;
    p.width = width;
    p.height = height;
    p.samples.resize(size_t(width) * height * l.samples);
    const int colours = tiffColours(l);
    if (l.samples > colours) {
        p.extraKinds.assign(size_t(l.samples - colours), EXTRASAMPLE_UNSPECIFIED);
        p.extraKinds[0] = l.extraKind;
    }
    return p;
}

// A picture of the layout with a value of its own at every sample: every
// value the samples can take turns up, the first pixels of the first row
// hold the extremes (0, 1, the largest, the middle), and where an alpha
// is associated a colour is never more than it.
inline TiffPicture knownTiffPicture(const TiffLayout &l, quint32 width, quint32 height)
{
    TiffPicture p = blankTiffPicture(l, width, height);
    const int colours = tiffColours(l);
    const bool isSigned = l.format == SAMPLEFORMAT_INT;
    const bool isFloat = l.format == SAMPLEFORMAT_IEEEFP;
    const double top = isFloat ? 1.0 : double((quint64(1) << (isSigned ? l.bits - 1 : l.bits)) - 1);
    const double bottom = isFloat ? 0.0 : isSigned ? -top - 1 : 0.0;
    for (quint32 y = 0; y < height; ++y) {
        for (quint32 x = 0; x < width; ++x) {
            for (int s = 0; s < l.samples; ++s) {
                const quint64 hash =
                    (quint64(x) * 37 + quint64(y) * 101 + quint64(s) * 53 + 7) * 2654435761ull;
                double v;
                if (y == 0 && x < 4) {
                    const double extremes[] = {bottom, isFloat ? 1.0 / 65535 : 1.0, top,
                                               isFloat ? 0.5 : std::floor((top + bottom + 1) / 2)};
                    v = extremes[x];
                } else if (isFloat) {
                    v = double(hash % 100001) / 100000;
                } else {
                    v = bottom + double(hash % quint64(top - bottom + 1));
                }
                p.at(x, y, s) = v;
            }
            if (l.samples > colours && l.extraKind == EXTRASAMPLE_ASSOCALPHA) {
                const double alpha = p.at(x, y, colours);
                for (int s = 0; s < colours; ++s)
                    p.at(x, y, s) = std::floor(p.at(x, y, s) * alpha / top);
            }
        }
    }
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        const size_t n = size_t(1) << l.bits;
        for (int c = 0; c < 3; ++c) {
            p.map[c].resize(n);
            for (size_t i = 0; i < n; ++i)
                p.map[c][i] = quint16((i * 40503u + c * 21845u + 1000u * c) % 65536u);
        }
    }
    return p;
}

// Sample value v at index i of a row, as the layout stores it: packed MSB
// first below 8 bits, in the machine's order from 8 bits on (libtiff swaps
// them to and from the file's order).
inline void putTiffSample(std::vector<unsigned char> &row, const TiffLayout &l, size_t i, double v)
{
    if (l.format == SAMPLEFORMAT_IEEEFP) {
        if (l.bits == 32) {
            const float f = float(v);
            std::memcpy(row.data() + i * 4, &f, 4);
        } else {
            std::memcpy(row.data() + i * 8, &v, 8);
        }
        return;
    }
    const quint64 value = quint64(qint64(v)) & (l.bits == 64 ? ~quint64(0) : (quint64(1) << l.bits) - 1);
    if (l.bits % 8 == 0) {
        for (unsigned b = 0; b < unsigned(l.bits) / 8; ++b) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
            row[i * l.bits / 8 + b] = (unsigned char)(value >> (8 * b));
#else
            row[i * l.bits / 8 + b] = (unsigned char)(value >> (l.bits - 8 - 8 * b));
#endif
        }
        return;
    }
    for (unsigned b = 0; b < l.bits; ++b) {
        const quint64 bit = quint64(i) * l.bits + b;
        if (value >> (l.bits - 1 - b) & 1)
            row[size_t(bit / 8)] |= (unsigned char)(0x80 >> (bit % 8));
    }
}

inline double getTiffSample(const unsigned char *row, const TiffLayout &l, size_t i)
{
    if (l.format == SAMPLEFORMAT_IEEEFP) {
        if (l.bits == 32) {
            float f;
            std::memcpy(&f, row + i * 4, 4);
            return f;
        }
        double d;
        std::memcpy(&d, row + i * 8, 8);
        return d;
    }
    quint64 value = 0;
    if (l.bits % 8 == 0) {
        for (unsigned b = 0; b < unsigned(l.bits) / 8; ++b) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
            value |= quint64(row[i * l.bits / 8 + b]) << (8 * b);
#else
            value = value << 8 | row[i * l.bits / 8 + b];
#endif
        }
    } else {
        for (unsigned b = 0; b < l.bits; ++b) {
            const quint64 bit = quint64(i) * l.bits + b;
            value = value << 1 | ((row[size_t(bit / 8)] >> (7 - bit % 8)) & 1);
        }
    }
    if (l.format == SAMPLEFORMAT_INT && l.bits < 64 && (value >> (l.bits - 1) & 1))
        return double(qint64(value) - qint64(quint64(1) << l.bits));
    return double(value);
}

// Writes the picture as its layout says (planes, strips or tiles,
// compression), as a page of its own after pages more before it, each
// written alike.
inline bool writeTiffPicture(const QString &path, const TiffPicture &p, int pages = 1)
{
    const TiffLayout &l = p.layout;
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    bool written = true;
    for (int page = 0; page < pages && written; ++page) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, p.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, p.height);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, l.samples);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, l.bits);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, l.photometric);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, l.format);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, l.planar);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, l.compression);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, p.orientation);
        if (pages > 1)
            TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        if (p.dotsPerInch > 0) {
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(p.dotsPerInch));
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION,
                         float(p.yDotsPerInch > 0 ? p.yDotsPerInch : p.dotsPerInch));
        }
        if (!p.extraKinds.empty())
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, quint16(p.extraKinds.size()), p.extraKinds.data());
        if (l.photometric == PHOTOMETRIC_PALETTE)
            TIFFSetField(tiff, TIFFTAG_COLORMAP, p.map[0].data(), p.map[1].data(), p.map[2].data());
        // YCbCr a sample of each for every pixel, as the samples are kept here.
        if (l.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
        const bool contig = l.planar == PLANARCONFIG_CONTIG;
        const int planes = contig ? 1 : l.samples;
        // n pixels of row y of plane from column x0.
        const auto rowOf = [&](int plane, quint32 x0, quint32 y, quint32 n, size_t bytes) {
            std::vector<unsigned char> row(bytes, 0);
            for (quint32 x = 0; x < n && x0 + x < p.width && y < p.height; ++x) {
                for (int s = 0; s < (contig ? l.samples : 1); ++s)
                    putTiffSample(row, l, size_t(x) * (contig ? l.samples : 1) + size_t(s),
                                  p.at(x0 + x, y, contig ? s : plane));
            }
            return row;
        };
        if (l.tileWidth) {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, l.tileWidth);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, l.tileHeight);
            const size_t rowBytes = size_t(TIFFTileRowSize(tiff));
            std::vector<unsigned char> tile(size_t(TIFFTileSize(tiff)));
            for (int plane = 0; plane < planes; ++plane)
                for (quint32 y = 0; y < p.height; y += l.tileHeight)
                    for (quint32 x = 0; x < p.width; x += l.tileWidth) {
                        for (quint32 r = 0; r < l.tileHeight; ++r) {
                            const std::vector<unsigned char> row =
                                rowOf(plane, x, y + r, l.tileWidth, rowBytes);
                            std::memcpy(tile.data() + r * rowBytes, row.data(), rowBytes);
                        }
                        written = written && TIFFWriteTile(tiff, tile.data(), x, y, 0, quint16(plane)) >= 0;
                    }
        } else {
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip ? l.rowsPerStrip : p.height);
            const size_t rowBytes = size_t(TIFFScanlineSize(tiff));
            for (int plane = 0; plane < planes; ++plane)
                for (quint32 y = 0; y < p.height; ++y) {
                    std::vector<unsigned char> row = rowOf(plane, 0, y, p.width, rowBytes);
                    written = written && TIFFWriteScanline(tiff, row.data(), y, quint16(plane)) >= 0;
                }
        }
        written = written && TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return written;
}

// The first page of the TIFF at path as stored, read with libtiff; false
// when it cannot be read whole.
inline bool readTiffPicture(const QString &path, TiffPicture *p)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return false;
    *p = TiffPicture();
    TiffLayout &l = p->layout;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &p->width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &p->height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &l.format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &l.compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &p->orientation);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &l.photometric);
    quint16 count = 0;
    quint16 *kinds = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0) {
        p->extraKinds.assign(kinds, kinds + count);
        l.extraKind = kinds[0];
    }
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        quint16 *map[3] = {};
        if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &map[0], &map[1], &map[2]))
            for (int c = 0; c < 3; ++c)
                p->map[c].assign(map[c], map[c] + (size_t(1) << l.bits));
    }
    p->samples.assign(size_t(p->width) * p->height * l.samples, 0);
    const bool contig = l.planar == PLANARCONFIG_CONTIG;
    const int planes = contig ? 1 : l.samples;
    bool read = true;
    const auto take = [&](const unsigned char *row, int plane, quint32 x0, quint32 y, quint32 n) {
        for (quint32 x = 0; x < n && x0 + x < p->width; ++x)
            for (int s = 0; s < (contig ? l.samples : 1); ++s)
                p->at(x0 + x, y, contig ? s : plane) =
                    getTiffSample(row, l, size_t(x) * (contig ? l.samples : 1) + size_t(s));
    };
    if (TIFFIsTiled(tiff)) {
        quint32 tileWidth = 0, tileHeight = 0;
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
        l.tileWidth = tileWidth;
        l.tileHeight = tileHeight;
        const size_t rowBytes = size_t(TIFFTileRowSize(tiff));
        std::vector<unsigned char> tile(size_t(TIFFTileSize(tiff)));
        for (int plane = 0; plane < planes && read; ++plane)
            for (quint32 y = 0; y < p->height && read; y += tileHeight)
                for (quint32 x = 0; x < p->width && read; x += tileWidth) {
                    read = TIFFReadTile(tiff, tile.data(), x, y, 0, quint16(plane)) >= 0;
                    for (quint32 r = 0; r < tileHeight && y + r < p->height; ++r)
                        take(tile.data() + r * rowBytes, plane, x, y + r, tileWidth);
                }
    } else {
        std::vector<unsigned char> row(size_t(TIFFScanlineSize(tiff)));
        for (int plane = 0; plane < planes && read; ++plane)
            for (quint32 y = 0; y < p->height && read; ++y) {
                read = TIFFReadScanline(tiff, row.data(), y, quint16(plane)) >= 0;
                take(row.data(), plane, 0, y, p->width);
            }
    }
    TIFFClose(tiff);
    return read;
}

// Red, green, blue and alpha, from 0 to 1, that pixel x, y of the picture
// (as stored) shows by the TIFF rules: grey black or white at 0, negative
// samples black, a palette's colours, inks by what they and black leave of
// white, colours taken out of an associated alpha; alpha 1 where the
// picture has none (an extra sample of no kind is none).
inline std::vector<double> tiffShows(const TiffPicture &p, quint32 x, quint32 y)
{
    const TiffLayout &l = p.layout;
    const bool isFloat = l.format == SAMPLEFORMAT_IEEEFP;
    const bool isSigned = l.format == SAMPLEFORMAT_INT;
    const double top = isFloat ? 1.0 : double((quint64(1) << (isSigned ? l.bits - 1 : l.bits)) - 1);
    const auto level = [&](int s) { return std::clamp(p.at(x, y, s) / top, 0.0, 1.0); };
    const int colours = tiffColours(l);
    double alpha = 1;
    const bool hasAlpha =
        l.samples > colours && !p.extraKinds.empty() &&
        (p.extraKinds[0] == EXTRASAMPLE_ASSOCALPHA || p.extraKinds[0] == EXTRASAMPLE_UNASSALPHA);
    if (hasAlpha)
        alpha = level(colours);
    std::vector<double> rgb(3);
    switch (l.photometric) {
    case PHOTOMETRIC_MINISWHITE:
        rgb.assign(3, 1 - level(0));
        break;
    case PHOTOMETRIC_PALETTE: {
        const size_t index = size_t(p.at(x, y, 0));
        for (int c = 0; c < 3; ++c)
            rgb[size_t(c)] = p.map[c][index] / 65535.0;
        break;
    }
    case PHOTOMETRIC_RGB:
        for (int c = 0; c < 3; ++c)
            rgb[size_t(c)] = level(c);
        break;
    case PHOTOMETRIC_SEPARATED:
        for (int c = 0; c < 3; ++c)
            rgb[size_t(c)] = (1 - level(c)) * (1 - level(3));
        break;
    default:
        rgb.assign(3, level(0));
        break;
    }
    if (hasAlpha && p.extraKinds[0] == EXTRASAMPLE_ASSOCALPHA)
        for (double &c : rgb)
            c = alpha > 0 ? std::min(1.0, c / alpha) : 0;
    return {rgb[0], rgb[1], rgb[2], alpha};
}

// Where pixel x, y of a picture shown upright lies as stored, by its
// orientation.
inline void tiffStoredAt(const TiffPicture &p, quint32 x, quint32 y, quint32 *sx, quint32 *sy)
{
    const quint32 w = p.width, h = p.height;
    switch (p.orientation) {
    case ORIENTATION_TOPRIGHT:
        *sx = w - 1 - x;
        *sy = y;
        break;
    case ORIENTATION_BOTRIGHT:
        *sx = w - 1 - x;
        *sy = h - 1 - y;
        break;
    case ORIENTATION_BOTLEFT:
        *sx = x;
        *sy = h - 1 - y;
        break;
    case ORIENTATION_LEFTTOP:
        *sx = y;
        *sy = x;
        break;
    case ORIENTATION_RIGHTTOP:
        *sx = y;
        *sy = h - 1 - x;
        break;
    case ORIENTATION_RIGHTBOT:
        *sx = w - 1 - y;
        *sy = h - 1 - x;
        break;
    case ORIENTATION_LEFTBOT:
        *sx = w - 1 - y;
        *sy = x;
        break;
    default:
        *sx = x;
        *sy = y;
        break;
    }
}

// The layouts of TIFFs that scanners, editors and converters write, each
// with its name and orientation: the ones every road must read alike.
struct NamedTiffLayout
{
    const char *name;
    TiffLayout layout;
    quint16 orientation;
};

inline std::vector<NamedTiffLayout> tiffSampleLayouts()
{
    const auto l = [](quint16 samples, quint16 bits, quint16 photometric = PHOTOMETRIC_MINISBLACK,
                      quint16 format = SAMPLEFORMAT_UINT) {
        return layout(samples, bits, photometric, format);
    };
    const auto planes = [](TiffLayout t) {
        t.planar = PLANARCONFIG_SEPARATE;
        return t;
    };
    const auto kind = [](TiffLayout t, quint16 extra) {
        t.extraKind = extra;
        return t;
    };
    const auto tiles = [](TiffLayout t) {
        t.tileWidth = t.tileHeight = 16;
        return t;
    };
    const auto strips = [](TiffLayout t) {
        t.rowsPerStrip = 5;
        return t;
    };
    const auto plain = [](TiffLayout t) {
        t.compression = COMPRESSION_NONE;
        return t;
    };
    return {
        {"grey", l(1, 8), ORIENTATION_TOPLEFT},
        {"RGB in strips of 5 rows, uncompressed", plain(strips(l(3, 8, PHOTOMETRIC_RGB))),
         ORIENTATION_TOPLEFT},
        {"16-bit grey, white at 0", l(1, 16, PHOTOMETRIC_MINISWHITE), ORIENTATION_TOPLEFT},
        {"grey, white at 0", l(1, 8, PHOTOMETRIC_MINISWHITE), ORIENTATION_TOPLEFT},
        {"1-bit grey, white at 0", l(1, 1, PHOTOMETRIC_MINISWHITE), ORIENTATION_TOPLEFT},
        {"16-bit RGB in planes", planes(l(3, 16, PHOTOMETRIC_RGB)), ORIENTATION_TOPLEFT},
        {"16-bit RGBA in planes", planes(l(4, 16, PHOTOMETRIC_RGB)), ORIENTATION_TOPLEFT},
        {"24-bit grey", l(1, 24), ORIENTATION_TOPLEFT},
        {"24-bit RGB", l(3, 24, PHOTOMETRIC_RGB), ORIENTATION_TOPLEFT},
        {"12-bit grey", l(1, 12), ORIENTATION_TOPLEFT},
        {"4-bit grey", l(1, 4), ORIENTATION_TOPLEFT},
        {"32-bit grey", l(1, 32), ORIENTATION_TOPLEFT},
        {"32-bit floating-point RGB", l(3, 32, PHOTOMETRIC_RGB, SAMPLEFORMAT_IEEEFP), ORIENTATION_TOPLEFT},
        {"RGBA, unassociated alpha", l(4, 8, PHOTOMETRIC_RGB), ORIENTATION_TOPLEFT},
        {"RGBA, associated alpha", kind(l(4, 8, PHOTOMETRIC_RGB), EXTRASAMPLE_ASSOCALPHA),
         ORIENTATION_TOPLEFT},
        {"16-bit RGBA", l(4, 16, PHOTOMETRIC_RGB), ORIENTATION_TOPLEFT},
        {"16-bit RGBA, associated alpha", kind(l(4, 16, PHOTOMETRIC_RGB), EXTRASAMPLE_ASSOCALPHA),
         ORIENTATION_TOPLEFT},
        {"RGB and a sample of no kind", kind(l(4, 8, PHOTOMETRIC_RGB), EXTRASAMPLE_UNSPECIFIED),
         ORIENTATION_TOPLEFT},
        {"grey and alpha", l(2, 8), ORIENTATION_TOPLEFT},
        {"16-bit grey and alpha", l(2, 16), ORIENTATION_TOPLEFT},
        {"1-bit colour palette", l(1, 1, PHOTOMETRIC_PALETTE), ORIENTATION_TOPLEFT},
        {"colour palette", l(1, 8, PHOTOMETRIC_PALETTE), ORIENTATION_TOPLEFT},
        {"signed grey", l(1, 8, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_INT), ORIENTATION_TOPLEFT},
        {"signed 16-bit grey", l(1, 16, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_INT), ORIENTATION_TOPLEFT},
        {"16-bit grey in tiles, the last column and row partial", tiles(l(1, 16)), ORIENTATION_TOPLEFT},
        {"RGBA in tiles", tiles(l(4, 8, PHOTOMETRIC_RGB)), ORIENTATION_TOPLEFT},
        {"CMYK", l(4, 8, PHOTOMETRIC_SEPARATED), ORIENTATION_TOPLEFT},
        {"16-bit CMYK", l(4, 16, PHOTOMETRIC_SEPARATED), ORIENTATION_TOPLEFT},
        {"4-bit CMYK", l(4, 4, PHOTOMETRIC_SEPARATED), ORIENTATION_TOPLEFT},
        {"16-bit CMYK and alpha", l(5, 16, PHOTOMETRIC_SEPARATED), ORIENTATION_TOPLEFT},
        {"CMYK in planes", planes(l(4, 8, PHOTOMETRIC_SEPARATED)), ORIENTATION_TOPLEFT},
        {"RGB shown turned right", l(3, 8, PHOTOMETRIC_RGB), ORIENTATION_RIGHTTOP},
        {"grey shown mirrored and turned left", l(1, 16), ORIENTATION_LEFTBOT},
        {"RGBA shown upside down", l(4, 8, PHOTOMETRIC_RGB), ORIENTATION_BOTRIGHT},
    };
}

// The picture: left half at `left`, right half at `right`; extra samples
// opaque; a palette a grey ramp (index i is grey i / (n - 1)).
inline bool writeTiffLayout(const QString &path, const TiffLayout &l, quint32 width, quint32 height,
                            double left, double right)
{
    TiffPicture p = blankTiffPicture(l, width, height);
    for (quint32 y = 0; y < height; ++y)
        for (quint32 x = 0; x < width; ++x)
            for (int s = 0; s < l.samples; ++s)
                p.at(x, y, s) = tiffSampleValue(l, s, x < width / 2 ? left : right);
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        const size_t n = size_t(1) << l.bits;
        for (int c = 0; c < 3; ++c) {
            p.map[c].resize(n);
            for (size_t i = 0; i < n; ++i)
                p.map[c][i] = quint16(i * 65535 / (n - 1));
        }
    }
    return writeTiffPicture(path, p);
}

// Pixels compared with what they should show (red, green, blue and alpha
// from 0 to 1; the colours of a transparent pixel are not compared):
// empty when every pixel shows it within its tolerance, else how many do
// not and the first of them.
class ShownPixels
{
public:
    void compare(const char *road, quint32 x, quint32 y, const std::vector<double> &got,
                 const std::vector<double> &want, double tolerance)
    {
        bool same = std::abs(got[3] - want[3]) <= tolerance;
        for (size_t c = 0; c < 3 && want[3] > 0; ++c)
            same = same && std::abs(got[c] - want[c]) <= tolerance;
        if (same || m_differ++ > 0)
            return;
        m_first = QString("%1 at %2, %3: %4 %5 %6 %7 for %8 %9 %10 %11")
                      .arg(road)
                      .arg(x)
                      .arg(y)
                      .arg(got[0])
                      .arg(got[1])
                      .arg(got[2])
                      .arg(got[3])
                      .arg(want[0])
                      .arg(want[1])
                      .arg(want[2])
                      .arg(want[3]);
    }
    QString differences() const
    {
        return m_differ == 0 ? QString() : QString("%1 pixels differ; %2").arg(m_differ).arg(m_first);
    }

private:
    int m_differ = 0;
    QString m_first;
};

// A grey sheet with alpha of 96 x height in thirds, as scanners and editors
// leave one: its left third transparent over dark greys (0 to 57), the
// middle one grey 100 at half cover, the right one opaque grey 30. Laid on
// white it shows white, 177 (100 x 128 + 255 x 127) and 30.
inline TiffPicture greySheetWithAlpha(quint32 height)
{
    TiffPicture sheet = knownTiffPicture(layout(2, 8), 96, height);
    for (quint32 y = 0; y < height; ++y)
        for (quint32 x = 0; x < 96; ++x) {
            sheet.at(x, y, 0) = x < 32 ? (x + y) % 58 : x < 64 ? 100 : 30;
            sheet.at(x, y, 1) = x < 32 ? 0 : x < 64 ? 128 : 255;
        }
    return sheet;
}

// A little-endian classic TIFF's first-page tag set to value (a short or
// long held in its entry): a layout libtiff itself would not write.
inline bool setTiffTag(QByteArray &file, quint16 tag, quint32 value)
{
    const auto u = [&](int at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | quint8(file.at(at + i));
        return v;
    };
    if (!file.startsWith(QByteArray("II*\0", 4)))
        return false;
    const int directory = int(u(4, 4));
    for (quint32 i = 0, n = u(directory, 2); i < n; ++i) {
        const int entry = directory + 2 + 12 * int(i);
        if (u(entry, 2) != tag)
            continue;
        const int bytes = u(entry + 2, 2) == 3 ? 2 : 4;
        for (int b = 0; b < bytes; ++b)
            file[entry + 8 + b] = char(value >> (8 * b) & 0xFF);
        return true;
    }
    return false;
}

// What a layout crossed with the others is called in a test's rows.
inline QByteArray tiffModelName(quint16 photometric)
{
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
        return "grey, white at 0";
    case PHOTOMETRIC_RGB:
        return "RGB";
    case PHOTOMETRIC_PALETTE:
        return "colour palette";
    case PHOTOMETRIC_SEPARATED:
        return "CMYK";
    case PHOTOMETRIC_YCBCR:
        return "YCbCr";
    case PHOTOMETRIC_CIELAB:
        return "CIE Lab";
    default:
        return "grey";
    }
}

struct CrossedTiffLayout
{
    QByteArray name;
    TiffLayout layout;
};

// Each colour model of models crossed with every kind of extra sample
// (none, unassociated alpha, associated alpha, a sample of no kind), with
// the samples together and in planes of their own, at each depth of
// depths: the cases a reading takes one by one, met together.
inline std::vector<CrossedTiffLayout> crossedTiffLayouts(const std::vector<quint16> &models,
                                                         const std::vector<quint16> &depths)
{
    struct Extra
    {
        quint16 count, kind;
        const char *name;
    };
    const Extra extras[] = {{0, EXTRASAMPLE_UNSPECIFIED, "no extra sample"},
                            {1, EXTRASAMPLE_UNASSALPHA, "unassociated alpha"},
                            {1, EXTRASAMPLE_ASSOCALPHA, "associated alpha"},
                            {1, EXTRASAMPLE_UNSPECIFIED, "a sample of no kind"}};
    std::vector<CrossedTiffLayout> rows;
    for (const quint16 model : models)
        for (const Extra &extra : extras)
            for (const quint16 planar : {quint16(PLANARCONFIG_CONTIG), quint16(PLANARCONFIG_SEPARATE)})
                for (const quint16 bits : depths) {
                    TiffLayout l = layout(1, bits, model);
                    l.samples = quint16(tiffColours(l) + extra.count);
                    l.extraKind = extra.kind;
                    l.planar = planar;
                    rows.push_back({QByteArray::number(bits) + "-bit " + tiffModelName(model) + ", " +
                                        extra.name + (planar == PLANARCONFIG_SEPARATE ? ", in planes" : ""),
                                    l});
                }
    return rows;
}

// A picture of the layout whose samples change smoothly across it, each
// its own way, so that a reading that mixes samples up or leaves rows out
// shows however it is scaled: levels from a tenth to nine tenths, an alpha
// from about a third (at the top) to opaque, colours never more than an
// associated alpha; a palette's colours smooth in its index; CIE Lab's a
// and b small and positive (they are signed).
inline TiffPicture smoothTiffPicture(const TiffLayout &l, quint32 width, quint32 height)
{
    TiffPicture p = blankTiffPicture(l, width, height);
    const int colours = tiffColours(l);
    const bool isFloat = l.format == SAMPLEFORMAT_IEEEFP;
    const double top =
        isFloat ? 1.0 : double((quint64(1) << (l.format == SAMPLEFORMAT_INT ? l.bits - 1 : l.bits)) - 1);
    const bool associated = l.samples > colours && l.extraKind == EXTRASAMPLE_ASSOCALPHA;
    for (quint32 y = 0; y < height; ++y) {
        for (quint32 x = 0; x < width; ++x) {
            const double u = double(x) / std::max(1u, width - 1), v = double(y) / std::max(1u, height - 1);
            const double alpha = 0.35 + 0.65 * v;
            const double levels[] = {0.1 + 0.8 * u, 0.1 + 0.8 * v, 0.1 + 0.4 * (u + v), 0.1 + 0.3 * (1 - u)};
            for (int s = 0; s < l.samples; ++s) {
                double f = s < colours ? levels[s] : s == colours ? alpha : 0.5 + 0.4 * u;
                if (l.photometric == PHOTOMETRIC_CIELAB && s > 0 && s < 3)
                    f *= 0.2;
                if (associated && s < colours)
                    f *= alpha;
                p.at(x, y, s) = isFloat ? f : std::round(f * top);
            }
        }
    }
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        const size_t n = size_t(1) << l.bits;
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / double(n - 1);
            p.map[0].push_back(quint16(std::lround(65535 * t)));
            p.map[1].push_back(quint16(std::lround(65535 * (1 - t))));
            p.map[2].push_back(quint16(std::lround(65535 * (0.3 + 0.4 * t))));
        }
    }
    return p;
}

} // namespace kvtest

#endif // TIFFLAYOUTS_H
