/*
 * Derives a line with two head strokes, and an erase region wide enough for the head, from the end
 * points and the pen width. All of it is computed in setEndPoint, so a changed start or width
 * shows only after that runs again.
 */
#include "board/path/iendarrowpathelement.h"

#include <QPainter>
#include <QtMath>

#include "board/item/linetopolygon.h"

namespace {
// The head is this many times a fifth of the width long.
const double kHeadPerFifth = 30.0;
// The eraser catches the head and a margin around the line.
const double kEraseMargin = 35.0;
} // namespace

// The line constructor sets the kind to KindLine, and no other is set here.
IEndArrowPathElement::IEndArrowPathElement(QGraphicsItem *parent) : ILinePathElement(parent) {}

IEndArrowPathElement::IEndArrowPathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent)
    : ILinePathElement(parent)
{
    m_start = start;
    setEndPoint(end);
}

void IEndArrowPathElement::setEndPoint(const QPointF &point)
{
    m_end = point;
    const int w = width();
    // Dividing by 5.0 keeps narrow pens from losing the head: width 3 gives 18, where whole-number
    // division would give 0.
    const int headLength = int(w / 5.0 * kHeadPerFifth);

    // The angle is turned so that sine and cosine step back along the line. For a line to the
    // right with width 5, a is 90 degrees and headLength 30: the base lies 35 left of the tip and
    // the wings 17 below and above it.
    const double a = qDegreesToRadians(90 - line().angle());
    const double back = headLength + w;
    const int aside = (headLength + w) / 2;
    const QPointF base(m_end.x() - back * std::sin(a), m_end.y() + back * std::cos(a));
    const QPointF wing1(base.x() + aside * std::cos(a), base.y() + aside * std::sin(a));
    const QPointF wing2(base.x() - aside * std::cos(a), base.y() - aside * std::sin(a));

    setRegion(QRegion(lineToPolygon(line(), w + headLength + kEraseMargin).toPolygon(), Qt::OddEvenFill));
    QPainterPath p;
    p.moveTo(m_start);
    p.lineTo(m_end);
    p.moveTo(m_end);
    p.lineTo(wing2);
    p.moveTo(wing1);
    p.lineTo(m_end);
    // Closing only runs back from the tip to wing1, so no stroke joins the two wings.
    p.closeSubpath();
    setPath(p);
}

void IEndArrowPathElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->setPen(
        QPen(QBrush(paintColor()), width(), Qt::PenStyle(lineStyle()), Qt::RoundCap, Qt::BevelJoin));
    IPathElement::paint(painter, option, widget);
}

void IEndArrowPathElement::copyTo(IElement *target) const
{
    if (auto *to = sameClass(this, target))
        copyPathFields(to);
}

IElement *IEndArrowPathElement::clone() const
{
    auto *copy = new IEndArrowPathElement(m_start, m_end, nullptr);
    copyTo(copy);
    // Head and erase region follow the copied width.
    copy->setEndPoint(m_end);
    return copy;
}
