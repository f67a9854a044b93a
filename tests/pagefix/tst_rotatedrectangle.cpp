/*
 * Checks that minAreaRectLegacy and normalizeRectAngle report a rectangle with its angle in [-90,
 * 0) and with width and height matching that angle. A box of known extents and turn is built as
 * corner points, fitted, and compared by angle, size and first corner. Normalising is checked by
 * feeding in a rectangle at an arbitrary angle and requiring the same outline back. Both tests
 * read their cases from data tables and compare corners by distance, since the results are
 * floating point.
 */
#include "rotatedrectangle.h"

#include <QtTest>

#include <cmath>
#include <vector>

namespace {

// Corners of an extentX x extentY box centred at c, turned by turnDeg
// (positive = clockwise on screen, y pointing down).
std::vector<cv::Point2f> box(cv::Point2f c, float extentX, float extentY, float turnDeg)
{
    const float a = turnDeg * float(CV_PI) / 180.0f;
    std::vector<cv::Point2f> pts;
    for (const cv::Point2f q :
         {cv::Point2f(-extentX / 2, -extentY / 2), cv::Point2f(extentX / 2, -extentY / 2),
          cv::Point2f(extentX / 2, extentY / 2), cv::Point2f(-extentX / 2, extentY / 2)})
        pts.emplace_back(c.x + q.x * std::cos(a) - q.y * std::sin(a),
                         c.y + q.x * std::sin(a) + q.y * std::cos(a));
    return pts;
}

float dist(cv::Point2f a, cv::Point2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// Qt Test runs the private slots and pairs each test with the slot of the same name plus _data,
// calling the test once per row. Renaming one of a pair means renaming the other.
class TestRotatedRectangle : public QObject
{
    Q_OBJECT

private slots:
    void minAreaRect_data();
    void minAreaRect();
    void normalizeAnyAngle_data();
    void normalizeAnyAngle();
};

void TestRotatedRectangle::minAreaRect_data()
{
    // The column type, the streamed literal and the QFETCH type must be identical, hence the f
    // suffixes in the rows.
    QTest::addColumn<float>("extentX");
    QTest::addColumn<float>("extentY");
    QTest::addColumn<float>("turn");
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QPointF>("firstCorner"); // relative to the centre

    // An axis-aligned box reads -90 with width along y; the corners start
    // at the bottom right.
    QTest::newRow("wide axis-aligned") << 100.f << 50.f << 0.f << -90.f << 50.f << 100.f << QPointF(50, 25);
    QTest::newRow("tall axis-aligned") << 50.f << 100.f << 0.f << -90.f << 100.f << 50.f << QPointF(25, 50);
    QTest::newRow("square") << 60.f << 60.f << 0.f << -90.f << 60.f << 60.f << QPointF(30, 30);
    // Turned clockwise by 10: [-90, -45), corners start at the bottom right.
    QTest::newRow("wide +10") << 100.f << 50.f << 10.f << -80.f << 50.f << 100.f << QPointF(44.9, 33.3);
    // Turned counter-clockwise by 10: [-45, 0), corners start at the bottom left.
    QTest::newRow("wide -10") << 100.f << 50.f << -10.f << -10.f << 100.f << 50.f << QPointF(-44.9, 33.3);
    // This row and the next describe one rectangle: 40 x 80 turned by 30 covers the same area as
    // 80 x 40 turned by -60, so every expected value is equal.
    QTest::newRow("tall +30") << 40.f << 80.f << 30.f << -60.f << 80.f << 40.f << QPointF(-2.68, 44.64);
    QTest::newRow("wide -60") << 80.f << 40.f << -60.f << -60.f << 80.f << 40.f << QPointF(-2.68, 44.64);
}

void TestRotatedRectangle::minAreaRect()
{
    QFETCH(float, extentX);
    QFETCH(float, extentY);
    QFETCH(float, turn);
    QFETCH(float, angle);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QPointF, firstCorner);

    const cv::Point2f c(300, 200);
    const auto pts = box(c, extentX, extentY, turn);
    const cv::RotatedRect r = minAreaRectLegacy(pts);
    QVERIFY(r.angle >= -90.0f && r.angle < 0.0f);
    QVERIFY2(std::fabs(r.angle - angle) < 0.01f, qPrintable(QString::number(r.angle)));
    QVERIFY(std::fabs(r.size.width - width) < 0.05f);
    QVERIFY(std::fabs(r.size.height - height) < 0.05f);

    cv::Point2f b[4];
    r.points(b);
    const cv::Point2f first(c.x + float(firstCorner.x()), c.y + float(firstCorner.y()));
    // points() derives b[0] from angle, width and height together. For -90 with width 50 and
    // height 100 it lies at (+50, +25) from the centre, so this pins the corner order, which the
    // set comparison below ignores.
    QVERIFY2(dist(b[0], first) < 0.1f, qPrintable(QString("(%1, %2)").arg(b[0].x - c.x).arg(b[0].y - c.y)));
    // Same geometry: every corner is one of the box's corners.
    for (const cv::Point2f &q : b) {
        float best = 1e9f;
        for (const cv::Point2f &p : pts)
            best = std::min(best, dist(p, q));
        QVERIFY(best < 0.1f);
    }

    // The integer-point overload agrees.
    std::vector<cv::Point> ipts;
    for (const auto &p : pts)
        ipts.emplace_back(cvRound(p.x), cvRound(p.y));
    const cv::RotatedRect ri = minAreaRectLegacy(ipts);
    // Rounding moves a coordinate by up to half a pixel and can tilt the fitted box, so the range
    // is tested here, not the row's exact angle.
    QVERIFY(ri.angle >= -90.0f && ri.angle < 0.0f);
}

void TestRotatedRectangle::normalizeAnyAngle_data()
{
    QTest::addColumn<float>("in");
    QTest::addColumn<float>("out");
    QTest::addColumn<bool>("swapped");
    // Each quarter turn swaps width and height, so an odd number of them sets swapped: 400 - 5 *
    // 90 = -50 swaps, while 90 - 2 * 90 = -90 does not.
    QTest::newRow("already") << -30.f << -30.f << false;
    QTest::newRow("-90 stays") << -90.f << -90.f << false;
    QTest::newRow("0") << 0.f << -90.f << true;
    QTest::newRow("90") << 90.f << -90.f << false;
    QTest::newRow("30") << 30.f << -60.f << true;
    QTest::newRow("-120") << -120.f << -30.f << true;
    QTest::newRow("400") << 400.f << -50.f << true;
}

void TestRotatedRectangle::normalizeAnyAngle()
{
    QFETCH(float, in);
    QFETCH(float, out);
    QFETCH(bool, swapped);
    const cv::RotatedRect r(cv::Point2f(10, 20), cv::Size2f(7, 3), in);
    const cv::RotatedRect n = normalizeRectAngle(r);
    QVERIFY(std::fabs(n.angle - out) < 1e-3f);
    // The sides 7 and 3 differ, so a missing or extra swap shows up here.
    QCOMPARE(n.size.width, swapped ? 3.0f : 7.0f);
    QCOMPARE(n.center, r.center);

    // Same corners, as a set.
    cv::Point2f a[4], b[4];
    r.points(a);
    n.points(b);
    // A quarter turn renumbers the corners, so each is matched to its nearest counterpart, not by
    // index.
    for (const cv::Point2f &q : b) {
        float best = 1e9f;
        for (const cv::Point2f &p : a)
            best = std::min(best, dist(p, q));
        QVERIFY(best < 1e-3f);
    }
}

// Supplies a main() with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestRotatedRectangle)
#include "tst_rotatedrectangle.moc"
