// What a page job keeps of a page it writes anew, read back by readers of
// their own (exiftool, libpng, libtiff's tiffinfo, OpenCV's decoders): the
// EXIF, the resolution, the colour profile and one bit a pixel, each read
// on its own and within what can be kept; and a job that changes nothing
// leaves the file as it is.
#include <QtTest>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <QColorSpace>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "customui/document/batchpageresults.h"
#include "exifphoto.h"
#include "iimagetansformthread.h"
#include "jobsettings.h"
#include "logcollector.h"
#include "picturefault.h"
#include "pagemetadata.h"
#include "pipelinerig.h"
#include "processmemory.h"
#include "processreads.h"
#include "tiffchains.h"

namespace {

// Whether the system's seeks are counted, and how many were made since.
bool g_countingSeeks = false;
long long g_seeks = 0;

} // namespace

// The seeks of the program's reading of a file, counted; the libraries'
// calls reach these only when the program exports them.
#define KV_SYSTEM_CALL(name, type) reinterpret_cast<type>(dlsym(RTLD_NEXT, name))

extern "C" off64_t lseek64(int fd, off64_t offset, int whence) noexcept
{
    if (__atomic_load_n(&g_countingSeeks, __ATOMIC_RELAXED))
        __atomic_add_fetch(&g_seeks, 1, __ATOMIC_RELAXED);
    return KV_SYSTEM_CALL("lseek64", off64_t(*)(int, off64_t, int))(fd, offset, whence);
}

extern "C" off_t lseek(int fd, off_t offset, int whence) noexcept
{
    if (__atomic_load_n(&g_countingSeeks, __ATOMIC_RELAXED))
        __atomic_add_fetch(&g_seeks, 1, __ATOMIC_RELAXED);
    return KV_SYSTEM_CALL("lseek", off_t(*)(int, off_t, int))(fd, offset, whence);
}

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a tool ran to a good end; its stdout in output.
bool runs(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ran = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                     process.exitCode() == 0;
    if (!ran)
        qWarning() << program << arguments << process.readAllStandardError();
    if (output)
        *output = process.readAllStandardOutput();
    return ran;
}

// stdout of a reader; empty when it did not run to a good end.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QByteArray output;
    return runs(program, arguments, &output) ? output : QByteArray();
}

// Every tag exiftool reads, by group and name ("IFD0:Make"), numbers as numbers.
QJsonObject tagsOf(const QString &path)
{
    const QJsonDocument json =
        QJsonDocument::fromJson(run("exiftool", {"-j", "-n", "-G1", "-a", "--ThumbnailImage", path}));
    return json.array().first().toObject();
}

bool setTags(const QString &path, const QStringList &tags)
{
    return runs("exiftool", QStringList{"-q", "-overwrite_original"} + tags + QStringList{path});
}

QByteArray iccOf(const QString &path)
{
    return run("exiftool", {"-b", "-ICC_Profile", path});
}

// The resolution as the format's own fields give it, in dots per inch.
QSizeF resolutionOf(const QString &path, const QJsonObject &tags)
{
    const QString suffix = QFileInfo(path).suffix();
    const auto dpi = [&](const char *x, const char *y, double factor) {
        return QSizeF(tags.value(x).toDouble() * factor, tags.value(y).toDouble() * factor);
    };
    if (suffix == "jpg")
        return tags.value("JFIF:ResolutionUnit").toInt() == 1 ? dpi("JFIF:XResolution", "JFIF:YResolution", 1)
                                                              : QSizeF();
    if (suffix == "png")
        return tags.value("PNG-pHYs:PixelUnits").toInt() == 1
                   ? dpi("PNG-pHYs:PixelsPerUnitX", "PNG-pHYs:PixelsPerUnitY", 0.0254)
                   : QSizeF();
    if (suffix == "bmp")
        return dpi("File:PixelsPerMeterX", "File:PixelsPerMeterY", 0.0254);
    return tags.value("IFD0:ResolutionUnit").toInt() == 2 ? dpi("IFD0:XResolution", "IFD0:YResolution", 1)
                                                          : QSizeF();
}

bool near(const QSizeF &a, const QSizeF &b)
{
    return qAbs(a.width() - b.width()) < 0.05 && qAbs(a.height() - b.height()) < 0.05;
}

// A colour page with a value of its own at every pixel, in blocks of 16 (a
// JPEG's coding unit).
cv::Mat colourPage()
{
    cv::Mat page(80, 128, CV_8UC3);
    for (int y = 0; y < page.rows; ++y)
        for (int x = 0; x < page.cols; ++x)
            page.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(40 + 20 * (x / 16)), uchar(60 + 30 * (y / 16)), 170);
    return page;
}

// Black and white, as a fax holds a page of text.
cv::Mat faxPage()
{
    cv::Mat page(45, 61, CV_8UC1, cv::Scalar(255));
    for (int line = 0; line < 4; ++line)
        for (int x = 3; x + 4 < 58; x += 6)
            cv::rectangle(page, cv::Rect(x, 4 + 10 * line, 4 + (x + line) % 3, 6), cv::Scalar(0), cv::FILLED);
    page.at<uchar>(0, 0) = 0; // a corner shows a flip
    return page;
}

// A 1-bit TIFF in CCITT G4 at 600 dpi, as libtiff's own tools make it.
bool writeFaxTiff(const cv::Mat &page, const QString &path)
{
    QByteArray pbm = QString("P4\n%1 %2\n").arg(page.cols).arg(page.rows).toLatin1();
    for (int y = 0; y < page.rows; ++y) {
        QByteArray row((page.cols + 7) / 8, '\0');
        for (int x = 0; x < page.cols; ++x)
            if (page.at<uchar>(y, x) == 0)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        pbm += row;
    }
    QFile file(path + ".pbm");
    if (!file.open(QIODevice::WriteOnly) || file.write(pbm) != pbm.size())
        return false;
    file.close();
    return runs("ppm2tiff", {"-c", "g4", "-R", "600", path + ".pbm", path}) && QFile::remove(path + ".pbm");
}

// A page of a TIFF written by writeTiffPages: its resolution in unit (none:
// no resolution fields) and its orientation.
struct TiffPage
{
    float x = 0;
    float y = 0;
    uint16_t unit = RESUNIT_INCH;
    uint16_t orientation = ORIENTATION_TOPLEFT;
};

// A grey TIFF of one page for each of pages, as a scanner's batch writes them.
bool writeTiffPages(const QString &path, const QVector<TiffPage> &pages)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    bool written = true;
    std::vector<uchar> row(48, 128);
    for (const TiffPage &page : pages) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 48);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 32);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 32);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, page.orientation);
        if (page.x > 0) {
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, page.unit);
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, page.x);
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, page.y);
        }
        for (uint32_t y = 0; y < 32 && written; ++y)
            written = TIFFWriteScanline(tiff, row.data(), y) == 1;
        written = written && TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return written;
}

// Each page's resolution in dots per inch as libtiff reads it (empty for a
// page without one).
QList<QSizeF> tiffResolutions(const QString &path)
{
    QList<QSizeF> pages;
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return pages;
    do {
        uint16_t unit = RESUNIT_INCH;
        float x = 0, y = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
        const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        pages << (unit != RESUNIT_NONE && TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) &&
                          TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y)
                      ? QSizeF(x * factor, y * factor)
                      : QSizeF());
    } while (TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    return pages;
}

// The resolution, profile and EXIF of a PNG as libpng reads them: a chunk
// whose checksum is wrong is dropped, as libpng drops it.
struct PngFields
{
    bool read = false;
    QSizeF dpi;
    QByteArray icc;
    QByteArray exif;
};

PngFields libpngFields(const QString &path)
{
    PngFields fields;
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return fields;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return PngFields();
    }
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER)
        fields.dpi = QSizeF(x * 0.0254, y * 0.0254);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length))
        fields.icc = QByteArray(reinterpret_cast<const char *>(profile), int(length));
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &length, &exif))
        fields.exif = QByteArray(reinterpret_cast<const char *>(exif), int(length));
    fields.read = true;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return fields;
}

// Little-endian numbers appended to bytes.
void put16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF)).append(char(value >> 8));
}

void put32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

void putEntry(QByteArray &bytes, quint16 tag, quint16 type, quint32 count, quint32 value)
{
    put16(bytes, tag);
    put16(bytes, type);
    put32(bytes, count);
    put32(bytes, value);
}

// An EXIF directory at the end of bytes (a TIFF structure) of the date the
// photo was taken and of fields entries private fields, each of block
// bytes, that all point at one block of the file: small on disk, large to
// any reader that takes every field as it claims to be.
void appendExifAtOneBlock(QByteArray &bytes, int fields, quint32 block)
{
    const quint32 blockAt = quint32(bytes.size());
    bytes.append(QByteArray(int(block), 'x'));
    const quint32 dateAt = quint32(bytes.size());
    bytes.append("2021:05:06 07:08:09", 20);
    put16(bytes, quint16(fields + 1));
    putEntry(bytes, 0x9003, 2, 20, dateAt); // DateTimeOriginal
    for (int i = 0; i < fields; ++i)
        putEntry(bytes, quint16(0xc000 + i), 7, block, blockAt);
    put32(bytes, 0);
}

// A grey 64 x 40 TIFF page whose EXIF is appendExifAtOneBlock's.
QByteArray tiffWithExifAtOneBlock(int fields, quint32 block)
{
    QByteArray bytes("II*\0\0\0\0\0", 8);
    const quint32 pixels = quint32(bytes.size());
    bytes.append(QByteArray(64 * 40, char(90)));
    const quint32 exifAt = quint32(bytes.size());
    appendExifAtOneBlock(bytes, fields, block);
    // The EXIF directory begins after its block and the date.
    const quint32 exifDirectory = exifAt + block + 20;
    const quint32 ifd0 = quint32(bytes.size());
    put16(bytes, 9);
    putEntry(bytes, 256, 3, 1, 64);
    putEntry(bytes, 257, 3, 1, 40);
    putEntry(bytes, 258, 3, 1, 8);
    putEntry(bytes, 259, 3, 1, 1);
    putEntry(bytes, 262, 3, 1, 1);
    putEntry(bytes, 273, 4, 1, pixels);
    putEntry(bytes, 278, 3, 1, 40);
    putEntry(bytes, 279, 4, 1, 64 * 40);
    putEntry(bytes, 0x8769, 4, 1, exifDirectory);
    put32(bytes, 0);
    bytes.replace(4, 4, QByteArray(reinterpret_cast<const char *>(&ifd0), 4));
    return bytes;
}

