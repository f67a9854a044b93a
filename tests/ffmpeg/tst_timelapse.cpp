// Time-lapse videos: pictures handed to the recording facade become one
// frame each of an H.264 video at 30 frames per second, read back with the
// FFmpeg libraries.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <cerrno>
#include <cstring>
#include <memory>

#include "camera/icamera.h"
#include "capture/kvcapturehooks.h"
#include "ffmpeg/iffmpegapi.h"
#include "ffmpeg/ipicturevynthesisvideo.h"
#include "filesizelimit.h"
#include "iglobals.h"
#include "ireplacingfile.h"
#include "logcollector.h"
#include "mediaprobe.h"
#include "threadrefusal.h"

using namespace kvtest;

namespace {

// A facade of its own per test, so no test sees another's encoder.
class Recorder : public IFFmpegApi
{
public:
    using IFFmpegApi::IFFmpegApi;
};

// Picture i of a series: a colour of its own, far from its neighbours'.
QColor colourOf(int i)
{
    return QColor::fromHsv((i * 47) % 360, 220, 60 + (i * 29) % 180);
}

QImage picture(int i, const QSize &size, QImage::Format format)
{
    QImage image(size, format);
    image.fill(colourOf(i));
    return image;
}

// Pictures no encoder makes small: a few of them fill any small limit.
QImage noise(quint32 seed, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

// Our temporary files left in folder.
QStringList temporariesIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (IReplacingFile::isTemporaryName(name))
            found << name;
    return found;
}

} // namespace

class TestTimelapse : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void numberedPictures_data();
    void numberedPictures();
    void pictureFormats_data();
    void pictureFormats();
    void unwritableFolder();
    void videoThatCannotBeWritten_data();
    void videoThatCannotBeWritten();
    void secondVideoInTheSameSecond();
    void cameraFrames();

private:
    QString folder() const { return m_dir.path() + "/"; }
    QTemporaryDir m_dir;
};

void TestTimelapse::initTestCase()
{
    qInstallMessageHandler(collectLog);
    QVERIFY(m_dir.isValid());
}

void TestTimelapse::init()
{
    clearLog();
    g_videoFormat = "mp4";
}

void TestTimelapse::numberedPictures_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("seconds");
    QTest::newRow("mp4 90") << "mp4" << 90 << 3;
    QTest::newRow("avi 90") << "avi" << 90 << 3;
    QTest::newRow("mp4 89") << "mp4" << 89 << 2;
    QTest::newRow("avi 45") << "avi" << 45 << 1;
    QTest::newRow("mp4 none") << "mp4" << 0 << 0;
}

void TestTimelapse::numberedPictures()
{
    QFETCH(QString, format);
    QFETCH(int, count);
    QFETCH(int, seconds);
    g_videoFormat = format;
    const QSize size(320, 240);

    Recorder recorder;
    QVERIFY(recorder.startCameraVideo(folder(), size, 30));
    const QString expected = recorder.cameraVideoPath();
    QVERIFY(expected.startsWith(folder()));
    QVERIFY(expected.endsWith("." + format));
    for (int i = 0; i < count; ++i)
        recorder.addFrame(picture(i, size, QImage::Format_RGB32));
    int reported = -1;
    const QString path = recorder.stopCameraVideo(&reported);
    QCOMPARE(path, expected);
    QCOMPARE(reported, seconds);

    QVector<QColor> colours;
    const ProbedFile file = probeMedia(path, [&](int, const QImage &image) {
        colours << meanColour(image, image.width() / 2, image.height() / 2);
    });
    QVERIFY2(file.ok, qPrintable(file.error));
    QVERIFY(file.format.contains(format));
    if (count == 0) {
        // Header and trailer, no frames.
        QCOMPARE(file.packets.size(), 0);
        return;
    }
    QVERIFY(file.video());
    QCOMPARE(file.video()->codec, QString("h264"));
    QCOMPARE(file.video()->width, 320);
    QCOMPARE(file.video()->height, 240);
    QCOMPARE(file.video()->packets, count);
    QCOMPARE(colours.size(), count);
    QVERIFY(file.dtsRises(file.indexOf(AVMEDIA_TYPE_VIDEO)));
    QVERIFY2(qAbs(file.duration - count / 30.0) < 0.05, qPrintable(QString::number(file.duration)));
    for (int i = 0; i < colours.size(); ++i)
        QVERIFY2(
            closeColour(colours[i], colourOf(i), 14),
            qPrintable(
                QString("frame %1: %2 instead of %3").arg(i).arg(colours[i].name(), colourOf(i).name())));
}

void TestTimelapse::pictureFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("videoSize");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("fileSize");
    QTest::addColumn<int>("count");
    QTest::newRow("RGB888, odd sizes")
        << int(QImage::Format_RGB888) << QSize(321, 241) << QSize(321, 241) << QSize(322, 242) << 6;
    QTest::newRow("ARGB32 premultiplied, scaled up")
        << int(QImage::Format_ARGB32_Premultiplied) << QSize(320, 240) << QSize(160, 120) << QSize(320, 240)
        << 6;
    QTest::newRow("grey, scaled down")
        << int(QImage::Format_Grayscale8) << QSize(160, 120) << QSize(333, 250) << QSize(160, 120) << 6;
    // A time-lapse stopped after its first picture still plays that picture.
    QTest::newRow("one picture") << int(QImage::Format_RGB32) << QSize(320, 240) << QSize(320, 240)
                                 << QSize(320, 240) << 1;
}

