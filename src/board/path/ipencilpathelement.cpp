/*
 * Turns the points of a free-hand stroke into the path the base class works with: a polyline, or
 * an ellipse when exactly two points are set at once. paint goes by the dot flag, using either a
 * fill without an outline or a round pen without a fill, and then leaves the drawing to
 * IPathElement.
 */
#include "board/path/ipencilpathelement.h"

#include <QPainter>

IPencilPathElement::IPencilPathElement(QGraphicsItem *parent) : IPathElement(parent)
{
    initElement(KindPencil);
}

IPencilPathElement::IPencilPathElement(const QVector<QPointF> &points, QGraphicsItem *parent)
    : IPathElement(parent)
{
    initElement(KindPencil);
    setStrokePoints(points);
}

void IPencilPathElement::setPolyline()
{
    QPainterPath p;
    p.addPolygon(QPolygonF(m_strokePoints));
    setPath(p);
}

// Rebuilds the whole path from all points on each call, so the cost grows with the stroke's
// length.
void IPencilPathElement::addStrokePoint(const QPointF &point)
{
    m_strokePoints.append(point);
    setPolyline();
}

void IPencilPathElement::setStrokePoints(const QVector<QPointF> &points)
{
    m_strokePoints = points;
    // A press and a release: a dot of the pen width around the first point.
    if (points.size() == 2) {
        m_dot = true;
        const int w = width();
        QPainterPath p;
        p.addEllipse(QRectF(points.first().x() - w / 2, points.first().y() - w / 2, w, w));
        setPath(p);
        return;
    }
    setPolyline();
}

void IPencilPathElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QColor c = paintColor();
    if (m_dot) {
        // Stored on the element as well as on the painter, so pen() and brush() tell how the dot
        // was last painted.
        setPen(QPen(Qt::NoPen));
        setBrush(QBrush(c));
        painter->setPen(Qt::NoPen);
        painter->setBrush(c);
    } else {
        const QPen pen(QBrush(c), width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        setPen(pen);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
    }
    IPathElement::paint(painter, option, widget);
}

// Leaves a target that is null or no pencil stroke untouched. The stroke points do not travel with
// it; clone hands them over itself.
void IPencilPathElement::copyTo(IElement *target) const
{
    if (auto *to = dynamic_cast<IPencilPathElement *>(target))
        copyPathFields(to);
}

IElement *IPencilPathElement::clone() const
{
    auto *copy = new IPencilPathElement(m_strokePoints, nullptr);
    copyTo(copy);
    // The path follows the copied width (a dot is as wide as the pen).
    copy->setStrokePoints(m_strokePoints);
    return copy;
}
