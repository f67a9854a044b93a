#ifndef IELEMENTFRAME_H
#define IELEMENTFRAME_H

#include <QHash>
#include <QWidget>

#include "board/item/iabstractframe.h"

class FrameInternalItemGroup;
class QGraphicsScene;
class QGraphicsView;

// The board's selection frame of elements: a frameless child widget laid over
// the view. While it holds a selection the selected items sit in one
// invisible group item of the view's scene.
class IElementFrame : public QWidget, public IAbstractFrame
{
    Q_OBJECT
public:
    // The parent is the board view; the frame starts hidden.
    explicit IElementFrame(QWidget *parent);

    void updateFrame() override;
    void setFrameVisible(bool visible) override;
    void setItems(QList<QGraphicsItem *> items, bool selected) override;
    void attachItems(QList<QGraphicsItem *> items) override;
    QList<QGraphicsItem *> items() const override { return m_items; }
    void setItemsGrouped(bool grouped) override;
    bool isFrameGroup(QGraphicsItem *item) const override;
    void inputMousePress(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    void inputMouseMove(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    void inputMouseRelease(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    QWidget *widget() override { return this; }
    void setSelected(bool selected) override;
    bool isSelected() const { return m_selected; }

signals:
    void selectionChanged(bool isSelected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QGraphicsView *view() const;
    // The group of the view's current scene, created on first use.
    FrameInternalItemGroup *group();
    void releaseItems();

    QList<QGraphicsItem *> m_items;
    QHash<QGraphicsScene *, FrameInternalItemGroup *> m_groups;
    bool m_selected = false;
    QPointF m_pressPos;
};

// The program's current element frame; the board records it whenever its
// element frame changes.
void setCurrentElementFrame(IAbstractFrame *frame);
IAbstractFrame *currentElementFrame();

#endif // IELEMENTFRAME_H