// A PNG chunk.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    const auto big32 = [&chunk](quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.append(char((v >> shift) & 0xFF));
    };
    big32(quint32(data.size()));
    chunk += type + data;
    big32(quint32(crc32(crc32(0, reinterpret_cast<const Bytef *>(type.constData()), 4),
                        reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))));
    return chunk;
}

// The data of an iCCP chunk whose profile inflates to size zero bytes:
// about a thousandth of that on disk.
QByteArray inflatingProfile(qint64 size)
{
    QByteArray data("bomb\0\0", 6);
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return QByteArray();
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out(1 << 16, Qt::Uninitialized);
    for (qint64 left = size;;) {
        const qint64 now = qMin<qint64>(left, zeros.size());
        left -= now;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(now);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            data.append(out.constData(), out.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return data;
}

// png with chunk after its header.
QByteArray withPngChunk(const QByteArray &png, const QByteArray &chunk)
{
    return png.left(33) + chunk + png.mid(33);
}

QByteArray encoded(const cv::Mat &page, const char *suffix)
{
    std::vector<uchar> bytes;
    cv::imencode(suffix, page, bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

// A JPEG segment.
QByteArray jpegSegment(uchar marker, const QByteArray &data)
{
    QByteArray segment("\xFF", 1);
    segment += char(marker);
    segment += char((data.size() + 2) >> 8);
    segment += char((data.size() + 2) & 0xFF);
    return segment + data;
}

// jpeg with segments after its JFIF header.
QByteArray withJpegSegments(const QByteArray &jpeg, const QByteArray &segments)
{
    const int app0 = 4 + ((uchar(jpeg.at(4)) << 8) | uchar(jpeg.at(5)));
    return jpeg.left(app0) + segments + jpeg.mid(app0);
}

// A piece of a colour profile as a JPEG holds it: number of count.
QByteArray iccPiece(const QByteArray &piece, int number, int count)
{
    return jpegSegment(0xE2, QByteArray("ICC_PROFILE\0", 12) + char(number) + char(count) + piece);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct stat statOf(const QString &path)
{
    struct stat info
    {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// A field of a crafted EXIF: its tag, type, count and value (little-endian,
// after its directory where over 4 bytes); or a pointer to the directory
// of index points; or a value said to lie at offset, where nothing of it
// is. expected: what a page written anew holds of it. bigEndianValue: the
// value as a big-endian EXIF stores it, where that is not the units of its
// type turned (numbers inside a field of bytes).
struct Crafted
{
    enum Expected { Kept, Lost, Unchecked };
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    QByteArray value;
    Expected expected = Kept;
    int points = -1;
    qint64 offset = -1;
    QByteArray bigEndianValue = QByteArray();
};

// A directory of a crafted EXIF, by the name exiftool gives it.
struct CraftedDirectory
{
    QString group;
    QVector<Crafted> fields;
};

Crafted ascii(quint16 tag, const QByteArray &text)
{
    return Crafted{tag, 2, quint32(text.size() + 1), text + '\0'};
}

// Bytes of the numbers a value of a TIFF type is made of (a rational's two).
int unitOf(quint16 type)
{
    static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type == 5 || type == 10 ? 4 : sizes[type];
}

Crafted numbers(quint16 tag, quint16 type, const QVector<qint64> &values)
{
    const int size = unitOf(type);
    QByteArray bytes;
    for (const qint64 value : values)
        for (int i = 0; i < size; ++i)
            bytes.append(char((quint64(value) >> (8 * i)) & 0xFF));
    const int perValue = type == 5 || type == 10 ? 2 : 1;
    return Crafted{tag, type, quint32(values.size() / perValue), bytes};
}

Crafted bytesOf(quint16 tag, quint16 type, const QByteArray &bytes)
{
    return Crafted{tag, type, quint32(bytes.size()), bytes};
}

// A field of bytes holding numbers, little-endian and big-endian (in hex).
Crafted laidOut(quint16 tag, const char *little, const char *big)
{
    Crafted field = bytesOf(tag, 7, QByteArray::fromHex(little));
    field.bigEndianValue = QByteArray::fromHex(big);
    return field;
}

Crafted pointerTo(quint16 tag, int directory, quint16 type = 4)
{
    Crafted field{tag, type, 1, QByteArray(), Crafted::Unchecked};
    field.points = directory;
    return field;
}

Crafted with(Crafted field, Crafted::Expected expected)
{
    field.expected = expected;
    return field;
}

// bytes (a TIFF header and what follows it) with directories after them,
// in the header's byte order, the first the one the header points to; each
// directory's fields in the order of their tags.
QByteArray withDirectories(QByteArray bytes, QVector<CraftedDirectory> directories)
{
    const bool big = bytes.startsWith("MM");
    const auto put = [big](QByteArray &to, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            to.append(char((value >> (8 * (big ? size - 1 - i : i))) & 0xFF));
    };
    const auto stored = [big](const Crafted &field) {
        if (!big || !field.bigEndianValue.isEmpty())
            return big ? field.bigEndianValue : field.value;
        QByteArray value = field.value;
        const int unit = unitOf(field.type);
        for (int at = 0; unit > 1 && at + unit <= value.size(); at += unit)
            std::reverse(value.begin() + at, value.begin() + at + unit);
        return value;
    };
    QVector<quint32> at;
    quint32 end = quint32(bytes.size());
    for (CraftedDirectory &directory : directories) {
        std::stable_sort(directory.fields.begin(), directory.fields.end(),
                         [](const Crafted &a, const Crafted &b) { return a.tag < b.tag; });
        end += end & 1;
        at << end;
        end += quint32(2 + 12 * directory.fields.size() + 4);
        for (const Crafted &field : directory.fields)
            if (field.points < 0 && field.offset < 0 && field.value.size() > 4)
                end += quint32(field.value.size() + (field.value.size() & 1));
    }
    for (int i = 0; i < directories.size(); ++i) {
        if (bytes.size() & 1)
            bytes.append('\0');
        const quint32 valuesAt = at[i] + quint32(2 + 12 * directories[i].fields.size() + 4);
        QByteArray values;
        put(bytes, quint32(directories[i].fields.size()), 2);
        for (const Crafted &field : directories[i].fields) {
            put(bytes, field.tag, 2);
            put(bytes, field.type, 2);
            put(bytes, field.count, 4);
            if (field.points >= 0) {
                put(bytes, at[field.points], 4);
            } else if (field.offset >= 0) {
                put(bytes, quint32(field.offset), 4);
            } else if (field.value.size() <= 4) {
                bytes += stored(field).leftJustified(4, '\0');
            } else {
                put(bytes, valuesAt + quint32(values.size()), 4);
                values += stored(field);
                if (values.size() & 1)
                    values += '\0';
            }
        }
        put(bytes, 0, 4);
        bytes += values;
    }
    QByteArray first;
    put(first, at[0], 4);
    bytes.replace(4, 4, first);
    return bytes;
}

// The fields of a grey 64 x 40 page of 8 bits in one strip at offset 8.
QVector<Crafted> pageFields()
{
    QVector<Crafted> fields{numbers(256, 3, {64}), numbers(257, 3, {40}), numbers(258, 3, {8}),
                            numbers(259, 3, {1}),  numbers(262, 3, {1}),  numbers(273, 4, {8}),
                            numbers(277, 3, {1}),  numbers(278, 3, {40}), numbers(279, 4, {64 * 40})};
    for (Crafted &field : fields)
        field.expected = Crafted::Unchecked;
    return fields;
}

// The page of format (jpg, png, tif; png after: its eXIf after the picture
// data) holding the crafted EXIF, little-endian or big-endian; a TIFF's own
// fields are added to the page's directory.
QByteArray pageWithExif(const QString &format, QVector<CraftedDirectory> directories, bool bigEndian = false)
{
    const cv::Mat grey(40, 64, CV_8UC1, cv::Scalar(90));
    const QByteArray header = bigEndian ? QByteArray("MM\0*\0\0\0\0", 8) : QByteArray("II*\0\0\0\0\0", 8);
    if (format == "tif") {
        directories[0].fields += pageFields();
        return withDirectories(header + QByteArray(64 * 40, char(90)), directories);
    }
    const QByteArray exif = withDirectories(header, directories);
    if (format == "jpg")
        return kvtest::withExif(encoded(grey, ".jpg"), exif);
    const QByteArray png = encoded(grey, ".png");
    if (format == "png after") // before IEND, the last 12 bytes
        return png.left(png.size() - 12) + pngChunk("eXIf", exif) + png.right(12);
    return withPngChunk(png, pngChunk("eXIf", exif));
}

// A field as exiftool reads it: its format ("rational64u[1]"), its bytes
// and the first of them as stored.
struct ReadField
{
    QString format;
    int size = 0;
    QByteArray value;
};

// Every field exiftool reads, by directory and tag ("ExifIFD:0x829a").
QMap<QString, ReadField> fieldsOf(const QString &path)
{
    static const QRegularExpression directory(R"(^\s*((?:\| )*)\+ \[(\w+) directory)");
    static const QRegularExpression tag(
        R"(^\s*((?:\| )*)\s*- Tag 0x([0-9a-f]{4}) \((\d+) bytes, ([\w\[\]]+))");
    static const QRegularExpression hex(R"(^[\s|]*[0-9a-f]{4,8}: ((?:[0-9a-f]{2} )+))");
    QMap<QString, ReadField> fields;
    QStringList open;
    QString last;
    for (const QString &line : QString::fromUtf8(run("exiftool", {"-v3", path})).split('\n')) {
        QRegularExpressionMatch match = directory.match(line);
        if (match.hasMatch()) {
            const int depth = match.captured(1).size() / 2;
            open = open.mid(0, depth) << match.captured(2);
            last.clear();
            continue;
        }
        match = tag.match(line);
        if (match.hasMatch()) {
            const int depth = match.captured(1).size() / 2;
            last = open.value(depth - 1) + ":0x" + match.captured(2);
            fields[last] = ReadField{match.captured(4), match.captured(3).toInt(), QByteArray()};
            continue;
        }
        match = hex.match(line);
        if (match.hasMatch() && !last.isEmpty())
            fields[last].value += QByteArray::fromHex(match.captured(1).toLatin1());
        else
            last.clear();
    }
    return fields;
}

// Where the crafted fields of directories differ from what exiftool reads
// in path (the interoperability directory left out of a TIFF); empty where
// each is kept as stored or left out as expected.
QString exifDifferences(const QString &path, const QVector<CraftedDirectory> &directories)
{
    static const char *formats[] = {"",      "int8u", "string", "int16u", "int32u",      "rational64u",
                                    "int8s", "undef", "int16s", "int32s", "rational64s", "float",
                                    "double"};
    const QMap<QString, ReadField> read = fieldsOf(path);
    const bool tiff = QFileInfo(path).suffix() == "tif";
    QStringList differences;
    for (const CraftedDirectory &directory : directories) {
        for (const Crafted &field : directory.fields) {
            const QString key = directory.group + ":0x" + QString("%1").arg(field.tag, 4, 16, QChar('0'));
            const bool kept = field.expected == Crafted::Kept && !(tiff && directory.group == "InteropIFD");
            if (field.expected == Crafted::Unchecked) {
                continue;
            } else if (!kept) {
                if (read.contains(key))
                    differences << key + " kept";
            } else if (!read.contains(key)) {
                differences << key + " left out";
            } else {
                const ReadField &got = read[key];
                const QString format = QString("%1[%2]").arg(formats[field.type]).arg(field.count);
                if (got.format != format || got.size != field.value.size() ||
                    !field.value.startsWith(got.value) || got.value.size() < qMin(16, field.value.size()))
                    differences << QString("%1: %2 %3 read as %4 %5")
                                       .arg(key, format, QString(field.value.left(16).toHex(' ')), got.format,
                                            QString(got.value.left(16).toHex(' ')));
            }
        }
    }
    return differences.join("; ");
}

// A camera's EXIF (20 fields, 300 x 200 dpi), built as build says:
// "camera": as a camera writes it (without its maker note);
// "printim past the end": its print settings said to lie past its end;
// "maker note": with a maker note of 70 KB;
// "user comment": a comment of 100 KB ("user comment left out": not
// kept in a JPEG's segment);
// "pointer typed rational": its EXIF pointer, IFD0's last field, a
// rational (a field of 8 bytes where a pointer has 4);
// "other types": fields of types other than their own (the artist in
// numbers, a date as a number, an exposure as text, a negative sensitivity,
// a private signed byte);
// "exact rationals": a quotient a float does not hold, a negative, one not
// in lowest terms, 0/0;
// "pointers elsewhere": the GPS pointer in the EXIF directory, the
// interoperability pointer in the page's;
// "exif pointer at ifd0": the EXIF pointer at the page's own directory;
// "on its right side": orientation 6;
// "big-endian": fields of bytes holding numbers in the EXIF's byte order (a
// CFA pattern of 2 x 2, an OECF and a spatial frequency response of two
// columns of rationals, a device's settings in UCS-2), for a big-endian
// EXIF.
QVector<CraftedDirectory> cameraExif(const QString &build)
{
    CraftedDirectory page{"IFD0",
                          {ascii(0x010f, "Kestatest"), ascii(0x0110, "KV-1"),
                           with(numbers(0x0112, 3, {1}), Crafted::Unchecked),
                           with(numbers(0x011a, 5, {300, 1}), Crafted::Unchecked),
                           with(numbers(0x011b, 5, {200, 1}), Crafted::Unchecked),
                           with(numbers(0x0128, 3, {2}), Crafted::Unchecked), ascii(0x0131, "Kestavon 1.0"),
                           ascii(0x0132, "2021:05:06 07:08:09"), ascii(0x013b, "A. Tester"),
                           ascii(0x8298, "(c) Kestavon"), pointerTo(0x8769, 1), pointerTo(0x8825, 2)}};
    CraftedDirectory exif{"ExifIFD",
                          {numbers(0x829a, 5, {1, 125}), numbers(0x829d, 5, {28, 10}),
                           numbers(0x8827, 3, {200}), bytesOf(0x9000, 7, "0232"),
                           ascii(0x9003, "2021:05:06 07:08:09"), numbers(0x9201, 10, {-1, 3}),
                           bytesOf(0x9286, 7, QByteArray("ASCII\0\0\0A page", 14)), numbers(0xa001, 3, {1}),
                           with(numbers(0xa002, 4, {64}), Crafted::Unchecked),
                           with(numbers(0xa003, 4, {40}), Crafted::Unchecked)}};
    CraftedDirectory gps{
        "GPS",
        {numbers(0x0000, 1, {2, 3, 0, 0}), ascii(0x0001, "N"), numbers(0x0002, 5, {48, 1, 6, 1, 0, 1})}};
    QVector<CraftedDirectory> directories{page, exif, gps};
    QVector<Crafted> &own = directories[0].fields;
    QVector<Crafted> &photo = directories[1].fields;
    if (build == "printim past the end") {
        Crafted printIm = with(bytesOf(0xc4a5, 7, QByteArray(0x100, 'P')), Crafted::Lost);
        printIm.offset = 0x7FFFFF00;
        photo << printIm;
    } else if (build == "maker note") {
        photo << with(bytesOf(0x927c, 7, QByteArray(70 * 1024, 'M')), Crafted::Lost);
    } else if (build.startsWith("user comment")) {
        photo[6] = bytesOf(0x9286, 7, QByteArray("ASCII\0\0\0", 8) + QByteArray(100 * 1024, 'c'));
        if (build.endsWith("left out"))
            photo[6].expected = Crafted::Lost;
    } else if (build == "pointer typed rational") {
        own.removeLast();
        own.last().type = 5;
        for (Crafted &field : photo)
            field.expected = field.expected == Crafted::Kept ? Crafted::Lost : field.expected;
    } else if (build == "other types") {
        own[8] = numbers(0x013b, 3, {1, 2, 3});                 // the artist
        own[6] = numbers(0x0131, 4, {100});                     // the software
        photo[4] = numbers(0x9003, 4, {20210506});              // the date taken
        photo[0] = ascii(0x829a, "1/125");                      // the exposure
        photo[2] = numbers(0x8827, 8, {-2});                    // the sensitivity
        photo << bytesOf(0xc001, 6, QByteArray(1, char(0x80))); // a private signed byte
    } else if (build == "exact rationals") {
        photo[0] = numbers(0x829a, 5, {1, 125});
        photo[1] = numbers(0x829d, 5, {10, 1000});
        photo[5] = numbers(0x9201, 10, {-1, 3});
        photo << numbers(0x9202, 5, {0, 0}) << numbers(0x9204, 10, {-2147483647, 4294967295});
    } else if (build == "pointers elsewhere") {
        own.removeLast();
        photo << pointerTo(0x8825, 2);
        own << pointerTo(0xa005, 3);
        directories << CraftedDirectory{"InteropIFD", {ascii(0x0001, "R98"), bytesOf(0x0002, 7, "0100")}};
    } else if (build == "exif pointer at ifd0") {
        own[10].points = 0;
        for (Crafted &field : photo)
            field.expected = field.expected == Crafted::Kept ? Crafted::Lost : field.expected;
    } else if (build == "on its right side") {
        own[2] = with(numbers(0x0112, 3, {6}), Crafted::Unchecked);
    } else if (build == "big-endian") {
        photo << laidOut(0xa302,
                         "02000200"
                         "00010102",
                         "00020002"
                         "00010102")
              << laidOut(0x8828,
                         "02000100"
                         "6100626300"
                         "feffffff03000000"
                         "0500000007000000",
                         "00020001"
                         "6100626300"
                         "fffffffe00000003"
                         "0000000500000007")
              << laidOut(0xa20c,
                         "02000100"
                         "68007600"
                         "0100000002000000"
                         "0300000004000000",
                         "00020001"
                         "68007600"
                         "0000000100000002"
                         "0000000300000004")
              << laidOut(0xa40b,
                         "01000100"
                         "480069000000",
                         "00010001"
                         "004800690000");
    }
    if (build == "pointer typed rational")
        directories.removeLast(); // no GPS
    return directories;
}

QList<QStringList> singles(const QString &page)
{
    return {QStringList{page}};
}

// The seven page jobs, each as the batch panel starts it with a change;
// "no change" jobs as it starts them with none.
struct Job
{
    QString name;
    // Where the job wrote the page; its report in report, the results it
    // wrote in outputs.
    QString run(const QString &page, const QString &renameFolder, BatchReport *report = nullptr,
                QList<QStringList> *outputs = nullptr) const
    {
        IImageTansformThread thread(nullptr, nullptr);
        QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
        QString folder;
        if (name == "colour filter")
            folder = thread.setFilterJob(3, singles(page));
        else if (name == "black and white filter")
            folder = thread.setFilterJob(1, singles(page));
        else if (name == "colour mode")
            folder = thread.setFilterJob(0, singles(page));
        else if (name == "cut off")
            folder = thread.setCropJob(1, {{QRect(16, 16, 32, 16)}}, singles(page));
        else if (name == "leave blank")
            folder = thread.setCropJob(0, {{QRect(16, 16, 32, 16)}}, singles(page));
        else if (name == "no margins")
            folder = thread.setCropJob(1, {{QRect()}}, singles(page));
        else if (name == "90 clockwise")
            folder = thread.setRotateJob(1, singles(page), 0);
        else if (name == "flip vertically")
            folder = thread.setRotateJob(4, singles(page), 0);
        else if (name == "fine 10")
            folder = thread.setRotateJob(0, singles(page), 10);
        else if (name == "no rotation")
            folder = thread.setRotateJob(0, singles(page), 0);
        else if (name == "colour parameters")
            folder = thread.setParameterJob({2, 0, 0, 0, 0}, singles(page));
        else if (name == "parameters 0")
            folder = thread.setParameterJob({0, 0, 0, 0, 0}, singles(page));
        else if (name == "page format") // 50 x 40 mm at 150 dpi, the page unscaled at the top left
            folder = thread.setFormatJob({"50", "40", "150", "#ffffff", "0", "0", "0"}, singles(page));
        else if (name == "watermark")
            folder = thread.setWatermarkJob("KV", QFont("Liberation Sans", 12), Qt::green, 0, singles(page));
        else if (name == "rename")
            thread.setRenameJob({"doc", "3", "1", "1", renameFolder}, singles(page));
        if (!pipelinerig::drain(thread) || reports.size() != 1)
            return QString();
        if (report)
            *report = reports.first().first().value<BatchReport>();
        if (outputs)
            *outputs = thread.batchOutputs();
        const QString suffix = QFileInfo(page).suffix();
        return name == "rename" ? renameFolder + "/doc001." + suffix
                                : folder + "/" + QFileInfo(page).fileName();
    }
};

QStringList changingJobs()
{
    return {"colour filter", "cut off",   "90 clockwise", "colour parameters",
            "page format",   "watermark", "rename"};
}

} // namespace

Q_DECLARE_METATYPE(TiffPage)

Q_DECLARE_METATYPE(Job)

class TestPageMetadata : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void jobsKeepWhatTheyDoNotChange_data();
    void jobsKeepWhatTheyDoNotChange();
    void blackAndWhiteStaysOneBit_data();
    void blackAndWhiteStaysOneBit();
    void photosAreWrittenUpright_data();
    void photosAreWrittenUpright();
    void jobsThatChangeNothingLeaveThePage_data();
    void jobsThatChangeNothingLeaveThePage();
    void unreadablePageIsNotCopied();
    void metadataIsReadWithinBounds_data();
    void metadataIsReadWithinBounds();
    void metadataIsKeptApart_data();
    void metadataIsKeptApart();
    void exifIsKeptFieldByField_data();
    void exifIsKeptFieldByField();
    void readingGoesThroughTheFileOnce_data();
    void readingGoesThroughTheFileOnce();
    void pngProfileIsReadWithinBounds_data();
    void pngProfileIsReadWithinBounds();
    void foundByFuzzing_data();
    void foundByFuzzing();
    void conversionsKeepTheResolution_data();
    void conversionsKeepTheResolution();
    void watermarkSizeFollowsNoFormat();

private:
    // A colour page of format with EXIF (make, model, date taken, GPS, a
    // thumbnail), 600 x 300 dpi and an sRGB profile, as far as the format
    // holds them.
    QString describedPage(const QString &format);

    pipelinerig::PhotoFolders m_folders;
    QString m_folder;
    QString m_profile;
};

void TestPageMetadata::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
    QVERIFY(m_folders.isValid());
    QVERIFY2(!run("exiftool", {"-ver"}).isEmpty(), "exiftool (libimage-exiftool-perl) is needed");
    m_profile = m_folders.root() + "/srgb.icc";
    QFile profile(m_profile);
    QVERIFY(profile.open(QIODevice::WriteOnly));
    profile.write(QColorSpace(QColorSpace::SRgb).iccProfile());
}

void TestPageMetadata::init()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/cache")
        .removeRecursively();
    m_folder = m_folders.next();
}

QString TestPageMetadata::describedPage(const QString &format)
{
    const QString path = m_folder + "page." + format;
    if (format == "bmp") {
        // Qt's writer gives a BMP its resolution; a BMP holds no more.
        QImage picture(128, 80, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 170));
        picture.setDotsPerMeterX(23622);
        picture.setDotsPerMeterY(11811);
        return picture.save(path) ? path : QString();
    }
    if (!cv::imwrite(path.toStdString(), colourPage()))
        return QString();
    const QString thumb = m_folder + "thumb.jpg";
    cv::Mat small;
    cv::resize(colourPage(), small, cv::Size(32, 20));
    cv::imwrite(thumb.toStdString(), small);
    QStringList tags{"-Make=Kestatest",   "-Model=KV-1",       "-DateTimeOriginal=2021:05:06 07:08:09",
                     "-GPSLatitude=48.1", "-GPSLatitudeRef=N", "-ICC_Profile<=" + m_profile};
    if (format == "jpg")
        tags << "-JFIF:XResolution=600"
             << "-JFIF:YResolution=300"
             << "-JFIF:ResolutionUnit=inches"
             << "-ThumbnailImage<=" + thumb;
    else if (format == "png")
        tags << "-PNG-pHYs:PixelsPerUnitX=23622"
             << "-PNG-pHYs:PixelsPerUnitY=11811"
             << "-PNG-pHYs:PixelUnits=meters";
    else
        tags << "-IFD0:XResolution=600"
             << "-IFD0:YResolution=300"
             << "-IFD0:ResolutionUnit=inches";
    return setTags(path, tags) ? path : QString();
}

void TestPageMetadata::jobsKeepWhatTheyDoNotChange_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("job");
    for (const char *format : {"jpg", "png", "tif", "bmp"})
        for (const QString &job : changingJobs())
            QTest::addRow("%s, %s", format, qPrintable(job)) << format << job;
}

// A job changes the pixels it was asked to change: the page's EXIF, its
// resolution (swapped by a quarter turn, the format's own for the page
// format) and its colour profile stay, TIFF pages of the Qt-drawn jobs
// included.
void TestPageMetadata::jobsKeepWhatTheyDoNotChange()
{
    QFETCH(QString, format);
    QFETCH(QString, job);
    const QString page = describedPage(format);
    QVERIFY(!page.isEmpty());
    const QJsonObject before = tagsOf(page);
    const QSizeF dpi = resolutionOf(page, before);
    QVERIFY2(near(dpi, QSizeF(600, 300)), qPrintable(QString("%1 x %2").arg(dpi.width()).arg(dpi.height())));

    const QString renameFolder = m_folder + "renamed";
    QDir().mkpath(renameFolder);
    const QString written = Job{job}.run(page, renameFolder);
    QVERIFY(!written.isEmpty());
    QVERIFY2(QFileInfo::exists(written), qPrintable(written + " not written"));
    const cv::Mat result = cv::imread(written.toStdString(), cv::IMREAD_UNCHANGED);
    QVERIFY(!result.empty());
    const QJsonObject after = tagsOf(written);

    const QSizeF expectedDpi = job == "page format"    ? QSizeF(150, 150)
                               : job == "90 clockwise" ? dpi.transposed()
                                                       : dpi;
    const QSizeF writtenDpi = resolutionOf(written, after);
    QVERIFY2(near(writtenDpi, expectedDpi),
             qPrintable(QString("%1 x %2").arg(writtenDpi.width()).arg(writtenDpi.height())));
    if (format == "bmp")
        return;
    QCOMPARE(after.value("IFD0:Make").toString(), QString("Kestatest"));
    QCOMPARE(after.value("IFD0:Model").toString(), QString("KV-1"));
    QCOMPARE(after.value("ExifIFD:DateTimeOriginal").toString(), QString("2021:05:06 07:08:09"));
    QCOMPARE(after.value("GPS:GPSLatitude").toDouble(), 48.1);
    QCOMPARE(after.value("GPS:GPSLatitudeRef").toString(), QString("N"));
    QCOMPARE(iccOf(written), fileBytes(m_profile));
    if (format == "png") {
        // As libpng reads them, their checksums checked.
        const PngFields fields = libpngFields(written);
        QVERIFY(fields.read);
        QVERIFY2(near(fields.dpi, expectedDpi),
                 qPrintable(QString("%1 x %2").arg(fields.dpi.width()).arg(fields.dpi.height())));
        QCOMPARE(fields.icc, fileBytes(m_profile));
        QVERIFY(fields.exif.contains("Kestatest"));
    }
    if (job != "rename") {
        // The thumbnail of the old page is not carried over.
        QVERIFY(!after.contains("IFD1:ThumbnailLength"));
        QVERIFY(!after.contains("IFD1:ThumbnailOffset"));
    }
}

void TestPageMetadata::blackAndWhiteStaysOneBit_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("oneBit");
    for (const char *format : {"png", "tif"}) {
        for (const char *job : {"90 clockwise", "flip vertically", "cut off", "leave blank"})
            QTest::addRow("%s, %s", format, job) << format << job << true;
        // Greys and colours made by the job: the image library's black and
        // white has a grey of 254 beside black and white.
        for (const char *job : {"black and white filter", "fine 10", "watermark"})
            QTest::addRow("%s, %s", format, job) << format << job << false;
    }
}

