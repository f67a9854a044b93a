/*
 * Tests a camera object against virtual capture devices that run inside the test process. A
 * typical test attaches a device, sets the globals or injected failures it needs, builds a Rig and
 * calls init() on its camera. All of that has to stand before init(), because the camera opens on
 * a thread of its own. The tests then follow that thread from outside, through the result codes
 * and pictures the Rig collects, the device's own counters and the log. Waits run the event loop,
 * and a fixed pause before a check gives an unwanted extra event time to show up.
 */
#include <QtTest>

#include "camerarig.h"
#include "dailylog.h"
#include "threadrefusal.h"

namespace {

// Holds a camera's thread inside one frame, the frames after it queued up
// behind, until released. Made before the camera, so it outlives it.
struct FrameHold
{
    // A hold goes through the phases in order: holdWithQueued() sets HoldNext, the camera's
    // callback turns it into Holding, and the test sets Released. In any other phase than HoldNext
    // the callback lets the frame pass.
    enum Phase { Streaming, HoldNext, Holding, Released };
    // Written both by the test and by the thread that emits the frames, hence atomic.
    std::atomic<int> phase{Streaming};

    // Call it before init(). The direct connection runs the lambda on the thread that emits the
    // picture, so waiting in there keeps that thread from going on to its next frame. A queued
    // connection would not block the frame that emitted it.
    void attach(IAbstractCamera *cam)
    {
        QObject::connect(
            cam, &IAbstractCamera::sgPreviewImage, cam,
            [this](QImage) {
                // A failed exchange overwrites this with the phase it found, so it has to be set
                // anew for each frame.
                int expected = HoldNext;
                if (!phase.compare_exchange_strong(expected, Holding))
                    return;
                // A test that leaves early on a failed check never sets Released. After 60000 ms
                // the frame goes on by itself, so the camera can still be torn down.
                QDeadlineTimer ceiling(60000);
                while (phase.load() != Released && !ceiling.hasExpired())
                    QThread::yieldCurrentThread();
            },
            Qt::DirectConnection);
    }

    // Holds the next frame; true once it is held and the device has
    // delivered `more` frames after that.
    bool holdWithQueued(const std::wstring &device, int more)
    {
        // Arms the callback; the next picture emitted from here on is the one that is held.
        phase = HoldNext;
        if (!QTest::qWaitFor([this] { return phase.load() == Holding; }, kOpenTimeout))
            return false;
        // Counted from the moment the hold is in place. With 7 frames delivered by then and `more`
        // at 2, the wait ends at 9, so at least two frames arrived while the thread stood still.
        const int queued = kvcap::framesDelivered(device) + more;
        return QTest::qWaitFor([&] { return kvcap::framesDelivered(device) >= queued; }, kOpenTimeout);
    }
};

// The camera whose size is asked for from the GUI thread as its thread logs
// its preview format, once; the camera thread waits for the request.
std::atomic<IDShowThread *> g_askWhenPreviewFormat{nullptr};
// The message handler that was in place before. askAtPreviewFormat calls it without a null check,
// so it has to be set before the camera starts to log.
std::atomic<QtMessageHandler> g_chainedHandler{nullptr};

// Message handler that uses a log line as a signal for how far the camera's thread has got. It
// turns that line into a setResolution() call on the GUI thread.
void askAtPreviewFormat(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Passed on first and for every message, so the earlier handler misses nothing, not even the
    // line that triggers the request.
    g_chainedHandler.load()(type, context, message);
    // Messages from the GUI thread are left alone: a blocking queued call from a thread to itself
    // would deadlock.
    if (!message.startsWith(QStringLiteral("preview format: ")) ||
        QThread::currentThread() == QCoreApplication::instance()->thread())
        return;
    // The exchange makes this a single shot. The restart logs its preview format as well, finds
    // null here and asks for nothing more.
    if (IDShowThread *cam = g_askWhenPreviewFormat.exchange(nullptr))
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [cam] { cam->setResolution(CameraResolution(640, 480)); },
            Qt::BlockingQueuedConnection);
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot it
// is named after, which then runs once per row, with init() and cleanup() around every row;
// initTestCase() runs once before them all.
class TestCaptureThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensAndStreams();
    void failures_data();
    void failures();
    void refusedThreads_data();
    void refusedThreads();
    void resolutionLists_data();
    void resolutionLists();
    void openSize_data();
    void openSize();
    void formatFallbackStillStreams_data();
    void formatFallbackStillStreams();
    void resolutionChangeRestartsSilently();
    void resolutionAskedAsTheCameraOpens();
    void resolutionAskedWhileTheCameraOpens();
    void resolutionChangeAfterUnplug_data();
    void resolutionChangeAfterUnplug();
    void stopEndsCallbacks();
    void wrongLengthBuffersDropped();
    void unplugWhileStreaming();
    void orientation_data();
    void orientation();
    void stillTrigger();
    void propertyRanges();
    void propertySetters_data();
    void propertySetters();
    void settersWithoutDevice();
    void logRecordsNameTheirCaller();
};

void TestCaptureThread::initTestCase()
{
    prepareCameraTests();
    // refusedThreads() looks for its failure report in the daily log, so that log has to be
    // written too.
    kvtest::alsoWriteDailyLog();
}

void TestCaptureThread::init()
{
    startFresh();
}

void TestCaptureThread::cleanup()
{
    tidyUp();
}

