/*
 * Runs picture jobs from three sources (visualizer, document camera, document scan) through an
 * IImageTansformThread and checks both what it signals and what it leaves on disk. A typical test
 * fills a job struct, attaches a Recorder, adds the job, waits in pipelinerig::drain, then
 * compares the recorded events with the pages read back through OpenCV. The tests share
 * process-wide state: the photo folder, the running number g_fileCurrentNum, the current mode and
 * resolution, and the collected log. init() therefore has to run before each test, and a Recorder
 * has to exist before the first job is added.
 */
#include <QtTest>

#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "barcodes.h"
#include "gonefolder.h"
#include "iglobals.h"
#include "idreaderfixture.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "logcollector.h"
#include "opencv/iopencvapi.h"
#include "pipelinerig.h"

using pipelinerig::Event;
using pipelinerig::Recorder;
using ZXing::BarcodeFormat;

// Lets a BarcodeFormat be a column of a test data table, where values are held by meta type. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(BarcodeFormat)

namespace {

// A new QImage has uninitialised pixels, so the fill is what makes the content defined. The
// default format has no alpha; pass an ARGB format when the colour is transparent.
QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// IMREAD_UNCHANGED keeps the file's own channel count, so tests can tell a one-channel grey page
// from a colour one and see alpha. Pixels come in BGR order: pure red reads as (0, 0, 255). An
// unreadable file gives an empty Mat, which then fails the size checks as 0 x 0.
cv::Mat readBack(const QString &path)
{
    return cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
}

// Sorted by name, which is also the numeric order as long as the page numbers are zero-padded to
// the same width.
QStringList pagesIn(const QString &folder)
{
    return QDir(folder).entryList({"*.jpg", "*.png"}, QDir::Files, QDir::Name);
}

AutoEdgeData border(const QPolygonF &corners, double angle = 0.0)
{
    AutoEdgeData edge;
    edge.angle = angle;
    edge.corners = corners;
    return edge;
}

// Corners of an upright rectangle in the order the border search gives them.
QPolygonF upright(const QRectF &r)
{
    // The order is not a walk round the outline: QRectF(60, 50, 200, 120) gives (60, 170), (60,
    // 50), (260, 170), (260, 50), so the left side comes first and then the right side, each from
    // bottom to top.
    return QPolygonF({r.bottomLeft(), r.topLeft(), r.bottomRight(), r.topRight()});
}

// What the document camera shows of a page lying under it: the virtual
// camera's folder scene playing the page.
QImage cameraFrame(const QImage &page, const QString &folder)
{
    // The page must be on disk before the scene is built on its folder. Use a separate folder for
    // each page, or the scene finds the wrong page.png. PNG is lossless, so the code reaches the
    // scene unchanged.
    QDir().mkpath(folder);
    page.save(folder + "/page.png");
    kvscene::FolderScene scene(folder.toStdString());
    return IOpencvApi::cvMat2Image(scene.frame(0, cv::Size(1280, 960))).convertToFormat(QImage::Format_RGB32);
}

// captureSize is the picture's own size, so a test that does not care about scaling expects none.
// PNG keeps the pixels exact for the colour comparisons.
DoccameraData doccameraJob(const QImage &image, int cropMode)
{
    DoccameraData job;
    job.image = image;
    job.cropMode = cropMode;
    job.format = "png";
    job.captureSize = image.size();
    return job;
}

// The counterpart of doccameraJob: the picture goes into stillImage, and a scan mode takes the
// place of the crop mode. A test that wants the page enlarged overrides captureSize afterwards.
DocscanData docscanJob(const QImage &image, int scanMode)
{
    DocscanData job;
    job.stillImage = image;
    job.scanMode = scanMode;
    job.format = "png";
    job.captureSize = image.size();
    return job;
}

} // namespace

// Each test builds its own processing thread on the stack, so no queued job or kept card side
// passes from one test to the next through the thread object. Only the globals and the folders
// outlive a test.
class TestCaptureJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void visualizerComposesAndWrites();
    void visualizerCropRectOutsideIsZero();
    void visualizerUnsavedTakesNoNumber();
    void visualizerGreyWithWatermark();
    void visualizerFailedCorrection();

    void doccameraBarcodes_data();
    void doccameraBarcodes();
    void doccameraCropModes_data();
    void doccameraCropModes();
    void severalDocumentsInReadingOrder_data();
    void severalDocumentsInReadingOrder();
    void doccameraOffersTheUserResolution_data();
    void doccameraOffersTheUserResolution();
    void cardSides_data();
    void cardSides();
    void identityCard_data();
    void identityCard();

    void docscanCodeScanDecodesTwice();
    void docscanAreasAndBorders();
    void docscanBlackAndWhiteWatermark();
    void docscanMissingStill();

    void unsavedPageIsToldAsSuch_data();
    void unsavedPageIsToldAsSuch();

