// The screen recorder's encoder fed directly with made-up pictures and
// sound: time stamps, interleaving, the frame cache and failures, checked
// on the files it writes.

#include <QtTest>

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <thread>

#include "ffmpeg/avhelpers.h"
#include "ffmpeg/icavoutputstream.h"
#include "logcollector.h"
#include "mediaprobe.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

using namespace kvtest;

namespace {

// Each test opens an ICAVOutputStream through the Encoder helper, hands it frames from picture()
// and sound(), and runs its encode loop on a second thread. Control goes open, write, start,
// finish; some tests write or stop before the loop starts, to show what it does with frames
// already cached. Where a finished file is probed, finish() has joined the loop first. Expected
// log lines are counted in the collector that init() empties, so a count covers one data row. The
// files share one temporary folder.
constexpr int kRate = 16000;

using Frame = kvav::FramePtr;

// A BGRA picture: one colour, or noise that does not compress.
Frame picture(int width, int height, quint8 shade, bool noise = false)
{
    Frame f(av_frame_alloc());
    f->format = AV_PIX_FMT_BGRA;
    f->width = width;
    f->height = height;
    // Format, width and height must be set before this call, which sizes the buffer from them.
    // Alignment 0 lets FFmpeg choose, so a line may be longer than width * 4 bytes.
    av_frame_get_buffer(f.get(), 0);
    for (int y = 0; y < height; ++y) {
        // Lines are found by linesize, not by width * 4, because of that possible padding.
        quint8 *line = f->data[0] + y * f->linesize[0];
        for (int x = 0; x < width * 4; ++x)
            line[x] = noise ? quint8(QRandomGenerator::global()->generate()) : shade;
    }
    return f;
}

// 1024 samples of a 1000 Hz tone, 16-bit stereo, as a microphone gives them.
Frame sound(int64_t *phase)
{
    Frame f(av_frame_alloc());
    f->format = AV_SAMPLE_FMT_S16;
    f->sample_rate = kRate;
    av_channel_layout_default(&f->ch_layout, 2);
    f->nb_samples = 1024;
    av_frame_get_buffer(f.get(), 0);
    auto *samples = reinterpret_cast<int16_t *>(f->data[0]);
    // The phase lives with the caller, so the next block goes on where this one ended. At 16000 Hz
    // a 1000 Hz period is 16 samples, so a block holds exactly 64 periods.
    for (int i = 0; i < f->nb_samples; ++i, ++*phase) {
        const auto v = int16_t(8000 * std::sin(2 * M_PI * 1000 * double(*phase) / kRate));
        // S16 is an interleaved format: both channels lie in data[0], sample i at 2 * i and 2 * i
        // + 1.
        samples[2 * i] = v;
        samples[2 * i + 1] = v;
    }
    return f;
}

// An encoder set up as the facade sets it up, its encode loop on a thread.
struct Encoder
{
    ICAVOutputStream out;
    std::thread loop;
    // Set on the loop's thread and read after the join, which is why it needs no lock. It stays 0
    // if start() was never called.
    int result = 0;

    bool open(const QString &path, int frameRate, int width, int height, bool audio, int bitRate = 0)
    {
        // A bitRate of 0 selects one bit per pixel each second: 64 x 48 gives 3072.
        out.setVideoParameter(AV_CODEC_ID_H264, frameRate, bitRate ? bitRate : width * height, 100, width,
                              height, AV_PIX_FMT_YUV420P);
        if (audio)
            out.setAudioParameter(AV_CODEC_ID_AAC, kRate, 2, 64000);
        return out.openOutputStream(path);
    }
    void start()
    {
        // Must not be called again before finish(): assigning to a std::thread that is still
        // joinable ends the program.
        loop = std::thread([this] { result = out.startEncode(); });
    }
    int finish()
    {
        // The stop request has to come before the join, or the join would wait for a loop nobody
        // told to end. A second call finds nothing to join and returns the same result.
        out.stopEncode();
        if (loop.joinable())
            loop.join();
        return result;
    }
    // A failing QVERIFY returns from the test early. Without this the running thread would be
    // destroyed while joinable, which terminates the program, and the loop would outlive the
    // stream it uses.
    ~Encoder() { finish(); }
};

} // namespace

