// The pieces of the no-laser book flattener, each on a small input whose
// answer is known: fold search, turn and trim, crop, profile repair and
// filters, edge-strip filling, blank test and page joining.
#include "bookflattener.h"
#include "bookspreadfixture.h"
#include "pagejoining.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

using Profile = std::vector<int>;
Q_DECLARE_METATYPE(Profile)

class TestBookFlattener : public QObject
{
    Q_OBJECT

private slots:
    void spineColumn_data();
    void spineColumn();
    void rotateImageTurnAndExtent_data();
    void rotateImageTurnAndExtent();
    void rotateImageTrimsDarkSides_data();
    void rotateImageTrimsDarkSides();
    void cropPageStopsShortOfLastRowAndColumn();
    void rankFilterTakesOneBelowMedian();
    void repairEdgeProfile_data();
    void repairEdgeProfile();
    void shapeSpineProfileLeavesOuterExtremeAlone();
    void trimColumnNeedsWidePage();
    void pageRegionLabelsSideRegionsOnly();
    void fillEdgeStripPaintsFingerInCropAndSource();
    void blankPage_data();
    void blankPage();
    void joinPagesCentresVertically();
    void warpCellsFlattensCurvedHalf();
    void cropToContent_data();
    void cropToContent();
    void textEdgeFindsPaperEdge_data();
    void textEdgeFindsPaperEdge();
    void enhanceFlatPage_data();
    void enhanceFlatPage();
    void processWithoutPage_data();
    void processWithoutPage();
};

// ---------------------------------------------------------------------------

void TestBookFlattener::spineColumn_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<int>("slope");
    QTest::addColumn<bool>("rising");
    QTest::addColumn<int>("expected");
    // 1200 columns: mid 600, columns 456..743 examined.
    QTest::newRow("V tip found") << 612 << 1 << false << 612;
    QTest::newRow("steep V: 126-row rise is a broken edge") << 612 << 14 << false << 609;
    QTest::newRow("tip on last examined column gives mid") << 743 << 1 << false << 600;
    QTest::newRow("no V anywhere") << 0 << 1 << true << 0;
}

void TestBookFlattener::spineColumn()
{
    QFETCH(int, tip);
    QFETCH(int, slope);
    QFETCH(bool, rising);
    QFETCH(int, expected);
    cv::Mat crop(10, 1200, CV_8UC3);
    std::vector<int> p(1200);
    for (int x = 0; x < 1200; ++x)
        p[x] = rising ? x : 1000 - slope * std::abs(x - tip);
    QCOMPARE(bookFlattener().findSpineColumn(crop, p.data(), true), expected);

    // The same shape upside down is the fold of the lower edge.
    for (int &v : p)
        v = 2000 - v;
    QCOMPARE(bookFlattener().findSpineColumn(crop, p.data(), false), expected);
}

void TestBookFlattener::rotateImageTurnAndExtent_data()
{
    QTest::addColumn<float>("boxAngle");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Box 400 x 300 at (400, 300) on an 800 x 600 image; margin 6 rows.
    QTest::newRow("under one degree is not turned") << -0.7f << 0 << 400 << 312;
    QTest::newRow("-60 turns by 30, sides exchanged") << -60.0f << 30 << 300 << 412;
    QTest::newRow("-45 turns by -45, no exchange") << -45.0f << -45 << 400 << 312;
}

void TestBookFlattener::rotateImageTurnAndExtent()
{
    QFETCH(float, boxAngle);
    QFETCH(int, turn);
    QFETCH(int, width);
    QFETCH(int, height);
    cv::Mat working(600, 800, CV_8UC3, cv::Scalar::all(100));
    cv::Mat threshold(600, 800, CV_8UC1, cv::Scalar(0));
    cv::Mat labels(600, 800, CV_8UC1, cv::Scalar(0));
    cv::RotatedRect box(cv::Point2f(400, 300), cv::Size2f(400, 300), boxAngle);
    cv::RotatedRect region;
    cv::Rect rect;
    cv::Mat turned = bookFlattener().rotateImage(working, threshold, labels, box, &region, &rect);
    QCOMPARE((int)region.angle, turn);
    QCOMPARE(rect.width, width);
    QCOMPARE(rect.height, height);
    QCOMPARE(turned.cols, width);
    QCOMPARE(turned.rows, height);
    QCOMPARE(region.center.y, 300.0f);
}

