/*
 * Checks the records that describe a camera, its resolutions and the result of opening it: default
 * values, constructors, copying through a QVariant and delivery by a queued signal. No device is
 * involved. InitGlobalVariable() runs first, and the alias test then reads the global camera
 * record as that call left it, so no earlier test may assign g_cameraInfo.
 */
#include <QThread>
#include <QtTest>

#include "camera/cameraresolution.h"
#include "camera/icamerainfo.h"
#include "camera/iresult.h"
#include "iglobals.h"

// Emits an IResult from its own thread so the spy receives it queued.
class ResultSender : public QObject
{
    Q_OBJECT
signals:
    void sgResult(IResult result, const ICameraInfo &info);
};

class TestCameraRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitGlobalVariable(); }

    void defaultRecord()
    {
        const ICameraInfo info;
        QCOMPARE(info.index, -1);
        QCOMPARE(info.resolution.size, QSize(1920, 1080));
        QCOMPARE(info.resolution.captureSize, QSize(0, 0));
        // These defaults differ from what the constructors give: CameraResolution(1600, 1200) has
        // tag 0 and a captureSize equal to its size, not tag 30 and 0x0.
        QCOMPARE(info.resolution.tag, 30);
        QVERIFY(info.resolutions.isEmpty());
        QCOMPARE(info.model.type, 0);
        QVERIFY(!info.model.stillCapture);
        QVERIFY(!info.model.laserLines);
        QVERIFY(info.pid.isEmpty() && info.devicePath.isEmpty() && info.name.isEmpty());
        QCOMPARE(info.properties.focus.minimum, QVariant(0.0));
        QCOMPARE(info.properties.contrast.current, QVariant(0.0));
        QVERIFY(!info.properties.exposure.automatic);
    }

    void resolutionConstructors()
    {
        const CameraResolution plain(1600, 1200);
        QCOMPARE(plain.size, QSize(1600, 1200));
        QCOMPARE(plain.captureSize, QSize(1600, 1200));
        QCOMPARE(plain.tag, 0);
        // The five-argument form keeps preview and capture size apart: 4000x3000 against
        // 3264x2448.
        const CameraResolution extra(4000, 3000, 3264, 2448, 7);
        QCOMPARE(extra.size, QSize(4000, 3000));
        QCOMPARE(extra.captureSize, QSize(3264, 2448));
        QCOMPARE(extra.tag, 7);
    }

    void copyCarriesEveryField()
    {
        // The values set here differ from the defaults, so a field lost in copying would come back
        // as its default and fail. A field added to the record needs a line here and a check
        // below.
        ICameraInfo info;
        info.index = 2;
        info.pid = "5678";
        info.vid = "1234";
        info.instanceId = "abc";
        info.model.type = 5;
        info.model.stillCapture = true;
        info.model.laserLines = true;
        info.devicePath = "/dev/video2";
        info.name = "Camera #1";
        info.recordVideoDevice = "desktop";
        info.recordAudioDevice = "mic";
        info.resolution = CameraResolution(1280, 720);
        info.resolutions = {CameraResolution(640, 480), CameraResolution(4000, 3000, 3264, 2448, 0)};
        info.properties.focus.current = 42;
        info.properties.focus.automatic = true;
        info.properties.brightness.maximum = 255;

        // Through a QVariant as well: that is how the title bar carries it.
        const ICameraInfo copy = QVariant::fromValue(info).value<ICameraInfo>();
        QCOMPARE(copy.index, 2);
        QCOMPARE(copy.pid, QString("5678"));
        QCOMPARE(copy.vid, QString("1234"));
        QCOMPARE(copy.instanceId, QString("abc"));
        QCOMPARE(copy.model.type, 5);
        QVERIFY(copy.model.stillCapture && copy.model.laserLines);
        QCOMPARE(copy.devicePath, QString("/dev/video2"));
        QCOMPARE(copy.name, QString("Camera #1"));
        QCOMPARE(copy.recordVideoDevice, QString("desktop"));
        QCOMPARE(copy.recordAudioDevice, QString("mic"));
        QCOMPARE(copy.resolution.size, QSize(1280, 720));
        QCOMPARE(copy.resolutions.size(), 2);
        QCOMPARE(copy.resolutions.at(1).captureSize, QSize(3264, 2448));
        QCOMPARE(copy.properties.focus.current, QVariant(42));
        QVERIFY(copy.properties.focus.automatic);
        QCOMPARE(copy.properties.brightness.maximum, QVariant(255));
    }

    void currentCameraAliasesAreFields()
    {
        // The record starts at 1600x1200, not at the 1920x1080 of a default ICameraInfo, so the
        // last check below shows a real change.
        QCOMPARE(g_currentResolution.size, QSize(1600, 1200));
        ICameraInfo laser;
        laser.model.type = 3;
        laser.model.laserLines = true;
        // Replacing the whole record must show through the other names at once. If they were
        // separate copies, they would keep their old values here.
        g_cameraInfo = laser;
        QCOMPARE(g_cameraMachineType, 3);
        QVERIFY(g_laserAvailable);
        g_cameraInfo = ICameraInfo();
        QCOMPARE(g_cameraMachineType, 0);
        QCOMPARE(g_currentResolution.size, QSize(1920, 1080));
    }

    void resultCrossesThreadsQueued()
    {
        QThread thread;
        ResultSender sender;
        // Moved before the thread starts; a call queued for the sender waits until that thread's
        // event loop runs.
        sender.moveToThread(&thread);
        // A queued receiver on this thread needs the registered types.
        ICameraInfo received;
        // Starts as a different value, so PreviewFailed can only have come from the signal.
        IResult result = IResult::OpenSuccess;
        connect(
            &sender, &ResultSender::sgResult, this,
            [&](IResult r, const ICameraInfo &info) {
                result = r;
                received = info;
            },
            Qt::QueuedConnection);
        thread.start();
        ICameraInfo info;
        info.name = "queued";
        // The sender lives in the other thread, so the lambda runs there. It uses info by
        // reference, which holds because this function waits for the delivery below.
        QMetaObject::invokeMethod(&sender, [&]() { emit sender.sgResult(IResult::PreviewFailed, info); });
        // Waiting runs this thread's event loop, which is where the receiver writes both
        // variables, so they need no lock. The result is written before the record, so it is in
        // place once the name matches.
        QTRY_COMPARE(received.name, QString("queued"));
        QCOMPARE(result, IResult::PreviewFailed);
        // The number matters as well as the name, since the facade test builds IResult values from
        // plain integers.
        QCOMPARE(int(result), 3);
        // The thread has to finish before the local QThread and sender are destroyed; destroying a
        // running QThread aborts the program.
        thread.quit();
        thread.wait();
    }
};

// The records need no window system, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestCameraRecords)
#include "tst_camerarecords.moc"
