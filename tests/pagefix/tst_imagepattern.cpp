/*
 * Checks the lookup tables, region finding, saturation, shading and blending of ImagePattern, and
 * the two whole-picture functions built for black-and-white pages and stamped pages. The table
 * tests compare single entries of global matrices that initTestCase fills, so those tests depend
 * on it having run. The picture tests render a sheet twice, with and without print, derive masks
 * from the difference, and then ask what share of the masked pixels lands in a given grey range.
 * Several tests also pin down memory behaviour: which calls rewrite their input, which only read
 * it, and which rewrite the rectangle passed to them.
 */
#include "imagepattern.h"
#include "kvscene.h"
#include "pagefix.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <omp.h>

// Lets cv::Rect be used as a test data column and fetched with QFETCH. The macro has to stand at
// global scope, ahead of the first use of the type in a column.
Q_DECLARE_METATYPE(cv::Rect)

namespace {

// The masks have the size of the image and hold 0 or 255. They do not cover the whole picture:
// pixels close to print and the band around the sheet's edge belong to neither paper nor off, so
// the tests demand nothing of them.
struct Sheet
{
    cv::Mat image; // printed sheet on the desk
    cv::Mat ink;   // 255 on the print
    cv::Mat paper; // 255 on plain paper well away from print and sheet edges
    cv::Mat off;   // 255 well away from the sheet
};

// An upright printed sheet on the dark desk, lit much more strongly on the
// right than on the left when `gradient` is set. The same scene without print
// tells ink from paper.
Sheet litSheet(cv::Size size, bool gradient = true)
{
    kvscene::DocumentScene scene;
    scene.size = size;
    scene.corners = kvscene::centredCorners(size, scene.sheetSize, 0.8, 0);
    scene.print.lineSpacing = 11; // print bold enough to have dark stroke cores
    kvscene::DocumentTruth truth;
    Sheet s;
    s.image = kvscene::renderDocument(scene, &truth);
    // Only the print is switched off between the two renderings. Size, corners and everything else
    // in the scene must stay the same, or the pixel-by-pixel comparison below would mark more than
    // print.
    scene.print.textLines = false;
    cv::Mat blank = kvscene::renderDocument(scene);

    for (cv::Mat *m : {&s.image, &blank})
        for (int y = 0; gradient && y < m->rows; ++y)
            for (int x = 0; x < m->cols; ++x) {
                cv::Vec3b &p = m->at<cv::Vec3b>(y, x);
                // The gain runs from 0.55 at the left edge through 0.775 in the middle to almost 1
                // at the right, so a value of 200 becomes 110 at the far left. Both pictures get
                // the same gain, which keeps the ratio of print to paper, and with it the ink
                // mask, independent of the lighting apart from rounding.
                const double gain = 0.55 + 0.45 * x / m->cols;
                for (int c = 0; c < 3; ++c)
                    p[c] = cv::saturate_cast<uchar>(p[c] * gain);
            }

    cv::Mat a, b;
    cv::cvtColor(s.image, a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(blank, b, cv::COLOR_BGR2GRAY);
    cv::Mat drop;
    cv::subtract(b, a, drop);
    // Stroke cores: the print takes more than half the light.
    cv::Mat halfLight;
    // The threshold is taken per pixel from the blank sheet: where that has 200, the limit is 100
    // and a printed pixel of 99 counts as ink while 100 does not.
    b.convertTo(halfLight, CV_8U, 0.5);
    s.ink = a < halfLight;

    // The bounding box stands in for the sheet's outline, which holds only because the sheet is
    // upright. A turned sheet would leave desk inside the box and spoil the paper mask.
    const cv::Rect sheet =
        cv::boundingRect(std::vector<cv::Point2f>(truth.corners.begin(), truth.corners.end()));
    cv::Mat inner = cv::Mat::zeros(size, CV_8UC1);
    cv::rectangle(inner, cv::Rect(sheet.x + 12, sheet.y + 12, sheet.width - 24, sheet.height - 24),
                  cv::Scalar(255), cv::FILLED);
    cv::Mat nearInk;
    // A drop of more than 3 grey levels also catches the faint rims of strokes. The 15 x 15 square
    // then widens the mark by 7 pixels each way, so plain paper starts clear of any blur around
    // print.
    cv::dilate(drop > 3, nearInk, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(15, 15)));
    s.paper = inner & ~nearInk;
    // The page is worked on with a 10-pixel margin of desk, which keeps its
    // (dark) result; beyond it everything is white.
    s.off = cv::Mat(size, CV_8UC1, cv::Scalar(255));
    // Clearing 14 pixels around the sheet leaves 4 to spare beyond the 10-pixel margin.
    cv::rectangle(s.off, cv::Rect(sheet.x - 14, sheet.y - 14, sheet.width + 28, sheet.height + 28),
                  cv::Scalar(0), cv::FILLED);
    return s;
}

// Share of the masked pixels whose grey lies in lo..hi, both ends included. An empty mask gives 0
// instead of a division by zero, so a comparison with 1.0 fails rather than passing on nothing.
double fractionWhere(const cv::Mat &grey, const cv::Mat &mask, int lo, int hi)
{
    const cv::Mat inRange = (grey >= lo) & (grey <= hi) & mask;
    return double(cv::countNonZero(inRange)) / std::max(1, cv::countNonZero(mask));
}

} // namespace