// The plain case the other tests build on: one result, 0, then a steady picture at the device's
// widest size.
void TestCaptureThread::opensAndStreams()
{
    // attachDevice() returns the device's path, and init() finds the camera by it.
    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner()));
    Rig rig;
    rig.cam->init(path, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QTRY_VERIFY(rig.previews >= 3);
    QCOMPARE(rig.lastPreview.size(), QSize(640, 480));
    QCOMPARE(rig.offCameraThread.load(), 0);
    QVERIFY(logHas(QStringLiteral("dshow open camera: ") + path));
    QVERIFY(logHas(QStringLiteral("preview success.")));
    // Compared again once pictures have come, to catch a second report sent after the first.
    QCOMPARE(rig.results, QList<int>{0});
}

// One row for each place where opening or starting can fail. Rows that expect 3 fail in starting
// the preview, share the StartPreview line and end the thread. Among the rows that expect 1 or 2,
// only the missing device ends it.
void TestCaptureThread::failures_data()
{
    QTest::addColumn<int>("failPoint");
    QTest::addColumn<int>("hr");
    QTest::addColumn<bool>("stillCapture");
    QTest::addColumn<bool>("stillPin");
    QTest::addColumn<bool>("wrongPath");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("logs");
    QTest::addColumn<bool>("threadEnds");

    // Marks a row without an injected failure; failures() injects only for values from 0 up.
    const int none = -1;
    const int fail = int(kvcap::E_FAIL);
    using FP = kvcap::FailPoint;
    QTest::newRow("no enumerator") << int(FP::CreateDeviceEnum) << fail << false << true << false << 1
                                   << QStringList{} << false;
    QTest::newRow("no video-input category")
        << int(FP::CreateClassEnumerator) << fail << false << true << false << 1 << QStringList{} << false;
    // Nothing is injected here: a device is attached, but the path asked for is not its path.
    // Unlike the other open failures, this one ends the thread.
    QTest::newRow("device gone") << none << 0 << false << true << true << 1
                                 << QStringList{"not find device: "} << true;
    // Same place as the next row but another error code: -2 is reported as 2, E_FAIL as 1. The
    // result depends on the code, not only on the step that failed.
    QTest::newRow("open returns -2") << int(FP::BindToObject) << -2 << false << true << false << 2
                                     << QStringList{"OpenDevice failed"} << false;
    QTest::newRow("capture filter") << int(FP::BindToObject) << fail << false << true << false << 1
                                    << QStringList{"OpenDevice failed"} << false;
    QTest::newRow("graph") << int(FP::CreateFilterGraph) << fail << false << true << false << 1
                           << QStringList{"InitializeEnv error.", "OpenDevice failed"} << false;
    QTest::newRow("media control") << int(FP::QueryMediaControl) << fail << false << true << false << 1
                                   << QStringList{"init m_pMediaControl error.", "OpenDevice failed"}
                                   << false;
    QTest::newRow("grabber") << int(FP::CreateSampleGrabber) << fail << false << true << false << 1
                             << QStringList{"OpenDevice failed"} << false;
    QTest::newRow("connection") << int(FP::Connect) << fail << false << true << false << 1
                                << QStringList{QStringLiteral("开启回调模式失败："), "OpenDevice failed"}
                                << false;
    // This row and the next reach the same log line in two ways: here the pin exists but rendering
    // it fails, there the device has no still pin. Both need stillCapture, or the branch is not
    // asked for.
    QTest::newRow("still branch") << int(FP::RenderStream) << fail << true << true << false << 1
                                  << QStringList{"device not support still captue imgae.",
                                                 "OpenDevice failed"}
                                  << false;
    QTest::newRow("no still pin") << none << 0 << true << false << false << 1
                                  << QStringList{"device not support still captue imgae.",
                                                 "OpenDevice failed"}
                                  << false;
    QTest::newRow("callback") << int(FP::SetCallback) << fail << false << true << false << 3
                              << QStringList{"dshow-->SetCallback--error", "dshow-->StartPreview error: "}
                              << true;
    QTest::newRow("run") << int(FP::Run) << fail << false << true << false << 3
                         << QStringList{"m_pMediaControl->Run() error.", "dshow-->StartPreview error: "}
                         << true;
    // Has no line of its own for the cause; the general StartPreview error is what the log must
    // show.
    QTest::newRow("no frame size") << int(FP::GetConnectedMediaType) << fail << false << true << false << 3
                                   << QStringList{"dshow-->StartPreview error: "} << true;
}

void TestCaptureThread::failures()
{
    QFETCH(int, failPoint);
    QFETCH(int, hr);
    QFETCH(bool, stillCapture);
    QFETCH(bool, stillPin);
    QFETCH(bool, wrongPath);
    QFETCH(int, result);
    QFETCH(QStringList, logs);
    QFETCH(bool, threadEnds);

    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner(stillPin)));
    // Has to come before init(), as some of these failures hit the very first steps of opening.
    if (failPoint >= 0)
        kvcap::injectFailure(kvcap::FailPoint(failPoint), kvcap::HResult(hr));

    Rig rig;
    rig.cam->init(wrongPath ? path + QStringLiteral("-gone") : path, stillCapture);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{result}, kOpenTimeout);
    // A failure's line may be logged after its result is sent.
    for (const QString &text : logs)
        QTRY_VERIFY2_WITH_TIMEOUT(logHas(text), qPrintable(text), kOpenTimeout);
    // Only a row that expects 3 may have logged success; after a failed open the line must be
    // absent.
    QVERIFY(!logHas(QStringLiteral("preview success.")) || result == 3);
    if (threadEnds) {
        QTRY_VERIFY(rig.threadEnded());
    } else {
        // That a thread keeps running can't be waited for, so it gets 200 ms in which it could
        // have ended.
        QTest::qWait(200);
        QVERIFY(!rig.threadEnded());
    }
    QCOMPARE(rig.previews, 0);
    QCOMPARE(rig.results, QList<int>{result});
}

