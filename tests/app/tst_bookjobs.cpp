// Book jobs with a scripted flattening in place of the image library's: it
// lets a test throw from the flattening, lose a page, or run hundreds of
// spreads in a moment. The book tests on rendered spreads are in
// tst_scannerjobs.
#include <QtTest>

#include <QSet>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "iglobals.h"
#include "iimagetansformthread.h"
#include "logcollector.h"
#include "pipelinerig.h"

using pipelinerig::Recorder;

namespace {

// What the scripted flattening does, read from the spread's first pixel (red).
enum Script : uchar {
    // Matches no case in the flattening's switch, so it falls to the default and yields both
    // pages. NoRightPage and NoLeftPage take the default too and only lose their page afterwards.
    Pages = 77,
    ThrowOpenCv = 1,
    ThrowStd = 2,
    Fail = 3,
    NoRightPage = 4,
    NoLeftPage = 5,
};

// A spread whose first pixel carries the script and, in blue and green, an id.
QImage spread(int id, Script script, QSize size = QSize(64, 32))
{
    QImage image(size, QImage::Format_RGB32);
    // Fills the whole image, not just the first pixel, so the right half starts with the same
    // colour and either page can be traced to its spread. Id 1000 becomes green 3 and blue 232;
    // two bytes hold ids up to 65535.
    image.fill(QColor(script, id / 256, id % 256));
    return image;
}

// Reverses the packing of spread(): OpenCV stores pixels as blue, green, red, so green 5 and blue
// 19 give 5 * 256 + 19 = 1299. The page must be a non-empty 8-bit image with three channels.
int idOf(const cv::Mat &page)
{
    const cv::Vec3b p = page.at<cv::Vec3b>(0, 0);
    return p[1] * 256 + p[0];
}

ScannerData bookJob(int id, Script script, bool split = true)
{
    ScannerData job;
    job.scanMode = ScannerModeBook;
    job.splitPages = split;
    // PNG is lossless, so the id in the pixels can be read back exactly from the written file. A
    // lossy format could shift the colour and with it the id.
    job.format = "png";
    job.stillImage = spread(id, script);
    job.captureSize = job.stillImage.size();
    // The task id repeats the pixel id, which lets a test check an announcement against the
    // picture it names.
    job.taskId = QString("{book %1}").arg(id);
    return job;
}

} // namespace

// The flattening the program links in this test.
extern "C" int bookSpreadNoLaser(cv::Mat image, cv::Mat *spreadOut, cv::Mat *leftOut, cv::Mat *rightOut,
                                 int splitPages, int *blankPages, int, int, int)
{
    // Neither page is reported blank, whatever the script says.
    blankPages[0] = blankPages[1] = 0;
    // Channel 2 is red in OpenCV's order, the byte in which spread() puts the script.
    switch (image.at<cv::Vec3b>(0, 0)[2]) {
    case ThrowOpenCv:
        // CV_Error throws cv::Exception, so control doesn't run on into the next case.
        CV_Error(cv::Error::StsError, "scripted failure");
    case ThrowStd:
        throw std::runtime_error("scripted failure");
    case Fail:
        // Returns before any output is set, so the caller has only the negative result to go by.
        return -2;
    default:
        break;
    }
    // The right page takes the columns that remain, so an odd width loses none: 65 columns would
    // split into 32 and 33. The clones own their pixels and don't depend on the input image.
    const int half = image.cols / 2;
    *spreadOut = image.clone();
    if (splitPages) {
        *leftOut = image(cv::Rect(0, 0, half, image.rows)).clone();
        *rightOut = image(cv::Rect(half, 0, image.cols - half, image.rows)).clone();
        // A lost page is an empty matrix while the result is still 0, so the caller can notice the
        // loss only by looking at the page itself.
        if (image.at<cv::Vec3b>(0, 0)[2] == NoRightPage)
            *rightOut = cv::Mat();
        if (image.at<cv::Vec3b>(0, 0)[2] == NoLeftPage)
            *leftOut = cv::Mat();
    }
    return 0;
}

