#ifndef IDEVICEEVENTARGS_H
#define IDEVICEEVENTARGS_H

#include <memory>

#include <QEvent>
#include <QPointF>

// One input event as the board hands it to the modes: a copy of the event
// (owned here), its view position and the input device. Lives for one mode
// call; not copyable, since it owns its event.
class IDeviceEventArgs
{
public:
    // The only device the board produces: the mouse.
    static constexpr int MouseDeviceId = 175;

    IDeviceEventArgs() = default;
    // A mouse event is copied as a mouse event at its integer position with
    // its buttons and modifiers; anything else as a plain QEvent.
    IDeviceEventArgs(QPointF pos, QEvent *event, int deviceId);
    IDeviceEventArgs(const IDeviceEventArgs &) = delete;
    IDeviceEventArgs &operator=(const IDeviceEventArgs &) = delete;

    QEvent *event() const { return m_event.get(); }
    QPointF pos() const { return m_pos; }
    bool isPlainEvent() const { return m_isPlainEvent; }
    int deviceId() const { return m_deviceId; }
    // The keyboard modifiers of a mouse event; none for any other event.
    Qt::KeyboardModifiers modifiers() const;

private:
    std::unique_ptr<QEvent> m_event;
    QPointF m_pos;
    bool m_isPlainEvent = false;
    int m_deviceId = 0;
};

#endif // IDEVICEEVENTARGS_H