void TestTimelapse::pictureFormats()
{
    QFETCH(int, format);
    QFETCH(QSize, videoSize);
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, fileSize);
    QFETCH(int, count);

    Recorder recorder;
    QVERIFY(recorder.startCameraVideo(folder(), videoSize, 30));
    QVector<QColor> sent;
    for (int i = 0; i < count; ++i) {
        const QImage image = picture(i, pictureSize, QImage::Format(format));
        sent << image.pixelColor(0, 0);
        recorder.addFrame(image);
    }
    int seconds = -1;
    const QString path = recorder.stopCameraVideo(&seconds);
    QVERIFY(!path.isEmpty());

    QVector<QColor> colours;
    const ProbedFile file = probeMedia(path, [&](int, const QImage &image) {
        colours << meanColour(image, image.width() / 2, image.height() / 2);
    });
    QVERIFY(file.ok);
    QCOMPARE(QSize(file.video()->width, file.video()->height), fileSize);
    QCOMPARE(colours.size(), sent.size());
    for (int i = 0; i < colours.size(); ++i)
        QVERIFY2(closeColour(colours[i], sent[i], 14),
                 qPrintable(colours[i].name() + " / " + sent[i].name()));
}

void TestTimelapse::unwritableFolder()
{
    Recorder recorder;
    QVERIFY(recorder.startCameraVideo("/proc/no-such-folder/", QSize(320, 240), 30));
    for (int i = 0; i < 45; ++i)
        recorder.addFrame(picture(i, QSize(320, 240), QImage::Format_RGB32));
    int seconds = -1;
    QCOMPARE(recorder.stopCameraVideo(&seconds), QString());
    QCOMPARE(seconds, 1);
    QVERIFY(logHas("init ffmpeg error."));
    QVERIFY(logHas("Failed to open output file!"));

    // Without any time-lapse started: nothing runs, the seconds stay.
    Recorder idle;
    idle.addFrame(picture(0, QSize(8, 8), QImage::Format_RGB32));
    seconds = 7;
    QCOMPARE(idle.stopCameraVideo(&seconds), QString());
    QCOMPARE(seconds, 7);
    QCOMPARE(idle.cameraVideoPath(), QString());
}

void TestTimelapse::videoThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("limit"); // bytes a file may take; 0: no limit
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("noThread"); // the system gives the encoder no thread
    // The video folder's parent became a plain file: not even opened.
    QTest::newRow("folder gone") << "gone/video/" << 0 << ENOTDIR << false;
    // A full disk part-way through the pictures.
    QTest::newRow("disk full while writing") << "full/" << 64 * 1024 << EFBIG << false;
    QTest::newRow("no thread for the encoder") << "video/" << 0 << EAGAIN << true;
}

