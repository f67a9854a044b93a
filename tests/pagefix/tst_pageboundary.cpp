#include "pagesurfacemodel.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <memory>

namespace {

const cv::Scalar kPaper(214, 222, 228);
const cv::Scalar kDesk(26, 25, 24);
const cv::Scalar kCot(70, 185, 215); // yellowish rubber finger cot
const cv::Scalar kSkin(125, 150, 200);

enum Fingers { NoFingers, Cots, BareFingers, LowLeftCot };

// A spread of two text pages lying flat on the dark desk, drawn at `scale`
// times the size of the answer (page box and finger boxes are in unscaled
// coordinates). Fingers hold the outer page edges and reach in from the desk.
struct Spread
{
    cv::Mat image;
    cv::Rect page;
    std::vector<cv::Rect> innerFingers; // the part of each finger lying on the page
};

Spread drawSpread(cv::Size size, double scale, Fingers fingers, const cv::Scalar &desk = kDesk)
{
    Spread s;
    const int w = size.width, h = size.height;
    s.page = cv::Rect(int(w * 0.125), int(h * 0.125), int(w * 0.75), int(h * 0.75));

    cv::Mat img(cv::Size(int(w * scale), int(h * scale)), CV_8UC3, desk);
    cv::Mat noise(img.size(), CV_8UC3);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(6));
    img += noise;
    auto sc = [scale](cv::Rect r) {
        return cv::Rect(int(r.x * scale), int(r.y * scale), int(r.width * scale), int(r.height * scale));
    };
    const cv::Rect page = sc(s.page);
    cv::rectangle(img, page, kPaper, cv::FILLED);
    // Spine shadow and the text of both pages.
    const int spine = page.x + page.width / 2;
    cv::line(img, cv::Point(spine, page.y), cv::Point(spine, page.y + page.height - 1),
             cv::Scalar(150, 155, 160), std::max(1, int(3 * scale)));
    const int margin = int(page.width * 0.08);
    for (int y = page.y + margin; y < page.y + page.height - margin; y += int(22 * scale)) {
        cv::line(img, cv::Point(page.x + margin, y), cv::Point(spine - margin / 2, y), cv::Scalar(70, 70, 70),
                 std::max(1, int(2 * scale)));
        cv::line(img, cv::Point(spine + margin / 2, y), cv::Point(page.x + page.width - margin, y),
                 cv::Scalar(70, 70, 70), std::max(1, int(2 * scale)));
    }

