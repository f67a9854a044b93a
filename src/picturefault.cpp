#include "picturefault.h"

#include <csetjmp>
#include <cstdio>
#include <climits>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <png.h>
#include <picturelimit.h>
#include <tiffio.h>

#include "jpegerrors.h"
#include "filenametext.h"
#include "picturescale.h"

#include <jerror.h>

namespace {

QSize targetSize(const QSize &full, const QSize &box, Qt::AspectRatioMode mode)
{
    if (box.isEmpty())
        return full;
    return full.scaled(box, mode).expandedTo(QSize(1, 1));
}

PictureCheck fault(PictureFault kind, const QSize &size = QSize())
{
    return PictureCheck{kind, size};
}

// A picture within every limit whose decoding found no memory for it.
PictureCheck noMemory(const QSize &size)
{
    PictureCheck check = fault(PictureFault::TooLarge, size);
    check.noMemory = true;
    return check;
}

// ---- JPEG ------------------------------------------------------------------------

// libjpeg's source reading the file in large blocks: its fast Huffman
// decoder runs only while a few kilobytes stand in the buffer, which the
// stdio source's 4 kB blocks seldom hold.
struct FileSource
{
    jpeg_source_mgr manager;
    QFile *file;
    char buffer[64 * 1024];
};

boolean fillFromFile(j_decompress_ptr info)
{
    auto *source = reinterpret_cast<FileSource *>(info->src);
    const qint64 read = source->file->read(source->buffer, sizeof source->buffer);
    source->manager.next_input_byte = reinterpret_cast<const JOCTET *>(source->buffer);
    if (read <= 0) {
        // Cut short: an end marker as libjpeg's own sources insert, with the
        // warning that marks the picture damaged.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = char(0xFF);
        source->buffer[1] = char(JPEG_EOI);
        source->manager.bytes_in_buffer = 2;
    } else {
        source->manager.bytes_in_buffer = size_t(read);
    }
    return TRUE;
}

void skipInFile(j_decompress_ptr info, long count)
{
    jpeg_source_mgr *source = info->src;
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        fillFromFile(info);
    }
    if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= size_t(count);
    }
}

// The APP1 segments of a JPEG's header, one after the other, as the header
// is read. Every segment is passed by as it comes: a reader that keeps
// the segments in libjpeg's list, walked to its end at each new one (Qt's,
// OpenCV's), takes time that grows with their number squared.
struct HeaderApp1
{
    QByteArray data;
    // Past the header (or past data that can give no orientation), later
    // segments are skipped.
    bool reading = true;
};

// A photo's EXIF fits one segment (64 kB). Past this much a header's APP1
// data (more segments: extended XMP, or filler) is not kept, so that a
// file of nothing but such segments costs no more memory and time than
// this: an orientation whose directories would lie past it is none.
constexpr int kMaxHeaderApp1 = 1 << 20;

JOCTET nextByte(j_decompress_ptr info)
{
    jpeg_source_mgr *source = info->src;
    // Never suspends: at the file's end it gives an end marker.
    if (source->bytes_in_buffer == 0)
        source->fill_input_buffer(info);
    --source->bytes_in_buffer;
    return *source->next_input_byte++;
}

boolean keepApp1(j_decompress_ptr info)
{
    auto *app1 = static_cast<HeaderApp1 *>(info->client_data);
    long length = long(nextByte(info)) << 8;
    length += nextByte(info);
    // The length counts its own two bytes; a shorter one holds nothing.
    length -= 2;
    if (length <= 0)
        return TRUE;
    if (app1->reading && app1->data.size() + length > kMaxHeaderApp1)
        app1->reading = false;
    if (!app1->reading) {
        info->src->skip_input_data(info, length);
        return TRUE;
    }
    jpeg_source_mgr *source = info->src;
    while (length > 0) {
        if (source->bytes_in_buffer == 0)
            source->fill_input_buffer(info);
        const size_t part = std::min(size_t(length), source->bytes_in_buffer);
        app1->data.append(reinterpret_cast<const char *>(source->next_input_byte), int(part));
        source->next_input_byte += part;
        source->bytes_in_buffer -= part;
        length -= long(part);
    }
    if (app1->data.size() >= 6 && !app1->data.startsWith(QByteArray("Exif\0\0", 6))) {
        app1->data.clear();
        app1->reading = false;
    }
    return TRUE;
}

// The turn of a photo whose header's APP1 data is app1, read as Qt's JPEG
// reader reads it, so that photos turn as they always have: the data opens
// with "Exif\0\0" and a TIFF header, and the first orientation field of its
// first ten directories, each lying past the one before, gives the turn;
// none where the data breaks off first, or that field is not a single
// SHORT of 1 to 8.
QImageIOHandler::Transformations exifTurn(const QByteArray &app1)
{
    constexpr qint64 tiffAt = 6;
    if (!app1.startsWith(QByteArray("Exif\0\0", 6)))
        return QImageIOHandler::TransformationNone;
    qint64 at = tiffAt;
    bool whole = true;
    bool little = false;
    // A field of bytes; 0 from the end of the data on.
    const auto read = [&](int bytes) {
        quint32 value = 0;
        if (!whole || at + bytes > app1.size()) {
            whole = false;
            at = app1.size();
            return value;
        }
        for (int i = 0; i < bytes; ++i)
            value |= quint32(uchar(app1.at(int(at + i)))) << (8 * (little ? i : bytes - 1 - i));
        at += bytes;
        return value;
    };
    const quint32 order = read(2);
    if (order != 0x4949 && order != 0x4D4D)
        return QImageIOHandler::TransformationNone;
    little = order == 0x4949;
    if (read(2) != 0x2A)
        return QImageIOHandler::TransformationNone;
    quint32 offset = read(4);
    for (int directory = 0; directory < 10; ++directory) {
        if (offset < at - tiffAt || tiffAt + offset >= app1.size())
            return QImageIOHandler::TransformationNone;
        at = tiffAt + offset;
        for (quint32 entries = read(2); entries > 0 && whole; --entries) {
            const quint32 tag = read(2), type = read(2), count = read(4), value = read(2);
            read(2);
            if (tag != 0x0112)
                continue;
            if (count != 1 || type != 3 || value < 1 || value > 8)
                return QImageIOHandler::TransformationNone;
            static const QImageIOHandler::Transformations turns[] = {
                QImageIOHandler::TransformationNone,
                QImageIOHandler::TransformationMirror,
                QImageIOHandler::TransformationRotate180,
                QImageIOHandler::TransformationFlip,
                QImageIOHandler::TransformationFlipAndRotate90,
                QImageIOHandler::TransformationRotate90,
                QImageIOHandler::TransformationMirrorAndRotate90,
                QImageIOHandler::TransformationRotate270};
            return turns[value - 1];
        }
        offset = read(4);
        if (!whole || offset == 0)
            return QImageIOHandler::TransformationNone;
    }
    return QImageIOHandler::TransformationNone;
}

// A decompressor reading file, keeping the APP1 data of its header in
// app1; every other segment is skipped.
void readFromFile(jpeg_decompress_struct &info, FileSource &source, QFile &file, HeaderApp1 &app1)
{
    source.file = &file;
    source.manager.init_source = [](j_decompress_ptr) {};
    source.manager.fill_input_buffer = fillFromFile;
    source.manager.skip_input_data = skipInFile;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = [](j_decompress_ptr) {};
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    info.src = &source.manager;
    info.client_data = &app1;
    jpeg_set_marker_processor(&info, JPEG_APP0 + 1, keepApp1);
}

// The turn of the header just read; later APP1 segments are skipped.
QImageIOHandler::Transformations headerTurn(HeaderApp1 &app1)
{
    const QImageIOHandler::Transformations turn = exifTurn(app1.data);
    app1.data.clear();
    app1.reading = false;
    return turn;
}

