#ifndef IPOLYGONINKELEMENT_H
#define IPOLYGONINKELEMENT_H

#include <QColor>
#include <QLineF>

#include "board/item/iabstractpolygoninkelement.h"

class IInkElement;
class IInkProxy;

// One filled piece of an ink stroke: the capsule around one segment, or a
// piece of one that the point eraser left.
class IPolygonInkElement : public IAbstractPolygonInkElement
{
public:
    enum { Type = 0x10001 };

    IPolygonInkElement(const QLineF &segment, double width);
    IPolygonInkElement(const QPolygonF &polygon, QGraphicsItem *parent = nullptr);
    // Leaves its proxy, which goes with its last segment.
    ~IPolygonInkElement() override;

    // Opaque colours have no outline; a translucent one marks the piece.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    bool isTranslucent() const { return m_translucent; }
    QLineF segment() const { return m_segment; }
    double width() const { return m_width; }
    void setInkElement(IInkElement *ink) { m_inkElement = ink; }
    IInkElement *inkElement() const { return m_inkElement; }
    void setInkProxy(IInkProxy *proxy);
    IInkProxy *inkProxy() const { return m_proxy; }
    QString texturePath() const { return m_texturePath; }
    QString textureName() const { return m_textureName; }
    // "x1,y1,x2,y2,translucent,second,width,#aarrggbb;"
    QString toString() const;

    IElement *clone() const override;
    void copyTo(IElement *target) const override;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void leaveProxy();

    IInkElement *m_inkElement = nullptr;
    IInkProxy *m_proxy = nullptr;
    bool m_translucent = false;
    bool m_secondFlag = false;
    QLineF m_segment;
    double m_width = 0;
    QString m_texturePath;
    QString m_textureName;
    QColor m_color;
};

#endif // IPOLYGONINKELEMENT_H
