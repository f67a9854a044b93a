// What a page file holds beside its pixels: read from the file within the
// bounds of what can be kept, written again with the page. The JPEG's
// segments, the PNG's chunks and the EXIF's directories are walked here,
// each read bounded before it is read; the TIFF's own fields come from
// libtiff at the page's directory; exiv2 encodes the EXIF a JPEG or PNG
// takes and libtiff writes the one of a TIFF page.
#include "pagemetadata.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <tiffio.h>
#include <zlib.h>

// exiv2 0.27 still names std::auto_ptr in its interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include "picturefault.h"
#include "tiffread.h"

namespace {

// A JPEG's APP1 holds "Exif\0\0" and at most this much.
constexpr int kMaxExif = 65533 - 6;
// Of that, what the kept fields may take: the header, four directories'
// counts and links and the three pointers between them are the rest.
constexpr qint64 kExifRoom = kMaxExif - 8 - 4 * 6 - 3 * 12;
// A JPEG holds a profile in at most 255 APP2 segments of 65519 bytes.
constexpr int kMaxProfilePieces = 255;
constexpr qint64 kMaxProfile = qint64(kMaxProfilePieces) * (65533 - 14);

void setUpExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

void omit(PageMetadata &meta, PageMetadata::Omission omission)
{
    if (std::find(meta.omitted.begin(), meta.omitted.end(), omission) == meta.omitted.end())
        meta.omitted.push_back(omission);
}

// What describes the stored pixels of IFD0, and the offsets of its
// sub-directories: the new file has its own.
bool describesPixels(uint16_t tag)
{
    static const uint16_t tags[] = {0x00fe, 0x00ff, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108,
                                    0x0109, 0x010a, 0x0111, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011a,
                                    0x011b, 0x011c, 0x011d, 0x011e, 0x011f, 0x0120, 0x0121, 0x0122, 0x0123,
                                    0x0124, 0x0125, 0x0128, 0x0129, 0x012d, 0x013d, 0x013e, 0x013f, 0x0140,
                                    0x0141, 0x0142, 0x0143, 0x0144, 0x0145, 0x014a, 0x014c, 0x0152, 0x0153,
                                    0x0154, 0x0155, 0x015b, 0x0200, 0x0201, 0x0202, 0x0211, 0x0212, 0x0213,
                                    0x0214, 0x02bc, 0x83bb, 0x8649, 0x8769, 0x8773, 0x8825,
                                    // inks, and SGI's matte, data type and depths
                                    0x014d, 0x014e, 0x80e3, 0x80e4, 0x80e5, 0x80e6};
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

constexpr uint16_t kOrientation = 0x0112;
constexpr uint16_t kExifPointer = 0x8769;
constexpr uint16_t kGpsPointer = 0x8825;
constexpr uint16_t kInteropPointer = 0xa005;
constexpr uint16_t kMakerNote = 0x927c;
constexpr uint16_t kPixelXDimension = 0xa002;
constexpr uint16_t kPixelYDimension = 0xa003;

// Bytes of one value of a TIFF type, and of the unit its byte order swaps;
// 0 for a type no EXIF holds.
int typeSize(uint16_t type)
{
    static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};
    return type < std::size(sizes) ? sizes[type] : 0;
}

int swapUnit(uint16_t type)
{
    return type == 5 || type == 10 ? 4 : typeSize(type);
}

// The directories of an EXIF (a TIFF structure: a file's, or the one of a
// JPEG segment or PNG chunk) read with every read bounded: fields are kept
// while their bytes fit in what a JPEG's segment holds, and the rest are
// left unread, so no count or offset the file claims costs more.
class ExifWalk
{
public:
    using Reader = std::function<QByteArray(quint64 offset, qint64 size)>;

    ExifWalk(Reader read, bool bigEndian, bool big)
        : m_read(std::move(read)), m_bigEndian(bigEndian), m_big(big)
    {}

    // The page's directory at offset and the directories it points to.
    void walk(quint64 offset)
    {
        std::map<uint16_t, quint64> pointers;
        directory(offset, ExifEntry::Image, &pointers);
        if (pointers.count(kExifPointer))
            directory(pointers[kExifPointer], ExifEntry::Photo, &pointers);
        if (pointers.count(kGpsPointer))
            directory(pointers[kGpsPointer], ExifEntry::Gps, nullptr);
        if (pointers.count(kInteropPointer))
            directory(pointers[kInteropPointer], ExifEntry::Interop, nullptr);
    }

    std::vector<ExifEntry> kept;
    bool damaged = false;
    bool dropped = false; // a field left out for its size
    // IFD0's resolution in dots per inch, 0 for none.
    double xDpi = 0, yDpi = 0;

private:
    quint64 number(const char *p, int size) const
    {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value |= quint64(uchar(p[m_bigEndian ? size - 1 - i : i])) << (8 * i);
        return value;
    }