// QtTest calls initTestCase before the other slots, even when a single test is picked by name. The
// slots ending in _data are not tests themselves; they supply the rows for the test of the same
// name.
class TestImagePattern : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tableEntries_data();
    void tableEntries();
    void tablesBuiltOnce();
    void shadingTables_data();
    void shadingTables();
    void adjustSaturation_data();
    void adjustSaturation();
    void paperRegion();
    void blendRegion_data();
    void blendRegion();
    void blackWhiteSheet();
    void sealStamp();
    void shadingFlatPaper();
    void shadingViewOnly();
    void threadCountDoesNotMatter();
};

void TestImagePattern::initTestCase()
{
    // The object goes away at the end of this function, but the tables are globals and stay filled
    // for the tests that follow.
    ImagePattern pattern;
    QVERIFY(!g_lutDivide.empty());
}

void TestImagePattern::tableEntries_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("value");
    QTest::newRow("screen 64") << "screen" << 64 << 64 << 111;
    QTest::newRow("screen 128") << "screen" << 128 << 128 << 191;
    QTest::newRow("screen 0") << "screen" << 0 << 0 << 0;
    QTest::newRow("screen 255") << "screen" << 255 << 255 << 255;
    QTest::newRow("high pass centred") << "highpass" << 100 << 100 << 128;
    QTest::newRow("high pass low") << "highpass" << 255 << 0 << 0;
    QTest::newRow("high pass high") << "highpass" << 0 << 200 << 255;
    QTest::newRow("burn 128") << "burn" << 128 << 128 << 2;
    QTest::newRow("burn row 0") << "burn" << 0 << 200 << 0;
    QTest::newRow("burn row 255") << "burn" << 255 << 77 << 77;
    QTest::newRow("hard light 128") << "hardlight" << 128 << 128 << 128;
    QTest::newRow("hard light 129") << "hardlight" << 129 << 129 << 131;
    QTest::newRow("divide 200") << "divide" << 200 << 200 << 254;
    QTest::newRow("divide 128") << "divide" << 128 << 128 << 254;
    // The row index is the value being divided and the column index the divisor, as the two zero
    // rows below show: (1, 0) gives 255 while (0, 0) gives 0.
    QTest::newRow("divide darker") << "divide" << 100 << 200 << 99;
    QTest::newRow("divide by 0") << "divide" << 1 << 0 << 255;
    QTest::newRow("divide 0 by 0") << "divide" << 0 << 0 << 0;
}