class TestOutputStream : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void videoTimes_data();
    void videoTimes();
    void soundFollowsPictures_data();
    void soundFollowsPictures();
    void drainOnStop_data();
    void drainOnStop();
    void cacheIsBounded();
    void openingFailures_data();
    void openingFailures();
    void fileLimit();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestOutputStream::initTestCase()
{
    qInstallMessageHandler(collectLog);
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(m_dir.isValid());
}

void TestOutputStream::init()
{
    clearLog();
}

void TestOutputStream::cleanup()
{
    // Runs before the next row's init() empties the log, so the dump belongs to the row that
    // failed.
    if (QTest::currentTestFailed())
        dumpLog();
}

void TestOutputStream::videoTimes_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVector<qint64>>("stamps");  // microseconds
    // Shorter than stamps where pictures share a tick. At 30 per second, 30000 us is tick 0.9 and
    // 40000 us is 1.2; both round to 1, so the second is dropped.
    QTest::addColumn<QVector<double>>("seconds"); // of the packets written
    const QVector<qint64> ticks = {0, 33333, 66666, 99999, 133332, 166665};
    const QVector<double> sixFrames = {0, 1 / 30.0, 2 / 30.0, 3 / 30.0, 4 / 30.0, 5 / 30.0};
    // 33333 us is a whole frame at 30 per second, not the tick before.
    QTest::newRow("avi, frame ticks") << "avi" << ticks << sixFrames;
    QTest::newRow("mp4, frame ticks") << "mp4" << ticks << sixFrames;
    // A grabber's jitter stays within half a frame.
    QTest::newRow("avi, two pictures in one tick")
        << "avi" << QVector<qint64>{0, 30000, 40000, 100000, 110000, 170000}
        << QVector<double>{0, 1 / 30.0, 3 / 30.0, 5 / 30.0};
    // The first picture starts the video, whenever it came.
    QTest::newRow("avi, late first picture")
        << "avi" << QVector<qint64>{900000, 933333, 966667} << QVector<double>{0, 1 / 30.0, 2 / 30.0};
}

void TestOutputStream::videoTimes()
{
    QFETCH(QString, format);
    QFETCH(QVector<qint64>, stamps);
    QFETCH(QVector<double>, seconds);
    const QString path = file(QString("times.%1").arg(format));
    {
        // A return of 1 below means only that the picture was accepted: the row with shared ticks
        // expects it for the dropped pictures too.
        Encoder e;
        QVERIFY(e.open(path, 30, 64, 48, false));
        for (int i = 0; i < stamps.size(); ++i)
            QCOMPARE(e.out.write_video_frame(picture(64, 48, quint8(20 * i)).get(), stamps[i]), 1);
        // The loop starts with all pictures cached and is told to stop at once, so the comparison
        // below relies on it draining the cache first.
        e.start();
        QCOMPARE(e.finish(), 1);
    }
    const ProbedFile f = probeMedia(path);
    QVERIFY(f.ok);
    QVector<double> written;
    for (const ProbedPacket &p : f.packets)
        written << p.seconds;
    // Also keeps the index into seconds within range in the loop below.
    QCOMPARE(written.size(), seconds.size());
    for (int i = 0; i < written.size(); ++i)
        QVERIFY2(qAbs(written[i] - seconds[i]) < 0.002, qPrintable(QString("%1: %2").arg(i).arg(written[i])));
    // With two pictures in one tick, six stamps and four packets make two log lines.
    QCOMPARE(logCount("video frame dropped, its time does not advance"), stamps.size() - seconds.size());
}

void TestOutputStream::soundFollowsPictures_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("mp4") << "mp4";
    QTest::newRow("avi") << "avi";
}

