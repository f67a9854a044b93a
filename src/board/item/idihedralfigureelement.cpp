/*
 * Draws two slanted planes that meet in a vertical edge, as one path on whole coordinates.
 */
#include "board/item/idihedralfigureelement.h"

#include <QPainter>

IDihedralFigureElement::IDihedralFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureDihedral, parent)
{}

void IDihedralFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    if (m_rect.isNull())
        return;
    // Two planes sharing the edge from (xm, y13) to (xm, yb).
    const QRect b = box().toRect();
    const int x0 = b.x(), y0 = b.y(), w = b.width(), h = b.height();
    // Integer division drops fractions: a height of 100 at the origin gives y13 = 33 and y23 = 66.
    const int y23 = (2 * h) / 3 + y0;
    const int y13 = h / 3 + y0;
    const int xm = w / 2 + x0;
    const int yb = h + y0;
    const int xr = w + x0;
    QPainterPath planes(QPointF(x0, y23));
    planes.lineTo(x0, y0);
    planes.lineTo(xm, y13);
    planes.lineTo(xm, yb);
    planes.lineTo(xr, y23);
    planes.lineTo(xr, y0);
    planes.lineTo(xm, y13);
    // The left plane still lacks its lower edge, which is added as a separate stroke.
    planes.moveTo(xm, yb);
    planes.lineTo(x0, y23);
    painter->drawPath(planes);
}
