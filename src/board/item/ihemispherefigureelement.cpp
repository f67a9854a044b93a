#include "board/item/ihemispherefigureelement.h"

#include <QPainter>

namespace {
const int kHalfTurn = 180 * 16;
}

IHemisphereFigureElement::IHemisphereFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureHemisphere, parent)
{
}

void IHemisphereFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    if (m_rect.isNull())
        return;
    const QRect b = box().toRect();
    painter->drawArc(b, 0, kHalfTurn);

    painter->save();
    const QRect base(b.x(), b.y() + (3 * b.height()) / 8, b.width(), b.height() / 4);
    QPen pen = dashed(painter);
    painter->setPen(pen);
    painter->drawArc(base, 0, kHalfTurn);
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    painter->drawArc(base, 0, -kHalfTurn);
    painter->restore();
}
