#ifndef IMAGEITEM_H
#define IMAGEITEM_H

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QSize>

// The picture of the comparison view, fitted into the view's size; without
// a picture it invites the user to import one.
class ImageItem : public QGraphicsPixmapItem
{
public:
    explicit ImageItem(const QSize &viewSize, QGraphicsItem *parent = nullptr);

    void setImage(const QImage &image);
    // An empty or unreadable path gives no picture.
    void setImage(const QString &path);
    QImage image() const { return m_image; }
    void setViewSize(const QSize &size);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QImage m_image;
    QSize m_viewSize;
};

#endif // IMAGEITEM_H
