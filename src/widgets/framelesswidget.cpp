/*
 * Lets the user move and resize a window by dragging its inside or its border. An event filter on
 * the window feeds everything: a resize recomputes eight border bands, a press records the
 * geometry and what was hit, hover moves apply the drag, and a release ends it. The bands and the
 * pressed flags share one index, which also picks the cursor. Moves rely on the state left by the
 * last press, not on the buttons in the event.
 */
#include "widgets/framelesswidget.h"

#include "iglobals.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
// Indexed by the number bandAt returns, so the order must match the band constants.
const Qt::CursorShape kBandCursors[] = {
    Qt::SizeHorCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::SizeVerCursor,
    Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
};
}

FramelessWidget::FramelessWidget(QObject *parent) : QObject(parent), m_padding(int(8 * g_scale))
{
    if (parent && parent->isWidgetType())
        setWidget(static_cast<QWidget *>(parent), true);
}

FramelessWidget *FramelessWidget::instance()
{
    static FramelessWidget helper;
    return &helper;
}

void FramelessWidget::setPadding(int padding)
{
    m_padding = padding;
}

void FramelessWidget::setMoveEnable(bool moveEnable)
{
    m_moveEnable = moveEnable;
}

void FramelessWidget::setResizeEnable(bool resizeEnable)
{
    m_resizeEnable = resizeEnable;
}

bool FramelessWidget::hasMoveEnable()
{
    return m_moveEnable;
}

bool FramelessWidget::hasResizeEnable()
{
    return m_resizeEnable;
}

// WA_Hover makes Qt send the HoverMove events the filter turns into moves. With mouseTracking
// false the filter still follows resizes but ignores hover, press and release.
void FramelessWidget::setWidget(QWidget *widget, bool mouseTracking)
{
    // One window for the helper's whole life.
    if (m_widget || !widget)
        return;
    m_widget = widget;
    m_mouseTracking = mouseTracking;
    m_widget->installEventFilter(this);
    if (mouseTracking) {
        m_widget->setAttribute(Qt::WA_MouseTracking);
        m_widget->setAttribute(Qt::WA_Hover);
    }
}

void FramelessWidget::setWidget(QWidget *widget)
{
    setWidget(widget, true);
}

// Corners are cut out of the edges, so bands do not overlap while the window is at least two
// paddings wide and high. With 400 x 300 and padding 8, Left covers y 8 to 291 and LeftTop y 0 to
// 7.
void FramelessWidget::updateBands()
{
    const int w = m_widget->width();
    const int h = m_widget->height();
    const int p = m_padding;
    m_bands[Left] = QRect(0, p, p, h - 2 * p);
    m_bands[Right] = QRect(w - p, p, p, h - 2 * p);
    m_bands[Top] = QRect(p, 0, w - 2 * p, p);
    m_bands[Bottom] = QRect(p, h - p, w - 2 * p, p);
    m_bands[LeftTop] = QRect(0, 0, p, p);
    m_bands[RightTop] = QRect(w - p, 0, p, p);
    m_bands[LeftBottom] = QRect(0, h - p, p, p);
    m_bands[RightBottom] = QRect(w - p, h - p, p, p);
}

int FramelessWidget::bandAt(const QPoint &pos) const
{
    for (int i = 0; i < BandCount; ++i) {
        if (m_bands[i].contains(pos))
            return i;
    }
    return -1;
}

bool FramelessWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (m_widget && watched == m_widget) {
        switch (event->type()) {
        case QEvent::Resize:
            updateBands();
            emit sgAdjustSize();
            break;
        case QEvent::HoverMove:
            if (m_mouseTracking) {
                auto *hover = static_cast<QHoverEvent *>(event);
                // The temporary event carries no button and is only passed on directly, never
                // posted to Qt.
                QMouseEvent move(QEvent::MouseMove, hover->posF(), Qt::NoButton, Qt::NoButton,
                                 hover->modifiers());
                addMouseMove(&move);
            }
            break;
        case QEvent::MouseButtonPress:
            if (m_mouseTracking)
                addMousePress(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseButtonRelease:
            if (m_mouseTracking)
                addMouseRelease(static_cast<QMouseEvent *>(event));
            break;
        default:
            break;
        }
    }
    // The base returns false, so the window still receives the events seen here.
    return QObject::eventFilter(watched, event);
}

