// Page boundary with bare fingers on rendered spreads: the finger mask, the
// page box and the paint-out, for both background tests.
#include "lasercapturefixture.h"
#include "pagesurfacemodel.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <map>
#include <tuple>

namespace {

bool skinColoured(const cv::Vec3b &p)
{
    return p[2] > 30 && p[2] - p[0] > 40 && p[2] - p[1] > 25;
}

struct Rendered
{
    cv::Mat photo;
    cv::Mat fingers; // truth: pixels the fingers cover, full resolution
    kvscene::BookTruth truth;
};

// The spread with and without the fingers; the same noise makes every other
// pixel equal, so the difference is exactly the fingers. Each picture is
// rendered once per test run for the rows that share it.
const Rendered &renderWithFingers(int machineType, double fingerWidth, bool withFingers)
{
    static std::map<std::tuple<int, double, bool>, Rendered> cache;
    Rendered &slot = cache[{machineType, withFingers ? fingerWidth : 0.0, withFingers}];
    if (!slot.photo.empty())
        return slot;
    kvscene::BookScene scene = lasercapture::scene(machineType);
    if (!withFingers) {
        slot.photo = kvscene::renderBook(scene, &slot.truth);
        slot.fingers = cv::Mat::zeros(slot.photo.size(), CV_8UC1);
        return slot;
    }
    const cv::Mat bare = renderWithFingers(machineType, 0, false).photo;
    scene.fingers.push_back({false, 0.6, false, fingerWidth, 0});
    scene.fingers.push_back({true, 0.3, false, fingerWidth, 0});
    slot.photo = kvscene::renderBook(scene, &slot.truth);
    cv::Mat diff;
    cv::absdiff(slot.photo, bare, diff);
    cv::cvtColor(diff, diff, cv::COLOR_BGR2GRAY);
    slot.fingers = diff > 0;
    return slot;
}

} // namespace

class TestSkinBoundary : public QObject
{
    Q_OBJECT
private slots:
    void fingersAndPage_data();
    void fingersAndPage();
    void traceStaysInsideThePicture();
    void marginsWithoutEnoughPage();
};

void TestSkinBoundary::fingersAndPage_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<bool>("otsu");
    QTest::addColumn<double>("fingerWidth");
    QTest::addColumn<bool>("withFingers");
    // The thinner default fingers of the wide machine type 2 view stay below
    // the finder's 30-row page-column test; broader fingers are used there.
    QTest::newRow("type 0, neutral-dark") << 0 << false << 0.0 << true;
    QTest::newRow("type 0, Otsu") << 0 << true << 0.0 << true;
    QTest::newRow("type 1, neutral-dark") << 1 << false << 0.0 << true;
    QTest::newRow("type 2, Otsu") << 2 << true << 40.0 << true;
    QTest::newRow("type 0, no fingers") << 0 << false << 0.0 << false;
    QTest::newRow("type 2, Otsu, no fingers") << 2 << true << 0.0 << false;
}