private:
    pipelinerig::PhotoFolders m_folders;
    // Folder of the running test or data row. File names are appended to it directly, so it has to
    // end with a separator.
    QString m_folder;
};

void TestCaptureJobs::initTestCase()
{
    // The collected messages are what the logHas checks in identityCard and docscanMissingStill
    // search.
    qInstallMessageHandler(kvtest::collectLog);
    QVERIFY(m_folders.isValid());
}

// QtTest calls this before each test function and again before each data row. A fresh folder means
// pagesIn sees only that row's pages, and a cleared log means a match cannot come from an earlier
// row. Most tests expect img0001 as the first page, so the numbering must stand at 1 once this has
// run.
void TestCaptureJobs::init()
{
    m_folder = m_folders.next();
    kvtest::clearLog();
}

// ---- visualizer ----------------------------------------------------------------

void TestCaptureJobs::visualizerComposesAndWrites()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    VisualizerData job;
    job.image = filled(QSize(200, 150), QColor(128, 128, 128));
    job.overlayImage = filled(QSize(200, 150), Qt::transparent, QImage::Format_ARGB32);
    // The painter is a temporary that ends with this statement, so the overlay is no longer being
    // painted on when the job is handed over.
    QPainter(&job.overlayImage).fillRect(20, 20, 30, 30, Qt::red);
    job.format = "png";
    job.rotation = 90;
    job.watermark.text = "W";
    job.watermark.font = QFont("Liberation Sans", 30);
    job.watermark.color = Qt::blue;
    job.watermark.position = 2;
    thread.addVisualizerData(job);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.kinds(), QStringList{"VisualizerImage"});
    const Event &e = recorder.events.first();
    QCOMPARE(e.path(), m_folder + "img0001.png");
    // For a saved page the signal carries a small preview, at most 150 on a side; the full-size
    // picture is only in the file. Compare visualizerUnsavedTakesNoNumber, where the signal has
    // the full picture.
    QVERIFY(e.image().width() <= 150 && e.image().height() <= 150);
    cv::Mat file = readBack(e.path());
    QCOMPARE(cv::Size(file.cols, file.rows), cv::Size(150, 200)); // turned a quarter
    // Drops the alpha so that at<cv::Vec3b> steps over whole pixels; on four-channel data it would
    // read from the wrong offsets.
    cv::cvtColor(file, file, cv::COLOR_BGRA2BGR);
    // A quarter clockwise: picture (x, y) lands at (149 - y, x).
    QCOMPARE(file.at<cv::Vec3b>(35, 149 - 35), cv::Vec3b(0, 0, 255)); // the annotation
    // Row 100, column 75 comes from picture point (100, 74), as 149 - 74 = 75. That is the middle
    // of the frame, clear of both annotation and watermark.
    QCOMPARE(file.at<cv::Vec3b>(100, 75), cv::Vec3b(128, 128, 128));  // the frame
    // The watermark sat at the bottom right, now at the bottom left.
    int blue = 0;
    // These rows and columns are picture x 150 to 199 and y 100 to 149, the bottom-right corner
    // before the turn. A pixel counts when its blue is high and its red low, which leaves out the
    // grey frame (128 in each channel).
    for (int y = 150; y < 200; ++y)
        for (int x = 0; x < 50; ++x)
            blue += file.at<cv::Vec3b>(y, x)[0] > 200 && file.at<cv::Vec3b>(y, x)[2] < 80;
    QVERIFY(blue > 20);
}

void TestCaptureJobs::visualizerCropRectOutsideIsZero()
{
    IImageTansformThread thread(nullptr, nullptr);
    VisualizerData job;
    job.image = filled(QSize(200, 150), Qt::white);
    job.format = "png";
    // Only 50 x 50 of this rectangle lies on the 200 x 150 picture. The page still gets the full
    // 100 x 100 asked for: (10, 10) is picture point (160, 110) and stays white, while (80, 80)
    // would be (230, 180), off the picture, and is fully transparent.
    job.cropRect = QRect(150, 100, 100, 100);
    thread.addVisualizerData(job);
    QVERIFY(pipelinerig::drain(thread));
    const cv::Mat file = readBack(m_folder + "img0001.png");
    QCOMPARE(cv::Size(file.cols, file.rows), cv::Size(100, 100));
    QCOMPARE(file.at<cv::Vec4b>(10, 10), cv::Vec4b(255, 255, 255, 255));
    QCOMPARE(file.at<cv::Vec4b>(80, 80), cv::Vec4b(0, 0, 0, 0));
}

