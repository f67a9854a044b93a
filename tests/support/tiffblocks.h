#ifndef TIFFBLOCKS_H
#define TIFFBLOCKS_H

// TIFFs whose pixels come in blocks of any size, tiles or strips of some
// rows, all of them one deflate stream of one grey: a whole tiled or striped
// picture, or a file of a few kilobytes whose one block is far larger than
// the picture its header gives, in pixels or in the bytes of its many or
// wide samples, cut short as an attacker's would be.

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <iterator>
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

// A picture of width x height in tiles, or strips of rows, of blockWidth x
// blockHeight (a strip's width is the picture's), its deflate streams cut at
// kept bytes (-1: whole), every byte of its samples grey. A side of 0
// stands for the picture's. Tiles are whole; a last strip holds only the
// rows left, as writers make it (all of them when a strip has more rows
// than the picture). Grey of 8 bits by default; of 3 samples or more RGB,
// the samples past the colours extra ones, with the bits of every sample
// written once for each; planar: each sample in blocks of its own. format:
// the samples' (SampleFormat); photometric, when not 0, the colour model
// (inks: four colours); extraKind the first extra sample's kind.
inline QByteArray tiffInBlocks(bool tiled, quint32 width, quint32 height, quint32 blockWidth,
                               quint32 blockHeight, qint64 kept = -1, int grey = 90, quint16 samples = 1,
                               quint16 bits = 8, bool planar = false, quint16 format = 1,
                               quint16 photometric = 0, quint16 extraKind = 0)
{
    const quint64 columns = tiled && blockWidth ? blockWidth : width;
    const quint64 rows = blockHeight ? blockHeight : height;
    const quint32 perPlane = quint32((width + columns - 1) / columns * ((height + rows - 1) / rows));
    const quint32 blocks = perPlane * (planar ? samples : 1);
    const quint64 lastRows = tiled ? rows : height - (perPlane - 1) * rows;
    const quint64 pixelBits = quint64(planar ? 1 : samples) * bits;
    const quint64 blockBytes = (columns * pixelBits + 7) / 8 * rows;
    const quint64 lastBytes = (columns * pixelBits + 7) / 8 * lastRows;
    const QByteArray whole = blocks > 1 || tiled ? deflatedGrey(blockBytes, grey, kept) : QByteArray();
    const QByteArray last = tiled ? QByteArray() : deflatedGrey(lastBytes, grey, kept);
    struct Entry
    {
        quint16 tag, type;
        std::vector<quint32> values;
    };
    const quint16 shortType = 3, longType = 4;
    const quint16 offsetsTag = tiled ? 324 : 273, countsTag = tiled ? 325 : 279;
    const quint16 colours = photometric == 5 ? 4 : samples >= 3 ? 3 : 1;
    const quint32 model = photometric ? photometric : colours == 3 ? 2u : 1u;
    std::vector<Entry> entries = {{256, longType, {width}},
                                  {257, longType, {height}},
                                  {258, shortType, std::vector<quint32>(samples, bits)},
                                  {259, shortType, {8}}, // deflate
                                  {262, shortType, {model}},
                                  {277, shortType, {samples}},
                                  {offsetsTag, longType, {}},
                                  {countsTag, longType, {}}};
    if (samples > colours) {
        std::vector<quint32> kinds(samples - colours, 0);
        kinds[0] = extraKind;
        entries.push_back({338, shortType, kinds});
    }
    if (format != 1)
        entries.push_back({339, shortType, std::vector<quint32>(samples, format)});
    if (planar)
        entries.push_back({284, shortType, {2}});
    if (tiled)
        entries.insert(entries.end(), {{322, longType, {blockWidth}}, {323, longType, {blockHeight}}});
    else
        entries.push_back({278, longType, {blockHeight}});
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
    // The directory, then the values too many for their entry, then the
    // streams the blocks point to.
    const auto bytesOf = [](const Entry &e, size_t count) {
        return quint32(count) * (e.type == shortType ? 2 : 4);
    };
    quint32 arrays = 8 + 2 + 12 * quint32(entries.size()) + 4;
    quint32 tailSize = 0;
    for (Entry &e : entries) {
        const size_t count = e.tag == offsetsTag || e.tag == countsTag ? blocks : e.values.size();
        if (bytesOf(e, count) > 4)
            tailSize += bytesOf(e, count);
    }
    const quint32 wholeAt = arrays + tailSize, lastAt = wholeAt + quint32(whole.size());
    for (quint32 i = 0; i < blocks; ++i) {
        const bool isLast = !tiled && i % perPlane == perPlane - 1;
        for (Entry &e : entries) {
            if (e.tag == offsetsTag)
                e.values.push_back(isLast ? lastAt : wholeAt);
            else if (e.tag == countsTag)
                e.values.push_back(quint32(isLast ? last.size() : whole.size()));
        }
    }
    QByteArray head = QByteArray("II*\0", 4) + tiffLittle(8, 4) + tiffLittle(quint32(entries.size()), 2);
    QByteArray tail;
    for (const Entry &e : entries) {
        const int size = e.type == shortType ? 2 : 4;
        QByteArray data;
        for (const quint32 v : e.values)
            data += tiffLittle(v, size);
        head += tiffLittle(e.tag, 2) + tiffLittle(e.type, 2) + tiffLittle(quint32(e.values.size()), 4);
        if (data.size() > 4) {
            head += tiffLittle(arrays + quint32(tail.size()), 4);
            tail += data;
        } else {
            head += data + QByteArray(4 - data.size(), '\0');
        }
    }
    return head + tiffLittle(0, 4) + tail + whole + last;
}

