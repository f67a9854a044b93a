/*
 * Gives the board a figure element that draws itself and is copied through cloneAs with its own
 * type, leaving its other behaviour to the base.
 */
#ifndef IDIHEDRALFIGUREELEMENT_H
#define IDIHEDRALFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// Two planes meeting at one edge.
class IDihedralFigureElement : public IFigureElement
{
public:
    explicit IDihedralFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<IDihedralFigureElement>(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // IDIHEDRALFIGUREELEMENT_H