// A 1-bit page (a 1-bit PNG, a fax's G4 TIFF) that the job leaves black and
// white is written in one bit again, G4 in a TIFF, with the same pixels.
void TestPageMetadata::blackAndWhiteStaysOneBit()
{
    QFETCH(QString, format);
    QFETCH(QString, job);
    QFETCH(bool, oneBit);
    const cv::Mat fax = faxPage();
    const QString page = m_folder + "fax." + format;
    if (format == "png")
        QVERIFY(cv::imwrite(page.toStdString(), fax / 255, {cv::IMWRITE_PNG_BILEVEL, 1}));
    else
        QVERIFY(writeFaxTiff(fax, page));
    const cv::Mat source = cv::imread(page.toStdString(), cv::IMREAD_GRAYSCALE);
    QCOMPARE(cv::norm(source, fax, cv::NORM_INF), 0.0);

    const QString written = Job{job}.run(page, QString());
    QVERIFY(QFileInfo::exists(written));
    if (format == "png") {
        const QJsonObject tags = tagsOf(written);
        QCOMPARE(tags.value("PNG:BitDepth").toInt() == 1 && tags.value("PNG:ColorType").toInt() == 0, oneBit);
    } else {
        const QString info = QString::fromLatin1(run("tiffinfo", {written}));
        QVERIFY(!info.isEmpty());
        QCOMPARE(info.contains("Bits/Sample: 1\n") && info.contains("Compression Scheme: CCITT Group 4"),
                 oneBit);
        // The page's 600 dpi.
        QVERIFY2(info.contains("Resolution: 600, 600 pixels/inch"), qPrintable(info));
    }
    if (!oneBit)
        return;
    const cv::Mat result = cv::imread(written.toStdString(), cv::IMREAD_GRAYSCALE);
    QVERIFY(!result.empty());
    cv::Mat expected;
    if (job == "90 clockwise") {
        cv::rotate(fax, expected, cv::ROTATE_90_CLOCKWISE);
    } else if (job == "flip vertically") {
        cv::flip(fax, expected, 0);
    } else if (job == "cut off") {
        expected = fax(cv::Rect(16, 16, fax.cols - 48, fax.rows - 32));
    } else if (job == "leave blank") {
        expected = cv::Mat(fax.size(), CV_8UC1, cv::Scalar(255));
        fax(cv::Rect(16, 16, fax.cols - 48, fax.rows - 32))
            .copyTo(expected(cv::Rect(16, 16, fax.cols - 48, fax.rows - 32)));
    }
    if (!expected.empty()) {
        QCOMPARE(result.size(), expected.size());
        QCOMPARE(cv::norm(result, expected, cv::NORM_INF), 0.0);
    }
    const cv::Mat between = (result != 0) & (result != 255);
    QCOMPARE(cv::countNonZero(between), 0);
}

