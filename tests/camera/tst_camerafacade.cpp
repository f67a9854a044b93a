/*
 * Drives the ICamera facade through opening, picking, switching, resizing and closing simulated
 * cameras. An open call fills g_cameraInfo at once, but the camera thread starts the device later
 * and its outcome arrives through sgResult, so a test that needs it creates a QSignalSpy before
 * opening and then waits with events running. The facade and its global record outlive a single
 * test, which is why cleanup() closes the camera. Signal counts are checked as closely as values,
 * because they reveal a second close, an unwanted restart report or a message from an earlier
 * camera.
 */
#include <QtTest>

#include "camera/icamera.h"
#include "camerarig.h"

namespace {

kvcap::VirtualDeviceConfig webcam(uint16_t pid)
{
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(0x1a2b, pid, L"Webcam");
    // Two MJPG sizes and no YUY2 sizes give a resolution list of exactly two entries, which
    // resolutionChange() relies on.
    c.mjpgSizes = {{640, 480}, {320, 240}};
    c.yuy2Sizes.clear();
    return c;
}

// A document-camera model that the document-camera screen never picks.
kvcap::VirtualDeviceConfig typeThree()
{
    return kvcap::plainWebcam(0x7f05, 0x5401, L"Visualizer");
}

} // namespace

class TestCameraFacade : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openReportsResult_data();
    void openReportsResult();
    void retryAfterFailure();
    void scannerPick_data();
    void scannerPick();
    void doccameraSkipsTypeThree();
    void docScanStillCamera();
    void switchingCameras();
    void resolutionChange();
    void closeResetsRecord();
    void openDuringCloseWait();
    void callsWhileOpening();
    void staleSignalsDropped();

private:
    // There is one shared facade, so a camera left open by one test would still be active in the
    // next.
    ICamera *facade() { return ICamera::instance(); }
};

void TestCameraFacade::initTestCase()
{
    prepareCameraTests();
}

void TestCameraFacade::init()
{
    startFresh();
}

void TestCameraFacade::cleanup()
{
    // This is fine for tests that end with no camera open: closing again just returns true, as
    // closeResetsRecord() checks.
    facade()->closeCamera();
    tidyUp();
}

void TestCameraFacade::openReportsResult_data()
{
    // hr matters just in rows with a failPoint of 0 or more. The result column holds the number
    // behind IResult, for example 3 for PreviewFailed.
    QTest::addColumn<int>("failPoint");
    QTest::addColumn<int>("hr");
    QTest::addColumn<bool>("unplug");
    QTest::addColumn<int>("result");
    QTest::newRow("opened") << -1 << 0 << false << 0;
    QTest::newRow("not found") << -1 << 0 << true << 1;
    QTest::newRow("parameter error") << int(kvcap::FailPoint::BindToObject) << -2 << false << 2;
    QTest::newRow("preview failed") << int(kvcap::FailPoint::Run) << int(kvcap::E_FAIL) << false << 3;
}

void TestCameraFacade::openReportsResult()
{
    QFETCH(int, failPoint);
    QFETCH(int, hr);
    QFETCH(bool, unplug);
    QFETCH(int, result);

    const std::wstring device = kvcap::attachDevice(webcam(0x0001));
    // Listed while the device is still attached, so the "not found" row opens an entry whose
    // device has gone in the meantime.
    const QList<ICameraInfo> list = facade()->cameras();
    QCOMPARE(list.size(), 1);
    if (unplug)
        kvcap::detachDevice(device);
    if (failPoint >= 0)
        kvcap::injectFailure(kvcap::FailPoint(failPoint), kvcap::HResult(hr));

    QSignalSpy results(facade(), &ICamera::sgResult);
    QSignalSpy previews(facade(), &ICamera::sgPreviewImage);
    // True is expected in the failing rows as well: it says that the open has begun, not that the
    // device works. The real outcome comes with sgResult.
    QVERIFY(facade()->openCameraByInfo(list.first()));
    QVERIFY(facade()->isOpened());
    QCOMPARE(g_cameraInfo.devicePath, list.first().devicePath);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QCOMPARE(results.at(0).at(0).value<IResult>(), IResult(result));
    if (result == 0)
        QTRY_VERIFY(previews.size() >= 2);
    // A failed camera stays the active one until it is closed.
    QVERIFY(facade()->isOpened());
}

