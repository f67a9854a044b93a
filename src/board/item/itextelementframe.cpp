/*
 * Draws a frame with seven buttons around one item of the scene and keeps it fitted to that item.
 * Attaching an item connects its signals when it is a text, takes over its lock state and ends in
 * updateFrame, which reads the item's scene rectangle, then sets the frame's position and size,
 * and last places handles and buttons. Changes of the document's size come back to updateFrame
 * unless m_suppressRefit is set. Drags and pinches share beginTransform and endTransform, which
 * turn a series of moves into one pair of before and after signals.
 */
#include "board/item/itextelementframe.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "board/islide.h"
#include "board/item/ielement.h"
#include "board/item/itextelement.h"
#include "board/item/itextframebutton.h"

namespace {
// Above every element of the slide.
const double kFrameZ = 2147483647.0;
const Qt::TextInteractionFlags kEditingFlags =
    Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;

// Callers divide by the result, so a product that is zero, infinite or not a number must become 1.
// A negative product passes through unchanged.
double usableFactor(double product)
{
    return std::isfinite(product) && product != 0 ? product : 1.0;
}
} // namespace

QCursor ITextElementFrame::moveCursor()
{
    return QCursor(QPixmap(QStringLiteral(":/cursors/cursors/move.png")));
}

// Q_INIT_RESOURCE declares a function and therefore can't be expanded inside a namespace, so this
// helper stands outside the unnamed one above.
static void initBoardResources()
{
    Q_INIT_RESOURCE(board);
}

ITextElementFrame::ITextElementFrame(QGraphicsItem *parent) : QObject(nullptr), QGraphicsRectItem(parent)
{
    initBoardResources();
    setZValue(kFrameZ);
    setRect(0, 0, 0, 0);
    setCursor(moveCursor());
    // Indexed by Button: MoveButton sits at the top left corner and takes the same diagonal cursor
    // as BottomRightScale, while LockButton comes last with the plain arrow.
    const Qt::CursorShape cursors[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor,
                                       Qt::SizeFDiagCursor, Qt::SizeHorCursor,   Qt::SizeHorCursor,
                                       Qt::ArrowCursor};
    for (int i = 0; i < 7; ++i) {
        auto *button = new ITextFrameButton(true, this);
        button->setCursor(cursors[i]);
        // All seven buttons share these three slots, which find out the pressed button by
        // comparing sender() with m_buttons.
        connect(button, &ITextFrameButton::mousePress, this, &ITextElementFrame::inputMousePressEvent);
        connect(button, &ITextFrameButton::mouseMove, this, &ITextElementFrame::inputMouseMoveEvent);
        connect(button, &ITextFrameButton::mouseRelease, this, &ITextElementFrame::inputMouseReleaseEvent);
        m_buttons[i] = button;
    }
    layoutHandles();
    // The state until an item is attached; from then on lock and unlock decide which buttons show.
    for (Button hidden : {MoveButton, BottomRightScale, LeftWidth, RightWidth, LockButton})
        m_buttons[hidden]->hide();
}

ITextElementFrame::~ITextElementFrame() = default;

QList<ITextFrameButton *> ITextElementFrame::buttons() const
{
    return QList<ITextFrameButton *>(std::begin(m_buttons), std::end(m_buttons));
}

QPointF ITextElementFrame::slideFactors() const
{
    auto *slide = qobject_cast<ISlide *>(scene());
    if (!slide)
        return QPointF(1, 1);
    return QPointF(usableFactor(slide->matrix().m11() * slide->scaleFactor()),
                   usableFactor(slide->matrix().m22() * slide->scaleFactor()));
}

// Positions count as scene positions here. A subclass whose input arrives in view coordinates
// overrides this, and the body drags then work unchanged.
QPointF ITextElementFrame::toScene(const QPointF &pos) const
{
    return pos;
}

// ---- geometry ---------------------------------------------------------------

void ITextElementFrame::setFrameGeometry(const QPointF &pos, QSizeF size)
{
    setFramePos(pos);
    setFrameSize(size.width(), size.height());
}

