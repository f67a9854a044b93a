/*
 * Paints a dome as the upper half of an ellipse, over a flat base ellipse drawn by the base class
 * helper.
 */
#include "board/item/ihemispherefigureelement.h"

#include <QPainter>

namespace {
const int kHalfTurn = 180 * 16;
}

IHemisphereFigureElement::IHemisphereFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureHemisphere, parent)
{}

void IHemisphereFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    if (m_rect.isNull())
        return;
    // For an 80 by 80 box the base starts at y 30 and is 20 high, so its centre, 40, meets the
    // ends of the dome's arc.
    const QRect b = box().toRect();
    painter->drawArc(b, 0, kHalfTurn);

    // From three o'clock over the top: the hidden back.
    drawBaseEllipse(painter, QRect(b.x(), b.y() + (3 * b.height()) / 8, b.width(), b.height() / 4), 0,
                    kHalfTurn);
}
