// The OCR engine binding driving the real engine library (Tesseract) from
// Ocrpack/lib/ beside the test: outputs opened by real readers, progress,
// stops and failures.
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "badpictures.h"
#include "dailylog.h"
#include "exifphoto.h"
#include "filesizelimit.h"
#include "jpegsegments.h"
#include "ocr/sdk/frengineloader.h"
#include "ocr/sdk/iocrengine.h"
#include "ocrengine/ocrenginehooks.h"
#include "ocrjob.h"
#include "ocrpages.h"
#include "ocrrunrecorder.h"
#include "pdfrenderers.h"
#include "picturefault.h"
#include "picturepages.h"
#include "programlanguage.h"
#include "smalldisk.h"
#include "testpaths.h"
#include "threadrefusal.h"
#include "tiffchains.h"
#include "tiffblocks.h"
#include "tifflayouts.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <leptonica/allheaders.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <jpeglib.h>
#include <sched.h>

Q_DECLARE_METATYPE(kvtest::TiffLayout)

using ocrengine::hooks::Step;
using Pages = QList<QStringList>;

namespace {

const QStringList kEnglishPage{"Kestavon scans the quick brown fox", "Invoice 2024 total 123.45 EUR"};
const QStringList kChinesePage{QString::fromUtf8("文字识别测试中文页面"), "Second page in English"};
const char *const kLoadError = "Error while loading ABBYY FineReader Engine";
const char kExitChild[] = "--batch-then-exit";
const char kTimedChild[] = "--timed-run";
const QString kTextLine = "The quick brown fox 12345";

QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

QStringList zipEntries(const QString &zip)
{
    return QString::fromUtf8(runTool("unzip", {"-Z1", zip})).split('\n', Qt::SkipEmptyParts);
}

QByteArray zipEntry(const QString &zip, QString entry)
{
    // unzip reads [ ] in a name as a pattern.
    entry.replace("[", "\\[").replace("]", "\\]");
    return runTool("unzip", {"-p", zip, entry});
}

bool wellFormed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Paragraph texts of a WordprocessingML body, split at page breaks.
Pages docxPages(const QByteArray &documentXml)
{
    Pages pages{QStringList()};
    QXmlStreamReader reader(documentXml);
    QString paragraph;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("br") &&
            reader.attributes().value("w:type") == QLatin1String("page"))
            pages << QStringList();
        else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
            paragraph += reader.readElementText();
        else if (reader.isEndElement() && reader.name() == QLatin1String("p")) {
            if (!paragraph.isEmpty())
                pages.last() << paragraph;
            paragraph.clear();
        }
    }
    return pages;
}

// Texts of the first column of one worksheet, row by row.
QStringList sheetRows(const QByteArray &sheetXml, const QStringList &sharedStrings)
{
    QStringList rows;
    QXmlStreamReader reader(sheetXml);
    QString type;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("c"))
            type = reader.attributes().value("t").toString();
        else if (reader.isStartElement() && reader.name() == QLatin1String("v")) {
            const QString value = reader.readElementText();
            rows << (type == "s" ? sharedStrings.value(value.toInt()) : value);
        } else if (reader.isStartElement() && reader.name() == QLatin1String("t") && type == "inlineStr")
            rows << reader.readElementText();
    }
    return rows;
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si"))
            strings << QString();
        else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
            strings.last() += reader.readElementText();
    }
    return strings;
}

QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression("\\s"));
}

// What a stop or a failure must leave untouched.
bool writeEarlierDocument(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("earlier document") > 0;
}

// An empty file, or a JPEG page cut short as a copy broken off leaves it.
QString damagedPage(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    QByteArray bytes;
    if (name.startsWith("cut")) {
        const QString png = path + ".png";
        ocrpages::savePage(png, {"cut short"});
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(png).save(&buffer, "JPG", 90);
        QFile::remove(png);
        bytes.truncate(bytes.size() / 2);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- pictures of other formats than TIFF, written byte for byte ----------------

// Channel s of pixel (x, y) of a picture of known content, in 8 bits; no
// two neighbours alike.
int knownByte(int x, int y, int s)
{
    return (x * 37 + y * 59 + s * 101) & 0xFF;
}

// An alpha of known content: clear, opaque and between, in turn.
int knownAlpha(int x, int y)
{
    return x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : (x * 13 + y * 29) & 0xFF;
}

// A PNG of libpng's colour type and depth whose samples sample(x, y, s)
// gives in the depth's range; a palette and its tRNS alphas where given,
// Adam7 where interlaced, pHYs where dotsPerInch is above 0.
QByteArray pngOf(const QSize &size, int colourType, int bits, bool interlaced, int dotsPerInch,
                 const std::function<int(int, int, int)> &sample, const std::vector<png_color> &palette = {},
                 const std::vector<png_byte> &alphas = {})
{
    const int samples = colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                        : colourType == PNG_COLOR_TYPE_RGB      ? 3
                        : colourType == PNG_COLOR_TYPE_RGBA     ? 4
                                                                : 1;
    std::vector<std::vector<png_byte>> rows(size_t(size.height()),
                                            std::vector<png_byte>(size_t(size.width() * samples * 2 + 1)));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < size.height(); ++y) {
        std::vector<png_byte> &row = rows[size_t(y)];
        for (int i = 0; i < size.width() * samples; ++i) {
            const int value = sample(i / samples, y, i % samples);
            if (bits == 16) {
                row[size_t(2 * i)] = png_byte(value >> 8);
                row[size_t(2 * i + 1)] = png_byte(value & 0xFF);
            } else if (bits == 8) {
                row[size_t(i)] = png_byte(value);
            } else {
                row[size_t(i * bits / 8)] |= png_byte(value << (8 - bits - i * bits % 8));
            }
        }
        pointers.push_back(row.data());
    }
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<QByteArray *>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char *>(data), int(length));
        },
        [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), bits, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!alphas.empty())
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    if (dotsPerInch > 0) {
        const auto dotsPerMetre = png_uint_32(qRound(dotsPerInch / 0.0254));
        png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A palette of 256 colours, each its own.
std::vector<png_color> knownPalette()
{
    std::vector<png_color> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({png_byte(i), png_byte(255 - i), png_byte(i * 7)});
    return palette;
}

// A BMP of a 40-byte header, rows from the bottom: its bits a pixel, its
// compression (0 none, 1 RLE8, 2 RLE4, 3 bit fields), what follows the
// header (a palette, or the three masks) and its data as stored.
QByteArray bmpOf(const QSize &size, int bits, quint32 compression, const QByteArray &table,
                 const QByteArray &data, int dotsPerMetre)
{
    const auto u32 = [](quint32 v) { return kvtest::tiffLittle(v, 4); };
    const quint32 pixelsAt = 14 + 40 + quint32(table.size());
    const quint32 colours = bits <= 8 ? quint32(table.size() / 4) : 0;
    return "BM" + u32(pixelsAt + quint32(data.size())) + u32(0) + u32(pixelsAt) + u32(40) +
           u32(quint32(size.width())) + u32(quint32(size.height())) + kvtest::tiffLittle(1, 2) +
           kvtest::tiffLittle(quint32(bits), 2) + u32(compression) + u32(quint32(data.size())) +
           u32(quint32(dotsPerMetre)) + u32(quint32(dotsPerMetre)) + u32(colours) + u32(0) + table + data;
}

// A BMP palette (blue, green, red, 0) of colours, from colour(i).
QByteArray bmpPalette(int colours, const std::function<QRgb(int)> &colour)
{
    QByteArray table;
    for (int i = 0; i < colours; ++i) {
        const QRgb c = colour(i);
        table += char(qBlue(c));
        table += char(qGreen(c));
        table += char(qRed(c));
        table += '\0';
    }
    return table;
}

// The rows of palette indices index(x, y) compressed in runs (RLE8, or RLE4
// of runs of one index), from the bottom row up.
QByteArray runsOf(const QSize &size, int bits, const std::function<int(int, int)> &index)
{
    QByteArray runs;
    for (int y = size.height() - 1; y >= 0; --y) {
        for (int x = 0; x < size.width();) {
            int n = 1;
            while (x + n < size.width() && n < 255 && index(x + n, y) == index(x, y))
                ++n;
            runs += char(n);
            runs += char(bits == 8 ? index(x, y) : index(x, y) << 4 | index(x, y));
            x += n;
        }
        runs += QByteArray("\0\0", 2);
    }
    return runs + QByteArray("\0\x01", 2);
}

// Uncompressed rows of bits a pixel (16 or 32), each pixel the word
// word(x, y), from the bottom row up.
QByteArray wordRows(const QSize &size, int bits, const std::function<quint32(int, int)> &word)
{
    QByteArray rows;
    for (int y = size.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < size.width(); ++x)
            row += kvtest::tiffLittle(word(x, y), bits / 8);
        rows += row + QByteArray((4 - row.size() % 4) % 4, '\0');
    }
    return rows;
}

// A JPEG of CMYK samples as Adobe's programs store them (0 full ink), with
// Adobe's marker and no JFIF header.
QByteArray cmykJpeg(const QSize &size, const std::function<void(int, int, uchar *)> &cmyk)
{
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&jpeg, &out, &outSize);
    jpeg.image_width = JDIMENSION(size.width());
    jpeg.image_height = JDIMENSION(size.height());
    jpeg.input_components = 4;
    jpeg.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 95, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<uchar> row(size_t(size.width()) * 4);
    while (jpeg.next_scanline < jpeg.image_height) {
        for (int x = 0; x < size.width(); ++x)
            cmyk(x, int(jpeg.next_scanline), &row[size_t(x) * 4]);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    const QByteArray bytes(reinterpret_cast<const char *>(out), int(outSize));
    jpeg_destroy_compress(&jpeg);
    std::free(out);
    return bytes;
}

// A JFIF header's density set (unit 0: an aspect alone, 1 dots per inch, 2
// per centimetre), across and down.
QByteArray withJfifDensity(QByteArray jpeg, int unit, int across, int down)
{
    const int jfif = jpeg.indexOf(QByteArray("JFIF\0", 5));
    if (jfif < 0)
        return QByteArray();
    jpeg[jfif + 7] = char(unit);
    jpeg[jfif + 8] = char(across >> 8);
    jpeg[jfif + 9] = char(across & 0xFF);
    jpeg[jfif + 10] = char(down >> 8);
    jpeg[jfif + 11] = char(down & 0xFF);
    return jpeg;
}

// A JPEG as Qt writes it, with a JFIF density.
QByteArray jpegWithDensity(const QImage &picture, int unit, int density)
{
    return withJfifDensity(kvtest::encoded(picture, "JPG"), unit, density, density);
}

// A picture of known colours, for Qt's writers.
QImage knownColours(const QSize &size, QImage::Format format)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(knownByte(x, y, 0), knownByte(x, y, 1), knownByte(x, y, 2)));
    return picture.convertToFormat(format);
}

// The picture bytes written to path, as the program reads it, laid on
// white by hand (alpha not premultiplied); null where it does not read it.
QImage writtenAndShown(const QString &path, const QByteArray &bytes)
{
    QImage shown;
    if (bytes.isEmpty() || !kvtest::writeBytes(path, bytes) ||
        checkPictureFile(path, &shown).fault != PictureFault::None)
        return QImage();
    shown = shown.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            const int a = qAlpha(row[x]);
            const auto on = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            row[x] = qRgb(on(qRed(row[x])), on(qGreen(row[x])), on(qBlue(row[x])));
        }
    }
    return shown.convertToFormat(QImage::Format_RGB32);
}

// The colours of picture, its alpha (which the recogniser does not look at)
// left aside.
QImage coloursOf(const QImage &picture)
{
    QImage colours = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < colours.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(colours.scanLine(y));
        for (int x = 0; x < colours.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return colours.convertToFormat(QImage::Format_RGB32);
}

// Where two pictures of one size differ by more than tolerance (of 255) in
// a channel: how many pixels and the first; empty where none.
QString pixelsDiffer(const QImage &got, const QImage &want, int tolerance)
{
    kvtest::ShownPixels pixels;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QColor g = got.pixelColor(x, y), w = want.pixelColor(x, y);
            pixels.compare("given", quint32(x), quint32(y), {g.redF(), g.greenF(), g.blueF(), 1.0},
                           {w.redF(), w.greenF(), w.blueF(), 1.0}, (tolerance + 0.01) / 255);
        }
    }
    return pixels.differences();
}

// jpeg (a JFIF file) with an EXIF that gives the resolution alone, in dots
// per inch.
QByteArray withExifResolution(const QByteArray &jpeg, int dotsPerInch)
{
    const auto u16 = [](quint32 v) { return kvtest::tiffLittle(v, 2); };
    const auto u32 = [](quint32 v) { return kvtest::tiffLittle(v, 4); };
    // A little-endian TIFF header, one directory of three fields, then the
    // two rationals.
    QByteArray tiff = QByteArray("II*\0", 4) + u32(8) + u16(3);
    tiff += u16(0x011A) + u16(5) + u32(1) + u32(50);
    tiff += u16(0x011B) + u16(5) + u32(1) + u32(58);
    tiff += u16(0x0128) + u16(3) + u32(1) + u32(2);
    tiff += u32(0) + u32(quint32(dotsPerInch)) + u32(1) + u32(quint32(dotsPerInch)) + u32(1);
    return kvtest::withExif(jpeg, tiff);
}