// Qt Test runs the private slots in order of declaration and pairs each "_data" slot with the test
// of the same name. init() runs before every test and again before every data row.
class TestBookJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void flatteningThatThrows_data();
    void flatteningThatThrows();
    void lostPageOfASpread_data();
    void lostPageOfASpread();
    void rightPageNames_data();
    void rightPageNames();
    void retakeOfAPair();
    void hundredsOfPagesFromTwoThreads();
    void spreadsOfTasksOnPoolThreads();

private:
    pipelinerig::PhotoFolders m_folders;
    // Folder of the current row. File names are appended to it directly, so it has to end with a
    // separator.
    QString m_folder;
};

void TestBookJobs::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
    QVERIFY(m_folders.isValid());
}

void TestBookJobs::init()
{
    m_folder = m_folders.next();
    kvtest::clearLog();
}

void TestBookJobs::flatteningThatThrows_data()
{
    QTest::addColumn<int>("script");
    QTest::addColumn<QString>("logged");
    // cv::Exception derives from std::exception, so the two rows tell apart which handler caught
    // the error: a handler for the standard type placed first would log the wrong text here.
    QTest::newRow("OpenCV error") << int(ThrowOpenCv) << "cv exception:";
    QTest::newRow("standard exception") << int(ThrowStd) << "std exception:";
    QTest::newRow("negative result") << int(Fail) << QStringLiteral("非激光拍书失败--->");
}

void TestBookJobs::flatteningThatThrows()
{
    QFETCH(int, script);
    QFETCH(QString, logged);
    IImageTansformThread thread(nullptr, nullptr);
    // Attached before the first job is queued, so no event can be missed. The events are compared
    // only after drain() has succeeded.
    Recorder recorder(&thread);
    thread.addScannerData(bookJob(1, Script(script)));
    // A good spread behind the failing one shows that the thread survives the failure and goes on
    // with its queue.
    thread.addScannerData(bookJob(2, Pages));
    QVERIFY(pipelinerig::drain(thread));
    QVERIFY(kvtest::logHas(logged));
    QCOMPARE(recorder.kinds(), (QStringList{"Error", "ScannerImage"}));
    QCOMPARE(recorder.events.first().code(), int(IImageTansformThread::ProcessFailed));
    QCOMPARE(recorder.events.first().args.value(1).toString(), QString("{book 1}"));
    // The failed job leaves no file and uses up no number: the second spread is still 0001.
    QCOMPARE(pipelinerig::filesIn(m_folder), (QStringList{"img0001-l.png", "img0001-r.png"}));
}

void TestBookJobs::lostPageOfASpread_data()
{
    QTest::addColumn<int>("script");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("announced");
    // A right page that cannot be made: the left page, written, is still announced.
    QTest::newRow("right page lost") << int(NoRightPage) << QStringList{"ScannerImage", "Error"}
                                     << "img0001-l.png";
    // The events come in page order, so here the error precedes the picture. The surviving page
    // keeps its "-r" suffix and isn't renamed to a left page.
    QTest::newRow("left page lost") << int(NoLeftPage) << QStringList{"Error", "ScannerImage"}
                                    << "img0001-r.png";
}

void TestBookJobs::lostPageOfASpread()
{
    QFETCH(int, script);
    QFETCH(QStringList, kinds);
    QFETCH(QString, announced);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.addScannerData(bookJob(7, Script(script)));
    thread.addScannerData(bookJob(8, Pages));
    QVERIFY(pipelinerig::drain(thread));
    // The row lists the events of spread 7; the extra ScannerImage belongs to spread 8. For a lost
    // right page that makes ScannerImage, Error, ScannerImage.
    QCOMPARE(recorder.kinds(), kinds + QStringList{"ScannerImage"});
    const pipelinerig::Event single = recorder.of("ScannerImage").first();
    // In both rows the surviving page comes in the place of the first path, even when it is the
    // right one, and the second image stays null.
    QCOMPARE(single.path(), m_folder + announced);
    QVERIFY(single.image(2).isNull());
    QCOMPARE(single.args.value(4).toString(), QString("{book 7}"));
    QCOMPARE(recorder.of("Error").first().args.value(1).toString(), QString("{book 7}"));
    // The next spread pairs as usual.
    const pipelinerig::Event pair = recorder.of("ScannerImage").last();
    // The half spread has used number 1, so the whole one gets 2.
    QCOMPARE(pair.path(), m_folder + "img0002-l.png");
    QCOMPARE(pair.args.value(3).toString(), m_folder + "img0002-r.png");
    QCOMPARE(pipelinerig::filesIn(m_folder), (QStringList{announced, "img0002-l.png", "img0002-r.png"}));
}

