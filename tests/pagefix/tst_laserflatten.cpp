// The laser engine end to end on rendered captures of every machine type:
// ruled pages come out straight, at the camera's aspect, split at the spine,
// without fingers, with the blank page flagged, and byte for byte the same
// for any thread count.
#include "lasercapturefixture.h"
#include "laserbookflattener.h"
#include "pageink.h"
#include "pagefix.h"
#include "ruletrace.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <omp.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace {

using namespace pageink;

bool skin(const cv::Vec3b &p)
{
    return p[2] > 60 && p[2] - p[0] > 40 && p[2] - p[1] > 25;
}

struct Flattened
{
    kvscene::BookScene scene;
    lasercapture::Capture capture;
    int result = 1;
    cv::Mat spread, left, right;
    int blank[2] = {-1, -1};
};

enum class Content { Grid, BlankRight };

// One capture per machine type, page lift and content, flattened once per
// test run into two pages.
const Flattened &flattened(int machineType, double lift, Content content, int fingers = 1)
{
    static std::map<std::tuple<int, double, Content, int>, std::unique_ptr<Flattened>> cache;
    std::unique_ptr<Flattened> &slot = cache[{machineType, lift, content, fingers}];
    if (slot)
        return *slot;
    slot = std::make_unique<Flattened>();
    Flattened &f = *slot;
    f.scene = lasercapture::scene(machineType);
    f.scene.lift = lift;
    f.scene.print.grid = content == Content::Grid;
    f.scene.print.textLines = content != Content::Grid;
    f.scene.blankRight = content == Content::BlankRight;
    f.scene.leftInk = kLeftInk;
    f.scene.rightInk = kRightInk;
    if (fingers > 0) {
        // fingers 1: bare, 2: in cots. The wide view of machine type 2 shows
        // them smaller; broader fingers still count as fingers there.
        const double width = machineType == 2 ? 40 : 0;
        f.scene.fingers.push_back({false, 0.6, fingers == 2, width, 0});
        f.scene.fingers.push_back({true, 0.3, fingers == 2, width, 0});
    }
    f.capture = lasercapture::render(f.scene);
    LaserBookFlattener engine;
    engine.setMachine(machineType);
    f.result = engine.process(f.capture.plain, f.capture.laser, f.capture.photo, &f.spread, &f.left, &f.right,
                              1, f.blank, 0, 1, fingers == 2 ? 1 : 0, 1);
    return f;
}

int countOf(const cv::Mat &page, bool (*test)(const cv::Vec3b &))
{
    int n = 0;
    for (int y = 0; y < page.rows; ++y)
        for (int x = 0; x < page.cols; ++x)
            n += test(page.at<cv::Vec3b>(y, x));
    return n;
}

// Rules within the grid's own ink, clear of its outer lines.
ruletrace::Result rules(const cv::Mat &page, cv::Rect grid, bool horizontal)
{
    const cv::Mat dark = ruletrace::darkMask(page);
    const cv::Rect inner(grid.x + 8, grid.y + 8, grid.width - 16, grid.height - 16);
    return horizontal ? ruletrace::horizontalRules(dark, inner, 12)
                      : ruletrace::verticalRules(dark, inner, 12);
}

} // namespace

class TestLaserFlatten : public QObject
{
    Q_OBJECT
private slots:
    void rulesComeOutStraight_data();
    void rulesComeOutStraight();
    void aspectAndSplit_data();
    void aspectAndSplit();
    void noFingersLeft_data();
    void noFingersLeft();
    void blankPageFlagged();
    void narrowPhotoIsOnlyCropped_data();
    void narrowPhotoIsOnlyCropped();
    void identicalFramesFail();
    void sameForAnyThreadCount();
    void turnedSpread_data();
    void turnedSpread();
};

void TestLaserFlatten::rulesComeOutStraight_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<double>("lift");
    QTest::addColumn<double>("bound"); // share of the page height
    QTest::newRow("type 0") << 0 << 0.0 << 0.01;
    QTest::newRow("type 1") << 1 << 0.0 << 0.01;
    QTest::newRow("type 2") << 2 << 0.0 << 0.01;
    // Pages raised high: the source rows are re-derived about the calibration
    // set's own principal row, else they bow by 6 to 8 rows here.
    QTest::newRow("type 1, high page") << 1 << 40.0 << 0.003;
    QTest::newRow("type 2, high page") << 2 << 55.0 << 0.003;
}

