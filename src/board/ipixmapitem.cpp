/*
 * Paints an image scaled into a box and lays the watermark text over it. setImage, clear and
 * setSize change the image and box from which boundingRect derives its rectangle, and paint uses
 * that same rectangle for picture and text. The text size also depends on the global camera
 * resolution, which is read under its lock.
 */
#include "board/ipixmapitem.h"

#include <QMutexLocker>
#include <QPainter>

#include "iglobals.h"
#include "service/iconfigureservice.h"

IPixmapItem::IPixmapItem(QSize viewSize, QGraphicsItem *parent)
    : QGraphicsPixmapItem(parent), m_size(viewSize)
{}

void IPixmapItem::setImage(QImage image)
{
    // A new frame of the same size leaves the bounding rectangle alone, so a repaint is enough for
    // it.
    if (image.size() != m_image.size())
        prepareGeometryChange();
    m_image = image;
    update();
}

void IPixmapItem::clear()
{
    prepareGeometryChange();
    m_image = QImage();
    update();
}

void IPixmapItem::setSize(QSize size)
{
    prepareGeometryChange();
    m_size = size;
    update();
}

QRectF IPixmapItem::boundingRect() const
{
    if (m_image.isNull())
        return QRectF(QPointF(0, 0), QSizeF(m_size));
    // The picture keeps to the top-left corner of the box: 1920 x 1080 in an 800 x 800 box gives
    // 800 x 450 at (0, 0).
    return QRectF(QPointF(0, 0), QSizeF(m_image.size().scaled(m_size, Qt::KeepAspectRatio)));
}

void IPixmapItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (m_image.isNull())
        return;
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawImage(r, m_image);
    QGraphicsPixmapItem::paint(painter, option, widget);
    if (g_watermarkEnable)
        paintWatermark(painter, r);
}

void IPixmapItem::paintWatermark(QPainter *painter, const QRectF &r) const
{
    QFont font;
    QColor color;
    int position = 0;
    const QString text = IConfigureService::instance()->getWatermarkText(font, color, position);
    if (text.isEmpty())
        return;

    // The text takes the share of the picture it takes on a capture at the
    // camera's resolution; before any camera opened, the frame's own width.
    int captureWidth = 0;
    {
        // The lock covers just the copy of the width, not the drawing.
        QMutexLocker lock(&g_currentResolutionLock);
        captureWidth = g_currentResolution.size.width();
    }
    if (captureWidth <= 0)
        captureWidth = m_image.width();
    // A 48 point font on a picture 960 wide, with a capture width of 1920, is drawn at 24 points.
    const double pointSize = font.pointSizeF() * r.width() / captureWidth;
    // pointSizeF() is -1 for a font sized in pixels, so such a font draws no watermark.
    if (pointSize <= 0)
        return;

    Qt::Alignment alignment;
    switch (position) {
    case 0:
        alignment = Qt::AlignCenter;
        break;
    case 1:
        alignment = Qt::AlignBottom | Qt::AlignLeft;
        break;
    case 2:
        alignment = Qt::AlignBottom | Qt::AlignRight;
        break;
    case 3:
        alignment = Qt::AlignTop | Qt::AlignLeft;
        break;
    case 4:
        alignment = Qt::AlignTop | Qt::AlignRight;
        break;
    // An unknown position draws no text.
    default:
        return;
    }
    painter->setPen(color);
    font.setPointSizeF(pointSize);
    painter->setFont(font);
    painter->drawText(r, int(alignment), text);
}
