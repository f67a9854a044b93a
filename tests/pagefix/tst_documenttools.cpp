#include "docscene.h"
#include "exportframe.h"
#include "kvscene.h"
#include "pagefix.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <array>
#include <cmath>

namespace {

struct Outline
{
    float angle = -1;
    std::array<cv::Point2f, 4> p; // p1..p4
};

const float kUnset = -12345.0f;

// The detector's outline; code receives the export's result (the outputs
// keep kUnset when nothing was written). Any code but 0 is fatal unless the
// caller asks for it.
Outline findBorder(const cv::Mat &image, int *code = nullptr)
{
    float v[9];
    std::fill(v, v + 9, kUnset);
    const int rc = findDOCBorder(image, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
    if (code)
        *code = rc;
    else if (rc != 0)
        qFatal("findDOCBorder returned %d", rc);
    Outline o;
    o.angle = v[0];
    for (int k = 0; k < 4; ++k)
        o.p[k] = cv::Point2f(v[1 + 2 * k], v[2 + 2 * k]);
    return o;
}

bool untouched(const Outline &o)
{
    if (o.angle != kUnset)
        return false;
    for (const auto &p : o.p)
        if (p != cv::Point2f(kUnset, kUnset))
            return false;
    return true;
}

// The outline a rectangle gives: p1..p4 are its corners 0, 1, 3, 2.
Outline outlineOf(const cv::RotatedRect &r)
{
    cv::Point2f b[4];
    r.points(b);
    Outline o;
    o.angle = -r.angle;
    o.p = {b[0], b[1], b[3], b[2]};
    return o;
}

QString describe(const Outline &o)
{
    QString s = QString("angle %1:").arg(o.angle);
    for (const auto &p : o.p)
        s += QString(" (%1, %2)").arg(p.x).arg(p.y);
    return s;
}

float worstCorner(const Outline &a, const Outline &b)
{
    float worst = 0;
    for (int k = 0; k < 4; ++k)
        worst = std::max(worst, docscene::distance(a.p[k], b.p[k]));
    return worst;
}

std::vector<cv::Point2f> sheetCorners(cv::Size frame, double yaw)
{
    return docscene::cameraCorners(frame, 1.414, yaw, 0, 0.6, cv::Point2d(0.1, -0.05));
}

cv::Mat sheetScene(cv::Size frame, double yaw)
{
    return docscene::placeSheet(frame, docscene::gridSheet(cv::Size(1414, 1000), 100),
                                sheetCorners(frame, yaw));
}

struct Cards
{
    cv::Mat image;
    std::vector<cv::RotatedRect> cards; // source pixels
};

const cv::Scalar kColours[] = {{200, 60, 40}, {40, 60, 200}, {60, 200, 60}, {40, 200, 220}};

// Cards given in working pixels of the 400-wide copy, drawn on a 2000 x 1500
// desk (5 source pixels per working pixel).
Cards cardScene(const std::vector<cv::RotatedRect> &working)
{
    Cards c;
    c.image = cv::Mat(1500, 2000, CV_8UC3, docscene::kDesk);
    int i = 0;
    for (const auto &w : working) {
        const cv::RotatedRect card(w.center * 5, cv::Size2f(w.size.width * 5, w.size.height * 5), w.angle);
        docscene::drawCard(c.image, card, kColours[i++ % 4]);
        c.cards.push_back(card);
    }
    return c;
}

struct Multi
{
    int count = -1;
    std::vector<Outline> outlines;
};

Multi findMulti(const cv::Mat &image, int *code = nullptr)
{
    float a[9][12];
    for (auto &row : a)
        std::fill(row, row + 12, kUnset);
    Multi m;
    const int rc = findDOCMultiBorder(image, &m.count, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    if (code)
        *code = rc;
    for (int n = 0; n < std::max(m.count, 0); ++n) {
        Outline o;
        o.angle = a[0][n];
        for (int k = 0; k < 4; ++k)
            o.p[k] = cv::Point2f(a[1 + 2 * k][n], a[2 + 2 * k][n]);
        m.outlines.push_back(o);
    }
    // Nothing is written past the documents found.
    for (int n = std::max(m.count, 0); n < 12; ++n)
        for (auto &row : a)
            if (row[n] != kUnset)
                qFatal("element %d written past count %d", n, m.count);
    return m;
}

// Index of the card whose outline this is, or -1.
int matchCard(const Outline &o, const std::vector<cv::RotatedRect> &cards, float tol)
{
    for (size_t i = 0; i < cards.size(); ++i)
        if (worstCorner(o, outlineOf(normalizeRectAngle(cards[i]))) <= tol)
            return int(i);
    return -1;
}

enum class Content { Rules, Picture, Header, Table };

// A sheet of lit paper, width x height pixels, with text lines inside its
// margins and dark print that runs across its whole width, as newspapers,
// brochures and forms have: two thick rules; a dark picture; a black
// banner under a thin top margin; a table ruled edge to edge.
cv::Mat printedSheet(cv::Size size, Content content)
{
    cv::Mat sheet(size, CV_8UC3, cv::Scalar(235, 238, 240));
    const int w = size.width, h = size.height;
    const cv::Scalar ink(40, 40, 40);
    auto band = [&](double from, double to, const cv::Scalar &colour) {
        cv::rectangle(sheet, cv::Point(0, int(from * h)), cv::Point(w - 1, int(to * h)), colour, cv::FILLED);
    };
    cv::RNG rng(7);
    for (double y = 0.06; y < 0.95; y += 0.025)
        cv::line(sheet, cv::Point(int(0.08 * w), int(y * h)),
                 cv::Point(int((0.5 + rng.uniform(0.0, 0.42)) * w), int(y * h)), ink, std::max(2, h / 250));
    switch (content) {
    case Content::Rules:
        band(0.49, 0.51, cv::Scalar(20, 20, 20));
        band(0.72, 0.735, cv::Scalar(20, 20, 20));
        break;
    case Content::Picture: {
        // Dark shapes over a dark ground, the whole width.
        band(0.2, 0.36, cv::Scalar(45, 55, 60));
        for (int k = 0; k < 12; ++k)
            cv::circle(sheet, cv::Point(rng.uniform(0, w), int(rng.uniform(0.22, 0.34) * h)),
                       rng.uniform(h / 80, h / 30), cv::Scalar::all(rng.uniform(10, 90)), cv::FILLED);
        break;
    }
    case Content::Header:
        band(0.025, 0.12, cv::Scalar(15, 15, 15));
        cv::putText(sheet, "DAILY", cv::Point(int(0.3 * w), int(0.1 * h)), cv::FONT_HERSHEY_SIMPLEX,
                    h / 300.0, cv::Scalar(235, 238, 240), std::max(2, h / 150));
        break;
    case Content::Table:
        for (double y = 0.45; y <= 0.8; y += 0.07)
            band(y, y + 0.008, ink);
        for (double x = 0.25; x < 1; x += 0.25)
            cv::rectangle(sheet, cv::Point(int(x * w), int(0.45 * h)),
                          cv::Point(int(x * w) + 4, int(0.808 * h)), ink, cv::FILLED);
        break;
    }
    return sheet;
}

double polygonArea(const std::vector<cv::Point2f> &p)
{
    return std::fabs(cv::contourArea(p));
}

} // namespace

Q_DECLARE_METATYPE(Content)

class TestDocumentTools : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setMachineType(0); }
    void borderOfSheet_data();
    void borderOfSheet();
    void typeTwoOnWideFrame();
    void borderWithoutDocument();
    void borderOnDesk_data();
    void borderOnDesk();
    void borderEnclosesPrintedSheet_data();
    void borderEnclosesPrintedSheet();
    void multiCountsUpToTen();
    void multiOnRenderedCards();
    void multiSizeLimit();
    void multiFourChannel();
    void multiEmpty();
};

