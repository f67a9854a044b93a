/*
 * Draws a straight line kept as a path of at most two elements, with marker child items at its
 * ends. setLine and setEndPoint replace the path, while setStartMarker and setEndMarker record a
 * kind and drop the old item. paint then builds or moves the marker items through updateMarkers.
 * boundingRect joins the line with the marker items that exist, so the setters call
 * prepareGeometryChange before they change either.
 */
#include "board/item/ilinefigureelement.h"

#include <QGraphicsPathItem>
#include <QPainter>

namespace {
// Directions the end snaps to, tried in this order.
const int kSnapDirections[] = {0, 45, 90, 135, 180, 225, 270, 315};
// Radius of a dot marker, whatever the pen width.
const double kDotRadius = 2.0;

// The first test accepts the direction and one degree above it, the second the direction and one
// below, both across the 0/360 seam. For angle 359 and direction 0 the first gives 2, but the
// second gives (359 - 359 + 360) % 360 = 0, a match.
bool withinOneDegree(int angle, int direction)
{
    return ((direction + 1) % 360 - angle + 360) % 360 <= 1 ||
           (angle - (direction - 1 + 360) % 360 + 360) % 360 <= 1;
}
} // namespace

ILineFigureElement::ILineFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureSolidLine, parent)
{}

ILineFigureElement::~ILineFigureElement()
{
    // Deleting a child item takes it out of its parent's child list, so the base destructor does
    // not meet it again.
    delete m_startMarkerItem;
    delete m_endMarkerItem;
}

void ILineFigureElement::setLine(const QPointF &start, const QPointF &end)
{
    prepareGeometryChange();
    m_path = QPainterPath(start);
    m_path.lineTo(end);
}

void ILineFigureElement::setEndPoint(const QPointF &point)
{
    prepareGeometryChange();
    // A path without elements; a zero-length line keeps its one element.
    if (m_path.elementCount() == 0) {
        // The first point becomes the start; later calls keep it and move only the end.
        m_path = QPainterPath(point);
        m_path.lineTo(point);
        return;
    }
    const QPointF start = m_path.elementAt(0);
    QLineF line(start, point);
    const int angle = int(line.angle());
    for (int direction : kSnapDirections) {
        if (withinOneDegree(angle, direction)) {
            // setAngle turns the end about the start and keeps the length, so the stored end can
            // differ from the point passed in.
            line.setAngle(direction);
            break;
        }
    }
    m_path = QPainterPath(start);
    m_path.lineTo(line.p2());
}

QPointF ILineFigureElement::startPoint() const
{
    return m_path.elementCount() > 0 ? QPointF(m_path.elementAt(0)) : QPointF();
}

QPointF ILineFigureElement::endPoint() const
{
    // A zero-length line has one element, so its end is its start; an empty path gives (0, 0).
    if (m_path.elementCount() == 2)
        return m_path.elementAt(1);
    return startPoint();
}

void ILineFigureElement::setStartMarker(int kind)
{
    if (kind == m_startMarker)
        return;
    prepareGeometryChange();
    m_startMarker = kind;
    delete m_startMarkerItem;
    m_startMarkerItem = nullptr;
}

void ILineFigureElement::setEndMarker(int kind)
{
    if (kind == m_endMarker)
        return;
    prepareGeometryChange();
    m_endMarker = kind;
    delete m_endMarkerItem;
    m_endMarkerItem = nullptr;
}

void ILineFigureElement::updateMarkers()
{
    updateMarker(true);
    updateMarker(false);
}

void ILineFigureElement::updateMarker(bool atStart)
{
    const int kind = atStart ? m_startMarker : m_endMarker;
    if (kind == MarkerNone || m_path.elementCount() <= 1)
        return;
    const int w = int(penWidth());
    QPainterPath marker;
    if (kind == MarkerDot) {
        marker.addEllipse(QPointF(0, 0), kDotRadius, kDotRadius);
    } else {
        // Arrow heads point away from the line, their base on the end point.
        const double reach = atStart ? -(2 * w + 6) : 2 * w + 6;
        // For a pen width of 2 the base runs from y -5 to 5 and the tip lies 10 out, at x -10 for
        // the start marker.
        marker.moveTo(0, -w - 3);
        marker.lineTo(reach, 0);
        marker.lineTo(0, w + 3);
        marker.closeSubpath();
    }
    QGraphicsPathItem *&item = atStart ? m_startMarkerItem : m_endMarkerItem;
    if (!item) {
        // The line's extent grows by the new marker.
        prepareGeometryChange();
        item = new QGraphicsPathItem(marker, this);
    } else {
        item->setPath(marker);
    }
    item->setPos(atStart ? m_path.elementAt(0) : m_path.elementAt(m_path.elementCount() - 1));
    // angleAtPercent counts counter-clockwise, but rotate turns clockwise with y running down,
    // hence the minus.
    item->setTransform(QTransform().rotate(-m_path.angleAtPercent(atStart ? 0 : 1)));
    item->setPen(QPen(penColor()));
    item->setBrush(QBrush(penColor()));
}

void ILineFigureElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<ILineFigureElement *>(target);
    if (!to)
        return;
    IFigureElement::copyTo(target);
    to->prepareGeometryChange();
    to->m_path = m_path;
    // Only the kinds are copied; the target builds marker items of its own when it paints.
    to->setStartMarker(m_startMarker);
    to->setEndMarker(m_endMarker);
}

QRectF ILineFigureElement::boundingRect() const
{
    QPainterPath all = m_path;
    if (m_startMarkerItem && m_startMarker != MarkerNone)
        all.addPath(m_startMarkerItem->mapToParent(m_startMarkerItem->path()));
    if (m_endMarkerItem && m_endMarker != MarkerNone)
        all.addPath(m_endMarkerItem->mapToParent(m_endMarkerItem->path()));
    return adjustForPen(all.boundingRect());
}

void ILineFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    painter->drawPath(m_path);
    updateMarkers();
}
