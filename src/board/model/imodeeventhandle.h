/*
 * Gives a mode, which need not be a QObject itself, signals for its presses, moves and releases;
 * IMode emits them with a pointer to a local IDeviceArgs.
 */
#ifndef IMODEEVENTHANDLE_H
#define IMODEEVENTHANDLE_H

#include <QObject>

#include "board/model/ideviceargs.h"

// Relays the device events a mode accepted.
class IModeEventHandle : public QObject
{
    Q_OBJECT
public:
    explicit IModeEventHandle(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void devicePress(IDeviceArgs *dev);
    void deviceMove(IDeviceArgs *dev);
    void deviceRelease(IDeviceArgs *dev);
};

#endif // IMODEEVENTHANDLE_H
