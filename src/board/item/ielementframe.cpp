/*
 * Lays a selection rectangle with handles over a graphics view and keeps the selected items in one
 * group per scene, so that a single group transform acts on them together. Selecting items
 * releases the former ones, resets the group, adds the new ones and fits the widget to the group's
 * rectangle. That rectangle runs from the scene through the view into the widget's position and
 * size, from which handle rectangles, hit test and painting follow. Position has to be set before
 * size, because a size that gets bounded shifts the position already stored.
 */
#include "board/item/ielementframe.h"

#include <QDebug>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "board/islide.h"
#include "board/item/frameinternalitemgroup.h"
#include "board/item/ielement.h"
#include "board/viewscalefactor.h"

namespace {
// A borrowed pointer, null until a frame is recorded.
IAbstractFrame *g_currentElementFrame = nullptr;
// The group carries the selection above everything else of the scene.
const double kGroupZ = 2147483647.0;
} // namespace

void setCurrentElementFrame(IAbstractFrame *frame)
{
    g_currentElementFrame = frame;
}

IAbstractFrame *currentElementFrame()
{
    return g_currentElementFrame;
}

// Q_INIT_RESOURCE must not be used inside a namespace, hence a plain static function outside the
// anonymous one above.
static void initBoardResources()
{
    Q_INIT_RESOURCE(board);
}

IElementFrame::IElementFrame(QWidget *parent) : QWidget(parent)
{
    initBoardResources();
    setWindowFlag(Qt::FramelessWindowHint, true);
    // Move events are needed without a pressed button too, so that the cursor can follow the
    // handle under the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    // The space above the frame holds the rotate handle: one handle height plus a gap of 4 scaled
    // pixels. It has to be known before layoutHandles, which places the rotate handle by it.
    m_topSpace = m_handles.size().height() + int(4 * g_scale);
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

// Each scene gets its own group, so a view that changes scenes finds the matching one again.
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

// Has to run before listed items are dereferenced. Without a view or scene nothing counts as
// present and the list ends up empty.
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

// Only stores the values; they show with the next setFramePos and setFrameSize.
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

// Takes the selection's top-left in the parent's coordinates. With margins mX 5 and mY 3, a top
// space of 20 and no left space, (100, 100) gives a frame at (97, 97) and a widget at (92, 72).
// The rectangle painted at (5, 25) inside the widget then lands on (97, 97) again.
void IElementFrame::setFramePos(const QPointF &pos)
{
    const double mX = handleMarginX();
    const double mY = handleMarginY();
    m_logicalPos = pos;
    m_framePos = QPointF(pos.x() - mY, pos.y() - mY);
    move(int(m_framePos.x() - mX - m_leftSpace), int(m_framePos.y() - mX - m_topSpace));
}

// Keeps the bounded size as the logical one, which later resize steps start from. The drawn frame
// is larger by mY on each side.
void IElementFrame::setFrameSize(double width, double height)
{
    const double mX = handleMarginX();
    const double mY = handleMarginY();
    const QSizeF bounded = boundedSize(QSizeF(width, height));
    // A frame too small grows around its centre.
    const int dx = bounded.width() != width ? int((width - bounded.width()) * 0.5) : 0;
    // For a height of 10 bounded to 30 this is (10 - 30) * 0.5 = -10, so the frame starts 10
    // higher and its centre stays in place.
    const int dy = bounded.height() != height ? int((height - bounded.height()) * 0.5) : 0;
    if (dx != 0 || dy != 0)
        setFramePos(m_logicalPos + QPointF(dx, dy));
    m_logicalSize = bounded;
    m_frameSize = QSizeF(bounded.width() + 2 * mY, bounded.height() + 2 * mY);
    // Reads m_frameSize, so it must follow the assignment above.
    layoutHandles();
    resize(int(2 * mX + m_frameSize.width() + m_leftSpace + m_rightSpace),
           int(2 * mX + m_frameSize.height() + m_topSpace + m_bottomSpace));
}

void IElementFrame::setHandleSize(const QSize &size)
{
    if (m_handles.setSize(size))
        layoutHandles();
}

void IElementFrame::layoutHandles()
{
    const double mX = handleMarginX();
    m_handles.layout(QRect(int(mX + m_leftSpace), int(mX + m_topSpace), int(m_frameSize.width()),
                           int(m_frameSize.height())));
    // The rotate handle sits straight above the top handle, higher by the top space.
    m_rotateRect = QRectF(m_handles.rect(IFrameHandles::Top).topLeft() - QPointF(0, m_topSpace),
                          QSizeF(m_handles.size()));
}

// The given top-left is the point where the unturned corner appears in the view; under a turn the
// rectangle extends from it in another direction. At 90 degrees and zoom 1, a 40 by 20 rectangle
// at (100, 50) becomes 20 wide and 40 high at (80, 50). Without a board the rectangle comes back
// unchanged.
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

// Mixes two units on purpose: the top-left is in view coordinates, while the size is in scene
// units times the slide's factors. mapToViewRect then applies zoom and rotation to that size.
// Without a group or view the result is an empty rectangle.
QRectF IElementFrame::groupViewRect()
{
    FrameInternalItemGroup *g = frameGroup();
    QGraphicsView *v = view();
    if (!g || !v)
        return QRectF();
    // Mapping the shape's polygon instead of a plain rectangle makes the result enclose a turned
    // group as well.
    QRectF r = g->sceneTransform().map(g->shape().toFillPolygon()).boundingRect();
    if (IBoard *b = board()) {
        if (ISlide *slide = b->currentSlide()) {
            r.setWidth(r.width() * slide->scaleFactor() * slide->matrix().m11());
            r.setHeight(r.height() * slide->scaleFactor() * slide->matrix().m22());
        }
    }
    // Moving the corner leaves the size as it is, so only the position is converted.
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

// Makes the group's transform part of the items and leaves the group unturned and unscaled, so the
// next drag starts from a neutral group. It relies on Qt keeping an item's place and transform in
// the scene both when it leaves a group and when it joins one.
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
    // The items must be out by now, otherwise this reset would undo their turn and scale.
    g->setRotation(0);
    g->resetTransform();
    for (QGraphicsItem *item : qAsConst(m_items))
        g->addToGroup(item);
    fitToGroupRect();
}

// Refits the frame after a move or a turn without baking: the group keeps its rotation until a
// later bake or attach resets it.
void IElementFrame::updateFrameOnMouseRelease()
{
    FrameInternalItemGroup *g = frameGroup();
    if (!g)
        return;
    const QRectF r = mapToViewRect(groupViewRect());
    setFramePos(r.topLeft());
    setFrameSize(r.width(), r.height());
    updateFrame();
    // Items taken out during the drag go back into the group; those still inside are skipped.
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

// An empty list changes nothing; setItemsGrouped(false) is the call that releases a selection.
// Attaching comes first because the bake works on the new m_items.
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

// Swaps the group's content. The old items leave before the group is reset, so they keep the place
// and transform they were given there.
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
            // An item that leaves the selection gets its own stacking order back.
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
            // The members are read before the item joins the frame's group, and are added to their
            // own group again afterwards.
            const QList<QGraphicsItem *> members = own ? own->childItems() : QList<QGraphicsItem *>();
            g->addToGroup(item);
            for (QGraphicsItem *member : members)
                own->addToGroup(member);
        }
        // One locked element is enough to lock the whole selection, including elements that were
        // unlocked before. If none is locked, unlock runs for them all, which also clears a lock
        // left on the frame by the former selection.
        if (auto *element = dynamic_cast<IElement *>(item))
            lockAll = lockAll || element->isLocked();
    }
    if (lockAll)
        lock(false);
    else
        unlock(false);
    updateFrame();
}