void TestImagePattern::tableEntries()
{
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, value);
    // The names in the data rows must match these keys exactly, since value() returns a null
    // pointer for an unknown key and the next line dereferences it.
    const QMap<QString, cv::Mat *> tables{{"screen", &g_lutScreen},
                                          {"highpass", &g_lutHighPass},
                                          {"burn", &g_lutColorBurn},
                                          {"hardlight", &g_lutHardLight},
                                          {"divide", &g_lutDivide}};
    const cv::Mat &t = *tables.value(table);
    QCOMPARE(t.size(), cv::Size(256, 256));
    QCOMPARE(t.type(), CV_8UC1);
    QCOMPARE(int(t.at<uchar>(row, col)), value);
}

void TestImagePattern::tablesBuiltOnce()
{
    // Plain paper equal to its background ends at 254, not 255.
    for (int v = 128; v < 256; ++v)
        QCOMPARE(int(g_lutDivide.at<uchar>(v, v)), 254);
    for (int q = 0; q < 256; ++q)
        QCOMPARE(int(g_lutColorBurn.at<uchar>(0, q)), 0);

    const std::vector<cv::Mat *> tables{&g_lutScreen, &g_lutHighPass, &g_lutColorBurn, &g_lutHardLight,
                                        &g_lutDivide};
    std::vector<cv::Mat> copies;
    std::vector<uchar *> buffers;
    for (cv::Mat *t : tables) {
        // A clone is needed here: a plain cv::Mat copy shares its pixels with the table, so the
        // later comparison could never show a difference.
        copies.push_back(t->clone());
        buffers.push_back(t->data);
    }
    ImagePattern second;
    for (size_t i = 0; i < tables.size(); ++i) {
        // The pointer shows that the table was not reallocated, the norm that it was not altered
        // in place. Either check alone would miss the other case.
        QCOMPARE(tables[i]->data, buffers[i]);
        QCOMPARE(cv::norm(*tables[i], copies[i], cv::NORM_INF), 0.0);
    }
}

void TestImagePattern::shadingTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("value");
    const int curve[][2] = {{0, 0},     {1, 1},     {32, 38},   {64, 80},   {100, 117},
                            {127, 127}, {128, 127}, {159, 140}, {191, 174}, {200, 186},
                            {223, 216}, {254, 253}, {255, 255}};
    for (const auto &c : curve)
        QTest::addRow("curve %d", c[0]) << "curve" << c[0] << 0 << c[1];
    // The expected E1 values move from the row value at column 0 to the curve value at column 128,
    // then stay there. For row 64 the curve gives 80, so column 64 lies halfway: 64 + 16 * 64 /
    // 128 = 72.
    const int e1[][3] = {{64, 0, 64},   {64, 64, 72},   {64, 128, 80},
                         {64, 255, 80}, {191, 64, 182}, {191, 200, 174}};
    for (const auto &e : e1)
        QTest::addRow("E1 %d %d", e[0], e[1]) << "E1" << e[0] << e[1] << e[2];
    const int e2[][3] = {{200, 200, 232}, {200, 100, 232}, {100, 200, 3}, {128, 128, 89},
                         {230, 230, 251}, {255, 255, 255}, {0, 0, 0}};
    for (const auto &e : e2)
        QTest::addRow("E2 %d %d", e[0], e[1]) << "E2" << e[0] << e[1] << e[2];
}

void TestImagePattern::shadingTables()
{
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, value);
    int curve[256];
    cv::Mat e1, e2;
    ImagePattern::shadingTables(curve, e1, e2);
    // The curve has no second index, so its rows carry a column of 0 that is not read. Any table
    // name other than curve and E1 is looked up in E2.
    if (table == "curve")
        QCOMPARE(curve[row], value);
    else
        QCOMPARE(int((table == "E1" ? e1 : e2).at<uchar>(row, col)), value);
}

void TestImagePattern::adjustSaturation_data()
{
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("b2");
    QTest::addColumn<int>("g2");
    QTest::addColumn<int>("r2");
    QTest::newRow("grey") << 100 << 100 << 100 << 100 << 100 << 100;
    QTest::newRow("red") << 50 << 50 << 200 << 0 << 0 << 200;
    // The largest channel stays and the distance of the others from it grows by 1 / 0.7: 120 - 20
    // / 0.7 gives 91 and 120 - 30 / 0.7 gives 77. In the red row the same step falls below 0 and
    // ends at 0.
    QTest::newRow("bluish") << 120 << 100 << 90 << 120 << 91 << 77;
}

