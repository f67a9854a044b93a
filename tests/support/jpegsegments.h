#ifndef JPEGSEGMENTS_H
#define JPEGSEGMENTS_H

// JPEG files carrying many small segments beside their pixels (metadata
// split in pieces, notes), as some programs write them, and JPEGs of each
// kind of channels libjpeg writes: every reader of the program must read
// them in time that grows with the file, not with its segments squared.

#include <QByteArray>
#include <QImage>

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace kvtest {

// jpeg with count segments of marker (0xE1 APP1, 0xE2 APP2, 0xFE COM), each
// of payload bytes after its length (at least 8), put after the segments
// that open its header (JFIF, EXIF, Adobe's), which stay first. Bytes of
// 60,000 such segments of 113 bytes: about 7 MB.
inline QByteArray withSegments(const QByteArray &jpeg, int marker, int count, int payload = 113)
{
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg.at(at)) == 0xFF && (uchar(jpeg.at(at + 1)) & 0xF0) == 0xE0)
        at += 2 + ((uchar(jpeg.at(at + 2)) << 8) | uchar(jpeg.at(at + 3)));
    // Text that names no format a reader acts on.
    QByteArray data = QByteArray("kv-filler").leftJustified(payload, '.', true);
    QByteArray segment("\xFF", 1);
    segment += char(marker);
    segment += char((payload + 2) >> 8);
    segment += char((payload + 2) & 0xFF);
    QByteArray segments;
    segments.reserve((payload + 4) * count);
    for (int i = 0; i < count; ++i) {
        // Each its own, as pieces of one block are.
        data[payload - 1] = char('0' + i % 10);
        segments += segment + data;
    }
    return jpeg.left(at) + segments + jpeg.mid(at);
}

// How libjpeg stores a picture's channels.
enum class JpegKind { Grey, Colour, Progressive, Inks, InksAsYcck, StoredRgb, Unnamed };

// How its blocks are coded besides: a restart marker every restartRows
// rows of blocks, arithmetic coding, or Huffman tables made for the
// picture (the fewest bits: two a block of a plain sheet).
struct JpegCoding
{
    int restartRows = 0;
    bool arithmetic = false;
    bool optimized = false;
};

// picture (RGB32) as a JPEG of that kind, written by libjpeg at quality 90:
// grey, colour (YCbCr, with a JFIF header), colour in progressive scans,
// four inks as Adobe's programs store them (with Adobe's marker and no
// JFIF header; each pixel's red, green and blue as cyan, magenta and
// yellow beside a black of its own), those coded as YCCK where asked, or
// colour stored as red, green and blue, said by the samples' names alone
// ('R', 'G', 'B'; no JFIF header, no Adobe marker), or channels of no
// colour model, as many as unnamed says (each a pixel's red, green, blue
// in turn).
inline QByteArray jpegOf(const QImage &picture, JpegKind kind, const JpegCoding &coding = {}, int unnamed = 0)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const bool inks = kind == JpegKind::Inks || kind == JpegKind::InksAsYcck;
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&jpeg, &out, &outSize);
    jpeg.image_width = JDIMENSION(rgb.width());
    jpeg.image_height = JDIMENSION(rgb.height());
    jpeg.input_components = kind == JpegKind::Grey ? 1 : inks ? 4 : kind == JpegKind::Unnamed ? unnamed : 3;
    jpeg.in_color_space = kind == JpegKind::Grey      ? JCS_GRAYSCALE
                          : inks                      ? JCS_CMYK
                          : kind == JpegKind::Unnamed ? JCS_UNKNOWN
                                                      : JCS_RGB;
    jpeg_set_defaults(&jpeg);
    if (kind == JpegKind::InksAsYcck)
        jpeg_set_colorspace(&jpeg, JCS_YCCK);
    if (kind == JpegKind::StoredRgb) {
        jpeg_set_colorspace(&jpeg, JCS_RGB);
        jpeg.write_Adobe_marker = FALSE;
    }
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&jpeg);
    // A scan holds at most four channels: one a channel.
    std::vector<jpeg_scan_info> scans;
    for (int c = 0; kind == JpegKind::Unnamed && c < unnamed; ++c)
        scans.push_back({1, {c}, 0, 63, 0, 0});
    if (!scans.empty()) {
        jpeg.scan_info = scans.data();
        jpeg.num_scans = int(scans.size());
    }
    jpeg_set_quality(&jpeg, 90, TRUE);
    jpeg.restart_in_rows = coding.restartRows;
    jpeg.arith_code = coding.arithmetic ? TRUE : FALSE;
    jpeg.optimize_coding = coding.optimized ? TRUE : FALSE;
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<uchar> row(size_t(rgb.width()) * size_t(jpeg.input_components));
    while (jpeg.next_scanline < jpeg.image_height) {
        const int y = int(jpeg.next_scanline);
        const auto *pixels = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            uchar *to = &row[size_t(x) * size_t(jpeg.input_components)];
            if (kind == JpegKind::Grey) {
                to[0] = uchar(qGray(pixels[x]));
                continue;
            }
            const uchar samples[] = {uchar(qRed(pixels[x])), uchar(qGreen(pixels[x])),
                                     uchar(qBlue(pixels[x])), uchar(96 + (x * 7 + y * 3) % 160)};
            for (int c = 0; c < jpeg.input_components; ++c)
                to[c] = samples[inks ? c : c % 3];
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    const QByteArray bytes(reinterpret_cast<const char *>(out), int(outSize));
    jpeg_destroy_compress(&jpeg);
    std::free(out);
    return bytes;
}

} // namespace kvtest

#endif // JPEGSEGMENTS_H