void TestDocumentTools::borderOfSheet_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<double>("yaw");
    QTest::newRow("default 2000") << 7 << QSize(2000, 1500) << -6.0;
    QTest::newRow("default 4000 cw") << 0 << QSize(4000, 3000) << 8.0;
    QTest::newRow("type 2 2000") << 2 << QSize(2000, 1500) << -6.0;
    QTest::newRow("type 2 4000 cw") << 2 << QSize(4000, 3000) << 8.0;
}

// What a detector reports for a sheet with these corners: the rectangle of
// the corners at the working scale, moved and shrunk as the detector's
// cleaning does, in source pixels. The default detector works at half size.
// Its opening (one erosion and two dilations with a 4 x 4 element anchored at
// (2, 2)) grows the region 3 working pixels to the right and down, the
// contour runs through pixel centres (1 pixel less), and the rectangle is
// shrunk by 6. The type-2 detector works on a copy 640 pixels wide; its
// closing (7 x 7 anchored at (4, 4)) moves the region 2 working pixels right
// and down, which the 1.3 pixel shift mostly takes back, and it shrinks the
// rectangle by 2.6 + 1.
Outline expectedBorder(const std::vector<cv::Point2f> &truth, cv::Size size, int machineType, double *work)
{
    *work = machineType == 2 ? 640.0 / size.width : 0.5;
    std::vector<cv::Point2f> small;
    for (const auto &p : truth)
        small.push_back(p * float(*work));
    cv::RotatedRect r = minAreaRectLegacy(small);
    if (machineType == 2) {
        r.center += cv::Point2f(0.7f, 0.7f);
        r.size -= cv::Size2f(3.6f, 3.6f);
    } else {
        r.center += cv::Point2f(1.5f, 1.5f);
        r.size -= cv::Size2f(4, 4);
    }
    Outline expected = outlineOf(r);
    for (auto &p : expected.p)
        p = p * float(1.0 / *work);
    return expected;
}

