// The four laser lines of a capture: rendered captures with the known stripe
// rows, and the banding, chaining and assembly rules on small drawn masks.
#include "lasercapturefixture.h"
#include "laserbookflattener.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <map>
#include <memory>
#include <tuple>

namespace {

struct Traced
{
    lasercapture::Capture capture;
    kvscene::BookTruth bare; // the same scene without fingers
    LaserCapture run;
    std::vector<std::vector<cv::Point>> lines;
    float scale = 1;
};

// Captures are slow to render; each test run traces every one once. Fingers
// hold both outer page edges at the given heights (0 top .. 1 bottom). The
// scene without fingers is rendered only when its stripe rows are asked for.
const Traced &traced(int machineType, double laserStrength, double leftAt, double rightAt, bool bare)
{
    static std::map<std::tuple<int, double, double, double>, std::unique_ptr<Traced>> cache;
    std::unique_ptr<Traced> &slot = cache[{machineType, laserStrength, leftAt, rightAt}];
    if (slot)
        return *slot;
    slot = std::make_unique<Traced>();
    kvscene::BookScene scene = lasercapture::scene(machineType);
    scene.laserStrength = laserStrength;
    scene.laser = true;
    if (bare)
        kvscene::renderBook(scene, &slot->bare);
    // Machine type 2 sees the book smaller: broader fingers so that the
    // finder still takes them for fingers.
    const double width = machineType == 2 ? 40 : 0;
    scene.fingers.push_back({false, leftAt, false, width, 0});
    scene.fingers.push_back({true, rightAt, false, width, 0});
    slot->capture = lasercapture::render(scene);

    LaserBookFlattener engine;
    engine.setMachine(machineType);
    cv::Mat photo = slot->capture.photo.clone();
    engine.prepareCapture(slot->capture.plain, slot->capture.laser, photo, &slot->run);
    slot->lines = engine.traceLaserLines(photo, &slot->run, 0, 0, 1);
    slot->scale = engine.workScale;
    return *slot;
}

// A drawn laser mask: four straight stripes of 5 rows across [x0, x1).
cv::Mat stripeMask(cv::Size size, const int rows[4], int x0, int x1)
{
    cv::Mat mask = cv::Mat::zeros(size, CV_8UC1);
    for (int k = 0; k < 4; ++k)
        if (rows[k] >= 0)
            mask(cv::Rect(x0, rows[k] - 2, x1 - x0, 5)).setTo(255);
    return mask;
}

std::vector<cv::Point> columnPoints(int from, const std::vector<int> &rows)
{
    std::vector<cv::Point> pts;
    for (size_t i = 0; i < rows.size(); ++i)
        pts.emplace_back(from + int(i), rows[i]);
    return pts;
}

} // namespace

Q_DECLARE_METATYPE(cv::RotatedRect)
Q_DECLARE_METATYPE(std::vector<int>)

class TestLaserLines : public QObject
{
    Q_OBJECT
private slots:
    void renderedLines_data();
    void renderedLines();
    void stripBandRuns_data();
    void stripBandRuns();
    void closeBandsAreMerged();
    void unmatchedBandsFollowTheReference();
    void thinLevelStripesMakeBands_data();
    void thinLevelStripesMakeBands();
    void chains_data();
    void chains();
    void offPageEnds_data();
    void offPageEnds();
    void bridges_data();
    void bridges();
    void missingLinesAreMadeUp();
    void lineSpans_data();
    void lineSpans();
    void unusableRectangles_data();
    void unusableRectangles();
    void linesEndingInAGapKeepTheirRow();
    void refinementNeedsStripeOnBothSides_data();
    void refinementNeedsStripeOnBothSides();
};