    // The value of a field, where it fits in the room left; empty otherwise.
    QByteArray value(const char *field, uint16_t type, quint64 count)
    {
        const int unit = typeSize(type);
        const int inline_ = m_big ? 8 : 4;
        if (unit == 0 || count > quint64(kExifRoom))
            return QByteArray();
        const qint64 size = qint64(count) * unit;
        if (size <= inline_)
            return QByteArray(field, int(size));
        const QByteArray bytes = m_read(number(field, inline_), size);
        if (bytes.size() != size)
            damaged = true;
        return bytes.size() == size ? bytes : QByteArray();
    }

    static double rational(const QByteArray &bytes, bool bigEndian)
    {
        if (bytes.size() != 8)
            return 0;
        const auto half = [&](int at) {
            return bigEndian ? qFromBigEndian<quint32>(bytes.constData() + at)
                             : qFromLittleEndian<quint32>(bytes.constData() + at);
        };
        return half(4) == 0 ? 0 : double(half(0)) / half(4);
    }

    void directory(quint64 offset, ExifEntry::Directory kind, std::map<uint16_t, quint64> *pointers)
    {
        if (offset == 0)
            return;
        const int countSize = m_big ? 8 : 2;
        const int entrySize = m_big ? 20 : 12;
        const QByteArray head = m_read(offset, countSize);
        if (head.size() != countSize) {
            damaged = true;
            return;
        }
        const quint64 entries = number(head.constData(), countSize);
        if (entries > 0xFFFF) {
            damaged = true;
            return;
        }
        const QByteArray table = m_read(offset + countSize, qint64(entries) * entrySize);
        if (table.size() != qint64(entries) * entrySize) {
            damaged = true;
            return;
        }
        double xRes = 0, yRes = 0;
        int unit = RESUNIT_INCH;
        for (quint64 i = 0; i < entries; ++i) {
            const char *entry = table.constData() + i * entrySize;
            const auto tag = uint16_t(number(entry, 2));
            const auto type = uint16_t(number(entry + 2, 2));
            const quint64 count = number(entry + 4, m_big ? 8 : 4);
            const char *field = entry + (m_big ? 12 : 8);
            const bool pointer = (kind == ExifEntry::Image && (tag == kExifPointer || tag == kGpsPointer)) ||
                                 (kind == ExifEntry::Photo && tag == kInteropPointer);
            if (pointer) {
                if (pointers && count == 1 && typeSize(type) >= 4 && !pointers->count(tag))
                    (*pointers)[tag] = number(field, typeSize(type));
                continue;
            }
            if (kind == ExifEntry::Image && (tag == 0x011a || tag == 0x011b) && type == 5 && count == 1) {
                (tag == 0x011a ? xRes : yRes) = rational(value(field, type, count), m_bigEndian);
                continue;
            }
            if (kind == ExifEntry::Image && tag == 0x0128 && type == 3 && count == 1) {
                unit = int(number(field, 2));
                continue;
            }
            const bool keep = kind == ExifEntry::Image   ? !describesPixels(tag)
                              : kind == ExifEntry::Photo ? tag != kMakerNote
                                                         : true;
            // 8-byte integers (BigTIFF's) are in no EXIF a JPEG, PNG or
            // TIFF page takes.
            if (!keep || type == 0 || type > 12 || type == 13 || count == 0)
                continue;
            const qint64 size = count > quint64(kExifRoom) ? kExifRoom + 1 : qint64(count) * typeSize(type);
            const qint64 cost = 12 + (size > 4 ? size + (size & 1) : 0);
            if (cost > m_room) {
                dropped = true;
                continue;
            }
            QByteArray bytes = value(field, type, count);
            if (bytes.isEmpty())
                continue;
            if (m_bigEndian) {
                const int swap = swapUnit(type);
                for (int at = 0; swap > 1 && at + swap <= bytes.size(); at += swap)
                    std::reverse(bytes.begin() + at, bytes.begin() + at + swap);
            }
            m_room -= cost;
            kept.push_back(ExifEntry{kind, tag, type, uint32_t(count), bytes});
        }
        if (kind == ExifEntry::Image && xRes > 0 && yRes > 0 &&
            (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER)) {
            const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
            xDpi = xRes * factor;
            yDpi = yRes * factor;
        }
    }

