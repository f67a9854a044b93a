/*
 * Calls the image thread's two cutting steps, TrapezoidalTrim and BorderTrim, directly on pictures
 * whose content is known in advance, with no thread running. Rendered sheets and cards stand in
 * for camera pictures, and a picture whose pixels carry their own coordinates shows exactly which
 * block was cut. Corners reach both steps in preview pixels, together with the factors that lead
 * back to picture pixels. The perspective tests also read the log to see which way the correction
 * went, so the log collector has to be installed first and emptied before each call.
 */
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "logcollector.h"

namespace {

// Every pixel tells where it came from: blue = x / 2, green = y / 2, red = x % 2 + 2 (y % 2).
cv::Mat positionImage(int width, int height)
{
    // cv::Mat takes rows before columns. Half the coordinate has to fit a byte, so neither side
    // may exceed 512 pixels; the 400 x 300 picture used below stays within that.
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x / 2), uchar(y / 2), uchar(x % 2 + 2 * (y % 2)));
    }
    return image;
}

// The inverse of positionImage: red holds the odd bit of x in its lowest bit and that of y in the
// next. Pixel (51, 61) is stored as blue 25, green 30, red 3, and comes back as 25 * 2 + 1 and 30
// * 2 + 1.
cv::Point origin(const cv::Vec3b &pixel)
{
    return cv::Point(pixel[0] * 2 + pixel[2] % 2, pixel[1] * 2 + pixel[2] / 2);
}

// The corners keep the order they are given in. BorderTrim's results depend on that order, so a
// caller must not sort them.
AutoEdgeData edgeOf(double angle, const QList<QPointF> &corners)
{
    AutoEdgeData edge;
    edge.angle = angle;
    for (const QPointF &c : corners)
        edge.corners << c;
    return edge;
}

// An unweighted mean of the three channels. The rectangle must lie inside the image, as OpenCV
// raises an error for a region that reaches beyond it.
double meanGrey(const cv::Mat &image, const cv::Rect &rect)
{
    const cv::Scalar m = cv::mean(image(rect));
    return (m[0] + m[1] + m[2]) / 3.0;
}

} // namespace

class TestCropSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void perspectiveCorrection_data();
    void perspectiveCorrection();
    void perspectiveCorrectionFailsEmpty();
    void borderTrim_data();
    void borderTrim();
    void quarterTurnAbove45();
    void borderTrimOfDetectedCards_data();
    void borderTrimOfDetectedCards();
};

void TestCropSteps::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
    // A global of the program, set here so that all tests start from the same value.
    g_threePhoto = false;
}

void TestCropSteps::perspectiveCorrection_data()
{
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("turn");
    // A scale of 2.0 means a preview of half the picture's size: the test divides the true corners
    // by it and hands the same factor to the trim.
    QTest::addColumn<double>("scale"); // picture pixels per preview pixel
    QTest::newRow("upright") << 0.0 << 0.0 << 1.0;
    QTest::newRow("turned, preview half size") << 0.0 << 12.0 << 2.0;
    QTest::newRow("seen at a slant") << 0.25 << 5.0 << 1.6;
}

void TestCropSteps::perspectiveCorrection()
{
    QFETCH(double, tilt);
    QFETCH(double, turn);
    QFETCH(double, scale);
    // A4 sheet; the slant pulls its top edge together, as a camera seeing
    // the page from below would.
    kvscene::DocumentScene scene;
    scene.size = cv::Size(2000, 1500);
    scene.sheetSize = cv::Size2d(210, 297);
    auto corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.75, turn);
    // Each end of the top edge moves inwards by half the tilt's share of its width. With a tilt of
    // 0.25 that is an eighth at each end, leaving three quarters of the width; a tilt of 0 leaves
    // the sheet a rectangle.
    const double pull = tilt * (corners[1].x - corners[0].x) / 2;
    corners[0].x += pull;
    corners[1].x -= pull;
    scene.corners = corners;
    kvscene::DocumentTruth truth;
    const cv::Mat picture = kvscene::renderDocument(scene, &truth);

    QList<QPointF> preview;
    for (const cv::Point2d &c : truth.corners)
        preview << QPointF(c.x / scale, c.y / scale);
    // Without this, messages from an earlier row would satisfy the checks below.
    kvtest::clearLog();
    const cv::Mat page = IImageTansformThread::TrapezoidalTrim(picture, edgeOf(turn, preview), scale, scale);
    QVERIFY(!page.empty());
    QVERIFY(kvtest::logHas("cvCorrectQuad--1"));
    QVERIFY(kvtest::logHas("TrapezoidalTrim: --> "));
    // Log texts are matched letter for letter. This one must be absent, so a changed spelling in
    // the logged message would go unnoticed here.
    QVERIFY(!kvtest::logHas("postion: "));

    // The sheet's proportions come back; its edges run along the picture's.
    const double aspect = double(page.cols) / page.rows;
    // An A4 page has an aspect of about 0.707, so 0.686 to 0.728 passes; a page turned on its
    // side, at about 1.414, does not.
    QVERIFY2(qAbs(aspect / (210.0 / 297.0) - 1.0) < 0.03, qPrintable(QString::number(aspect)));
    const int m = 6;
    for (const cv::Rect &rim : {cv::Rect(0, 0, page.cols, m), cv::Rect(0, page.rows - m, page.cols, m),
                                cv::Rect(0, 0, m, page.rows), cv::Rect(page.cols - m, 0, m, page.rows)})
        QVERIFY2(meanGrey(page, rim) > 150, "desk inside the corrected page");
}

