#ifndef ICIRCLEFIGUREELEMENT_H
#define ICIRCLEFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A circle whose diameter is the larger side of the dragged rectangle; it
// stays on the side of the press point that the drag went to.
class ICircleFigureElement : public IFigureElement
{
public:
    explicit ICircleFigureElement(QGraphicsItem *parent = nullptr);

    void setRect(const QRectF &rect) override;
    QRectF rect() const override;
    double radius() const { return m_radius; }

    IElement *clone() const override { return cloneAs<ICircleFigureElement>(); }
    void copyTo(IElement *target) const override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRect circleRect() const;

    double m_radius = 0;
    bool m_widthNegative = false;
    bool m_heightNegative = false;
};

#endif // ICIRCLEFIGUREELEMENT_H
