// What a page file holds beside its pixels: read from the file, written
// again with the page. EXIF through exiv2, TIFF fields through libtiff.
#include "pagemetadata.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <tiffio.h>
#include <zlib.h>

// exiv2 0.27 still names std::auto_ptr in its interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include "tiffread.h"

namespace {

// exiv2's XMP parser is set up once, before any thread reads a file with
// XMP; its messages stay off stderr.
void setUpExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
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
                                    0x0214, 0x02bc, 0x83bb, 0x8649, 0x8769, 0x8773, 0x8825};
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

// The EXIF that stays true of the page written anew; null when none does.
std::shared_ptr<const Exiv2::ExifData> keptExif(const Exiv2::ExifData &source, bool upright)
{
    auto exif = std::make_shared<Exiv2::ExifData>();
    for (const Exiv2::Exifdatum &datum : source) {
        const std::string group = datum.groupName();
        if (group == "Image" ? describesPixels(datum.tag())
                             : (group != "Photo" && group != "GPSInfo" && group != "Iop"))
            continue;
        // Maker notes may hold a preview of the old picture; the pointer
        // to the interoperability directory is the new file's.
        if (group == "Photo" && (datum.tag() == 0x927c || datum.tag() == 0xa005))
            continue;
        exif->add(datum);
    }
    if (exif->empty())
        return nullptr;
    const auto orientation = exif->findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (upright && orientation != exif->end())
        *orientation = uint16_t(1);
    return exif;
}

// The resolution an EXIF gives, where it gives one.
void exifResolution(const Exiv2::ExifData &exif, PageMetadata &meta)
{
    const auto x = exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
    const auto y = exif.findKey(Exiv2::ExifKey("Exif.Image.YResolution"));
    if (x == exif.end() || y == exif.end() || x->count() == 0 || y->count() == 0)
        return;
    const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    const long u = unit == exif.end() || unit->count() == 0 ? 2 : unit->toLong();
    if (u != 2 && u != 3)
        return;
    const double factor = u == 3 ? 2.54 : 1.0;
    meta.xDpi = double(x->toFloat()) * factor;
    meta.yDpi = double(y->toFloat()) * factor;
    if (!std::isfinite(meta.xDpi) || !std::isfinite(meta.yDpi) || meta.xDpi <= 0 || meta.yDpi <= 0)
        meta.xDpi = meta.yDpi = 0;
}

void readJpeg(const QByteArray &head, PageMetadata &meta)
{
    // A JFIF header right after the start of image: unit (byte 13), X and
    // Y density (14 to 17), big-endian.
    if (head.size() < 18 || !head.startsWith("\xFF\xD8\xFF\xE0") || head.mid(6, 5) != QByteArray("JFIF\0", 5))
        return;
    const int unit = uchar(head.at(13));
    const int x = (uchar(head.at(14)) << 8) | uchar(head.at(15));
    const int y = (uchar(head.at(16)) << 8) | uchar(head.at(17));
    if ((unit == 1 || unit == 2) && x > 0 && y > 0) {
        meta.xDpi = unit == 2 ? x * 2.54 : x;
        meta.yDpi = unit == 2 ? y * 2.54 : y;
    }
}

