/*
 * Builds a triangle from the two corners of a drag, relying on the circle class for painting and
 * for the setters that lead to setCorners.
 */
#include "board/path/iisoscelestrianglepathelement.h"

IIsoscelesTrianglePathElement::IIsoscelesTrianglePathElement(QGraphicsItem *parent)
    : ICirclePathElement(KindTriangle, parent)
{}

IIsoscelesTrianglePathElement::IIsoscelesTrianglePathElement(const QPointF &start, const QPointF &end,
                                                             QGraphicsItem *parent)
    : ICirclePathElement(KindTriangle, parent)
{
    m_start = start;
    setCorners(start, end);
}

void IIsoscelesTrianglePathElement::setCorners(const QPointF &start, const QPointF &end)
{
    const QRectF r(start, end);
    m_start = start;
    m_end = end;
    // The region is the full rectangle, not the triangle, so the empty corners beside the apex
    // must be erased too before the element counts as gone.
    setRegion(QRegion(grownRect(r)));
    // Sizes are cut to whole numbers: from x 10 to 41 the width is 31, its half 15, and the apex
    // sits at 25.
    const int w = int(r.width());
    const int h = int(r.height());
    QPainterPath p;
    p.moveTo(r.x() + w / 2, r.y());
    p.lineTo(r.x() + w, r.y() + h);
    p.lineTo(r.x(), r.y() + h);
    p.closeSubpath();
    setPath(p);
}

void IIsoscelesTrianglePathElement::copyTo(IElement *target) const
{
    if (auto *to = sameClass(this, target))
        copyPathFields(to);
}

IElement *IIsoscelesTrianglePathElement::clone() const
{
    auto *copy = new IIsoscelesTrianglePathElement(m_start, m_end, nullptr);
    copyTo(copy);
    copy->setCorners(m_start, m_end);
    return copy;
}
