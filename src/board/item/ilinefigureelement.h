#ifndef ILINEFIGUREELEMENT_H
#define ILINEFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

class QGraphicsPathItem;

// A straight line with a dash style and an optional dot or arrow head at
// either end. The end snaps to multiples of 45 degrees within one degree.
class ILineFigureElement : public IFigureElement
{
public:
    enum MarkerType { MarkerNone = 0, MarkerDot = 1, MarkerArrow = 2 };

    explicit ILineFigureElement(QGraphicsItem *parent = nullptr);
    ~ILineFigureElement() override;

    void setLine(const QPointF &start, const QPointF &end);
    void setEndPoint(const QPointF &point);
    QPointF startPoint() const;
    QPointF endPoint() const;
    void setStartMarker(int kind);
    void setEndMarker(int kind);
    int startMarker() const { return m_startMarker; }
    int endMarker() const { return m_endMarker; }
    // The marker items are built by the first paint that needs them.
    QGraphicsPathItem *startMarkerItem() const { return m_startMarkerItem; }
    QGraphicsPathItem *endMarkerItem() const { return m_endMarkerItem; }
    virtual void updateMarkers();

    IElement *clone() const override { return cloneAs<ILineFigureElement>(); }
    void copyTo(IElement *target) const override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void updateMarker(bool atStart);

    int m_startMarker = MarkerNone;
    int m_endMarker = MarkerNone;
    QGraphicsPathItem *m_startMarkerItem = nullptr;
    QGraphicsPathItem *m_endMarkerItem = nullptr;
};

#endif // ILINEFIGUREELEMENT_H
