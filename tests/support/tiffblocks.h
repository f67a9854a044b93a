#ifndef TIFFBLOCKS_H
#define TIFFBLOCKS_H

// Grey TIFFs whose pixels come in blocks of any size, tiles or strips of some
// rows, all of them one deflate stream of one grey: a whole tiled or striped
// picture, or a file of a few kilobytes whose one block is far larger than
// the picture its header gives, cut short as an attacker's would be.

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <vector>

#include <zlib.h>

namespace kvtest {

// Deflated, count bytes of grey; at most the first limit bytes (-1: all).
inline QByteArray deflatedGrey(quint64 count, int grey, qint64 limit)
{
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        return QByteArray();
    std::vector<unsigned char> in(size_t(1) << 20, (unsigned char)grey), out(size_t(1) << 16);
    QByteArray deflated;
    int result = Z_OK;
    while (result != Z_STREAM_END && (limit < 0 || deflated.size() < limit)) {
        if (z.avail_in == 0 && count > 0) {
            const quint64 n = std::min<quint64>(count, in.size());
            z.next_in = in.data();
            z.avail_in = uInt(n);
            count -= n;
        }
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        result = deflate(&z, count == 0 ? Z_FINISH : Z_NO_FLUSH);
        deflated.append(reinterpret_cast<const char *>(out.data()), int(out.size() - z.avail_out));
    }
    deflateEnd(&z);
    return limit < 0 ? deflated : deflated.left(int(limit));
}

inline QByteArray tiffLittle(quint32 value, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b += char(value >> (8 * i) & 0xFF);
    return b;
}

// A grey picture of width x height in tiles, or strips of rows, of
// blockWidth x blockHeight (a strip's width is the picture's), its deflate
// streams cut at kept bytes (-1: whole). A side of 0 stands for the
// picture's. Tiles are whole; a last strip holds only the rows left, as
// writers make it.
inline QByteArray tiffInBlocks(bool tiled, quint32 width, quint32 height, quint32 blockWidth,
                               quint32 blockHeight, qint64 kept = -1, int grey = 90)
{
    const quint64 columns = tiled && blockWidth ? blockWidth : width;
    const quint64 rows = blockHeight ? blockHeight : height;
    const quint32 blocks = quint32((width + columns - 1) / columns * ((height + rows - 1) / rows));
    const quint64 lastRows = tiled ? rows : height - (blocks - 1) * rows;
    const QByteArray whole = blocks > 1 || tiled ? deflatedGrey(columns * rows, grey, kept) : QByteArray();
    const QByteArray last = tiled ? QByteArray() : deflatedGrey(columns * lastRows, grey, kept);
    struct Entry
    {
        quint16 tag, type;
        quint32 count, value;
    };
    const quint16 shortType = 3, longType = 4;
    const quint16 offsetsTag = tiled ? 324 : 273, countsTag = tiled ? 325 : 279;
    // Grey, 8 bits, deflate (8).
    std::vector<Entry> entries = {{256, longType, 1, width},
                                  {257, longType, 1, height},
                                  {258, shortType, 1, 8},
                                  {259, shortType, 1, 8},
                                  {262, shortType, 1, 1},
                                  {277, shortType, 1, 1},
                                  {offsetsTag, longType, blocks, 0},
                                  {countsTag, longType, blocks, 0}};
    if (tiled)
        entries.insert(entries.end(), {{322, longType, 1, blockWidth}, {323, longType, 1, blockHeight}});
    else
        entries.push_back({278, longType, 1, blockHeight});
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
    // The directory, then the offsets and counts of more than one block, then
    // the streams the blocks point to.
    const quint32 arrays = 8 + 2 + 12 * quint32(entries.size()) + 4;
    const quint32 wholeAt = arrays + (blocks > 1 ? 8 * blocks : 0), lastAt = wholeAt + quint32(whole.size());
    std::vector<quint32> offsets, counts;
    for (quint32 i = 0; i < blocks; ++i) {
        const bool isLast = !tiled && i == blocks - 1;
        offsets.push_back(isLast ? lastAt : wholeAt);
        counts.push_back(quint32(isLast ? last.size() : whole.size()));
    }
    QByteArray head = QByteArray("II*\0", 4) + tiffLittle(8, 4) + tiffLittle(quint32(entries.size()), 2);
    QByteArray tail;
    for (const Entry &e : entries) {
        quint32 value = e.value;
        if (e.tag == offsetsTag || e.tag == countsTag) {
            const std::vector<quint32> &array = e.tag == offsetsTag ? offsets : counts;
            value = blocks > 1 ? arrays + quint32(tail.size()) : array.front();
            for (quint32 i = 0; blocks > 1 && i < blocks; ++i)
                tail += tiffLittle(array[i], 4);
        }
        head += tiffLittle(e.tag, 2) + tiffLittle(e.type, 2) + tiffLittle(e.count, 4) +
                tiffLittle(value, e.type == shortType ? 2 : 4) +
                QByteArray(e.type == shortType ? 2 : 0, '\0');
    }
    return head + tiffLittle(0, 4) + tail + whole + last;
}

} // namespace kvtest

#endif // TIFFBLOCKS_H
