// Screen recordings on a real X display: a window of a known colour is
// recorded through the facade with a test tone as the microphone, and the
// files are read back with the FFmpeg libraries.

#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QWidget>

#include "dailylog.h"
#include "ffmpeg/iaudioinputfromqt.h"
#include "ffmpeg/icavinputstream.h"
#include "ffmpeg/iffmpegapi.h"
#include "iglobals.h"
#include "logcollector.h"
#include "mediainput/mediainputhooks.h"
#include "mediaprobe.h"
#include "threadrefusal.h"

extern "C" {
#include <libavutil/log.h>
}

using namespace kvtest;

namespace {

const QColor kWindowColour(40, 170, 90);
// The rectangle the recording status panel might ask for, partly outside
// the 1920 x 1080 desktop, and what is grabbed of it.
const QRect kAsked(1000, 500, 1001, 601);
const QRect kGrabbed(918, 478, 1002, 602);

// The whole desktop in one colour; optionally a patch of noise that changes
// all the time, so the video is heavy.
class ColourWindow : public QWidget
{
public:
    bool noisy = false;

    ColourWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (noisy)
                update(kGrabbed.x() + 100, kGrabbed.y() + 100, 400, 300);
        });
        m_timer.start(30);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), kWindowColour);
        if (!noisy)
            return;
        QImage noise(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = QRandomGenerator::global()->generate();
        }
        painter.drawImage(kGrabbed.x() + 100, kGrabbed.y() + 100, noise);
    }

private:
    QTimer m_timer;
};

// The facade with the microphones a test wants, and its toolkit-independent
// modes reachable.
class Recorder : public IFFmpegApi
{
public:
    QStringList microphones;

protected:
    QStringList audioInputNames() override { return microphones; }
};

// The input with the modes this system does not select switched on.
class ModeInput : public ICAVInputStream
{
public:
    void setCropMode(bool on) { m_cropMode = on; }
    void setToolkitMicrophone(bool on) { m_qtMicrophone = on; }
};

// How long a recording ran, as seen from outside the recorder, pauses left
// out: at least from the start call's return to the stop call, at most from
// the start call to the stop call's return. Opening the devices and encoders
// and closing them lie in between and take long on a busy machine; the file
// must not count them.
class RecordingClock
{
public:
    RecordingClock() { m_clock.start(); }
    // Around each call that starts or resumes the recording ...
    void beforeRun() { m_outerFrom = m_clock.elapsed(); }
    void afterRun() { m_innerFrom = m_clock.elapsed(); }
    // ... and each call that pauses or stops it.
    void beforeHalt() { m_inner += m_clock.elapsed() - m_innerFrom; }
    void afterHalt() { m_outer += m_clock.elapsed() - m_outerFrom; }
    double innerSeconds() const { return m_inner / 1000.0; }
    double outerSeconds() const { return m_outer / 1000.0; }

private:
    QElapsedTimer m_clock;
    qint64 m_outerFrom = 0, m_innerFrom = 0, m_inner = 0, m_outer = 0;
};

// Counts the pictures the recorder's input hands on, from whatever thread,
// that the file can keep: one a frame period of the recording's rate. A busy
// machine grabs in bursts, and pictures that fall into one period make one
// frame of the file.
class PictureCount
{
public:
    explicit PictureCount(IFFmpegApi &recorder)
    {
        if (ICAVInputStream *input = recorder.findChild<ICAVInputStream *>())
            m_connection = QObject::connect(
                input, &ICAVInputStream::sgWriteVideoFrame, input,
                [this](AVFrame *, qint64 micros) {
                    // A recording's time starts again at zero.
                    if (micros < m_lastMicros)
                        m_lastPeriod = -1;
                    m_lastMicros = micros;
                    const qint64 period = micros * g_screenRecordingFrameRate / 1000000;
                    if (period > m_lastPeriod) {
                        m_lastPeriod = period;
                        ++m_count;
                    }
                },
                Qt::DirectConnection);
    }
    ~PictureCount() { QObject::disconnect(m_connection); }
    int value() const { return m_count.load(); }
    // Waits (generously) until count pictures have been handed on in all.
    bool waitFor(int count)
    {
        return QTest::qWaitFor([&] { return m_count.load() >= count; }, 60000);
    }

private:
    std::atomic<int> m_count{0};
    qint64 m_lastMicros = 0;
    qint64 m_lastPeriod = -1;
    QMetaObject::Connection m_connection;
};

