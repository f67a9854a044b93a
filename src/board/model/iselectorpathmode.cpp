/*
 * Turns a press, its moves and its release into calls on two frames, one for text and one for
 * pictures. The press picks the case from the item under it and records that item with a few
 * flags. Moves and the release follow this record, not whatever lies under the pointer by then.
 * The release clears the flags but keeps the item pointer, so forgetItems has to drop it when the
 * item goes away.
 */
#include "board/model/iselectorpathmode.h"

#include <QGraphicsItem>
#include <QMouseEvent>

#include "board/iboard.h"
#include "board/islide.h"
#include "board/item/ielement.h"
#include "board/item/ielementframe.h"
#include "board/item/ipictureelemnt.h"
#include "board/item/isceneelementframe.h"
#include "board/item/itextelement.h"
#include "board/model/ideviceeventargs.h"

void ISelectorPathMode::activate()
{
    IMode::activate();
    if (m_board)
        m_board->setViewCursor(QCursor(Qt::ArrowCursor));
}

void ISelectorPathMode::hideFrames()
{
    IElementFrame *frame = m_board->elementFrame();
    frame->setFrameVisible(false);
    frame->setItemsGrouped(false);
    if (ISceneElementFrame *text = m_board->textElementFrame()) {
        text->setFrameVisible(false);
        text->setItemsGrouped(false);
        text->endTextEditing();
    }
}

void ISelectorPathMode::deactivate()
{
    // Cleared even without a board, so a release that comes after the mode was left, with no new
    // press, touches no item.
    m_sawPress = false;
    if (!m_board)
        return;
    hideFrames();
    if (ISceneElementFrame *text = m_board->textElementFrame())
        text->setSelected(false);
}

// The pressed item is remembered beyond its release and is not owned here. Without this reset,
// deviceMove or deviceUp could call type() on a deleted item.
void ISelectorPathMode::forgetItems(const QSet<QGraphicsItem *> &items)
{
    if (items.contains(m_pressedItem))
        m_pressedItem = nullptr;
}

void ISelectorPathMode::deviceDown(IDeviceEventArgs *args)
{
    IMode::deviceDown(args);
    ISlide *slide = scene();
    if (!slide)
        return;
    // Set only once a slide is known: a press without one leaves the release with nothing to act
    // on.
    m_sawPress = true;
    m_pressedItem = m_board->itemAt(args->pos());
    IElementFrame *elementFrame = m_board->elementFrame();
    ISceneElementFrame *textFrame = slide->textElementFrame();
    if (!textFrame)
        return;
    QGraphicsItem *item = m_pressedItem;

    // A text that belongs to the group of either frame is left to the branches below, so that the
    // frames are not attached to their own parts.
    if (item && item->type() == ITextElement::Type && !elementFrame->isFrameGroup(item) &&
        !textFrame->isFrameGroup(item)) {
        const bool locked = dynamic_cast<IElement *>(item)->isLocked();
        if (!locked) {
            elementFrame->setFrameVisible(false);
            elementFrame->setItemsGrouped(false);
        }
        // A first click only frames the text; a click on the text the
        // visible frame holds starts editing at its release.
        if (!(textFrame->isFrameVisible() && textFrame->item() == item))
            textFrame->setCursorRefreshPending(true);
        // Attaching comes after the test above, which needs the item the frame held before this
        // press.
        textFrame->attachItem(item);
        // Unlocked text that is not being edited loses its frame during the press; deviceUp shows
        // it again.
        if (!textFrame->isTextEditing() && !locked)
            textFrame->setFrameVisible(false);
        textFrame->setSelected(false);
        textFrame->inputMousePress(args->pos(), Qt::NoModifier);
        m_pressed = true;
    } else if (item && item == dynamic_cast<QGraphicsItem *>(textFrame)) {
        // From here the moves and the release go to the frame, wherever the pointer is.
        m_framePressed = true;
        textFrame->inputMousePress(args->pos(), Qt::NoModifier);
    } else if (item && textFrame->isFrameGroup(item)) {
        // The frame's own buttons handle the press.
    } else {
        // Also reached by a press on a picture: both frames vanish now, and the release puts the
        // element frame on it.
        hideFrames();
    }
}

void ISelectorPathMode::deviceMove(IDeviceEventArgs *args)
{
    IMode::deviceMove(args);
    ISceneElementFrame *textFrame = m_board->textElementFrame();
    if (!textFrame)
        return;
    if (m_framePressed)
        textFrame->inputMouseMove(args->pos(), Qt::NoModifier);
    if (m_pressed && m_pressedItem && m_pressedItem->type() == ITextElement::Type)
        textFrame->inputMouseMove(args->pos(), Qt::NoModifier);
}

void ISelectorPathMode::deviceUp(IDeviceEventArgs *args)
{
    IMode::deviceUp(args);
    ISceneElementFrame *textFrame = m_board->textElementFrame();
    if (m_sawPress && textFrame) {
        if (m_framePressed) {
            m_framePressed = false;
            textFrame->inputMouseRelease(args->pos(), Qt::NoModifier);
        }
        // The item's type decides here, not m_pressed.
        if (m_pressedItem && m_pressedItem->type() == ITextElement::Type) {
            textFrame->inputMouseRelease(args->pos(), Qt::NoModifier);
            textFrame->setFrameVisible(true);
            textFrame->setSelected(true);
        }
        if (m_pressedItem && m_pressedItem->type() == IPictureElemnt::Type) {
            IElementFrame *frame = m_board->elementFrame();
            // Keyboard modifiers count only when a real mouse release is behind the call; other
            // input is passed on as unmodified.
            const bool mouseRelease = args->event() && args->event()->type() == QEvent::MouseButtonRelease;
            frame->inputMouseRelease(framePoint(frame, args),
                                     mouseRelease ? args->modifiers() : Qt::NoModifier);
            frame->setItems({m_pressedItem}, true);
            frame->setFrameVisible(true);
            frame->setSelected(true);
        }
    }
    // Reset on each release, even one that found no text frame, so that no flag reaches into the
    // next gesture.
    m_pressed = false;
    m_framePressed = false;
    m_sawPress = false;
}
