/*
 * Adds a bar with lock and delete buttons to a selection frame and keeps a dragged frame on the
 * video picture. The bar is a child of the board, not of the frame, so it does not follow the
 * frame by itself: the visibility, lock and transform handlers here move, hide and raise it. Mouse
 * moves are corrected before the base class sees them. Without a board there is neither bar nor
 * limit.
 */
#include "board/item/icameraelementframe.h"

#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QToolButton>

#include "board/boardbuttons.h"
#include "board/iboard.h"

// m_board is null when the parent is not an IBoard, and the methods below check for that.
ICameraElementFrame::ICameraElementFrame(QWidget *parent)
    : ICommonElementFrame(parent), m_board(qobject_cast<IBoard *>(parent))
{
    QToolButton *lockButton =
        createToolButton(tr("Lock"), QStringLiteral(":/itemframe/unlock.svg"), QSize(28, 28));
    QToolButton *deleteButton =
        createToolButton(tr("Delete"), QStringLiteral(":/itemframe/exit.svg"), QSize(28, 28));
    lockButton->setCursor(Qt::ArrowCursor);
    deleteButton->setCursor(Qt::ArrowCursor);
    connect(lockButton, &QToolButton::clicked, this, &ICameraElementFrame::onLock);
    connect(deleteButton, &QToolButton::clicked, this, &ICameraElementFrame::onDelete);
    const int side = int(24 * g_scale);
    setLockIcon(QIcon(QStringLiteral(":/itemframe/lock2.svg")).pixmap(side, side));

    if (m_board) {
        m_bar = new QWidget(m_board);
        auto *layout = new QHBoxLayout(m_bar);
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding a button to the layout also makes it a child of the bar, which then owns it.
        layout->addWidget(lockButton);
        layout->addWidget(deleteButton);
        m_bar->adjustSize();
        m_bar->hide();
    } else {
        // Without a board the buttons have no bar to live in.
        lockButton->deleteLater();
        deleteButton->deleteLater();
    }
    connect(this, &IElementFrame::transformBeforeChanged, this,
            &ICameraElementFrame::onTransformBeforeChanged);
    connect(this, &IElementFrame::transformAfterChanged, this, &ICameraElementFrame::onTransformAfterChanged);
}

void ICameraElementFrame::updateBarPosition()
{
    if (!m_bar)
        return;
    const int s10 = int(10 * g_scale);
    const int s5 = int(5 * g_scale);
    const double mX = handleMarginX();
    // The bar's right edge ends s10 + s5 inside the frame's full width. At scale 1, with a frame
    // width of 200 and mX of 10, the full width is 220 and the bar ends at 205.
    m_bar->move(pos() + QPoint(int(frameSize().width() + 2 * mX - m_bar->sizeHint().width() - s10 - s5),
                               int(topSpace() + s10 + s5)));
}

void ICameraElementFrame::onLock()
{
    if (m_bar)
        m_bar->hide();
    lock(true);
}

// Hides the frame and its bar; removing the items is left to whoever receives sgDelete.
void ICameraElementFrame::onDelete()
{
    setFrameVisible(false);
    emit sgDelete();
}

void ICameraElementFrame::onTransformBeforeChanged()
{
    if ((isRotating() || isResizing() || isMoving()) && m_bar) {
        // Remembers that a transform hid the bar, so that onTransformAfterChanged shows it again
        // in that case and otherwise leaves its visibility alone.
        m_barHiddenByTransform = true;
        m_bar->hide();
    }
}

void ICameraElementFrame::onTransformAfterChanged(QSet<QGraphicsItem *>)
{
    if (!m_bar)
        return;
    update();
    // Moved before it is shown, so the bar does not appear at its old place first.
    updateBarPosition();
    if (m_barHiddenByTransform) {
        m_barHiddenByTransform = false;
        m_bar->show();
        m_bar->raise();
    }
}

void ICameraElementFrame::setFrameVisible(bool visible)
{
    ICommonElementFrame::setFrameVisible(visible);
    if (!m_bar)
        return;
    if (visible) {
        updateBarPosition();
        // A locked frame can be visible, but its bar stays hidden until unlock().
        m_bar->setVisible(!isLocked());
        if (!isLocked())
            m_bar->raise();
    } else {
        m_bar->hide();
    }
}

void ICameraElementFrame::unlock(bool notify)
{
    ICommonElementFrame::unlock(notify);
    if (m_bar) {
        m_bar->show();
        m_bar->raise();
    }
}

void ICameraElementFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_leftPressed = true;
        // The press point in frame coordinates; mouseMoveEvent measures the drag from it.
        m_pressPos = event->localPos();
    }
    ICommonElementFrame::mousePressEvent(event);
}

void ICameraElementFrame::mouseReleaseEvent(QMouseEvent *event)
{
    ICommonElementFrame::mouseReleaseEvent(event);
}

// Limits a drag by handing the base class an event with a corrected position. Moves that do not
// drag the frame pass through unchanged.
void ICameraElementFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_leftPressed || !isMoving() || !m_board) {
        ICommonElementFrame::mouseMoveEvent(event);
        return;
    }
    const int s5 = int(5 * g_scale);
    const int s10 = int(10 * g_scale);
    // The corner of the frame's inner area in the parent's coordinates. The same offset is
    // subtracted again below, so it cancels out and leaves the allowed shift.
    const QPointF o = QPointF(pos()) + QPointF(s5 + s10, int(s10 + topSpace() + s5));
    const QPointF wanted = o + (event->localPos() - m_pressPos);
    const QSize size(int(frameSize().width() - 2 * s5), int(frameSize().height() - 2 * s5));
    // The limits are checked in scene coordinates, where the picture is taken to start at (0, 0),
    // so the view's zoom and scroll do not matter.
    QRectF s = m_board->mapToScene(QRect(wanted.toPoint(), size)).boundingRect();
    const QRectF video = m_board->videoRect();
    // The selection stays on the live picture.
    if (s.left() < 0)
        s.moveLeft(0);
    else if (s.right() > video.width())
        s.moveRight(video.width());
    if (s.top() < 0)
        s.moveTop(0);
    else if (s.bottom() > video.height())
        s.moveBottom(video.height());
    const QRect back = m_board->mapFromScene(s).boundingRect();
    // The shift still allowed after the limits. With o at (100, 50), a press at (20, 20) and a
    // move to (50, 20), the wanted corner is (130, 50); if the limit gives (120, 50), c is (20, 0)
    // and the base class gets (40, 20).
    const QPointF c = QPointF(back.topLeft()) - o;
    // Just the local position is corrected; window and screen positions remain those of the real
    // mouse.
    QMouseEvent kept(event->type(), m_pressPos + c, event->windowPos(), event->screenPos(), event->button(),
                     event->buttons(), event->modifiers());
    ICommonElementFrame::mouseMoveEvent(&kept);
}
