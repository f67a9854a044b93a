#include "picturescale.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>

namespace {

// Qt scales a picture of fewer pixels than this on the calling thread.
constexpr qint64 kPooledPixels = qint64(2) << 16;

// Each row of image scaled to width (or only brought to format where the
// width stays): one row a call.
QImage rowsTo(const QImage &image, int width, QImage::Format format)
{
    QImage out(width, image.height(), format);
    if (out.isNull())
        return out;
    const size_t bytes = size_t(width) * size_t(out.depth() / 8);
    for (int y = 0; y < image.height(); ++y) {
        QImage row(image.constScanLine(y), image.width(), 1, image.bytesPerLine(), image.format());
        if (image.colorCount() > 0)
            row.setColorTable(image.colorTable());
        const QImage scaled = width == image.width()
                                  ? row.convertToFormat(format)
                                  : row.scaled(width, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.format() != format || scaled.width() != width)
            return QImage();
        memcpy(out.scanLine(y), scaled.constScanLine(0), bytes);
    }
    return out;
}

template <typename Pixel>
void transpose(const QImage &image, QImage &out)
{
    // In squares, so that neither side is walked across memory a pixel at a
    // time.
    constexpr int kSquare = 64;
    uchar *to = out.bits();
    const qsizetype stride = out.bytesPerLine();
    for (int top = 0; top < image.height(); top += kSquare) {
        for (int left = 0; left < image.width(); left += kSquare) {
            for (int y = top; y < std::min(top + kSquare, image.height()); ++y) {
                const Pixel *row = reinterpret_cast<const Pixel *>(image.constScanLine(y));
                for (int x = left; x < std::min(left + kSquare, image.width()); ++x)
                    reinterpret_cast<Pixel *>(to + x * stride)[y] = row[x];
            }
        }
    }
}

// Of 32 or 64 bits a pixel, the formats Qt's smooth scaling gives.
QImage transposed(const QImage &image)
{
    QImage out(image.height(), image.width(), image.format());
    if (out.isNull())
        return out;
    if (image.depth() == 64)
        transpose<quint64>(image, out);
    else
        transpose<quint32>(image, out);
    return out;
}

} // namespace

QImage smoothScaled(const QImage &image, const QSize &size, Qt::AspectRatioMode mode)
{
    if (image.isNull() || size.isEmpty())
        return image.scaled(size, mode, Qt::SmoothTransformation);
    const QSize target = image.size().scaled(size, mode).expandedTo(QSize(1, 1));
    if (target == image.size() || qint64(image.width()) * image.height() < kPooledPixels)
        return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The format Qt's smooth scaling gives this picture.
    const QImage::Format format =
        image.copy(0, 0, 1, 1).scaled(2, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).format();
    const QImage wide = rowsTo(image, target.width(), format);
    if (wide.isNull())
        return QImage();
    const QImage tall = rowsTo(transposed(wide), target.height(), format);
    if (tall.isNull())
        return QImage();
    // What Qt's scaling keeps of the picture besides its pixels.
    QImage scaled = transposed(tall);
    scaled.setDotsPerMeterX(image.dotsPerMeterX());
    scaled.setDotsPerMeterY(image.dotsPerMeterY());
    scaled.setDevicePixelRatio(image.devicePixelRatio());
    scaled.setOffset(image.offset());
    scaled.setColorSpace(image.colorSpace());
    for (const QString &key : image.textKeys())
        scaled.setText(key, image.text(key));
    return scaled;
}
