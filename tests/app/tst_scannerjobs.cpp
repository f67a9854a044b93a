/*
 * Feeds constructed scan jobs to the processing thread and checks what comes out: the image files,
 * the recorded signals and the log lines. A case sets up a ScannerData, queues it with
 * addScannerData(), waits for drain() and only then reads the folder. The pictures are rendered
 * scenes or plain fills, so sizes, corners and colours are known beforehand. Every case gets its
 * own folder and an empty log from init(), while the g_ globals and the machine type are shared by
 * the whole run.
 */
#include <QtTest>

#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "iglobals.h"
#include "iimagetansformthread.h"
#include "algorithm/ialgorithmapi.h"
#include "kvscene.h"
#include "lasercapturefixture.h"
#include "logcollector.h"
#include "opencv/iopencvapi.h"
#include "pipelinerig.h"

using pipelinerig::Recorder;

namespace {

// A still as the camera delivers it: 32-bit pixels.
QImage still(const cv::Mat &bgr)
{
    return IOpencvApi::cvMat2Image(bgr).convertToFormat(QImage::Format_RGB32);
}

// An open book under the scanner, rendered with its pages' truth.
QImage bookStill(bool blankLeft = false, bool blankRight = false, bool laser = false, uint32_t seed = 3)
{
    kvscene::BookScene scene;
    scene.size = cv::Size(1632, 1224);
    scene.camera = kvscene::Camera::forMachineType(2);
    scene.blankLeft = blankLeft;
    scene.blankRight = blankRight;
    scene.laser = laser;
    scene.seed = seed;
    return still(kvscene::renderBook(scene));
}

// The capture size equals the still's, so no resizing is asked for. The task id comes back in the
// signals: argument 4 of ScannerImage, argument 1 of Error.
ScannerData bookJob(const QImage &image, const QString &taskId, bool split = true)
{
    ScannerData job;
    job.scanMode = ScannerModeBook;
    job.splitPages = split;
    job.format = "jpg";
    job.stillImage = image;
    job.captureSize = image.size();
    job.taskId = taskId;
    return job;
}

// A printed sheet on the desk, its corners in picture pixels.
QImage documentStill(QPolygonF *corners, double turn = 4.0)
{
    // Corners are appended, so pass an empty polygon. They come from the renderer's truth, not
    // from detection, which keeps border finding out of these tests.
    kvscene::DocumentScene scene;
    scene.size = cv::Size(1600, 1200);
    scene.sheetSize = cv::Size2d(210, 297);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.7, turn);
    kvscene::DocumentTruth truth;
    const cv::Mat picture = kvscene::renderDocument(scene, &truth);
    for (const cv::Point2d &c : truth.corners)
        *corners << QPointF(c.x, c.y);
    return still(picture);
}

AutoEdgeData border(const QPolygonF &corners, double angle = 0.0)
{
    AutoEdgeData edge;
    edge.angle = angle;
    edge.corners = corners;
    return edge;
}

// Sorted by name, so the expected lists can be written in order: -l comes before -r and img0001
// before img0002. Names come without the folder.
QStringList pagesIn(const QString &folder)
{
    return QDir(folder).entryList({"*.jpg", "*.png", "*.tif", "*.bmp"}, QDir::Files, QDir::Name);
}

// IMREAD_UNCHANGED keeps the channel count as stored; the default would turn every page into three
// channels and make the channel checks worthless. An unreadable file gives an empty matrix.
cv::Mat readBack(const QString &path)
{
    return cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
}

} // namespace

class TestScannerJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void splitSpreadIsOnePair();
    void blankPages_data();
    void blankPages();
    void wholeSpread();
    void failedJobsLetTheNextRun();
    void threePhotoCopies();
    void laserCameraNeedsItsFrames();
    void documentPage();
    void manualAreas();
    void certificateSides_data();
    void certificateSides();
    void colourModes_data();
    void colourModes();

private:
    pipelinerig::PhotoFolders m_folders;
    // Path of the current case, set by init(). File names are appended to it directly, so it has
    // to end with a separator.
    QString m_folder;
};

void TestScannerJobs::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
    QVERIFY(m_folders.isValid());
}

// Qt Test calls this before each test function and again before each data row, so a row never sees
// the pages or log lines of the one before.
void TestScannerJobs::init()
{
    m_folder = m_folders.next();
    kvtest::clearLog();
}

