/*
 * Declares the pyramid figure, which adds no fields of its own and only overrides how the figure
 * is cloned, bounded and painted, on state it inherits.
 */
#ifndef ITRIANGULARPYRAMIDFIGUREELEMENT_H
#define ITRIANGULARPYRAMIDFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A triangular pyramid whose hidden edges are dashed.
class ITriangularPyramidFigureElement : public IFigureElement
{
public:
    explicit ITriangularPyramidFigureElement(QGraphicsItem *parent = nullptr);

    IElement *clone() const override { return cloneAs<ITriangularPyramidFigureElement>(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

#endif // ITRIANGULARPYRAMIDFIGUREELEMENT_H
