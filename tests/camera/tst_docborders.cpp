/*
 * Checks which document borders BareCamera reports and draws, when it reuses or skips a search,
 * and when its angle window fires. The picture tests render a synthetic scene, convert it to four
 * channels and pass it to process(), which returns the borders and draws them into that same
 * frame, so both the returned corners and the pixels can be checked. Other tests bypass the search
 * by storing a border or feeding bare angles. Settings reach the camera through its setters and
 * through global variables, which init() sets before each test.
 */
#include <QtTest>
#include <QElapsedTimer>

#include <opencv2/imgproc.hpp>

#include <atomic>

#include <QThread>

#include "algorithm/ialgorithmapi.h"
#include "barecamera.h"
#include "iglobals.h"
#include "kvscene.h"

namespace {

// Channel order is blue, green, red, alpha, so this is RGB 237, 132, 15. Alpha takes part in the
// comparisons and has to be 255.
const cv::Vec4b kOrange(15, 132, 237, 255);

// The conversion fills alpha with 255, which lets an outlined pixel equal kOrange in all four
// channels.
cv::Mat bgra(const cv::Mat &bgr)
{
    cv::Mat out;
    cv::cvtColor(bgr, out, cv::COLOR_BGR2BGRA);
    return out;
}

cv::Mat emptyDesk(cv::Size size)
{
    kvscene::CardScene scene;
    scene.size = size;
    return bgra(kvscene::renderCards(scene));
}

// The nearest of the truth corners to p.
double nearest(const QPointF &p, const std::vector<cv::Point2f> &truth)
{
    // With no truth corners this start value is returned, so the callers' distance limits of 10
    // and 12 pixels fail instead of passing on an empty list.
    double best = 1e9;
    for (const cv::Point2f &t : truth)
        best = std::min(best, std::hypot(p.x() - t.x, p.y() - t.y));
    return best;
}

} // namespace

class TestDocBorders : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void singleDocument();
    void emptyDeskOutlinesNothing_data();
    void emptyDeskOutlinesNothing();
    void severalDocumentsEverySecondFrame();
    void busyLibrarySkipsFrame();
    void outlineThickness_data();
    void outlineThickness();
    void motionWindow_data();
    void motionWindow();
    void steadyAnglesNeverFire();
    void arming_data();
    void arming();
};

// Qt Test runs this before each test function and each data row. Without it, the sensitivity set
// by motionWindow() or the mode and merge setting from arming() would carry over into later tests.
void TestDocBorders::init()
{
    g_scannerSensitivity = 10;
    g_scannerMode = 5;
    g_scannerCertificatesMerge = 0;
}

void TestDocBorders::singleDocument()
{
    kvscene::DocumentScene scene;
    scene.size = cv::Size(1600, 1200);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.7, 8.0);
    kvscene::DocumentTruth truth;
    cv::Mat frame = bgra(kvscene::renderDocument(scene, &truth));
    std::vector<cv::Point2f> corners;
    for (const cv::Point2d &c : truth.corners)
        corners.emplace_back(float(c.x), float(c.y));

    BareCamera cam;
    cam.setDocBorderFlags(true, false);
    const QList<AutoEdgeData> borders = cam.process(frame);
    QCOMPARE(borders.size(), 1);
    QCOMPARE(borders.at(0).corners.size(), 4);
    QCOMPARE(borders.at(0).angle, 0.0);
    for (const QPointF &p : borders.at(0).corners)
        QVERIFY2(nearest(p, corners) < 10.0, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));

    // The outline runs along the sheet's edges in orange.
    const QPointF a = borders.at(0).corners.at(0);
    const QPointF b = borders.at(0).corners.at(1);
    // Halfway between corners 0 and 1 lies on an edge only if these two are neighbours in the
    // outline, so the pixel check also covers the corner order.
    const cv::Point mid(int((a.x() + b.x()) / 2), int((a.y() + b.y()) / 2));
    QCOMPARE(frame.at<cv::Vec4b>(mid), kOrange);
}