void TestScannerJobs::splitSpreadIsOnePair()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.addScannerData(bookJob(bookStill(), "{spread}"));
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(pagesIn(m_folder), (QStringList{"img0001-l.jpg", "img0001-r.jpg"}));
    // One signal carries both pages: the left path, the second thumbnail in argument 2, and the
    // right path in argument 3.
    QCOMPARE(recorder.kinds(), QStringList{"ScannerImage"});
    const pipelinerig::Event &pair = recorder.events.first();
    QCOMPARE(pair.path(), m_folder + "img0001-l.jpg");
    QCOMPARE(pair.args.value(3).toString(), m_folder + "img0001-r.jpg");
    QCOMPARE(pair.args.value(4).toString(), QString("{spread}"));
    // Both thumbnails share the 150-pixel square side by side.
    QVERIFY(pair.image(0).height() <= 150 && pair.image(0).width() <= 75);
    QVERIFY(!pair.image(2).isNull() && pair.image(2).width() <= 75);
    for (const QString &name : pagesIn(m_folder)) {
        const cv::Mat page = readBack(m_folder + name);
        QVERIFY(!page.empty());
        QVERIFY2(page.rows > 600 && page.cols > 300, qPrintable(name));
    }
    QCOMPARE(g_fileCurrentNum, 2); // one number for the pair
}

void TestScannerJobs::blankPages_data()
{
    QTest::addColumn<bool>("blankLeft");
    QTest::addColumn<bool>("blankRight");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("events");
    // The surviving page keeps its side in the name, -l or -r, although it stands alone.
    QTest::newRow("left blank") << true << false << QStringList{"img0001-r.jpg"}
                                << QStringList{"ScannerImage"};
    QTest::newRow("right blank") << false << true << QStringList{"img0001-l.jpg"}
                                 << QStringList{"ScannerImage"};
    QTest::newRow("both blank") << true << true << QStringList() << QStringList{"Error"};
}

void TestScannerJobs::blankPages()
{
    QFETCH(bool, blankLeft);
    QFETCH(bool, blankRight);
    QFETCH(QStringList, files);
    QFETCH(QStringList, events);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    ScannerData job = bookJob(bookStill(blankLeft, blankRight), "{blank}");
    job.removeBlankPage = true;
    thread.addScannerData(job);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(pagesIn(m_folder), files);
    QCOMPARE(recorder.kinds(), events);
    const pipelinerig::Event &e = recorder.events.first();
    if (e.kind == "Error") {
        QCOMPARE(e.code(), int(IImageTansformThread::NoImage));
        QCOMPARE(e.args.value(1).toString(), QString("{blank}"));
    } else {
        // A single page of the spread: no second page in the signal.
        QCOMPARE(e.path(), m_folder + files.first());
        QVERIFY(e.image(2).isNull());
        QCOMPARE(e.args.value(4).toString(), QString("{blank}"));
    }
}

void TestScannerJobs::wholeSpread()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.addScannerData(bookJob(bookStill(), "{whole}", false));
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(pagesIn(m_folder), QStringList{"img0001.jpg"});
    QCOMPARE(recorder.kinds(), QStringList{"ScannerImage"});
    const cv::Mat spread = readBack(m_folder + "img0001.jpg");
    QVERIFY(spread.cols > spread.rows); // both pages side by side
}

// Queues three jobs that must fail and three that must succeed on the same thread. A failure has
// to end in an Error signal with its own task id and leave the thread able to take the next job.
void TestScannerJobs::failedJobsLetTheNextRun()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    const QImage book = bookStill();

    thread.addScannerData(bookJob(QImage(), "{no still}"));
    QImage desk(640, 480, QImage::Format_RGB32);
    desk.fill(QColor(30, 30, 30));
    thread.addScannerData(bookJob(desk, "{no book}")); // the flattening finds nothing
    ScannerData huge = bookJob(book, "{huge}");
    huge.captureSize = QSize(1000000, 1000000); // no memory for it: an OpenCV error
    thread.addScannerData(huge);
    ScannerData unsized = bookJob(book, "{unsized}", false);
    unsized.captureSize = QSize(); // keeps the still's size
    thread.addScannerData(unsized);
    thread.addScannerData(bookJob(book.convertToFormat(QImage::Format_Grayscale8), "{grey}", false));
    ScannerData scanner;
    scanner.scanMode = ScannerModeOriginal; // one-channel still on the processing thread
    scanner.colorMode = ColorModeGrey;
    scanner.format = "png";
    scanner.stillImage = book.convertToFormat(QImage::Format_Grayscale8);
    // A negative width makes the QSize invalid; the job must still produce its page, like the
    // unsized one.
    scanner.captureSize = QSize(-1, 5);
    thread.addScannerData(scanner);
    QVERIFY(pipelinerig::drain(thread));

    QList<QPair<int, QString>> errors;
    for (const pipelinerig::Event &e : recorder.of("Error"))
        errors << qMakePair(e.code(), e.args.value(1).toString());
    // The order of the pairs is that of the queue, and the three good jobs add nothing to it.
    QCOMPARE(errors, (QList<QPair<int, QString>>{{1, "{no still}"}, {0, "{no book}"}, {1, "{huge}"}}));
    QVERIFY(kvtest::logHas("IImageTansformThread-->error---->still image is null"));
    QVERIFY(kvtest::logHas(QStringLiteral("非激光拍书失败--->")));
    QVERIFY(kvtest::logHas("cv exception:"));
    // The scanner page and the two whole spreads that could be made.
    QCOMPARE(pagesIn(m_folder).size(), 3);
    const QStringList written = {m_folder + "img0001.jpg", m_folder + "img0002.jpg"};
    for (const pipelinerig::Event &e : recorder.of("ScannerImage")) {
        QVERIFY(QFile::exists(e.path()));
        if (e.path().endsWith(".png"))
            QCOMPARE(readBack(e.path()).channels(), 1);
    }
}