void TestPageMetadata::photosAreWrittenUpright_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("orientation");
    QTest::newRow("jpg turned half round") << "jpg" << 3;
    QTest::newRow("jpg on its right side") << "jpg" << 6;
    QTest::newRow("jpg on its left side") << "jpg" << 8;
    QTest::newRow("tif on its right side") << "tif" << 6;
}

// A photo stored on its side is read upright and written upright: its EXIF
// says so (orientation 1), and the resolution is that of the upright page.
void TestPageMetadata::photosAreWrittenUpright()
{
    QFETCH(QString, format);
    QFETCH(int, orientation);
    const cv::Mat upright = colourPage();
    const QString page = m_folder + "photo." + format;
    if (format == "jpg") {
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kvtest::turnedPhoto(upright, orientation));
        file.close();
        QVERIFY(setTags(page, {"-Make=Kestatest", "-JFIF:XResolution=600", "-JFIF:YResolution=300",
                               "-JFIF:ResolutionUnit=inches"}));
    } else {
        cv::Mat stored;
        cv::rotate(upright, stored, cv::ROTATE_90_COUNTERCLOCKWISE);
        QVERIFY(cv::imwrite(page.toStdString(), stored));
        QVERIFY(setTags(page, {"-Make=Kestatest", "-IFD0:Orientation#=6", "-IFD0:XResolution=600",
                               "-IFD0:YResolution=300", "-IFD0:ResolutionUnit=inches"}));
    }
    const QString written = Job{"colour parameters"}.run(page, QString());
    QVERIFY(QFileInfo::exists(written));
    const QJsonObject tags = tagsOf(written);
    QCOMPARE(tags.value("IFD0:Make").toString(), QString("Kestatest"));
    QVERIFY(!tags.contains("IFD0:Orientation") || tags.value("IFD0:Orientation").toInt() == 1);
    // Read as stored, without turning: upright already.
    const cv::Mat result =
        cv::imread(written.toStdString(), cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    QCOMPARE(result.cols, upright.cols);
    QCOMPARE(result.rows, upright.rows);
    // The top-left block is the upright page's.
    const cv::Scalar corner = cv::mean(result(cv::Rect(2, 2, 10, 10)));
    const cv::Scalar wanted = cv::mean(upright(cv::Rect(2, 2, 10, 10)));
    QVERIFY2(cv::norm(corner - wanted, cv::NORM_INF) < 40,
             qPrintable(QString::number(cv::norm(corner - wanted))));
    const bool onSide = orientation >= 5;
    QVERIFY(near(resolutionOf(written, tags), onSide ? QSizeF(300, 600) : QSizeF(600, 300)));
}

