#include "board/item/ipictureelemnt.h"

#include <QStyleOptionGraphicsItem>

#include "board/islide.h"

IPictureElemnt::IPictureElemnt(QGraphicsItem *parent) : IAbstractGraphicsPixmapElemnt(parent)
{
    setFlag(ItemSendsGeometryChanges, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    setId(createUuidString());
    setLocked(false);
}

void IPictureElemnt::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    QGraphicsPixmapItem::setPixmap(pixmap);
}

IElement *IPictureElemnt::clone() const
{
    auto *copy = new IPictureElemnt(nullptr);
    copyTo(copy);
    return copy;
}

void IPictureElemnt::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<IPictureElemnt *>(target);
    if (!to)
        return;
    to->setPixmap(m_pixmap);
    copyCommon(target);
}

void IPictureElemnt::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The selection frame shows the selection, never Qt's outline.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~QStyle::State_Selected;
    QGraphicsPixmapItem::paint(painter, &plain, widget);
}
