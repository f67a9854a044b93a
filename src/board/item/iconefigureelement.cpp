#include "board/item/iconefigureelement.h"

#include <QPainter>

namespace {
const int kHalfTurn = 180 * 16;
// From nine o'clock over the top: the hidden back.
const int kOverTheTop = -kHalfTurn;
} // namespace

IConeFigureElement::IConeFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureCone, parent)
{}

void IConeFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    if (m_rect.isNull())
        return;
    // The base ellipse touches the bottom of the box.
    const QRectF b = box();
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    QPainterPath sides(QPointF(x + w / 2, y));
    sides.lineTo(x, y + 6 * h / 7);
    sides.moveTo(x + w / 2, y);
    sides.lineTo(x + w, y + 6 * h / 7);
    painter->drawPath(sides);

    const QRectF base(x, y + 6 * h / 7 - h / 7, w, 2 * h / 7);
    drawBaseEllipse(painter, base, kHalfTurn, kOverTheTop);
}