void TestPageMetadata::jobsThatChangeNothingLeaveThePage_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("job");
    for (const char *format : {"jpg", "png", "tif", "bmp"})
        for (const char *job : {"no rotation", "colour mode", "no margins", "parameters 0"})
            QTest::addRow("%s, %s", format, job) << format << job;
}

// Rotation's "No Change", colour mode, a crop of no margins and colour
// parameters of 0 leave the page's file as it is, once the job's results
// took their places: its bytes, its file (a hard link stays one), its time
// and its mode (a read-only page stays so); reported done.
void TestPageMetadata::jobsThatChangeNothingLeaveThePage()
{
    QFETCH(QString, format);
    QFETCH(QString, job);
    const QString page = describedPage(format);
    QVERIFY(!page.isEmpty());
    const QByteArray bytes = fileBytes(page);
    const QString link = m_folder + "link." + format;
    QVERIFY(::link(QFile::encodeName(page).constData(), QFile::encodeName(link).constData()) == 0);
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(
        file.setFileTime(QDateTime(QDate(2020, 3, 4), QTime(5, 6, 7)), QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(QFile::setPermissions(page,
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const struct stat before = statOf(page);

    BatchReport report;
    QList<QStringList> outputs;
    const QString written = Job{job}.run(page, QString(), &report, &outputs);
    QVERIFY(!written.isEmpty());
    QVERIFY(!QFileInfo::exists(written));
    replacePagesWithResults(singles(page), QFileInfo(written).path(), outputs, &report);
    const struct stat after = statOf(page);
    QCOMPARE(quint64(after.st_ino), quint64(before.st_ino));
    QCOMPARE(qint64(after.st_mtim.tv_sec), qint64(before.st_mtim.tv_sec));
    QCOMPARE(quint64(after.st_nlink), quint64(2));
    QCOMPARE(after.st_mode & 07777, mode_t(0444));
    QVERIFY(fileBytes(page) == bytes);
    QVERIFY(report.complete());
    QCOMPARE(report.pages, 1);
}

// Leaving a page as it is still reads it: a damaged one is named, and no
// copy of it is written.
void TestPageMetadata::unreadablePageIsNotCopied()
{
    const QString page = m_folder + "cut.jpg";
    QVERIFY(cv::imwrite(page.toStdString(), colourPage()));
    QVERIFY(QFile::resize(page, QFileInfo(page).size() / 2));
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    const QString folder = thread.setRotateJob(0, singles(page), 0);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(reports.size(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QCOMPARE(report.skipped.size(), 1);
    QCOMPARE(report.skipped.first().page, page);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

void TestPageMetadata::metadataIsReadWithinBounds_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("worst");
    QTest::addColumn<QString>("said");
    const QString exifPart =
        "part of its EXIF is left out: all of it is larger than the 8 MB the program keeps";
    QTest::newRow("tif, 250 EXIF fields at one 4 MB block") << "tif"
                                                            << "fields at one block" << exifPart;
    QTest::newRow("png, 250 EXIF fields at one 4 MB block") << "png"
                                                            << "fields at one block" << exifPart;
    QTest::newRow("png, an orientation of 4 MB after 8 MB of fields")
        << "png"
        << "orientation past the room" << exifPart;
    // Past its 255th, a piece is one of a number taken before: damage.
    QTest::newRow("jpg, 30000 profile pieces, none the last")
        << "jpg"
        << "endless profile"
        << "its colour profile is left out: it cannot be read";
    QTest::newRow("jpg, 300 copies of a profile of one piece")
        << "jpg"
        << "copied profile"
        << "its colour profile is left out: it cannot be read";
    QTest::newRow("tif, the page behind 300 previews of a million strips") << "tif"
                                                                           << "large tables" << QString();
}

// Each file of a few megabytes that claims far more than it holds: the
// page is turned, what cannot be kept is said, and reading what it holds
// beside its pixels costs what can be kept, not what the file claims (its
// EXIF fields pointing at one block, profile pieces that never end, tables
// of a million entries before the page).
void TestPageMetadata::metadataIsReadWithinBounds()
{
    QFETCH(QString, format);
    QFETCH(QString, worst);
    QFETCH(QString, said);
    const QString page = m_folder + "worst." + format;
    cv::Mat grey(40, 64, CV_8UC1, cv::Scalar(90));
    QByteArray bytes;
    // Page 1 left out of the chain: the page comes after its previews.
    const auto behindPreviews = [](quint32 strips) {
        QByteArray tiff = kvtest::pagesAroundLargeTables(300, strips);
        const quint32 first = kvtest::detail::readU32(tiff, 4);
        kvtest::detail::writeU32(tiff, 4, kvtest::detail::readU32(tiff, first + 2 + 10 * 12));
        return tiff;
    };
    if (worst == "large tables") {
        bytes = behindPreviews(1000000);
        grey = cv::Mat(40, 68, CV_8UC1, cv::Scalar(kvtest::chainPageGrey(2)));
    } else if (format == "tif") {
        bytes = tiffWithExifAtOneBlock(250, 4 << 20);
    } else if (worst == "orientation past the room") {
        // Two fields fill all but 104 bytes of what is kept; the
        // orientation after them, 4 MB of LONGs, is no page's own.
        const quint32 block = (4 << 20) - 64;
        QByteArray exif("II*\0\x08\0\0\0", 8);
        const quint32 blockAt = 8 + 2 + 3 * 12 + 4;
        put16(exif, 3);
        putEntry(exif, 0x010d, 7, block, blockAt);
        putEntry(exif, 0x010e, 7, block, blockAt);
        putEntry(exif, 0x0112, 4, block / 4, blockAt);
        put32(exif, 0);
        exif.append(QByteArray(int(block), '\1'));
        bytes = withPngChunk(encoded(grey, ".png"), pngChunk("eXIf", exif));
    } else if (format == "png") {
        QByteArray exif("II*\0\x08\0\0\0", 8);
        const int pointerAt = exif.size();
        put16(exif, 1);
        putEntry(exif, 0x8769, 4, 1, 0);
        put32(exif, 0);
        const quint32 exifAt = quint32(exif.size());
        appendExifAtOneBlock(exif, 250, 4 << 20);
        const quint32 directory = exifAt + (4 << 20) + 20;
        exif.replace(pointerAt + 2 + 8, 4, QByteArray(reinterpret_cast<const char *>(&directory), 4));
        bytes = withPngChunk(encoded(grey, ".png"), pngChunk("eXIf", exif));
    } else if (worst == "copied profile") {
        QByteArray pieces;
        for (int i = 0; i < 300; ++i)
            pieces += iccPiece(fileBytes(m_profile), 1, 1);
        bytes = withJpegSegments(encoded(grey, ".jpg"), pieces);
    } else {
        QByteArray pieces;
        for (int i = 0; i < 30000; ++i)
            pieces += iccPiece(QByteArray(100, char(i)), i % 255 + 1, 255);
        bytes = withJpegSegments(encoded(grey, ".jpg"), pieces);
    }
    QVERIFY(writeFile(page, bytes));
    QVERIFY2(bytes.size() < 8 << 20, qPrintable(QString::number(bytes.size())));

    const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
    QElapsedTimer clock;
    clock.start();
    BatchReport report;
    const QString written = Job{"90 clockwise"}.run(page, QString(), &report);
    const qint64 took = clock.elapsed();
    const kvtest::MemoryGrowth growth = kvtest::growthSince(before);
    std::fprintf(stderr, "%s: turned in %lld ms, resident peak %ld MB higher\n", QTest::currentDataTag(),
                 took, growth.resident / 1024);
    QVERIFY(QFileInfo::exists(written));
    const cv::Mat result = cv::imread(written.toStdString(), cv::IMREAD_GRAYSCALE);
    QCOMPARE(result.cols, grey.rows);
    QCOMPARE(result.rows, grey.cols);
    // The page done; the box says what was left out.
    QVERIFY(report.skipped.isEmpty());
    QCOMPARE(report.complete(), said.isEmpty());
    QVERIFY2(said.isEmpty() || report.problemsText().contains("worst." + format + " - " + said),
             qPrintable(report.problemsText()));
    if (worst == "fields at one block" && format == "tif")
        QCOMPARE(tagsOf(written).value("ExifIFD:DateTimeOriginal").toString(),
                 QString("2021:05:06 07:08:09"));
    // What the fields claim is a gigabyte; what can be kept 64 KB.
    QVERIFY2(growth.resident < 160 * 1024, qPrintable(QString::number(growth.resident)));
    QVERIFY2(took < 60000, qPrintable(QString::number(took)));
    if (worst == "large tables") {
        // The walk to the page passes over the previews' tables: the page
        // costs about what it costs behind previews of a strip each.
        const QString small = m_folder + "small.tif";
        QVERIFY(writeFile(small, behindPreviews(1)));
        clock.restart();
        BatchReport smallReport;
        QVERIFY(QFileInfo::exists(Job{"90 clockwise"}.run(small, QString(), &smallReport)));
        const qint64 smallTook = clock.elapsed();
        std::fprintf(stderr, "behind previews of a strip each: turned in %lld ms\n", smallTook);
        QVERIFY2(took <= 10 * qMax<qint64>(smallTook, 50),
                 qPrintable(QString("%1 ms against %2 ms").arg(took).arg(smallTook)));
    }
}

void TestPageMetadata::metadataIsKeptApart_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("build");
    QTest::newRow("jpg, profile pieces stored 2 then 1") << "jpg"
                                                         << "pieces 2 1";
    QTest::newRow("jpg, profile with two bytes of padding") << "jpg"
                                                            << "padded profile";
    QTest::newRow("jpg, profile claiming 10 bytes more") << "jpg"
                                                         << "short profile";
    QTest::newRow("tif, a preview before the page") << "tif"
                                                    << "preview first";
    QTest::newRow("tif, BigTIFF") << "tif"
                                  << "bigtiff";
    QTest::newRow("tif, BigTIFF whose EXIF directory claims 2^32 + 1 fields") << "tif"
                                                                              << "bigtiff count";
    QTest::newRow("jpg, EXIF resolution of 1/5 dpi") << "jpg"
                                                     << "fifth dpi";
    QTest::newRow("jpg, EXIF resolution of 2^32-1 dpi") << "jpg"
                                                        << "huge dpi";
    QTest::newRow("jpg, XMP before an EXIF on its side") << "jpg"
                                                         << "xmp first";
    for (const char *format : {"jpg", "png", "tif"})
        QTest::addRow("%s, XMP and IPTC", format) << format << "xmp and iptc";
}

// The resolution, the profile and the EXIF are each read on their own, all
// from the page's own directory, and the turn the pixels get is the one the
// metadata is written for: a profile that cannot be read costs the EXIF
// nothing and is said; a preview's tags are not the page's; a BigTIFF's
// EXIF is kept; a resolution a JPEG cannot hold is written as near as it
// can, never 0; a photo the program shows as stored keeps its resolution;
// XMP and IPTC, which the program does not keep, are said.
void TestPageMetadata::metadataIsKeptApart()
{
    QFETCH(QString, format);
    QFETCH(QString, build);
    const QString page = m_folder + "page." + format;
    const QByteArray profile = fileBytes(m_profile);
    const cv::Mat colour = colourPage();
    QString job = "90 clockwise";
    QByteArray expectedProfile = profile;
    QString said;
    uint64_t exif = 0;
    if (build.contains("profile") || build == "pieces 2 1") {
        QVERIFY(writeFile(page, encoded(colour, ".jpg")));
        QVERIFY(setTags(page, {"-Make=Kestatest"}));
        QByteArray pieces;
        if (build == "pieces 2 1") {
            const int half = profile.size() / 2;
            pieces = iccPiece(profile.mid(half), 2, 2) + iccPiece(profile.left(half), 1, 2);
        } else if (build == "padded profile") {
            expectedProfile = profile + QByteArray(2, '\0');
            pieces = iccPiece(expectedProfile, 1, 1);
        } else {
            QByteArray claimed = profile;
            const quint32 size = qToBigEndian(quint32(profile.size() + 10));
            claimed.replace(0, 4, QByteArray(reinterpret_cast<const char *>(&size), 4));
            pieces = iccPiece(claimed, 1, 1);
            expectedProfile.clear();
            said = "its colour profile is left out: it cannot be read";
        }
        QVERIFY(writeFile(page, withJpegSegments(fileBytes(page), pieces)));
    } else if (build == "preview first" || build.startsWith("bigtiff")) {
        TIFF *tiff = TIFFOpen(QFile::encodeName(page).constData(), build == "preview first" ? "w" : "w8");
        QVERIFY(tiff);
        if (build == "preview first") {
            TIFFSetField(tiff, TIFFTAG_MAKE, "Preview maker");
            TIFFSetField(tiff, TIFFTAG_ARTIST, "Preview artist");
            TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, "A preview");
            QVERIFY(kvtest::detail::writeGrey(tiff, FILETYPE_REDUCEDIMAGE, QSize(8, 5), 200, false));
        } else {
            TIFFCreateEXIFDirectory(tiff);
            TIFFSetField(tiff, EXIFTAG_DATETIMEORIGINAL, "2021:05:06 07:08:09");
            QVERIFY(TIFFWriteCustomDirectory(tiff, &exif));
            TIFFFreeDirectory(tiff);
            TIFFCreateDirectory(tiff);
            TIFFSetField(tiff, TIFFTAG_EXIFIFD, exif);
        }
        TIFFSetField(tiff, TIFFTAG_MAKE, "Kestatest");
        QVERIFY(kvtest::detail::writeGrey(tiff, FILETYPE_PAGE, QSize(64, 40), 90, false));
        TIFFClose(tiff);
        expectedProfile.clear();
        if (build == "bigtiff count") {
            // More fields than a directory's tags can be: damaged, and the
            // entries after its one real one are not fields.
            QByteArray bytes = fileBytes(page);
            bytes[int(exif) + 4] = 1;
            QVERIFY(writeFile(page, bytes));
            said = "part of its EXIF is left out: it is damaged";
        }
    } else if (build == "xmp first") {
        // As Qt reads it, the EXIF after an XMP segment is not the photo's:
        // the program shows it as stored.
        const QByteArray photo = kvtest::turnedPhoto(colour, 6);
        const QByteArray xmp =
            jpegSegment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
                                  "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>");
        QVERIFY(writeFile(page, withJpegSegments(photo, xmp)));
        QVERIFY(
            setTags(page, {"-JFIF:XResolution=600", "-JFIF:YResolution=300", "-JFIF:ResolutionUnit=inches"}));
        QCOMPARE(int(photoTurn(page)), int(QImageIOHandler::TransformationNone));
        job = "colour parameters";
        expectedProfile.clear();
        said = "its XMP is left out: the program does not keep XMP";
    } else if (build == "xmp and iptc") {
        // As a photo editor leaves them: keywords and a rating, a caption,
        // a by-line and a copyright notice.
        QVERIFY(cv::imwrite(page.toStdString(), colour));
        QVERIFY(setTags(page, {"-EXIF:Make=Kestatest", "-XMP:Subject=page", "-XMP:Rating=3",
                               "-IPTC:Caption-Abstract=A page", "-IPTC:By-line=A. Tester",
                               "-IPTC:CopyrightNotice=(c) Kestavon"}));
        expectedProfile.clear();
        said = "its XMP is left out: the program does not keep XMP; "
               "its IPTC is left out: the program does not keep IPTC";
    } else {
        QVERIFY(writeFile(page, encoded(colour, ".jpg")));
        const QString dpi = build == "fifth dpi" ? "0.2" : "4294967295";
        QVERIFY(setTags(page, {"-Make=Kestatest", "-IFD0:XResolution=" + dpi, "-IFD0:YResolution=" + dpi,
                               "-IFD0:ResolutionUnit=inches"}));
        job = "colour parameters";
        expectedProfile.clear();
    }
    const cv::Mat source = cv::imread(page.toStdString(), cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    QVERIFY(!source.empty());

    BatchReport report;
    const QString written = Job{job}.run(page, QString(), &report);
    QVERIFY(QFileInfo::exists(written));
    const QJsonObject tags = tagsOf(written);
    QVERIFY(report.skipped.isEmpty());
    QCOMPARE(report.complete(), said.isEmpty());
    // Each loss on the page's line, in the order the file holds them.
    for (const QString &loss : said.split("; ", Qt::SkipEmptyParts))
        QVERIFY2(report.problemsText().contains(QRegularExpression("page\\." + format + " - (.+; )?" +
                                                                   QRegularExpression::escape(loss))),
                 qPrintable(report.problemsText()));
    QCOMPARE(iccOf(written), expectedProfile);
    if (build != "xmp first")
        QCOMPARE(tags.value("IFD0:Make").toString(), QString("Kestatest"));
    if (build == "preview first") {
        QVERIFY(!tags.contains("IFD0:Artist"));
        QVERIFY(!tags.contains("IFD0:ImageDescription"));
        QVERIFY(near(resolutionOf(written, tags), QSizeF(300, 300)));
    }
    if (build == "xmp and iptc") {
        QVERIFY(!tags.contains("XMP-dc:Subject"));
        QVERIFY(!tags.contains("IPTC:By-line"));
    }
    if (build == "bigtiff")
        QCOMPARE(tags.value("ExifIFD:DateTimeOriginal").toString(), QString("2021:05:06 07:08:09"));
    if (build == "bigtiff count")
        QVERIFY(!tags.contains("ExifIFD:DateTimeOriginal"));
    if (build == "fifth dpi" || build == "huge dpi") {
        const double dpi = build == "fifth dpi" ? 1 : 65535;
        QVERIFY2(near(resolutionOf(written, tags), QSizeF(dpi, dpi)),
                 qPrintable(QString::number(tags.value("JFIF:XResolution").toDouble())));
    }
    if (build == "xmp first") {
        // Written as shown: as stored, its resolution as it was.
        const cv::Mat result =
            cv::imread(written.toStdString(), cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
        QCOMPARE(result.cols, source.cols);
        QCOMPARE(result.rows, source.rows);
        QVERIFY(near(resolutionOf(written, tags), QSizeF(600, 300)));
        QVERIFY(!tags.contains("IFD0:Orientation") || tags.value("IFD0:Orientation").toInt() == 1);
    }
}

void TestPageMetadata::exifIsKeptFieldByField_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("job");
    // What the box says of the page; empty: nothing.
    QTest::addColumn<QString>("said");
    // The written page's resolution; empty: not looked at.
    QTest::addColumn<QSizeF>("dpi");
    const QString damaged = "part of its EXIF is left out: it is damaged";
    const QSizeF turned(200, 300);
    for (const char *format : {"jpg", "png", "tif"}) {
        const QSizeF own = QString(format) == "png" ? QSizeF() : turned;
        QTest::addRow("%s, a camera's EXIF", format) << format << "camera"
                                                     << "90 clockwise" << QString() << own;
        QTest::addRow("%s, the EXIF pointer typed rational", format) << format << "pointer typed rational"
                                                                     << "90 clockwise" << damaged << QSizeF();
        QTest::addRow("%s, one field past the end", format) << format << "printim past the end"
                                                            << "90 clockwise" << damaged << own;
        QTest::addRow("%s, fields of other types", format) << format << "other types"
                                                           << "90 clockwise" << QString() << QSizeF();
        QTest::addRow("%s, exact rationals", format) << format << "exact rationals"
                                                     << "90 clockwise" << QString() << QSizeF();
        QTest::addRow("%s, pointers in other directories", format) << format << "pointers elsewhere"
                                                                   << "90 clockwise" << QString() << QSizeF();
        QTest::addRow("%s, the EXIF pointer at the page's directory", format)
            << format << "exif pointer at ifd0"
            << "90 clockwise" << damaged << QSizeF();
    }
    for (const char *format : {"png", "tif"}) {
        QTest::addRow("%s, a maker note of 70 KB", format) << format << "maker note"
                                                           << "90 clockwise" << QString() << QSizeF();
        QTest::addRow("%s, a comment of 100 KB", format) << format << "user comment"
                                                         << "90 clockwise" << QString() << QSizeF();
    }
    // A big-endian EXIF written little-endian: the numbers inside its
    // fields of bytes too.
    for (const char *format : {"jpg", "png", "tif"})
        QTest::addRow("%s, a big-endian EXIF's fields of bytes", format)
            << format << "big-endian"
            << "90 clockwise" << QString() << QSizeF();
    // A PNG, shown as stored, turned: written upright, in every format.
    for (const char *format : {"png", "png as jpg"})
        QTest::addRow("%s, on its right side", format) << format << "on its right side"
                                                       << "90 clockwise" << QString() << QSizeF();
    QTest::newRow("png, on its right side, flipped") << "png"
                                                     << "on its right side"
                                                     << "flip vertically" << QString() << QSizeF();
    // A PNG named .jpg is written as a JPEG.
    QTest::newRow("png written as jpg, a comment of 100 KB")
        << "png as jpg"
        << "user comment left out"
        << "90 clockwise"
        << "part of its EXIF is left out: all of it is larger than a JPEG segment can hold" << QSizeF();
    QTest::newRow("png, its EXIF after the picture data") << "png after"
                                                          << "camera"
                                                          << "90 clockwise" << QString() << QSizeF();
    QTest::newRow("jpg, one field past the end, to tif document")
        << "jpg"
        << "printim past the end"
        << "tif document" << QString() << QSizeF(300, 200);
}

// A page's EXIF is read field by field, as exiftool reads it, and written
// with the page as stored (types, counts, values exactly; a TIFF page's
// too): a field whose value lies outside the EXIF, a pointer of no
// pointer's type or one that points back is left out and said, the rest
// kept, the resolution too; pointers are followed wherever they are and
// never copied as numbers; what a format holds is kept, past what is left
// out anyway (the maker note); an eXIf after the picture data is read; the
// page written turned says it is upright.
void TestPageMetadata::exifIsKeptFieldByField()
{
    QFETCH(QString, format);
    QFETCH(QString, build);
    QFETCH(QString, job);
    QFETCH(QString, said);
    QFETCH(QSizeF, dpi);
    const QString suffix = format.endsWith("jpg") ? "jpg" : format.left(3);
    const QString page = m_folder + "page." + suffix;
    const QVector<CraftedDirectory> directories = cameraExif(build);
    QVERIFY(writeFile(page, pageWithExif(format, directories, build == "big-endian")));
    QVERIFY(!cv::imread(page.toStdString(), cv::IMREAD_UNCHANGED).empty());

    if (job == "tif document") {
        const QString written = m_folder + "document.tif";
        IImageTansformThread thread(nullptr, nullptr);
        thread.setTifJob(written, {page}, 5);
        QVERIFY(pipelinerig::drain(thread));
        QCOMPARE(tiffResolutions(written), QList<QSizeF>{dpi});
        return;
    }
    BatchReport report;
    const QString written = Job{job}.run(page, QString(), &report);
    QVERIFY(QFileInfo::exists(written));
    QVERIFY(report.skipped.isEmpty());
    QVERIFY2(report.complete() == said.isEmpty(), qPrintable(report.problemsText()));
    QVERIFY2(said.isEmpty() || report.problemsText().contains("page." + suffix + " - " + said),
             qPrintable(report.problemsText()));
    const QString differences = exifDifferences(written, directories);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    if (!dpi.isEmpty()) {
        const QSizeF writtenDpi = resolutionOf(written, tagsOf(written));
        QVERIFY2(near(writtenDpi, dpi),
                 qPrintable(QString("%1 x %2").arg(writtenDpi.width()).arg(writtenDpi.height())));
    }
    // Readers find every directory where it says it is, none twice.
    const QJsonObject tags = tagsOf(written);
    QVERIFY2(tags.value("IFD0:Orientation").toInt(1) == 1,
             qPrintable(QString::number(tags.value("IFD0:Orientation").toInt())));
    for (auto tag = tags.begin(); tag != tags.end(); ++tag)
        QVERIFY2(!tag.key().endsWith("Warning") ||
                     !tag.value().toString().contains(
                         QRegularExpression("IFD|directory|loop", QRegularExpression::CaseInsensitiveOption)),
                 qPrintable(tag.value().toString()));
    if (build == "exif pointer at ifd0") {
        // Nothing of the page's own directory is copied into another.
        const QStringList keys = fieldsOf(written).keys();
        QVERIFY2(keys.filter(QRegularExpression("^ExifIFD:")).isEmpty(), qPrintable(keys.join(' ')));
    }
}

void TestPageMetadata::readingGoesThroughTheFileOnce_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("build");
    QTest::newRow("jpg, 1 MB of fill bytes before its first segment") << "jpg"
                                                                      << "fill";
    QTest::newRow("jpg, 300,000 restart markers") << "jpg"
                                                  << "restart markers";
    QTest::newRow("jpg, 200,000 empty segments") << "jpg"
                                                 << "empty segments";
    QTest::newRow("png, its EXIF after 50,000 picture chunks") << "png"
                                                               << "exif after chunks";
    QTest::newRow("tif, an EXIF directory of 30,000 fields") << "tif"
                                                             << "many fields";
}

// Reading what a page holds beside its pixels reads each byte of its file
// about once, and in few reads, however its segments or chunks are laid
// out: counted as the system counts a process's reads (no clock).
void TestPageMetadata::readingGoesThroughTheFileOnce()
{
    QFETCH(QString, format);
    QFETCH(QString, build);
    const cv::Mat grey(48, 64, CV_8UC1, cv::Scalar(90));
    QByteArray bytes;
    if (format == "jpg") {
        // A density of 300 x 200 dpi after what fills the file.
        QByteArray filler;
        if (build == "fill")
            filler = QByteArray(1 << 20, char(0xFF));
        for (int i = 0; build == "restart markers" && i < 300000; ++i)
            filler += QByteArray("\xFF\xD0", 2);
        for (int i = 0; build == "empty segments" && i < 200000; ++i)
            filler += QByteArray("\xFF\xE5\x00\x02", 4);
        const QByteArray jfif = jpegSegment(0xE0, QByteArray("JFIF\0\x01\x02\x01\x01\x2C\x00\xC8\0\0", 14));
        const QByteArray plain = encoded(grey, ".jpg");
        const int app0 = 4 + ((uchar(plain.at(4)) << 8) | uchar(plain.at(5)));
        bytes = plain.left(2) + filler + jfif + plain.mid(app0);
    } else if (format == "png") {
        // The picture data in chunks of a byte, then the EXIF.
        const QByteArray plain = encoded(grey, ".png");
        bytes = plain.left(33);
        QByteArray packed;
        for (int at = 33; at + 12 <= plain.size();) {
            const int length = int(qFromBigEndian<quint32>(plain.constData() + at));
            if (plain.mid(at + 4, 4) == "IDAT")
                packed += plain.mid(at + 8, length);
            at += 12 + length;
        }
        packed += QByteArray(50000 - packed.size(), '\0');
        for (int i = 0; i < packed.size(); ++i)
            bytes += pngChunk("IDAT", packed.mid(i, 1));
        bytes += pngChunk("eXIf", withDirectories(QByteArray("II*\0\0\0\0\0", 8), cameraExif("camera")));
        bytes += plain.right(12);
    } else {
        CraftedDirectory page{"IFD0", pageFields()};
        page.fields << ascii(0x010f, "Kestatest") << pointerTo(0x8769, 1);
        CraftedDirectory exif{"ExifIFD", {}};
        for (int i = 0; i < 30000; ++i)
            exif.fields << numbers(quint16(0xc000 + i), 5, {i, 7});
        bytes = withDirectories(QByteArray("II*\0\0\0\0\0", 8) + QByteArray(64 * 40, char(90)), {page, exif});
    }
    const QString path = m_folder + "page." + format;
    QVERIFY(writeFile(path, bytes));

    const kvtest::ReadsCount before = kvtest::readsSoFar();
    __atomic_store_n(&g_seeks, 0, __ATOMIC_RELAXED);
    __atomic_store_n(&g_countingSeeks, true, __ATOMIC_RELAXED);
    const PageMetadata meta = PageMetadata::of(path);
    __atomic_store_n(&g_countingSeeks, false, __ATOMIC_RELAXED);
    const kvtest::ReadsCount after = kvtest::readsSoFar();
    const qint64 read = after.bytes - before.bytes;
    const qint64 calls = after.calls - before.calls + __atomic_load_n(&g_seeks, __ATOMIC_RELAXED);
    std::fprintf(stderr, "%s: %lld bytes of %lld read in %lld reads and seeks\n", QTest::currentDataTag(),
                 read, qint64(bytes.size()), calls);
    QVERIFY(meta.omitted.empty());
    if (format == "jpg")
        QVERIFY(meta.xDpi == 300 && meta.yDpi == 200);
    else
        QVERIFY(!meta.exif.empty());
    QVERIFY2(read <= 2 * bytes.size() + (1 << 20), qPrintable(QString::number(read)));
    // A field is a seek and a read of its own; everything else comes in
    // large pieces.
    const qint64 fields = format == "tif" ? 30000 : 0;
    QVERIFY2(calls <= 2 * (bytes.size() / 16384 + fields) + 1000, qPrintable(QString::number(calls)));
}

void TestPageMetadata::pngProfileIsReadWithinBounds_data()
{
    QTest::addColumn<QString>("build");
    QTest::newRow("png, a profile of 1 MB inflating to 1 GB") << "inflates to 1 GB";
    QTest::newRow("png, a profile chunk claiming 2 GB, 8 MB of it there") << "claims 2 GB";
}

// A PNG's profile costs what the program keeps of a profile, whatever its
// chunk claims or its data inflates to: memory and bytes read counted.
void TestPageMetadata::pngProfileIsReadWithinBounds()
{
    QFETCH(QString, build);
    const QByteArray png = encoded(cv::Mat(40, 64, CV_8UC1, cv::Scalar(90)), ".png");
    QByteArray bytes;
    if (build == "inflates to 1 GB") {
        bytes = withPngChunk(png, pngChunk("iCCP", inflatingProfile(qint64(1) << 30)));
    } else {
        QByteArray chunk = pngChunk("iCCP", QByteArray("bomb\0\0", 6) + QByteArray(8 << 20, 'x'));
        chunk.replace(0, 4, QByteArray("\x7f\xff\xff\xf0", 4));
        bytes = withPngChunk(png, chunk);
    }
    const QString path = m_folder + "profile.png";
    QVERIFY(writeFile(path, bytes));

    const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
    const kvtest::ReadsCount readBefore = kvtest::readsSoFar();
    const PageMetadata meta = PageMetadata::of(path);
    const qint64 read = kvtest::readsSoFar().bytes - readBefore.bytes;
    const kvtest::MemoryGrowth growth = kvtest::growthSince(before);
    std::fprintf(stderr, "%s: %lld bytes of %lld read, resident peak %ld MB higher\n",
                 QTest::currentDataTag(), read, qint64(bytes.size()), growth.resident / 1024);
    QVERIFY(meta.icc.isEmpty());
    QCOMPARE(int(meta.omitted.size()), 1);
    QCOMPARE(int(meta.omitted.front()), int(PageMetadata::ProfileTooLarge));
    // The 16 MB a profile may be, not the gigabyte; the chunk's data read
    // only where it can be kept.
    QVERIFY2(growth.resident < 160 * 1024, qPrintable(QString::number(growth.resident)));
    QVERIFY2(read < 2 << 20, qPrintable(QString::number(read)));
}

void TestPageMetadata::foundByFuzzing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSizeF>("dpi");
    QTest::addColumn<int>("fields");
    // Its density in dots per inch, the numbers past its end.
    QTest::newRow("jpg cut short in its JFIF segment")
        << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01", 14) << QSizeF() << 0;
}

// Files the fuzzer made, read within their bytes (the address sanitizer
// tells a read past them) and written again.
void TestPageMetadata::foundByFuzzing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSizeF, dpi);
    QFETCH(int, fields);
    const QString path = m_folder + "found";
    QVERIFY(writeFile(path, bytes));
    const PageMetadata meta = PageMetadata::of(path);
    QCOMPARE(QSizeF(meta.xDpi, meta.yDpi), dpi.isEmpty() ? QSizeF(0, 0) : dpi);
    QCOMPARE(int(meta.exif.size()), fields);
    QVERIFY(meta.exifBlob(cv::Size(64, 40), PageMetadata::JpegSegment).size() <= 65527);
}

