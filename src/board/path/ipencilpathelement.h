#ifndef IPENCILPATHELEMENT_H
#define IPENCILPATHELEMENT_H

#include "board/path/ipathelement.h"

// A free-hand stroke of the pen, kept as its scene points. A stroke of two
// points is a dot of the pen width.
class IPencilPathElement : public IPathElement
{
public:
    explicit IPencilPathElement(QGraphicsItem *parent = nullptr);
    IPencilPathElement(const QVector<QPointF> &points, QGraphicsItem *parent = nullptr);

    virtual void addStrokePoint(const QPointF &point);
    virtual void setStrokePoints(const QVector<QPointF> &points);
    virtual QVector<QPointF> strokePoints() const { return m_strokePoints; }
    bool isDot() const { return m_dot; }

    IElement *clone() const override;
    void copyTo(IElement *target) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void setPolyline();

    bool m_dot = false;
    QVector<QPointF> m_strokePoints;
};

#endif // IPENCILPATHELEMENT_H
