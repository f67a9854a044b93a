#ifndef ICUBEFIGUREELEMENT_H
#define ICUBEFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A cube in oblique view, its hidden edges dashed.
class ICubeFigureElement : public IFigureElement
{
public:
    explicit ICubeFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<ICubeFigureElement>(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // ICUBEFIGUREELEMENT_H
