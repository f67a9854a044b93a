// Worker threads the system will not start: the page checks of the exports
// and the listing's readers work with fewer threads, or on their caller's,
// and the export still completes. The test program's own pthread_create
// stands in front of the system's and refuses threads asked for off the main
// thread (the processing thread's, the OCR thread's) while told to.
#include <QtTest>

#include <QPainter>
#include <QSignalSpy>

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <tiffio.h>

#include "badpictures.h"
#include "iimagetansformthread.h"
#include "picturefault.h"
#include "pipelinerig.h"
#include "workerthreads.h"

namespace {

// How many more threads asked for off the main thread start; -1: all.
std::atomic<int> g_threadsLeft{-1};
std::atomic<int> g_refused{0};
pthread_t g_mainThread;

} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                              void *argument)
{
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        // -1: no limit; 0: none left.
        int left = g_threadsLeft.load();
        while (left > 0 && !g_threadsLeft.compare_exchange_weak(left, left - 1)) {
        }
        if (left == 0) {
            ++g_refused;
            return EAGAIN;
        }
    }
    return create(thread, attributes, start, argument);
}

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
    void listingWithoutItsThreads();

private:
    pipelinerig::PhotoFolders m_folders;
};

void TestWorkerThreads::initTestCase()
{
    g_mainThread = pthread_self();
    QVERIFY(m_folders.isValid());
}

void TestWorkerThreads::cleanup()
{
    g_threadsLeft = -1;
    g_refused = 0;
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
    g_threadsLeft = threads;
    thread.setTifJob(folder + "out.tif", pages, 5);
    QVERIFY(pipelinerig::drain(thread));
    g_threadsLeft = -1;
    // (With one core there is no second thread to refuse.)
    QVERIFY(g_refused > 0 || usableCores() <= threads);
    QCOMPARE(reports.count(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QCOMPARE(report.problemsText(),
             QString("1 of 6 pages could not be processed:\np3.jpg - the picture is damaged or incomplete"));
    QCOMPARE(tiffPages(folder + "out.tif"), 5);
}

// The listing reads its thumbnails on the processing thread itself.
void TestWorkerThreads::listingWithoutItsThreads()
{
    const QString folder = m_folders.next();
    for (int i = 0; i < 12; ++i)
        QVERIFY(kvtest::writeBytes(folder + QString("p%1.jpg").arg(i, 2, 10, QChar('0')),
                                   kvtest::jpegSheet(QSize(160, 120), Qt::darkCyan)));
    IImageTansformThread thread(nullptr, nullptr);
    pipelinerig::Recorder recorder(&thread);
    g_threadsLeft = 0;
    thread.setDocumentFolder(folder);
    QVERIFY(pipelinerig::drain(thread));
    g_threadsLeft = -1;
    QVERIFY(g_refused > 0);
    const QList<pipelinerig::Event> rows = recorder.of("DocumentImage");
    QCOMPARE(rows.size(), 12);
    for (const pipelinerig::Event &row : rows)
        QVERIFY2(unreadableReason(row.image(0)).isEmpty(), qPrintable(row.path()));
}

QTEST_MAIN(TestWorkerThreads)
#include "tst_workerthreads.moc"