void TestCameraFacade::retryAfterFailure()
{
    kvcap::attachDevice(webcam(0x0001));
    // The failed camera stays active, so the second open below has to replace it without a
    // closeCamera() in between.
    kvcap::injectFailure(kvcap::FailPoint::Connect, kvcap::E_FAIL);
    QSignalSpy results(facade(), &ICamera::sgResult);
    QVERIFY(facade()->openVisualizerCamera(QSize(640, 480)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QCOMPARE(results.at(0).at(0).value<IResult>(), IResult::OpenFailed);

    kvcap::clearFailures();
    QVERIFY(facade()->openVisualizerCamera(QSize(640, 480)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, kOpenTimeout);
    // The spy still holds the first report, so the second attempt is entry 1.
    QCOMPARE(results.at(1).at(0).value<IResult>(), IResult::OpenSuccess);
}

void TestCameraFacade::scannerPick_data()
{
    QTest::addColumn<bool>("withWebcam");
    QTest::addColumn<int>("expected");
    // The two codes tell the cases apart: -1 when no camera is attached, -2 when there are cameras
    // but none can capture stills.
    QTest::newRow("no camera") << false << -1;
    QTest::newRow("no still-capture camera") << true << -2;
}

void TestCameraFacade::scannerPick()
{
    QFETCH(bool, withWebcam);
    QFETCH(int, expected);

    // Some camera is active: a failed pick leaves it so.
    const std::wstring first = kvcap::attachDevice(webcam(0x0001));
    QVERIFY(facade()->openVisualizerCamera(QSize(640, 480)));
    const QString active = g_cameraInfo.devicePath;
    QSignalSpy closing(facade(), &ICamera::sgRunCopyImage);
    // Unplugging the active camera leaves the first row with no device at all, while the facade
    // still counts that camera as active.
    kvcap::detachDevice(first);
    if (withWebcam)
        kvcap::attachDevice(webcam(0x0002));

    QCOMPARE(facade()->openScannerCamera(QSize(640, 480)), expected);
    QVERIFY(facade()->isOpened());
    QCOMPARE(g_cameraInfo.devicePath, active);
    // No sgRunCopyImage means that the failed pick did not begin to close the active camera. A
    // pick that closed first and searched afterwards would fail here.
    QCOMPARE(closing.size(), 0);
}

void TestCameraFacade::doccameraSkipsTypeThree()
{
    // Attached first, so an open that simply took the first camera in the list would miss the
    // wanted path.
    kvcap::attachDevice(typeThree());
    const QString wanted = QString::fromStdWString(kvcap::attachDevice(webcam(0x0002)));
    QSignalSpy results(facade(), &ICamera::sgResult);
    QVERIFY(facade()->openDoccameraCamera(QSize(640, 480)));
    QCOMPARE(g_cameraInfo.devicePath, wanted);
    QCOMPARE(g_cameraInfo.resolution.size, QSize(640, 480));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);

    facade()->closeCamera();
    kvcap::detachAllDevices();
    kvcap::attachDevice(typeThree());
    // With nothing suitable attached the call itself returns false; no camera becomes active and
    // no result needs to be awaited.
    QVERIFY(!facade()->openDoccameraCamera(QSize(640, 480)));
    QVERIFY(!facade()->isOpened());
}

void TestCameraFacade::docScanStillCamera()
{
    kvcap::VirtualDeviceConfig scanner = smallScanner();
    // The requested 640x480 is on offer too, so a 1600x1200 preview shows that still capture
    // overrides the screen's size.
    scanner.mjpgSizes = {{1600, 1200}, {640, 480}};
    scanner.stillSizes = {{1600, 1200}};
    kvcap::attachDevice(scanner);
    QSignalSpy results(facade(), &ICamera::sgResult);
    QSignalSpy previews(facade(), &ICamera::sgPreviewImage);
    QSignalSpy stills(facade(), &ICamera::sgStillImage);
    QVERIFY(facade()->openDocScanCamera(QSize(640, 480)));
    // The mode and the resolution are set by the open call itself, so they can be checked before
    // the result arrives.
    QVERIFY(g_stillCaptureMode);
    QCOMPARE(g_cameraInfo.resolution.size, QSize(1600, 1200));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QTRY_VERIFY(previews.size() >= 1);
    QCOMPARE(previews.last().at(0).value<QImage>().size(), QSize(1600, 1200));
    // Triggered after a preview frame has arrived, so the device is known to be streaming. The
    // still comes back later through sgStillImage.
    facade()->triggerStillCapture();
    QTRY_COMPARE_WITH_TIMEOUT(stills.size(), 1, kvtest::kConditionWaitMs);

    // A camera without still pin keeps the screen's size and clears the mode.
    facade()->closeCamera();
    kvcap::detachAllDevices();
    kvcap::attachDevice(webcam(0x0001));
    QVERIFY(facade()->openDocScanCamera(QSize(320, 240)));
    QVERIFY(!g_stillCaptureMode);
    QCOMPARE(g_cameraInfo.resolution.size, QSize(320, 240));
}

void TestCameraFacade::switchingCameras()
{
    kvcap::attachDevice(webcam(0x0001));
    const std::wstring second = kvcap::attachDevice(webcam(0x0002));
    const QList<ICameraInfo> list = facade()->cameras();
    QSignalSpy results(facade(), &ICamera::sgResult);
    QSignalSpy closing(facade(), &ICamera::sgRunCopyImage);
    facade()->openCameraByInfo(list.at(0));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    // sgRunCopyImage goes with closing an active camera. The first open had none to close, so the
    // count is 0; the switch below raises it to 1 before the call returns.
    QCOMPARE(closing.size(), 0);

    facade()->openCameraByInfo(list.at(1));
    QCOMPARE(closing.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, kOpenTimeout);
    QCOMPARE(g_cameraInfo.devicePath, QString::fromStdWString(second));
    QTRY_VERIFY(kvcap::framesDelivered(second) > 0);
}

void TestCameraFacade::resolutionChange()
{
    kvcap::attachDevice(webcam(0x0001));
    QSignalSpy results(facade(), &ICamera::sgResult);
    QSignalSpy previews(facade(), &ICamera::sgPreviewImage);
    QVERIFY(facade()->openVisualizerCamera(QSize(320, 240)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QTRY_VERIFY(previews.size() >= 1);
    QCOMPARE(previews.last().at(0).value<QImage>().size(), QSize(320, 240));
    QCOMPARE(facade()->resolutions().size(), 2);

    QVERIFY(facade()->setResolution(CameraResolution(640, 480)));
    // The last preview is read anew on each try, so frames still arriving at 320x240 are passed
    // over until one has the new size.
    QTRY_COMPARE_WITH_TIMEOUT(previews.last().at(0).value<QImage>().size(), QSize(640, 480), kOpenTimeout);
    // Leaves time for an unwanted second report: a resolution change must not emit sgResult again,
    // so the count stays at 1.
    QTest::qWait(200);
    QCOMPARE(results.size(), 1);
}

void TestCameraFacade::closeResetsRecord()
{
    kvcap::attachDevice(webcam(0x0001));
    QSignalSpy results(facade(), &ICamera::sgResult);
    QVERIFY(facade()->openVisualizerCamera(QSize(320, 240)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    // Set to something other than 1, so that the 1 read after the close cannot be a leftover.
    facade()->setFlipMode(3);
    QCOMPARE(facade()->flipMode(), 3);
    // A copy, because the close rewrites g_cameraInfo. Index and path are reset there, but the
    // resolution has to survive.
    const CameraResolution before = g_cameraInfo.resolution;

    QSignalSpy closing(facade(), &ICamera::sgRunCopyImage);
    QVERIFY(facade()->closeCamera());
    QCOMPARE(closing.size(), 1);
    QVERIFY(!facade()->isOpened());
    QCOMPARE(g_cameraInfo.index, -1);
    QVERIFY(g_cameraInfo.devicePath.isEmpty());
    QCOMPARE(g_cameraInfo.resolution.size, before.size);
    QCOMPARE(g_cameraInfo.resolution.captureSize, before.captureSize);
    QCOMPARE(g_cameraInfo.resolution.tag, before.tag);

    QCOMPARE(facade()->flipMode(), 1);
    // With no camera open the facade answers with neutral values: a null image, empty lists, false
    // from setters and a range of 0.0.
    QVERIFY(facade()->captureImage(false).isNull());
    QVERIFY(facade()->resolutions().isEmpty());
    QVERIFY(facade()->docBorders().isEmpty());
    QVERIFY(!facade()->setResolution(CameraResolution(640, 480)));
    QVERIFY(!facade()->setBrightness(1));
    QVERIFY(!facade()->setFocusAuto());
    QCOMPARE(facade()->cameraProperties().focus.maximum, QVariant(0.0));
    QVERIFY(facade()->closeCamera());
    // The second close had no camera to end, so it succeeds without another sgRunCopyImage.
    QCOMPARE(closing.size(), 1);
}

void TestCameraFacade::openDuringCloseWait()
{
    kvcap::attachDevice(webcam(0x0001));
    const std::wstring second = kvcap::attachDevice(webcam(0x0002));
    const QList<ICameraInfo> list = facade()->cameras();
    QSignalSpy results(facade(), &ICamera::sgResult);
    facade()->openCameraByInfo(list.at(0));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);

    // A camera choice lands while the close waits for the camera with
    // events running.
    QMetaObject::invokeMethod(
        this, [&] { facade()->openCameraByInfo(list.at(1)); }, Qt::QueuedConnection);
    // The queued open has not run yet, because no events are processed before closeCamera() starts
    // to wait.
    QSignalSpy closing(facade(), &ICamera::sgRunCopyImage);
    facade()->closeCamera();
    // The open that runs inside the wait must not start a second close of the same camera, so one
    // signal is expected. When closeCamera() returns the second camera is already active, so its
    // return does not prove that nothing is open.
    QCOMPARE(closing.size(), 1);
    QVERIFY(facade()->isOpened());
    QCOMPARE(g_cameraInfo.devicePath, QString::fromStdWString(second));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, kOpenTimeout);
    QTRY_VERIFY(kvcap::framesDelivered(second) > 0);
}

void TestCameraFacade::callsWhileOpening()
{
    // The screens may call in while the camera thread is still opening the
    // device, and close it again at once.
    kvcap::attachDevice(webcam(0x0001));
    // No events are processed between open and close, so the camera is closed early in its
    // start-up. Repeating it varies how far the thread has got.
    for (int i = 0; i < 5; ++i) {
        QVERIFY(facade()->openVisualizerCamera(QSize(640, 480)));
        // The return value is ignored because the device may not be ready yet. After OpenSuccess
        // the same call is expected to return true.
        facade()->setBrightness(5);
        facade()->triggerStillCapture();
        facade()->setPreview(false);
        QVERIFY(facade()->closeCamera());
        QVERIFY(!facade()->isOpened());
    }
    // Created after the loop, so a late report from one of the closed cameras could show up in
    // this count.
    QSignalSpy results(facade(), &ICamera::sgResult);
    QSignalSpy previews(facade(), &ICamera::sgPreviewImage);
    QVERIFY(facade()->openVisualizerCamera(QSize(640, 480)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QCOMPARE(results.at(0).at(0).value<IResult>(), IResult::OpenSuccess);
    QVERIFY(facade()->setBrightness(5));
    QTRY_VERIFY(previews.size() >= 2);
}

void TestCameraFacade::staleSignalsDropped()
{
    kvcap::attachDevice(webcam(0x0001));
    const QList<ICameraInfo> list = facade()->cameras();
    QSignalSpy results(facade(), &ICamera::sgResult);
    QSignalSpy previews(facade(), &ICamera::sgPreviewImage);

    // A camera that cannot find its device reports while nobody here runs
    // the event loop; its result is still queued when the next one opens.
    ICameraInfo gone = list.first();
    // Just the path is changed, so the open starts normally and fails when the camera thread looks
    // for the device.
    gone.devicePath = QStringLiteral("usb#vid_1a2b&pid_0fff#gone");
    facade()->openCameraByInfo(gone);
    QElapsedTimer waited;
    waited.start();
    // Polls the log with plain sleeps, because a QTRY macro would run the event loop and deliver
    // the queued result too early.
    while (!logHas(QStringLiteral("not find device: ")) && waited.elapsed() < kOpenTimeout)
        QThread::msleep(5);
    QVERIFY(logHas(QStringLiteral("not find device: ")));
    // The camera has failed by now but its report is undelivered, which is the state this test
    // needs before the next open.
    QCOMPARE(results.size(), 0);

    facade()->openCameraByInfo(list.first());
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QTRY_VERIFY(previews.size() >= 2);
    QTest::qWait(300);
    // If the old result were passed on there would be two entries, the failure among them.
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).at(0).value<IResult>(), IResult::OpenSuccess);

    // Frames the closed camera had already queued are not passed on.
    QThread::msleep(300);
    // The sleep above lets frames queue up undelivered. Clearing removes those already received,
    // so anything counted after the close is a frame that should have been dropped.
    previews.clear();
    facade()->closeCamera();
    QTest::qWait(300);
    QCOMPARE(previews.size(), 0);
}

QTEST_MAIN(TestCameraFacade)
#include "tst_camerafacade.moc"
