// Open books under the scanner camera: stripes, fold, outline, text and fingers
// are where the ground truth and the calibration put them.
#include "kvscene.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

using namespace kvscene;

// Lets cv::Size travel through QVariant, which QFETCH needs for the size columns; the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(cv::Size)

namespace {

// A scene without noise, so that two renders differ only by the setting a test changes between
// them.
BookScene quietBook(int type, cv::Size size)
{
    BookScene b;
    b.camera = Camera::forMachineType(type);
    b.size = size;
    b.light.noise = 0;
    return b;
}

cv::Mat grey(const cv::Mat &bgr)
{
    cv::Mat g;
    cv::cvtColor(bgr, g, cv::COLOR_BGR2GRAY);
    return g;
}

// Slope of a stripe in rows per column, taken over four columns: row 100 two columns to the left
// and 102 two to the right give 0.5. A negative row means no stripe there. At such gaps and at the
// picture's sides the result is 1e9, so callers that skip steep places skip these as well.
double slopeAt(const std::vector<float> &r, int x)
{
    if (x < 2 || x + 2 >= int(r.size()) || r[size_t(x - 2)] < 0 || r[size_t(x + 2)] < 0)
        return 1e9;
    return (r[size_t(x + 2)] - r[size_t(x - 2)]) / 4.0;
}

} // namespace

// The tests that ask renderBook for a BookTruth measure the finished picture on their own and hold
// the result against it. No state is kept between tests; each builds its own scene.
class TestSceneBook : public QObject
{
    Q_OBJECT
private slots:
    void laserStripesWhereTruthSays_data();
    void laserStripesWhereTruthSays();
    void deskStripesAtCalibratedRows_data();
    void deskStripesAtCalibratedRows();
    void paleLaserOnBrightPaper();
    void foldAndOutline_data();
    void foldAndOutline();
    void textOnItsBaselines();
    void fingers_data();
    void fingers();
    void lightsAndBlankPages();
    void deterministic();
    void badSceneGivesEmptyImage();
    void pageTurnTimeline_data();
    void pageTurnTimeline();
    void pageTurnFrames();
};

void TestSceneBook::laserStripesWhereTruthSays_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<double>("turn");
    QTest::newRow("type 0 2304x1728") << 0 << cv::Size(2304, 1728) << 0.0;
    QTest::newRow("type 1 2048x1536") << 1 << cv::Size(2048, 1536) << 0.0;
    QTest::newRow("type 2 2592x1944") << 2 << cv::Size(2592, 1944) << 0.0;
    QTest::newRow("type 2 3264x2448") << 2 << cv::Size(3264, 2448) << 0.0;
    QTest::newRow("type 2 640x480") << 2 << cv::Size(640, 480) << 0.0;
    // The book turned on the desk; camera and lasers stay put.
    QTest::newRow("type 0 2304x1728, book turned 4 degrees") << 0 << cv::Size(2304, 1728) << 4.0;
    QTest::newRow("type 2 2592x1944, book turned -5 degrees") << 2 << cv::Size(2592, 1944) << -5.0;
}

