/*
 * Moves elements into and out of a carrier item without changing where they appear. Both
 * directions record the item's full transform towards its new parent, change parent and position,
 * and then store as the item's own transform just what its other properties do not supply. m_rect
 * is kept as the bounding rectangle of the carried items.
 */
#include "board/item/frameinternalitemgroup.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsTransform>
#include <QMatrix4x4>

#include "board/item/ielement.h"

namespace {
// The part of a wanted transform that the item's own position, extra
// transformations, rotation and scale do not already give.
QTransform withoutItemProperties(const QGraphicsItem *item, QTransform transform)
{
    // Qt applies the position after the item's transform, so it is taken off at that end: a wanted
    // shift of (10, 5) for a plain item at (10, 5) leaves the identity.
    if (!item->pos().isNull())
        transform *= QTransform::fromTranslate(-item->x(), -item->y());
    const QPointF origin = item->transformOriginPoint();
    QMatrix4x4 extra;
    for (const QGraphicsTransform *t : item->transformations())
        t->applyTo(&extra);
    transform *= extra.toTransform().inverted();
    // Undoes rotation and scale about the item's origin point; a scale of 2 is countered by 0.5.
    transform.translate(origin.x(), origin.y());
    transform.rotate(-item->rotation());
    transform.scale(1 / item->scale(), 1 / item->scale());
    transform.translate(-origin.x(), -origin.y());
    return transform;
}
} // namespace

FrameInternalItemGroup::FrameInternalItemGroup(QGraphicsItem *parent) : QGraphicsItem(parent) {}

void FrameInternalItemGroup::addToGroup(QGraphicsItem *item)
{
    if (!item || item == this) {
        qWarning() << "frame group: cannot add a null item or the group itself";
        return;
    }
    if (!dynamic_cast<IElement *>(item)) {
        qWarning() << "frame group: only elements join the group";
        return;
    }
    bool ok = false;
    // Taken before the parent changes, since afterwards the same call would describe the new
    // placement.
    const QTransform itemTransform = item->itemTransform(this, &ok);
    if (!ok) {
        qWarning() << "frame group: no transformation from the item to the group";
        return;
    }
    if (item->scene() && item->parentItem() != this)
        item->scene()->removeItem(item);
    item->setPos(mapFromItem(item, 0, 0));
    item->setParentItem(this);
    // Has to follow setPos, because the helper subtracts the position the item has at that moment.
    item->setTransform(withoutItemProperties(item, itemTransform));
    prepareGeometryChange();
    // Joining can only enlarge the rectangle, so a union is enough; leaving needs a fresh
    // calculation from the remaining children.
    m_rect |= itemTransform.mapRect(item->boundingRect() | item->childrenBoundingRect());
    update();
}

void FrameInternalItemGroup::removeFromGroup(QGraphicsItem *item)
{
    if (!item) {
        qDebug() << "can't specify the item because of the null pointer";
        return;
    }
    if (!dynamic_cast<IElement *>(item)) {
        qWarning() << "frame group: only elements leave the group";
        return;
    }
    // The item goes to the group's own parent or, when there is none, to the top level of the
    // scene, where a null target in mapToItem means scene coordinates.
    QGraphicsItem *newParent = parentItem();
    const QTransform itemTransform = newParent ? item->itemTransform(newParent) : item->sceneTransform();
    const QPointF oldPos = item->mapToItem(newParent, 0, 0);
    item->setParentItem(newParent);
    item->setPos(oldPos);
    item->setTransform(withoutItemProperties(item, itemTransform));
    prepareGeometryChange();
    m_rect = childrenBoundingRect();
}
