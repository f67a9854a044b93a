// Images: the file filters and loading from disk, scaled on read; the tile of
// a file that cannot be read.
#include "iglobals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <memory>

#include "jpegerrors.h"

#include <jerror.h>

namespace {

const char *const kUnreadableKey = "kv-unreadable";

QString pictureText(const char *text)
{
    return QCoreApplication::translate("PictureFile", text);
}

QString tooLargeText(const QSize &size)
{
    return pictureText(QT_TRANSLATE_NOOP("PictureFile", "The picture is too large to show: %1 x %2 pixels."))
        .arg(size.width())
        .arg(size.height());
}

bool tooLarge(const QSize &size)
{
    return qint64(size.width()) * size.height() > kMaxPicturePixels;
}

QSize targetSize(const QSize &full, const QSize &size, Qt::AspectRatioMode mode)
{
    if (size == QSize(0, 0))
        return full;
    return full.scaled(size, mode).expandedTo(QSize(1, 1));
}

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

void readFromFile(jpeg_decompress_struct &info, FileSource &source, QFile &file)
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
}

enum class JpegRead { Done, Damaged, TooLarge, Other };

// Decodes with libjpeg's DCT scaling to the smallest size that still covers
// target; a file libjpeg had to patch up (cut short, bad data) is damaged,
// though it would give a picture, grey where the data was missing.
JpegRead decodeJpeg(QFile &file, const QSize &size, Qt::AspectRatioMode mode, QImage &picture, QSize &full)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    const auto source = std::make_unique<FileSource>();
    setQuietJpegErrors(info, errors);
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return JpegRead::Damaged;
    }
    readFromFile(info, *source, file);
    jpeg_read_header(&info, TRUE);
    full = QSize(int(info.image_width), int(info.image_height));
    if (tooLarge(full)) {
        jpeg_destroy_decompress(&info);
        return JpegRead::TooLarge;
    }
    const bool grey = info.num_components == 1;
    if (!grey && info.num_components != 3) {
        // CMYK and the like: Qt's reader knows their inversions.
        jpeg_destroy_decompress(&info);
        return JpegRead::Other;
    }
    const QSize target = targetSize(full, size, mode);
    unsigned int denom = 8;
    const auto covers = [&](unsigned int d) {
        return int(std::ceil(double(full.width()) / d)) >= target.width() &&
               int(std::ceil(double(full.height()) / d)) >= target.height();
    };
    while (denom > 1 && !covers(denom))
        denom /= 2;
    info.scale_num = 1;
    info.scale_denom = denom;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
#else
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_XRGB;
#endif
    jpeg_start_decompress(&info);
    picture = QImage(int(info.output_width), int(info.output_height),
                     grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (picture.isNull()) {
        jpeg_destroy_decompress(&info);
        return JpegRead::TooLarge;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const bool patched = errors.manager.num_warnings > 0;
    jpeg_destroy_decompress(&info);
    return patched ? JpegRead::Damaged : JpegRead::Done;
}

QImage fail(QString *failure, const QString &reason, const QString &path)
{
    qDebug() << "picture unreadable:" << path << reason;
    if (failure)
        *failure = reason;
    return QImage();
}

} // namespace

QStringList getImageFilters()
{
    return {"*.jpg", "*.jpeg", "*.bmp", "*.png", "*.tiff", "*.tif"};
}

QImage loadLocalImage(const QString &path, const QSize &size, Qt::AspectRatioMode mode, QString *failure)
{
    const QString damaged =
        pictureText(QT_TRANSLATE_NOOP("PictureFile", "The picture is damaged or incomplete."));
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0)
        return fail(failure, pictureText(QT_TRANSLATE_NOOP("PictureFile", "The file is empty.")), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(failure, pictureText(QT_TRANSLATE_NOOP("PictureFile", "The file cannot be opened.")),
                    path);
    char magic[3];
    if (file.read(magic, 3) == 3 && QByteArray(magic, 3) == QByteArray("\xFF\xD8\xFF", 3) && file.seek(0)) {
        QImage picture;
        QSize full;
        const JpegRead read = decodeJpeg(file, size, mode, picture, full);
        file.close();
        switch (read) {
        case JpegRead::Damaged:
            return fail(failure, damaged, path);
        case JpegRead::TooLarge:
            return fail(failure, tooLargeText(full), path);
        case JpegRead::Done: {
            const QSize target = targetSize(full, size, mode);
            if (picture.size() == target)
                return picture;
            return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        case JpegRead::Other:
            break;
        }
    }
    QImageReader reader(path);
    reader.setAutoDetectImageFormat(true);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        return fail(
            failure,
            pictureText(QT_TRANSLATE_NOOP("PictureFile", "The file is not a picture this program can read.")),
            path);
    }
    const QSize full = reader.size();
    if (tooLarge(full))
        return fail(failure, tooLargeText(full), path);
    if (size != QSize(0, 0) && full.isValid())
        reader.setScaledSize(targetSize(full, size, mode));
    const QImage picture = reader.read();
    if (picture.isNull())
        return fail(failure, damaged, path);
    return picture;
}

QPixmap loadLocalPixmap(const QString &path, const QSize &size)
{
    const QImage image = loadLocalImage(path, size, Qt::KeepAspectRatio);
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image, Qt::AutoColor);
}

QSize thumbnailBox()
{
    return QSize(int(150 * g_scale), int(120 * g_scale));
}

QImage loadThumbnail(const QString &path, const QSize &box)
{
    QString failure;
    const QImage picture = loadLocalImage(path, box, Qt::KeepAspectRatio, &failure);
    return picture.isNull() ? unreadableThumbnail(box, failure) : picture;
}

QImage unreadableThumbnail(const QSize &box, const QString &reason)
{
    // The tile keeps the shape of a page.
    return unreadablePicture(QSize(box.height() * 3 / 4, box.height()), reason, false);
}

QImage unreadablePicture(const QSize &size, const QString &reason, bool reasonShown)
{
    QImage tile(size.expandedTo(QSize(8, 8)), QImage::Format_RGB32);
    tile.fill(QColor(240, 240, 240));
    QPainter painter(&tile);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(tile.rect().adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setPixelSize(qBound(8, qMin(tile.width() / 7, tile.height() / 12), 40));
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    QString text = pictureText(QT_TRANSLATE_NOOP("PictureFile", "Cannot be read"));
    if (reasonShown && !reason.isEmpty())
        text += "\n\n" + reason;
    const int margin = tile.width() / 12;
    painter.drawText(tile.rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.end();
    tile.setText(kUnreadableKey, reason.isEmpty() ? pictureText("Cannot be read") : reason);
    return tile;
}

QString unreadableReason(const QImage &picture)
{
    return picture.text(kUnreadableKey);
}
