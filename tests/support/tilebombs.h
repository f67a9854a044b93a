#ifndef TILEBOMBS_H
#define TILEBOMBS_H

// TIFFs of a few kilobytes whose header says 64 x 64 around one tile that a
// decoder allocates whole, hundreds of megabytes to a gigabyte: of 16-bit
// RGBA, of RGB, in a BigTIFF, coded as JPEG, and a planar tile of four
// 16-bit samples. The picture check refuses each as too large, at the
// size it names.

#include <QByteArray>
#include <QList>
#include <QSize>

#include <algorithm>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "tiffblocks.h"

namespace kvtest {

struct TileBomb
{
    const char *name;
    QByteArray bytes;
    QSize refused; // the size the check names
};

// A 64 x 64 grey picture of one side x side tile, in a classic TIFF or a
// BigTIFF, its data a deflate stream cut short or, coded as JPEG, a JPEG
// whose frame says side x side.
inline QByteArray oneTileTiff(quint32 side, bool big, bool jpeg)
{
    QByteArray data;
    if (jpeg) {
        std::vector<uchar> bytes;
        cv::imencode(".jpg", cv::Mat(16, 16, CV_8UC1, cv::Scalar(90)), bytes);
        data = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
        const int frame = data.indexOf(QByteArray("\xFF\xC0", 2));
        data[frame + 5] = char(side >> 8);
        data[frame + 6] = char(side & 0xFF);
        data[frame + 7] = char(side >> 8);
        data[frame + 8] = char(side & 0xFF);
    } else {
        data = deflatedGrey(quint64(side) * side, 90, 3000);
    }
    struct Entry
    {
        quint16 tag, type;
        quint64 value;
    };
    const quint16 shortType = 3, longType = 4, long8Type = 16;
    std::vector<Entry> entries = {{256, longType, 64},
                                  {257, longType, 64},
                                  {258, shortType, 8},
                                  {259, shortType, jpeg ? 7u : 8u},
                                  {262, shortType, 1},
                                  {277, shortType, 1},
                                  {322, longType, side},
                                  {323, longType, side},
                                  {324, big ? long8Type : longType, 0},
                                  {325, longType, quint64(data.size())}};
    const int header = big ? 16 : 8, entrySize = big ? 20 : 12, countSize = big ? 8 : 2,
              nextSize = big ? 8 : 4;
    const quint64 dataAt = quint64(header + countSize + entrySize * int(entries.size()) + nextSize);
    entries[8].value = dataAt;
    const auto little = [](quint64 value, int bytes) {
        return tiffLittle(quint32(value), std::min(bytes, 4)) +
               (bytes > 4 ? tiffLittle(quint32(value >> 32), bytes - 4) : QByteArray());
    };
    QByteArray b = big ? QByteArray("II+\0", 4) + little(8, 2) + little(0, 2) + little(16, 8)
                       : QByteArray("II*\0", 4) + little(8, 4);
    b += little(entries.size(), countSize);
    for (const Entry &e : entries) {
        const int valueSize = big ? 8 : 4;
        b += little(e.tag, 2) + little(e.type, 2) + little(1, big ? 8 : 4);
        const QByteArray value = little(e.value, e.type == shortType ? 2 : e.type == long8Type ? 8 : 4);
        b += value + QByteArray(valueSize - value.size(), '\0');
    }
    return b + QByteArray(nextSize, '\0') + data;
}

inline QList<TileBomb> tileBombs()
{
    return {
        {"rgba16.tif", tiffInBlocks(true, 64, 64, 10000, 10000, 3000, 90, 4, 16), QSize(10000, 10000)},
        {"rgb.tif", tiffInBlocks(true, 64, 64, 14000, 14000, 3000, 90, 3, 8), QSize(14000, 14000)},
        {"bigtiff.tif", oneTileTiff(16384, true, false), QSize(16384, 16384)},
        {"jpegtile.tif", oneTileTiff(16384, false, true), QSize(16384, 16384)},
        {"planar.tif", tiffInBlocks(true, 64, 64, 10000, 10000, 3000, 90, 4, 16, true), QSize(10000, 10000)},
    };
}

} // namespace kvtest

#endif // TILEBOMBS_H
