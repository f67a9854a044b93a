// The plug watcher: capture devices plugged in and pulled out through the
// capture layer reach the main window's handler once each, on the GUI
// thread, with the device path.

#include <QtTest>

#include <thread>

#include "camera/iwinusbdevice.h"
#include "capture/kvcapturehooks.h"

class TestUsbWatcher : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void plugNotices_data();
    void plugNotices();
    void quietAfterDeletion();
    void driveRoot_data();
    void driveRoot();
};

namespace {

// One received signal, with the thread check made at the moment of delivery, since it could not be
// made later.
struct Notice
{
    bool connected;
    QString path;
    bool onGuiThread;
};

} // namespace

void TestUsbWatcher::init()
{
    // Devices left by an earlier test would otherwise still be attached here.
    kvcap::detachAllDevices();
}

void TestUsbWatcher::plugNotices_data()
{
    QTest::addColumn<bool>("fromOtherThread");
    QTest::newRow("plugged on the GUI thread") << false;
    QTest::newRow("plugged on another thread") << true;
}

void TestUsbWatcher::plugNotices()
{
    QFETCH(bool, fromOtherThread);
    IWinUsbDevice watcher;
    QVERIFY(!watcher.isVisible());
    QList<Notice> notices;
    connect(&watcher, &IWinUsbDevice::connectionChanged, this, [&](bool connected, QString path) {
        notices << Notice{connected, path, QThread::currentThread() == qApp->thread()};
    });
    // The volume signal has to stay silent: capture devices are reported through connectionChanged
    // alone.
    QSignalSpy volumes(&watcher, &IWinUsbDevice::connectionChangedUSB);

    // Runs the call on the chosen thread and returns only when it is done. The join also makes it
    // safe to read path afterwards, as the worker writes to it.
    auto onThread = [&](const std::function<void()> &fn) {
        if (fromOtherThread) {
            std::thread worker(fn);
            worker.join();
        } else {
            fn();
        }
    };
    std::wstring path;
    onThread([&] { path = kvcap::attachDevice(kvcap::plainWebcam(0x1a2b, 0x0007, L"Plugged")); });
    QTRY_COMPARE(notices.size(), 1);
    onThread([&] { kvcap::detachDevice(path); });
    QTRY_COMPARE(notices.size(), 2);
    // Waits a little longer with the event loop running, so that a doubled notice would still be
    // counted.
    QTest::qWait(50);
    QCOMPARE(notices.size(), 2);

    const QString expected = QString::fromStdWString(path);
    // The ids are padded to four hex digits: 0x0007 becomes 0007.
    QVERIFY(expected.contains("vid_1a2b&pid_0007"));
    QCOMPARE(notices[0].connected, true);
    QCOMPARE(notices[0].path, expected);
    QCOMPARE(notices[1].connected, false);
    QCOMPARE(notices[1].path, expected);
    QVERIFY(notices[0].onGuiThread && notices[1].onGuiThread);
    QCOMPARE(volumes.size(), 0);
}

void TestUsbWatcher::quietAfterDeletion()
{
    auto *watcher = new IWinUsbDevice;
    // The spy holds its own record of the signals, so it can be read after the watcher is deleted.
    QSignalSpy notices(watcher, &IWinUsbDevice::connectionChanged);
    delete watcher;
    const std::wstring path = kvcap::attachDevice(kvcap::plainWebcam(0x1a2b, 0x0008, L"Late"));
    kvcap::detachDevice(path);
    // Gives a notice still under way the time to arrive before the count is taken.
    QTest::qWait(50);
    QCOMPARE(notices.size(), 0);
}

void TestUsbWatcher::driveRoot_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QString>("root");
    // 0x11 has bits 0 and 4 set, which stand for A and E. The higher bit decides, so E is
    // returned.
    QTest::newRow("bits 0 and 4: the highest wins") << quint32(0x11) << "E:\\";
    QTest::newRow("bit 2") << quint32(0x4) << "C:\\";
    // Bit 25 is the last letter, as A plus 25 is Z.
    QTest::newRow("bit 25") << quint32(1u << 25) << "Z:\\";
    QTest::newRow("no bit") << quint32(0) << "";
}

void TestUsbWatcher::driveRoot()
{
    QFETCH(quint32, mask);
    QFETCH(QString, root);
    QCOMPARE(IWinUsbDevice::driveLetter(mask), root);
}

QTEST_MAIN(TestUsbWatcher)
#include "tst_usbwatcher.moc"
