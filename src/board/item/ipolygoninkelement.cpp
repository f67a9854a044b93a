/*
 * Draws one polygon piece of an ink stroke and keeps the segment, width and colour that toString
 * writes out. Pieces can share an ink proxy: setInkProxy registers the piece with it, and
 * leaveProxy, run on a change of proxy and by the destructor, takes the piece out and deletes a
 * proxy left without elements. A proxy passed in must therefore come from new.
 */
#include "board/item/ipolygoninkelement.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include "board/item/iinkproxy.h"
#include "board/item/linetopolygon.h"

IPolygonInkElement::IPolygonInkElement(const QLineF &segment, double width)
    : IAbstractPolygonInkElement(lineToPolygon(segment, width)), m_segment(segment), m_width(width)
{}

// Leaves the segment null and the width 0; clone relies on copyTo to fill them in.
IPolygonInkElement::IPolygonInkElement(const QPolygonF &polygon, QGraphicsItem *parent)
    : IAbstractPolygonInkElement(polygon, parent)
{}

IPolygonInkElement::~IPolygonInkElement()
{
    leaveProxy();
}

void IPolygonInkElement::leaveProxy()
{
    if (!m_proxy)
        return;
    // The piece leaves before the check, so the last one out finds the list empty.
    m_proxy->removeElement(this);
    if (m_proxy->elements().isEmpty())
        delete m_proxy;
    m_proxy = nullptr;
}

void IPolygonInkElement::setInkProxy(IInkProxy *proxy)
{
    // Leaving first would delete a proxy that holds only this segment.
    if (proxy == m_proxy)
        return;
    leaveProxy();
    m_proxy = proxy;
    if (m_proxy)
        m_proxy->addElement(this);
}

void IPolygonInkElement::setColor(const QColor &color)
{
    m_color = color;
    setBrush(QBrush(color));
    // An alpha of 255 gives 1.0 and no pen; 254 gives about 0.996 and takes the translucent
    // branch.
    if (color.alphaF() >= 1.0) {
        m_translucent = false;
        setPen(Qt::NoPen);
    } else {
        m_translucent = true;
        setPen(QPen(Qt::transparent, 1));
        setBrush(QBrush(color));
    }
}

// Numbers carry six significant digits, the default of arg, so 1234.567 is written as 1234.57.
QString IPolygonInkElement::toString() const
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8;")
        .arg(m_segment.x1())
        .arg(m_segment.y1())
        .arg(m_segment.x2())
        .arg(m_segment.y2())
        .arg(m_translucent ? 1 : 0)
        .arg(m_secondFlag ? 1 : 0)
        .arg(m_width)
        .arg(m_color.name(QColor::HexArgb));
}

IElement *IPolygonInkElement::clone() const
{
    auto *copy = new IPolygonInkElement(polygon(), nullptr);
    copyTo(copy);
    return copy;
}

void IPolygonInkElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<IPolygonInkElement *>(target);
    if (!to)
        return;
    to->setPen(pen());
    to->m_translucent = m_translucent;
    to->m_color = m_color;
    to->m_secondFlag = m_secondFlag;
    to->m_segment = m_segment;
    to->m_width = m_width;
    // The copy gets a new proxy instead of sharing this piece's.
    to->setInkProxy(new IInkProxy);
    to->setTransform(transform());
    to->setData(ZOrderKey, data(ZOrderKey));
    to->m_texturePath = m_texturePath;
    to->m_textureName = m_textureName;
    // A texture fills the copy when it loads; otherwise it keeps this fill
    // (a copy without any brush would not show).
    QPixmap texture;
    if (!m_texturePath.isEmpty() && texture.load(m_texturePath))
        to->setBrush(QBrush(texture));
    else
        to->setBrush(brush());
}

QRectF IPolygonInkElement::boundingRect() const
{
    return polygon().boundingRect();
}

// Hits are tested against the bounding box, so a point beside a slanted piece but inside its box
// counts.
QPainterPath IPolygonInkElement::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void IPolygonInkElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (m_translucent && scene())
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Once loaded, the brush carries the texture and the file is not read again, until setColor
    // replaces the brush and the next paint loads it anew.
    if (!m_texturePath.isEmpty() && brush().texture().isNull()) {
        QPixmap texture;
        if (texture.load(m_texturePath))
            setBrush(QBrush(texture));
    }
    QGraphicsPolygonItem::paint(painter, option, widget);
}
