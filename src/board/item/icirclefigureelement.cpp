/*
 * setRect() reduces a dragged rectangle to a radius, two direction flags and the item position,
 * and the signed rectangle, the bounds and the drawing are derived from those.
 */
#include "board/item/icirclefigureelement.h"

#include <QPainter>

ICircleFigureElement::ICircleFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureCircle, parent)
{}

void ICircleFigureElement::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    const int w = int(rect.width());
    const int h = int(rect.height());
    // A drag of -30 by 50 sets only the width flag and gives radius 25; rect() then has size -50
    // by 50, and circleRect() is the square from (-50, 0) to (0, 50).
    m_widthNegative = w < 0;
    m_heightNegative = h < 0;
    m_radius = qMax(qAbs(w), qAbs(h)) / 2.0;
    setPos(rect.topLeft());
}

QRectF ICircleFigureElement::rect() const
{
    const int w = int(m_widthNegative ? -m_radius : m_radius);
    const int h = int(m_heightNegative ? -m_radius : m_radius);
    return QRectF(pos(), QSizeF(2 * w, 2 * h));
}

QRect ICircleFigureElement::circleRect() const
{
    const int x = 2 * int(m_widthNegative ? -m_radius : 0);
    const int y = 2 * int(m_heightNegative ? -m_radius : 0);
    const int side = int(2 * m_radius);
    return QRect(x, y, side, side);
}

void ICircleFigureElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<ICircleFigureElement *>(target);
    if (!to)
        return;
    IFigureElement::copyTo(target);
    // The radius and flags belong to this class, so they reach the copy as a signed rectangle,
    // which also sets its position.
    to->setRect(rect());
}

QRectF ICircleFigureElement::boundingRect() const
{
    return adjustForPen(circleRect());
}

QPainterPath ICircleFigureElement::shape() const
{
    QPainterPath outline;
    outline.addEllipse(boundingRect());
    return outline;
}

void ICircleFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    outline.addEllipse(circleRect());
    painter->drawPath(outline);
}
