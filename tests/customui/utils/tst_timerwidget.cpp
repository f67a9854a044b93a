/*
 * Runs the timer panel through continuous shooting, time-lapse, screen recording and auto scan,
 * and checks its two labels, its requests for pictures and its sgResultInfo reports. CountingPanel
 * stands between panel and screen: a request only leaves a time stamp, and the test answers it by
 * calling countPicture() with success or failure. That answer drives the panel on, either to the
 * next interval or to an armed trigger. Settings live in globals shared by the tests, so a test
 * sets what its mode reads before it starts the panel.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "camera/icamera.h"
#include "camerarig.h"
#include "customui/utils/itimerwidget.h"
#include "ffmpeg/iffmpegapi.h"
#include "iglobals.h"
#include "kvscene.h"
#include "mediainput/mediainputhooks.h"
#include "msgboxanswer.h"
#include "screenshots.h"

// The timer panel of the capture strip: the intervals of continuous shooting
// and time-lapse, the reports of every mode, screen recording on the real
// display and auto scan on the virtual camera.
namespace {

// Notes when the panel asks the current screen for a picture.
class CountingPanel : public ITimerWidget
{
public:
    // The clock starts with the panel, before any run can start, so an entry in captures is the
    // number of milliseconds since construction and not since the start of the run.
    explicit CountingPanel(QWidget *parent = nullptr) : ITimerWidget(nullptr, parent) { clock.start(); }
    QList<qint64> captures;
    QElapsedTimer clock;

protected:
    // Records the time and nothing else. The panel hears of no picture until the test calls
    // countPicture(), which lets a test delay, fail or withhold the answer.
    void captureOnCurrentScreen() override { captures << clock.elapsed(); }
};

// Finds the label by its place among the panel's children: the first QLabel is the large count or
// clock, the second the status line read by statusText(). Adding a label ahead of them or changing
// their order in the panel breaks both helpers.
QString bigText(ITimerWidget *panel)
{
    return panel->findChildren<QLabel *>().at(0)->text();
}

QString statusText(ITimerWidget *panel)
{
    return panel->findChildren<QLabel *>().at(1)->text();
}

// Copies the spy into a plain list in the order of emission, because QCOMPARE wants the same type
// on both sides.
QList<QList<QVariant>> reports(const QSignalSpy &spy)
{
    QList<QList<QVariant>> all;
    for (const QList<QVariant> &report : spy)
        all << report;
    return all;
}

// A sheet on the desk turned by angle degrees.
void writeDocument(const QString &file, double angle)
{
    kvscene::DocumentScene scene;
    scene.size = cv::Size(640, 480);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.7, angle);
    QVERIFY(cv::imwrite(file.toStdString(), kvscene::renderDocument(scene, nullptr)));
}

} // namespace

class TestTimerWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void elapsedText_data();
    void elapsedText();
    void continuousShooting_data();
    void continuousShooting();
    void failedPictureStartsNextInterval();
    void stopWhenIdleDoesNothing();
    void resultAfterStopIsIgnored();
    void timelapse();
    void recordingEndReachesOnlyItsPanel();
    void recordingFailureIsShown();
    void autoScanArmsPerPicture();

private:
    // Lives as long as the test object, so the videos and the scene pictures of all tests share it
    // and are removed with it at the end.
    QTemporaryDir m_dir;
    QWidget *m_host = nullptr;
};

void TestTimerWidget::initTestCase()
{
    // Runs once, before the first test. The language is fixed because the tests compare label and
    // message texts word for word, and the video path keeps its trailing slash because it is used
    // as a plain prefix.
    camerarig::prepareCameraTests();
    QVERIFY(m_dir.isValid());
    g_scale = 1.0;
    g_langId = "1033";
    g_videoPath = m_dir.path() + "/video/";
    g_videoFormat = "mp4";
    QVERIFY(QDir().mkpath(g_videoPath));
}

void TestTimerWidget::init()
{
    camerarig::startFresh();
    m_host = new QWidget;
    m_host->setGeometry(100, 100, 400, 300);
    m_host->setStyleSheet("background:#445566;");
}

// Runs after each test and each data row, also after a failed one. The panels built on m_host are
// its children, so deleting it deletes them; the camera is closed first, while they still exist.
void TestTimerWidget::cleanup()
{
    ICamera::instance()->closeCamera();
    camerarig::tidyUp();
    delete m_host;
    m_host = nullptr;
}

void TestTimerWidget::elapsedText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0 << "00:00";
    QTest::newRow("minute") << 61 << "01:01";
    QTest::newRow("last before an hour") << 3599 << "59:59";
    QTest::newRow("an hour") << 3600 << "01:00:00";
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds. The hours field appears from
    // 3600 on, and below that the text has two fields.
    QTest::newRow("an hour and more") << 3725 << "01:02:05";
}

void TestTimerWidget::elapsedText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(ITimerWidget::elapsedText(seconds), text);
}

// Each expected report is a pair of a number and a text. With a count of 3, the third picture
// gives {3, ""} at once and the later stop gives {2, "3"}. Stopping after two gives only {2, "2"},
// and a run without a counted picture reports nothing.
void TestTimerWidget::continuousShooting_data()
{
    QTest::addColumn<int>("counted");
    QTest::addColumn<QList<QList<QVariant>>>("expected");
    QTest::newRow("none taken") << 0 << QList<QList<QVariant>>{};
    QTest::newRow("stopped after two") << 2 << QList<QList<QVariant>>{{2, QString("2")}};
    QTest::newRow("count reached") << 3 << QList<QList<QVariant>>{{3, QString()}, {2, QString("3")}};
}

void TestTimerWidget::continuousShooting()
{
    QFETCH(int, counted);
    QFETCH(QList<QList<QVariant>>, expected);
    auto *panel = new CountingPanel(m_host);
    QSignalSpy results(panel, &ITimerWidget::sgResultInfo);
    QVERIFY(panel->startContinuous(3, 1));
    // A child of a window that is not shown is never visible, even after show(), so a hidden host
    // is accepted here as well.
    QVERIFY(panel->isVisible() || !m_host->isVisible());
    QCOMPARE(bigText(panel), QString("Thumbnail(0)"));
    QCOMPARE(statusText(panel), QString("Continuous..."));

    // Zero stands for the construction of the panel. The run starts slightly later, so the first
    // distance measured from here can only be longer than the interval, never shorter.
    qint64 counted_at = 0;
    for (int picture = 1; picture <= counted; ++picture) {
        // One interval after the start or after the last counted picture (a
        // coarse timer may fire up to 5 % early, and the clocks round to ms).
        QTRY_COMPARE_WITH_TIMEOUT(panel->captures.size(), picture, kvtest::kConditionWaitMs);
        QVERIFY2(panel->captures.last() - counted_at >= 900,
                 qPrintable(QString::number(panel->captures.last())));
        panel->countPicture(true);
        // The next interval is measured from the answer and not from the request, since the panel
        // waits for the picture before it starts timing again.
        counted_at = panel->clock.elapsed();
        QCOMPARE(bigText(panel), QString("Thumbnail(%1)").arg(picture));
    }
    // At its count the run reports and keeps running, asking for nothing more.
    QTest::qWait(1300);
    // The wait of 1300 ms covers one more interval of a second. With 0 or 2 pictures counted, one
    // further request has come in and stays unanswered, giving 1 or 3; with all 3 counted it stays
    // at 3.
    QCOMPARE(panel->captures.size(), counted == 3 ? 3 : counted + 1);
    QVERIFY(panel->isActive());
    panel->stop();
    QVERIFY(!panel->isActive());
    QVERIFY(panel->isHidden());
    QCOMPARE(reports(results), expected);
}

void TestTimerWidget::failedPictureStartsNextInterval()
{
    auto *panel = new CountingPanel(m_host);
    QVERIFY(panel->startContinuous(2, 1));
    QTRY_COMPARE_WITH_TIMEOUT(panel->captures.size(), 1, kvtest::kConditionWaitMs);
    // A failed picture leaves the count at 0 but still has to start the next interval, or one
    // failure would stall the run.
    panel->countPicture(false);
    QCOMPARE(bigText(panel), QString("Thumbnail(0)"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->captures.size(), 2, kvtest::kConditionWaitMs);
    QVERIFY(panel->captures.at(1) - panel->captures.at(0) >= 900);
}

void TestTimerWidget::stopWhenIdleDoesNothing()
{
    auto *panel = new CountingPanel(m_host);
    QSignalSpy results(panel, &ITimerWidget::sgResultInfo);
    panel->stop();
    QVERIFY(results.isEmpty());
    QVERIFY(panel->isHidden());
    // A stopped run stops once.
    QVERIFY(panel->startContinuous(3, 1));
    // No picture was counted, so neither the first stop nor the second may produce a report.
    panel->stop();
    panel->stop();
    QVERIFY(results.isEmpty());
}

void TestTimerWidget::resultAfterStopIsIgnored()
{
    auto *panel = new CountingPanel(m_host);
    QSignalSpy results(panel, &ITimerWidget::sgResultInfo);
    QVERIFY(panel->startContinuous(3, 1));
    QTRY_COMPARE_WITH_TIMEOUT(panel->captures.size(), 1, kvtest::kConditionWaitMs);
    panel->stop();
    // The picture asked for before the stop comes back afterwards.
    panel->countPicture(true);
    // Longer than the interval of one second: if the late answer had started the timer again, a
    // second request would arrive within this wait.
    QTest::qWait(1300);
    QCOMPARE(panel->captures.size(), 1);
    QVERIFY(results.isEmpty());
}

void TestTimerWidget::timelapse()
{
    {
        // The block releases the lock before the panel starts, so that it is held only for the
        // assignment. The size matches the frame added below.
        QMutexLocker lock(&g_currentResolutionLock);
        g_currentResolution = CameraResolution(320, 240);
    }
    auto *panel = new CountingPanel(m_host);
    QSignalSpy results(panel, &ITimerWidget::sgResultInfo);
    QVERIFY(panel->startTimelapse(1));
    QCOMPARE(bigText(panel), QString("Frame(0)"));
    QCOMPARE(statusText(panel), QString("Timelapse..."));
    const QString video = IFFmpegApi::instance()->cameraVideoPath();
    QVERIFY2(video.startsWith(g_videoPath), qPrintable(video));
    QTRY_COMPARE_WITH_TIMEOUT(panel->captures.size(), 1, kvtest::kConditionWaitMs);
    QImage frame(320, 240, QImage::Format_RGB32);
    frame.fill(Qt::darkYellow);
    // CountingPanel delivers no image, so the test hands the frame to the video itself before it
    // reports the picture as counted.
    IFFmpegApi::instance()->addFrame(frame);
    panel->countPicture(true);
    QCOMPARE(bigText(panel), QString("Frame(1)"));
    panel->stop();
    // One frame was counted, and the time text is still 00:00 although an interval of a second has
    // passed before the capture.
    QCOMPARE(reports(results), (QList<QList<QVariant>>{{1, QString("00:00")}}));
}

void TestTimerWidget::recordingEndReachesOnlyItsPanel()
{
    kvmedia::clearRoutes();
    kvmedia::routeMicrophone(kvmedia::testTone());
    g_screenRecordingFrameRate = 20;
    g_recordAudioDevice.clear();
    auto *recording = new CountingPanel(m_host);
    QWidget otherHost;
    auto *other = new CountingPanel(&otherHost);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    QSignalSpy results(recording, &ITimerWidget::sgResultInfo);
    QSignalSpy otherResults(other, &ITimerWidget::sgResultInfo);
    // Created before the recording starts, so its first entry belongs to the panel's own
    // recording. The file path is the first argument of the signal.
    QSignalSpy written(IFFmpegApi::instance(), &IFFmpegApi::sgRecordVideo);

    QVERIFY(recording->startRecording());
    QCOMPARE(recording->mode(), int(ITimerWidget::Recording));
    QCOMPARE(bigText(recording), QString("00:00"));
    QCOMPARE(statusText(recording), QString("Recording..."));
    // The report below must say 00:01 as well, so the steps from here to stop() have to finish
    // before the clock moves on to 00:02. Slow additions in between would upset that.
    QTRY_COMPARE_WITH_TIMEOUT(bigText(recording), QString("00:01"), kvtest::kConditionWaitMs);
    kvtest::screenshot(m_host, "timerwidget-recording");
    // A paused recording says so, and says it records again once resumed.
    recording->pause();
    QCOMPARE(statusText(recording), QString("Paused"));
    kvtest::screenshot(m_host, "timerwidget-recording-paused");
    recording->resume();
    QCOMPARE(statusText(recording), QString("Recording..."));
    recording->stop();
    // wait() returns true only for a signal that arrives after it is called, so this counts on the
    // recording being finished through the event loop and not inside stop().
    QVERIFY(written.wait(15000));
    QTRY_COMPARE(results.size(), 1);
    QCOMPARE(results.at(0), (QList<QVariant>{0, QString("00:01")}));
    QVERIFY(otherResults.isEmpty());
    QVERIFY(QFileInfo(written.at(0).at(0).toString()).size() > 0);

    // A recording started elsewhere is no panel's business.
    QVERIFY(IFFmpegApi::instance()->startScreenRecord(g_videoPath, QRect(0, 0, 320, 240)));
    QTest::qWait(300);
    IFFmpegApi::instance()->stopScreenRecord();
    QVERIFY(written.wait(15000));
    // Gives a report that is still queued the chance to arrive; without the wait the unchanged
    // count would prove little.
    QTest::qWait(100);
    QCOMPARE(results.size(), 1);
    QVERIFY(otherResults.isEmpty());
    kvmedia::clearRoutes();
}

void TestTimerWidget::recordingFailureIsShown()
{
    // A screen the recorder cannot open: the panel shows the recorder's reason
    // in a message box and stays idle.
    kvmedia::clearRoutes();
    kvmedia::routeScreen({"x11grab", ":987", {}, true});
    auto *panel = new CountingPanel(m_host);
    QString shown;
    // Has to be set up before startRecording(), because the message box opens inside that call and
    // must be answered before it returns.
    kvtest::answerNextMessageBox("Ok", &shown);
    QVERIFY(!panel->startRecording());
    QCOMPARE(shown, QString("Failed to open input stream device"));
    QVERIFY(!panel->isActive());
    kvmedia::clearRoutes();
}

void TestTimerWidget::autoScanArmsPerPicture()
{
    const QString folder = m_dir.filePath("turn");
    QVERIFY(QDir().mkpath(folder));
    // Neighbouring pictures differ by 5 degrees, so moving from one to the next changes what the
    // camera sees.
    const double angles[] = {0, 5, 10, 15};
    for (int i = 0; i < 4; ++i)
        writeDocument(folder + QString("/%1.png").arg(i), angles[i]);
    kvcap::VirtualDeviceConfig config = camerarig::smallScanner();
    config.scene = kvcap::SceneKind::Folder;
    config.sceneFolder = folder.toStdString();
    const QString device = QString::fromStdWString(kvcap::attachDevice(config));
    g_currentMode = 1;
    g_scannerMode = 4;
    g_scannerSensitivity = 40;
    ICamera *camera = ICamera::instance();
    QSignalSpy opened(camera, &ICamera::sgResult);
    QCOMPARE(camera->openScannerCamera(QSize(640, 480)), 0);
    // The result may already have come during the open call, and wait() would then miss it, so the
    // spy is looked at first.
    QVERIFY(!opened.isEmpty() || opened.wait(camerarig::kOpenTimeout));

    int frames = 0;
    connect(camera, &ICamera::sgPreviewImage, this, [&frames](QImage) { ++frames; });
    // Three quick turns, then rest: the armed trigger fires once.
    const auto turnPage = [&] {
        for (int i = 0; i < 3; ++i) {
            kvcap::startPageTurn(device.toStdWString(), 60);
            QTest::qWait(70);
            // Counts from here and asks for two new frames, as the first may have been under way
            // before the page changed. If none arrive in 10 seconds the helper gives up, and the
            // wait for the trigger in the test fails instead.
            const int before = frames;
            if (!QTest::qWaitFor([&] { return frames >= before + 2; }, 10000))
                return;
        }
    };
    // The trigger calls of the panel, in order.
    const auto triggerCalls = [] {
        QStringList calls;
        for (const QString &line : kvtest::logLines()) {
            if (line.startsWith("setAutoScannerFlag"))
                calls << line;
        }
        return calls;
    };

    auto *panel = new CountingPanel(m_host);
    QSignalSpy fired(camera, &ICamera::sgAutoScanner);
    kvtest::clearLog();
    QVERIFY(panel->startAutoScan());
    QCOMPARE(statusText(panel), QString("Auto Scan..."));
    panel->pause();
    QCOMPARE(statusText(panel), QString("Paused"));
    panel->resume();
    QCOMPARE(statusText(panel), QString("Auto Scan..."));
    QCOMPARE(triggerCalls(),
             (QStringList{"setAutoScannerFlag 1 1", "setAutoScannerFlag 0 0", "setAutoScannerFlag 1 1"}));

    // A turned page fires and disarms the trigger; the counted picture arms
    // it again for the next page.
    turnPage();
    QTRY_COMPARE_WITH_TIMEOUT(fired.size(), 1, 30000);
    panel->countPicture(true);
    QCOMPARE(bigText(panel), QString("Thumbnail(1)"));
    turnPage();
    // The second firing depends on the countPicture() call above: firing disarmed the trigger, and
    // only the counted picture arms it again.
    QTRY_COMPARE_WITH_TIMEOUT(fired.size(), 2, 30000);

    // A picture counted while paused leaves the trigger alone.
    kvtest::clearLog();
    panel->pause();
    panel->countPicture(true);
    panel->stop();
    // One line comes from pause() and one from stop(). A count that armed the trigger during the
    // pause would put a "1 1" line between them.
    QCOMPARE(triggerCalls(), (QStringList{"setAutoScannerFlag 0 0", "setAutoScannerFlag 0 0"}));
}

QTEST_MAIN(TestTimerWidget)
#include "tst_timerwidget.moc"
