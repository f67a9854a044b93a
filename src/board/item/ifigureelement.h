#ifndef IFIGUREELEMENT_H
#define IFIGUREELEMENT_H

#include <QColor>
#include <QPainterPath>
#include <QPen>

#include "board/iboardenum.h"
#include "board/item/iabstractgraphicsshapeelement.h"

// The base of the figure shapes. Every shape reports one item type and tells
// its kind by its figure type. The rectangle figures (parallelogram,
// isosceles triangle, star and the solids) keep their extent in one rect
// whose top-left corner is the item position; painting uses its size only.
class IFigureElement : public ILeafElement<IAbstractGraphicsShapeElement>
{
public:
    enum { Type = 0x10004 };

    void setProperty(int key, const QVariant &value) override;
    QVariant property(int key) const override;
    void copyTo(IElement *target) const override;

    int figureType() const { return m_figureType; }
    void setPenColor(const QColor &color);
    QColor penColor() const { return pen().color(); }
    // Solids keep a transparent white fill whatever is asked.
    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fillColor; }
    // Dashes, dots, dash-dot and dash-dot-dot (2 to 5); anything else solid.
    void setPenStyle(int style);
    int penStyle() const { return pen().style(); }
    // Widths of 1 or less become 2.
    virtual void setPenWidth(double width);
    double penWidth() const { return pen().widthF(); }

    // The rectangle figures' extent; the item moves to its top-left corner.
    virtual void setRect(const QRectF &rect);
    virtual QRectF rect() const { return m_rect; }
    QPainterPath path() const { return m_path; }

    static bool isSolidType(int figureType);
    static bool isRectType(int figureType);

    int type() const override { return Type; }
    // A rectangle figure's upright box grown by the pen; empty for the rest.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    IFigureElement(int figureType, QGraphicsItem *parent);

    // Fill brush unless the fill is fully transparent; the item's pen.
    void applyPainterStyle(QPainter *painter) const;
    // Grown by half the integer pen width, the remainder dropped.
    QRectF adjustForPen(const QRectF &rect) const;
    // The rect's extent placed upright at the origin: (min(w, 0), min(h, 0),
    // |w|, |h|), the sides truncated to integers unless asked otherwise.
    QRectF box(bool truncate = true) const;
    // The painter's pen in dashes, for the hidden edges of the solids.
    static QPen dashed(const QPainter *painter);
    // An ellipse seen from the front: the half swept from startAngle over
    // backSpan (sixteenths of a degree) is the hidden back and dashed, the
    // rest solid.
    static void drawBaseEllipse(QPainter *painter, const QRectF &rect, int startAngle, int backSpan);

    template <class F>
    IElement *cloneAs() const
    {
        auto *copy = new F(nullptr);
        copyTo(copy);
        return copy;
    }

    QPainterPath m_path;
    QColor m_fillColor;
    QRectF m_rect;

private:
    int m_figureType;
};

#endif // IFIGUREELEMENT_H
