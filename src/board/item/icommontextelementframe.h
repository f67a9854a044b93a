#ifndef ICOMMONTEXTELEMENTFRAME_H
#define ICOMMONTEXTELEMENTFRAME_H

#include <QPoint>

#include "board/iboardenum.h"
#include "board/item/itextelementframe.h"

class IBaseWidget;
class IBoard;
class IElement;
class ITextElementToolBar;
class QMenu;
class QToolButton;

// The text frame a slide uses: pictures on the buttons, a Copy and Delete
// panel under the text and the board's text tool bar while the text is
// edited. Panel and tool bar are widgets on the board, placed in view
// coordinates after every change of the text's place or the view's turn.
class ICommonTextElementFrame : public ITextElementFrame
{
    Q_OBJECT
public:
    // The flag has no effect; board may be null.
    ICommonTextElementFrame(bool flag, IBoard *board, QGraphicsItem *parent);

    QRectF buttonRect() const override;
    void lock(bool notify) override;
    void unlock(bool notify) override;
    void updateFrame() override;
    void setFrameVisible(bool visible) override;
    void endTextEditing() override;

    // The board's text tool bar and the command panel; null before the
    // first setFrameVisible or without a board.
    ITextElementToolBar *toolBar() const { return m_toolBar; }
    IBaseWidget *panel() const { return m_panel; }
    QToolButton *panelButton(int index) const;
    bool isEditing() const { return m_editing; }
    IBoard *board() const { return m_board; }

signals:
    void sgItemPropertyChanged(IElement *elem);
    void sgModeChanged(KV_IBOARD_ENUM::ModeType curMode);

public slots:
    void onTransformBeforeChanged();
    void onTransformChanging();
    void onTransformAfterChanged(const QSet<QGraphicsItem *> &items);
    void onDelete();
    void onLock();
    void onClone();
    void onMenu();
    void onEnterTextEditor();
    void onLeaveTextEditor();
    void onSelectionChanged(bool bSelected);
    void onItemPropertyChanged(IElement *elem01, IElement *elem02);
    void onEndTextEditState();
    void setCustomMenuVisible(bool bVisible);
    void showCustomMenuWidget();

protected:
    QPointF toScene(const QPointF &pos) const override;

private:
    void createMenuPanel();
    void updatePanelButtons();
    void updatePanelPosition();
    void updateToolBarPosition();

    QPoint m_panelPos;
    IBaseWidget *m_panel = nullptr;
    QPoint m_toolBarPos;
    ITextElementToolBar *m_toolBar = nullptr;
    bool m_editing = false;
    IBoard *m_board;
    QToolButton *m_lockButton = nullptr;
    QToolButton *m_copyButton = nullptr;
    QToolButton *m_deleteButton = nullptr;
    QMenu *m_menu = nullptr;
    bool m_customMenuVisible = true;
};

#endif // ICOMMONTEXTELEMENTFRAME_H
