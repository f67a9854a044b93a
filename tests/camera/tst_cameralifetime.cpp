// A camera whose thread ended by itself is deleted at once, as the camera
// facade does: the deleting side must wait until the thread's finishing step
// has left the object. The deletion follows the finishing step's log line
// (the device closed) after a different small delay each round, on a machine
// kept busy, so the rounds sweep the rest of that step.
#include "camerarig.h"

#include <QElapsedTimer>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

// Busy threads beside the test, so the camera and GUI threads get preempted
// at random places.
class Load
{
public:
    explicit Load(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed))
                    m_spins.fetch_add(1, std::memory_order_relaxed);
            });
    }
    ~Load()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_spins{0};
    std::vector<std::thread> m_threads;
};

void spinMicroseconds(int us)
{
    QElapsedTimer t;
    t.start();
    while (t.nsecsElapsed() < qint64(us) * 1000) {
    }
}

// Waits without the event loop (the camera thread needs none of the GUI
// thread) so the deletion follows the report as closely as the delay says.
bool spinUntil(const std::atomic<int> &value, int wanted, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (value.load() < wanted) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

// Finishing steps that have closed their device, counted from the log line
// the step writes; every line still reaches the rig's collector.
std::atomic<int> g_devicesClosed{0};

void countClosedDevices(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (msg == QLatin1String("exit direct show thread."))
        ++g_devicesClosed;
    collectLog(type, context, msg);
}

// Counts the failures the camera reports, on the thread that reports them.
void countFailures(IDShowThread *cam, std::atomic<int> *failures)
{
    QObject::connect(
        cam, &IAbstractCamera::sgResult, cam,
        [failures](IResult r) {
            if (r != IResult::OpenSuccess)
                ++*failures;
        },
        Qt::DirectConnection);
}

// As the camera facade closes a camera; afterwards the finishing step must
// have handed the object back to the GUI thread, its last step.
bool closeLikeTheFacade(IDShowThread *cam)
{
    cam->stop();
    const bool handedBack = cam->thread() == QCoreApplication::instance()->thread();
    delete cam;
    return handedBack;
}

} // namespace

class TestCameraLifetime : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareCameraTests();
        qInstallMessageHandler(countClosedDevices);
    }
    void init() { startFresh(); }
    void cleanup() { tidyUp(); }

    void deletedAsSoonAsOpenFails_data();
    void deletedAsSoonAsOpenFails();
    void deletedAsSoonAsRestartFails();
    void deletedWhileRestartBegins();
};

void TestCameraLifetime::deletedAsSoonAsOpenFails_data()
{
    QTest::addColumn<bool>("wrongPath");
    QTest::addColumn<int>("failPoint");
    QTest::newRow("device gone") << true << -1;
    QTest::newRow("preview does not run") << false << int(kvcap::FailPoint::Run);
}

void TestCameraLifetime::deletedAsSoonAsOpenFails()
{
    QFETCH(bool, wrongPath);
    QFETCH(int, failPoint);
    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner(false)));
    if (failPoint >= 0)
        kvcap::injectFailure(kvcap::FailPoint(failPoint));
    const Load load(2);
    for (int round = 0; round < 90; ++round) {
        auto *cam = new IDShowThread;
        std::atomic<int> failures{0};
        countFailures(cam, &failures);
        const int closed = g_devicesClosed;
        cam->init(wrongPath ? path + QStringLiteral("-gone") : path, false);
        QVERIFY(spinUntil(g_devicesClosed, closed + 1, kOpenTimeout));
        spinMicroseconds(round % 30);
        QVERIFY2(closeLikeTheFacade(cam), qPrintable(QString("round %1").arg(round)));
        QCOMPARE(failures.load(), 1);
    }
}

void TestCameraLifetime::deletedAsSoonAsRestartFails()
{
    // Another camera stays, so the restart looks for its own, misses it and
    // ends its thread.
    kvcap::attachDevice(smallScanner(false));
    const Load load(2);
    for (int round = 0; round < 30; ++round) {
        const std::wstring device = kvcap::attachDevice(smallScanner(false));
        auto *cam = new IDShowThread;
        std::atomic<int> failures{0};
        countFailures(cam, &failures);
        cam->setResolution(CameraResolution(320, 240));
        cam->init(QString::fromStdWString(device), false);
        QTRY_VERIFY_WITH_TIMEOUT(cam->resolutions().size() > 0 && !cam->captureImage(false).isNull(),
                                 kOpenTimeout);
        // The restart does not find the camera and its thread ends by itself.
        QVERIFY(kvcap::detachDevice(device));
        const int closed = g_devicesClosed;
        QVERIFY(cam->setResolution(CameraResolution(640, 480)));
        // The first close is the restart's own; the second ends the thread.
        QVERIFY(spinUntil(g_devicesClosed, closed + 2, kOpenTimeout));
        spinMicroseconds(round % 30);
        QVERIFY2(closeLikeTheFacade(cam), qPrintable(QString("round %1").arg(round)));
        QCOMPARE(failures.load(), 1);
    }
}

void TestCameraLifetime::deletedWhileRestartBegins()
{
    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner(false)));
    const Load load(2);
    for (int round = 0; round < 12; ++round) {
        auto *cam = new IDShowThread;
        std::atomic<int> failures{0};
        countFailures(cam, &failures);
        cam->setResolution(CameraResolution(320, 240));
        cam->init(path, false);
        QTRY_VERIFY_WITH_TIMEOUT(!cam->captureImage(false).isNull(), kOpenTimeout);
        // The restart's thread is starting while the camera goes.
        QVERIFY(cam->setResolution(CameraResolution(640, 480)));
        spinMicroseconds(round * 13 % 400);
        QVERIFY2(closeLikeTheFacade(cam), qPrintable(QString("round %1").arg(round)));
        QCOMPARE(failures.load(), 0);
    }
}

QTEST_MAIN(TestCameraLifetime)
#include "tst_cameralifetime.moc"
