#ifndef TIFFCHAINS_H
#define TIFFCHAINS_H

// TIFFs of a page structure, written with libtiff on the test's side: pages
// at full resolution among reduced-resolution copies (previews, the levels
// of a pyramid), transparency masks and SubIFDs, their chain of directories
// whole, broken off (a next-directory offset past the file's end, the
// directories after it left in the file) or looping back to its start.
//
// A structure is written as tokens apart by blanks, in the chain's order:
//   P  a page: page n (from 1) is grey 30 n, 60 + 4 n by 40 pixels, at 300 dpi
//   D  a page as P whose data does not decode (its strip no deflate stream)
//   So, Sb, To, Tb  a page as P, uncompressed in strips of 10 rows (S) or
//      tiles of 16 x 16 (T), whose table of offsets (o) or byte counts (b)
//      lies past the file's end: readers that take the table whole refuse
//      the page; one that loads it as it is used reads zeros from it
//   r  a reduced-resolution copy (NewSubfileType bit 0): 8 x 6, grey 250, at 72 dpi
//   m  a transparency mask (bit 2) of the page's size, every pixel set
//   s  a SubIFD of the directory before: 8 x 6, grey 250
//   |  the chain breaks off after the directory before
//   @  the chain goes back from the directory before to the first

#include <QFile>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace kvtest {

// A page whose strip or tile table lies past the file's end (So, Sb, To, Tb).
inline bool tableGone(const QString &token)
{
    return token.size() == 2 && QString("ST").contains(token.at(0)) && QString("ob").contains(token.at(1));
}

inline int chainPageGrey(int number)
{
    return 30 * number;
}

inline QSize chainPageSize(int number)
{
    return QSize(60 + 4 * number, 40);
}

// What every reader of the program is to take for the structure's pages:
// the pages reached before a break or a loop (every directory reached where
// none is a page), their number among the pages written, and whether the
// chain was followed to its end.
struct TiffChainPages
{
    QList<int> numbers; // of P, from 1; 0 for a copy or mask taken for a page
    bool complete = true;
};

inline TiffChainPages tiffChainPages(const QString &structure)
{
    TiffChainPages pages;
    int every = 0;
    int number = 0;
    for (const QString &token : structure.split(' ', Qt::SkipEmptyParts)) {
        if (token == "|" || token == "@") {
            pages.complete = false;
            break;
        }
        if (token == "P" || token == "D" || tableGone(token))
            pages.numbers << ++number;
        if (token != "s")
            ++every;
    }
    if (pages.numbers.isEmpty())
        for (int i = 0; i < every; ++i)
            pages.numbers << 0;
    return pages;
}

namespace detail {

inline quint32 readU32(const QByteArray &file, qint64 at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | quint8(file.at(int(at + i)));
    return v;
}

inline void writeU32(QByteArray &file, qint64 at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        file[int(at + i)] = char(v >> (8 * i) & 0xFF);
}

// Where each directory of the main chain of a little-endian classic TIFF
// lies, in the chain's order.
inline std::vector<qint64> directoriesAt(const QByteArray &file)
{
    std::vector<qint64> at;
    quint32 directory = readU32(file, 4);
    while (directory != 0 && directory + 2 <= quint32(file.size()) && at.size() < 10000) {
        at.push_back(directory);
        const quint32 entries = quint8(file.at(int(directory))) | quint8(file.at(int(directory + 1))) << 8;
        directory = readU32(file, qint64(directory) + 2 + 12 * qint64(entries));
    }
    return at;
}

// Where the next-directory offset of each directory of the main chain
// lies, in the chain's order.
inline std::vector<qint64> nextOffsetsAt(const QByteArray &file)
{
    std::vector<qint64> at;
    for (const qint64 directory : directoriesAt(file)) {
        const int entries = quint8(file.at(int(directory))) | quint8(file.at(int(directory + 1))) << 8;
        at.push_back(directory + 2 + 12 * qint64(entries));
    }
    return at;
}

// Points the table of tag in the directory at `directory` at offset;
// false without such a tag.
inline bool pointTable(QByteArray &file, qint64 directory, quint16 tag, quint32 offset)
{
    const int entries = quint8(file.at(int(directory))) | quint8(file.at(int(directory + 1))) << 8;
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12 * i;
        if ((quint8(file.at(int(entry))) | quint8(file.at(int(entry + 1))) << 8) == tag) {
            writeU32(file, entry + 8, offset);
            return true;
        }
    }
    return false;
}

