#ifndef BADPICTURES_H
#define BADPICTURES_H

// Picture files a program cannot show: empty, cut short, not a picture at
// all, or small on disk and huge once decoded.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtEndian>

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

} // namespace kvtest

#endif // BADPICTURES_H
