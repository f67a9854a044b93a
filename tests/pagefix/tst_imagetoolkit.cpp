/*
 * Checks the ImageToolkit helpers on small inputs whose right answers can be worked out by hand:
 * filters on number arrays, point and line arithmetic, pixel sampling, binarizing, edges, warping,
 * morphology, tables and buffer reuse. The array and point helpers mostly run on rows of literal
 * values; the picture helpers get synthetic images drawn inside the test, and chosen pixels are
 * then compared. Buffers are often filled beforehand with a marker value, so that a missing or
 * stray write shows up. Where a helper works in place or shares memory, the tests also pin down
 * what happens to the caller's picture.
 */
#include "imagetoolkit.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <cmath>
#include <vector>

// Qt Test runs the private slots as tests; a slot ending in _data is not a test itself but fills
// the table for its namesake, which then runs once per row. The class has no data members, so no
// test depends on another having run first.
class TestImageToolkit : public QObject
{
    Q_OBJECT

private slots:
    void medianFilter_data();
    void medianFilter();
    void gaussianSmooth_data();
    void gaussianSmooth();
    void gaussianSmoothKeepsRampAndWeightsEnds();
    void lineYSamples_data();
    void lineYSamples();
    void stepAlong_data();
    void stepAlong();
    void extremeXIndices();
    void clampInt_data();
    void clampInt();
    void sampleBilinear_data();
    void sampleBilinear();
    void keepLargestContour();
    void projections();
    void countBrightAlongLines();
    void adaptiveBinarizeInPlace();
    void sobelKeepsDarkToBrightOnly();
    void rotateTurnsCounterClockwise();
    void warpBlockFillsOutsideRed();
    void morphology();
    void tables();
    void reusedBufferKeepsEarlierPictures();
};

using Values = std::vector<float>;
// Registers the vector type with Qt's meta-type system; without it addColumn and QFETCH could not
// carry a Values column.
Q_DECLARE_METATYPE(Values)

void TestImageToolkit::medianFilter_data()
{
    // The expected rows also fix that windows are taken from the original values. In "n3",
    // position 3 sees 9, 7, 3 and gives 3; if the result 1 already stored at position 2 were read
    // instead of 9, it would give 1. Positions without a full window, one at each end for n = 3
    // and two for n = 5, keep their value.
    QTest::addColumn<Values>("in");
    QTest::addColumn<int>("n");
    QTest::addColumn<Values>("expected");
    // n = 3 takes the smallest of the three around each inner position.
    QTest::newRow("n3") << Values{5, 1, 9, 7, 3, 8} << 3 << Values{5, 1, 1, 3, 3, 8};
    // n = 5 takes the second smallest of five.
    QTest::newRow("n5") << Values{5, 1, 9, 7, 3, 8, 2} << 5 << Values{5, 1, 3, 3, 3, 8, 2};
    // Windows under 3 have no place below the median: nothing changes.
    QTest::newRow("n2") << Values{5, 1, 9} << 2 << Values{5, 1, 9};
    QTest::newRow("n1") << Values{5, 1, 9} << 1 << Values{5, 1, 9};
    // Two values hold no complete window of three, so both stay.
    QTest::newRow("shorter than window") << Values{5, 1} << 3 << Values{5, 1};
    QTest::newRow("empty") << Values{} << 3 << Values{};
}

void TestImageToolkit::medianFilter()
{
    QFETCH(Values, in);
    QFETCH(int, n);
    QFETCH(Values, expected);

    Values f = in;
    ImageToolkit::medianFilter1D(f.data(), int(f.size()), n);
    QCOMPARE(f, expected);

    // The int variant behaves alike.
    std::vector<int> i(in.begin(), in.end());
    // The sample values are all whole numbers, so the conversion to int loses nothing and the same
    // expected column serves both variants.
    ImageToolkit::medianFilter1D(i.data(), int(i.size()), n);
    QCOMPARE(std::vector<int>(expected.begin(), expected.end()), i);
}

void TestImageToolkit::gaussianSmooth_data()
{
    QTest::addColumn<float>("sigma");
    // Radius 0: a single weight, values unchanged (sigma 0 must not give NaN).
    QTest::newRow("sigma 0.1") << 0.1f;
    QTest::newRow("sigma 0") << 0.0f;
    QTest::newRow("sigma negative") << -2.0f;
}

