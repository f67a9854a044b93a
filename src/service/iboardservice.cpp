/*
 * Forwards pen, eraser, mode and clear commands to the board that board() gives at the time of the
 * call. Settings go to the board's state, tool changes to its setMode, and the three clear
 * commands share one path: hide the frames, let the slide take its items, have the board free
 * them. The fading pen is a global flag, g_inkFadeOut, which setPenMode resets and setFadingPen
 * sets.
 */
#include "service/iboardservice.h"

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "board/iboardstate.h"
#include "board/islide.h"
#include "board/item/ielementframe.h"
#include "board/item/isceneelementframe.h"
#include "iglobals.h"

using namespace KV_IBOARD_ENUM;

IBoardService::IBoardService() : IService(nullptr) {}

// Times 255 / 100 rather than times 2.55, which is a hair under in binary
// and made 100 % come out as 254.
int IBoardService::opacityFromPercent(double percent)
{
    // The cast drops the fraction: 50 gives 127.5 and so 127, while 100 gives exactly 255. Nothing
    // is clamped here.
    return int(percent * 255.0 / 100.0);
}

IBoardService *IBoardService::instance()
{
    static IBoardService service;
    return &service;
}

ISlide *IBoardService::prepareClear()
{
    IBoard *b = board();
    if (!b)
        return nullptr;
    IElementFrame *frame = b->elementFrame();
    // The frames let go of their items before the slide removes them, as the board frees those
    // items afterwards.
    frame->setFrameVisible(false);
    frame->setItemsGrouped(false);
    ISlide *slide = b->currentSlide();
    if (!slide)
        return nullptr;
    if (ISceneElementFrame *text = slide->textElementFrame()) {
        text->setFrameVisible(false);
        text->setItemsGrouped(false);
        text->endTextEditing();
    }
    return slide;
}

// Listeners learn of the removed elements through the slide's signal, which
// comes before the items are freed.
void IBoardService::clear(QSet<QGraphicsItem *> (ISlide::*take)())
{
    // A slide implies a board, so board() needs no second test. The slide's function runs first,
    // as the argument, and the set it returns is what the board frees.
    if (ISlide *slide = prepareClear())
        board()->deleteRemovedItems((slide->*take)());
}

void IBoardService::clearElements()
{
    clear(&ISlide::clearElements);
}

void IBoardService::clearDrawings()
{
    clear(&ISlide::clearDrawings);
}

void IBoardService::clearPathsAndTexts()
{
    clear(&ISlide::clearPathsAndTexts);
}

void IBoardService::setPenColor(const QColor &color)
{
    if (board())
        board()->boardState()->setInkColor(color);
}

void IBoardService::setPenWidth(const int &width)
{
    if (board())
        board()->boardState()->setInkThickness(width);
}

void IBoardService::setPenOpacity(const int &percent)
{
    if (board())
        board()->boardState()->setInkOpacity(opacityFromPercent(percent));
}

void IBoardService::setPenStyle(const int &style)
{
    if (board())
        board()->boardState()->setLineStyle(style);
}

void IBoardService::setPen(const QColor &color, const int &thickness, const int &opacity, const int &style)
{
    if (!board())
        return;
    IBoardState *state = board()->boardState();
    state->setInkColor(color);
    state->setInkThickness(thickness);
    // Already on the 0-255 scale: 100 stays 100 here, while setPenOpacity(100) stores 255.
    state->setInkOpacity(opacity);
    state->setLineStyle(style);
}

void IBoardService::setEraserSize(const int &size)
{
    if (board())
        board()->boardState()->setPointEraserSize(QSizeF(size, size));
}

void IBoardService::setMode(int id)
{
    if (board())
        board()->setMode(id);
}

// The unnamed bool is ignored here and in the other mode commands, so passing false selects the
// mode as well.
void IBoardService::setSelectMode(bool)
{
    setMode(ModeSelect);
}

void IBoardService::setTextMode(bool)
{
    setMode(ModeText);
}

void IBoardService::setEraseMode(int size, bool)
{
    if (!board())
        return;
    // Changes only the board's eraser; the configured g_eraseSize stays as it was.
    board()->boardState()->setPointEraserSize(QSizeF(size, size));
    board()->setMode(ModePathErase);
}

void IBoardService::setPenMode(const QColor &color, double thickness, double percent, bool)
{
    if (IBoard *b = board()) {
        IBoardState *state = b->boardState();
        state->setInkColor(color);
        // The fraction is cut off, not rounded: 4.9 becomes 4.
        state->setInkThickness(int(thickness));
        state->setInkOpacity(opacityFromPercent(percent));
        b->setMode(ModePen);
    }
    g_inkFadeOut = false;
}

void IBoardService::setFadingPen(const bool &on)
{
    // A pen already in use keeps its current colour and width. The configured transparency is a
    // percentage, which setPenMode converts.
    if (on && board() && board()->mode() != ModePen)
        setPenMode(g_pencilColor, double(g_pencilThickness), double(g_pencilTransparent), false);
    // Must follow setPenMode, which sets the flag to false.
    g_inkFadeOut = on;
}

void IBoardService::setLineMode(bool)
{
    setMode(ModeLine);
}

void IBoardService::setArrowLineMode(bool)
{
    setMode(ModeArrowLine);
}

void IBoardService::setCircleMode(bool)
{
    setMode(ModeCircle);
}

void IBoardService::setEllipseMode(bool)
{
    setMode(ModeEllipse);
}

void IBoardService::setTriangleMode(bool)
{
    setMode(ModeTriangle);
}

void IBoardService::setPolygonMode(bool)
{
    setMode(ModePolygon);
}

void IBoardService::setRectangleMode(bool)
{
    setMode(ModeRectangle);
}

void IBoardService::setLogicalSize(const QSizeF &size)
{
    if (board())
        board()->setLogicalSize(size);
}