void TestBookFlattener::rotateImageTrimsDarkSides_data()
{
    QTest::addColumn<float>("boxWidth");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // Paper covers columns 270..529; the box reaches further on both sides.
    // Each side stops at the first 3-column strip that holds a paper column.
    QTest::newRow("wide box moves both sides onto the paper") << 400.0f << 268 << 532;
    QTest::newRow("box of exactly 200 columns is not trimmed") << 200.0f << 300 << 500;
}

void TestBookFlattener::rotateImageTrimsDarkSides()
{
    QFETCH(float, boxWidth);
    QFETCH(int, left);
    QFETCH(int, right);
    cv::Mat working(600, 800, CV_8UC3, cv::Scalar::all(100));
    cv::Mat threshold(600, 800, CV_8UC1, cv::Scalar(0));
    threshold(cv::Range::all(), cv::Range(270, 530)).setTo(255);
    cv::Mat labels(600, 800, CV_8UC1, cv::Scalar(0));
    cv::RotatedRect box(cv::Point2f(400, 300), cv::Size2f(boxWidth, 400), -0.2f);
    cv::RotatedRect region;
    cv::Rect rect;
    bookFlattener().rotateImage(working, threshold, labels, box, &region, &rect);
    QCOMPARE(rect.x, left);
    QCOMPARE(rect.x + rect.width, right);
    QCOMPARE((int)region.center.x, (left + right) / 2);
}

void TestBookFlattener::cropPageStopsShortOfLastRowAndColumn()
{
    cv::Mat src(80, 100, CV_8UC3);
    cv::randu(src, 0, 255);
    const cv::Mat before = src.clone();
    cv::RotatedRect region(cv::Point2f(50, 40), cv::Size2f(0, 0), 0);
    cv::Mat crop = bookFlattener().cropPage(src, region, cv::Rect(50, 40, 50, 40));
    QCOMPARE(crop.cols, 49);
    QCOMPARE(crop.rows, 39);
    QCOMPARE(bookFlattener().cropBox.size.width, 50.0f);
    QCOMPARE(bookFlattener().cropBox.size.height, 40.0f);
    QCOMPARE(cv::norm(crop, before(cv::Rect(50, 40, 49, 39)), cv::NORM_INF), 0.0);
    QCOMPARE(cv::norm(src, before, cv::NORM_INF), 0.0);

    // A rectangle off the picture gives no crop instead of an OpenCV error.
    QVERIFY(bookFlattener().cropPage(src, region, cv::Rect(200, 200, 50, 40)).empty());
}

void TestBookFlattener::rankFilterTakesOneBelowMedian()
{
    std::vector<int> p(40);
    std::iota(p.begin(), p.end(), 0);
    std::vector<int> expected(p);
    for (int i = 8; i < 32; ++i)
        expected[i] = i - 1; // tenth largest of i-8 .. i+8
    bookFlattener().rankFilterProfile(p.data(), 40, 17);
    QCOMPARE(p, expected);

    std::vector<int> shortProfile{5, 1, 9, 3, 7};
    const std::vector<int> untouched(shortProfile);
    bookFlattener().rankFilterProfile(shortProfile.data(), 5, 17);
    QCOMPARE(shortProfile, untouched);
}