void TestPageMetadata::conversionsKeepTheResolution_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // A TIFF of several pages (from "tif pages"): each page's resolution.
    QTest::addColumn<QVector<TiffPage>>("pages");
    // Each page's in the result, in dots per inch; empty: the program's setting.
    QTest::addColumn<QList<QSizeF>>("expected");
    for (const char *from : {"jpg", "png", "bmp", "tif"})
        for (const char *to : {"jpg", "png", "bmp", "tif document"})
            QTest::addRow("%s to %s", from, to)
                << from << to << QVector<TiffPage>() << QList<QSizeF>{QSizeF(600, 300)};
    QTest::newRow("tif pages of their own to tif document")
        << "tif pages"
        << "tif document"
        << QVector<TiffPage>{{600, 300},
                             {200, 400},
                             {100, 50, RESUNIT_CENTIMETER},
                             {},
                             {150, 150, RESUNIT_NONE}}
        << QList<QSizeF>{QSizeF(600, 300), QSizeF(200, 400), QSizeF(254, 127), QSizeF(), QSizeF()};
    // Written upright, a page stored on its side has its resolutions swapped.
    QTest::newRow("tif pages on their side to tif document")
        << "tif pages"
        << "tif document"
        << QVector<TiffPage>{{600, 300},
                             {300, 100, RESUNIT_INCH, ORIENTATION_RIGHTTOP},
                             {400, 200, RESUNIT_INCH, ORIENTATION_LEFTBOT}}
        << QList<QSizeF>{QSizeF(600, 300), QSizeF(100, 300), QSizeF(200, 400)};
}