void TestScannerJobs::threePhotoCopies()
{
    g_threePhoto = true;
    IImageTansformThread thread(nullptr, nullptr);
    thread.addScannerData(bookJob(bookStill(), "{copies}", false));
    QVERIFY(pipelinerig::drain(thread));
    // Cleared ahead of the checks below, which leave the function as soon as one fails; a flag
    // still set would carry over into the next case.
    g_threePhoto = false;
    QVERIFY(QFile::exists(m_folder + "1.bmp"));
    QVERIFY(!QFile::exists(m_folder + "2.bmp"));
    QVERIFY(kvtest::logHas("save photo--->cvBookSpreadNoLaser"));
}

void TestScannerJobs::laserCameraNeedsItsFrames()
{
    // A scanner of machine type 2: its laser and plain frames with the still.
    g_laserAvailable = true;
    // The frames are rendered for this type, so the algorithm must be set to the same one; it goes
    // back to 0 after the run because the setting outlives the thread.
    IAlgorithmApi::cvSetMachineType(2);
    const lasercapture::Capture capture = lasercapture::render(lasercapture::scene(2));
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    ScannerData noPlain = bookJob(still(capture.photo), "{no plain frame}");
    noPlain.laserImage = still(capture.laser);
    thread.addScannerData(noPlain);
    // No frame showed the laser: the camera hands over no laser picture, and
    // the spread is flattened without one rather than not at all.
    ScannerData noLaser = bookJob(still(capture.photo), "{no laser picture}");
    noLaser.plainImage = still(capture.plain);
    thread.addScannerData(noLaser);
    ScannerData job = bookJob(still(capture.photo), "{frames}");
    job.plainImage = still(capture.plain);
    job.laserImage = still(capture.laser);
    thread.addScannerData(job);
    QVERIFY(pipelinerig::drain(thread));
    g_laserAvailable = false;
    IAlgorithmApi::cvSetMachineType(0);
    QVERIFY(kvtest::logHas("error---->laserImg or noLaserImg is null"));
    QVERIFY(kvtest::logHas("no laser picture: flattening without laser"));
    QVERIFY(kvtest::logHas("no laser--->1 0"));
    QVERIFY(kvtest::logHas("with laser--->1 0"));
    QCOMPARE(recorder.kinds(), (QStringList{"Error", "ScannerImage", "ScannerImage"}));
    QCOMPARE(recorder.events.at(0).args.value(1).toString(), QString("{no plain frame}"));
    QCOMPARE(recorder.events.at(1).args.value(4).toString(), QString("{no laser picture}"));
    QCOMPARE(recorder.events.at(2).args.value(4).toString(), QString("{frames}"));
    // Three jobs but only two pairs: the failed first job used up no file number, so the next pair
    // is still 0001.
    QCOMPARE(pagesIn(m_folder),
             (QStringList{"img0001-l.jpg", "img0001-r.jpg", "img0002-l.jpg", "img0002-r.jpg"}));
    // The flattened pages stand upright: taller than wide.
    for (const QString &name : pagesIn(m_folder)) {
        const cv::Mat page = readBack(m_folder + name);
        QVERIFY2(page.rows > page.cols, qPrintable(name));
    }
}