void TestDocumentTools::borderOfSheet()
{
    QFETCH(int, machineType);
    QFETCH(QSize, frame);
    QFETCH(double, yaw);

    const cv::Size size(frame.width(), frame.height());
    const cv::Mat image = sheetScene(size, yaw);
    const auto truth = sheetCorners(size, yaw);
    QCOMPARE(setMachineType(machineType), 0);
    const Outline found = findBorder(image);
    double work = 1;
    const Outline expected = expectedBorder(truth, size, machineType, &work);

    QVERIFY2(std::fabs(found.angle - expected.angle) < 1.0f,
             qPrintable(describe(found) + " expected " + describe(expected)));
    const float tol = float(1.5 / work);
    QVERIFY2(worstCorner(found, expected) <= tol,
             qPrintable(describe(found) + " expected " + describe(expected)));
}

void TestDocumentTools::typeTwoOnWideFrame()
{
    // 16:9: the 640 x 480 working copy is squeezed. Each axis must come back
    // with its own factor: the corners then agree with the sheet and with
    // the default detector.
    const cv::Size size(1920, 1080);
    const auto corners = docscene::cameraCorners(size, 1.414, 0, 0, 0.45, cv::Point2d(0.2, 0.1));
    const cv::Mat image = docscene::placeSheet(size, docscene::gridSheet(cv::Size(1414, 1000), 100), corners);

    setMachineType(2);
    const Outline typeTwo = findBorder(image);
    setMachineType(1);
    const Outline other = findBorder(image);

    const Outline expected = outlineOf(minAreaRectLegacy(corners));
    QCOMPARE(typeTwo.angle, 90.0f);
    QVERIFY2(worstCorner(typeTwo, expected) <= 4 * 1920 / 640.0f,
             qPrintable(describe(typeTwo) + " expected " + describe(expected)));
    QVERIFY2(worstCorner(other, typeTwo) <= 4 * 1920 / 640.0f,
             qPrintable(describe(other) + " vs " + describe(typeTwo)));
}

