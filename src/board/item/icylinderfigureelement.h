#ifndef ICYLINDERFIGUREELEMENT_H
#define ICYLINDERFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// An upright cylinder, the back half of its bottom dashed.
class ICylinderFigureElement : public IFigureElement
{
public:
    explicit ICylinderFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<ICylinderFigureElement>(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // ICYLINDERFIGUREELEMENT_H