    Reader m_read;
    bool m_bigEndian;
    bool m_big;
    qint64 m_room = kExifRoom;
};

// A TIFF structure in memory (a JPEG's APP1 after "Exif\0\0", a PNG's eXIf).
ExifWalk walkExifBlob(const QByteArray &blob)
{
    const bool little = blob.startsWith(QByteArray("II*\0", 4));
    const bool big = blob.startsWith(QByteArray("MM\0*", 4));
    ExifWalk walk(
        [&blob](quint64 offset, qint64 size) {
            return offset > quint64(blob.size()) ? QByteArray() : blob.mid(int(offset), int(size));
        },
        big, false);
    if ((!little && !big) || blob.size() < 8) {
        walk.damaged = true;
        return walk;
    }
    walk.walk(big ? qFromBigEndian<quint32>(blob.constData() + 4)
                  : qFromLittleEndian<quint32>(blob.constData() + 4));
    return walk;
}

// The walked EXIF kept, or what kept it out said.
void keepExif(ExifWalk &walk, PageMetadata &meta)
{
    if (walk.damaged) {
        omit(meta, PageMetadata::ExifUnreadable);
        return;
    }
    if (walk.dropped)
        omit(meta, walk.kept.empty() ? PageMetadata::ExifTooLarge : PageMetadata::ExifPartTooLarge);
    meta.exif = std::move(walk.kept);
}

// The page is written upright as the program reads it: so its EXIF says.
void setUpright(std::vector<ExifEntry> &exif)
{
    for (ExifEntry &entry : exif) {
        if (entry.directory == ExifEntry::Image && entry.tag == kOrientation) {
            entry.type = 3;
            entry.count = 1;
            entry.value = QByteArray("\x01\x00", 2);
        }
    }
}

// A profile that reads as one: its header whole, its size no more than the
// bytes there are (padding after it is kept as stored, as libjpeg does).
void keepProfile(const QByteArray &profile, PageMetadata &meta)
{
    if (profile.isEmpty())
        return;
    if (profile.size() > kMaxProfile) {
        omit(meta, PageMetadata::ProfileTooLarge);
        return;
    }
    if (profile.size() < 128 || profile.mid(36, 4) != "acsp" ||
        qFromBigEndian<quint32>(profile.constData()) > quint32(profile.size())) {
        omit(meta, PageMetadata::ProfileUnreadable);
        return;
    }
    meta.icc = profile;
}

// The segments before the picture data (*app1: whether there is an APP1
// segment): the JFIF density, the first EXIF and the profile's pieces, put together as libjpeg does (by their
// numbers, at most 255 of them); any segment is at most 64 KB, and no more of a piece or an EXIF is read than
// a JPEG holds.
void readJpeg(QFile &file, PageMetadata &meta, bool *app1)
{
    QByteArray exif;
    bool jfif = false;
    std::map<int, QByteArray> pieces;
    int declared = -1;
    int pieceCount = 0;
    bool piecesDamaged = false;
    qint64 at = 2;
    while (file.seek(at)) {
        const QByteArray marker = file.read(4);
        if (marker.size() < 2 || uchar(marker.at(0)) != 0xFF)
            break;
        const uchar code = uchar(marker.at(1));
        if (code == 0xFF) { // fill
            at += 1;
            continue;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
            at += 2;
            continue;
        }
        if (code == 0xDA || code == 0xD9 || marker.size() < 4)
            break;
        const int length = (uchar(marker.at(2)) << 8) | uchar(marker.at(3));
        if (length < 2)
            break;
        const int size = length - 2;
        const QByteArray head = file.read(qMin(size, 14));
        *app1 = *app1 || code == 0xE1;
        if (code == 0xE0 && !jfif && size >= 14 && head.startsWith(QByteArray("JFIF\0", 5))) {
            jfif = true;
            const int unit = uchar(head.at(7));
            const int x = (uchar(head.at(8)) << 8) | uchar(head.at(9));
            const int y = (uchar(head.at(10)) << 8) | uchar(head.at(11));
            if ((unit == 1 || unit == 2) && x > 0 && y > 0) {
                meta.xDpi = unit == 2 ? x * 2.54 : x;
                meta.yDpi = unit == 2 ? y * 2.54 : y;
            }
        } else if (code == 0xE1 && exif.isEmpty() && head.startsWith(QByteArray("Exif\0\0", 6))) {
            file.seek(at + 4 + 6);
            exif = file.read(size - 6);
            if (exif.isEmpty())
                exif = QByteArray(1, '\0'); // damaged, but found
        } else if (code == 0xE2 && size >= 14 && head.startsWith(QByteArray("ICC_PROFILE\0", 12))) {
            if (++pieceCount <= kMaxProfilePieces) {
                const int number = uchar(head.at(12));
                const int count = uchar(head.at(13));
                if (declared < 0)
                    declared = count;
                if (count != declared || number == 0 || number > count || pieces.count(number)) {
                    piecesDamaged = true;
                } else {
                    file.seek(at + 4 + 14);
                    pieces[number] = file.read(size - 14);
                }
            }
        }
        at += 2 + length;
    }
    if (pieceCount > kMaxProfilePieces) {
        omit(meta, PageMetadata::ProfileTooLarge);
    } else if (pieceCount > 0) {
        if (piecesDamaged || int(pieces.size()) != declared) {
            omit(meta, PageMetadata::ProfileUnreadable);
        } else {
            QByteArray profile;
            for (const auto &piece : pieces)
                profile += piece.second;
            keepProfile(profile, meta);
        }
    }
    if (!exif.isEmpty()) {
        ExifWalk walk = walkExifBlob(exif);
        if (!meta.hasResolution() && !walk.damaged) {
            meta.xDpi = walk.xDpi;
            meta.yDpi = walk.yDpi;
        }
        keepExif(walk, meta);
    }
}

// A PNG chunk's data and checksum, checked as libpng checks them: a chunk
// whose checksum is wrong is not read (empty).
QByteArray checkedChunk(QFile &file, const QByteArray &type, quint32 length, bool *bad)
{
    const QByteArray data = file.read(qint64(length) + 4);
    *bad = data.size() != qint64(length) + 4 ||
           qFromBigEndian<quint32>(data.constData() + length) !=
               quint32(crc32(crc32(0, reinterpret_cast<const Bytef *>(type.constData()), 4),
                             reinterpret_cast<const Bytef *>(data.constData()), length));
    return *bad ? QByteArray() : data.left(int(length));
}

// A zlib stream inflated to at most limit bytes; *tooLarge where it holds
// more, empty where it does not inflate.
QByteArray inflated(const QByteArray &packed, qint64 limit, bool *tooLarge)
{
    *tooLarge = false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    QByteArray out;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer.constData(), buffer.size() - int(stream.avail_out));
        if (out.size() > limit) {
            *tooLarge = true;
            break;
        }
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// The chunks before the picture data: the header, pHYs, the first iCCP and
// the first eXIf; a chunk larger than what could be kept of it is not read.
void readPng(QFile &file, PageMetadata &meta)
{
    qint64 at = 8;
    bool profileSeen = false, exifSeen = false;
    while (file.seek(at)) {
        const QByteArray head = file.read(8);
        if (head.size() < 8)
            return;
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        const QByteArray type = head.mid(4);
        if (type == "IDAT" || type == "IEND" || length > 0x7FFFFFFF)
            return;
        bool bad = false;
        if (type == "IHDR" && length >= 13) {
            const QByteArray data = file.read(13);
            // 1-bit grey.
            meta.bilevel = data.size() == 13 && data.at(8) == 1 && data.at(9) == 0;
        } else if (type == "pHYs" && length == 9) {
            const QByteArray data = checkedChunk(file, type, length, &bad);
            if (!bad && data.at(8) == 1) {
                const quint32 x = qFromBigEndian<quint32>(data.constData());
                const quint32 y = qFromBigEndian<quint32>(data.constData() + 4);
                if (x > 0 && y > 0) {
                    meta.xDpi = dpiOfDotsPerMetre(x);
                    meta.yDpi = dpiOfDotsPerMetre(y);
                }
            }
        } else if (type == "iCCP" && !profileSeen) {
            profileSeen = true;
            // A name of 1 to 79 bytes, its end, the method (0, deflate),
            // then the deflated profile.
            const QByteArray data =
                length > kMaxProfile ? QByteArray() : checkedChunk(file, type, length, &bad);
            const int name = data.indexOf('\0');
            bool tooLarge = length > kMaxProfile;
            const QByteArray profile = name < 1 || name + 2 > data.size() || data.at(name + 1) != 0
                                           ? QByteArray()
                                           : inflated(data.mid(name + 2), kMaxProfile, &tooLarge);
            if (tooLarge)
                omit(meta, PageMetadata::ProfileTooLarge);
            else if (profile.isEmpty())
                omit(meta, PageMetadata::ProfileUnreadable);
            else
                keepProfile(profile, meta);
        } else if (type == "eXIf" && !exifSeen) {
            exifSeen = true;
            if (length > quint32(kMaxExif)) {
                omit(meta, PageMetadata::ExifTooLarge);
            } else {
                const QByteArray data = checkedChunk(file, type, length, &bad);
                ExifWalk walk = walkExifBlob(data);
                walk.damaged = walk.damaged || bad;
                keepExif(walk, meta);
            }
        }
        at += 12 + qint64(length);
    }
}

void readBmp(const QByteArray &head, PageMetadata &meta)
{
    // An info header of 40 bytes or more: pixels per metre at 38 and 42.
    if (head.size() < 46 || qFromLittleEndian<quint32>(head.constData() + 14) < 40)
        return;
    const qint32 x = qFromLittleEndian<qint32>(head.constData() + 38);
    const qint32 y = qFromLittleEndian<qint32>(head.constData() + 42);
    if (x > 0 && y > 0) {
        meta.xDpi = dpiOfDotsPerMetre(x);
        meta.yDpi = dpiOfDotsPerMetre(y);
    }
}

// The resolution of tiff's current page, as it is shown.
void readTiffResolution(TIFF *tiff, PageMetadata &meta)
{
    uint16_t unit = RESUNIT_INCH;
    float x = 0, y = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit != RESUNIT_NONE && TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) &&
        TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) && std::isfinite(x) && std::isfinite(y) && x > 0 &&
        y > 0) {
        const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        meta.xDpi = x * factor;
        meta.yDpi = y * factor;
    }
    // Shown upright, a page stored on its side has its resolutions swapped.
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    if (orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT)
        std::swap(meta.xDpi, meta.yDpi);
}