// A page of one grey level, uncompressed in strips of 10 rows or tiles of
// 16 x 16.
inline bool writeBlocks(TIFF *tiff, QSize size, int grey, bool tiles)
{
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(size.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(size.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    if (tiles) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
        std::vector<unsigned char> tile(size_t(TIFFTileSize(tiff)), quint8(grey));
        for (quint32 t = 0; t < TIFFNumberOfTiles(tiff); ++t)
            if (TIFFWriteEncodedTile(tiff, t, tile.data(), tmsize_t(tile.size())) < 0)
                return false;
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 10);
        std::vector<unsigned char> row(size_t(size.width()), quint8(grey));
        for (int y = 0; y < size.height(); ++y)
            if (TIFFWriteScanline(tiff, row.data(), quint32(y), 0) < 0)
                return false;
    }
    return TIFFWriteDirectory(tiff) != 0;
}

// A directory of one grey level, or of picture (grey) where it is given.
inline bool writeGrey(TIFF *tiff, quint32 kind, QSize size, int grey, bool mask, bool damaged = false,
                      const QImage &picture = QImage())
{
    if (!picture.isNull())
        size = picture.size();
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, kind);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(size.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(size.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, mask ? 1 : 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, mask ? PHOTOMETRIC_MASK : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, quint32(size.height()));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, kind == FILETYPE_PAGE ? 300.0f : 72.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, kind == FILETYPE_PAGE ? 300.0f : 72.0f);
    if (damaged) {
        std::vector<unsigned char> noise(64, 0xA5);
        return TIFFWriteRawStrip(tiff, 0, noise.data(), tmsize_t(noise.size())) >= 0 &&
               TIFFWriteDirectory(tiff);
    }
    std::vector<unsigned char> row(size_t(TIFFScanlineSize(tiff)), mask ? 0xFF : quint8(grey));
    const QImage grey8 = picture.isNull() ? picture : picture.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        if (!grey8.isNull())
            std::memcpy(row.data(), grey8.constScanLine(y), row.size());
        if (TIFFWriteScanline(tiff, row.data(), quint32(y), 0) < 0)
            return false;
    }
    return TIFFWriteDirectory(tiff) != 0;
}

} // namespace detail

