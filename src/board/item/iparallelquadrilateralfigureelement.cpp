/*
 * Draws a closed four-cornered outline from the size of m_rect, cut to whole units; with a width
 * of 90 the top edge runs from x 0 to 60 and the bottom edge from 30 to 90.
 */
#include "board/item/iparallelquadrilateralfigureelement.h"

#include <QPainter>

IParallelQuadrilateralFigureElement::IParallelQuadrilateralFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureParallelogram, parent)
{}

void IParallelQuadrilateralFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *,
                                                QWidget *)
{
    if (m_rect.isNull())
        return;
    const int a = int(m_rect.width());
    const int b = int(m_rect.height());
    QPainterPath outline(QPointF(0, 0));
    outline.lineTo((2 * a) / 3, 0);
    outline.lineTo(a, b);
    outline.lineTo(a / 3, b);
    outline.closeSubpath();
    applyPainterStyle(painter);
    painter->drawPath(outline);
}
