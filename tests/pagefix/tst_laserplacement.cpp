// The laser engine wherever the book lies under the camera: shifted to each
// side of the picture, small and large, turned either way, in the scene's
// own look and with bright paper on which the laser shows pale. Where every
// laser line crosses both pages the engine itself flattens the spread;
// where a line misses a page it says so and the export falls back to the
// photo alone, saying so once. Captures drawn by another renderer, of
// centred books, come out with straight rules and the pages' true
// proportions from the engine itself.
#include "lasercapturefixture.h"
#include "laserbookflattener.h"
#include "pageink.h"
#include "pagefix.h"
#include "ruletrace.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <map>
#include <unistd.h>

#include "testpaths.h"

namespace {

using namespace pageink;

// The smallest capture the engine flattens (rather than only crops), for
// every machine type: the engine works at its calibration's own height.
const cv::Size kCapture(2600, 1950);

struct Placement
{
    double shiftX = 0, shiftY = 0; // share of the frame, right and down
    double width = 0.84;           // the open book's share of the frame width
    double turn = 0;               // degrees, counter-clockwise on screen
    bool fingers = false;          // bare fingers hold both outer edges
};

// A gridded book of the given placement, its pages as tall as the renderer
// makes them by default.
kvscene::BookScene placedBook(int machineType, const Placement &p, lasercapture::Look look)
{
    kvscene::BookScene s = lasercapture::scene(machineType);
    lasercapture::setLook(&s, look);
    s.size = kCapture;
    const kvscene::Camera c = s.camera.scaledTo(s.size);
    const double d = c.deskDepth;
    const double spanX = s.size.width * d / c.fx, spanY = s.size.height * d / c.fy;
    s.pageWidth = p.width / 2 * spanX;
    s.pageHeight = std::min(0.8 * spanY, 1.414 * s.pageWidth);
    // The renderer reads 0 as "centred": keep an exact centre off zero.
    s.spineX = (s.size.width * (0.5 + p.shiftX) - c.cx) * d / c.fx + 1e-9;
    s.centreY = (s.size.height * (0.5 + p.shiftY) - c.cy) * d / c.fy + 1e-9;
    s.turnDeg = p.turn;
    if (p.fingers) {
        s.fingers.push_back({false, 0.6, false, 0, 0});
        s.fingers.push_back({true, 0.3, false, 0, 0});
    }
    s.print.grid = true;
    s.print.textLines = false;
    s.leftInk = kLeftInk;
    s.rightInk = kRightInk;
    return s;
}

// Whether column x runs through a finger holding the book.
bool underFinger(const lasercapture::Capture &c, int x)
{
    for (const cv::Rect &f : c.truth.fingerBoxes)
        if (x >= f.x && x < f.br().x)
            return true;
    return false;
}

// Whether each laser line lies on paper across both pages, as far as the
// picture shows them (a finger over a line hides it, but the line goes on
// under it): sampled every twentieth of each page's width from its outer
// side to near the shaded gutter.
bool linesCrossBothPages(const lasercapture::Capture &c)
{
    cv::Mat grey;
    cv::cvtColor(c.plain, grey, cv::COLOR_BGR2GRAY);
    for (const auto &rows : c.truth.laserRows)
        for (int p = 0; p < 2; ++p) {
            const cv::Rect page = p == 0 ? c.truth.leftPage : c.truth.rightPage;
            for (double at = 0.03; at < 0.9; at += 0.05) {
                const double share = p == 0 ? at : 1 - at;
                const int x = std::min(std::max(page.x + int(share * page.width), 0), grey.cols - 1);
                const int y = int(rows[size_t(x)]);
                if (y < 0 && underFinger(c, x))
                    continue;
                if (y < 0 || y >= grey.rows || grey.at<uchar>(y, x) < 60)
                    return false;
            }
        }
    return true;
}

// Everything the library writes to the standard error while f runs.
template <typename F>
QByteArray standardError(F f)
{
    QTemporaryFile file;
    if (!file.open())
        qFatal("no temporary file");
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    dup2(file.handle(), fileno(stderr));
    f();
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    file.seek(0);
    return file.readAll();
}

// The worst distance of a traced rule from its straight fit, as a share of
// the page height, over both kinds of rule of one page. A page that runs
// past the top or the bottom of the picture has no rules beyond it: the cut
// rule on that side, and an eighth of the upright rules, are left out.
double worstBow(const cv::Mat &page, bool (*ink)(const cv::Vec3b &), bool cutTop, bool cutBottom,
                QString *what, double *cells = nullptr)
{
    const cv::Rect grid = inkExtent(page, ink);
    if (grid.width < 32 || grid.height < 32)
        return 1;
    const cv::Rect inner(grid.x + 8, grid.y + 8, grid.width - 16, grid.height - 16);
    const cv::Mat dark = ruletrace::darkMask(page);
    const ruletrace::Result across = ruletrace::horizontalRules(dark, inner, 12);
    double acrossWorst = 0;
    for (size_t k = 0; k < across.rules.size(); ++k)
        if (!(cutTop && k == 0) && !(cutBottom && k + 1 == across.rules.size()))
            acrossWorst = std::max(acrossWorst, across.rules[k].deviation);
    const int top = cutTop ? grid.height / 8 : 0, bottom = cutBottom ? grid.height / 8 : 0;
    const cv::Rect upright(inner.x, inner.y + top, inner.width, inner.height - top - bottom);
    const ruletrace::Result down = ruletrace::verticalRules(dark, upright, 12);
    // The grid's cells are square on the sheet: their height / width in the
    // picture is the page's against its truth. Each way, the mean distance
    // between the outermost rules traced, across the middle of the grid.
    auto spacing = [](const ruletrace::Result &r, double at) {
        const ruletrace::Rule &a = r.rules.front(), &b = r.rules.back();
        return (b.offset + b.slope * at - a.offset - a.slope * at) / double(r.rules.size() - 1);
    };
    const double cellShape =
        across.rules.size() < 2 || down.rules.size() < 2
            ? 0
            : spacing(across, inner.x + inner.width / 2.0) / spacing(down, upright.y + upright.height / 2.0);
    if (cells)
        *cells = cellShape;
    *what = QString("%1 / %2 rules, %3 / %4 rows off straight on %5 rows, cells %6% off square")
                .arg(across.rules.size())
                .arg(down.rules.size())
                .arg(acrossWorst, 0, 'f', 1)
                .arg(down.worst, 0, 'f', 1)
                .arg(page.rows)
                .arg(100 * (cellShape - 1), 0, 'f', 1);
    if (across.rules.size() < 8 || down.rules.size() < 6)
        return 1;
    return std::max(acrossWorst, down.worst) / page.rows;
}

// The blue rules running across a page, each as its worst distance (rows)
// from its straight fit: the blue pieces at least half the page wide, each
// column taking the middle row of its blue pixels.
std::vector<double> blueRuleBows(const cv::Mat &page)
{
    cv::Mat blue(page.size(), CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < page.rows; ++y)
        for (int x = 0; x < page.cols; ++x)
            if (blueInk(page.at<cv::Vec3b>(y, x)))
                blue.at<uchar>(y, x) = 255;
    // Print crossing a rule breaks it: close the breaks along the rule.
    cv::morphologyEx(blue, blue, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {25, 3}));
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(blue, labels, stats, centroids, 8);
    std::vector<double> bows;
    for (int k = 1; k < n; ++k) {
        if (stats.at<int>(k, cv::CC_STAT_WIDTH) < page.cols / 2)
            continue;
        const int x0 = stats.at<int>(k, cv::CC_STAT_LEFT), w = stats.at<int>(k, cv::CC_STAT_WIDTH);
        const int y0 = stats.at<int>(k, cv::CC_STAT_TOP), h = stats.at<int>(k, cv::CC_STAT_HEIGHT);
        std::vector<cv::Point2d> points;
        for (int x = x0; x < x0 + w; ++x) {
            double sum = 0;
            int count = 0;
            for (int y = y0; y < y0 + h; ++y)
                if (labels.at<int>(y, x) == k) {
                    sum += y;
                    ++count;
                }
            if (count > 0)
                points.emplace_back(x, sum / count);
        }
        cv::Vec4d line;
        cv::fitLine(points, line, cv::DIST_L2, 0, 0.01, 0.01);
        double worst = 0;
        for (const cv::Point2d &p : points)
            worst = std::max(worst, std::abs((p.x - line[2]) * line[1] - (p.y - line[3]) * line[0]));
        bows.push_back(worst);
    }
    return bows;
}

