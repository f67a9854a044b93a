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
double gridDeviation(const cv::Mat &corrected)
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

cv::Mat sheetScene(cv::Size frame, double yaw, double tilt, std::vector<cv::Point2f> &corners)
{
    corners = docscene::cameraCorners(frame, kAspect, yaw, tilt, 0.6);
    return docscene::placeSheet(frame, docscene::gridSheet(kSheet, kStep), corners);
}

// The frame of a large document camera, 3200 x 2400: the pictures users
// actually search, not a reduced test size.
const cv::Size kCamera(3200, 2400);

cv::Mat deskPicture(int kind, int grey, unsigned seed)
{
    return docscene::desk(kCamera, docscene::DeskKind(kind), grey, seed);
}

// Largest distance from a true corner to the found corner nearest it, or
// infinity when two true corners share their nearest found corner.
float worstMatch(const cv::Point quad[4], const std::vector<cv::Point2f> &truth, int *hidden = nullptr,
                 float *hiddenDistance = nullptr)
{
    float worst = 0;
    int used = 0;
    for (size_t t = 0; t < truth.size(); ++t) {
        int best = 0;
        for (int k = 1; k < 4; ++k)
            if (docscene::distance(cv::Point2f(quad[k]), truth[t]) <
                docscene::distance(cv::Point2f(quad[best]), truth[t]))
                best = k;
        if (used & (1 << best))
            return INFINITY;
        used |= 1 << best;
        const float d = docscene::distance(cv::Point2f(quad[best]), truth[t]);
        if (hidden && int(t) == *hidden) {
            *hiddenDistance = d;
            continue;
        }
        worst = std::max(worst, d);
    }
    return worst;
}

QString describe(const cv::Point quad[4], const std::vector<cv::Point2f> &truth)
{
    QString s = "found";
    for (int k = 0; k < 4; ++k)
        s += QString(" (%1, %2)").arg(quad[k].x).arg(quad[k].y);
    s += ", true";
    for (const auto &t : truth)
        s += QString(" (%1, %2)").arg(double(t.x), 0, 'f', 0).arg(double(t.y), 0, 'f', 0);
    return s;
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
    void findQuadOnDesks_data();
    void findQuadOnDesks();
    void darkDeskUnchanged_data();
    void darkDeskUnchanged();
    void nothingFound_data();
    void nothingFound();
    void smallAndLargeDocuments_data();
    void smallAndLargeDocuments();
    void pageCutByFrame_data();
    void pageCutByFrame();
    void correctionOnLightDesk_data();
    void correctionOnLightDesk();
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
                                          .arg(k)
                                          .arg(quad[k].x)
                                          .arg(quad[k].y)
                                          .arg(d)
                                          .arg(truth[order[k]].x)
                                          .arg(truth[order[k]].y)));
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
                                          .arg(k)
                                          .arg(quad[k].x)
                                          .arg(quad[k].y)
                                          .arg(d)
                                          .arg(t.x)
                                          .arg(t.y)));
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
    for (const cv::Point &p : quad)
        QCOMPARE(p, cv::Point(7, 7));
}

void TestQuadCorrector::aspectRatio()
{
    QuadCorrector corrector;
    const cv::Mat frame(1500, 2000, CV_8UC3);
    auto detectedOrder = [](const std::vector<cv::Point2f> &c, cv::Point2f out[4]) {
        out[0] = c[3]; // bottom-left, top-left, top-right, bottom-right
        out[1] = c[0];
        out[2] = c[1];
        out[3] = c[2];
    };

    // Seen at a slant, the ratio is recovered from the perspective.
    cv::Point2f corners[4];
    detectedOrder(docscene::cameraCorners(cv::Size(2000, 1500), kAspect, -5, 35, 0.6, cv::Point2d(0.2, -0.1)),
                  corners);
    QVERIFY(std::fabs(corrector.quadAspectRatio(frame, corners) / kAspect - 1) < 0.01);

    // Seen square on, opposite edges are parallel: the plain edge ratio.
    const std::vector<cv::Point2f> flat{{400, 300}, {1600, 300}, {1600, 900}, {400, 900}};
    detectedOrder(flat, corners);
    QVERIFY(std::fabs(corrector.quadAspectRatio(frame, corners) - 2.0f) < 1e-4f);

    // All corners on one point: no ratio.
    for (auto &c : corners)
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
    for (const auto &c : truth)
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

using docscene::DeskKind;

void TestQuadCorrector::findQuadOnDesks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("grey");
    const struct
    {
        const char *name;
        DeskKind kind;
        int grey;
    } desks[] = {
        {"uniform 30", DeskKind::Uniform, 30},     {"uniform 60", DeskKind::Uniform, 60},
        {"uniform 90", DeskKind::Uniform, 90},     {"uniform 110", DeskKind::Uniform, 110},
        {"uniform 140", DeskKind::Uniform, 140},   {"uniform 170", DeskKind::Uniform, 170},
        {"mottled 110", DeskKind::Mottled, 110},   {"mottled 140", DeskKind::Mottled, 140},
        {"mottled 170", DeskKind::Mottled, 170},   {"wood 120", DeskKind::Wood, 120},
        {"wood 150", DeskKind::Wood, 150},         {"wood 170", DeskKind::Wood, 170},
        {"daylight 150", DeskKind::Daylight, 150},
    };
    for (const auto &d : desks)
        QTest::newRow(d.name) << int(d.kind) << d.grey;
}

