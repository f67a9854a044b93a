#include "board/model/idoccameraitem.h"

IDoccameraItem::IDoccameraItem(IBoard *board, const QSize &size, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_size(size)
    , m_board(board)
{
}

IDoccameraItem::~IDoccameraItem() = default;

void IDoccameraItem::pressAt(IDeviceEventArgs *)
{
}

void IDoccameraItem::moveTo(IDeviceEventArgs *)
{
}

void IDoccameraItem::releaseAt(IDeviceEventArgs *)
{
}

void IDoccameraItem::setMode(int state)
{
    m_state = state;
    update();
}

void IDoccameraItem::setArea(const QRect &area)
{
    m_area = area;
    update();
}

void IDoccameraItem::setTip(int tip)
{
    m_tip = tip;
    update();
}

void IDoccameraItem::setSize(const QSize &size)
{
    prepareGeometryChange();
    m_size = size;
    update();
}

QRectF IDoccameraItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_size));
}

void IDoccameraItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}
