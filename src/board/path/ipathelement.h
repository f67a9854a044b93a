#ifndef IPATHELEMENT_H
#define IPATHELEMENT_H

#include <QBrush>
#include <QPen>
#include <QRegion>
#include <QVector>

#include <typeinfo>

#include "board/item/iabstractpathelement.h"

// The base of the path elements: pen strokes and the simple shapes. Keeps
// the drawing attributes, the region the element covers and the part of it
// the path eraser rubbed out; painting is clipped to what is left.
class IPathElement : public IAbstractPathElement
{
public:
    enum { Type = 0x1000F };
    // Which kind of path element this is.
    enum Kind {
        KindPencil = 0,
        KindText = 1,
        KindLine = 2,
        KindCircle = 3,
        KindEllipse = 4,
        KindRectangle = 5,
        KindTriangle = 6
    };

    explicit IPathElement(QGraphicsItem *parent = nullptr);
    IPathElement(const QPainterPath &path, QGraphicsItem *parent = nullptr);
    ~IPathElement() override;

    virtual int kind() const { return m_kind; }
    virtual void setKind(int kind) { m_kind = kind; }
    virtual void setPen(const QPen &pen) { m_pen = pen; }
    virtual QPen pen() const { return m_pen; }
    virtual void setLineStyle(const int &style) { m_lineStyle = style; }
    virtual int lineStyle() const { return m_lineStyle; }
    virtual void setBrush(const QBrush &brush) { m_brush = brush; }
    virtual QBrush brush() const { return m_brush; }
    virtual void setColor(const QColor &color) { m_color = color; }
    virtual QColor color() const { return m_color; }
    virtual void setFillColor(const QColor &color) { m_fillColor = color; }
    virtual QColor fillColor() const { return m_fillColor; }
    virtual void setWidth(const int &width) { m_width = width; }
    virtual int width() const { return m_width; }
    virtual void setAlpha(const int &alpha) { m_alpha = alpha; }
    virtual int alpha() const { return m_alpha; }
    virtual void appendPoint(const QPointF &point) { m_points.append(point); }
    virtual void setPoints(const QVector<QPointF> &points) { m_points = points; }
    virtual QVector<QPointF> points() const { return m_points; }
    // True when nothing of the element is left; the caller then removes and
    // deletes it.
    virtual bool addEraseRegion(const QRegion &region);
    virtual void setEraseRegion(const QRegion &region) { m_eraseRegion = region; }
    virtual QRegion eraseRegion() const { return m_eraseRegion; }
    virtual void setRegion(const QRegion &region) { m_region = region; }
    // The covered region; the bounding rectangle when none was set.
    virtual QRegion region() const;

    // Path elements answer the resource and user keys only.
    void setProperty(int key, const QVariant &value) override { IElement::setProperty(key, value); }
    QVariant property(int key) const override { return IElement::property(key); }
    IElement *clone() const override;
    void copyTo(IElement *target) const override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

protected:
    // What every subclass constructor sets.
    void initElement(int kind);
    // The colour with the element's alpha.
    QColor paintColor() const;
    // The shared part of copyTo: the element copy, then the drawing fields.
    void copyPathFields(IPathElement *target) const;
    // The target when it is of exactly the class of self, else null.
    template <class T>
    static T *sameClass(const T *self, IElement *target)
    {
        auto *to = dynamic_cast<T *>(target);
        return to && typeid(*to) == typeid(*self) ? to : nullptr;
    }

private:
    void init();

    QPen m_pen;
    QBrush m_brush;
    int m_alpha = 255;
    QColor m_color;
    QColor m_fillColor;
    int m_width = 0;
    int m_lineStyle = Qt::SolidLine;
    int m_kind = KindPencil;
    mutable QRegion m_region;
    QRegion m_eraseRegion;
    QVector<QPointF> m_points;
};

#endif // IPATHELEMENT_H
