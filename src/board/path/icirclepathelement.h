#ifndef ICIRCLEPATHELEMENT_H
#define ICIRCLEPATHELEMENT_H

#include "board/path/ipathelement.h"

// A circle dragged out from a start point; its side is the larger of the
// drag's width and height. The base of the shapes drawn in a rectangle.
class ICirclePathElement : public IPathElement
{
public:
    explicit ICirclePathElement(QGraphicsItem *parent = nullptr);
    ICirclePathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent = nullptr);

    virtual void setStartPoint(const QPointF &point) { m_start = point; }
    virtual QPointF startPoint() const { return m_start; }
    // Stores the end point and sets the corners from start to end.
    virtual void setEndPoint(const QPointF &point);
    virtual QPointF endPoint() const { return m_end; }
    // Rebuilds start, end, path and erase region from two corners.
    virtual void setCorners(const QPointF &start, const QPointF &end);
    virtual void setRect(const QRectF &rect);
    // From the start to the end point, not normalised.
    virtual QRectF rect() const { return QRectF(m_start, m_end); }

    IElement *clone() const override;
    void copyTo(IElement *target) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    // For the shapes built on this one: no corners set yet.
    ICirclePathElement(int kind, QGraphicsItem *parent);
    // The rectangle grown by the pen width, as whole pixels.
    QRect grownRect(const QRectF &rect) const;

    QPointF m_start;
    QPointF m_end;
};

#endif // ICIRCLEPATHELEMENT_H
