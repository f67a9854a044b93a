/*
 * Filters device events by the list of device ids that are down, then emits the accepted ones
 * through m_eventHandle together with this mode. A press has to come first, since it puts the id
 * on the list that moves and releases are checked against. deactivate() empties the list, so a
 * device still held at that point is ignored until it is pressed again.
 */
#include "board/model/imode.h"

#include <QFile>
#include <QPixmap>

#include "board/iboard.h"
#include "board/item/iabstractframe.h"
#include "board/model/ideviceargs.h"
#include "board/model/ideviceeventargs.h"
#include "board/model/imodeeventhandle.h"

IMode::IMode(IBoard *board) : IModeBase(board) {}

void IMode::deviceDown(IDeviceEventArgs *args)
{
    if (m_activeDevices.contains(args->deviceId()))
        return;
    m_activeDevices.append(args->deviceId());
    // dev lives on the stack, so receivers must use it during the emit and not keep the pointer.
    IDeviceArgs dev{args, this};
    emit m_eventHandle->devicePress(&dev);
}

void IMode::deviceMove(IDeviceEventArgs *args)
{
    if (!m_activeDevices.contains(args->deviceId()))
        return;
    IDeviceArgs dev{args, this};
    emit m_eventHandle->deviceMove(&dev);
}

void IMode::deviceUp(IDeviceEventArgs *args)
{
    if (!m_activeDevices.contains(args->deviceId()))
        return;
    // Taken off before the emit, so a slot that reads activeDevices() sees the device as already
    // up.
    m_activeDevices.removeAll(args->deviceId());
    IDeviceArgs dev{args, this};
    emit m_eventHandle->deviceRelease(&dev);
}

void IMode::setCursor(const QString &file, int width, int height)
{
    if (!QFile::exists(file)) {
        m_cursor = QCursor(Qt::ArrowCursor);
        return;
    }
    const QPixmap pixmap = QPixmap(file).scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_cursor = QCursor(pixmap);
}

void IMode::setCursor(const QCursor &cursor)
{
    m_cursor = cursor;
}

void IMode::deactivate()
{
    m_activeDevices.clear();
}

ISlide *IMode::scene() const
{
    return m_board ? m_board->currentSlide() : nullptr;
}

QPointF IMode::roundedScenePoint(IDeviceEventArgs *args) const
{
    return m_board->mapToScene(args->pos().toPoint());
}

QPointF IMode::framePoint(IAbstractFrame *frame, IDeviceEventArgs *args) const
{
    const QPoint global = m_board->viewport()->mapToGlobal(args->pos().toPoint());
    QWidget *widget = frame->widget();
    return widget ? QPointF(widget->mapFromGlobal(global)) : QPointF(global);
}
