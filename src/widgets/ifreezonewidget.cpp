/*
 * Shows an overlay on which the user moves and resizes a rectangular zone. The zone is kept as two
 * inclusive corners in the overlay's own coordinates, and the overlay's size in m_areaSize limits
 * them. setArea must come before the zone is placed, because centerZone and setZone measure
 * against the widget's current size. While editing is on, a press picks a handle code, each move
 * applies the cursor's step to the matching corners, and the release clears the code.
 */
#include "widgets/ifreezonewidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "iglobals.h"

namespace {
const QSize kDefaultZone(800, 600);
const QColor kZoneRed(255, 52, 56);
} // namespace

IFreeZoneWidget::IFreeZoneWidget(QWidget *parent) : QWidget(parent)
{
    // Delivers move events with no button held, which updateCursor needs to show the right shape
    // before a press.
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_TranslucentBackground);
    initArea();
}

int IFreeZoneWidget::minimumSide() const
{
    // Compared with the difference between the corners. As these are inclusive, a difference of
    // 200 is a zone 201 pixels wide.
    return int(200 * g_scale);
}

// Returns the overlay to its starting state: editing off, no drag, and the default zone centred. A
// child covers its parent, a top-level overlay the available part of a screen.
void IFreeZoneWidget::initArea()
{
    m_editable = false;
    m_pressed = false;
    m_handle = NoHandle;
    if (!parentWidget()) {
        // Changing the flags hides a window that is already visible, so it has to be shown again
        // afterwards.
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        // No screen under the cursor (it may be off every screen): the
        // primary one.
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            setArea(screen->availableGeometry());
    } else {
        setArea(parentWidget()->rect());
    }
    centerZone(kDefaultZone);
}

// The position is in the parent's coordinates for a child and in screen coordinates for a window.
// The zone is not adjusted, so after shrinking the area the caller has to place it again, as
// initArea does.
void IFreeZoneWidget::setArea(const QRect &rect)
{
    m_areaSize = rect.size();
    setFixedSize(m_areaSize);
    move(rect.topLeft());
}

void IFreeZoneWidget::setArea(const int &x, const int &y, const int &width, const int &height)
{
    setArea(QRect(x, y, width, height));
}

void IFreeZoneWidget::centerZone(const QSize &size)
{
    // On a 1920x1080 overlay an 800x600 zone gets x = 960 - 400 = 560 and y = 540 - 300 = 240, and
    // its last pixel is at 1359, 839.
    const int x = rect().width() / 2 + rect().left() - size.width() / 2;
    const int y = rect().height() / 2 + rect().top() - size.height() / 2;
    setZone(QRect(QPoint(x, y), size));
}

void IFreeZoneWidget::setZone(const QRect &rect)
{
    // True only if the zone lies wholly inside the overlay. One that sticks out is not clipped but
    // replaced by the centred default; on a 640x480 overlay that is 640x480 at 0,0, which passes
    // this test on the second call.
    if (this->rect().intersected(rect) == rect) {
        m_topLeft = rect.topLeft();
        m_bottomRight = rect.bottomRight();
        update();
        return;
    }
    // The default zone, shrunk to an overlay smaller than it: centring a
    // zone that does not fit would come back here for ever.
    centerZone(kDefaultZone.boundedTo(this->rect().size()));
}

void IFreeZoneWidget::maximizeZone()
{
    centerZone(m_areaSize);
}

QRect IFreeZoneWidget::getZone() const
{
    return QRect(m_topLeft, m_bottomRight);
}

QRect IFreeZoneWidget::zoneRect() const
{
    return QRect(m_topLeft, m_bottomRight);
}

QRect IFreeZoneWidget::globalZone() const
{
    const QRect zone = getZone();
    // Only the corner is mapped; the size is the same in both coordinate systems.
    return QRect(mapToGlobal(zone.topLeft()), zone.size());
}

int IFreeZoneWidget::currentHandle() const
{
    return m_handle;
}

void IFreeZoneWidget::setEditable(const bool &editable)
{
    m_editable = editable;
    update();
}

bool IFreeZoneWidget::isEditable() const
{
    return m_editable;
}

// Affects the whole overlay, not just the outline. The outline also needs editing to be on, or
// paintEvent draws nothing.
void IFreeZoneWidget::showFrame(const bool &show)
{
    setVisible(show);
}