void TestImageToolkit::gaussianSmooth()
{
    QFETCH(float, sigma);
    Values v{3, 9, -1, 4, 4, 0};
    const Values before = v;
    ImageToolkit::gaussianSmooth1D(v.data(), int(v.size()), sigma);
    // An exact comparison on purpose: with a single weight the result has to be the input itself,
    // not something close to it.
    QCOMPARE(v, before);
}

void TestImageToolkit::gaussianSmoothKeepsRampAndWeightsEnds()
{
    // A symmetric kernel keeps a straight ramp straight inside the array.
    Values ramp(40);
    for (int i = 0; i < 40; ++i)
        ramp[i] = 2.0f * i;
    ImageToolkit::gaussianSmooth1D(ramp.data(), 40, 2.0f);
    // Six values at each end are left out: there the kernel reaches past the array and the
    // one-sided mean no longer lies on the ramp.
    for (int i = 6; i < 34; ++i)
        QVERIFY2(std::fabs(ramp[i] - 2.0f * i) < 1e-3f, qPrintable(QString::number(i)));

    // At the ends only existing values count: a constant stays constant,
    // and the first value of a step is a mean of what lies to its right.
    Values flat(10, 7.0f);
    ImageToolkit::gaussianSmooth1D(flat.data(), 10, 1.5f);
    for (float x : flat)
        QVERIFY(std::fabs(x - 7.0f) < 1e-4f);

    Values step{0, 0, 0, 10, 10, 10};
    ImageToolkit::gaussianSmooth1D(step.data(), 6, 1.0f);
    // r = 3: a[0] sees a[0..3] with weights e^0, e^-0.5, e^-2, e^-4.5.
    const double w0 = 1, w1 = std::exp(-0.5), w2 = std::exp(-2.0), w3 = std::exp(-4.5);
    // Of the four values in reach only a[3] is 10, so the result is 10 * 0.0111 / 1.7530, about
    // 0.063. Dividing by the sum of the weights really used is what keeps the ends from sagging
    // towards 0.
    QVERIFY(std::fabs(step[0] - float(10 * w3 / (w0 + w1 + w2 + w3))) < 1e-4f);
    // The step is its own mirror image, so the last value is 10 minus the first, about 9.937.
    QVERIFY(std::fabs(step[0] + step[5] - 10.0f) < 1e-4f);
}

void TestImageToolkit::lineYSamples_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("step");
    // A vertical line has no slope per column, so no samples come back instead of a division by
    // zero.
    QTest::newRow("vertical") << QPointF(5, 1) << QPointF(5, 20) << 0 << 0.0f;
    // One sample per whole column, starting at a: x = 10, 9, 8, 7 gives y = 2, 4, 6, 8. The end
    // point at x = 6.3 is not reached, and the step is positive because it follows the walking
    // direction, not growing x.
    QTest::newRow("backwards 3.7") << QPointF(10, 2) << QPointF(6.3, 9.4) << 4 << float(7.4 / 3.7);
    // Both ends lie on whole columns and both count: 10 columns apart makes 11 samples, the last
    // at y = -5.
    QTest::newRow("forwards") << QPointF(0, 0) << QPointF(10, -5) << 11 << -0.5f;
}

void TestImageToolkit::lineYSamples()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(int, count);
    QFETCH(float, step);
    const cv::Point2f pa(float(a.x()), float(a.y()));
    const auto ys = ImageToolkit::lineYSamples(pa, cv::Point2f(float(b.x()), float(b.y())));
    QCOMPARE(int(ys.size()), count);
    for (int i = 0; i < count; ++i)
        QVERIFY(std::fabs(ys[i] - (pa.y + i * step)) < 1e-4f);
}

void TestImageToolkit::stepAlong_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QPoint>("d");
    QTest::addColumn<int>("t");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("t 0") << QPoint(7, 3) << QPoint(3, 4) << 0 << QPoint(7, 3);
    // 5 / 5.0001 * 10 falls just short of 10.
    QTest::newRow("down 10") << QPoint(7, 3) << QPoint(0, 5) << 10 << QPoint(7, 12);
    // -3 / 2.9999 * 0.6 * 10 = -6.0002, 4 / 4.0001 * 0.8 * 10 = 7.9998
    QTest::newRow("3-4-5") << QPoint(0, 0) << QPoint(-3, 4) << 10 << QPoint(-6, 7);
    // With no direction the point must stay put for a t above 0 too; a plain division by the
    // length would be 0 / 0 here.
    QTest::newRow("zero direction") << QPoint(4, 4) << QPoint(0, 0) << 9 << QPoint(4, 4);
}

