// A camera the facade still has open when the application object goes is
// closed with it: after main returns, the program's statics (the services
// the camera thread reads per frame) are destroyed, and no camera thread may
// run then.
#include <QtTest>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <thread>

#include "camera/icamera.h"
#include "camerarig.h"

class TestCameraExit : public QObject
{
    Q_OBJECT
public:
    std::wstring device;

private slots:
    void initTestCase();
    void leavesCameraStreaming();
};

void TestCameraExit::initTestCase()
{
    prepareCameraTests();
    startFresh();
}

void TestCameraExit::leavesCameraStreaming()
{
    device = kvcap::attachDevice(smallScanner(false));
    ICamera *facade = ICamera::instance();
    QSignalSpy results(facade, &ICamera::sgResult);
    QSignalSpy previews(facade, &ICamera::sgPreviewImage);
    QVERIFY(facade->openVisualizerCamera(QSize(640, 480)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QCOMPARE(results.at(0).at(0).value<IResult>(), IResult::OpenSuccess);
    // Every frame asks the settings for the automatic scan's sensitivity.
    facade->setDocBorderFlags(true, false);
    facade->setAutoScannerFlag(true);
    const int from = previews.size();
    QTRY_VERIFY_WITH_TIMEOUT(previews.size() >= from + 3, kOpenTimeout);
    QVERIFY(facade->isOpened());
}

int main(int argc, char *argv[])
{
    std::wstring device;
    int status = 0;
    {
        QApplication app(argc, argv);
        TestCameraExit test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
        device = test.device;
    }
    if (status != 0)
        return status;

    if (ICamera::instance()->isOpened()) {
        std::fprintf(stderr, "FAIL! the camera is still open after the application object went\n");
        return 1;
    }
    // Nothing streams any more: the device delivers no further frame.
    const int frames = kvcap::framesDelivered(device);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (kvcap::framesDelivered(device) != frames) {
        std::fprintf(stderr, "FAIL! the device still streams after the application object went\n");
        return 1;
    }
    std::printf("PASS: the camera ended with the application object\n");
    return 0;
}

#include "tst_cameraexit.moc"