struct JpegHeader
{
    QSize stored;
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
};

// The header of the JPEG at path, read up to its first scan; false where
// the file is no JPEG or its header cannot be read.
bool readJpegHeader(const QString &path, JpegHeader *header)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    jpeg_decompress_struct info;
    JpegErrors errors;
    const auto source = std::make_unique<FileSource>();
    // Before the jump point: nothing made after it may need its destructor.
    HeaderApp1 app1;
    setQuietJpegErrors(info, errors);
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    readFromFile(info, *source, file, app1);
    jpeg_read_header(&info, TRUE);
    header->stored = QSize(int(std::min<JDIMENSION>(info.image_width, INT_MAX)),
                           int(std::min<JDIMENSION>(info.image_height, INT_MAX)));
    header->turn = headerTurn(app1);
    jpeg_destroy_decompress(&info);
    return true;
}

// libjpeg's warnings count only once its first scan has begun: data it has
// to patch up there (cut short, corrupt) costs pixels, and the decoding
// stops at the first, however large the picture. What it notes in the
// header before (an unknown JFIF revision, stray bytes before a marker)
// costs none, nor do stray bytes after a scan's data, before its next
// marker (a restart marker, the next scan, the end), as cameras' MJPEG
// frames carry them: libjpeg passes over them and decodes every row.
void stopAtDamage(j_common_ptr common, int level)
{
    if (level < 0 && common->err->msg_code != JWRN_EXTRANEOUS_DATA &&
        reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > 0)
        jumpOnJpegError(common);
}

// How a JPEG's decoding failed: damaged, or coded as libjpeg here does not
// decode (12-bit samples; a lossless process, of SOF3, 7, 11 or 15).
PictureCheck jpegFailure(const jpeg_error_mgr &error)
{
    PictureCheck check = fault(PictureFault::Unsupported);
    if (error.msg_code == JERR_BAD_PRECISION && error.msg_parm.i[0] == 12)
        check.jpeg = UnreadJpeg::TwelveBit;
    else if (error.msg_code == JERR_SOF_UNSUPPORTED && (error.msg_parm.i[0] & 3) == 3)
        check.jpeg = UnreadJpeg::Lossless;
    else
        check.fault = PictureFault::Damaged;
    return check;
}

// Whether the first scan, just begun, codes more blocks than the rest of
// the file can hold: a Huffman code takes a bit at least, and a block two
// (its DC difference and the end of its coefficients), one in a
// progressive DC scan. Such a scan ends short, so the claimed size is
// refused before it is allocated. Arithmetic coding has no such least.
bool scanTooLargeForFile(const jpeg_decompress_struct &info, qint64 bytesLeft)
{
    if (info.arith_code)
        return false;
    const int bitsPerBlock = !info.progressive_mode ? 2 : info.Ss == 0 && info.Ah == 0 ? 1 : 0;
    qint64 blocks = 0;
    for (int c = 0; c < info.comps_in_scan; ++c)
        blocks += qint64(info.cur_comp_info[c]->width_in_blocks) * info.cur_comp_info[c]->height_in_blocks;
    return bytesLeft * 8 < blocks * bitsPerBlock;
}

// What a check decodes besides: a picture scaled into box, or a cv::Mat in
// the channels and depth cv::imread's flags ask; nothing when both are null.
struct Wanted
{
    QImage *picture = nullptr;
    QSize box;
    Qt::AspectRatioMode mode = Qt::KeepAspectRatio;
    cv::Mat *mat = nullptr;
    int flags = cv::IMREAD_UNCHANGED;
    // Of a TIFF, where the page's directory lies (TiffPages::offsets); -1
    // its first page.
    qint64 directoryAt = -1;

    bool any() const { return picture || mat; }
};

bool turnsAQuarter(QImageIOHandler::Transformations turn)
{
    return turn & QImageIOHandler::TransformationRotate90;
}

void turnUpright(cv::Mat &mat, QImageIOHandler::Transformations turn)
{
    if (turn & QImageIOHandler::TransformationMirror)
        cv::flip(mat, mat, 1);
    if (turn & QImageIOHandler::TransformationFlip)
        cv::flip(mat, mat, 0);
    if (turnsAQuarter(turn))
        cv::rotate(mat, mat, cv::ROTATE_90_CLOCKWISE);
}

QImage turnedUpright(const QImage &picture, QImageIOHandler::Transformations turn)
{
    QImage turned = picture.mirrored(turn & QImageIOHandler::TransformationMirror,
                                     turn & QImageIOHandler::TransformationFlip);
    if (turnsAQuarter(turn))
        turned = turned.transformed(QTransform().rotate(90));
    return turned;
}

// CMYK rows as libjpeg gives an Adobe file's inks (stored inverted, as
// Adobe's programs write them) in the colours the program has always shown
// and written them in: Qt's reader's for a picture, OpenCV's for a cv::Mat
// (the two round a level apart).
void inksToRgb32(const JSAMPLE *inks, uchar *to, JDIMENSION width)
{
    auto *pixels = reinterpret_cast<QRgb *>(to);
    for (JDIMENSION x = 0; x < width; ++x, inks += 4) {
        const int k = inks[3];
        pixels[x] = qRgb(k * inks[0] / 255, k * inks[1] / 255, k * inks[2] / 255);
    }
}

int inkLevel(int ink, int k)
{
    return k - ((255 - ink) * k >> 8);
}

void inksToMat(const JSAMPLE *inks, uchar *to, JDIMENSION width, int channels)
{
    for (JDIMENSION x = 0; x < width; ++x, inks += 4) {
        const int k = inks[3];
        const int red = inkLevel(inks[0], k), green = inkLevel(inks[1], k), blue = inkLevel(inks[2], k);
        if (channels == 1) {
            // Rec. 601 weights of 2^14, rounded.
            to[x] = uchar((blue * 1868 + green * 9617 + red * 4899 + (1 << 13)) >> 14);
        } else {
            to[3 * x] = uchar(blue);
            to[3 * x + 1] = uchar(green);
            to[3 * x + 2] = uchar(red);
        }
    }
}