void TestOutputStream::soundFollowsPictures()
{
    QFETCH(QString, format);
    const QString path = file("sound." + format);
    int64_t phase = 0;
    {
        Encoder e;
        QVERIFY(e.open(path, 20, 64, 48, true));
        // Sound before the first picture is dropped.
        QCOMPARE(e.out.write_audio_frame(sound(&phase).get(), 0), 0);
        // The dropped block had moved the phase on to 1024; the recorded tone starts afresh.
        phase = 0;
        e.start();
        // Two seconds: 40 pictures, 32 blocks of 1024 samples (and a bit).
        for (int i = 0; i < 40; ++i) {
            e.out.write_video_frame(picture(64, 48, 100).get(), i * 50000);
            // Every fifth picture goes without sound: 32 blocks are 32768 samples or 2.048 s,
            // against 2 s of pictures.
            if (i % 5 != 4)
                e.out.write_audio_frame(sound(&phase).get(), i * 50000);
        }
        QCOMPARE(e.finish(), 1);
    }
    const ProbedFile f = probeMedia(path);
    QVERIFY(f.ok);
    QCOMPARE(f.packets.first().stream, f.indexOf(AVMEDIA_TYPE_VIDEO));
    QVERIFY(f.dtsRises(f.indexOf(AVMEDIA_TYPE_AUDIO)));
    // Blocks of 1024 samples at 16000 Hz: 0, 64, 128 ... ms.
    QVector<double> audio;
    for (const ProbedPacket &p : f.packets) {
        if (p.stream == f.indexOf(AVMEDIA_TYPE_AUDIO))
            audio << p.seconds;
    }
    QVERIFY(audio.size() >= 28);
    // Sound times come from the samples counted, not from the stamps passed in: the second block
    // was stamped 50 ms but is expected at 64 ms.
    for (int i = 0; i < 5; ++i)
        QVERIFY2(qAbs(audio[i] - 0.064 * i) < 0.001, qPrintable(QString::number(audio[i])));
    // Neither stream runs ahead of the other in the file.
    double video = 0;
    // The 0.07 s allowed is just over one block of 64 ms.
    for (const ProbedPacket &p : f.packets) {
        if (p.stream == f.indexOf(AVMEDIA_TYPE_VIDEO))
            video = p.seconds;
        else
            QVERIFY2(p.seconds <= video + 0.07, qPrintable(QString("%1 after %2").arg(p.seconds).arg(video)));
    }
    QVERIFY2(qAbs(f.audio()->toneHz - 1000) < 30, qPrintable(QString::number(f.audio()->toneHz)));
    if (format == "avi")
        QVERIFY2(qAbs(f.audio()->duration - f.video()->duration) < 0.15,
                 qPrintable(QString("%1 / %2").arg(f.audio()->duration).arg(f.video()->duration)));
}

void TestOutputStream::drainOnStop_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("written");
    QTest::newRow("enough sound: pictures written") << 3 << 4 << 3;
    QTest::newRow("no pictures: closes at once") << 0 << 4 << 0;
}

void TestOutputStream::drainOnStop()
{
    QFETCH(int, pictures);
    QFETCH(int, blocks);
    QFETCH(int, written);
    // Both rows use this name; each probes its file before the next row opens it.
    const QString path = file("drain.mp4");
    int64_t phase = 0;
    {
        Encoder e;
        QVERIFY(e.open(path, 20, 64, 48, true));
        for (int i = 0; i < pictures; ++i)
            e.out.write_video_frame(picture(64, 48, 50).get(), i * 50000);
        // Four blocks last 256 ms, longer than the 150 ms of three pictures. In the row without
        // pictures there is no first picture for the sound to follow.
        for (int i = 0; i < blocks; ++i)
            e.out.write_audio_frame(sound(&phase).get(), 0);
        // Stopped before the loop ever ran: it drains and finishes.
        e.out.stopEncode();
        e.start();
        QCOMPARE(e.finish(), 1);
    }
    const ProbedFile f = probeMedia(path);
    QVERIFY(f.ok);
    const int video = f.indexOf(AVMEDIA_TYPE_VIDEO);
    // A file without a video stream counts as zero pictures, which also avoids indexing with -1.
    QCOMPARE(video < 0 ? 0 : f.streams[video].packets, written);
}