// Keeps three nested origins: m_logicalPos is the item's corner, m_framePos lies mY outside it,
// and the item position lies a further mX plus the left and top spaces out. With mX 8, mY 4, a top
// space of 20 and pos (100, 50), the frame position is (96, 46) and the item position (88, 18).
// The margins are cut to whole numbers, as in layoutHandles.
void ITextElementFrame::setFramePos(const QPointF &pos)
{
    const int mX = int(handleMarginX());
    const int mY = int(handleMarginY());
    m_logicalPos = pos;
    m_framePos = QPointF(pos.x() - mY, pos.y() - mY);
    setPos(m_framePos.x() - mX - m_leftSpace, m_framePos.y() - mX - m_topSpace);
}

// When boundedSize changes the wanted size, the frame shifts by half the difference so that it
// stays centred. A width of 10 raised to 30 gives dx = -10, so 10 units are added on either side.
// The logical size is kept in whole units, with fractions cut off.
void ITextElementFrame::setFrameSize(double width, double height)
{
    const int mY = int(handleMarginY());
    const QSizeF bounded = boundedSize(QSizeF(width, height));
    const int dx = bounded.width() != width ? int((width - bounded.width()) * 0.5) : 0;
    const int dy = bounded.height() != height ? int((height - bounded.height()) * 0.5) : 0;
    if (dx != 0 || dy != 0)
        setFramePos(m_logicalPos + QPointF(dx, dy));
    m_logicalWidth = int(bounded.width());
    m_logicalHeight = int(bounded.height());
    // Must come before m_frameSize changes: boundingRect depends on it, and the scene has to learn
    // of the old rectangle first.
    prepareGeometryChange();
    m_frameSize = QSizeF(2 * mY + m_logicalWidth, 2 * mY + m_logicalHeight);
    layoutHandles();
}

// Starts at (0, 0) and matches the offsets of setFramePos. With mX 8, mY 4, no outer spaces and a
// 200 by 40 item, m_frameSize is 208 by 48 and the result 224 by 64, with the item at (12, 12)
// inside it.
QRectF ITextElementFrame::boundingRect() const
{
    const double mX = handleMarginX();
    return QRectF(0, 0, int(m_leftSpace + 2 * mX + m_rightSpace) + m_frameSize.width(),
                  int(2 * mX) + m_frameSize.height() + m_topSpace + m_bottomSpace);
}

// A ring, not a full rectangle: the hole over the text lets clicks reach the text even though the
// frame is stacked above it. The top space is left out of the ring as well.
QPainterPath ITextElementFrame::shape() const
{
    const double mX = handleMarginX();
    const double mY = handleMarginY();
    QPainterPath outer;
    outer.addRect(boundingRect().adjusted(0, m_topSpace, 0, 0));
    QPainterPath inner;
    inner.addRect(
        boundingRect().adjusted(m_leftSpace + mX + mY, m_topSpace + mX + mY, -(mX + mY), -(mX + mY)));
    return outer.subtracted(inner);
}

void ITextElementFrame::setHandleSize(const QSize &size)
{
    if (m_handles.setSize(size))
        layoutHandles();
}

// Uses the same rectangle that paintFrame outlines, so handles sit on the drawn line. Change both
// together.
void ITextElementFrame::layoutHandles()
{
    const int mX = int(handleMarginX());
    m_handles.layout(boundingRect().adjusted(mX + m_leftSpace, mX + m_topSpace, -(mX + m_rightSpace),
                                             -(mX + m_bottomSpace)));
}

// Reads the handle rectangles, so layoutHandles must have run for the current size. The array
// follows the order of Button, and each button is moved back by half its size to centre it: a 24
// by 24 button on a handle centred at (8, 8) goes to (-4, -4).
void ITextElementFrame::placeButtons()
{
    const QRectF centres[] = {m_handles.rect(IFrameHandles::TopLeft),
                              m_handles.rect(IFrameHandles::TopRight),
                              m_handles.rect(IFrameHandles::BottomLeft),
                              m_handles.rect(IFrameHandles::BottomRight),
                              m_handles.rect(IFrameHandles::Left),
                              m_handles.rect(IFrameHandles::Right),
                              buttonRect()};
    for (int i = 0; i < 7; ++i) {
        const QSizeF size = m_buttons[i]->sceneBoundingRect().size();
        m_buttons[i]->setPos(centres[i].center() - QPointF(size.width() / 2, size.height() / 2));
    }
}

