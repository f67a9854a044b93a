#include "ocr/sdk/losslesspng.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <QFile>
#include <QImage>

#include <png.h>
#include <zlib.h>

#include "iglobals.h"
#include "jpegerrors.h"
#include "picturefault.h"

namespace {

enum class Copy { Done, Failed, NotRows };

// libpng's errors jump where libjpeg's do, so one jump point lets both go.
void jumpOnPngError(png_structp png, png_const_charp)
{
    std::longjmp(static_cast<JpegErrors *>(png_get_error_ptr(png))->jump, 1);
}

// The PNG's header; errors jump to the caller's point.
void startPng(png_structp png, png_infop info, std::FILE *file, int width, int height, bool grey,
              int dotsPerInch)
{
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const auto dotsPerMeter = png_uint_32(qRound(dotsPerInch / 0.0254));
    png_set_pHYs(png, info, dotsPerMeter, dotsPerMeter, PNG_RESOLUTION_METER);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
}

// The files and the two libraries' state of one copy, let go however it
// ends; a copy not done leaves no file.
class CopyFiles
{
public:
    CopyFiles(const QString &from, const QString &to)
        : m_to(QFile::encodeName(to)), m_in(std::fopen(QFile::encodeName(from).constData(), "rb")),
          m_out(std::fopen(m_to.constData(), "wb"))
    {
        // Large blocks: libjpeg and libpng ask for 4 kB and 8 kB.
        if (m_in)
            std::setvbuf(m_in, nullptr, _IOFBF, 64 * 1024);
        if (m_out)
            std::setvbuf(m_out, nullptr, _IOFBF, 256 * 1024);
        setQuietJpegErrors(jpeg, errors);
        jpeg_create_decompress(&jpeg);
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, jumpOnPngError,
                                      [](png_structp, png_const_charp) {});
        if (png)
            pngInfo = png_create_info_struct(png);
    }
    ~CopyFiles()
    {
        jpeg_destroy_decompress(&jpeg);
        png_destroy_write_struct(&png, &pngInfo);
        if (m_in)
            std::fclose(m_in);
        if (m_out)
            std::fclose(m_out);
        if (!m_done)
            std::remove(m_to.constData());
    }
    CopyFiles(const CopyFiles &) = delete;
    CopyFiles &operator=(const CopyFiles &) = delete;

    bool isOpen() const { return m_in && m_out && png && pngInfo; }
    std::FILE *in() const { return m_in; }
    std::FILE *out() const { return m_out; }
    // Closes the copy, written whole; false when it did not reach the disk
    // whole (and is gone).
    bool close()
    {
        m_done = std::fclose(m_out) == 0;
        m_out = nullptr;
        return m_done;
    }

    jpeg_decompress_struct jpeg;
    JpegErrors errors;
    png_structp png = nullptr;
    png_infop pngInfo = nullptr;

private:
    const QByteArray m_to;
    std::FILE *const m_in;
    std::FILE *m_out;
    bool m_done = false;
};

// A JPEG of grey or colour, decoded a row at a time as libjpeg decodes it
// for any reader, each row written as it comes; a photo stored turned is
// not (its rows are not the upright picture's).
Copy copyJpegRows(const QString &picture, int dotsPerInch, const QString &path)
{
    if (photoTurn(picture) != QImageIOHandler::TransformationNone)
        return Copy::NotRows;
    CopyFiles files(picture, path);
    // Before the jump point: nothing made after it may need its destructor.
    std::vector<JSAMPLE> row;
    if (!files.isOpen())
        return Copy::Failed;
    unsigned char magic[3] = {};
    if (std::fread(magic, 1, 3, files.in()) != 3 || magic[0] != 0xFF || magic[1] != 0xD8 || magic[2] != 0xFF)
        return Copy::NotRows;
    std::rewind(files.in());
    if (setjmp(files.errors.jump) != 0)
        return Copy::Failed;
    jpeg_decompress_struct &jpeg = files.jpeg;
    jpeg_stdio_src(&jpeg, files.in());
    jpeg_read_header(&jpeg, TRUE);
    const bool grey = jpeg.num_components == 1;
    if (!grey && !(jpeg.num_components == 3 &&
                   (jpeg.jpeg_color_space == JCS_YCbCr || jpeg.jpeg_color_space == JCS_RGB)))
        return Copy::NotRows;
    jpeg.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&jpeg);
    startPng(files.png, files.pngInfo, files.out(), int(jpeg.output_width), int(jpeg.output_height), grey,
             dotsPerInch);
    row.resize(size_t(jpeg.output_width) * size_t(jpeg.output_components));
    JSAMPROW rows[] = {row.data()};
    while (jpeg.output_scanline < jpeg.output_height) {
        jpeg_read_scanlines(&jpeg, rows, 1);
        png_write_row(files.png, row.data());
    }
    jpeg_finish_decompress(&jpeg);
    png_write_end(files.png, nullptr);
    return files.close() ? Copy::Done : Copy::Failed;
}

// Any other picture, as the program reads it.
Copy copyImageRows(const QString &picture, int dotsPerInch, const QString &path)
{
    QImage image = loadLocalImage(picture);
    if (image.isNull())
        return Copy::Failed;
    const bool grey = image.format() == QImage::Format_Grayscale8;
    if (!grey)
        image = image.convertToFormat(QImage::Format_RGB888);
    CopyFiles files(picture, path);
    if (!files.isOpen())
        return Copy::Failed;
    if (setjmp(files.errors.jump) != 0)
        return Copy::Failed;
    startPng(files.png, files.pngInfo, files.out(), image.width(), image.height(), grey, dotsPerInch);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(files.png, image.constScanLine(y));
    png_write_end(files.png, nullptr);
    return files.close() ? Copy::Done : Copy::Failed;
}

} // namespace

bool writeLosslessPng(const QString &picture, int dotsPerInch, const QString &png)
{
    const Copy copy = copyJpegRows(picture, dotsPerInch, png);
    if (copy == Copy::NotRows)
        return copyImageRows(picture, dotsPerInch, png) == Copy::Done;
    return copy == Copy::Done;
}