// A JFIF header naming revision 2.01, which libjpeg notes before the pixels.
QByteArray withJfif201(QByteArray jpeg)
{
    const int jfif = jpeg.indexOf(QByteArray("JFIF\0", 5));
    if (jfif < 0)
        return QByteArray();
    jpeg[jfif + 5] = 2;
    jpeg[jfif + 6] = 1;
    return jpeg;
}

// The columns pdfimages lists for the first picture of a PDF's first page
// (page, num, type, width, height, color, comp, bpc, enc, interp, object,
// ID, x-ppi, y-ppi, size, ratio); empty where there is none.
QStringList firstPictureListed(const QString &document)
{
    const QStringList lines =
        QString::fromUtf8(runTool("pdfimages", {"-f", "1", "-l", "1", "-list", document})).split('\n');
    return lines.size() > 2 ? lines.at(2).simplified().split(' ') : QStringList();
}

// How far two pictures of one size lie apart: the largest difference of a
// channel and the share of pixels more than 8 apart; empty where they are
// the same.
QString levelsApart(const QImage &got, const QImage &want)
{
    const QImage a = got.convertToFormat(QImage::Format_RGB32),
                 b = want.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    qint64 far = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int apart = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))});
            largest = std::max(largest, apart);
            far += apart > 8 ? 1 : 0;
        }
    }
    if (largest == 0)
        return QString();
    return QString("up to %1 levels apart, %2% of the pixels by more than 8")
        .arg(largest)
        .arg(100.0 * double(far) / (double(b.width()) * b.height()), 0, 'f', 1);
}

// How the picture of a PDF's first page, as pdfimages takes it out, differs
// from the page as the program shows it: where jpeg is given, the picture
// must be that JPEG file's data as it stands; any other, the same pixels.
// Empty where it is as it should be.
QString carriedPictureDiffers(const QString &document, const QImage &shown, const QByteArray &jpeg)
{
    QTemporaryDir pictures;
    runTool("pdfimages", {"-j", "-png", "-f", "1", "-l", "1", document, pictures.filePath("page")});
    const QString asJpeg = pictures.filePath("page-000.jpg");
    const bool isJpeg = QFile::exists(asJpeg);
    if (isJpeg && !jpeg.isEmpty() && readAll(asJpeg) == jpeg)
        return QString();
    const QImage carried(isJpeg ? asJpeg : pictures.filePath("page-000.png"));
    if (carried.size() != shown.size())
        return QString("a picture of %1 x %2 carried").arg(carried.width()).arg(carried.height());
    const QString apart = levelsApart(carried, shown);
    if (!jpeg.isEmpty())
        return "not the file's own data" + (apart.isEmpty() ? QString() : ": " + apart);
    return apart.isEmpty() ? QString() : (isJpeg ? "a JPEG, " : "") + apart;
}

// The words of a PDF's first page with their boxes as pdftotext -bbox gives
// them (points from the top left).
struct PlacedWord
{
    QString text;
    QRectF box;
};
QList<PlacedWord> placedWords(const QString &document)
{
    QList<PlacedWord> words;
    const QString html =
        QString::fromUtf8(runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", document, "-"}));
    const QRegularExpression word(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words << PlacedWord{m.captured(5),
                            QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return words;
}

// Where a page's ink lies: the box of its pixels darker than mid-grey.
QRect inkOf(const QImage &page)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    QRect ink;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A picture of the layout that shows shown (grey) upright by orientation,
// each pixel at the level of its grey; a palette a grey ramp.
kvtest::TiffPicture tiffShowing(const QImage &shown, const kvtest::TiffLayout &layout, quint16 orientation)
{
    const QImage grey = shown.convertToFormat(QImage::Format_Grayscale8);
    const bool quarter = orientation >= ORIENTATION_LEFTTOP;
    kvtest::TiffPicture picture =
        kvtest::blankTiffPicture(layout, quint32(quarter ? grey.height() : grey.width()),
                                 quint32(quarter ? grey.width() : grey.height()));
    picture.orientation = orientation;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            quint32 sx = 0, sy = 0;
            kvtest::tiffStoredAt(picture, quint32(x), quint32(y), &sx, &sy);
            for (int s = 0; s < layout.samples; ++s)
                picture.at(sx, sy, s) = kvtest::tiffSampleValue(layout, s, grey.constScanLine(y)[x] / 255.0);
        }
    }
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        const size_t n = size_t(1) << layout.bits;
        for (int c = 0; c < 3; ++c)
            for (size_t i = 0; i < n; ++i)
                picture.map[c].push_back(quint16(i * 65535 / (n - 1)));
    }
    return picture;
}

// The pictures as the pages of one TIFF, each in its layout, put together
// by libtiff's tiffcp in strips of 16 rows.
bool writeTiffPages(const QString &path, const QList<kvtest::TiffPicture> &pages)
{
    QTemporaryDir dir;
    QStringList singles;
    for (int i = 0; i < pages.size(); ++i) {
        singles << dir.filePath(QString("page%1.tif").arg(i));
        if (!kvtest::writeTiffPicture(singles.last(), pages.at(i)))
            return false;
    }
    QFile::remove(path);
    QProcess tiffcp;
    tiffcp.start("tiffcp", QStringList{"-r", "16"} << singles << path);
    return tiffcp.waitForFinished(60000) && tiffcp.exitStatus() == QProcess::NormalExit &&
           tiffcp.exitCode() == 0;
}

// Where the directory of page (from 0) of the TIFF lies.
quint32 tiffDirectoryAt(const QString &path, int page)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return 0;
    const quint32 at = TIFFSetDirectory(tiff, tdir_t(page)) ? quint32(TIFFCurrentDirOffset(tiff)) : 0;
    TIFFClose(tiff);
    return at;
}

// The strips of page (from 0) of a little-endian classic TIFF overwritten
// with bytes no decoder takes, in place.
bool damageTiffPage(const QString &path, int page)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return false;
    std::vector<std::pair<quint64, quint64>> strips;
    if (TIFFSetDirectory(tiff, tdir_t(page))) {
        for (uint32_t i = 0; i < TIFFNumberOfStrips(tiff); ++i)
            strips.push_back({TIFFGetStrileOffset(tiff, i), TIFFGetStrileByteCount(tiff, i)});
    }
    TIFFClose(tiff);
    QFile file(path);
    if (strips.empty() || !file.open(QIODevice::ReadWrite))
        return false;
    for (const auto &strip : strips) {
        if (!file.seek(qint64(strip.first)) ||
            file.write(QByteArray(int(strip.second), char(0xA5))) != qint64(strip.second))
            return false;
    }
    return true;
}

// The strip table of page (from 0) of a little-endian classic TIFF of
// strips pointed past the file's end.
bool tableOfPagePastEnd(const QString &path, int page)
{
    const quint32 directory = tiffDirectoryAt(path, page);
    QFile file(path);
    if (directory == 0 || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const auto u = [&](quint32 at, int size) {
        quint32 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | quint8(bytes.at(int(at) + i));
        return v;
    };
    for (quint32 i = 0, n = u(directory, 2); i < n; ++i) {
        const quint32 entry = directory + 2 + 12 * i;
        if (u(entry, 2) != TIFFTAG_STRIPOFFSETS || u(entry + 4, 4) < 2)
            continue;
        const quint32 pastEnd = quint32(bytes.size()) + 4096;
        for (int b = 0; b < 4; ++b)
            bytes[int(entry + 8) + b] = char(pastEnd >> (8 * b) & 0xFF);
        return file.seek(0) && file.write(bytes) == bytes.size();
    }
    return false;
}

// Whether a run (milliseconds; negative: it failed) takes at most ratio
// times another, taken in turn: empty when it does, else what was
// measured. A busy machine slows a run now and then: a second turn where
// the first misses, the best of each.
QString withinRatio(const std::function<qint64()> &run, const std::function<qint64()> &other, int ratio)
{
    qint64 best = -1, otherBest = -1;
    for (int turn = 0; turn < 2 && (turn == 0 || best > ratio * otherBest); ++turn) {
        const qint64 a = run();
        const qint64 b = other();
        if (a < 0 || b < 0)
            return "a run failed";
        best = best < 0 ? a : std::min(best, a);
        otherBest = otherBest < 0 ? b : std::min(otherBest, b);
    }
    return best <= ratio * otherBest ? QString() : QString("%1 ms against %2 ms").arg(best).arg(otherBest);
}

// The child of oneCoreAsFastAsOneThread: the picture recognised once to
// load the engine, then again, timed; prints the milliseconds of the second.
int timedRun(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString image = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);
    if (runOcrJob(output, {image}) != 0)
        return 2;
    QElapsedTimer clock;
    clock.start();
    if (runOcrJob(output, {image}) != 0)
        return 3;
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    emit IOcrEngine::instance()->sgOcrDestory();
    OcrRunRecorder::drain();
    return 0;
}

// Whether the engine was unloaded when the application object's last
// clean-up ran, in the child below.
bool g_unloadedWithApplication = false;

// The child of unloadedBeforeExit: one page to a text document, the unload
// asked for as the program's windows ask for it when they close (here held
// until the application object goes), and out. 0 when the document was made
// and the unload was done before the application object was gone.
int batchThenExit(int argc, char *argv[])
{
    {
        QApplication app(argc, argv);
        if (!ocrengine::hooks::attach(frEngineLibraryPath().toStdString()))
            return 4;
        // Clean-ups run the last added first: this one after the program's.
        qAddPostRoutine([] { g_unloadedWithApplication = !ocrengine::hooks::isInitialized(); });
        IOcrEngine *engine = IOcrEngine::instance();
        QEventLoop loop;
        bool done = false;
        QObject::connect(engine, &IOcrEngine::sgOcrProgress, &loop, [&](int value, int) {
            done = value == 100;
            if (done)
                loop.quit();
        });
        QObject::connect(engine, &IOcrEngine::sgOcrError, &loop, [&](const QString &message, int) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            loop.quit();
        });
        OcrParameter parameter;
        parameter.images = QStringList{QString::fromLocal8Bit(argv[2])};
        parameter.outputFile = QString::fromLocal8Bit(argv[3]);
        parameter.exportType = ExportTxt;
        parameter.languages = "English";
        engine->startOcr(parameter);
        loop.exec();
        if (!done)
            return 2;
        ocrengine::hooks::holdStep(Step::Deinitialize);
        emit engine->sgOcrDestory();
        if (!ocrengine::hooks::waitUntilHeld(Step::Deinitialize, 60000))
            return 5;
        // And this one before the program's.
        qAddPostRoutine([] { ocrengine::hooks::releaseStep(Step::Deinitialize); });
    }
    return g_unloadedWithApplication ? 0 : 3;
}

} // namespace

class TestOcrEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void threadRefusedThenGiven_data();
    void threadRefusedThenGiven();
    void outputs_data();
    void outputs();
    void progressOfPagesAndFrames_data();
    void progressOfPagesAndFrames();
    void pagesInOrder_data();
    void pagesInOrder();
    void stopDuringPagesKeepsEarlierFile();
    void stopBeforeQueuedStartIsForgotten();
    void stopDuringExportRemovesOutput();
    void writeFailuresAreSaid_data();
    void writeFailuresAreSaid();
    void fullTemporaryFolderKeepsEarlierDocument_data();
    void fullTemporaryFolderKeepsEarlierDocument();
    void failures_data();
    void failures();
    void refusedUnloadThenWorkingRequest();
    void damagedPagesLeftOut();
    void onePictureRuleAsEveryExport_data();
    void onePictureRuleAsEveryExport();
    void turnedPhotosReadUpright_data();
    void turnedPhotosReadUpright();
    void readablePagesKeptWhenOthersCannotBeRead();
    void tiffPagesRecognised_data();
    void tiffPagesRecognised();
    void tiffLayoutsHandedOverAsShown_data();
    void tiffLayoutsHandedOverAsShown();
    void tiffLayoutsRecognised_data();
    void tiffLayoutsRecognised();
    void picturesHandedOverAsShown_data();
    void picturesHandedOverAsShown();
    void picturesRecognisedAsShown_data();
    void picturesRecognisedAsShown();
    void pagesOfOneTiff_data();
    void pagesOfOneTiff();
    void pdfPagesOfTheirOwnSize_data();
    void pdfPagesOfTheirOwnSize();
    void pagesTheRecogniserCannotTake_data();
    void pagesTheRecogniserCannotTake();
    void largeTablesCostNothing();
    void oneCoreAsFastAsOneThread();
    void unloadDuringRunWaitsForIt();
    void unloadedBeforeExit();

