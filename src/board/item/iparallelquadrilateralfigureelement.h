#ifndef IPARALLELQUADRILATERALFIGUREELEMENT_H
#define IPARALLELQUADRILATERALFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A parallelogram whose top edge spans the left two thirds of its box and
// whose bottom edge the right two thirds.
class IParallelQuadrilateralFigureElement : public IFigureElement
{
public:
    explicit IParallelQuadrilateralFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<IParallelQuadrilateralFigureElement>(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // IPARALLELQUADRILATERALFIGUREELEMENT_H