// One capture of tests/pagefix/data/laser-spreads and its truth; empty
// pictures when it cannot be read whole.
struct DrawnCapture
{
    cv::Mat photo, plain, laser;
    int machineType = 0;
    double aspect = 0; // the page's height / width
    int rules = 0;     // blue rules per page
};

DrawnCapture readCapture(const QString &folder)
{
    const QString dir = kvtest::testPath("LASER_SPREADS") + "/" + folder + "/";
    QFile truthFile(dir + "truth.json");
    if (!truthFile.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject truth = QJsonDocument::fromJson(truthFile.readAll()).object();
    DrawnCapture c;
    c.aspect = truth.value("page_aspect_h_over_w").toDouble();
    c.rules = truth.value("ruled_lines_per_page").toInt();
    c.machineType = truth.value("machine_type").toInt();
    c.photo = cv::imread((dir + "photo.jpg").toStdString(), cv::IMREAD_COLOR);
    c.plain = cv::imread((dir + "plain.webp").toStdString(), cv::IMREAD_COLOR);
    c.laser = cv::imread((dir + "laser.webp").toStdString(), cv::IMREAD_COLOR);
    if (c.aspect <= 1 || c.rules <= 0 || c.plain.empty() || c.laser.empty() ||
        c.photo.cols != truth.value("photo_size").toArray().at(0).toInt() ||
        c.plain.cols != truth.value("frame_size").toArray().at(0).toInt())
        return {};
    return c;
}

// Both pages show every blue rule straight within 0.5% of the page height,
// and the page's height / width within the given share of the truth.
void checkProportions(const cv::Mat pages[2], const DrawnCapture &c, double aspectShare)
{
    for (int p = 0; p < 2; ++p) {
        const std::vector<double> bows = blueRuleBows(pages[p]);
        const double worst = bows.empty() ? 0 : *std::max_element(bows.begin(), bows.end());
        const double h = double(pages[p].rows) / pages[p].cols;
        qInfo(
            "page %d, %d x %d: %zu rules, worst %.1f rows off straight (%.2f%%), height / width %.3f (%+.1f%%)",
            p, pages[p].cols, pages[p].rows, bows.size(), worst, 100 * worst / pages[p].rows, h,
            100 * (h / c.aspect - 1));
        QCOMPARE(int(bows.size()), c.rules);
        QVERIFY(worst <= 0.005 * pages[p].rows);
        QVERIFY(std::abs(h / c.aspect - 1) <= aspectShare);
    }
}

} // namespace