// Both rows start the same way and differ in who is refused. Refused everywhere, the camera's own
// thread does not start and the result is OpenFailed. Refused off the main thread only, the
// camera's thread does start, from init(), and the failure comes later, as PreviewFailed, when the
// graph is run.
void TestCaptureThread::refusedThreads_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("failure"); // a failure report, in the day's log file
    QTest::newRow("the camera's thread") << int(kvtest::Refused::Everywhere) << int(IResult::OpenFailed)
                                         << "the camera's thread cannot start" << true;
    QTest::newRow("the stream's thread") << int(kvtest::Refused::OffMainThread) << int(IResult::PreviewFailed)
                                         << "m_pMediaControl->Run() error." << false;
}

// The system gives no thread: the camera says it cannot open as for any
// device that does not, stops and goes without a crash, and opens once
// threads can be had again.
void TestCaptureThread::refusedThreads()
{
    QFETCH(int, where);
    QFETCH(int, result);
    QFETCH(QString, log);
    QFETCH(bool, failure);
    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner()));
    {
        Rig rig;
        {
            // The refusal ends with this inner block, so the second init() below gets its threads.
            // The result has to be awaited inside the block, or threads could be had again before
            // the camera asked for one.
            kvtest::ThreadRefusal refusal(0, kvtest::Refused(where));
            rig.cam->init(path, false);
            QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{result}, kOpenTimeout);
        }
        // Shows that a thread was in fact refused, so the result above was not caused by something
        // else.
        QVERIFY(kvtest::g_threadsRefused > 0);
        QVERIFY2(logHas(log), qPrintable(log));
        if (failure)
            QVERIFY2(kvtest::dailyLogHasFailure(log), qPrintable(log));
        // The thread has to be gone without help; stop() comes only after this check and must cope
        // with a camera that has already ended.
        QTRY_VERIFY(rig.threadEnded());
        rig.cam->stop();
        rig.cam->init(path, false);
        // The list keeps the results of both attempts, the refused one first. The extra
        // parentheses keep the comma between them from splitting the macro's arguments.
        QTRY_COMPARE_WITH_TIMEOUT(rig.results, (QList<int>{result, int(IResult::OpenSuccess)}), kOpenTimeout);
        QTRY_VERIFY(rig.previews >= 1);
    }
}

// Modes 1 and 3 add 3678x2736 to what the device offers, modes 2 and 4 do not. The YUY2 sizes
// count only when there are no MJPG sizes: 800x600 is missing from the first four rows and appears
// in the last.
void TestCaptureThread::resolutionLists_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QSize>>("mjpg");
    QTest::addColumn<QList<QSize>>("yuy2");
    QTest::addColumn<QList<QSize>>("expected");

    // Out of order on purpose, so that a list merely passed through would not match the ascending
    // one expected.
    const QList<QSize> mjpg{{1280, 960}, {320, 240}, {640, 480}};
    const QList<QSize> yuy2{{800, 600}, {640, 480}};
    QTest::newRow("mjpg only, sorted")
        << 2 << mjpg << yuy2 << QList<QSize>{{320, 240}, {640, 480}, {1280, 960}};
    QTest::newRow("document scan adds nothing")
        << 4 << mjpg << yuy2 << QList<QSize>{{320, 240}, {640, 480}, {1280, 960}};
    QTest::newRow("scanner adds its extra size")
        << 1 << mjpg << yuy2 << QList<QSize>{{320, 240}, {640, 480}, {1280, 960}, {3678, 2736}};
    QTest::newRow("document camera adds its extra size")
        << 3 << mjpg << yuy2 << QList<QSize>{{320, 240}, {640, 480}, {1280, 960}, {3678, 2736}};
    QTest::newRow("without mjpg the first subtype")
        << 2 << QList<QSize>{} << yuy2 << QList<QSize>{{640, 480}, {800, 600}};
}