// Format conversion and the TIF document carry a page's resolution, as the
// page jobs do (a page of 600 by 300 dpi stays so), not none or the
// program's setting; each page of a TIFF its own, read from its directory.
void TestPageMetadata::conversionsKeepTheResolution()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QVector<TiffPage>, pages);
    QFETCH(QList<QSizeF>, expected);
    QString page = m_folder + "pages.tif";
    if (pages.isEmpty())
        page = describedPage(from);
    else
        QVERIFY(writeTiffPages(page, pages));
    QVERIFY(!page.isEmpty());
    const QString out = m_folder + "out";
    QVERIFY(QDir().mkpath(out));
    IImageTansformThread thread(nullptr, nullptr);
    QString written;
    if (to == "tif document") {
        written = out + "/document.tif";
        thread.setTifJob(written, {page}, 5);
    } else {
        thread.setPictureJob(out, {page}, to);
        written = out + "/page." + to;
    }
    QVERIFY(pipelinerig::drain(thread));
    QVERIFY2(QFileInfo::exists(written), qPrintable(written));
    const QList<QSizeF> dpi = to == "tif document" ? tiffResolutions(written)
                                                   : QList<QSizeF>{resolutionOf(written, tagsOf(written))};
    QCOMPARE(dpi.size(), expected.size());
    const int setting = JobSettings::current().dpi;
    QVERIFY(setting > 0);
    for (int i = 0; i < dpi.size(); ++i) {
        const QSizeF want = expected.at(i).isEmpty() ? QSizeF(setting, setting) : expected.at(i);
        QVERIFY2(near(dpi.at(i), want), qPrintable(QString("page %1: %2 x %3, not %4 x %5")
                                                       .arg(i + 1)
                                                       .arg(dpi.at(i).width())
                                                       .arg(dpi.at(i).height())
                                                       .arg(want.width())
                                                       .arg(want.height())));
    }
}

