// The three laser flattening exports: their result codes, the fallback, the
// calibration set they choose, the caller's images left alone, and the files
// of the path export read back.
#include "exportframe.h"
#include "lasercapturefixture.h"
#include "laserbookflattener.h"
#include "pagefix.h"
#include "spreadexport.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <QTemporaryDir>

namespace {

// The photo, the plain frame and the laser frame of one book with two fingers, rendered on first
// use and then shared by the tests. They must stay unchanged, or later tests would compare against
// altered input; resultCodes checks that the exports keep to this.
const lasercapture::Capture &capture()
{
    static const lasercapture::Capture c = [] {
        kvscene::BookScene scene = lasercapture::scene(0);
        scene.fingers.push_back({false, 0.6, false, 0, 0});
        scene.fingers.push_back({true, 0.3, false, 0, 0});
        return lasercapture::render(scene);
    }();
    return c;
}

// Counts skin-coloured pixels of an 8-bit, 3-channel page; an empty page has no rows and gives 0.
int skinPixels(const cv::Mat &page)
{
    int n = 0;
    for (int y = 0; y < page.rows; ++y)
        for (int x = 0; x < page.cols; ++x) {
            const cv::Vec3b &p = page.at<cv::Vec3b>(y, x);
            // Channels are in the order blue, green, red. Skin has red above 60 and clearly ahead
            // of blue and green: (110, 140, 190) counts, with leads of 80 and 50, while grey or
            // white paper has leads near 0 and does not.
            n += p[2] > 60 && p[2] - p[0] > 40 && p[2] - p[1] > 25;
        }
    return n;
}

// The pages of the export without fallback, painting fingers: computed once.
const cv::Mat *paintedPages()
{
    // Element 0 is the left page and element 1 the right one. They are handed out as a pointer to
    // shared pictures, so callers compare with them or read them but do not write.
    static cv::Mat pages[2];
    if (pages[0].empty()) {
        const lasercapture::Capture &c = capture();
        cv::Mat spread;
        // Called with the same fixed arguments as callExport uses for PFinger, so its results can
        // be compared pixel for pixel with these pages. The blank flags are not wanted, and a null
        // pointer is accepted for them.
        bookSpreadWithLaser_PFinger(c.photo, c.plain, c.laser, &spread, &pages[0], &pages[1], 1, nullptr, 0,
                                    1, 0, 1);
    }
    return pages;
}

bool same(const cv::Mat &a, const cv::Mat &b)
{
    // Size and type come first, because cv::norm throws for pictures that differ in either; the
    // short circuit keeps it from being reached then.
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

enum Export { WithLaser, PFinger };

// Gives both exports one signature, so that a data row can choose between them. paintFingers has
// an effect for PFinger alone, since bookSpreadWithLaser takes no such argument.
int callExport(Export which, const cv::Mat &image, const cv::Mat &plain, const cv::Mat &laser,
               cv::Mat *spread, cv::Mat *left, cv::Mat *right, int split, int *blank, int paintFingers = 1)
{
    return which == WithLaser
               ? bookSpreadWithLaser(image, plain, laser, spread, left, right, split, blank, 0, 1, 0)
               : bookSpreadWithLaser_PFinger(image, plain, laser, spread, left, right, split, blank, 0, 1, 0,
                                             paintFingers);
}

} // namespace

// Needed for the Export column of the data tables, and allowed at global scope only.
Q_DECLARE_METATYPE(Export)

class TestBookSpreadWithLaser : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and each data row, so the machine type that
    // calibrationSets changes cannot carry over to another test.
    void init() { setMachineType(0); }
    void resultCodes_data();
    void resultCodes();
    void fallbackWhenTheLinesFail();
    void fourChannelInput();
    void secondCallNeverReturnsTheFirst();
    void releasedPicturesAreMadeAgain();
    void fingersRemoved_data();
    void fingersRemoved();
    void pathExport();
    void calibrationSets();
};

