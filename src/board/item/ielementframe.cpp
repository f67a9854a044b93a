#include "board/item/ielementframe.h"

#include <cmath>

#include <QDebug>
#include <QGestureEvent>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QTouchEvent>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "board/islide.h"
#include "board/item/frameinternalitemgroup.h"
#include "board/item/ielement.h"
#include "board/viewscalefactor.h"

namespace {
IAbstractFrame *g_currentElementFrame = nullptr;
// The group carries the selection above everything else of the scene.
const double kGroupZ = 2147483647.0;
// A pinch turn this large in one step is a misreading.
const double kLargestPinchTurn = 20.0;

bool isPositiveFactor(double f)
{
    return std::isfinite(f) && f > 0;
}

// Where a handle's opposite corner or edge lies on a rectangle; the mask
// says which axes it holds.
QPointF anchorOf(const QRectF &r, int code, bool *holdX, bool *holdY)
{
    *holdX = true;
    *holdY = true;
    switch (code) {
    case IElementFrame::TopLeftHandle:
        return r.bottomRight();
    case IElementFrame::TopHandle:
        *holdX = false;
        return r.bottomLeft();
    case IElementFrame::TopRightHandle:
        return r.bottomLeft();
    case IElementFrame::RightHandle:
        *holdY = false;
        return r.topLeft();
    case IElementFrame::BottomRightHandle:
        return r.topLeft();
    case IElementFrame::BottomHandle:
        *holdX = false;
        return r.topLeft();
    case IElementFrame::BottomLeftHandle:
        return r.topRight();
    case IElementFrame::LeftHandle:
        *holdY = false;
        return r.topRight();
    default:
        *holdX = false;
        *holdY = false;
        return r.topLeft();
    }
}
} // namespace

void setCurrentElementFrame(IAbstractFrame *frame)
{
    g_currentElementFrame = frame;
}

IAbstractFrame *currentElementFrame()
{
    return g_currentElementFrame;
}

static void initBoardResources()
{
    Q_INIT_RESOURCE(board);
}

IElementFrame::IElementFrame(QWidget *parent) : QWidget(parent)
{
    initBoardResources();
    setWindowFlag(Qt::FramelessWindowHint, true);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    m_handleSize = QSize(qRound(13 * g_scale), qRound(13 * g_scale));
    m_topSpace = m_handleSize.height() + int(4 * g_scale);
    layoutHandles();
}

QGraphicsView *IElementFrame::view() const
{
    return qobject_cast<QGraphicsView *>(parentWidget());
}

IBoard *IElementFrame::board() const
{
    return qobject_cast<IBoard *>(parentWidget());
}

FrameInternalItemGroup *IElementFrame::frameGroup()
{
    QGraphicsView *v = view();
    QGraphicsScene *scene = v ? v->scene() : nullptr;
    if (!scene)
        return nullptr;
    FrameInternalItemGroup *g = m_groups.value(scene);
    if (!g) {
        g = new FrameInternalItemGroup;
        scene->addItem(g);
        g->setZValue(kGroupZ);
        m_groups.insert(scene, g);
        // The scene owns the group; forget it with the scene.
        connect(scene, &QObject::destroyed, this, [this, scene] { m_groups.remove(scene); });
    }
    return g;
}

void IElementFrame::dropRemovedItems()
{
    QGraphicsView *v = view();
    const QList<QGraphicsItem *> present = v && v->scene() ? v->scene()->items() : QList<QGraphicsItem *>();
    // Pointers are only compared: a removed item may already be freed.
    for (int i = m_items.size() - 1; i >= 0; --i) {
        if (!present.contains(m_items.at(i)))
            m_items.removeAt(i);
    }
}

QSet<QGraphicsItem *> IElementFrame::itemSet() const
{
    return QSet<QGraphicsItem *>(m_items.begin(), m_items.end());
}