    if (fingers != NoFingers) {
        const cv::Scalar colour = fingers == BareFingers ? kSkin : kCot;
        const int outside = int(w * 0.08), inside = int(w * 0.04), fingerThick = int(h * 0.045);
        struct Spot
        {
            bool right;
            double at;
            int thick;
        };
        // A thumb low on the page reaches below the measured band.
        const std::vector<Spot> spots =
            fingers == LowLeftCot ? std::vector<Spot>{{false, 0.8167, h / 8}}
                                  : std::vector<Spot>{{false, 0.55, fingerThick}, {true, 0.4, fingerThick}};
        for (const Spot &spot : spots) {
            const int thick = spot.thick;
            const int cy = s.page.y + int(s.page.height * spot.at);
            const int edge = spot.right ? s.page.x + s.page.width : s.page.x;
            const int x0 = spot.right ? edge - inside : edge - outside;
            const cv::Rect finger(x0, cy - thick / 2, outside + inside, thick);
            const cv::Rect f = sc(finger);
            // A rounded finger tip on the page side.
            const int r = f.height / 2;
            cv::Mat shape = cv::Mat::zeros(img.size(), CV_8UC1);
            if (spot.right) {
                cv::rectangle(shape, cv::Rect(f.x + r, f.y, f.width - r, f.height), cv::Scalar(255),
                              cv::FILLED);
                cv::circle(shape, cv::Point(f.x + r, f.y + r), r, cv::Scalar(255), cv::FILLED);
                s.innerFingers.push_back(cv::Rect(edge - inside, finger.y, inside, finger.height));
            } else {
                cv::rectangle(shape, cv::Rect(f.x, f.y, f.width - r, f.height), cv::Scalar(255), cv::FILLED);
                cv::circle(shape, cv::Point(f.x + f.width - r, f.y + r), r, cv::Scalar(255), cv::FILLED);
                s.innerFingers.push_back(cv::Rect(edge, finger.y, inside, finger.height));
            }
            // Rubber and skin show creases across the finger and a darker rim.
            cv::Mat texture(img.size(), CV_8UC3, colour);
            const cv::Scalar crease = colour - cv::Scalar(50, 70, 60);
            const int pitch = std::max(3, int(h * 0.045 * scale / 6));
            for (int x = f.x; x < f.x + f.width; x += pitch)
                cv::line(texture, cv::Point(x, f.y), cv::Point(x + pitch / 2, f.y + f.height), crease,
                         std::max(1, pitch / 3));
            std::vector<std::vector<cv::Point>> outline;
            cv::findContours(shape.clone(), outline, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
            cv::drawContours(texture, outline, -1, crease, std::max(2, int(2 * scale)));
            texture.copyTo(img, shape);
        }
    }
    s.image = img;
    return s;
}

int cotPixels(const cv::Mat &bgr)
{
    int n = 0;
    for (int y = 0; y < bgr.rows; ++y)
        for (int x = 0; x < bgr.cols; ++x) {
            const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
            if (p[2] - p[0] > 35 && p[1] - p[0] > 35 && p[2] - p[1] < 45)
                ++n;
        }
    return n;
}

void verifyBox(const cv::RotatedRect &box, const cv::Rect &page, double tolerance)
{
    const double longSide = std::max(box.size.width, box.size.height);
    const double shortSide = std::min(box.size.width, box.size.height);
    QVERIFY2(std::abs(box.center.x - (page.x + page.width / 2.0)) <= tolerance,
             qPrintable(QString("centre x %1").arg(box.center.x)));
    QVERIFY2(std::abs(box.center.y - (page.y + page.height / 2.0)) <= tolerance,
             qPrintable(QString("centre y %1").arg(box.center.y)));
    QVERIFY2(std::abs(longSide - page.width) <= 2 * tolerance, qPrintable(QString("width %1").arg(longSide)));
    QVERIFY2(std::abs(shortSide - page.height) <= 2 * tolerance,
             qPrintable(QString("height %1").arg(shortSide)));
    // The rectangle convention reads an upright box as -90 degrees.
    QVERIFY(box.angle >= -90.0f && box.angle < 0.0f);
    QVERIFY(std::abs(box.angle + 90.0f) < 1.0f || std::abs(box.angle) < 1.0f);
}

} // namespace

class TestPageBoundary : public QObject
{
    Q_OBJECT
private slots:
    void findsPageAndPaintsCots_data();
    void findsPageAndPaintsCots();
    void mirroredSpreadGivesMirroredResult();
    void regionHelpers();
    void narrowOrEmptyPicture();
    void otsuMaskOnDesks_data();
    void otsuMaskOnDesks();
};

void TestPageBoundary::otsuMaskOnDesks_data()
{
    QTest::addColumn<int>("fingers");
    QTest::addColumn<int>("desk"); // grey level of a colourless desk
    for (int desk : {25, 110, 150})
        for (int fingers : {int(Cots), int(BareFingers)})
            QTest::addRow("%s, desk %d", fingers == Cots ? "cots" : "bare fingers", desk) << fingers << desk;
}

