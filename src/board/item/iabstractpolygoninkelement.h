#ifndef IABSTRACTPOLYGONINKELEMENT_H
#define IABSTRACTPOLYGONINKELEMENT_H

#include <QGraphicsPolygonItem>

#include "board/item/ielementimpl.h"

// A polygon item that is a board element; the base of ink pieces.
class IAbstractPolygonInkElement : public QGraphicsPolygonItem,
                                   public IElementImpl<IAbstractPolygonInkElement>
{
public:
    IAbstractPolygonInkElement(const QPolygonF &polygon, QGraphicsItem *parent = nullptr)
        : QGraphicsPolygonItem(polygon, parent)
    {}
};

#endif // IABSTRACTPOLYGONINKELEMENT_H
