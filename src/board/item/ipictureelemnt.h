#ifndef IPICTUREELEMNT_H
#define IPICTUREELEMNT_H

#include "board/item/iabstractgraphicspixmapelemnt.h"

// A picture on a board: the second camera's picture over the live video, or
// a picture loaded from a file through key 19.
class IPictureElemnt : public ILeafElement<IAbstractGraphicsPixmapElemnt>
{
public:
    enum { Type = 0x10007 };

    explicit IPictureElemnt(QGraphicsItem *parent = nullptr);

    void setProperty(int key, const QVariant &value) override;
    QVariant property(int key) const override;

    // Shows the pixmap and keeps a copy.
    void setPixmap(const QPixmap &pixmap);
    QPixmap picture() const { return m_pixmap; }
    QString filePath() const { return m_filePath; }
    QString pictureName() const { return m_pictureName; }
    // False when the file is missing or unreadable; the element then keeps
    // its file, name and picture.
    bool loadFile(const QString &path);

    IElement *clone() const override;
    void copyTo(IElement *target) const override;

    int type() const override { return Type; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_filePath;
    QString m_pictureName;
    QPixmap m_pixmap;
};

#endif // IPICTUREELEMNT_H