private:
    QString page(const QString &name, const QStringList &lines);
    QString twoFrameTiff(const QString &name);
    int start(const QStringList &images, const QString &output, int type,
              const QString &languages = "ChinesePRC,English");
    void unloadEngine();
    QStringList folderEntries() const;
    void compareTextPages(int run, const QString &output, const QStringList &texts, const QString &said);

    QTemporaryDir m_dir;
    QString m_out;
    OcrRunRecorder *m_recorder = nullptr;
};

void TestOcrEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_out = m_dir.filePath("out");
    QVERIFY(QDir().mkpath(m_out));
    QVERIFY2(ocrengine::hooks::attach(frEngineLibraryPath().toStdString()), dlerror());
    LogCollector::install();
    kvtest::alsoWriteDailyLog();
    // The engine is made when the system gives no thread (threadRefusedThenGiven).
    kvtest::ThreadRefusal refusal(0, kvtest::Refused::Everywhere);
    m_recorder = new OcrRunRecorder;
}

void TestOcrEngine::init()
{
    ocrengine::hooks::reset();
    m_recorder->clear();
    LogCollector::clear();
    for (const QString &name : QDir(m_out).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(m_out).filePath(name));
}

void TestOcrEngine::cleanup()
{
    ocrengine::hooks::reset();
    OcrRunRecorder::drain();
}

QString TestOcrEngine::page(const QString &name, const QStringList &lines)
{
    const QString path = m_dir.filePath(name);
    if (!QFile::exists(path))
        ocrpages::savePage(path, lines);
    return path;
}

// Leptonica writes the frames; Qt writes one picture per TIFF.
QString TestOcrEngine::twoFrameTiff(const QString &name)
{
    const QString path = m_dir.filePath(name);
    const QStringList words{"Alpha", "Bravo"};
    for (int i = 0; i < words.size(); ++i) {
        const QString png = page(QString("frame%1.png").arg(i), {words[i]});
        Pix *pix = pixRead(png.toUtf8().constData());
        pixWriteTiff(path.toUtf8().constData(), pix, IFF_TIFF_ZIP, i == 0 ? "w" : "a");
        pixDestroy(&pix);
    }
    return path;
}

int TestOcrEngine::start(const QStringList &images, const QString &output, int type, const QString &languages)
{
    OcrParameter parameter;
    parameter.images = images;
    parameter.outputFile = output;
    parameter.exportType = static_cast<ExportFileType>(type);
    parameter.languages = languages;
    return IOcrEngine::instance()->startOcr(parameter);
}

void TestOcrEngine::unloadEngine()
{
    emit IOcrEngine::instance()->sgOcrDestory();
    OcrRunRecorder::drain();
    QVERIFY(!ocrengine::hooks::isInitialized());
}

QStringList TestOcrEngine::folderEntries() const
{
    return QDir(m_out).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The run's message (%1 in said: the document; empty: it ended done) and
// the document's pages (text, or a PDF's text layer), each reading "Page"
// and its text.
void TestOcrEngine::compareTextPages(int run, const QString &output, const QStringList &texts,
                                     const QString &said)
{
    QCOMPARE(m_recorder->errorsOf(run), said.isEmpty() ? QStringList() : QStringList{said.arg(output)});
    QCOMPARE(m_recorder->progressOf(run).contains(100), said.isEmpty());
    QStringList pages = QString::fromUtf8(readAll(output)).split('\f');
    if (output.endsWith(".pdf")) {
        pages.clear();
        const QString info = QString::fromUtf8(runTool("pdfinfo", {output}));
        const int count = QRegularExpression("Pages:\\s+(\\d+)\\n").match(info).captured(1).toInt();
        for (int i = 1; i <= count; ++i)
            pages << QString::fromUtf8(
                runTool("pdftotext",
                        {"-f", QString::number(i), "-l", QString::number(i), "-enc", "UTF-8", output, "-"}));
    }
    QCOMPARE(pages.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(withoutBlanks(pages.at(i)).contains("Page" + texts.at(i)), qPrintable(pages.at(i)));
}

void TestOcrEngine::threadRefusedThenGiven_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("the engine's thread")
        << int(kvtest::Refused::Everywhere) << QStringList{"Resource temporarily unavailable"};
    QTest::newRow("the recognition's thread") << int(kvtest::Refused::OffMainThread) << QStringList();
}

// The engine got no thread when it was made, nor for a run while the
// system gives none: that run fails with the system's reason and writes
// nothing. The engine running but its recognition getting no thread reads
// the pages on the engine's thread. The first run once a thread can be had
// works.
void TestOcrEngine::threadRefusedThenGiven()
{
    QFETCH(int, where);
    QFETCH(QStringList, errors);
    const QStringList images{page("english.png", kEnglishPage), page("chinese.png", kChinesePage)};
    const Pages expected{kEnglishPage, kChinesePage};
    const auto pagesOf = [](const QString &path) {
        Pages pages;
        for (const QString &text : QString::fromUtf8(readAll(path)).split('\f'))
            pages.append(text.split('\n', Qt::SkipEmptyParts));
        return pages;
    };
    const QString refusedOutput = QDir(m_out).filePath("refused.txt");
    kvtest::clearDailyLog();
    {
        kvtest::ThreadRefusal refusal(0, kvtest::Refused(where));
        const int refused = start(images, refusedOutput, 3);
        if (errors.isEmpty())
            OcrRunRecorder::drain();
        QTRY_COMPARE(m_recorder->errorsOf(refused), errors);
    }
    QVERIFY(kvtest::g_threadsRefused > 0);
    // A run that fails for want of a thread is in the day's log file.
    QCOMPARE(kvtest::dailyLogHasFailure("the OCR thread cannot start"), !errors.isEmpty());
    if (errors.isEmpty())
        QCOMPARE(pagesOf(refusedOutput), expected);
    else
        QVERIFY(!QFile::exists(refusedOutput));
    QFile::remove(refusedOutput);
    const int run = start(images, QDir(m_out).filePath("given.txt"), 3);
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    QCOMPARE(folderEntries(), QStringList{"given.txt"});
    QCOMPARE(pagesOf(QDir(m_out).filePath("given.txt")), expected);
}

void TestOcrEngine::outputs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("pdf") << 0 << "pdf";
    QTest::newRow("docx") << 1 << "docx";
    QTest::newRow("xls as xlsx") << 2 << "xlsx";
    QTest::newRow("txt") << 3 << "txt";
    QTest::newRow("unknown type gives docx") << 7 << "doc";
}

void TestOcrEngine::outputs()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    const QStringList images{page("english.png", kEnglishPage), page("chinese.png", kChinesePage)};
    const QString output = QDir(m_out).filePath("result." + suffix);

    const int run = start(images, output, type);
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    // Only the document: the name the caller chose, no leftovers.
    QCOMPARE(folderEntries(), QStringList{"result." + suffix});
    const Pages expected{kEnglishPage, kChinesePage};

    if (type == 3) {
        const QByteArray bytes = readAll(output);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList pageTexts = QString::fromUtf8(bytes).split('\f');
        QCOMPARE(pageTexts.size(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(pageTexts[i].split('\n', Qt::SkipEmptyParts), expected[i]);
    } else if (type == 0) {
        const QString info = QString::fromUtf8(runTool("pdfinfo", {output}));
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        const QString text = QString::fromUtf8(runTool("pdftotext", {"-enc", "UTF-8", output, "-"}));
        for (const QStringList &lines : expected) {
            for (const QString &line : lines)
                QVERIFY2(withoutBlanks(text).contains(withoutBlanks(line)), qPrintable(line + " in " + text));
        }
    } else {
        const QStringList entries = zipEntries(output);
        QVERIFY(!entries.isEmpty());
        for (const QString &entry : entries)
            QVERIFY2(wellFormed(zipEntry(output, entry)), qPrintable(entry));
        if (type == 2) {
            const QStringList strings = sharedStrings(zipEntry(output, "xl/sharedStrings.xml"));
            for (int i = 0; i < 2; ++i) {
                const QString sheet = QString("xl/worksheets/sheet%1.xml").arg(i + 1);
                QCOMPARE(sheetRows(zipEntry(output, sheet), strings), expected[i]);
            }
            QVERIFY(!entries.contains("xl/worksheets/sheet3.xml"));
        } else {
            QVERIFY(entries.contains("[Content_Types].xml"));
            QCOMPARE(docxPages(zipEntry(output, "word/document.xml")), expected);
        }
    }
}

void TestOcrEngine::progressOfPagesAndFrames_data()
{
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<int>("pdfPages");
    QTest::newRow("three pictures") << QStringList{"one.png", "two.png", "three.png"}
                                    << QList<int>{10, 20, 30, 40, 40, 40, 50, 60, 60, 60, 70, 80, 95, 100}
                                    << 3;
    QTest::newRow("a picture and a two-frame TIFF")
        << QStringList{"one.png", "two-frames.tif"}
        << QList<int>{10, 20, 30, 40, 40, 50, 60, 60, 60, 70, 80, 95, 100} << 3;
}

void TestOcrEngine::progressOfPagesAndFrames()
{
    QFETCH(QStringList, images);
    QFETCH(QList<int>, progress);
    QFETCH(int, pdfPages);
    QStringList paths;
    for (const QString &name : images)
        paths << (name.endsWith(".tif") ? twoFrameTiff(name) : page(name, {name.section('.', 0, 0)}));
    const QString output = QDir(m_out).filePath("pages.pdf");

    const int run = start(paths, output, 0, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run), progress);
    const QString info = QString::fromUtf8(runTool("pdfinfo", {output}));
    QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pdfPages))), qPrintable(info));
}

// More pages than one recogniser takes at a time: each page's text lands
// on its own page, in the order of the pictures, whichever is done first.
void TestOcrEngine::pagesInOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("txt") << 3 << "txt";
    QTest::newRow("pdf") << 0 << "pdf";
    QTest::newRow("docx") << 1 << "docx";
}

void TestOcrEngine::pagesInOrder()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    const QStringList words{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"};
    Pages expected;
    QStringList images;
    for (int i = 0; i < words.size(); ++i) {
        // Pages of different lengths take different times.
        QStringList lines{QString("Batch page %1 reads %2").arg(i + 1).arg(words[i])};
        for (int extra = 0; extra < (i * 3) % 5; ++extra)
            lines << QString("Line %1 under %2").arg(extra + 2).arg(words[i]);
        expected << lines;
        images << page(QString("batch-%1.png").arg(words[i]), lines);
    }
    const QString output = QDir(m_out).filePath("batch." + suffix);

    const int run = start(images, output, type, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    if (type == 3) {
        const QStringList pageTexts = QString::fromUtf8(readAll(output)).split('\f');
        QCOMPARE(pageTexts.size(), words.size());
        for (int i = 0; i < words.size(); ++i)
            QCOMPARE(pageTexts[i].split('\n', Qt::SkipEmptyParts), expected[i]);
    } else if (type == 0) {
        const QString info = QString::fromUtf8(runTool("pdfinfo", {output}));
        QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(words.size()))),
                 qPrintable(info));
        for (int i = 0; i < words.size(); ++i) {
            const QString number = QString::number(i + 1);
            const QString text = withoutBlanks(QString::fromUtf8(
                runTool("pdftotext", {"-f", number, "-l", number, "-enc", "UTF-8", output, "-"})));
            for (const QString &line : expected[i])
                QVERIFY2(text.contains(withoutBlanks(line)),
                         qPrintable(line + " on page " + number + ": " + text));
        }
    } else {
        QCOMPARE(docxPages(zipEntry(output, "word/document.xml")), expected);
    }
}

void TestOcrEngine::stopDuringPagesKeepsEarlierFile()
{
    const QString output = QDir(m_out).filePath("kept.txt");
    QVERIFY(writeEarlierDocument(output));
    const int pagesBefore = ocrengine::hooks::recognisedPages();

    ocrengine::hooks::holdStep(Step::Page);
    const int run = start({page("one.png", {"one"}), page("two.png", {"two"})}, output, 3, "English");
    QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 30000));
    IOcrEngine::instance()->slOcrStop();
    ocrengine::hooks::releaseStep(Step::Page);
    OcrRunRecorder::drain();

    // The page under way finishes; the stop lands before the second.
    QCOMPARE(m_recorder->progressOf(run), (QList<int>{10, 20, 30, 40, 40, 50, 60}));
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(ocrengine::hooks::recognisedPages() - pagesBefore, 1);
    QCOMPARE(readAll(output), QByteArray("earlier document"));
    QCOMPARE(folderEntries(), QStringList{"kept.txt"});
    QVERIFY(LogCollector::lines().contains("OCR was stopped by user."));
}

