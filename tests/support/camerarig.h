#ifndef CAMERARIG_H
#define CAMERARIG_H

// Shared fixture of the camera tests: a log collector, a small virtual
// scanner camera and a camera object whose signals are recorded on the test
// thread.

#include <atomic>
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "camera/directshow/idshowthread.h"
#include "capture/kvcapturehooks.h"
#include "iglobals.h"
#include "logcollector.h"

namespace camerarig {

using kvtest::clearLog;
using kvtest::collectLog;
using kvtest::logHas;
using kvtest::logLines;
using kvtest::logRecords;

// A small scanner camera, cheap enough to stream in a test.
inline kvcap::VirtualDeviceConfig smallScanner(bool stillPin = true)
{
    kvcap::VirtualDeviceConfig c = kvcap::defaultScannerCamera();
    c.productId = 0x0101;
    c.mjpgSizes = {{640, 480}, {320, 240}};
    c.yuy2Sizes = {{640, 480}};
    c.stillSizes = {{640, 480}};
    c.stillPin = stillPin;
    c.frameRate = 30;
    c.scene = kvcap::SceneKind::Document;
    return c;
}

// One camera object with everything it emits recorded on the test thread.
class Rig : public QObject
{
public:
    IDShowThread *cam = new IDShowThread;
    QList<int> results;
    QList<QImage> stills;
    int previews = 0;
    QImage lastPreview;
    std::atomic<int> offCameraThread{0};

    Rig()
    {
        connect(
            cam, &IAbstractCamera::sgResult, this, [this](IResult r) { results << int(r); },
            Qt::QueuedConnection);
        connect(
            cam, &IAbstractCamera::sgStillImage, this, [this](QImage i) { stills << i; },
            Qt::QueuedConnection);
        connect(
            cam, &IAbstractCamera::sgPreviewImage, this,
            [this](QImage i) {
                ++previews;
                lastPreview = i;
            },
            Qt::QueuedConnection);
        // Where the frames are processed: on the camera object's own thread.
        connect(
            cam, &IAbstractCamera::sgPreviewImage, cam,
            [this](QImage) {
                if (QThread::currentThread() != cam->thread() ||
                    QThread::currentThread() == QCoreApplication::instance()->thread())
                    ++offCameraThread;
            },
            Qt::DirectConnection);
    }
    ~Rig() override
    {
        cam->stop();
        delete cam;
    }

    bool threadEnded() const { return cam->thread() == QCoreApplication::instance()->thread(); }

    // Waits until whatever the camera had queued when called has reached the
    // test: a marker goes through the camera object's queue, then the
    // test's own queue is emptied once.
    bool drain(int timeoutMs = 20000)
    {
        const auto through = std::make_shared<std::atomic<bool>>(false);
        QMetaObject::invokeMethod(
            cam, [through] { *through = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&] { return through->load(); }, timeoutMs))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    // Waits until the device has stopped delivering (unplugged or stopped)
    // and every frame it delivered has reached the test. A frame counts as
    // delivered only once its callback has returned, after it was posted:
    // the count is read when no callback is running.
    bool settle(const std::wstring &device, int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        const auto idle = [&] {
            return QTest::qWaitFor([&] { return !kvcap::deliveringFrame(device); },
                                   int(qMax<qint64>(1, deadline.remainingTime())));
        };
        for (;;) {
            if (!idle())
                return false;
            const int delivered = kvcap::framesDelivered(device);
            if (!drain(int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
            if (!kvcap::deliveringFrame(device) && kvcap::framesDelivered(device) == delivered)
                return true;
            if (deadline.hasExpired())
                return false;
        }
    }
};

// Mean absolute difference of two BGR pictures of one size.
inline double difference(const cv::Mat &a, const cv::Mat &b)
{
    cv::Mat d;
    cv::absdiff(a, b, d);
    const cv::Scalar m = cv::mean(d);
    return (m[0] + m[1] + m[2]) / 3.0;
}

inline cv::Mat toBgr(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    cv::Mat view(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                 size_t(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(view, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

inline cv::Mat rendered(const QString &path, int width, int height)
{
    std::vector<uint8_t> bytes = kvcap::renderPicture(path.toStdWString(), width, height);
    return cv::Mat(height, width, CV_8UC3, bytes.data()).clone();
}

// A ceiling, never a wait: under ThreadSanitizer on a busy machine a camera
// took 22 s to open again.
constexpr int kOpenTimeout = 60000;

// Once per test program: results travel queued, the log is collected.
inline void prepareCameraTests()
{
    qRegisterMetaType<IResult>("IResult");
    qInstallMessageHandler(collectLog);
}

// Before each test: no devices, no failures, the visualizer screen current.
inline void startFresh()
{
    kvcap::detachAllDevices();
    kvcap::clearFailures();
    clearLog();
    g_currentMode = 2;
    g_dialogOpen = false;
    g_stillCaptureMode = false;
    g_cameraInfo = ICameraInfo();
}

inline void tidyUp()
{
    kvcap::clearFailures();
    kvcap::detachAllDevices();
    g_currentMode = 0;
    g_dialogOpen = false;
}

} // namespace camerarig

using namespace camerarig;

#endif // CAMERARIG_H