// The fields of the page the job writes, not of a preview before it: its
// resolution, depth and profile from libtiff, its EXIF from its own
// directory and the EXIF and GPS directories that one points to.
void readTiff(QFile &file, const QString &path, PageMetadata &meta)
{
    TIFF *tiff = tiffread::openAtFirstPage(QFile::encodeName(path).constData());
    if (!tiff)
        return;
    readTiffResolution(tiff, meta);
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    meta.bilevel = bits == 1 && samples == 1 &&
                   (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
    uint32_t size = 0;
    void *profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &size, &profile) && profile && size > 0) {
        if (size > kMaxProfile)
            omit(meta, PageMetadata::ProfileTooLarge);
        else
            keepProfile(QByteArray(static_cast<const char *>(profile), int(size)), meta);
    }
    const quint64 directory = TIFFCurrentDirOffset(tiff);
    const bool big = TIFFIsBigTIFF(tiff);
    const bool bigEndian = TIFFIsBigEndian(tiff);
    TIFFClose(tiff);
    ExifWalk walk(
        [&file](quint64 offset, qint64 length) {
            return offset > quint64(std::numeric_limits<qint64>::max()) || !file.seek(qint64(offset))
                       ? QByteArray()
                       : file.read(length);
        },
        bigEndian, big);
    walk.walk(directory);
    keepExif(walk, meta);
}