void TestScannerJobs::documentPage()
{
    QPolygonF corners;
    const QImage picture = documentStill(&corners);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    ScannerData job;
    job.scanMode = ScannerModeDocument;
    job.format = "png";
    job.stillImage = picture;
    job.captureSize = picture.size();
    // The borders come in preview coordinates, a quarter of the still.
    QPolygonF preview;
    // The thread multiplies borders by scaleX and scaleY: a still corner at 800 is handed over as
    // 200, and 200 x 4 gives 800 again.
    for (const QPointF &c : corners)
        preview << c / 4.0;
    job.edges << border(preview);
    job.scaleX = job.scaleY = 4.0;
    thread.addScannerData(job);
    // A copy that differs only in its missing border, so the Error can have no other cause.
    ScannerData noBorder = job;
    noBorder.edges.clear();
    thread.addScannerData(noBorder);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.kinds(), (QStringList{"ScannerImage", "Error"}));
    QCOMPARE(pagesIn(m_folder), QStringList{"img0001.png"});
    const cv::Mat page = readBack(m_folder + "img0001.png");
    // The ratio of a 210 x 297 sheet is 0.707. A cut of the wrong shape, or one with width and
    // height swapped (1.414), falls outside the 0.03.
    QVERIFY(qAbs(double(page.cols) / page.rows - 210.0 / 297.0) < 0.03);
}

void TestScannerJobs::manualAreas()
{
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::white);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    ScannerData job;
    job.scanMode = ScannerModeManual;
    job.format = "png";
    job.stillImage = picture;
    job.captureSize = picture.size();
    job.scaleX = job.scaleY = 2.0;
    // Doubled by the scale, the areas become 200 x 100 at (20, 20), 40 x 40 at (1000, 20) and 400
    // x 200 at (600, 500). The second starts beyond the 800-pixel width. The third is cut to 800 -
    // 600 - 1 = 199 by 600 - 500 - 1 = 99.
    job.edges << border(QPolygonF(QRectF(10, 10, 100, 50))) << border(QPolygonF(QRectF(500, 10, 20, 20)))
              << border(QPolygonF(QRectF(300, 250, 200, 100)));
    thread.addScannerData(job);
    QVERIFY(pipelinerig::drain(thread));
    // The area right of the picture is skipped; the one past the edge is cut
    // one column short of it.
    QCOMPARE(pagesIn(m_folder), (QStringList{"img0001.png", "img0002.png"}));
    const cv::Mat first = readBack(m_folder + "img0001.png");
    const cv::Mat second = readBack(m_folder + "img0002.png");
    QCOMPARE(cv::Size(first.cols, first.rows), cv::Size(200, 100));
    QCOMPARE(cv::Size(second.cols, second.rows), cv::Size(199, 99));
    // Skipping an area is not a failure: no Error, and no gap in the numbers either.
    QCOMPARE(recorder.of("Error").size(), 0);
}

void TestScannerJobs::certificateSides_data()
{
    QTest::addColumn<int>("merge");
    QTest::addColumn<int>("frontColorMode");
    QTest::addColumn<bool>("failedFrontBetween");
    // Merge 1 puts the back below the front, 2 puts it to the right.
    QTest::newRow("one above the other") << 1 << int(ColorModeColor) << false;
    QTest::newRow("side by side") << 2 << int(ColorModeColor) << false;
    QTest::newRow("grey front, colour back") << 1 << int(ColorModeGrey) << false;
    QTest::newRow("a failed front is not merged with the one before") << 1 << int(ColorModeColor) << true;
}

