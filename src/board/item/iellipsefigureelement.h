#ifndef IELLIPSEFIGUREELEMENT_H
#define IELLIPSEFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// An ellipse from the item position; its radii are negative while it is
// dragged to the left or upwards.
class IEllipseFigureElement : public IFigureElement
{
public:
    explicit IEllipseFigureElement(QGraphicsItem *parent = nullptr);

    void setRadiusX(double radius);
    void setRadiusY(double radius);
    double radiusX() const { return m_radiusX; }
    double radiusY() const { return m_radiusY; }
    void setRect(const QRectF &rect) override;
    QRectF rect() const override;

    IElement *clone() const override { return cloneAs<IEllipseFigureElement>(); }
    void copyTo(IElement *target) const override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRect ellipseRect() const;

    double m_radiusX = 0;
    double m_radiusY = 0;
};

#endif // IELLIPSEFIGUREELEMENT_H