void TestCaptureJobs::visualizerUnsavedTakesNoNumber()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    VisualizerData job;
    job.image = filled(QSize(640, 480), Qt::green);
    job.format = "jpg";
    // An unsaved job is still signalled, but with an empty path. It must not use up a number
    // either, or the saved pages would have a gap.
    job.save = false;
    thread.addVisualizerData(job);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.kinds(), QStringList{"VisualizerImage"});
    QCOMPARE(recorder.events.first().path(), QString());
    QCOMPARE(recorder.events.first().image().size(), QSize(640, 480)); // the full picture
    QCOMPARE(pagesIn(m_folder), QStringList());
    QCOMPARE(g_fileCurrentNum, 1);
}

void TestCaptureJobs::visualizerGreyWithWatermark()
{
    IImageTansformThread thread(nullptr, nullptr);
    VisualizerData job;
    job.image = filled(QSize(200, 150), QColor(250, 250, 250));
    job.colorMode = ColorModeGrey;
    job.format = "png";
    job.watermark.text = "WM";
    job.watermark.font = QFont("Liberation Sans", 30);
    // Pure red comes to about 76 in the usual grey weighting (0.299 * 255), well under the limit
    // of 150, while the page itself is at 250. A dark pixel can therefore only come from the mark.
    job.watermark.color = Qt::red;
    thread.addVisualizerData(job);
    QVERIFY(pipelinerig::drain(thread));
    const cv::Mat file = readBack(m_folder + "img0001.png");
    QCOMPARE(file.channels(), 1);
    double darkest = 0;
    cv::minMaxLoc(file, &darkest);
    QVERIFY(darkest < 150); // the watermark, grey with the page
}

void TestCaptureJobs::visualizerFailedCorrection()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    VisualizerData job;
    job.image = filled(QSize(200, 150), Qt::white);
    job.format = "png";
    // Four equal corners enclose no area, so there is nothing to straighten and the job has to
    // fail rather than write a page.
    job.edge = border(QPolygonF({QPointF(0, 0), QPointF(0, 0), QPointF(0, 0), QPointF(0, 0)}), 3.0);
    job.scaleX = job.scaleY = 1.0;
    thread.addVisualizerData(job);
    thread.addVisualizerData(VisualizerData()); // no picture at all
    QVERIFY(pipelinerig::drain(thread));
    // One error for each job: the first failure does not keep the thread from taking the second.
    // Neither failure may write a file or move the number on.
    QCOMPARE(recorder.errorCodes(), (QList<int>{1, 1}));
    QCOMPARE(pagesIn(m_folder), QStringList());
    QCOMPARE(g_fileCurrentNum, 1);
}

// ---- document camera -----------------------------------------------------------

void TestCaptureJobs::doccameraBarcodes_data()
{
    QTest::addColumn<BarcodeFormat>("format");
    QTest::addColumn<QString>("text");
    // Character 0xe9 is outside ASCII, so this row also checks that the text encoding survives the
    // decode.
    QTest::newRow("QR") << BarcodeFormat::QRCode
                        << QString("https://example.org/kv?id=42&x=%1").arg(QChar(0xe9));
    QTest::newRow("Code 128") << BarcodeFormat::Code128 << QString("KV-000123");
    QTest::newRow("EAN-13") << BarcodeFormat::EAN13 << QString("9780201379624");
    QTest::newRow("Data Matrix") << BarcodeFormat::DataMatrix << QString("DM,\"quoted\"");
    QTest::newRow("PDF417") << BarcodeFormat::PDF417 << QString("=1+2 stays as it is");
    // With nothing to decode, the result is still signalled, with an empty text. Receivers can
    // rely on an answer whenever readBarcode is set in this crop mode.
    QTest::newRow("no code") << BarcodeFormat::None << QString();
}