Q_DECLARE_METATYPE(Placement)
Q_DECLARE_METATYPE(lasercapture::Look)

class TestLaserPlacement : public QObject
{
    Q_OBJECT
private slots:
    void anywhereUnderTheCamera_data();
    void anywhereUnderTheCamera();
    void capturesDrawnElsewhere_data();
    void capturesDrawnElsewhere();
    void fallbackKeepsTheProportions_data();
    void fallbackKeepsTheProportions();
    void redThatIsNoLaser_data();
    void redThatIsNoLaser();
    void deskLitAtThePageFoot_data();
    void deskLitAtThePageFoot();
};

void TestLaserPlacement::anywhereUnderTheCamera_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<lasercapture::Look>("look");
    // Within what share of the truth each page seen whole keeps its height /
    // width, by the shape of its grid's cells (0: not checked).
    QTest::addColumn<double>("aspect");
    // The corners of the placements: each side at the largest shift, the
    // smallest and the largest book, both turns; and each side part of the
    // way, where more of the lines cross both pages. Not a grid of them all.
    const struct
    {
        const char *name;
        Placement p;
    } corners[] = {{"left, small, +5", {-0.15, 0, 0.7, 5}},    {"right, small, -5", {0.15, 0, 0.7, -5}},
                   {"up, full width, +5", {0, -0.15, 1.0, 5}}, {"down, full width, -5", {0, 0.15, 1.0, -5}},
                   {"left, +2.5", {-0.1, 0, 0.75, 2.5}},       {"right, -2.5", {0.1, 0, 0.75, -2.5}},
                   {"up, -2.5", {0, -0.07, 0.8, -2.5}},        {"down, large, +2.5", {0, 0.05, 0.9, 2.5}}};
    // Each in the scene's own look and where the laser shows pale on bright
    // paper and bright on the desk.
    const struct
    {
        const char *name;
        lasercapture::Look look;
    } looks[] = {{"", lasercapture::Look::Own}, {", pale laser", lasercapture::Look::PaleLaser}};
    for (const auto &l : looks) {
        for (int type : {0, 1, 2})
            for (const auto &c : corners)
                QTest::addRow("type %d, %s%s", type, c.name, l.name)
                    << type << c.p << l.look << (type == 2 ? 0.04 : 0.0);
        // Type 2 turned 3 degrees either way, off the centre: each page
        // within 1.1% (the right page's half of the photo was turned about
        // the wrong point, and it came out 3.3-4% too tall).
        QTest::addRow("type 2, right, turned +3%s", l.name)
            << 2 << Placement{0.1, 0.03, 0.75, 3} << l.look << 0.03;
        QTest::addRow("type 2, a little right, turned -3%s", l.name)
            << 2 << Placement{0.05, 0.02, 0.8, -3} << l.look << 0.03;
        // High in the picture, a little crooked, three quarters of its width.
        QTest::addRow("type 0, high, -1.2%s", l.name)
            << 0 << Placement{0, -0.05, 0.75, -1.2} << l.look << 0.0;
        // The same held open by fingers over two of the lines: a line hidden
        // under a finger still crosses the page.
        QTest::addRow("type 0, high, -1.2, fingers%s", l.name)
            << 0 << Placement{0, -0.05, 0.75, -1.2, true} << l.look << 0.0;
    }
}

