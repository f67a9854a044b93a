/*
 * Builds the overlay item at the first activation that finds a board, then shows it while the mode
 * is current and hides it afterwards. Until it exists, the pointer handlers do nothing.
 */
#include "board/model/iscannermodes.h"

#include "board/iboard.h"
#include "board/model/iscanneritem.h"

namespace {
// With the live picture, under every element.
const double kOverlayZ = -9999999.0;
} // namespace

void IScannerModes::deviceDown(IDeviceEventArgs *args)
{
    if (m_item)
        m_item->pressAt(args);
}

void IScannerModes::deviceMove(IDeviceEventArgs *args)
{
    if (m_item)
        m_item->moveTo(args);
}

void IScannerModes::deviceUp(IDeviceEventArgs *args)
{
    if (m_item)
        m_item->releaseAt(args);
}

void IScannerModes::activate()
{
    if (!m_board)
        return;
    // Later activations reuse the item, which took the video size of its first activation.
    if (!m_item) {
        m_item = new IScannerItem(m_board, m_board->videoRect().size().toSize());
        m_item->setZValue(kOverlayZ);
        m_board->setScannerItem(m_item);
    }
    m_item->clearCurrentBox();
    m_item->show();
}

void IScannerModes::deactivate()
{
    IMode::deactivate();
    if (m_item)
        m_item->hide();
}
