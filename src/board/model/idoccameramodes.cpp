#include "board/model/idoccameramodes.h"

#include "board/iboard.h"
#include "board/model/idoccameraitem.h"

namespace {
const double kOverlayZ = -9999999.0;
} // namespace

void IDoccameraModes::deviceDown(IDeviceEventArgs *args)
{
    if (m_item)
        m_item->pressAt(args);
}

void IDoccameraModes::deviceMove(IDeviceEventArgs *args)
{
    if (m_item)
        m_item->moveTo(args);
}

void IDoccameraModes::deviceUp(IDeviceEventArgs *args)
{
    if (m_item)
        m_item->releaseAt(args);
}

void IDoccameraModes::activate()
{
    if (!m_board)
        return;
    if (!m_item) {
        m_item = new IDoccameraItem(m_board, m_board->videoRect().size().toSize());
        m_item->setZValue(kOverlayZ);
        m_board->setDoccameraItem(m_item);
    }
    m_item->setArea(QRect(0, 0, 0, 0));
    m_item->show();
}

void IDoccameraModes::deactivate()
{
    IMode::deactivate();
    if (m_item)
        m_item->hide();
}
