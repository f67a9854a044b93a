/*
 * Routes the pointer of the document-camera board to three receivers: the selection overlay, the
 * frame around a picture element and the text frame. The overlay gets each event first, whatever
 * else is hit. deviceDown() remembers the hit item and whether the text frame was pressed, and
 * deviceMove() and deviceUp() act on that memory. activate() creates the overlay the first time
 * and reuses it later.
 */
#include "board/model/idoccameramodes.h"

#include "board/iboard.h"
#include "board/islide.h"
#include "board/item/ielementframe.h"
#include "board/item/ipictureelemnt.h"
#include "board/item/isceneelementframe.h"
#include "board/model/idoccameraitem.h"
#include "board/model/ideviceeventargs.h"

namespace {
// Far below the default of 0, so sibling items with ordinary z values are stacked above the
// overlay.
const double kOverlayZ = -9999999.0;
} // namespace

void IDoccameraModes::deviceDown(IDeviceEventArgs *args)
{
    if (m_item)
        m_item->pressAt(args);
    ISlide *slide = scene();
    if (!slide)
        return;
    m_sawPress = true;
    m_hitItem = m_board->itemAt(args->pos());
    IElementFrame *frame = m_board->elementFrame();
    ISceneElementFrame *textFrame = slide->textElementFrame();
    // The frame is attached but stays hidden while the button is down; deviceUp() makes it visible
    // and selected. The press has to reach the frame here so that the release sent there has its
    // counterpart.
    if (m_hitItem && m_hitItem->type() == IPictureElemnt::Type) {
        if (textFrame)
            textFrame->setFrameVisible(false);
        frame->attachItems({m_hitItem});
        frame->setFrameVisible(false);
        frame->inputMousePress(framePoint(frame, args), Qt::NoModifier);
        return;
    }
    // The cast gives the frame's address as a graphics item, which is what the hit test returned
    // and can be compared with.
    if (textFrame && m_hitItem && m_hitItem == dynamic_cast<QGraphicsItem *>(textFrame)) {
        m_textFramePress = true;
        textFrame->inputMousePress(args->pos(), Qt::NoModifier);
        return;
    }
    // A press on anything else clears the selection: both frames are hidden and ungrouped, and
    // text editing ends.
    frame->setFrameVisible(false);
    frame->setItemsGrouped(false);
    if (textFrame) {
        textFrame->setFrameVisible(false);
        textFrame->setItemsGrouped(false);
        textFrame->endTextEditing();
    }
}

void IDoccameraModes::deviceMove(IDeviceEventArgs *args)
{
    // Moves without a pressed button are passed on too; the overlay needs them to find the handle
    // for the next press.
    if (m_item)
        m_item->moveTo(args);
    if (m_textFramePress) {
        if (ISceneElementFrame *textFrame = m_board->textElementFrame())
            textFrame->inputMouseMove(args->pos(), Qt::NoModifier);
    }
}

void IDoccameraModes::deviceUp(IDeviceEventArgs *args)
{
    if (m_item)
        m_item->finishDrag();
    ISceneElementFrame *textFrame = m_board->textElementFrame();
    if (m_textFramePress) {
        m_textFramePress = false;
        if (textFrame)
            textFrame->inputMouseRelease(args->pos(), Qt::NoModifier);
    }
    // The flag is tested before the pointer is used, because the hit item is not cleared after a
    // release.
    if (m_sawPress && m_hitItem && m_hitItem->type() == IPictureElemnt::Type) {
        IElementFrame *frame = m_board->elementFrame();
        frame->inputMouseRelease(framePoint(frame, args), args->modifiers());
        frame->setItems({m_hitItem}, true);
        frame->setFrameVisible(true);
        frame->setSelected(true);
    }
    m_textFramePress = false;
    m_sawPress = false;
}

void IDoccameraModes::forgetItems(const QSet<QGraphicsItem *> &items)
{
    // Called with items that are going away; without this, deviceUp() would read the type of an
    // item that no longer exists.
    if (items.contains(m_hitItem))
        m_hitItem = nullptr;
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
    // Reactivation starts without a selection, since the overlay object and its old area outlive
    // deactivate().
    m_item->setArea(QRect(0, 0, 0, 0));
    m_item->show();
}

void IDoccameraModes::deactivate()
{
    IMode::deactivate();
    m_sawPress = false;
    if (m_item)
        m_item->hide();
}