// clang-format off
void TestBookJobs::rightPageNames_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("pair") << "img" << QStringList() << "img0001-l.png" << "img0001-r.png";
    // The prefix itself contains "-l". Only the page suffix may change, since replacing every "-l"
    // would give "book-r0001-r.png".
    QTest::newRow("prefix with -l") << "book-l" << QStringList() << "book-l0001-l.png" << "book-l0001-r.png";
    QTest::newRow("right page exists") << "img" << QStringList{"img0001-r.png"} << "img0001-l.png"
                                       << "img0001-r(1).png";
    // Each page settles a name clash by itself: the "(1)" of the left page isn't carried over to
    // the right, and the number stays 1 for both.
    QTest::newRow("left page took (1)") << "img" << QStringList{"img0001-l.png"} << "img0001-l(1).png"
                                        << "img0001-r.png";
}
// clang-format on

void TestBookJobs::rightPageNames()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, existing);
    QFETCH(QString, left);
    QFETCH(QString, right);
    g_fileName = prefix;
    for (const QString &name : existing) {
        // The file object closes at the end of each round, so the old content is on disk before
        // the job looks for a free name.
        QFile file(m_folder + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.addScannerData(bookJob(3, Pages));
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.kinds(), QStringList{"ScannerImage"});
    QCOMPARE(recorder.events.first().path(), m_folder + left);
    QCOMPARE(recorder.events.first().args.value(3).toString(), m_folder + right);
    // A clash must lead to a new name, never to overwriting: the files that were there first still
    // hold their old bytes.
    for (const QString &name : existing) {
        QFile file(m_folder + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }
}

void TestBookJobs::retakeOfAPair()
{
    // Replacing the left page of a pair replaces the pair.
    for (const char *name : {"doc0004-l.png", "doc0004-r.png"}) {
        QFile file(m_folder + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // These globals name only the left page as the one to replace; the right page's name has to be
    // derived from it. They must be set before the job is queued.
    g_documentScan = true;
    g_documentScanType = 1;
    g_documentScanPath = m_folder + "doc0004-l.png";
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.addScannerData(bookJob(4, Pages));
    QVERIFY(pipelinerig::drain(thread));
    // Exactly two files means that the retake wrote over both, with no "(1)" copy and no new
    // number, unlike an ordinary capture that meets an existing name.
    QCOMPARE(pipelinerig::filesIn(m_folder), (QStringList{"doc0004-l.png", "doc0004-r.png"}));
    QCOMPARE(idOf(cv::imread((m_folder + "doc0004-l.png").toStdString())), 4);
    QCOMPARE(idOf(cv::imread((m_folder + "doc0004-r.png").toStdString())), 4);
    QCOMPARE(recorder.events.first().args.value(3).toString(), m_folder + "doc0004-r.png");
}

void TestBookJobs::hundredsOfPagesFromTwoThreads()
{
    // Single pages on the processing thread and spreads on the book task
    // take names from one counter at the same time.
    const int books = 150, singles = 300;
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    // The first 150 rounds queue a spread and a single page alternately, so both kinds compete for
    // numbers; the other 150 rounds add single pages only.
    for (int i = 0; i < std::max(books, singles); ++i) {
        if (i < books)
            thread.addScannerData(bookJob(i, Pages));
        if (i < singles) {
            ScannerData job;
            job.scanMode = ScannerModeOriginal;
            job.format = "png";
            // Ids from 1000 to 1299 lie clear of the spreads' 0 to 149, so the picture alone tells
            // which kind of job it came from. No task id is set, and the loop below recognises
            // single pages by that.
            job.stillImage = spread(1000 + i, Pages, QSize(16, 8));
            job.captureSize = job.stillImage.size();
            thread.addScannerData(job);
        }
    }
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.of("Error").size(), 0);

    QSet<QString> paths;
    QSet<int> numbers;
    int pairs = 0;
    for (const pipelinerig::Event &e : recorder.of("ScannerImage")) {
        const QString left = e.path();
        const QString right = e.args.value(3).toString();
        const QString taskId = e.args.value(4).toString();
        QVERIFY(!paths.contains(left));
        paths << left;
        const cv::Mat page = cv::imread(left.toStdString());
        if (taskId.isEmpty()) {
            // A single page: its own number, its own picture.
            QVERIFY(right.isEmpty());
            QVERIFY(idOf(page) >= 1000);
            numbers << QFileInfo(left).baseName().mid(3).toInt();
            continue;
        }
        ++pairs;
        // A pair: one number, left first, both pages of this spread.
        QVERIFY2(left.endsWith("-l.png") && right == QString(left).replace("-l.png", "-r.png"),
                 qPrintable(left + " " + right));
        QVERIFY(!paths.contains(right));
        paths << right;
        const int id = idOf(page);
        QCOMPARE(taskId, QString("{book %1}").arg(id));
        QCOMPARE(idOf(cv::imread(right.toStdString())), id);
        // Takes just the four digits after "img", because the base name of a pair goes on with
        // "-l": "img0012-l" gives 12.
        numbers << QFileInfo(left).baseName().mid(3, 4).toInt();
    }
    QCOMPARE(pairs, books);
    QCOMPARE(numbers.size(), books + singles); // every capture one number, none twice
    // Two files for each spread and one for each single page: 2 * 150 + 300 = 600.
    QCOMPARE(pipelinerig::filesIn(m_folder).size(), 2 * books + singles);
    // The counter holds the next number to give out. Starting at 1, 450 captures leave it at 451,
    // so no number was skipped either.
    QCOMPARE(g_fileCurrentNum, 1 + books + singles);
}

void TestBookJobs::spreadsOfTasksOnPoolThreads()
{
    // Spreads that lose their right page (the left one is announced alone as
    // the job is settled) between whole ones; half of them each in a book
    // task of its own, which the pool may run on another thread than the
    // task before. No spread's pages end up in another's announcement.
    const int spreads = 60;
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    for (int i = 0; i < spreads; ++i) {
        thread.addScannerData(bookJob(i, i % 3 == 1 ? NoRightPage : Pages));
        // Waits for the thread to go idle after every odd spread, so spreads are queued in twos: 0
        // and 1, then 2 and 3. The even one starts after a pause, the odd one follows right behind
        // it.
        if (i % 2)
            QTRY_VERIFY_WITH_TIMEOUT(!thread.isBusy(), 30000);
    }
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.of("ScannerImage").size(), spreads);
    // Spreads 1, 4, 7 and so on up to 58 lose their right page, which makes 20 errors. They are
    // still announced, so the number of pictures stays 60.
    QCOMPARE(recorder.of("Error").size(), spreads / 3);
    for (const pipelinerig::Event &e : recorder.of("ScannerImage")) {
        // Only right pages are lost here, so the first path is the left page and its pixels give
        // the true id to hold the announcement against.
        const int id = idOf(cv::imread(e.path().toStdString()));
        QCOMPARE(e.args.value(4).toString(), QString("{book %1}").arg(id));
        QCOMPARE(e.args.value(3).toString().isEmpty(), id % 3 == 1);
        if (id % 3 != 1)
            QCOMPARE(idOf(cv::imread(e.args.value(3).toString().toStdString())), id);
    }
}

QTEST_MAIN(TestBookJobs)
#include "tst_bookjobs.moc"
