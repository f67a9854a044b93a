#ifndef IISOSCELESTRIANGLEFIGUREELEMENT_H
#define IISOSCELESTRIANGLEFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// An isosceles triangle with its apex at the top middle of its box.
class IIsoscelesTriangleFigureElement : public IFigureElement
{
public:
    explicit IIsoscelesTriangleFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<IIsoscelesTriangleFigureElement>(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // IISOSCELESTRIANGLEFIGUREELEMENT_H