// Records for about the given time and waits for the announcement.
struct Result
{
    QString path;
    RecordingClock ran;
    ProbedFile file;
    QColor regionColour;

    // The file lasts as long as the recording ran, give or take the time
    // its first picture takes and a last picture or sound block.
    bool lastsAsLongAsRun(QString *why) const
    {
        const bool ok = file.duration > ran.innerSeconds() - 0.4 && file.duration < ran.outerSeconds() + 0.4;
        *why = QString("%1 s of file for %2 .. %3 s of recording")
                   .arg(file.duration)
                   .arg(ran.innerSeconds())
                   .arg(ran.outerSeconds());
        return ok;
    }
};

} // namespace

class TestScreenRecord : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void recordsRegionAndTone_data();
    void recordsRegionAndTone();
    void pauseLeavesNoGap();
    void withoutMicrophone_data();
    void withoutMicrophone();
    void stopAndRestart();
    void startWhileRecording();
    void openingFailures_data();
    void openingFailures();
    void fileLimitBreaksRecording();
    void toolkitGrabAfterReadError();
    void cropModeCutsRectangle();
    void toolkitMicrophoneWithoutThread();
    void toolkitMicrophoneFrames();

private:
    QString folder() const { return m_dir.path() + "/"; }
    // Records for about the given time, and on until the input has handed
    // on at least the given number of pictures (a slow machine grabs fewer
    // a second).
    Result record(Recorder &recorder, int milliseconds,
                  const std::function<void(RecordingClock &)> &during = {}, int pictures = 12);

    QTemporaryDir m_dir;
    ColourWindow *m_window = nullptr;
};

void TestScreenRecord::initTestCase()
{
    qInstallMessageHandler(collectLog);
    kvtest::alsoWriteDailyLog();
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(m_dir.isValid());
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080));
    m_window = new ColourWindow;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestScreenRecord::cleanupTestCase()
{
    delete m_window;
}

void TestScreenRecord::init()
{
    clearLog();
    g_videoFormat = "mp4";
    g_screenRecordingFrameRate = 20;
    g_recordAudioDevice.clear();
    kvmedia::clearRoutes();
    kvmedia::routeMicrophone(kvmedia::testTone());
    m_window->noisy = false;
}

void TestScreenRecord::cleanup()
{
    if (QTest::currentTestFailed() || qEnvironmentVariableIsSet("KV_TEST_DUMP_LOG"))
        dumpLog();
    kvmedia::clearRoutes();
}

Result TestScreenRecord::record(Recorder &recorder, int milliseconds,
                                const std::function<void(RecordingClock &)> &during, int pictures)
{
    Result result;
    QSignalSpy announced(&recorder, &IFFmpegApi::sgRecordVideo);
    PictureCount grabbed(recorder);
    result.ran.beforeRun();
    if (!recorder.startScreenRecord(folder(), kAsked))
        return result;
    result.ran.afterRun();
    if (during)
        during(result.ran);
    QTest::qWait(milliseconds);
    grabbed.waitFor(pictures);
    result.ran.beforeHalt();
    recorder.stopScreenRecord();
    result.ran.afterHalt();
    if (announced.isEmpty() && !announced.wait(60000))
        return result;
    if (announced.size() != 1)
        return result;
    result.path = announced.at(0).at(0).toString();
    const QPoint centre = kGrabbed.center() - kGrabbed.topLeft() + QPoint(100, 100);
    result.file = probeMedia(result.path, [&](int index, const QImage &picture) {
        if (index == 5)
            result.regionColour = meanColour(picture, centre.x(), centre.y());
    });
    return result;
}

void TestScreenRecord::recordsRegionAndTone_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("mp4") << "mp4";
    QTest::newRow("avi") << "avi";
}

