#ifndef IABSTRACTFRAME_H
#define IABSTRACTFRAME_H

#include <QList>
#include <QPointF>

class QGestureEvent;
class QGraphicsItem;
class QWidget;

// What every selection frame offers the board and its modes.
class IAbstractFrame
{
public:
    virtual ~IAbstractFrame() = default;

    // Fits the frame to its items.
    virtual void updateFrame() = 0;
    virtual void setFrameVisible(bool visible) = 0;
    // Attaches a non-empty list, selects it and shows or hides the frame.
    virtual void setItems(QList<QGraphicsItem *> items, bool selected) = 0;
    virtual void attachItems(QList<QGraphicsItem *> items) = 0;
    virtual QList<QGraphicsItem *> items() const = 0;
    // false takes every item out of the frame's group and forgets them.
    virtual void setItemsGrouped(bool grouped) = 0;
    // True for the frame's own grouping item (and, for a scene frame, its
    // own items).
    virtual bool isFrameGroup(QGraphicsItem *item) const = 0;
    virtual void inputMousePress(const QPointF &pos, Qt::KeyboardModifiers modifiers) = 0;
    virtual void inputMouseMove(const QPointF &pos, Qt::KeyboardModifiers modifiers) = 0;
    virtual void inputMouseRelease(const QPointF &pos, Qt::KeyboardModifiers modifiers) = 0;
    // The frame's widget, for mapping positions; null for a scene frame.
    virtual QWidget *widget() = 0;
    virtual void setSelected(bool selected) { Q_UNUSED(selected); }
    virtual void inputGesture(QGestureEvent *event) { Q_UNUSED(event); }
};

#endif // IABSTRACTFRAME_H