// Decodes to the end (or the first damage), turned upright as its EXIF
// orientation says. Without anything wanted at an eighth of the size in
// grey (every block is still read, at a fraction of a full decode's
// cost); a picture of grey or colour at the smallest of libjpeg's sizes
// that still covers box; a cv::Mat, and a picture of inks (CMYK, or YCCK
// that libjpeg gives as CMYK), whole. A picture of other channels is
// shown by no decoder here: refused as not supported on every road,
// before anything of its size is allocated.
PictureCheck checkJpeg(QFile &file, const Wanted &wanted)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    const auto source = std::make_unique<FileSource>();
    setQuietJpegErrors(info, errors);
    errors.manager.emit_message = stopAtDamage;
    jpeg_create_decompress(&info);
    QSize full;
    // Before the jump point: nothing made after it may need its destructor.
    HeaderApp1 app1;
    QImage decodedPicture;
    cv::Mat decodedMat;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return jpegFailure(errors.manager);
    }
    readFromFile(info, *source, file, app1);
    jpeg_read_header(&info, TRUE);
    const QImageIOHandler::Transformations turn = headerTurn(app1);
    // As stored, and as shown.
    full = QSize(int(info.image_width), int(info.image_height));
    const QSize shown = turnsAQuarter(turn) ? full.transposed() : full;
    if (info.num_components != 1 && info.num_components != 3 && info.num_components != 4) {
        PictureCheck check = fault(PictureFault::Unsupported, shown);
        check.jpeg = UnreadJpeg::Channels;
        check.channels = info.num_components;
        jpeg_destroy_decompress(&info);
        return check;
    }
    if (tooLargePicture(full)) {
        jpeg_destroy_decompress(&info);
        return fault(PictureFault::TooLarge, shown);
    }
    if (scanTooLargeForFile(info, file.size() - file.pos() + qint64(source->manager.bytes_in_buffer))) {
        jpeg_destroy_decompress(&info);
        return fault(PictureFault::Damaged, shown);
    }
    const bool grey = info.num_components == 1;
    const bool inks = info.num_components == 4;
    const bool decode = wanted.any();
    // The Mat's channels: grey stays grey unless colour is asked, colour
    // becomes grey where grey is.
    const bool greyOut = wanted.mat && wanted.flags >= 0 && !(wanted.flags & cv::IMREAD_COLOR);
    const bool greyMat =
        wanted.mat && (greyOut || (grey && (wanted.flags < 0 || (wanted.flags & cv::IMREAD_ANYCOLOR))));
    unsigned int denom = 8;
    if (decode && inks) {
        denom = 1;
        info.out_color_space = JCS_CMYK;
    } else if (decode && wanted.picture) {
        const QSize target = targetSize(shown, wanted.box, wanted.mode);
        const QSize stored = turnsAQuarter(turn) ? target.transposed() : target;
        const auto covers = [&](unsigned int d) {
            return int(std::ceil(double(full.width()) / d)) >= stored.width() &&
                   int(std::ceil(double(full.height()) / d)) >= stored.height();
        };
        while (denom > 1 && !covers(denom))
            denom /= 2;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
#else
        info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_XRGB;
#endif
    } else if (decode) {
        denom = 1;
        info.out_color_space = greyMat ? JCS_GRAYSCALE : JCS_EXT_BGR;
    } else {
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
        // The colour blocks are read all the same.
        if (info.jpeg_color_space == JCS_YCbCr)
            info.out_color_space = JCS_GRAYSCALE;
    }
    info.scale_num = 1;
    info.scale_denom = denom;
    jpeg_start_decompress(&info);
    // In libjpeg's own pool, freed with the decoder however it ends: the
    // rows decoded into nothing, or the inks of a row before their colours.
    JSAMPARRAY rows = nullptr;
    if (!decode || inks)
        rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                         info.output_width * JDIMENSION(info.output_components), 1);
    if (decode && wanted.picture) {
        decodedPicture = QImage(int(info.output_width), int(info.output_height),
                                grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        if (decodedPicture.isNull()) {
            jpeg_destroy_decompress(&info);
            return noMemory(shown);
        }
        while (info.output_scanline < info.output_height) {
            uchar *to = decodedPicture.scanLine(int(info.output_scanline));
            JSAMPROW row = inks ? rows[0] : to;
            jpeg_read_scanlines(&info, &row, 1);
            if (inks)
                inksToRgb32(row, to, info.output_width);
        }
    } else if (decode) {
        try {
            decodedMat.create(int(info.output_height), int(info.output_width), greyMat ? CV_8UC1 : CV_8UC3);
        } catch (const cv::Exception &) { // no memory for it
            jpeg_destroy_decompress(&info);
            return noMemory(shown);
        }
        while (info.output_scanline < info.output_height) {
            uchar *to = decodedMat.ptr<uchar>(int(info.output_scanline));
            JSAMPROW row = inks ? rows[0] : to;
            jpeg_read_scanlines(&info, &row, 1);
            if (inks)
                inksToMat(row, to, info.output_width, decodedMat.channels());
        }
    } else {
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (decode) {
        try {
            if (wanted.picture) {
                const QSize target = targetSize(shown, wanted.box, wanted.mode);
                const QImage upright = turn ? turnedUpright(decodedPicture, turn) : decodedPicture;
                *wanted.picture = upright.size() == target ? upright : smoothScaled(upright, target);
            } else {
                turnUpright(decodedMat, turn);
                if (wanted.flags >= 0 && (wanted.flags & cv::IMREAD_COLOR) &&
                    !(wanted.flags & cv::IMREAD_ANYCOLOR) && decodedMat.channels() == 1)
                    cv::cvtColor(decodedMat, decodedMat, cv::COLOR_GRAY2BGR);
                *wanted.mat = decodedMat;
            }
        } catch (const cv::Exception &) { // no memory for it
            return noMemory(shown);
        }
    }
    return fault(PictureFault::None, shown);
}

// The file read for libpng, which asks for every chunk's length, data and
// checksum apart: in blocks of 64 kB, not three reads a chunk.
class PngSource
{
public:
    explicit PngSource(QFile &file) : m_file(file) {}

    // False when the file ends first.
    bool read(char *data, size_t length)
    {
        while (length > 0) {
            if (m_at == m_end) {
                const qint64 read = m_file.read(m_buffer, sizeof m_buffer);
                if (read <= 0)
                    return false;
                m_at = 0;
                m_end = size_t(read);
            }
            const size_t part = std::min(length, m_end - m_at);
            memcpy(data, m_buffer + m_at, part);
            m_at += part;
            data += part;
            length -= part;
        }
        return true;
    }

private:
    QFile &m_file;
    char m_buffer[64 * 1024];
    size_t m_at = 0;
    size_t m_end = 0;
};

// The first rows of band, rows top..top+rows-1 of a picture height rows
// high, narrowed to width into narrow (made with the first band); false
// when there is no memory for it. A band with alpha is narrowed at 16 bits
// a channel: its colours are premultiplied, and 8 bits between the two
// passes lose what alpha divides back up.
bool narrowBand(const QImage &band, int rows, int top, int width, int height, QImage &narrow)
{
    QImage part(band.constBits(), band.width(), rows, band.bytesPerLine(), band.format());
    if (part.hasAlphaChannel())
        part = convertedHere(convertedHere(part, QImage::Format_ARGB32_Premultiplied),
                             QImage::Format_RGBA64_Premultiplied);
    const QImage narrowed = part.width() == width ? part : smoothScaled(part, width, rows);
    if (narrow.isNull())
        narrow = QImage(width, height, narrowed.format());
    if (narrow.isNull() || narrowed.isNull())
        return false;
    for (int y = 0; y < rows; ++y)
        memcpy(narrow.scanLine(top + y), narrowed.constScanLine(y), size_t(narrowed.bytesPerLine()));
    return true;
}

// Every row decoded into one row's buffer, so the check costs no memory
// however large the picture; with picture given, also into the picture (as
// 8-bit RGB, with its alpha where it has one), so the picture is decoded
// once. A picture asked for smaller than it is shrinks as its rows come: a
// band of rows at a time is narrowed to the target's width, and the narrow
// picture brought to the target's height at the end, both by Qt's smooth
// scaling (a whole 12-megapixel photo per worker took 48 MB). An
// interlaced picture, whose rows come in passes, is decoded whole. A
// cv::Mat wanted is left to OpenCV's decoder, as strict as this check on
// a file cut short or damaged: only the header is read here, so the file is
// inflated once.
PictureCheck checkPng(QFile &file, const Wanted &wanted, bool *decoded)
{
    QImage *picture = wanted.picture;
    const QSize &box = wanted.box;
    const Qt::AspectRatioMode mode = wanted.mode;
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {});
    if (!png)
        return fault(PictureFault::NotPicture);
    png_infop info = png_create_info_struct(png);
    // Before the jump point: nothing made after it may need its destructor.
    const auto source = std::make_unique<PngSource>(file);
    std::vector<png_byte> row;
    QImage whole;
    QImage band;
    QImage narrow;
    QSize size;
    QSize target;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fault(PictureFault::Damaged);
    }
    png_set_read_fn(png, source.get(), [](png_structp p, png_bytep data, size_t length) {
        if (!static_cast<PngSource *>(png_get_io_ptr(p))->read(reinterpret_cast<char *>(data), length))
            png_error(p, "cut short");
    });
    png_read_info(png, info);
    size = QSize(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)));
    if (tooLargePicture(size) || wanted.mat) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fault(tooLargePicture(size) ? PictureFault::TooLarge : PictureFault::None, size);
    }
    target = picture ? targetSize(size, box, mode) : size;
    const bool shrink = target != size && target.width() <= size.width() &&
                        target.height() <= size.height() &&
                        png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (picture) {
        const bool alpha =
            (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#else
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png);
#endif
        const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        // Bands of about a megabyte.
        const int bandRows = std::clamp((1 << 20) / (4 * size.width()), 1, size.height());
        if (shrink)
            band = QImage(size.width(), bandRows, format);
        else
            whole = QImage(size, format);
        if (shrink ? band.isNull() : whole.isNull()) {
            png_destroy_read_struct(&png, &info, nullptr);
            return noMemory(size);
        }
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!picture)
        row.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < size.height(); ++y) {
            if (!picture) {
                png_read_row(png, row.data(), nullptr);
            } else if (!shrink) {
                png_read_row(png, whole.scanLine(y), nullptr);
            } else {
                const int inBand = y % band.height();
                png_read_row(png, band.scanLine(inBand), nullptr);
                if ((inBand + 1 == band.height() || y + 1 == size.height()) &&
                    !narrowBand(band, inBand + 1, y - inBand, target.width(), size.height(), narrow)) {
                    png_destroy_read_struct(&png, &info, nullptr);
                    return noMemory(size);
                }
            }
        }
    }
    // The chunks after the pixels up to the end mark: a file cut there is
    // as damaged for this rule as for every other reader.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    if (picture) {
        const QImage &read = shrink ? narrow : whole;
        *picture = read.size() == target ? read : smoothScaled(read, target);
        *decoded = true;
    }
    return fault(PictureFault::None, size);
}