void TestScreenRecord::recordsRegionAndTone()
{
    QFETCH(QString, format);
    g_videoFormat = format;
    Recorder recorder;
    recorder.microphones = QStringList{"Line in", "Test microphone"};
    const Result r = record(recorder, 1500);
    QVERIFY2(!r.path.isEmpty(), "no recording announced");
    QCOMPARE(r.path, recorder.screenVideoPath());
    QVERIFY(r.path.startsWith(folder()));
    QVERIFY(r.path.endsWith("." + format));
    QCOMPARE(g_recordAudioDevice, QString("Line in"));
    QCOMPARE(g_recordVideoDevice, QString("desktop"));

    const ProbedFile &f = r.file;
    QVERIFY2(f.ok, qPrintable(f.error));
    QVERIFY(f.video());
    QVERIFY(f.audio());
    QCOMPARE(f.video()->codec, QString("h264"));
    QCOMPARE(QSize(f.video()->width, f.video()->height), kGrabbed.size());
    QCOMPARE(f.audio()->codec, QString("aac"));
    QCOMPARE(f.audio()->sampleRate, 16000);
    QVERIFY(!f.packets.isEmpty());
    QCOMPARE(f.packets.first().stream, f.indexOf(AVMEDIA_TYPE_VIDEO));
    QVERIFY(f.dtsRises(f.indexOf(AVMEDIA_TYPE_VIDEO)));
    QVERIFY(f.dtsRises(f.indexOf(AVMEDIA_TYPE_AUDIO)));
    QString why;
    QVERIFY2(r.lastsAsLongAsRun(&why), qPrintable(why));
    QVERIFY2(closeColour(r.regionColour, kWindowColour), qPrintable(r.regionColour.name()));
    QVERIFY2(qAbs(f.audio()->toneHz - 1000) < 50, qPrintable(QString::number(f.audio()->toneHz)));
    if (format == "avi") {
        QVERIFY2(qAbs(f.audio()->duration - f.video()->duration) < 0.2 &&
                     qAbs(f.duration - f.video()->duration) < 0.2,
                 qPrintable(QString("audio %1 video %2 file %3")
                                .arg(f.audio()->duration)
                                .arg(f.video()->duration)
                                .arg(f.duration)));
    }
    // The hardware encoder is tried first and fails here; the software one
    // takes over.
    const int hardware = logIndexOf("hw_h264_encode failed to open output video encoder:");
    QVERIFY(hardware >= 0);
    QVERIFY(logIndexOf("used software encode:") > hardware);
}

void TestScreenRecord::pauseLeavesNoGap()
{
    const int kPauseMs = 4000;
    Recorder recorder;
    recorder.microphones = QStringList{"Test microphone"};
    const Result r = record(recorder, 1000, [&](RecordingClock &ran) {
        QTest::qWait(1000);
        ran.beforeHalt();
        recorder.pauseScreenRecord(true);
        ran.afterHalt();
        QTest::qWait(kPauseMs);
        ran.beforeRun();
        recorder.pauseScreenRecord(false);
        ran.afterRun();
    });
    QVERIFY(r.file.ok);
    QString why;
    QVERIFY2(r.lastsAsLongAsRun(&why), qPrintable(why));
    QVERIFY(r.file.dtsRises(r.file.indexOf(AVMEDIA_TYPE_VIDEO)));
    // No two neighbouring pictures lie the pause apart; a busy machine may
    // leave a shorter gap between two grabs.
    double last = -1;
    for (const ProbedPacket &p : r.file.packets) {
        if (p.stream != r.file.indexOf(AVMEDIA_TYPE_VIDEO))
            continue;
        if (last >= 0)
            QVERIFY2(p.seconds - last < kPauseMs / 2000.0, qPrintable(QString::number(p.seconds - last)));
        last = p.seconds;
    }
}

void TestScreenRecord::withoutMicrophone_data()
{
    QTest::addColumn<QStringList>("microphones");
    QTest::addColumn<bool>("failing");
    QTest::newRow("none listed") << QStringList() << false;
    QTest::newRow("fails to open") << QStringList{"Broken microphone"} << true;
}

void TestScreenRecord::withoutMicrophone()
{
    QFETCH(QStringList, microphones);
    QFETCH(bool, failing);
    kvmedia::clearRoutes();
    if (failing)
        kvmedia::routeMicrophone({"lavfi", "no_such_source", {}, false});
    Recorder recorder;
    recorder.microphones = microphones;
    const Result r = record(recorder, 1000);
    QVERIFY(r.file.ok);
    QVERIFY(r.file.video());
    QVERIFY(!r.file.audio());
    QVERIFY(r.file.video()->packets >= 10);
    QCOMPARE(logHas("Not recording audio"), failing);
}

