/*
 * Draws the cube as one solid path for the visible edges, then three dashed lines that meet at the
 * hidden corner.
 */
#include "board/item/icubefigureelement.h"

#include <QPainter>

ICubeFigureElement::ICubeFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureCube, parent)
{}

void ICubeFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    if (m_rect.isNull())
        return;
    // Front face: the lower left two thirds; back face shifted by (w/3, -h/3).
    const QRectF b = box();
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    // In a box of 90 by 90 at the origin the front face spans (0, 30) to (60, 90), the back face
    // (30, 0) to (90, 60), and the hidden corner is (30, 60).
    QPainterPath solid(QPointF(x, y + h / 3));
    solid.lineTo(x, y + h);
    solid.lineTo(x + 2 * w / 3, y + h);
    solid.lineTo(x + w, y + 2 * h / 3);
    solid.lineTo(x + w, y);
    solid.lineTo(x + 2 * w / 3, y + h / 3);
    solid.lineTo(x, y + h / 3);
    solid.lineTo(x + w / 3, y);
    solid.lineTo(x + w, y);
    solid.moveTo(x + 2 * w / 3, y + h / 3);
    solid.lineTo(x + 2 * w / 3, y + h);
    painter->drawPath(solid);

    const QPointF hidden(x + w / 3, y + 2 * h / 3);
    const QLineF edges[] = {{QPointF(x + w / 3, y), hidden},
                            {hidden, QPointF(x + w, y + 2 * h / 3)},
                            {hidden, QPointF(x, y + h)}};
    for (const QLineF &edge : edges) {
        // Restoring the solid pen after each edge lets dashed() start from the same painter state
        // every time.
        painter->save();
        painter->setPen(dashed(painter));
        painter->drawLine(edge);
        painter->restore();
    }
}