// ---- TIFF ------------------------------------------------------------------------

thread_local const std::atomic<bool> *t_stop = nullptr;

// The size a TIFF's page shows at, turned upright as its orientation says.
QSize shownSize(TIFF *tiff, const QSize &stored)
{
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    return orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT ? stored.transposed()
                                                                                    : stored;
}

QImage qimageOf(const cv::Mat &mat);

// The first page, the one every reader decodes, or the page of the
// directory wanted, read as tiffread reads it for every road: strip by
// strip (row by row where a strip is large) or tile by tile, into one
// buffer when nothing is wanted, else into the picture wanted. A file of
// any number of pages costs what the page costs.
PictureCheck checkTiff(const QString &path, const Wanted &wanted)
{
    const QByteArray native = QFile::encodeName(path);
    PictureCheck check;
    qint64 at = wanted.directoryAt;
    if (at < 0) {
        // Up to the second page: whether there are more is all it needs.
        const tiffread::Pages pages = tiffread::pagesOf(native.constData(), 2);
        check.morePages = pages.directories.size() > 1 || !pages.complete;
        at = pages.offsets.empty() ? 0 : qint64(pages.offsets.front());
    }
    // The page's own directory and tables alone, read whole.
    TIFF *tiff = at > 0 ? tiffread::openPage(native.constData(), quint64(at)) : nullptr;
    if (!tiff)
        return fault(PictureFault::Damaged);
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    const QSize size(int(std::min<uint32_t>(width, INT_MAX)), int(std::min<uint32_t>(height, INT_MAX)));
    check.size = shownSize(tiff, size);
    // The block the decoders decode and hold at once, a tile or a strip
    // (of at most the picture's rows), may be far larger than the picture,
    // in pixels or in bytes: it is held to the limits before anything is
    // read.
    const cv::Size blockSize = tiffread::blockOf(tiff);
    const QSize block(blockSize.width, blockSize.height);
    uint16_t samples = 1, bits = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    const auto finish = [&](PictureFault kind) {
        TIFFClose(tiff);
        check.fault = kind;
        return check;
    };
    if (tooLargePicture(size))
        return finish(PictureFault::TooLarge);
    if (pagefix::blockTooLarge(size.width(), size.height(), block.width(), block.height(),
                               qint64(samples) * bits)) {
        check.block = block;
        return finish(PictureFault::TooLarge);
    }
    // A layout no decoder here reads is not damaged: said as it is.
    check.layout = tiffread::layoutOf(tiff);
    if (check.layout.refusal != tiffread::Refusal::None)
        return finish(PictureFault::Unsupported);
    cv::Mat read;
    cv::Mat *out = wanted.mat ? wanted.mat : wanted.picture ? &read : nullptr;
    const QSize target = wanted.picture ? targetSize(check.size, wanted.box, wanted.mode) : QSize();
    // A picture is held at 8 bits (qimageOf): a page of 16 may come so.
    const tiffread::Outcome outcome = tiffread::readPage(
        tiff, wanted.mat ? wanted.flags : cv::IMREAD_UNCHANGED, out, t_stop,
        target.isEmpty() ? cv::Size() : cv::Size(target.width(), target.height()), !wanted.mat);
    switch (outcome) {
    case tiffread::Outcome::Read:
        break;
    case tiffread::Outcome::Stopped:
        return finish(PictureFault::Stopped);
    case tiffread::Outcome::TooLarge: // no memory for it: not shown, the program goes on
        check.noMemory = true;
        return finish(PictureFault::TooLarge);
    case tiffread::Outcome::Unsupported:
    case tiffread::Outcome::Damaged:
        return finish(PictureFault::Damaged);
    }
    if (wanted.picture) {
        *wanted.picture = qimageOf(read);
        if (wanted.picture->isNull()) {
            check.noMemory = true;
            return finish(PictureFault::TooLarge);
        }
    }
    return finish(PictureFault::None);
}

// ---- BMP -------------------------------------------------------------------------

// Which of its decoders shows a sound BMP as its file holds it (as the
// reference readers show it). Where only one does, every road decodes it
// with that one, so that no road shows another picture.
enum class BmpDecoder { Both, Qt, OpenCv };

struct BmpRoad
{
    BmpDecoder decoder = BmpDecoder::Both;
    bool runLength = false;
    // OpenCV reads it right only where colour is asked: of a 12-byte header
    // it gives grey otherwise, of 32-bit pixels whose BGR masks follow a
    // 40-byte header it takes their fourth byte for alpha.
    bool colourAsked = false;
    // What Qt's reader decodes it into.
    QImage::Format qtFormat = QImage::Format_Invalid;
    // A 16-bit pixel's top bit its alpha, which Qt gives as 128.
    bool alphaBit = false;
    // Its colour table all greys: OpenCV gives it as grey.
    bool greyTable = false;
};

// What a run-length stream codes, walked from the file's position on as
// Qt's reader reads it, without pixels.
struct RunWalk
{
    // Qt refuses it: a run of literal 8-bit pixels stops short.
    bool refused = false;
    // It stops before its picture ends: Qt shows the rest as it found it.
    bool cut = false;
    // Qt shows other pixels than the runs code: a run past its row's
    // padding (into the row before), a literal run past the first row's end
    // (cut there, its rest read as codes), a run after a move it stopped at
    // the edge.
    bool qtMisreads = false;
    // OpenCV shows other pixels, or refuses: a run past its row's end
    // (ImageMagick codes each row to its padded width), which it carries
    // on into the next row, as it does a move to the row's end or past it,
    // so that the row's end then skips a row and what is drawn after stands
    // a row down; of 4-bit pixels, a move down, which it takes for a move
    // across, and the bitmap's end before the last row, which it takes for
    // a row's end.
    bool openCvMisreads = false;
};

