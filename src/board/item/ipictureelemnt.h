#ifndef IPICTUREELEMNT_H
#define IPICTUREELEMNT_H

#include "board/item/iabstractgraphicspixmapelemnt.h"

// A picture on a board: the second camera's picture over the live video.
class IPictureElemnt : public IAbstractGraphicsPixmapElemnt
{
public:
    enum { Type = 0x10007 };

    explicit IPictureElemnt(QGraphicsItem *parent = nullptr);

    void setId(const QString &id) override { leafSetId(id); }
    QString id() const override { return leafId(); }
    void setZOrder(double z) override { leafSetZOrder(z); }
    double zOrder() const override { return leafZOrder(); }
    void setLocked(bool locked) override { leafSetLocked(locked); }
    bool isLocked() const override { return leafIsLocked(); }

    // Shows the pixmap and keeps a copy.
    void setPixmap(const QPixmap &pixmap);
    QPixmap picture() const { return m_pixmap; }

    IElement *clone() const override;
    void copyTo(IElement *target) const override;

    int type() const override { return Type; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPixmap m_pixmap;
};

#endif // IPICTUREELEMNT_H