void TestOcrEngine::stopBeforeQueuedStartIsForgotten()
{
    IOcrEngine::instance()->slOcrStop();
    const int run = start({page("one.png", {"one"})}, QDir(m_out).filePath("after-stop.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    QVERIFY(QFile::exists(QDir(m_out).filePath("after-stop.txt")));
}

void TestOcrEngine::stopDuringExportRemovesOutput()
{
    const QString output = QDir(m_out).filePath("export.docx");
    QVERIFY(writeEarlierDocument(output));

    ocrengine::hooks::holdStep(Step::Export);
    const int run = start({page("one.png", {"one"})}, output, 1, "English");
    QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Export, 30000));
    IOcrEngine::instance()->slOcrStop();
    ocrengine::hooks::releaseStep(Step::Export);
    OcrRunRecorder::drain();

    // The export is not interrupted, but its document is thrown away.
    QCOMPARE(m_recorder->progressOf(run), (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 95}));
    QCOMPARE(readAll(output), QByteArray("earlier document"));
    QCOMPARE(folderEntries(), QStringList{"export.docx"});

    // The stop is used up: the next run goes to the end.
    const int next = start({page("one.png", {"one"})}, output, 1, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(next).value(m_recorder->progressOf(next).size() - 1), 100);
    QCOMPARE(docxPages(zipEntry(output, "word/document.xml")), Pages{{"one"}});
}

void TestOcrEngine::writeFailuresAreSaid_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("fullDisk");    // else a system folder no one writes in
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English
    QTest::addColumn<QString>("said");     // %1: the file chosen
    // clang-format off
    QTest::newRow("full disk, pdf") << 0 << "pdf" << true << ""
        << "The file %1 could not be written (No space left on device).";
    QTest::newRow("full disk, txt") << 3 << "txt" << true << ""
        << "The file %1 could not be written (No space left on device).";
    QTest::newRow("full disk, in Russian") << 0 << "pdf" << true << "1049"
        << QString::fromUtf8("Не удалось записать файл %1 (На устройстве не осталось места).");
    QTest::newRow("system folder") << 3 << "txt" << false << ""
        << "The file %1 could not be created (Permission denied).";
    QTest::newRow("system folder, in Russian") << 3 << "txt" << false << "1049"
        << QString::fromUtf8("Не удалось создать файл %1 (Отказано в доступе).");
    // clang-format on
}

// The disk is full as the document is written over the user's earlier one,
// or the folder is one no one writes in (not even root: /sys): the error
// names the file the user chose, not the hidden temporary the engine
// writes, with the system's reason, all in the program's language; the
// earlier file stays. The full disk is /dev/full in the temporary's place.
void TestOcrEngine::writeFailuresAreSaid()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(bool, fullDisk);
    QFETCH(QString, language);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    QVERIFY(QFileInfo::exists("/dev/full"));
    const QString output = fullDisk ? QDir(m_out).filePath("ocr." + suffix) : "/sys/kv-ocr." + suffix;
    int run = 0;
    if (fullDisk) {
        QVERIFY(writeEarlierDocument(output));
        ocrengine::hooks::holdStep(Step::Export);
        run = start({page("one.png", {"one"})}, output, type, "English");
        QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Export, 60000));
        const QStringList temporaries =
            QDir(m_out).entryList({".ocr." + suffix + ".kestavon-part-*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(temporaries.size(), 1);
        const QString temporary = QDir(m_out).filePath(temporaries.first());
        QVERIFY(QFile::remove(temporary));
        QVERIFY(QFile::link("/dev/full", temporary));
        ocrengine::hooks::releaseStep(Step::Export);
    } else {
        run = start({page("one.png", {"one"})}, output, type, "English");
    }
    OcrRunRecorder::drain();

    QCOMPARE(m_recorder->errorsOf(run), QStringList{said.arg(output)});
    QCOMPARE(m_recorder->progressOf(run), (QList<int>{10, 20, 30, 40, 50, 60, 70, 80}));
    if (fullDisk) {
        QCOMPARE(readAll(output), QByteArray("earlier document"));
        QCOMPARE(folderEntries(), QStringList{"ocr." + suffix});
    } else {
        QVERIFY(!QFileInfo::exists(output));
    }
}

void TestOcrEngine::fullTemporaryFolderKeepsEarlierDocument_data()
{
    QTest::addColumn<double>("fits"); // the share of the whole document the folder has room for
    // Else the folder has room, and the file-size limit stops the document
    // 64 bytes short of its end, as it is closed.
    QTest::addColumn<bool>("smallDisk");
    QTest::newRow("full as the run starts") << 0.0 << true;
    QTest::newRow("room for a twentieth") << 0.05 << true;
    QTest::newRow("room for half") << 0.5 << true;
    QTest::newRow("room for all but its last block") << 1.0 << true;
    QTest::newRow("its last bytes refused as it closes") << 1.0 << false;
}

// The temporary folder, where the PDF is put together page by page, runs
// out of room as the run starts or part of the way through (a small tmpfs):
// the run fails, naming the file there and the system's reason, is not
// called done, and the user's earlier document stays as it was. (A cut
// PDF took the document's place and the run was done; a folder full from
// the start said "This is not a PDF file.")
void TestOcrEngine::fullTemporaryFolderKeepsEarlierDocument()
{
    QFETCH(double, fits);
    QFETCH(bool, smallDisk);
    // Three pages of cream paper, each of its own.
    QStringList pages;
    for (int i = 0; i < 3; ++i) {
        QImage paper = ocrpages::renderPage({kTextLine, QString("Page %1").arg(i + 1)})
                           .convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < paper.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(paper.scanLine(y));
            for (int x = 0; x < paper.width(); ++x) {
                if (qGray(row[x]) > 128)
                    row[x] = qRgb(250, 240 - (x * y + i) % 7, 215 - (x + y) % 5);
            }
        }
        pages << m_dir.filePath(QString("cream%1.png").arg(i));
        QVERIFY(paper.save(pages.last()));
    }
    static qint64 whole = 0;
    if (whole == 0) {
        const QString document = QDir(m_out).filePath("whole.pdf");
        const int run = start(pages, document, 0, "English");
        OcrRunRecorder::drain();
        QCOMPARE(m_recorder->errorsOf(run), QStringList());
        whole = QFileInfo(document).size();
        QVERIFY(QFile::remove(document));
    }
    const QString temporary = m_dir.filePath("tmp");
    std::unique_ptr<kvtest::SmallDisk> disk;
    if (smallDisk) {
        disk = std::make_unique<kvtest::SmallDisk>(temporary, 8 << 20);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->whyNot()));
        QVERIFY(disk->leaveRoom(std::max<qint64>(0, qint64(fits * double(whole) - 1) / 4096 * 4096)));
    }
    QVERIFY(QDir().mkpath(temporary));
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", before); });
    const QString output = QDir(m_out).filePath("doc.pdf");
    QVERIFY(writeEarlierDocument(output));

    int run = 0;
    {
        std::unique_ptr<kvtest::FileSizeLimit> limit;
        if (!smallDisk)
            limit = std::make_unique<kvtest::FileSizeLimit>(whole - 64);
        run = start(pages, output, 0, "English");
        OcrRunRecorder::drain();
    }
    const QStringList errors = m_recorder->errorsOf(run);
    QCOMPARE(errors.size(), 1);
    const QRegularExpression said(QRegularExpression::anchoredPattern(
        "The file " + QRegularExpression::escape(temporary) +
        "/ocrengine-\\w{6}/(text-\\d+|document)\\.pdf could not be written \\(" +
        (smallDisk ? "No space left on device" : "File too large") + "\\)\\."));
    QVERIFY2(said.match(errors.first()).hasMatch(), qPrintable(errors.first()));
    QVERIFY(!m_recorder->progressOf(run).contains(100));
    QCOMPARE(readAll(output), QByteArray("earlier document"));
    QCOMPARE(folderEntries(), QStringList{"doc.pdf"});
    QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             smallDisk ? QStringList{".filler"} : QStringList());
}

void TestOcrEngine::failures_data()
{
    QTest::addColumn<int>("step"); // hooked step, -1 for none
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("unloadFirst");
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English

    const QStringList one{"one.png"};
    QTest::newRow("start refused with a description")
        << int(Step::Initialize) << "No licence for this machine" << true << "English" << one
        << "No licence for this machine" << QList<int>{} << "No licence for this machine" << QString();
    QTest::newRow("start refused without a description")
        << int(Step::Initialize) << "" << true << "English" << one << kLoadError << QList<int>{} << kLoadError
        << QString();
    QTest::newRow("preparation fails")
        << int(Step::Prepare) << "Recognition module damaged" << true << "English" << one
        << "Recognition module damaged" << QList<int>{} << "Recognition module damaged" << QString();
    QTest::newRow("a page fails") << int(Step::Page) << "Page picture damaged" << false << "English" << one
                                  << "Page picture damaged" << QList<int>{10, 20, 30, 40, 50, 60}
                                  << "OCR Error:Page picture damaged" << QString();
    QTest::newRow("the export fails")
        << int(Step::Export) << "Disk full" << false << "English" << one << "Disk full"
        << QList<int>{10, 20, 30, 40, 50, 60, 70, 80} << "OCR Error:Disk full" << QString();
    QTest::newRow("a language without data") << -1 << "" << false << "English,ChinesePRC" << one
                                             << "ChinesePRC" << QList<int>{10} << "ChinesePRC" << QString();
    QTest::newRow("a language without data, in Russian")
        << -1 << "" << false << "English,ChinesePRC" << one
        << QString::fromUtf8("Данные распознавания для ChinesePRC не установлены.") << QList<int>{10}
        << "ChinesePRC"
        << "1049";
    QTest::newRow("an unknown language")
        << -1 << "" << false << "Klingon" << one << "Klingon" << QList<int>{10} << "Klingon" << QString();
    QTest::newRow("a picture that cannot be read")
        << -1 << "" << false << "English" << QStringList{"missing.png"} << "missing.png"
        << QList<int>{10, 20, 30} << "missing.png" << QString();
    QTest::newRow("only pictures that are empty or cut short")
        << -1 << "" << false << "English" << QStringList{"empty.jpg", "cut.jpg"}
        << "failed.txt could not be written: none of its pages could be read\n"
           "2 of 2 pages could not be processed:\nempty.jpg - the file is empty\n"
           "cut.jpg - the picture is damaged or incomplete"
        << QList<int>{10, 20, 30} << "OCR page left out" << QString();
    // A picture changed after its check, when its turn comes: named, as a
    // page the program cannot read.
    QTest::newRow("a picture damaged after its check")
        << -1 << "" << false << "English" << QStringList{"changed.png"}
        << "none of its pages could be read\n1 of 1 pages could not be processed:\n"
           "changed.png - the picture is damaged or incomplete"
        << QList<int>{10, 20, 30, 40, 50, 60} << "OCR page left out" << QString();
    QTest::newRow("a picture damaged after its check, in Russian")
        << -1 << "" << false << "English" << QStringList{"changed.png"}
        << QString::fromUtf8("changed.png - изображение повреждено или неполное")
        << QList<int>{10, 20, 30, 40, 50, 60} << "OCR page left out"
        << "1049";
    QTest::newRow("no pictures") << -1 << "" << false << "English" << QStringList{} << "no pages"
                                 << QList<int>{10, 20, 30, 50, 70} << "no images" << QString();
}

void TestOcrEngine::failures()
{
    QFETCH(int, step);
    QFETCH(QString, description);
    QFETCH(bool, unloadFirst);
    QFETCH(QString, languages);
    QFETCH(QStringList, images);
    QFETCH(QString, error);
    QFETCH(QList<int>, progress);
    QFETCH(QString, logLine);
    QFETCH(QString, language);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());

    if (unloadFirst)
        unloadEngine();
    if (step >= 0)
        ocrengine::hooks::failStep(Step(step), description.toStdString());
    // The data folder of this row holds English only.
    QTemporaryDir data;
    QVERIFY(QFile::link(QStringLiteral("/usr/share/tesseract-ocr/5/tessdata/eng.traineddata"),
                        data.filePath("eng.traineddata")));
    if (languages.contains("ChinesePRC"))
        qputenv("TESSDATA_PREFIX", data.path().toUtf8());

    QStringList paths;
    for (const QString &name : images)
        paths << (name.endsWith(".jpg")   ? damagedPage(m_dir.path(), name)
                  : name == "missing.png" ? m_dir.filePath(name)
                                          : page(name, {"one"}));
    const QString changed =
        images.contains("changed.png") ? paths.at(images.indexOf("changed.png")) : QString();
    const auto removeChanged = qScopeGuard([&] {
        if (!changed.isEmpty())
            QFile::remove(changed);
    });
    const QString output = QDir(m_out).filePath("failed.txt");
    QVERIFY(writeEarlierDocument(output));

    if (!changed.isEmpty())
        ocrengine::hooks::holdStep(Step::Page);
    const int run = start(paths, output, 3, languages);
    if (!changed.isEmpty()) {
        // Cut short once checked, before it is read.
        QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 60000));
        QVERIFY(kvtest::writeBytes(changed, readAll(changed).left(int(QFileInfo(changed).size() / 2))));
        ocrengine::hooks::releaseStep(Step::Page);
    }
    OcrRunRecorder::drain();
    qunsetenv("TESSDATA_PREFIX");

    const QStringList errors = m_recorder->errorsOf(run);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
    // No 100 after an error: the caller has already gone back to idle.
    QCOMPARE(m_recorder->progressOf(run), progress);
    QCOMPARE(readAll(output), QByteArray("earlier document"));
    QCOMPARE(folderEntries(), QStringList{"failed.txt"});
    bool logged = false;
    for (const QString &line : LogCollector::lines())
        logged = logged || line.contains(logLine);
    QVERIFY2(logged, qPrintable(LogCollector::lines().join('\n')));

    // Nothing of the run is left alive in the engine (the engine object
    // itself is, while it is loaded).
    QVERIFY(ocrengine::hooks::liveObjects() <= 1);
    // The next request works once the cause is gone.
    ocrengine::hooks::reset();
    const int next = start({page("one.png", {"one"})}, output, 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(next).value(m_recorder->progressOf(next).size() - 1), 100);
}