// The page mask both boundary finders start from on desks lighter than the
// mat: the page and the fingers holding it, none of the desk.
void TestPageBoundary::otsuMaskOnDesks()
{
    QFETCH(int, fingers);
    QFETCH(int, desk);
    const cv::Size size(1200, 800);
    const Spread spread = drawSpread(size, 1.0, Fingers(fingers), cv::Scalar::all(desk));
    cv::Mat grey;
    cv::cvtColor(spread.image, grey, cv::COLOR_BGR2GRAY);
    PageSurfaceModel::otsuPageMask(spread.image, grey);

    const cv::Rect page = spread.page;
    // Blank paper above the text, away from the spine and the fingers.
    const cv::Rect margin(page.x + page.width / 8, page.y + 2, page.width / 4, page.height / 40);
    QCOMPARE(cv::countNonZero(grey(margin)), margin.area());
    QVERIFY(cv::countNonZero(grey(page)) > 0.8 * page.area());
    // The fingers count as page where they lie on the desk, too.
    for (const cv::Rect &inner : spread.innerFingers) {
        const bool right = inner.x > page.x + page.width / 2;
        const int outside = int(size.width * 0.08) / 2;
        const cv::Rect onDesk(right ? page.x + page.width + 2 : page.x - outside - 2,
                              inner.y + inner.height / 4, outside, inner.height / 2);
        QVERIFY2(cv::countNonZero(grey(onDesk)) > 0.9 * onDesk.area(),
                 qPrintable(QString::number(cv::countNonZero(grey(onDesk)))));
    }
    // None of the desk above and below the page.
    const cv::Rect above(0, 0, size.width, page.y - 3),
        below(0, page.y + page.height + 3, size.width, size.height - page.y - page.height - 3);
    QCOMPARE(cv::countNonZero(grey(above)), 0);
    QCOMPARE(cv::countNonZero(grey(below)), 0);

    // The finder built on it outlines the page on every one of these desks.
    cv::Mat source = spread.image.clone(), work = spread.image.clone();
    cv::Mat fingerMask = cv::Mat::zeros(size, CV_8UC1);
    auto model = std::make_unique<PageSurfaceModel>();
    verifyBox(model->findPageBoundaryOtsu(source, work, fingerMask, 1.0f, 0), page, 4.0);
}

void TestPageBoundary::findsPageAndPaintsCots_data()
{
    QTest::addColumn<int>("fingers");
    QTest::addColumn<bool>("otsu");
    QTest::addColumn<QSize>("maskSize");
    QTest::newRow("cots") << int(Cots) << false << QSize(1200, 800);
    QTest::newRow("cots, otsu") << int(Cots) << true << QSize(1200, 800);
    QTest::newRow("cots, large mask") << int(Cots) << false << QSize(1600, 1200);
    QTest::newRow("no fingers") << int(NoFingers) << false << QSize(1200, 800);
    QTest::newRow("no fingers, otsu") << int(NoFingers) << true << QSize(1200, 800);
    QTest::newRow("bare fingers") << int(BareFingers) << false << QSize(1200, 800);
}

