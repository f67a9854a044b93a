// What a page file holds beside its pixels: read from the file within the
// bounds of what can be kept, written again with the page. The JPEG's
// segments, the PNG's chunks and the EXIF's directories are walked here,
// each read bounded before it is read and the file read forward, never a
// byte at a time; the TIFF's own fields come from libtiff at the page's
// directory. The EXIF is written here too, as a TIFF structure of the
// fields as stored: libtiff takes rationals as floating point and a known
// tag only in the type it knows, and exiv2 leaves out fields of its own
// choosing from an EXIF larger than a JPEG's segment.
#include "pagemetadata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <tiffio.h>
#include <zlib.h>

#include "picturefault.h"
#include "tiffread.h"

namespace {

// A JPEG's APP1 holds "Exif\0\0" and at most this much.
constexpr qint64 kMaxExif = 65533 - 6;
// What an EXIF takes beside its fields' entries and values: the header,
// four directories' counts and links and the three pointers between them.
constexpr qint64 kExifFrame = 8 + 4 * 6 + 3 * 12;
// Of an EXIF, what the program keeps of its fields' entries and values:
// far more than a camera writes beside its maker notes and thumbnail, and
// little memory, whatever the file claims.
constexpr qint64 kExifKept = qint64(8) << 20;
// A JPEG holds a profile in at most 255 APP2 segments of 65519 bytes; the
// program keeps no more of a profile in any format.
constexpr int kMaxProfilePieces = 255;
constexpr qint64 kMaxProfile = qint64(kMaxProfilePieces) * (65533 - 14);

void omit(PageMetadata &meta, PageMetadata::Omission omission)
{
    if (std::find(meta.omitted.begin(), meta.omitted.end(), omission) == meta.omitted.end())
        meta.omitted.push_back(omission);
}

// What describes the stored pixels of IFD0, and the offsets of its
// sub-directories: the new file has its own.
bool describesPixels(uint16_t tag)
{
    static const uint16_t tags[] = {
        0x00fe, 0x00ff, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109, 0x010a, 0x0111,
        0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011a, 0x011b, 0x011c, 0x011d, 0x011e, 0x011f, 0x0120,
        0x0121, 0x0122, 0x0123, 0x0124, 0x0125, 0x0128, 0x0129, 0x012d, 0x013d, 0x013e, 0x013f, 0x0140,
        0x0141, 0x0142, 0x0143, 0x0144, 0x0145, 0x014a, 0x014c, 0x0152, 0x0153, 0x0154, 0x0155, 0x015b,
        0x0200, 0x0201, 0x0202, 0x0203, 0x0205, 0x0206, 0x0207, 0x0208, 0x0209, 0x0211, 0x0212, 0x0213,
        0x0214, 0x02bc, 0x83bb, 0x8649, 0x8769, 0x8773, 0x8825,
        // inks, and SGI's matte, data type and depths
        0x014d, 0x014e, 0x80e3, 0x80e4, 0x80e5, 0x80e6};
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

constexpr uint16_t kOrientation = 0x0112;
constexpr uint16_t kXmp = 0x02bc;
constexpr uint16_t kIptc = 0x83bb;
constexpr uint16_t kExifPointer = 0x8769;
constexpr uint16_t kGpsPointer = 0x8825;
constexpr uint16_t kInteropPointer = 0xa005;
constexpr uint16_t kMakerNote = 0x927c;
constexpr uint16_t kPixelXDimension = 0xa002;
constexpr uint16_t kPixelYDimension = 0xa003;

// Offsets into the old file, in any directory (strips, tiles, a thumbnail,
// sub-directories, private ones too): a number copied would point at
// nothing in the new one.
bool isOffset(uint16_t tag)
{
    static const uint16_t tags[] = {0x0111, 0x0117, 0x0144, 0x0145,       0x014a,      0x0190,         0x0201,
                                    0x0202, 0x8290, 0xfe00, kExifPointer, kGpsPointer, kInteropPointer};
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

// Bytes of one value of a TIFF type, and of the unit its byte order swaps;
// 0 for no type.
int typeSize(uint16_t type)
{
    static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};
    return type < std::size(sizes) ? sizes[type] : 0;
}

int swapUnit(uint16_t type)
{
    return type == 5 || type == 10 ? 4 : typeSize(type);
}

// The whole units of unit bytes of values from at to end turned between
// little- and big-endian.
void swapUnits(QByteArray &values, int unit, int at = 0, int end = std::numeric_limits<int>::max())
{
    end = std::min(end, int(values.size()));
    for (; unit > 1 && at + unit <= end; at += unit)
        std::reverse(values.begin() + at, values.begin() + at + unit);
}

constexpr uint16_t kOecf = 0x8828;
constexpr uint16_t kSpatialFrequencyResponse = 0xa20c;
constexpr uint16_t kCfaPattern = 0xa302;
constexpr uint16_t kDeviceSettingDescription = 0xa40b;

// A field's value turned between little- and big-endian (bigEndian: the
// order it is in): the units of its type, and the numbers inside the EXIF's
// fields of bytes that hold them. Each of those begins with two SHORTs (a
// table's columns and rows); a CFA pattern's bytes follow, a device's
// settings in UCS-2, or the columns' names (each ending in a zero) and the
// rationals of an OECF or a spatial frequency response.
void swapOrder(QByteArray &value, uint16_t tag, uint16_t type, bool bigEndian)
{
    swapUnits(value, swapUnit(type));
    const bool table = tag == kOecf || tag == kSpatialFrequencyResponse;
    if (type != TIFF_UNDEFINED || value.size() < 4 ||
        !(table || tag == kCfaPattern || tag == kDeviceSettingDescription))
        return;
    int columns = bigEndian ? qFromBigEndian<quint16>(value.constData())
                            : qFromLittleEndian<quint16>(value.constData());
    swapUnits(value, 2, 0, 4);
    if (tag == kDeviceSettingDescription) {
        swapUnits(value, 2, 4);
    } else if (table) {
        int at = 4;
        for (; columns > 0 && at > 0; --columns)
            at = value.indexOf('\0', at) + 1;
        if (at > 0)
            swapUnits(value, 4, at);
    }
}

// What a field costs an EXIF written as a classic TIFF structure: its entry,
// and its value where it does not fit in the entry, at an even offset.
qint64 fieldCost(qint64 valueSize)
{
    return 12 + (valueSize > 4 ? valueSize + (valueSize & 1) : 0);
}

// The directories of an EXIF (a TIFF structure: a file's, or the one of a
// JPEG segment or PNG chunk) read as exiftool reads them: a field whose
// value lies outside the structure, of no type or a pointer of no pointer's
// type is left out, a directory that cannot be read is lost with what only
// it points to, and the rest is kept. Every read is bounded: fields are
// kept while their bytes fit in what the program keeps, and the rest are
// left unread, so no count or offset the file claims costs more.
class ExifWalk
{
public:
    // The bytes of the structure from offset on (fewer only where it cannot
    // be read); offset and size lie within its length.
    using Reader = std::function<QByteArray(quint64 offset, qint64 size)>;

    ExifWalk(Reader read, quint64 length, bool bigEndian, bool big)
        : m_read(std::move(read)), m_length(length), m_bigEndian(bigEndian), m_big(big)
    {}

    // The page's directory at offset and the directories the pointers of
    // those read lead to (EXIF, GPS and interoperability, wherever found,
    // as exiftool follows them), each read once.
    void walk(quint64 offset)
    {
        m_at[ExifEntry::Image] = offset;
        directory(ExifEntry::Image);
        for (bool more = true; more;) {
            more = false;
            for (const auto kind : {ExifEntry::Photo, ExifEntry::Gps, ExifEntry::Interop}) {
                if (m_at[kind] != 0 && !m_done[kind]) {
                    directory(kind);
                    more = true;
                }
            }
        }
    }

    std::vector<ExifEntry> kept;
    bool damaged = false;    // a field, pointer or directory that cannot be read
    bool beyondKept = false; // a field past what the program keeps
    bool wide = false;       // a field of 8-byte integers
    bool xmp = false;        // the page's XMP, and its IPTC, in its fields
    bool iptc = false;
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

    bool within(quint64 offset, quint64 size) const
    {
        return offset <= m_length && size <= m_length - offset;
    }

    // The value of a field of size bytes, little-endian; false where it
    // lies outside the structure.
    bool value(const char *field, uint16_t tag, uint16_t type, qint64 size, QByteArray *bytes)
    {
        const int inline_ = m_big ? 8 : 4;
        if (size <= inline_) {
            *bytes = QByteArray(field, int(size));
        } else {
            const quint64 at = number(field, inline_);
            if (!within(at, quint64(size)))
                return false;
            *bytes = m_read(at, size);
            if (bytes->size() != size)
                return false;
        }
        if (m_bigEndian)
            swapOrder(*bytes, tag, type, true);
        return true;
    }

    // A pointer to a directory of kind: followed where it is of a pointer's
    // type, once; never kept as a number.
    void pointer(ExifEntry::Directory kind, uint16_t type, quint64 count, const char *field)
    {
        const bool pointerType =
            type == TIFF_LONG || type == TIFF_IFD || (m_big && (type == TIFF_LONG8 || type == TIFF_IFD8));
        if (!pointerType || count != 1) {
            damaged = true;
            return;
        }
        const quint64 at = number(field, typeSize(type));
        if (at == 0 || at == m_at[kind])
            return;
        if (m_at[kind] != 0)
            damaged = true; // a second one, pointing elsewhere
        else
            m_at[kind] = at;
    }

    void directory(ExifEntry::Directory kind)
    {
        m_done[kind] = true;
        const quint64 offset = m_at[kind];
        if (offset == 0)
            return;
        // A directory read before: the pointers run in a loop.
        if (!m_visited.insert(offset).second) {
            damaged = true;
            return;
        }
        const int countSize = m_big ? 8 : 2;
        const int entrySize = m_big ? 20 : 12;
        if (!within(offset, quint64(countSize))) {
            damaged = true;
            return;
        }
        const QByteArray head = m_read(offset, countSize);
        if (head.size() != countSize) {
            damaged = true;
            return;
        }
        quint64 entries = number(head.constData(), countSize);
        if (entries > 0xFFFF) {
            damaged = true;
            return;
        }
        // The entries that lie within the structure; a table cut short is
        // damaged, its whole entries read.
        const quint64 whole = (m_length - offset - quint64(countSize)) / quint64(entrySize);
        if (entries > whole) {
            damaged = true;
            entries = whole;
        }
        const QByteArray table = m_read(offset + quint64(countSize), qint64(entries) * entrySize);
        if (table.size() != qint64(entries) * entrySize) {
            damaged = true;
            return;
        }
        double xRes = 0, yRes = 0;
        int unit = RESUNIT_INCH;
        std::set<uint16_t> tags;
        for (quint64 i = 0; i < entries; ++i) {
            const char *entry = table.constData() + i * quint64(entrySize);
            const auto tag = uint16_t(number(entry, 2));
            const auto type = uint16_t(number(entry + 2, 2));
            const quint64 count = number(entry + 4, m_big ? 8 : 4);
            const char *field = entry + (m_big ? 12 : 8);
            // The GPS directory holds no pointers (as exiftool reads it).
            if (kind != ExifEntry::Gps &&
                (tag == kExifPointer || tag == kGpsPointer || tag == kInteropPointer)) {
                pointer(tag == kExifPointer  ? ExifEntry::Photo
                        : tag == kGpsPointer ? ExifEntry::Gps
                                             : ExifEntry::Interop,
                        type, count, field);
                continue;
            }
            if (kind == ExifEntry::Image && (tag == 0x011a || tag == 0x011b) && type == TIFF_RATIONAL &&
                count == 1) {
                QByteArray bytes;
                if (!value(field, tag, type, 8, &bytes)) {
                    damaged = true;
                    continue;
                }
                const quint32 d = qFromLittleEndian<quint32>(bytes.constData() + 4);
                (tag == 0x011a ? xRes : yRes) =
                    d == 0 ? 0 : double(qFromLittleEndian<quint32>(bytes.constData())) / d;
                continue;
            }
            if (kind == ExifEntry::Image && tag == 0x0128 && type == TIFF_SHORT && count == 1) {
                unit = int(number(field, 2));
                continue;
            }
            if (kind == ExifEntry::Image && count != 0 && (tag == kXmp || tag == kIptc))
                (tag == kXmp ? xmp : iptc) = true;
            // Maker notes hold offsets into the old file; offsets (of an
            // IFD's type too) mean nothing in the new one; a field of no
            // values holds nothing.
            if ((kind == ExifEntry::Image && describesPixels(tag)) || tag == kMakerNote || isOffset(tag) ||
                count == 0 || type == TIFF_IFD || (m_big && type == TIFF_IFD8))
                continue;
            // 8-byte integers are in no EXIF a JPEG, PNG or classic TIFF
            // holds.
            if (m_big && (type == TIFF_LONG8 || type == TIFF_SLONG8)) {
                wide = true;
                continue;
            }
            if (type == 0 || type > TIFF_DOUBLE || !tags.insert(tag).second) {
                damaged = true;
                continue;
            }
            const qint64 size = count > quint64(kExifKept) ? kExifKept + 1 : qint64(count) * typeSize(type);
            // The page's orientation, which every TIFF page the program
            // writes carries of its own (one SHORT), costs none of the room:
            // such a page written of fields that filled it reads back whole.
            // Of any other type or count it costs what its bytes do.
            const bool ownOrientation =
                kind == ExifEntry::Image && tag == kOrientation && type == TIFF_SHORT && count == 1;
            const qint64 cost = ownOrientation ? 0 : fieldCost(size);
            if (cost > m_room) {
                beyondKept = true;
                continue;
            }
            QByteArray bytes;
            if (!value(field, tag, type, size, &bytes)) {
                damaged = true;
                continue;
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
    quint64 m_length;
    bool m_bigEndian;
    bool m_big;
    qint64 m_room = kExifKept;
    // Where each kind of directory lies (0: none known), and which are read.
    std::array<quint64, 4> m_at{};
    std::array<bool, 4> m_done{};
    std::set<quint64> m_visited;
};

// The walk of a TIFF structure whose header is at the reader's offset 0 and
// which is length bytes long: damaged where the header cannot be read.
ExifWalk walkTiffStructure(const ExifWalk::Reader &read, quint64 length)
{
    const QByteArray header = length >= 8 ? read(0, 8) : QByteArray();
    const bool little = header.startsWith(QByteArray("II*\0", 4));
    const bool big = header.startsWith(QByteArray("MM\0*", 4));
    ExifWalk walk(read, length, big, false);
    if ((!little && !big) || header.size() != 8) {
        walk.damaged = true;
        return walk;
    }
    walk.walk(big ? qFromBigEndian<quint32>(header.constData() + 4)
                  : qFromLittleEndian<quint32>(header.constData() + 4));
    return walk;
}

// A TIFF structure in memory (a JPEG's APP1 after "Exif\0\0").
ExifWalk walkExifBlob(const QByteArray &blob)
{
    return walkTiffStructure(
        [&blob](quint64 offset, qint64 size) { return blob.mid(int(offset), int(size)); },
        quint64(blob.size()));
}

// The walked EXIF kept, and what it left out said.
void keepExif(ExifWalk &walk, PageMetadata &meta)
{
    if (walk.damaged)
        omit(meta, walk.kept.empty() ? PageMetadata::ExifUnreadable : PageMetadata::ExifPartUnreadable);
    if (walk.wide)
        omit(meta, PageMetadata::ExifWideIntegers);
    if (walk.beyondKept)
        omit(meta, walk.kept.empty() ? PageMetadata::ExifBeyondKept : PageMetadata::ExifPartBeyondKept);
    if (walk.xmp)
        omit(meta, PageMetadata::XmpLeftOut);
    if (walk.iptc)
        omit(meta, PageMetadata::IptcLeftOut);
    meta.exif = std::move(walk.kept);
}

// The page is written upright as the program reads it: so its EXIF says.
void setUpright(std::vector<ExifEntry> &exif)
{
    for (ExifEntry &entry : exif) {
        if (entry.directory == ExifEntry::Image && entry.tag == kOrientation) {
            entry.type = TIFF_SHORT;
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

// A file read forward in pieces: each byte is read from the disk once as
// the reads go forward, and the bytes passed over are not read at all (a
// seek and a read of a piece where a byte at a time would cost a piece).
class ForwardReader
{
public:
    explicit ForwardReader(QFile &file) : m_file(file), m_size(file.size()) {}

    // The byte at, or -1 past the end.
    int byte(qint64 at)
    {
        if (at < m_start || at >= m_start + m_bytes.size())
            fill(at, 1);
        return at - m_start < m_bytes.size() ? uchar(m_bytes.at(int(at - m_start))) : -1;
    }

    // size bytes from at on (at most a few pieces); fewer at the end.
    QByteArray bytes(qint64 at, qint64 size)
    {
        if (at < m_start || at + size > m_start + m_bytes.size())
            fill(at, size);
        return m_bytes.mid(int(at - m_start), int(size));
    }

    // The CRC-32 of length bytes from at on, read a piece at a time; false
    // where they are not all there.
    bool crc(qint64 at, qint64 length, quint32 *crc)
    {
        uLong sum = *crc;
        for (qint64 done = 0; done < length;) {
            const QByteArray piece = bytes(at + done, qMin(length - done, kPiece));
            if (piece.isEmpty())
                return false;
            sum = crc32(sum, reinterpret_cast<const Bytef *>(piece.constData()), uInt(piece.size()));
            done += piece.size();
        }
        *crc = quint32(sum);
        return true;
    }

private:
    static constexpr qint64 kPiece = 1 << 16;

    void fill(qint64 at, qint64 size)
    {
        m_start = at;
        const qint64 left = m_size - at;
        m_bytes = left > 0 && m_file.seek(at) ? m_file.read(qMin(qMax(size, kPiece), left)) : QByteArray();
    }

    QFile &m_file;
    const qint64 m_size;
    qint64 m_start = 0;
    QByteArray m_bytes;
};

// The segments before the picture data (*app1: whether there is an APP1
// segment): the JFIF density, the first EXIF and the profile's pieces, put
// together as libjpeg does (by their numbers, 1 to 255, each once); any
// segment is at most 64 KB.
void readJpeg(QFile &file, PageMetadata &meta, bool *app1)
{
    ForwardReader reader(file);
    QByteArray exif;
    bool jfif = false;
    std::map<int, QByteArray> pieces;
    int declared = -1;
    bool piecesFound = false;
    bool piecesDamaged = false;
    for (qint64 at = 2;;) {
        if (reader.byte(at) != 0xFF)
            break;
        const int code = reader.byte(at + 1);
        if (code == 0xFF) { // fill
            at += 1;
            continue;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
            at += 2;
            continue;
        }
        const int high = reader.byte(at + 2);
        const int low = reader.byte(at + 3);
        if (code < 0 || code == 0xDA || code == 0xD9 || low < 0)
            break;
        const int length = (high << 8) | low;
        if (length < 2)
            break;
        const int size = length - 2;
        const QByteArray head = reader.bytes(at + 4, qMin(size, 14));
        *app1 = *app1 || code == 0xE1;
        // A segment cut short by the file's end holds less than it says.
        if (code == 0xE0 && !jfif && head.size() == 14 && head.startsWith(QByteArray("JFIF\0", 5))) {
            jfif = true;
            const int unit = uchar(head.at(7));
            const int x = (uchar(head.at(8)) << 8) | uchar(head.at(9));
            const int y = (uchar(head.at(10)) << 8) | uchar(head.at(11));
            if ((unit == 1 || unit == 2) && x > 0 && y > 0) {
                meta.xDpi = unit == 2 ? x * 2.54 : x;
                meta.yDpi = unit == 2 ? y * 2.54 : y;
            }
        } else if (code == 0xE1 && exif.isEmpty() && head.startsWith(QByteArray("Exif\0\0", 6))) {
            exif = reader.bytes(at + 4 + 6, size - 6);
            if (exif.isEmpty())
                exif = QByteArray(1, '\0'); // damaged, but found
        } else if (code == 0xE2 && head.size() == 14 && head.startsWith(QByteArray("ICC_PROFILE\0", 12))) {
            // Numbers past 255 or twice are damage, as libjpeg reads them:
            // so any piece past the 255th.
            piecesFound = true;
            const int number = uchar(head.at(12));
            const int count = uchar(head.at(13));
            if (declared < 0)
                declared = count;
            if (count != declared || number == 0 || number > count || pieces.count(number)) {
                piecesDamaged = true;
                pieces.clear();
            } else if (!piecesDamaged) {
                pieces[number] = reader.bytes(at + 4 + 14, size - 14);
            }
        } else if (code == 0xE1 &&
                   reader.bytes(at + 4, qMin(size, 29)) == QByteArray("http://ns.adobe.com/xap/1.0/\0", 29)) {
            omit(meta, PageMetadata::XmpLeftOut);
        } else if (code == 0xED && head.startsWith(QByteArray("Photoshop 3.0\0", 14)) &&
                   reader.bytes(at + 4, size).contains(QByteArray("8BIM\x04\x04", 6))) {
            // IPTC among Photoshop's resources.
            omit(meta, PageMetadata::IptcLeftOut);
        }
        at += 2 + length;
    }
    if (piecesFound) {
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
        // The resolution of a page's directory read, whatever else is
        // damaged.
        if (!meta.hasResolution()) {
            meta.xDpi = walk.xDpi;
            meta.yDpi = walk.yDpi;
        }
        keepExif(walk, meta);
    }
}

// A PNG chunk's data, its checksum checked as libpng checks it: a chunk
// whose checksum is wrong is not read (empty, *bad).
QByteArray checkedChunk(ForwardReader &reader, qint64 at, const QByteArray &type, quint32 length, bool *bad)
{
    const QByteArray data = reader.bytes(at, qint64(length) + 4);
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

// A PNG's eXIf chunk of length bytes at data: its checksum checked as
// libpng checks it, its directories read from the file, whatever its size.
void readPngExif(QFile &file, ForwardReader &reader, qint64 data, quint32 length, PageMetadata &meta)
{
    quint32 sum = quint32(crc32(0, reinterpret_cast<const Bytef *>("eXIf"), 4));
    const bool whole = reader.crc(data, length, &sum);
    const QByteArray stored = reader.bytes(data + length, 4);
    if (!whole || stored.size() != 4 || qFromBigEndian<quint32>(stored.constData()) != sum) {
        omit(meta, PageMetadata::ExifUnreadable);
        return;
    }
    ExifWalk walk = walkTiffStructure(
        [&file, data](quint64 offset, qint64 size) {
            return file.seek(data + qint64(offset)) ? file.read(size) : QByteArray();
        },
        length);
    keepExif(walk, meta);
}

// The chunks of a PNG: the header, pHYs and the first iCCP before the
// picture data, the first eXIf wherever it is (libpng reads it after the
// picture data too) and whether its texts hold XMP or IPTC; a profile
// larger than what could be kept of it is not read.
void readPng(QFile &file, PageMetadata &meta)
{
    ForwardReader reader(file);
    bool profileSeen = false, exifSeen = false, pixels = false;
    for (qint64 at = 8;;) {
        const QByteArray head = reader.bytes(at, 8);
        if (head.size() < 8)
            return;
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        const QByteArray type = head.mid(4);
        if (type == "IEND" || length > 0x7FFFFFFF)
            return;
        const qint64 data = at + 8;
        bool bad = false;
        if (type == "iTXt" || type == "zTXt" || type == "tEXt") {
            // Where exiftool and ImageMagick write them.
            const QByteArray keyword = reader.bytes(data, qMin<qint64>(length, 22));
            if (keyword.startsWith(QByteArray("XML:com.adobe.xmp\0", 18)) ||
                keyword.startsWith(QByteArray("Raw profile type xmp\0", 21)))
                omit(meta, PageMetadata::XmpLeftOut);
            else if (keyword.startsWith(QByteArray("Raw profile type iptc\0", 22)))
                omit(meta, PageMetadata::IptcLeftOut);
        } else if (type == "IDAT") {
            pixels = true;
        } else if (pixels) {
            if (type == "eXIf" && !exifSeen) {
                exifSeen = true;
                readPngExif(file, reader, data, length, meta);
            }
        } else if (type == "IHDR" && length >= 13) {
            const QByteArray header = reader.bytes(data, 13);
            // 1-bit grey.
            meta.bilevel = header.size() == 13 && header.at(8) == 1 && header.at(9) == 0;
        } else if (type == "pHYs" && length == 9) {
            const QByteArray fields = checkedChunk(reader, data, type, length, &bad);
            if (!bad && fields.at(8) == 1) {
                const quint32 x = qFromBigEndian<quint32>(fields.constData());
                const quint32 y = qFromBigEndian<quint32>(fields.constData() + 4);
                if (x > 0 && y > 0) {
                    meta.xDpi = dpiOfDotsPerMetre(x);
                    meta.yDpi = dpiOfDotsPerMetre(y);
                }
            }
        } else if (type == "iCCP" && !profileSeen) {
            profileSeen = true;
            // A name of 1 to 79 bytes, its end, the method (0, deflate),
            // then the deflated profile.
            const QByteArray fields =
                length > kMaxProfile ? QByteArray() : checkedChunk(reader, data, type, length, &bad);
            const int name = fields.indexOf('\0');
            bool tooLarge = length > kMaxProfile;
            const QByteArray profile = name < 1 || name + 2 > fields.size() || fields.at(name + 1) != 0
                                           ? QByteArray()
                                           : inflated(fields.mid(name + 2), kMaxProfile, &tooLarge);
            if (tooLarge)
                omit(meta, PageMetadata::ProfileTooLarge);
            else if (profile.isEmpty())
                omit(meta, PageMetadata::ProfileUnreadable);
            else
                keepProfile(profile, meta);
        } else if (type == "eXIf" && !exifSeen) {
            exifSeen = true;
            readPngExif(file, reader, data, length, meta);
        }
        at = data + qint64(length) + 4;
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
// directory and the directories that one points to.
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
            return file.seek(qint64(offset)) ? file.read(length) : QByteArray();
        },
        quint64(file.size()), bigEndian, big);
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
    // Read in pieces of the reader's own size, each once.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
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
    case ExifPartUnreadable:
        return QCoreApplication::translate("PageMetadata", "part of its EXIF is left out: it is damaged");
    case ExifBeyondKept:
        return QCoreApplication::translate(
            "PageMetadata", "its EXIF is left out: it is larger than the 8 MB the program keeps");
    case ExifPartBeyondKept:
        return QCoreApplication::translate(
            "PageMetadata",
            "part of its EXIF is left out: all of it is larger than the 8 MB the program keeps");
    case ExifWideIntegers:
        return QCoreApplication::translate(
            "PageMetadata",
            "part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds");
    case ProfileTooLarge:
        return QCoreApplication::translate(
            "PageMetadata", "its colour profile is left out: it is larger than the 16 MB the program keeps");
    case ProfileUnreadable:
        return QCoreApplication::translate("PageMetadata",
                                           "its colour profile is left out: it cannot be read");
    case XmpLeftOut:
        return QCoreApplication::translate("PageMetadata",
                                           "its XMP is left out: the program does not keep XMP");
    case IptcLeftOut:
        return QCoreApplication::translate("PageMetadata",
                                           "its IPTC is left out: the program does not keep IPTC");
    }
    return QString();
}

void PageMetadata::turned(double angle)
{
    const double quarters = angle / 90;
    if (quarters == std::floor(quarters) && std::fmod(std::fabs(quarters), 2) == 1)
        std::swap(xDpi, yDpi);
    // The pixels are written as turned: an orientation kept with a page
    // shown as stored (a PNG's) would turn them further.
    setUpright(exif);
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

// One entry of a directory to write: a field's value (little-endian), or an
// entry of the file written kept as it is (its 4 bytes of value or offset,
// in the file's byte order).
struct Entry
{
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    QByteArray value;
    bool asStored = false;
    std::array<uchar, 4> stored{};
};

// Bytes of a classic TIFF structure, in its byte order.
class TiffBytes
{
public:
    TiffBytes(std::vector<uchar> &bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}

    void put16(quint32 value) { put(value, 2); }
    void put32(quint32 value) { put(value, 4); }
    void set32(size_t at, quint32 value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + size_t(i)] = uchar(value >> (8 * (m_bigEndian ? 3 - i : i)));
    }

    // The directory of entries (their tags unique) appended at an even
    // offset, its values after it; where it lies (its next directory
    // none). Tags in ascending order, as the format wants them.
    quint32 directory(std::vector<Entry> entries)
    {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
        if (m_bytes.size() & 1)
            m_bytes.push_back(0);
        const size_t at = m_bytes.size();
        size_t valueAt = at + 2 + 12 * entries.size() + 4;
        put16(quint32(entries.size()));
        for (const Entry &entry : entries) {
            put16(entry.tag);
            put16(entry.type);
            put32(entry.count);
            if (entry.asStored) {
                m_bytes.insert(m_bytes.end(), entry.stored.begin(), entry.stored.end());
            } else if (entry.value.size() <= 4) {
                const QByteArray value = ordered(entry);
                m_bytes.insert(m_bytes.end(), value.begin(), value.end());
                m_bytes.insert(m_bytes.end(), size_t(4 - value.size()), 0);
            } else {
                put32(quint32(valueAt));
                valueAt += size_t(entry.value.size() + (entry.value.size() & 1));
            }
        }
        put32(0);
        for (const Entry &entry : entries) {
            if (!entry.asStored && entry.value.size() > 4) {
                const QByteArray value = ordered(entry);
                m_bytes.insert(m_bytes.end(), value.begin(), value.end());
                if (value.size() & 1)
                    m_bytes.push_back(0);
            }
        }
        return quint32(at);
    }

    // The pointer entry of tag in the directory at set to value.
    void point(quint32 directory, uint16_t tag, quint32 value)
    {
        const quint32 entries = get(directory, 2);
        for (quint32 i = 0; i < entries; ++i) {
            const size_t entry = directory + 2 + 12 * i;
            if (get(entry, 2) == tag)
                set32(entry + 8, value);
        }
    }

private:
    void put(quint32 value, int size)
    {
        for (int i = 0; i < size; ++i)
            m_bytes.push_back(uchar(value >> (8 * (m_bigEndian ? size - 1 - i : i))));
    }
    quint32 get(size_t at, int size) const
    {
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value |= quint32(m_bytes[at + size_t(m_bigEndian ? size - 1 - i : i)]) << (8 * i);
        return value;
    }
    QByteArray ordered(const Entry &entry) const
    {
        QByteArray value = entry.value;
        if (m_bigEndian)
            swapOrder(value, entry.tag, entry.type, false);
        return value;
    }

    std::vector<uchar> &m_bytes;
    bool m_bigEndian;
};

// A pointer entry to be set once its directory is written.
Entry pointerEntry(uint16_t tag)
{
    return Entry{tag, TIFF_LONG, 1, QByteArray(4, '\0'), false, {}};
}

bool isPixelDimension(const ExifEntry &entry)
{
    return entry.directory == ExifEntry::Photo &&
           (entry.tag == kPixelXDimension || entry.tag == kPixelYDimension);
}

// The entries of a directory's fields (as the walk keeps them: whole values
// of their types), its pixel dimensions those of size.
std::vector<Entry> entriesOf(const std::vector<const ExifEntry *> &fields, ExifEntry::Directory directory,
                             const cv::Size &size)
{
    std::vector<Entry> entries;
    for (const ExifEntry *field : fields) {
        if (field->directory != directory || typeSize(field->type) == 0 ||
            qint64(field->value.size()) != qint64(field->count) * typeSize(field->type))
            continue;
        if (isPixelDimension(*field)) {
            QByteArray value(4, '\0');
            qToLittleEndian<quint32>(quint32(field->tag == kPixelXDimension ? size.width : size.height),
                                     value.data());
            entries.push_back(Entry{field->tag, TIFF_LONG, 1, value, false, {}});
        } else {
            entries.push_back(Entry{field->tag, field->type, field->count, field->value, false, {}});
        }
    }
    return entries;
}

} // namespace

std::vector<uchar> PageMetadata::exifBlob(const cv::Size &size, ExifHolder holder,
                                          std::vector<Omission> *left) const
{
    if (exif.empty())
        return {};
    // In a JPEG's segment, the fields that fit, in their order.
    std::vector<const ExifEntry *> fields;
    qint64 room = holder == JpegSegment ? kMaxExif - kExifFrame : std::numeric_limits<qint64>::max();
    for (const ExifEntry &entry : exif) {
        const qint64 cost = fieldCost(isPixelDimension(entry) ? 4 : entry.value.size());
        if (cost <= room) {
            room -= cost;
            fields.push_back(&entry);
        }
    }
    if (fields.size() != exif.size() && left)
        left->push_back(fields.empty() ? ExifTooLarge : ExifPartTooLarge);
    if (fields.empty())
        return {};
    // The page's directory first, where readers look for it; the EXIF
    // directory and the interoperability directory it points to, then GPS.
    std::vector<uchar> blob{'I', 'I', 42, 0, 8, 0, 0, 0};
    TiffBytes out(blob, false);
    std::vector<Entry> page = entriesOf(fields, ExifEntry::Image, size);
    std::vector<Entry> photo = entriesOf(fields, ExifEntry::Photo, size);
    const std::vector<Entry> gps = entriesOf(fields, ExifEntry::Gps, size);
    const std::vector<Entry> interop = entriesOf(fields, ExifEntry::Interop, size);
    if (!interop.empty())
        photo.push_back(pointerEntry(kInteropPointer));
    if (!photo.empty())
        page.push_back(pointerEntry(kExifPointer));
    if (!gps.empty())
        page.push_back(pointerEntry(kGpsPointer));
    const quint32 ifd0 = out.directory(page);
    if (!photo.empty()) {
        const quint32 at = out.directory(photo);
        out.point(ifd0, kExifPointer, at);
        if (!interop.empty())
            out.point(at, kInteropPointer, out.directory(interop));
    }
    if (!gps.empty())
        out.point(ifd0, kGpsPointer, out.directory(gps));
    return blob;
}

bool PageMetadata::addTiffExif(std::vector<uchar> &tiff, const cv::Size &size) const
{
    const auto image = [](const ExifEntry &entry) {
        return entry.directory == ExifEntry::Image &&
               entry.tag != kOrientation; // the page's orientation is its writer's
    };
    const bool anything = std::any_of(exif.begin(), exif.end(), [&](const ExifEntry &entry) {
        return image(entry) || entry.directory == ExifEntry::Photo || entry.directory == ExifEntry::Gps;
    });
    if (!anything)
        return true;
    // A classic TIFF: its page's directory and where it lies.
    if (tiff.size() < 8 || tiff.size() > 0xFFFFFFFFu)
        return false;
    const bool bigEndian = tiff[0] == 'M';
    const auto get = [&](size_t at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint32(tiff[at + size_t(bigEndian ? bytes - 1 - i : i)]) << (8 * i);
        return value;
    };
    if ((tiff[0] != 'I' && tiff[0] != 'M') || tiff[1] != tiff[0] || get(2, 2) != 42)
        return false;
    const quint32 first = get(4, 4);
    if (first < 8 || quint64(first) + 2 > tiff.size())
        return false;
    const quint32 count = get(first, 2);
    if (quint64(first) + 2 + 12 * quint64(count) + 4 > tiff.size())
        return false;
    const quint32 next = get(first + 2 + 12 * count, 4);
    // Its entries as libtiff wrote them, each value where it is.
    std::vector<Entry> page;
    std::set<uint16_t> written;
    for (quint32 i = 0; i < count; ++i) {
        const size_t at = first + 2 + 12 * size_t(i);
        Entry entry{uint16_t(get(at, 2)), uint16_t(get(at + 2, 2)), get(at + 4, 4), QByteArray(), true, {}};
        std::copy(tiff.begin() + long(at + 8), tiff.begin() + long(at + 12), entry.stored.begin());
        written.insert(entry.tag);
        page.push_back(entry);
    }
    const size_t before = tiff.size();
    TiffBytes out(tiff, bigEndian);
    std::vector<const ExifEntry *> fields;
    for (const ExifEntry &entry : exif) {
        if ((image(entry) && !written.count(entry.tag)) || entry.directory == ExifEntry::Photo ||
            entry.directory == ExifEntry::Gps)
            fields.push_back(&entry);
    }
    // The EXIF and GPS directories first, as libtiff writes them: before
    // the page's directory that points to them.
    for (const auto &[directory, tag] :
         {std::pair{ExifEntry::Photo, kExifPointer}, std::pair{ExifEntry::Gps, kGpsPointer}}) {
        const std::vector<Entry> entries = entriesOf(fields, directory, size);
        if (entries.empty())
            continue;
        Entry pointer = pointerEntry(tag);
        qToLittleEndian<quint32>(out.directory(entries), pointer.value.data());
        page.push_back(pointer);
    }
    const std::vector<Entry> own = entriesOf(fields, ExifEntry::Image, size);
    page.insert(page.end(), own.begin(), own.end());
    // The page's directory anew at the end, pointing where the old one
    // pointed; the old one's few bytes stay unused.
    const quint32 directory = out.directory(page);
    if (tiff.size() > 0xFFFFFFFFu) {
        tiff.resize(before);
        return false;
    }
    out.set32(directory + 2 + 12 * page.size(), next);
    out.set32(4, directory);
    return true;
}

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