// Nothing to outline, or nowhere to write it: a code, and the caller's
// values stay as they were, so it keeps its previous border.
void TestDocumentTools::borderWithoutDocument()
{
    const cv::Mat plain = cv::Mat::zeros(600, 800, CV_8UC3);
    for (int type : {0, 2}) {
        setMachineType(type);
        int code = 0;
        QVERIFY(untouched(findBorder(plain, &code)));
        QCOMPARE(code, -3);
        QVERIFY(untouched(findBorder(cv::Mat(), &code)));
        QCOMPARE(code, -1);
        // A picture no camera gives: over ten times as tall as it is wide.
        QVERIFY(untouched(findBorder(cv::Mat(4000, 30, CV_8UC3, cv::Scalar::all(200)), &code)));
        QCOMPARE(code, -1);

        // A missing output is refused before any work.
        float v[8];
        std::fill(v, v + 8, kUnset);
        const cv::Mat sheet = sheetScene(cv::Size(800, 600), 5);
        QCOMPARE(findDOCBorder(sheet, nullptr, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]), -6);
        QCOMPARE(findDOCBorder(sheet, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], nullptr), -6);
        for (float f : v)
            QCOMPARE(f, kUnset);
    }
}

void TestDocumentTools::borderOnDesk_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("grey");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<double>("yaw");
    using docscene::DeskKind;
    const struct
    {
        const char *name;
        DeskKind kind;
        int grey;
    } desks[] = {{"dark", DeskKind::Uniform, 30},           {"grey 110", DeskKind::Uniform, 110},
                 {"grey 140", DeskKind::Uniform, 140},      {"grey 170", DeskKind::Uniform, 170},
                 {"wood 150", DeskKind::Wood, 150},         {"mottled 170", DeskKind::Mottled, 170},
                 {"daylight 150", DeskKind::Daylight, 150}, {"daylight 170", DeskKind::Daylight, 170}};
    for (int type : {0, 2})
        for (const auto &d : desks)
            for (const QSize frame : {QSize(1280, 960), QSize(1280, 720)})
                for (double yaw : {0.0, 12.0})
                    QTest::addRow("type %d, %s, %dx%d, %s", type, d.name, frame.width(), frame.height(),
                                  yaw == 0 ? "upright" : "turned")
                        << type << int(d.kind) << d.grey << frame << yaw;
}

// A sheet on dark, grey, wood, mottled and daylit desks, upright and turned,
// on 4:3 and 16:9 frames: its border comes back as on a dark desk. The desk
// alone is nothing found, and the caller's values stay.
void TestDocumentTools::borderOnDesk()
{
    QFETCH(int, machineType);
    QFETCH(int, kind);
    QFETCH(int, grey);
    QFETCH(QSize, frame);
    QFETCH(double, yaw);
    const cv::Size size(frame.width(), frame.height());
    const cv::Mat desk = docscene::desk(size, docscene::DeskKind(kind), grey, 3);
    setMachineType(machineType);

    // Unlit paper, as the scene renderer's, only 30 grey levels above the
    // lightest desks. Grid lines darker than a light desk split off whatever
    // paper lies beyond them; this sheet keeps a blank margin, as documents
    // do.
    const auto truth = docscene::cameraCorners(size, 1.414, yaw, 0, 0.35, cv::Point2d(0.1, -0.05));
    cv::Mat sheet = docscene::gridSheet(cv::Size(1414, 1000), 101);
    sheet.setTo(kvscene::Lighting().paper, sheet > 200);
    int code = 1;
    const Outline found = findBorder(docscene::placeSheet(desk, sheet, truth), &code);
    QCOMPARE(code, 0);
    double work = 1;
    const Outline expected = expectedBorder(truth, size, machineType, &work);
    QVERIFY2(std::fabs(found.angle - expected.angle) < 1.0f,
             qPrintable(describe(found) + " expected " + describe(expected)));
    // Within 4 working pixels: 0.6 % of the frame's width.
    QVERIFY2(worstCorner(found, expected) <= float(4 / work),
             qPrintable(describe(found) + " expected " + describe(expected)));

    const Outline empty = findBorder(desk, &code);
    QCOMPARE(code, -3);
    QVERIFY2(untouched(empty), qPrintable(describe(empty)));
}