// Laser on minus laser off leaves red exactly along the truth rows, nowhere else,
// and every truth point on the book lies on its laser plane and on the page surface.
void TestSceneBook::laserStripesWhereTruthSays()
{
    QFETCH(int, type);
    QFETCH(cv::Size, size);
    QFETCH(double, turn);
    BookScene b = quietBook(type, size);
    b.turnDeg = turn;
    b.blankLeft = b.blankRight = true; // print would tilt the stripe's profile
    const cv::Mat plain = renderBook(b);
    b.laser = true;
    BookTruth t;
    const cv::Mat lit = renderBook(b, &t);
    QCOMPARE(lit.size(), size);

    cv::Mat pc[3], lc[3], red;
    cv::split(plain, pc);
    cv::split(lit, lc);
    // A float result keeps negative differences, which an 8-bit subtraction would turn into 0.
    cv::subtract(lc[2], pc[2], red, cv::noArray(), CV_32F);
    // The stripe adds only red.
    QVERIFY(cv::norm(lc[0], pc[0], cv::NORM_INF) <= 1);
    QVERIFY(cv::norm(lc[1], pc[1], cv::NORM_INF) <= 1);

    const Camera &c = t.camera;
    const double D = c.deskDepth;
    int checked = 0, onBook = 0;
    std::vector<double> across, depth; // desk X and Z of each stripe point
    for (int k = 0; k < 4; ++k) {
        const std::vector<float> &rows = t.laserRows[size_t(k)];
        QCOMPARE(int(rows.size()), size.width);
        // Starts at column 2 and stops two short of the right side because slopeAt looks two
        // columns each way.
        for (int x = 2; x + 2 < size.width; x += 7) {
            const float r = rows[size_t(x)];
            // On a steep stretch a column cuts the stripe slantwise and the centre measured below
            // would no longer be its row, so slopes over 0.5 are left out.
            if (r < 0 || std::abs(slopeAt(rows, x)) > 0.5)
                continue;
            // Thirteen rows around the expected one, cut off at the picture's top and bottom.
            const int r0 = std::max(0, cvRound(r) - 6), r1 = std::min(size.height - 1, cvRound(r) + 6);
            double sw = 0, swy = 0;
            for (int y = r0; y <= r1; ++y) {
                // Rows that became darker weigh nothing; a negative weight would push the centre
                // away from the stripe.
                const double w = std::max(0.f, red.at<float>(y, x));
                sw += w;
                swy += w * y;
            }
            // Has to come before the division by sw below, which would be meaningless without any
            // red in the window.
            QVERIFY2(sw > 20, qPrintable(QString("no stripe %1 at column %2").arg(k).arg(x)));
            QVERIFY2(std::abs(swy / sw - r) <= 1.0,
                     qPrintable(QString("stripe %1 column %2: %3 vs %4").arg(k).arg(x).arg(swy / sw).arg(r)));
            ++checked;

            // Back-projected onto its plane, the point has the book's height there.
            const double *p = c.laserPlanes[k];
            // The viewing ray of this pixel under the pinhole model: at depth Z the point is (Z *
            // rx, Z * ry, Z).
            const double rx = (x - c.cx) / c.fx, ry = (r - c.cy) / c.fy;
            // Puts that point into the plane equation p0 X + p1 Y + p2 Z + p3 = 0 and solves for
            // Z. The plane (0, 0, 1, -300), for example, gives Z = 300 for every ray.
            const double Z = -p[3] / (p[0] * rx + p[1] * ry + p[2]);
            // Across the book: the desk point turned back by the book's turn
            // (counter-clockwise on screen) about the optical axis.
            const double a = turn * CV_PI / 180;
            // Only the X of the rotated point is needed, as the height is looked up across the
            // book; with no turn it is simply Z * rx.
            across.push_back(std::cos(a) * Z * rx - std::sin(a) * Z * ry);
            depth.push_back(Z);
        }
    }
    // heights, across and depth run in parallel, so index i means the same stripe point in each.
    const std::vector<double> heights = bookHeightsAt(b, across);
    for (size_t i = 0; i < heights.size(); ++i) {
        // Depth counts from the camera, so the height over the desk is D - Z. The tolerance grows
        // with the book: a lift of 20 allows 1.2. A point with no book height has to lie on the
        // desk to within 0.5.
        const double h = heights[i], Z = depth[i];
        if (h > 0) {
            QVERIFY2(std::abs((D - Z) - h) < 0.05 * t.lift + 0.2,
                     qPrintable(QString("height %1 vs %2").arg(D - Z).arg(h)));
            ++onBook;
        } else {
            QVERIFY(std::abs(Z - D) < 0.5);
        }
    }
    // Guards against passing because nearly everything was skipped. At width 2304 the four stripes
    // offer 1316 sample points, and more than 329 must have been measured.
    QVERIFY(checked > size.width / 7);
    QVERIFY(onBook > checked / 3);

    // Nothing red far from the stripes.
    for (int x = 0; x < size.width; x += 5) {
        // Each row of every fifth column is searched; a gain of less than 8 levels is not counted
        // as red.
        for (int y = 0; y < size.height; ++y) {
            if (red.at<float>(y, x) < 8)
                continue;
            bool near = false;
            for (int k = 0; k < 4 && !near; ++k) {
                for (int dx = -3; dx <= 3 && !near; ++dx) {
                    // Stripes up to three columns away count as well, because a stripe can begin
                    // or break off right beside this column.
                    const int xx = std::min(size.width - 1, std::max(0, x + dx));
                    const float r = t.laserRows[size_t(k)][size_t(xx)];
                    // The slope widens the allowed distance: 12 rows where the stripe is level, 20
                    // at slope 1, and at most 36. The cap at 3 also tames the 1e9 that slopeAt
                    // gives beside gaps.
                    const double m = slopeAt(t.laserRows[size_t(k)], xx);
                    // Where the surface turns away the stripe spreads over more rows.
                    near = r >= 0 && std::abs(y - r) < 12 + 8 * std::min(3.0, std::abs(m));
                }
            }
            if (!near)
                QFAIL(qPrintable(QString("stray red at %1,%2").arg(x).arg(y)));
        }
    }
}

