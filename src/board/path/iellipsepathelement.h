#ifndef IELLIPSEPATHELEMENT_H
#define IELLIPSEPATHELEMENT_H

#include "board/path/icirclepathelement.h"

// An ellipse in the rectangle from a start to an end point.
class IEllipsePathElement : public ICirclePathElement
{
public:
    explicit IEllipsePathElement(QGraphicsItem *parent = nullptr);
    IEllipsePathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent = nullptr);

    void setCorners(const QPointF &start, const QPointF &end) override;

    IElement *clone() const override;
    void copyTo(IElement *target) const override;
};

#endif // IELLIPSEPATHELEMENT_H