// Every horizontal and vertical rule of both output pages is traced and
// fitted with a line; the input's rules bow several times more.
void TestLaserFlatten::rulesComeOutStraight()
{
    QFETCH(int, machineType);
    QFETCH(double, lift);
    QFETCH(double, bound);
    const Flattened &f = flattened(machineType, lift, Content::Grid);
    QCOMPARE(f.result, 0);
    QVERIFY(f.spread.empty());

    for (int p = 0; p < 2; ++p) {
        const cv::Mat &page = p == 0 ? f.left : f.right;
        const cv::Rect grid = inkExtent(page, p == 0 ? blueInk : greenInk);
        const ruletrace::Result across = rules(page, grid, true), down = rules(page, grid, false);
        QVERIFY2(across.rules.size() >= 15 && down.rules.size() >= 9,
                 qPrintable(QString("%1 and %2 rules").arg(across.rules.size()).arg(down.rules.size())));
        const double limit = bound * page.rows;
        const cv::Rect box = p == 0 ? f.capture.truth.leftPage : f.capture.truth.rightPage;
        const cv::Rect inputArea(box.x + box.width / 8, box.y + box.height / 20, box.width * 3 / 4,
                                 box.height * 9 / 10);
        const cv::Mat inputDark = ruletrace::darkMask(f.capture.photo(inputArea));
        const double inputBow =
            ruletrace::horizontalRules(inputDark, cv::Rect(0, 0, inputArea.width, inputArea.height), 14)
                .worst;
        qInfo("type %d lift %.0f page %d: rules %.1f / %.1f rows off straight (limit %.1f), input %.1f",
              machineType, lift, p, across.worst, down.worst, limit, inputBow);
        QVERIFY(across.worst <= limit);
        QVERIFY(down.worst <= limit);
        QVERIFY(inputBow > 3 * across.worst);
    }
}

void TestLaserFlatten::aspectAndSplit_data()
{
    QTest::addColumn<int>("machineType");
    QTest::newRow("type 0") << 0;
    QTest::newRow("type 1") << 1;
    QTest::newRow("type 2") << 2;
}

// Grid cells come out square and the printed grid keeps its proportions on
// every camera, also where the camera's pixels are not square (fx / fy is
// 0.97 on type 0, 1.19 on type 2); each page holds only its own ink.
void TestLaserFlatten::aspectAndSplit()
{
    QFETCH(int, machineType);
    const Flattened &f = flattened(machineType, 0, Content::Grid);
    QCOMPARE(f.result, 0);
    PageSurfaceModel model;
    model.setMachine(machineType);
    const double camera = model.fx / model.fy;
    const double pw = f.capture.truth.pageWidth, ph = f.capture.truth.pageHeight;
    const double margin = pw / 12;
    for (int p = 0; p < 2; ++p) {
        const cv::Mat &page = p == 0 ? f.left : f.right;
        const cv::Rect grid = inkExtent(page, p == 0 ? blueInk : greenInk);
        const double cell = rules(page, grid, false).spacing / rules(page, grid, true).spacing;
        const double outline = double(grid.width) / grid.height;
        const double flat = (pw - 2 * margin) / (ph - 2 * margin);
        // The spine side's margin: what the inner page limits, the split and
        // the finger strips leave of it.
        const double unitsPerPixel = (pw - 2 * margin) / grid.width;
        const double spineMargin = (p == 0 ? page.cols - grid.br().x : grid.x) * unitsPerPixel;
        qInfo("type %d page %d: cell aspect %.3f (camera %.3f), grid %.3f (flat %.3f), spine margin %.1f of "
              "%.1f",
              machineType, p, cell, camera, outline, flat, spineMargin, margin);
        QVERIFY(std::abs(cell - 1) <= 0.03);
        QVERIFY(std::abs(outline / flat - 1) <= 0.05);
        QVERIFY(spineMargin > 0.25 * margin && spineMargin <= margin + 0.01 * pw);
        QCOMPARE(countOf(page, p == 0 ? greenInk : blueInk), 0);
    }
}

void TestLaserFlatten::noFingersLeft_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<int>("fingers");
    QTest::newRow("type 0, bare") << 0 << 1;
    QTest::newRow("type 0, cots") << 0 << 2;
    QTest::newRow("type 1, bare") << 1 << 1;
    QTest::newRow("type 2, bare") << 2 << 1;
}

