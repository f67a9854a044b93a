#ifndef IPATHRENDERWIDGET_H
#define IPATHRENDERWIDGET_H

#include <QGraphicsRectItem>
#include <QImage>
#include <QRegion>

class IBoard;
class IDeviceEventArgs;

// The live ink layer of the pen: a transparent image in the board's scene
// into which each stroke segment is painted as it is drawn, repainting only
// that segment's rectangle. Sized to the board at its first use.
class IPathRenderWidget : public QGraphicsRectItem
{
public:
    explicit IPathRenderWidget(IBoard *board);

    // Off clears the layer; on empties the painted region and takes the ink
    // opacity. Either way the layer shows only while on.
    virtual void setRendering(const bool &on);
    virtual void startPath(IDeviceEventArgs *args);
    virtual void movePath(IDeviceEventArgs *args);
    virtual void endPath(IDeviceEventArgs *args);
    // The union of the widened outlines painted since the layer went on.
    virtual QRegion renderRegion() const { return m_region; }
    virtual void renderLine(QLineF line);

    QImage image() const { return m_image; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPointF scenePoint(IDeviceEventArgs *args) const;

    bool m_firstUse = true;
    IBoard *m_board;
    QPointF m_lastPoint;
    QImage m_image;
    QRegion m_region;
};

#endif // IPATHRENDERWIDGET_H
