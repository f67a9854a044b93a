#ifndef IABSTRACTFRAME_H
#define IABSTRACTFRAME_H

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTransform>

#include "board/item/iframehandles.h"
#include "iglobals.h"

class QGestureEvent;
class QGraphicsItem;
class QPainter;
class QWidget;

// What every selection frame offers the board and its modes: the widget
// frame over the view and the text frames that are scene items.
class IAbstractFrame
{
public:
    virtual ~IAbstractFrame() = default;

    // Fits the frame to its items.
    virtual void updateFrame() = 0;
    virtual void setFrameGeometry(const QPointF &pos, QSizeF size) = 0;
    virtual QSizeF frameSize() const = 0;
    virtual QPointF framePos() const = 0;
    virtual void setFramePos(const QPointF &pos) = 0;
    virtual void setFrameSize(double width, double height) = 0;
    virtual void paintFrame(QPainter *painter) = 0;
    virtual void paintHandles(QPainter *painter) { Q_UNUSED(painter); }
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
    // The handle under a point: 1 button, 2 rotate, 3 to 10 the resize
    // handles clockwise from top-left, 0 none.
    virtual int hitTest(const QPoint &pos) = 0;
    virtual void setHandleSize(const QSize &size) = 0;
    // The frame's resize handles, in the frame's own coordinates.
    virtual const IFrameHandles &handles() const = 0;
    QRectF topLeftHandleRect() const { return handles().rect(IFrameHandles::TopLeft); }
    QRectF topRightHandleRect() const { return handles().rect(IFrameHandles::TopRight); }
    QRectF bottomLeftHandleRect() const { return handles().rect(IFrameHandles::BottomLeft); }
    QRectF bottomRightHandleRect() const { return handles().rect(IFrameHandles::BottomRight); }
    QRectF leftHandleRect() const { return handles().rect(IFrameHandles::Left); }
    QRectF topHandleRect() const { return handles().rect(IFrameHandles::Top); }
    QRectF rightHandleRect() const { return handles().rect(IFrameHandles::Right); }
    QRectF bottomHandleRect() const { return handles().rect(IFrameHandles::Bottom); }
    virtual void setSelected(bool selected) { Q_UNUSED(selected); }
    virtual void inputGesture(QGestureEvent *event) { Q_UNUSED(event); }
    virtual double handleMarginX() const { return int(10 * g_scale); }
    virtual double handleMarginY() const { return int(5 * g_scale); }
    QSize handleSize() const { return handles().size(); }
    virtual bool isRotateLineVisible() const { return true; }
    virtual void setRotateLineVisible(bool visible, bool update)
    {
        Q_UNUSED(visible);
        Q_UNUSED(update);
    }
};

// Item types the frames treat as text: 0x1000A, 0x1000B and Qt's text items.
bool isTextItem(const QGraphicsItem *item);
// Null or none of the text types and the two special element types.
bool isNonTextItem(const QGraphicsItem *item);
// Raises a side below int(20 x g_scale) to that value.
QSizeF boundedSize(const QSizeF &size);
// The transform extended by a scale about a point of its own coordinates.
QTransform scaledAbout(QTransform transform, const QPointF &centre, double sx, double sy);

#endif // IABSTRACTFRAME_H
