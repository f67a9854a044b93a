// Book flattening without laser lines through the two exports, on rendered
// spreads with a known answer: a drawn spread with colour-coded pages and a
// ray-cast spread from the scene renderer.
#include "bookflattener.h"
#include "bookspreadfixture.h"
#include "kvscene.h"
#include "pagefix.h"

#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <omp.h>

#include <functional>
#include <map>

namespace {

// Small: the drawn spread at half size, for the checks of result codes, split
// modes and files, which need pages but not their geometry.
enum class Scene {
    Drawn,
    DrawnBlankLeft,
    DrawnBlankRight,
    DrawnFingers,
    RayCast,
    RayCastBlankRight,
    RayCastFingers,
    Small,
    SmallBlankRight
};

// A rendered picture with the known answer it was drawn from. For the two Small scenes flatAspect
// and bowBefore stay 0 and colourCoded stays false, so a test that measures geometry has to take
// one of the larger scenes.
struct Rendered
{
    cv::Mat image;
    double flatAspect = 0;
    int bowBefore = 0; // bow of the text in the picture, pixels
    // Decides in flattensAndSplits how the bow is followed and whether the ink of the two pages is
    // counted; renderScene sets it for the four Drawn scenes.
    bool colourCoded = false;
};

// Takes one of three ways: a full-size drawn spread, a half-size drawn spread without truth
// values, or a ray-cast book. The scene value merely switches blank pages and fingers on; the rest
// comes from the fixture defaults or the numbers set here.
Rendered renderScene(Scene which)
{
    Rendered r;
    if (which == Scene::Drawn || which == Scene::DrawnBlankLeft || which == Scene::DrawnBlankRight ||
        which == Scene::DrawnFingers) {
        spreadfixture::Spread s;
        s.blankLeft = which == Scene::DrawnBlankLeft;
        s.blankRight = which == Scene::DrawnBlankRight;
        s.fingers = which == Scene::DrawnFingers;
        spreadfixture::Truth t;
        r.image = spreadfixture::render(s, &t);
        r.flatAspect = t.flatAspect;
        // Follows the text of the left page alone, from 200 columns inside its outer edge (fold -
        // pageWidth) to 100 columns before the fold.
        r.bowBefore = spreadfixture::textBow(r.image, s.fold - s.pageWidth + 200, s.fold - 100);
        r.colourCoded = true;
        return r;
    }
    if (which == Scene::Small || which == Scene::SmallBlankRight) {
        spreadfixture::Spread s;
        // 1632 columns stay well above the 800 that resultCodes expects to be refused as too
        // narrow. With the fold at 820 and pages 675 wide, the left page starts at column 820 -
        // 675 = 145 and a right page of that width ends at 820 + 675 = 1495, both inside the
        // picture.
        s.size = cv::Size(1632, 1224);
        s.fold = 820;
        s.pageWidth = 675;
        s.pageHeight = 950;
        s.blankRight = which == Scene::SmallBlankRight;
        r.image = spreadfixture::render(s);
        return r;
    }
    kvscene::BookScene sc;
    sc.camera = kvscene::Camera::forMachineType(0);
    sc.blankRight = which == Scene::RayCastBlankRight;
    if (which == Scene::RayCastFingers) {
        kvscene::Finger left;
        left.at = 0.45;
        kvscene::Finger right;
        // Puts the second finger on the other page, so that both outer edge strips have one to be
        // filled.
        right.rightPage = true;
        right.at = 0.55;
        sc.fingers = {left, right};
    }
    kvscene::BookTruth t;
    r.image = kvscene::renderBook(sc, &t);
    r.flatAspect = t.pageWidth / t.pageHeight;
    // The bow is the largest height range of any one text line: a line whose points run from y =
    // 410.2 to 433.9 gives 23.7, cut to 23 by the cast. Taking the range line by line keeps the
    // distance between lines out of it.
    for (const kvscene::TextLine &line : t.lines) {
        // front() below needs at least one point.
        if (line.image.empty())
            continue;
        float lo = line.image.front().y, hi = lo;
        for (const cv::Point2f &p : line.image) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        r.bowBefore = std::max(r.bowBefore, (int)(hi - lo));
    }
    return r;
}

// Renders a scene on first use and hands out the same picture afterwards, as rendering is repeated
// work for tests that share scenes. The pixels are shared by all callers, so a test that lets
// something write to them must clone first.
const Rendered &scene(Scene which)
{
    // A std::map keeps its elements in place when others are added, so a reference returned
    // earlier stays valid while further scenes are rendered.
    static std::map<Scene, Rendered> cache;
    auto it = cache.find(which);
    if (it == cache.end())
        it = cache.emplace(which, renderScene(which)).first;
    return it->second;
}

// Counts the pixels of a rectangle that pass the test. The picture must be 8-bit with three
// channels, because at<cv::Vec3b> reads it that way without converting.
int countIn(const cv::Mat &img, cv::Rect r, const std::function<bool(const cv::Vec3b &)> &test)
{
    int n = 0;
    // Cuts the rectangle to the picture, so the loops cannot read outside it; one that lies wholly
    // outside becomes empty and counts 0.
    r &= cv::Rect(0, 0, img.cols, img.rows);
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            n += test(img.at<cv::Vec3b>(y, x));
    return n;
}

// Skin in the outer sixth of each page.
int skinInEdgeStrips(const cv::Mat &left, const cv::Mat &right)
{
    // The outer edge is on the left of the left page and on the right of the right page. For pages
    // 1200 columns wide the strips are columns 0 to 199 and 1000 to 1199.
    return countIn(left, cv::Rect(0, 0, left.cols / 6, left.rows), spreadfixture::isSkin) +
           countIn(right, cv::Rect(right.cols - right.cols / 6, 0, right.cols / 6, right.rows),
                   spreadfixture::isSkin);
}

// One number for the content of a picture, to tell whether a call wrote to it. The channel sums
// are weighted 1, 3 and 7, so a change that moves the same amount from one channel to another
// still alters the result.
double checksum(const cv::Mat &m)
{
    return cv::sum(m)[0] + 3 * cv::sum(m)[1] + 7 * cv::sum(m)[2];
}

// KV_TEST_TMP moves the test files to another folder; without it they go to the system's temporary
// folder.
QString tmpPath(const QString &name)
{
    return QDir(qEnvironmentVariable("KV_TEST_TMP", QDir::tempPath())).filePath(name);
}

} // namespace