void TestCaptureJobs::doccameraBarcodes()
{
    QFETCH(BarcodeFormat, format);
    QFETCH(QString, text);
    const QImage page = format == BarcodeFormat::None
                            ? filled(QSize(1100, 800), QColor(245, 245, 240))
                            : kvtest::pageWithBarcode(QSize(1100, 800), format, text, 5);
    // The row's tag keeps the scene folders apart. They lie under the root and not in m_folder, so
    // page.png is not mistaken for an output page.
    const QImage frame = cameraFrame(page, m_folders.root() + "/scene-" + QTest::currentDataTag());
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    DoccameraData job = doccameraJob(frame, 0);
    job.readBarcode = true;
    thread.addDoccameraData(job);
    QVERIFY(pipelinerig::drain(thread));
    // The order matters: the picture is announced first, and the barcode event that follows names
    // the same saved file.
    QCOMPARE(recorder.kinds(), (QStringList{"DoccameraImage", "BarcodeIdentify"}));
    const Event &code = recorder.events.last();
    QCOMPARE(code.path(), m_folder + "img0001.png");
    QCOMPARE(code.args.value(1).toString(), text);
    QVERIFY(QFile::exists(code.path()));
}

void TestCaptureJobs::doccameraCropModes_data()
{
    QTest::addColumn<int>("cropMode");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<QSize>("size");
    // 1280 x 960 frame, a code in its middle; crop mode 2 cuts 400 x 300 at
    // (100, 50) of the frame as shown at half size.
    QTest::newRow("original") << 0 << 0 << true << QSize(1280, 960);
    // The decoded value plays no part in this row, since no BarcodeIdentify event is expected for
    // crop mode 4.
    QTest::newRow("portrait: no code, no cleaning") << 4 << 0 << false << QSize(1280, 960);
    QTest::newRow("original turned a quarter") << 0 << 90 << true << QSize(960, 1280);
    QTest::newRow("turned 45: not turned") << 0 << 45 << true << QSize(1280, 960);
    // The cut spans x 100 to 500 and y 50 to 350 and so misses the code around (640, 480). The
    // event is still expected, with an empty text. A half turn leaves the middle in place, so the
    // next row misses it too.
    QTest::newRow("manual area") << 2 << 0 << false << QSize(400, 300);
    QTest::newRow("manual area of the turned frame") << 2 << 180 << false << QSize(400, 300);
}

void TestCaptureJobs::doccameraCropModes()
{
    QFETCH(int, cropMode);
    QFETCH(int, rotation);
    QFETCH(bool, decoded);
    QFETCH(QSize, size);
    QImage frame = kvtest::pageWithBarcode(QSize(1280, 960), BarcodeFormat::QRCode, "crop", 6);
    QPainter(&frame).fillRect(0, 0, 20, 20, Qt::red); // a mark in the top-left corner
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    DoccameraData job = doccameraJob(frame, cropMode);
    job.rotation = rotation;
    job.readBarcode = true;
    job.removeBackground = true; // not for portraits
    job.scaleX = job.scaleY = 2.0;
    // Given in the coordinates of the shown picture: times the scale of 2 it becomes 400 x 300 at
    // (100, 50) in the frame. Modes other than 2 are expected to ignore it.
    job.area = QPolygonF(QRectF(50, 25, 200, 150));
    thread.addDoccameraData(job);
    QVERIFY(pipelinerig::drain(thread));
    QStringList expected{"DoccameraImage"};
    // Modes 3 and 4 are expected to skip the decoding even though readBarcode is set; no row here
    // uses mode 3.
    if (cropMode != 4 && cropMode != 3)
        expected << "BarcodeIdentify";
    QCOMPARE(recorder.kinds(), expected);
    if (expected.size() == 2)
        QCOMPARE(recorder.events.last().args.value(1).toString(), decoded ? QString("crop") : QString());
    cv::Mat file = readBack(m_folder + "img0001.png");
    QCOMPARE(cv::Size(file.cols, file.rows), cv::Size(size.width(), size.height()));
    if (cropMode == 4)
        QCOMPARE(file.at<cv::Vec3b>(5, 5), cv::Vec3b(0, 0, 255)); // untouched by the stamp cleaning
    // countNonZero takes a single channel only, so reshape(1) lays the 5 x 5 colour pixels out as
    // 5 rows of 15 values. Any red pixel would show up, because its blue and green values are 0.
    if (cropMode == 2 && rotation == 180) {
        // Turned before the cut: the corner mark is now at the bottom right.
        QCOMPARE(cv::countNonZero(file(cv::Rect(0, 0, 5, 5)).reshape(1) < 100), 0);
    }
}

void TestCaptureJobs::severalDocumentsInReadingOrder_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("document camera, several documents") << "doccamera";
    QTest::newRow("document scan, multi-target auto edging") << "docscan";
}

