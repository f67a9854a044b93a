/*
 * Draws a rectangle whose starting corner is the item's position and whose size is kept with its
 * sign. setRect moves the item and stores the size, and rect joins the two again, so copyTo
 * carries the position along.
 */
#include "board/item/irectanglefigureelement.h"

#include <QPainter>

IRectangleFigureElement::IRectangleFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureRectangle, parent)
{}

void IRectangleFigureElement::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    setPos(rect.topLeft());
    m_width = rect.width();
    m_height = rect.height();
}

QRectF IRectangleFigureElement::rect() const
{
    return QRectF(pos(), QSizeF(m_width, m_height));
}

void IRectangleFigureElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<IRectangleFigureElement *>(target);
    if (!to)
        return;
    IFigureElement::copyTo(target);
    to->setRect(rect());
}

QRectF IRectangleFigureElement::boundingRect() const
{
    // A width of -30 gives a box from x -30 to 0, before room for the pen is added.
    return adjustForPen(
        QRectF(int(qMin(m_width, 0.0)), int(qMin(m_height, 0.0)), int(qAbs(m_width)), int(qAbs(m_height))));
}

void IRectangleFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyPainterStyle(painter);
    painter->drawRect(0, 0, int(m_width), int(m_height));
}