void TestPageBoundary::findsPageAndPaintsCots()
{
    QFETCH(int, fingers);
    QFETCH(bool, otsu);
    QFETCH(QSize, maskSize);
    const cv::Size size(maskSize.width(), maskSize.height());

    // Full-resolution photo at twice the working size.
    const Spread spread = drawSpread(size, 2.0, Fingers(fingers));
    cv::Mat source = spread.image.clone();
    cv::Mat work;
    cv::resize(source, work, size, 0, 0, cv::INTER_AREA);
    const cv::Mat sourceBefore = source.clone();
    const cv::Mat workBefore = work.clone();
    cv::Mat fingerMask = cv::Mat::zeros(size, CV_8UC1);
    const uchar *maskData = fingerMask.data;

    auto model = std::make_unique<PageSurfaceModel>();
    const cv::RotatedRect box = otsu ? model->findPageBoundaryOtsu(source, work, fingerMask, 0.5f, 1)
                                     : model->findPageBoundary(source, work, fingerMask, 0.5f, 1);

    verifyBox(box, spread.page, 4.0);
    QCOMPARE(fingerMask.data, maskData);
    QCOMPARE(fingerMask.size(), size);

    if (fingers != Cots) {
        // Nothing confirmed: no mask, no paint.
        QCOMPARE(cv::countNonZero(fingerMask), 0);
        QCOMPARE(cv::norm(work, workBefore, cv::NORM_INF), 0.0);
        QCOMPARE(cv::norm(source, sourceBefore, cv::NORM_INF), 0.0);
        return;
    }

    const cv::Rect page = spread.page;
    const cv::Rect leftStrip(page.x, page.y + page.height / 10, int(page.width * 0.15), page.height * 8 / 10);
    const cv::Rect rightStrip(page.x + page.width - leftStrip.width, leftStrip.y, leftStrip.width,
                              leftStrip.height);
    const cv::Rect strips[2] = {leftStrip, rightStrip};
    for (int side = 0; side < 2; ++side) {
        const cv::Rect inner = spread.innerFingers[side];
        // The finger on the page is marked, the page away from it is not.
        QVERIFY2(cv::countNonZero(fingerMask(inner)) > inner.area() * 0.7,
                 qPrintable(QString("side %1 marks %2 of %3")
                                .arg(side)
                                .arg(cv::countNonZero(fingerMask(inner)))
                                .arg(inner.area())));
        QVERIFY(cotPixels(workBefore(strips[side])) > inner.area() / 2);
        // Painted out at both resolutions: no cot colour is left on the page
        // and the finger's place has the paper colour again.
        QCOMPARE(cotPixels(work(strips[side])), 0);
        const cv::Rect big(strips[side].x * 2, strips[side].y * 2, strips[side].width * 2,
                           strips[side].height * 2);
        QCOMPARE(cotPixels(source(big)), 0);
        const cv::Scalar mean = cv::mean(work(inner));
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::abs(mean[c] - kPaper[c]) < 35,
                     qPrintable(QString("side %1 channel %2 mean %3").arg(side).arg(c).arg(mean[c])));
    }
    QCOMPARE(
        cv::countNonZero(fingerMask(cv::Rect(page.x + page.width / 4, page.y, page.width / 2, page.height))),
        0);
    // The middle of the spread is left alone.
    const cv::Rect middle(page.x + page.width / 3, page.y, page.width / 3, page.height);
    QCOMPARE(cv::norm(work(middle), workBefore(middle), cv::NORM_INF), 0.0);
    const cv::Rect middleBig(middle.x * 2, middle.y * 2, middle.width * 2, middle.height * 2);
    QCOMPARE(cv::norm(source(middleBig), sourceBefore(middleBig), cv::NORM_INF), 0.0);
}

void TestPageBoundary::mirroredSpreadGivesMirroredResult()
{
    // A finger low on the page leaves desk only above it within the measured
    // band; each side has to find it the same way.
    const cv::Size size(1200, 800);
    const Spread spread = drawSpread(size, 1.0, LowLeftCot);
    cv::Mat mirrored;
    cv::flip(spread.image, mirrored, 1);

    cv::Mat masks[2] = {cv::Mat::zeros(size, CV_8UC1), cv::Mat::zeros(size, CV_8UC1)};
    cv::RotatedRect boxes[2];
    const cv::Mat inputs[2] = {spread.image, mirrored};
    for (int i = 0; i < 2; ++i) {
        auto model = std::make_unique<PageSurfaceModel>();
        cv::Mat source = inputs[i].clone();
        cv::Mat work = source.clone();
        boxes[i] = model->findPageBoundary(source, work, masks[i], 1.0f, 0);
        verifyBox(boxes[i], spread.page, 4.0);
        // Without paint the pictures stay as they are.
        QCOMPARE(cv::norm(source, inputs[i], cv::NORM_INF), 0.0);
    }
    cv::Mat back;
    cv::flip(masks[1], back, 1);
    const cv::Rect thumb = spread.innerFingers[0];
    for (const cv::Mat &mask : {masks[0], back}) {
        const int marked = cv::countNonZero(mask(thumb) > 100);
        QVERIFY2(marked > thumb.area() / 2,
                 qPrintable(QString("marked %1 of %2").arg(marked).arg(thumb.area())));
        QCOMPARE(cv::countNonZero(mask) - cv::countNonZero(mask(thumb)) < thumb.area() / 4, true);
    }
}