// The corners are a valid square, so the missing picture alone causes the failure. The result must
// be an empty image, with both messages logged.
void TestCropSteps::perspectiveCorrectionFailsEmpty()
{
    kvtest::clearLog();
    const cv::Mat page = IImageTansformThread::TrapezoidalTrim(
        cv::Mat(), edgeOf(0, {{1, 1}, {50, 1}, {50, 50}, {1, 50}}), 1.0, 1.0);
    QVERIFY(page.empty());
    QVERIFY(kvtest::logHas("TrapezoidalTrim--> image is null."));
    QVERIFY(kvtest::logHas("cvCorrectQuad--2 -1"));
}

void TestCropSteps::borderTrim_data()
{
    QTest::addColumn<QList<QPointF>>("corners");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("result");
    QTest::addColumn<QPoint>("from"); // picture pixel at the result's top left; (-1, -1): empty result

    // Corner 1 is the document's top left once upright; corner 0 lies below
    // it and corner 2 beside corner 0.
    const QSize full(400, 300);
    QTest::newRow("upright") << QList<QPointF>{{50, 160}, {50, 60}, {250, 160}, {250, 60}} << full << 1.0
                             << QSize(200, 100) << QPoint(50, 60);
    QTest::newRow("scaled from the preview") << QList<QPointF>{{25, 80}, {25, 30}, {125, 80}, {125, 30}}
                                             << full << 2.0 << QSize(200, 100) << QPoint(50, 60);
    // Only the starting point moves, from (0, 0) to (1, 1); the size stays 200 x 100.
    QTest::newRow("corner at 0 clamped to 1") << QList<QPointF>{{0, 100}, {0, 0}, {200, 100}, {200, 0}}
                                              << full << 1.0 << QSize(200, 100) << QPoint(1, 1);
    // The block starts at (300, 200) in a 400 x 300 picture, so 100 columns and 100 rows are left
    // of the 200 x 150 asked for.
    QTest::newRow("beyond the size clamped, cut back")
        << QList<QPointF>{{300, 350}, {300, 200}, {500, 350}, {500, 200}} << full << 1.0 << QSize(100, 100)
        << QPoint(300, 200);
    // The corners span x 60 to 300 and y 50 to 150. Starting at corner 1, (100, 50), and counting
    // both ends, 201 columns and 101 rows remain.
    QTest::newRow("cut back at right and bottom")
        << QList<QPointF>{{60, 150}, {100, 50}, {300, 150}, {100, 150}} << full << 1.0 << QSize(201, 101)
        << QPoint(100, 50);
    // A default QSize is invalid, and the expected cut equals the first row's because the picture
    // itself is 400 x 300.
    QTest::newRow("no real size: the picture's") << QList<QPointF>{{50, 160}, {50, 60}, {250, 160}, {250, 60}}
                                                 << QSize() << 1.0 << QSize(200, 100) << QPoint(50, 60);
    QTest::newRow("corner 1 outside the region")
        << QList<QPointF>{{50, 160}, {2000, 2000}, {250, 160}, {250, 60}} << full << 1.0 << QSize()
        << QPoint(-1, -1);
    QTest::newRow("no area") << QList<QPointF>{{50, 60}, {50, 60}, {50, 60}, {50, 60}} << full << 1.0
                             << QSize() << QPoint(-1, -1);
}

void TestCropSteps::borderTrim()
{
    QFETCH(QList<QPointF>, corners);
    QFETCH(QSize, size);
    QFETCH(double, scale);
    QFETCH(QSize, result);
    QFETCH(QPoint, from);
    const cv::Mat picture = positionImage(400, 300);
    const cv::Mat cut = IImageTansformThread::BorderTrim(picture, edgeOf(0.0, corners), size, scale, scale);
    // The marker row ends here, since an empty image has no first pixel to compare.
    if (from.x() < 0) {
        QVERIFY(cut.empty());
        return;
    }
    QCOMPARE(QSize(cut.cols, cut.rows), result);
    QCOMPARE(origin(cut.at<cv::Vec3b>(0, 0)), cv::Point(from.x(), from.y()));
    // The cut is the picture's block, untouched.
    QCOMPARE(origin(cut.at<cv::Vec3b>(cut.rows - 1, cut.cols - 1)),
             cv::Point(from.x() + cut.cols - 1, from.y() + cut.rows - 1));
}

