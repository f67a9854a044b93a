/*
 * Shows a pixmap that comes from a caller through setPixmap or from a file through loadFile, which
 * setProperty also reaches. Beside the pixmap that the base item draws, the element keeps its own
 * copy, the file path and a generated name. copyTo hands these over, so a clone needs no second
 * read of the file.
 */
#include "board/item/ipictureelemnt.h"

#include <QDebug>
#include <QFileInfo>
#include <QStyleOptionGraphicsItem>

#include "board/islide.h"
#include "iglobals.h"

IPictureElemnt::IPictureElemnt(QGraphicsItem *parent) : ILeafElement<IAbstractGraphicsPixmapElemnt>(parent)
{
    setFlag(ItemSendsGeometryChanges, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    setId(createUuidString());
    setLocked(false);
}

// QGraphicsPixmapItem::setPixmap is not virtual: a call through a pointer to that class changes
// the drawn picture but not m_pixmap, which copyTo uses.
void IPictureElemnt::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    QGraphicsPixmapItem::setPixmap(pixmap);
}

bool IPictureElemnt::loadFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        qDebug() << "picture file not found:" << path;
        return false;
    }
    // Setting the current path again succeeds without a reload, so new content under that path is
    // not picked up.
    if (path == m_filePath)
        return true;
    // Through the picture check, as every picture of the user's.
    const QPixmap loaded = QPixmap::fromImage(loadLocalImage(path));
    if (loaded.isNull()) {
        qDebug() << "picture file not readable:" << path;
        return false;
    }
    m_filePath = path;
    // A new id plus the file's last suffix, so one file loaded into two elements gives two names.
    m_pictureName = QStringLiteral("%1.%2").arg(createUuidString(), QFileInfo(path).suffix());
    m_pixmap = loaded;
    if (loaded.width() != 0 && loaded.height() != 0)
        QGraphicsPixmapItem::setPixmap(loaded);
    return true;
}

void IPictureElemnt::setProperty(int key, const QVariant &value)
{
    if (key == KV_IBOARD_ENUM::PictureFile) {
        loadFile(value.toString());
        return;
    }
    // Keys that setPositionByMatrixRule does not take go on to the base class.
    if (!setPositionByMatrixRule(key, value))
        IAbstractGraphicsPixmapElemnt::setProperty(key, value);
}

QVariant IPictureElemnt::property(int key) const
{
    switch (key) {
    case KV_IBOARD_ENUM::PictureFile:
        return m_filePath;
    case KV_IBOARD_ENUM::PictureName:
        return m_pictureName;
    default:
        return IAbstractGraphicsPixmapElemnt::property(key);
    }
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
    to->m_filePath = m_filePath;
    to->m_pictureName = m_pictureName;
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
