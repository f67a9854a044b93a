/*
 * Draws a star from five points on an ellipse inside the box, stretched until they reach its
 * edges. The inner corners are the crossings of the lines that join every second point, and the
 * path alternates between outer and inner points.
 */
#include "board/item/istarfigureelement.h"

#include <cfloat>
#include <cmath>

#include <QPainter>

IStarFigureElement::IStarFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureStar, parent)
{}

void IStarFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double w = int(m_rect.width());
    const double h = int(m_rect.height());
    // A box without width or height has no star to stretch into it.
    if (w == 0 || h == 0)
        return;
    const double pi = std::atan(1.0) * 4;
    QPointF outer[5];
    double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top, as y runs down, and goes clockwise in steps of 72 degrees.
        const double t = -pi / 2 + i * 2 * pi / 5;
        outer[i] = QPointF(w / 2 * std::cos(t) + w / 2, h / 2 * std::sin(t) + h / 2);
        minX = qMin(minX, outer[i].x());
        maxX = qMax(maxX, outer[i].x());
        minY = qMin(minY, outer[i].y());
        maxY = qMax(maxY, outer[i].y());
    }
    // In a 100 by 100 box the raw points span about 2.4 to 97.6 across and 0 to 90.5 down; this
    // stretches both spans to 0 to 100.
    for (QPointF &p : outer)
        p = QPointF(w / (maxX - minX) * (p.x() - minX), h / (maxY - minY) * (p.y() - minY));

    auto cross = [&outer](int a, int b, int c, int d) {
        QPointF at;
        QLineF(outer[a], outer[b]).intersects(QLineF(outer[c], outer[d]), &at);
        return at;
    };
    // inner[i] lies between outer[i] and the next outer point, inner[4] between outer[4] and
    // outer[0]; the loop below relies on this order.
    const QPointF inner[5] = {cross(0, 2, 1, 4), cross(0, 2, 1, 3), cross(1, 3, 2, 4), cross(0, 3, 2, 4),
                              cross(0, 3, 1, 4)};
    QPainterPath star(outer[0]);
    for (int i = 0; i < 5; ++i) {
        star.lineTo(inner[i]);
        if (i < 4)
            star.lineTo(outer[i + 1]);
    }
    star.closeSubpath();
    applyPainterStyle(painter);
    painter->drawPath(star);
}
