/*
 * Copies an incoming event so that a mode can read it independently of the caller's object;
 * accepting or ignoring the copy does not reach the original.
 */
#include "board/model/ideviceeventargs.h"

#include <QMouseEvent>

IDeviceEventArgs::IDeviceEventArgs(QPointF pos, QEvent *event, int deviceId)
    : m_pos(pos), m_deviceId(deviceId)
{
    if (auto *mouse = dynamic_cast<QMouseEvent *>(event)) {
        m_event.reset(new QMouseEvent(mouse->type(), QPointF(mouse->pos()), mouse->button(), mouse->buttons(),
                                      mouse->modifiers()));
    } else if (event) {
        // Copying through the base class keeps only what QEvent itself stores, such as the type. A
        // null event skips both branches and leaves event() null and isPlainEvent() false.
        m_event.reset(new QEvent(*event));
        m_isPlainEvent = true;
    }
}

Qt::KeyboardModifiers IDeviceEventArgs::modifiers() const
{
    auto *mouse = dynamic_cast<QMouseEvent *>(m_event.get());
    return mouse ? mouse->modifiers() : Qt::NoModifier;
}