// QtTest stores the column values as QVariant, which needs the type declared. The macro has to
// stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Scene)

class TestBookSpreadNoLaser : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a slot with the one of the same name ending in _data and runs the test once per
    // row that one adds.
    void flattensAndSplits_data();
    void flattensAndSplits();
    void blankFlags_data();
    void blankFlags();
    void fingersFilled_data();
    void fingersFilled();
    void resultCodes();
    void oneImageOrTwoPages();
    void callerImageUnchangedAndFourChannels();
    void sameOutputForAnyThreadCount();
    void pathExport();
};

void TestBookSpreadNoLaser::flattensAndSplits_data()
{
    QTest::addColumn<Scene>("which");
    // Allowed bow in pixels after flattening. The test also demands at least 20 before it, so a
    // pass means at least a fivefold reduction.
    QTest::addColumn<int>("maxBow");
    QTest::newRow("drawn spread") << Scene::Drawn << 4;
    QTest::newRow("ray-cast spread") << Scene::RayCast << 4;
}

void TestBookSpreadNoLaser::flattensAndSplits()
{
    QFETCH(Scene, which);
    QFETCH(int, maxBow);
    const Rendered &r = scene(which);
    QVERIFY(r.image.cols >= 3264);
    // The text must be clearly bent to begin with, or straight lines in the output would prove
    // nothing.
    QVERIFY2(r.bowBefore >= 20, qPrintable(QString::number(r.bowBefore)));

    cv::Mat spread, left, right;
    // Neither flag starts as 0, so finding 0 later shows that the call wrote it.
    int blank[2] = {-1, -1};
    // Split mode 1 asks for two pages, so the joined picture has to stay empty.
    QCOMPARE(bookSpreadNoLaser(r.image, &spread, &left, &right, 1, blank, 0, 1, 0), 0);
    QVERIFY(spread.empty());
    QVERIFY(!left.empty() && !right.empty());
    QCOMPARE(left.type(), CV_8UC3);
    QCOMPARE(blank[0], 0);
    QCOMPARE(blank[1], 0);

    // Text lines come out straight. The ray-cast text is ragged, so only its
    // first line (which runs the full width) is followed.
    for (const cv::Mat &page : {left, right}) {
        // The outer 15 % on both sides are left out: on a page 1000 columns wide the text is
        // followed from 150 to 850, or to 800 for the ray-cast text.
        const int bow = r.colourCoded
                            ? spreadfixture::textBow(page, page.cols * 15 / 100, page.cols * 85 / 100)
                            : spreadfixture::textBow(page, page.cols * 15 / 100, page.cols * 80 / 100,
                                                     spreadfixture::isDark, false);
        QVERIFY2(bow <= maxBow, qPrintable(QString("bow %1 (was %2)").arg(bow).arg(r.bowBefore)));
        // Straight lines alone would also come from a page stretched in one direction, so the
        // proportions are held to 5 % of the flat page: for 0.70 that is about 0.665 to 0.735.
        const double aspect = page.cols / (double)page.rows;
        QVERIFY2(std::abs(aspect / r.flatAspect - 1) < 0.05,
                 qPrintable(QString("aspect %1, flat page %2").arg(aspect).arg(r.flatAspect)));
    }

    // The drawn pages carry their own ink colour up to 30 columns (under 1 %
    // of the width) from the fold: a split further off would carry ink of the
    // other page over.
    if (r.colourCoded) {
        QCOMPARE(countIn(left, cv::Rect(0, 0, left.cols, left.rows), spreadfixture::isRightInk), 0);
        QCOMPARE(countIn(right, cv::Rect(0, 0, right.cols, right.rows), spreadfixture::isLeftInk), 0);
        // Shows that the zero counts above come from a split in the right place and not from pages
        // that lost their ink or its colour.
        QVERIFY(countIn(left, cv::Rect(0, 0, left.cols, left.rows), spreadfixture::isLeftInk) > 10000);
        QVERIFY(countIn(right, cv::Rect(0, 0, right.cols, right.rows), spreadfixture::isRightInk) > 10000);
    }
}

