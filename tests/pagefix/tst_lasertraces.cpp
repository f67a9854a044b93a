// Completion of broken laser stripes on rendered captures, the acceptance of
// a walked path, and the trim search on drawn page stacks.
#include "lasercapturefixture.h"
#include "laserbookflattener.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <cmath>

namespace {

// A book block on the dark desk: the page from column pageLeft to
// pageRight, and beside it the stacked page edges, narrowing outwards by
// 1.5 rows per column at top and bottom, over the given widths. The edges
// are paper, a little darker than the page.
cv::Mat drawStack(int leftStack, int rightStack, cv::RotatedRect *box)
{
    const int pageLeft = 300, pageRight = 1500, top = 300, bottom = 1300;
    cv::Mat photo(1600, 1800, CV_8UC3, cv::Scalar(24, 23, 22));
    photo(cv::Range(top, bottom), cv::Range(pageLeft, pageRight)).setTo(cv::Scalar(200, 203, 206));
    for (int k = 1; k <= leftStack; ++k) {
        const int step = int(1.5 * k);
        photo(cv::Range(top + step, bottom - step), cv::Range(pageLeft - k, pageLeft - k + 1))
            .setTo(cv::Scalar(185, 187, 190));
    }
    for (int k = 0; k < rightStack; ++k) {
        const int step = int(1.5 * (k + 1));
        photo(cv::Range(top + step, bottom - step), cv::Range(pageRight + k, pageRight + k + 1))
            .setTo(cv::Scalar(185, 187, 190));
    }
    cv::Mat noise(photo.size(), CV_8UC3);
    cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(2));
    photo += noise;
    const float x0 = float(pageLeft - leftStack), x1 = float(pageRight + rightStack);
    *box = cv::RotatedRect(cv::Point2f((x0 + x1) / 2, (top + bottom) / 2.0f),
                           cv::Size2f(float(bottom - top), x1 - x0), -90);
    return photo;
}

std::vector<cv::Point> pathOf(const std::vector<int> &rows)
{
    std::vector<cv::Point> path;
    for (size_t i = 0; i < rows.size(); ++i)
        path.emplace_back(100 + int(i), rows[i]);
    return path;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(cv::Point)

class TestLaserTraces : public QObject
{
    Q_OBJECT
private slots:
    void brokenStripeIsClosed_data();
    void brokenStripeIsClosed();
    void acceptedPath_data();
    void acceptedPath();
    void trimCuts_data();
    void trimCuts();
    void trimOutsideThePicture();
};

void TestLaserTraces::brokenStripeIsClosed_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<int>("stripe"); // from the top
    QTest::addColumn<int>("from");   // first cut column, working columns right of the fold
    QTest::newRow("type 0, right of the spine") << 0 << 1 << 40;
    QTest::newRow("type 0, left of the spine") << 0 << 2 << -100;
    QTest::newRow("type 1") << 1 << 3 << 20;
}

// 60 columns of one stripe removed from the laser mask near the spine, as
// dark print or a shadow would: the walk along the red response closes the
// gap on the stripe.
void TestLaserTraces::brokenStripeIsClosed()
{
    QFETCH(int, machineType);
    QFETCH(int, stripe);
    QFETCH(int, from);
    const lasercapture::Capture cap = lasercapture::render(lasercapture::scene(machineType));
    LaserBookFlattener engine;
    engine.setMachine(machineType);
    LaserCapture run;
    cv::Mat photo = cap.photo.clone();
    engine.prepareCapture(cap.plain, cap.laser, photo, &run);
    run.laserMask = cv::Mat::zeros(run.difference.size(), CV_8UC1);
    engine.buildLaserMask(run.difference, run.laserFrame, run.laserMask);
    run.fingerMask = cv::Mat::zeros(run.difference.size(), CV_8UC1);
    run.pageRect =
        engine.surfaceModel.findPageBoundarySkin(photo, run.photo, run.fingerMask, engine.workScale, 1);

    const double s = engine.workScale;
    const int x0 = int(cap.truth.foldColumn * s) + from, length = 60;
    auto truthRow = [&](int x) {
        return cap.truth.laserRows[size_t(stripe)][size_t(std::lround(x / s))] * s;
    };
    for (int x = x0; x < x0 + length; ++x) {
        const int r = int(truthRow(x));
        run.laserMask(cv::Range(r - 30, r + 30), cv::Range(x, x + 1)).setTo(0);
    }

    engine.completeLaserTraces(run.difference, run.laserMask, run.fingerMask, run.photo, run.pageRect);

    // Every walked point lies on the stripe. The walk ends within the dilated
    // ends of the pieces it joins and skips a column where its row was not
    // yet on the stripe; the line tracing bridges such short openings.
    int closed = 0, open = 0, longestOpen = 0;
    for (int x = x0; x < x0 + length; ++x) {
        const double r = truthRow(x);
        bool onStripe = false;
        for (int y = int(r) - 30; y < int(r) + 30; ++y) {
            if (!run.laserMask.at<uchar>(y, x))
                continue;
            QVERIFY2(std::abs(y - r) <= 2,
                     qPrintable(QString("column %1: row %2 for %3").arg(x).arg(y).arg(r)));
            onStripe = true;
        }
        closed += onStripe;
        open = onStripe ? 0 : open + 1;
        longestOpen = std::max(longestOpen, open);
    }
    QVERIFY2(closed >= 0.75 * length, qPrintable(QString::number(closed)));
    QVERIFY2(longestOpen <= 8, qPrintable(QString::number(longestOpen)));
}

