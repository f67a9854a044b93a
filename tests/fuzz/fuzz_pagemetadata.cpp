// A page file as a stranger may hand it over (a JPEG, PNG, TIFF, BigTIFF or
// BMP: the bytes tell which) read for what it holds beside its pixels, as
// every page job reads it, and what was kept written again as the jobs
// write it: the EXIF as a JPEG's segment and a PNG's chunk hold it and
// added to a TIFF page as libtiff writes one, the resolution and profile
// in a PNG's chunks, the resolution in a BMP. Beside the sanitizers'
// findings, each EXIF written must read back as it was kept, nothing of it
// damaged, and a JPEG's must fit in its segment.
#include "pagemetadata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include <tiffio.h>

#include "tiffread.h"

namespace {

QTemporaryDir *g_folder = nullptr;

QString pathOf(const char *name)
{
    return g_folder->filePath(QString::fromLatin1(name));
}

bool writeFile(const QString &path, const char *data, size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(data, qint64(size)) == qint64(size);
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_pagemetadata: %s\n", what);
    std::abort();
}

// The fields of an EXIF by directory and tag, as written: a directory's
// tags unique, their order the writer's.
std::vector<std::tuple<int, int, int, quint32, QByteArray>> sorted(const std::vector<ExifEntry> &exif,
                                                                   bool tiff, const cv::Size &size)
{
    std::vector<std::tuple<int, int, int, quint32, QByteArray>> fields;
    for (const ExifEntry &entry : exif) {
        // A TIFF's orientation is its writer's, and it holds no
        // interoperability directory.
        if (tiff && ((entry.directory == ExifEntry::Image && entry.tag == 0x0112) ||
                     entry.directory == ExifEntry::Interop))
            continue;
        if (entry.directory == ExifEntry::Photo && (entry.tag == 0xa002 || entry.tag == 0xa003)) {
            QByteArray value(4, '\0');
            const quint32 pixels = quint32(entry.tag == 0xa002 ? size.width : size.height);
            std::memcpy(value.data(), &pixels, 4);
            fields.emplace_back(entry.directory, entry.tag, TIFF_LONG, 1, value);
            continue;
        }
        fields.emplace_back(entry.directory, entry.tag, entry.type, entry.count, entry.value);
    }
    std::sort(fields.begin(), fields.end());
    return fields;
}

// What was written, read back: the fields kept, nothing left out.
void readsBack(const QString &path, const std::vector<ExifEntry> &written, bool tiff, const cv::Size &size)
{
    const PageMetadata back = PageMetadata::of(path);
    if (!back.omitted.empty())
        fail("what was written reads back as damaged");
    if (sorted(back.exif, tiff, size) != sorted(written, tiff, size))
        fail("what was written reads back otherwise");
}

// A grey PNG of 1 x 1 pixel.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00,
    0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01,
    0xe2, 0x21, 0xbc, 0x33, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A grey page of size as libtiff writes it, little-endian or big-endian,
// with the resolution and profile of meta.
std::vector<uchar> tiffPage(const cv::Size &size, const PageMetadata &meta, bool bigEndian)
{
    const QString path = pathOf("libtiff.tif");
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), bigEndian ? "wb" : "wl");
    if (!tiff)
        fail("no TIFF written");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(size.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(size.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(size.height));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (meta.hasResolution() && std::isfinite(meta.xDpi) && std::isfinite(meta.yDpi)) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(std::min(meta.xDpi, 1e6)));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(std::min(meta.yDpi, 1e6)));
    }
    const QByteArray icc = meta.iccFor(1);
    if (!icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    std::vector<uchar> row(size_t(size.width), 90);
    for (int y = 0; y < size.height; ++y)
        TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
    if (!TIFFWriteDirectory(tiff))
        fail("no TIFF page written");
    TIFFClose(tiff);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("the TIFF written cannot be read");
    const QByteArray bytes = file.readAll();
    return std::vector<uchar>(bytes.begin(), bytes.end());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_folder = new QTemporaryDir(QDir::tempPath() + "/fuzz_pagemetadata.XXXXXX");
    if (!g_folder->isValid())
        fail("no temporary folder");
    // Gone when the run ends well, as every replay of the corpus does.
    std::atexit([] { delete g_folder; });
    // libtiff's notes on what it reads go nowhere.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = pathOf("page");
    if (!writeFile(page, reinterpret_cast<const char *>(data), size))
        fail("the input could not be written");
    const PageMetadata meta = PageMetadata::of(page);
    const PageMetadata resolution = PageMetadata::ofResolution(page);
    if (resolution.xDpi != meta.xDpi && !(std::isnan(resolution.xDpi) && std::isnan(meta.xDpi)))
        fail("the resolution alone differs");
    if (TIFF *tiff = tiffread::openAtFirstPage(QFile::encodeName(page).constData())) {
        PageMetadata::ofResolution(tiff);
        TIFFClose(tiff);
    }
    const cv::Size pixels(64, 40);

    // In a JPEG's segment: the fields that fit.
    std::vector<PageMetadata::Omission> left;
    const std::vector<uchar> segment = meta.exifBlob(pixels, PageMetadata::JpegSegment, &left);
    if (segment.size() > 65533 - 6)
        fail("the EXIF is larger than a JPEG's segment holds");
    if (!meta.exif.empty() && left.empty() && segment.empty())
        fail("the EXIF is left out without a word");

    // In a PNG's chunk, with the resolution and the profile: all of it.
    const std::vector<uchar> chunk = meta.exifBlob(pixels, PageMetadata::PngChunk);
    std::vector<uchar> png(std::begin(kPng), std::end(kPng));
    if (!addPngChunks(png, meta.xDpi, meta.yDpi, meta.iccFor(1), chunk))
        fail("no PNG");
    const QString pngPath = pathOf("written.png");
    if (!writeFile(pngPath, reinterpret_cast<const char *>(png.data()), png.size()))
        fail("the PNG could not be written");
    readsBack(pngPath, meta.exif, false, pixels);

    // Added to a TIFF page of either byte order (the EXIF's numbers turned
    // to it, those inside its fields of bytes too).
    std::vector<uchar> tiff = tiffPage(pixels, meta, size & 1);
    if (!meta.addTiffExif(tiff, pixels))
        fail("the EXIF is not added to a TIFF page");
    const QString tiffPath = pathOf("written.tif");
    if (!writeFile(tiffPath, reinterpret_cast<const char *>(tiff.data()), tiff.size()))
        fail("the TIFF could not be written");
    readsBack(tiffPath, meta.exif, true, pixels);

    // A BMP's header.
    std::vector<uchar> bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    if (!setBmpResolution(bmp, meta.xDpi, meta.yDpi))
        fail("no BMP");
    return 0;
}
