// Threads the system will not start: the page checks of the exports and the
// listing's readers work with fewer threads, or on their caller's, and the
// export still completes; the processing thread's loop, its book task and
// the namer's counter store work on the thread at hand; pictures are scaled
// on the thread that asks, never waiting for Qt's thread pool. The test
// program's own pthread_create refuses them (tests/support/threadrefusal.h).
#include <QtTest>

#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QThreadPool>

#include <sched.h>
#include <tiffio.h>

#include "badpictures.h"
#include "dailylog.h"
#include "iimagetansformthread.h"
#include "picturefault.h"
#include "picturescale.h"
#include "pipelinerig.h"
#include "service/iconfigureservice.h"
#include "threadrefusal.h"
#include "workerthreads.h"

using kvtest::Refused;

namespace {

// Qt's thread pool without the threads it keeps idle for 30 s: what a new
// task needs is a new thread.
void emptyQtPool()
{
    QThreadPool::globalInstance()->waitForDone();
}

// The largest difference of a byte between two pictures of one format (of
// 8 bits a channel).
int largestDifference(const QImage &first, const QImage &second)
{
    const auto bytes = [](const QImage &picture) {
        return picture.depth() == 64 ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied) : picture;
    };
    const QImage a = bytes(first), b = bytes(second);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y), *q = b.constScanLine(y);
        for (int i = 0; i < a.width() * a.depth() / 8; ++i)
            largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}

int tiffDirectories(const QString &path)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return 0;
    const int pages = TIFFNumberOfDirectories(tiff);
    TIFFClose(tiff);
    return pages;
}

} // namespace

class TestWorkerThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void coresFromTheAffinity();
    void exportWithoutItsThreads_data();
    void exportWithoutItsThreads();
    void listingWithoutItsThreads_data();
    void listingWithoutItsThreads();
    void capturesWithoutThreads_data();
    void capturesWithoutThreads();
    void smoothScalingWithoutThreads_data();
    void smoothScalingWithoutThreads();

private:
    pipelinerig::PhotoFolders m_folders;
};

void TestWorkerThreads::initTestCase()
{
    QVERIFY(m_folders.isValid());
    kvtest::alsoWriteDailyLog();
}

void TestWorkerThreads::cleanup()
{
    kvtest::allowThreads();
}

// taskset and cgroup cpusets narrow the cores a process may use; as many
// workers as the machine has would crowd them.
void TestWorkerThreads::coresFromTheAffinity()
{
    cpu_set_t all;
    QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
    QCOMPARE(usableCores(), CPU_COUNT(&all));
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
    const int cores = usableCores();
    QCOMPARE(sched_setaffinity(0, sizeof all, &all), 0);
    QCOMPARE(cores, 1);
}

void TestWorkerThreads::exportWithoutItsThreads_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("none can start") << 0;
    QTest::newRow("only one can start") << 1;
}