void TestImagePattern::adjustSaturation()
{
    QFETCH(int, b);
    QFETCH(int, g);
    QFETCH(int, r);
    QFETCH(int, b2);
    QFETCH(int, g2);
    QFETCH(int, r2);
    cv::Mat img(3, 4, CV_8UC3, cv::Scalar(b, g, r));
    ImagePattern().adjustSaturation(img, 30);
    for (int y = 0; y < img.rows; ++y)
        for (int x = 0; x < img.cols; ++x)
            QCOMPARE(img.at<cv::Vec3b>(y, x), cv::Vec3b(b2, g2, r2));
}

void TestImagePattern::paperRegion()
{
    ImagePattern pattern;
    // A clean sheet and a smaller speck: only the sheet survives, filled.
    cv::Mat mask = cv::Mat::zeros(300, 400, CV_8UC1);
    cv::rectangle(mask, cv::Rect(50, 40, 200, 150), cv::Scalar(255), cv::FILLED);
    cv::rectangle(mask, cv::Rect(100, 80, 30, 20), cv::Scalar(0), cv::FILLED); // a hole
    cv::rectangle(mask, cv::Rect(320, 250, 20, 20), cv::Scalar(255), cv::FILLED);
    // The outputs start with values the call must replace, so a result that was never written
    // would show up.
    cv::Rect rect(1, 2, 3, 4);
    bool notRect = true;
    cv::RotatedRect box = pattern.findPaperRegion(mask, &rect, &notRect);
    QCOMPARE(rect, cv::Rect(50, 40, 200, 150));
    QVERIFY(!notRect);
    // The mask itself is rewritten: the 30 x 20 hole is filled and the 20 x 20 speck erased,
    // leaving exactly the 30000 pixels of the sheet.
    QCOMPARE(cv::countNonZero(mask), 200 * 150);
    // The box is measured between pixel centres, so 200 x 150 pixels span 199 x 149.
    QVERIFY(std::abs(box.size.area() - 199 * 149) < 2);

    // A sheet with a corner torn off is not rectangular.
    mask.setTo(0);
    // The cut takes a triangle with legs of 70 off the lower right corner, 2450 of 30000 pixels or
    // about 8 percent, which must be enough to count as not rectangular.
    std::vector<cv::Point> torn{{50, 40}, {250, 40}, {250, 120}, {180, 190}, {50, 190}};
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{torn}, cv::Scalar(255));
    pattern.findPaperRegion(mask, &rect, &notRect);
    QVERIFY(notRect);

    // Nothing at all: outputs left alone, zero box.
    mask.setTo(0);
    rect = cv::Rect(1, 2, 3, 4);
    notRect = false;
    box = pattern.findPaperRegion(mask, &rect, &notRect);
    QCOMPARE(rect, cv::Rect(1, 2, 3, 4));
    QVERIFY(!notRect);
    QCOMPARE(box.size.area(), 0.0f);
}

void TestImagePattern::blendRegion_data()
{
    QTest::addColumn<cv::Rect>("rect");
    QTest::addColumn<cv::Rect>("worked");
    QTest::newRow("500 wide: whole picture") << cv::Rect(100, 100, 500, 600) << cv::Rect(100, 100, 500, 600);
    QTest::newRow("crop with margin") << cv::Rect(100, 50, 501, 600) << cv::Rect(90, 40, 521, 620);
    // Ten pixels more on each side would give columns -5 to 805 and rows 290 to 811; clipped to
    // the 800 x 800 picture that leaves 800 x 510 starting at (0, 290).
    QTest::newRow("crop clipped at the far edges")
        << cv::Rect(5, 300, 790, 501) << cv::Rect(0, 290, 800, 510);
}