// The readable page is recognised into the document; the others are left
// out and named, and the run does not end as done.
void TestOcrEngine::damagedPagesLeftOut()
{
    const QString output = QDir(m_out).filePath("some.txt");
    QVERIFY(writeEarlierDocument(output));
    const int run =
        start({damagedPage(m_dir.path(), "cut.jpg"), page("reads.png", {"Kestavon reads this page"}),
               damagedPage(m_dir.path(), "empty.jpg")},
              output, 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run),
             QStringList{output +
                         " was saved.\n2 of 3 pages could not be processed:\n"
                         "cut.jpg - the picture is damaged or incomplete\nempty.jpg - the file is empty"});
    QVERIFY(!m_recorder->progressOf(run).contains(100));
    QVERIFY2(withoutBlanks(QString::fromUtf8(readAll(output))).contains("Kestavonreadsthispage"),
             readAll(output).constData());
    QCOMPARE(folderEntries(), QStringList{"some.txt"});
}

void TestOcrEngine::onePictureRuleAsEveryExport_data()
{
    kvtest::addPictureRows();
}

// The pictures of the exports' table: recognised when the exports take them,
// left out for the same reason when they leave them out.
void TestOcrEngine::onePictureRuleAsEveryExport()
{
    QFETCH(int, row);
    const kvtest::PictureRow picture = kvtest::pictureRows().at(row);
    const QString path = m_dir.filePath(picture.name);
    QVERIFY(kvtest::writePictureRow(path, picture));
    const auto remove = qScopeGuard([&] { QFile::remove(path); });
    const QString output = QDir(m_out).filePath("rule.txt");
    const int run = start({path, page("reads.png", {"Kestavon reads this page"})}, output, 3, "English");
    OcrRunRecorder::drain();
    if (picture.problem < 0) {
        QCOMPARE(m_recorder->errorsOf(run), QStringList());
        QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    } else {
        BatchReport expected;
        expected.pages = 2;
        expected.output = output;
        expected.skip(path, BatchReport::Problem(picture.problem),
                      picture.detail.isEmpty()
                          ? QString("%1 x %2").arg(kvtest::kLargeWidth).arg(kvtest::kLargeHeight)
                          : picture.detail);
        QCOMPARE(m_recorder->errorsOf(run), QStringList{expected.outcomeText()});
    }
    QVERIFY2(withoutBlanks(QString::fromUtf8(readAll(output))).contains("Kestavonreadsthispage"),
             readAll(output).constData());
}

// One good page among pages that cannot be read, one of them a JPEG that
// goes on as random bytes: the Word document is written with the good page,
// and the message names every page left out and says it was saved.
void TestOcrEngine::readablePagesKeptWhenOthersCannotBeRead()
{
    const QStringList names{"b1.jpg", "b2.bmp", "b3.jpg"};
    QVERIFY(kvtest::writeBytes(m_dir.filePath("b1.jpg"), kvtest::cutJpeg()));
    QVERIFY(kvtest::writeBytes(m_dir.filePath("b2.bmp"), kvtest::firstHalf(kvtest::encoded(
                                                             kvtest::patternSheet(QSize(320, 240)), "BMP"))));
    QVERIFY(kvtest::writeBytes(m_dir.filePath("b3.jpg"), kvtest::jpegThenNoise()));
    const QString output = QDir(m_out).filePath("kept.docx");
    const int run = start({page("good.png", {"Kestavon keeps this page"}), m_dir.filePath("b1.jpg"),
                           m_dir.filePath("b2.bmp"), m_dir.filePath("b3.jpg")},
                          output, 1, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run),
             QStringList{output + " was saved.\n3 of 4 pages could not be processed:\n"
                                  "b1.jpg - the picture is damaged or incomplete\n"
                                  "b2.bmp - the picture is damaged or incomplete\n"
                                  "b3.jpg - the picture is damaged or incomplete"});
    const Pages pages = docxPages(zipEntry(output, "word/document.xml"));
    QCOMPARE(pages.size(), 1);
    QVERIFY2(withoutBlanks(pages.first().join(' ')).contains("Kestavonkeepsthispage"),
             qPrintable(pages.first().join('|')));
}

void TestOcrEngine::tiffPagesRecognised_data()
{
    QTest::addColumn<QString>("structure"); // of bad2nd.tif, tiffchains.h; its pages Alpha, Bravo, Charlie
    QTest::addColumn<QString>("language");  // the program's catalogue; empty for English
    QTest::addColumn<QStringList>("texts"); // of the document's pages
    QTest::addColumn<QString>("said");      // %1: the document; empty: done
    const QString saved = "%1 was saved.\n";
    // clang-format off
    QTest::newRow("three pages") << "P P P" << "" << QStringList{"Alpha", "Bravo", "Charlie"} << "";
    QTest::newRow("previews before and between") << "r P r P" << "" << QStringList{"Alpha", "Bravo"} << "";
    QTest::newRow("a mask and SubIFDs") << "m P s P s" << "" << QStringList{"Alpha", "Bravo"} << "";
    QTest::newRow("page 2 damaged") << "P D P" << "" << QStringList{"Alpha", "Charlie"}
        << saved + "1 of 3 pages could not be processed:\nbad2nd.tif, page 2 - the picture is damaged or incomplete";
    QTest::newRow("page 2 damaged, in Russian") << "P D P" << "1049" << QStringList{"Alpha", "Charlie"}
        << QString::fromUtf8("Файл %1 сохранён.\nНе удалось обработать 1 из 3 стр.:\nbad2nd.tif, стр. 2 - "
                             "изображение повреждено или неполное");
    QTest::newRow("broken after page 1") << "P | P P" << "" << QStringList{"Alpha"}
        << saved + "The pages past a break in a chain of pages could not be read:\nbad2nd.tif - its pages after page 1 cannot be read: "
                   "the chain of its pages breaks off there";
    // clang-format on
}

// A TIFF's pages are recognised as the exports carry them: every page at
// full resolution, not its previews; a page that cannot be read, or the
// pages past a break in their chain, are named in the program's language,
// and the pages that can be read are recognised all the same.
void TestOcrEngine::tiffPagesRecognised()
{
    QFETCH(QString, structure);
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    QList<QImage> pictures;
    for (const char *word : {"Alpha", "Bravo", "Charlie"})
        pictures << ocrpages::renderPage({QString("Page %1").arg(word)});
    const QString tiff = m_dir.filePath("bad2nd.tif");
    QVERIFY(kvtest::writeTiffChain(tiff, structure, pictures));
    const QString output = QDir(m_out).filePath("pages.txt");

    const int run = start({tiff}, output, 3, "English");
    OcrRunRecorder::drain();
    compareTextPages(run, output, texts, said);
}

