#ifndef IHEMISPHEREFIGUREELEMENT_H
#define IHEMISPHEREFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A dome on an elliptic base whose back half is dashed.
class IHemisphereFigureElement : public IFigureElement
{
public:
    explicit IHemisphereFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<IHemisphereFigureElement>(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // IHEMISPHEREFIGUREELEMENT_H
