#include "board/model/iscanneritem.h"

IScannerItem::IScannerItem(IBoard *board, const QSize &size, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_size(size)
    , m_board(board)
{
}

IScannerItem::~IScannerItem() = default;

void IScannerItem::pressAt(IDeviceEventArgs *)
{
}

void IScannerItem::moveTo(IDeviceEventArgs *)
{
}

void IScannerItem::releaseAt(IDeviceEventArgs *)
{
}

void IScannerItem::setMode(int state)
{
    m_state = state;
    update();
}

void IScannerItem::setTip(int tip)
{
    m_tip = tip;
    update();
}

void IScannerItem::setSize(const QSize &size)
{
    prepareGeometryChange();
    m_size = size;
    update();
}

QList<QRect> IScannerItem::areas() const
{
    return {};
}

QRectF IScannerItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_size));
}

void IScannerItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}