void TestLaserPlacement::anywhereUnderTheCamera()
{
    QFETCH(int, machineType);
    QFETCH(Placement, placement);
    QFETCH(lasercapture::Look, look);
    QFETCH(double, aspect);
    const lasercapture::Capture c = lasercapture::render(placedBook(machineType, placement, look));
    const bool crossing = linesCrossBothPages(c);
    setMachineType(machineType);

    cv::Mat spread, pages[2];
    const int result = bookSpreadWithLaser_PFinger(c.photo, c.plain, c.laser, &spread, &pages[0], &pages[1],
                                                   1, nullptr, 0, 1, 0, 1);
    qInfo("lines %s both pages: engine %d", crossing ? "cross" : "do not all cross", result);
    if (crossing)
        QCOMPARE(result, 0);
    if (result == 0) {
        for (int p = 0; p < 2; ++p) {
            const cv::Rect box = p == 0 ? c.truth.leftPage : c.truth.rightPage;
            QString what;
            double cells = 0;
            const bool cut = box.y <= 0 || box.br().y >= c.photo.rows;
            const double bow = worstBow(pages[p], p == 0 ? blueInk : greenInk, box.y <= 0,
                                        box.br().y >= c.photo.rows, &what, &cells);
            qInfo("page %d: %s", p, qPrintable(what));
            QVERIFY2(bow <= 0.005, qPrintable(what));
            if (aspect > 0 && !cut)
                QVERIFY2(std::abs(cells - 1) <= aspect, qPrintable(what));
        }
        return;
    }

    // The lines cannot carry this spread: the export with fallback
    // flattens it from the photo alone, and says so once.
    QVERIFY(result == -2 || result == -3);
    int code = 1;
    const QByteArray said = standardError([&] {
        code = bookSpreadWithLaser(c.photo, c.plain, c.laser, &spread, &pages[0], &pages[1], 1, nullptr, 0, 1,
                                   0);
    });
    QCOMPARE(code, 0);
    QVERIFY(!pages[0].empty() && !pages[1].empty());
    qInfo("%s", said.constData());
    QCOMPARE(said.count('\n'), 1);
    QVERIFY(said.contains("laser"));
}

