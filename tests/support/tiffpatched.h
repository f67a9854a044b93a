#ifndef TIFFPATCHED_H
#define TIFFPATCHED_H

// TIFFs of one page of 200 x 150 pixels in a coding libtiff decodes, written
// with libtiff on the test's side, whole or with their data damaged so that
// libtiff patches it up as it decodes and says so (a JPEG strip cut short, a
// fax line of the wrong length or a bad code word, PackBits running past
// its strip), while its read of the strip still says done; and pages whose
// decoding libtiff only notes something about (tiffWithNote).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

#include <cstdio>

#include <tiffio.h>

#include <jpeglib.h>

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

// TIFFs of one page of 200 x 150 pixels that libtiff decodes whole while it
// notes, as it decodes, something about how they were written; with
// damaged, the first strip's scan is cut short besides.
enum class TiffNote {
    OldJpeg,           // old-style JPEG (compression 6), YCbCr 2x2, its strip a baseline JPEG
    OldJpegGrey,       // the same in grey, with a YCbCr subsampling tag all the same
    OldJpegUntagged,   // old-style JPEG, YCbCr 2x1, without a subsampling tag (2x2 by default)
    JpegLastStripFull, // grey JPEG in strips of 64 rows, the last coded 64 rows high for the 22 left
    JpegProgressive,   // grey JPEG strips coded progressive
    JpegJfif201,       // grey JPEG strips whose JFIF header names revision 2.01
    JpegJfif201Tiles,  // grey JPEG tiles of 64 x 64 sharing their tables (JPEGTables), the same header
    JpegStrayBytes,    // grey JPEG strips with two stray bytes before their quantisation table
    JpegStrayAtEnd,    // grey JPEG strips with 32 stray zeros before their end marker
    JpegAdobeUnknown,  // colour JPEG strips whose Adobe marker names transform 7
    LzwOldStyle,       // grey, LZW in the old bit-reversed codes
    OldJpegMistagged,  // old-style JPEG, YCbCr 2x1, its subsampling tag saying 2x2
    OldJpegTall,       // old-style JPEG, YCbCr 1x2 (no TIFF subsampling), its tag saying so
};

// tiffWithNote's page's pixel at x, y: its grey, or its colour's sample c
// (RGB); smooth past the page's edges too, where a strip or tile coded
// whole goes on.
inline unsigned char notedPagePixel(int x, int y, int c, bool colour)
{
    if (!colour)
        return (unsigned char)std::min(255, (x + y) * 255 / 348);
    return (unsigned char)(c == 0 ? x * 255 / 199 : c == 1 ? std::min(255, y * 255 / 149) : 128);
}

// Whether tiffWithNote's file is in old-style JPEG.
inline bool oldJpegNoted(TiffNote note)
{
    return note == TiffNote::OldJpeg || note == TiffNote::OldJpegGrey || note == TiffNote::OldJpegUntagged ||
           note == TiffNote::OldJpegMistagged || note == TiffNote::OldJpegTall;
}

// Whether tiffWithNote's page is in colour, not grey.
inline bool colourNoted(TiffNote note)
{
    return (oldJpegNoted(note) && note != TiffNote::OldJpegGrey) || note == TiffNote::JpegAdobeUnknown;
}