// Grouping rebuilds m_items from the group's present children. Releasing takes the children out,
// empties the list and hides the group, but keeps it for the next selection.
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

// Looks the group up without creating one. The test for a null item matters, since a scene without
// a group yields null and would otherwise match it.
bool IElementFrame::isFrameGroup(QGraphicsItem *item) const
{
    QGraphicsView *v = view();
    return item && v && m_groups.value(v->scene()) == item;
}

// Emits only on a real change, so repeated calls stay silent.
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
    // Runs even if the frame was locked already, so that newly attached elements take over the
    // state.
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
    // The defaults apply to an empty or multiple selection and to an item that is no IElement.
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

// The first match wins where handles overlap, so the order of the table is the priority. A handle
// the element refuses is passed over: a point in a refused top handle that also lies in an allowed
// top-right one gives TopRightHandle. NoHandle stands for the body.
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
        {m_handles.rect(IFrameHandles::TopLeft), allowed.topLeft, TopLeftHandle},
        {m_handles.rect(IFrameHandles::Top), allowed.top, TopHandle},
        {m_handles.rect(IFrameHandles::TopRight), allowed.topRight, TopRightHandle},
        {m_handles.rect(IFrameHandles::Right), allowed.right, RightHandle},
        {m_handles.rect(IFrameHandles::BottomRight), allowed.bottomRight, BottomRightHandle},
        {m_handles.rect(IFrameHandles::Bottom), allowed.bottom, BottomHandle},
        {m_handles.rect(IFrameHandles::BottomLeft), allowed.bottomLeft, BottomLeftHandle},
        {m_handles.rect(IFrameHandles::Left), allowed.left, LeftHandle},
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

// ---- transforms ---------------------------------------------------------------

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
    // Cleared before the signal, so a receiver that calls back in does not cause a second one.
    m_transformRunning = false;
    emit transformAfterChanged(itemSet());
}

// ---- painting -----------------------------------------------------------------

void IElementFrame::paintEvent(QPaintEvent *)
{
    // Nothing is drawn during a drag or pinch; the frame reappears with the repaint that follows.
    if (m_rotating || m_resizing || m_moving)
        return;
    QPainter painter(this);
    painter.setPen(
        QPen(QColor(95, 177, 222), float(int(g_scale)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paintFrame(&painter);
    // Whatever paintHandles changes in the painter is undone afterwards.
    painter.save();
    paintHandles(&painter);
    painter.restore();
}

void IElementFrame::paintFrame(QPainter *painter)
{
    if (!m_locked && m_rotateLineVisible)
        painter->drawLine(m_handles.rect(IFrameHandles::Top).center(), m_rotateRect.center());
    const double mX = handleMarginX();
    painter->drawRect(QRectF(mX + m_leftSpace, mX + m_topSpace, m_frameSize.width(), m_frameSize.height()));
}
