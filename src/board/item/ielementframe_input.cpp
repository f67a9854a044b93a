// Mouse, touch and pinch input of the element frame: drags of its body and
// handles move, resize and turn the selection's group.
#include "board/item/ielementframe.h"

#include <cmath>

#include <QDebug>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QTouchEvent>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "board/item/frameinternalitemgroup.h"

namespace {
// A pinch turn this large in one step is a misreading.
const double kLargestPinchTurn = 20.0;

// Rejects NaN, infinity, zero and negative values, which a division by an empty size can yield.
bool isPositiveFactor(double f)
{
    return std::isfinite(f) && f > 0;
}

// Where a handle's opposite corner or edge lies on a rectangle, and which
// axes that point holds.
QPointF anchorOf(const QRectF &r, int code, bool *holdX, bool *holdY)
{
    // Pairs a QRectF corner getter with the axes to hold. An edge handle holds one axis and a
    // corner handle both.
    struct Anchor
    {
        QPointF (QRectF::*point)() const;
        bool x, y;
    };
    // Clockwise from the top-left handle.
    static const Anchor anchors[] = {
        {&QRectF::bottomRight, true, true}, {&QRectF::bottomLeft, false, true},
        {&QRectF::bottomLeft, true, true},  {&QRectF::topLeft, true, false},
        {&QRectF::topLeft, true, true},     {&QRectF::topLeft, false, true},
        {&QRectF::topRight, true, true},    {&QRectF::topRight, true, false},
    };
    // For a code that is no resize handle neither axis is held, so the returned point has no
    // effect on the caller's shift.
    if (code < IElementFrame::TopLeftHandle || code > IElementFrame::LeftHandle) {
        *holdX = false;
        *holdY = false;
        return r.topLeft();
    }
    // The table starts at TopLeftHandle, which is 3. BottomRightHandle, 7, gives entry 4: the
    // top-left corner with both axes held.
    const Anchor &anchor = anchors[code - IElementFrame::TopLeftHandle];
    *holdX = anchor.x;
    *holdY = anchor.y;
    return (r.*anchor.point)();
}
} // namespace

// ---- drags --------------------------------------------------------------------

void IElementFrame::inputMousePress(const QPointF &pos, Qt::KeyboardModifiers)
{
    const QPoint p = pos.toPoint();
    if (m_locked) {
        m_pressCode = hitTest(p);
        if (m_pressCode == ButtonHandle)
            unlock(true);
        update();
        return;
    }
    // Comes before the hit test, which asks the selected item for its permissions and so must not
    // meet a freed one.
    dropRemovedItems();
    m_pressed = true;
    m_pressCode = hitTest(p);
    // The resize handles have the consecutive codes 3 to 10, so a range test is enough.
    m_resizing = m_scaleEnabled && m_pressCode >= TopLeftHandle && m_pressCode <= LeftHandle;
    if (m_rotationEnabled && m_pressCode == RotateHandle) {
        // Texts alone do not turn.
        if (!ungroupTextItems())
            return;
        m_rotating = true;
    } else {
        m_rotating = false;
    }
    // Whatever neither resizes nor turns moves the selection, which includes a handle whose
    // function is switched off.
    m_moving = !m_resizing && !m_rotating && m_translationEnabled;
    m_transformPending = true;
    m_pressPoint = p;
    m_lastPoint = p;
}

