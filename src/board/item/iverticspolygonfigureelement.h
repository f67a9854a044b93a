#ifndef IVERTICSPOLYGONFIGUREELEMENT_H
#define IVERTICSPOLYGONFIGUREELEMENT_H

#include <QList>

#include "board/item/ifigureelement.h"

// A regular polygon with 3, 5, 6 or 8 vertices in the square between the
// start point and the drag, on the side the drag went to. The item stays at
// the origin: its outline is in scene coordinates.
class IVerticsPolygonFigureElement : public IFigureElement
{
public:
    IVerticsPolygonFigureElement(int vertexCount, QGraphicsItem *parent = nullptr);

    int vertexCount() const { return m_vertexCount; }
    void setStartPoint(const QPointF &point);
    void setEndPoint(const QPointF &point);
    QPointF startPoint() const { return m_startPoint; }
    QPointF sceneStartPoint() const { return m_sceneStartPoint; }
    QPointF sceneEndPoint() const { return m_sceneEndPoint; }
    QPointF centre() const { return m_centre; }
    double radius() const { return m_radius; }
    QPainterPath outline() const { return m_outline; }
    virtual void addPoint(const QPointF &point);

    IElement *clone() const override;
    void copyTo(IElement *target) const override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override { return m_outline; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    int m_vertexCount;
    QList<QPointF> m_unitVectors;
    QPointF m_startPoint;
    QPointF m_centre;
    double m_radius = 0;
    QPointF m_sceneStartPoint;
    QPointF m_sceneEndPoint;
    QPainterPath m_outline;
};

#endif // IVERTICSPOLYGONFIGUREELEMENT_H
