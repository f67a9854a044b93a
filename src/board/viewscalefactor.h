#ifndef VIEWSCALEFACTOR_H
#define VIEWSCALEFACTOR_H

class QGraphicsView;

// The zoom of a view: |m11| of a pure scale, |m12| of a rotation (views turn
// in steps of 90 degrees), 1.0 for any other transform.
double viewScaleFactor(const QGraphicsView *view);

#endif // VIEWSCALEFACTOR_H
