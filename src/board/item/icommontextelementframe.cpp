/*
 * Adds two board widgets to the inherited text frame: a command panel for a selected text and a
 * tool bar for a text being edited. Both are made on the first setFrameVisible() call, since they
 * need the board as parent. The base class's signals drive them: selection and finished transforms
 * place and show the panel, entering the editor swaps it for the tool bar. m_editing, the lock
 * state and m_customMenuVisible together decide whether the panel may appear. As the widgets live
 * in view coordinates, their places are worked out again from the frame's handles and the board's
 * rotation.
 */
#include "board/item/icommontextelementframe.h"

#include <cmath>

#include <QDebug>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include "board/boardbuttons.h"
#include "board/ibasewidget.h"
#include "board/iboard.h"
#include "board/islide.h"
#include "board/item/ielement.h"
#include "board/item/itextelement.h"
#include "board/item/itextframebutton.h"
#include "board/itextelementtoolbar.h"

namespace {
const char *const kResizeIcon = ":/itemframe/resize.svg";
const char *const kLockIcon = ":/itemframe/lock.svg";
// Where a copy lands beside its source.
const QPointF kCloneOffset(15, 15);
// Items whose type() is listed here get the Copy button and, while unlocked, the width handles;
// see updatePanelButtons().
const int kTextTypes[] = {0x1000A, 0x1000B};

// The caller divides by the result, so zero, infinity and NaN are replaced by 1, which leaves the
// buttons unscaled.
double usableFactor(double product)
{
    return std::isfinite(product) && product != 0 ? product : 1.0;
}
} // namespace

ICommonTextElementFrame::ICommonTextElementFrame(bool, IBoard *board, QGraphicsItem *parent)
    : ITextElementFrame(parent), m_board(board)
{
    const double s = double(float(g_scale));
    button(LockButton)->setIcon(kLockIcon, 1.5);
    for (Button which : {MoveButton, TopRightScale, BottomLeftScale, BottomRightScale, LeftWidth, RightWidth})
        button(which)->setIcon(kResizeIcon, s);
    const QPixmap handle(kResizeIcon);
    const double w = handle.width();
    const double h = handle.height();
    // Each side gets half of what the picture gains by scaling: a height of 20 at scale 1.5 grows
    // by 10, so 5 go above and 5 below. At scale 1 the extra space is zero.
    setTopSpace(h * (s - 1) * 0.5, 0, true);
    setRightSpace(w * (s - 1) * 0.5, 0, true);
    setLeftSpace(w * (s - 1) * 0.5, 0, true);
    setBottomSpace(h * (s - 1) * 0.5, 0, true);
    setHandleSize(QSize(int(w * s), int(h * s)));

    connect(this, &ITextElementFrame::sgTransformBeforeChanged, this,
            &ICommonTextElementFrame::onTransformBeforeChanged);
    connect(this, &ITextElementFrame::sgTransformChanging, this,
            &ICommonTextElementFrame::onTransformChanging);
    connect(this, &ITextElementFrame::sgTransformAfterChanged, this,
            &ICommonTextElementFrame::onTransformAfterChanged);
    connect(this, &ITextElementFrame::sgEnterTextEditor, this, &ICommonTextElementFrame::onEnterTextEditor);
    connect(this, &ITextElementFrame::sgLeaveTextEditor, this, &ICommonTextElementFrame::onLeaveTextEditor);
    connect(this, &ITextElementFrame::sgSelectionChanged, this, &ICommonTextElementFrame::onSelectionChanged);
}

QPointF ICommonTextElementFrame::toScene(const QPointF &pos) const
{
    return m_board ? m_board->mapToScene(pos.toPoint()) : pos;
}

QRectF ICommonTextElementFrame::buttonRect() const
{
    // The square hangs from the middle of the bottom handle: its top edge lies on the handle's
    // centre, and it is centred on it sideways.
    const int side = int(36 * g_scale);
    const QPointF centre = bottomHandleRect().center();
    return QRectF(centre.x() - side / 2, centre.y(), side, side);
}