void IElementFrame::inputMouseMove(const QPointF &pos, Qt::KeyboardModifiers)
{
    const QPoint p = pos.toPoint();
    // Without a press, or while a pinch is running, a move only updates the cursor.
    if (!m_pressed || m_gestureActive) {
        setCursor(m_locked ? QCursor(Qt::ArrowCursor) : cursorAt(p));
        return;
    }
    FrameInternalItemGroup *g = frameGroup();
    if (!g) {
        m_lastPoint = p;
        return;
    }
    if (m_resizing) {
        resizeStep(p - m_lastPoint);
    } else if (m_rotating) {
        const QPointF c = QRectF(rect()).center();
        // QLineF measures counter-clockwise from 0 to 360, while an item's rotation grows
        // clockwise, hence the subtraction below. With the centre at (50, 50), going from (50, 0)
        // to (100, 50) gives 270, and turning by -270 equals a quarter turn clockwise.
        const double angle = QLineF(m_lastPoint, c).angleTo(QLineF(p, c));
        beginTransform();
        // Rotation acts about the origin point, so that is set to the group's centre first.
        g->setTransformOriginPoint(g->boundingRect().center());
        g->setRotation(g->rotation() - angle);
        emit transformChanging();
        update();
    } else if (m_moving) {
        // Measured from the press point, not the last one, because the widget follows the pointer.
        // After a drag by 5 the widget has moved by 5 too, and the pointer is back at the press
        // point in local coordinates.
        const QPoint dv = p - m_pressPoint;
        move(this->pos() + dv);
        beginTransform();
        QPointF step(dv);
        if (IBoard *b = board())
            step = b->mapToScene(dv) - b->mapToScene(QPoint(0, 0));
        g->moveBy(step.x(), step.y());
        emit transformChanging();
    }
    m_lastPoint = p;
}

// Scales the group by one pointer step and then shifts it so that the corner or edge opposite the
// handle stays put. The new size is built on m_logicalSize, which setFrameSize updates in each
// accepted step, so the steps add up.
void IElementFrame::resizeStep(const QPoint &delta)
{
    FrameInternalItemGroup *g = frameGroup();
    const double w = m_logicalSize.width();
    const double h = m_logicalSize.height();
    QSizeF wanted(w, h);
    bool corner = true;
    switch (m_pressCode) {
    case TopLeftHandle:
        // Left and top handles enlarge the selection when dragged towards negative coordinates, so
        // their delta is subtracted.
        wanted = QSizeF(w - delta.x(), h - delta.y());
        break;
    case TopHandle:
        wanted = QSizeF(w, h - delta.y());
        corner = false;
        break;
    case TopRightHandle:
        wanted = QSizeF(w + delta.x(), h - delta.y());
        break;
    case RightHandle:
        wanted = QSizeF(w + delta.x(), h);
        corner = false;
        break;
    case BottomRightHandle:
        wanted = QSizeF(w + delta.x(), h + delta.y());
        break;
    case BottomHandle:
        wanted = QSizeF(w, h + delta.y());
        corner = false;
        break;
    case BottomLeftHandle:
        wanted = QSizeF(w - delta.x(), h + delta.y());
        break;
    case LeftHandle:
        wanted = QSizeF(w - delta.x(), h);
        corner = false;
        break;
    default:
        return;
    }
    const QSizeF s = boundedSize(wanted);
    double sx = s.width() / w;
    double sy = s.height() / h;
    // Corners keep the proportions by using the mean factor. A 100 by 50 frame dragged by (10, 0)
    // at its bottom right has the factors 1.1 and 1.0, so both axes scale by 1.05.
    if (corner)
        sx = sy = (sx + sy) * 0.5;
    // Before the first fit the frame has no size: such a step would bake
    // an infinite scale into the elements.
    if (!isPositiveFactor(sx) || !isPositiveFactor(sy))
        return;
    // Called only after the checks, so a refused step announces no transform.
    beginTransform();
    setFrameSize(s.width(), s.height());
    // Taken before scaling, as the anchor's old place cannot be read from the group afterwards.
    const QRectF before = g->sceneBoundingRect();
    const QPointF c = g->boundingRect().center();
    g->setTransform(scaledAbout(g->transform(), c, sx, sy));
    emit transformChanging();

    int code = m_pressCode;
    IBoard *b = board();
    if (b && b->mode() == KV_IBOARD_ENUM::ModeDoccamera) {
        // The document camera's view is turned: the handle under the
        // pointer is another one of the selection.
        code -= b->rotation() / 90 * 2;
        if (code < TopLeftHandle)
            code += 8;
    }
    bool holdX = false;
    bool holdY = false;
    const QPointF from = anchorOf(before, code, &holdX, &holdY);
    const QPointF to = anchorOf(g->sceneBoundingRect(), code, &holdX, &holdY);
    // Undoes the anchor's drift. Scaling a width from 0 to 100 by 1.2 about its centre gives -10
    // to 110; with the right handle the left edge is held, so a shift by 10 leaves 0 to 120.
    g->moveBy(holdX ? from.x() - to.x() : 0, holdY ? from.y() - to.y() : 0);
    update();
}