void TestImageToolkit::stepAlong()
{
    QFETCH(QPoint, p);
    QFETCH(QPoint, d);
    QFETCH(int, t);
    QFETCH(QPoint, expected);
    const cv::Point r = ImageToolkit::stepAlong(cv::Point(p.x(), p.y()), cv::Point(d.x(), d.y()), t);
    QCOMPARE(QPoint(r.x, r.y), expected);
}

void TestImageToolkit::extremeXIndices()
{
    // Starting from 7, which is no valid index in these lists, shows whether both entries get
    // written.
    int out[2] = {7, 7};
    // With all x equal, the first point is both the leftmost and the rightmost.
    QVERIFY(ImageToolkit::extremeXIndices({{4, 0}, {4, 9}, {4, 2}}, out));
    QCOMPARE(out[0], 0);
    QCOMPARE(out[1], 0);

    // Ties go to the earlier point: x = 1 occurs at 1 and 3, x = 8 at 2 and 4, and the answers are
    // 1 and 2.
    QVERIFY(ImageToolkit::extremeXIndices({{4, 0}, {1, 9}, {8, 2}, {1, 3}, {8, 1}}, out));
    QCOMPARE(out[0], 1);
    QCOMPARE(out[1], 2);

    // No points: no index that could be read past the end.
    QVERIFY(!ImageToolkit::extremeXIndices({}, out));
    // The array still held 1 and 2 from the call before, so the failing call itself must overwrite
    // both entries.
    QCOMPARE(out[0], -1);
    QCOMPARE(out[1], -1);
}

void TestImageToolkit::clampInt_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("expected");
    QTest::newRow("inside") << 5 << 0 << 10 << 5;
    QTest::newRow("below") << -3 << 0 << 10 << 0;
    QTest::newRow("above") << 12 << 0 << 10 << 10;
    // With crossed limits the upper one is applied first: min(5, 0) = 0, then max(0, 10) = 10. The
    // opposite order would return 0.
    QTest::newRow("lo wins over hi") << 5 << 10 << 0 << 10;
}

void TestImageToolkit::clampInt()
{
    QFETCH(int, v);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, expected);
    QCOMPARE(ImageToolkit::clampInt(v, lo, hi), expected);
}

void TestImageToolkit::sampleBilinear_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("blue"); // 10 x + 20 y on the test ramp, truncated
    QTest::newRow("pixel") << 2.0f << 3.0f << true << 80;
    // 10 * 2.5 + 20 * 3.25 = 25 + 65 = 90; a linear ramp is reproduced exactly by bilinear
    // weights.
    QTest::newRow("between") << 2.5f << 3.25f << true << 90;
    // Column 7 is the last of 8 and has no right neighbour, yet a position exactly on it still
    // counts as inside.
    QTest::newRow("last column") << 7.0f << 1.5f << true << 100;
    QTest::newRow("last corner") << 7.0f << 5.0f << true << 170;
    QTest::newRow("right of image") << 7.5f << 1.0f << false << 0;
    QTest::newRow("negative") << -0.5f << 1.0f << false << 0;
    // NaN compares false with everything, so a check that merely rejects values too small or too
    // large would let it through.
    QTest::newRow("nan") << std::nanf("") << 1.0f << false << 0;
}

void TestImageToolkit::sampleBilinear()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, written);
    QFETCH(int, blue);

    // The highest blue value is 10 * 7 + 20 * 5 = 170, so the ramp never wraps around in a uchar.
    cv::Mat src(6, 8, CV_8UC3);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c)
            src.at<cv::Vec3b>(r, c) = cv::Vec3b(uchar(10 * c + 20 * r), 250, 7);
    cv::Mat dst(2, 2, CV_8UC3, cv::Scalar(1, 2, 3));

    // The target is given as column 1, row 0, while at() below takes the row first.
    QCOMPARE(ImageToolkit::sampleBilinear(src, dst, 1, 0, x, y), written);
    const cv::Vec3b px = dst.at<cv::Vec3b>(0, 1);
    if (written) {
        QCOMPARE(int(px[0]), blue);
        QVERIFY(px[1] >= 249); // float sum of equal neighbours may fall just short
        QVERIFY(px[2] >= 6);
    } else {
        QCOMPARE(px, cv::Vec3b(1, 2, 3));
    }
    // The pixel under the target keeps its marker colour whether or not a sample was written.
    QCOMPARE(dst.at<cv::Vec3b>(1, 1), cv::Vec3b(1, 2, 3));
}