void TestBookFlattener::repairEdgeProfile_data()
{
    QTest::addColumn<Profile>("profile");
    QTest::addColumn<bool>("repaired");
    // Level 100 over 800 columns; the middle half (200..599) is examined.
    auto stray = [](int columns) {
        Profile p(800, 100);
        std::fill(p.begin() + 300, p.begin() + 300 + columns, 160);
        return p;
    };
    // Segment length counts end - start, so 50 columns are length 49.
    QTest::newRow("30-column stray") << stray(30) << true;
    QTest::newRow("50-column stray (length 49)") << stray(50) << true;
    QTest::newRow("51-column stray (length 50) stays") << stray(51) << false;

    // Twenty 3-column spikes between long level stretches: two jumps each.
    auto spikes = [](bool extraStep) {
        Profile p(800, 100);
        for (int i = 0; i < 20; ++i)
            std::fill(p.begin() + 300 + 6 * i, p.begin() + 303 + 6 * i, 200);
        if (extraStep)
            std::fill(p.begin() + 560, p.end(), 130); // one jump more
        return p;
    };
    QTest::newRow("40 jumps are repaired") << spikes(false) << true;
    QTest::newRow("41 jumps leave the profile alone") << spikes(true) << false;

    // A 60-column piece, long enough to be kept on its own, at another level
    // than the long pieces around it.
    auto offLevel = [](int offset) {
        Profile p(800, 100);
        std::fill(p.begin() + 350, p.begin() + 410, 100 + offset);
        return p;
    };
    QTest::newRow("200 rows off the longest piece stays") << offLevel(200) << false;
    QTest::newRow("201 rows off is dropped") << offLevel(201) << true;
}

void TestBookFlattener::repairEdgeProfile()
{
    QFETCH(Profile, profile);
    QFETCH(bool, repaired);
    Profile p = profile;
    bookFlattener().repairEdgeProfile(p.data(), int(p.size()), 0.25f);
    if (repaired)
        QCOMPARE(p, Profile(800, 100));
    else
        QCOMPARE(p, profile);
}

void TestBookFlattener::shapeSpineProfileLeavesOuterExtremeAlone()
{
    // Upper edge lowest (minimum row) at column 200 of 600: in the outer 60 %.
    std::vector<int> p(600);
    for (int x = 0; x < 600; ++x)
        p[x] = 50 + std::abs(x - 200) / 4;
    const std::vector<int> before(p);
    bookFlattener().shapeSpineProfile(p.data(), 600, false);
    QCOMPARE(p, before);

    // Minimum at column 450 (75 %): the stretch to the spine is reshaped and
    // smoothed, but stays a sensible edge near its old rows.
    for (int x = 0; x < 600; ++x)
        p[x] = 50 + std::abs(x - 450) / 4;
    bookFlattener().shapeSpineProfile(p.data(), 600, false);
    for (int x = 0; x < 600; ++x)
        QVERIFY2(std::abs(p[x] - (50 + std::abs(x - 450) / 4)) < 20, qPrintable(QString::number(x)));
}

void TestBookFlattener::trimColumnNeedsWidePage()
{
    std::vector<int> top(99, 10), bottom(99, 300);
    int cut = -1;
    bookFlattener().findTrimColumn(top.data(), bottom.data(), 99, true, &cut);
    QCOMPARE(cut, -1);

    // Right page, lower edge only: flat page edge from the spine, then a bend
    // into the slanted stack edge 300 columns from the outer end. Mirrored
    // back, the cut lands on that bend.
    const int n = 1400;
    std::vector<int> t(n, 50), b(n, 900);
    for (int x = 0; x < n; ++x) {
        const int fromOuter = n - 1 - x;
        if (fromOuter < 300)
            b[x] = 900 - 8 * (300 - fromOuter);
    }
    cut = -1;
    bookFlattener().findTrimColumn(t.data(), b.data(), n, false, &cut);
    QCOMPARE(cut, n - 1 - 300);
}

void TestBookFlattener::pageRegionLabelsSideRegionsOnly()
{
    // A wide page (columns 100..699 bright) with three reddish regions: at the
    // left side, in the middle band, at the right side.
    cv::Mat working(600, 800, CV_8UC3, cv::Scalar(20, 20, 20));
    working(cv::Rect(100, 50, 600, 500)).setTo(cv::Scalar(200, 200, 200));
    const cv::Rect leftFinger(40, 200, 100, 40), middle(380, 300, 40, 30), rightFinger(660, 350, 100, 40);
    for (const cv::Rect &r : {leftFinger, middle, rightFinger})
        working(r).setTo(cv::Scalar(110, 140, 210));
    cv::Mat threshold(600, 800, CV_8UC1, cv::Scalar(0));
    threshold(cv::Rect(100, 50, 600, 500)).setTo(255);
    int regionCount = 0;
    cv::Mat labels = bookFlattener().findPageRegion(working, threshold, &regionCount);

    QCOMPARE(regionCount, 2);
    const int a = labels.at<uchar>(220, 90), b = labels.at<uchar>(370, 710);
    QVERIFY((a == 1 && b == 2) || (a == 2 && b == 1));
    QCOMPARE((int)labels.at<uchar>(315, 400), 0);
    // Labelled regions are erased from the page mask, the middle one is not.
    QCOMPARE((int)threshold.at<uchar>(220, 120), 0);
    QCOMPARE((int)threshold.at<uchar>(370, 680), 0);
    QCOMPARE((int)threshold.at<uchar>(315, 400), 255);
}