// Finishes the drag that the press chose. The frame is refitted before endTransform, so receivers
// of its signal find the final geometry.
void IElementFrame::inputMouseRelease(const QPointF &pos, Qt::KeyboardModifiers)
{
    m_pressed = false;
    if (m_resizing) {
        m_resizing = false;
        // A resize is baked into the items at once, while a turn or move stays in the group.
        bakeGroupTransform();
        endTransform();
    }
    if (m_rotating) {
        m_rotating = false;
        // Texts must rejoin before the refit, so that the frame's rectangle covers them too.
        regroupTextItems();
        updateFrameOnMouseRelease();
        endTransform();
    }
    if (m_moving) {
        m_moving = false;
        updateFrameOnMouseRelease();
        endTransform();
    }
    m_lastPoint = pos.toPoint();
    update();
}

// Takes texts out of the group so that a turn leaves them alone; they stay in m_items, where
// regroupTextItems finds them. Returns true if something else remains to be turned. It may run
// again at each pinch step, since texts already taken out are not removed twice.
bool IElementFrame::ungroupTextItems()
{
    FrameInternalItemGroup *g = frameGroup();
    if (!g)
        return false;
    QList<QGraphicsItem *> taken;
    bool anyStays = false;
    for (QGraphicsItem *item : qAsConst(m_items)) {
        if (!isNonTextItem(item)) {
            if (item->parentItem() == g)
                g->removeFromGroup(item);
            taken << item;
        } else if (item->parentItem() == g) {
            anyStays = true;
        }
    }
    if (anyStays)
        return true;
    // With nothing left to turn, the texts go back and the selection is as before.
    for (QGraphicsItem *item : qAsConst(taken))
        g->addToGroup(item);
    return false;
}

// Joining a turned group keeps an item's transform in the scene, so the texts do not take on the
// group's rotation.
void IElementFrame::regroupTextItems()
{
    FrameInternalItemGroup *g = frameGroup();
    if (!g)
        return;
    for (QGraphicsItem *item : qAsConst(m_items)) {
        if (isTextItem(item))
            g->addToGroup(item);
    }
}

// ---- touch and pinch ------------------------------------------------------------

void IElementFrame::inputGesture(QGestureEvent *event)
{
    // A locked selection is not scaled or turned, whichever way the
    // gesture comes.
    if (m_locked) {
        event->ignore();
        return;
    }
    gestureEvent(event);
}

