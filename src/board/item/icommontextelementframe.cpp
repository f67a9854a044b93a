#include "board/item/icommontextelementframe.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include "board/iboard.h"
#include "board/islide.h"
#include "board/itextelementtoolbar.h"
#include "board/item/itextelement.h"
#include "iglobals.h"

namespace {
// Above every element of the slide.
const double kFrameZ = 2147483647.0;
// A press and release closer than this (Manhattan, scene units) is a click.
const double kClickDistance = 3.0;
const int kTextType1 = 0x1000A;
const int kTextType2 = ITextElement::Type;
} // namespace

ICommonTextElementFrame::ICommonTextElementFrame(bool, IBoard *board, QGraphicsItem *parent)
    : QObject(nullptr), QGraphicsRectItem(parent), m_board(board)
{
    setZValue(kFrameZ);
    setRect(0, 0, 0, 0);
    connect(this, &ICommonTextElementFrame::sgEnterTextEditor, this, [this] { showToolBar(true); });
    connect(this, &ICommonTextElementFrame::sgLeaveTextEditor, this, [this] { showToolBar(false); });
}

ITextElementToolBar *ICommonTextElementFrame::toolBar()
{
    if (!m_toolBar && m_board)
        m_toolBar = new ITextElementToolBar(m_item, this, m_board, m_board);
    return m_toolBar;
}

void ICommonTextElementFrame::showToolBar(bool show)
{
    if (!show) {
        if (m_toolBar)
            m_toolBar->showToolBar(false);
        return;
    }
    ITextElementToolBar *bar = toolBar();
    if (!bar || !m_item)
        return;
    bar->setTextItem(m_item);
    // Above the frame, kept inside the board.
    const QPoint corner = m_board->mapFromScene(sceneBoundingRect().topLeft());
    const int gap = int(5 * g_scale);
    bar->move(qMax(0, corner.x()), qMax(0, corner.y() - bar->height() - gap));
    bar->showToolBar(true);
    bar->raise();
}

bool ICommonTextElementFrame::isTextItem(const QGraphicsItem *item) const
{
    if (!item)
        return false;
    const int t = item->type();
    return t == kTextType1 || t == kTextType2 || t == QGraphicsTextItem::Type ||
           t == QGraphicsSimpleTextItem::Type;
}

QPointF ICommonTextElementFrame::toScene(const QPointF &viewPos) const
{
    return m_board ? m_board->mapToScene(viewPos.toPoint()) : viewPos;
}

void ICommonTextElementFrame::updateFrame()
{
    if (!m_item)
        return;
    const int margin = int(5 * g_scale);
    const QRectF r = m_item->sceneBoundingRect().adjusted(-margin, -margin, margin, margin);
    setPos(r.topLeft());
    setRect(0, 0, r.width(), r.height());
    update();
}

void ICommonTextElementFrame::setFrameVisible(bool visible)
{
    setVisible(visible);
}

void ICommonTextElementFrame::setItems(QList<QGraphicsItem *> items, bool selected)
{
    if (items.size() != 1)
        return;
    attachItems(items);
    setSelected(selected);
    setFrameVisible(m_selected);
}

void ICommonTextElementFrame::attachItems(QList<QGraphicsItem *> items)
{
    if (items.size() != 1)
        return;
    if (items != m_items)
        m_items = items;
    attachItem(items.first());
}

void ICommonTextElementFrame::attachItem(QGraphicsItem *item)
{
    if (!item)
        return;
    if (item != m_item) {
        auto *previous = dynamic_cast<ITextElement *>(m_item);
        if (previous) {
            previous->setTextInteractionFlags(Qt::NoTextInteraction);
            disconnect(previous, nullptr, this, nullptr);
            // An emptied text does not stay behind on its slide.
            auto *slide = qobject_cast<ISlide *>(previous->scene());
            if (previous->toPlainText().isEmpty() && slide)
                slide->removeElement(previous, false);
        }
        m_item = item;
        if (auto *text = dynamic_cast<ITextElement *>(item))
            connect(text, &ITextElement::endEdit, this, &ICommonTextElementFrame::sgLeaveTextEditor);
    }
    if (!m_items.contains(item))
        m_items.append(item);
    updateFrame();
}

bool ICommonTextElementFrame::isFrameGroup(QGraphicsItem *item) const
{
    return item == this;
}

void ICommonTextElementFrame::setSelected(bool selected)
{
    m_selected = selected;
    emit sgSelectionChanged(selected);
}

void ICommonTextElementFrame::beginTextEditing()
{
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    if (!isTextItem(m_item) || !text)
        return;
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    text->setVisible(true);
    text->setFocus(Qt::OtherFocusReason);
    update();
    emit sgEnterTextEditor();
}

void ICommonTextElementFrame::endTextEditing()
{
    auto *text = dynamic_cast<ITextElement *>(m_item);
    if (!text)
        return;
    if (text->toPlainText().isEmpty()) {
        text->finishEdit();
    } else if (text->isEditing()) {
        text->finishEdit();
        emit sgLeaveTextEditor();
    }
    update();
}

bool ICommonTextElementFrame::isTextEditing() const
{
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    return isTextItem(m_item) && text &&
           (text->textInteractionFlags() &
            (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

void ICommonTextElementFrame::inputMousePress(const QPointF &pos, Qt::KeyboardModifiers)
{
    m_moving = false;
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    if (text && text->textInteractionFlags() == Qt::NoTextInteraction)
        m_moving = true;
    m_pressPoint = m_lastPoint = toScene(pos);
}

void ICommonTextElementFrame::inputMouseMove(const QPointF &pos, Qt::KeyboardModifiers)
{
    const QPointF p = toScene(pos);
    if (m_moving && m_item) {
        const QPointF d = p - m_lastPoint;
        moveBy(d.x(), d.y());
        m_item->moveBy(d.x(), d.y());
    }
    m_lastPoint = p;
}

void ICommonTextElementFrame::inputMouseRelease(const QPointF &pos, Qt::KeyboardModifiers)
{
    m_moving = false;
    updateFrame();
    if (m_cursorRefreshPending) {
        m_cursorRefreshPending = false;
        return;
    }
    auto *text = dynamic_cast<QGraphicsTextItem *>(m_item);
    if (!text || text->textInteractionFlags() != Qt::NoTextInteraction)
        return;
    const QPointF p = toScene(pos);
    if ((m_pressPoint - p).manhattanLength() >= kClickDistance)
        return;
    // A click on a framed text starts editing at the clicked character.
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    const int hit = text->document()->documentLayout()->hitTest(text->mapFromScene(p), Qt::FuzzyHit);
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(qMax(0, hit));
    text->setTextCursor(cursor);
    text->setFocus(Qt::OtherFocusReason);
    update();
    emit sgEnterTextEditor();
}

void ICommonTextElementFrame::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPen pen(QColor(95, 177, 222), g_scale, isTextEditing() ? Qt::DotLine : Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect());
}