void IElementFrame::setOuterSpaces(double top, double right, double left, double bottom)
{
    m_topSpace = top;
    m_rightSpace = right;
    m_leftSpace = left;
    m_bottomSpace = bottom;
}

// ---- geometry ---------------------------------------------------------------

void IElementFrame::updateFrame() {}

void IElementFrame::setFrameGeometry(const QPointF &pos, QSizeF size)
{
    setFramePos(pos);
    setFrameSize(size.width(), size.height());
}

void IElementFrame::setFramePos(const QPointF &pos)
{
    const double mX = handleMarginX();
    const double mY = handleMarginY();
    m_logicalPos = pos;
    m_framePos = QPointF(pos.x() - mY, pos.y() - mY);
    move(int(m_framePos.x() - mX - m_leftSpace), int(m_framePos.y() - mX - m_topSpace));
}

void IElementFrame::setFrameSize(double width, double height)
{
    const double mX = handleMarginX();
    const double mY = handleMarginY();
    const QSizeF bounded = boundedSize(QSizeF(width, height));
    // A frame too small grows around its centre.
    const int dx = bounded.width() != width ? int((width - bounded.width()) * 0.5) : 0;
    const int dy = bounded.height() != height ? int((height - bounded.height()) * 0.5) : 0;
    if (dx != 0 || dy != 0)
        setFramePos(m_logicalPos + QPointF(dx, dy));
    m_logicalSize = bounded;
    m_frameSize = QSizeF(bounded.width() + 2 * mY, bounded.height() + 2 * mY);
    layoutHandles();
    resize(int(2 * mX + m_frameSize.width() + m_leftSpace + m_rightSpace),
           int(2 * mX + m_frameSize.height() + m_topSpace + m_bottomSpace));
}

void IElementFrame::setHandleSize(const QSize &size)
{
    if (!size.isValid() || size.isNull() || size.isEmpty())
        return;
    m_handleSize = size;
    layoutHandles();
}

void IElementFrame::layoutHandles()
{
    const double mX = handleMarginX();
    const QRect r(int(mX + m_leftSpace), int(mX + m_topSpace), int(m_frameSize.width()),
                  int(m_frameSize.height()));
    const QSizeF s(m_handleSize);
    const QPoint half(m_handleSize.width() / 2, m_handleSize.height() / 2);
    auto square = [&](const QPoint &anchor) { return QRectF(anchor - half, s); };
    m_topLeftRect = square(r.topLeft());
    m_topRightRect = square(r.topRight());
    m_bottomLeftRect = square(r.bottomLeft());
    m_bottomRightRect = square(r.bottomRight());
    m_leftRect = square(QPoint(r.left(), r.top() + r.height() / 2));
    m_topRect = square(QPoint(r.left() + r.width() / 2, r.top()));
    m_rightRect = square(QPoint(r.right(), r.bottom() - r.height() / 2));
    m_bottomRect = square(QPoint(r.right() - r.width() / 2, r.bottom()));
    m_rotateRect = QRectF(m_topRect.topLeft() - QPointF(0, m_topSpace), s);
    m_buttonRect = QRectF(m_topRightRect.topRight(), s);
}

QRectF IElementFrame::mapToViewRect(const QRectF &rect)
{
    IBoard *b = board();
    if (!b)
        return rect;
    const double z = viewScaleFactor(b);
    const double w = rect.width() * z;
    const double h = rect.height() * z;
    switch (b->rotation()) {
    case 90:
        return QRectF(rect.left() - h, rect.top(), h, w);
    case 180:
        return QRectF(rect.left() - w, rect.top() - h, w, h);
    case 270:
        return QRectF(rect.left(), rect.top() - w, h, w);
    default:
        return QRectF(rect.left(), rect.top(), w, h);
    }
}