void TestBookSpreadNoLaser::blankFlags_data()
{
    QTest::addColumn<Scene>("which");
    QTest::addColumn<int>("removeBlankPage");
    QTest::addColumn<int>("leftBlank");
    QTest::addColumn<int>("rightBlank");
    QTest::newRow("drawn, right page blank") << Scene::DrawnBlankRight << 1 << 0 << 1;
    QTest::newRow("drawn, left page blank") << Scene::DrawnBlankLeft << 1 << 1 << 0;
    QTest::newRow("ray-cast, right page blank") << Scene::RayCastBlankRight << 1 << 0 << 1;
    // The same picture as the first row with the request switched off: the blank right page must
    // then not be reported.
    QTest::newRow("not asked: flags cleared") << Scene::DrawnBlankRight << 0 << 0 << 0;
}

void TestBookSpreadNoLaser::blankFlags()
{
    QFETCH(Scene, which);
    QFETCH(int, removeBlankPage);
    QFETCH(int, leftBlank);
    QFETCH(int, rightBlank);
    cv::Mat spread, left, right;
    // 7 is no valid flag, so both entries must be written by the call, also where the expected
    // value is 0.
    int blank[2] = {7, 7};
    QCOMPARE(bookSpreadNoLaser(scene(which).image, &spread, &left, &right, 1, blank, 0, removeBlankPage, 0),
             0);
    QCOMPARE(blank[0], leftBlank);
    QCOMPARE(blank[1], rightBlank);
    QVERIFY(!left.empty() && !right.empty()); // a blank page is still delivered
}

void TestBookSpreadNoLaser::fingersFilled_data()
{
    QTest::addColumn<Scene>("which");
    QTest::newRow("drawn fingers") << Scene::DrawnFingers;
    QTest::newRow("ray-cast fingers") << Scene::RayCastFingers;
}

