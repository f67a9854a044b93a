#ifndef IWINUSBDEVICE_H
#define IWINUSBDEVICE_H

#include <QObject>
#include <QString>

// Watches video devices being plugged in and pulled out.
class IWinUsbDevice : public QObject
{
    Q_OBJECT
public:
    explicit IWinUsbDevice(QObject *parent = nullptr);

signals:
    void connectionChanged(bool connected, QString deviceName);
};

#endif // IWINUSBDEVICE_H