QRectF IElementFrame::groupViewRect()
{
    FrameInternalItemGroup *g = frameGroup();
    QGraphicsView *v = view();
    if (!g || !v)
        return QRectF();
    QRectF r = g->sceneTransform().map(g->shape().toFillPolygon()).boundingRect();
    if (IBoard *b = board()) {
        if (ISlide *slide = b->currentSlide()) {
            r.setWidth(r.width() * slide->scaleFactor() * slide->matrix().m11());
            r.setHeight(r.height() * slide->scaleFactor() * slide->matrix().m22());
        }
    }
    r.moveTopLeft(v->mapFromScene(r.topLeft()));
    return r;
}

void IElementFrame::fitToGroupRect()
{
    const QRectF r = mapToViewRect(groupViewRect());
    setFramePos(r.topLeft());
    setFrameSize(r.width(), r.height());
    updateFrame();
}

void IElementFrame::bakeGroupTransform()
{
    FrameInternalItemGroup *g = frameGroup();
    if (!g)
        return;
    dropRemovedItems();
    // The group's turn and scale pass into the items.
    for (QGraphicsItem *item : qAsConst(m_items)) {
        if (item->parentItem() == g)
            g->removeFromGroup(item);
    }
    g->setRotation(0);
    g->resetTransform();
    for (QGraphicsItem *item : qAsConst(m_items))
        g->addToGroup(item);
    fitToGroupRect();
}

void IElementFrame::updateFrameOnMouseRelease()
{
    FrameInternalItemGroup *g = frameGroup();
    if (!g)
        return;
    const QRectF r = mapToViewRect(groupViewRect());
    setFramePos(r.topLeft());
    setFrameSize(r.width(), r.height());
    updateFrame();
    for (QGraphicsItem *item : qAsConst(m_items)) {
        if (item->parentItem() == g)
            continue;
        g->addToGroup(item);
    }
    qDebug() << "default center:" << g->boundingRect().center();
    if (QGraphicsView *v = view())
        qDebug() << "new center:" << g->mapFromScene(v->mapToScene(r.center().toPoint()));
}

// ---- selection ----------------------------------------------------------------

void IElementFrame::setFrameVisible(bool visible)
{
    setVisible(visible);
}

void IElementFrame::setItems(QList<QGraphicsItem *> items, bool selected)
{
    if (items.isEmpty())
        return;
    attachItems(items);
    bakeGroupTransform();
    setSelected(selected);
    if (m_selected) {
        show();
        raise();
    } else {
        hide();
    }
    updateFrame();
}

void IElementFrame::attachItems(QList<QGraphicsItem *> items)
{
    FrameInternalItemGroup *g = frameGroup();
    dropRemovedItems();
    if (g) {
        if (!g->isVisible())
            g->show();
        for (QGraphicsItem *item : qAsConst(m_items)) {
            if (item->parentItem() != g)
                continue;
            g->removeFromGroup(item);
            if (auto *element = dynamic_cast<IElement *>(item))
                item->setZValue(element->zOrder());
        }
        g->setRotation(0);
        g->resetTransform();
    }
    m_items = items;
    bool lockAll = false;
    for (QGraphicsItem *item : qAsConst(m_items)) {
        if (g) {
            // Qt's own groups keep their members.
            auto *own = dynamic_cast<QGraphicsItemGroup *>(item);
            const QList<QGraphicsItem *> members = own ? own->childItems() : QList<QGraphicsItem *>();
            g->addToGroup(item);
            for (QGraphicsItem *member : members)
                own->addToGroup(member);
        }
        if (auto *element = dynamic_cast<IElement *>(item))
            lockAll = lockAll || element->isLocked();
    }
    if (lockAll)
        lock(false);
    else
        unlock(false);
    updateFrame();
}

void IElementFrame::setItemsGrouped(bool grouped)
{
    FrameInternalItemGroup *g = frameGroup();
    if (!g) {
        if (!grouped)
            m_items.clear();
        return;
    }
    if (grouped) {
        m_items.clear();
        for (QGraphicsItem *child : g->childItems()) {
            m_items << child;
            g->addToGroup(child);
        }
        g->show();
        return;
    }
    for (QGraphicsItem *child : g->childItems())
        g->removeFromGroup(child);
    m_items.clear();
    g->hide();
}

