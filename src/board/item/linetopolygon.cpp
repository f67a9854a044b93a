/*
 * Traces one closed path along one side of the segment, round the far end, back along the other
 * side and round the near end, then flattens it.
 */
#include "board/item/linetopolygon.h"

#include <QPainterPath>
#include <QtMath>

QPolygonF lineToPolygon(const QLineF &line, const double &width)
{
    const double a = line.angle();
    const double r = width * 0.5;
    const double theta = qDegreesToRadians(90 - a);
    // Half-width vector at right angles to the segment.
    const QPointF n(r * std::cos(theta), r * std::sin(theta));
    const QPointF p1 = line.p1();
    const QPointF p2 = line.p2();
    const QSizeF diameter(width, width);

    QPainterPath path;
    path.moveTo(p1 - n);
    path.lineTo(p2 - n);
    // From (0, 0) to (10, 0) with width 4, n is (0, 2): the path has run along y = -2, and this
    // arc turns clockwise from 90 degrees to reach y = 2.
    path.arcTo(QRectF(p2 - QPointF(r, r), diameter), a + 90, -180);
    path.lineTo(p1 + n);
    path.arcTo(QRectF(p1 - QPointF(r, r), diameter), (90 - a) * -1, -180);
    path.closeSubpath();
    return path.toFillPolygon(QTransform());
}
