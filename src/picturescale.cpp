#include "picturescale.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>

namespace {

// Qt scales a picture of fewer pixels than this on the calling thread.
constexpr qint64 kPooledPixels = qint64(2) << 16;
// and converts a picture of fewer bytes than this there.
constexpr qint64 kPooledBytes = qint64(1) << 16;

// Each row of image scaled to width (or only brought to format where the
// width stays), in bands small enough that Qt neither scales nor converts
// them on its pool.
QImage rowsTo(const QImage &image, int width, QImage::Format format)
{
    QImage out(width, image.height(), format);
    if (out.isNull())
        return out;
    const size_t bytes = size_t(width) * size_t(out.depth() / 8);
    const int band = int(std::max<qint64>(
        1, std::min<qint64>((kPooledPixels - 1) / image.width(), kPooledBytes / image.bytesPerLine())));
    for (int y = 0; y < image.height(); y += band) {
        const int rows = std::min(band, image.height() - y);
        QImage part(image.constScanLine(y), image.width(), rows, image.bytesPerLine(), image.format());
        if (image.colorCount() > 0)
            part.setColorTable(image.colorTable());
        const QImage scaled = width == image.width()
                                  ? part.convertToFormat(format)
                                  : part.scaled(width, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.format() != format || scaled.width() != width || scaled.height() != rows)
            return QImage();
        for (int r = 0; r < rows; ++r)
            memcpy(out.scanLine(y + r), scaled.constScanLine(r), bytes);
    }
    return out;
}

// Each column of image, in a format Qt scales without converting, scaled to
// height: in bands of columns small enough that Qt keeps them on this thread.
QImage columnsTo(const QImage &image, int height)
{
    QImage out(image.width(), height, image.format());
    if (out.isNull())
        return out;
    const int pixel = image.depth() / 8;
    const int band = int(std::max<qint64>(1, (kPooledPixels - 1) / std::max(image.height(), height)));
    for (int x = 0; x < image.width(); x += band) {
        const int columns = std::min(band, image.width() - x);
        const QImage part(image.constBits() + size_t(x) * pixel, columns, image.height(),
                          image.bytesPerLine(), image.format());
        const QImage scaled = part.scaled(columns, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.format() != image.format() || scaled.size() != QSize(columns, height))
            return QImage();
        for (int y = 0; y < height; ++y)
            memcpy(out.scanLine(y) + size_t(x) * pixel, scaled.constScanLine(y), size_t(columns) * pixel);
    }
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
    // What Qt's scaling keeps of the picture besides its pixels.
    QImage scaled = wide.height() == target.height() ? wide : columnsTo(wide, target.height());
    if (scaled.isNull())
        return scaled;
    scaled.setDotsPerMeterX(image.dotsPerMeterX());
    scaled.setDotsPerMeterY(image.dotsPerMeterY());
    scaled.setDevicePixelRatio(image.devicePixelRatio());
    scaled.setOffset(image.offset());
    scaled.setColorSpace(image.colorSpace());
    for (const QString &key : image.textKeys())
        scaled.setText(key, image.text(key));
    return scaled;
}
