#ifndef IABSTRACTGRAPHICSELEMENTGROUP_H
#define IABSTRACTGRAPHICSELEMENTGROUP_H

#include <QGraphicsItemGroup>

#include "board/item/ielementimpl.h"

// An item group that is a board element; the base of ink strokes.
class IAbstractGraphicsElementGroup : public QGraphicsItemGroup,
                                      public IElementImpl<IAbstractGraphicsElementGroup>
{
public:
    explicit IAbstractGraphicsElementGroup(QGraphicsItem *parent = nullptr) : QGraphicsItemGroup(parent) {}
};

#endif // IABSTRACTGRAPHICSELEMENTGROUP_H