void TestBookFlattener::fillEdgeStripPaintsFingerInCropAndSource()
{
    // A 1600-row white crop equal to the source (turn 0, origin 0): pads of
    // 140 and 160 rows and a skip of 240 rows.
    cv::Mat source(1600, 400, CV_8UC3, cv::Scalar(200, 200, 200));
    const cv::Rect finger(0, 700, 40, 100);
    source(finger).setTo(cv::Scalar(110, 140, 210));
    cv::Mat crop = source.clone();
    BookFlattener &engine = bookFlattener();
    engine.source = source;
    engine.cropBox = cv::RotatedRect(cv::Point2f(200, 800), cv::Size2f(400, 1600), 0);
    cv::Mat mask(1600, 50, CV_8UC1, cv::Scalar(0));
    mask(finger).setTo(255);

    engine.fillEdgeStrip(crop, mask, 0, 50);

    auto skinIn = [](const cv::Mat &img, cv::Rect r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += spreadfixture::isSkin(img.at<cv::Vec3b>(y, x));
        return n;
    };
    QCOMPARE(skinIn(crop, finger), 0);
    QCOMPARE(skinIn(source, finger), 0);
    // The run's extent is painted 20 columns on past its end, in paper colour.
    QCOMPARE(crop.at<cv::Vec3b>(750, 55), cv::Vec3b(200, 200, 200));
    engine.source.release();

    // A mask run shorter than the pads leaves everything as it was.
    cv::Mat crop2(1600, 400, CV_8UC3, cv::Scalar(200, 200, 200));
    crop2(cv::Rect(0, 700, 40, 1)).setTo(cv::Scalar(110, 140, 210));
    cv::Mat thin(1600, 50, CV_8UC1, cv::Scalar(0));
    thin(cv::Rect(0, 700, 40, 1)).setTo(255);
    cv::Mat before = crop2.clone();
    engine.fillEdgeStrip(crop2, thin, 0, 50);
    QCOMPARE(cv::norm(crop2, before, cv::NORM_INF), 0.0);
}

void TestBookFlattener::blankPage_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("white page") << 1200 << false << true;
    QTest::newRow("printed page") << 1200 << true << false;
    // Columns 0.3 w .. w - 200 run backwards on a 250-column page.
    QTest::newRow("narrow page, inverted range") << 250 << true << false;
}

void TestBookFlattener::blankPage()
{
    QFETCH(int, width);
    QFETCH(bool, text);
    QFETCH(bool, blank);
    cv::Mat page(1600, width, CV_8UC3, cv::Scalar(220, 220, 220));
    if (text)
        for (int y = 150; y < 1450; y += 40)
            for (int x = 20; x + 60 < width; x += 80)
                cv::rectangle(page, cv::Rect(x, y, 60, 14), cv::Scalar(30, 30, 30), cv::FILLED);
    bool result = !blank;
    try {
        result = isBlankPage(page, (int)(width * 0.3), width - 200);
    } catch (const cv::Exception &e) {
        QFAIL(e.what());
    }
    QCOMPARE(result, blank);
}

void TestBookFlattener::joinPagesCentresVertically()
{
    cv::Mat left(100, 30, CV_8UC3, cv::Scalar(10, 20, 30));
    cv::Mat right(90, 40, CV_8UC3, cv::Scalar(40, 50, 60));
    cv::Mat joined = joinPages(left, right);
    QCOMPARE(joined.size(), cv::Size(70, 100));
    QCOMPARE(joined.at<cv::Vec3b>(4, 50), cv::Vec3b(0, 0, 0));
    QCOMPARE(joined.at<cv::Vec3b>(5, 50), cv::Vec3b(40, 50, 60));
    QCOMPARE(joined.at<cv::Vec3b>(94, 50), cv::Vec3b(40, 50, 60));
    QCOMPARE(joined.at<cv::Vec3b>(95, 50), cv::Vec3b(0, 0, 0));
    QCOMPARE(joined.at<cv::Vec3b>(0, 0), cv::Vec3b(10, 20, 30));
}

