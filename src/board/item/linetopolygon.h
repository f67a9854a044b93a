#ifndef LINETOPOLYGON_H
#define LINETOPOLYGON_H

#include <QLineF>
#include <QPolygonF>

// The outline of a stroke segment widened to width: both sides at width / 2
// from the line, joined at the ends by half circles; a zero-length segment
// gives a circle of diameter width. Returned as a fill polygon.
QPolygonF lineToPolygon(const QLineF &line, const double &width);

#endif // LINETOPOLYGON_H
