/*
 * Reads a view's zoom from its transform matrix, giving 1.0 for a null view.
 */
#include "board/viewscalefactor.h"

#include <QGraphicsView>
#include <QtMath>

double viewScaleFactor(const QGraphicsView *view)
{
    if (!view)
        return 1.0;
    const QTransform t = view->transform();
    switch (t.type()) {
    case QTransform::TxScale:
        return qAbs(t.m11());
    // A quarter turn at zoom 2 has m11 = 0 and |m12| = 2.
    case QTransform::TxRotate:
        return qAbs(t.m12());
    default:
        return 1.0;
    }
}