void TestLaserLines::renderedLines_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<double>("strength");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<double>("leftFinger");
    QTest::addColumn<double>("rightFinger");
    QTest::addColumn<double>("hiddenTolerance"); // 0: gaps under fingers not checked
    // Machine type 2 thins each stripe to its reddest row and refines within
    // the few rows around it (half a row high on average, from the lopsided
    // 7 x 4 dilation); on a stripe saturated over a dozen rows that row lies
    // anywhere on the plateau, so a fainter stripe is the known answer there
    // and the saturated one gets a wider bound.
    // A gap is filled from the neighbouring line only when that line lies
    // within the 250 rows the search reaches (on these spreads: the two lower
    // pairs of machine type 1, so its fingers cover line 1) and the gap does
    // not start the line (the right-hand finger); elsewhere it is bridged
    // straight. The neighbour's shape differs from the line's own near the
    // page edge by several rows.
    QTest::newRow("type 0") << 0 << 1.0 << 1.5 << 0.6 << 0.3 << 0.0;
    QTest::newRow("type 1") << 1 << 1.0 << 1.5 << 0.63 << 0.63 << 10.0;
    QTest::newRow("type 2") << 2 << 0.2 << 2.0 << 0.6 << 0.3 << 0.0;
    QTest::newRow("type 2, saturated stripes") << 2 << 1.0 << 4.0 << 0.6 << 0.3 << 0.0;
}

void TestLaserLines::renderedLines()
{
    QFETCH(int, machineType);
    QFETCH(double, strength);
    QFETCH(double, tolerance);
    QFETCH(double, leftFinger);
    QFETCH(double, rightFinger);
    QFETCH(double, hiddenTolerance);
    const Traced &t = traced(machineType, strength, leftFinger, rightFinger, hiddenTolerance > 0);
    const double s = t.scale;
    QCOMPARE(int(t.lines.size()), 4);

    const cv::Rect book = t.capture.truth.book;
    for (int j = 0; j < 4; ++j) {
        const LineSpan &span = t.run.spans[j];
        QVERIFY(span.found);
        QVERIFY(span.insidePage);
        QVERIFY2(std::abs(span.startX - book.x * s) < 8, qPrintable(QString::number(span.startX)));
        QVERIFY2(std::abs(span.endX - book.br().x * s) < 8, qPrintable(QString::number(span.endX)));
    }

    int hidden = 0;
    for (int i = 0; i < 4; ++i) {
        const std::vector<float> &truthRows = t.capture.truth.laserRows[size_t(3 - i)];
        const std::vector<float> &bareRows = t.bare.laserRows[size_t(3 - i)];
        int known = 0, close = 0;
        for (const cv::Point &p : t.lines[size_t(i)]) {
            const int x = int(std::lround(p.x / s));
            if (x < 0 || x >= int(truthRows.size()))
                continue;
            if (truthRows[size_t(x)] >= 0) {
                ++known;
                close += std::abs(p.y - truthRows[size_t(x)] * s) <= tolerance;
            } else if (hiddenTolerance > 0 && bareRows[size_t(x)] >= 0 && x > t.capture.truth.foldColumn) {
                // Under a finger: the gap takes the neighbouring line's shape.
                ++hidden;
                QVERIFY2(std::abs(p.y - bareRows[size_t(x)] * s) <= hiddenTolerance,
                         qPrintable(QString("line %1 at %2: %3").arg(i).arg(p.x).arg(p.y)));
            }
        }
        QVERIFY2(close >= 0.95 * known,
                 qPrintable(QString("line %1: %2 of %3").arg(i).arg(close).arg(known)));
    }
    if (hiddenTolerance > 0)
        QVERIFY(hidden > 50);
}

void TestLaserLines::stripBandRuns_data()
{
    QTest::addColumn<int>("firstRows");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("gap"); // empty rows before a second run; 0: none
    QTest::addColumn<int>("bands");
    QTest::newRow("7 rows") << 7 << 100 << 0 << 0;
    QTest::newRow("8 rows, sum 400") << 8 << 50 << 0 << 1;
    QTest::newRow("8 rows, sum 392") << 8 << 49 << 0 << 0;
    QTest::newRow("15 rows, faint") << 15 << 20 << 0 << 0;
    QTest::newRow("16 rows, faint") << 16 << 6 << 0 << 1;
    QTest::newRow("16 rows, below 6 per row") << 16 << 5 << 0 << 0;
    QTest::newRow("15 empty rows join two runs") << 10 << 100 << 15 << 1;
    QTest::newRow("16 empty rows part them") << 10 << 100 << 16 << 2;
}