void readPng(QFile &file, PageMetadata &meta)
{
    // The chunks before the picture data: the header and pHYs.
    qint64 at = 8;
    while (file.seek(at)) {
        const QByteArray head = file.read(8);
        if (head.size() < 8)
            return;
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        const QByteArray type = head.mid(4);
        if (type == "IDAT" || type == "IEND" || length > 0x7FFFFFFF)
            return;
        if (type == "IHDR" && length >= 13) {
            const QByteArray data = file.read(13);
            // 1-bit grey.
            meta.bilevel = data.size() == 13 && data.at(8) == 1 && data.at(9) == 0;
        } else if (type == "pHYs" && length == 9) {
            const QByteArray data = file.read(9);
            if (data.size() == 9 && data.at(8) == 1) {
                const quint32 x = qFromBigEndian<quint32>(data.constData());
                const quint32 y = qFromBigEndian<quint32>(data.constData() + 4);
                if (x > 0 && y > 0) {
                    meta.xDpi = dpiOfDotsPerMetre(x);
                    meta.yDpi = dpiOfDotsPerMetre(y);
                }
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

void readTiff(const QString &path, PageMetadata &meta)
{
    TIFF *tiff = tiffread::openQuietly(QFile::encodeName(path).constData());
    if (!tiff)
        return;
    uint16_t unit = RESUNIT_INCH, bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE;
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
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    meta.bilevel = bits == 1 && samples == 1 &&
                   (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
    uint32_t size = 0;
    void *profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &size, &profile) && profile && size > 0)
        meta.icc = QByteArray(static_cast<const char *>(profile), int(size));
    TIFFClose(tiff);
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
    const bool jpeg = head.startsWith("\xFF\xD8\xFF");
    const bool tiff = head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)) ||
                      head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4));
    const bool png = head.startsWith("\x89PNG\r\n\x1A\n");
    if (jpeg)
        readJpeg(head, meta);
    else if (png)
        readPng(file, meta);
    else if (head.startsWith("BM"))
        readBmp(head, meta);
    file.close();
    if (tiff)
        readTiff(path, meta);
    if (!jpeg && !tiff && !png)
        return meta;
    setUpExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        if (jpeg && !meta.hasResolution())
            exifResolution(image->exifData(), meta);
        // A photo shown upright from its side: its resolutions swapped.
        const auto orientation = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (jpeg && orientation != image->exifData().end() && orientation->count() > 0 &&
            orientation->toLong() >= 5 && orientation->toLong() <= 8)
            std::swap(meta.xDpi, meta.yDpi);
        // The program's readers turn a photo and a TIFF upright.
        meta.exif = keptExif(image->exifData(), jpeg || tiff);
        if (!tiff && image->iccProfileDefined()) {
            const Exiv2::DataBuf *profile = image->iccProfile();
            meta.icc = QByteArray(reinterpret_cast<const char *>(profile->pData_), int(profile->size_));
        }
    } catch (const std::exception &e) {
        qDebug() << "page metadata unreadable, not kept:" << path << e.what();
        meta.exif = nullptr;
    }
    return meta;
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

// The kept EXIF of a picture of size.
Exiv2::ExifData sizedExif(const Exiv2::ExifData &kept, const cv::Size &size)
{
    Exiv2::ExifData exif = kept;
    const auto x = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
    if (x != exif.end())
        *x = uint32_t(size.width);
    const auto y = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
    if (y != exif.end())
        *y = uint32_t(size.height);
    return exif;
}

} // namespace

std::vector<uchar> PageMetadata::exifBlob(const cv::Size &size) const
{
    if (!exif)
        return {};
    try {
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, sizedExif(*exif, size));
        return std::vector<uchar>(blob.begin(), blob.end());
    } catch (const std::exception &e) {
        qDebug() << "EXIF not kept, cannot be encoded:" << e.what();
        return {};
    }
}

bool PageMetadata::addExifToTiff(std::vector<uchar> &tiff, const cv::Size &size) const
{
    if (!exif)
        return true;
    setUpExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(tiff.data(), long(tiff.size()));
        image->readMetadata();
        // The file's own fields stay; the kept ones are added.
        Exiv2::ExifData merged = image->exifData();
        for (const Exiv2::Exifdatum &datum : sizedExif(*exif, size)) {
            const auto there = merged.findKey(Exiv2::ExifKey(datum.key()));
            if (there == merged.end())
                merged.add(datum);
            else
                there->setValue(&datum.value());
        }
        image->setExifData(merged);
        image->writeMetadata();
        Exiv2::BasicIo &io = image->io();
        if (io.open() != 0)
            return false;
        std::vector<uchar> written(size_t(io.size()));
        const long read = io.read(written.data(), long(written.size()));
        io.close();
        if (read != long(written.size()))
            return false;
        tiff.swap(written);
        return true;
    } catch (const std::exception &e) {
        qDebug() << "EXIF not kept in the TIFF:" << e.what();
        return false;
    }
}

#pragma GCC diagnostic pop

double dpiOfDotsPerMetre(double dotsPerMetre)
{
    // A whole number of dots per metre is off by at most 0.0127 dpi.
    const double dpi = dotsPerMetre * 0.0254;
    return std::fabs(dpi - std::round(dpi)) < 0.02 ? std::round(dpi) : dpi;
}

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
        putBig32(data, quint32(std::lround(xDpi / 0.0254)));
        putBig32(data, quint32(std::lround(yDpi / 0.0254)));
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
    qToLittleEndian<qint32>(qint32(std::lround(xDpi / 0.0254)), bmp.data() + 38);
    qToLittleEndian<qint32>(qint32(std::lround(yDpi / 0.0254)), bmp.data() + 42);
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