void TestQuadCorrector::findQuadOnDesks()
{
    QFETCH(int, kind);
    QFETCH(int, grey);
    const cv::Mat desk = deskPicture(kind, grey, unsigned(grey + kind));
    const cv::Mat sheet = docscene::gridSheet(kSheet, kStep);
    // A light desk used to be taken for the document: the frame came back.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const auto truth = docscene::randomView(kCamera, kAspect, seed * 31 + unsigned(grey));
        cv::Point quad[4];
        QCOMPARE(findQuad(docscene::placeSheet(desk, sheet, truth), quad), 0);
        QVERIFY2(worstMatch(quad, truth) <= 0.01f * kCamera.width, qPrintable(describe(quad, truth)));
    }
    // The same desk without a document: nothing found, nothing written.
    cv::Point quad[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
    QCOMPARE(findQuad(desk, quad), -3);
    for (const cv::Point &p : quad)
        QCOMPARE(p, cv::Point(7, 7));
}

void TestQuadCorrector::darkDeskUnchanged_data()
{
    QTest::addColumn<int>("kind"); // -1: a printed page from the shared scene renderer
    QTest::addColumn<int>("grey");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<Quad>("expected");
    QTest::addColumn<QSize>("corrected");
    // Results of the detector before it learnt about light desks; on a dark
    // desk not a single pixel may move.
    QTest::newRow("uniform 30") << int(DeskKind::Uniform) << 30 << 11u
                                << Quad{{2285, 1755}, {645, 1580}, {765, 415}, {2425, 610}}
                                << QSize(1153, 1623);
    QTest::newRow("uniform 60") << int(DeskKind::Uniform) << 60 << 12u
                                << Quad{{2325, 1770}, {635, 1630}, {675, 395}, {2500, 570}}
                                << QSize(1212, 1663);
    QTest::newRow("mottled 40") << int(DeskKind::Mottled) << 40 << 13u
                                << Quad{{2365, 1765}, {630, 1660}, {585, 395}, {2570, 545}}
                                << QSize(1237, 1812);
    QTest::newRow("wood 35") << int(DeskKind::Wood) << 35 << 14u
                             << Quad{{2470, 1870}, {565, 1785}, {595, 415}, {2570, 520}} << QSize(1353, 1882);
    QTest::newRow("printed page") << -1 << 0 << 0u
                                  << Quad{{1095, 2250}, {795, 365}, {2120, 160}, {2415, 2030}}
                                  << QSize(1338, 1904);
}

void TestQuadCorrector::darkDeskUnchanged()
{
    QFETCH(int, kind);
    QFETCH(int, grey);
    QFETCH(unsigned, seed);
    QFETCH(Quad, expected);
    QFETCH(QSize, corrected);

    cv::Mat image;
    if (kind < 0) {
        kvscene::DocumentScene scene;
        scene.size = kCamera;
        scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.8, -9);
        image = kvscene::renderDocument(scene);
    } else {
        image = docscene::placeSheet(deskPicture(kind, grey, seed), docscene::gridSheet(kSheet, kStep),
                                     docscene::randomView(kCamera, kAspect, seed));
    }
    cv::Point quad[4];
    QCOMPARE(findQuad(image, quad), 0);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(QPoint(quad[k].x, quad[k].y), expected[k]);
    cv::Mat result;
    QCOMPARE(CorrectQuadAuto(image, result), 0);
    QCOMPARE(QSize(result.cols, result.rows), corrected);
}

