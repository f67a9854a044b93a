// Threads the system will not start: the page checks of the exports and the
// listing's readers work with fewer threads, or on their caller's, and the
// export still completes; the processing thread's loop, its book task and
// the namer's counter store work on the thread at hand. The test program's
// own pthread_create refuses them (tests/support/threadrefusal.h).
#include <QtTest>

#include <QPainter>
#include <QSettings>
#include <QSignalSpy>

#include <sched.h>
#include <tiffio.h>

#include "badpictures.h"
#include "dailylog.h"
#include "iimagetansformthread.h"
#include "picturefault.h"
#include "pipelinerig.h"
#include "service/iconfigureservice.h"
#include "threadrefusal.h"
#include "workerthreads.h"

using kvtest::Refused;

namespace {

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
    QTest::newRow("no reader") << int(Refused::OffMainThread);
    QTest::newRow("no processing thread either") << int(Refused::Everywhere);
}

// The listing reads its thumbnails on the processing thread itself, or with
// no processing thread on the window's, between its events.
void TestWorkerThreads::listingWithoutItsThreads()
{
    QFETCH(int, where);
    const QString folder = m_folders.next();
    for (int i = 0; i < 12; ++i)
        QVERIFY(kvtest::writeBytes(folder + QString("p%1.jpg").arg(i, 2, 10, QChar('0')),
                                   kvtest::jpegSheet(QSize(160, 120), Qt::darkCyan)));
    IImageTansformThread thread(nullptr, nullptr);
    pipelinerig::Recorder recorder(&thread);
    kvtest::refuseThreads(0, Refused(where));
    thread.setDocumentFolder(folder);
    QTRY_COMPARE(recorder.of("DocumentImage").size(), 12);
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

QTEST_MAIN(TestWorkerThreads)
#include "tst_workerthreads.moc"
