#include "docscene.h"
#include "kvscene.h"
#include "pagefix.h"
#include "quadcorrector.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <algorithm>
#include <cmath>

using Order = QVector<int>;
Q_DECLARE_METATYPE(Order)
using Quad = QVector<QPoint>;
Q_DECLARE_METATYPE(Quad)

namespace {

const cv::Size kSheet(1414, 1000); // landscape A-format sheet, grid every 100
const int kStep = 100;
const double kAspect = 1.414;

// Largest distance, in output pixels, of the grid lines seen in a corrected
// sheet from where an evenly spaced, axis-parallel grid puts them.
double gridDeviation(const cv::Mat& corrected)
{
    cv::Mat grey;
    cv::cvtColor(corrected, grey, cv::COLOR_BGR2GRAY);
    const double sx = double(grey.cols) / kSheet.width;
    const double sy = double(grey.rows) / kSheet.height;
    double worst = 0;
    auto darkest = [&](bool vertical, double expected, int across) {
        // Keep clear of the outermost pixels, which may show the desk.
        int best = -1, bestValue = 256;
        const int lo = std::max(4, int(expected) - 12);
        const int hi = std::min(vertical ? grey.cols - 5 : grey.rows - 5, int(expected) + 12);
        for (int i = lo; i <= hi; ++i) {
            const int v = vertical ? grey.at<uchar>(across, i) : grey.at<uchar>(i, across);
            if (v < bestValue) {
                bestValue = v;
                best = i;
            }
        }
        worst = std::max(worst, std::fabs(best - expected));
    };
    for (int k = 1; k * kStep < kSheet.width; ++k)
        for (int r = 0; r * kStep + kStep / 2 < kSheet.height; r += 3)
            darkest(true, k * kStep * sx, int((r * kStep + kStep / 2) * sy));
    for (int k = 1; k * kStep < kSheet.height; ++k)
        for (int c = 0; c * kStep + kStep / 2 < kSheet.width; c += 3)
            darkest(false, k * kStep * sy, int((c * kStep + kStep / 2) * sx));
    return worst;
}

cv::Mat sheetScene(cv::Size frame, double yaw, double tilt, std::vector<cv::Point2f>& corners)
{
    corners = docscene::cameraCorners(frame, kAspect, yaw, tilt, 0.6);
    return docscene::placeSheet(frame, docscene::gridSheet(kSheet, kStep), corners);
}

} // namespace

class TestQuadCorrector : public QObject
{
    Q_OBJECT

private slots:
    void findQuadCorners_data();
    void findQuadCorners();
    void findQuadOnRenderedDocument_data();
    void findQuadOnRenderedDocument();
    void findQuadTornCorner();
    void findQuadFallsBackToRectangle();
    void findQuadCodes();
    void aspectRatio();
    void rightAngleTest_data();
    void rightAngleTest();
    void outputSize_data();
    void outputSize();
    void correctQuadAnyOrder_data();
    void correctQuadAnyOrder();
    void correctQuadCodes_data();
    void correctQuadCodes();
    void correctQuadAuto_data();
    void correctQuadAuto();
    void correctQuadAutoCodes();
};

void TestQuadCorrector::findQuadCorners_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<Order>("order"); // sheet corners: 0 TL, 1 TR, 2 BR, 3 BL

    // Rectangle angle in [-45, 0): bottom-left, top-left, top-right, bottom-right.
    const Order ccwOrder{3, 0, 1, 2};
    // In [-90, -45), axis-aligned included: bottom-right, bottom-left, top-left, top-right.
    const Order cwOrder{2, 3, 0, 1};
    QTest::newRow("2000 turned ccw") << QSize(2000, 1500) << -6.0 << 0.0 << ccwOrder;
    QTest::newRow("4000 turned ccw") << QSize(4000, 3000) << -6.0 << 0.0 << ccwOrder;
    QTest::newRow("2000 turned cw") << QSize(2000, 1500) << 6.0 << 0.0 << cwOrder;
    QTest::newRow("2000 tilted") << QSize(2000, 1500) << -4.0 << 25.0 << ccwOrder;
    QTest::newRow("4000 tilted cw") << QSize(4000, 3000) << 8.0 << 20.0 << cwOrder;
}