void TestCaptureJobs::severalDocumentsInReadingOrder()
{
    QFETCH(QString, screen);
    // Starting away from 1 shows that the pages carry on from the current number.
    g_fileCurrentNum = 5;
    // Two rows of two; the right one of the top row lies a little lower.
    const QRectF topLeft(60, 50, 200, 120), topRight(420, 70, 150, 100), bottomLeft(80, 330, 120, 200),
        bottomRight(400, 300, 220, 160);
    QImage frame = filled(QSize(800, 600), QColor(30, 30, 30));
    QPainter painter(&frame);
    for (const QRectF &r : {topLeft, topRight, bottomLeft, bottomRight})
        painter.fillRect(r, QColor(220, 220, 220));
    painter.end();
    // As a detector may list them; the border outside the frame gives nothing.
    QList<AutoEdgeData> edges{border(upright(bottomRight)), border(upright(topRight)),
                              border(upright(QRectF(2000, 2000, 10, 10))), border(upright(bottomLeft)),
                              border(upright(topLeft))};
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    // Both screens get the same borders in the same shuffled order and must give the same files.
    // The camera asks for them with crop mode 1 and multiTarget, the scan with its scan mode.
    if (screen == "doccamera") {
        DoccameraData job = doccameraJob(frame, 1);
        job.multiTarget = true;
        job.edges = edges;
        thread.addDoccameraData(job);
    } else {
        DocscanData job = docscanJob(frame, ScannerModeMultiAutoEdge);
        job.edges = edges;
        thread.addDocscanData(job);
    }
    QVERIFY(pipelinerig::drain(thread));
    QVERIFY(recorder.of("Error").isEmpty());
    // Five borders give four pages: the one outside the frame raises no error and takes no number,
    // so the names have no gap and the next number is 5 + 4 = 9.
    QCOMPARE(pagesIn(m_folder), (QStringList{"img0005.png", "img0006.png", "img0007.png", "img0008.png"}));
    QCOMPARE(g_fileCurrentNum, 9);
    const QList<QRectF> order{topLeft, topRight, bottomLeft, bottomRight};
    for (int i = 0; i < order.size(); ++i) {
        const cv::Mat file = readBack(m_folder + QString("img%1.png").arg(5 + i, 4, 10, QChar('0')));
        QCOMPARE(cv::Size(file.cols, file.rows), cv::Size(int(order[i].width()), int(order[i].height())));
    }
}

void TestCaptureJobs::doccameraOffersTheUserResolution_data()
{
    QTest::addColumn<bool>("leftBeforeProcessed");
    QTest::newRow("screen still shown") << false;
    QTest::newRow("screen left, resolution changed before the job runs") << true;
}

// The picture comes at the resolution offered when it was taken, whatever
// the window shows when the job runs.
void TestCaptureJobs::doccameraOffersTheUserResolution()
{
    QFETCH(bool, leftBeforeProcessed);
    g_currentMode = PageDoccamera;
    {
        // The inner scope drops the lock before the test goes on to wait for the thread.
        QMutexLocker lock(&g_currentResolutionLock);
        // The first pair is the size expected for the written page; the second matches the 1280 x
        // 960 picture the job carries.
        g_currentResolution = CameraResolution(640, 480, 1280, 960, 0);
    }
    IImageTansformThread thread(nullptr, nullptr);
    // A job before it holds the thread until the screen is left.
    QSemaphore leave, left;
    // The direct connection runs the handler on the thread that emits, so acquire() blocks the
    // processing and not the test. The thread object itself belongs to the test's thread, so an
    // automatic connection would queue the call there and hold nothing.
    connect(
        &thread, &IImageTansformThread::sgVisualizerImage, &thread,
        [&](const QImage &, const QString &) {
            leave.release();
            left.acquire();
        },
        Qt::DirectConnection);
    VisualizerData holding;
    holding.image = filled(QSize(20, 20), Qt::white);
    // Unsaved, so the holding job takes no number and the camera page is still img0001.
    holding.save = false;
    thread.addVisualizerData(holding);
    // Once this succeeds the thread is inside the handler, and the next job stays queued until
    // left is released. Without this wait the camera job's start would not be tied to the change
    // below.
    QVERIFY(leave.tryAcquire(1, 60000));
    thread.addDoccameraData(doccameraJob(filled(QSize(1280, 960), Qt::gray), 0));
    // The change falls after the job was added and before it can run. A size looked up at run time
    // would give something other than 640 x 480 here, so the value has to be fixed when the job is
    // added.
    if (leftBeforeProcessed) {
        g_currentMode = PageDocument;
        QMutexLocker lock(&g_currentResolutionLock);
        g_currentResolution = CameraResolution(320, 240, 640, 480, 0);
    }
    left.release();
    QVERIFY(pipelinerig::drain(thread));
    // Puts the shared mode back before the last checks, because a failing QCOMPARE returns at once
    // and would leave it set for later tests.
    g_currentMode = PageDocument;
    const cv::Mat file = readBack(m_folder + "img0001.png");
    QCOMPARE(cv::Size(file.cols, file.rows), cv::Size(640, 480));
}