void TestLaserPlacement::capturesDrawnElsewhere_data()
{
    QTest::addColumn<QString>("folder");
    // Open books upright near the middle of the picture, turned a little,
    // with all four lines across both pages and over the desk beside them;
    // bright paper under a laser that shows pale on it (the frames as
    // lossless WebP, the photo as a JPEG). type2-top-line: taller, narrower
    // pages whose top line runs along their first line of text, and lines
    // that run level across most of each page. type1-corner: turned 2.4
    // degrees, a high lift, and a desk lit a little above the page mask's
    // level under the right page's outer corner (its lowest rules rose
    // there by 13 rows).
    for (const char *type : {"type0", "type1", "type2", "type2-top-line", "type1-corner"})
        QTest::newRow(type) << type;
}

void TestLaserPlacement::capturesDrawnElsewhere()
{
    QFETCH(QString, folder);
    const DrawnCapture c = readCapture(folder);
    QVERIFY(!c.photo.empty());
    setMachineType(c.machineType);

    cv::Mat spread, pages[2];
    const int result = bookSpreadWithLaser_PFinger(c.photo, c.plain, c.laser, &spread, &pages[0], &pages[1],
                                                   1, nullptr, 0, 1, 0, 1);
    QCOMPARE(result, 0);
    checkProportions(pages, c, 0.04);
    if (QTest::currentTestFailed())
        return;

    // The export with fallback takes the laser lines too: nothing said.
    int code = 1;
    const QByteArray said = standardError([&] {
        code = bookSpreadWithLaser(c.photo, c.plain, c.laser, &spread, &pages[0], &pages[1], 1, nullptr, 0, 1,
                                   0);
    });
    QCOMPARE(code, 0);
    QCOMPARE(said, QByteArray());
}

void TestLaserPlacement::fallbackKeepsTheProportions_data()
{
    QTest::addColumn<QString>("folder");
    for (const char *type : {"type0", "type1", "type2"})
        QTest::newRow(type) << type;
}

// The same books with the lasers off in both frames: the export falls back
// to the photo alone, with the machine's camera, so the pages keep their
// proportions (its pixels are not square on every machine).
void TestLaserPlacement::fallbackKeepsTheProportions()
{
    QFETCH(QString, folder);
    const DrawnCapture c = readCapture(folder);
    QVERIFY(!c.photo.empty());
    setMachineType(c.machineType);

    cv::Mat spread, pages[2];
    int code = 1;
    const QByteArray said = standardError([&] {
        code = bookSpreadWithLaser(c.photo, c.plain, c.plain, &spread, &pages[0], &pages[1], 1, nullptr, 0, 1,
                                   0);
    });
    QCOMPARE(code, 0);
    QCOMPARE(said.count('\n'), 1);
    QVERIFY(said.contains("photo alone"));
    checkProportions(pages, c, 0.05);
}

void TestLaserPlacement::redThatIsNoLaser_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<QString>("red");
    QTest::addColumn<double>("exposure"); // the laser frame's against the plain one's
    // Bright paper, on which a pale stripe counts as laser, with red print
    // between the lines on both pages, a red thing on the desk beside the
    // book, or neither; the laser frame taken brighter than the plain one.
    // Machine type 2 does not match the frames' exposures: 10% more raises
    // red print's red by more than 20. The others match them, though not a
    // brighter laser frame's: more than 5% clips this paper, and no stripe
    // shows on it at all.
    const struct
    {
        int type;
        double exposure;
    } machines[] = {{0, 1.05}, {2, 1.1}};
    for (const auto &m : machines)
        for (const char *red : {"print", "desk", ""})
            QTest::addRow("type %d, %s, laser frame %d%% brighter", m.type, *red ? red : "no red",
                          int(std::lround(100 * (m.exposure - 1))))
                << m.type << red << m.exposure;
}