void TestSkinBoundary::fingersAndPage()
{
    QFETCH(int, machineType);
    QFETCH(bool, otsu);
    QFETCH(double, fingerWidth);
    QFETCH(bool, withFingers);

    const Rendered &r = renderWithFingers(machineType, fingerWidth, withFingers);
    PageSurfaceModel model;
    model.setMachine(machineType);
    const double s = model.workHeight / r.photo.rows;
    const cv::Size workSize(int(s * r.photo.cols), int(model.workHeight));
    cv::Mat work;
    cv::resize(r.photo, work, workSize);
    cv::Mat fingerMask = cv::Mat::zeros(workSize, CV_8UC1);
    cv::Mat source = r.photo.clone();

    const cv::RotatedRect box = otsu ? model.findPageBoundarySkinOtsu(source, work, fingerMask, float(s), 1)
                                     : model.findPageBoundarySkin(source, work, fingerMask, float(s), 1);

    // The page box is the book with its stacked page edges (whose darker
    // outer steps the Otsu level may leave out).
    const cv::Rect found = box.boundingRect();
    const cv::Rect book = r.truth.book;
    const double tolerance = 12;
    QVERIFY2(std::abs(found.x - book.x * s) < tolerance, qPrintable(QString::number(found.x)));
    QVERIFY(std::abs(found.y - book.y * s) < tolerance);
    QVERIFY2(std::abs(found.br().x - book.br().x * s) < tolerance, qPrintable(QString::number(found.br().x)));
    QVERIFY(std::abs(found.br().y - book.br().y * s) < tolerance);

    if (!withFingers) {
        QCOMPARE(cv::countNonZero(fingerMask), 0);
        return;
    }

    // The mask covers the fingers where they lie on the book and little else.
    cv::Mat truth;
    cv::resize(r.fingers, truth, workSize, 0, 0, cv::INTER_NEAREST);
    cv::Mat onBook = cv::Mat::zeros(workSize, CV_8UC1);
    onBook(cv::Rect(int(book.x * s), 0, int(book.width * s), workSize.height)).setTo(255);
    const cv::Mat fingersOnBook = truth & onBook;
    const int covered = cv::countNonZero(fingersOnBook & fingerMask);
    QVERIFY2(covered > 0.85 * cv::countNonZero(fingersOnBook),
             qPrintable(QString("%1 of %2").arg(covered).arg(cv::countNonZero(fingersOnBook))));
    cv::Mat near;
    cv::dilate(truth, near, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(31, 31)));
    const int stray = cv::countNonZero(fingerMask & ~near);
    QVERIFY2(stray < 0.05 * cv::countNonZero(fingerMask), qPrintable(QString::number(stray)));

    // Painted out: no skin colour is left on the book in either picture.
    for (const cv::Mat *painted : {&source, &work}) {
        const double k = painted->cols / double(r.photo.cols);
        const cv::Rect area(int(book.x * k), int(book.y * k), int(book.width * k), int(book.height * k));
        int skin = 0;
        for (int y = area.y; y < area.br().y; ++y)
            for (int x = area.x; x < area.br().x; ++x)
                skin += skinColoured(painted->at<cv::Vec3b>(y, x));
        QVERIFY2(skin < 0.002 * area.area(), qPrintable(QString::number(skin)));
    }
}

// Fingertip bands reaching past the picture border are cut at the border.
void TestSkinBoundary::traceStaysInsideThePicture()
{
    cv::Mat work(600, 800, CV_8UC3, cv::Scalar(60, 70, 200)); // reddish everywhere
    cv::Mat region(600, 800, CV_8UC1, cv::Scalar(255));
    cv::Mat out = cv::Mat::zeros(600, 800, CV_8UC1);
    std::vector<int> top(800, 0), bottom(800, 599);
    for (int x = 0; x <= 687; ++x)
        top[size_t(x)] = 300; // the finger's upper side, a jump left of column 700
    PageSurfaceModel model;
    model.traceFingerSide(work, region, out, top.data(), bottom.data(), 800, 600, 700, 300, true);
    model.traceFingerSide(work, region, out, top.data(), bottom.data(), 800, 150, 100, 300, false);
    // Left: above the finger beside the jump the page is cut away, the margin
    // is copied and the band runs to the border.
    QCOMPARE(int(region.at<uchar>(100, 690)), 0);
    QCOMPARE(int(out.at<uchar>(450, 650)), 255);
    QCOMPARE(int(out.at<uchar>(450, 799)), 255);
    // Right: the band starts at the left border.
    QCOMPARE(int(out.at<uchar>(450, 0)), 255);
}

void TestSkinBoundary::marginsWithoutEnoughPage()
{
    PageSurfaceModel model;
    cv::Mat colour(100, 100, CV_8UC3, cv::Scalar(60, 60, 200));
    cv::Mat mask = cv::Mat::zeros(100, 100, CV_8UC1);
    mask(cv::Rect(0, 0, 10, 29)).setTo(255); // 290 pixels: too few to tell
    QCOMPARE(model.skinRatio(colour, mask), 1.0f);
    mask(cv::Rect(0, 0, 10, 30)).setTo(255);
    QCOMPARE(model.skinRatio(colour, mask), 1.0f);
    colour(cv::Rect(0, 0, 10, 15)).setTo(cv::Scalar(200, 203, 206));
    QCOMPARE(model.skinRatio(colour, mask), 0.5f);
}

QTEST_APPLESS_MAIN(TestSkinBoundary)
#include "tst_skinboundary.moc"