QToolButton *ICommonTextElementFrame::panelButton(int index) const
{
    // Index 0 is Lock, 1 is Copy and 2 is Delete. The entries are null until createMenuPanel() has
    // run.
    const QList<QToolButton *> all = {m_lockButton, m_copyButton, m_deleteButton};
    return index >= 0 && index < all.size() ? all.at(index) : nullptr;
}

void ICommonTextElementFrame::lock(bool notify)
{
    ITextElementFrame::lock(notify);
    if (m_panel)
        m_panel->hide();
}

void ICommonTextElementFrame::unlock(bool notify)
{
    ITextElementFrame::unlock(notify);
    if (!m_panel)
        return;
    // The frame may have changed while the panel was hidden, so the panel is placed again before
    // it is shown.
    if (!m_editing)
        updatePanelPosition();
    updatePanelButtons();
    if (m_customMenuVisible)
        m_panel->show();
}

void ICommonTextElementFrame::updateFrame()
{
    ITextElementFrame::updateFrame();
    updateToolBarPosition();
}

void ICommonTextElementFrame::setFrameVisible(bool visible)
{
    createMenuPanel();
    // Made once and kept hidden; onEnterTextEditor() shows it. A frame without a board never gets
    // one.
    if (!m_toolBar && m_board) {
        m_toolBar = new ITextElementToolBar(item(), this, m_board, m_board);
        m_toolBar->hide();
    }
    // The buttons keep their size on the screen at any slide scale.
    double fx = 1;
    double fy = 1;
    if (m_board && m_board->currentSlide()) {
        const ISlide *slide = m_board->currentSlide();
        // The buttons get the inverse of the slide's total scale: a matrix factor of 2 and a scale
        // factor of 1.5 give 3, so each button is drawn at one third.
        fx = usableFactor(slide->matrix().m11() * slide->scaleFactor());
        fy = usableFactor(slide->matrix().m22() * slide->scaleFactor());
    }
    const QTransform t = QTransform::fromScale(1 / fx, 1 / fy);
    for (ITextFrameButton *b : buttons()) {
        b->resetTransform();
        b->setTransform(t);
    }
    ITextElementFrame::setFrameVisible(visible);
    if (!visible && m_panel)
        m_panel->hide();
}

void ICommonTextElementFrame::endTextEditing()
{
    ITextElementFrame::endTextEditing();
    if (m_panel && m_toolBar)
        m_toolBar->showToolBar(false);
}

// ---- panel ----------------------------------------------------------------------

void ICommonTextElementFrame::createMenuPanel()
{
    if (m_panel || !m_board)
        return;
    auto makeButton = [this](const QString &tip, const char *icon, void (ICommonTextElementFrame::*slot)()) {
        QToolButton *b = createToolButton(tip, QString::fromLatin1(icon), QSize(22, 22));
        b->setCursor(Qt::ArrowCursor);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    m_lockButton = makeButton(tr("Lock"), kLockIcon, &ICommonTextElementFrame::onLock);
    m_copyButton = makeButton(tr("Copy"), ":/itemframe/copy.svg", &ICommonTextElementFrame::onClone);
    m_deleteButton = makeButton(tr("Delete"), ":/itemframe/delete.svg", &ICommonTextElementFrame::onDelete);
    // Locking goes through the frame's own lock button: the panel's never
    // shows, and the panel is placed by its real width from the start.
    m_lockButton->hide();
    m_panel = new IBaseWidget(m_board);
    auto *layout = new QHBoxLayout(m_panel);
    const int margin = int(g_scale * 10);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_lockButton);
    layout->addWidget(m_copyButton);
    layout->addWidget(m_deleteButton);
    // Fixes the size while the panel is still hidden, after the layout has taken in the buttons.
    m_panel->adjustSize();
    m_panel->hide();
}