void TestImageToolkit::keepLargestContour()
{
    cv::Mat img = cv::Mat::zeros(100, 100, CV_8UC1);
    cv::rectangle(img, cv::Rect(5, 5, 10, 10), cv::Scalar(255), cv::FILLED);
    // The disc covers roughly 1960 pixels against 100 and 64 for the rectangles, so it is clearly
    // the one to keep.
    cv::circle(img, cv::Point(60, 60), 25, cv::Scalar(255), cv::FILLED);
    cv::rectangle(img, cv::Rect(85, 5, 8, 8), cv::Scalar(255), cv::FILLED);

    const auto contour = ImageToolkit::keepLargestContour(img);
    QVERIFY(!contour.empty());
    QCOMPARE(img.at<uchar>(60, 60), uchar(255)); // filled
    QCOMPARE(img.at<uchar>(10, 10), uchar(0));
    QCOMPARE(img.at<uchar>(8, 88), uchar(0));
    const cv::Rect box = cv::boundingRect(contour);
    // A radius of 25 about x = 60 spans 35 to 85, which is 51 columns; one pixel of slack allows
    // for how the circle is drawn.
    QVERIFY(std::abs(box.x - 35) <= 1 && std::abs(box.width - 51) <= 1);

    cv::Mat empty = cv::Mat::zeros(20, 20, CV_8UC1);
    QVERIFY(ImageToolkit::keepLargestContour(empty).empty());
    QCOMPARE(cv::countNonZero(empty), 0);
}

void TestImageToolkit::projections()
{
    cv::Mat img = cv::Mat::zeros(4, 3, CV_8UC1);
    img.at<uchar>(0, 0) = 255;
    img.at<uchar>(1, 0) = 255;
    img.at<uchar>(3, 2) = 255;
    // A grey pixel separates the two kinds of count: the projections for 255 skip it, the one
    // above 99 includes it.
    img.at<uchar>(2, 1) = 100;

    std::vector<int> out{42}; // appended to, not cleared
    ImageToolkit::columnProjection(img, out, 255);
    QCOMPARE(out, (std::vector<int>{42, 2, 0, 1}));

    std::vector<int> rows;
    ImageToolkit::rowProjection(img, rows, 255);
    QCOMPARE(rows, (std::vector<int>{1, 1, 0, 1}));

    std::vector<int> above;
    ImageToolkit::columnProjectionAbove(img, above, 99);
    QCOMPARE(above, (std::vector<int>{2, 1, 1}));
}

void TestImageToolkit::countBrightAlongLines()
{
    // A bright vertical bar at x = 30..32 from row 10 to the bottom. The
    // lines run to the right from x = 0; d1 rounds to (0, 1) and, with the
    // 0.0001 in the step, line i > 0 starts on row i - 1.
    cv::Mat img = cv::Mat::zeros(60, 60, CV_8UC1);
    cv::rectangle(img, cv::Rect(30, 10, 3, 50), cv::Scalar(255), cv::FILLED);
    // The lines are longer than the picture is wide, so the walk has to end at the right border
    // rather than read past it.
    const auto counts = ImageToolkit::countBrightAlongLines(img, cv::Point(0, 0), 61, 80,
                                                            cv::Point2f(0, 1.2f), cv::Point2f(1, 0));
    QCOMPARE(int(counts.size()), 61);
    QCOMPARE(counts[0], 0);
    QCOMPARE(counts[10], 3); // row 9 sees the bar only below itself
    QCOMPARE(counts[21], 4); // x = 29 counts through its right neighbour
    QCOMPARE(counts[59], 4); // row 58, the last one tested
    QCOMPARE(counts[60], 0); // row 59 has no row below and is skipped
}