namespace detail {

// The page's pixels from left, top, width x height of them, as a baseline
// JPEG (progressive where asked) written by libjpeg, its headers made as
// note asks; its tables left out where tables is given, written there
// instead (a tables-only stream).
inline QByteArray notedJpeg(TiffNote note, int left, int top, int width, int height,
                            QByteArray *tables = nullptr)
{
    const bool colour = colourNoted(note);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = colour ? 3 : 1;
    info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (note == TiffNote::JpegProgressive)
        jpeg_simple_progression(&info);
    if (note == TiffNote::JpegJfif201 || note == TiffNote::JpegJfif201Tiles) {
        info.JFIF_major_version = 2;
        info.JFIF_minor_version = 1;
    }
    if (note == TiffNote::JpegAdobeUnknown) {
        info.write_JFIF_header = FALSE;
        info.write_Adobe_marker = TRUE;
    }
    // libjpeg's colour default: luma 2x2, chroma 1x1.
    if (note == TiffNote::OldJpegUntagged || note == TiffNote::OldJpegMistagged)
        info.comp_info[0].v_samp_factor = 1;
    if (note == TiffNote::OldJpegTall)
        info.comp_info[0].h_samp_factor = 1;
    if (tables) {
        jpeg_write_tables(&info);
        *tables = QByteArray(reinterpret_cast<const char *>(memory), int(size));
        std::free(memory);
        memory = nullptr;
        size = 0;
        jpeg_mem_dest(&info, &memory, &size);
    }
    jpeg_start_compress(&info, tables ? FALSE : TRUE);
    std::vector<unsigned char> row(size_t(width * info.input_components));
    for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < info.input_components; ++c)
                row[size_t(x * info.input_components + c)] = notedPagePixel(left + x, y, c, colour);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(memory), int(size));
    std::free(memory);
    if (note == TiffNote::JpegStrayBytes)
        bytes.insert(bytes.indexOf("\xFF\xDB"), QByteArray(2, '\0'));
    if (note == TiffNote::JpegStrayAtEnd)
        bytes.insert(bytes.size() - 2, QByteArray(32, '\0'));
    // Adobe's APP14: length, "Adobe", version, two flags, then the transform.
    const int adobe = bytes.indexOf("\xFF\xEE");
    if (note == TiffNote::JpegAdobeUnknown && adobe >= 0)
        bytes[adobe + 15] = 7;
    return bytes;
}

// A JPEG stream with an end marker in the middle of its (last) scan.
inline QByteArray cutInScan(QByteArray jpeg)
{
    const int scan = jpeg.lastIndexOf("\xFF\xDA");
    return jpeg.replace((scan + jpeg.size()) / 2, 2, QByteArray("\xFF\xD9", 2));
}

// Old-style (bit-reversed) LZW as libtiff's first versions wrote it: 9-bit
// codes packed from the low bit, every byte a literal, a clear code before
// every 200 so that no code grows wider.
inline QByteArray oldStyleLzw(const std::vector<unsigned char> &data)
{
    QByteArray out;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 code) {
        bits |= code << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            out.append(char(bits & 0xFF));
    };
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % 200 == 0)
            put(256);
        put(data[i]);
    }
    put(257);
    if (count > 0)
        out.append(char(bits & 0xFF));
    return out;
}

// A little-endian TIFF of one directory written here (libtiff writes no
// old-style JPEG): its entries in the order of their tags, SHORT or LONG,
// kStripAt standing for where the strip lies, which comes last.
struct Entry
{
    quint16 tag, type;
    std::vector<quint32> values;
};

constexpr quint32 kStripAt = 0xFFFFFFFF;

inline QByteArray handMadeTiff(const std::vector<Entry> &entries, const QByteArray &strip)
{
    const auto put16 = [](QByteArray &b, quint32 v) { b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    const auto put32 = [&](QByteArray &b, quint32 v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };
    // The directory, then the values longer than four bytes, then the strip.
    const quint32 outsideAt = 8 + 2 + quint32(entries.size()) * 12 + 4;
    quint32 stripAt = outsideAt;
    for (const Entry &e : entries) {
        const quint32 length = quint32(e.values.size()) * (e.type == TIFF_SHORT ? 2 : 4);
        stripAt += length > 4 ? length : 0;
    }
    QByteArray head("II*\0", 4), outside;
    put32(head, 8);
    put16(head, quint32(entries.size()));
    for (const Entry &e : entries) {
        QByteArray value;
        for (const quint32 v : e.values) {
            if (e.type == TIFF_SHORT)
                put16(value, v);
            else
                put32(value, v == kStripAt ? stripAt : v);
        }
        put16(head, e.tag);
        put16(head, e.type);
        put32(head, quint32(e.values.size()));
        if (value.size() > 4) {
            put32(head, outsideAt + quint32(outside.size()));
            outside += value;
        } else {
            head += value.leftJustified(4, '\0');
        }
    }
    put32(head, 0);
    return head + outside + strip;
}

} // namespace detail

// The first strip's or tile's JPEG stream of the file tiffWithNote writes
// for note, whole or cut short as it is there, as a JPEG file of its own
// (with its tables, where the file keeps them apart).
inline QByteArray notedFirstStrip(TiffNote note, bool damaged)
{
    const bool old = oldJpegNoted(note);
    const bool tiles = note == TiffNote::JpegJfif201Tiles;
    const QByteArray jpeg = detail::notedJpeg(note, 0, 0, tiles ? 64 : 200, old ? 150 : 64);
    return damaged ? detail::cutInScan(jpeg) : jpeg;
}