// A video that cannot be opened or written, or whose encoder the system
// gives no thread, ends its encoder at once: the failure is reported with
// the system's reason, the thread ends without a stop, the pictures queued
// and handed over later are dropped, and no video is claimed; no temporary
// file stays. Refused a thread, the next time-lapse works once one is given.
void TestTimelapse::videoThatCannotBeWritten()
{
    QFETCH(QString, where);
    QFETCH(int, limit);
    QFETCH(int, error);
    QFETCH(bool, noThread);
    const QString root = folder() + QTest::currentDataTag() + "/";
    const QString videoFolder = root + where;
    QVERIFY(QDir().mkpath(videoFolder));
    if (where.startsWith("gone/")) {
        QVERIFY(QDir(root + "gone").removeRecursively());
        QFile plain(root + "gone");
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    const QSize size(320, 240);
    constexpr int kPictures = 60;

    // The encoder on its own: what happens to its queue and its thread.
    {
        IPictureVynthesisVideo video;
        const QString path = videoFolder + "alone.mp4";
        video.init(path, size.width(), size.height(), 30);
        QSignalSpy failed(&video, &IPictureVynthesisVideo::sgFailed);
        for (int i = 0; i < kPictures; ++i)
            video.addFrame(noise(quint32(i), size));
        QCOMPARE(video.pending(), kPictures);
        {
            std::unique_ptr<kvtest::FileSizeLimit> full;
            if (limit > 0)
                full = std::make_unique<kvtest::FileSizeLimit>(rlim_t(limit));
            std::unique_ptr<kvtest::ThreadRefusal> refusal;
            if (noThread)
                refusal = std::make_unique<kvtest::ThreadRefusal>(0, kvtest::Refused::QtThreads);
            video.startEncoding();
            QVERIFY(video.wait(60000));
        }
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toString(), reason);
        QVERIFY(!video.succeeded());
        QCOMPARE(video.pending(), 0);
        video.addFrame(noise(99, size));
        QCOMPARE(video.pending(), 0);
        QCOMPARE(temporariesIn(videoFolder), QStringList());
        if (limit > 0)
            QVERIFY(QFileInfo(path).size() <= limit);
        else
            QVERIFY(!QFileInfo::exists(path));
    }

    // Through the facade, as the time-lapse panel uses it.
    Recorder recorder;
    QSignalSpy failures(&recorder, &IFFmpegApi::sgCameraVideoFailed);
    int seconds = -1;
    QString stopped = "not stopped";
    {
        std::unique_ptr<kvtest::FileSizeLimit> full;
        if (limit > 0)
            full = std::make_unique<kvtest::FileSizeLimit>(rlim_t(limit));
        std::unique_ptr<kvtest::ThreadRefusal> refusal;
        if (noThread)
            refusal = std::make_unique<kvtest::ThreadRefusal>(0, kvtest::Refused::QtThreads);
        QVERIFY(recorder.startCameraVideo(videoFolder, size, 30));
        for (int i = 0; i < kPictures; ++i)
            recorder.addFrame(noise(quint32(100 + i), size));
        if (failures.isEmpty())
            failures.wait(60000);
        stopped = recorder.stopCameraVideo(&seconds);
    }
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().at(0).toString(), recorder.cameraVideoPath());
    QVERIFY(recorder.cameraVideoPath().startsWith(videoFolder));
    QCOMPARE(failures.first().at(1).toString(), reason);
    QCOMPARE(stopped, QString());
    QCOMPARE(temporariesIn(videoFolder), QStringList());
    if (!noThread)
        return;
    // With threads again, the same facade writes the next time-lapse.
    QVERIFY(recorder.startCameraVideo(videoFolder, size, 30));
    for (int i = 0; i < 3; ++i)
        recorder.addFrame(picture(i, size, QImage::Format_RGB32));
    const QString written = recorder.stopCameraVideo(&seconds);
    QVERIFY(!written.isEmpty());
    const ProbedFile file = probeMedia(written);
    QVERIFY2(file.ok, qPrintable(file.error));
    QCOMPARE(file.video()->packets, 3);
    QCOMPARE(failures.size(), 1);
}

void TestTimelapse::secondVideoInTheSameSecond()
{
    // Two short time-lapses started back to back (the same second, most
    // times): both files are kept, under different names.
    Recorder recorder;
    QStringList paths;
    for (int run = 0; run < 2; ++run) {
        QVERIFY(recorder.startCameraVideo(folder(), QSize(64, 48), 30));
        for (int i = 0; i < 3; ++i)
            recorder.addFrame(picture(run * 10 + i, QSize(64, 48), QImage::Format_RGB32));
        int seconds = 0;
        paths << recorder.stopCameraVideo(&seconds);
    }
    QVERIFY(paths[0] != paths[1]);
    for (const QString &path : paths) {
        const ProbedFile file = probeMedia(path);
        QVERIFY(file.ok);
        QCOMPARE(file.video()->packets, 3);
    }
}

void TestTimelapse::cameraFrames()
{
    // The visualizer's road: preview pictures of the virtual camera, taken
    // through the camera facade, become the video's frames.
    kvcap::VirtualDeviceConfig camera = kvcap::plainWebcam(0x1a2b, 0x0042, L"Timelapse");
    camera.mjpgSizes = {{320, 240}};
    camera.yuy2Sizes.clear();
    kvcap::detachAllDevices();
    kvcap::attachDevice(camera);
    g_currentMode = PageVisualizer;
    qRegisterMetaType<IResult>("IResult");

    Recorder recorder;
    QVERIFY(recorder.startCameraVideo(folder(), QSize(320, 240), 30));
    QList<QImage> taken;
    QMetaObject::Connection feed =
        connect(ICamera::instance(), &ICamera::sgPreviewImage, this, [&](QImage image) {
            if (taken.size() < 12) {
                taken << image;
                recorder.addFrame(image);
            }
        });
    QVERIFY(ICamera::instance()->openVisualizerCamera(QSize(320, 240)));
    QTRY_COMPARE_WITH_TIMEOUT(taken.size(), 12, 15000);
    disconnect(feed);
    ICamera::instance()->closeCamera();
    int seconds = -1;
    const QString path = recorder.stopCameraVideo(&seconds);
    QCOMPARE(seconds, 0);

    QList<QImage> decoded;
    const ProbedFile file = probeMedia(path, [&](int, const QImage &image) { decoded << image; });
    QVERIFY(file.ok);
    QCOMPARE(decoded.size(), 12);
    // The last frame shows the last preview picture.
    const QImage last = taken.last().convertToFormat(QImage::Format_RGB888).scaled(320, 240);
    double difference = 0;
    for (int y = 0; y < 240; y += 8) {
        for (int x = 0; x < 320; x += 8) {
            const QColor a = last.pixelColor(x, y);
            const QColor b = decoded.last().pixelColor(x, y);
            difference += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
        }
    }
    difference /= 3.0 * (240 / 8) * (320 / 8);
    QVERIFY2(difference < 10, qPrintable(QString::number(difference)));
    kvcap::detachAllDevices();
}

QTEST_MAIN(TestTimelapse)
#include "tst_timelapse.moc"