QRect IFreeZoneWidget::handleAt(const QPoint &centre) const
{
    // At a scale of 1 the handle is 14 pixels square; around x = 560 it covers 553 to 566.
    const int s = int(14 * g_scale);
    return QRect(centre.x() - s / 2, centre.y() - s / 2, s, s);
}

QRect IFreeZoneWidget::topLeftHandle() const
{
    return handleAt(zoneRect().topLeft());
}

QRect IFreeZoneWidget::topHandle() const
{
    return handleAt(QPoint(zoneRect().center().x(), zoneRect().top()));
}

QRect IFreeZoneWidget::topRightHandle() const
{
    return handleAt(zoneRect().topRight());
}

QRect IFreeZoneWidget::bottomLeftHandle() const
{
    return handleAt(zoneRect().bottomLeft());
}

QRect IFreeZoneWidget::bottomHandle() const
{
    return handleAt(QPoint(zoneRect().center().x(), zoneRect().bottom()));
}

QRect IFreeZoneWidget::bottomRightHandle() const
{
    return handleAt(zoneRect().bottomRight());
}

QRect IFreeZoneWidget::leftHandle() const
{
    return handleAt(QPoint(zoneRect().left(), zoneRect().center().y()));
}

QRect IFreeZoneWidget::rightHandle() const
{
    return handleAt(QPoint(zoneRect().right(), zoneRect().center().y()));
}

// In the order of the handle codes 0 to 7.
QList<QRect> IFreeZoneWidget::handles() const
{
    // hitTest returns the position in this list as the handle code, so reordering it would make a
    // drag change the wrong edge.
    return {topLeftHandle(), topHandle(),         topRightHandle(), bottomLeftHandle(),
            bottomHandle(),  bottomRightHandle(), leftHandle(),     rightHandle()};
}

void IFreeZoneWidget::moveTopLeft(const QPoint &delta)
{
    const int m = minimumSide();
    const int left = m_topLeft.x() + delta.x();
    // Each axis is checked on its own, and a step that breaks a limit is dropped whole, not
    // shortened: with the left edge at 5, a step of -8 leaves it at 5 while the top may still
    // move.
    if (left >= 0 && m_bottomRight.x() - left >= m)
        m_topLeft.setX(left);
    const int top = m_topLeft.y() + delta.y();
    if (top >= 0 && m_bottomRight.y() - top >= m)
        m_topLeft.setY(top);
}

void IFreeZoneWidget::moveBottomRight(const QPoint &delta)
{
    const int m = minimumSide();
    const int right = m_bottomRight.x() + delta.x();
    // Strictly less, because the corner is inclusive: on a 1920 wide overlay the last allowed
    // value is 1919.
    if (right < m_areaSize.width() && right - m_topLeft.x() >= m)
        m_bottomRight.setX(right);
    const int bottom = m_bottomRight.y() + delta.y();
    if (bottom < m_areaSize.height() && bottom - m_topLeft.y() >= m)
        m_bottomRight.setY(bottom);
}

void IFreeZoneWidget::moveZone(const QPoint &delta)
{
    // Differences of the corners, one less than the QRect sizes. For an 800 wide zone on 1920 this
    // is 799, so left may reach 1120, which puts the right edge at 1919.
    const int width = m_bottomRight.x() - m_topLeft.x();
    const int height = m_bottomRight.y() - m_topLeft.y();
    const int left = m_topLeft.x() + delta.x();
    if (left >= 0 && left < m_areaSize.width() - width) {
        m_topLeft.setX(left);
        m_bottomRight.setX(m_bottomRight.x() + delta.x());
    }
    const int top = m_topLeft.y() + delta.y();
    if (top >= 0 && top < m_areaSize.height() - height) {
        m_topLeft.setY(top);
        m_bottomRight.setY(m_bottomRight.y() + delta.y());
    }
}

void IFreeZoneWidget::hitTest(const QPoint &pos)
{
    const QList<QRect> all = handles();
    for (int code = 0; code < all.size(); ++code) {
        // Handles are tried before the interior, since their inner quarter or half also lies
        // inside the zone and would otherwise move it.
        if (all.at(code).contains(pos)) {
            m_handle = code;
            return;
        }
    }
    m_handle = zoneRect().contains(pos) ? Inside : NoHandle;
}