void TestBookFlattener::warpCellsFlattensCurvedHalf()
{
    // The left half of a rendered spread, cut at the fold, with a dark band
    // above and below the page as in a real crop.
    spreadfixture::Spread s;
    cv::Mat spread = spreadfixture::render(s);
    const int top = 1224 - (int)(s.pageHeight / 2 * (1 + s.bulge)) - 30;
    const int bottom = 1224 + (int)(s.pageHeight / 2 * (1 + s.bulge)) + 30;
    cv::Mat half = spread(cv::Range(top, bottom), cv::Range(s.fold - s.pageWidth - 20, s.fold)).clone();
    const int bowBefore = spreadfixture::textBow(half, 250, half.cols - 80);

    cv::Mat page = bookFlattener().warpCells(half, true, 0);
    QVERIFY(!page.empty());
    const int bowAfter = spreadfixture::textBow(page, page.cols * 15 / 100, page.cols * 85 / 100);
    QVERIFY2(bowBefore >= 15, qPrintable(QString::number(bowBefore)));
    QVERIFY2(bowAfter <= 4, qPrintable(QString::number(bowAfter)));

    // A half without any page edge cannot be traced.
    cv::Mat dark(800, 600, CV_8UC3, cv::Scalar(20, 20, 20));
    QVERIFY(bookFlattener().warpCells(dark, false, 0).empty());
}

void TestBookFlattener::cropToContent_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("grey");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    QTest::newRow("170 columns: untouched") << 170 << 0 << true << 0 << 170 << 300;
    // No column reaches 95 % paper: the outer cut ends at 129 (+2) on a left
    // page, at C - 130 (-2) on a right page; 12 dark spine columns go too.
    QTest::newRow("dark left page") << 400 << 0 << true << 131 << 256 << 276;
    QTest::newRow("dark right page") << 400 << 0 << false << 12 << 256 << 276;
    QTest::newRow("white left page") << 400 << 220 << true << 4 << 395 << 276;
    QTest::newRow("white right page") << 400 << 220 << false << 1 << 395 << 276;
}

void TestBookFlattener::cropToContent()
{
    QFETCH(int, cols);
    QFETCH(int, grey);
    QFETCH(bool, left);
    QFETCH(int, x0);
    QFETCH(int, width);
    QFETCH(int, rows);
    cv::Mat canvas(300, cols, CV_8UC3, cv::Scalar::all(grey));
    cv::Mat page = bookFlattener().cropToContent(canvas, 12, 20, left, 0, false);
    QCOMPARE(page.cols, width);
    QCOMPARE(page.rows, rows);
    if (cols > 170) {
        cv::Point origin;
        cv::Size whole;
        page.locateROI(whole, origin);
        QCOMPARE(origin, cv::Point(x0, 12));
    }
    if (left && grey > 0 && cols > 170) {
        // The spine column is blackened over 20 rows at both ends.
        QCOMPARE(page.at<cv::Vec3b>(19, width - 1), cv::Vec3b(0, 0, 0));
        QCOMPARE(page.at<cv::Vec3b>(20, width - 1), cv::Vec3b(220, 220, 220));
        QCOMPARE(page.at<cv::Vec3b>(rows - 20, width - 1), cv::Vec3b(0, 0, 0));
        QCOMPARE(page.at<cv::Vec3b>(rows - 21, width - 1), cv::Vec3b(220, 220, 220));
    }
}

void TestBookFlattener::textEdgeFindsPaperEdge_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("darkColumns");
    QTest::addColumn<int>("textAt");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("tolerance");
    // Dark page-edge stack over the outer 150 columns, text well inside:
    // the trim lands on the paper edge (column 150 from the outer side).
    QTest::newRow("left, edge stack") << true << 150 << 400 << 150 << 6;
    QTest::newRow("right, edge stack") << false << 150 << 400 << 1499 - 150 << 6;
    // Text within the first 200 columns: no trim.
    QTest::newRow("left, text near the edge") << true << 0 << 120 << 0 << 0;
    QTest::newRow("right, text near the edge") << false << 0 << 120 << 1499 << 0;
}

