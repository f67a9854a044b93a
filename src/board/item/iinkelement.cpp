/*
 * Groups the segments of one ink stroke and presents them as a single element. Kind and thickness
 * are stored here, but colour and texture belong to the segments: reading asks the first one, and
 * writing a colour goes to them all. Eraser pieces are children like the rest, and m_pieces merely
 * marks which ones they are, so points() and clone() can tell them apart.
 */
#include "board/item/iinkelement.h"

#include <QStyleOptionGraphicsItem>

#include "board/islide.h"
#include "board/item/ipolygoninkelement.h"

using namespace KV_IBOARD_ENUM;

IInkElement::IInkElement(QGraphicsItem *parent) : ILeafElement<IAbstractGraphicsElementGroup>(parent)
{
    setFlag(ItemSendsGeometryChanges, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    setId(createUuidString());
    setLocked(false);
}

IPolygonInkElement *IInkElement::firstSegment() const
{
    for (QGraphicsItem *child : childItems()) {
        if (auto *segment = dynamic_cast<IPolygonInkElement *>(child))
            return segment;
    }
    return nullptr;
}

QString IInkElement::points() const
{
    QString records;
    for (QGraphicsItem *child : childItems()) {
        auto *segment = dynamic_cast<IPolygonInkElement *>(child);
        // A piece was cut from a drawn segment, so it is left out of the records.
        if (segment && !m_pieces.contains(child))
            records += segment->toString();
    }
    return records;
}

void IInkElement::setProperty(int key, const QVariant &value)
{
    switch (key) {
    case InkKind:
        m_kind = value.toInt();
        break;
    case InkColor: {
        QColor color;
        color.setNamedColor(value.toString());
        // Pieces are recoloured too; with no segments the colour is kept nowhere.
        for (QGraphicsItem *child : childItems()) {
            if (auto *segment = dynamic_cast<IPolygonInkElement *>(child))
                segment->setColor(color);
        }
        break;
    }
    case InkThickness:
        m_thickness = value.toReal();
        break;
    default:
        IAbstractGraphicsElementGroup::setProperty(key, value);
        break;
    }
}

QVariant IInkElement::property(int key) const
{
    const IPolygonInkElement *first = firstSegment();
    switch (key) {
    case InkKind:
        return m_kind;
    case InkColor:
        // Without a segment the answer is that of an invalid QColor, and the texture keys give
        // empty strings.
        return first ? first->color().name() : QColor().name();
    case InkAlpha:
        return first ? first->color().alphaF() : QColor().alphaF();
    case InkThickness:
        return m_thickness;
    case InkPoints:
        return points();
    case InkTextureName:
        return first ? first->textureName() : QString();
    case InkTexturePath:
        return first ? first->texturePath() : QString();
    default:
        return IAbstractGraphicsElementGroup::property(key);
    }
}

IElement *IInkElement::clone() const
{
    auto *copy = new IInkElement(nullptr);
    for (QGraphicsItem *child : childItems()) {
        const bool piece = m_pieces.contains(child);
        // For kinds other than 2 the clone returns to the drawn segments alone.
        if (m_kind != 2 && piece)
            continue;
        auto *segment = dynamic_cast<IPolygonInkElement *>(child);
        if (!segment)
            continue;
        auto *segmentCopy = static_cast<IPolygonInkElement *>(segment->clone());
        segmentCopy->setColor(segment->color());
        // Makes the copy the segment's parent and owner. This happens while the copy is still at
        // the origin without a transformation, since addToGroup() preserves scene placement and
        // would otherwise adjust the segment to offset the group's.
        copy->addToGroup(segmentCopy);
        segmentCopy->setInkElement(copy);
        // Marked again in the copy, so its points() leaves the piece out as well.
        if (piece)
            copy->appendPiece(segmentCopy);
    }
    // Comes last, so position and transformation move the filled group as a whole.
    copyTo(copy);
    return copy;
}

void IInkElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<IInkElement *>(target);
    if (!to)
        return;
    // Segments and pieces are not copied here; only clone() duplicates them.
    copyCommon(target);
    to->m_kind = m_kind;
    to->m_thickness = m_thickness;
}

QPainterPath IInkElement::shape() const
{
    QPainterPath outline;
    if (isSelected()) {
        // A selected stroke can be hit anywhere in its bounding box, not just on the ink.
        outline.addRect(boundingRect());
        return outline;
    }
    // Winding fill: overlapping segments add up instead of cancelling.
    outline.setFillRule(Qt::WindingFill);
    for (QGraphicsItem *child : childItems())
        outline.addPath(child->mapToParent(child->shape()));
    return outline;
}

void IInkElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QStyleOptionGraphicsItem plain(*option);
    // The group's own paint draws a dashed frame for a selected item; clearing the flag in a copy
    // of the option suppresses it. The segments paint themselves as child items.
    plain.state &= ~QStyle::State_Selected;
    QGraphicsItemGroup::paint(painter, &plain, widget);
}
