/*
 * Drives an image worker thread through its life cycle: hand-overs that start its loop, stop
 * requests and folder listings that let it end, and the destructor. A global message handler
 * collects log lines under a mutex, because any thread may log, and the tests count exact lines to
 * tell how often a run ended. The log is emptied before each test, so counts cover one test only.
 * Timing tests block the worker in a known place or repeat a hand-over at random moments, and
 * bounded waits turn a hang into a failure.
 */
#include <QtTest>

#include "iglobals.h"
#include "booktaskhold.h"
#include "iimagetansformthread.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace {
QStringList g_log;
QMutex g_logMutex;

// Runs on whichever thread logs. It passes nothing on, so once installed the messages are kept in
// the list and not printed.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    QMutexLocker lock(&g_logMutex);
    g_log << msg;
}

// Counts entries equal to the whole line; a message that merely contains it does not match.
int logCount(const QString &line)
{
    QMutexLocker lock(&g_logMutex);
    return g_log.count(line);
}

ScannerData bookJob()
{
    ScannerData job;
    job.scanMode = ScannerModeBook;
    return job;
}
// The document listings as the test thread receives them. A QSignalSpy
// would record on the worker thread that emits while the test reads; queued,
// the list is only touched on the test thread.
class Listings : public QObject
{
public:
    struct Entry
    {
        QImage image;
        QString path;
    };

    // With this object as context, the lambda runs on the thread that created it, and only while
    // that thread processes events. Until a QTRY macro or qWait() spins the loop, count() does not
    // move.
    explicit Listings(IImageTansformThread *thread)
    {
        connect(
            thread, &IImageTansformThread::sgDocumentImage, this,
            [this](const QImage &image, const QString &path) {
                entries.append({image, path});
            },
            Qt::QueuedConnection);
    }
    int count() const { return entries.size(); }

    QList<Entry> entries;
};

} // namespace

class TestImageTansformThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void records();
    void handOverStartsAndStopEnds();
    void handOverAfterListingKeepsRunning();
    void clearedBookQueueIsIdleAfterRunningJob();
    void handOverRacingTheEndIsNotLost();
    void destructorWaitsForTheLoop();
    void listsTheDocumentFolder();

private:
    QTemporaryDir m_dir;
};

void TestImageTansformThread::initTestCase()
{
    qInstallMessageHandler(captureLog);
    g_scale = 1.0;
    QVERIFY(m_dir.isValid());
}

void TestImageTansformThread::init()
{
    QMutexLocker lock(&g_logMutex);
    g_log.clear();
}

void TestImageTansformThread::records()
{
    const ScannerData scanner;
    QCOMPARE(scanner.cardSide, -1);
    QVERIFY(scanner.taskId.isEmpty());
    QVERIFY(!scanner.captureSize.isValid());

    DocscanData docscan;
    QVERIFY(docscan.splitPages);
    QCOMPARE(docscan.cardSide, -1);
    docscan.scanMode = ScannerModeBook;
    // The default checked above is true, so this sets the field away from it before the
    // conversion.
    docscan.splitPages = false;
    docscan.removeBlankPage = true;
    docscan.fingerCots = true;
    docscan.oldBook = true;
    docscan.trim = 2;
    docscan.taskId = "{task}";
    docscan.format = "png";
    docscan.holeFill = true;
    AutoEdgeData edge;
    edge.angle = 12.5;
    docscan.edges << edge;
    const ScannerData book = docscan.toScannerData();
    QCOMPARE(book.scanMode, int(ScannerModeBook));
    QCOMPARE(book.splitPages, false);
    QCOMPARE(book.removeBlankPage, true);
    QCOMPARE(book.fingerCots, true);
    QCOMPARE(book.oldBook, true);
    QCOMPARE(book.trim, 2);
    QCOMPARE(book.taskId, QString("{task}"));
    QCOMPARE(book.format, QString("png"));
    QCOMPARE(book.edges.size(), 1);
    QCOMPARE(book.edges.first().angle, 12.5);

    const VisualizerData visualizer;
    QCOMPARE(visualizer.edge.angle, -1.0);
    QVERIFY(visualizer.cropRect.isNull());
    QVERIFY(visualizer.save);
    QCOMPARE(visualizer.watermark.position, 0);
    QCOMPARE(visualizer.watermark.color, QColor(Qt::red));
}

void TestImageTansformThread::handOverStartsAndStopEnds()
{
    IImageTansformThread thread(nullptr, nullptr);
    // A stop with nothing running must neither start the thread nor linger: the run begun below
    // has to survive its 100 ms wait.
    thread.requestStop();
    QVERIFY(!thread.isRunning());

    thread.addVisualizerData(VisualizerData());
    QVERIFY(thread.isRunning());
    QTest::qWait(100);
    QVERIFY(thread.isRunning()); // keeps cycling until asked to finish

    thread.requestStop();
    QVERIFY(thread.wait(15000));
    // Exactly one line: the stop asked for before the first start must not have logged an end of
    // its own.
    QCOMPARE(logCount("ImageTansformThread eixt!"), 1);

    // A later hand-over starts it again.
    thread.addDoccameraData(DoccameraData());
    QVERIFY(thread.isRunning());
    thread.requestStop();
    QVERIFY(thread.wait(15000));
}