void TestLaserLines::stripBandRuns()
{
    QFETCH(int, firstRows);
    QFETCH(int, width);
    QFETCH(int, gap);
    QFETCH(int, bands);
    cv::Mat straight = cv::Mat::zeros(400, 300, CV_8UC1);
    straight(cv::Rect(100, 100, width, firstRows)).setTo(255);
    if (gap > 0)
        straight(cv::Rect(100, 100 + firstRows + gap, width, firstRows)).setTo(255);
    PageSurfaceModel model;
    const std::vector<cv::Point> found = model.findStripBands(straight, 100, 200, 0, 400);
    QCOMPARE(int(found.size()), bands);
    if (bands >= 1) {
        QCOMPARE(found[0].x, 100);
        QCOMPARE(found[0].y, 100 + firstRows + (bands == 1 && gap > 0 ? gap + firstRows : 0));
    }
}

void TestLaserLines::closeBandsAreMerged()
{
    // Six stripes; the two smallest gaps (20 and 24 rows) are joined.
    cv::Mat straight = cv::Mat::zeros(800, 100, CV_8UC1);
    const int starts[6] = {50, 80, 200, 234, 400, 550};
    for (int y : starts)
        straight(cv::Rect(0, y, 100, 10)).setTo(255);
    PageSurfaceModel model;
    const std::vector<cv::Point> bands = model.findStripBands(straight, 0, 100, 0, 800);
    QCOMPARE(int(bands.size()), 4);
    QCOMPARE(bands[0], cv::Point(50, 90));
    QCOMPARE(bands[1], cv::Point(200, 244));
    QCOMPARE(bands[2], cv::Point(400, 410));
    QCOMPARE(bands[3], cv::Point(550, 560));
}

void TestLaserLines::unmatchedBandsFollowTheReference()
{
    PageSurfaceModel model;
    const cv::Point reference[3] = {{100, 120}, {400, 420}, {700, 720}};
    // The second band's middle lies 150 rows from every reference middle: ignored.
    const std::vector<cv::Point> strip = {{105, 118}, {250, 270}, {695, 715}};
    cv::Point out[3];
    model.matchStripBands(strip, reference, out, 3, 0, 1000);
    QCOMPARE(out[0], cv::Point(80, 143));
    QCOMPARE(out[1], cv::Point(400, 680)); // reaches to 20 rows above the next reference band
    QCOMPARE(out[2], cv::Point(670, 740));
    model.matchStripBands({}, reference, out, 3, 0, 750);
    QCOMPARE(out[2], cv::Point(700, 750)); // the last reaches 100 rows down, limited
}

void TestLaserLines::thinLevelStripesMakeBands_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<int>("stripeRows");
    QTest::addColumn<int>("strips");
    // Machine type 2 thins each stripe to a ridge a few rows tall (6 once
    // dilated for the tracing): every strip sees it where it runs level.
    QTest::newRow("type 2, 6 rows") << 2 << 6 << 5;
    QTest::newRow("type 2, 4 rows") << 2 << 4 << 5;
    // The others keep whole stripes: a run that thin is no stripe there.
    QTest::newRow("type 0, 6 rows") << 0 << 6 << 0;
}

void TestLaserLines::thinLevelStripesMakeBands()
{
    QFETCH(int, machineType);
    QFETCH(int, stripeRows);
    QFETCH(int, strips);
    const cv::Size size(2592, 1944);
    cv::Mat mask = cv::Mat::zeros(size, CV_8UC1);
    const int rows[4] = {500, 800, 1100, 1450};
    for (int r : rows)
        mask(cv::Rect(200, r, 2200, stripeRows)).setTo(255);
    PageSurfaceModel model;
    model.setMachine(machineType);
    const std::vector<LaserStrip> found =
        model.findLaserBands(mask, cv::RotatedRect(cv::Point2f(1300, 1050), cv::Size2f(2200, 1300), 0));
    QCOMPARE(int(found.size()), strips);
    for (const LaserStrip &strip : found) {
        QCOMPARE(int(strip.bands.size()), 4);
        for (int k = 0; k < 4; ++k)
            QVERIFY2(strip.bands[size_t(k)].x <= rows[k] &&
                         strip.bands[size_t(k)].y >= rows[k] + stripeRows - 1,
                     qPrintable(QString("strip %1..%2, band %3").arg(strip.fromX).arg(strip.toX).arg(k)));
    }
}

