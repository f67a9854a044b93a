#ifndef ISTARFIGUREELEMENT_H
#define ISTARFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A five-pointed star stretched to touch every side of its box.
class IStarFigureElement : public IFigureElement
{
public:
    explicit IStarFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<IStarFigureElement>(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // ISTARFIGUREELEMENT_H
