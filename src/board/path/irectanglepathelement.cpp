/*
 * Builds a rectangular path between two corner points and sets the region it covers, grown by
 * grownRect, along with it. setCorners does both, so the constructor with points and clone go
 * through it.
 */
#include "board/path/irectanglepathelement.h"

IRectanglePathElement::IRectanglePathElement(QGraphicsItem *parent)
    : ICirclePathElement(KindRectangle, parent)
{}

IRectanglePathElement::IRectanglePathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent)
    : ICirclePathElement(KindRectangle, parent)
{
    m_start = start;
    setCorners(start, end);
}

void IRectanglePathElement::setCorners(const QPointF &start, const QPointF &end)
{
    const QRectF r(start, end);
    m_start = start;
    m_end = end;
    setRegion(QRegion(grownRect(r)));
    QPainterPath p;
    p.addRect(r);
    setPath(p);
}

void IRectanglePathElement::copyTo(IElement *target) const
{
    if (auto *to = sameClass(this, target))
        copyPathFields(to);
}

IElement *IRectanglePathElement::clone() const
{
    auto *copy = new IRectanglePathElement(m_start, m_end, nullptr);
    copyTo(copy);
    // Set again after the copy, so path and region come from the corners whatever copyPathFields
    // wrote.
    copy->setCorners(m_start, m_end);
    return copy;
}