// Handles one pinch event; the turn comes first, then the scale. Unlike a mouse resize, a finished
// pinch is not baked here: its transform stays in the group.
void IElementFrame::gestureEvent(QGestureEvent *event)
{
    auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return;
    // Keeps inputMouseMove from dragging the selection while the fingers pinch.
    m_gestureActive = true;
    FrameInternalItemGroup *g = frameGroup();
    if (pinch->state() == Qt::GestureFinished) {
        if (m_rotating) {
            regroupTextItems();
            m_rotating = false;
        }
        m_resizing = false;
        m_moving = false;
        m_gestureActive = false;
        // Arms the announcement for the next pinch; endTransform closes the present one if it
        // changed anything.
        m_transformPending = true;
        endTransform();
        updateFrame();
        return;
    }
    const QPinchGesture::ChangeFlags changes = pinch->changeFlags();
    if (changes & QPinchGesture::RotationAngleChanged) {
        if (!ungroupTextItems()) {
            m_gestureActive = false;
            return;
        }
        // The difference is old minus new and is subtracted again below: from 10 to 15 degrees it
        // is -5, so the rotation grows by 5.
        const double delta = pinch->lastRotationAngle() - pinch->rotationAngle();
        // Leaves the whole event, so a scale change that came with the misread turn is dropped as
        // well.
        if (qAbs(delta) >= kLargestPinchTurn)
            return;
        m_rotating = true;
        if (g) {
            beginTransform();
            g->setTransformOriginPoint(g->boundingRect().center());
            g->setRotation(g->rotation() - delta);
            emit transformChanging();
        }
    }
    if (changes & QPinchGesture::ScaleFactorChanged) {
        m_resizing = true;
        const double f = pinch->lastScaleFactor();
        // A factor that is no factor, or one that would take the selection
        // below the frame's least size, would leave a transform that
        // cannot be undone.
        const QSizeF scaled = m_logicalSize * f;
        // If boundedSize returns the size unaltered, no limit was hit.
        const bool usable = isPositiveFactor(f) && boundedSize(scaled) == scaled;
        if (g && usable) {
            const QPointF c = g->sceneBoundingRect().center();
            beginTransform();
            g->setTransform(scaledAbout(g->transform(), c, f, f));
            const QPointF moved = g->sceneBoundingRect().center();
            // Brings the group's centre back to its place in the scene, whatever point the scaling
            // held.
            g->moveBy(c.x() - moved.x(), c.y() - moved.y());
            emit transformChanging();
        }
    }
    if (pinch->state() == Qt::GestureUpdated && g) {
        if (IBoard *b = board()) {
            qDebug() << "board transform:" << b->transform();
            qDebug() << "board matrix:" << b->viewportTransform();
        }
        const QRectF r = groupViewRect();
        setFramePos(r.topLeft());
        setFrameSize(r.width(), r.height());
    }
    if (pinch->state() == Qt::GestureStarted) {
        m_gestureActive = true;
        m_transformPending = true;
    }
}

bool IElementFrame::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Gesture:
        // Ignored and reported as unhandled, so that the gesture can go on to the parent widget.
        if (m_locked) {
            event->ignore();
            return false;
        }
        gestureEvent(static_cast<QGestureEvent *>(event));
        return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        // Keeps the ids of the fingers that are down: a released point leaves the list, and a new
        // one joins it once.
        for (const QTouchEvent::TouchPoint &point : touch->touchPoints()) {
            if (point.state() == Qt::TouchPointReleased)
                m_touchIds.removeAll(point.id());
            else if (!m_touchIds.contains(point.id()))
                m_touchIds << point.id();
        }
        m_touchCount = m_touchIds.size();
        // Set only when a touch begins with several points, and kept until the touch ends.
        if (event->type() == QEvent::TouchBegin && touch->touchPoints().size() > 1)
            m_multiTouch = true;
        else if (event->type() == QEvent::TouchEnd)
            m_multiTouch = false;
        return QWidget::event(event);
    }
    default:
        return QWidget::event(event);
    }
}

// Mouse events are dropped during a multi-finger touch, since Qt can make them from touches and
// they would start a drag beside the pinch. Direct calls to inputMousePress and its siblings do
// not pass this check.
void IElementFrame::mousePressEvent(QMouseEvent *event)
{
    if (!m_multiTouch)
        inputMousePress(event->localPos(), event->modifiers());
}

void IElementFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_multiTouch)
        inputMouseMove(event->localPos(), event->modifiers());
}

void IElementFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_multiTouch)
        inputMouseRelease(event->localPos(), event->modifiers());
}