void TestBookSpreadWithLaser::resultCodes_data()
{
    QTest::addColumn<Export>("which");
    QTest::addColumn<int>("split");
    QTest::addColumn<QString>("empty"); // which input is empty: image, plain, laser or none
    QTest::addColumn<int>("code");
    QTest::newRow("bookSpreadWithLaser, pages") << WithLaser << 1 << "none" << 0;
    QTest::newRow("_PFinger, spread") << PFinger << 0 << "none" << 0;
    // Four refused calls for both exports, which with the two good rows above makes ten rows. The
    // missing laser frame is tried with split 0 so that the refusal is seen in both split modes.
    for (Export which : {WithLaser, PFinger}) {
        const QString name = which == WithLaser ? "bookSpreadWithLaser" : "_PFinger";
        QTest::newRow(qPrintable(name + ", split 2")) << which << 2 << "none" << -1;
        QTest::newRow(qPrintable(name + ", no photo")) << which << 1 << "image" << -1;
        QTest::newRow(qPrintable(name + ", no plain frame")) << which << 1 << "plain" << -1;
        QTest::newRow(qPrintable(name + ", no laser frame")) << which << 0 << "laser" << -1;
    }
}

void TestBookSpreadWithLaser::resultCodes()
{
    QFETCH(Export, which);
    QFETCH(int, split);
    QFETCH(QString, empty);
    QFETCH(int, code);
    const lasercapture::Capture &c = capture();
    // At most one input is replaced by an empty picture. The others share their pixels with the
    // cached capture, so anything an export wrote to its input would show up there.
    cv::Mat image = empty == "image" ? cv::Mat() : c.photo;
    cv::Mat plain = empty == "plain" ? cv::Mat() : c.plain;
    cv::Mat laser = empty == "laser" ? cv::Mat() : c.laser;
    // Deep copies, taken before the call, to compare the capture with afterwards.
    const cv::Mat photoBefore = c.photo.clone(), plainBefore = c.plain.clone(), laserBefore = c.laser.clone();
    cv::Mat spread, left, right;
    // Neither 0 nor 1, so the zeros expected after a good call must have been written by it.
    int blank[2] = {7, 7};
    QCOMPARE(callExport(which, image, plain, laser, &spread, &left, &right, split, blank), code);
    if (code == 0) {
        // The split mode decides which outputs are filled: 0 gives the joined picture without the
        // pages, 1 gives both pages without the joined picture.
        QCOMPARE(split == 0, !spread.empty());
        QCOMPARE(split == 1, !left.empty() && !right.empty());
        // The outputs this split mode leaves empty are passed over; a few stray skin-coloured
        // pixels are tolerated in the others.
        for (const cv::Mat *out : {&spread, &left, &right})
            QVERIFY(out->empty() || skinPixels(*out) < 20); // fingers painted out
        QCOMPARE(blank[0], 0);
        QCOMPARE(blank[1], 0);
    } else {
        QVERIFY(spread.empty() && left.empty() && right.empty());
    }
    // The caller's pictures stay exactly as they were, fingers and all.
    QVERIFY(same(c.photo, photoBefore));
    QVERIFY(same(c.plain, plainBefore));
    QVERIFY(same(c.laser, laserBefore));
}

// Frames without a laser difference: the export with fallback flattens from
// the photo alone; the one without gives its empty-output codes.
void TestBookSpreadWithLaser::fallbackWhenTheLinesFail()
{
    const lasercapture::Capture &c = capture();
    cv::Mat spread, left, right;
    // The plain frame is passed in place of the laser frame too, so the two do not differ anywhere
    // and no line can be found.
    QCOMPARE(bookSpreadWithLaser(c.photo, c.plain, c.plain, &spread, &left, &right, 1, nullptr, 0, 0, 0), 0);
    QVERIFY(!left.empty() && !right.empty());
    QCOMPARE(callExport(PFinger, c.photo, c.plain, c.plain, &spread, &left, &right, 1, nullptr), -2);
    QVERIFY(left.empty() && right.empty());
    // The code for an empty result depends on the split mode: -2 when the two pages are missing,
    // -3 when the joined picture is.
    QCOMPARE(callExport(PFinger, c.photo, c.plain, c.plain, &spread, &left, &right, 0, nullptr), -3);
}

