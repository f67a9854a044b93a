/*
 * Holds the style and extent that the figure shapes share, and the helpers they paint with. Pen
 * settings live in the item's pen, while the fill is kept in m_fillColor, which painting and
 * property() read. A concrete shape draws by calling applyPainterStyle() first and then stroking
 * geometry from box() or its own fields. Bounds depend on both extent and pen width, so setters of
 * either announce the geometry change before making it.
 */
#include "board/item/ifigureelement.h"

#include <typeinfo>

#include <QPainter>

#include "board/islide.h"

using namespace KV_IBOARD_ENUM;

IFigureElement::IFigureElement(int figureType, QGraphicsItem *parent)
    : ILeafElement<IAbstractGraphicsShapeElement>(parent), m_figureType(figureType)
{
    setId(createUuidString());
    setLocked(false);
}

bool IFigureElement::isSolidType(int figureType)
{
    // Both tests are ranges over the enum's numeric values, so a value added inside a range
    // becomes a solid as well.
    return (figureType >= FigureCube && figureType <= FigureCylinder) ||
           (figureType >= FigureDihedral && figureType <= FigureBall);
}

bool IFigureElement::isRectType(int figureType)
{
    return figureType == FigureParallelogram || figureType == FigureIsoscelesTriangle ||
           figureType == FigureStar || isSolidType(figureType);
}

void IFigureElement::setPenColor(const QColor &color)
{
    QPen p = pen();
    p.setColor(color);
    setPen(p);
}

void IFigureElement::setFillColor(const QColor &color)
{
    // Alpha 0 makes applyPainterStyle() choose no brush, so a solid's faces never hide its dashed
    // back edges.
    m_fillColor = isSolidType(m_figureType) ? QColor(255, 255, 255, 0) : color;
    setBrush(m_fillColor);
}

void IFigureElement::setPenStyle(int style)
{
    QPen p = pen();
    p.setStyle(style >= Qt::DashLine && style <= Qt::DashDotDotLine ? Qt::PenStyle(style) : Qt::SolidLine);
    setPen(p);
}

void IFigureElement::setPenWidth(double width)
{
    prepareGeometryChange();
    QPen p = pen();
    p.setWidthF(width > 1 ? width : 2);
    setPen(p);
}

void IFigureElement::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    // The size is kept unnormalised: a negative width or height means the figure extends left of
    // or above its position, which box() resolves.
    m_rect = rect;
    setPos(rect.topLeft());
}

void IFigureElement::setProperty(int key, const QVariant &value)
{
    switch (key) {
    case FigurePenColor:
        setPenColor(value.value<QColor>());
        break;
    case FigureFillColor:
        setFillColor(value.value<QColor>());
        break;
    case FigurePenWidth:
        setPenWidth(value.toReal());
        break;
    case FigurePenStyle:
        setPenStyle(value.toInt());
        break;
    default:
        IAbstractGraphicsShapeElement::setProperty(key, value);
        break;
    }
}

QVariant IFigureElement::property(int key) const
{
    switch (key) {
    case FigureShape:
        return m_figureType;
    case FigurePenColor:
        // name() gives only #rrggbb, which is why alpha is read through a key of its own; on
        // writing, alpha comes inside the colour value.
        return penColor().name();
    case FigurePenAlpha:
        return penColor().alphaF();
    case FigureFillColor:
        return m_fillColor.name();
    case FigureFillAlpha:
        return m_fillColor.alphaF();
    case FigurePenWidth:
        return penWidth();
    case FigurePenStyle:
        return penStyle();
    default:
        return IAbstractGraphicsShapeElement::property(key);
    }
}

void IFigureElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<IFigureElement *>(target);
    if (!to)
        return;
    // The cast accepts any figure, so the exact class is compared as well: a different shape
    // receives the style but keeps its own extent.
    if (isRectType(m_figureType) && typeid(*to) == typeid(*this)) {
        to->prepareGeometryChange();
        to->m_rect = m_rect;
        to->setPos(m_rect.topLeft());
    }
    // Runs after the rect is copied, so the source's current position replaces the rect's corner
    // if the source was moved since setRect().
    copyCommon(target);
    to->setPenStyle(penStyle());
    to->setFillColor(m_fillColor);
    to->setPenColor(penColor());
    to->setPenWidth(penWidth());
}

QRectF IFigureElement::boundingRect() const
{
    // A shape outside the rectangle group has to override this, as its extent is not in m_rect.
    return isRectType(m_figureType) ? adjustForPen(box()) : QRectF();
}

void IFigureElement::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

void IFigureElement::applyPainterStyle(QPainter *painter) const
{
    if (m_fillColor.alpha() != 0)
        painter->setBrush(QBrush(m_fillColor));
    else
        painter->setBrush(Qt::NoBrush);
    painter->setPen(pen());
}

QRectF IFigureElement::adjustForPen(const QRectF &rect) const
{
    // A pen 5 wide grows each side by 2, and one 3.7 wide by 1.
    const int half = int(penWidth()) / 2;
    return rect.adjusted(-half, -half, half, half);
}

QRectF IFigureElement::box(bool truncate) const
{
    double a = m_rect.width();
    double b = m_rect.height();
    if (truncate) {
        a = int(a);
        b = int(b);
    }
    // A size of -30.6 by 20.2 gives (-30, 0, 30, 20), or (-30.6, 0, 30.6, 20.2) without
    // truncation.
    return QRectF(qMin(a, 0.0), qMin(b, 0.0), qAbs(a), qAbs(b));
}

QPen IFigureElement::dashed(const QPainter *painter)
{
    QPen p = painter->pen();
    p.setStyle(Qt::DashLine);
    return p;
}

void IFigureElement::drawBaseEllipse(QPainter *painter, const QRectF &rect, int startAngle, int backSpan)
{
    painter->save();
    QPen pen = dashed(painter);
    painter->setPen(pen);
    painter->drawArc(rect, startAngle, backSpan);
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    // The negative span sweeps the other way from the same start, so the two arcs close the
    // ellipse only when backSpan is a half turn.
    painter->drawArc(rect, startAngle, -backSpan);
    painter->restore();
}