void putBig32(std::vector<uchar> &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uchar(value >> shift));
}

void appendChunk(std::vector<uchar> &out, const char *type, const std::vector<uchar> &data)
{
    putBig32(out, quint32(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, quint32(crc32(0, out.data() + start, uInt(out.size() - start))));
}

} // namespace

PageMetadata PageMetadata::of(const QString &path)
{
    PageMetadata meta;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return meta;
    const QByteArray head = file.read(64);
    if (head.startsWith("\xFF\xD8\xFF")) {
        bool app1 = false;
        readJpeg(file, meta, &app1);
        // Shown upright as the program reads it (which only an APP1 segment
        // can turn), and written so.
        if (app1 && meta.xDpi != meta.yDpi && (photoTurn(path) & QImageIOHandler::TransformationRotate90))
            std::swap(meta.xDpi, meta.yDpi);
        setUpright(meta.exif);
    } else if (head.startsWith("\x89PNG\r\n\x1A\n")) {
        readPng(file, meta);
    } else if (head.startsWith("BM")) {
        readBmp(head, meta);
    } else if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)) ||
               head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4))) {
        readTiff(file, path, meta);
        setUpright(meta.exif);
    }
    return meta;
}

PageMetadata PageMetadata::ofResolution(TIFF *tiff)
{
    PageMetadata meta;
    readTiffResolution(tiff, meta);
    return meta;
}

PageMetadata PageMetadata::ofResolution(const QString &path)
{
    const PageMetadata all = of(path);
    PageMetadata meta;
    meta.xDpi = all.xDpi;
    meta.yDpi = all.yDpi;
    return meta;
}

QString PageMetadata::omissionText(Omission omission)
{
    switch (omission) {
    case ExifTooLarge:
        return QCoreApplication::translate("PageMetadata",
                                           "its EXIF is left out: it is larger than a JPEG segment can hold");
    case ExifPartTooLarge:
        return QCoreApplication::translate(
            "PageMetadata", "part of its EXIF is left out: all of it is larger than a JPEG segment can hold");
    case ExifUnreadable:
        return QCoreApplication::translate("PageMetadata", "its EXIF is left out: it cannot be read");
    case ProfileTooLarge:
        return QCoreApplication::translate(
            "PageMetadata", "its colour profile is left out: it is larger than a JPEG can hold");
    case ProfileUnreadable:
        return QCoreApplication::translate("PageMetadata",
                                           "its colour profile is left out: it cannot be read");
    }
    return QString();
}

void PageMetadata::turned(double angle)
{
    const double quarters = angle / 90;
    if (quarters == std::floor(quarters) && std::fmod(std::fabs(quarters), 2) == 1)
        std::swap(xDpi, yDpi);
}

QByteArray PageMetadata::iccFor(int channels) const
{
    // The data colour space, bytes 16 to 19 of the profile's header.
    if (icc.size() < 128)
        return QByteArray();
    const QByteArray space = icc.mid(16, 4);
    const bool fits = channels == 1 ? space == "GRAY" : (channels == 3 || channels == 4) && space == "RGB ";
    return fits ? icc : QByteArray();
}