void TestBookSpreadWithLaser::fourChannelInput()
{
    const lasercapture::Capture &c = capture();
    cv::Mat photo4, plain4, laser4;
    cv::cvtColor(c.photo, photo4, cv::COLOR_BGR2BGRA);
    cv::cvtColor(c.plain, plain4, cv::COLOR_BGR2BGRA);
    cv::cvtColor(c.laser, laser4, cv::COLOR_BGR2BGRA);
    cv::Mat spread, left, right;
    QCOMPARE(callExport(PFinger, photo4, plain4, laser4, &spread, &left, &right, 1, nullptr), 0);
    // The spare fourth channel must make no difference, so the page has to match the one from the
    // 3-channel pictures exactly.
    QVERIFY(same(left, paintedPages()[0]));
    // A picture the engine cannot read is refused, not thrown at the caller.
    cv::Mat grey;
    cv::cvtColor(c.photo, grey, cv::COLOR_BGR2GRAY);
    QCOMPARE(callExport(WithLaser, grey, c.plain, c.laser, &spread, &left, &right, 1, nullptr), -1);
    cv::Mat deep;
    // Three channels as expected but 16 bits deep, which shows that the depth is checked as well
    // as the channel count, and for the laser frame as well as the photo.
    c.laser.convertTo(deep, CV_16UC3);
    QCOMPARE(callExport(WithLaser, c.photo, c.plain, deep, &spread, &left, &right, 1, nullptr), -1);
}

void TestBookSpreadWithLaser::secondCallNeverReturnsTheFirst()
{
    const lasercapture::Capture &c = capture();
    cv::Mat spread, left, right;
    int blank[2] = {0, 0};
    QCOMPARE(callExport(PFinger, c.photo, c.plain, c.laser, &spread, &left, &right, 1, blank), 0);
    QVERIFY(!left.empty());
    // The outputs still hold the pages of the good call, and the flags get a value the export
    // would not give. The failing call below has to clear all of them.
    blank[0] = blank[1] = 5;
    QCOMPARE(callExport(PFinger, c.photo, c.plain, c.plain, &spread, &left, &right, 1, blank), -2);
    QVERIFY(left.empty() && right.empty());
    QCOMPARE(blank[0], 0);
    QCOMPARE(blank[1], 0);
}

// The kept working pictures let go between two spreads (and twice over, or
// before any spread): the next flattening makes them again, page for page
// the same as with them kept.
void TestBookSpreadWithLaser::releasedPicturesAreMadeAgain()
{
    const lasercapture::Capture &c = capture();
    // Covers the release before any spread of this test; the first flattening must then build its
    // pictures from nothing.
    releaseLaserWorkingPictures();
    cv::Mat spread, left, right;
    QCOMPARE(callExport(PFinger, c.photo, c.plain, c.laser, &spread, &left, &right, 1, nullptr), 0);
    QVERIFY(same(left, paintedPages()[0]) && same(right, paintedPages()[1]));
    releaseLaserWorkingPictures();
    releaseLaserWorkingPictures();
    QCOMPARE(callExport(PFinger, c.photo, c.plain, c.laser, &spread, &left, &right, 1, nullptr), 0);
    QVERIFY(same(left, paintedPages()[0]) && same(right, paintedPages()[1]));
    // Two separate outputs, so that the second call cannot write over the picture it is compared
    // with. This part repeats the check for the other export and the joined output.
    cv::Mat joined, alsoJoined;
    QCOMPARE(callExport(WithLaser, c.photo, c.plain, c.laser, &joined, &left, &right, 0, nullptr), 0);
    releaseLaserWorkingPictures();
    QCOMPARE(callExport(WithLaser, c.photo, c.plain, c.laser, &alsoJoined, &left, &right, 0, nullptr), 0);
    QVERIFY(same(joined, alsoJoined));
}