void TestBookSpreadNoLaser::fingersFilled()
{
    QFETCH(Scene, which);
    const cv::Mat &image = scene(which).image;

    // Without the edge-strip filling the fingers show in the page edges...
    cv::Mat spread, left, right;
    int blank[2] = {0, 0};
    // This call goes to the engine directly, without the export in between, so it gets its own
    // copy and the cached scene stays as rendered for the export call below.
    cv::Mat copy = image.clone();
    // The last argument, false, switches the filling of the edge strips off.
    QCOMPARE(bookFlattener().process(copy, &spread, &left, &right, 1, blank, 0, 0, 0, false), 0);
    // Lets go of the picture held in source, so the export call below starts without it.
    bookFlattener().source.release();
    QVERIFY(!left.empty() && !right.empty());
    // Proves that the fingers reach into the strips after flattening; otherwise the count of 0 at
    // the end would pass with no filling at all.
    QVERIFY2(skinInEdgeStrips(left, right) > 1000,
             qPrintable(QString::number(skinInEdgeStrips(left, right))));

    // ...and the export fills them over.
    QCOMPARE(bookSpreadNoLaser(image, &spread, &left, &right, 1, blank, 0, 0, 0), 0);
    QCOMPARE(skinInEdgeStrips(left, right), 0);
}

// Separates input refused as unusable (-1) from a picture that is accepted but gives no pages
// (-2), and checks that neither leaves old results in the outputs.
void TestBookSpreadNoLaser::resultCodes()
{
    const cv::Mat &book = scene(Scene::Small).image;
    cv::Mat spread, left, right;
    int blank[2] = {5, 5};

    QCOMPARE(bookSpreadNoLaser(cv::Mat(), &spread, &left, &right, 1, blank, 0, 1, 0), -1);
    QCOMPARE(bookSpreadNoLaser(cv::Mat(100, 900, CV_16UC3, cv::Scalar::all(0)), &spread, &left, &right, 1,
                               blank, 0, 1, 0),
             -1);
    // Split modes are 0 for one joined picture and 1 for two pages; the values just outside that
    // range are tried here.
    for (int split : {-1, 2})
        QCOMPARE(bookSpreadNoLaser(book, &spread, &left, &right, split, blank, 0, 1, 0), -1);
    QVERIFY(spread.empty() && left.empty() && right.empty());

    // A good call first, then calls that produce nothing: never the old pages.
    QCOMPARE(bookSpreadNoLaser(book, &spread, &left, &right, 1, blank, 0, 1, 0), 0);
    QVERIFY(!left.empty());
    struct Case
    {
        const char *what;
        cv::Mat image;
        int code;
    };
    // The sizes are given as rows, then columns. The tall strip has 801 columns, one more than the
    // picture refused for its width, so its -1 must come from another check.
    const Case failing[] = {
        {"800 columns: too narrow", cv::Mat(600, 800, CV_8UC3, cv::Scalar::all(200)), -2},
        {"too dark", cv::Mat(1200, 1600, CV_8UC3, cv::Scalar::all(40)), -2},
        // Pictures no camera gives, refused before any work.
        {"flat strip scales to no row", cv::Mat(3, 4000, CV_8UC3, cv::Scalar::all(200)), -1},
        {"tall strip", cv::Mat(9000, 801, CV_8UC3, cv::Scalar::all(200)), -1},
    };
    for (const Case &c : failing) {
        // Repeated for each case, so that all failing calls start with pages from a good one in
        // the outputs and have something to clear.
        QCOMPARE(bookSpreadNoLaser(book, &spread, &left, &right, 1, blank, 0, 1, 0), 0);
        // The flags must be reset by the failing call too, so they start from a value it would not
        // give.
        blank[0] = blank[1] = 5;
        QVERIFY2(bookSpreadNoLaser(c.image, &spread, &left, &right, 1, blank, 0, 1, 0) == c.code, c.what);
        QVERIFY2(spread.empty() && left.empty() && right.empty(), c.what);
        QCOMPARE(blank[0], 0);
        QCOMPARE(blank[1], 0);
    }
}