RunWalk walkRuns(QFile &file, qint64 width, qint64 height, bool fourBits)
{
    RunWalk walk;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 have = 0, at = 0;
    const auto next = [&](int *byte) {
        if (at == have) {
            have = file.read(buffer.data(), buffer.size());
            at = 0;
            if (have <= 0)
                return false;
        }
        *byte = uchar(buffer.at(int(at++)));
        return true;
    };
    // Qt's rows hold a byte a pixel, padded to 4, the last row first; it
    // cuts a run only at the end of that row (the picture's first).
    const qint64 line = (width + 3) / 4 * 4;
    const qint64 end = (height - 1) * line + width;
    qint64 x = 0, y = 0, p = end - width;
    int b = 0, skipped = 0;
    // A move took the runs past the row's end or the last row, where Qt
    // stopped at the edge: harmless unless pixels follow before the row
    // ends. Past the last row (gone) nothing more is drawn; OpenCV, a row
    // down after a row's end that followed such a move (shifted), draws
    // nothing right.
    bool astray = false, gone = false, shifted = false;
    // A run of n pixels at x: how many Qt writes.
    const auto run = [&](qint64 n, bool literal) {
        const qint64 kept = std::min(n, end - p);
        walk.openCvMisreads |= x + n > width || (shifted && !gone);
        walk.qtMisreads |= astray || x + kept > line || (literal && kept < n);
        x += kept;
        p += kept;
        return kept;
    };
    while (y < height) {
        if (!next(&b)) {
            walk.cut = true;
            break;
        }
        if (b != 0) {
            run(b, false);
            next(&skipped);
            continue;
        }
        if (!next(&b)) {
            walk.cut = true;
            break;
        }
        if (b == 0) {
            shifted |= astray;
            astray = false;
            x = 0;
            p = (height - ++y - 1) * line;
        } else if (b == 1) {
            walk.openCvMisreads |= fourBits && y + 1 < height;
            break;
        } else if (b == 2) {
            int dx = 0, dy = 0;
            next(&dx);
            next(&dy);
            astray |= x + dx >= width || y + dy >= height;
            gone |= y + dy >= height;
            walk.openCvMisreads |= fourBits && dy > 0;
            x = std::min(x + dx, width - 1);
            y = std::min(y + dy, height - 1);
            p = (height - y - 1) * line + x;
        } else {
            // Literal pixels, two a byte of 4 bits, padded to a word.
            const qint64 kept = run(b, true);
            const qint64 bytes =
                fourBits ? (kept + 1) / 2 + ((kept & 3) == 1 || (kept & 3) == 2) : kept + (kept & 1);
            for (qint64 i = 0; i < bytes; ++i) {
                if (!next(&skipped)) {
                    walk.refused = !fourBits && i < kept;
                    walk.cut = true;
                    return walk;
                }
            }
        }
    }
    return walk;
}

// A BMP either of its decoders refuses (Qt's reader, OpenCV's) is damaged,
// and so is one they would read at other sizes: what each refuses is told
// here from the headers as each reads them, so that only run-length data
// OpenCV reads needs decoding to be judged. Qt's reader fills what a cut
// BMP lacks with black: the file must hold the rows its header promises.
// Where one decoder misreads a kind of BMP, the other decodes it on every
// road (road); where both do, it is refused: 32-bit colour masks as not
// supported, run-length data and 16-bit alpha masks as damaged.
PictureCheck checkBmp(QFile &file, BmpRoad *road)
{
    // The file's header, the largest DIB header and the masks OpenCV reads
    // after any, or a colour table.
    const QByteArray header = file.read(14 + 124 + 256 * 4);
    if (header.size() < 26)
        return fault(PictureFault::Damaged);
    const auto u16 = [&](qint64 at) {
        return at + 2 <= header.size() ? qFromLittleEndian<quint16>(header.constData() + at) : 0;
    };
    const auto u32 = [&](qint64 at) {
        return at + 4 <= header.size() ? qFromLittleEndian<quint32>(header.constData() + at) : 0u;
    };
    const qint64 offset = u32(10);
    const quint32 dibSize = u32(14);
    const bool os2 = dibSize == 12;
    qint64 width = 0, height = 0;
    int planes = 0, bits = 0;
    quint32 compression = 0, colours = 0;
    if (os2) {
        width = u16(18);
        height = u16(20);
        planes = u16(22);
        bits = u16(24);
    } else {
        width = qint32(u32(18));
        height = std::abs(qint64(qint32(u32(22))));
        planes = u16(26);
        bits = u16(28);
        compression = u32(30);
        colours = u32(46);
    }
    const QSize size(int(std::clamp<qint64>(width, 0, INT_MAX)), int(std::clamp<qint64>(height, 0, INT_MAX)));
    if (size.isEmpty() || bits == 0)
        return fault(PictureFault::Damaged, size);
    if (tooLargePicture(size))
        return fault(PictureFault::TooLarge, size);
    const bool fields = compression == 3 && (bits == 16 || bits == 32);
    road->runLength = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    const bool plain =
        compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
    // Qt reads a DIB header of another size as an OS/2 one, OpenCV one of
    // 36 bytes or more as Windows' (they never agree); Qt takes an OS/2
    // one's sizes signed, OpenCV unsigned and no 16-bit pixels in it. Qt
    // wants one plane, OpenCV no more than 2^20 pixels a side.
    if ((!os2 && dibSize != 40 && dibSize != 64 && dibSize != 108 && dibSize != 124) || planes != 1 ||
        !(fields || road->runLength || plain) ||
        (os2 && (bits == 16 || width > SHRT_MAX || height > SHRT_MAX)) || width > (1 << 20) ||
        height > (1 << 20))
        return fault(PictureFault::Damaged, size);
    const qint64 entries = bits > 8 ? 0 : colours ? colours : 1 << bits;
    if (entries > 256)
        return fault(PictureFault::Damaged, size);
    road->greyTable = entries > 0;
    for (qint64 at = 14 + dibSize; at < 14 + dibSize + entries * (os2 ? 3 : 4); at += os2 ? 3 : 4)
        road->greyTable &= at + 3 <= header.size() && header[int(at)] == header[int(at + 1)] &&
                           header[int(at)] == header[int(at + 2)];
    // Qt reads the masks after a header of fewer than 108 bytes, else in
    // it, and refuses one of all 32 bits; OpenCV reads 16-bit ones after
    // the header whatever its size, and takes only 5-5-5 and 5-6-5 bits.
    const qint64 after = 14 + dibSize + entries * (os2 ? 3 : 4);
    const qint64 masksAt = dibSize >= 108 ? 54 : after;
    const quint32 red = u32(masksAt), green = u32(masksAt + 4), blue = u32(masksAt + 8);
    const quint32 alpha = dibSize >= 108 ? u32(66) : 0;
    qint64 qtTables = after, openCvTables = after;
    bool needsQt = false, needsOpenCv = false;
    if (fields) {
        for (const quint32 mask : {red, green, blue, alpha})
            if (mask == 0xFFFFFFFFu)
                return fault(PictureFault::Damaged, size);
        if (bits == 16 &&
            (blue != 0x1F || !((red == 0x7C00 && green == 0x3E0) || (red == 0xF800 && green == 0x7E0))))
            return fault(PictureFault::Damaged, size);
        qtTables += dibSize < 108 ? 12 : 0;
        openCvTables += bits == 16 ? 12 : 0;
    }
    if (fields && bits == 16) {
        // OpenCV finds no masks after a header that holds them (ImageMagick's),
        // and reads no alpha. Qt reads the alpha of 1-5-5-5 (GIMP's A1 R5 G5
        // B5), and one over a colour's bits or past the pixel's as it is.
        road->alphaBit = alpha == 0x8000 && red == 0x7C00;
        needsQt = u32(after) != red || u32(after + 4) != green || u32(after + 8) != blue || road->alphaBit;
        needsOpenCv = alpha && !road->alphaBit;
    } else if (fields) {
        // Qt scales each mask's bits to 8, right only for 8 (it shows a
        // wider one black); OpenCV takes the bytes as BGRA, masked only as a
        // header of 56 bytes or more gives the masks (and all channels are
        // asked).
        const auto eightBits = [](quint32 mask) {
            return mask && mask >> qCountTrailingZeroBits(mask) == 0xFF;
        };
        if (!eightBits(red) || !eightBits(green) || !eightBits(blue) || (alpha && !eightBits(alpha))) {
            PictureCheck check = fault(PictureFault::Unsupported, size);
            check.bmp = UnreadBmp::Masks;
            return check;
        }
        // BGR masks after a 40-byte header are bytes in the order OpenCV
        // takes them: asked for colour, it reads them as a plain BMP's.
        const bool bgr = red == 0xFF0000 && green == 0xFF00 && blue == 0xFF;
        road->colourAsked = bgr && dibSize == 40;
        needsQt = (dibSize < 108 && !road->colourAsked) || !bgr || (alpha && alpha != 0xFF000000u);
    }
    // OpenCV reads the pixels at the offset, as the reference readers do;
    // Qt past its tables where the offset lies in them, and where it is 0,
    // as they do.
    needsQt |= offset == 0;
    needsOpenCv |= offset != 0 && offset < qtTables;
    const qint64 start = offset ? offset : qtTables;
    const qint64 pixels = road->runLength ? 1 : (width * bits + 31) / 32 * 4 * height;
    if (file.size() < std::max(start + pixels, openCvTables))
        return fault(PictureFault::Damaged, size);
    if (road->runLength) {
        if (!file.seek(start))
            return fault(PictureFault::Damaged, size);
        const RunWalk walk = walkRuns(file, width, height, bits == 4);
        if (walk.refused)
            return fault(PictureFault::Damaged, size);
        needsQt |= walk.openCvMisreads;
        needsOpenCv |= walk.qtMisreads || walk.cut;
    }
    // Neither shows it as it is coded.
    if (needsQt && needsOpenCv)
        return fault(PictureFault::Damaged, size);
    road->decoder = needsQt ? BmpDecoder::Qt : needsOpenCv ? BmpDecoder::OpenCv : BmpDecoder::Both;
    road->qtFormat = bits == 1         ? QImage::Format_Mono
                     : bits <= 8       ? QImage::Format_Indexed8
                     : fields && alpha ? QImage::Format_ARGB32
                                       : QImage::Format_RGB32;
    road->colourAsked |= os2;
    return fault(PictureFault::None, size);
}

