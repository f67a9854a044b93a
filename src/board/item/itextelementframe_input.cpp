// Input of the text frame: drags of its buttons and body, clicks that start
// editing, pinches that scale the text.
#include "board/item/itextelementframe.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QGestureEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPinchGesture>
#include <QTextCursor>
#include <QTextDocument>

#include "board/item/iresizableitem.h"
#include "board/item/itextframebutton.h"

namespace {
// A press and release closer than this (Manhattan) is a click.
const double kClickDistance = 3.0;
} // namespace

// ---- button drags ---------------------------------------------------------------

ITextElementFrame::Button ITextElementFrame::senderButton() const
{
    // sender() is set only while a slot runs through a signal, so this works just within the three
    // button slots.
    for (int i = 0; i < 7; ++i) {
        if (sender() == m_buttons[i])
            return Button(i);
    }
    // For this value press and move leave the item alone, which makes it a harmless fallback for
    // an unknown sender.
    return LockButton;
}

void ITextElementFrame::inputMousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const Button which = senderButton();
    // Only the lock button answers on a locked frame.
    if (m_locked && which != LockButton)
        return;
    switch (which) {
    case MoveButton:
        // With translation switched off m_moving stays false, and the move handler then stops
        // before beginTransform, so no transform signals go out.
        if (m_translationEnabled)
            m_moving = true;
        m_transformPending = true;
        break;
    case TopRightScale:
    case BottomLeftScale:
    case BottomRightScale:
        if (m_scaleEnabled)
            m_scaling = true;
        m_transformPending = true;
        break;
    case LeftWidth:
    case RightWidth:
        if (!(which == LeftWidth ? m_leftWidthEnabled : m_rightWidthEnabled))
            return;
        // Resizing the text lays out its document again, and each new layout would call
        // updateFrame during the drag. The release clears the flag.
        m_suppressRefit = true;
        m_scaling = true;
        m_transformPending = true;
        break;
    case LockButton:
        break;
    }
    m_pressPoint = event->scenePos();
    m_lastPoint = event->scenePos();
}

// Scales the item evenly by the mean of the width and height ratios while the corner opposite the
// dragged one stays put. For a 200 by 40 frame, dragging the bottom right corner by (20, 0) gives
// ratios 1.1 and 1.0, so f is 1.05. The caller has checked that m_item is set.
void ITextElementFrame::dragCorner(Button which, double dx, double dy)
{
    const double w = m_logicalWidth;
    const double h = m_logicalHeight;
    QSizeF wanted;
    QPointF (QRectF::*held)() const = &QRectF::topLeft;
    switch (which) {
    case BottomRightScale:
        wanted = QSizeF(w + dx, h + dy);
        held = &QRectF::topLeft;
        break;
    case BottomLeftScale:
        wanted = QSizeF(w - dx, h + dy);
        held = &QRectF::topRight;
        break;
    default:
        wanted = QSizeF(w + dx, h - dy);
        held = &QRectF::bottomLeft;
        break;
    }
    const QSizeF b = boundedSize(wanted);
    const double f = (b.width() / w + b.height() / h) * 0.5;
    // A logical width or height of 0 makes the ratio infinite or not a number; such a step is
    // dropped before anything changes.
    if (!std::isfinite(f) || f <= 0)
        return;
    // The frame takes the wanted size, which need not have the item's proportions; the refit on
    // release brings both together again.
    setFrameSize(b.width(), b.height());
    const QPointF before = (m_item->sceneBoundingRect().*held)();
    const QPointF c = sceneBoundingRect().center();
    beginTransform();
    m_item->setTransform(scaledAbout(m_item->transform(), c, f, f));
    emit sgTransformChanging();
    const QPointF after = (m_item->sceneBoundingRect().*held)();
    // Scaling about the frame's centre moves every corner, so the item is pushed back by however
    // far the held corner travelled.
    m_item->moveBy(before.x() - after.x(), before.y() - after.y());
}