void TestDocBorders::emptyDeskOutlinesNothing_data()
{
    QTest::addColumn<bool>("multi");
    QTest::newRow("one document") << false;
    QTest::newRow("several documents") << true;
}

void TestDocBorders::emptyDeskOutlinesNothing()
{
    QFETCH(bool, multi);
    cv::Mat frame = emptyDesk(cv::Size(1600, 1200));
    const cv::Mat before = frame.clone();
    BareCamera cam;
    cam.setDocBorderFlags(true, multi);
    // With several documents the first frame is not searched, so a single pass would never reach
    // the search. The same frame goes in twice, and any line drawn by either pass would show in
    // the comparison below.
    for (int i = 0; i < 2; ++i)
        QVERIFY(cam.process(frame).isEmpty());
    QCOMPARE(cv::norm(frame, before, cv::NORM_INF), 0.0);
    QVERIFY(cam.docBorders().isEmpty());
}

void TestDocBorders::severalDocumentsEverySecondFrame()
{
    kvscene::CardScene scene;
    scene.size = cv::Size(1600, 1200);
    scene.cards.push_back(
        {cv::RotatedRect(cv::Point2f(450, 600), cv::Size2f(500, 320), 10), {60, 170, 230}, true});
    scene.cards.push_back(
        {cv::RotatedRect(cv::Point2f(1150, 600), cv::Size2f(420, 300), -5), {200, 120, 60}, true});
    std::vector<std::array<cv::Point2f, 4>> truth;
    const cv::Mat picture = bgra(kvscene::renderCards(scene, &truth));
    // Both cards' corners go into one list, so the match depends neither on the order of the
    // borders found nor on the order of corners within a border.
    std::vector<cv::Point2f> corners;
    for (const auto &card : truth)
        corners.insert(corners.end(), card.begin(), card.end());

    BareCamera cam;
    cam.setDocBorderFlags(true, true);

    cv::Mat first = picture.clone();
    QVERIFY(cam.process(first).isEmpty());
    // A maximum norm of zero means that no channel of any pixel changed: the first frame is
    // returned without an outline.
    QCOMPARE(cv::norm(first, picture, cv::NORM_INF), 0.0);

    cv::Mat second = picture.clone();
    const QList<AutoEdgeData> found = cam.process(second);
    QCOMPARE(found.size(), 2);
    for (const AutoEdgeData &edge : found) {
        for (const QPointF &p : edge.corners)
            QVERIFY2(nearest(p, corners) < 12.0, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }

    // The third frame does not search: it shows the second frame's borders.
    cv::Mat third = picture.clone();
    const QList<AutoEdgeData> reused = cam.process(third);
    QCOMPARE(reused.size(), 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(reused.at(i).corners, found.at(i).corners);
    // Equal pixels show that the reused borders are also drawn again, not just returned.
    QCOMPARE(cv::norm(third, second, cv::NORM_INF), 0.0);
}

void TestDocBorders::busyLibrarySkipsFrame()
{
    // Another thread keeps the image library busy with large searches.
    std::atomic<bool> running{true};
    const cv::Mat large = emptyDesk(cv::Size(4000, 3000));
    QThread *worker = QThread::create([&] {
        cv::Mat bgr;
        cv::cvtColor(large, bgr, cv::COLOR_BGRA2BGR);
        while (running) {
            // The count and the nine arrays only give the call somewhere to write. Nothing reads
            // them, because the thread exists for the load it creates.
            int count = 0;
            float v[9][10];
            IAlgorithmApi::cvFindDOCMultiBorder(bgr, &count, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                                v[8]);
        }
    });
    worker->start();

    // One document's border is kept in outline order.
    AutoEdgeData stored;
    stored.corners << QPointF(100, 100) << QPointF(700, 100) << QPointF(700, 500) << QPointF(100, 500);
    BareCamera cam;
    cam.setDocBorderFlags(true, false);
    const cv::Mat desk = emptyDesk(cv::Size(1600, 1200));
    int skipped = 0;
    // The worker holds the library only part of the time, and on a crowded
    // machine may not run at all for a while: frames until one finds it busy.
    QElapsedTimer clock;
    clock.start();
    while (skipped == 0 && clock.elapsed() < kvtest::kConditionWaitMs) {
        // The border is stored afresh for each pass, so every frame starts from the same state
        // whatever the previous one did to the list.
        cam.store({stored});
        // process() draws into its argument. A fresh copy keeps an earlier outline from satisfying
        // the pixel checks.
        cv::Mat frame = desk.clone();
        // An empty desk yields nothing; a skipped frame shows the stored border.
        const QList<AutoEdgeData> borders = cam.process(frame);
        if (!borders.isEmpty()) {
            ++skipped;
            QCOMPARE(borders.at(0).corners, stored.corners);
            // Pixels are addressed as (row, column): this one is on the top edge at y = 100, and
            // the next two are on the right and left edges at x = 700 and x = 100.
            QCOMPARE(frame.at<cv::Vec4b>(100, 400), kOrange);
            QCOMPARE(frame.at<cv::Vec4b>(300, 700), kOrange);
            QCOMPARE(frame.at<cv::Vec4b>(300, 100), kOrange);
            // The centre of the rectangle, where both diagonals cross, stays clear only if the
            // corners are joined in their stored order.
            QVERIFY(frame.at<cv::Vec4b>(300, 400) != kOrange);
        }
        QThread::msleep(5);
    }
    // The flag has to be cleared before the wait, or the worker's loop would never end. The thread
    // object may be deleted only once the thread has finished.
    running = false;
    worker->wait();
    delete worker;
    QVERIFY(skipped > 0);
}

// Thickness does not follow width alone: the 3264 wide frame expects 5, the wider 3840 one only 4.
void TestDocBorders::outlineThickness_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("thickness");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 2;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 4;
    QTest::newRow("1600x1200") << QSize(1600, 1200) << 2;
    QTest::newRow("3264x2448") << QSize(3264, 2448) << 5;
}

void TestDocBorders::outlineThickness()
{
    QFETCH(QSize, size);
    QFETCH(int, thickness);

    // A stored border is drawn on the first frame after the flags are set.
    AutoEdgeData edge;
    // Unlike the single-document case, these corners run row by row: top left, top right, bottom
    // left, bottom right.
    edge.corners << QPointF(100, 100) << QPointF(700, 100) << QPointF(100, 500) << QPointF(700, 500);
    BareCamera cam;
    cam.store({edge});
    // In this mode the first frame is not searched, so the black picture cannot replace the stored
    // border before it is drawn.
    cam.setDocBorderFlags(true, true);
    cv::Mat frame(size.height(), size.width(), CV_8UC4, cv::Scalar(0, 0, 0, 255));
    QCOMPARE(cam.process(frame).size(), 1);

    // Counts orange pixels down column 400 across the top edge at y = 100. For an expected
    // thickness of 2, counts of 2 to 4 pass.
    int rows = 0;
    for (int y = 80; y < 120; ++y)
        rows += frame.at<cv::Vec4b>(y, 400) == kOrange ? 1 : 0;
    // Thick lines get rounded ends and may grow by a pixel on each side.
    QVERIFY2(rows >= thickness && rows <= thickness + 2, qPrintable(QString::number(rows)));
    // Corners 0, 1, 3, 2: the closed outline has no diagonal.
    QVERIFY(frame.at<cv::Vec4b>(300, 400) != kOrange);
    // Joining the corners as 0, 1, 2, 3 would leave out the right edge and cross the centre
    // instead.
    QCOMPARE(frame.at<cv::Vec4b>(300, 700), kOrange);
}

// The rows fit a window of twice the sensitivity with a floor of 30: 5 and 10 would give 10 and 20
// and are raised to 30, while 40 gives 80.
void TestDocBorders::motionWindow_data()
{
    QTest::addColumn<int>("sensitivity");
    QTest::addColumn<int>("window");
    QTest::newRow("floor of 30") << 5 << 30;
    QTest::newRow("sensitivity 10") << 10 << 30;
    QTest::newRow("sensitivity 40") << 40 << 80;
}

void TestDocBorders::motionWindow()
{
    QFETCH(int, sensitivity);
    QFETCH(int, window);
    g_scannerSensitivity = sensitivity;
    BareCamera cam;
    cam.setAutoScannerFlag(true);
    QVERIFY(cam.docBorderFlag());

    // A full window at rest, one turned page, then rest at the new angle:
    // the test fires when the old angle has left the window, exactly once.
    int firedAt = -1;
    int fired = 0;
    // The frame pipeline stops feeding angles once the scanner is disarmed.
    for (int i = 1; i <= 4 * window && cam.autoScanner(); ++i) {
        // With a window of 30, frames 1 to 30 are at 0 degrees and later ones at 5. Frame 60 is
        // the first whose last 30 angles are all 5, hence the expected 2 * window.
        const float angle = i <= window ? 0.0f : 5.0f;
        if (cam.feed(angle)) {
            ++fired;
            if (firedAt < 0)
                firedAt = i;
        }
    }
    QCOMPARE(firedAt, 2 * window);
    QCOMPARE(fired, 1);
    QVERIFY(!cam.autoScanner());
    // Firing disarms the scanner and also clears the border flags that arming had set.
    QVERIFY(!cam.docBorderFlag());
    QVERIFY(!cam.multiBorderFlag());
}

void TestDocBorders::steadyAnglesNeverFire()
{
    BareCamera cam;
    cam.setAutoScannerFlag(true);
    for (int i = 0; i < 200; ++i)
        QVERIFY(!cam.feed(10.0f + float(i % 3) * 0.7f));
    QVERIFY(cam.autoScanner());
}

// Where a call should change the border flag, borderBefore holds the opposite of the expected
// value, so a call that did nothing would fail. Mode 8 starts and ends with true, which shows that
// the flag is left alone.
void TestDocBorders::arming_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("merge");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("borderBefore");
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("multi");
    QTest::newRow("document") << 4 << 0 << true << false << true << false;
    QTest::newRow("document, disarmed keeps borders") << 4 << 0 << false << false << true << false;
    // Only mode 7 with merging off expects the several-documents flag. The next row changes
    // nothing but the merge setting and expects it off.
    QTest::newRow("certificate, no merging") << 7 << 0 << true << false << true << true;
    QTest::newRow("certificate, merging") << 7 << 1 << true << false << true << false;
    QTest::newRow("book") << 5 << 0 << true << false << true << false;
    QTest::newRow("manual, disarmed") << 6 << 0 << false << true << false << false;
    QTest::newRow("original leaves the flags") << 8 << 0 << true << true << true << false;
}

void TestDocBorders::arming()
{
    QFETCH(int, mode);
    QFETCH(int, merge);
    QFETCH(bool, on);
    QFETCH(bool, borderBefore);
    QFETCH(bool, border);
    QFETCH(bool, multi);
    // Both globals are set before setAutoScannerFlag(), the call whose effect on the flags depends
    // on them.
    g_scannerMode = mode;
    g_scannerCertificatesMerge = merge;
    BareCamera cam;
    cam.setDocBorderFlags(borderBefore, false);
    cam.setAutoScannerFlag(on);
    QCOMPARE(cam.docBorderFlag(), border);
    QCOMPARE(cam.multiBorderFlag(), multi);
    QCOMPARE(cam.autoScanner(), on);
}

QTEST_MAIN(TestDocBorders)
#include "tst_docborders.moc"