void TestImageToolkit::adaptiveBinarizeInPlace()
{
    cv::Mat img(40, 40, CV_8UC1, cv::Scalar(200));
    cv::line(img, cv::Point(5, 20), cv::Point(35, 20), cv::Scalar(20), 2);
    // Cloned before the call, because source and target are the same picture and the drawing is
    // overwritten.
    const cv::Mat original = img.clone();
    ImageToolkit::adaptiveBinarize(img, img, 0, 15, 10);
    QCOMPARE(img.at<uchar>(20, 20), uchar(255)); // dark ink, inverted
    QCOMPARE(img.at<uchar>(5, 5), uchar(0));

    // With smoothing the source itself is left smoothed.
    cv::Mat src = original.clone();
    // 9 is neither of the two output values, so a target left unwritten would fail the check
    // below.
    cv::Mat dst(src.size(), CV_8UC1, cv::Scalar(9));
    ImageToolkit::adaptiveBinarize(src, dst, 5, 15, 10);
    // A caller that still needs the unsmoothed source has to clone it first.
    QVERIFY(cv::norm(src, original, cv::NORM_INF) > 0);
    QCOMPARE(dst.at<uchar>(20, 20), uchar(255));
}

void TestImageToolkit::sobelKeepsDarkToBrightOnly()
{
    cv::Mat img(20, 40, CV_8UC1, cv::Scalar(20));
    img(cv::Rect(10, 0, 10, 20)).setTo(220); // rise at x = 10, fall at x = 20
    const cv::Mat before = img.clone();
    cv::Mat dst(img.size(), CV_8UC1, cv::Scalar(0));
    ImageToolkit::sobelEdges(img, dst, 3, 0);
    QCOMPARE(cv::norm(img, before, cv::NORM_INF), 0.0);
    // Left and right of column 10 lie 20 and 220, a difference of +200. Around columns 19 and 20
    // it is 220 to 20, so -200, and that must end as 0, not as its absolute value.
    QCOMPARE(dst.at<uchar>(10, 10), uchar(255));
    QCOMPARE(dst.at<uchar>(10, 19), uchar(0));
    QCOMPARE(dst.at<uchar>(10, 20), uchar(0));
}

void TestImageToolkit::rotateTurnsCounterClockwise()
{
    // An odd size puts the centre on a whole pixel, (50, 50). The dot 40 columns to its right
    // lands 40 rows above it, at column 50, row 10.
    cv::Mat img = cv::Mat::zeros(101, 101, CV_8UC3);
    cv::circle(img, cv::Point(90, 50), 3, cv::Scalar(255, 255, 255), cv::FILLED);
    const cv::Mat turned = ImageToolkit::rotateImageCopy(img, 90.0f, 50.0f, 50.0f);
    QCOMPARE(turned.type(), img.type());
    QCOMPARE(turned.size(), img.size());
    // The dot right of the centre moves to above it.
    QVERIFY(turned.at<cv::Vec3b>(10, 50)[0] > 200);
    QCOMPARE(turned.at<cv::Vec3b>(50, 90)[0], uchar(0));

    cv::Mat grey;
    cv::cvtColor(img, grey, cv::COLOR_BGR2GRAY);
    const uchar *data = grey.data;
    const cv::Mat same = ImageToolkit::rotateImageInPlace(grey, 90.0f, 50.0f, 50.0f);
    // The same data pointer proves the result was written back into the caller's memory, so other
    // Mat headers on that picture see the turned image too.
    QCOMPARE(same.data, data);
    QVERIFY(grey.at<uchar>(10, 50) > 200);
}

