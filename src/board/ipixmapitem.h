#ifndef IPIXMAPITEM_H
#define IPIXMAPITEM_H

#include <QGraphicsPixmapItem>

#include "board/iabstractvideoelement.h"

// Draws the live camera frame fitted into a box (keeping its aspect ratio)
// with the configured watermark over it, as captures will carry it.
class IPixmapItem : public QGraphicsPixmapItem, public IAbstractVideoElement
{
public:
    IPixmapItem(QSize viewSize, QGraphicsItem *parent = nullptr);

    void setImage(QImage image) override;
    void clear() override;
    void setSize(QSize size) override;

    QImage image() const { return m_image; }
    QSize size() const { return m_size; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void paintWatermark(QPainter *painter, const QRectF &r) const;

    QImage m_image;
    QSize m_size;
};

#endif // IPIXMAPITEM_H