void IFreeZoneWidget::updateCursor(const QPoint &pos)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (topLeftHandle().contains(pos) || bottomRightHandle().contains(pos))
        shape = Qt::SizeFDiagCursor;
    else if (topRightHandle().contains(pos) || bottomLeftHandle().contains(pos))
        shape = Qt::SizeBDiagCursor;
    else if (topHandle().contains(pos) || bottomHandle().contains(pos))
        shape = Qt::SizeVerCursor;
    else if (leftHandle().contains(pos) || rightHandle().contains(pos))
        shape = Qt::SizeHorCursor;
    else if (zoneRect().contains(pos))
        shape = Qt::SizeAllCursor;
    setCursor(shape);
}

void IFreeZoneWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_editable && event->button() == Qt::LeftButton) {
        m_lastPos = event->pos();
        m_pressed = true;
        // The handle is fixed at the press and kept until release, so a fast drag goes on working
        // when the cursor leaves it.
        hitTest(event->pos());
    }
    QWidget::mousePressEvent(event);
}

void IFreeZoneWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_editable) {
        if (m_pressed) {
            const QPoint d = event->pos() - m_lastPos;
            switch (m_handle) {
            case TopLeft:
                moveTopLeft(d);
                break;
            case Top:
                moveTopLeft(QPoint(0, d.y()));
                break;
            case TopRight:
                // A corner between the two stored points is split: its vertical step goes to the
                // top edge, its horizontal one to the right edge. The zeros keep the other axes
                // still.
                moveTopLeft(QPoint(0, d.y()));
                moveBottomRight(QPoint(d.x(), 0));
                break;
            case BottomLeft:
                moveTopLeft(QPoint(d.x(), 0));
                moveBottomRight(QPoint(0, d.y()));
                break;
            case Bottom:
                moveBottomRight(QPoint(0, d.y()));
                break;
            case BottomRight:
                moveBottomRight(d);
                break;
            case Left:
                moveTopLeft(QPoint(d.x(), 0));
                break;
            case Right:
                moveBottomRight(QPoint(d.x(), 0));
                break;
            case Inside:
                moveZone(d);
                break;
            default:
                break;
            }
            // Updated even if the step was refused, so the next step counts from this event and
            // not from the press.
            m_lastPos = event->pos();
            update();
        } else {
            // Runs only with no button held, so the cursor keeps its shape during a drag.
            updateCursor(event->pos());
        }
    }
    QWidget::mouseMoveEvent(event);
}

void IFreeZoneWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_editable && event->button() == Qt::LeftButton) {
        m_pressed = false;
        m_handle = NoHandle;
        setCursor(Qt::ArrowCursor);
    }
    QWidget::mouseReleaseEvent(event);
}

void IFreeZoneWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
}

void IFreeZoneWidget::keyPressEvent(QKeyEvent *event)
{
    // Returning without the base class leaves the event accepted, so Escape does not travel on to
    // the parent.
    if (event->key() == Qt::Key_Escape)
        return;
    QWidget::keyPressEvent(event);
}

void IFreeZoneWidget::paintEvent(QPaintEvent *)
{
    if (!m_editable)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    QPainterPath outside;
    outside.addRect(rect());
    QPainterPath zone;
    zone.addRect(zoneRect());
    // Dims everything but the zone: subtracting the zone's path leaves only the surrounding ring
    // to fill.
    painter.fillPath(outside.subtracted(zone), QColor(0, 0, 0, 100));

    painter.setPen(QPen(kZoneRed, g_scale, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Almost invisible but not fully transparent. Where the platform lets clicks fall through
    // fully transparent pixels of a translucent window, this keeps the zone's interior able to
    // receive the press that moves it.
    painter.setBrush(QColor(0, 0, 0, 1));
    painter.drawRect(zoneRect());
    drawHandles(&painter);
}

// Replaces the painter's pen and brush without restoring them, so it comes last in paintEvent,
// which also puts the dots over the outline. The dots are round, but hitTest accepts the whole
// square around them.
void IFreeZoneWidget::drawHandles(QPainter *painter)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(kZoneRed);
    for (const QRect &handle : handles())
        painter->drawEllipse(handle);
}