void TestCropSteps::quarterTurnAbove45()
{
    // One flat grey is enough, as only the sizes of the results are compared.
    const cv::Mat picture(600, 800, CV_8UC3, cv::Scalar(90, 90, 90));
    const QList<QPointF> corners{{300, 360}, {300, 300}, {420, 360}, {420, 300}};
    const cv::Mat at45 =
        IImageTansformThread::BorderTrim(picture, edgeOf(45.0, corners), QSize(800, 600), 1, 1);
    const cv::Mat above =
        IImageTansformThread::BorderTrim(picture, edgeOf(45.5, corners), QSize(800, 600), 1, 1);
    QVERIFY(!at45.empty() && !above.empty());
    // 45.5 turns the result a quarter back: lying at 45, standing at 45.5.
    QVERIFY(at45.cols > at45.rows);
    QVERIFY(above.cols < above.rows);
    // The sides are compared crosswise because of the quarter turn; two pixels allow for the half
    // degree between the two calls.
    QVERIFY(qAbs(above.rows - at45.cols) <= 2 && qAbs(above.cols - at45.rows) <= 2);
}

void TestCropSteps::borderTrimOfDetectedCards_data()
{
    QTest::addColumn<double>("angle");
    QTest::newRow("upright") << 0.0;
    QTest::newRow("turned 15") << 15.0;
    QTest::newRow("turned -20") << -20.0;
    // The only row beyond 45 degrees, which is why the check below accepts the card lying or
    // standing.
    QTest::newRow("turned 70") << 70.0;
}

void TestCropSteps::borderTrimOfDetectedCards()
{
    QFETCH(double, angle);
    // An ID card (85.6 x 54 mm at 8 pixels per mm) on the desk, found by the
    // library's border search as the camera finds it.
    kvscene::CardScene scene;
    scene.size = cv::Size(1600, 1200);
    scene.cards.push_back({cv::RotatedRect(cv::Point2f(800, 600), cv::Size2f(685, 432), float(angle)),
                           cv::Scalar(60, 160, 220), true});
    const cv::Mat picture = kvscene::renderCards(scene);
    int count = 0;
    // Parallel arrays with one slot per card found. A single card is drawn, so only index 0 is
    // read once the count is confirmed.
    float a[10], x1[10], y1[10], x2[10], y2[10], x3[10], y3[10], x4[10], y4[10];
    QCOMPARE(IAlgorithmApi::cvFindDOCMultiBorder(picture, &count, a, x1, y1, x2, y2, x3, y3, x4, y4), 0);
    QCOMPARE(count, 1);
    // The search's corners go on in the order it returns them. It ran on the full picture, so both
    // scale factors below are 1.
    const AutoEdgeData edge = edgeOf(a[0], {{x1[0], y1[0]}, {x2[0], y2[0]}, {x3[0], y3[0]}, {x4[0], y4[0]}});
    const cv::Mat card = IImageTansformThread::BorderTrim(picture, edge, QSize(1600, 1200), 1.0, 1.0);
    QVERIFY(!card.empty());
    // Straight and whole: the card's size either way round, card colour to
    // the corners.
    const int longer = std::max(card.cols, card.rows), shorter = std::min(card.cols, card.rows);
    // (The border search's outline runs a few pixels outside the card.)
    QVERIFY2(qAbs(longer - 685) <= 14 && qAbs(shorter - 432) <= 14,
             qPrintable(QString("%1 x %2").arg(card.cols).arg(card.rows)));
    // The probes sit 12 pixels in from each corner, to clear the few pixels of desk that the
    // outline may take in.
    for (const cv::Point &p : {cv::Point(12, 12), cv::Point(card.cols - 13, 12),
                               cv::Point(12, card.rows - 13), cv::Point(card.cols - 13, card.rows - 13)}) {
        // Channels are in BGR order: the card is drawn with blue 60 and red 220, which the limits
        // of 110 and 150 tell from the desk.
        const cv::Vec3b px = card.at<cv::Vec3b>(p);
        QVERIFY2(px[2] > 150 && px[0] < 110, qPrintable(QString("desk at %1,%2").arg(p.x).arg(p.y)));
    }
}

QTEST_MAIN(TestCropSteps)
#include "tst_cropsteps.moc"
