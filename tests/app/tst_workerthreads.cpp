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

int tiffPages(const QString &path)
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
    QCOMPARE(tiffPages(folder + "out.tif"), 5);
}

void TestWorkerThreads::listingWithoutItsThreads_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<int>("count");
    QTest::newRow("no reader") << int(Refused::OffMainThread) << QSize(160, 120) << 12;
    QTest::newRow("no processing thread either") << int(Refused::Everywhere) << QSize(160, 120) << 12;
    // Decoded at an eighth, still large enough for Qt to hand its scaling to
    // its thread pool: the listing waited for ever.
    QTest::newRow("camera photos, no reader") << int(Refused::OffMainThread) << QSize(4000, 3000) << 2;
    QTest::newRow("camera photos, no processing thread either")
        << int(Refused::Everywhere) << QSize(4000, 3000) << 2;
}

// The listing reads its thumbnails on the processing thread itself, or with
// no processing thread on the window's, between its events.
void TestWorkerThreads::listingWithoutItsThreads()
{
    QFETCH(int, where);
    QFETCH(QSize, photo);
    QFETCH(int, count);
    const QString folder = m_folders.next();
    for (int i = 0; i < count; ++i)
        QVERIFY(kvtest::writeBytes(folder + QString("p%1.jpg").arg(i, 2, 10, QChar('0')),
                                   kvtest::jpegSheet(photo, Qt::darkCyan)));
    IImageTansformThread thread(nullptr, nullptr);
    pipelinerig::Recorder recorder(&thread);
    emptyQtPool();
    kvtest::refuseThreads(0, Refused(where));
    thread.setDocumentFolder(folder);
    QTRY_COMPARE(recorder.of("DocumentImage").size(), count);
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
    const QImage sheet = kvtest::patternSheet(QSize(1600, 1200));
    QImage seeThrough = sheet.convertToFormat(QImage::Format_ARGB32).copy(0, 0, 700, 500);
    for (int y = 0; y < seeThrough.height(); ++y)
        for (int x = 0; x < seeThrough.width(); ++x)
            seeThrough.setPixel(x, y, (seeThrough.pixel(x, y) & 0xFFFFFF) | uint((x + y) % 256) << 24);
    QTest::newRow("photo to a thumbnail") << sheet << QSize(150, 120) << true;
    QTest::newRow("photo into a view")
        << sheet.convertToFormat(QImage::Format_RGB888) << QSize(1000, 700) << true;
    QTest::newRow("grey, stretched") << sheet.convertToFormat(QImage::Format_Grayscale8) << QSize(123, 77)
                                     << false;
    QTest::newRow("alpha") << seeThrough << QSize(350, 250) << false;
    QTest::newRow("alpha at 16 bits, narrowed")
        << seeThrough.convertToFormat(QImage::Format_RGBA64_Premultiplied) << QSize(200, 500) << false;
    QTest::newRow("palette") << sheet.copy(0, 0, 512, 512).convertToFormat(QImage::Format_Indexed8)
                             << QSize(100, 100) << false;
    QTest::newRow("enlarged") << sheet.copy(0, 0, 400, 400) << QSize(900, 700) << false;
    QTest::newRow("taller only") << sheet.copy(0, 0, 600, 300) << QSize(600, 500) << false;
}

// Scaled with no thread to be had, where Qt's own scaling waited for its
// pool for ever: Qt's size and format, its pixels within two steps.
void TestWorkerThreads::smoothScalingWithoutThreads()
{
    QFETCH(QImage, picture);
    QFETCH(QSize, box);
    QFETCH(bool, keepAspect);
    const Qt::AspectRatioMode mode = keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
    QVERIFY(qint64(picture.width()) * picture.height() >= 2 << 16); // Qt hands it to its pool
    emptyQtPool();
    kvtest::refuseThreads(0, Refused::Everywhere);
    const QImage scaled = smoothScaled(picture, box, mode);
    kvtest::allowThreads();
    const QImage qt = picture.scaled(box, mode, Qt::SmoothTransformation);
    QCOMPARE(scaled.size(), qt.size());
    QCOMPARE(scaled.format(), qt.format());
    const int largest = largestDifference(scaled, qt);
    QVERIFY2(largest <= 2, qPrintable(QString("a byte %1 apart").arg(largest)));
}

QTEST_MAIN(TestWorkerThreads)
#include "tst_workerthreads.moc"
