/*
 * Builds an ellipse and its elliptical erase region from two corners, leaving painting and the end
 * point and rectangle setters to the circle class, which calls back into setCorners here.
 */
#include "board/path/iellipsepathelement.h"

IEllipsePathElement::IEllipsePathElement(QGraphicsItem *parent) : ICirclePathElement(KindEllipse, parent) {}

IEllipsePathElement::IEllipsePathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent)
    : ICirclePathElement(KindEllipse, parent)
{
    m_start = start;
    setCorners(start, end);
}

void IEllipsePathElement::setCorners(const QPointF &start, const QPointF &end)
{
    // Nothing is squared off: from (50,50) to (20,30) the rectangle is -30 by -20, and only
    // grownRect normalises it.
    const QRectF r(start, end);
    m_start = start;
    m_end = end;
    setRegion(QRegion(grownRect(r), QRegion::Ellipse));
    QPainterPath p;
    p.addEllipse(r);
    setPath(p);
}

void IEllipsePathElement::copyTo(IElement *target) const
{
    if (auto *to = sameClass(this, target))
        copyPathFields(to);
}

IElement *IEllipsePathElement::clone() const
{
    auto *copy = new IEllipsePathElement(m_start, m_end, nullptr);
    copyTo(copy);
    copy->setCorners(m_start, m_end);
    return copy;
}