void TestSceneBook::deskStripesAtCalibratedRows_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::newRow("2592x1944") << cv::Size(2592, 1944);
    QTest::newRow("3264x2448") << cv::Size(3264, 2448);
    QTest::newRow("1296x972") << cv::Size(1296, 972);
}

// Model type 2's planes, intrinsics and desk depth agree with its own table of
// laser rows on the empty desk; the stripes beside the book fall there.
void TestSceneBook::deskStripesAtCalibratedRows()
{
    QFETCH(cv::Size, size);
    BookScene b = quietBook(2, size);
    b.laser = true;
    b.pageWidth = 120; // leave desk free at both sides
    BookTruth t;
    const cv::Mat img = renderBook(b, &t);
    // Makes sure that columns 0 and 5, sampled below, lie on the desk and not on the book.
    QVERIFY(t.book.x > 10);
    for (int k = 0; k < 4; ++k) {
        // The ratios are fractions of the picture height, so one table serves all sizes: a ratio
        // of 0.25 would mean row 486 of 1944.
        const double expect = b.camera.laserRowRatios[k] * size.height;
        for (int x : {0, 5, size.width - 1}) {
            const float r = t.laserRows[size_t(k)][size_t(x)];
            QVERIFY2(std::abs(r - expect) <= 1.5,
                     qPrintable(QString("line %1: %2 vs %3").arg(k).arg(r).arg(expect)));
            // Brightest red near there in the picture.
            int best = 0, bestY = -1;
            // Pixels are in blue, green, red order, so index 2 is red. The strict comparison keeps
            // the topmost of equally bright rows.
            for (int y = cvRound(expect) - 8; y <= cvRound(expect) + 8; ++y)
                if (img.at<cv::Vec3b>(y, x)[2] > best)
                    best = img.at<cv::Vec3b>(y, x)[2], bestY = y;
            QVERIFY(std::abs(bestY - expect) <= 1.5);
            QVERIFY(best > b.light.desk[2] + 25); // dim on the dark desk, but there
        }
    }
}

// A camera whose red clips on bright paper: the stripe's core there is red
// at the top of the range with green and blue lit by the bloom's share; the
// desk given its own reflectance shows the stripe bright red.
void TestSceneBook::paleLaserOnBrightPaper()
{
    BookScene b = quietBook(0, cv::Size(2304, 1728));
    b.blankLeft = b.blankRight = true;
    // Paper this bright leaves little room for the laser: from 234 red can rise by only 21 before
    // it reaches 255, which is why the paper check below looks at the absolute red and not at a
    // large gain.
    b.light.paper = cv::Scalar(228, 232, 234);
    b.laserBloom = 0.04;
    b.laserOnDesk = 0.4;
    b.pageWidth = 120; // desk free at both sides
    const cv::Mat plain = renderBook(b);
    b.laser = true;
    BookTruth t;
    const cv::Mat lit = renderBook(b, &t);
    int onPaper = 0, onDesk = 0;
    for (int k = 0; k < 4; ++k)
        for (int x = 0; x < lit.cols; x += 50) {
            const float r = t.laserRows[size_t(k)][size_t(x)];
            if (r < 0 || std::abs(slopeAt(t.laserRows[size_t(k)], x)) > 0.5)
                continue;
            const cv::Vec3b l = lit.at<cv::Vec3b>(cvRound(r), x), p = plain.at<cv::Vec3b>(cvRound(r), x);
            const int red = l[2] - p[2], green = l[1] - p[1], blue = l[0] - p[0];
            // Paper samples stay 30 columns inside the book's box and need a red above 150 without
            // the laser, which leaves out dark places. Columns near the book's sides are neither
            // paper nor desk and are not checked.
            const bool paper = x > t.book.x + 30 && x < t.book.br().x - 30 && p[2] > 150;
            const bool desk = x < t.book.x - 10 || x > t.book.br().x + 10;
            if (paper) {
                // Red clips before vignetting darkens the picture's sides.
                QVERIFY2(l[2] >= 230 && green >= 10 && blue >= 10 && green <= 40 && blue <= 40 && red > green,
                         qPrintable(QString("paper at %1: %2 %3 %4").arg(x).arg(blue).arg(green).arg(red)));
                ++onPaper;
            } else if (desk) {
                // On the dark desk red has room to rise, so here the gain itself is tested, with
                // green at less than a fifth of it.
                QVERIFY2(red > 120 && green < red / 5,
                         qPrintable(QString("desk at %1: %2 %3").arg(x).arg(green).arg(red)));
                ++onDesk;
            }
        }
    // Without these counts the test would pass even if every sample had been skipped.
    QVERIFY(onPaper > 20 && onDesk > 20);
}

