/*
 * Gives the drawn shapes their common state and paints a path only where it has not been erased. A
 * shape supplies its path and region, and the eraser adds to a second region that is cut out when
 * painting. Once that covers the whole shape, the caller is told so.
 */
#include "board/path/ipathelement.h"

#include <QDebug>
#include <QPainter>

#include "board/islide.h"

namespace {
// Path elements stack from the bottom of the drawings.
const double kPathZOrder = -9000000.0;
} // namespace

IPathElement::IPathElement(QGraphicsItem *parent) : IAbstractPathElement(parent)
{
    init();
}

IPathElement::IPathElement(const QPainterPath &path, QGraphicsItem *parent)
    : IAbstractPathElement(path, parent)
{
    init();
}

IPathElement::~IPathElement() = default;

// Leaves the item unselectable; shapes that call initElement afterwards become selectable and get
// their id and kind there.
void IPathElement::init()
{
    setZOrder(kPathZOrder);
    setFlag(ItemSendsGeometryChanges, true);
    setFlag(ItemIsSelectable, false);
    // The drawing is cached, so a change in the erased part shows only after an update call.
    setCacheMode(ItemCoordinateCache);
}

void IPathElement::initElement(int kind)
{
    setFlag(ItemSendsGeometryChanges, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    setId(createUuidString());
    setKind(kind);
}

QColor IPathElement::paintColor() const
{
    QColor c = m_color;
    c.setAlpha(m_alpha);
    return c;
}

QRegion IPathElement::region() const
{
    // Without a region of its own, the element takes its bounding rectangle and keeps it from then
    // on.
    if (m_region.isNull() || m_region.isEmpty())
        m_region = QRegion(boundingRect().toRect());
    return m_region;
}

bool IPathElement::addEraseRegion(const QRegion &region)
{
    m_eraseRegion = m_eraseRegion.united(region);
    // The union stays the same exactly when m_region lies inside the erased area. For a region 100
    // wide, erasing the left half returns false and repaints; erasing the right half then returns
    // true.
    if (m_eraseRegion.united(m_region) == m_eraseRegion) {
        qDebug() << "delete path item";
        return true;
    }
    update(region.boundingRect());
    return false;
}

QRectF IPathElement::boundingRect() const
{
    // A pen reaches half its width beyond the path, so growing by the full width leaves room to
    // spare.
    const double w = m_width;
    return path().boundingRect().adjusted(-w, -w, w, w);
}

QPainterPath IPathElement::shape() const
{
    QPainterPath p;
    // Hits count anywhere in the path's rectangle, including the inside of an outline.
    p.addRect(path().boundingRect());
    return p;
}

void IPathElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Drawn without Qt's selection outline, clipped to what is left.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRegion(region().subtracted(m_eraseRegion), Qt::ReplaceClip);
    painter->drawPath(path());
}

void IPathElement::copyPathFields(IPathElement *target) const
{
    IAbstractPathElement::copyTo(target);
    target->setColor(m_color);
    target->setFillColor(m_fillColor);
    target->setOpacity(opacity());
    target->setWidth(m_width);
    target->setKind(m_kind);
    target->setPoints(m_points);
    // The copy keeps the holes already rubbed into the original.
    target->setEraseRegion(m_eraseRegion);
}

void IPathElement::copyTo(IElement *target) const
{
    if (auto *to = dynamic_cast<IPathElement *>(target))
        copyPathFields(to);
}

IElement *IPathElement::clone() const
{
    auto *copy = new IPathElement(path(), nullptr);
    copyTo(copy);
    return copy;
}
