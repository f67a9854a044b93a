// The laser engine wherever the book lies under the camera: shifted to each
// side of the picture, small and large, turned either way. Where every
// laser line crosses both pages the engine itself flattens the spread;
// where a line misses a page it says so and the export falls back to the
// photo alone, saying so once.
#include "lasercapturefixture.h"
#include "laserbookflattener.h"
#include "pageink.h"
#include "pagefix.h"
#include "ruletrace.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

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
kvscene::BookScene placedBook(int machineType, const Placement &p)
{
    kvscene::BookScene s = lasercapture::scene(machineType);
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
                QString *what)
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
    *what = QString("%1 / %2 rules, %3 / %4 rows off straight on %5 rows")
                .arg(across.rules.size())
                .arg(down.rules.size())
                .arg(acrossWorst, 0, 'f', 1)
                .arg(down.worst, 0, 'f', 1)
                .arg(page.rows);
    if (across.rules.size() < 8 || down.rules.size() < 6)
        return 1;
    return std::max(acrossWorst, down.worst) / page.rows;
}

} // namespace

Q_DECLARE_METATYPE(Placement)

class TestLaserPlacement : public QObject
{
    Q_OBJECT
private slots:
    void anywhereUnderTheCamera_data();
    void anywhereUnderTheCamera();
};

void TestLaserPlacement::anywhereUnderTheCamera_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<Placement>("placement");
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
    for (int type : {0, 1, 2})
        for (const auto &c : corners)
            QTest::addRow("type %d, %s", type, c.name) << type << c.p;
    // High in the picture, a little crooked, three quarters of its width.
    QTest::addRow("type 0, high, -1.2") << 0 << Placement{0, -0.05, 0.75, -1.2};
    // The same held open by fingers over two of the lines: a line hidden
    // under a finger still crosses the page.
    QTest::addRow("type 0, high, -1.2, fingers") << 0 << Placement{0, -0.05, 0.75, -1.2, true};
}

void TestLaserPlacement::anywhereUnderTheCamera()
{
    QFETCH(int, machineType);
    QFETCH(Placement, placement);
    const lasercapture::Capture c = lasercapture::render(placedBook(machineType, placement));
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
            const double bow = worstBow(pages[p], p == 0 ? blueInk : greenInk, box.y <= 0,
                                        box.br().y >= c.photo.rows, &what);
            qInfo("page %d: %s", p, qPrintable(what));
            QVERIFY2(bow <= 0.005, qPrintable(what));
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

QTEST_APPLESS_MAIN(TestLaserPlacement)
#include "tst_laserplacement.moc"