void TestCaptureJobs::cardSides_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("merge");
    QTest::addColumn<int>("frontColorMode");
    QTest::addColumn<bool>("failedFrontBetween");
    QTest::newRow("document camera, side by side") << "doccamera" << 2 << 0 << false;
    QTest::newRow("document camera, grey front") << "doccamera" << 1 << int(ColorModeGrey) << false;
    QTest::newRow("document camera, failed front") << "doccamera" << 1 << 0 << true;
    QTest::newRow("document scan, one above the other") << "docscan" << 1 << 0 << false;
    QTest::newRow("document scan, grey front") << "docscan" << 2 << int(ColorModeGrey) << false;
    QTest::newRow("document scan, failed front") << "docscan" << 1 << 0 << true;
}

void TestCaptureJobs::cardSides()
{
    QFETCH(QString, screen);
    QFETCH(int, merge);
    QFETCH(int, frontColorMode);
    QFETCH(bool, failedFrontBetween);
    const bool doccamera = screen == "doccamera";
    g_scannerCertificatesMerge = doccamera ? merge : 7; // the document scan uses its own direction

    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    // Hands one card side to the chosen screen: cardSide 0 is the front, 1 the back. A failing
    // side is made by asking for a cut without giving one: crop mode 2 with no area, or
    // multi-target edging with no borders.
    const auto hand = [&](QImage picture, int cardSide, int colorMode, bool fails) {
        if (doccamera) {
            DoccameraData job = doccameraJob(picture, fails ? 2 : 0);
            job.cardSide = cardSide;
            job.colorMode = colorMode;
            thread.addDoccameraData(job);
        } else {
            DocscanData job =
                docscanJob(picture, fails ? int(ScannerModeMultiAutoEdge) : int(ScannerModeOriginal));
            job.cardSide = cardSide;
            job.colorMode = colorMode;
            job.cardMergeDirection = merge;
            thread.addDocscanData(job);
        }
    };
    hand(filled(QSize(300, 200), QColor(220, 40, 40)), 0, frontColorMode, false);
    // A front that fails after a good one must also discard the good one. Otherwise the back would
    // be joined to a picture the user had meant to replace.
    if (failedFrontBetween)
        hand(filled(QSize(300, 200), Qt::green), 0, 0, true);
    hand(filled(QSize(200, 100), QColor(40, 40, 220)), 1, 0, false);
    QVERIFY(pipelinerig::drain(thread));

    // The kept front is reported through the error signal with a code of its own, so not every
    // code there is a failure. In the failed-front rows the list 2, 1 is this notice followed by
    // the real failure.
    QCOMPARE(recorder.errorCodes().first(), int(IImageTansformThread::CardFirstSide));
    // The front side takes no number of its own: the card is the first page.
    const QStringList files = pagesIn(m_folder);
    QCOMPARE(files, QStringList{"img0001.png"});
    QCOMPARE(g_fileCurrentNum, 2);
    const cv::Mat card = readBack(m_folder + files.first());
    // Holds for a grey front too: the joined card has to be in colour because the back is.
    QCOMPARE(card.channels(), 3);
    if (failedFrontBetween) {
        QCOMPARE(recorder.errorCodes(), (QList<int>{2, 1}));
        QCOMPARE(cv::Size(card.cols, card.rows), cv::Size(200, 100)); // the back alone
        return;
    }
    // The front is 300 x 200 and the back 200 x 100. One above the other gives the larger width,
    // 300, by 200 + 100 = 300; side by side gives 300 + 200 = 500 by the larger height, 200.
    QCOMPARE(cv::Size(card.cols, card.rows), merge == 1 ? cv::Size(300, 300) : cv::Size(500, 200));
    const cv::Vec3b front = card.at<cv::Vec3b>(50, 50);
    // Equal channels mean grey; the lower limit rules out an empty black area, which would also
    // have equal channels.
    if (frontColorMode == ColorModeGrey)
        QVERIFY(front[0] == front[1] && front[1] == front[2] && front[0] > 30);
    else
        QCOMPARE(front, cv::Vec3b(40, 40, 220));
    // Both points lie 50 pixels into the back, which starts at row 200 or at column 300.
    // QColor(40, 40, 220) reads as (220, 40, 40) in BGR order.
    QCOMPARE(merge == 1 ? card.at<cv::Vec3b>(250, 50) : card.at<cv::Vec3b>(50, 350), cv::Vec3b(220, 40, 40));
    // The back is smaller than the front, so part of the joined picture is covered by neither
    // side: right of column 200 in the lower part, or below row 100 in the right part. It must be
    // black.
    QCOMPARE(merge == 1 ? card.at<cv::Vec3b>(250, 250) : card.at<cv::Vec3b>(150, 450), cv::Vec3b(0, 0, 0));
}