// A TIFF of pages pages, each a width x height RGB picture and a fourth sample (not alpha) in one tile of
// tileWidth x tileHeight, every page pointing at one deflate stream of grey
// (all bytes of its samples grey): a file of a few megabytes whose pages
// each decode to a whole tile.
inline QByteArray tiffPagesSharingTile(quint32 pages, quint32 width, quint32 height, quint32 tileWidth,
                                       quint32 tileHeight, int grey = 90)
{
    const QByteArray stream = deflatedGrey(quint64(tileWidth) * tileHeight * 4, grey, -1);
    const quint16 shortType = 3, longType = 4;
    // Header, the bits of the four samples, the stream, then the pages.
    const quint32 bitsAt = 8, streamAt = bitsAt + 8, firstPage = streamAt + quint32(stream.size()) + 1;
    QByteArray file = QByteArray("II*\0", 4) + tiffLittle(firstPage & ~1u, 4);
    for (int i = 0; i < 4; ++i)
        file += tiffLittle(8, 2);
    file += stream;
    file.resize(int(firstPage & ~1u));
    const struct
    {
        quint16 tag, type;
        quint32 count, value;
    } entries[] = {{256, longType, 1, width},     {257, longType, 1, height},
                   {258, shortType, 4, bitsAt},   {259, shortType, 1, 8},
                   {262, shortType, 1, 2},        {277, shortType, 1, 4},
                   {322, longType, 1, tileWidth}, {323, longType, 1, tileHeight},
                   {324, longType, 1, streamAt},  {325, longType, 1, quint32(stream.size())},
                   {338, shortType, 1, 0}};
    const quint32 pageSize = 2 + 12 * quint32(std::size(entries)) + 4;
    for (quint32 page = 0; page < pages; ++page) {
        const quint32 at = quint32(file.size());
        file += tiffLittle(quint32(std::size(entries)), 2);
        for (const auto &e : entries)
            file += tiffLittle(e.tag, 2) + tiffLittle(e.type, 2) + tiffLittle(e.count, 4) +
                    tiffLittle(e.value, 4);
        file += tiffLittle(page + 1 < pages ? at + pageSize : 0, 4);
    }
    return file;
}

} // namespace kvtest

#endif // TIFFBLOCKS_H