namespace {

const char *groupOf(ExifEntry::Directory directory)
{
    switch (directory) {
    case ExifEntry::Image:
        return "Image";
    case ExifEntry::Photo:
        return "Photo";
    case ExifEntry::Gps:
        return "GPSInfo";
    case ExifEntry::Interop:
        return "Iop";
    }
    return "Image";
}

bool isPixelDimension(const ExifEntry &entry)
{
    return entry.directory == ExifEntry::Photo &&
           (entry.tag == kPixelXDimension || entry.tag == kPixelYDimension);
}

// The numbers of an entry's value, rationals as their quotient.
std::vector<double> numbersOf(const ExifEntry &entry)
{
    std::vector<double> numbers;
    const char *p = entry.value.constData();
    const int unit = typeSize(entry.type);
    for (int at = 0; unit > 0 && at + unit <= entry.value.size(); at += unit) {
        switch (entry.type) {
        case 1:
        case 7:
            numbers.push_back(uchar(p[at]));
            break;
        case 6:
            numbers.push_back(qint8(p[at]));
            break;
        case 3:
            numbers.push_back(qFromLittleEndian<quint16>(p + at));
            break;
        case 8:
            numbers.push_back(qFromLittleEndian<qint16>(p + at));
            break;
        case 4:
            numbers.push_back(qFromLittleEndian<quint32>(p + at));
            break;
        case 9:
            numbers.push_back(qFromLittleEndian<qint32>(p + at));
            break;
        case 5: {
            const quint32 d = qFromLittleEndian<quint32>(p + at + 4);
            numbers.push_back(d == 0 ? 0.0 : double(qFromLittleEndian<quint32>(p + at)) / d);
            break;
        }
        case 10: {
            const qint32 d = qFromLittleEndian<qint32>(p + at + 4);
            numbers.push_back(d == 0 ? 0.0 : double(qFromLittleEndian<qint32>(p + at)) / d);
            break;
        }
        case 11:
            numbers.push_back(qFromLittleEndian<float>(p + at));
            break;
        case 12:
            numbers.push_back(qFromLittleEndian<double>(p + at));
            break;
        default:
            break;
        }
    }
    return numbers;
}

// One kept field set on libtiff's current directory in the form libtiff
// takes it for that tag (a field it does not know is added as one of the
// type stored). False where the value does not fit the tag.
bool setTiffField(TIFF *tiff, const ExifEntry &entry, const std::vector<double> &numbers)
{
    const TIFFField *field = TIFFFindField(tiff, entry.tag, TIFF_ANY);
    if (!field) {
        static char name[] = "kept";
        TIFFFieldInfo info{
            entry.tag, TIFF_VARIABLE2, TIFF_VARIABLE2, TIFFDataType(entry.type), FIELD_CUSTOM, 1, 1, name};
        if (TIFFMergeFieldInfo(tiff, &info, 1) != 0 || !(field = TIFFFindField(tiff, entry.tag, TIFF_ANY)))
            return false;
    }
    const TIFFDataType type = TIFFFieldDataType(field);
    const bool text = type == TIFF_ASCII;
    if (text != (entry.type == 2))
        return false;
    const bool passCount = TIFFFieldPassCount(field);
    const int wanted = TIFFFieldWriteCount(field);
    const bool bytes = type == TIFF_BYTE || type == TIFF_UNDEFINED || type == TIFF_SBYTE;
    if (text) {
        const QByteArray string =
            entry.value.left(entry.value.indexOf('\0') < 0 ? entry.value.size() : entry.value.indexOf('\0'));
        return passCount ? TIFFSetField(tiff, entry.tag, uint32_t(string.size() + 1), string.constData())
                         : TIFFSetField(tiff, entry.tag, string.constData());
    }
    const size_t count = bytes && (entry.type == 1 || entry.type == 7 || entry.type == 6)
                             ? size_t(entry.value.size())
                             : numbers.size();
    if (count == 0 || (!passCount && wanted > 0 && size_t(wanted) != count))
        return false;
    const int storage = TIFFFieldSetGetSize(field);
    const bool floating =
        type == TIFF_RATIONAL || type == TIFF_SRATIONAL || type == TIFF_FLOAT || type == TIFF_DOUBLE;
    const bool signedType = type == TIFF_SSHORT || type == TIFF_SLONG || type == TIFF_SBYTE;
    std::vector<unsigned char> array(count * size_t(std::max(storage, 1)));
    for (size_t i = 0; i < count; ++i) {
        const double n =
            bytes && i < size_t(entry.value.size()) && (entry.type == 1 || entry.type == 7 || entry.type == 6)
                ? double(uchar(entry.value.at(int(i))))
                : numbers[i];
        unsigned char *to = array.data() + i * size_t(storage);
        if (floating && storage == 4) {
            const float f = float(n);
            std::memcpy(to, &f, 4);
        } else if (floating && storage == 8) {
            std::memcpy(to, &n, 8);
        } else if (storage == 1) {
            *to = uchar(signedType ? uchar(qint8(n)) : uchar(n));
        } else if (storage == 2) {
            const uint16_t v = signedType ? uint16_t(int16_t(n)) : uint16_t(n);
            std::memcpy(to, &v, 2);
        } else if (storage == 4) {
            const uint32_t v = signedType ? uint32_t(int32_t(n)) : uint32_t(n);
            std::memcpy(to, &v, 4);
        } else if (storage == 8) {
            const uint64_t v = uint64_t(n);
            std::memcpy(to, &v, 8);
        } else {
            return false;
        }
    }
    if (passCount) {
        return TIFFFieldSetGetCountSize(field) == 2
                   ? TIFFSetField(tiff, entry.tag, int(count), array.data())
                   : TIFFSetField(tiff, entry.tag, uint32_t(count), array.data());
    }
    if (count > 1 || wanted != 1)
        return TIFFSetField(tiff, entry.tag, array.data());
    // One value, passed as varargs promote it.
    if (floating) {
        double v = 0;
        if (storage == 4) {
            float f = 0;
            std::memcpy(&f, array.data(), 4);
            v = f;
        } else {
            std::memcpy(&v, array.data(), 8);
        }
        return TIFFSetField(tiff, entry.tag, v);
    }
    if (storage == 8) {
        uint64_t v = 0;
        std::memcpy(&v, array.data(), 8);
        return TIFFSetField(tiff, entry.tag, v);
    }
    if (storage == 4) {
        uint32_t v = 0;
        std::memcpy(&v, array.data(), 4);
        return TIFFSetField(tiff, entry.tag, v);
    }
    if (storage == 2) {
        uint16_t v = 0;
        std::memcpy(&v, array.data(), 2);
        return TIFFSetField(tiff, entry.tag, int(v));
    }
    return TIFFSetField(tiff, entry.tag, int(array[0]));
}

// The numbers of an entry, its pixel dimensions those of size.
std::vector<double> sizedNumbers(const ExifEntry &entry, const cv::Size &size)
{
    if (isPixelDimension(entry))
        return {double(entry.tag == kPixelXDimension ? size.width : size.height)};
    return numbersOf(entry);
}

} // namespace

