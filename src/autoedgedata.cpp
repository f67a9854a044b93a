/*
 * Orders document borders by the upright boxes around their corners: first by top edge, then row
 * by row by left edge.
 */
#include "autoedgedata.h"

#include <algorithm>

QList<AutoEdgeData> inReadingOrder(QList<AutoEdgeData> edges)
{
    const auto box = [](const AutoEdgeData &edge) { return edge.corners.boundingRect(); };
    std::stable_sort(edges.begin(), edges.end(), [&box](const AutoEdgeData &a, const AutoEdgeData &b) {
        return box(a).top() < box(b).top();
    });
    for (int rowStart = 0; rowStart < edges.size();) {
        const double rowBottom = box(edges.at(rowStart)).bottom();
        int rowEnd = rowStart + 1;
        // The row's limit stays that of its first box: with a bottom of 100, a centre at 90 joins,
        // one at 100 starts a new row.
        while (rowEnd < edges.size() && box(edges.at(rowEnd)).center().y() < rowBottom)
            ++rowEnd;
        std::stable_sort(
            edges.begin() + rowStart, edges.begin() + rowEnd,
            [&box](const AutoEdgeData &a, const AutoEdgeData &b) { return box(a).left() < box(b).left(); });
        rowStart = rowEnd;
    }
    return edges;
}