// Red that is not the laser never counts as a stripe, and the spread comes
// out as it does without it.
void TestLaserPlacement::redThatIsNoLaser()
{
    QFETCH(int, machineType);
    QFETCH(QString, red);
    QFETCH(double, exposure);
    setMachineType(machineType);
    LaserBookFlattener engine;
    engine.setMachine(machineType);
    auto laserMask = [&](const lasercapture::Capture &from) {
        LaserCapture run;
        cv::Mat photo = from.photo.clone();
        engine.prepareCapture(from.plain, from.laser, photo, &run);
        engine.markLaser(&run);
        return run.laserMask;
    };
    // The spread without the red and the brighter frame, rendered and
    // flattened once for the rows of its machine type; where its laser
    // mask lies on a line: its own stripes, and the rows about each line's
    // centre as the scene drew it (a brighter frame widens a stripe).
    struct Clean
    {
        lasercapture::Capture capture;
        cv::Mat onLines, pages[2];
    };
    static std::map<int, Clean> cache;
    if (!cache.count(machineType)) {
        Clean &n = cache[machineType];
        n.capture = lasercapture::render(
            placedBook(machineType, Placement{0, 0, 0.8, 1.5}, lasercapture::Look::PaleLaser));
        cv::dilate(laserMask(n.capture), n.onLines, cv::getStructuringElement(cv::MORPH_RECT, {9, 9}));
        for (int x = 0; x < n.onLines.cols; ++x) {
            const size_t sceneX = size_t(std::min(int(x / engine.workScale), n.capture.plain.cols - 1));
            for (const std::vector<float> &rows : n.capture.truth.laserRows)
                if (rows[sceneX] >= 0) {
                    const int y = int(rows[sceneX] * engine.workScale);
                    n.onLines(cv::Range(std::max(y - 15, 0), std::min(y + 16, n.onLines.rows)),
                              cv::Range(x, x + 1))
                        .setTo(255);
                }
        }
        cv::Mat spread;
        QCOMPARE(bookSpreadWithLaser_PFinger(n.capture.photo, n.capture.plain, n.capture.laser, &spread,
                                             &n.pages[0], &n.pages[1], 1, nullptr, 0, 1, 0, 1),
                 0);
    }
    const Clean &clean = cache[machineType];
    lasercapture::Capture c = clean.capture;
    for (cv::Mat *m : {&c.plain, &c.laser, &c.photo})
        *m = m->clone();

    // Red bars (or a red block on the desk) half way between the second and
    // the third laser line, where no stripe runs in either frame.
    const cv::Scalar redInk(40, 40, 200), redThing(30, 30, 190);
    auto midRow = [&](int x) {
        return int((c.truth.laserRows[1][size_t(x)] + c.truth.laserRows[2][size_t(x)]) / 2);
    };
    std::vector<cv::Rect> painted;
    if (red == "print") {
        for (const cv::Rect &page : {c.truth.leftPage, c.truth.rightPage})
            for (int k = 0; k < 3; ++k) {
                const int x = page.x + page.width * (2 + 5 * k) / 20;
                painted.emplace_back(x, midRow(x + page.width / 8) - 6 + 40 * (k - 1), page.width / 4, 12);
            }
    } else if (red == "desk") {
        const int width = std::min(180, c.truth.book.x - 40), x = (c.truth.book.x - width) / 2;
        QVERIFY(width > 60 && c.truth.laserRows[1][size_t(x)] > 0 && c.truth.laserRows[2][size_t(x)] > 0);
        painted.emplace_back(x, midRow(x + width / 2) - 80, width, 160);
    }
    for (const cv::Rect &r : painted)
        for (cv::Mat *m : {&c.plain, &c.laser, &c.photo})
            cv::rectangle(*m, r, red == "print" ? redInk : redThing, cv::FILLED);
    c.laser.convertTo(c.laser, -1, exposure);

    // No stripe outside the laser lines: a speck of a pixel or two where a
    // red edge meets the paper is none (the line tracing chains nine
    // columns and more).
    cv::Mat stray = laserMask(c);
    stray.setTo(0, clean.onLines);
    cv::Mat labels, stats, centroids;
    const int parts = cv::connectedComponentsWithStats(stray, labels, stats, centroids, 8);
    int widest = 0;
    for (int k = 1; k < parts; ++k)
        widest = std::max(widest, stats.at<int>(k, cv::CC_STAT_WIDTH));
    qInfo("laser mask away from the lines: %d pixels in %d specks, the widest %d columns",
          cv::countNonZero(stray), parts - 1, widest);
    QVERIFY(widest < 9);

    // The flattening: as without them, rules straight, pages of one size.
    cv::Mat spread, pages[2];
    const cv::Mat *cleanPages = clean.pages;
    QCOMPARE(bookSpreadWithLaser_PFinger(c.photo, c.plain, c.laser, &spread, &pages[0], &pages[1], 1, nullptr,
                                         0, 1, 0, 1),
             0);
    for (int p = 0; p < 2; ++p) {
        // The red print is no rule: paper where it lies, and where its pink
        // fringe on the paper would pass for a rule.
        cv::Mat page = pages[p].clone();
        page.forEach<cv::Vec3b>([](cv::Vec3b &v, const int *) {
            if (v[2] > v[1] + 30 && v[2] > v[0] + 30)
                v = cv::Vec3b(228, 232, 234);
        });
        QString what;
        const double bow = worstBow(page, p == 0 ? blueInk : greenInk, false, false, &what);
        qInfo("page %d, %d x %d (without: %d x %d): %s", p, pages[p].cols, pages[p].rows, cleanPages[p].cols,
              cleanPages[p].rows, qPrintable(what));
        QVERIFY2(bow <= 0.005, qPrintable(what));
        QVERIFY(std::abs(pages[p].cols - cleanPages[p].cols) <= cleanPages[p].cols / 100);
        QVERIFY(std::abs(pages[p].rows - cleanPages[p].rows) <= cleanPages[p].rows / 100);
    }
}