// Snapshots the geometry that the whole drag is measured from. The press point is kept in global
// coordinates because local ones shift as the window moves under the pointer.
void FramelessWidget::addMousePress(QMouseEvent *event)
{
    if (!m_widget)
        return;
    m_x = m_widget->x();
    m_y = m_widget->y();
    m_width = m_widget->width();
    m_height = m_widget->height();
    m_pressPos = m_widget->mapToGlobal(event->pos());

    const int band = bandAt(event->pos());
    if (band >= 0)
        m_pressed[band] = true;
    else
        m_pressedMove = true;
}

void FramelessWidget::addMouseMove(QMouseEvent *event)
{
    if (!m_widget)
        return;
    if (m_resizeEnable) {
        const int band = bandAt(event->pos());
        m_widget->setCursor(band >= 0 ? kBandCursors[band] : Qt::ArrowCursor);
    }

    // Always the total distance since the press, added to the snapshot, so rounding or clamping in
    // one step does not build up in the next.
    const QPoint delta = m_widget->mapToGlobal(event->pos()) - m_pressPos;
    int dx = delta.x();
    int dy = delta.y();

    if (m_moveEnable && m_pressedMove)
        m_widget->move(m_x + dx, m_y + dy);

    if (!m_resizeEnable)
        return;

    const int minW = m_widget->minimumWidth();
    const int minH = m_widget->minimumHeight();
    // Clamp so the opposite edge stays put once the minimum is reached.
    auto clampLeft = [&] {
        // Starting 400 wide with a minimum of 300, a dx of 150 becomes 100: x moves by 100, the
        // width is 300 and the right edge stays.
        if (m_width - dx < minW)
            dx = m_width - minW;
    };
    auto clampRight = [&] {
        if (m_width + dx < minW)
            dx = minW - m_width;
    };
    auto clampTop = [&] {
        if (m_height - dy < minH)
            dy = m_height - minH;
    };
    auto clampBottom = [&] {
        if (m_height + dy < minH)
            dy = minH - m_height;
    };

    // A press sets at most one band, so a single branch runs.
    if (m_pressed[Left]) {
        clampLeft();
        m_widget->setGeometry(m_x + dx, m_y, m_width - dx, m_height);
    } else if (m_pressed[Right]) {
        clampRight();
        m_widget->setGeometry(m_x, m_y, m_width + dx, m_height);
    } else if (m_pressed[Top]) {
        clampTop();
        m_widget->setGeometry(m_x, m_y + dy, m_width, m_height - dy);
    } else if (m_pressed[Bottom]) {
        clampBottom();
        m_widget->setGeometry(m_x, m_y, m_width, m_height + dy);
    } else if (m_pressed[LeftTop]) {
        // Corners clamp each axis on its own: one can rest at its minimum while the other still
        // follows the pointer.
        clampLeft();
        clampTop();
        m_widget->setGeometry(m_x + dx, m_y + dy, m_width - dx, m_height - dy);
    } else if (m_pressed[RightTop]) {
        clampRight();
        clampTop();
        m_widget->setGeometry(m_x, m_y + dy, m_width + dx, m_height - dy);
    } else if (m_pressed[LeftBottom]) {
        clampLeft();
        clampBottom();
        m_widget->setGeometry(m_x + dx, m_y, m_width - dx, m_height + dy);
    } else if (m_pressed[RightBottom]) {
        clampRight();
        clampBottom();
        m_widget->setGeometry(m_x, m_y, m_width + dx, m_height + dy);
    }
}

// Ends the drag whichever button was released; with the flags cleared, later hover moves only
// update the cursor.
void FramelessWidget::addMouseRelease(QMouseEvent *)
{
    if (!m_widget)
        return;
    m_pressedMove = false;
    for (bool &pressed : m_pressed)
        pressed = false;
    m_widget->setCursor(Qt::ArrowCursor);
}
