/*
 * Draws a closed triangle from the size of m_rect alone, cut to whole units; the apex x comes from
 * an integer division, so a width of 101 puts it at 50.
 */
#include "board/item/iisoscelestrianglefigureelement.h"

#include <QPainter>

IIsoscelesTriangleFigureElement::IIsoscelesTriangleFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureIsoscelesTriangle, parent)
{}

void IIsoscelesTriangleFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_rect.isNull())
        return;
    const int a = int(m_rect.width());
    const int b = int(m_rect.height());
    QPainterPath outline(QPointF(a / 2, 0));
    outline.lineTo(a, b);
    outline.lineTo(0, b);
    outline.closeSubpath();
    applyPainterStyle(painter);
    painter->drawPath(outline);
}
