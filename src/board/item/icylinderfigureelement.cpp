/*
 * Draws the two sides first, then the full top ellipse as two arcs, and leaves the bottom one to
 * drawBaseEllipse().
 */
#include "board/item/icylinderfigureelement.h"

#include <QPainter>

namespace {
// Qt counts arcs in sixteenths of a degree, with positive spans running counter-clockwise.
const int kHalfTurn = 180 * 16;
// From nine o'clock over the top (the hidden back) or over the bottom.
const int kOverTheTop = -kHalfTurn;
const int kOverTheBottom = kHalfTurn;
} // namespace

ICylinderFigureElement::ICylinderFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureCylinder, parent)
{}

void ICylinderFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    if (m_rect.isNull())
        return;
    const QRectF b = box();
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    // For height 70, t is 10: the top ellipse fills 0 to 20, the sides run from 10 to 60, and the
    // bottom ellipse fills 50 to 70.
    const double t = h / 7;
    QPainterPath sides(QPointF(x, y + t));
    sides.lineTo(x, y + 6 * h / 7);
    sides.moveTo(x + w, y + t);
    sides.lineTo(x + w, y + 6 * h / 7);
    painter->drawPath(sides);

    const QRectF top(x, y, w, 2 * t);
    painter->drawArc(top, kHalfTurn, kOverTheTop);
    painter->drawArc(top, kHalfTurn, kOverTheBottom);

    const QRectF bottom(x, y + 6 * h / 7 - t, w, 2 * t);
    drawBaseEllipse(painter, bottom, kHalfTurn, kOverTheTop);
}
