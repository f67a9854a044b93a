#ifndef AUTOEDGEDATA_H
#define AUTOEDGEDATA_H

#include <QList>
#include <QPolygonF>

// One document border: the detector's angle in degrees (-1.0 when drawn by
// hand) and four corners in preview coordinates.
struct AutoEdgeData
{
    double angle = 0.0;
    QPolygonF corners;
};

// Several documents of one picture in reading order: rows from top to
// bottom (a document whose middle lies above the bottom of a row's first
// document is in that row), each row from left to right.
QList<AutoEdgeData> inReadingOrder(QList<AutoEdgeData> edges);

#endif // AUTOEDGEDATA_H