void TestLaserLines::chains_data()
{
    QTest::addColumn<std::vector<int>>("rows");
    QTest::addColumn<int>("chains");
    QTest::addColumn<int>("firstLength");
    const std::vector<int> eight(8, 50), nine(9, 50), twenty(20, 50);
    std::vector<int> r;
    r = eight;
    r.push_back(-1);
    r.insert(r.end(), twenty.begin(), twenty.end());
    QTest::newRow("8 points are dropped") << r << 1 << 20;
    r = nine;
    r.push_back(-1);
    r.insert(r.end(), twenty.begin(), twenty.end());
    QTest::newRow("9 points are kept") << r << 2 << 9;
    r = twenty;
    r.push_back(67);
    r.insert(r.end(), twenty.begin(), twenty.end());
    QTest::newRow("a step of 17 rows stays in the chain") << r << 1 << 41;
    r = twenty;
    r.push_back(68);
    for (int i = 0; i < 20; ++i)
        r.push_back(68);
    QTest::newRow("a step of 18 rows starts a new chain") << r << 2 << 20;
}

void TestLaserLines::chains()
{
    QFETCH(std::vector<int>, rows);
    QFETCH(int, chains);
    QFETCH(int, firstLength);
    const auto found = LaserBookFlattener::chainPoints(columnPoints(100, rows));
    QCOMPARE(int(found.size()), chains);
    QCOMPARE(int(found[0].size()), firstLength);
}

void TestLaserLines::offPageEnds_data()
{
    QTest::addColumn<int>("leftRows");  // columns of the left end's own chain, 0: none
    QTest::addColumn<int>("leftStep");  // its rows below the line's
    QTest::addColumn<int>("rightRows"); // the same at the right end
    QTest::addColumn<int>("rightStep");
    QTest::addColumn<int>("chains"); // kept
    // Past a side of the paper the stripe lies on the desk, many rows lower.
    QTest::newRow("short end on the desk") << 0 << 0 << 20 << 60 << 1;
    QTest::newRow("both ends on the desk") << 30 << 60 << 20 << -50 << 1;
    QTest::newRow("a step the line may take") << 30 << 30 << 0 << 0 << 2;
    // A long chain is a line that runs on elsewhere: the end test judges it.
    QTest::newRow("long end chain") << 0 << 0 << 90 << 60 << 2;
}

void TestLaserLines::offPageEnds()
{
    QFETCH(int, leftRows);
    QFETCH(int, leftStep);
    QFETCH(int, rightRows);
    QFETCH(int, rightStep);
    QFETCH(int, chains);
    std::vector<int> rows(size_t(leftRows), 500 + leftStep);
    rows.insert(rows.end(), 300, 500);
    rows.insert(rows.end(), size_t(rightRows), 500 + rightStep);
    auto found = LaserBookFlattener::chainPoints(columnPoints(100, rows));
    LaserBookFlattener::dropOffPageEnds(&found);
    QCOMPARE(int(found.size()), chains);
    if (chains == 1) {
        QCOMPARE(int(found[0].size()), 300);
        QCOMPARE(found[0].front().y, 500);
    }
}

void TestLaserLines::bridges_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("bridged");
    QTest::newRow("39 columns") << 39 << true;
    QTest::newRow("40 columns") << 40 << false;
}