void TestQuadCorrector::findQuadCorners()
{
    QFETCH(QSize, frame);
    QFETCH(double, yaw);
    QFETCH(double, tilt);
    QFETCH(Order, order);

    std::vector<cv::Point2f> truth;
    const cv::Mat image = sheetScene(cv::Size(frame.width(), frame.height()), yaw, tilt, truth);
    cv::Point quad[4];
    QCOMPARE(findQuad(image, quad), 0);
    // The mask's opening uses even-sized elements, which moves the top and
    // left edges 3 working pixels inwards, and the polygon's corners sit a
    // little inside the rounded corners of the mask: allow 5 working pixels.
    const float tol = 5.0f * frame.width() / 640.0f;
    for (int k = 0; k < 4; ++k) {
        const float d = docscene::distance(cv::Point2f(quad[k]), truth[order[k]]);
        QVERIFY2(d <= tol, qPrintable(QString("corner %1 (%2, %3) is %4 px from (%5, %6)")
                                          .arg(k).arg(quad[k].x).arg(quad[k].y).arg(d)
                                          .arg(truth[order[k]].x).arg(truth[order[k]].y)));
    }
}

void TestQuadCorrector::findQuadOnRenderedDocument_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<double>("turn");
    QTest::addColumn<bool>("fourChannels");
    QTest::addColumn<Order>("order");
    // A printed A4 page with sensor noise, from the shared scene renderer.
    QTest::newRow("2000 ccw") << QSize(2000, 1500) << -5.0 << false << Order{3, 0, 1, 2};
    QTest::newRow("4000 cw") << QSize(4000, 3000) << 7.0 << false << Order{2, 3, 0, 1};
    QTest::newRow("2000 ccw, 4 channels") << QSize(2000, 1500) << -5.0 << true << Order{3, 0, 1, 2};
}

void TestQuadCorrector::findQuadOnRenderedDocument()
{
    QFETCH(QSize, frame);
    QFETCH(double, turn);
    QFETCH(bool, fourChannels);
    QFETCH(Order, order);

    kvscene::DocumentScene scene;
    scene.size = cv::Size(frame.width(), frame.height());
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.75, turn);
    kvscene::DocumentTruth truth;
    cv::Mat image = kvscene::renderDocument(scene, &truth);
    QVERIFY(!image.empty());
    if (fourChannels)
        cv::cvtColor(image, image, cv::COLOR_BGR2BGRA);

    cv::Point quad[4];
    QCOMPARE(findQuad(image, quad), 0);
    const float tol = 5.0f * frame.width() / 640.0f;
    for (int k = 0; k < 4; ++k) {
        const cv::Point2f t(truth.corners[size_t(order[k])]);
        const float d = docscene::distance(cv::Point2f(quad[k]), t);
        QVERIFY2(d <= tol, qPrintable(QString("corner %1 (%2, %3) is %4 px from (%5, %6)")
                                          .arg(k).arg(quad[k].x).arg(quad[k].y).arg(d)
                                          .arg(t.x).arg(t.y)));
    }
}

void TestQuadCorrector::findQuadTornCorner()
{
    // A sheet with its top-right corner torn off along a 60-pixel cut: the
    // polygon has five vertices at first and is simplified until four are
    // left. The other three corners stay put; the torn one lands on the cut.
    std::vector<cv::Point2f> truth;
    cv::Mat image = sheetScene(cv::Size(2000, 1500), -4, 0, truth);
    const cv::Point2f tr = truth[1];
    const std::vector<cv::Point> tear{cv::Point(tr + cv::Point2f(-60, -20)),
                                      cv::Point(tr + cv::Point2f(20, -20)),
                                      cv::Point(tr + cv::Point2f(20, 60))};
    cv::fillConvexPoly(image, tear, docscene::kDesk);

    cv::Point quad[4];
    QCOMPARE(findQuad(image, quad), 0);
    const Order order{3, 0, 1, 2};
    const float tol = 5.0f * 2000 / 640.0f;
    for (int k = 0; k < 4; ++k) {
        const float d = docscene::distance(cv::Point2f(quad[k]), truth[order[k]]);
        QVERIFY2(d <= (order[k] == 1 ? 60.0f + tol : tol),
                 qPrintable(QString("corner %1 is %2 px off").arg(k).arg(d)));
    }
}