void TestScreenRecord::stopAndRestart()
{
    // Stopped and started again at once: the second waits for the first's
    // file; both are complete, under different names.
    Recorder recorder;
    recorder.microphones = QStringList{"Test microphone"};
    QSignalSpy announced(&recorder, &IFFmpegApi::sgRecordVideo);
    PictureCount grabbed(recorder);
    QVERIFY(recorder.startScreenRecord(folder(), kAsked));
    QTest::qWait(600);
    QVERIFY(grabbed.waitFor(8));
    recorder.stopScreenRecord();
    const int firstPictures = grabbed.value();
    QVERIFY(recorder.startScreenRecord(folder(), kAsked));
    const QString second = recorder.screenVideoPath();
    QTest::qWait(600);
    QVERIFY(grabbed.waitFor(firstPictures + 8));
    recorder.stopScreenRecord();
    QTRY_COMPARE_WITH_TIMEOUT(announced.size(), 2, 60000);
    const QString first = announced.at(0).at(0).toString();
    QCOMPARE(announced.at(1).at(0).toString(), second);
    QVERIFY(first != second);
    for (const QString &path : {first, second}) {
        const ProbedFile f = probeMedia(path);
        QVERIFY2(f.ok, qPrintable(path));
        QVERIFY(f.video() && f.video()->packets >= 5);
        QVERIFY(f.audio() && f.audio()->packets >= 3);
    }
}

void TestScreenRecord::startWhileRecording()
{
    Recorder recorder;
    recorder.microphones = QStringList{"Test microphone"};
    QSignalSpy announced(&recorder, &IFFmpegApi::sgRecordVideo);
    QVERIFY(recorder.stopScreenRecord()); // nothing runs: true, nothing announced
    QVERIFY(!recorder.deviceDropped());
    QVERIFY(recorder.startScreenRecord(folder(), kAsked));
    const QString path = recorder.screenVideoPath();
    QVERIFY(!recorder.startScreenRecord(folder(), QRect(0, 0, 100, 100)));
    QCOMPARE(recorder.screenVideoPath(), path);
    QVERIFY(!recorder.deviceDropped());
    recorder.microphones = QStringList{"Another microphone"};
    QVERIFY(recorder.deviceDropped());
    recorder.closeRecord();
    // Closing waits for the file; its announcement follows on the event loop.
    QVERIFY(probeMedia(path).ok);
    QTRY_COMPARE(announced.size(), 1);
    QCOMPARE(announced.at(0).at(0).toString(), path);
}

// clang-format off
void TestScreenRecord::openingFailures_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("screen");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("threads"); // QThreads the system still gives; -1: any number
    // Told with the folder and the system's reason (sgScreenVideoFailed), no start error.
    QTest::newRow("unwritable folder") << "/proc/no-such-folder/" << "mp4" << true << "" << -1;
    QTest::newRow("unknown extension") << "" << "xyz" << true << "Initialization output failed" << -1;
    QTest::newRow("no screen") << "" << "mp4" << false << "Failed to open input stream device" << -1;
    // Started in turn: pictures, sound, encoder.
    const QString refused = QString::fromLocal8Bit(std::strerror(EAGAIN));
    QTest::newRow("no thread for the pictures") << "" << "mp4" << true << refused << 0;
    QTest::newRow("no thread for the sound") << "" << "mp4" << true << refused << 1;
    QTest::newRow("no thread for the encoder") << "" << "mp4" << true << refused << 2;
}
// clang-format on

