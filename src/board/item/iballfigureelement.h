#ifndef IBALLFIGUREELEMENT_H
#define IBALLFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A red ball with its equator, the back half dashed, as wide as the larger
// side of its box.
class IBallFigureElement : public IFigureElement
{
public:
    explicit IBallFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<IBallFigureElement>(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // IBALLFIGUREELEMENT_H