void TestLaserLines::bridges()
{
    QFETCH(int, gap);
    QFETCH(bool, bridged);
    const std::vector<std::vector<cv::Point>> chains = {columnPoints(10, std::vector<int>(20, 100)),
                                                        columnPoints(29 + gap, std::vector<int>(20, 120))};
    LineTable table(200);
    cv::Mat mask = cv::Mat::zeros(200, 200, CV_8UC1);
    LaserBookFlattener::bridgeChains(chains, table, 1, 10, mask);
    const int middle = 29 + gap / 2; // a column inside the gap
    QCOMPARE(table.at(1, middle - 10) >= 0, bridged);
    QCOMPARE(mask.at<uchar>(110, middle) == 255, bridged);
    if (bridged) {
        QCOMPARE(table.at(1, 29 - 10), 100);
        QCOMPARE(table.at(1, 28 + gap - 10), 100 + int(float((gap - 1) * 20.0 / gap)));
    }
}

void TestLaserLines::missingLinesAreMadeUp()
{
    const std::vector<cv::Point> a = columnPoints(0, std::vector<int>(10, 400));
    const std::vector<cv::Point> b = columnPoints(0, std::vector<int>(10, 300));
    const std::vector<cv::Point> c = columnPoints(0, std::vector<int>(12, 200));
    const std::vector<cv::Point> d = columnPoints(0, std::vector<int>(10, 100));
    LineSpan spans[4];
    for (int j = 0; j < 4; ++j) {
        spans[j].found = true;
        spans[j].startX = 10 * j;
        spans[j].endX = 100 + 10 * j;
    }

    // Only lines 1 to 3: line 0 is line 1 moved 100 rows down and span 3
    // copies span 2's columns.
    const std::vector<cv::Point> noBottom[4] = {{}, b, c, d};
    std::vector<std::vector<cv::Point>> lines = LaserBookFlattener::assembleLines(noBottom, spans);
    QCOMPARE(int(lines.size()), 4);
    QCOMPARE(lines[0][0].y, 400);
    QCOMPARE(spans[3].startX, 20);
    QCOMPARE(spans[3].endX, 120);

    // Lines 0 and 3 only: both middle lines are their mean, over the shorter length.
    const std::vector<cv::Point> outerOnly[4] = {a, {}, {}, d};
    lines = LaserBookFlattener::assembleLines(outerOnly, spans);
    QCOMPARE(int(lines.size()), 4);
    QCOMPARE(lines[1][0].y, 250);
    QCOMPARE(lines[2][5].y, 250);
    QCOMPARE(spans[2].startX, (spans[3].startX + spans[0].startX) / 2);

    // An outer line without its inner neighbour stops the assembly.
    const std::vector<cv::Point> lonely[4] = {{}, {}, c, d};
    QCOMPARE(int(LaserBookFlattener::assembleLines(lonely, spans).size()), 0);
    // Middle lines need two others to average.
    const std::vector<cv::Point> bottomOnly[4] = {a, {}, {}, {}};
    QCOMPARE(int(LaserBookFlattener::assembleLines(bottomOnly, spans).size()), 1);
}

void TestLaserLines::lineSpans_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("inside");
    // Page box rows 100 .. 900: found from 100 rows below the top corners to
    // 20 rows below the lower ones.
    QTest::newRow("99 rows below the top") << 199 << false << true;
    QTest::newRow("100 rows below the top") << 200 << true << true;
    QTest::newRow("20 below the bottom") << 920 << true << false;
    QTest::newRow("21 below the bottom") << 921 << false << false;
}

void TestLaserLines::lineSpans()
{
    QFETCH(int, row);
    QFETCH(bool, found);
    QFETCH(bool, inside);
    LaserBookFlattener engine;
    const cv::RotatedRect page(cv::Point2f(600, 500), cv::Size2f(800, 1000), -90);
    const int rows[4] = {row, -1, 500, 500};
    LineSpan spans[4];
    QVERIFY(engine.computeLineSpans(rows, spans, page));
    QCOMPARE(spans[0].found, found);
    QCOMPARE(spans[0].insidePage, inside);
    // The upright sides are taken as very steep lines: columns truncate to
    // just left of them.
    QCOMPARE(spans[0].startX, 99);
    QCOMPARE(spans[0].endX, 1099);
    QVERIFY(!spans[1].found);
    QCOMPARE(spans[1].startX, 0);
    QCOMPARE(spans[1].endX, 10);
}