void TestSceneBook::foldAndOutline_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<double>("spineX");
    QTest::newRow("type 0 centred") << 0 << cv::Size(2304, 1728) << 0.0;
    QTest::newRow("type 2 centred") << 2 << cv::Size(3264, 2448) << 0.0;
    QTest::newRow("type 2 spine shifted") << 2 << cv::Size(1296, 972) << 40.0;
}

// The fold is the darkest column of a blank spread; the bright book fills its
// truth box; the two page boxes meet at the fold.
void TestSceneBook::foldAndOutline()
{
    QFETCH(int, type);
    QFETCH(cv::Size, size);
    QFETCH(double, spineX);
    BookScene b = quietBook(type, size);
    b.blankLeft = b.blankRight = true;
    b.spineX = spineX;
    BookTruth t;
    const cv::Mat g = grey(renderBook(b, &t));

    QVERIFY(t.foldColumn > 0 && t.foldColumn < size.width);
    QVERIFY(std::abs(t.leftPage.br().x - t.foldColumn) <= 2);
    QVERIFY(std::abs(t.rightPage.x - t.foldColumn) <= 2);
    // For rectangles, | is the box around both and & the overlap. The pages' common box equals its
    // overlap with the book only when it lies wholly inside the book.
    QVERIFY((t.leftPage | t.rightPage) == ((t.leftPage | t.rightPage) & t.book));

    // Keeps the middle 60 percent of the fold, away from its ends: a fold from row 100 to 1100 is
    // averaged over rows 300 to 900.
    const int y0 = cvRound(t.foldTop + 0.2 * (t.foldBottom - t.foldTop));
    const int y1 = cvRound(t.foldBottom - 0.2 * (t.foldBottom - t.foldTop));
    cv::Mat colMean;
    // Averages each column into a single row of doubles; rounding to whole grey levels could make
    // neighbouring columns tie and shift the minimum.
    cv::reduce(g.rowRange(y0, y1), colMean, 0, cv::REDUCE_AVG, CV_64F);
    double lo = 1e9;
    int at = -1;
    // Staying ten columns inside the outer page edges keeps the dark desk from being taken for the
    // fold.
    for (int x = t.leftPage.x + 10; x < t.rightPage.br().x - 10; ++x)
        if (colMean.at<double>(0, x) < lo)
            lo = colMean.at<double>(0, x), at = x;
    QVERIFY2(std::abs(at - t.foldColumn) <= 2,
             qPrintable(QString("darkest %1 fold %2").arg(at).arg(t.foldColumn)));
    QVERIFY(lo > 50); // shaded, still paper

    // Everything brighter than 60 is taken as book. A single bright pixel on the desk would
    // stretch the bounding box, so this relies on the scene having no noise.
    cv::Mat bright = g > 60;
    std::vector<cv::Point> pts;
    cv::findNonZero(bright, pts);
    const cv::Rect seen = cv::boundingRect(pts);
    QVERIFY2(std::abs(seen.x - t.book.x) <= 2 && std::abs(seen.y - t.book.y) <= 2 &&
                 std::abs(seen.br().x - t.book.br().x) <= 2 && std::abs(seen.br().y - t.book.br().y) <= 2,
             qPrintable(QString("seen %1,%2 %3x%4 truth %5,%6 %7x%8")
                            .arg(seen.x)
                            .arg(seen.y)
                            .arg(seen.width)
                            .arg(seen.height)
                            .arg(t.book.x)
                            .arg(t.book.y)
                            .arg(t.book.width)
                            .arg(t.book.height)));
}