std::vector<uchar> PageMetadata::exifBlob(const cv::Size &size, bool *tooLarge) const
{
    if (tooLarge)
        *tooLarge = false;
    if (exif.empty())
        return {};
    setUpExiv2();
    try {
        Exiv2::ExifData data;
        for (const ExifEntry &entry : exif) {
            const Exiv2::ExifKey key(entry.tag, groupOf(entry.directory));
            if (isPixelDimension(entry)) {
                data[key.key()] = uint32_t(entry.tag == kPixelXDimension ? size.width : size.height);
                continue;
            }
            Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::TypeId(entry.type));
            value->read(reinterpret_cast<const Exiv2::byte *>(entry.value.constData()),
                        long(entry.value.size()), Exiv2::littleEndian);
            data.add(key, value.get());
        }
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
        if (blob.size() > size_t(kMaxExif)) {
            qDebug() << "EXIF not kept, too large for a JPEG segment:" << blob.size();
            if (tooLarge)
                *tooLarge = true;
            return {};
        }
        return std::vector<uchar>(blob.begin(), blob.end());
    } catch (const std::exception &e) {
        qDebug() << "EXIF not kept, cannot be encoded:" << e.what();
        return {};
    }
}

bool PageMetadata::writeTiffExif(TIFF *tiff, const cv::Size &size) const
{
    const auto written = [&](ExifEntry::Directory directory) {
        bool any = false;
        for (const ExifEntry &entry : exif) {
            if (entry.directory == directory && !setTiffField(tiff, entry, sizedNumbers(entry, size)))
                qDebug() << "EXIF field not kept in the TIFF:" << groupOf(directory) << entry.tag;
            any = any || entry.directory == directory;
        }
        return any;
    };
    const auto has = [&](ExifEntry::Directory directory) {
        return std::any_of(exif.begin(), exif.end(),
                           [directory](const ExifEntry &entry) { return entry.directory == directory; });
    };
    // The EXIF and GPS directories first, then the page's own: its fields
    // point to them. The interoperability directory belongs to a JPEG's
    // rules and is not written into a TIFF.
    uint64_t exifOffset = 0, gpsOffset = 0;
    bool ok = true;
    if (has(ExifEntry::Photo)) {
        TIFFFreeDirectory(tiff);
        ok = TIFFCreateEXIFDirectory(tiff) == 0 && written(ExifEntry::Photo) &&
             TIFFWriteCustomDirectory(tiff, &exifOffset);
    }
    if (ok && has(ExifEntry::Gps)) {
        TIFFFreeDirectory(tiff);
        ok = TIFFCreateGPSDirectory(tiff) == 0 && written(ExifEntry::Gps) &&
             TIFFWriteCustomDirectory(tiff, &gpsOffset);
    }
    if (!ok)
        return false;
    if (exifOffset != 0 || gpsOffset != 0) {
        // libtiff's new directories do not let go of the last one's fields.
        TIFFFreeDirectory(tiff);
        TIFFCreateDirectory(tiff);
    }
    for (const ExifEntry &entry : exif) {
        // The page's orientation is its writer's.
        if (entry.directory == ExifEntry::Image && entry.tag != kOrientation &&
            !setTiffField(tiff, entry, numbersOf(entry)))
            qDebug() << "EXIF field not kept in the TIFF: Image" << entry.tag;
    }
    return (exifOffset == 0 || TIFFSetField(tiff, TIFFTAG_EXIFIFD, exifOffset)) &&
           (gpsOffset == 0 || TIFFSetField(tiff, TIFFTAG_GPSIFD, gpsOffset));
}