// Both rows use PFinger, the export that lets the caller switch the painting off.
void TestBookSpreadWithLaser::fingersRemoved_data()
{
    QTest::addColumn<Export>("which");
    QTest::addColumn<int>("paint");
    QTest::newRow("_PFinger, paint 1") << PFinger << 1;
    QTest::newRow("_PFinger, paint 0") << PFinger << 0;
}

// Painted out, no finger is left on the pages; with painting off they stay
// (the repair of the page-edge strips keeps what is as bright as paper).
void TestBookSpreadWithLaser::fingersRemoved()
{
    QFETCH(Export, which);
    QFETCH(int, paint);
    const lasercapture::Capture &c = capture();
    // The photo must show fingers clearly, or finding none on the pages would prove nothing.
    QVERIFY(skinPixels(c.photo) > 1000);
    cv::Mat spread, left, right;
    if (paint == 1) {
        // The cached pages come from this very export with painting on, which saves flattening the
        // capture once more.
        left = paintedPages()[0];
        right = paintedPages()[1];
    } else {
        QCOMPARE(callExport(which, c.photo, c.plain, c.laser, &spread, &left, &right, 1, nullptr, paint), 0);
    }
    const int skin = skinPixels(left) + skinPixels(right);
    if (paint == 1) {
        QVERIFY2(skin < 20, qPrintable(QString::number(skin)));
    } else {
        QVERIFY(skin > 1000);
    }
}

void TestBookSpreadWithLaser::pathExport()
{
    const lasercapture::Capture &c = capture();
    // The folder and everything written to it are deleted when dir goes out of scope, so the
    // results have to be read back before the test ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto path = [&](const char *name) { return dir.filePath(name).toStdString(); };
    // Stored uncompressed: the exports read them many times over.
    const std::vector<int> fast = {cv::IMWRITE_PNG_COMPRESSION, 0};
    QVERIFY(cv::imwrite(path("photo.png"), c.photo, fast));
    QVERIFY(cv::imwrite(path("plain.png"), c.plain, fast));
    QVERIFY(cv::imwrite(path("laser.png"), c.laser, fast));
    // Named strings, because the pointers from c_str() are valid only as long as the string lives
    // and stays unchanged.
    const std::string photo = path("photo.png"), plain = path("plain.png"), laser = path("laser.png");
    const std::string left = path("left.png"), right = path("right.png"), spread = path("spread.jpg");

    int blank[2] = {3, 3};
    // The path of an output that the split mode does not write may be null: here the joined
    // picture, and further down the two pages.
    QCOMPARE(bookSpreadWithLaserByPath(photo.c_str(), plain.c_str(), laser.c_str(), nullptr, left.c_str(),
                                       right.c_str(), 1, blank, 0, 1),
             0);
    const cv::Mat leftBack = cv::imread(left), rightBack = cv::imread(right);
    // Equal page sizes are needed further down, where the height of the joined picture is taken
    // from the left page alone.
    QVERIFY(!leftBack.empty() && leftBack.size() == rightBack.size());
    QCOMPARE(blank[0], 0);
    // The same pages as the export on the pictures themselves.
    const cv::Mat &l = paintedPages()[0], &r = paintedPages()[1];
    QVERIFY(same(leftBack, l));

    QCOMPARE(bookSpreadWithLaserByPath(photo.c_str(), plain.c_str(), laser.c_str(), spread.c_str(), nullptr,
                                       nullptr, 0, nullptr, 0, 0),
             0);
    // A jpg does not keep exact pixel values, so just the size is compared: the widths of both
    // pages added, and their common height.
    QCOMPARE(cv::imread(spread).size(), cv::Size(l.cols + r.cols, l.rows));

    // The folder does not exist, so the flattening succeeds and the writing fails.
    const std::string missing = path("nowhere/left.png");
    QCOMPARE(bookSpreadWithLaserByPath(photo.c_str(), plain.c_str(), laser.c_str(), nullptr, missing.c_str(),
                                       right.c_str(), 1, nullptr, 0, 0),
             spreadexport::kWriteFailed);
    const std::string unknown = path("spread.unknown");
    QCOMPARE(bookSpreadWithLaserByPath(photo.c_str(), plain.c_str(), laser.c_str(), unknown.c_str(), nullptr,
                                       nullptr, 0, nullptr, 0, 0),
             spreadexport::kWriteFailed);
    // Three kinds of unusable input share the code -1: a null path, a file that is not there and
    // an unknown split mode.
    QCOMPARE(bookSpreadWithLaserByPath(nullptr, plain.c_str(), laser.c_str(), spread.c_str(), nullptr,
                                       nullptr, 0, nullptr, 0, 0),
             -1);
    const std::string absent = path("absent.png");
    QCOMPARE(bookSpreadWithLaserByPath(photo.c_str(), absent.c_str(), laser.c_str(), spread.c_str(), nullptr,
                                       nullptr, 0, nullptr, 0, 0),
             -1);
    QCOMPARE(bookSpreadWithLaserByPath(photo.c_str(), plain.c_str(), laser.c_str(), spread.c_str(), nullptr,
                                       nullptr, 2, nullptr, 0, 0),
             -1);
    // Frames without a laser difference and no fallback: nothing to write.
    QCOMPARE(bookSpreadWithLaserByPath(photo.c_str(), plain.c_str(), plain.c_str(), nullptr, left.c_str(),
                                       right.c_str(), 1, nullptr, 0, 0),
             -2);
}