void TestDocumentTools::borderEnclosesPrintedSheet_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<Content>("content");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("grey");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<bool>("portrait");
    using docscene::DeskKind;
    const struct
    {
        const char *name;
        Content content;
        bool portrait;
    } contents[] = {{"rules", Content::Rules, true},
                    {"picture", Content::Picture, false},
                    {"header", Content::Header, true},
                    {"table", Content::Table, false}};
    const struct
    {
        const char *name;
        DeskKind kind;
        int grey;
    } desks[] = {{"dark", DeskKind::Uniform, 30},
                 {"wood", DeskKind::Wood, 150},
                 {"grey", DeskKind::Uniform, 140}};
    for (int type : {0, 2})
        for (const auto &c : contents)
            for (const auto &d : desks)
                for (double yaw : {0.0, -11.0})
                    QTest::addRow("type %d, %s, %s desk, %s", type, c.name, d.name,
                                  yaw == 0 ? "upright" : "turned")
                        << type << c.content << int(d.kind) << d.grey << yaw << c.portrait;
}

// Print that runs across the whole sheet parts its paper into pieces; the
// border still takes in the whole sheet and little of the desk.
void TestDocumentTools::borderEnclosesPrintedSheet()
{
    QFETCH(int, machineType);
    QFETCH(Content, content);
    QFETCH(int, kind);
    QFETCH(int, grey);
    QFETCH(double, yaw);
    QFETCH(bool, portrait);
    const cv::Size size(1600, 1200);
    const cv::Size sheetSize = portrait ? cv::Size(990, 1400) : cv::Size(1400, 990);
    const auto truth = docscene::cameraCorners(size, double(sheetSize.width) / sheetSize.height, yaw, 0,
                                               portrait ? 0.42 : 0.66, cv::Point2d(0.04, 0.02));
    const cv::Mat desk = docscene::desk(size, docscene::DeskKind(kind), grey, 5);
    cv::Mat image = docscene::placeSheet(desk, printedSheet(sheetSize, content), truth);
    // A white card lies on the desk a little right of the sheet: it is not
    // part of it.
    if (content == Content::Rules)
        docscene::drawCard(image, cv::RotatedRect(cv::Point2f(1360, 600), cv::Size2f(200, 130), float(yaw)),
                           cv::Scalar(235, 238, 240));
    setMachineType(machineType);
    int code = 1;
    const Outline found = findBorder(image, &code);
    QCOMPARE(code, 0);

    const std::vector<cv::Point2f> outline = {found.p[0], found.p[1], found.p[3], found.p[2]};
    std::vector<cv::Point2f> common;
    const double shared = cv::intersectConvexConvex(outline, truth, common);
    const double sheet = polygonArea(truth), border = polygonArea(outline);
    const double enclosed = shared / sheet, outside = (border - shared) / sheet;
    qInfo("%s: encloses %.1f %% of the sheet, desk %.2f %%", qPrintable(describe(found)), 100 * enclosed,
          100 * outside);
    QVERIFY(enclosed >= 0.97);
    QVERIFY(outside <= 0.01);
}

void TestDocumentTools::multiCountsUpToTen()
{
    // Twelve cards in a 4 x 3 grid, some turned a little.
    std::vector<cv::RotatedRect> working;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            working.emplace_back(cv::Point2f(50.0f + 100 * col, 50.0f + 100 * row), cv::Size2f(70, 48),
                                 float((row * 4 + col) % 3 - 1) * 5.0f);
    const Cards scene = cardScene(working);

    const Multi m = findMulti(scene.image);
    QCOMPARE(m.count, 10);
    std::vector<bool> seen(scene.cards.size(), false);
    for (const Outline &o : m.outlines) {
        const int i = matchCard(o, scene.cards, 3.0f * 5);
        QVERIFY2(i >= 0, qPrintable(describe(o)));
        QVERIFY(!seen[i]);
        seen[i] = true;
    }

    // Eleven of the same cards: still capped; nine: all of them.
    const Multi eleven = findMulti(cardScene({working.begin(), working.begin() + 11}).image);
    QCOMPARE(eleven.count, 10);
    const Multi nine = findMulti(cardScene({working.begin(), working.begin() + 9}).image);
    QCOMPARE(nine.count, 9);
}

