#ifndef IUSBBURNERWIN_H
#define IUSBBURNERWIN_H

#include "ota/iusbburner.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <vector>

namespace kvcap {
class BaseFilter;
class Moniker;
} // namespace kvcap

class QTimer;

// The burner over the firmware flashing library and the capture layer's
// device enumerator: finds the camera, carries its identity into a firmware
// image and writes the image on a thread of its own, polled every 30 ms.
class IUsbBurnerWin : public IUsbBurner
{
    Q_OBJECT
public:
    // Created on first use, on the GUI thread; never deleted.
    static IUsbBurnerWin *instance();

    void dumpDeviceInfo() override;
    bool isDeviceConnected() override;
    bool getDeviceInfo(OtaDeviceInfo &info) override;
    bool startBurn(const QString &firmwarePath) override;
    void cancelBurn() override;
    bool isBurning() override;

    // The poll's reading of the library's progress: the write pass runs to
    // 1.0, then the read-back pass starts again from 0; a fall of the
    // fraction tells the second pass has begun.
    static bool verifyingAfter(float last, float now, bool verifying);

    // A camera found by the lookup.
    struct Camera
    {
        std::shared_ptr<kvcap::Moniker> moniker;
        std::shared_ptr<kvcap::BaseFilter> filter;
        int node = -1;
    };

    // The identity block at 0x40000 of a camera, checked: 0 and the block,
    // -1 without a filter, -2 when the read or the check fails.
    static int readIdentityBlock(const Camera &camera, QByteArray *block);

private slots:
    void onPollTimer();

private:
    struct BurnContext;

    IUsbBurnerWin();
    int findDevices(std::vector<Camera> *cameras, int maximum);
    bool prepareBurn(const QString &firmwarePath);
    void fail(const QString &text);

    std::shared_ptr<BurnContext> m_context;
    QTimer *m_pollTimer = nullptr;
    bool m_burning = false;
    float m_lastProgress = 0.0f;
    bool m_verifying = false;
    // A burn thread is writing (also after a cancel, until it ends): no
    // other burn and no lookup may reach the camera meanwhile.
    std::shared_ptr<std::atomic<bool>> m_threadRunning;
};

#endif // IUSBBURNERWIN_H
