#ifndef IRECTANGLEFIGUREELEMENT_H
#define IRECTANGLEFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A rectangle from the item position; width and height are negative while
// it is dragged to the left or upwards.
class IRectangleFigureElement : public IFigureElement
{
public:
    explicit IRectangleFigureElement(QGraphicsItem *parent = nullptr);

    void setRect(const QRectF &rect) override;
    QRectF rect() const override;

    IElement *clone() const override { return cloneAs<IRectangleFigureElement>(); }
    void copyTo(IElement *target) const override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    double m_width = 0;
    double m_height = 0;
};

#endif // IRECTANGLEFIGUREELEMENT_H
