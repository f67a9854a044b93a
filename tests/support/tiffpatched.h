#ifndef TIFFPATCHED_H
#define TIFFPATCHED_H

// TIFFs of one page of 200 x 150 pixels in a coding libtiff decodes, written
// with libtiff on the test's side, whole or with their data damaged so that
// libtiff patches it up as it decodes and says so (a JPEG strip cut short, a
// fax line of the wrong length or a bad code word, PackBits running past
// its strip), while its read of the strip still says done.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

#include <tiffio.h>

namespace kvtest {

enum class TiffCoding {
    Jpeg,         // YCbCr JPEG; damaged: an end marker in the middle of its scan
    JpegGrey,     // grey JPEG in strips of 16 rows; damaged as Jpeg
    FaxG4Length,  // CCITT group 4; damaged: lines decoding too long
    FaxG4Code,    // CCITT group 4; damaged: bad code words
    FaxG3,        // CCITT group 3, two-dimensional; damaged: lines decoding too long
    PackBits,     // grey; damaged: its last run past the strip's end
    LzwPredictor, // grey, LZW with the horizontal predictor (only whole)
};

namespace detail {

// The bytes of the file at path, its first strip's middle overwritten by
// patch where patch is not empty.
inline QByteArray patchedStrip(const QString &path, const QByteArray &patch)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return QByteArray();
    const quint64 at = TIFFGetStrileOffset(tiff, 0) + TIFFGetStrileByteCount(tiff, 0) / 2;
    TIFFClose(tiff);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    if (!patch.isEmpty())
        bytes.replace(int(at), patch.size(), patch);
    return bytes;
}

} // namespace detail

// The file, damaged or whole; empty when it cannot be written.
inline QByteArray tiffInCoding(const QString &path, TiffCoding coding, bool damaged)
{
    const quint32 width = 200, height = 150;
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return QByteArray();
    const bool fax =
        coding == TiffCoding::FaxG4Length || coding == TiffCoding::FaxG4Code || coding == TiffCoding::FaxG3;
    const bool colour = coding == TiffCoding::Jpeg;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, colour ? 3 : 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, fax ? 1 : 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 colour ? PHOTOMETRIC_YCBCR
                 : fax  ? PHOTOMETRIC_MINISWHITE
                        : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, coding == TiffCoding::JpegGrey ? 16 : height);
    switch (coding) {
    case TiffCoding::Jpeg:
    case TiffCoding::JpegGrey:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        if (colour)
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        break;
    case TiffCoding::FaxG4Length:
    case TiffCoding::FaxG4Code:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        break;
    case TiffCoding::FaxG3:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
        TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING);
        break;
    case TiffCoding::PackBits:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        break;
    case TiffCoding::LzwPredictor:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        break;
    }
    bool written = true;
    if (coding == TiffCoding::PackBits) {
        // Runs of 128 bytes of one grey each, as many as the strip holds,
        // the last one short; damaged, the last as long as the others.
        QByteArray runs;
        quint32 left = width * height;
        for (int run = 0; left > 0; ++run) {
            const quint32 n = damaged ? 128 : std::min<quint32>(128, left);
            runs.append(char(257 - n)).append(char(40 + run % 7 * 25));
            left -= std::min(n, left);
        }
        written = TIFFWriteRawStrip(tiff, 0, runs.data(), runs.size()) >= 0;
    } else {
        std::vector<unsigned char> row(size_t(TIFFScanlineSize(tiff)));
        for (quint32 y = 0; y < height && written; ++y) {
            for (size_t x = 0; x < row.size(); ++x)
                row[x] = fax ? ((x + y / 8) % 3 ? 0xF0 : 0x0F) : (unsigned char)((x * 7 + y * 3) & 0xFF);
            written = TIFFWriteScanline(tiff, row.data(), y, 0) >= 0;
        }
    }
    TIFFClose(tiff);
    if (!written)
        return QByteArray();
    QByteArray patch;
    if (damaged) {
        switch (coding) {
        case TiffCoding::Jpeg:
        case TiffCoding::JpegGrey:
            patch = QByteArray("\xFF\xD9", 2);
            break;
        case TiffCoding::FaxG4Length:
        case TiffCoding::FaxG3:
            patch = QByteArray(6, '\x55');
            break;
        case TiffCoding::FaxG4Code:
            patch = QByteArray("\x01\x02\x01\x02\x01\x02", 6);
            break;
        default:
            break;
        }
    }
    return detail::patchedStrip(path, patch);
}

} // namespace kvtest

#endif // TIFFPATCHED_H
