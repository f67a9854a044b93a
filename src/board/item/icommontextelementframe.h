#ifndef ICOMMONTEXTELEMENTFRAME_H
#define ICOMMONTEXTELEMENTFRAME_H

#include <QCursor>
#include <QGraphicsRectItem>
#include <QObject>

#include "board/item/isceneelementframe.h"

class IBoard;
class ITextElementToolBar;

// The one text frame of a slide: a scene item drawn around one text element.
// Positions handed to it are board view positions.
class ICommonTextElementFrame : public QObject, public QGraphicsRectItem, public ISceneElementFrame
{
    Q_OBJECT
public:
    static constexpr int Type = static_cast<int>(0x80010000u);

    // The flag has no effect; board may be null.
    ICommonTextElementFrame(bool flag, IBoard *board, QGraphicsItem *parent);

    void updateFrame() override;
    void setFrameVisible(bool visible) override;
    void setItems(QList<QGraphicsItem *> items, bool selected) override;
    void attachItems(QList<QGraphicsItem *> items) override;
    QList<QGraphicsItem *> items() const override { return m_items; }
    void setItemsGrouped(bool) override {}
    bool isFrameGroup(QGraphicsItem *item) const override;
    void inputMousePress(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    void inputMouseMove(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    void inputMouseRelease(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    QWidget *widget() override { return nullptr; }
    void setSelected(bool selected) override;
    bool isSelected() const { return m_selected; }

    void attachItem(QGraphicsItem *item) override;
    QGraphicsItem *item() const override { return m_item; }
    bool isFrameVisible() const override { return isVisible(); }
    void beginTextEditing() override;
    void endTextEditing() override;
    bool isTextEditing() const override;
    void setCursorRefreshPending(bool pending) override { m_cursorRefreshPending = pending; }

    // The board's text tool bar, made on first use; null without a board.
    ITextElementToolBar *toolBar();

    int type() const override { return Type; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void sgSelectionChanged(bool isSelected);
    void sgEnterTextEditor();
    void sgLeaveTextEditor();

private:
    QPointF toScene(const QPointF &viewPos) const;
    // The tool bar over the frame while the text is edited.
    void showToolBar(bool show);
    bool isTextItem(const QGraphicsItem *item) const;

    IBoard *m_board;
    ITextElementToolBar *m_toolBar = nullptr;
    QList<QGraphicsItem *> m_items;
    QGraphicsItem *m_item = nullptr;
    bool m_selected = false;
    bool m_moving = false;
    bool m_cursorRefreshPending = false;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
};

#endif // ICOMMONTEXTELEMENTFRAME_H