// A TIF export of good pages and a damaged one: the pages are checked all
// the same, the damaged one named, the others written.
void TestWorkerThreads::exportWithoutItsThreads()
{
    QFETCH(int, threads);
    const QString folder = m_folders.next();
    QStringList pages;
    for (int i = 0; i < 6; ++i) {
        const QString path = folder + QString("p%1.jpg").arg(i);
        QVERIFY(kvtest::writeBytes(
            path, i == 3 ? kvtest::cutJpeg() : kvtest::jpegSheet(QSize(160, 120), QColor(20 * i, 90, 160))));
        pages << path;
    }
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    kvtest::refuseThreads(threads, Refused::OffMainThread);
    thread.setTifJob(folder + "out.tif", pages, 5);
    QVERIFY(pipelinerig::drain(thread));
    kvtest::allowThreads();
    // (With one core there is no second thread to refuse.)
    QVERIFY(kvtest::g_threadsRefused > 0 || usableCores() <= threads);
    QCOMPARE(reports.count(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QCOMPARE(report.problemsText(),
             QString("1 of 6 pages could not be processed:\np3.jpg - the picture is damaged or incomplete"));
    QCOMPARE(tiffDirectories(folder + "out.tif"), 5);
}

void TestWorkerThreads::listingWithoutItsThreads_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("count");
    const QByteArray photo = kvtest::jpegSheet(QSize(160, 120), Qt::darkCyan);
    QTest::newRow("no reader") << int(Refused::OffMainThread) << photo << "jpg" << 12;
    QTest::newRow("no processing thread either") << int(Refused::Everywhere) << photo << "jpg" << 12;
    // Decoded at an eighth, still large enough for Qt to hand its scaling to
    // its thread pool: the listing waited for ever.
    const QByteArray cameraPhoto = kvtest::jpegSheet(QSize(4000, 3000), Qt::darkCyan);
    QTest::newRow("camera photos, no reader") << int(Refused::OffMainThread) << cameraPhoto << "jpg" << 2;
    QTest::newRow("camera photos, no processing thread either")
        << int(Refused::Everywhere) << cameraPhoto << "jpg" << 2;
    // A small logo with alpha, whose conversion Qt hands to its pool; pictures
    // whose columns are too long for Qt to scale them on the caller's thread.
    QImage logo = kvtest::patternSheet(QSize(360, 360)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, (logo.pixel(x, y) & 0xFFFFFF) | uint(55 + (x + y) % 200) << 24);
    QTest::newRow("logo with alpha, no reader")
        << int(Refused::OffMainThread) << kvtest::encoded(logo, "png") << "png" << 2;
    QTest::newRow("1280 x 140000, no reader")
        << int(Refused::OffMainThread) << kvtest::pngBomb(1280, 140000) << "png" << 1;
    QTest::newRow("3 x 150000, no processing thread either")
        << int(Refused::Everywhere) << kvtest::pngBomb(3, 150000) << "png" << 1;
}

// The listing reads its thumbnails on the processing thread itself, or with
// no processing thread on the window's, between its events.
void TestWorkerThreads::listingWithoutItsThreads()
{
    QFETCH(int, where);
    QFETCH(QByteArray, file);
    QFETCH(QString, suffix);
    QFETCH(int, count);
    const QString folder = m_folders.next();
    for (int i = 0; i < count; ++i)
        QVERIFY(kvtest::writeBytes(folder + QString("p%1.%2").arg(i, 2, 10, QChar('0')).arg(suffix), file));
    IImageTansformThread thread(nullptr, nullptr);
    pipelinerig::Recorder recorder(&thread);
    emptyQtPool();
    kvtest::refuseThreads(0, Refused(where));
    thread.setDocumentFolder(folder);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.of("DocumentImage").size(), count, 300000);
    QVERIFY(pipelinerig::drain(thread));
    kvtest::allowThreads();
    QVERIFY(kvtest::g_threadsRefused > 0);
    for (const pipelinerig::Event &row : recorder.of("DocumentImage"))
        QVERIFY2(unreadableReason(row.image(0)).isEmpty(), qPrintable(row.path()));
}

void TestWorkerThreads::capturesWithoutThreads_data()
{
    QTest::addColumn<int>("where");
    QTest::newRow("no book task, no counter store") << int(Refused::OffMainThread);
    QTest::newRow("no processing thread either") << int(Refused::Everywhere);
}

// A page and a book job handed over when no thread can be had are done all
// the same: the page named, its counter stored and written, the book job
// answered; nothing ends the program. The day's log file holds the
// failure to start each thread.
void TestWorkerThreads::capturesWithoutThreads()
{
    QFETCH(int, where);
    kvtest::clearDailyLog();
    const QString folder = m_folders.next();
    ScannerData page;
    page.scanMode = ScannerModeOriginal;
    page.format = "png";
    QImage still(160, 120, QImage::Format_RGB888);
    still.fill(Qt::darkGreen);
    page.stillImage = still;
    ScannerData book; // no picture: answered with NoImage by the book task
    book.scanMode = ScannerModeBook;
    book.taskId = "book";

    IImageTansformThread thread(nullptr, nullptr);
    pipelinerig::Recorder recorder(&thread);
    kvtest::refuseThreads(0, Refused(where));
    thread.addScannerData(page);
    thread.addScannerData(book);
    QTRY_COMPARE(recorder.of("ScannerImage").size(), 1);
    QTRY_COMPARE(recorder.of("Error").size(), 1);
    QVERIFY(pipelinerig::drain(thread));
    kvtest::allowThreads();
    QVERIFY(kvtest::g_threadsRefused > 0);
    QCOMPARE(recorder.of("ScannerImage").first().path(), folder + "img0001.png");
    QCOMPARE(QImage(folder + "img0001.png").size(), QSize(160, 120));
    QCOMPARE(recorder.of("Error").first().code(), int(IImageTansformThread::NoImage));
    QCOMPARE(recorder.of("Error").first().args.value(1).toString(), QString("book"));
    QSettings stored(IConfigureService::configurePath(), QSettings::IniFormat);
    QCOMPARE(stored.value("file/current_num").toInt(), 2);
    QVERIFY(kvtest::dailyLogHasFailure("the counter's worker cannot start"));
    QCOMPARE(kvtest::dailyLogHasFailure("the processing thread cannot start"),
             where == int(Refused::Everywhere));
}

