#include "board/item/frameinternalitemgroup.h"

FrameInternalItemGroup::FrameInternalItemGroup(QGraphicsItem *parent) : QGraphicsItem(parent) {}

void FrameInternalItemGroup::updateRect()
{
    prepareGeometryChange();
    m_rect = childrenBoundingRect();
}
