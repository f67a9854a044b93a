#ifndef BADPICTURES_H
#define BADPICTURES_H

// Picture files a program cannot show: empty, cut short, not a picture at
// all, or small on disk and huge once decoded.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <QtEndian>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <opencv2/imgcodecs.hpp>

#include "batchreport.h"
#include "jpegcodings.h"
#include "jpegsegments.h"

namespace kvtest {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A sheet of one colour with a dark band, as a JPEG in memory.
inline QByteArray jpegSheet(const QSize &size, const QColor &colour)
{
    QImage sheet(size, QImage::Format_RGB32);
    sheet.fill(colour);
    QPainter(&sheet).fillRect(0, size.height() / 3, size.width(), size.height() / 6, Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "JPG", 90);
    return bytes;
}

// A JPEG whose data stops at 60%: decoders fill the rest with grey.
inline QByteArray cutJpeg()
{
    const QByteArray whole = jpegSheet(QSize(800, 600), QColor(200, 60, 40));
    return whole.left(whole.size() * 6 / 10);
}

inline quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray length(4, 0);
    qToBigEndian(quint32(data.size()), length.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, 0);
    qToBigEndian(crc32Of(body), crc.data());
    return length + body + crc;
}

// A valid one-bit grey PNG of that size, all black: a few hundred kilobytes
// on disk for gigabytes decoded.
inline QByteArray pngBomb(int width, int height)
{
    QByteArray header(13, 0);
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // grey
    const QByteArray raw(qsizetype((width + 7) / 8 + 1) * height, 0);
    // qCompress puts the length before the zlib stream.
    const QByteArray stream = qCompress(raw, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", stream) +
           pngChunk("IEND", QByteArray());
}

// A picture with detail everywhere, so its files do not shrink to nothing.
inline QImage patternSheet(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0xFF));
    }
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A whole JPEG whose JFIF header names revision 2.01, which libjpeg warns
// about before it reads a pixel.
inline QByteArray jfif201Jpeg()
{
    QByteArray bytes = jpegSheet(QSize(640, 480), QColor(30, 160, 90));
    const int jfif = bytes.indexOf(QByteArray("JFIF\0", 5));
    if (jfif > 0) {
        bytes[jfif + 5] = 2;
        bytes[jfif + 6] = 1;
    }
    return bytes;
}

// A whole JPEG with two stray bytes before its quantisation table.
inline QByteArray strayBytesJpeg()
{
    QByteArray bytes = jpegSheet(QSize(640, 480), QColor(160, 30, 90));
    bytes.insert(bytes.indexOf("\xFF\xDB"), QByteArray(2, '\0'));
    return bytes;
}

// A file that starts as a JPEG and goes on as 100 kB of random bytes.
inline QByteArray jpegThenNoise()
{
    const QByteArray whole = jpegSheet(QSize(800, 600), QColor(90, 90, 160));
    QByteArray bytes = whole.left(whole.indexOf("\xFF\xDA") + 200);
    QRandomGenerator random(67);
    for (int i = 0; i < 100 * 1024; ++i)
        bytes += char(random.bounded(256));
    return bytes;
}

// The first half of a whole file.
inline QByteArray firstHalf(const QByteArray &bytes)
{
    return bytes.left(bytes.size() / 2);
}

inline QByteArray tiffOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888).rgbSwapped();
    const cv::Mat mat(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                      size_t(rgb.bytesPerLine()));
    std::vector<uchar> bytes;
    cv::imencode(".tif", mat, bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

// A valid JPEG of a plain sheet, width x height, written row by row: large
// pictures without their memory.
inline bool writeLargeJpeg(const QString &path, int width, int height)
{
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 50, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width), 200);
    JSAMPROW rows[1] = {row.data()};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// Picture files of other programs and cameras, whole or not, and what every
// reader of the program must make of each: -1 goes in, else the problem
// (BatchReport::Problem) it is left out for.
struct PictureRow
{
    const char *name;
    QByteArray bytes; // empty with a large picture: writeLargeJpeg
    int problem;
    QString detail = QString(); // of the problem, where it is not the large picture's size
};

inline QList<PictureRow> pictureRows()
{
    const QImage sheet = patternSheet(QSize(320, 240));
    const QByteArray bmp = encoded(sheet, "BMP");
    const QByteArray png = encoded(sheet, "PNG");
    const QByteArray tif = tiffOf(sheet);
    JpegCoding restarts;
    restarts.restartRows = 1;
    const QByteArray intervals = jpegOf(sheet, JpegKind::Colour, restarts);
    // As cameras' MJPEG frames carry them: before restart markers, zeros before the end.
    const QByteArray strayInScan =
        withStrayBytes(withStrayBytes(intervals, kRestartMarkers, QByteArray("\x12\x34", 2)), kEndMarker,
                       QByteArray(32, '\0'));
    return {
        {"whole.jpg", jpegSheet(QSize(640, 480), QColor(40, 90, 200)), -1},
        {"jfif201.jpg", jfif201Jpeg(), -1},
        {"stray.jpg", strayBytesJpeg(), -1},
        {"strayinscan.jpg", strayInScan, -1},
        {"twelvebit.jpg", withFrame(intervals, 0xC1, 12), BatchReport::UnsupportedJpeg, "a 12-bit JPEG"},
        {"lossless.jpg", withFrame(intervals, 0xC3, 8), BatchReport::UnsupportedJpeg, "a lossless JPEG"},
        {"twochannels.jpg", jpegOf(sheet, JpegKind::Unnamed, {}, 2), BatchReport::UnsupportedJpeg,
         "a JPEG of 2 colour channels"},
        {"fivechannels.jpg", jpegOf(sheet, JpegKind::Unnamed, {}, 5), BatchReport::UnsupportedJpeg,
         "a JPEG of 5 colour channels"},
        {"cut.jpg", cutJpeg(), BatchReport::Damaged},
        {"noise.jpg", jpegThenNoise(), BatchReport::Damaged},
        {"whole.bmp", bmp, -1},
        {"half.bmp", firstHalf(bmp), BatchReport::Damaged},
        {"whole.png", png, -1},
        {"cut.png", png.left(png.size() * 6 / 10), BatchReport::Damaged},
        // Every pixel there, the end mark (the last 12 bytes) not.
        {"noend.png", png.left(png.size() - 12), BatchReport::Damaged},
        {"whole.tif", tif, -1},
        {"cut.tif", tif.left(tif.size() * 6 / 10), BatchReport::Damaged},
        {"huge.jpg", QByteArray(), BatchReport::TooLarge},
    };
}

// A test's rows, one per picture of pictureRows, in the column "row": its
// index there.
inline void addPictureRows()
{
    QTest::addColumn<int>("row");
    const QList<PictureRow> rows = pictureRows();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows.at(i).name) << i;
}

// The size of the large picture of pictureRows: just past the limit of
// 200 million pixels.
constexpr int kLargeWidth = 16000;
constexpr int kLargeHeight = 12800;

inline bool writePictureRow(const QString &path, const PictureRow &row)
{
    return row.bytes.isEmpty() ? writeLargeJpeg(path, kLargeWidth, kLargeHeight)
                               : writeBytes(path, row.bytes);
}

} // namespace kvtest

#endif // BADPICTURES_H
