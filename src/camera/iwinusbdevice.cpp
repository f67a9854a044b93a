/*
 * Turns the capture layer's device notices into a signal on the watcher's own thread. The callback
 * owns a share of the relay, so the lock outlives the widget.
 */
#include "camera/iwinusbdevice.h"

#include <mutex>

#include "capture/kvcapture.h"

// Notices come on the thread that plugged the device; the relay posts them
// to the watcher and goes quiet once the watcher is gone.
struct IWinUsbDevice::Relay
{
    std::mutex lock;
    IWinUsbDevice *watcher = nullptr;
};

IWinUsbDevice::IWinUsbDevice(QWidget *parent) : QWidget(parent), m_relay(std::make_shared<Relay>())
{
    m_relay->watcher = this;
    std::shared_ptr<Relay> relay = m_relay;
    m_notifyHandle = kvcap::registerDeviceNotification(
        kvcap::kCategoryCapture, [relay](bool arrived, const std::wstring &devicePath) {
            std::lock_guard<std::mutex> locker(relay->lock);
            IWinUsbDevice *watcher = relay->watcher;
            if (!watcher)
                return;
            const QString path = QString::fromStdWString(devicePath);
            QMetaObject::invokeMethod(
                watcher, [watcher, arrived, path] { emit watcher->connectionChanged(arrived, path); },
                Qt::QueuedConnection);
        });
}

IWinUsbDevice::~IWinUsbDevice()
{
    kvcap::unregisterDeviceNotification(m_notifyHandle);
    // A callback holding the lock finishes posting first; a later one finds null and returns. Qt
    // drops calls still queued for a destroyed receiver.
    std::lock_guard<std::mutex> locker(m_relay->lock);
    m_relay->watcher = nullptr;
}

QString IWinUsbDevice::driveLetter(quint32 unitMask)
{
    for (int i = 0; i < 32; ++i) {
        // Only the highest set bit shifts down to exactly 1: mask 12 matches at i = 3, giving D.
        if ((unitMask >> i) == 1)
            return QString(QChar('A' + i)) + ":\\";
    }
    return QString();
}