// Printed text sits on the curved baselines the truth gives.
void TestSceneBook::textOnItsBaselines()
{
    BookScene b = quietBook(2, {2592, 1944});
    BookTruth t;
    const cv::Mat g = grey(renderBook(b, &t));
    QVERIFY(t.lines.size() > 30);
    // A fortieth of the page height, turned into pixels at desk depth. With a page height of 240,
    // fy 3000 and depth 400 that is 6 * 3000 / 400 = 45 pixels.
    const double spacingPx = t.camera.fy * (t.pageHeight / 40.0) / t.camera.deskDepth;
    int left = 0, right = 0;
    for (const TextLine &l : t.lines) {
        (l.rightPage ? right : left) += 1;
        QVERIFY(l.flatFrom >= 0 && l.flatFrom < l.flatTo && l.flatTo <= t.pageWidth);
        QVERIFY(l.flatY > 0 && l.flatY < t.pageHeight);
        const cv::Rect &page = l.rightPage ? t.rightPage : t.leftPage;
        double above = 0, below = 0;
        for (const cv::Point2f &p : l.image) {
            QVERIFY(page.contains(cv::Point(cvRound(p.x), cvRound(p.y))));
            // Samples lie at 0.08, 0.16 and 0.24 of the spacing above the baseline, where the
            // letters stand, and at 0.28, 0.36 and 0.44 below it, in the gap before the next line.
            for (double k : {0.08, 0.16, 0.24}) {
                above += g.at<uchar>(cvRound(p.y - k * spacingPx), cvRound(p.x));
                below += g.at<uchar>(cvRound(p.y + (k + 0.2) * spacingPx), cvRound(p.x));
            }
        }
        // Ink is dark, so the sum above must be the smaller one, by 4 grey levels per pair of
        // samples on average. A line with 20 points has 60 pairs and needs a difference of 240.
        QVERIFY2(above < below - 4.0 * 3 * l.image.size(),
                 qPrintable(QString("line at %1: above %2 below %3").arg(l.flatY).arg(above).arg(below)));
    }
    QVERIFY(left > 15 && right > 15);
}

void TestSceneBook::fingers_data()
{
    QTest::addColumn<bool>("rightPage");
    QTest::addColumn<double>("at");
    QTest::addColumn<bool>("cot");
    QTest::newRow("bare, left page") << false << 0.3 << false;
    QTest::newRow("cot, right page") << true << 0.7 << true;
}

// A finger lies over the page's outer edge, in colours the page finders take for
// skin or for a finger cot, and hides the stripe under it.
void TestSceneBook::fingers()
{
    QFETCH(bool, rightPage);
    QFETCH(double, at);
    QFETCH(bool, cot);
    BookScene b = quietBook(2, {2592, 1944});
    b.laser = true;
    b.fingers = {{rightPage, at, cot}};
    BookTruth t;
    const cv::Mat img = renderBook(b, &t);
    QCOMPARE(t.fingerBoxes.size(), size_t(1));
    const cv::Rect f = t.fingerBoxes[0];
    const cv::Rect page = rightPage ? t.rightPage : t.leftPage;
    QVERIFY(!(f & page).empty());                               // reaches onto the page
    QVERIFY(rightPage ? f.br().x > page.br().x : f.x < page.x); // and comes from outside
    // The finger's position is a fraction of the way down the fold: 0.3 on a fold from row 200 to
    // 1200 is row 500, and its centre may be off by less than 100 rows.
    const double rowExpected = t.foldTop + at * (t.foldBottom - t.foldTop);
    QVERIFY(std::abs(f.y + f.height / 2.0 - rowExpected) < 0.1 * (t.foldBottom - t.foldTop));

    // Sample the finger's middle, on the page side of the page edge.
    const int x = rightPage ? page.br().x - 10 : page.x + 10;
    const cv::Vec3b p = img.at<cv::Vec3b>(f.y + f.height / 2, x);
    const int B = p[0], G = p[1], R = p[2];
    // A cot must look yellowish, with red and green both well above blue and red not far above
    // green. A bare finger needs red clearly apart from both other channels.
    if (cot)
        QVERIFY(R - B > 35 && G - B > 35 && R - G < 45);
    else
        QVERIFY(std::abs(B - G) > 5 && std::abs(R - G) > 22 && std::abs(R - B) > 22);

    // Follows each stripe's truth row through the finger's columns, ignoring a 2-pixel rim of its
    // box. The order of the conditions matters: a missing stripe has a negative row, which must
    // not reach the pixel access.
    for (int k = 0; k < 4; ++k)
        for (int xx = f.x; xx < f.br().x; ++xx) {
            const float r = t.laserRows[size_t(k)][size_t(xx)];
            QVERIFY(
                r < 0 ||
                !cv::Rect(f.x + 2, f.y + 2, f.width - 4, f.height - 4).contains(cv::Point(xx, cvRound(r))) ||
                img.at<cv::Vec3b>(cvRound(r), xx)[2] < 250);
        }
}