void TestImagePattern::blendRegion()
{
    QFETCH(cv::Rect, rect);
    QFETCH(cv::Rect, worked);
    // Paper lit from one side, with one dark stroke.
    cv::Mat grey(800, 800, CV_8UC1);
    // Integer division raises the grey by one every 8 columns, from 120 at the left to 219 at the
    // right.
    for (int x = 0; x < grey.cols; ++x)
        grey.col(x).setTo(120 + x / 8);
    cv::line(grey, cv::Point(300, 400), cv::Point(500, 400), cv::Scalar(20), 3);
    const cv::Mat before = grey.clone();

    cv::Rect r = rect;
    const cv::Mat e = ImagePattern().blendLut(grey, &r);
    QCOMPARE(r, worked);
    // A rectangle of at most 500 in either direction yields a result the size of the whole
    // picture, with the rectangle left as it was. Otherwise the result covers just the enlarged
    // crop.
    const bool whole = rect.width <= 500 || rect.height <= 500;
    QCOMPARE(e.size(), whole ? grey.size() : worked.size());
    QCOMPARE(cv::norm(grey, before, cv::NORM_INF), 0.0); // the grey input is only read
    // The lighting is divided out: the paper is even and bright, the stroke dark.
    const cv::Point paper = cv::Point(200, 600) - (whole ? cv::Point() : worked.tl());
    const cv::Point paper2 = cv::Point(700, 650) - (whole ? cv::Point() : worked.tl());
    // A cropped result has its origin at the crop's corner, so the picture point (400, 400) is
    // read at (310, 360) when the crop starts at (90, 40).
    const cv::Point stroke = cv::Point(400, 400) - (whole ? cv::Point() : worked.tl());
    QVERIFY(e.at<uchar>(paper) >= 250);
    QVERIFY(e.at<uchar>(paper2) >= 250);
    QVERIFY(e.at<uchar>(stroke) < 60);
}

// Runs on the unevenly lit sheet, so paper on the dim left has to come out as white as paper on
// the right. A fraction of 1.0 allows no exception among the masked pixels.
void TestImagePattern::blackWhiteSheet()
{
    const Sheet s = litSheet(cv::Size(2000, 1500));
    const cv::Mat bw = imagePattern_BlackWhite(s.image);
    QCOMPARE(bw.size(), s.image.size());
    QCOMPARE(bw.type(), CV_8UC1);

    QCOMPARE(fractionWhere(bw, s.off, 255, 255), 1.0);
    QCOMPARE(fractionWhere(bw, s.paper, 250, 255), 1.0);
    // The cores of the strokes are dark.
    QVERIFY(cv::countNonZero(s.ink) > 10000);
    QCOMPARE(fractionWhere(bw, s.ink, 0, 99), 1.0);
}

void TestImagePattern::sealStamp()
{
    Sheet s = litSheet(cv::Size(1600, 1200), false);
    cv::Mat &image = s.image;
    // A dull red stamp: a ring with a bar across, the ink a little washed out.
    const cv::Scalar stampInk(70, 60, 150);
    const cv::Point centre(850, 650);
    cv::circle(image, centre, 110, stampInk, 12, cv::LINE_AA);
    cv::line(image, centre - cv::Point(80, 0), centre + cv::Point(80, 0), stampInk, 12);
    cv::Mat stamp = cv::Mat::zeros(image.size(), CV_8UC1);
    // The mask follows the same shapes at half the line width, which keeps the soft rims of the
    // stamp out of the averages.
    cv::circle(stamp, centre, 110, cv::Scalar(255), 6);
    cv::line(stamp, centre - cv::Point(78, 0), centre + cv::Point(78, 0), cv::Scalar(255), 6);
    cv::Mat paper = s.paper.clone();
    // The ring reaches 116 pixels from its centre, so a disc of 130 removes the stamp from the
    // paper mask with 14 pixels to spare.
    cv::circle(paper, centre, 130, cv::Scalar(0), cv::FILLED);
    QVERIFY(cv::countNonZero(paper) > 100000);

    // The saturation has to be measured now, because the call below overwrites this very picture.
    cv::Mat hsvBefore;
    cv::cvtColor(image, hsvBefore, cv::COLOR_BGR2HSV);
    const cv::Scalar before = cv::mean(hsvBefore, stamp);

    const uchar *pixels = image.data;
    const cv::Mat out = imagePattern_Seal(image);
    QCOMPARE(out.data, pixels); // a three-channel picture is rewritten in place
    QCOMPARE(out.size(), image.size());

    cv::Mat hsv;
    cv::cvtColor(out, hsv, cv::COLOR_BGR2HSV);
    const cv::Scalar after = cv::mean(hsv, stamp);
    // Red stays red (hue near 0 / 180) and grows stronger.
    QVERIFY2(after[0] < 8 || after[0] > 172, qPrintable(QString::number(after[0])));
    QVERIFY2(after[1] > before[1] + 60, qPrintable(QString("%1 -> %2").arg(before[1]).arg(after[1])));
    std::vector<cv::Mat> ch;
    cv::split(out, ch);
    for (const cv::Mat &c : ch)
        QCOMPARE(fractionWhere(c, paper, 250, 255), 1.0);
}