void TestOcrEngine::tiffLayoutsHandedOverAsShown_data()
{
    QTest::addColumn<kvtest::TiffLayout>("layout");
    QTest::addColumn<int>("orientation");
    for (const kvtest::NamedTiffLayout &row : kvtest::tiffSampleLayouts())
        QTest::newRow(row.name) << row.layout << int(row.orientation);
    const auto l = [](quint16 samples, quint16 bits, quint16 photometric = PHOTOMETRIC_MINISBLACK,
                      quint16 format = SAMPLEFORMAT_UINT) {
        return kvtest::layout(samples, bits, photometric, format);
    };
    kvtest::TiffLayout tiled = l(1, 8);
    tiled.tileWidth = tiled.tileHeight = 256;
    // clang-format off
    QTest::newRow("grey in a tile of 256 x 256") << tiled << int(ORIENTATION_TOPLEFT);
    QTest::newRow("2-bit grey, white at 0") << l(1, 2, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("4-bit grey, white at 0") << l(1, 4, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("colour palette shown mirrored") << l(1, 8, PHOTOMETRIC_PALETTE) << int(ORIENTATION_TOPRIGHT);
    QTest::newRow("colour palette shown turned and mirrored") << l(1, 8, PHOTOMETRIC_PALETTE)
                                                             << int(ORIENTATION_RIGHTBOT);
    QTest::newRow("colour palette shown turned left") << l(1, 8, PHOTOMETRIC_PALETTE) << int(ORIENTATION_LEFTBOT);
    QTest::newRow("16-bit RGB shown turned left") << l(3, 16, PHOTOMETRIC_RGB) << int(ORIENTATION_LEFTBOT);
    QTest::newRow("32-bit floating-point grey") << l(1, 32, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP)
                                                << int(ORIENTATION_TOPLEFT);
    // clang-format on
}

// A TIFF of known samples in each layout the program reads: the engine is
// given every pixel as the TIFF rules say it shows, upright, transparency
// on white (its reading of the file refused most of these, and showed the
// 2- and 4-bit pages white at 0 as their negative, turned pages in other
// turns and sizes).
void TestOcrEngine::tiffLayoutsHandedOverAsShown()
{
    QFETCH(kvtest::TiffLayout, layout);
    QFETCH(int, orientation);
    kvtest::TiffPicture source = kvtest::knownTiffPicture(layout, 41, 27);
    source.orientation = quint16(orientation);
    const QString path = m_dir.filePath("known.tif");
    QVERIFY(kvtest::writeTiffPicture(path, source));
    QCOMPARE(int(checkPictureFile(path).fault), int(PictureFault::None));
    QTemporaryDir kept;
    ocrengine::hooks::keepPictures(kept.path().toStdString());

    const int run = start({path}, QDir(m_out).filePath("known.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    const QImage given = QImage(kept.filePath("0.png")).convertToFormat(QImage::Format_RGB32);
    const bool quarter = orientation >= ORIENTATION_LEFTTOP;
    QCOMPARE(given.size(), quarter ? QSize(27, 41) : QSize(41, 27));
    kvtest::ShownPixels pixels;
    for (int y = 0; y < given.height(); ++y) {
        for (int x = 0; x < given.width(); ++x) {
            quint32 sx = 0, sy = 0;
            kvtest::tiffStoredAt(source, quint32(x), quint32(y), &sx, &sy);
            std::vector<double> want = kvtest::tiffShows(source, sx, sy);
            for (int c = 0; c < 3; ++c)
                want[size_t(c)] = want[size_t(c)] * want[3] + 1 - want[3];
            want[3] = 1;
            const QColor shown(given.pixel(x, y));
            pixels.compare("given", quint32(x), quint32(y),
                           {shown.redF(), shown.greenF(), shown.blueF(), 1.0}, want, 2.01 / 255);
        }
    }
    QVERIFY2(pixels.differences().isEmpty(), qPrintable(pixels.differences()));
}

void TestOcrEngine::picturesHandedOverAsShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QSize>(
        "dotsPerInch"); // the engine is given: the file's, across and down, or the 300 it assumes
    const QSize size(41, 27);
    const QSize assumed(300, 300);
    const auto known = [](int x, int y, int s) { return knownByte(x, y, s); };
    const auto deep = [](int x, int y, int s) { return knownByte(x, y, s) << 8 | knownByte(y, x, s + 3); };
    const auto withAlpha = [](int samples, bool wide) {
        return [samples, wide](int x, int y, int s) {
            const int value = s == samples - 1 ? knownAlpha(x, y) : knownByte(x, y, s);
            return wide ? value << 8 | knownByte(y, x, s) : value;
        };
    };
    std::vector<png_byte> alphas;
    for (int i = 0; i < 256; ++i)
        alphas.push_back(png_byte(knownAlpha(i, i)));
    const auto rgb = [](int x, int y) {
        return QColor(knownByte(x, y, 0), knownByte(x, y, 1), knownByte(x, y, 2));
    };
    const QByteArray masks565 =
        kvtest::tiffLittle(0xF800, 4) + kvtest::tiffLittle(0x07E0, 4) + kvtest::tiffLittle(0x001F, 4);
    const QByteArray masksLowRed =
        kvtest::tiffLittle(0xFF, 4) + kvtest::tiffLittle(0xFF00, 4) + kvtest::tiffLittle(0xFF0000, 4);
    const QImage colours = knownColours(size, QImage::Format_RGB32);
    const QImage grey = knownColours(size, QImage::Format_Grayscale8);
    const cv::Mat colourMat(colours.height(), colours.width(), CV_8UC4,
                            const_cast<uchar *>(colours.constBits()), size_t(colours.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(colourMat, bgr, cv::COLOR_BGRA2BGR);
    // clang-format off
    QTest::newRow("8-bit grey PNG at 200 dpi") << pngOf(size, PNG_COLOR_TYPE_GRAY, 8, false, 200, known) << "png"
                                               << QSize(200, 200);
    QTest::newRow("16-bit grey PNG") << pngOf(size, PNG_COLOR_TYPE_GRAY, 16, false, 0, deep) << "png" << assumed;
    QTest::newRow("1-bit grey PNG") << pngOf(size, PNG_COLOR_TYPE_GRAY, 1, false, 0,
                                             [](int x, int y, int) { return (x + y) % 3 == 0 ? 1 : 0; })
                                    << "png" << assumed;
    QTest::newRow("8-bit RGB PNG") << pngOf(size, PNG_COLOR_TYPE_RGB, 8, false, 0, known) << "png" << assumed;
    QTest::newRow("16-bit RGB PNG at 150 dpi") << pngOf(size, PNG_COLOR_TYPE_RGB, 16, false, 150, deep) << "png"
                                               << QSize(150, 150);
    QTest::newRow("palette PNG with transparency")
        << pngOf(size, PNG_COLOR_TYPE_PALETTE, 8, false, 0, known, knownPalette(), alphas) << "png" << assumed;
    QTest::newRow("grey and alpha PNG") << pngOf(size, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 0, withAlpha(2, false))
                                        << "png" << assumed;
    QTest::newRow("16-bit grey and alpha PNG")
        << pngOf(size, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, 0, withAlpha(2, true)) << "png" << assumed;
    QTest::newRow("RGBA PNG") << pngOf(size, PNG_COLOR_TYPE_RGBA, 8, false, 0, withAlpha(4, false)) << "png"
                              << assumed;
    QTest::newRow("interlaced RGB PNG") << pngOf(size, PNG_COLOR_TYPE_RGB, 8, true, 0, known) << "png" << assumed;
    QTest::newRow("BMP in runs of 8 bits at 72 dpi")
        << bmpOf(size, 8, 1, bmpPalette(256, [](int i) { return qRgb(i, 255 - i, i * 7 & 0xFF); }),
                 runsOf(size, 8, [](int x, int y) { return ((x / 5) * 17 + y * 31) & 0xFF; }), 2835)
        << "bmp" << QSize(72, 72);
    QTest::newRow("BMP in runs of 4 bits")
        << bmpOf(size, 4, 2, bmpPalette(16, [](int i) { return qRgb(i * 16, 255 - i * 16, i * 40 & 0xFF); }),
                 runsOf(size, 4, [](int x, int y) { return (x / 3 + y) & 15; }), 0)
        << "bmp" << assumed;
    QTest::newRow("16-bit BMP of bit fields 5-6-5 at 100 dpi")
        << bmpOf(size, 16, 3, masks565, wordRows(size, 16, [&](int x, int y) {
               const QColor c = rgb(x, y);
               return quint32((c.red() >> 3) << 11 | (c.green() >> 2) << 5 | c.blue() >> 3);
           }), 3937)
        << "bmp" << QSize(100, 100);
    QTest::newRow("32-bit BMP of bit fields, red lowest")
        << bmpOf(size, 32, 3, masksLowRed, wordRows(size, 32, [&](int x, int y) {
               const QColor c = rgb(x, y);
               return quint32(c.red() | c.green() << 8 | c.blue() << 16);
           }), 0)
        << "bmp" << assumed;
    QTest::newRow("32-bit BMP") << bmpOf(size, 32, 0, QByteArray(), wordRows(size, 32, [&](int x, int y) {
                                             return quint32(rgb(x, y).rgb() & 0xFFFFFF);
                                         }), 0)
                                << "bmp" << assumed;
    QTest::newRow("grey JPEG at 200 dpi") << jpegWithDensity(grey, 1, 200) << "jpg" << QSize(200, 200);
    QTest::newRow("colour JPEG at 80 dots a centimetre") << jpegWithDensity(colours, 2, 80) << "jpg"
                                                         << QSize(203, 203);
    QTest::newRow("colour JPEG without a resolution") << jpegWithDensity(colours, 0, 1) << "jpg" << assumed;
    QTest::newRow("colour JPEG whose EXIF gives the resolution")
        << withExifResolution(jpegWithDensity(colours, 0, 1), 240) << "jpg" << QSize(240, 240);
    QTest::newRow("CMYK JPEG") << cmykJpeg(size, [](int x, int y, uchar *cmyk) {
                                      for (int s = 0; s < 4; ++s)
                                          cmyk[s] = uchar(knownByte(x, y, s));
                                  })
                               << "jpg" << assumed;
    QTest::newRow("JPEG turned by its EXIF, 100 x 200 dpi as stored")
        << withJfifDensity(kvtest::turnedPhoto(bgr, 6), 1, 100, 200) << "jpg" << QSize(200, 100);
    QTest::newRow("colour JPEG with a header note, at 150 dpi") << withJfif201(jpegWithDensity(colours, 1, 150))
                                                                << "jpg" << QSize(150, 150);
    QTest::newRow("grey JPEG with a header note, at 200 dpi") << withJfif201(jpegWithDensity(grey, 1, 200))
                                                              << "jpg" << QSize(200, 200);
    // clang-format on
}

// Pictures of other formats in each layout the program reads: the engine is
// given every pixel the program reads, upright, transparency on white, with
// the resolution the program reads (Leptonica's reading of the file refused
// a BMP in runs or of bit fields, showed the colours under transparency,
// and took a JPEG's resolution from its JFIF header alone).
void TestOcrEngine::picturesHandedOverAsShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QSize, dotsPerInch);
    const QString path = m_dir.filePath("known." + suffix);
    const QImage shown = writtenAndShown(path, bytes);
    QVERIFY(!shown.isNull());
    QTemporaryDir kept;
    ocrengine::hooks::keepPictures(kept.path().toStdString());

    const int run = start({path}, QDir(m_out).filePath("known.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    const QString given = kept.filePath("0.png");
    QCOMPARE(QImage(given).size(), shown.size());
    const QString differs = pixelsDiffer(coloursOf(QImage(given)), shown, 1);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    Pix *pix = pixRead(QFile::encodeName(given).constData());
    QVERIFY(pix);
    const QSize resolution(pixGetXRes(pix), pixGetYRes(pix));
    pixDestroy(&pix);
    QCOMPARE(resolution, dotsPerInch);
}

void TestOcrEngine::picturesRecognisedAsShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("output");   // "txt" or "pdf"
    QTest::addColumn<int>("dotsPerInch");  // of the PDF's page
    QTest::addColumn<int>("bits");         // of a sample of the PDF's picture
    QTest::addColumn<QString>("encoding"); // of the PDF's picture, as pdfimages names it
    const QImage page = ocrpages::renderPage({kTextLine}, 1000);
    const auto level = [page](int x, int y) { return int(page.constScanLine(y)[x]); };
    std::vector<png_color> greys;
    std::vector<png_byte> clear;
    for (int i = 0; i < 256; ++i) {
        greys.push_back({png_byte(i), png_byte(i), png_byte(i)});
        clear.push_back(i == 255 ? 0 : 255);
    }
    greys[255] = {0, 0, 0};
    const QImage colour = page.convertToFormat(QImage::Format_RGB32);
    const cv::Mat colourMat(colour.height(), colour.width(), CV_8UC4, const_cast<uchar *>(colour.constBits()),
                            size_t(colour.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(colourMat, bgr, cv::COLOR_BGRA2BGR);
    // Dark blue letters on cream paper, the letters' edges between.
    const auto tinted = [&](int x, int y, int s) {
        const int paper[] = {250, 240, 200}, ink[] = {20, 40, 160};
        return (ink[s] * (255 - level(x, y)) + paper[s] * level(x, y) + 127) / 255;
    };
    QImage tintedPage(page.size(), QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            tintedPage.setPixel(x, y, qRgb(tinted(x, y, 0), tinted(x, y, 1), tinted(x, y, 2)));
    kvtest::TiffPicture bilevel =
        tiffShowing(page, kvtest::layout(1, 1, PHOTOMETRIC_MINISWHITE), ORIENTATION_TOPLEFT);
    bilevel.dotsPerInch = 200;
    const QString bilevelPath = QDir(m_dir.path()).filePath("bilevel-source.tif");
    QVERIFY(kvtest::writeTiffPicture(bilevelPath, bilevel));
    // clang-format off
    QTest::newRow("16-bit grey PNG at 200 dpi, PDF")
        << pngOf(page.size(), PNG_COLOR_TYPE_GRAY, 16, false, 200,
                 [&](int x, int y, int) { return level(x, y) * 257; })
        << "png" << "pdf" << 200 << 8 << "image";
    // The page's white a palette entry of clear black.
    QTest::newRow("palette PNG, white a clear black, at 150 dpi, PDF")
        << pngOf(page.size(), PNG_COLOR_TYPE_PALETTE, 8, false, 150,
                 [&](int x, int y, int) { return level(x, y); }, greys, clear)
        << "png" << "pdf" << 150 << 8 << "image";
    // Black everywhere, the letters alone opaque.
    QTest::newRow("grey and alpha PNG, letters alone opaque")
        << pngOf(page.size(), PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 0,
                 [&](int x, int y, int s) { return s == 0 ? 0 : 255 - level(x, y); })
        << "png" << "txt" << 0 << 0 << "";
    QTest::newRow("BMP in runs of 8 bits")
        << bmpOf(page.size(), 8, 1, bmpPalette(256, [](int i) { return qRgb(i, i, i); }),
                 runsOf(page.size(), 8, level), 0)
        << "bmp" << "txt" << 0 << 0 << "";
    QTest::newRow("CMYK JPEG, PDF") << cmykJpeg(page.size(), [&](int x, int y, uchar *cmyk) {
                                           cmyk[0] = cmyk[1] = cmyk[2] = 255;
                                           cmyk[3] = uchar(level(x, y));
                                       })
                                    << "jpg" << "pdf" << 300 << 8 << "image";
    QTest::newRow("JPEG turned by its EXIF, PDF") << kvtest::turnedPhoto(bgr, 8) << "jpg" << "pdf" << 300 << 8
                                                  << "image";
    // Black and white in one bit, kept so in the PDF.
    QTest::newRow("1-bit grey PNG, PDF")
        << pngOf(page.size(), PNG_COLOR_TYPE_GRAY, 1, false, 0, [&](int x, int y, int) { return level(x, y) < 128 ? 0 : 1; })
        << "png" << "pdf" << 300 << 1 << "ccitt";
    QTest::newRow("bilevel TIFF at 200 dpi, PDF") << readAll(bilevelPath) << "tif" << "pdf" << 200 << 1 << "ccitt";
    QTest::newRow("colour PNG at 300 dpi, PDF")
        << pngOf(page.size(), PNG_COLOR_TYPE_RGB, 8, false, 300, tinted) << "png" << "pdf" << 300 << 8 << "image";
    QTest::newRow("grey PNG at 300 dpi, PDF")
        << pngOf(page.size(), PNG_COLOR_TYPE_GRAY, 8, false, 300, [&](int x, int y, int) { return level(x, y); })
        << "png" << "pdf" << 300 << 8 << "image";
    // Cream paper half see-through, the letters opaque.
    QTest::newRow("RGBA PNG, PDF")
        << pngOf(page.size(), PNG_COLOR_TYPE_RGBA, 8, false, 0,
                 [&](int x, int y, int s) { return s == 3 ? 128 + (255 - level(x, y)) / 2 : tinted(x, y, s); })
        << "png" << "pdf" << 300 << 8 << "image";
    // A JPEG shown as it is stored goes in as the file's own data.
    QTest::newRow("colour JPEG at 200 dpi, PDF") << jpegWithDensity(tintedPage, 1, 200) << "jpg" << "pdf" << 200
                                                 << 8 << "jpeg";
    QTest::newRow("grey JPEG at 150 dpi, PDF") << jpegWithDensity(page, 1, 150) << "jpg" << "pdf" << 150 << 8
                                               << "jpeg";
    // Said so by its samples' names alone: the PDF must say so too.
    QTest::newRow("colour JPEG stored as R, G, B, PDF")
        << kvtest::jpegOf(tintedPage, kvtest::JpegKind::StoredRgb) << "jpg" << "pdf" << 300 << 8 << "jpeg";
    // clang-format on
}

// A line of text in pictures of other formats than TIFF, recognised as the
// program shows them; a PDF's page is of the size its resolution gives and
// carries the page as the program shows it without loss (a JPEG shown as
// stored: the file's own data; it carried every grey or colour page as a
// new JPEG, a JPEG page compressed again), read back by pdfimages, and
// drawn by poppler and MuPDF as the program shows it (the engine refused
// the BMP, read the letters of the PNGs with transparency on the colour
// under it, and put the CMYK JPEG's stored samples, which a PDF's page
// cannot carry, or the palette PNG's colours without its transparency into
// the PDF; MuPDF took a JPEG stored as R, G, B for YCbCr).
void TestOcrEngine::picturesRecognisedAsShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QString, output);
    QFETCH(int, dotsPerInch);
    QFETCH(int, bits);
    QFETCH(QString, encoding);
    const QString path = m_dir.filePath("line." + suffix);
    const QImage shown = writtenAndShown(path, bytes);
    QVERIFY(!shown.isNull());
    const QString document = QDir(m_out).filePath("line." + output);

    const int run = start({path}, document, output == "pdf" ? 0 : 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    if (output == "txt") {
        QCOMPARE(withoutBlanks(QString::fromUtf8(readAll(document))), withoutBlanks(kTextLine));
        return;
    }
    QCOMPARE(withoutBlanks(QString::fromUtf8(runTool("pdftotext", {"-enc", "UTF-8", document, "-"}))),
             withoutBlanks(kTextLine));
    const QString info = QString::fromUtf8(runTool("pdfinfo", {document}));
    const QRegularExpressionMatch pageSize =
        QRegularExpression("Page size: +([0-9.]+) x ([0-9.]+) pts").match(info);
    QVERIFY2(pageSize.hasMatch(), qPrintable(info));
    QVERIFY2(std::abs(pageSize.captured(1).toDouble() - shown.width() * 72.0 / dotsPerInch) < 0.01 &&
                 std::abs(pageSize.captured(2).toDouble() - shown.height() * 72.0 / dotsPerInch) < 0.01,
             qPrintable(info));
    const QStringList listed = firstPictureListed(document);
    QVERIFY2(listed.size() > 8, qPrintable(listed.join(' ')));
    QCOMPARE(listed.at(7).toInt(), bits);
    QCOMPARE(listed.at(8), encoding);
    const QString differs = carriedPictureDiffers(document, shown, encoding == "jpeg" ? bytes : QByteArray());
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    const QString drawn = kvtest::drawnApart(document, 1, dotsPerInch, shown, 8);
    QVERIFY2(drawn.isEmpty(), qPrintable(drawn));
}

void TestOcrEngine::tiffLayoutsRecognised_data()
{
    QTest::addColumn<kvtest::TiffLayout>("layout");
    QTest::addColumn<int>("orientation");
    const auto l = [](quint16 samples, quint16 bits, quint16 photometric = PHOTOMETRIC_MINISBLACK,
                      quint16 format = SAMPLEFORMAT_UINT) {
        return kvtest::layout(samples, bits, photometric, format);
    };
    kvtest::TiffLayout tiled = l(1, 8);
    tiled.tileWidth = tiled.tileHeight = 256;
    kvtest::TiffLayout planes = l(3, 16, PHOTOMETRIC_RGB);
    planes.planar = PLANARCONFIG_SEPARATE;
    // clang-format off
    QTest::newRow("grey in tiles of 256 x 256") << tiled << int(ORIENTATION_TOPLEFT);
    QTest::newRow("16-bit RGB in planes") << planes << int(ORIENTATION_TOPLEFT);
    QTest::newRow("16-bit grey") << l(1, 16) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("12-bit grey") << l(1, 12) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("32-bit grey") << l(1, 32) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("32-bit floating-point grey") << l(1, 32, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP)
                                                << int(ORIENTATION_TOPLEFT);
    QTest::newRow("signed 16-bit grey") << l(1, 16, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_INT)
                                        << int(ORIENTATION_TOPLEFT);
    QTest::newRow("CMYK") << l(4, 8, PHOTOMETRIC_SEPARATED) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("colour palette shown turned left") << l(1, 8, PHOTOMETRIC_PALETTE) << int(ORIENTATION_LEFTBOT);
    QTest::newRow("16-bit RGB shown turned left") << l(3, 16, PHOTOMETRIC_RGB) << int(ORIENTATION_LEFTBOT);
    QTest::newRow("1-bit grey, white at 0") << l(1, 1, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("2-bit grey, white at 0") << l(1, 2, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("4-bit grey, white at 0") << l(1, 4, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    // clang-format on
}

// A line of text in each kind of TIFF the program shows, read by the
// engine as it is shown (the engine refused the whole run for each but the
// last three, and read the turned page in another turn).
void TestOcrEngine::tiffLayoutsRecognised()
{
    QFETCH(kvtest::TiffLayout, layout);
    QFETCH(int, orientation);
    const QString line = "The quick brown fox 12345";
    const QString path = m_dir.filePath("text.tif");
    QVERIFY(kvtest::writeTiffPicture(
        path, tiffShowing(ocrpages::renderPage({line}, 1000), layout, quint16(orientation))));
    const QString output = QDir(m_out).filePath("text.txt");

    const int run = start({path}, output, 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    QCOMPARE(withoutBlanks(QString::fromUtf8(readAll(output))), withoutBlanks(line));
}

void TestOcrEngine::pagesOfOneTiff_data()
{
    QTest::addColumn<QString>("change");    // "", "damaged after the check", "table past the end"
    QTest::addColumn<QString>("language");  // the program's catalogue; empty for English
    QTest::addColumn<QString>("suffix");    // of the document: "txt" or "pdf"
    QTest::addColumn<QStringList>("texts"); // of the document's pages
    QTest::addColumn<QString>("said");      // %1: the document; empty: done
    const QString saved = "%1 was saved.\n";
    const QString damaged =
        saved +
        "1 of 3 pages could not be processed:\nmixed.tif, page 2 - the picture is damaged or incomplete";
    // clang-format off
    QTest::newRow("a text page and a floating-point one") << "" << "" << "txt"
        << QStringList{"Alpha", "Bravo", "Charlie"} << "";
    QTest::newRow("a text page and a floating-point one, PDF") << "" << "" << "pdf"
        << QStringList{"Alpha", "Bravo", "Charlie"} << "";
    QTest::newRow("page 2 damaged after its check") << "damaged after the check" << "" << "txt"
        << QStringList{"Alpha", "Charlie"} << damaged;
    QTest::newRow("page 2 damaged after its check, PDF") << "damaged after the check" << "" << "pdf"
        << QStringList{"Alpha", "Charlie"} << damaged;
    QTest::newRow("page 2 damaged after its check, in Russian") << "damaged after the check" << "1049" << "txt"
        << QStringList{"Alpha", "Charlie"}
        << QString::fromUtf8("Файл %1 сохранён.\nНе удалось обработать 1 из 3 стр.:\nmixed.tif, стр. 2 - "
                             "изображение повреждено или неполное");
    // Named as the program's check names it, or recognised where it reads.
    QTest::newRow("page 2's strip table past the end") << "table past the end" << "" << "txt" << QStringList()
                                                       << "";
    // clang-format on
}

// Three pages of one TIFF, the second in floating-point samples at 200 dpi:
// each page the program finds is recognised as it shows it (a PDF's pages
// as large as their resolution says), and one that cannot be read when its
// turn comes is left out and named in the program's language while the
// others go in (the engine failed the whole run, or refused the file where
// it counted fewer frames than the pages).
void TestOcrEngine::pagesOfOneTiff()
{
    QFETCH(QString, change);
    QFETCH(QString, language);
    QFETCH(QString, suffix);
    QFETCH(QStringList, texts);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    const QStringList words{"Alpha", "Bravo", "Charlie"};
    QList<kvtest::TiffPicture> pictures;
    for (int i = 0; i < 3; ++i) {
        pictures << tiffShowing(ocrpages::renderPage({"Page " + words.at(i)}, 800),
                                i == 1 ? kvtest::layout(1, 32, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP)
                                       : kvtest::layout(1, 8),
                                ORIENTATION_TOPLEFT);
        pictures.last().dotsPerInch = i == 1 ? 200 : 300;
    }
    const QString tiff = m_dir.filePath("mixed.tif");
    QVERIFY(writeTiffPages(tiff, pictures));
    const QString output = QDir(m_out).filePath("pages." + suffix);
    if (change == "table past the end") {
        QVERIFY(tableOfPagePastEnd(tiff, 1));
        // The program's list of pages and its check of page 2 say.
        const PicturePages pages({tiff});
        QCOMPARE(pages.pages().size(), 3);
        BatchReport expected;
        expected.pages = 3;
        expected.output = output;
        for (int i = 0; i < 3; ++i) {
            const PicturePages::Page &at = pages.pages().at(i);
            if (expected.checkPicture(
                    tiff, checkPictureFile(tiff, nullptr, QSize(), Qt::KeepAspectRatio, at.directoryAt),
                    at.number))
                texts << words.at(i);
        }
        said = expected.outcomeText().replace(output, "%1");
        QVERIFY(texts.contains("Alpha") && texts.contains("Charlie"));
    }

    if (change == "damaged after the check")
        ocrengine::hooks::holdStep(Step::Page);
    const int run = start({tiff}, output, suffix == "pdf" ? 0 : 3, "English");
    if (change == "damaged after the check") {
        QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 60000));
        QVERIFY(damageTiffPage(tiff, 1));
        ocrengine::hooks::releaseStep(Step::Page);
    }
    OcrRunRecorder::drain();
    compareTextPages(run, output, texts, said);
    if (suffix == "pdf") {
        // 800 pixels across at 300 and 200 dpi.
        const QString info = QString::fromUtf8(runTool("pdfinfo", {"-f", "1", "-l", "3", output}));
        for (int i = 0; i < texts.size(); ++i) {
            const QString width = texts.at(i) == "Bravo" ? "288" : "192";
            QVERIFY2(
                info.contains(QRegularExpression(QString("Page +%1 size: +%2 x ").arg(i + 1).arg(width))),
                qPrintable(info));
        }
    }
}

void TestOcrEngine::pdfPagesOfTheirOwnSize_data()
{
    QTest::addColumn<QSize>("dotsPerInch"); // across and down
    QTest::newRow("300 dpi") << QSize(300, 300);
    QTest::newRow("300 x 150 dpi") << QSize(300, 150);
    QTest::newRow("150 x 300 dpi") << QSize(150, 300);
    QTest::newRow("fax, 204 x 98 dpi") << QSize(204, 98);
    QTest::newRow("50 dpi") << QSize(50, 50);
    QTest::newRow("2401 dpi") << QSize(2401, 2401);
    QTest::newRow("4800 dpi") << QSize(4800, 4800);
    QTest::newRow("20000 dpi") << QSize(20000, 20000);
}

// A line of text on a page of its own resolution across and down, or of
// one the recogniser does not believe: the PDF's page is as large as its
// own resolution says each way, its picture fills it, and the words of its
// text layer lie where the picture has them (the page was sized by the
// resolution down alone, by 70 dpi outside 70 to 2400).
void TestOcrEngine::pdfPagesOfTheirOwnSize()
{
    QFETCH(QSize, dotsPerInch);
    const QImage page = ocrpages::renderPage({kTextLine}, 1000);
    kvtest::TiffPicture picture = tiffShowing(page, kvtest::layout(1, 8), ORIENTATION_TOPLEFT);
    picture.dotsPerInch = quint16(dotsPerInch.width());
    picture.yDotsPerInch = quint16(dotsPerInch.height());
    const QString path = m_dir.filePath("sized.tif");
    QVERIFY(kvtest::writeTiffPicture(path, picture));
    const QString document = QDir(m_out).filePath("sized.pdf");

    const int run = start({path}, document, 0, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    // Points a pixel, across and down.
    const QSizeF points(72.0 / dotsPerInch.width(), 72.0 / dotsPerInch.height());
    const auto near = [](double got, double want) {
        return std::abs(got - want) <= std::max(0.005, want / 1000);
    };
    const QString info = QString::fromUtf8(runTool("pdfinfo", {document}));
    const QRegularExpressionMatch pageSize =
        QRegularExpression("Page size: +([0-9.]+) x ([0-9.]+) pts").match(info);
    QVERIFY2(pageSize.hasMatch(), qPrintable(info));
    QVERIFY2(near(pageSize.captured(1).toDouble(), page.width() * points.width()) &&
                 near(pageSize.captured(2).toDouble(), page.height() * points.height()),
             qPrintable(QString("%1 x %2 pt wanted; %3")
                            .arg(page.width() * points.width())
                            .arg(page.height() * points.height())
                            .arg(info)));
    // The picture fills the page: as many pixels an inch as the page's.
    const QStringList listed = firstPictureListed(document);
    QVERIFY2(listed.size() > 13, qPrintable(listed.join(' ')));
    QCOMPARE(QSize(listed.at(12).toInt(), listed.at(13).toInt()), dotsPerInch);
    // The words over the picture's letters, in its pixels.
    const QList<PlacedWord> words = placedWords(document);
    QString text;
    for (const PlacedWord &word : words)
        text += word.text;
    QCOMPARE(text, withoutBlanks(kTextLine));
    const QRect ink = inkOf(page);
    const auto inPixels = [&](const QRectF &box) {
        return QRectF(box.left() / points.width(), box.top() / points.height(), box.width() / points.width(),
                      box.height() / points.height());
    };
    const QRectF first = inPixels(words.first().box), last = inPixels(words.last().box);
    const QString where = QString("ink %1,%2 to %3,%4; words %5,%6 to %7,%8 (pixels)")
                              .arg(ink.left())
                              .arg(ink.top())
                              .arg(ink.right())
                              .arg(ink.bottom())
                              .arg(first.left(), 0, 'f', 1)
                              .arg(first.top(), 0, 'f', 1)
                              .arg(last.right(), 0, 'f', 1)
                              .arg(last.bottom(), 0, 'f', 1);
    QVERIFY2(std::abs(first.left() - ink.left()) <= 8 && std::abs(last.right() - ink.right() - 1) <= 8,
             qPrintable(where));
    for (const PlacedWord &word : words) {
        const double middle = inPixels(word.box).center().y();
        QVERIFY2(middle >= ink.top() && middle <= ink.bottom(), qPrintable(word.text + ": " + where));
    }
}

void TestOcrEngine::pagesTheRecogniserCannotTake_data()
{
    // Of wide.tif: P a page of text, W a page of 33000 x 40 pixels, T one of
    // 40 x 33000, D a page of text damaged.
    QTest::addColumn<QString>("structure");
    QTest::addColumn<QString>("suffix");    // of the document: "txt" or "pdf"
    QTest::addColumn<QString>("language");  // the program's catalogue; empty for English
    QTest::addColumn<QStringList>("texts"); // of the document's pages
    QTest::addColumn<QString>("said");      // %1: the document
    const QString saved = "%1 was saved.\n";
    const QString tooLarge =
        "wide.tif, page %1 - text recognition cannot read a picture with a side of more than "
        "32767 pixels: this one is %2 pixels";
    // clang-format off
    QTest::newRow("a page too wide between two text pages") << "P W P" << "txt" << ""
        << QStringList{"Alpha", "Charlie"}
        << saved + "1 of 3 pages could not be processed:\n" + tooLarge.arg(2).arg("33000 x 40");
    QTest::newRow("a page too wide between two text pages, PDF") << "P W P" << "pdf" << ""
        << QStringList{"Alpha", "Charlie"}
        << saved + "1 of 3 pages could not be processed:\n" + tooLarge.arg(2).arg("33000 x 40");
    QTest::newRow("a page too tall last, PDF") << "P P T" << "pdf" << ""
        << QStringList{"Alpha", "Bravo"}
        << saved + "1 of 3 pages could not be processed:\n" + tooLarge.arg(3).arg("40 x 33000");
    // Named by the page of its file, not by the pages handed over.
    QTest::newRow("a damaged page before it") << "P D P W P" << "txt" << ""
        << QStringList{"Alpha", "Charlie", "Echo"}
        << saved + "2 of 5 pages could not be processed:\nwide.tif, page 2 - the picture is damaged or incomplete\n"
           + tooLarge.arg(4).arg("33000 x 40");
    QTest::newRow("a page too wide, in Russian") << "P W P" << "txt" << "1049"
        << QStringList{"Alpha", "Charlie"}
        << QString::fromUtf8("Файл %1 сохранён.\nНе удалось обработать 1 из 3 стр.:\nwide.tif, стр. 2 - "
                             "распознавание текста не читает изображения со стороной больше 32767 пикселей: "
                             "у этого 33000 x 40 пикселей");
    // clang-format on
}

// A page of a TIFF that the recogniser cannot take, a side longer than
// 32767 pixels, among pages of text: left out and named by its file and
// page, as a page that cannot be read, and the document written with the
// others (the run ended with "Page 2 could not be recognised.", numbered
// by the pages handed over, and no document).
void TestOcrEngine::pagesTheRecogniserCannotTake()
{
    QFETCH(QString, structure);
    QFETCH(QString, suffix);
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    const QStringList words{"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    const QStringList kinds = structure.split(' ');
    QList<kvtest::TiffPicture> pictures;
    for (int i = 0; i < kinds.size(); ++i) {
        QImage shown;
        if (kinds.at(i) == "W" || kinds.at(i) == "T") {
            shown = QImage(33000, 40, QImage::Format_Grayscale8);
            shown.fill(255);
            for (int y = 10; y < 30; ++y)
                std::fill(shown.scanLine(y) + 100, shown.scanLine(y) + 32900, 0);
            if (kinds.at(i) == "T")
                shown = shown.transformed(QTransform().rotate(90));
        } else {
            shown = ocrpages::renderPage({"Page " + words.at(i)}, 800);
        }
        pictures << tiffShowing(shown, kvtest::layout(1, 8), ORIENTATION_TOPLEFT);
        pictures.last().dotsPerInch = 300;
    }
    const QString tiff = m_dir.filePath("wide.tif");
    QVERIFY(writeTiffPages(tiff, pictures));
    if (kinds.contains("D"))
        QVERIFY(damageTiffPage(tiff, int(kinds.indexOf("D"))));
    const QString output = QDir(m_out).filePath("wide." + suffix);

    const int run = start({tiff}, output, suffix == "pdf" ? 0 : 3, "English");
    OcrRunRecorder::drain();
    compareTextPages(run, output, texts, said);
}

// Two pages among 300 previews whose strip tables of a million entries
// share one place: found and recognised as fast as the two pages alone
// (the engine's count of the file's frames read every table, half a
// minute and more), and a stop after the first page ends the run there.
void TestOcrEngine::largeTablesCostNothing()
{
    // Pages of a few lines: their recognition outweighs a run's own cost.
    QList<QImage> pictures;
    for (const char *word : {"Alpha", "Bravo"})
        pictures << ocrpages::renderPage({QString("Page ") + word, "Kestavon reads the tables page",
                                          "among three hundred", "previews of a million strips"},
                                         1200);
    const QString tables = m_dir.filePath("tables.tif");
    const QString alone = m_dir.filePath("alone.tif");
    QVERIFY(kvtest::writeBytes(tables, kvtest::pagesAroundLargeTables(300, 1000000, pictures)));
    QVERIFY(kvtest::writeTiffChain(alone, "P P", pictures));

    const QString output = QDir(m_out).filePath("tables.txt");
    QVERIFY(writeEarlierDocument(output));
    const int pagesBefore = ocrengine::hooks::recognisedPages();
    ocrengine::hooks::holdStep(Step::Page);
    const int stopped = start({tables}, output, 3, "English");
    QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 60000));
    IOcrEngine::instance()->slOcrStop();
    ocrengine::hooks::releaseStep(Step::Page);
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(stopped), (QList<int>{10, 20, 30, 40, 50, 60}));
    QCOMPARE(ocrengine::hooks::recognisedPages() - pagesBefore, 1);
    QCOMPARE(readAll(output), QByteArray("earlier document"));

    const auto timed = [&](const QString &tiff) {
        QElapsedTimer clock;
        clock.start();
        const int run = start({tiff}, output, 3, "English");
        OcrRunRecorder::drain();
        const qint64 elapsed = clock.elapsed();
        const QStringList pages = QString::fromUtf8(readAll(output)).split('\f');
        return m_recorder->errorsOf(run).isEmpty() && pages.size() == 2 &&
                       withoutBlanks(pages.at(0)).contains("PageAlpha") &&
                       withoutBlanks(pages.at(1)).contains("PageBravo")
                   ? elapsed
                   : -1;
    };
    const QString missed = withinRatio([&] { return timed(tables); }, [&] { return timed(alone); }, 3);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
}

// A page on one processor, where the recogniser's own parallel loops
// started threads that wait for the one core, takes no longer than with
// OpenMP held to one thread (it took twenty times as long). Each run is a
// child of its own on the same core.
void TestOcrEngine::oneCoreAsFastAsOneThread()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    QVERIFY(sched_getaffinity(0, sizeof cores, &cores) == 0);
    int core = 0;
    while (core < CPU_SETSIZE && !CPU_ISSET(core, &cores))
        ++core;
    const QString tiff = m_dir.filePath("one-core.tif");
    QStringList lines;
    for (int i = 1; i <= 6; ++i)
        lines << QString("Line %1: Kestavon reads this page on one core").arg(i);
    QVERIFY(kvtest::writeTiffChain(tiff, "P", {ocrpages::renderPage(lines, 1400)}));
    const auto timed = [&](bool oneThread) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("OMP_THREAD_LIMIT");
        if (oneThread)
            environment.insert("OMP_THREAD_LIMIT", "1");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start("taskset", {"-c", QString::number(core), QCoreApplication::applicationFilePath(),
                                kTimedChild, tiff, QDir(m_out).filePath("one-core.txt")});
        const bool ended = child.waitForFinished(240000) && child.exitStatus() == QProcess::NormalExit &&
                           child.exitCode() == 0;
        return ended ? child.readAllStandardOutput().trimmed().toLongLong() : -1;
    };
    const QString missed = withinRatio([&] { return timed(false); }, [&] { return timed(true); }, 3);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
}

void TestOcrEngine::refusedUnloadThenWorkingRequest()
{
    const int first = start({page("one.png", {"one"})}, QDir(m_out).filePath("a.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(first).value(m_recorder->progressOf(first).size() - 1), 100);

    ocrengine::hooks::failStep(Step::Deinitialize, "Engine busy");
    emit IOcrEngine::instance()->sgOcrDestory();
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(0), QStringList{"Error while unloading ABBYY FineReader Engine"});
    QVERIFY(ocrengine::hooks::isInitialized());
    // The engine object was given back; nothing of ours is alive.
    QCOMPARE(ocrengine::hooks::liveObjects(), 0);

    ocrengine::hooks::reset();
    LogCollector::clear();
    const int next = start({page("one.png", {"one"})}, QDir(m_out).filePath("b.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(next).value(m_recorder->progressOf(next).size() - 1), 100);
    QVERIFY(LogCollector::lines().contains("ocr Engine init success."));
}

void TestOcrEngine::unloadDuringRunWaitsForIt()
{
    ocrengine::hooks::holdStep(Step::Page);
    const int run = start({page("one.png", {"one"})}, QDir(m_out).filePath("run.txt"), 3, "English");
    QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 30000));
    emit IOcrEngine::instance()->sgOcrDestory();
    QVERIFY(ocrengine::hooks::isInitialized());
    ocrengine::hooks::releaseStep(Step::Page);
    OcrRunRecorder::drain();

    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    QVERIFY(!ocrengine::hooks::isInitialized());
    const QStringList log = LogCollector::lines();
    QVERIFY(log.indexOf("ocr Engine destory success.") > log.lastIndexOf("ocr Engine init success."));

    LogCollector::clear();
    const int next = start({page("one.png", {"one"})}, QDir(m_out).filePath("run.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(next).value(m_recorder->progressOf(next).size() - 1), 100);
    QVERIFY(LogCollector::lines().contains("ocr Engine init success."));
}

// The engine library's statics go at the exit, on the main thread: an
// unload still under way on the OCR thread then freed the recognisers twice.
void TestOcrEngine::unloadedBeforeExit()
{
    // Without the wait the unload may still win the race now and then: a
    // few children.
    for (int i = 0; i < 3; ++i) {
        const QString output = QDir(m_out).filePath(QString("exit%1.txt").arg(i));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {kExitChild, page("exit.png", {"Kestavon closes after this page"}), output});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(withoutBlanks(QString::fromUtf8(readAll(output))).contains("Kestavonclosesafterthispage"),
                 readAll(output).constData());
    }
}

void TestOcrEngine::turnedPhotosReadUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("turned a quarter clockwise to show") << 6;
    QTest::newRow("turned a quarter counter-clockwise to show") << 8;
    QTest::newRow("turned half round to show") << 3;
}

// A page photographed with the phone held sideways or upside down, which
// every viewer shows upright by its EXIF orientation: its text is read as
// shown, not as stored.
void TestOcrEngine::turnedPhotosReadUpright()
{
    QFETCH(int, orientation);
    const QStringList lines{"Turned photo of a page", "Read as every viewer shows it"};
    const QImage upright = ocrpages::renderPage(lines);
    const cv::Mat grey(upright.height(), upright.width(), CV_8UC1, const_cast<uchar *>(upright.constBits()),
                       size_t(upright.bytesPerLine()));
    cv::Mat colour;
    cv::cvtColor(grey, colour, cv::COLOR_GRAY2BGR);
    const QString image = m_dir.filePath(QString("photo-%1.jpg").arg(orientation));
    QFile file(image);
    const QByteArray photo = kvtest::turnedPhoto(colour, orientation);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(photo) == photo.size());
    file.close();
    const QString output = QDir(m_out).filePath(QString("photo-%1.txt").arg(orientation));
    const int run = start({image}, output, 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(QString::fromUtf8(readAll(output)).trimmed().split('\n', Qt::SkipEmptyParts), lines);
}

int main(int argc, char *argv[])
{
    if (argc > 3 && qstrcmp(argv[1], kExitChild) == 0)
        return batchThenExit(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], kTimedChild) == 0)
        return timedRun(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestOcrEngine test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ocrengine.moc"