void TestBookSpreadNoLaser::oneImageOrTwoPages()
{
    const cv::Mat &book = scene(Scene::Small).image;
    cv::Mat spread, left, right;
    int blank[2] = {0, 0};
    QCOMPARE(bookSpreadNoLaser(book, &spread, &left, &right, 1, blank, 0, 1, 0), 0);
    // Deep copies: cv::Mat assignment shares pixels, and the next call gets the same left and
    // right to empty.
    const cv::Mat l = left.clone(), r = right.clone();

    QCOMPARE(bookSpreadNoLaser(book, &spread, &left, &right, 0, blank, 0, 1, 0), 0);
    QVERIFY(left.empty() && right.empty());
    // The joined picture holds the two pages side by side, as high as the taller one, with the
    // lower one centred. For a left page of 600 x 900 and a right page of 610 x 880 it is 1210 x
    // 900, and the right page starts at column 600, row 10.
    QCOMPARE(spread.cols, l.cols + r.cols);
    QCOMPARE(spread.rows, std::max(l.rows, r.rows));
    QCOMPARE(cv::norm(spread(cv::Rect(0, (spread.rows - l.rows) / 2, l.cols, l.rows)), l, cv::NORM_INF), 0.0);
    QCOMPARE(cv::norm(spread(cv::Rect(l.cols, (spread.rows - r.rows) / 2, r.cols, r.rows)), r, cv::NORM_INF),
             0.0);
}

void TestBookSpreadNoLaser::callerImageUnchangedAndFourChannels()
{
    // The fingers are filled and the picture turned inside: on a copy only.
    cv::Mat image = scene(Scene::DrawnFingers).image.clone();
    const double before = checksum(image);
    cv::Mat spread, left, right;
    int blank[2] = {0, 0};
    QCOMPARE(bookSpreadNoLaser(image, &spread, &left, &right, 1, blank, 0, 1, 0), 0);
    QCOMPARE(checksum(image), before);

    // A 4-channel picture (B, G, R and a spare byte) gives the same pages.
    cv::Mat bgra;
    cv::cvtColor(image, bgra, cv::COLOR_BGR2BGRA);
    cv::Mat left4, right4, spread4;
    QCOMPARE(bookSpreadNoLaser(bgra, &spread4, &left4, &right4, 1, blank, 0, 1, 0), 0);
    // NORM_INF is the largest difference of any pixel value, so 0.0 means the pages are identical.
    QCOMPARE(cv::norm(left4, left, cv::NORM_INF), 0.0);
    QCOMPARE(cv::norm(right4, right, cv::NORM_INF), 0.0);
}

void TestBookSpreadNoLaser::sameOutputForAnyThreadCount()
{
    const cv::Mat &book = scene(Scene::RayCast).image;
    cv::Mat reference;
    // The thread count is a setting of the whole process, so it is put back after the loop for
    // later tests.
    const int saved = omp_get_max_threads();
    for (int threads : {1, 2, 8}) {
        omp_set_num_threads(threads);
        cv::Mat spread, left, right;
        int blank[2] = {0, 0};
        QCOMPARE(bookSpreadNoLaser(book, &spread, &left, &right, 0, blank, 2, 1, 0), 0);
        // The run with one thread becomes the reference for 2 and 8. Sharing its pixels is enough,
        // as spread is a new cv::Mat in each round and the next call cannot overwrite them.
        if (reference.empty())
            reference = spread;
        QCOMPARE(spread.size(), reference.size());
        QVERIFY2(cv::norm(spread, reference, cv::NORM_INF) == 0.0, qPrintable(QString::number(threads)));
    }
    omp_set_num_threads(saved);
}