// Fits the frame to the item again from scratch, dropping whatever a drag left in the logical
// position and size. The position is set before the size because setFrameSize may shift it to keep
// a bounded frame centred; the other way round, that shift would be lost.
void ITextElementFrame::updateFrame()
{
    if (!m_item)
        return;
    const QRectF r = m_item->sceneBoundingRect();
    setFramePos(r.topLeft());
    setFrameSize(r.width(), r.height());
    update();
    layoutHandles();
    placeButtons();
}

// A size of 30 with a gap of 5 reserves 35; a size of 0 or less keeps the space set earlier.
// Without apply, the frame's position and handles keep their old places until the next
// updateFrame, so several spaces can be set before one refit. The other three setters work alike.
void ITextElementFrame::setTopSpace(double size, double gap, bool apply)
{
    if (size <= 0)
        return;
    prepareGeometryChange();
    m_topSpace = size + gap;
    if (apply)
        updateFrame();
}

void ITextElementFrame::setRightSpace(double size, double gap, bool apply)
{
    if (size <= 0)
        return;
    prepareGeometryChange();
    m_rightSpace = size + gap;
    if (apply)
        updateFrame();
}

void ITextElementFrame::setLeftSpace(double size, double gap, bool apply)
{
    if (size <= 0)
        return;
    prepareGeometryChange();
    m_leftSpace = size + gap;
    if (apply)
        updateFrame();
}

void ITextElementFrame::setBottomSpace(double size, double gap, bool apply)
{
    if (size <= 0)
        return;
    prepareGeometryChange();
    m_bottomSpace = size + gap;
    if (apply)
        updateFrame();
}

// ---- painting -----------------------------------------------------------------

void ITextElementFrame::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // No outline or handles are drawn during a drag or pinch. The buttons are child items that
    // paint themselves, so they are faded separately through setButtonOpacity.
    if (m_moving || m_rotating || m_scaling)
        return;
    paintFrame(painter);
    paintHandles(painter);
}

