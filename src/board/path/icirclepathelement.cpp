/*
 * Keeps a circle as two corners of a square and derives its path and erase region from them. Every
 * change of the end point or rectangle ends in setCorners, which the derived shapes override to
 * build their own outline.
 */
#include "board/path/icirclepathelement.h"

#include <QPainter>

ICirclePathElement::ICirclePathElement(QGraphicsItem *parent) : ICirclePathElement(KindCircle, parent) {}

ICirclePathElement::ICirclePathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent)
    : ICirclePathElement(KindCircle, parent)
{
    m_start = start;
    // A virtual call in a constructor stays in the class being built, so each derived shape calls
    // its own setCorners from its own constructor.
    setCorners(start, end);
}

ICirclePathElement::ICirclePathElement(int kind, QGraphicsItem *parent) : IPathElement(parent)
{
    initElement(kind);
}

// The start stays fixed while the end is squared off: from (10,10), the point (40,30) leaves m_end
// at (40,40).
void ICirclePathElement::setEndPoint(const QPointF &point)
{
    m_end = point;
    setCorners(m_start, m_end);
}

void ICirclePathElement::setRect(const QRectF &rect)
{
    setCorners(rect.topLeft(), rect.bottomRight());
}

// Normalised first, because a drag up or left gives negative sizes, for which growing would
// shrink. Corners (40,40) and (10,10) with width 4 give 6 to 44 on both axes.
QRect ICirclePathElement::grownRect(const QRectF &rect) const
{
    const double w = width();
    return rect.normalized().adjusted(-w, -w, w, w).toRect();
}

void ICirclePathElement::setCorners(const QPointF &start, const QPointF &end)
{
    const double w = end.x() - start.x();
    const double h = end.y() - start.y();
    QSizeF size;
    // The signs keep the square on the side the drag went to. From (100,100) to (130,80), w is 30
    // and h is -20, so the size is (30,-30) and the end (130,70).
    if (w > 0 && h > 0) {
        const double d = qMax(w, h);
        size = QSizeF(d, d);
    } else if (w > 0 && h < 0) {
        const double d = qMax(w, -h);
        size = QSizeF(d, -d);
    } else if (w < 0 && h > 0) {
        const double d = qMax(-w, h);
        size = QSizeF(-d, d);
    } else {
        const double d = qMax(-w, -h);
        size = QSizeF(-d, -d);
    }
    const QRectF r(start, size);
    m_start = r.topLeft();
    m_end = r.bottomRight();
    setRegion(QRegion(grownRect(r), QRegion::Ellipse));
    QPainterPath p;
    p.addEllipse(r);
    setPath(p);
}

void ICirclePathElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // Outline only; the fill colour is kept but not painted.
    const QPen pen(QBrush(paintColor()), width(), Qt::PenStyle(lineStyle()), Qt::RoundCap, Qt::RoundJoin);
    setPen(pen);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    IPathElement::paint(painter, option, widget);
}

void ICirclePathElement::copyTo(IElement *target) const
{
    if (auto *to = sameClass(this, target))
        copyPathFields(to);
}

IElement *ICirclePathElement::clone() const
{
    auto *copy = new ICirclePathElement(m_start, m_end, nullptr);
    copyTo(copy);
    // The erase region follows the copied width.
    copy->setCorners(m_start, m_end);
    return copy;
}