void ICommonTextElementFrame::updatePanelButtons()
{
    QGraphicsItem *attached = item();
    if (!m_panel || !attached)
        return;
    m_lockButton->hide();
    const bool text =
        std::find(std::begin(kTextTypes), std::end(kTextTypes), attached->type()) != std::end(kTextTypes);
    m_copyButton->setVisible(text);
    const bool widths = text && !isLocked();
    button(LeftWidth)->setVisible(widths);
    button(RightWidth)->setVisible(widths);
    // Hiding or showing Copy changes the width the layout wants, so the panel is fitted after the
    // visibility is set.
    m_panel->resize(m_panel->sizeHint());
}

void ICommonTextElementFrame::updatePanelPosition()
{
    if (!m_board || !m_panel)
        return;
    const double mX = handleMarginX();
    const double hintW = m_panel->sizeHint().width();
    const QSizeF frame = frameSize();
    QPointF offset;
    // Picks the frame edge that lies lowest on the screen and centres the panel along it. With
    // height 100, margin 10 and panel width 80, the turn by 270 gives (120 - 80) / 2 = 20 and the
    // turn by 90 gives (120 + 80) / 2 = 100. The width is added at 90 and 180 because the panel's
    // left end then lies at the larger scene coordinate.
    switch (m_board->rotation()) {
    case 0:
        offset = QPointF(int((frame.width() + 2 * mX - hintW) * 0.5), int(bottomLeftHandleRect().bottom()));
        break;
    case 90:
        offset = QPointF(int(topRightHandleRect().right()), int((frame.height() + 2 * mX + hintW) * 0.5));
        break;
    case 180:
        offset = QPointF(int((frame.width() + 2 * mX + hintW) * 0.5), int(topLeftHandleRect().top()));
        break;
    case 270:
        offset = QPointF(int(topLeftHandleRect().left()), int((frame.height() + 2 * mX - hintW) * 0.5));
        break;
    default:
        // At other angles the panel stays at the last place worked out.
        m_panel->move(m_panelPos);
        return;
    }
    m_panelPos = m_board->mapFromScene(pos() + offset);
    m_panel->move(m_panelPos);
}

void ICommonTextElementFrame::updateToolBarPosition()
{
    if (!m_board)
        return;
    QPointF corner;
    bool placed = true;
    // Each case names the frame corner that appears at the bottom left of the screen once the view
    // is turned.
    switch (m_board->rotation()) {
    case 0:
        corner = bottomLeftHandleRect().bottomLeft();
        break;
    case 90:
        corner = bottomRightHandleRect().bottomRight();
        break;
    case 180:
        corner = topRightHandleRect().topRight();
        break;
    case 270:
        corner = topLeftHandleRect().topLeft();
        break;
    default:
        placed = false;
        break;
    }
    if (placed) {
        const QPoint at = m_board->mapFromScene(pos() + corner);
        // The gap of 10 is added after mapping, so it is in view pixels and points down the screen
        // at any scale or rotation.
        m_toolBarPos = QPoint(at.x(), at.y() + 10);
    }
    if (m_toolBar) {
        m_toolBar->showPalette(false);
        m_toolBar->move(m_toolBarPos);
    }
}

// ---- slots ----------------------------------------------------------------------

void ICommonTextElementFrame::onTransformBeforeChanged()
{
    // Hidden during the gesture, as the panel does not follow the frame; onTransformAfterChanged()
    // places it anew and shows it again.
    if ((m_moving || m_rotating || m_scaling) && m_panel)
        m_panel->hide();
}

void ICommonTextElementFrame::onTransformChanging() {}

void ICommonTextElementFrame::onTransformAfterChanged(const QSet<QGraphicsItem *> &)
{
    if (!m_panel)
        return;
    update();
    updatePanelPosition();
    updatePanelButtons();
    // A transform can also end while the frame is locked, hidden or in editing, and the panel must
    // stay away then.
    if (!isLocked() && !m_editing && isFrameVisible() && m_customMenuVisible)
        m_panel->show();
}