void TestBookFlattener::textEdgeFindsPaperEdge()
{
    QFETCH(bool, left);
    QFETCH(int, darkColumns);
    QFETCH(int, textAt);
    QFETCH(int, expected);
    QFETCH(int, tolerance);
    // Drawn as a left page (outer edge at column 0), mirrored for a right one.
    cv::Mat region(1000, 1500, CV_8UC1, cv::Scalar(200));
    region.colRange(0, darkColumns).setTo(60);
    for (int y = 20; y < region.rows; y += 30)
        cv::rectangle(region, cv::Rect(textAt, y, region.cols - textAt - 20, 8), cv::Scalar(30), -1);
    if (!left)
        cv::flip(region, region, 1);
    const int edge = bookFlattener().findTextEdge(region, left);
    QVERIFY2(std::abs(edge - expected) <= tolerance, qPrintable(QString::number(edge)));
}

void TestBookFlattener::enhanceFlatPage_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("expected");
    // No detail: the high-pass stays 128, the overlay keeps the value and
    // the contrast curve moves it: 128 stays, 200 -> 255 - (55 * 55 >> 7).
    QTest::newRow("mid grey") << 128 << 128;
    QTest::newRow("light grey") << 200 << 232;
    QTest::newRow("dark grey") << 64 << 32;
}

void TestBookFlattener::enhanceFlatPage()
{
    QFETCH(int, grey);
    QFETCH(int, expected);
    cv::Mat canvas(60, 80, CV_8UC3, cv::Scalar::all(grey));
    cv::Mat page = canvas(cv::Rect(10, 10, 40, 30));
    bookFlattener().enhancePage(page);
    QCOMPARE(page.at<cv::Vec3b>(15, 20), cv::Vec3b(expected, expected, expected));
    // In place through the shared pixels; the rest of the canvas is left alone.
    QCOMPARE(canvas.at<cv::Vec3b>(25, 30), cv::Vec3b(expected, expected, expected));
    QCOMPARE(canvas.at<cv::Vec3b>(5, 5), cv::Vec3b(grey, grey, grey));
}

void TestBookFlattener::processWithoutPage_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("grey");
    QTest::addColumn<bool>("fingerCots");
    QTest::addColumn<int>("result");
    QTest::newRow("800 columns: nothing done") << 800 << 200 << 200 << false << 0;
    QTest::newRow("too dark") << 1600 << 70 << 70 << false << -1;
    // Deep blue is bright enough for the brightness test but reads as desk
    // to both page finders: no page box at all.
    QTest::newRow("no page box, contour path") << 1600 << 120 << 0 << false << -1;
    QTest::newRow("no page box, finger-cot path") << 1600 << 120 << 0 << true << -1;
}

void TestBookFlattener::processWithoutPage()
{
    QFETCH(int, width);
    QFETCH(int, blue);
    QFETCH(int, grey);
    QFETCH(bool, fingerCots);
    QFETCH(int, result);
    cv::Mat picture(1200, width, CV_8UC3, cv::Scalar(blue, grey, grey));
    const cv::Mat marker(5, 5, CV_8UC3, cv::Scalar(1, 2, 3));
    cv::Mat out1 = marker.clone(), out2 = marker.clone(), out3 = marker.clone();
    int blank[2] = {9, 9};
    int rc = 1;
    try {
        rc = bookFlattener().process(picture, &out1, &out2, &out3, 1, blank, 0, 1, 1, fingerCots);
    } catch (const cv::Exception &e) {
        QFAIL(e.what());
    }
    bookFlattener().source.release();
    QCOMPARE(rc, result);
    for (const cv::Mat &out : {out1, out2, out3})
        QCOMPARE(cv::norm(out, marker, cv::NORM_INF), 0.0);
    QCOMPARE(blank[0], 9);
    QCOMPARE(blank[1], 9);
    QCOMPARE(bookFlattener().cropBox.size.width, 0.0f);
}

QTEST_APPLESS_MAIN(TestBookFlattener)
#include "tst_bookflattener.moc"