void TestSceneBook::lightsAndBlankPages()
{
    BookScene b = quietBook(2, {1296, 972});
    b.blankRight = true;
    BookTruth t;
    const cv::Mat base = renderBook(b, &t);
    // The middle half of each page in both directions, so that the fold's shade and the page edges
    // do not add to the spread of grey values.
    const cv::Rect inner(t.leftPage.x + t.leftPage.width / 4, t.leftPage.y + t.leftPage.height / 4,
                         t.leftPage.width / 2, t.leftPage.height / 2);
    const cv::Rect innerR(t.rightPage.x + t.rightPage.width / 4, t.rightPage.y + t.rightPage.height / 4,
                          t.rightPage.width / 2, t.rightPage.height / 2);
    cv::Scalar meanL, devL, meanR, devR;
    cv::meanStdDev(grey(base)(inner), meanL, devL);
    cv::meanStdDev(grey(base)(innerR), meanR, devR);
    QVERIFY(devL[0] > 4 * devR[0]); // print on the left, none on the right
    QVERIFY(devR[0] < 8);

    b.bridgeLight = true;
    const cv::Mat lit = renderBook(b);
    // Measured on the blank page, where print cannot affect the mean: 200 rising to 226 would be a
    // gain of 1.13.
    const double gain = cv::mean(grey(lit)(innerR))[0] / meanR[0];
    QVERIFY2(gain > 1.08 && gain < 1.2, qPrintable(QString::number(gain)));
    const cv::Rect desk(0, 0, 40, 40);
    QVERIFY(cv::mean(grey(lit)(desk))[0] > cv::mean(grey(base)(desk))[0]);

    // The bridge light goes off again so that the cross is the only change from the base picture.
    b.bridgeLight = false;
    b.crossLine = true;
    const cv::Mat cross = renderBook(b);
    const int cx = cvRound(t.camera.cx), cy = cvRound(t.camera.cy);
    // Two points on the upright line and two on the level one, far out on both sides of the
    // crossing at the camera's optical centre. They are fixed for a picture of 1296 by 972.
    for (const cv::Point p :
         {cv::Point(cx, 10), cv::Point(cx, 960), cv::Point(10, cy), cv::Point(1280, cy)}) {
        QVERIFY(cross.at<cv::Vec3b>(p)[2] > base.at<cv::Vec3b>(p)[2] + 80);
        QVERIFY(std::abs(cross.at<cv::Vec3b>(p)[1] - base.at<cv::Vec3b>(p)[1]) <= 2);
    }
    // Twenty pixels away from both lines the picture must be exactly as before.
    QCOMPARE(cross.at<cv::Vec3b>(cy + 20, cx + 20), base.at<cv::Vec3b>(cy + 20, cx + 20));
}

void TestSceneBook::deterministic()
{
    // Not built with quietBook, so the scene's noise setting is left as it comes; a new seed alone
    // has to change the picture.
    BookScene b;
    b.camera = Camera::forMachineType(1);
    b.size = {1024, 768};
    b.laser = true;
    const cv::Mat a = renderBook(b), c = renderBook(b);
    QCOMPARE(cv::norm(a, c, cv::NORM_INF), 0.0);
    b.seed = 7;
    QVERIFY(cv::norm(a, renderBook(b), cv::NORM_L1) > 0);
}

void TestSceneBook::badSceneGivesEmptyImage()
{
    BookScene b = quietBook(2, {640, 480});
    // Each copy spoils a single setting of the same scene, so the three refusals are tested
    // independently.
    BookScene noCamera = b;
    noCamera.camera = Camera();
    QVERIFY(renderBook(noCamera).empty());
    BookScene noSize = b;
    noSize.size = {0, 0};
    QVERIFY(renderBook(noSize).empty());
    BookScene tooTall = b;
    tooTall.lift = 400; // would reach the camera
    QVERIFY(renderBook(tooTall).empty());
}