void TestCaptureThread::resolutionLists()
{
    QFETCH(int, mode);
    QFETCH(QList<QSize>, mjpg);
    QFETCH(QList<QSize>, yuy2);
    QFETCH(QList<QSize>, expected);

    kvcap::VirtualDeviceConfig c = smallScanner(false);
    // The ready-made config brings its own sizes; without clearing them they would mix with the
    // row's.
    c.mjpgSizes.clear();
    c.yuy2Sizes.clear();
    for (const QSize &s : mjpg)
        c.mjpgSizes.push_back({s.width(), s.height()});
    for (const QSize &s : yuy2)
        c.yuy2Sizes.push_back({s.width(), s.height()});
    const QString path = QString::fromStdWString(kvcap::attachDevice(c));
    // The expected list depends on the mode, so the globals are set before init(). The list is
    // read as soon as result 0 is in.
    g_currentMode = mode;
    g_cameraInfo.vid = QStringLiteral("4b56");
    g_cameraInfo.pid = QStringLiteral("0101");

    Rig rig;
    rig.cam->init(path, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    const QList<CameraResolution> list = rig.cam->resolutions();
    QList<QSize> sizes;
    for (const CameraResolution &r : list)
        sizes << r.size;
    QCOMPARE(sizes, expected);
    // Sizes the device delivers are captured as they are. The added 3678x2736 is larger than
    // anything on offer, so its capture size is the widest real one, 1280x960.
    for (const CameraResolution &r : list) {
        if (r.size.width() <= 1280) {
            QCOMPARE(r.captureSize, r.size);
            QCOMPARE(r.tag, 0);
        } else {
            QCOMPARE(r.captureSize, QSize(1280, 960));
        }
    }
}

// Tells apart three sizes: the one asked for, the one the frames have, and the one left in
// g_currentResolution after opening. A request of 0x0 stands for none, and only then does the
// camera publish a size of its own.
void TestCaptureThread::openSize_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("frames");
    QTest::addColumn<QSize>("published");

    QTest::newRow("none asked: widest") << 2 << QSize(0, 0) << QSize(640, 480) << QSize(640, 480);
    // The widest entry is 3678x2736 and that is what gets published, while the frames come at its
    // capture size, 640x480.
    QTest::newRow("none asked: widest is interpolated")
        << 1 << QSize(0, 0) << QSize(640, 480) << QSize(3678, 2736);
    // With a size asked for, the global keeps the 1600x1200 that openSize() puts there.
    QTest::newRow("a listed size") << 2 << QSize(320, 240) << QSize(320, 240) << QSize(1600, 1200);
    QTest::newRow("an interpolated size") << 1 << QSize(3678, 2736) << QSize(640, 480) << QSize(1600, 1200);
}

void TestCaptureThread::openSize()
{
    QFETCH(int, mode);
    QFETCH(QSize, requested);
    QFETCH(QSize, frames);
    QFETCH(QSize, published);

    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner(false)));
    g_currentMode = mode;
    g_cameraInfo.vid = QStringLiteral("4b56");
    g_cameraInfo.pid = QStringLiteral("0101");
    // A size that is in no list, so a later change to it can only come from the camera opening.
    g_currentResolution = CameraResolution(1600, 1200);

    Rig rig;
    // Asked before init(), so the camera opens at this size at once and needs no restart.
    rig.cam->setResolution(CameraResolution(requested.width(), requested.height()));
    rig.cam->init(path, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QTRY_VERIFY(rig.previews >= 2);
    QCOMPARE(rig.lastPreview.size(), frames);
    // The camera's thread may still be running, so the global is read under its lock.
    QMutexLocker locker(&g_currentResolutionLock);
    QCOMPARE(g_currentResolution.size, published);
}

// The number of refusals decides how far the camera falls back. With one, 320x240 is refused and
// the widest size is taken; with two, that is refused as well and the graph stays at the format
// the driver has.
void TestCaptureThread::formatFallbackStillStreams_data()
{
    QTest::addColumn<int>("refusals");
    QTest::addColumn<QStringList>("logs");
    QTest::newRow("widest taken") << 1 << QStringList{"set format failed not support resolution:320x240"};
    QTest::newRow("driver format kept") << 2
                                        << QStringList{"set format failed not support resolution:320x240",
                                                       "set format failed not support resolution2:640x480"};
}

void TestCaptureThread::formatFallbackStillStreams()
{
    QFETCH(int, refusals);
    QFETCH(QStringList, logs);

    // On the scanner screen the widest entry is interpolated: the fallback
    // has to land on a size the device delivers, and whatever the graph
    // connects at is the size the frames are taken at.
    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner(false)));
    g_currentMode = 1;
    g_cameraInfo.vid = QStringLiteral("4b56");
    g_cameraInfo.pid = QStringLiteral("0101");
    // The last argument limits how often the failure strikes, so attempts after that succeed.
    kvcap::injectFailure(kvcap::FailPoint::SetFormat, kvcap::E_FAIL, refusals);

    Rig rig;
    rig.cam->setResolution(CameraResolution(320, 240));
    rig.cam->init(path, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    // A failure's line may be logged after its result is sent.
    for (const QString &text : logs)
        QTRY_VERIFY2_WITH_TIMEOUT(logHas(text), qPrintable(text), kOpenTimeout);
    // After a single refusal the second attempt must have gone through, so its error line may not
    // appear.
    if (refusals == 1)
        QVERIFY(!logHas(QStringLiteral("resolution2")));
    QTRY_VERIFY(rig.previews >= 2);
    // Both rows arrive at 640x480, the first by choice of the fallback, the second because the
    // graph connects there.
    QCOMPARE(rig.lastPreview.size(), QSize(640, 480));
    QMutexLocker locker(&g_currentResolutionLock);
    // Although 320x240 was asked for, the fallback publishes the widest entry of the list, not the
    // size of the frames.
    QCOMPARE(g_currentResolution.size, QSize(3678, 2736));
}

// A new size while the camera streams means closing and opening again. Listeners must not get a
// second result, so the test recognises the restart by the size of the pictures and by the log.
void TestCaptureThread::resolutionChangeRestartsSilently()
{
    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner()));
    Rig rig;
    rig.cam->setResolution(CameraResolution(320, 240));
    rig.cam->init(path, true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QTRY_VERIFY(rig.previews >= 2);
    QCOMPARE(rig.lastPreview.size(), QSize(320, 240));

    QVERIFY(rig.cam->setResolution(CameraResolution(640, 480)));
    QTRY_COMPARE_WITH_TIMEOUT(rig.lastPreview.size(), QSize(640, 480), kOpenTimeout);
    QTest::qWait(300);
    QCOMPARE(rig.results, QList<int>{0});
    // One line for the first start and one for the restart; a third would mean that it restarted
    // twice.
    QCOMPARE(logLines().filter(QStringLiteral("preview success.")).size(), 2);
    QVERIFY(!rig.threadEnded());

    // The still branch came back with the restart.
    rig.cam->triggerStillCapture();
    QTRY_COMPARE_WITH_TIMEOUT(rig.stills.size(), 1, kvtest::kConditionWaitMs);
}