void TestImageToolkit::warpBlockFillsOutsideRed()
{
    cv::Mat src(50, 50, CV_8UC3, cv::Scalar(100, 100, 100));
    cv::Mat page(60, 60, CV_8UC3, cv::Scalar(0, 255, 0));
    // The cell is a view into the page, not a copy. The warp has to write into this memory; if it
    // allocated a new target, the page would stay green.
    cv::Mat cell = page(cv::Rect(10, 10, 40, 40));
    // The cell shows src from -10 to 40 in both axes: its top-left quarter
    // looks outside the source.
    const cv::Point2f s[4] = {{-10, -10}, {40, -10}, {40, 40}, {-10, 40}};
    const cv::Point2f d[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    ImageToolkit::warpBlockPerspective(src, cell, s, d);
    // 50 source units spread over 40 pixels make 1.25 per pixel. Page pixel 12 is cell pixel 2 and
    // looks at -10 + 2.5 = -7.5, outside, hence red (colours are in BGR order); page pixel 40 is
    // cell pixel 30 and looks at 27.5, inside.
    QCOMPARE(page.at<cv::Vec3b>(12, 12), cv::Vec3b(0, 0, 255));
    QCOMPARE(page.at<cv::Vec3b>(40, 40), cv::Vec3b(100, 100, 100));
    QCOMPARE(page.at<cv::Vec3b>(5, 5), cv::Vec3b(0, 255, 0)); // outside the cell
}

void TestImageToolkit::morphology()
{
    cv::Mat img = cv::Mat::zeros(30, 30, CV_8UC1);
    img.at<uchar>(5, 5) = 255;                // speck
    img(cv::Rect(10, 10, 10, 10)).setTo(255); // block
    ImageToolkit::morphOpen(img, 3);
    QCOMPARE(img.at<uchar>(5, 5), uchar(0));
    // Opening erodes and then dilates, so the 10 by 10 block gets back its full 100 pixels while
    // the speck is gone for good.
    QCOMPARE(cv::countNonZero(img), 100);

    ImageToolkit::dilateRect(img, 5, 1);
    // The element is 5 wide and 1 high, adding two columns on either side (10 - 2 = 8, 10 + 4 =
    // 14) and no rows.
    QCOMPARE(cv::boundingRect(img), cv::Rect(8, 10, 14, 10));
}

void TestImageToolkit::tables()
{
    float **f = ImageToolkit::alloc2DFilled<float>(3, 4, 2.5f);
    int **i = ImageToolkit::alloc2DFilled<int>(2, 2, -7);
    cv::Point **p = ImageToolkit::alloc2DPoints(3, 5);
    cv::Point3f **t = ImageToolkit::alloc2DTriples(2, 3);
    QCOMPARE(f[2][3], 2.5f);
    QCOMPARE(i[1][0], -7);
    QCOMPARE(p[2][4], cv::Point(0, 0));
    // Written before it is read: the test relies on no starting value for the triples, unlike the
    // points, which are expected to be zero.
    t[1][2] = cv::Point3f(1, 2, 3);
    QCOMPARE(t[1][2].z, 3.0f);
    // The sizes handed back match those of the allocation, rows first.
    ImageToolkit::free2D(3, 4, f);
    ImageToolkit::free2D(2, 2, i);
    ImageToolkit::free2D(3, 5, p);
    ImageToolkit::free2D(2, 3, t);
    // A null table must be accepted; the type is spelled out because nullptr gives the template
    // nothing to deduce it from.
    ImageToolkit::free2D<int>(4, 4, nullptr);
}

// A picture from a store shares its memory; one kept while the store grows
// or is released still holds its pixels.
void TestImageToolkit::reusedBufferKeepsEarlierPictures()
{
    cv::Mat store;
    cv::Mat small = ImageToolkit::reuseBuffer(store, cv::Size(40, 30), CV_8UC3);
    small.setTo(cv::Scalar(7, 8, 9));
    // 30 * 40 * 2 = 2400 bytes fit into the 3600 that the first picture needed, so the same memory
    // is expected, merely with another shape and type. Filling this picture would therefore
    // overwrite the small one.
    const cv::Mat again = ImageToolkit::reuseBuffer(store, cv::Size(30, 40), CV_8UC2);
    QCOMPARE(again.data, small.data);
    QCOMPARE(again.size(), cv::Size(30, 40));
    QVERIFY(again.isContinuous());

    // 36 million bytes cannot fit, so the store has to move to new memory. The old block lives on
    // through the reference count that the small picture holds.
    const cv::Mat large = ImageToolkit::reuseBuffer(store, cv::Size(4000, 3000), CV_8UC3);
    QVERIFY(large.data != small.data);
    // Size and type already match, so copyTo fills the existing memory instead of allocating; the
    // small picture would show it if the two overlapped.
    cv::Mat(large.size(), large.type(), cv::Scalar(1, 2, 3)).copyTo(large);
    store.release();
    QCOMPARE(cv::norm(small, cv::Mat(small.size(), small.type(), cv::Scalar(7, 8, 9)), cv::NORM_INF), 0.0);
    // A size without area gives an empty picture, here also from a store that was just released.
    QVERIFY(ImageToolkit::reuseBuffer(store, cv::Size(0, 5), CV_8UC1).empty());
}

// The generated main sets up a QCoreApplication without any GUI, so the tests run without a
// display. The moc output is included after it because the Q_OBJECT class is declared in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestImageToolkit)
#include "tst_imagetoolkit.moc"