void TestLaserPlacement::deskLitAtThePageFoot_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<double>("turn");
    QTest::addColumn<bool>("rightPage");
    QTest::addColumn<double>("along"); // share of the page's width from its left side
    // Under the middle of the left page of a book turned one way, and under
    // the right page's outer corner of one turned the other way.
    QTest::newRow("type 0, -2.4, under the left page's middle") << 0 << -2.4 << false << 0.5;
    QTest::newRow("type 1, +2.4, under the right page's outer corner") << 1 << 2.4 << true << 0.95;
}

// A patch of desk lit a little above the page mask's level (the desk's 21
// to 36) where it touches a page's foot, reaching 40 rows below it: the
// page's lower edge is where the paper ends, not where that light ends, and
// the rules below the lowest laser line stay straight on both pages.
void TestLaserPlacement::deskLitAtThePageFoot()
{
    QFETCH(int, machineType);
    QFETCH(double, turn);
    QFETCH(bool, rightPage);
    QFETCH(double, along);
    lasercapture::Capture c = lasercapture::render(
        placedBook(machineType, Placement{0, 0, 0.8, turn}, lasercapture::Look::PaleLaser));
    auto desk = [](const cv::Vec3b &v) { return v[0] < 60 && v[1] < 60 && v[2] < 60; };
    const cv::Rect page = rightPage ? c.truth.rightPage : c.truth.leftPage;
    cv::Point foot(page.x + int(along * page.width), page.y + page.height / 2);
    while (foot.y < c.plain.rows - 1 && !desk(c.plain.at<cv::Vec3b>(foot.y, foot.x)))
        ++foot.y;
    cv::Mat patch(c.plain.size(), CV_8UC1, cv::Scalar(0));
    cv::ellipse(patch, foot - cv::Point(0, 30), cv::Size(int(0.15 * page.width), 70), 0, 0, 360,
                cv::Scalar(255), cv::FILLED);
    int lit = 0;
    for (cv::Mat *m : {&c.plain, &c.laser, &c.photo})
        for (int y = 0; y < m->rows; ++y)
            for (int x = 0; x < m->cols; ++x)
                if (patch.at<uchar>(y, x) && desk(m->at<cv::Vec3b>(y, x))) {
                    m->at<cv::Vec3b>(y, x) = cv::Vec3b(36, 36, 36);
                    ++lit;
                }
    QVERIFY(lit > 0);
    setMachineType(machineType);

    cv::Mat spread, pages[2];
    QCOMPARE(bookSpreadWithLaser_PFinger(c.photo, c.plain, c.laser, &spread, &pages[0], &pages[1], 1, nullptr,
                                         0, 1, 0, 1),
             0);
    for (int p = 0; p < 2; ++p) {
        QString what;
        const double bow = worstBow(pages[p], p == 0 ? blueInk : greenInk, false, false, &what);
        qInfo("page %d: %s", p, qPrintable(what));
        QVERIFY2(bow <= 0.005, qPrintable(what));
    }
}

QTEST_APPLESS_MAIN(TestLaserPlacement)
#include "tst_laserplacement.moc"
