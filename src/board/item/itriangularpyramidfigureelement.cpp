/*
 * Draws a closed front triangle in the normal pen, then the hidden edges dashed over it. Painting
 * and boundingRect start from the same box(false), so a change to the box in one has to be made in
 * the other.
 */
#include "board/item/itriangularpyramidfigureelement.h"

#include <QPainter>

ITriangularPyramidFigureElement::ITriangularPyramidFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureTriangularPyramid, parent)
{}

QRectF ITriangularPyramidFigureElement::boundingRect() const
{
    return adjustForPen(box(false));
}

void ITriangularPyramidFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    if (m_rect.isNull())
        return;
    const QRectF b = box(false);
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    QPainterPath face(QPointF(x, y + h));
    face.lineTo(x + w / 2, y);
    face.lineTo(x + w, y + h);
    face.closeSubpath();
    painter->drawPath(face);

    // The hidden edges meet at (x + w/2, y + 2h/3).
    painter->save();
    painter->setPen(dashed(painter));
    // In a box 60 wide and 90 high at the origin the edges meet at (30, 60). The moveTo goes back
    // there for the right edge.
    QPainterPath hidden(QPointF(x, y + h));
    hidden.lineTo(x + w / 2, y + 2 * h / 3);
    hidden.lineTo(x + w / 2, y);
    hidden.moveTo(x + w / 2, y + 2 * h / 3);
    hidden.lineTo(x + w, y + h);
    painter->drawPath(hidden);
    painter->restore();
}