// Writes the structure at path, page n (P or D) as pictures[n - 1] where
// that is given; false when it cannot be written.
inline bool writeTiffChain(const QString &path, const QString &structure, const QList<QImage> &pictures = {})
{
    const QStringList tokens = structure.split(' ', Qt::SkipEmptyParts);
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    bool written = true;
    int number = 0;
    QSize lastPage = chainPageSize(1);
    // Main-chain directory index after which the chain breaks or loops.
    std::vector<std::pair<int, bool>> cuts;
    // Main-chain directory index and tag of each table moved past the end.
    std::vector<std::pair<int, quint16>> gone;
    int directories = 0;
    for (int i = 0; i < tokens.size() && written; ++i) {
        const QString &token = tokens.at(i);
        if (token == "|" || token == "@") {
            cuts.push_back({directories - 1, token == "@"});
            continue;
        }
        if (token == "s")
            continue; // written with the directory before
        // SubIFDs that follow: libtiff writes the next directories as them.
        int subs = 0;
        while (i + 1 + subs < tokens.size() && tokens.at(i + 1 + subs) == "s")
            ++subs;
        if (subs > 0) {
            std::vector<toff_t> offsets(size_t(subs), 0);
            TIFFSetField(tiff, TIFFTAG_SUBIFD, quint16(subs), offsets.data());
        }
        if (token == "P" || token == "D") {
            const QImage picture = pictures.value(number++);
            lastPage = picture.isNull() ? chainPageSize(number) : picture.size();
            written = detail::writeGrey(tiff, FILETYPE_PAGE, lastPage, chainPageGrey(number), false,
                                        token == "D", picture);
        } else if (tableGone(token)) {
            lastPage = chainPageSize(++number);
            const bool tiles = token.at(0) == 'T';
            written = detail::writeBlocks(tiff, lastPage, chainPageGrey(number), tiles);
            gone.push_back(
                {directories,
                 quint16(tiles ? (token.at(1) == 'o' ? TIFFTAG_TILEOFFSETS : TIFFTAG_TILEBYTECOUNTS)
                               : (token.at(1) == 'o' ? TIFFTAG_STRIPOFFSETS : TIFFTAG_STRIPBYTECOUNTS))});
        } else if (token == "r") {
            written = detail::writeGrey(tiff, FILETYPE_REDUCEDIMAGE, QSize(8, 6), 250, false);
        } else if (token == "m") {
            written = detail::writeGrey(tiff, FILETYPE_MASK, lastPage, 0, true);
        } else {
            written = false;
        }
        for (int s = 0; s < subs && written; ++s)
            written = detail::writeGrey(tiff, FILETYPE_REDUCEDIMAGE, QSize(8, 6), 250, false);
        ++directories;
    }
    TIFFClose(tiff);
    if (!written)
        return false;
    if (cuts.empty() && gone.empty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const std::vector<qint64> next = detail::nextOffsetsAt(bytes);
    const std::vector<qint64> at = detail::directoriesAt(bytes);
    for (const auto &table : gone) {
        if (size_t(table.first) >= at.size() ||
            !detail::pointTable(bytes, at[size_t(table.first)], table.second, quint32(bytes.size()) + 4096))
            return false;
    }
    const quint32 first = detail::readU32(bytes, 4);
    const quint32 pastEnd = quint32(bytes.size()) + 4096;
    for (const auto &cut : cuts) {
        if (cut.first < 0 || size_t(cut.first) >= next.size())
            return false;
        detail::writeU32(bytes, next[size_t(cut.first)], cut.second ? first : pastEnd);
    }
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// Two pages (as P: 64 x 40, grey 30 and 68 x 40, grey 60) with previews
// between them whose strip tables of strips entries all share one place in
// the file: a file of a few megabytes whose every preview makes a reader
// that loads the tables read them anew. Little-endian classic TIFF, its
// pages uncompressed; page n is pictures[n - 1] (made grey) where that is
// given.
inline QByteArray pagesAroundLargeTables(int previews, quint32 strips, const QList<QImage> &pictures = {})
{
    QByteArray file("II*\0\0\0\0\0", 8);
    const auto u16 = [&](quint16 v) { file.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char(v >> (8 * i) & 0xFF));
    };
    const quint32 table = quint32(file.size());
    for (quint32 i = 0; i < strips; ++i)
        u32(8); // each strip a byte of the header
    std::vector<quint32> pixels;
    QSize sizes[2];
    for (int number = 1; number <= 2; ++number) {
        pixels.push_back(quint32(file.size()));
        const QImage picture = pictures.value(number - 1).convertToFormat(QImage::Format_Grayscale8);
        const QSize size = picture.isNull() ? chainPageSize(number) : picture.size();
        sizes[number - 1] = size;
        if (picture.isNull())
            file.append(QByteArray(size.width() * size.height(), char(chainPageGrey(number))));
        for (int y = 0; y < picture.height(); ++y)
            file.append(reinterpret_cast<const char *>(picture.constScanLine(y)), size.width());
    }
    std::vector<quint32> directories;
    std::vector<int> nextAt;
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(quint16(value));
            u16(0);
        } else {
            u32(value);
        }
    };
    for (int i = 0; i < previews + 2; ++i) {
        const bool page = i == 0 || i == previews + 1;
        const int number = i == 0 ? 1 : 2;
        const QSize size = page ? sizes[number - 1] : QSize(1, int(strips));
        directories.push_back(quint32(file.size()));
        u16(10);
        entry(254, 4, 1, page ? FILETYPE_PAGE : FILETYPE_REDUCEDIMAGE);
        entry(256, 3, 1, quint32(size.width()));
        entry(257, 4, 1, quint32(size.height()));
        entry(258, 3, 1, 8);
        entry(259, 3, 1, COMPRESSION_NONE);
        entry(262, 3, 1, PHOTOMETRIC_MINISBLACK);
        entry(273, 4, page ? 1 : strips, page ? pixels[size_t(number - 1)] : table);
        entry(277, 3, 1, 1);
        entry(278, 4, 1, page ? quint32(size.height()) : 1);
        entry(279, 4, page ? 1 : strips, page ? quint32(size.width() * size.height()) : table);
        nextAt.push_back(file.size());
        u32(0);
    }
    for (size_t i = 0; i + 1 < directories.size(); ++i)
        detail::writeU32(file, nextAt[i], directories[i + 1]);
    detail::writeU32(file, 4, directories.front());
    return file;
}

} // namespace kvtest

#endif // TIFFCHAINS_H