bool IElementFrame::isFrameGroup(QGraphicsItem *item) const
{
    QGraphicsView *v = view();
    return item && v && m_groups.value(v->scene()) == item;
}

void IElementFrame::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit selectionChanged(selected);
}

void IElementFrame::lock(bool)
{
    if (!m_locked) {
        m_locked = true;
        update();
    }
    for (QGraphicsItem *item : qAsConst(m_items)) {
        if (auto *element = dynamic_cast<IElement *>(item))
            element->setLocked(true);
    }
}

void IElementFrame::unlock(bool)
{
    if (m_locked) {
        m_locked = false;
        update();
    }
    for (QGraphicsItem *item : qAsConst(m_items)) {
        if (auto *element = dynamic_cast<IElement *>(item))
            element->setLocked(false);
    }
}

void IElementFrame::setRotateLineVisible(bool visible, bool repaint)
{
    m_rotateLineVisible = visible;
    if (repaint)
        update();
}

// ---- hit test and cursors -----------------------------------------------------

IElementFrame::Permissions IElementFrame::permissions() const
{
    Permissions p;
    const IElement *element = m_items.size() == 1 ? dynamic_cast<const IElement *>(m_items.first()) : nullptr;
    if (!element)
        return p;
    p.rotate = element->canRotate();
    p.topLeft = element->canResizeTopLeft();
    p.top = element->canResizeTop();
    p.topRight = element->canResizeTopRight();
    p.right = element->canResizeRight();
    p.bottomRight = element->canResizeBottomRight();
    p.bottom = element->canResizeBottom();
    p.bottomLeft = element->canResizeBottomLeft();
    p.left = element->canResizeLeft();
    return p;
}

int IElementFrame::hitTest(const QPoint &pos)
{
    const QPointF p(pos);
    const Permissions allowed = permissions();
    const struct
    {
        QRectF rect;
        bool allowed;
        int code;
    } order[] = {
        {buttonRect(), true, ButtonHandle},
        {rotateHandleRect(), allowed.rotate, RotateHandle},
        {m_topLeftRect, allowed.topLeft, TopLeftHandle},
        {m_topRect, allowed.top, TopHandle},
        {m_topRightRect, allowed.topRight, TopRightHandle},
        {m_rightRect, allowed.right, RightHandle},
        {m_bottomRightRect, allowed.bottomRight, BottomRightHandle},
        {m_bottomRect, allowed.bottom, BottomHandle},
        {m_bottomLeftRect, allowed.bottomLeft, BottomLeftHandle},
        {m_leftRect, allowed.left, LeftHandle},
    };
    for (const auto &handle : order) {
        if (handle.allowed && handle.rect.contains(p))
            return handle.code;
    }
    return NoHandle;
}

QCursor IElementFrame::cursorAt(const QPoint &pos)
{
    switch (hitTest(pos)) {
    case ButtonHandle:
        return QCursor(Qt::ArrowCursor);
    case RotateHandle:
        return QCursor(QPixmap(QStringLiteral(":/cursors/cursors/rotateCursor.png")));
    case TopLeftHandle:
    case BottomRightHandle:
        return QCursor(Qt::SizeFDiagCursor);
    case TopHandle:
    case BottomHandle:
        return QCursor(Qt::SizeVerCursor);
    case TopRightHandle:
    case BottomLeftHandle:
        return QCursor(Qt::SizeBDiagCursor);
    case RightHandle:
    case LeftHandle:
        return QCursor(Qt::SizeHorCursor);
    default:
        return QCursor(QPixmap(QStringLiteral(":/cursors/cursors/move.png")));
    }
}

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
    dropRemovedItems();
    m_pressed = true;
    m_pressCode = hitTest(p);
    m_resizing = m_scaleEnabled && m_pressCode >= TopLeftHandle && m_pressCode <= LeftHandle;
    if (m_rotationEnabled && m_pressCode == RotateHandle) {
        // Texts alone do not turn.
        if (!ungroupTextItems())
            return;
        m_rotating = true;
    } else {
        m_rotating = false;
    }
    m_moving = !m_resizing && !m_rotating && m_translationEnabled;
    m_transformPending = true;
    m_pressPoint = p;
    m_lastPoint = p;
}

