/*
 * Helpers for the selection frames: two tests on an item's type id, a lower limit for sizes and a
 * scale about a chosen point.
 */
#include "board/item/iabstractframe.h"

#include <QGraphicsItem>

namespace {
const int kTextTypes[] = {0x1000A, 0x1000B, 8, 9};
const int kOtherNonSelectable[] = {0x10005, 0x10006, 0x1000C};
} // namespace

bool isTextItem(const QGraphicsItem *item)
{
    if (!item)
        return false;
    for (int type : kTextTypes) {
        if (item->type() == type)
            return true;
    }
    return false;
}

// Not the exact opposite of isTextItem: type 0x10005 fails both tests.
bool isNonTextItem(const QGraphicsItem *item)
{
    if (!item)
        return true;
    if (isTextItem(item))
        return false;
    for (int type : kOtherNonSelectable) {
        if (item->type() == type)
            return false;
    }
    return true;
}

QSizeF boundedSize(const QSizeF &size)
{
    // At a g_scale of 1.5 the limit is 30, so 12 x 100 becomes 30 x 100.
    const int least = int(20 * g_scale);
    return QSizeF(size.width() < least ? least : size.width(), size.height() < least ? least : size.height());
}

QTransform scaledAbout(QTransform transform, const QPointF &centre, double sx, double sy)
{
    // QTransform applies the last call first. With centre (10, 10) and factor 2, (12, 10) goes to
    // (14, 10) before the passed transform acts.
    transform.translate(centre.x(), centre.y());
    transform.scale(sx, sy);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}