void TestLaserLines::unusableRectangles_data()
{
    QTest::addColumn<cv::RotatedRect>("page");
    QTest::newRow("standing on a corner")
        << cv::RotatedRect(cv::Point2f(600, 500), cv::Size2f(700, 700), -45);
    QTest::newRow("no height") << cv::RotatedRect(cv::Point2f(600, 500), cv::Size2f(0, 800), -90);
}

// A rectangle without a left and a right side gives no lines, reading nothing
// outside the mask.
void TestLaserLines::unusableRectangles()
{
    QFETCH(cv::RotatedRect, page);
    LaserBookFlattener engine;
    const int rows[4] = {300, 450, 600, 750};
    LineSpan spans[4];
    QVERIFY(!engine.computeLineSpans(rows, spans, page));
    cv::Mat mask = stripeMask(cv::Size(1200, 1000), rows, 200, 1000);
    cv::Mat stripe = mask.clone();
    cv::Mat diff = cv::Mat::zeros(mask.size(), CV_8UC3);
    QVERIFY(engine.extractLaserLines(stripe, mask, page, spans, diff).size() < 4);
}

// Stripes that stop well short of the right page side: the line's last
// entries lie in a gap the filling cannot close, and take the last row found.
void TestLaserLines::linesEndingInAGapKeepTheirRow()
{
    LaserBookFlattener engine;
    const int rows[4] = {300, 450, 600, 750};
    cv::Mat mask = stripeMask(cv::Size(1200, 1000), rows, 150, 1150);
    cv::Mat stripe = mask.clone();
    cv::Mat diff = cv::Mat::zeros(mask.size(), CV_8UC3);
    // The page box reaches past the picture's right border as well.
    const cv::RotatedRect page(cv::Point2f(700, 550), cv::Size2f(1000, 1200), -90);
    LineSpan spans[4];
    const auto lines = engine.extractLaserLines(stripe, mask, page, spans, diff);
    QCOMPARE(int(lines.size()), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(spans[3 - i].endX, 1199);
        QCOMPARE(lines[size_t(i)].back().x, 1198);
        // Unrefined parts keep the stripe's lower edge, a few rows down.
        for (const cv::Point &p : lines[size_t(i)])
            QVERIFY2(p.y >= rows[3 - i] - 2 && p.y <= rows[3 - i] + 5,
                     qPrintable(QString("%1 at %2").arg(p.y).arg(p.x)));
    }
}

void TestLaserLines::refinementNeedsStripeOnBothSides_data()
{
    QTest::addColumn<int>("belowSum");
    QTest::addColumn<int>("row");
    QTest::newRow("240 on each side") << 240 << 45;
    QTest::newRow("239 below") << 239 << 50;
}

void TestLaserLines::refinementNeedsStripeOnBothSides()
{
    QFETCH(int, belowSum);
    QFETCH(int, row);
    cv::Mat stripe = cv::Mat::zeros(100, 40, CV_8UC1);
    cv::Mat mask(100, 40, CV_8UC1, cv::Scalar(255));
    // One row above and one below row 45, three columns each.
    stripe(cv::Rect(10, 44, 3, 1)).setTo(80);
    stripe(cv::Rect(10, 46, 3, 1)).setTo(80);
    stripe.at<uchar>(46, 10) = uchar(80 - (240 - belowSum));
    PageSurfaceModel model;
    const std::vector<cv::Point> raw = {{10, 50}, {11, 50}, {12, 50}};
    const std::vector<cv::Point> refined = model.refineLaserLine(stripe, mask, raw, {});
    QCOMPARE(refined[0], cv::Point(10, row));
    QCOMPARE(refined[2], cv::Point(12, 50)); // the last point is kept as it is
}

QTEST_APPLESS_MAIN(TestLaserLines)
#include "tst_laserlines.moc"
