// Real cameras as the camera code meets them, on a scripted kernel: the
// camera list with names, ids and models, the resolution list, frames and
// stills through the capture thread, and plug notices at the USB watcher.
#include <QtTest>

#include "camera/icamera.h"
#include "camera/iwinusbdevice.h"
#include "customui/capturescreen.h"
#include "widgets/itimemsgbox.h"
#include "camerarig.h"
#include "scriptedkernel.h"

using kvtest::ScriptedKernel;

class TestRealCamera : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareCameraTests(); }
    void init()
    {
        // A new kernel for each test, so cameras and recorded calls do not carry over. It is
        // installed before the startup devices are loaded at the end of init().
        m_kernel = std::make_shared<ScriptedKernel>();
        kvcap::setKernelCalls(m_kernel);
        // Real cameras count here, with the virtual one standing in.
        qputenv("KV_VIRTUAL_CAMERA", "");
        startFresh();
        kvcap::loadStartupDevices();
    }
    void cleanup() { tidyUp(); }
    void cleanupTestCase()
    {
        // Both the kernel and the environment variable are process-wide, so what init() set has to
        // be undone here.
        kvcap::setKernelCalls(nullptr);
        qputenv("KV_VIRTUAL_CAMERA", "virtual");
    }

    void camerasListed();
    void resolutionsOfTheMjpgSizes();
    void framesReachTheCameraThread();
    void stillAtTheStillSize();
    void plugNoticesReachTheWatcher();
    void scannerWithoutRollSaysSoOnce();

private:
    // Plugs in the camera and returns its device path, or an empty string when the list does not
    // hold exactly one entry. The callers hand the path straight to init() without checking it.
    QString onlyCamera(const kvtest::ScriptedCamera &camera)
    {
        m_kernel->add(camera);
        const QList<ICameraInfo> list = ICamera::instance()->cameras();
        return list.size() == 1 ? list.at(0).devicePath : QString();
    }

    // Shared with the capture layer, and replaced by init() before each test.
    std::shared_ptr<ScriptedKernel> m_kernel;
};

void TestRealCamera::camerasListed()
{
    // Two cameras with the same ids on different ports share a name and are told apart by number.
    // The scanner has another name, so its count starts at #1 again.
    m_kernel->add(kvtest::typicalCamera("/dev/video0", 0x046d, 0x0825, "1-1.2", "A1B2C3"));
    m_kernel->add(kvtest::typicalCamera("/dev/video2", 0x046d, 0x0825, "1-1.3"));
    m_kernel->add(kvtest::scriptedScanner("/dev/video4", "2-1"));
    const QList<ICameraInfo> list = ICamera::instance()->cameras();
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).name, QStringLiteral("Desk Camera #1"));
    QCOMPARE(list.at(1).name, QStringLiteral("Desk Camera #2"));
    QCOMPARE(list.at(2).name, QStringLiteral("Kestavon Book Scanner #1"));
    // The ids come back as four lower-case hex digits without a prefix: 0x046d becomes "046d".
    QCOMPARE(list.at(0).vid, QStringLiteral("046d"));
    QCOMPARE(list.at(0).pid, QStringLiteral("0825"));
    QCOMPARE(list.at(0).instanceId, QStringLiteral("A1B2C3"));
    // The real scanner finds its row in the model table.
    const ICameraInfo &scanner = list.at(2);
    QCOMPARE(scanner.vid, QStringLiteral("4b56"));
    QCOMPARE(scanner.pid, QStringLiteral("0102"));
    QCOMPARE(scanner.instanceId, QStringLiteral("KV0042"));
    QCOMPARE(scanner.model.type, 2);
    QVERIFY(scanner.model.stillCapture);
}

void TestRealCamera::resolutionsOfTheMjpgSizes()
{
    const QString path = onlyCamera(kvtest::typicalCamera("/dev/video0", 0x046d, 0x0825, "1-1"));
    // init() gets only the path, so the ids are put into the global camera info before the open.
    g_cameraInfo.vid = QStringLiteral("046d");
    g_cameraInfo.pid = QStringLiteral("0825");
    Rig rig;
    rig.cam->init(path, false);
    // The whole list is compared: a second result or one other than 0 does not match. The macro
    // keeps the event loop running while it waits.
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    // Order counts in the comparison below: the sizes are expected from the smallest to the
    // largest.
    QList<QSize> sizes;
    for (const CameraResolution &r : rig.cam->resolutions())
        sizes << r.size;
    // The YUYV sizes stay out.
    QCOMPARE(sizes, (QList<QSize>{{320, 240}, {640, 480}, {1280, 720}}));
}