void TestDocumentTools::multiOnRenderedCards()
{
    // Twelve printed cards with sensor noise, from the shared scene renderer.
    kvscene::CardScene scene;
    std::vector<cv::RotatedRect> cards;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            kvscene::Card card;
            card.box = cv::RotatedRect(cv::Point2f(250.0f + 500 * col, 250.0f + 500 * row),
                                       cv::Size2f(340, 230), float(col - row) * 4.0f);
            card.colour = kColours[(row + col) % 4];
            scene.cards.push_back(card);
            cards.push_back(card.box);
        }
    const cv::Mat image = kvscene::renderCards(scene);
    QVERIFY(!image.empty());

    const Multi m = findMulti(image);
    QCOMPARE(m.count, 10);
    std::vector<bool> seen(cards.size(), false);
    for (const Outline &o : m.outlines) {
        const int i = matchCard(o, cards, 3.0f * 5);
        QVERIFY2(i >= 0, qPrintable(describe(o)));
        QVERIFY(!seen[i]);
        seen[i] = true;
    }
}

void TestDocumentTools::multiSizeLimit()
{
    // The long side must exceed 60 and the short side 40 working pixels.
    const std::vector<cv::RotatedRect> working{
        {cv::Point2f(60, 60), cv::Size2f(56, 50), 0},   // long side too short
        {cv::Point2f(180, 60), cv::Size2f(66, 50), 0},  // passes
        {cv::Point2f(80, 200), cv::Size2f(80, 36), 0},  // short side too short
        {cv::Point2f(280, 200), cv::Size2f(80, 46), 0}, // passes
    };
    const Cards scene = cardScene(working);
    const Multi m = findMulti(scene.image);
    QCOMPARE(m.count, 2);
    QList<int> found;
    for (const Outline &o : m.outlines)
        found << matchCard(o, scene.cards, 3.0f * 5);
    std::sort(found.begin(), found.end());
    QCOMPARE(found, (QList<int>{1, 3}));
}

void TestDocumentTools::multiFourChannel()
{
    std::vector<cv::RotatedRect> working;
    for (int col = 0; col < 3; ++col)
        working.emplace_back(cv::Point2f(70.0f + 120 * col, 150), cv::Size2f(90, 60), 10.0f * col);
    const Cards scene = cardScene(working);
    cv::Mat bgra;
    cv::cvtColor(scene.image, bgra, cv::COLOR_BGR2BGRA);

    const Multi three = findMulti(scene.image);
    const Multi four = findMulti(bgra);
    QCOMPARE(three.count, 3);
    QCOMPARE(four.count, three.count);
    for (int n = 0; n < three.count; ++n)
        QVERIFY(worstCorner(four.outlines[n], three.outlines[n]) == 0);
}

void TestDocumentTools::multiEmpty()
{
    int code = 0;
    const Multi m = findMulti(cv::Mat(), &code);
    QCOMPARE(code, -1);
    QCOMPARE(m.count, -1); // not written

    const Multi none = findMulti(cv::Mat(1500, 2000, CV_8UC3, docscene::kDesk), &code);
    QCOMPARE(code, 0);
    QCOMPARE(none.count, 0);

    // Nowhere to write: refused before any work.
    float a[9][10];
    int count = 7;
    const cv::Mat cards = cardScene({cv::RotatedRect(cv::Point2f(100, 100), cv::Size2f(90, 60), 0)}).image;
    QCOMPARE(findDOCMultiBorder(cards, nullptr, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]), -6);
    QCOMPARE(findDOCMultiBorder(cards, &count, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], nullptr), -6);
    QCOMPARE(count, 7);
}

QTEST_GUILESS_MAIN(TestDocumentTools)
#include "tst_documenttools.moc"