// A sound BMP as Qt's reader decodes it, into picture, of its size and
// format, made by the caller (Qt's reader decodes into such a picture as it
// is; one of another size or format is not the picture the check judged):
// the pixels a run-length stream skips are the palette's first colour, as
// OpenCV and the reference readers show them, not what memory held before.
// Values past a short colour table show black, as OpenCV shows them, not
// transparent; a 1-bit alpha set is opaque. False, the reason in check,
// where it cannot be.
bool bmpByQt(const QString &path, const BmpRoad &road, QImage &picture, PictureCheck &check)
{
    if (picture.isNull()) {
        check = noMemory(check.size);
        return false;
    }
    if (road.runLength)
        picture.fill(0);
    QImageReader reader(path, "bmp");
    if (!reader.read(&picture) || picture.size() != check.size || picture.format() != road.qtFormat) {
        check.fault = PictureFault::Damaged;
        return false;
    }
    if (picture.colorCount() > 0 && picture.colorCount() < 1 << picture.depth()) {
        QVector<QRgb> table = picture.colorTable();
        table.insert(table.size(), (1 << picture.depth()) - table.size(), qRgb(0, 0, 0));
        picture.setColorTable(table);
    }
    for (int y = 0; road.alphaBit && y < picture.height(); ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            pixels[x] |= qAlpha(pixels[x]) ? 0xFF000000u : 0;
    }
    return true;
}

// ---- the rest --------------------------------------------------------------------

// The rows of mat (samples of T, C channels a pixel; 0: as mat has) into
// picture, 16-bit samples to 8.
template <typename T, int C>
void pictureRows(const cv::Mat &mat, QImage &picture)
{
    const int channels = C ? C : mat.channels();
    for (int y = 0; y < mat.rows; ++y) {
        const T *from = mat.ptr<T>(y);
        const auto at = [&](int i) { return uchar(sizeof(T) == 1 ? from[i] : (from[i] + 128) / 257); };
        if (channels == 1) {
            uchar *to = picture.scanLine(y);
            for (int x = 0; x < mat.cols; ++x)
                to[x] = at(x);
            continue;
        }
        auto *pixels = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < mat.cols; ++x) {
            const int i = x * channels;
            pixels[x] = qRgba(at(i + 2), at(i + 1), at(i), channels == 4 ? at(i + 3) : 255);
        }
    }
}

template <typename T>
void pictureRows(const cv::Mat &mat, QImage &picture)
{
    switch (mat.channels()) {
    case 1:
        pictureRows<T, 1>(mat, picture);
        break;
    case 3:
        pictureRows<T, 3>(mat, picture);
        break;
    case 4:
        pictureRows<T, 4>(mat, picture);
        break;
    default:
        pictureRows<T, 0>(mat, picture);
        break;
    }
}

// A decoded picture as the program's pictures are held: grey, RGB32, or
// ARGB32 with its alpha (not premultiplied); 16-bit samples to 8. Null
// when there is no memory for it.
QImage qimageOf(const cv::Mat &mat)
{
    const int channels = mat.channels();
    const QImage::Format format = channels == 1   ? QImage::Format_Grayscale8
                                  : channels == 4 ? QImage::Format_ARGB32
                                                  : QImage::Format_RGB32;
    QImage picture(mat.cols, mat.rows, format);
    if (picture.isNull())
        return picture;
    if (mat.depth() == CV_16U)
        pictureRows<ushort>(mat, picture);
    else
        pictureRows<uchar>(mat, picture);
    return picture;
}

QImage matPicture(const cv::Mat &mat, const QSize &box, Qt::AspectRatioMode mode)
{
    const QSize target = targetSize(QSize(mat.cols, mat.rows), box, mode);
    if (target == QSize(mat.cols, mat.rows))
        return qimageOf(mat);
    cv::Mat scaled;
    cv::resize(mat, scaled, cv::Size(target.width(), target.height()), 0, 0, cv::INTER_AREA);
    return qimageOf(scaled);
}

bool isTiff(const QByteArray &magic)
{
    return magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)) ||
           magic.startsWith(QByteArray("II+\0", 4)) || magic.startsWith(QByteArray("MM\0+", 4));
}

// A picture file decoded by OpenCV as cv::imread's flags ask; empty when
// it cannot be. Read from the file as it is decoded: a copy of a large
// page's bytes first cost a fifth of its decode.
cv::Mat decodedByOpenCv(const QString &path, int flags, PictureCheck &verdict)
{
    cv::Mat decoded;
    try {
        decoded = cv::imread(QFile::encodeName(path).toStdString(), flags);
    } catch (const cv::Exception &e) {
        // No memory for the picture it decodes into: too large here, as
        // every other road says, not damaged.
        if (e.code == cv::Error::StsNoMem) {
            verdict = noMemory(verdict.size);
            return cv::Mat();
        }
        decoded = cv::Mat();
    }
    if (decoded.empty())
        verdict.fault = QFileInfo(path).isReadable() ? PictureFault::Damaged : PictureFault::Unopenable;
    return decoded;
}