void TestWorkerThreads::smoothScalingWithoutThreads_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<bool>("exact"); // Qt's own pixels to the bit
    const QImage sheet = kvtest::patternSheet(QSize(1600, 1200));
    QImage seeThrough = sheet.convertToFormat(QImage::Format_ARGB32).copy(0, 0, 700, 500);
    for (int y = 0; y < seeThrough.height(); ++y)
        for (int x = 0; x < seeThrough.width(); ++x)
            seeThrough.setPixel(x, y, (seeThrough.pixel(x, y) & 0xFFFFFF) | uint((x + y) % 256) << 24);
    // Pictures of 2^17 pixels or more, which Qt scales on its pool.
    QTest::newRow("photo to a thumbnail") << sheet << QSize(150, 120) << true << true;
    QTest::newRow("photo into a view")
        << sheet.convertToFormat(QImage::Format_RGB888) << QSize(1000, 700) << true << true;
    QTest::newRow("grey, stretched") << sheet.convertToFormat(QImage::Format_Grayscale8) << QSize(123, 77)
                                     << false << true;
    QTest::newRow("alpha") << seeThrough << QSize(350, 250) << false << true;
    QTest::newRow("alpha at 16 bits, narrowed")
        << seeThrough.convertToFormat(QImage::Format_RGBA64_Premultiplied) << QSize(200, 500) << false
        << false;
    QTest::newRow("palette") << sheet.copy(0, 0, 512, 512).convertToFormat(QImage::Format_Indexed8)
                             << QSize(100, 100) << false << true;
    QTest::newRow("enlarged") << sheet.copy(0, 0, 400, 400) << QSize(900, 700) << false << false;
    QTest::newRow("taller only") << sheet.copy(0, 0, 600, 300) << QSize(600, 500) << false << false;
    QTest::newRow("narrower, taller") << sheet.copy(0, 0, 900, 300) << QSize(500, 700) << false << false;
    // Fewer pixels, in formats Qt converts on its pool before it scales.
    const std::pair<const char *, QImage::Format> converted[] = {
        {"ARGB32", QImage::Format_ARGB32},
        {"RGB16", QImage::Format_RGB16},
        {"RGB555", QImage::Format_RGB555},
        {"Grayscale16", QImage::Format_Grayscale16},
        {"RGBA8888", QImage::Format_RGBA8888},
        {"A2RGB30", QImage::Format_A2RGB30_Premultiplied},
        {"RGBA64", QImage::Format_RGBA64},
        {"BGR888", QImage::Format_BGR888},
        {"ARGB4444", QImage::Format_ARGB4444_Premultiplied}};
    for (const auto &[name, format] : converted) {
        QTest::addRow("300 x 400 %s", name)
            << seeThrough.copy(0, 0, 300, 400).convertToFormat(format) << QSize(150, 120) << true << true;
        QTest::addRow("360 x 360 %s, enlarged", name)
            << seeThrough.copy(0, 0, 360, 360).convertToFormat(format) << QSize(500, 400) << false << true;
    }
    // Columns or rows of 2^17 pixels or more.
    const auto strip = [&sheet](int width, int height, QImage::Format format) {
        QImage picture(width, height, format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, sheet.pixel(x % sheet.width(), y % sheet.height()));
        return picture;
    };
    QTest::newRow("2 x 150000 to a thumbnail")
        << strip(2, 150000, QImage::Format_RGB32) << QSize(150, 120) << true << true;
    QTest::newRow("24 x 140000 grey, shorter")
        << strip(24, 140000, QImage::Format_Grayscale8) << QSize(10, 5000) << false << true;
    QTest::newRow("64 x 140000, wider, shorter")
        << strip(64, 140000, QImage::Format_RGB32) << QSize(100, 900) << false << false;
    QTest::newRow("3 x 140000 alpha at 16 bits, taller")
        << strip(3, 140000, QImage::Format_RGBA64_Premultiplied) << QSize(3, 150000) << false << false;
    QTest::newRow("140000 x 3 to a thumbnail")
        << strip(140000, 3, QImage::Format_RGB888) << QSize(150, 120) << true << true;
    QTest::newRow("140000 x 2, taller")
        << strip(140000, 2, QImage::Format_RGB32) << QSize(5000, 40) << false << false;
}

// Scaled with no thread to be had, where Qt's own scaling waited for its
// pool for ever: Qt's size and format, its pixels within two steps, or the
// same where Qt makes a picture of 8 bits a channel smaller and where the
// picture is small.
void TestWorkerThreads::smoothScalingWithoutThreads()
{
    QFETCH(QImage, picture);
    QFETCH(QSize, box);
    QFETCH(bool, keepAspect);
    QFETCH(bool, exact);
    const Qt::AspectRatioMode mode = keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
    emptyQtPool();
    kvtest::refuseThreads(0, Refused::Everywhere);
    const QImage scaled = smoothScaled(picture, box, mode);
    kvtest::allowThreads();
    const QImage qt = picture.scaled(box, mode, Qt::SmoothTransformation);
    QCOMPARE(scaled.size(), qt.size());
    QCOMPARE(scaled.format(), qt.format());
    const int largest = largestDifference(scaled, qt);
    QVERIFY2(largest <= (exact ? 0 : 2), qPrintable(QString("a byte %1 apart").arg(largest)));
}

QTEST_MAIN(TestWorkerThreads)
#include "tst_workerthreads.moc"