// The path export always uses the first calibration set; the others follow
// the machine type, and a type without a set keeps the last one.
void TestBookSpreadWithLaser::calibrationSets()
{
    const lasercapture::Capture &c = capture();
    cv::Mat s, l, r;
    setMachineType(2);
    // The paths are empty, so the call fails early. The calibration set is chosen before that, so
    // the choice can be checked without flattening anything; the calls below do the same with an
    // empty photo.
    QCOMPARE(bookSpreadWithLaserByPath("", "", "", nullptr, nullptr, nullptr, 1, nullptr, 0, 0), -1);
    // Machine type 2 is set, yet the path export took set 0, and it left the global machine type
    // as it was.
    QCOMPARE(g_laserBookFlattener.surfaceModel.machineType, 0);
    QCOMPARE(g_machineType, 2);
    QCOMPARE(bookSpreadWithLaser(cv::Mat(), c.plain, c.laser, &s, &l, &r, 1, nullptr, 0, 0, 0), -1);
    QCOMPARE(g_laserBookFlattener.surfaceModel.machineType, 2);
    // There is no set for type 7, so set 2 from the call before must stay in place instead of
    // falling back to 0.
    setMachineType(7);
    QCOMPARE(bookSpreadWithLaser(cv::Mat(), c.plain, c.laser, &s, &l, &r, 1, nullptr, 0, 0, 0), -1);
    QCOMPARE(g_laserBookFlattener.surfaceModel.machineType, 2);
    setMachineType(1);
    QCOMPARE(bookSpreadWithLaser_PFinger(cv::Mat(), c.plain, c.laser, &s, &l, &r, 1, nullptr, 0, 0, 0, 1),
             -1);
    // Moving from 2 to 1 shows that the other export selects its set too and does not just keep
    // the last one.
    QCOMPARE(g_laserBookFlattener.surfaceModel.machineType, 1);
}

QTEST_APPLESS_MAIN(TestBookSpreadWithLaser)
#include "tst_bookspreadwithlaser.moc"
