#ifndef TIFFLAYOUTS_H
#define TIFFLAYOUTS_H

// TIFFs written with libtiff in the layout a test names (bits, sample
// format, colour model, planes, strips or tiles, extra samples), holding a
// known picture: its left half at one level, its right half at another, as
// fractions of white. A grey picture's levels are its greys; a colour one's
// are in its red, its green and blue at half the level.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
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

// Writes sample value v of `bits` at index i of a packed row (MSB first).
inline void tiffPutSample(std::vector<unsigned char> &row, const TiffLayout &l, size_t i, double v)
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
    const quint64 value = quint64(qint64(v));
    if (l.bits == 16) {
        const quint16 x = quint16(value);
        std::memcpy(row.data() + i * 2, &x, 2);
    } else if (l.bits == 32) {
        const quint32 x = quint32(value);
        std::memcpy(row.data() + i * 4, &x, 4);
    } else {
        for (unsigned b = 0; b < l.bits; ++b) {
            const quint64 bit = quint64(i) * l.bits + b;
            if (value >> (l.bits - 1 - b) & 1)
                row[size_t(bit / 8)] |= (unsigned char)(0x80 >> (bit % 8));
        }
    }
}

// The picture: left half at `left`, right half at `right`.
inline bool writeTiffLayout(const QString &path, const TiffLayout &l, quint32 width, quint32 height,
                            double left, double right)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, l.samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, l.bits);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, l.photometric);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, l.format);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, l.planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, l.compression);
    const int colours = l.photometric == PHOTOMETRIC_RGB ? 3 : l.photometric == PHOTOMETRIC_SEPARATED ? 4 : 1;
    if (l.samples > colours) {
        std::vector<quint16> kinds(size_t(l.samples - colours), EXTRASAMPLE_UNSPECIFIED);
        kinds[0] = l.extraKind;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, quint16(kinds.size()), kinds.data());
    }
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        // A grey ramp: index i is grey i / (n - 1).
        const size_t n = size_t(1) << l.bits;
        std::vector<quint16> ramp(n);
        for (size_t i = 0; i < n; ++i)
            ramp[i] = quint16(i * 65535 / (n - 1));
        TIFFSetField(tiff, TIFFTAG_COLORMAP, ramp.data(), ramp.data(), ramp.data());
    }
    const bool contig = l.planar == PLANARCONFIG_CONTIG;
    const int planes = contig ? 1 : l.samples;
    // One row of plane p from column x0, n pixels.
    const auto rowOf = [&](int plane, quint32 x0, quint32 n, size_t bytes) {
        std::vector<unsigned char> row(bytes, 0);
        for (quint32 x = 0; x < n; ++x) {
            const double level = x0 + x < width / 2 ? left : right;
            for (int s = 0; s < (contig ? l.samples : 1); ++s) {
                const int sample = contig ? s : plane;
                tiffPutSample(row, l, size_t(x) * (contig ? l.samples : 1) + size_t(s),
                              tiffSampleValue(l, sample, level));
            }
        }
        return row;
    };
    bool written = true;
    if (l.tileWidth) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, l.tileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, l.tileHeight);
        const size_t rowBytes = size_t(TIFFTileRowSize(tiff));
        std::vector<unsigned char> tile(size_t(TIFFTileSize(tiff)));
        for (int p = 0; p < planes; ++p)
            for (quint32 y = 0; y < height; y += l.tileHeight)
                for (quint32 x = 0; x < width; x += l.tileWidth) {
                    const std::vector<unsigned char> row = rowOf(p, x, l.tileWidth, rowBytes);
                    for (quint32 r = 0; r < l.tileHeight; ++r)
                        std::memcpy(tile.data() + r * rowBytes, row.data(), rowBytes);
                    written = written && TIFFWriteTile(tiff, tile.data(), x, y, 0, quint16(p)) >= 0;
                }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip ? l.rowsPerStrip : height);
        const size_t rowBytes = size_t(TIFFScanlineSize(tiff));
        for (int p = 0; p < planes; ++p) {
            const std::vector<unsigned char> row = rowOf(p, 0, width, rowBytes);
            for (quint32 y = 0; y < height; ++y)
                written = written && TIFFWriteScanline(tiff, const_cast<unsigned char *>(row.data()), y,
                                                       quint16(p)) >= 0;
        }
    }
    TIFFClose(tiff);
    return written;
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

} // namespace kvtest

#endif // TIFFLAYOUTS_H
