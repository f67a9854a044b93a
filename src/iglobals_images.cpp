// Images: the file filters and loading from disk, scaled on read; the tile of
// a file that cannot be read.
#include "iglobals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "picturefault.h"

namespace {

// Loads pictures from disk, scaled to a box as they are read, and draws a grey tile with a message
// in place of one that cannot be read. The loaders go through checkPictureFile; a fault becomes a
// null QImage with an optional reason, so callers test isNull. loadThumbnail turns that null into
// a tile. The reason travels inside the tile as image text under this key, where unreadableReason
// finds it.
const char *const kUnreadableKey = "kv-unreadable";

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
    QImage picture;
    const PictureCheck check = checkPictureFile(path, &picture, size, mode);
    if (check.fault != PictureFault::None)
        return fail(failure, pictureFaultText(check), path);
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
    // At least 8 by 8, so an empty or tiny size still gives an image that QPainter can draw on.
    QImage tile(size.expandedTo(QSize(8, 8)), QImage::Format_RGB32);
    tile.fill(QColor(240, 240, 240));
    QPainter painter(&tile);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(tile.rect().adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    // The smaller of a seventh of the width and a twelfth of the height, held to 8 to 40 pixels: a
    // 90 by 120 tile gives min(12, 10) = 10.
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
    // An empty reason is replaced by the general text, so the key has a value that tells the tile
    // from a real picture.
    tile.setText(kUnreadableKey, reason.isEmpty() ? pictureText("Cannot be read") : reason);
    return tile;
}

QString unreadableReason(const QImage &picture)
{
    return picture.text(kUnreadableKey);
}