void TestBookSpreadNoLaser::pathExport()
{
    // The paths are kept in named byte arrays because the exports take plain char pointers, which
    // must stay valid during the call.
    const QByteArray in = tmpPath("spread.png").toUtf8();
    // Stored uncompressed: the exports read them many times over.
    QVERIFY(
        cv::imwrite(in.constData(), scene(Scene::SmallBlankRight).image, {cv::IMWRITE_PNG_COMPRESSION, 0}));
    const QByteArray spreadPath = tmpPath("out-spread.jpg").toUtf8();
    const QByteArray leftPath = tmpPath("out-left.png").toUtf8();
    const QByteArray rightPath = tmpPath("out-right.tif").toUtf8();
    int blank[2] = {5, 5};

    QCOMPARE(bookSpreadNoLaserByPath(in, spreadPath, leftPath, rightPath, 1, blank, 0, 1), 0);
    const cv::Mat left = cv::imread(leftPath.constData()), right = cv::imread(rightPath.constData());
    QVERIFY(!left.empty() && !right.empty());
    QVERIFY(!QFile::exists(QString::fromUtf8(spreadPath)));
    QCOMPARE(blank[0], 0);
    QCOMPARE(blank[1], 1);
    cv::Mat s, l, r;
    // The same file goes through the export on pictures. Its png input is lossless, so both ways
    // start from equal pixels and must give an equal left page.
    QCOMPARE(bookSpreadNoLaser(cv::imread(in.constData()), &s, &l, &r, 1, blank, 0, 1, 0), 0);
    QCOMPARE(cv::norm(left, l, cv::NORM_INF), 0.0); // png: lossless

    QCOMPARE(bookSpreadNoLaserByPath(in, spreadPath, leftPath, rightPath, 0, blank, 0, 1), 0);
    const cv::Mat spread = cv::imread(spreadPath.constData());
    // The joined picture is a jpg, which changes pixel values, so just its width is compared.
    QCOMPARE(spread.cols, left.cols + right.cols);

    // Failures are reported, never success.
    const QByteArray missingDir = tmpPath("no/such/folder/left.png").toUtf8();
    const QByteArray unknownType = tmpPath("left.unknownformat").toUtf8();
    // -5 stands for an output that could not be written: first a folder that does not exist, then
    // a file type without an encoder, for a page and for the joined picture.
    QCOMPARE(bookSpreadNoLaserByPath(in, spreadPath, missingDir, rightPath, 1, blank, 0, 1), -5);
    QCOMPARE(bookSpreadNoLaserByPath(in, spreadPath, unknownType, rightPath, 1, blank, 0, 1), -5);
    QCOMPARE(bookSpreadNoLaserByPath(in, unknownType, leftPath, rightPath, 0, blank, 0, 1), -5);
    QCOMPARE(bookSpreadNoLaserByPath(tmpPath("missing.png").toUtf8(), spreadPath, leftPath, rightPath, 1,
                                     blank, 0, 1),
             -1);
    // Split mode 2 is refused with the same -1 as an input file that cannot be read.
    QCOMPARE(bookSpreadNoLaserByPath(in, spreadPath, leftPath, rightPath, 2, blank, 0, 1), -1);
    // No path at all: a code, not an exception out of the library.
    QCOMPARE(bookSpreadNoLaserByPath(nullptr, spreadPath, leftPath, rightPath, 1, blank, 0, 1), -1);
    // No path for a page the split mode writes: refused before any work.
    QCOMPARE(bookSpreadNoLaserByPath(in, spreadPath, nullptr, rightPath, 1, blank, 0, 1), -1);
    QCOMPARE(bookSpreadNoLaserByPath(in, nullptr, leftPath, rightPath, 0, blank, 0, 1), -1);
    const QByteArray narrow = tmpPath("narrow.png").toUtf8();
    QVERIFY(cv::imwrite(narrow.constData(), cv::Mat(600, 800, CV_8UC3, cv::Scalar::all(200))));
    // The 800-column picture that gives -2 from the export on pictures gives -4 here, so a caller
    // cannot treat the codes of the two exports alike.
    QCOMPARE(bookSpreadNoLaserByPath(narrow, spreadPath, leftPath, rightPath, 1, blank, 0, 1), -4);
}

// No application object is created, as the tests use neither events nor windows. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestBookSpreadNoLaser)
#include "tst_bookspreadnolaser.moc"