void ICommonTextElementFrame::onDelete()
{
    QGraphicsItem *attached = item();
    if (!attached || !m_board)
        return;
    ISlide *slide = m_board->currentSlide();
    // The frame lets go before the text leaves: nothing keeps pointing at
    // it once its remover frees it.
    releaseItem();
    if (m_panel)
        m_panel->hide();
    if (m_toolBar)
        m_toolBar->showToolBar(false);
    m_editing = false;
    if (auto *element = dynamic_cast<IElement *>(attached)) {
        if (slide)
            slide->removeElement(element, false);
        if (attached->scene())
            return;
        // A QObject is deleted later by the event loop, once the running call has returned; a
        // plain element goes at once.
        if (auto *object = dynamic_cast<QObject *>(attached))
            object->deleteLater();
        else
            delete element;
        return;
    }
    qWarning() << "remove non-ielement item from scene...";
    if (attached->scene())
        attached->scene()->removeItem(attached);
}

void ICommonTextElementFrame::onLock()
{
    lock(true);
}

void ICommonTextElementFrame::onClone()
{
    auto *element = dynamic_cast<IElement *>(item());
    if (!element || !m_board || !m_board->currentSlide())
        return;
    IElement *copy = element->clone();
    auto *copyItem = dynamic_cast<QGraphicsItem *>(copy);
    if (!copyItem)
        return;
    // The shift keeps the copy from covering its source exactly: a text at (100, 40) is copied to
    // (115, 55).
    copyItem->setPos(item()->pos() + kCloneOffset);
    m_board->currentSlide()->addElement(copy, false);
    // The copy must be on the slide before the board attaches a frame to it.
    m_board->attachFrame(copyItem, true);
}

void ICommonTextElementFrame::onMenu()
{
    if (!m_menu)
        m_menu = new QMenu;
    // sender() is set only while a signal is being delivered, so a direct call pops up nothing.
    // The menu opens 6 pixels right of the sending widget, level with its bottom edge.
    if (auto *from = qobject_cast<QWidget *>(sender()))
        m_menu->popup(from->mapToGlobal(QPoint(from->width() + 6, from->height())));
}

void ICommonTextElementFrame::onEnterTextEditor()
{
    // While this is set, neither a selection change nor the end of a transform brings the panel
    // back over the tool bar.
    m_editing = true;
    // Placed before it is shown, so that the tool bar does not flash up at its old position.
    updateToolBarPosition();
    if (m_toolBar) {
        m_toolBar->setTextItem(item());
        m_toolBar->showToolBar(true);
        m_toolBar->raise();
    }
    if (m_panel)
        m_panel->hide();
    emit sgModeChanged(KV_IBOARD_ENUM::ModeSelect);
}

void ICommonTextElementFrame::onLeaveTextEditor()
{
    if (m_toolBar)
        m_toolBar->showToolBar(false);
    if (m_panel)
        m_panel->hide();
    m_editing = false;
}

void ICommonTextElementFrame::onSelectionChanged(bool bSelected)
{
    if (!m_panel)
        return;
    if (!bSelected || isLocked()) {
        m_panel->hide();
        return;
    }
    // The tool bar is in use during editing, so selecting does not bring up the panel.
    if (m_editing)
        return;
    updatePanelPosition();
    updatePanelButtons();
    showCustomMenuWidget();
}

void ICommonTextElementFrame::onItemPropertyChanged(IElement *elem01, IElement *elem02)
{
    emit sgItemPropertyChanged(elem01);
    emit sgItemPropertyChanged(elem02);
}

void ICommonTextElementFrame::onEndTextEditState()
{
    if (auto *text = dynamic_cast<ITextElement *>(item())) {
        // Only a text element needs its focus rule and the board's mode set; the frame is closed
        // below for whatever item it holds.
        text->setEndEditOnFocusOut(true);
        if (m_board)
            m_board->setMode(KV_IBOARD_ENUM::ModeSelect);
    }
    endTextEditing();
    setFrameVisible(false);
    setItemsGrouped(false);
}

void ICommonTextElementFrame::setCustomMenuVisible(bool bVisible)
{
    // Only the flag changes: a panel already on the screen stays until something hides it, and one
    // that is hidden waits for the next event that shows it.
    m_customMenuVisible = bVisible;
}

void ICommonTextElementFrame::showCustomMenuWidget()
{
    if (m_panel && m_customMenuVisible) {
        m_panel->show();
        m_panel->raise();
    }
}
