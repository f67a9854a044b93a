/*
 * Draws a filled circle with an ellipse across its middle, both sized from the larger side of
 * m_rect.
 */
#include "board/item/iballfigureelement.h"

#include <QPainter>

namespace {
// QPainter counts arc angles in sixteenths of a degree.
const int kHalfTurn = 180 * 16;
}

IBallFigureElement::IBallFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureBall, parent)
{}

QRectF IBallFigureElement::boundingRect() const
{
    // Width and height may be negative: -40 x 30 gives a square of side 40 from (-40, 0).
    const double side = qMax(qAbs(m_rect.width()), qAbs(m_rect.height()));
    return adjustForPen(QRectF(qMin(m_rect.width(), 0.0), qMin(m_rect.height(), 0.0), side, side));
}

void IBallFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    if (m_rect.isNull())
        return;
    const double x0 = qMin(m_rect.width(), 0.0);
    const double y0 = qMin(m_rect.height(), 0.0);
    const double d = qMax(qAbs(m_rect.width()), qAbs(m_rect.height()));
    painter->setBrush(QBrush(Qt::red));
    painter->drawEllipse(QRectF(x0, y0, d, d));

    // Centred on the ball: for d = 80 the ellipse starts at 30, is 20 high and has its middle at
    // 40.
    drawBaseEllipse(painter, QRectF(x0, y0 + 3 * d / 8, d, d / 4), 0, kHalfTurn);
}