void TestSceneBook::pageTurnTimeline_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("moving");
    QTest::addColumn<int>("spread");
    QTest::addColumn<double>("progress");
    // rest 2 s, turn 1 s
    QTest::newRow("start") << true << 0.0 << false << 0 << 0.0;
    QTest::newRow("resting") << true << 1.99 << false << 0 << 0.0;
    // The moment at which a phase ends belongs to the next one: 2.0 is already turning, and 3.0 is
    // already at rest on the next spread.
    QTest::newRow("turn begins") << true << 2.0 << true << 0 << 0.0;
    QTest::newRow("half way") << true << 2.5 << true << 0 << 0.5;
    QTest::newRow("next spread") << true << 3.0 << false << 1 << 0.0;
    // One full cycle takes 3 seconds, so 5.25 is 2.25 into the second: a quarter of the way
    // through the turn away from spread 1.
    QTest::newRow("second turn") << true << 5.25 << true << 1 << 0.25;
    QTest::newRow("before start") << true << -1.0 << false << 0 << 0.0;
    QTest::newRow("once: turning") << false << 2.5 << true << 0 << 0.5;
    // Without repeat there is a single turn, so 9.0 still shows spread 1; with it, three cycles
    // would have passed.
    QTest::newRow("once: then rest") << false << 9.0 << false << 1 << 0.0;
}

void TestSceneBook::pageTurnTimeline()
{
    QFETCH(bool, repeat);
    QFETCH(double, t);
    QFETCH(bool, moving);
    QFETCH(int, spread);
    QFETCH(double, progress);
    // Only repeat is set; the rest and turn times in the table are the script's defaults.
    PageTurnScript s;
    s.repeat = repeat;
    const PageTurnState st = pageTurnState(s, t);
    QCOMPARE(st.moving, moving);
    QCOMPARE(st.spread, spread);
    QVERIFY(std::abs(st.progress - progress) < 1e-9);
}

// Still while resting, changing while turning, new text on the next spread.
void TestSceneBook::pageTurnFrames()
{
    BookScene b = quietBook(2, {640, 480});
    // Noise is switched on deliberately: the resting frames must still match exactly, so it may
    // not vary with time.
    b.light.noise = 1.5;
    const PageTurnScript s;
    // Share of pixels whose grey value changes by more than 40, far above the noise. In a 640 by
    // 480 picture 0.01 stands for 3072 pixels.
    const auto diff = [](const cv::Mat &x, const cv::Mat &y) {
        cv::Mat d;
        cv::absdiff(grey(x), grey(y), d);
        return cv::countNonZero(d > 40) / double(d.total());
    };
    const cv::Mat r0 = renderPageTurn(b, s, 0.5), r1 = renderPageTurn(b, s, 1.5);
    QCOMPARE(cv::norm(r0, r1, cv::NORM_INF), 0.0);
    // At rest on the first spread the frame is the plain scene itself, with nothing added by the
    // script.
    QCOMPARE(cv::norm(r0, renderBook(b), cv::NORM_INF), 0.0);

    PageTurnState st;
    cv::Mat prev = renderPageTurn(b, s, 2.1, &st);
    QVERIFY(st.moving);
    // Gives eight frames, 2.2 to 2.9. The limit lies half a step beyond the last one, so the
    // rounding that builds up in t neither drops it nor lets 3.0 in, where the turn is over.
    for (double t = 2.2; t < 2.95; t += 0.1) {
        const cv::Mat f = renderPageTurn(b, s, t);
        QVERIFY2(diff(prev, f) > 0.01, qPrintable(QString("t=%1").arg(t)));
        prev = f;
    }
    const cv::Mat after = renderPageTurn(b, s, 3.5, &st);
    QCOMPARE(st.spread, 1);
    QVERIFY(!st.moving);
    // The two limits bracket the change: more than 1536 pixels for the new print, fewer than 61440
    // because book and desk stay where they were.
    QVERIFY(diff(r0, after) > 0.005); // other text
    QVERIFY(diff(r0, after) < 0.2);   // same book
}

QTEST_GUILESS_MAIN(TestSceneBook)
#include "tst_scenebook.moc"