// The file, with its first strip's or tile's scan cut short where damaged;
// empty when it cannot be written.
inline QByteArray tiffWithNote(const QString &path, TiffNote note, bool damaged)
{
    const quint32 width = 200, height = 150;
    const bool colour = colourNoted(note);
    if (oldJpegNoted(note)) {
        // The strip is the whole JPEG its JPEGInterchangeFormat points at,
        // as old-style writers stored it.
        const QByteArray jpeg = notedFirstStrip(note, damaged);
        std::vector<detail::Entry> entries = {
            {TIFFTAG_IMAGEWIDTH, TIFF_LONG, {width}},
            {TIFFTAG_IMAGELENGTH, TIFF_LONG, {height}},
            {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT,
             colour ? std::vector<quint32>{8, 8, 8} : std::vector<quint32>{8}},
            {TIFFTAG_COMPRESSION, TIFF_SHORT, {COMPRESSION_OJPEG}},
            {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, {quint32(colour ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_MINISBLACK)}},
            {TIFFTAG_STRIPOFFSETS, TIFF_LONG, {detail::kStripAt}},
            {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, {colour ? 3u : 1u}},
            {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, {height}},
            {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, {quint32(jpeg.size())}},
            {TIFFTAG_PLANARCONFIG, TIFF_SHORT, {PLANARCONFIG_CONTIG}},
            {TIFFTAG_JPEGPROC, TIFF_SHORT, {JPEGPROC_BASELINE}},
            {TIFFTAG_JPEGIFOFFSET, TIFF_LONG, {detail::kStripAt}},
            {TIFFTAG_JPEGIFBYTECOUNT, TIFF_LONG, {quint32(jpeg.size())}}};
        if (note == TiffNote::OldJpegTall)
            entries.push_back({TIFFTAG_YCBCRSUBSAMPLING, TIFF_SHORT, {1, 2}});
        else if (note != TiffNote::OldJpegUntagged)
            entries.push_back({TIFFTAG_YCBCRSUBSAMPLING, TIFF_SHORT, {2, 2}});
        return detail::handMadeTiff(entries, jpeg);
    }
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return QByteArray();
    const bool lzw = note == TiffNote::LzwOldStyle, tiles = note == TiffNote::JpegJfif201Tiles;
    const quint32 block = lzw ? height : 64;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, colour ? 3 : 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, colour ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (tiles) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, block);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, block);
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, block);
    }
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_JPEG);
    bool written = true;
    if (lzw) {
        std::vector<unsigned char> grey(size_t(width * height));
        for (quint32 i = 0; i < width * height; ++i)
            grey[i] = notedPagePixel(int(i % width), int(i / width), 0, false);
        const QByteArray codes = detail::oldStyleLzw(grey);
        written = TIFFWriteRawStrip(tiff, 0, const_cast<char *>(codes.data()), codes.size()) >= 0;
    } else if (tiles) {
        QByteArray tables;
        quint32 tile = 0;
        for (quint32 top = 0; top < height && written; top += block) {
            for (quint32 left = 0; left < width && written; left += block, ++tile) {
                QByteArray jpeg =
                    detail::notedJpeg(note, int(left), int(top), int(block), int(block), &tables);
                if (tile == 0) {
                    TIFFSetField(tiff, TIFFTAG_JPEGTABLES, quint32(tables.size()), tables.data());
                    if (damaged)
                        jpeg = detail::cutInScan(jpeg);
                }
                written = TIFFWriteRawTile(tiff, tile, jpeg.data(), jpeg.size()) >= 0;
            }
        }
    } else {
        const bool full = note == TiffNote::JpegLastStripFull;
        for (quint32 top = 0, strip = 0; top < height && written; top += block, ++strip) {
            QByteArray jpeg = strip == 0
                                  ? notedFirstStrip(note, damaged)
                                  : detail::notedJpeg(note, 0, int(top), int(width),
                                                      int(full ? block : std::min(block, height - top)));
            written = TIFFWriteRawStrip(tiff, strip, jpeg.data(), jpeg.size()) >= 0;
        }
    }
    TIFFClose(tiff);
    return written ? detail::patchedStrip(path, QByteArray()) : QByteArray();
}

} // namespace kvtest

#endif // TIFFPATCHED_H