void TestLaserTraces::acceptedPath_data()
{
    QTest::addColumn<std::vector<int>>("rows");
    QTest::addColumn<cv::Point>("target");
    QTest::addColumn<int>("written");
    const cv::Point none(-1, 0);
    QTest::newRow("two points") << std::vector<int>{50, 50} << none << 0;
    QTest::newRow("steady") << std::vector<int>{50, 50, 51, 51, 52} << none << 5;
    QTest::newRow("two runs") << std::vector<int>{50, 52, 54, 52, 50} << none << 5;
    // Up, down, up: cut before the first step of more than 4 rows.
    QTest::newRow("three runs") << std::vector<int>{50, 52, 54, 56, 61, 58, 56, 60} << none << 2;
    QTest::newRow("three runs, jump first") << std::vector<int>{50, 56, 54, 52, 54, 56} << none << -1;
    QTest::newRow("target near a point") << std::vector<int>{50, 50, 50, 50} << cv::Point(102, 53) << 4;
    QTest::newRow("target missed") << std::vector<int>{50, 50, 50, 50} << cv::Point(102, 55) << 0;
    QTest::newRow("target only near the last") << std::vector<int>{50, 50, 50, 60} << cv::Point(103, 61) << 0;
}

void TestLaserTraces::acceptedPath()
{
    QFETCH(std::vector<int>, rows);
    QFETCH(cv::Point, target);
    QFETCH(int, written);
    LaserBookFlattener engine;
    QCOMPARE(engine.acceptTrace(pathOf(rows), target), written);
}

void TestLaserTraces::trimCuts_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("40 and 60 columns") << 40 << 60;
    QTest::newRow("70 and 30 columns") << 70 << 30;
    QTest::newRow("left only") << 50 << 0;
}

void TestLaserTraces::trimCuts()
{
    QFETCH(int, left);
    QFETCH(int, right);
    cv::RotatedRect box;
    const cv::Mat photo = drawStack(left, right, &box);
    LaserBookFlattener engine;
    engine.trimCuts[0] = engine.trimCuts[1] = -7;
    int flags[2] = {-1, -1};
    QVERIFY(engine.findTrimCuts(photo, &box, flags));
    QCOMPARE(flags[0], left > 0 ? 0 : -1);
    QCOMPARE(flags[1], right > 0 ? 0 : -1);
    if (left > 0)
        QVERIFY2(std::abs(engine.trimCuts[0] - left) <= 5, qPrintable(QString::number(engine.trimCuts[0])));
    else
        QCOMPARE(engine.trimCuts[0], -7);
    if (right > 0)
        QVERIFY2(std::abs(engine.trimCuts[1] - right) <= 5, qPrintable(QString::number(engine.trimCuts[1])));
    else
        QCOMPARE(engine.trimCuts[1], -7);
}

void TestLaserTraces::trimOutsideThePicture()
{
    LaserBookFlattener engine;
    engine.trimCuts[0] = 3;
    int flags[2] = {-1, -1};
    const cv::Mat photo(500, 500, CV_8UC3, cv::Scalar::all(100));
    const cv::RotatedRect away(cv::Point2f(2000, 2000), cv::Size2f(300, 300), -90);
    QVERIFY(!engine.findTrimCuts(photo, &away, flags));
    QCOMPARE(flags[0], -1);
    QCOMPARE(engine.trimCuts[0], 3);
}

QTEST_APPLESS_MAIN(TestLaserTraces)
#include "tst_lasertraces.moc"
