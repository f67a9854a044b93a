#include "board/item/ipolygoninkelement.h"

#include <QBrush>
#include <QPen>

#include "board/item/linetopolygon.h"

IPolygonInkElement::IPolygonInkElement(const QLineF &segment, double width)
    : IAbstractPolygonInkElement(lineToPolygon(segment, width)), m_segment(segment), m_width(width)
{}

IPolygonInkElement::IPolygonInkElement(const QPolygonF &polygon, QGraphicsItem *parent)
    : IAbstractPolygonInkElement(polygon, parent)
{}

void IPolygonInkElement::setColor(const QColor &color)
{
    m_color = color;
    setBrush(QBrush(color));
    if (color.alphaF() >= 1.0) {
        m_translucent = false;
        setPen(Qt::NoPen);
    } else {
        m_translucent = true;
        setPen(QPen(Qt::transparent, 1));
        setBrush(QBrush(color));
    }
}

IElement *IPolygonInkElement::clone() const
{
    auto *copy = new IPolygonInkElement(polygon(), nullptr);
    copy->setColor(m_color);
    copyTo(copy);
    return copy;
}
