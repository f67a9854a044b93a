// Input of the board: mouse presses, moves and releases handed to the
// current mode, panning, wheel and pinch zoom, keys and drops.
#include "board/iboard.h"

#include <algorithm>

#include <QDebug>
#include <QDropEvent>
#include <QException>
#include <QFileInfo>
#include <QGestureEvent>

#include "board/iboardenum.h"
#include "board/item/ielementframe.h"
#include "board/item/ipictureelemnt.h"
#include "board/item/isceneelementframe.h"
#include "board/model/ideviceeventargs.h"
#include "board/model/imodemanager.h"

using namespace KV_IBOARD_ENUM;

namespace {
const double kWheelZoomIn = 1.1;
const double kWheelZoomOut = 0.9;
const int kTextElementType = 0x1000B;
} // namespace

// ---- input ------------------------------------------------------------------

void IBoard::deliver(Phase phase, const QPointF &pos, QEvent *event, int deviceId)
{
    // The arguments live on the stack, so a mode may use the pointer only until its handler
    // returns.
    IDeviceEventArgs args(pos, event, deviceId);
    switch (phase) {
    case Phase::Down:
        m_modeManager->deviceDown(&args);
        break;
    case Phase::Move:
        m_modeManager->deviceMove(&args);
        break;
    case Phase::Up:
        m_modeManager->deviceUp(&args);
        break;
    }
}

// For the three listed kinds the pointer must lie over the picture; without a video item the
// rectangle is empty and they receive nothing new. Other kinds get every event. Positions handed
// on are in view coordinates; only the hit test uses scene coordinates.
bool IBoard::forward(Phase phase, QMouseEvent *event)
{
    const bool tested =
        m_kind == BoardKindScanner || m_kind == BoardKindVisualizer || m_kind == BoardKindDoccamera;
    const bool inside = videoRect().contains(mapToScene(event->pos()));
    if (!tested || inside) {
        const QPointF pos(event->pos());
        deliver(phase, pos, event, IDeviceEventArgs::MouseDeviceId);
        // Remembered for presses and moves alone, as the place where a release outside the picture
        // will be delivered.
        if (phase != Phase::Up) {
            m_lastDevicePos = pos;
            m_lastDeviceId = IDeviceEventArgs::MouseDeviceId;
        }
        return true;
    }
    // A drag that left the picture ends where it was last inside, so no mode
    // is left with a press that never ends.
    if (phase == Phase::Up && m_pressedInside) {
        // The copy keeps the buttons and modifiers but carries the inside position, so the event
        // and the arguments agree on where the drag ended.
        QMouseEvent last(event->type(), m_lastDevicePos, event->button(), event->buttons(),
                         event->modifiers());
        deliver(phase, m_lastDevicePos, &last, m_lastDeviceId);
        return true;
    }
    return false;
}

void IBoard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    if (event->button() == Qt::LeftButton && isInteractive()) {
        emit sgClickOnBoard();
        // Without a slide the press stops here, so neither a mode nor panning starts.
        if (!m_currentSlide) {
            event->accept();
            return;
        }
        try {
            // The flag is set after delivery succeeds; a handler that throws skips it, and the
            // press goes on to the navigation code below.
            if (forward(Phase::Down, event))
                m_pressedInside = true;
        } catch (const QException &) {
            qDebug().noquote()
                << QStringLiteral("[Exception]:%1;%2").arg(QFileInfo(__FILE__).fileName()).arg(__LINE__);
        }
    }
    if (!isNavigationMode()) {
        event->accept();
        return;
    }
    // A press on a text or picture element, or on any item while an element frame is showing,
    // belongs to that element and blocks panning until release.
    if (QGraphicsItem *item = itemAt(event->pos())) {
        ISceneElementFrame *text = textElementFrame();
        if (item->type() == kTextElementType || (text && text->isFrameVisible()))
            m_pressOnElement = true;
        if (item->type() == IPictureElemnt::Type || elementFrame()->isVisible())
            m_pressOnElement = true;
    }
    m_panArmed = true;
    m_pinchFinished = false;
    m_lastPanPos = event->pos();
    QGraphicsView::mousePressEvent(event);
}

void IBoard::mouseMoveEvent(QMouseEvent *event)
{
    const int id = mode();
    // Drawing modes get moves only during a drag begun inside the picture, while the scanner and
    // doccamera modes also get plain hovering.
    if (m_pressedInside || id == ModeScanner || id == ModeDoccamera)
        forward(Phase::Move, event);
    if (id != ModeSelect) {
        event->accept();
        return;
    }
    if (m_panArmed && !m_pressOnElement && !m_pinchFinished) {
        // Both points go through the same transform, giving the step in scene units: at scale 2, a
        // drag of 10 pixels is 5 units. The last position is kept in view pixels because the
        // transform changes with each step.
        const QPointF from = mapToScene(m_lastPanPos);
        const QPointF to = mapToScene(event->pos());
        translate(to.x() - from.x(), to.y() - from.y());
        m_lastPanPos = event->pos();
    }
    QGraphicsView::mouseMoveEvent(event);
}

void IBoard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    // Must run before the flag is cleared, since forward() reads it to decide whether an outside
    // release still has to reach the modes.
    forward(Phase::Up, event);
    m_pressedInside = false;
    if (!isNavigationMode()) {
        event->accept();
        return;
    }
    m_pressOnElement = false;
    m_panArmed = false;
    QGraphicsView::mouseReleaseEvent(event);
    // The screen sees the release too.
    event->ignore();
}

void IBoard::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isInteractive() && isNavigationMode() && parentWidget()) {
        // Flipped before the signal, so a slot asking isFullScreen() sees the value it was sent.
        m_fullScreen = !m_fullScreen;
        emit sgIsFullScreen(m_fullScreen);
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void IBoard::wheelEvent(QWheelEvent *event)
{
    if (mode() == ModeSelect)
        zoom(event->angleDelta().y() > 0 ? kWheelZoomIn : kWheelZoomOut, false);
    // Accepted in every mode and never passed to the base class, so the wheel does not scroll the
    // view.
    event->accept();
}

bool IBoard::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture && isNavigationMode()) {
        handleGesture(static_cast<QGestureEvent *>(event));
        event->accept();
        return true;
    }
    return QGraphicsView::event(event);
}

void IBoard::handleGesture(QGestureEvent *event)
{
    auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return;
    // Each step carries its own factor against the step before it.
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
        zoom(pinch->scaleFactor(), true);
    // Stops the mouse moves that trail a pinch from panning; the next press in a navigation mode
    // clears it.
    if (pinch->state() == Qt::GestureFinished)
        m_pinchFinished = true;
}

void IBoard::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends no further moves or drop to a widget that refuses the enter event.
    event->acceptProposedAction();
}

void IBoard::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void IBoard::dropEvent(QDropEvent *event)
{
    // The event belongs to Qt and is valid only during this call, so receivers need a direct
    // connection.
    emit sgDropEvent(event);
    event->acceptProposedAction();
}

void IBoard::keyPressEvent(QKeyEvent *event)
{
    // The screen handles these; the view does not scroll.
    const int screenKeys[] = {Qt::Key_Left, Qt::Key_Up,     Qt::Key_Right,
                              Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    if (std::find(std::begin(screenKeys), std::end(screenKeys), event->key()) != std::end(screenKeys)) {
        // An ignored key event travels on to the parent widget.
        event->ignore();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}