void ITextElementFrame::inputMouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const Button which = senderButton();
    if (!m_item || (m_locked && which != LockButton)) {
        // The last point advances even when the move is ignored, so a later step does not jump by
        // the whole distance skipped.
        m_lastPoint = event->scenePos();
        return;
    }
    const QPointF p = event->scenePos();
    const float dx = float(p.x() - m_lastPoint.x());
    const float dy = float(p.y() - m_lastPoint.y());
    switch (which) {
    case MoveButton: {
        if (!m_moving)
            break;
        const QPointF f = slideFactors();
        beginTransform();
        // Slide factors turn the pointer's path into the item's units: 30 units at a factor of 2
        // move the item by 15.
        m_item->moveBy(dx / f.x(), dy / f.y());
        emit sgTransformChanging();
        break;
    }
    case TopRightScale:
    case BottomLeftScale:
    case BottomRightScale:
        if (m_scaling)
            dragCorner(which, dx, dy);
        break;
    case LeftWidth:
    case RightWidth: {
        if (!m_scaling)
            break;
        beginTransform();
        const bool left = which == LeftWidth;
        // The left edge works for text items only, the right edge for any item. The height passed
        // on is the current one, so vertical movement has no effect.
        if (!left || isTextItem(m_item)) {
            const QSizeF b =
                boundedSize(QSizeF(left ? m_logicalWidth - dx : m_logicalWidth + dx, m_logicalHeight));
            // Read before setFrameSize, which overwrites m_logicalWidth.
            const double before = m_logicalWidth;
            setFrameSize(b.width(), b.height());
            if (auto *resizable = dynamic_cast<IResizableItem *>(m_item))
                resizable->resize(b);
            // Keeps the right edge in place: with dx = -20 a width of 200 becomes 220 and the item
            // moves by 200 - 220 = -20. Using the bounded width stops the item from sliding on
            // once the least width is reached.
            if (left)
                m_item->moveBy(float(before - b.width()), 0);
        }
        emit sgTransformChanging();
        break;
    }
    case LockButton:
        break;
    }
    m_lastPoint = p;
}

void ITextElementFrame::inputMouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    const Button which = senderButton();
    // Unlocking happens on release, and this return keeps it from going on into text editing.
    if (which == LockButton) {
        if (m_locked)
            unlock(true);
        update();
        return;
    }
    if (m_locked)
        return;
    switch (which) {
    case MoveButton:
        // Without a started move the release ends here, so editing is not entered either.
        if (!m_moving)
            return;
        m_moving = false;
        updateFrame();
        endTransform();
        break;
    case BottomRightScale:
        m_scaling = false;
        endTransform();
        updateFrame();
        break;
    case LeftWidth:
        m_scaling = false;
        m_suppressRefit = false;
        updateFrame();
        endTransform();
        break;
    // Covers the two other scaling corners and the right edge. Here sgTransformAfterChanged goes
    // out before the refit, whereas a move and the left edge refit first.
    default:
        m_scaling = false;
        m_suppressRefit = false;
        endTransform();
        updateFrame();
        break;
    }
    setButtonOpacity(1);
    enterEditingAfterDrag();
    update();
}

// ---- body drags -----------------------------------------------------------------

void ITextElementFrame::inputMousePress(const QPointF &pos, Qt::KeyboardModifiers)
{
    if (m_locked)
        return;
    const QPointF p = toScene(pos);
    m_moving = false;
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    // A text being edited is not draggable by its body, which leaves the mouse free for selecting
    // characters.
    const bool idleText = isTextItem(m_item) && text && text->textInteractionFlags() == Qt::NoTextInteraction;
    if (idleText || (m_item && m_item->type() == 0x1000C)) {
        m_transformPending = true;
        m_moving = true;
    }
    m_pressPoint = p;
    m_lastPoint = p;
}

void ITextElementFrame::inputMouseMove(const QPointF &pos, Qt::KeyboardModifiers)
{
    const QPointF p = toScene(pos);
    if (m_moving && m_item) {
        const QPointF f = slideFactors();
        const QPointF d((p.x() - m_lastPoint.x()) / f.x(), (p.y() - m_lastPoint.y()) / f.y());
        // Frame and item move by the same amount, so no refit is needed during the drag. The
        // logical position stays behind until updateFrame on release.
        moveBy(d.x(), d.y());
        beginTransform();
        m_item->moveBy(d.x(), d.y());
        emit sgTransformChanging();
    }
    m_lastPoint = p;
}