// A size asked for the moment the camera reports it is open, before its
// thread has finished opening (a screen that answers the report at once):
// the camera restarts with it all the same, silently.
void TestCaptureThread::resolutionAskedAsTheCameraOpens()
{
    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner()));
    Rig rig;
    rig.cam->setResolution(CameraResolution(320, 240));
    std::atomic<bool> asked{false};
    connect(
        rig.cam, &IAbstractCamera::sgResult, rig.cam,
        [&rig, &asked](IResult result) {
            // Only the first success asks. Should a restart ever report success as well, it would
            // not ask again from in here.
            if (result == IResult::OpenSuccess && !asked.exchange(true))
                rig.cam->setResolution(CameraResolution(640, 480));
        },
        Qt::DirectConnection);
    rig.cam->init(path, true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.lastPreview.size(), QSize(640, 480), kOpenTimeout);
    QVERIFY(asked);
    QCOMPARE(rig.results, QList<int>{0});
    // Two opens in the log show that the new size came from a restart, not from the first open.
    QCOMPARE(logLines().filter(QStringLiteral("dshow open camera: ") + path).size(), 2);
    QVERIFY(!rig.threadEnded());
}

// A size asked for from the window while the camera opens: after its thread
// has read the size it opens at (and logs that preview format), before the
// device counts as open. The camera restarts with it, silently: the live
// picture comes at the size asked for.
void TestCaptureThread::resolutionAskedWhileTheCameraOpens()
{
    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner()));
    Rig rig;
    rig.cam->setResolution(CameraResolution(320, 240));
    // Handler and pointer are both in place before init(), since the line they wait for is logged
    // during opening.
    g_chainedHandler = qInstallMessageHandler(askAtPreviewFormat);
    g_askWhenPreviewFormat = rig.cam;
    // Its destructor also runs when a check ends the test early. Declared after the Rig, it goes
    // first: the pointer is cleared and the old handler is back before the camera is destroyed.
    struct Restore
    {
        ~Restore()
        {
            g_askWhenPreviewFormat = nullptr;
            qInstallMessageHandler(g_chainedHandler.load());
        }
    } restore;
    rig.cam->init(path, true);
    // This wait also runs the event loop, which carries out the request the camera's thread is
    // blocked on.
    QTRY_COMPARE_WITH_TIMEOUT(rig.lastPreview.size(), QSize(640, 480), kOpenTimeout);
    // Null here means that the request was really made; the handler takes the pointer only when it
    // asks.
    QVERIFY(!g_askWhenPreviewFormat.load());
    // One line for each size: the camera did open at 320x240 first, so the request came too late
    // for that open and needed the restart.
    QCOMPARE(logLines().filter(QStringLiteral("preview format: 320x240")).size(), 1);
    QCOMPARE(logLines().filter(QStringLiteral("preview format: 640x480")).size(), 1);
    QCOMPARE(rig.results, QList<int>{0});
    QVERIFY(!rig.threadEnded());
}

void TestCaptureThread::resolutionChangeAfterUnplug_data()
{
    QTest::addColumn<bool>("otherCamera");
    QTest::newRow("another camera left") << true;
    QTest::newRow("no camera left") << false;
}

void TestCaptureThread::resolutionChangeAfterUnplug()
{
    QFETCH(bool, otherCamera);
    const std::wstring device = kvcap::attachDevice(smallScanner());
    Rig rig;
    rig.cam->setResolution(CameraResolution(320, 240));
    rig.cam->init(QString::fromStdWString(device), true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);

    // The restart does not find the camera: it reports that once, and once
    // stopped the camera stays stopped.
    if (otherCamera)
        kvcap::attachDevice(smallScanner());
    QVERIFY(kvcap::detachDevice(device));
    // The request itself is accepted although the device is gone. The failure arrives later, as
    // result 1 from the restart.
    QVERIFY(rig.cam->setResolution(CameraResolution(640, 480)));
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, (QList<int>{0, 1}), kOpenTimeout);
    // With another camera attached, the missing one ends the thread by itself. The row with none
    // left makes no such claim; there it is enough that stop() ends it.
    if (otherCamera)
        QTRY_VERIFY_WITH_TIMEOUT(rig.threadEnded(), kOpenTimeout);
    rig.cam->stop();
    QVERIFY(rig.threadEnded());
    QTest::qWait(300);
    QCOMPARE(rig.results, (QList<int>{0, 1}));
    QVERIFY(rig.threadEnded());
}