void TestQuadCorrector::nothingFound_data()
{
    QTest::addColumn<int>("kind"); // -1: one flat grey without noise
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("speck"); // side of a white square on it, 0 none
    QTest::newRow("light desk") << int(DeskKind::Uniform) << 150 << 0;
    QTest::newRow("mottled desk") << int(DeskKind::Mottled) << 170 << 0;
    QTest::newRow("wood desk") << int(DeskKind::Wood) << 150 << 0;
    QTest::newRow("daylight desk") << int(DeskKind::Daylight) << 140 << 0;
    QTest::newRow("grey frame 101") << -1 << 101 << 0;
    QTest::newRow("grey frame 200") << -1 << 200 << 0;
    QTest::newRow("white frame") << -1 << 255 << 0;
    // A scrap of paper is no document: under 1% of the picture.
    QTest::newRow("speck on a dark desk") << int(DeskKind::Uniform) << 30 << 200;
    QTest::newRow("speck on a light desk") << int(DeskKind::Uniform) << 150 << 200;
}

void TestQuadCorrector::nothingFound()
{
    QFETCH(int, kind);
    QFETCH(int, grey);
    QFETCH(int, speck);
    cv::Mat image = kind < 0 ? cv::Mat(kCamera, CV_8UC3, cv::Scalar::all(grey)) : deskPicture(kind, grey, 5);
    if (speck > 0)
        cv::rectangle(image, cv::Rect(1200, 900, speck, speck), cv::Scalar(240, 240, 240), cv::FILLED);

    // The caller's corners stay as they were, so the chain the application
    // runs (search, then correct to the corners found) stops there too.
    cv::Point quad[4] = {};
    QCOMPARE(findQuad(image, quad), -3);
    for (const cv::Point &p : quad)
        QCOMPARE(p, cv::Point());
    const cv::Mat marker(3, 3, CV_8UC1, cv::Scalar(5));
    cv::Mat result = marker;
    QCOMPARE(CorrectQuad(image, result, quad), -3);
    QCOMPARE(CorrectQuadAuto(image, result), -2);
    QCOMPARE(result.data, marker.data);
}

void TestQuadCorrector::smallAndLargeDocuments_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("document"); // 0 business card, 1 ID card, 2 page filling the frame
    QTest::addColumn<double>("yaw");
    for (int document = 0; document < 3; ++document) {
        const char *name[] = {"business card", "ID card", "filling page"};
        const double yaw = document == 2 ? 2.0 : 20.0 - 25.0 * document;
        QTest::addRow("%s, dark desk", name[document]) << int(DeskKind::Uniform) << 30 << document << yaw;
        QTest::addRow("%s, light desk", name[document]) << int(DeskKind::Uniform) << 160 << document << yaw;
        QTest::addRow("%s, mottled desk", name[document]) << int(DeskKind::Mottled) << 170 << document << yaw;
        QTest::addRow("%s, wood desk", name[document]) << int(DeskKind::Wood) << 150 << document << yaw;
    }
}

void TestQuadCorrector::smallAndLargeDocuments()
{
    QFETCH(int, kind);
    QFETCH(int, grey);
    QFETCH(int, document);
    QFETCH(double, yaw);

    // The view of a document camera is about 440 mm wide: a card of 85 mm
    // covers some 3% of the picture.
    cv::Mat face;
    std::vector<cv::Point2f> truth;
    if (document == 0) {
        face = docscene::gridSheet(cv::Size(850, 550), 1000);
        truth = docscene::cameraCorners(kCamera, 85.0 / 55.0, yaw, 5, 85.0 / 440, cv::Point2d(0.5, 0.3));
    } else if (document == 1) {
        // A pale ID card with a darker photo.
        face = cv::Mat(540, 856, CV_8UC3, cv::Scalar(228, 226, 214));
        cv::rectangle(face, cv::Rect(60, 150, 200, 260), cv::Scalar(150, 140, 130), cv::FILLED);
        truth = docscene::cameraCorners(kCamera, 85.6 / 54.0, yaw, 0, 85.6 / 440, cv::Point2d(-0.3, -0.2));
    } else {
        // A page filling the frame but for a thin strip of desk.
        face = docscene::gridSheet(kSheet, kStep);
        truth = docscene::cameraCorners(kCamera, kAspect, yaw, 4, 0.94);
    }
    const cv::Mat image = docscene::placeSheet(deskPicture(kind, grey, 9), face, truth);
    cv::Point quad[4];
    QCOMPARE(findQuad(image, quad), 0);
    QVERIFY2(worstMatch(quad, truth) <= 0.01f * kCamera.width, qPrintable(describe(quad, truth)));
}