// Formats of neither reader's checks above: decoded whole by Qt, or by
// OpenCV (others Qt has no plug-in for).
PictureCheck checkByDecoding(const QString &path, QImage *picture, const QSize &box, Qt::AspectRatioMode mode)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A photo shows upright, as its EXIF orientation says.
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        const QSize full = reader.size();
        if (tooLargePicture(full))
            return fault(PictureFault::TooLarge, full);
        // Read whole and scaled here: the reader scales what its format
        // cannot decode small on Qt's thread pool.
        const QImage decoded = reader.read();
        if (decoded.isNull())
            return fault(PictureFault::Damaged, full);
        if (picture)
            *picture = smoothScaled(decoded, targetSize(decoded.size(), box, mode));
        return fault(PictureFault::None, decoded.size());
    }
    const std::string native = QFile::encodeName(path).toStdString();
    try {
        if (!cv::haveImageReader(native))
            return fault(PictureFault::NotPicture);
        const cv::Mat decoded = cv::imread(native, cv::IMREAD_COLOR);
        if (decoded.empty())
            return fault(PictureFault::Damaged);
        const QSize full(decoded.cols, decoded.rows);
        if (tooLargePicture(full))
            return fault(PictureFault::TooLarge, full);
        if (picture)
            *picture = matPicture(decoded, box, mode);
        return fault(PictureFault::None, full);
    } catch (const cv::Exception &) {
        return fault(PictureFault::Damaged);
    }
}

// A sound BMP Qt's reader decodes, as cv::imread's flags have OpenCV give
// it: grey where asked, or as stored of a grey colour table; with alpha as
// stored where it has it; else BGR. Held once: Qt decodes into the
// matrix's memory (at its end where Qt's rows are the narrower; ARGB32's
// bytes are BGRA), whose rows are then made the matrix's in place, the
// first first, so that none reaches a row of Qt's not yet made. Empty, the
// reason in check, where it cannot be.
cv::Mat bmpMatByQt(const QString &path, const BmpRoad &road, int flags, PictureCheck &check)
{
    int channels = road.qtFormat == QImage::Format_ARGB32 ? 4 : road.greyTable ? 1 : 3;
    if (flags != cv::IMREAD_UNCHANGED)
        channels = (flags & cv::IMREAD_COLOR) || ((flags & cv::IMREAD_ANYCOLOR) && channels > 1) ? 3 : 1;
    const int width = check.size.width(), height = check.size.height();
    const qint64 line = qint64(width) * channels;
    const qint64 qtLine = (qint64(width) * QImage::toPixelFormat(road.qtFormat).bitsPerPixel() + 31) / 32 * 4;
    cv::Mat memory, mat;
    QImage picture;
    try {
        memory.create(int((height * std::max(line, qtLine) + 15 + line - 1) / line), int(line), CV_8UC1);
        mat = memory.rowRange(0, height).reshape(channels);
        const qint64 at = line > qtLine ? qint64(memory.total() - height * qtLine) & ~qint64(15) : 0;
        picture = QImage(memory.data + at, width, height, int(qtLine), road.qtFormat);
    } catch (const cv::Exception &) { // no memory for it
    }
    if (!bmpByQt(path, road, picture, check))
        return cv::Mat();
    if (channels == 4 && picture.constBits() == memory.data)
        return mat;
    // Qt's colour table (black past its end, bmpByQt) as the matrix's pixels.
    cv::Mat colours(1, 256, CV_8UC3, cv::Scalar::all(0));
    const QVector<QRgb> table = picture.colorTable();
    for (int i = 0; i < table.size() && i < 256; ++i)
        colours.at<cv::Vec3b>(i) =
            cv::Vec3b(uchar(qBlue(table[i])), uchar(qGreen(table[i])), uchar(qRed(table[i])));
    if (channels == 1)
        cv::cvtColor(colours, colours, cv::COLOR_BGR2GRAY);
    const int depth = picture.depth();
    std::vector<uchar> row(size_t(picture.bytesPerLine()));
    for (int y = 0; y < height; ++y) {
        std::memcpy(row.data(), picture.constScanLine(y), row.size());
        uchar *to = mat.ptr(y);
        if (depth == 32) {
            const cv::Mat from(1, width, CV_8UC4, row.data());
            cv::Mat into(1, width, mat.type(), to);
            if (channels == 4)
                from.copyTo(into);
            else
                cv::cvtColor(from, into, channels == 3 ? cv::COLOR_BGRA2BGR : cv::COLOR_BGRA2GRAY);
            continue;
        }
        for (int x = 0; x < width; ++x, to += channels) {
            const uchar *colour =
                colours.ptr() +
                channels * (depth == 8 ? row[size_t(x)] : row[size_t(x) / 8] >> (7 - x % 8) & 1);
            to[0] = colour[0];
            if (channels == 3) {
                to[1] = colour[1];
                to[2] = colour[2];
            }
        }
    }
    return mat;
}

// A sound BMP decoded for what is wanted, once, by the decoder that shows
// it as its file holds it (of both, Qt's for a picture and OpenCV's for a
// cv::Mat). Run-length data that OpenCV reads is judged by its decoding
// also where nothing is wanted, let go before Qt decodes the picture.
void decodeBmp(const QString &path, const BmpRoad &road, const Wanted &wanted, PictureCheck &check)
{
    const bool openCv =
        road.decoder == BmpDecoder::OpenCv || (road.decoder == BmpDecoder::Both && wanted.mat);
    if ((openCv && wanted.any()) || (road.runLength && road.decoder != BmpDecoder::Qt)) {
        int flags = wanted.mat ? wanted.flags : cv::IMREAD_UNCHANGED;
        if (road.colourAsked && flags == cv::IMREAD_UNCHANGED)
            flags = cv::IMREAD_COLOR;
        const cv::Mat mat = decodedByOpenCv(path, flags, check);
        if (openCv && wanted.mat) {
            *wanted.mat = mat;
        } else if (openCv && wanted.picture && !mat.empty()) {
            try {
                *wanted.picture = matPicture(mat, wanted.box, wanted.mode);
            } catch (const cv::Exception &) { // no memory for it
            }
            if (wanted.picture->isNull())
                check = noMemory(check.size);
        }
        if (openCv || check.fault != PictureFault::None)
            return;
    }
    if (!wanted.any())
        return;
    if (wanted.mat) {
        *wanted.mat = bmpMatByQt(path, road, wanted.flags, check);
        return;
    }
    QImage picture(check.size, road.qtFormat);
    if (!bmpByQt(path, road, picture, check))
        return;
    *wanted.picture = smoothScaled(picture, targetSize(picture.size(), wanted.box, wanted.mode));
    if (wanted.picture->isNull())
        check = noMemory(check.size);
}