void TestImagePattern::shadingFlatPaper()
{
    ImagePattern pattern;
    cv::Mat paper(64, 80, CV_8UC3, cv::Scalar(230, 230, 230));
    pattern.enhanceShading(paper);
    // 251 is also the E2 entry expected for (230, 230) in shadingTables_data.
    QCOMPARE(cv::norm(paper, cv::Mat(64, 80, CV_8UC3, cv::Scalar(251, 251, 251)), cv::NORM_INF), 0.0);
}

void TestImagePattern::shadingViewOnly()
{
    ImagePattern pattern;
    cv::Mat page(300, 400, CV_8UC3, cv::Scalar(200, 205, 210));
    cv::randu(page, cv::Scalar::all(150), cv::Scalar::all(230));
    cv::putText(page, "Page", cv::Point(60, 200), cv::FONT_HERSHEY_SIMPLEX, 3, cv::Scalar::all(20), 6);
    const cv::Mat before = page.clone();
    const cv::Rect view(50, 60, 200, 180);
    pattern.enhanceShading(page(view));

    cv::Mat changed;
    // Reshaping to one channel makes the comparison work per colour value and suits countNonZero,
    // which accepts single-channel input only.
    cv::compare(page.reshape(1), before.reshape(1), changed, cv::CMP_NE);
    // Going back to three channels restores the 400-column width that the view's coordinates refer
    // to. The clone keeps the clearing of the view from wiping the changes counted in the last
    // check.
    cv::Mat outside = changed.reshape(3).clone();
    outside(view).setTo(0);
    QCOMPARE(cv::countNonZero(outside.reshape(1)), 0);
    QVERIFY(cv::countNonZero(changed) > 0);
}

void TestImagePattern::threadCountDoesNotMatter()
{
    const Sheet s = litSheet(cv::Size(1200, 900));
    cv::Mat grey;
    cv::cvtColor(s.image, grey, cv::COLOR_BGR2GRAY);
    const int saved = omp_get_max_threads();
    cv::Mat shading[3], blend[3];
    const int threads[3] = {1, 2, 8};
    for (int i = 0; i < 3; ++i) {
        omp_set_num_threads(threads[i]);
        ImagePattern pattern;
        shading[i] = s.image.clone();
        pattern.enhanceShading(shading[i]);
        // The rectangle is made anew for each run because blendLut enlarges it, here to (90, 90,
        // 1020, 720). Reusing it would give later runs a different region and a result of another
        // size.
        cv::Rect rect(100, 100, 1000, 700);
        blend[i] = pattern.blendLut(grey, &rect);
    }
    // The thread count is restored before the comparisons, since a failing QCOMPARE returns at
    // once and would leave 8 threads set for whatever runs next.
    omp_set_num_threads(saved);
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(cv::norm(shading[i], shading[0], cv::NORM_INF), 0.0);
        QCOMPARE(cv::norm(blend[i], blend[0], cv::NORM_INF), 0.0);
    }
}

QTEST_APPLESS_MAIN(TestImagePattern)
#include "tst_imagepattern.moc"
