#include "board/item/ielementframe.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

#include "board/item/frameinternalitemgroup.h"
#include "board/item/ielement.h"

namespace {
IAbstractFrame *g_currentElementFrame = nullptr;
// The group carries the selection above everything else of the scene.
const double kGroupZ = 2147483647.0;
// Room between the selection and the outline, in view pixels.
const int kMargin = 5;
} // namespace

void setCurrentElementFrame(IAbstractFrame *frame)
{
    g_currentElementFrame = frame;
}

IAbstractFrame *currentElementFrame()
{
    return g_currentElementFrame;
}

IElementFrame::IElementFrame(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

QGraphicsView *IElementFrame::view() const
{
    return qobject_cast<QGraphicsView *>(parentWidget());
}

FrameInternalItemGroup *IElementFrame::group()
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

void IElementFrame::updateFrame() {}

void IElementFrame::setFrameVisible(bool visible)
{
    setVisible(visible);
}

void IElementFrame::setItems(QList<QGraphicsItem *> items, bool selected)
{
    if (items.isEmpty())
        return;
    attachItems(items);
    QGraphicsView *v = view();
    if (v) {
        QRectF sceneRect;
        for (QGraphicsItem *item : qAsConst(m_items))
            sceneRect |= item->sceneBoundingRect();
        const QRect r =
            v->mapFromScene(sceneRect).boundingRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
        setGeometry(r.translated(v->viewport()->pos()));
    }
    setSelected(selected);
    setFrameVisible(selected);
}

void IElementFrame::attachItems(QList<QGraphicsItem *> items)
{
    releaseItems();
    FrameInternalItemGroup *g = group();
    if (!g)
        return;
    m_items = items;
    for (QGraphicsItem *item : qAsConst(m_items)) {
        // The group stays at the scene origin untransformed, so the item
        // keeps its place when it moves in.
        item->setParentItem(g);
    }
    g->updateRect();
    g->show();
}

void IElementFrame::releaseItems()
{
    for (QGraphicsItem *item : qAsConst(m_items)) {
        auto *parent = item->parentItem();
        if (!parent || parent->type() != FrameInternalItemGroup::Type)
            continue;
        const QPointF offset = parent->pos();
        item->setParentItem(nullptr);
        item->moveBy(offset.x(), offset.y());
        // Back at its own stacking place.
        if (auto *element = dynamic_cast<IElement *>(item))
            item->setZValue(element->zOrder());
    }
    m_items.clear();
}

void IElementFrame::setItemsGrouped(bool grouped)
{
    if (grouped)
        return;
    releaseItems();
    QGraphicsView *v = view();
    if (v && m_groups.contains(v->scene()))
        m_groups.value(v->scene())->hide();
}

bool IElementFrame::isFrameGroup(QGraphicsItem *item) const
{
    QGraphicsView *v = view();
    return item && v && m_groups.value(v->scene()) == item;
}

void IElementFrame::inputMousePress(const QPointF &pos, Qt::KeyboardModifiers)
{
    m_pressPos = pos;
}

void IElementFrame::inputMouseMove(const QPointF &, Qt::KeyboardModifiers) {}

void IElementFrame::inputMouseRelease(const QPointF &, Qt::KeyboardModifiers) {}

void IElementFrame::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit selectionChanged(selected);
}

void IElementFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(95, 177, 222), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
