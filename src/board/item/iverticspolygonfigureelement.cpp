/*
 * Builds a regular polygon from a drag. The constructor fixes one unit vector per vertex;
 * setEndPoint scales them by the radius about the centre and rebuilds the outline that
 * boundingRect, shape and paint use. setStartPoint has to come first, as it stores the point
 * without touching the outline.
 */
#include "board/item/iverticspolygonfigureelement.h"

#include <cmath>

#include <QPainter>

namespace {
int figureTypeFor(int vertexCount)
{
    switch (vertexCount) {
    case 3:
        return KV_IBOARD_ENUM::FigureEquilateralTriangle;
    case 5:
        return KV_IBOARD_ENUM::FigurePentagon;
    case 6:
        return KV_IBOARD_ENUM::FigureHexagon;
    case 8:
        return KV_IBOARD_ENUM::FigureOctagon;
    default:
        return 0;
    }
}
} // namespace

IVerticsPolygonFigureElement::IVerticsPolygonFigureElement(int vertexCount, QGraphicsItem *parent)
    : IFigureElement(figureTypeFor(vertexCount), parent), m_vertexCount(vertexCount)
{
    // Turned so that odd counts and the octagon have a vertex at the top and
    // the hexagon a flat top edge.
    const double pi = std::atan(1.0) * 4;
    // With 3 vertices the first angle is 90 degrees, the vector (0, 1), and setEndPoint subtracts
    // it, so the vertex lies above the centre as y grows downwards. Odd is tested first, or 3
    // would take the hexagon's offset.
    double offset = pi / 4;
    if (vertexCount % 2 != 0)
        offset = pi / 2;
    else if (vertexCount % 3 == 0)
        offset = pi / 3;
    for (int i = 0; i < vertexCount; ++i) {
        const double t = i * 2 * pi / vertexCount + offset;
        m_unitVectors.append(QPointF(std::cos(t), std::sin(t)));
    }
}

void IVerticsPolygonFigureElement::setStartPoint(const QPointF &point)
{
    m_sceneStartPoint = point;
    m_startPoint = mapFromItem(this, point);
}

void IVerticsPolygonFigureElement::setEndPoint(const QPointF &point)
{
    prepareGeometryChange();
    m_sceneEndPoint = point;
    const double dx = point.x() - m_startPoint.x();
    const double dy = point.y() - m_startPoint.y();
    const double sx = dx >= 0 ? 1 : -1;
    const double sy = dy >= 0 ? 1 : -1;
    // The shorter side of the drag sets the square. From (10, 10) to (50, -20), dx is 40 and dy
    // -30, so side is 30, the radius 15 and the centre (25, -5).
    const double side = qMin(qAbs(dx), qAbs(dy));
    m_radius = side / 2;
    m_centre = QPointF(m_startPoint.x() + sx * side / 2, m_startPoint.y() + sy * side / 2);
    m_outline = QPainterPath();
    for (const QPointF &unit : m_unitVectors) {
        const QPointF vertex = m_centre - m_radius * unit;
        if (m_outline.elementCount() == 0)
            m_outline.moveTo(vertex);
        else
            m_outline.lineTo(vertex);
    }
    if (!m_unitVectors.isEmpty())
        m_outline.lineTo(m_centre - m_radius * m_unitVectors.first());
}

// Points added here last until the next setEndPoint, which starts a new outline.
void IVerticsPolygonFigureElement::addPoint(const QPointF &point)
{
    prepareGeometryChange();
    if (m_outline.elementCount() == 0)
        m_outline.moveTo(point);
    else
        m_outline.lineTo(point);
}

IElement *IVerticsPolygonFigureElement::clone() const
{
    auto *copy = new IVerticsPolygonFigureElement(m_vertexCount, nullptr);
    copyTo(copy);
    return copy;
}

void IVerticsPolygonFigureElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<IVerticsPolygonFigureElement *>(target);
    if (!to)
        return;
    IFigureElement::copyTo(target);
    // The start goes first because the end point is measured from it. The target builds the
    // outline from its own unit vectors.
    to->setStartPoint(m_sceneStartPoint);
    to->setEndPoint(m_sceneEndPoint);
}

QRectF IVerticsPolygonFigureElement::boundingRect() const
{
    return adjustForPen(m_outline.boundingRect()).adjusted(-1, -1, 1, 1);
}

void IVerticsPolygonFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    // Filled once here and then stroked without a brush, since drawPath would fill again and
    // deepen a translucent colour.
    painter->fillPath(m_outline, painter->brush());
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(m_outline);
}