// The same 12-point watermark on pages of the same size and resolution is
// the same size whatever their format: a BMP's resolution, which Qt's
// reader gives the picture, does not make it larger.
void TestPageMetadata::watermarkSizeFollowsNoFormat()
{
    QList<QRect> inked;
    for (const QString format : {"png", "bmp"}) {
        QImage white(400, 300, QImage::Format_RGB32);
        white.fill(Qt::white);
        white.setDotsPerMeterX(23622);
        white.setDotsPerMeterY(23622);
        const QString page = m_folder + "plain." + format;
        QVERIFY(white.save(page));
        IImageTansformThread thread(nullptr, nullptr);
        const QString folder =
            thread.setWatermarkJob("KV", QFont("Liberation Sans", 12), Qt::green, 0, singles(page));
        QVERIFY(pipelinerig::drain(thread));
        const QImage result(folder + "/plain." + format);
        QVERIFY(!result.isNull());
        QRect ink;
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x)
                if (result.pixelColor(x, y) != QColor(Qt::white))
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isNull());
        inked << ink;
        QVERIFY(near(resolutionOf(folder + "/plain." + format, tagsOf(folder + "/plain." + format)),
                     QSizeF(600, 600)));
    }
    QVERIFY2(qAbs(inked.at(0).height() - inked.at(1).height()) <= 1,
             qPrintable(QString("%1 against %2").arg(inked.at(0).height()).arg(inked.at(1).height())));
}

QTEST_MAIN(TestPageMetadata)
#include "tst_pagemetadata.moc"