#pragma GCC diagnostic pop

int jfifDensity(double dpi)
{
    return std::isfinite(dpi) ? int(std::lround(std::clamp(dpi, 1.0, 65535.0))) : 1;
}

double dpiOfDotsPerMetre(double dotsPerMetre)
{
    // A whole number of dots per metre is off by at most 0.0127 dpi.
    const double dpi = dotsPerMetre * 0.0254;
    return std::fabs(dpi - std::round(dpi)) < 0.02 ? std::round(dpi) : dpi;
}

namespace {

// Dots per metre of a resolution, as a field of at most limit holds it:
// never 0.
quint32 dotsPerMetre(double dpi, quint32 limit)
{
    return std::isfinite(dpi) ? quint32(std::llround(std::clamp(dpi / 0.0254, 1.0, double(limit)))) : 1;
}

} // namespace

bool addPngChunks(std::vector<uchar> &png, double xDpi, double yDpi, const QByteArray &icc,
                  const std::vector<uchar> &exif)
{
    // The signature, then the 13 bytes of the header chunk.
    static const uchar start[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    constexpr size_t afterHeader = 8 + 12 + 13;
    if (png.size() < afterHeader || !std::equal(std::begin(start), std::end(start), png.begin()))
        return false;
    std::vector<uchar> chunks;
    if (xDpi > 0 && yDpi > 0) {
        std::vector<uchar> data;
        putBig32(data, dotsPerMetre(xDpi, 0x7FFFFFFF));
        putBig32(data, dotsPerMetre(yDpi, 0x7FFFFFFF));
        data.push_back(1); // per metre
        appendChunk(chunks, "pHYs", data);
    }
    if (!icc.isEmpty()) {
        // A name, its end, deflate; then the deflated profile.
        static const char name[] = "ICC Profile";
        std::vector<uchar> data(name, name + sizeof name);
        data.push_back(0);
        uLongf packed = compressBound(uLong(icc.size()));
        const size_t at = data.size();
        data.resize(at + packed);
        if (compress2(data.data() + at, &packed, reinterpret_cast<const Bytef *>(icc.constData()),
                      uLong(icc.size()), Z_DEFAULT_COMPRESSION) == Z_OK) {
            data.resize(at + packed);
            appendChunk(chunks, "iCCP", data);
        }
    }
    if (!exif.empty())
        appendChunk(chunks, "eXIf", exif);
    png.insert(png.begin() + afterHeader, chunks.begin(), chunks.end());
    return true;
}

bool setBmpResolution(std::vector<uchar> &bmp, double xDpi, double yDpi)
{
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || qFromLittleEndian<quint32>(bmp.data() + 14) < 40)
        return false;
    qToLittleEndian<qint32>(qint32(dotsPerMetre(xDpi, 0x7FFFFFFF)), bmp.data() + 38);
    qToLittleEndian<qint32>(qint32(dotsPerMetre(yDpi, 0x7FFFFFFF)), bmp.data() + 42);
    return true;
}

cv::Mat blackAndWhiteMat(const cv::Mat &image)
{
    if (image.empty() || image.depth() != CV_8U || (image.channels() != 1 && image.channels() != 3))
        return cv::Mat();
    cv::Mat grey = image;
    if (image.channels() == 3) {
        cv::Mat planes[3];
        cv::split(image, planes);
        if (cv::norm(planes[0], planes[1], cv::NORM_INF) != 0 ||
            cv::norm(planes[1], planes[2], cv::NORM_INF) != 0)
            return cv::Mat();
        grey = planes[0];
    }
    const cv::Mat between = (grey != 0) & (grey != 255);
    return cv::countNonZero(between) == 0 ? grey : cv::Mat();
}
