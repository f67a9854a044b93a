#ifndef AUTOEDGEDATA_H
#define AUTOEDGEDATA_H

#include <QPolygonF>

// One document border: the detector's angle in degrees (-1.0 when drawn by
// hand) and four corners in preview coordinates.
struct AutoEdgeData
{
    double angle = 0.0;
    QPolygonF corners;
};

#endif // AUTOEDGEDATA_H