void TestCaptureJobs::identityCard_data()
{
    QTest::addColumn<bool>("reader");
    QTest::newRow("card on the reader") << true;
    QTest::newRow("no reader") << false;
}

void TestCaptureJobs::identityCard()
{
    QFETCH(bool, reader);
    idreaderfixture::Card card;
    card.fields = idreaderfixture::chineseCard();
    card.photo = idreaderfixture::portrait();
    if (reader)
        idreaderfixture::useCard(m_folders.root() + "/reader", card);
    else
        idreaderfixture::noReader();
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    DoccameraData job = doccameraJob(filled(QSize(300, 200), Qt::white), 0);
    // Side 2 is neither front nor back: it makes the job read the identity card and keep the
    // picture as an ordinary page.
    job.cardSide = 2;
    thread.addDoccameraData(job);
    QVERIFY(pipelinerig::drain(thread));
    // Taken away before the first check, because a failing check returns at once and would leave
    // the card in place for later tests.
    idreaderfixture::noReader();
    // The card's record is announced before the photo, which is kept either way.
    QCOMPARE(recorder.kinds(), (QStringList{"IDCardInfo", "DoccameraImage"}));
    const QStringList info = recorder.events.first().args.value(0).toStringList();
    if (reader) {
        // The record is the nine text fields in the fixture's order, with a tenth entry after
        // them. Without a reader the event still comes, but with an empty list.
        QCOMPARE(info.mid(0, 9), card.fields);
        QCOMPARE(info.size(), 10);
    } else {
        QCOMPARE(info, QStringList());
        QVERIFY(kvtest::logHas(QStringLiteral("打开二代身份证设备失败！")));
    }
    QCOMPARE(pagesIn(m_folder), QStringList{"img0001.png"});
}

// ---- document scan -------------------------------------------------------------

void TestCaptureJobs::docscanCodeScanDecodesTwice()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    DocscanData job = docscanJob(kvtest::pageWithBarcode(QSize(1200, 900), BarcodeFormat::Code128, "DS-77"),
                                 ScannerModeCodeScan);
    // Both sides grow by half: 1200 to 1800 and 900 to 1350. Both decodes have to report the same
    // text and the same saved file.
    job.captureSize = QSize(1800, 1350); // the written page is enlarged, the second decode uses the still
    thread.addDocscanData(job);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.kinds(), (QStringList{"DocscanImage", "BarcodeIdentify", "BarcodeIdentify"}));
    for (const Event &e : recorder.of("BarcodeIdentify")) {
        QCOMPARE(e.path(), m_folder + "img0001.png");
        QCOMPARE(e.args.value(1).toString(), QString("DS-77"));
    }
    const cv::Mat file = readBack(m_folder + "img0001.png");
    QCOMPARE(cv::Size(file.cols, file.rows), cv::Size(1800, 1350));
}

void TestCaptureJobs::docscanAreasAndBorders()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    const QImage picture = filled(QSize(800, 600), QColor(200, 200, 200));
    DocscanData areas = docscanJob(picture, ScannerModeManual);
    // The first area starts at x = 900, beyond the 800-pixel picture, and is passed over without
    // an error or a number. The second becomes img0001 at 100 x 80.
    areas.edges << border(QPolygonF(QRectF(900, 10, 50, 50))) << border(QPolygonF(QRectF(10, 10, 100, 80)));
    thread.addDocscanData(areas);
    // With no borders at all there is nothing to cut, and this job ends in the one Error event
    // instead of writing the whole picture.
    DocscanData none = docscanJob(picture, ScannerModeMultiAutoEdge);
    thread.addDocscanData(none);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.kinds(), (QStringList{"DocscanImage", "Error"}));
    QCOMPARE(pagesIn(m_folder), QStringList{"img0001.png"});
    const cv::Mat file = readBack(m_folder + "img0001.png");
    QCOMPARE(cv::Size(file.cols, file.rows), cv::Size(100, 80));
}

