#ifndef BMPFILES_H
#define BMPFILES_H

// BMP files laid out byte by byte as their writers lay them out, for the
// tests of what each road shows of them.

#include <QByteArray>
#include <QRgb>
#include <QVector>

#include <functional>

namespace kvtest {

// A BMP as a writer lays it out: a DIB header of headerSize bytes (12: an
// OS/2 one; from 108 the masks in it), what lies between it and the pixels
// (a colour table, masks), and the pixels, at offset (-1: right after).
struct BmpLayout
{
    qint32 width = 0, height = 0;
    quint16 bits = 24;
    quint32 compression = 0;
    QByteArray tables, pixels;
    quint32 headerSize = 40;
    quint32 colours = 0;
    QVector<quint32> masks; // in a header of 108 bytes or more
    qint64 offset = -1;
    qint64 imageSize = -1; // as the header claims it; -1: the pixels'
};

inline QByteArray bmpLaidOut(const BmpLayout &layout)
{
    QByteArray bmp(14 + int(layout.headerSize), '\0');
    const auto put = [&](int at, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp[at + i] = char(value >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, quint32(bmp.size() + layout.tables.size() + layout.pixels.size()), 4);
    put(10, quint32(layout.offset < 0 ? bmp.size() + layout.tables.size() : layout.offset), 4);
    put(14, layout.headerSize, 4);
    if (layout.headerSize == 12) {
        put(18, quint32(layout.width), 2);
        put(20, quint32(layout.height), 2);
        put(22, 1 | quint32(layout.bits) << 16, 4);
        return bmp + layout.tables + layout.pixels;
    }
    put(18, quint32(layout.width), 4);
    put(22, quint32(layout.height), 4);
    put(26, 1 | quint32(layout.bits) << 16, 4); // planes, bits
    put(30, layout.compression, 4);
    put(34, quint32(layout.imageSize < 0 ? layout.pixels.size() : layout.imageSize), 4);
    put(46, layout.colours, 4);
    for (int i = 0; i < layout.masks.size() && layout.headerSize >= 108; ++i)
        put(54 + 4 * i, layout.masks.at(i), 4);
    return bmp + layout.tables + layout.pixels;
}

// A palette BMP as ImageMagick writes one by default: 8 bits, run-length
// coded, each row to its padded width (the padding index 0), in runs of up
// to 255, the last row first, then the bitmap's end. Of the colours given
// (up to 256), index(x, y) at each pixel.
inline QByteArray imageMagickPaletteBmp(int width, int height, const QVector<QRgb> &colours,
                                        const std::function<int(int, int)> &index)
{
    const int padded = (width + 3) / 4 * 4;
    const auto at = [&](int x, int y) { return x < width ? index(x, y) : 0; };
    QByteArray runs;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0, n = 1; x < padded; x += n, n = 1) {
            while (x + n < padded && n < 255 && at(x + n, y) == at(x, y))
                ++n;
            runs += char(n);
            runs += char(at(x, y));
        }
        runs += QByteArray("\0\0", 2);
    }
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 8;
    layout.compression = 1;
    layout.colours = quint32(colours.size());
    for (const QRgb colour : colours)
        layout.tables +=
            QByteArray(1, char(qBlue(colour))) + char(qGreen(colour)) + char(qRed(colour)) + '\0';
    layout.pixels = runs + QByteArray("\0\1", 2);
    return bmpLaidOut(layout);
}

} // namespace kvtest

#endif // BMPFILES_H
