#ifndef IPOLYGONINKELEMENT_H
#define IPOLYGONINKELEMENT_H

#include <QColor>
#include <QLineF>

#include "board/item/iabstractpolygoninkelement.h"

// One filled piece of an ink stroke: the capsule around one segment.
class IPolygonInkElement : public IAbstractPolygonInkElement
{
public:
    enum { Type = 0x10001 };

    IPolygonInkElement(const QLineF &segment, double width);
    IPolygonInkElement(const QPolygonF &polygon, QGraphicsItem *parent = nullptr);

    // Opaque colours have no outline; a translucent one marks the piece.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    bool isTranslucent() const { return m_translucent; }
    QLineF segment() const { return m_segment; }
    double width() const { return m_width; }

    IElement *clone() const override;
    int type() const override { return Type; }

private:
    bool m_translucent = false;
    QLineF m_segment;
    double m_width = 0;
    QColor m_color;
};

#endif // IPOLYGONINKELEMENT_H
