/*
 * Turns mouse events on a pixmap item into Qt signals. A press takes the mouse grab, so moves and
 * the release arrive even off the picture, and clicked goes out at one end of that pair, chosen in
 * the constructor. Slots may use the event pointer only during the emission.
 */
#include "board/item/itextframebutton.h"

#include <QGraphicsSceneMouseEvent>
#include <QIcon>

ITextFrameButton::ITextFrameButton(bool clickOnPress, QGraphicsItem *parent)
    : QObject(nullptr), QGraphicsPixmapItem(parent), m_clickOnPress(clickOnPress)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setCacheMode(NoCache);
}

void ITextFrameButton::setIcon(const QString &path, double scale)
{
    QPixmap picture(path);
    if (scale != 1.0) {
        // The size is cut to whole pixels: 15 at a scale of 1.5 gives 22.
        const QSize size(int(picture.width() * scale), int(picture.height() * scale));
        picture = QIcon(path).pixmap(size, QIcon::Normal, QIcon::Off);
    }
    setPixmap(picture);
}

void ITextFrameButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    grabMouse();
    if (m_clickOnPress) {
        emit clicked(false);
        emit clicked();
    }
    emit mousePress(event);
    event->accept();
}

void ITextFrameButton::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_pressed)
        emit mouseMove(event);
}

void ITextFrameButton::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_pressed = false;
    ungrabMouse();
    if (!m_clickOnPress) {
        emit clicked(false);
        emit clicked();
    }
    emit mouseRelease(event);
    event->accept();
}

// Qt sends a double-click in place of the second press, so without this a quick second click would
// have no press.
void ITextFrameButton::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    mousePressEvent(event);
}
