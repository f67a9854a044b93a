/*
 * Draws a picture fitted to the view over an import icon. The picture is held in m_image and the
 * base class's pixmap stays empty, so boundingRect, shape and paint are all overridden to work
 * from m_image.
 */
#include "customui/visualizer/imageitem.h"

#include <QPainter>
#include <QSvgRenderer>

#include "iglobals.h"

ImageItem::ImageItem(const QSize &viewSize, QGraphicsItem *parent)
    : QGraphicsPixmapItem(parent), m_viewSize(viewSize)
{}

void ImageItem::setImage(const QImage &image)
{
    // The bounds depend on the picture, and the scene has to be told before they change, or its
    // index goes stale.
    prepareGeometryChange();
    m_image = image;
    update();
}

void ImageItem::setImage(const QString &path)
{
    setImage(path.isEmpty() ? QImage() : loadLocalImage(path));
}

void ImageItem::setViewSize(const QSize &size)
{
    prepareGeometryChange();
    m_viewSize = size;
    update();
}

QRectF ImageItem::boundingRect() const
{
    if (m_image.isNull())
        return QRectF(QPointF(0, 0), QSizeF(m_viewSize));
    // A picture of 1600 by 900 in a view of 800 by 600 becomes 800 by 450; smaller pictures are
    // enlarged by the same rule.
    return QRectF(QPointF(0, 0), QSizeF(m_image.size()).scaled(QSizeF(m_viewSize), Qt::KeepAspectRatio));
}

QPainterPath ImageItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void ImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF bounds = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(bounds, QColor(44, 48, 61));
    const int side = int(160 * g_scale);
    const QRect icon(int(bounds.center().x() - side / 2.0), int(bounds.center().y() - side / 2.0), side,
                     side);
    QSvgRenderer(QStringLiteral(":/utils/utils/addimages.svg")).render(painter, icon);
    if (!m_image.isNull())
        painter->drawImage(bounds, m_image);
}
