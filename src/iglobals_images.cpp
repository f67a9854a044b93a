// Images: the file filters and loading from disk, scaled on read.
#include "iglobals.h"

#include <QDebug>
#include <QImageReader>

QStringList getImageFilters()
{
    return {"*.jpg", "*.jpeg", "*.bmp", "*.png", "*.tiff", "*.tif"};
}

QImage loadLocalImage(const QString &path, const QSize &size, Qt::AspectRatioMode mode)
{
    QImageReader reader(path);
    reader.setAutoDetectImageFormat(true);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        qDebug() << "imageReader error ---> " << reader.errorString() << path;
        return QImage();
    }
    if (size != QSize(0, 0))
        reader.setScaledSize(reader.size().scaled(size, mode));
    return reader.read();
}

QPixmap loadLocalPixmap(const QString &path, const QSize &size)
{
    const QImage image = loadLocalImage(path, size, Qt::KeepAspectRatio);
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image, Qt::AutoColor);
}