void ITextElementFrame::inputMouseRelease(const QPointF &pos, Qt::KeyboardModifiers)
{
    const QPointF p = toScene(pos);
    // Cleared before the refit, since paint draws nothing while m_moving is set.
    m_moving = false;
    updateFrame();
    endTransform();
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    // A pending refresh uses up this release: the cursor is set to suit the editing state, and the
    // click does not start editing.
    if (m_cursorRefreshPending) {
        m_cursorRefreshPending = false;
        if (isTextItem(m_item)) {
            const bool editing = !text || isTextEditing();
            m_item->setCursor(editing ? QCursor(Qt::IBeamCursor) : moveCursor());
        } else if (m_item && m_item->type() == 0x1000C) {
            m_item->setCursor(Qt::ArrowCursor);
        }
        return;
    }
    if (!isTextItem(m_item) || !text || text->textInteractionFlags() != Qt::NoTextInteraction)
        return;
    // Measured in scene units as the sum of both distances: an offset of (1, 1) gives 2 and is a
    // click, while (2, 1) gives 3 and counts as a drag.
    if ((m_pressPoint - p).manhattanLength() >= kClickDistance)
        return;
    // A click on a framed text starts editing at the clicked character.
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    // mapFromScene undoes the item's own scaling, so the hit is right on a scaled text too. A
    // fuzzy hit takes the nearest character, and a result of -1 for no hit becomes position 0.
    const int hit = text->document()->documentLayout()->hitTest(text->mapFromScene(p), Qt::FuzzyHit);
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(qMax(0, hit));
    text->setTextCursor(cursor);
    text->setFocus(Qt::OtherFocusReason);
    text->setCursor(Qt::IBeamCursor);
    emit sgEnterTextEditor();
    // Called directly so that listeners get the font, colours and alignment of the clicked place
    // even if no cursor signal arrives.
    onCursorPositionChanged();
}

// ---- pinch ----------------------------------------------------------------------

void ITextElementFrame::inputGesture(QGestureEvent *event)
{
    auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return;
    if (m_locked) {
        // An ignored gesture event can go on to another receiver, so a pinch over a locked text is
        // not swallowed.
        event->ignore();
        return;
    }
    m_suppressRefit = true;
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
        // Done once per pinch, on its first scale change; m_scaling also stops paint from drawing
        // the outline.
        if (!m_scaling) {
            m_scaling = true;
            update();
            setButtonOpacity(kHiddenOpacity);
        }
        const double f = pinch->lastScaleFactor();
        if (m_item && std::isfinite(f) && f > 0) {
            const QPointF c = m_item->sceneBoundingRect().center();
            beginTransform();
            const QSizeF scaled = m_item->sceneBoundingRect().size() * f;
            const QSizeF b = boundedSize(scaled);
            // A step that would take the text below the frame's least size
            // is skipped whole.
            if (qFuzzyCompare(b.width(), scaled.width()) && qFuzzyCompare(b.height(), scaled.height())) {
                m_item->setTransform(scaledAbout(m_item->transform(), c, f, f));
                const QPointF moved = m_item->sceneBoundingRect().center();
                // Moves the item back so that its centre in the scene stays where it was before
                // this step.
                m_item->moveBy(c.x() - moved.x(), c.y() - moved.y());
                emit sgTransformChanging();
            }
        }
    }
    const Qt::GestureState state = pinch->state();
    // Document changes don't refit the frame during a pinch, so it is made to follow the item
    // here.
    if ((state == Qt::GestureUpdated || state == Qt::GestureFinished) && m_item)
        updateFrame();
    if (state == Qt::GestureStarted) {
        m_suppressRefit = true;
        // Arms beginTransform once per gesture, as a mouse press does for a drag.
        m_transformPending = true;
    }
    if (state == Qt::GestureFinished) {
        if (m_rotating || m_scaling) {
            setButtonOpacity(1);
            update();
        }
        // All flags are down before endTransform emits, so listeners find the frame at rest and
        // document changes refit it again.
        m_moving = m_rotating = m_scaling = m_suppressRefit = false;
        setFrameVisible(true);
        endTransform();
    }
}
