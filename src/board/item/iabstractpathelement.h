#ifndef IABSTRACTPATHELEMENT_H
#define IABSTRACTPATHELEMENT_H

#include <QGraphicsPathItem>

#include "board/item/ielementimpl.h"

// A path item that is a board element; the base of the path elements.
class IAbstractPathElement : public QGraphicsPathItem, public IElementImpl<IAbstractPathElement>
{
public:
    explicit IAbstractPathElement(QGraphicsItem *parent = nullptr) : QGraphicsPathItem(parent) {}
    IAbstractPathElement(const QPainterPath &path, QGraphicsItem *parent = nullptr)
        : QGraphicsPathItem(path, parent)
    {}
};

#endif // IABSTRACTPATHELEMENT_H