void TestQuadCorrector::pageCutByFrame_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("grey");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<QPointF>("offset"); // of the page, in page heights
    QTest::addColumn<int>("hidden");     // the corner past the edge: 0 TL, 1 TR, 2 BR, 3 BL

    QTest::newRow("bottom, dark desk") << int(DeskKind::Uniform) << 30 << -12.0 << QPointF(-0.1, 0.4) << 3;
    QTest::newRow("bottom, light desk") << int(DeskKind::Uniform) << 160 << -12.0 << QPointF(-0.1, 0.4) << 3;
    QTest::newRow("bottom, wood desk") << int(DeskKind::Wood) << 150 << 10.0 << QPointF(0.05, 0.45) << 2;
    QTest::newRow("right, mottled desk") << int(DeskKind::Mottled) << 140 << 15.0 << QPointF(0.45, 0.0) << 1;
    QTest::newRow("top, dark desk") << int(DeskKind::Uniform) << 30 << 16.0 << QPointF(0.0, -0.4) << 0;
}

void TestQuadCorrector::pageCutByFrame()
{
    QFETCH(int, kind);
    QFETCH(int, grey);
    QFETCH(double, yaw);
    QFETCH(QPointF, offset);
    QFETCH(int, hidden);

    const auto truth =
        docscene::cameraCorners(kCamera, kAspect, yaw, 8, 0.6, cv::Point2d(offset.x(), offset.y()));
    const cv::Rect frame(cv::Point(), kCamera);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(frame.contains(truth[size_t(k)]), k != hidden);
    const cv::Mat image =
        docscene::placeSheet(deskPicture(kind, grey, 3), docscene::gridSheet(kSheet, kStep), truth);
    cv::Point quad[4];
    QCOMPARE(findQuad(image, quad), 0);

    // The hidden corner is where the page's edges meet, outside the picture,
    // not a vertex on the picture's edge with a triangle of page cut off.
    float hiddenDistance = INFINITY;
    const float worst = worstMatch(quad, truth, &hidden, &hiddenDistance);
    QVERIFY2(worst <= 0.01f * kCamera.width, qPrintable(describe(quad, truth)));
    QVERIFY2(hiddenDistance <= 0.02f * kCamera.width, qPrintable(describe(quad, truth)));
}

void TestQuadCorrector::correctionOnLightDesk_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("grey");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("uniform 170") << int(DeskKind::Uniform) << 170 << 4u;
    QTest::newRow("mottled 140") << int(DeskKind::Mottled) << 140 << 5u;
    QTest::newRow("wood 150") << int(DeskKind::Wood) << 150 << 6u;
    QTest::newRow("daylight 150") << int(DeskKind::Daylight) << 150 << 7u;
}

void TestQuadCorrector::correctionOnLightDesk()
{
    QFETCH(int, kind);
    QFETCH(int, grey);
    QFETCH(unsigned, seed);

    // The same page in the same view, on a dark desk and on a light one.
    const auto view = docscene::randomView(kCamera, kAspect, seed);
    const cv::Mat sheet = docscene::gridSheet(kSheet, kStep);
    cv::Mat dark, light;
    QCOMPARE(CorrectQuadAuto(docscene::placeSheet(kCamera, sheet, view), dark), 0);
    QCOMPARE(CorrectQuadAuto(docscene::placeSheet(deskPicture(kind, grey, seed), sheet, view), light), 0);
    const QString sizes = QString("%1 x %2 on the light desk, %3 x %4 on the dark one")
                              .arg(light.cols)
                              .arg(light.rows)
                              .arg(dark.cols)
                              .arg(dark.rows);
    QVERIFY2(std::abs(light.cols - dark.cols) <= 0.02 * dark.cols, qPrintable(sizes));
    QVERIFY2(std::abs(light.rows - dark.rows) <= 0.02 * dark.rows, qPrintable(sizes));
}

QTEST_GUILESS_MAIN(TestQuadCorrector)
#include "tst_quadcorrector.moc"