void TestRealCamera::framesReachTheCameraThread()
{
    const QString path = onlyCamera(kvtest::typicalCamera("/dev/video0", 0x046d, 0x0825, "1-1"));
    Rig rig;
    // The size is set before init(), so the stream opens with it and the previews must have it.
    rig.cam->setResolution(CameraResolution(640, 480));
    rig.cam->init(path, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QTRY_VERIFY(rig.previews >= 3);
    // Has to stay 0: no callback may have come on a thread other than the camera's.
    QCOMPARE(rig.offCameraThread.load(), 0);
    QCOMPARE(rig.lastPreview.size(), QSize(640, 480));
    // Upright and in its colours, as the camera sent it.
    const double own = difference(toBgr(rig.lastPreview), ScriptedKernel::picture(640, 480));
    // Leaves room for small pixel differences, and prints the measured value when the limit is
    // passed.
    QVERIFY2(own < 6.0, qPrintable(QString::number(own)));
    rig.cam->stop();
    QTRY_VERIFY(rig.threadEnded());
    // Counted only after the thread has ended, when every frame buffer it mapped must be unmapped
    // again.
    QCOMPARE(m_kernel->mappedBuffers(), 0);
}

void TestRealCamera::stillAtTheStillSize()
{
    const QString path = onlyCamera(kvtest::scriptedScanner("/dev/video0", "2-1"));
    Rig rig;
    rig.cam->setResolution(CameraResolution(640, 480));
    rig.cam->init(path, true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QTRY_VERIFY(rig.previews >= 2);
    // The still is asked for while the preview runs at 640x480, and must come at 1600x1200 without
    // the preview being reopened by the test.
    rig.cam->triggerStillCapture();
    QTRY_COMPARE_WITH_TIMEOUT(rig.stills.size(), 1, kvtest::kConditionWaitMs);
    QCOMPARE(rig.stills.at(0).size(), QSize(1600, 1200));
    const double own = difference(toBgr(rig.stills.at(0)), ScriptedKernel::picture(1600, 1200));
    QVERIFY2(own < 6.0, qPrintable(QString::number(own)));
    // The preview goes on at its own size.
    const int before = rig.previews;
    // Counted from the previews seen so far, so at least two more have to arrive after the still.
    QTRY_VERIFY(rig.previews >= before + 2);
    QCOMPARE(rig.lastPreview.size(), QSize(640, 480));
}

void TestRealCamera::plugNoticesReachTheWatcher()
{
    const QString standIn = QString::fromStdWString(kvcap::attachedDevices().at(0));
    IWinUsbDevice watcher;
    QList<QPair<bool, QString>> notices;
    // Stays false after the first notice on another thread, so one check at the end covers them
    // all.
    bool onGuiThread = true;
    connect(&watcher, &IWinUsbDevice::connectionChanged, this, [&](bool connected, QString path) {
        notices << qMakePair(connected, path);
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    });
    m_kernel->plug(kvtest::scriptedScanner("/dev/video0", "2-1"));
    QTRY_COMPARE(notices.size(), 2);
    // Read after both notices are in, when the list starts with the real camera.
    const QString real = ICamera::instance()->cameras().at(0).devicePath;
    QVERIFY(real.contains(QStringLiteral("vid_4b56&pid_0102")));
    QCOMPARE(notices.at(0), qMakePair(false, standIn));
    QCOMPARE(notices.at(1), qMakePair(true, real));
    m_kernel->unplug("/dev/video0");
    QTRY_COMPARE(notices.size(), 4);
    QCOMPARE(notices.at(2), qMakePair(false, real));
    QCOMPARE(notices.at(3), qMakePair(true, standIn));
    QVERIFY(onGuiThread);
}

void TestRealCamera::scannerWithoutRollSaysSoOnce()
{
    // A scanner as a stock uvcvideo shows it: roll listed by the camera,
    // no V4L2 control for it, and the mapping refused.
    kvtest::ScriptedCamera scanner = kvtest::scriptedScanner("/dev/video0", "2-1");
    // Removes the second entry, the roll control, by its position, so this line depends on the
    // order in which scriptedScanner() lists its controls.
    scanner.controls.erase(scanner.controls.begin() + 1);
    scanner.uvcDescriptors = true;
    scanner.rollControl = true;
    // The error the scripted kernel gives when the mapping is tried.
    scanner.mapErrno = ENOENT;
    const QString path = onlyCamera(scanner);
    // Not refused yet: the refusal becomes known only through the open below, after which the same
    // question is answered with true.
    QVERIFY(!kvcap::rollMappingRefused(path.toStdWString()));
    Rig rig;
    rig.cam->init(path, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QVERIFY(kvcap::rollMappingRefused(path.toStdWString()));
    reportRegisterChannel(path);
    ITimeMsgBox *toast = ITimeMsgBox::instance();
    QVERIFY(toast->text().contains("lights and laser cannot be driven"));
    QVERIFY(toast->text().contains("sudo make install-udev-rule"));
    // Once a run: the next open says nothing again.
    toast->showMessage(QStringLiteral("other"), 0, -1000, -1000);
    // The toast's text was replaced just before, so a repeated report would overwrite "other".
    reportRegisterChannel(path);
    QCOMPARE(toast->text(), QStringLiteral("other"));
    // Counts the recorded calls that begin with "MAP ", as rfind from position 0 matches only at
    // the start. One open and two reports may lead to a single mapping attempt.
    int maps = 0;
    for (const auto &c : m_kernel->calls("/dev/video0"))
        maps += c.rfind("MAP ", 0) == 0 ? 1 : 0;
    QCOMPARE(maps, 1);
}

QTEST_MAIN(TestRealCamera)
#include "tst_realcamera.moc"
