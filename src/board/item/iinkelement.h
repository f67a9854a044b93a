#ifndef IINKELEMENT_H
#define IINKELEMENT_H

#include <QList>

#include "board/item/iabstractgraphicselementgroup.h"

// One ink stroke: a group of its segments and of the pieces the point eraser
// left of them. It owns its segments as child items.
class IInkElement : public ILeafElement<IAbstractGraphicsElementGroup>
{
public:
    enum { Type = 0x10002 };

    explicit IInkElement(QGraphicsItem *parent = nullptr);

    void setProperty(int key, const QVariant &value) override;
    QVariant property(int key) const override;

    // Only kind 2 changes anything: its clones keep the eraser's pieces.
    void setKind(int kind) { m_kind = kind; }
    int kind() const { return m_kind; }
    void setThickness(double thickness) { m_thickness = thickness; }
    double thickness() const { return m_thickness; }
    // Segments the point eraser cut from drawn ones.
    QList<QGraphicsItem *> pieces() const { return m_pieces; }
    void appendPiece(QGraphicsItem *piece) { m_pieces.append(piece); }
    // The records of the drawn segments, without the eraser's pieces.
    QString points() const;

    IElement *clone() const override;
    void copyTo(IElement *target) const override;

    int type() const override { return Type; }
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    class IPolygonInkElement *firstSegment() const;

    int m_kind = 0;
    double m_thickness = 0;
    QList<QGraphicsItem *> m_pieces;
};

#endif // IINKELEMENT_H
