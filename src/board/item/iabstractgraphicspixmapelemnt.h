/*
 * Joins Qt's pixmap item with IElementImpl, which takes the class itself as its template argument,
 * so one object is both scene item and element.
 */
#ifndef IABSTRACTGRAPHICSPIXMAPELEMNT_H
#define IABSTRACTGRAPHICSPIXMAPELEMNT_H

#include <QGraphicsPixmapItem>

#include "board/item/ielementimpl.h"

// A pixmap item that is a board element.
class IAbstractGraphicsPixmapElemnt : public QGraphicsPixmapItem,
                                      public IElementImpl<IAbstractGraphicsPixmapElemnt>
{
public:
    explicit IAbstractGraphicsPixmapElemnt(QGraphicsItem *parent = nullptr) : QGraphicsPixmapItem(parent) {}
};

#endif // IABSTRACTGRAPHICSPIXMAPELEMNT_H
