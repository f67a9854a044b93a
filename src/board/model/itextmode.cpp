/*
 * Creates a text element where the pointer is released and opens it for editing through the text
 * frame. A release counts only if the mode has seen a press. Activation stores the board's cursor
 * and deactivation puts it back, then ends the editing and hides the frame.
 */
#include "board/model/itextmode.h"

#include "board/iboard.h"
#include "board/iboardstate.h"
#include "board/islide.h"
#include "board/item/isceneelementframe.h"
#include "board/item/itextelement.h"
#include "board/model/ideviceeventargs.h"

namespace {
const char kFontFamily[] = "Arial";
const double kFontPointSize = 24;
const double kTextWidth = 500;
} // namespace

void ITextMode::deviceDown(IDeviceEventArgs *args)
{
    IMode::deviceDown(args);
    m_pressedSeen = true;
}

void ITextMode::deviceUp(IDeviceEventArgs *args)
{
    ISlide *slide = scene();
    if (!m_pressedSeen || !slide || !m_board)
        return;
    auto *text = new ITextElement(QString(), nullptr);
    text->setFontFamily(kFontFamily);
    text->setFontPointSize(kFontPointSize);
    text->adjustTextWidth(kTextWidth);
    text->setPos(m_board->viewToScene(args->pos()));
    text->setTextColor(QColor(0, 0, 0, 0));
    // Colour and opacity are separate settings of the board state, so the opacity is written in as
    // the alpha of the copy.
    QColor ink = boardState()->inkColor();
    ink.setAlpha(boardState()->inkOpacity());
    text->setDefaultTextColor(ink);
    // Upright on a turned view.
    text->setRotation(text->rotation() - m_board->rotation());
    slide->addElement(text, false);

    ISceneElementFrame *frame = m_board->textElementFrame();
    if (frame) {
        frame->setItems({text}, true);
        // The flag is off just while editing begins, so that a focus change during that call does
        // not end it at once.
        text->setEndEditOnFocusOut(false);
        frame->beginTextEditing();
        text->setEndEditOnFocusOut(true);
    }
    text->setFocus(Qt::OtherFocusReason);
    m_board->setFocus(Qt::OtherFocusReason);
}

void ITextMode::activate()
{
    if (!m_board)
        return;
    m_savedCursor = m_board->cursor();
    m_board->setViewCursor(QCursor(Qt::IBeamCursor));
}

void ITextMode::deactivate()
{
    IMode::deactivate();
    if (!m_board)
        return;
    // Relies on an earlier activate with a board; otherwise this would set a default arrow cursor.
    m_board->setViewCursor(m_savedCursor);
    if (ISceneElementFrame *frame = m_board->textElementFrame()) {
        frame->endTextEditing();
        frame->setFrameVisible(false);
    }
}
