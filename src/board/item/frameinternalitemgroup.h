#ifndef FRAMEINTERNALITEMGROUP_H
#define FRAMEINTERNALITEMGROUP_H

#include <QGraphicsItem>

// The invisible item that carries the selected elements while a selection
// frame holds them. One per scene, owned by the scene. Items keep their
// scene transform when they join and leave it.
class FrameInternalItemGroup : public QGraphicsItem
{
public:
    // Type ids of the frame items lie above 0x7fffffff.
    static constexpr int Type = static_cast<int>(0x80010003u);

    explicit FrameInternalItemGroup(QGraphicsItem *parent = nullptr);

    // Elements only; anything else is refused with a warning.
    void addToGroup(QGraphicsItem *item);
    void removeFromGroup(QGraphicsItem *item);

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
    int type() const override { return Type; }

private:
    QRectF m_rect;
};

#endif // FRAMEINTERNALITEMGROUP_H
