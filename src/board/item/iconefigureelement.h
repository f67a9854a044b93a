#ifndef ICONEFIGUREELEMENT_H
#define ICONEFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A cone standing on its base, the back half of the base dashed.
class IConeFigureElement : public IFigureElement
{
public:
    explicit IConeFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<IConeFigureElement>(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // ICONEFIGUREELEMENT_H