void TestCaptureThread::stopEndsCallbacks()
{
    const std::wstring device = kvcap::attachDevice(smallScanner());
    // The frames after the held one are still queued when the thread is
    // told to end.
    FrameHold hold;
    Rig rig;
    hold.attach(rig.cam);
    rig.cam->init(QString::fromStdWString(device), true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QTRY_VERIFY(rig.previews >= 2);

    // Two more frames have to arrive behind the held one, otherwise there would be nothing queued
    // to run after the stop.
    QVERIFY(hold.holdWithQueued(device, 2));
    // What stop() asks first, asked while the thread cannot act on it.
    rig.cam->thread()->quit();
    // Let go before stop(), which waits for the thread; still held, that thread could end only
    // once the 60 seconds ran out.
    hold.phase = FrameHold::Released;
    rig.cam->stop();
    QVERIFY(rig.threadEnded());
    QVERIFY(logHas(QStringLiteral("exit direct show thread.")));

    // Whatever the camera emitted went out before stop() returned; nothing
    // of the queued frames runs afterwards, on this thread or any other.
    const int delivered = kvcap::framesDelivered(device);
    // Pictures emitted before the stop may still be queued for this thread. They are worked off
    // first, so that `seen` is the final count.
    QCoreApplication::processEvents();
    const int seen = rig.previews;
    QTest::qWait(300);
    QCOMPARE(rig.offCameraThread.load(), 0);
    QCOMPARE(kvcap::framesDelivered(device), delivered);
    QCOMPARE(rig.previews, seen);
    // A trigger after the stop must do nothing: the device's own counter shows that no still was
    // taken.
    rig.cam->triggerStillCapture();
    QTest::qWait(100);
    QCOMPARE(kvcap::stillsDelivered(device), 0);
    // A second stop has nothing left to wait for.
    rig.cam->stop();
}

void TestCaptureThread::wrongLengthBuffersDropped()
{
    const std::wstring device = kvcap::attachDevice(smallScanner(false));
    // Set before init(), so that not even the first buffer has the right length.
    kvcap::setBufferLengthError(device, 4);
    Rig rig;
    rig.cam->init(QString::fromStdWString(device), false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    // The device's counter shows that buffers did go out; no previews then means they were
    // dropped, not that nothing was streaming.
    QTRY_VERIFY(kvcap::framesDelivered(device) >= 5);
    QTest::qWait(100);
    QCOMPARE(rig.previews, 0);
}

void TestCaptureThread::unplugWhileStreaming()
{
    const std::wstring device = kvcap::attachDevice(smallScanner());
    Rig rig;
    rig.cam->init(QString::fromStdWString(device), true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QTRY_VERIFY(rig.previews >= 2);

    QVERIFY(kvcap::detachDevice(device));
    // The frames delivered before the device went are still worked off;
    // after them nothing comes.
    QVERIFY(rig.settle(device));
    const int seen = rig.previews;
    QTest::qWait(200);
    QCOMPARE(rig.previews, seen);
    // The gone device refuses everything; the camera still closes cleanly.
    QVERIFY(!rig.cam->setBrightness(5));
    rig.cam->triggerStillCapture();
    rig.cam->stop();
    QVERIFY(rig.threadEnded());
    QVERIFY(logHas(QStringLiteral("exit direct show thread.")));
    // Unplugging as such is not reported as a result. Compare resolutionChangeAfterUnplug(), where
    // the attempt to reopen sends the 1.
    QCOMPARE(rig.results, QList<int>{0});
}

void TestCaptureThread::orientation_data()
{
    QTest::addColumn<int>("flipMode");
    QTest::addColumn<double>("rotation");
    // cv::flip uses 0 for upside down, 1 for mirrored and -1 for both at once, so "none" needs a
    // value outside these.
    QTest::addColumn<int>("flipCode");   // applied to the upright picture; 2 = none
    QTest::addColumn<int>("rotateCode"); // cv::RotateFlags; -1 = none

    QTest::newRow("1 upright") << 1 << 0.0 << 2 << -1;
    QTest::newRow("2 upside down") << 2 << 0.0 << 0 << -1;
    QTest::newRow("3 mirrored") << 3 << 0.0 << 1 << -1;
    QTest::newRow("4 turned") << 4 << 0.0 << -1 << -1;
    QTest::newRow("upright, rotated 90") << 1 << 90.0 << 2 << int(cv::ROTATE_90_CLOCKWISE);
    // The flip comes first and the rotation second; the other way round the picture would come out
    // turned by 180 degrees. Rotating by 270 clockwise is the same as 90 counterclockwise.
    QTest::newRow("mirrored, rotated 270") << 3 << 270.0 << 1 << int(cv::ROTATE_90_COUNTERCLOCKWISE);
}

void TestCaptureThread::orientation()
{
    QFETCH(int, flipMode);
    QFETCH(double, rotation);
    QFETCH(int, flipCode);
    QFETCH(int, rotateCode);

    kvcap::VirtualDeviceConfig c = smallScanner(false);
    // With a single size on offer the previews have to come at 320x240, the size the expected
    // picture is rendered at.
    c.mjpgSizes = {{320, 240}};
    c.yuy2Sizes.clear();
    const QString path = QString::fromStdWString(kvcap::attachDevice(c));
    Rig rig;
    rig.cam->setFlipMode(flipMode);
    rig.cam->rotate(rotation);
    rig.cam->init(path, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QTRY_VERIFY(rig.previews >= 2);

    const cv::Mat upright = rendered(path, 320, 240);
    // Copies only the Mat header, so both share their pixels and the flip below writes into
    // upright as well. Don't read upright after that.
    cv::Mat expected = upright;
    if (flipCode != 2)
        cv::flip(upright, expected, flipCode);
    if (rotateCode >= 0)
        cv::rotate(expected, expected, rotateCode);
    const cv::Mat seen = toBgr(rig.lastPreview);
    // Sizes first: a 320x240 picture rotated by 90 degrees has to be 240 wide and 320 high.
    QCOMPARE(seen.cols, expected.cols);
    QCOMPARE(seen.rows, expected.rows);

    // The picture must match its own orientation far better than the others.
    const double own = difference(seen, expected);
    QVERIFY2(own < 12.0, qPrintable(QString::number(own)));
    // The counterexample is the expected picture turned by 180 degrees, which keeps its size and
    // can be compared directly. If the match differs by 5, the turned one must differ by more than
    // 10.
    cv::Mat other;
    cv::flip(expected, other, -1);
    QVERIFY2(difference(seen, other) > own * 2, qPrintable(QString::number(difference(seen, other))));
}

void TestCaptureThread::stillTrigger()
{
    const std::wstring device = kvcap::attachDevice(smallScanner());
    Rig rig;
    rig.cam->init(QString::fromStdWString(device), true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    // Stills are neither flipped nor rotated.
    rig.cam->setFlipMode(3);
    rig.cam->rotate(90);
    rig.cam->triggerStillCapture();
    QTRY_COMPARE_WITH_TIMEOUT(rig.stills.size(), 1, kvtest::kConditionWaitMs);
    // Time for a surplus still; one trigger must give exactly one, both at the device and at the
    // listener.
    QTest::qWait(300);
    QCOMPARE(rig.stills.size(), 1);
    QCOMPARE(kvcap::stillsDelivered(device), 1);
    // Had the rotation by 90 degrees been applied, this would be 480x640.
    QCOMPARE(rig.stills.at(0).size(), QSize(640, 480));
}

void TestCaptureThread::propertyRanges()
{
    const QString path = QString::fromStdWString(kvcap::attachDevice(smallScanner(false)));
    Rig rig;
    rig.cam->init(path, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);

    const ICameraProperties p = rig.cam->cameraProperties();
    for (const ICameraProperty *block : {&p.brightness, &p.contrast, &p.saturation, &p.exposure, &p.focus}) {
        // The type is checked because toInt() turns an empty QVariant into 0 without complaint.
        QCOMPARE(block->minimum.type(), QVariant::Int);
        QCOMPARE(block->current.type(), QVariant::Int);
        // Strictly greater, so a range of 0 to 0 from a control that was never read fails.
        QVERIFY(block->maximum.toInt() > block->minimum.toInt());
    }
    QVERIFY(logHas(QStringLiteral("Focus--->Min:")));
    QVERIFY(logHas(QStringLiteral("Saturation--->Min:")));
}

// Each row names a setter, the property it must reach and the flags of each set it sends. A
// refused value still reaches the device, so those rows list a flag too.
void TestCaptureThread::propertySetters_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("iface");
    QTest::addColumn<int>("property");
    QTest::addColumn<QList<int>>("flags"); // flags of each set, in order

    const int cc = int(kvcap::ControlInterface::CameraControl);
    const int amp = int(kvcap::ControlInterface::VideoProcAmp);
    QTest::newRow("brightness") << "setBrightness" << 10 << true << amp << int(kvcap::VideoProcAmp_Brightness)
                                << QList<int>{kvcap::VideoProcAmp_Flags_Manual};
    QTest::newRow("brightness refused")
        << "setBrightness" << 100000 << false << amp << int(kvcap::VideoProcAmp_Brightness)
        << QList<int>{kvcap::VideoProcAmp_Flags_Manual};
    // The 0 is not passed to the setter; it is the value the refusal's log line must show.
    QTest::newRow("contrast has no auto")
        << "setContrastAuto" << 0 << false << amp << int(kvcap::VideoProcAmp_Contrast)
        << QList<int>{kvcap::VideoProcAmp_Flags_Auto};
    QTest::newRow("white balance auto")
        << "setWhiteBalanceAuto" << 0 << true << amp << int(kvcap::VideoProcAmp_WhiteBalance)
        << QList<int>{kvcap::VideoProcAmp_Flags_Auto};
    // Two sets in this order, manual and then automatic; the setter's single return value covers
    // both.
    QTest::newRow("exposure auto: manual first")
        << "setExposureAuto" << 0 << true << cc << int(kvcap::CameraControl_Exposure)
        << QList<int>{kvcap::CameraControl_Flags_Manual, kvcap::CameraControl_Flags_Auto};
    QTest::newRow("focus refused") << "setFocus" << 100000 << false << cc << int(kvcap::CameraControl_Focus)
                                   << QList<int>{kvcap::CameraControl_Flags_Manual};
}

void TestCaptureThread::propertySetters()
{
    QFETCH(QString, op);
    QFETCH(int, value);
    QFETCH(bool, ok);
    QFETCH(int, iface);
    QFETCH(int, property);
    QFETCH(QList<int>, flags);

    const std::wstring device = kvcap::attachDevice(smallScanner(false));
    Rig rig;
    rig.cam->init(QString::fromStdWString(device), false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    // Cleared once the camera is open, so that the history holds only what the setter below does.
    kvcap::clearHistory(device);

    bool result = false;
    IDShowThread *cam = rig.cam;
    // An op that matches no branch sends nothing, and the flags comparison below fails even in a
    // row that expects a refusal.
    if (op == "setBrightness")
        result = cam->setBrightness(value);
    else if (op == "setContrastAuto")
        result = cam->setContrastAuto();
    else if (op == "setWhiteBalanceAuto")
        result = cam->setWhiteBalanceAuto();
    else if (op == "setExposureAuto")
        result = cam->setExposureAuto();
    else if (op == "setFocus")
        result = cam->setFocus(value);
    QCOMPARE(result, ok);

    QList<int> seenFlags;
    for (const kvcap::ControlAccess &a : kvcap::controlHistory(device)) {
        // Reads are skipped, so a setter may query the control first without upsetting the
        // comparison.
        if (a.op != kvcap::ControlOp::Set)
            continue;
        QCOMPARE(int(a.iface), iface);
        QCOMPARE(a.property, property);
        seenFlags << a.flags;
    }
    QCOMPARE(seenFlags, flags);
    // An accepted setting leaves no refusal behind, also on its way there
    // (automatic exposure first sets a manual value the camera takes).
    if (ok) {
        QVERIFY(!logHas(QStringLiteral("set CameraControlProperty error")));
        QVERIFY(!logHas(QStringLiteral("set VideoProcAmpProperty error")));
    }
    if (!ok) {
        const QString name = iface == int(kvcap::ControlInterface::CameraControl)
                                 ? QStringLiteral("set CameraControlProperty error, property: ")
                                 : QStringLiteral("set VideoProcAmpProperty error, property: ");
        // For the refused focus this looks for "set CameraControlProperty error, property: 6
        // value: 100000".
        QVERIFY(
            logHas(name + QString::number(property) + QStringLiteral(" value: ") + QString::number(value)));
    }
}

// A camera that was never given to init() must refuse each call instead of crashing. The setters
// return false, and the lower-level SetCameraControlProperty() returns 1.
void TestCaptureThread::settersWithoutDevice()
{
    IDShowThread cam;
    QVERIFY(!cam.setBrightness(10));
    QVERIFY(!cam.setFocusAuto());
    QVERIFY(!cam.setExposureAuto());
    QVERIFY(!cam.videoCaptureFilter(nullptr));
    QCOMPARE(cam.SetCameraControlProperty(kvcap::CameraControl_Focus, 1, kvcap::CameraControl_Flags_Manual),
             1L);
    cam.triggerStillCapture();
    // Stopping a camera that never started returns at once.
    cam.stop();
}

void TestCaptureThread::logRecordsNameTheirCaller()
{
    const std::wstring device = kvcap::attachDevice(smallScanner(false));
    // The first format asked for is refused and so is a control value: the
    // start, the graph and the controls all have something to say.
    kvcap::injectFailure(kvcap::FailPoint::SetFormat, kvcap::E_FAIL, 1);
    Rig rig;
    rig.cam->init(QString::fromStdWString(device), false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QVERIFY(!rig.cam->setFocus(100000));

    // Each record names the code that wrote it: its file, its line and a
    // function of the camera, never a helper they all go through.
    QSet<QString> files;
    QSet<int> lines;
    for (const kvtest::LogRecord &r : logRecords()) {
        // Only the name is compared, so it does not matter which folder the path in the record
        // starts from.
        const QString file = QFileInfo(r.file).fileName();
        if (!file.startsWith(QLatin1String("idshowthread")))
            continue;
        files << file;
        lines << r.line;
        // Looked for inside the text, so a record that holds the whole signature passes as well.
        QVERIFY2(r.function.contains(QLatin1String("IDShowThread::")) && r.line > 0,
                 qPrintable(QStringLiteral("%1:%2 %3: %4").arg(file).arg(r.line).arg(r.function, r.text)));
    }
    // The set must match exactly. A further idshowthread file that logs during this run has to be
    // added here.
    QCOMPARE(files,
             (QSet<QString>{"idshowthread.cpp", "idshowthread_graph.cpp", "idshowthread_controls.cpp"}));
    // Were the records written by a shared helper, they would carry the few line numbers of that
    // helper instead of many different ones.
    QVERIFY(lines.size() >= 5);

    // One known message for each function under test, given by how its text begins, with the file
    // and function its record must name.
    const struct
    {
        const char *text;
        const char *file;
        const char *function;
    } expected[] = {
        {"dshow open camera: ", "idshowthread.cpp", "IDShowThread::startCapture"},
        {"resolution: 640 480", "idshowthread_graph.cpp", "IDShowThread::InitResolutions"},
        {"set format failed not support resolution:", "idshowthread_graph.cpp",
         "IDShowThread::BuildPreviewGraph"},
        {"Focus--->Min:", "idshowthread_graph.cpp", "IDShowThread::InitData"},
        {"set CameraControlProperty error, property: 6 value: 100000", "idshowthread_controls.cpp",
         "IDShowThread::SetCameraControlProperty"},
    };
    // Kept in a variable so that both iterators of each search belong to the same list and `found`
    // stays valid.
    const QList<kvtest::LogRecord> records = logRecords();
    for (const auto &e : expected) {
        const auto found = std::find_if(records.cbegin(), records.cend(), [&](const kvtest::LogRecord &r) {
            return r.text.startsWith(QLatin1String(e.text));
        });
        // Ends the test if nothing was found, so the lines below never dereference the end
        // iterator.
        QVERIFY2(found != records.cend(), e.text);
        QCOMPARE(QFileInfo(found->file).fileName(), QString::fromLatin1(e.file));
        QVERIFY2(found->function.contains(QLatin1String(e.function)), qPrintable(found->function));
    }
}

// Provides main() with the application object that the waits and askAtPreviewFormat() rely on. The
// moc file is included after it because a Q_OBJECT class defined in a source file needs its
// generated code in that same file.
QTEST_MAIN(TestCaptureThread)
#include "tst_capturethread.moc"