void TestScreenRecord::openingFailures()
{
    QFETCH(QString, folder);
    QFETCH(QString, format);
    QFETCH(bool, screen);
    QFETCH(QString, message);
    QFETCH(int, threads);
    if (folder.isEmpty())
        folder = this->folder() + "failures/";
    QDir().mkpath(folder);
    g_videoFormat = format;
    if (!screen)
        kvmedia::routeScreen({"x11grab", ":987", {}, true});
    Recorder recorder;
    recorder.microphones = QStringList{"Test microphone"};
    QSignalSpy announced(&recorder, &IFFmpegApi::sgRecordVideo);
    QSignalSpy broken(&recorder, &IFFmpegApi::recordMessage);
    QSignalSpy told(&recorder, &IFFmpegApi::sgScreenVideoFailed);
    // The reason is the caller's to show: no dialog comes up here.
    kvtest::clearDailyLog();
    {
        std::unique_ptr<ThreadRefusal> refusal;
        if (threads >= 0)
            refusal = std::make_unique<ThreadRefusal>(threads, Refused::QtThreads);
        QVERIFY(!recorder.startScreenRecord(folder, kAsked));
        if (threads >= 0)
            QCOMPARE(g_threadsRefused.load(), 1);
    }
    // A pump refused its thread is in the day's log file.
    QCOMPARE(kvtest::dailyLogHasFailure("thread cannot start: " + message), threads >= 0);
    QCOMPARE(recorder.startError(), message);
    QCOMPARE(recorder.startFailureTold(), message.isEmpty());
    QCOMPARE(told.size(), message.isEmpty() ? 1 : 0);
    if (!told.isEmpty())
        QCOMPARE(told.at(0).at(1).toString(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY(!QApplication::activeModalWidget());
    QTest::qWait(200);
    QCOMPARE(announced.size(), 0);
    QCOMPARE(broken.size(), 0);
    if (QDir(folder).exists())
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    // Nothing was left running: the next recording starts.
    kvmedia::clearRoutes();
    g_videoFormat = "mp4";
    QVERIFY(recorder.startScreenRecord(this->folder(), kAsked));
    recorder.closeRecord();
}

void TestScreenRecord::fileLimitBreaksRecording()
{
    // A full disk, played by the file size limit: the recording breaks off
    // and is reported as such; the partial file stays, never announced.
    m_window->noisy = true;
    Recorder recorder;
    recorder.microphones = QStringList{"Test microphone"};
    QSignalSpy announced(&recorder, &IFFmpegApi::sgRecordVideo);
    QSignalSpy broken(&recorder, &IFFmpegApi::recordMessage);
    rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool started = recorder.startScreenRecord(folder(), kAsked);
    const bool brokeOff = started && broken.wait(20000);
    setrlimit(RLIMIT_FSIZE, &previous);
    QVERIFY(started);
    QVERIFY(brokeOff);
    QCOMPARE(broken.at(0).at(0).toInt(), 4);
    const QString partial = recorder.screenVideoPath();
    QVERIFY(QFile::exists(partial));
    QCOMPARE(announced.size(), 0);
    // The input was closed with it: a new recording can start.
    m_window->noisy = false;
    QVERIFY(recorder.startScreenRecord(folder(), kAsked));
    recorder.closeRecord();
    QTRY_COMPARE(announced.size(), 1);
    QVERIFY(announced.at(0).at(0).toString() != partial);
    QCOMPARE(broken.size(), 1);
}

void TestScreenRecord::toolkitGrabAfterReadError()
{
    // The grabber fails to read after opening (a folder read as raw video):
    // the screen is grabbed by the toolkit on the GUI thread instead.
    kvmedia::routeScreen({"rawvideo", m_dir.path().toStdString(), {{"pixel_format", "bgra"}}, true});
    Recorder recorder;
    const Result r = record(recorder, 1200);
    QVERIFY(logHas("Could not read video frame"));
    QVERIFY2(r.file.ok, "no recording announced");
    QCOMPARE(QSize(r.file.video()->width, r.file.video()->height), kGrabbed.size());
    QVERIFY(r.file.video()->packets >= 10);
    QVERIFY2(closeColour(r.regionColour, kWindowColour), qPrintable(r.regionColour.name()));
}

void TestScreenRecord::cropModeCutsRectangle()
{
    // The whole desktop is grabbed and a filter cuts the rectangle out.
    ModeInput input;
    input.setCropMode(true);
    input.SetVideoDevice("desktop");
    input.SetFrameRate(20);
    QVERIFY(input.OpenInputStream(kAsked));
    int width = 0, height = 0, rate = 0, format = -1;
    QVERIFY(input.GetVideoParameters(&width, &height, &rate, &format));
    QCOMPARE(QSize(width, height), kGrabbed.size());
    QCOMPARE(format, int(AV_PIX_FMT_YUV420P));

    QMutex lock;
    QList<QSize> sizes;
    QList<int> formats;
    QList<int> luma;
    const QPoint probe = kGrabbed.center() - kGrabbed.topLeft() + QPoint(100, 100);
    connect(
        &input, &ICAVInputStream::sgWriteVideoFrame, this,
        [&](AVFrame *frame, qint64) {
            QMutexLocker locker(&lock);
            sizes << QSize(frame->width, frame->height);
            formats << frame->format;
            luma << frame->data[0][probe.y() * frame->linesize[0] + probe.x()];
        },
        Qt::DirectConnection);
    QVERIFY(input.StartCapture());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QMutexLocker locker(&lock);
            return sizes.size() >= 5;
        }(),
        10000);
    input.CloseInputStream();
    QMutexLocker locker(&lock);
    // Studio-range luma of the window's colour.
    const int expected = qRound(16 + 0.257 * kWindowColour.red() + 0.504 * kWindowColour.green() +
                                0.098 * kWindowColour.blue());
    for (int i = 0; i < sizes.size(); ++i) {
        QCOMPARE(sizes[i], kGrabbed.size());
        QCOMPARE(formats[i], int(AV_PIX_FMT_YUV420P));
        QVERIFY2(qAbs(luma[i] - expected) <= 6, qPrintable(QString("%1 / %2").arg(luma[i]).arg(expected)));
    }
}

