/*
 * Keeps segment pointers in order without duplicates; removing an absent one changes nothing.
 */
#include "board/item/iinkproxy.h"

void IInkProxy::addElement(IPolygonInkElement *segment)
{
    m_elements.removeAll(segment);
    m_elements.append(segment);
}

void IInkProxy::removeElement(IPolygonInkElement *segment)
{
    m_elements.removeOne(segment);
}
