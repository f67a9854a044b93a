/*
 * Keeps a line as two points and derives its path and erase region from them. Setting the start
 * only stores it; setting the end rebuilds, so the start has to come first, as in setLine.
 */
#include "board/path/ilinepathelement.h"

#include <QPainter>

#include "board/item/linetopolygon.h"

namespace {
// The eraser catches a line this much wider than it is drawn.
const double kEraseMargin = 10.0;
} // namespace

ILinePathElement::ILinePathElement(QGraphicsItem *parent) : IPathElement(parent)
{
    initElement(KindLine);
}

ILinePathElement::ILinePathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent)
    : IPathElement(parent)
{
    initElement(KindLine);
    m_start = start;
    // Runs this class's version even when a derived line is being built, so a subclass has to call
    // its own setEndPoint.
    setEndPoint(end);
}

void ILinePathElement::setEndPoint(const QPointF &point)
{
    m_end = point;
    // Uses the width of this moment, 14 for a pen of 4; a later width needs another call.
    setRegion(QRegion(lineToPolygon(line(), width() + kEraseMargin).toPolygon(), Qt::OddEvenFill));
    QPainterPath p;
    p.moveTo(m_start);
    p.lineTo(m_end);
    setPath(p);
}

void ILinePathElement::setLine(const QPointF &start, const QPointF &end)
{
    setStartPoint(start);
    setEndPoint(end);
}

void ILinePathElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QColor c = paintColor();
    painter->setPen(QPen(QBrush(c), width(), Qt::PenStyle(lineStyle()), Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(c);
    // The base paint draws with the painter's pen set above; the item's own pen plays no part in
    // it.
    setPen(QPen(Qt::NoPen));
    setBrush(QBrush(c));
    IPathElement::paint(painter, option, widget);
}

void ILinePathElement::copyTo(IElement *target) const
{
    if (auto *to = sameClass(this, target))
        copyPathFields(to);
}

IElement *ILinePathElement::clone() const
{
    auto *copy = new ILinePathElement(m_start, m_end, nullptr);
    copyTo(copy);
    // Head and erase region follow the copied width.
    copy->setEndPoint(m_end);
    return copy;
}
