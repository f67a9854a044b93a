#ifndef JPEGCODINGS_H
#define JPEGCODINGS_H

// JPEGs as cameras and other programs leave them, made from a JPEG that
// libjpeg wrote (jpegOf): stray bytes between its scan data and a marker,
// damaged scan data, a frame claiming a size its data cannot hold, and
// frames of codings the program does not read.

#include <QByteArray>

namespace kvtest {

// The markers that may follow a scan's data.
const QByteArray kRestartMarkers("\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7", 8);
const QByteArray kScanMarker("\xDA", 1);
const QByteArray kEndMarker("\xD9", 1);

// jpeg with stray before each marker of markers (their second bytes) that
// comes after the start of its first scan, where the scan data ends and
// libjpeg passes over what is not a marker: before a restart marker, the
// next scan, the end.
inline QByteArray withStrayBytes(QByteArray jpeg, const QByteArray &markers, const QByteArray &stray)
{
    const int scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    for (int at = jpeg.size() - 2; at > scan; --at) {
        if (uchar(jpeg.at(at)) == 0xFF && markers.contains(jpeg.at(at + 1)))
            jpeg.insert(at, stray);
    }
    return jpeg;
}

// The position of restart marker n (from 0) of jpeg's scan data; -1 none.
inline int restartMarker(const QByteArray &jpeg, int n)
{
    int at = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    for (int found = -1; at >= 0 && at + 1 < jpeg.size(); ++at) {
        if (uchar(jpeg.at(at)) == 0xFF && kRestartMarkers.contains(jpeg.at(at + 1)) && ++found == n)
            return at;
    }
    return -1;
}

// jpeg (with restart markers) with the interval before restart marker n
// damaged: cut short by half its bytes, or a run of ones no Huffman code
// has written over its middle.
inline QByteArray withDamagedInterval(QByteArray jpeg, int n, bool cut)
{
    const int end = restartMarker(jpeg, n), start = n > 0 ? restartMarker(jpeg, n - 1) + 2 : -1;
    if (start < 0 || end - start < 16)
        return QByteArray();
    const int middle = (start + end) / 2;
    if (cut)
        return jpeg.remove(middle, (end - start) / 2);
    return jpeg.replace(middle, 6, QByteArray("\xFF\x00\xFF\x00\xFF\x00", 6));
}

// Where jpeg's frame header (its first SOFn marker) lies; -1 nowhere.
inline int frameAt(const QByteArray &jpeg)
{
    for (int at = 2; at + 9 < jpeg.size();) {
        const uchar marker = uchar(jpeg.at(at + 1));
        if ((marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return at;
        at += 2 + ((uchar(jpeg.at(at + 2)) << 8) | uchar(jpeg.at(at + 3)));
    }
    return -1;
}

// jpeg with a frame header of another kind: marker (0xC0 + n) and sample
// precision. libjpeg reads no further than the frame header of a coding
// it does not decode.
inline QByteArray withFrame(QByteArray jpeg, int marker, int precision)
{
    const int frame = frameAt(jpeg);
    if (frame < 0)
        return QByteArray();
    jpeg[frame + 1] = char(marker);
    jpeg[frame + 4] = char(precision);
    return jpeg;
}

// jpeg whose frame header claims width x height pixels: its data codes the
// blocks of a far smaller picture.
inline QByteArray withClaimedSize(QByteArray jpeg, int width, int height)
{
    const int frame = frameAt(jpeg);
    if (frame < 0)
        return QByteArray();
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

} // namespace kvtest

#endif // JPEGCODINGS_H