void TestScreenRecord::toolkitMicrophoneWithoutThread()
{
    // The toolkit's audio input gets no thread of its own: it stays where
    // its work (the sound's reads) is done, here; once a thread can be had,
    // it is read there.
    IAudioInputFromQt *microphone = IAudioInputFromQt::instance();
    for (const bool refused : {true, false}) {
        kvtest::clearDailyLog();
        {
            std::unique_ptr<ThreadRefusal> refusal;
            if (refused)
                refusal = std::make_unique<ThreadRefusal>(0, Refused::QtThreads);
            microphone->startCapture();
            if (refused)
                QCOMPARE(g_threadsRefused.load(), 1);
        }
        QCOMPARE(kvtest::dailyLogHasFailure("the microphone's thread cannot start"), refused);
        QThread *ranOn = nullptr;
        QMetaObject::invokeMethod(
            microphone, [&ranOn] { ranOn = QThread::currentThread(); }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(ranOn, 10000);
        QCOMPARE(ranOn == QThread::currentThread(), refused);
        microphone->stop();
    }
}

void TestScreenRecord::toolkitMicrophoneFrames()
{
    // Sound blocks of the toolkit's audio input become frames of their own
    // format while the input records, and nothing after it closed.
    ModeInput input;
    input.setToolkitMicrophone(true);
    input.SetAudioDevice("Toolkit microphone");
    QVERIFY(input.OpenInputStream(kAsked));
    int format = -1, rate = 0, channels = 0;
    QVERIFY(input.GetAudioParameters(&format, &rate, &channels));
    QCOMPARE(format, int(AV_SAMPLE_FMT_S16));
    QCOMPARE(rate, 8000);
    QCOMPARE(channels, 1);

    struct Seen
    {
        int samples, rate, channels, format;
        qint16 first, last;
    };
    QList<Seen> seen;
    connect(
        &input, &ICAVInputStream::sgWriteAudioFrame, this,
        [&](AVFrame *frame, qint64) {
            const auto *data = reinterpret_cast<const qint16 *>(frame->data[0]);
            seen << Seen{
                frame->nb_samples, frame->sample_rate,         frame->ch_layout.nb_channels, frame->format,
                data[0],           data[frame->nb_samples - 1]};
        },
        Qt::DirectConnection);
    QByteArray block(3200, 0);
    auto *samples = reinterpret_cast<qint16 *>(block.data());
    samples[0] = 1234;
    samples[1599] = -4321;
    input.slReadAudioData(block, block.size(), 1, AV_SAMPLE_FMT_S16, 8000);
    QCOMPARE(seen.size(), 0); // not recording yet
    QVERIFY(input.StartCapture());
    input.slReadAudioData(block, block.size(), 1, AV_SAMPLE_FMT_S16, 8000);
    input.CloseInputStream();
    input.slReadAudioData(block, block.size(), 1, AV_SAMPLE_FMT_S16, 8000);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].samples, 1600);
    QCOMPARE(seen[0].rate, 8000);
    QCOMPARE(seen[0].channels, 1);
    QCOMPARE(seen[0].format, int(AV_SAMPLE_FMT_S16));
    QCOMPARE(seen[0].first, qint16(1234));
    QCOMPARE(seen[0].last, qint16(-4321));
}

QTEST_MAIN(TestScreenRecord)
#include "tst_screenrecord.moc"