void TestLaserFlatten::noFingersLeft()
{
    QFETCH(int, machineType);
    QFETCH(int, fingers);
    const Flattened &f = flattened(machineType, 0, Content::Grid, fingers);
    QCOMPARE(f.result, 0);
    QVERIFY(countOf(f.capture.photo, skin) > 1000);
    for (const cv::Mat *page : {&f.left, &f.right})
        QVERIFY2(countOf(*page, skin) < 20, qPrintable(QString::number(countOf(*page, skin))));
}

void TestLaserFlatten::blankPageFlagged()
{
    const Flattened &f = flattened(0, 0, Content::BlankRight, 0);
    QCOMPARE(f.result, 0);
    QCOMPARE(f.blank[0], 0);
    QCOMPARE(f.blank[1], 1);
    const Flattened &full = flattened(0, 0, Content::Grid);
    QCOMPARE(full.blank[0], 0);
    QCOMPARE(full.blank[1], 0);
}

void TestLaserFlatten::narrowPhotoIsOnlyCropped_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("2499 columns: deskewed and cropped") << 2499;
    QTest::newRow("2500 columns: flattened") << 2500;
}

void TestLaserFlatten::narrowPhotoIsOnlyCropped()
{
    QFETCH(int, width);
    // Without fingers reaching out to the picture's border.
    const Flattened &f = flattened(0, 0, Content::BlankRight, 0);
    cv::Mat photo;
    cv::resize(f.capture.photo, photo, cv::Size(width, width * 3 / 4), 0, 0, cv::INTER_AREA);
    LaserBookFlattener engine;
    cv::Mat out1, out2, out3;
    int blank[2] = {0, 0};
    QCOMPARE(
        engine.process(f.capture.plain, f.capture.laser, photo, &out1, &out2, &out3, 1, blank, 0, 0, 0, 1),
        0);
    if (width < 2500) {
        // The page region as it lies, halved.
        const double k = width / double(f.capture.photo.cols);
        QVERIFY(std::abs(out1.cols - f.capture.truth.book.width * k) < 0.03 * out1.cols);
        QCOMPARE(out2.cols + out3.cols, out1.cols);
        QCOMPARE(out2.rows, out1.rows);
    } else {
        QVERIFY(out1.empty());
        QCOMPARE(out2.size(), out3.size());
    }
}

// Frames without any difference show no laser line: the engine fails
// before writing anything.
void TestLaserFlatten::identicalFramesFail()
{
    const Flattened &f = flattened(2, 0, Content::Grid);
    LaserBookFlattener engine;
    engine.setMachine(2);
    cv::Mat out1, out2, out3;
    int blank[2] = {7, 7};
    QCOMPARE(engine.process(f.capture.plain, f.capture.plain, f.capture.photo, &out1, &out2, &out3, 1, blank,
                            0, 1, 0, 1),
             -2);
    QVERIFY(out1.empty() && out2.empty() && out3.empty());
    QCOMPARE(blank[0], 7);
}

void TestLaserFlatten::sameForAnyThreadCount()
{
    const Flattened &f = flattened(2, 0, Content::Grid);
    const bool avx = LaserBookFlattener::detectAvx(nullptr) > 0;
    cv::Mat scalarPages[2];
    for (bool vector : {false, true}) {
        if (vector && !avx)
            continue;
        cv::Mat reference[2];
        for (int threads : {1, 2, 8}) {
            omp_set_num_threads(threads);
            LaserBookFlattener engine;
            engine.setMachine(2);
            engine.useAvx = vector;
            cv::Mat out1, out2, out3;
            int blank[2] = {0, 0};
            QCOMPARE(engine.process(f.capture.plain, f.capture.laser, f.capture.photo, &out1, &out2, &out3, 1,
                                    blank, 0, 0, 0, 1),
                     0);
            if (reference[0].empty()) {
                reference[0] = out2;
                reference[1] = out3;
            } else {
                QCOMPARE(out2.size(), reference[0].size());
                QCOMPARE(cv::norm(out2, reference[0], cv::NORM_INF), 0.0);
                QCOMPARE(cv::norm(out3, reference[1], cv::NORM_INF), 0.0);
            }
        }
        if (!vector) {
            scalarPages[0] = reference[0];
            scalarPages[1] = reference[1];
        } else {
            // The two paths sample a few hundredths of a pixel apart (their
            // denominators differ; the remap itself agrees within 2 levels, see
            // the mesh test); the shading step sharpens print edges, so some
            // edge pixels of the finished pages differ by more.
            for (int p = 0; p < 2; ++p) {
                // Inside the strips the finger repair works on.
                const cv::Mat &page = reference[p];
                const cv::Rect inner(page.cols / 16, page.rows / 16, page.cols * 7 / 8, page.rows * 7 / 8);
                cv::Mat diff;
                cv::absdiff(reference[p](inner), scalarPages[p](inner), diff);
                const int over = cv::countNonZero(diff.reshape(1) > 2);

                qInfo("scalar and vector page %d: largest difference %.0f, %.2f %% over 2 levels", p,
                      cv::norm(diff, cv::NORM_INF), 100.0 * over / double(diff.total() * 3));
                QVERIFY(over < 0.05 * double(diff.total() * 3));
                QVERIFY(cv::norm(diff, cv::NORM_INF) <= 48);
            }
        }
    }
    omp_set_num_threads(omp_get_num_procs());
}

