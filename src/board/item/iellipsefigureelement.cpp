/*
 * Draws an ellipse from two signed radii instead of the base's stored rect; bounds, hit shape and
 * painting all derive from the radii through one integer rectangle.
 */
#include "board/item/iellipsefigureelement.h"

#include <QPainter>

IEllipseFigureElement::IEllipseFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureEllipse, parent)
{}

void IEllipseFigureElement::setRadiusX(double radius)
{
    // The scene must be told before the radius changes, because boundingRect() is computed from
    // it.
    prepareGeometryChange();
    m_radiusX = radius;
}

void IEllipseFigureElement::setRadiusY(double radius)
{
    prepareGeometryChange();
    m_radiusY = radius;
}

void IEllipseFigureElement::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    setPos(rect.topLeft());
    m_radiusX = rect.width() / 2;
    m_radiusY = rect.height() / 2;
}

QRectF IEllipseFigureElement::rect() const
{
    return QRectF(pos(), QSizeF(2 * m_radiusX, 2 * m_radiusY));
}

QRect IEllipseFigureElement::ellipseRect() const
{
    // Radii 10.7 and -5.2 give (0, -10, 20, 10): each radius is truncated before doubling, so the
    // sides are even and can be smaller than those of rect().
    return QRect(2 * int(qMin(m_radiusX, 0.0)), 2 * int(qMin(m_radiusY, 0.0)), 2 * int(qAbs(m_radiusX)),
                 2 * int(qAbs(m_radiusY)));
}

void IEllipseFigureElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<IEllipseFigureElement *>(target);
    if (!to)
        return;
    IFigureElement::copyTo(target);
    // The base copies style and position but knows nothing of the radii.
    to->setRadiusX(m_radiusX);
    to->setRadiusY(m_radiusY);
}

QRectF IEllipseFigureElement::boundingRect() const
{
    return adjustForPen(ellipseRect());
}

QPainterPath IEllipseFigureElement::shape() const
{
    QPainterPath outline;
    // Built on the pen-grown bounds, so the outer edge of the stroke is part of the shape too.
    outline.addEllipse(boundingRect());
    return outline;
}

void IEllipseFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    QPainterPath outline;
    outline.addEllipse(ellipseRect());
    painter->drawPath(outline);
}
