#include "pagesurfacemodel.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <memory>

class TestFingerPaint : public QObject
{
    Q_OBJECT
private slots:
    void confirmFinger_data();
    void confirmFinger();
    void columnRamp();
    void paintedColumns_data();
    void paintedColumns();
};

void TestFingerPaint::confirmFinger_data()
{
    // A page 300 x 200 centred at (250, 200): its left edge is column 100.
    // A removed region lies across that edge, `outside` columns on the desk
    // and 40 on the page, `thick` rows high.
    QTest::addColumn<int>("outside");
    QTest::addColumn<int>("thick");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("finger") << 60 << 30 << true;
    QTest::newRow("26 columns outside") << 26 << 30 << true;
    QTest::newRow("25 columns outside") << 25 << 30 << false;
    QTest::newRow("16 rows thick") << 60 << 16 << true;
    QTest::newRow("15 rows thick") << 60 << 15 << false;
    QTest::newRow("just under 65% of the page") << 60 << 129 << true;
    QTest::newRow("65% of the page") << 60 << 130 << false;
}

void TestFingerPaint::confirmFinger()
{
    QFETCH(int, outside);
    QFETCH(int, thick);
    QFETCH(bool, confirmed);

    cv::Mat removed = cv::Mat::zeros(400, 500, CV_8UC1);
    cv::rectangle(removed, cv::Rect(100 - outside, 190, outside + 40, thick), cv::Scalar(255), cv::FILLED);
    // A thin line along the page edge is no finger on either side.
    cv::rectangle(removed, cv::Rect(395, 120, 8, 160), cv::Scalar(255), cv::FILLED);

    auto model = std::make_unique<PageSurfaceModel>();
    FingerStrips strips;
    char sides[2] = {0, 0};
    const cv::RotatedRect box(cv::Point2f(250, 200), cv::Size2f(300, 200), 0);
    const cv::Mat mask = model->confirmFingerMask(cv::Mat(), removed, box, &strips, sides);

    QCOMPARE(strips.width, 300);
    QCOMPARE(strips.height, 200);
    QCOMPARE(strips.leftColumns, cv::Point(100, 145));
    QCOMPARE(strips.rightColumns, cv::Point(355, 400));
    QCOMPARE(strips.rows, cv::Point(120, 280));

    QCOMPARE(sides[0], char(confirmed ? 1 : 0));
    QCOMPARE(sides[1], char(0));
    QCOMPARE(mask.size(), removed.size());
    const cv::Rect onPage(102, 192, 36, std::min(thick, 280 - 190) - 4);
    if (confirmed)
        QCOMPARE(cv::countNonZero(mask(onPage)), onPage.area());
    else
        QCOMPARE(cv::countNonZero(mask), 0);
    QCOMPARE(cv::countNonZero(mask.colRange(300, 500)), 0);
}

void TestFingerPaint::columnRamp()
{
    // Blue rises from 20 at the top of the segment to 220 at its end.
    cv::Mat image(300, 100, CV_8UC3, cv::Scalar(0, 0, 0));
    image.at<cv::Vec3b>(50, 40) = cv::Vec3b(20, 100, 200);
    image.at<cv::Vec3b>(250, 40) = cv::Vec3b(220, 100, 0);
    FingerStrips strips;
    strips.centre = cv::Point2f(50, 150);
    PageSurfaceModel model;
    std::vector<cv::Point> painted;
    model.paintColumnRamp(image, strips, 200, 40, 50, 250, &painted);

    QCOMPARE(int(painted.size()), 200);
    QCOMPARE(painted.front(), cv::Point(40, 50));
    QCOMPARE(painted.back().x, 40);
    QVERIFY(painted.back().y >= 248 && painted.back().y <= 249);
    // A linear blend along the column, from the colour at the top end to the
    // colour at the bottom end.
    for (int y = 50; y < 249; y += 33) {
        const cv::Vec3b p = image.at<cv::Vec3b>(y, 40);
        QVERIFY2(std::abs(p[0] - (20 + (y - 50))) <= 1 && p[1] == 100 &&
                     std::abs(p[2] - (200 - (y - 50))) <= 1,
                 qPrintable(QString("row %1: %2 %3 %4").arg(y).arg(p[0]).arg(p[1]).arg(p[2])));
    }
    QCOMPARE(image.at<cv::Vec3b>(250, 40), cv::Vec3b(220, 100, 0));
    // Nothing written outside the column segment.
    cv::Mat touched;
    cv::cvtColor(image, touched, cv::COLOR_BGR2GRAY);
    QCOMPARE(cv::countNonZero(touched.colRange(0, 40)) + cv::countNonZero(touched.colRange(41, 100)) +
                 cv::countNonZero(touched.rowRange(0, 50)) + cv::countNonZero(touched.rowRange(251, 300)),
             0);
}

void TestFingerPaint::paintedColumns_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("firstChanged");
    QTest::addColumn<int>("lastChanged");
    // Finger mask in columns 100..104 (left) or 596..600 (right), rows 200..260.
    // The left side repeats the last segment over 4 more columns.
    QTest::newRow("left") << true << 100 << 108;
    QTest::newRow("right") << false << 596 << 600;
}

void TestFingerPaint::paintedColumns()
{
    QFETCH(bool, left);
    QFETCH(int, firstChanged);
    QFETCH(int, lastChanged);

    cv::Mat image(600, 700, CV_8UC3);
    cv::randu(image, cv::Scalar::all(0), cv::Scalar::all(256));
    const cv::Mat before = image.clone();
    cv::Mat mask = cv::Mat::zeros(600, 700, CV_8UC1);
    const int maskX = left ? 100 : 596;
    mask(cv::Rect(maskX, 200, 5, 61)).setTo(255);

    FingerStrips strips;
    strips.centre = cv::Point2f(350, 275);
    strips.leftColumns = cv::Point(100, 150);
    strips.rightColumns = cv::Point(550, 600);
    strips.rows = cv::Point(50, 500);
    char sides[2] = {char(left ? 1 : 0), char(left ? 0 : 1)};
    PageSurfaceModel model;
    model.paintOutFingers(image, mask, strips, 1.0f, sides);

    // Each finger column is painted from 75 rows above the finger to 85
    // below it: rows 125..344.
    cv::Mat changed;
    cv::absdiff(image, before, changed);
    cv::cvtColor(changed, changed, cv::COLOR_BGR2GRAY);
    const cv::Rect expected(firstChanged, 125, lastChanged - firstChanged + 1, 220);
    QCOMPARE(cv::countNonZero(changed) - cv::countNonZero(changed(expected)), 0);
    QVERIFY(cv::countNonZero(changed(expected)) > expected.area() * 9 / 10);
    for (int x = firstChanged; x <= lastChanged; ++x)
        QVERIFY2(cv::countNonZero(changed.col(x)) > 200, qPrintable(QString("column %1").arg(x)));
}

QTEST_APPLESS_MAIN(TestFingerPaint)
#include "tst_fingerpaint.moc"