void TestOutputStream::cacheIsBounded()
{
    // Nobody encodes: the cache holds about two seconds, then drops.
    Encoder e;
    QVERIFY(e.open(file("cache.mp4"), 20, 64, 48, false));
    for (int i = 0; i < 100; ++i)
        e.out.write_video_frame(picture(64, 48, 10).get(), i * 50000);
    // Two seconds at 20 per second are 40 pictures; the other 60 are refused, yet the log gets a
    // single line for them.
    QCOMPARE(e.out.cachedFrameCount(), 40);
    QCOMPARE(e.out.largestCacheLength(), 40);
    QCOMPARE(logCount("video frame cache full"), 1);
    e.start();
    QCOMPARE(e.finish(), 1);
    // The Encoder still exists here, so the file has to be complete once the loop has returned.
    QCOMPARE(probeMedia(file("cache.mp4")).video()->packets, 40);
}

void TestOutputStream::openingFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("logged");
    QTest::newRow("unknown extension") << "out.xyz" << 64 << "Could not deduce output format";
    QTest::newRow("unwritable folder")
        << "/proc/no-such-folder/out.mp4" << 64 << "Failed to open output file!";
    QTest::newRow("no encoder opens") << "zero.mp4" << 0 << "Failed to open output video encoder!";
}

void TestOutputStream::openingFailures()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(QString, logged);
    if (!path.startsWith('/'))
        path = file(path);
    Encoder e;
    // The rows fail at different stages: finding the format, creating the file, opening the
    // encoder. None may leave a file behind.
    QVERIFY(!e.open(path, 20, width, 48, true));
    QVERIFY(logHas(logged));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!e.out.isOpen());
    QCOMPARE(e.out.write_video_frame(picture(64, 48, 0).get(), 0), 0);
    // Called on this thread, without start(): with no open output it has to return at once instead
    // of waiting for frames.
    QCOMPARE(e.out.startEncode(), 0);
    // Zero width defeats both encoders, so the log must show the hardware attempt before the final
    // failure.
    if (width == 0) {
        const int hardware = logIndexOf("hw_h264_encode failed to open output video encoder:  h264_nvenc");
        QVERIFY(hardware >= 0);
        QVERIFY(logIndexOf("Failed to open output video encoder!") > hardware);
    }
    // The same object opens the next file.
    QVERIFY(e.open(file("after-failure.avi"), 20, 64, 48, true));
    e.start();
    QCOMPARE(e.finish(), 1);
}

void TestOutputStream::fileLimit()
{
    // Writing fails half-way (a full disk, played by the file size limit):
    // the loop ends with the error, the partial file stays.
    const QString path = file("limited.mp4");
    rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    // By default SIGXFSZ kills the process; when it is ignored, the write fails with an error the
    // encoder can report.
    std::signal(SIGXFSZ, SIG_IGN);
    int result = 0;
    {
        Encoder e;
        // At 20 Mbit/s and 20 pictures a second, one picture's share is 125000 bytes, already
        // above the limit of 102400.
        QVERIFY(e.open(path, 20, 320, 240, false, 20000000));
        rlimit limited = previous;
        // Only the soft limit is lowered, so it can be raised again without privileges.
        limited.rlim_cur = 100 * 1024;
        // Set after open(), so that opening succeeds. The limit holds for the whole process, and
        // no check that could return early stands between here and its restoring.
        setrlimit(RLIMIT_FSIZE, &limited);
        e.start();
        for (int i = 0; i < 40; ++i) {
            e.out.write_video_frame(picture(320, 240, 0, true).get(), i * 50000);
            QTest::qWait(5);
        }
        result = e.finish();
        setrlimit(RLIMIT_FSIZE, &previous);
    }
    QVERIFY2(result < 0, qPrintable(QString::number(result)));
    QVERIFY(QFile::exists(path));
    // Which message appears depends on the write that first meets the limit.
    QVERIFY(logHas("write packet failed") || logHas("write trailer failed") ||
            logHas("output file write failed"));
}

QTEST_MAIN(TestOutputStream)
#include "tst_outputstream.moc"