void TestPageBoundary::regionHelpers()
{
    PageSurfaceModel model;
    // Largest region by its upright box, in the legacy angle convention.
    cv::Mat mask = cv::Mat::zeros(300, 400, CV_8UC1);
    cv::rectangle(mask, cv::Rect(10, 10, 30, 200), cv::Scalar(255), cv::FILLED);
    cv::rectangle(mask, cv::Rect(100, 50, 250, 120), cv::Scalar(255), cv::FILLED);
    const cv::RotatedRect box = model.largestRegionBox(mask);
    QCOMPARE(box.center.x, 224.5f);
    QCOMPARE(box.center.y, 109.5f);
    QCOMPARE(box.angle, -90.0f);
    QCOMPARE(std::max(box.size.width, box.size.height), 249.0f);
    QCOMPARE(std::min(box.size.width, box.size.height), 119.0f);
    const cv::RotatedRect none = model.largestRegionBox(cv::Mat::zeros(50, 50, CV_8UC1));
    QCOMPARE(none.size, cv::Size2f(0, 0));
    QCOMPARE(none.center, cv::Point2f(0, 0));

    // First filled row near one end of a contour: a block of rows 20..59
    // whose right part reaches down to row 79.
    cv::Mat img = cv::Mat::zeros(120, 200, CV_8UC1);
    cv::rectangle(img, cv::Rect(40, 20, 100, 40), cv::Scalar(255), cv::FILLED);
    cv::rectangle(img, cv::Rect(110, 20, 30, 60), cv::Scalar(255), cv::FILLED);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(img.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    QCOMPARE(int(contours.size()), 1);
    const cv::Rect r = cv::boundingRect(contours[0]);
    int row = -1;
    model.contourEdgeRow(img, contours[0], r, 0, true, true, &row);
    QCOMPARE(row, 79);
    row = -1;
    model.contourEdgeRow(img, contours[0], r, 0, true, false, &row);
    QCOMPARE(row, 59);
    row = -1;
    model.contourEdgeRow(img, contours[0], r, 0, false, false, &row);
    QCOMPARE(row, 20);
    row = -7;
    model.contourEdgeRow(img, contours[0], cv::Rect(r.x, r.y, 7, r.height), 0, true, true, &row);
    QCOMPARE(row, -7);
}

void TestPageBoundary::narrowOrEmptyPicture()
{
    PageSurfaceModel model;
    // Narrower than 20 columns: the middle band would be empty.
    cv::Mat narrow(300, 12, CV_8UC3, kPaper);
    cv::Mat work = narrow.clone();
    cv::Mat mask = cv::Mat::zeros(300, 12, CV_8UC1);
    const cv::RotatedRect box = model.findPageBoundary(narrow, work, mask, 1.0f, 1);
    QVERIFY(box.size.width > 0 && box.size.height > 0);
    QCOMPARE(cv::countNonZero(mask), 0);

    // Only desk: no page, a zero box, nothing written.
    cv::Mat desk(600, 800, CV_8UC3, kDesk);
    cv::Mat deskWork = desk.clone();
    cv::Mat deskMask = cv::Mat::zeros(600, 800, CV_8UC1);
    const cv::RotatedRect nothing = model.findPageBoundary(desk, deskWork, deskMask, 1.0f, 1);
    QCOMPARE(nothing.size, cv::Size2f(0, 0));
    QCOMPARE(cv::countNonZero(deskMask), 0);

    // A mask the result cannot be written into is an error, not a silent loss.
    cv::Mat wrongMask = cv::Mat::zeros(600, 800, CV_8UC3);
    QVERIFY_EXCEPTION_THROWN(model.findPageBoundary(desk, deskWork, wrongMask, 1.0f, 1), cv::Exception);
}

QTEST_APPLESS_MAIN(TestPageBoundary)
#include "tst_pageboundary.moc"