void TestScannerJobs::certificateSides()
{
    QFETCH(int, merge);
    QFETCH(int, frontColorMode);
    QFETCH(bool, failedFrontBetween);
    g_scannerCertificatesMerge = merge;
    // Each side is a plain card filling its still; its one border is the
    // still's frame, corrected by the image library.
    const auto side = [](QColor colour, QSize size, int cardSide, int colorMode) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        ScannerData job;
        job.scanMode = ScannerModeCertificate;
        job.colorMode = colorMode;
        job.format = "png";
        job.stillImage = picture;
        job.captureSize = size;
        job.cardSide = cardSide;
        // Corners are pixel positions, so the far ones lie at width - 1 and height - 1.
        const double w = size.width() - 1, h = size.height() - 1;
        job.edges << border(QPolygonF({QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}));
        return job;
    };
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    // A front (side 0) alone gives no file. It reports CardFirstSide through the Error signal and
    // is kept until the back (side 1) arrives, hence the "Error" expected first.
    thread.addScannerData(side(QColor(200, 40, 40), QSize(400, 240), 0, frontColorMode));
    QStringList expected{"Error"};
    if (failedFrontBetween) {
        ScannerData failed = side(Qt::green, QSize(400, 240), 0, ColorModeColor);
        // Without a border the second front fails, and the stored first front must be dropped with
        // it, so the back ends up alone at 300 x 200.
        failed.edges.clear();
        thread.addScannerData(failed);
        expected << "Error";
    }
    thread.addScannerData(side(QColor(40, 40, 200), QSize(300, 200), 1, ColorModeColor));
    expected << "ScannerImage";
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.kinds(), expected);
    QCOMPARE(recorder.errorCodes().first(), int(IImageTansformThread::CardFirstSide));
    // The front's number is skipped; the merged card takes the back's.
    const QStringList files = pagesIn(m_folder);
    QCOMPARE(files.size(), 1);
    cv::Mat card = readBack(m_folder + files.first());
    QVERIFY(card.channels() >= 3);
    // The at<cv::Vec3b>() reads below step three bytes per pixel, so an alpha channel has to go
    // first.
    if (card.channels() == 4)
        cv::cvtColor(card, card, cv::COLOR_BGRA2BGR);
    if (failedFrontBetween) {
        QCOMPARE(recorder.errorCodes().last(), int(IImageTansformThread::NoImage));
        QVERIFY(qAbs(card.cols - 300) <= 2 && qAbs(card.rows - 200) <= 2); // the back alone
        return;
    }
    // Stacked, the heights add up: 240 + 200 = 440, with the wider side's 400. Side by side, the
    // widths add up: 400 + 300 = 700, with the taller side's 240.
    const cv::Size expectedSize = merge == 1 ? cv::Size(400, 440) : cv::Size(700, 240);
    QVERIFY2(qAbs(card.cols - expectedSize.width) <= 3 && qAbs(card.rows - expectedSize.height) <= 3,
             qPrintable(QString("%1 x %2").arg(card.cols).arg(card.rows)));
    // Front at the top left, back after it, black where neither lies.
    const cv::Vec3b front = card.at<cv::Vec3b>(100, 150);
    // Pixels are BGR: a red front shows in channel 2. A grey front merged with a colour back has
    // equal channels, and above 40 it is not just empty black.
    QVERIFY2(frontColorMode == ColorModeGrey ? (front[0] == front[2] && front[0] > 40) : front[2] > 150,
             "front missing");
    // at() takes the row first. Row 340 is 100 rows into the stacked back (340 - 240); column 550
    // is 150 columns into the one beside the front (550 - 400).
    const cv::Vec3b back = merge == 1 ? card.at<cv::Vec3b>(340, 150) : card.at<cv::Vec3b>(100, 550);
    QVERIFY(back[0] > 150 && back[2] < 100);
    // The back is smaller than the front: column 380 lies right of its 300 columns, row 230 below
    // its 200 rows.
    const cv::Vec3b uncovered = merge == 1 ? card.at<cv::Vec3b>(340, 380) : card.at<cv::Vec3b>(230, 600);
    QCOMPARE(uncovered, cv::Vec3b(0, 0, 0));
}

void TestScannerJobs::colourModes_data()
{
    QTest::addColumn<int>("colorMode");
    QTest::addColumn<int>("channels");
    QTest::newRow("colour") << int(ColorModeColor) << 4;
    QTest::newRow("stamp") << int(ColorModeStamp) << 3;
    QTest::newRow("black and white") << int(ColorModeBlackWhite) << 1;
    QTest::newRow("grey") << int(ColorModeGrey) << 1;
}

void TestScannerJobs::colourModes()
{
    QFETCH(int, colorMode);
    QFETCH(int, channels);
    QPolygonF corners;
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    ScannerData job;
    job.scanMode = ScannerModeOriginal;
    job.colorMode = colorMode;
    job.format = "png";
    job.stillImage = documentStill(&corners);
    // The 1600 x 1200 still must be brought down to half in each direction, the size checked at
    // the end.
    job.captureSize = QSize(800, 600); // the still comes smaller
    // A red watermark is requested in every mode; the grey and black-and-white pages must keep one
    // channel in spite of it.
    job.watermark.text = "KV";
    job.watermark.color = Qt::red;
    thread.addScannerData(job);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.kinds(), QStringList{"ScannerImage"});
    const cv::Mat page = readBack(m_folder + "img0001.png");
    QCOMPARE(page.channels(), channels);
    QCOMPARE(cv::Size(page.cols, page.rows), cv::Size(800, 600));
}

QTEST_MAIN(TestScannerJobs)
#include "tst_scannerjobs.moc"
