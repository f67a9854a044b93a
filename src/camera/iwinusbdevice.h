#ifndef IWINUSBDEVICE_H
#define IWINUSBDEVICE_H

#include <memory>

#include <QString>
#include <QWidget>

// Watches capture devices being plugged in and pulled out. A widget that is
// never shown; it registers with the capture layer's device notifications
// for the capture device class and reports each arrival and removal on the
// GUI thread.
class IWinUsbDevice : public QWidget
{
    Q_OBJECT
public:
    explicit IWinUsbDevice(QWidget *parent = nullptr);
    ~IWinUsbDevice() override;

    // The drive root of a volume unit mask: the letter of the highest set
    // bit followed by ":\"; empty for an empty mask.
    static QString driveLetter(quint32 unitMask);

signals:
    // A capture device interface arrived (true) or was removed (false);
    // strName is its device path.
    void connectionChanged(bool bConnected, QString strName);
    // A volume arrived or was removed; this system has no source of these.
    void connectionChangedUSB(bool bConnected, QString strName);

private:
    struct Relay;
    std::shared_ptr<Relay> m_relay;
    int m_notifyHandle = 0;
};

#endif // IWINUSBDEVICE_H