void ITextElementFrame::paintFrame(QPainter *painter)
{
    const int mX = int(handleMarginX());
    const QRectF r = boundingRect().adjusted(mX + m_leftSpace, mX + m_topSpace, -(mX + m_rightSpace),
                                             -(mX + m_bottomSpace));
    // The outline keeps its width on the screen at any slide scale.
    const QPointF f = slideFactors();
    // The mean of both inverse factors. At a slide scale of 2 on both axes k is 0.5, so the pen is
    // half as wide in the scene and comes out at g_scale on the screen.
    const double k = 0.5 * (1 / f.x() + 1 / f.y());
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    const bool editing = text && text->textInteractionFlags() == Qt::TextEditorInteraction;
    painter->setPen(QPen(QColor(95, 177, 222), float(g_scale) * k, editing ? Qt::DotLine : Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
}

// ---- attaching ------------------------------------------------------------------

void ITextElementFrame::detachText(QGraphicsItem *previous)
{
    auto *text = dynamic_cast<ITextElement *>(previous);
    if (!text)
        return;
    // m_item already names the new item when this runs. The disconnects also cut the destroyed
    // handler set up in attachItem, so an emptied text has to be taken out of m_items by hand
    // below.
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    disconnect(text->document()->documentLayout(), nullptr, this, nullptr);
    disconnect(text, nullptr, this, nullptr);
    auto *slide = qobject_cast<ISlide *>(text->scene());
    if (text->toPlainText().isEmpty() && slide) {
        // An emptied text does not stay behind; removed, it is ours to free.
        m_items.removeAll(text);
        slide->removeElement(text, false);
        // A text still in a scene belongs to that scene and must not be freed here. deleteLater
        // waits for the event loop, so a handler of this text that is still running can finish.
        if (!text->scene())
            text->deleteLater();
    }
}

void ITextElementFrame::attachItem(QGraphicsItem *item)
{
    if (!item)
        return;
    // Attaching the same item again skips the connections, which would otherwise deliver each
    // signal twice, but still refreshes the lock state and the geometry.
    if (item != m_item) {
        QGraphicsItem *previous = m_item;
        m_item = item;
        detachText(previous);
        if (auto *text = dynamic_cast<ITextElement *>(item)) {
            connect(text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                    this, &ITextElementFrame::onDocumentSizeChanged);
            connect(text, &ITextElement::cursorPositionChanged, this,
                    &ITextElementFrame::onCursorPositionChanged);
            connect(text, &ITextElement::endEdit, this, &ITextElementFrame::sgLeaveTextEditor);
            // A text freed elsewhere leaves the frame.
            connect(text, &QObject::destroyed, this, [this, item] {
                // The pointer is only compared, never followed: when destroyed fires, the text's
                // own part of the object is already gone.
                m_items.removeAll(item);
                if (m_item == item)
                    m_item = nullptr;
            });
        }
    }
    if (!m_items.contains(item))
        m_items.append(item);
    // The element's stored lock decides the frame's state, and lock or unlock writes the same
    // value back. An item that is not an IElement counts as unlocked.
    auto *element = dynamic_cast<IElement *>(item);
    if (element && element->isLocked())
        lock(false);
    else
        unlock(false);
    updateFrame();
}

// Takes exactly one item; an empty or longer list leaves the present attachment as it is.
void ITextElementFrame::attachItems(QList<QGraphicsItem *> items)
{
    if (items.size() != 1)
        return;
    if (items != m_items)
        m_items = items;
    attachItem(items.first());
}

// The item is attached before the frame is shown, because showing a hidden frame saves the cursor
// of m_item.
void ITextElementFrame::setItems(QList<QGraphicsItem *> items, bool selected)
{
    if (items.size() != 1)
        return;
    attachItems(items);
    auto *element = dynamic_cast<IElement *>(items.first());
    if (element && element->isLocked())
        lock(false);
    else
        unlock(false);
    setSelected(selected);
    setFrameVisible(m_selected);
}

void ITextElementFrame::releaseItem()
{
    QGraphicsItem *item = m_item;
    if (auto *text = dynamic_cast<ITextElement *>(item)) {
        // Editing ends while the connections still stand, so an endEdit sent by finishEdit is
        // passed on as sgLeaveTextEditor.
        if (text->isEditing())
            text->finishEdit();
        disconnect(text->document()->documentLayout(), nullptr, this, nullptr);
        disconnect(text, nullptr, this, nullptr);
    }
    // Hiding gives the item its saved cursor back and so has to come before m_item is cleared.
    setFrameVisible(false);
    m_item = nullptr;
    m_items.clear();
}

void ITextElementFrame::setFrameVisible(bool visible)
{
    if (visible) {
        // The cursor is saved only on the change from hidden to visible. A repeated call with true
        // would otherwise overwrite it with one set during editing.
        if (!isVisible()) {
            show();
            if (m_item)
                m_itemCursor = m_item->cursor();
        }
        return;
    }
    hide();
    if (m_item)
        m_item->setCursor(m_itemCursor);
}

// Emits on every call, even when the value stays the same, and does not show or hide the frame;
// setItems does that afterwards.
void ITextElementFrame::setSelected(bool selected)
{
    m_selected = selected;
    emit sgSelectionChanged(selected);
}

bool ITextElementFrame::isFrameGroup(QGraphicsItem *item) const
{
    if (!item)
        return false;
    if (item == this)
        return true;
    for (ITextFrameButton *button : m_buttons) {
        if (button == item)
            return true;
    }
    return false;
}

// Also stores the lock in the attached element, so the state is found again when the element is
// next attached. The argument has no effect here.
void ITextElementFrame::lock(bool)
{
    m_locked = true;
    // A locked text is neither moved, scaled nor widened: only the lock
    // button shows.
    for (Button hidden :
         {MoveButton, BottomRightScale, LeftWidth, RightWidth, LockButton, TopRightScale, BottomLeftScale})
        m_buttons[hidden]->hide();
    m_buttons[LockButton]->show();
    if (auto *element = dynamic_cast<IElement *>(m_item))
        element->setLocked(true);
}

// Shows all seven buttons first and then takes the lock button away, the reverse of lock.
void ITextElementFrame::unlock(bool)
{
    m_locked = false;
    for (Button shown :
         {MoveButton, BottomRightScale, LeftWidth, RightWidth, LockButton, TopRightScale, BottomLeftScale})
        m_buttons[shown]->show();
    m_buttons[LockButton]->hide();
    if (auto *element = dynamic_cast<IElement *>(m_item))
        element->setLocked(false);
}

// ---- editing --------------------------------------------------------------------

void ITextElementFrame::beginTextEditing()
{
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    if (!isTextItem(m_item) || !text)
        return;
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    m_itemCursor = text->cursor();
    QTextCursor cursor = text->textCursor();
    // Typing carries on after the existing text. A click on the text places the cursor at the
    // clicked character instead, see inputMouseRelease.
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    text->setVisible(true);
    // Mouse grab and focus need a scene; outside one, only the flags and the cursor are set.
    if (text->scene()) {
        text->grabMouse();
        text->setFocus(Qt::OtherFocusReason);
        text->ungrabMouse();
    }
    emit sgEnterTextEditor();
}

void ITextElementFrame::endTextEditing()
{
    auto *text = dynamic_cast<ITextElement *>(m_item);
    if (!text || !isTextItem(m_item))
        return;
    // An empty text is finished even when it is not being edited, and sgLeaveTextEditor is not
    // emitted here for it.
    if (text->toPlainText().isEmpty()) {
        text->finishEdit();
    } else if (text->isEditing()) {
        text->finishEdit();
        emit sgLeaveTextEditor();
    }
}

bool ITextElementFrame::isTextEditing() const
{
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    // Any one of the three flags is enough, whereas paintFrame draws its dotted line only for
    // exactly Qt::TextEditorInteraction.
    return isTextItem(m_item) && text && (text->textInteractionFlags() & kEditingFlags);
}

// Unlike beginTextEditing, this leaves the text cursor and any selection where they were, so a
// resize does not lose the user's place.
void ITextElementFrame::enterEditingAfterDrag()
{
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    if (!isTextItem(m_item) || !text)
        return;
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    text->setCursor(Qt::IBeamCursor);
    text->setFocus(Qt::OtherFocusReason);
    emit sgEnterTextEditor();
}

// Width drags and pinches set m_suppressRefit because they size the frame themselves; a refit from
// the document's new layout would interfere in the middle of the gesture.
void ITextElementFrame::onDocumentSizeChanged()
{
    if (!m_suppressRefit)
        updateFrame();
}

void ITextElementFrame::onCursorPositionChanged()
{
    auto *text = dynamic_cast<ITextElement *>(m_item);
    if (!text)
        return;
    // Reports the format at the text cursor. Where the format sets no background or foreground,
    // the colour sent is that of a default brush, not the one seen on the board.
    const QTextCursor cursor = text->textCursor();
    const QTextCharFormat format = cursor.charFormat();
    emit sgFontChanged(format.font());
    emit sgBackgroundChanged(format.background().color());
    emit sgForegoundChanged(format.foreground().color());
    emit sgAlignmentChanged(cursor.blockFormat().alignment());
}

// ---- transforms -----------------------------------------------------------------

void ITextElementFrame::setButtonOpacity(double opacity)
{
    for (ITextFrameButton *button : m_buttons)
        button->setOpacity(opacity);
}

// A press only sets m_transformPending; the first real movement gets past this check. A press with
// three moves sends sgTransformBeforeChanged once, and a plain click never does. Call it before
// changing the item, so that listeners still see the old state.
void ITextElementFrame::beginTransform()
{
    if (!m_transformPending)
        return;
    m_transformPending = false;
    m_transformBegun = true;
    emit sgTransformBeforeChanged();
    update();
    setButtonOpacity(kHiddenOpacity);
}

// Does nothing unless beginTransform ran, so each sgTransformAfterChanged follows a
// sgTransformBeforeChanged.
void ITextElementFrame::endTransform()
{
    if (!m_transformBegun)
        return;
    m_transformBegun = false;
    setButtonOpacity(1);
    emit sgTransformAfterChanged(QSet<QGraphicsItem *>(m_items.begin(), m_items.end()));
}
