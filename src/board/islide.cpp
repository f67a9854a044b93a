/*
 * Keeps a page's list of elements in step with the graphics scene and signals the changes. An
 * element is used through two interfaces, IElement for lock and z-order and QGraphicsItem for its
 * place in the scene, with itemOf crossing from one to the other. Adding enters the element in
 * both list and scene; removing and clearing take it out of both, pass over locked elements and
 * delete nothing.
 */
#include "board/islide.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <QUuid>

#include "board/iboard.h"
#include "board/item/icommontextelementframe.h"
#include "board/item/ielement.h"

namespace {
const int kEmptyTopZ = -9000000;
// Each element added goes this far above its own z-order.
const double kZStep = 0.01;

// Item type ids compared with QGraphicsItem::type(); Qt reserves the values from 0x10000 upwards
// for custom items.
const int kInkType = 0x10002;
const int kFigureType = 0x10004;
const int kTextType = 0x1000B;
const int kPathType = 0x1000F;

// A cross-cast between two unrelated bases of the same object. It gives null for a null element
// and for one that is no graphics item, so callers test the result.
QGraphicsItem *itemOf(IElement *element)
{
    return dynamic_cast<QGraphicsItem *>(element);
}

bool anyType(int)
{
    return true;
}

bool drawingType(int type)
{
    return type == kInkType || type == kFigureType || type == kPathType;
}

bool pathOrTextType(int type)
{
    return type == kPathType || type == kTextType;
}
} // namespace

QString createUuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Without a screen no scene rectangle is set, and Qt then lets it grow with the items.
ISlide::ISlide(QObject *parent) : QGraphicsScene(parent), m_id(createUuidString())
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        setSceneRect(QRectF(QPointF(0, 0), screen->geometry().size()));
}

void ISlide::addElement(IElement *element, bool silent)
{
    QGraphicsItem *item = itemOf(element);
    if (!element || !item)
        return;
    // An element placed silently while it is drawn is announced when it is
    // finished: no second entry, no new z-order.
    if (m_elements.contains(element)) {
        if (!silent)
            emit sgElementsAddedEvent(m_id, {element});
        emit sgSlideChangedEvent();
        return;
    }
    // The result depends on the element's own z-order, not on m_topZ: an element at 3 asks for
    // 3.01.
    const double z = element->zOrder() + kZStep;
    m_topZ = z;
    element->setZOrder(z);
    item->setZValue(z);
    element->setZOrder(z);
    m_elements.append(element);
    // Qt warns when an item is added to the scene it is already in; an item of another scene is
    // moved over by addItem.
    if (item->scene() != this)
        addItem(item);
    if (!silent)
        emit sgElementsAddedEvent(m_id, {element});
    emit sgSlideChangedEvent();
}

void ISlide::removeElement(IElement *element, bool silent)
{
    QGraphicsItem *item = itemOf(element);
    if (!element || !item || element->isLocked())
        return;
    m_elements.removeAll(element);
    if (item->scene() == this)
        removeItem(item);
    // The removed element may have been the highest, so the list is scanned again.
    m_topZ = topZValue();
    if (!silent)
        emit sgElementsRemovedEvent(m_id, {element});
    emit sgSlideChangedEvent();
}

int ISlide::topZValue() const
{
    if (m_elements.isEmpty())
        return kEmptyTopZ;
    // Starting from the first element rather than 0 keeps the result right when every z-order is
    // negative. The cut is towards zero, so 7.01 counts as 7.
    int top = int(m_elements.first()->zOrder());
    for (IElement *element : m_elements)
        top = qMax(top, int(element->zOrder()));
    return top;
}

QSet<QGraphicsItem *> ISlide::clearWhere(bool (*accept)(int type))
{
    m_removedItems.clear();
    QList<IElement *> removed;
    // The loop walks a copy because it removes entries from m_elements.
    const QList<IElement *> elements = m_elements;
    for (IElement *element : elements) {
        QGraphicsItem *item = itemOf(element);
        if (!item || !accept(item->type()) || element->isLocked())
            continue;
        m_elements.removeAll(element);
        if (item->scene() == this)
            removeItem(item);
        m_topZ = topZValue();
        m_removedItems.insert(item);
        removed.append(element);
    }
    // One signal carries the whole batch, and none is sent when nothing was removed.
    if (!removed.isEmpty())
        emit sgElementsRemovedEvent(m_id, removed);
    return m_removedItems;
}

QSet<QGraphicsItem *> ISlide::clearElements()
{
    return clearWhere(anyType);
}

QSet<QGraphicsItem *> ISlide::clearDrawings()
{
    return clearWhere(drawingType);
}

QSet<QGraphicsItem *> ISlide::clearPathsAndTexts()
{
    return clearWhere(pathOrTextType);
}

void ISlide::notifyElementsErased(const QList<IElement *> &elements)
{
    emit sgElementsEraseredEvent(m_id, elements);
}

ISceneElementFrame *ISlide::textElementFrame()
{
    if (!m_textFrame && !views().isEmpty()) {
        // The cast gives a null board when the first view is not an IBoard. addItem then makes the
        // scene the owner of the frame.
        auto *frame = new ICommonTextElementFrame(false, qobject_cast<IBoard *>(views().first()), nullptr);
        addItem(frame);
        frame->setFrameVisible(false);
        m_textFrame = frame;
    }
    return m_textFrame;
}

void ISlide::setTextElementFrame(ISceneElementFrame *frame)
{
    // Setting the current frame again returns here, so a visible frame is not hidden by it.
    if (frame == m_textFrame)
        return;
    // After a null frame, the next textElementFrame() call creates a new one if the slide has a
    // view.
    m_textFrame = frame;
    if (auto *item = dynamic_cast<QGraphicsItem *>(frame)) {
        if (item->scene() != this)
            addItem(item);
        item->setVisible(false);
    }
}