// A listing lets the thread end once it is idle. A job handed over right behind it must cancel
// that, so the thread is still running 150 ms later.
void TestImageTansformThread::handOverAfterListingKeepsRunning()
{
    IImageTansformThread thread(nullptr, nullptr);
    thread.setDocumentFolder(m_dir.path());
    thread.addScannerData(ScannerData());
    QTest::qWait(150);
    QVERIFY(thread.isRunning()); // the listing alone would have ended it
    thread.requestStop();
    QVERIFY(thread.wait(15000));
}

void TestImageTansformThread::clearedBookQueueIsIdleAfterRunningJob()
{
    QTemporaryDir folder;
    QImage page(8, 8, QImage::Format_RGB32);
    page.fill(Qt::white);
    QVERIFY(page.save(folder.path() + "/page.png"));
    IImageTansformThread thread(nullptr, nullptr);
    QVERIFY(!thread.isBusy());
    BookTaskHold hold(&thread);
    // Of the three jobs one gets held inside the book task, which leaves two waiting for
    // clearScannerBookDatas() to drop.
    for (int i = 0; i < 3; ++i)
        thread.addScannerData(bookJob());
    QVERIFY(thread.isBusy());
    // The book task is held in its first job.
    QVERIFY(hold.waitHeld(15000));
    // Connected before the folder is handed over, or its one picture could be announced unheard.
    // Its arrival shows that the loop still turns while the book task is held.
    const Listings listed(&thread);
    thread.setDocumentFolder(folder.path());
    QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 1, 15000);
    thread.clearScannerBookDatas();
    QVERIFY(thread.isBusy()); // the book task has not finished its job
    hold.release();
    QTRY_VERIFY_WITH_TIMEOUT(!thread.isBusy(), 15000);
    // The listing asked the thread to finish once idle.
    QVERIFY(thread.wait(15000));
}

void TestImageTansformThread::handOverRacingTheEndIsNotLost()
{
    IImageTansformThread thread(nullptr, nullptr);
    // Each listing lets the loop end about one cycle later; a book job handed
    // over around that moment must still be taken, or the thread stays busy.
    for (int i = 0; i < 300; ++i) {
        thread.setDocumentFolder(m_dir.path());
        // Sleeps 8000 to 13999 microseconds, a new length each round, so that over 300 rounds the
        // hand-over falls before, on and after the end of the loop.
        QThread::usleep(8000 + QRandomGenerator::global()->bounded(6000));
        thread.addScannerData(bookJob());
        // The stop comes straight after the job, which must still be taken and finished.
        thread.requestStop();
        QElapsedTimer clock;
        clock.start();
        // Sleeping here processes no events on the test thread, so the worker has to become idle
        // without its help.
        while (thread.isBusy() && clock.elapsed() < 10000)
            QThread::msleep(1);
        QVERIFY2(!thread.isBusy(), qPrintable(QString("book job %1 left waiting").arg(i)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(thread.isFinished(), 15000);
}

void TestImageTansformThread::destructorWaitsForTheLoop()
{
    // Atomic because the worker thread writes it, and declared outside the block so that it
    // outlives the thread object.
    std::atomic<bool> finished{false};
    {
        IImageTansformThread thread(nullptr, nullptr);
        // A direct connection sets the flag on the worker thread as it finishes. A queued one
        // would wait for an event loop that does not run before the check.
        connect(
            &thread, &QThread::finished, &thread, [&finished] { finished = true; }, Qt::DirectConnection);
        // No stop is requested: leaving the block with up to 40 jobs handed over makes the
        // destructor end the loop by itself.
        for (int i = 0; i < 20; ++i) {
            thread.addScannerData(bookJob());
            thread.addVisualizerData(VisualizerData());
        }
    }
    QVERIFY(finished);
    QCOMPARE(logCount("delete IImageTansformThread--->"), 1);
    QCOMPARE(logCount("ImageTansformThread eixt!"), 1);
}

void TestImageTansformThread::listsTheDocumentFolder()
{
    QTemporaryDir folder;
    QStringList expected;
    for (const char *name : {"2.png", "1.jpg", "note.txt"}) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        // The .txt file holds real PNG data, so it must be left out by its name. Its format is
        // given because Qt cannot derive one from that suffix.
        image.save(folder.path() + "/" + name, QByteArray(name).endsWith("txt") ? "png" : nullptr);
        if (!QByteArray(name).endsWith("txt"))
            expected << folder.path() + "/" + name;
    }
    // The files were created as 2.png, then 1.jpg; the listing must come sorted, with 1.jpg first.
    expected.sort();
    IImageTansformThread thread(nullptr, nullptr);
    const Listings listed(&thread);
    thread.setDocumentFolder(folder.path());
    QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 2, 15000);
    QCOMPARE((QStringList{listed.entries.at(0).path, listed.entries.at(1).path}), expected);
    const QImage thumbnail = listed.entries.at(0).image;
    QVERIFY(thumbnail.width() <= 150 && thumbnail.height() <= 150);
    // Listing was all there was to do.
    QVERIFY(thread.wait(15000));
}

QTEST_MAIN(TestImageTansformThread)
#include "tst_imagetansformthread.moc"