void IElementFrame::inputMouseMove(const QPointF &pos, Qt::KeyboardModifiers)
{
    const QPoint p = pos.toPoint();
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
        const double angle = QLineF(m_lastPoint, c).angleTo(QLineF(p, c));
        beginTransform();
        g->setTransformOriginPoint(g->boundingRect().center());
        g->setRotation(g->rotation() - angle);
        emit transformChanging();
        update();
    } else if (m_moving) {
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

void IElementFrame::resizeStep(const QPoint &delta)
{
    FrameInternalItemGroup *g = frameGroup();
    const double w = m_logicalSize.width();
    const double h = m_logicalSize.height();
    QSizeF wanted(w, h);
    bool corner = true;
    switch (m_pressCode) {
    case TopLeftHandle:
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
    if (corner)
        sx = sy = (sx + sy) * 0.5;
    // Before the first fit the frame has no size: such a step would bake
    // an infinite scale into the elements.
    if (!isPositiveFactor(sx) || !isPositiveFactor(sy))
        return;
    beginTransform();
    setFrameSize(s.width(), s.height());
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
    g->moveBy(holdX ? from.x() - to.x() : 0, holdY ? from.y() - to.y() : 0);
    update();
}

void IElementFrame::inputMouseRelease(const QPointF &pos, Qt::KeyboardModifiers)
{
    m_pressed = false;
    if (m_resizing) {
        m_resizing = false;
        bakeGroupTransform();
        endTransform();
    }
    if (m_rotating) {
        m_rotating = false;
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

void IElementFrame::beginTransform()
{
    if (!m_transformPending)
        return;
    m_transformPending = false;
    m_transformRunning = true;
    emit transformBeforeChanged();
}

void IElementFrame::endTransform()
{
    if (!m_transformRunning)
        return;
    m_transformRunning = false;
    emit transformAfterChanged(itemSet());
}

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
    for (QGraphicsItem *item : qAsConst(taken))
        g->addToGroup(item);
    return false;
}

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

void IElementFrame::gestureEvent(QGestureEvent *event)
{
    auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return;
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
        const double delta = pinch->lastRotationAngle() - pinch->rotationAngle();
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
        const bool usable = isPositiveFactor(f) && boundedSize(scaled) == scaled;
        if (g && usable) {
            const QPointF c = g->sceneBoundingRect().center();
            beginTransform();
            g->setTransform(scaledAbout(g->transform(), c, f, f));
            const QPointF moved = g->sceneBoundingRect().center();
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
        for (const QTouchEvent::TouchPoint &point : touch->touchPoints()) {
            if (point.state() == Qt::TouchPointReleased)
                m_touchIds.removeAll(point.id());
            else if (!m_touchIds.contains(point.id()))
                m_touchIds << point.id();
        }
        m_touchCount = m_touchIds.size();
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

// ---- painting -----------------------------------------------------------------

void IElementFrame::paintEvent(QPaintEvent *)
{
    if (m_rotating || m_resizing || m_moving)
        return;
    QPainter painter(this);
    painter.setPen(
        QPen(QColor(95, 177, 222), float(int(g_scale)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paintFrame(&painter);
    painter.save();
    paintHandles(&painter);
    painter.restore();
}

void IElementFrame::paintFrame(QPainter *painter)
{
    if (!m_locked && m_rotateLineVisible)
        painter->drawLine(m_topRect.center(), m_rotateRect.center());
    const double mX = handleMarginX();
    painter->drawRect(QRectF(mX + m_leftSpace, mX + m_topSpace, m_frameSize.width(), m_frameSize.height()));
}