// The check of the picture at path, decoding what is wanted with it: a
// JPEG and a TIFF once, the check and the decode one pass; a PNG's header
// read here and the rest inflated once by the decoder; a BMP's headers
// (and run-length data) read here and the picture decoded once, by the
// decoder of the road or the one that reads it right (decodeBmp).
PictureCheck inspect(const QString &path, const Wanted &wanted)
{
    if (wanted.picture)
        *wanted.picture = QImage();
    if (wanted.mat)
        wanted.mat->release();
    const QFileInfo info(path);
    if (!info.exists())
        return fault(nameIsNotText(path) ? PictureFault::BadName : PictureFault::Missing);
    if (!info.isFile())
        return fault(PictureFault::Missing);
    if (info.size() == 0)
        return fault(PictureFault::Empty);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fault(PictureFault::Unopenable);
    const QByteArray magic = file.read(8);
    if (!file.seek(0))
        return fault(PictureFault::Unopenable);
    PictureCheck check;
    bool decoded = false;
    // Every file Qt's reader takes for a JPEG (no other format opens so).
    if (magic.startsWith("\xFF\xD8")) {
        check = checkJpeg(file, wanted);
        decoded = true;
    } else if (magic.startsWith("\x89PNG\r\n\x1A\n")) {
        check = checkPng(file, wanted, &decoded);
    } else if (magic.startsWith("BM")) {
        BmpRoad road;
        check = checkBmp(file, &road);
        file.close();
        if (check.fault == PictureFault::None)
            decodeBmp(path, road, wanted, check);
        decoded = true;
    } else if (isTiff(magic)) {
        file.close();
        check = checkTiff(path, wanted);
        decoded = true;
    } else {
        file.close();
        check = checkByDecoding(path, wanted.picture, wanted.box, wanted.mode);
        decoded = wanted.picture != nullptr;
    }
    file.close();
    // A sound picture that the check did not decode, decoded for the caller.
    if (check.fault == PictureFault::None && wanted.mat && !decoded)
        *wanted.mat = decodedByOpenCv(path, wanted.flags, check);
    else if (check.fault == PictureFault::None && wanted.picture && !decoded &&
             checkByDecoding(path, wanted.picture, wanted.box, wanted.mode).fault != PictureFault::None)
        check.fault = PictureFault::Damaged;
    return check;
}

} // namespace

PictureCheck checkPictureFile(const QString &path, QImage *picture, const QSize &box,
                              Qt::AspectRatioMode mode, qint64 directoryAt)
{
    Wanted wanted;
    wanted.picture = picture;
    wanted.box = box;
    wanted.mode = mode;
    wanted.directoryAt = directoryAt;
    return inspect(path, wanted);
}

bool tooLargePicture(const QSize &size)
{
    return qint64(size.width()) * size.height() > pagefix::kMaxPicturePixels;
}

QString pictureText(const char *text)
{
    return QCoreApplication::translate("PictureFile", text);
}

PictureFault pictureFault(const QString &path)
{
    return checkPictureFile(path).fault;
}

QImageIOHandler::Transformations photoTurn(const QString &path)
{
    JpegHeader header;
    return readJpegHeader(path, &header) ? header.turn : QImageIOHandler::TransformationNone;
}

QSize storedPictureSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(2).startsWith("\xFF\xD8"))
        return QImageReader(path).size();
    file.close();
    JpegHeader header;
    return readJpegHeader(path, &header) ? header.stored : QSize();
}

TiffPages tiffPages(const QString &path)
{
    TiffPages pages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !isTiff(file.read(8)))
        return pages;
    file.close();
    const tiffread::Pages read = tiffread::pagesOf(QFile::encodeName(path).constData());
    pages.complete = read.complete;
    for (size_t i = 0; i < read.directories.size(); ++i) {
        pages.directories << read.directories[i];
        pages.offsets << qint64(read.offsets[i]);
        pages.sizes << QSize(read.sizes[i].width, read.sizes[i].height);
    }
    return pages;
}

int pagesOfTiff(const QString &path)
{
    return tiffPages(path).count();
}

PictureReadStop::PictureReadStop(const std::atomic<bool> *stop) : m_before(t_stop)
{
    t_stop = stop;
}

PictureReadStop::~PictureReadStop()
{
    t_stop = m_before;
}

cv::Mat readPictureMat(const QString &path, int flags, const PictureCheck &known, PictureCheck *check,
                       qint64 directoryAt)
{
    cv::Mat decoded;
    PictureCheck verdict = known;
    if (known.fault == PictureFault::None) {
        Wanted wanted;
        wanted.mat = &decoded;
        wanted.flags = flags;
        wanted.directoryAt = directoryAt;
        verdict = inspect(path, wanted);
    }
    if (check)
        *check = verdict;
    return verdict.fault == PictureFault::None ? decoded : cv::Mat();
}

cv::Mat readPictureMat(const QString &path, int flags, PictureCheck *check, qint64 directoryAt)
{
    return readPictureMat(path, flags, PictureCheck(), check, directoryAt);
}

QString tiffLayoutText(const tiffread::Layout &layout)
{
    switch (layout.refusal) {
    case tiffread::Refusal::None:
        break;
    case tiffread::Refusal::Compression:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "its compression (%1) is not supported"))
            .arg(layout.value);
    case tiffread::Refusal::ColourModel:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "its colour model (%1) is not supported"))
            .arg(layout.value);
    case tiffread::Refusal::SampleKind:
        return pictureText(
                   QT_TRANSLATE_NOOP("PictureFile", "samples of %1 bits in format %2 are not supported"))
            .arg(layout.value)
            .arg(layout.format);
    case tiffread::Refusal::TooFewSamples:
        return pictureText(
                   QT_TRANSLATE_NOOP("PictureFile", "%1 samples a pixel are too few for its colour model"))
            .arg(layout.value);
    }
    return QString();
}

QString unreadPictureText(const PictureCheck &check)
{
    if (check.bmp == UnreadBmp::Masks)
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "a BMP whose colour masks are not 8 bits each"));
    switch (check.jpeg) {
    case UnreadJpeg::None:
        break;
    case UnreadJpeg::TwelveBit:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "a 12-bit JPEG"));
    case UnreadJpeg::Lossless:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "a lossless JPEG"));
    case UnreadJpeg::Channels:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "a JPEG of %1 colour channels"))
            .arg(check.channels);
    }
    return QString();
}

QString pictureFaultText(const PictureCheck &check)
{
    switch (check.fault) {
    case PictureFault::None:
        return QString();
    case PictureFault::Missing:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "The file does not exist."));
    case PictureFault::Empty:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "The file is empty."));
    case PictureFault::Unopenable:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "The file cannot be opened."));
    case PictureFault::NotPicture:
        return pictureText(
            QT_TRANSLATE_NOOP("PictureFile", "The file is not a picture this program can read."));
    case PictureFault::Damaged:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "The picture is damaged or incomplete."));
    case PictureFault::TooLarge:
        if (check.noMemory)
            return pictureText(
                       QT_TRANSLATE_NOOP("PictureFile",
                                         "The picture (%1 x %2 pixels) does not fit in the memory there is."))
                .arg(check.size.width())
                .arg(check.size.height());
        if (!check.block.isEmpty())
            return pictureText(QT_TRANSLATE_NOOP("PictureFile", "The picture (%1 x %2 pixels) is stored in "
                                                                "blocks too large to read: %3 x %4 pixels."))
                .arg(check.size.width())
                .arg(check.size.height())
                .arg(check.block.width())
                .arg(check.block.height());
        return pictureText(
                   QT_TRANSLATE_NOOP("PictureFile", "The picture is too large to show: %1 x %2 pixels."))
            .arg(check.size.width())
            .arg(check.size.height());
    case PictureFault::Unsupported:
        if (check.jpeg != UnreadJpeg::None || check.bmp != UnreadBmp::None)
            return pictureText(QT_TRANSLATE_NOOP("PictureFile", "The picture is %1, which is not supported."))
                .arg(unreadPictureText(check));
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "This TIFF's layout cannot be read: %1."))
            .arg(tiffLayoutText(check.layout));
    case PictureFault::Stopped:
        return pictureText(QT_TRANSLATE_NOOP("PictureFile", "Reading the picture was stopped."));
    case PictureFault::BadName:
        return pictureText(QT_TRANSLATE_NOOP(
            "PictureFile", "The file's name is not valid text on this system: rename the file to open it."));
    }
    return QString();
}
