#ifndef IENDARROWPATHELEMENT_H
#define IENDARROWPATHELEMENT_H

#include "board/path/ilinepathelement.h"

// A line with an open arrow head at its end; the head grows with the width.
class IEndArrowPathElement : public ILinePathElement
{
public:
    explicit IEndArrowPathElement(QGraphicsItem *parent = nullptr);
    IEndArrowPathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent = nullptr);

    void setEndPoint(const QPointF &point) override;

    IElement *clone() const override;
    void copyTo(IElement *target) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // IENDARROWPATHELEMENT_H
