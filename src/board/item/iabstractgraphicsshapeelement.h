#ifndef IABSTRACTGRAPHICSSHAPEELEMENT_H
#define IABSTRACTGRAPHICSSHAPEELEMENT_H

#include <QAbstractGraphicsShapeItem>

#include "board/item/ielementimpl.h"

// A shape item with a pen and a brush that is a board element.
class IAbstractGraphicsShapeElement : public QAbstractGraphicsShapeItem,
                                      public IElementImpl<IAbstractGraphicsShapeElement>
{
public:
    explicit IAbstractGraphicsShapeElement(QGraphicsItem *parent = nullptr)
        : QAbstractGraphicsShapeItem(parent)
    {}
};

#endif // IABSTRACTGRAPHICSSHAPEELEMENT_H