void TestCaptureJobs::docscanBlackAndWhiteWatermark()
{
    kvscene::DocumentScene scene;
    scene.size = cv::Size(1200, 900);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.8, 0);
    const QImage picture = IOpencvApi::cvMat2Image(kvscene::renderDocument(scene));
    IImageTansformThread thread(nullptr, nullptr);
    DocscanData job = docscanJob(picture, ScannerModeOriginal);
    job.colorMode = ColorModeBlackWhite;
    thread.addDocscanData(job);
    // The job is otherwise the same as the first, so any difference between the two files comes
    // from the mark.
    job.watermark.text = "MARK";
    job.watermark.font = QFont("Liberation Sans", 60);
    job.watermark.color = QColor(255, 0, 0);
    thread.addDocscanData(job);
    QVERIFY(pipelinerig::drain(thread));
    const cv::Mat plain = readBack(m_folder + "img0001.png");
    const cv::Mat marked = readBack(m_folder + "img0002.png");
    QCOMPARE(marked.channels(), 1);
    // The mark went through the black-and-white rendering with the page: dark
    // and in the middle (the rendering's local levels move a few pixels
    // round it).
    cv::Mat changed = plain != marked;
    // Spans x 400 to 799 and y 380 to 519, centred on (600, 450), the middle of the 1200 x 900
    // picture.
    const cv::Rect middle(400, 380, 400, 140);
    const int inside = cv::countNonZero(changed(middle));
    QVERIFY(inside > 2000);
    // Clears the counted area through a view on the same data, so the next count sees only changes
    // outside it. The inside count therefore has to be taken first. With 5000 changed pixels
    // inside, fewer than 500 are allowed outside.
    changed(middle).setTo(0);
    QVERIFY(cv::countNonZero(changed) < inside / 10);
    double darkest = 255;
    cv::minMaxLoc(marked(middle), &darkest);
    QVERIFY(darkest < 100);
}

void TestCaptureJobs::docscanMissingStill()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    // A null still must end in an error event and a log line, not in silence: the screen gets its
    // answer either way.
    thread.addDocscanData(docscanJob(QImage(), ScannerModeOriginal));
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.errorCodes(), QList<int>{1});
    QVERIFY(kvtest::logHas("DocscanImage-->error---->still image is null"));
}

// ---- pages that cannot be saved ---------------------------------------------------

void TestCaptureJobs::unsavedPageIsToldAsSuch_data()
{
    QTest::addColumn<QString>("job");
    QTest::newRow("visualizer") << "visualizer";
    QTest::newRow("document camera") << "doccamera";
    QTest::newRow("document scan") << "docscan";
}

// A page made and not written is reported as not saved (the screens stop a
// run on it and leave the telling to the output failure), never as "no
// image"; one report of each for the one page.
void TestCaptureJobs::unsavedPageIsToldAsSuch()
{
    QFETCH(QString, job);
    // Set up before the thread starts and kept until the test returns, so the folder is gone for
    // the whole run of the job.
    const kvtest::GonePhotoFolder gone(m_folder);
    QVERIFY(gone.isValid());
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    // The output failure is a signal of its own, counted here apart from the Recorder's error
    // codes: one page must give exactly one of each.
    QSignalSpy failures(&thread, &IImageTansformThread::sgOutputFailed);
    const QImage page = filled(QSize(320, 240), Qt::white);
    if (job == "visualizer") {
        VisualizerData data;
        data.image = page;
        data.format = "png";
        thread.addVisualizerData(data);
    } else if (job == "doccamera") {
        thread.addDoccameraData(doccameraJob(page, 0));
    } else {
        thread.addDocscanData(docscanJob(page, ScannerModeOriginal));
    }
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(recorder.errorCodes(), QList<int>{int(IImageTansformThread::NotSaved)});
    QCOMPARE(failures.size(), 1);
    // The failure names the folder and not the page. cleanPath takes off the trailing separator,
    // so the expected value has none.
    QCOMPARE(failures.first().at(0).toString(), QDir::cleanPath(g_photoPath));
}

// Drawing the watermark text needs the GUI application that this main sets up. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCaptureJobs)
#include "tst_capturejobs.moc"
