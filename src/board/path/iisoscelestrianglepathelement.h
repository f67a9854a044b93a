#ifndef IISOSCELESTRIANGLEPATHELEMENT_H
#define IISOSCELESTRIANGLEPATHELEMENT_H

#include "board/path/icirclepathelement.h"

// An isosceles triangle in the rectangle from a start to an end point, its
// apex in the middle of the start edge (at the bottom for a drag upwards).
class IIsoscelesTrianglePathElement : public ICirclePathElement
{
public:
    explicit IIsoscelesTrianglePathElement(QGraphicsItem *parent = nullptr);
    IIsoscelesTrianglePathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent = nullptr);

    void setCorners(const QPointF &start, const QPointF &end) override;

    IElement *clone() const override;
    void copyTo(IElement *target) const override;
};

#endif // IISOSCELESTRIANGLEPATHELEMENT_H
