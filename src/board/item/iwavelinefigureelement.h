#ifndef IWAVELINEFIGUREELEMENT_H
#define IWAVELINEFIGUREELEMENT_H

#include "board/item/ifigureelement.h"

// A wavy line from a start to an end point; the wave's size follows the pen
// width asked for. It can be turned but not resized by the frame.
class IWaveLineFigureElement : public IFigureElement
{
public:
    explicit IWaveLineFigureElement(QGraphicsItem *parent = nullptr);

    // The start alone; the wave appears with setLine.
    void setStartPoint(const QPointF &point) { m_startPoint = point; }
    QPointF startPoint() const { return m_startPoint; }
    QPointF endPoint() const { return m_endPoint; }
    void setLine(const QPointF &start, const QPointF &end);
    void setPenWidth(double width) override;
    double waveSize() const { return m_waveSize; }

    bool canResizeTopLeft() const override { return false; }
    bool canResizeTopRight() const override { return false; }
    bool canResizeBottomRight() const override { return false; }
    bool canResizeBottomLeft() const override { return false; }

    IElement *clone() const override { return cloneAs<IWaveLineFigureElement>(); }
    void copyTo(IElement *target) const override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The wave between two points: S-shaped cubic periods of length 4 x size
    // along the line, the last one cut straight at the end point. Empty for
    // a null end point, a size below 0.25 or one that is not finite.
    static QPainterPath wavePath(const QPointF &start, const QPointF &end, double size);

private:
    void rebuild();

    QPointF m_startPoint;
    QPointF m_endPoint;
    double m_waveSize = 5.0;
};

#endif // IWAVELINEFIGUREELEMENT_H
