/*
 * Joins Qt's text item with IElementImpl, which takes the class itself as its template argument,
 * so one object is both scene item and element.
 */
#ifndef IABSTRACTGRAPHICSTEXTELEMENT_H
#define IABSTRACTGRAPHICSTEXTELEMENT_H

#include <QGraphicsTextItem>

#include "board/item/ielementimpl.h"

// A text item that is a board element.
class IAbstractGraphicsTextElement : public QGraphicsTextItem,
                                     public IElementImpl<IAbstractGraphicsTextElement>
{
public:
    explicit IAbstractGraphicsTextElement(QGraphicsItem *parent = nullptr) : QGraphicsTextItem(parent) {}
    // Qt takes this string as plain text, so markup in it shows literally.
    IAbstractGraphicsTextElement(const QString &text, QGraphicsItem *parent = nullptr)
        : QGraphicsTextItem(text, parent)
    {}
};

#endif // IABSTRACTGRAPHICSTEXTELEMENT_H
