/*
 * Declares the rectangle as a variant of the circle element with its own setCorners, clone and
 * copyTo.
 */
#ifndef IRECTANGLEPATHELEMENT_H
#define IRECTANGLEPATHELEMENT_H

#include "board/path/icirclepathelement.h"

// A rectangle from a start to an end point.
class IRectanglePathElement : public ICirclePathElement
{
public:
    explicit IRectanglePathElement(QGraphicsItem *parent = nullptr);
    IRectanglePathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent = nullptr);

    // Replaces corners, region and path together, so the three stay in step.
    void setCorners(const QPointF &start, const QPointF &end) override;

    IElement *clone() const override;
    void copyTo(IElement *target) const override;
};

#endif // IRECTANGLEPATHELEMENT_H