void TestLaserFlatten::turnedSpread_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<double>("turn"); // degrees, counter-clockwise on screen
    for (int type : {0, 1, 2})
        for (double turn : {-5.0, -2.5, -1.5, 2.5, 5.0})
            QTest::addRow("type %d, %+.1f degrees", type, turn) << type << turn;
}

// A book lying a little crooked on the desk, held open by bare fingers, with
// the camera and lasers where they always are: the export without fallback
// flattens it from the laser lines into upright pages whose rules are
// straight and level, with the fingers gone.
void TestLaserFlatten::turnedSpread()
{
    QFETCH(int, machineType);
    QFETCH(double, turn);
    kvscene::BookScene scene = lasercapture::scene(machineType);
    scene.turnDeg = turn;
    scene.print.grid = true;
    scene.print.textLines = false;
    scene.leftInk = kLeftInk;
    scene.rightInk = kRightInk;
    const double width = machineType == 2 ? 40 : 0;
    scene.fingers.push_back({false, 0.6, false, width, 0});
    scene.fingers.push_back({true, 0.3, false, width, 0});
    const lasercapture::Capture c = lasercapture::render(scene);
    QVERIFY(countOf(c.photo, skin) > 1000);

    setMachineType(machineType);
    cv::Mat spread, pages[2];
    QCOMPARE(bookSpreadWithLaser_PFinger(c.photo, c.plain, c.laser, &spread, &pages[0], &pages[1], 1, nullptr,
                                         0, 1, 0, 1),
             0);
    for (int p = 0; p < 2; ++p) {
        const cv::Mat &page = pages[p];
        const cv::Rect grid = inkExtent(page, p == 0 ? blueInk : greenInk);
        // The rules clear of the outer edge, where the fingertips were
        // painted out with the print under them.
        cv::Rect inner(grid.x + 8, grid.y + 8, grid.width - 16, grid.height - 16);
        const int outerFifth = inner.width / 5;
        if (p == 0)
            inner.x += outerFifth;
        inner.width -= outerFifth;
        const cv::Mat dark = ruletrace::darkMask(page);
        const ruletrace::Result across = ruletrace::horizontalRules(dark, inner, 12);
        const ruletrace::Result down = ruletrace::verticalRules(dark, inner, 12);
        double lean = 0;
        for (const ruletrace::Rule &r : across.rules)
            lean = std::max(lean, std::abs(r.slope));
        qInfo("type %d turned %+.1f page %d: %zu / %zu rules, %.1f / %.1f rows off straight, lean %.4f, "
              "%d skin pixels",
              machineType, turn, p, across.rules.size(), down.rules.size(), across.worst, down.worst, lean,
              countOf(page, skin));
        QVERIFY(across.rules.size() >= 15 && down.rules.size() >= 7);
        QVERIFY(across.worst <= 0.005 * page.rows);
        QVERIFY(down.worst <= 0.005 * page.rows);
        QVERIFY(lean <= 0.012);
        QVERIFY2(countOf(page, skin) < 20, qPrintable(QString::number(countOf(page, skin))));
    }
}

QTEST_APPLESS_MAIN(TestLaserFlatten)
#include "tst_laserflatten.moc"