void TestQuadCorrector::findQuadFallsBackToRectangle()
{
    // A parallelogram with 74-degree corners fails the right-angle test:
    // the corners of its minimum-area rectangle come back instead.
    const std::vector<cv::Point> shape{{500, 400}, {1500, 400}, {1700, 1100}, {700, 1100}};
    cv::Mat image(1500, 2000, CV_8UC3, docscene::kDesk);
    cv::fillConvexPoly(image, shape, cv::Scalar(235, 238, 240));
    cv::Point quad[4];
    QCOMPARE(findQuad(image, quad), 0);

    // Its rectangle is axis-aligned: bottom-right, bottom-left, top-left, top-right.
    const cv::Point2f box[4] = {{1700, 1100}, {500, 1100}, {500, 400}, {1700, 400}};
    for (int k = 0; k < 4; ++k)
        QVERIFY2(docscene::distance(cv::Point2f(quad[k]), box[k]) <= 5 * 2000 / 640.0f,
                 qPrintable(QString("corner %1 (%2, %3)").arg(k).arg(quad[k].x).arg(quad[k].y)));
}

void TestQuadCorrector::findQuadCodes()
{
    cv::Point quad[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
    QCOMPARE(findQuad(cv::Mat(), nullptr), -6);
    QCOMPARE(findQuad(cv::Mat(100, 100, CV_8UC3, cv::Scalar(200, 200, 200)), nullptr), -6);
    QCOMPARE(findQuad(cv::Mat(), quad), -2);
    // Nothing brighter than 100 and no edges.
    QCOMPARE(findQuad(cv::Mat(480, 640, CV_8UC3, cv::Scalar(40, 40, 40)), quad), -3);
    // A frame so flat that it has no rows at the working width.
    QCOMPARE(findQuad(cv::Mat(1, 4000, CV_8UC3, cv::Scalar(200, 200, 200)), quad), -1);
    for (const cv::Point& p : quad)
        QCOMPARE(p, cv::Point(7, 7));
}

void TestQuadCorrector::aspectRatio()
{
    QuadCorrector corrector;
    const cv::Mat frame(1500, 2000, CV_8UC3);
    auto detectedOrder = [](const std::vector<cv::Point2f>& c, cv::Point2f out[4]) {
        out[0] = c[3]; // bottom-left, top-left, top-right, bottom-right
        out[1] = c[0];
        out[2] = c[1];
        out[3] = c[2];
    };

    // Seen at a slant, the ratio is recovered from the perspective.
    cv::Point2f corners[4];
    detectedOrder(docscene::cameraCorners(cv::Size(2000, 1500), kAspect, -5, 35, 0.6,
                                          cv::Point2d(0.2, -0.1)), corners);
    QVERIFY(std::fabs(corrector.quadAspectRatio(frame, corners) / kAspect - 1) < 0.01);

    // Seen square on, opposite edges are parallel: the plain edge ratio.
    const std::vector<cv::Point2f> flat{{400, 300}, {1600, 300}, {1600, 900}, {400, 900}};
    detectedOrder(flat, corners);
    QVERIFY(std::fabs(corrector.quadAspectRatio(frame, corners) - 2.0f) < 1e-4f);

    // All corners on one point: no ratio.
    for (auto& c : corners)
        c = cv::Point2f(10, 10);
    QVERIFY(!std::isfinite(corrector.quadAspectRatio(frame, corners)));
}

void TestQuadCorrector::rightAngleTest_data()
{
    QTest::addColumn<Quad>("corners");
    QTest::addColumn<bool>("passes");
    QTest::newRow("rectangle") << Quad{{0, 100}, {0, 0}, {200, 0}, {200, 100}} << true;
    QTest::newRow("85 degrees") << Quad{{9, 100}, {0, 0}, {200, 0}, {209, 100}} << true;
    QTest::newRow("74 degrees") << Quad{{29, 100}, {0, 0}, {200, 0}, {229, 100}} << false;
    // Two corners on one vertex: a side of length 0 and no angle to test.
    QTest::newRow("shared vertex") << Quad{{0, 0}, {0, 0}, {200, 0}, {200, 100}} << false;
}

void TestQuadCorrector::rightAngleTest()
{
    QFETCH(Quad, corners);
    QFETCH(bool, passes);
    cv::Point c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = cv::Point(corners[k].x(), corners[k].y());
    QCOMPARE(QuadCorrector::cornersNearRightAngles(c), passes);
}

void TestQuadCorrector::outputSize_data()
{
    QTest::addColumn<float>("edge");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("a4") << 1000.7f << 1.414f << true << 1000 << 707;
    QTest::newRow("nan") << 1000.0f << std::nanf("") << false << 0 << 0;
    QTest::newRow("infinite") << 1000.0f << INFINITY << false << 0 << 0;
    QTest::newRow("zero") << 1000.0f << 0.0f << false << 0 << 0;
    QTest::newRow("negative") << 1000.0f << -1.5f << false << 0 << 0;
    QTest::newRow("height beyond int") << 1000.0f << 1e-30f << false << 0 << 0;
    QTest::newRow("no edge") << 0.5f << 1.0f << false << 0 << 0;
}

void TestQuadCorrector::outputSize()
{
    QFETCH(float, edge);
    QFETCH(float, ratio);
    QFETCH(bool, ok);
    QFETCH(int, w);
    QFETCH(int, h);
    int gotW = 0, gotH = 0;
    QCOMPARE(QuadCorrector::outputSize(edge, ratio, gotW, gotH), ok);
    if (ok) {
        QCOMPARE(gotW, w);
        QCOMPARE(gotH, h);
    }
}

void TestQuadCorrector::correctQuadAnyOrder_data()
{
    QTest::addColumn<double>("yaw");
    QTest::newRow("axis-aligned") << 0.0;
    QTest::newRow("ccw 3") << -3.0;
    QTest::newRow("cw 3") << 3.0;
    QTest::newRow("ccw 30") << -30.0;
    // Reported at -60: width and height change places, the sheet stays upright.
    QTest::newRow("cw 30") << 30.0;
}

void TestQuadCorrector::correctQuadAnyOrder()
{
    QFETCH(double, yaw);
    std::vector<cv::Point2f> truth;
    const cv::Mat image = sheetScene(cv::Size(2000, 1500), yaw, 0, truth);
    std::vector<cv::Point> corners;
    for (const auto& c : truth)
        corners.emplace_back(cvRound(c.x), cvRound(c.y));

    cv::Mat first;
    int perm[4] = {0, 1, 2, 3};
    int orders = 0;
    do {
        cv::Point quad[4] = {corners[perm[0]], corners[perm[1]], corners[perm[2]], corners[perm[3]]};
        cv::Mat result;
        QCOMPARE(CorrectQuad(image, result, quad), 0);
        if (first.empty()) {
            first = result;
            QCOMPARE(first.type(), CV_8UC3);
            QVERIFY2(std::fabs(double(first.cols) / first.rows / kAspect - 1) < 0.02,
                     qPrintable(QString("%1 x %2").arg(first.cols).arg(first.rows)));
            const double dev = gridDeviation(first);
            QVERIFY2(dev <= 3.0, qPrintable(QString("grid off by %1 px").arg(dev)));
        } else {
            QCOMPARE(result.size(), first.size());
            QCOMPARE(cv::norm(result, first, cv::NORM_INF), 0.0);
        }
        ++orders;
    } while (std::next_permutation(perm, perm + 4));
    QCOMPARE(orders, 24);
}

void TestQuadCorrector::correctQuadCodes_data()
{
    QTest::addColumn<bool>("emptyImage");
    QTest::addColumn<bool>("nullQuad");
    QTest::addColumn<Quad>("quad");
    QTest::addColumn<int>("code");

    const Quad good{{100, 100}, {500, 100}, {500, 400}, {100, 400}};
    QTest::newRow("empty image") << true << false << good << -1;
    QTest::newRow("empty image, null quad") << true << true << Quad() << -1;
    QTest::newRow("null quad") << false << true << Quad() << -6;
    // Only x is looked at; y values play no part.
    QTest::newRow("all x <= 0") << false << false << Quad{{0, 10}, {-5, 400}, {0, 400}, {0, 10}} << -3;
    QTest::newRow("one x of 1") << false << false << Quad{{1, 10}, {-5, 400}, {0, 400}, {0, 10}} << 0;
    // Corners on one line span nothing: no image rather than a full-frame warp.
    QTest::newRow("collinear") << false << false << Quad{{10, 10}, {100, 10}, {200, 10}, {300, 10}} << -2;
    QTest::newRow("one point") << false << false << Quad{{50, 50}, {50, 50}, {50, 50}, {50, 50}} << -2;
    QTest::newRow("good") << false << false << good << 0;
}

void TestQuadCorrector::correctQuadCodes()
{
    QFETCH(bool, emptyImage);
    QFETCH(bool, nullQuad);
    QFETCH(Quad, quad);
    QFETCH(int, code);

    const cv::Mat image = emptyImage ? cv::Mat() : cv::Mat(600, 800, CV_8UC3, cv::Scalar(90, 90, 90));
    cv::Point pts[4];
    for (int k = 0; k < quad.size(); ++k)
        pts[k] = cv::Point(quad[k].x(), quad[k].y());
    const cv::Mat marker(3, 3, CV_8UC1, cv::Scalar(5));
    cv::Mat result = marker;
    QCOMPARE(CorrectQuad(image, result, nullQuad ? nullptr : pts), code);
    if (code == 0) {
        QVERIFY(!result.empty());
        QVERIFY(result.data != marker.data);
    } else {
        QCOMPARE(result.data, marker.data);
    }
}

void TestQuadCorrector::correctQuadAuto_data()
{
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<double>("aspectTolerance");
    // Square on, the ratio is the plain edge ratio of the detected corners.
    QTest::newRow("square on") << -4.0 << 0.0 << 2000 << 0.02;
    // Slanted, the ratio is recovered from the perspective of four detected
    // corners that are a few working pixels off, so it is looser.
    QTest::newRow("slanted") << -5.0 << 30.0 << 2000 << 0.06;
    QTest::newRow("slanted 4000") << -5.0 << 30.0 << 4000 << 0.03;
}

void TestQuadCorrector::correctQuadAuto()
{
    QFETCH(double, yaw);
    QFETCH(double, tilt);
    QFETCH(int, frameWidth);
    QFETCH(double, aspectTolerance);

    std::vector<cv::Point2f> truth;
    const cv::Mat image = sheetScene(cv::Size(frameWidth, frameWidth * 3 / 4), yaw, tilt, truth);
    cv::Mat result;
    QCOMPARE(CorrectQuadAuto(image, result), 0);
    QVERIFY2(std::fabs(double(result.cols) / result.rows / kAspect - 1) < aspectTolerance,
             qPrintable(QString("%1 x %2").arg(result.cols).arg(result.rows)));
    // Width: the sheet's bottom edge as seen.
    const float bottom = docscene::distance(truth[2], truth[3]);
    QVERIFY(std::fabs(result.cols - bottom) <= 5.0f * frameWidth / 640.0f);
    // The perspective is gone: the grid is evenly spaced and axis-parallel.
    const double dev = gridDeviation(result);
    QVERIFY2(dev <= 0.015 * result.cols, qPrintable(QString("grid off by %1 px").arg(dev)));
}

void TestQuadCorrector::correctQuadAutoCodes()
{
    const cv::Mat marker(3, 3, CV_8UC1, cv::Scalar(5));
    cv::Mat result = marker;
    QCOMPARE(CorrectQuadAuto(cv::Mat(), result), -1);
    QCOMPARE(CorrectQuadAuto(cv::Mat(480, 640, CV_8UC3, cv::Scalar(40, 40, 40)), result), -2);
    QCOMPARE(result.data, marker.data);
}

QTEST_GUILESS_MAIN(TestQuadCorrector)
#include "tst_quadcorrector.moc"
