#ifndef ILINEPATHELEMENT_H
#define ILINEPATHELEMENT_H

#include <QLineF>

#include "board/path/ipathelement.h"

// A straight line from a start to an end point. Its erase region is wider
// than the line, so the eraser catches thin lines.
class ILinePathElement : public IPathElement
{
public:
    explicit ILinePathElement(QGraphicsItem *parent = nullptr);
    ILinePathElement(const QPointF &start, const QPointF &end, QGraphicsItem *parent = nullptr);

    virtual void setStartPoint(const QPointF &point) { m_start = point; }
    virtual QPointF startPoint() const { return m_start; }
    // Rebuilds the path and the erase region.
    virtual void setEndPoint(const QPointF &point);
    virtual QPointF endPoint() const { return m_end; }
    virtual void setLine(const QPointF &start, const QPointF &end);
    virtual QLineF line() const { return QLineF(m_start, m_end); }

    IElement *clone() const override;
    void copyTo(IElement *target) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QPointF m_start;
    QPointF m_end;
};

#endif // ILINEPATHELEMENT_H
