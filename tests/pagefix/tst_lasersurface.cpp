// Fold, spine, inner edge tilts and the laser point cloud: rendered captures
// of every machine type, upright and turned by a known angle, against the
// rendered surface; and the rules on small made-up lines.
#include "lasercapturefixture.h"
#include "laserbookflattener.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <cmath>
#include <map>
#include <memory>

namespace {

struct Surface
{
    kvscene::BookScene scene;
    lasercapture::Capture capture;
    LaserCapture run;
    std::vector<std::vector<cv::Point>> lines;
    cv::Mat pageMask;
    FoldGeometry fold;
    bool usable = false;
    float scale = 1;
};

const Surface &surface(int machineType, double turnDeg)
{
    static std::map<std::pair<int, double>, std::unique_ptr<Surface>> cache;
    std::unique_ptr<Surface> &slot = cache[{machineType, turnDeg}];
    if (slot)
        return *slot;
    slot = std::make_unique<Surface>();
    Surface &s = *slot;
    s.scene = lasercapture::scene(machineType);
    s.capture = lasercapture::render(s.scene, turnDeg);
    LaserBookFlattener engine;
    engine.setMachine(machineType);
    cv::Mat photo = s.capture.photo.clone();
    engine.prepareCapture(s.capture.plain, s.capture.laser, photo, &s.run);
    s.lines = engine.traceLaserLines(photo, &s.run, 2, 0, 1);
    s.scale = engine.workScale;
    s.pageMask = engine.surfaceModel.buildPageMask(s.run.photo);
    s.fold = engine.surfaceModel.findFoldGeometry(s.lines, s.pageMask, &s.usable);
    return s;
}

// Distance in working pixels from a capture point to the rendered fold.
double offFold(const Surface &s, cv::Point p)
{
    cv::Mat back;
    cv::invertAffineTransform(s.capture.turn, back);
    const double *m = back.ptr<double>(0);
    const double x = (m[0] * p.x + m[1] * p.y) / s.scale + m[2];
    return std::abs(x - s.capture.truth.foldColumn) * s.scale;
}

// A line of n points bending at index apex: straight arms falling away
// from the apex by one row per column.
std::vector<cv::Point> bentLine(int n, int apex, int x0, int y0)
{
    std::vector<cv::Point> line;
    for (int j = 0; j < n; ++j)
        line.emplace_back(x0 + j, y0 + std::abs(j - apex));
    return line;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<int>)

class TestLaserSurface : public QObject
{
    Q_OBJECT
private slots:
    void foldAndSpine_data();
    void foldAndSpine();
    void cloudMatchesTheSurface_data();
    void cloudMatchesTheSurface();
    void sideLimitsKeepThePage();
    void straightLinesFoldAtTheFirstIndex();
    void strayFoldsMoveNextToTheReference();
    void unusableFolds();
    void pageMaskContours();
    void edgeTilt_data();
    void edgeTilt();
    void backProjection();
    void alignment();
    void snapToGutter();
    void sideLimitRule_data();
    void sideLimitRule();
};

void TestLaserSurface::foldAndSpine_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<double>("turn");
    QTest::newRow("type 0") << 0 << 0.0;
    QTest::newRow("type 0, turned 2 degrees") << 0 << 2.0;
    QTest::newRow("type 1") << 1 << 0.0;
    QTest::newRow("type 1, turned -1.5 degrees") << 1 << -1.5;
    QTest::newRow("type 2") << 2 << 0.0;
    QTest::newRow("type 2, turned 1.2 degrees") << 2 << 1.2;
}

void TestLaserSurface::foldAndSpine()
{
    QFETCH(int, machineType);
    QFETCH(double, turn);
    const Surface &s = surface(machineType, turn);
    QCOMPARE(int(s.lines.size()), 4);
    QVERIFY(s.usable);
    for (int i = 0; i < 4; ++i) {
        const cv::Point p = s.lines[size_t(i)][size_t(s.fold.foldIndex[i])];
        QVERIFY2(offFold(s, p) <= 3, qPrintable(QString("line %1: %2").arg(i).arg(offFold(s, p))));
    }
    QCOMPARE(s.fold.foldPoint, s.lines[0][size_t(s.fold.foldIndex[0])]);
    // A counter-clockwise turn leans the spine's top to the left.
    QVERIFY2(std::abs(s.fold.spineAngle - (-90 - turn)) <= 0.3,
             qPrintable(QString::number(s.fold.spineAngle)));
    // The gutter through the notches of the page outline decided it; its
    // lower end is where the fold meets the bottom page edge.
    QVERIFY(s.fold.gutterBottom.x > 0);
    QVERIFY(offFold(s, cv::Point(s.fold.gutterBottom)) <= 3);
    QVERIFY(std::abs(s.fold.leftEdgeTilt) < 1e-6 && std::abs(s.fold.rightEdgeTilt) < 1e-6);
}

void TestLaserSurface::cloudMatchesTheSurface_data()
{
    QTest::addColumn<int>("machineType");
    QTest::newRow("type 0") << 0;
    QTest::newRow("type 1") << 1;
    QTest::newRow("type 2") << 2;
}

// Depth of every laser point against the rendered book: checks the planes,
// the intrinsics at the working size and which plane serves which line.
void TestLaserSurface::cloudMatchesTheSurface()
{
    QFETCH(int, machineType);
    const Surface &s = surface(machineType, 0);
    PageSurfaceModel model;
    model.setMachine(machineType);
    const FloatLines modelLines = model.toModelLines(model.toFloatLines(s.lines));
    SpaceLines cloud;
    QVERIFY(model.backProjectLines(modelLines, 0, &cloud));
    QCOMPARE(int(cloud.size()), 4);
    for (const std::vector<cv::Point3f> &line : cloud) {
        QVERIFY(line.size() > 1000);
        std::vector<double> xs;
        for (const cv::Point3f &p : line)
            xs.push_back(p.x);
        const std::vector<double> heights = kvscene::bookHeightsAt(s.scene, xs);
        for (size_t i = 0; i < line.size(); ++i) {
            const cv::Point3f &p = line[i];
            const double z = s.scene.camera.deskDepth - heights[i];
            if (std::abs(p.z - z) > 0.01 * z)
                QFAIL(qPrintable(QString("%1 for %2 at X %3").arg(p.z).arg(z).arg(p.x)));
        }
    }
}

// In trim mode the side search cuts the desk and the steepest part of the
// stacked page edges and keeps all of the page. (The rendered stack falls
// to the desk in one smooth slope; the search places the side 20 to 40
// points into it, not onto the top page's edge.)
void TestLaserSurface::sideLimitsKeepThePage()
{
    for (int machineType : {0, 1, 2}) {
        const Surface &s = surface(machineType, 0);
        LaserBookFlattener engine;
        engine.setMachine(machineType);
        PageSurfaceModel &model = engine.surfaceModel;
        SpaceLines cloud;
        QVERIFY(model.backProjectLines(model.toModelLines(model.toFloatLines(s.lines)), 0, &cloud));
        SpaceLines imageLines = engine.turnImageLines(s.lines, cv::Point2f(0, 0), 0, FoldGeometry());
        std::vector<int> kept;
        QVERIFY(engine.alignLinesAtFold(&cloud, &imageLines, &kept, s.fold, s.run.spans) > 0);
        std::vector<std::vector<float>> depths;
        for (const auto &line : cloud) {
            depths.emplace_back();
            for (const cv::Point3f &p : line)
                depths.back().push_back(p.z);
        }
        int limits[2] = {0, 0};
        float shear[2] = {1, 1};
        engine.findPageSideLimits(depths, imageLines, limits, kept, s.run.spans, shear);
        const double k = s.scale;
        const kvscene::BookTruth &t = s.capture.truth;
        const float first = imageLines[0][size_t(limits[0])].x;
        const float last = imageLines[0][size_t(limits[1] - 1)].x;
        QVERIFY2(first > t.book.x * k + 10 && first <= t.leftPage.x * k,
                 qPrintable(QString("type %1: %2").arg(machineType).arg(first)));
        QVERIFY2(last < t.book.br().x * k - 10 && last >= t.rightPage.br().x * k,
                 qPrintable(QString("type %1: %2").arg(machineType).arg(last)));
        QVERIFY(std::abs(shear[0]) < 0.03 && std::abs(shear[1]) < 0.03);
    }
}

void TestLaserSurface::straightLinesFoldAtTheFirstIndex()
{
    PointLines lines;
    for (int i = 0; i < 4; ++i) {
        lines.emplace_back();
        for (int j = 0; j < 100; ++j)
            lines.back().emplace_back(100 + j, 800 - 200 * i);
    }
    // The fold windows leave this narrow mask: no gutter, the laser folds decide.
    cv::Mat mask(1000, 200, CV_8UC1, cv::Scalar(0));
    PageSurfaceModel model;
    bool usable = false;
    const FoldGeometry fold = model.findFoldGeometry(lines, mask, &usable);
    QVERIFY(usable);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(fold.foldIndex[i], 30);
    QCOMPARE(fold.foldPoint, cv::Point(130, 800));
    QCOMPARE(fold.spineAngle, -90.0f);
    QCOMPARE(fold.gutterBottom.x, -1.0f);
    // The band across the spine is painted where it lies inside the mask.
    QCOMPARE(int(mask.at<uchar>(500, 50)), 255);
    QCOMPARE(int(mask.at<uchar>(100, 50)), 0);
}

void TestLaserSurface::strayFoldsMoveNextToTheReference()
{
    const int apex[4] = {200, 205, 260, 210};
    PointLines lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(bentLine(400, apex[i], 100, 800 - 200 * i));
    cv::Mat mask(1000, 350, CV_8UC1, cv::Scalar(0));
    PageSurfaceModel model;
    const FoldGeometry fold = model.findFoldGeometry(lines, mask);
    // Line 0 lies nearest the middle of its 400 points; line 2 (55 from its
    // neighbours) moves to 10 indices from it, the others stay.
    QCOMPARE(fold.foldIndex[0], 200);
    QCOMPARE(fold.foldIndex[1], 205);
    QCOMPARE(fold.foldIndex[2], 210);
    QCOMPARE(fold.foldIndex[3], 210);
}

// Lines too short for the bend arms, a missing line or an empty mask make
// the fold unusable, without reading outside the lines.
void TestLaserSurface::unusableFolds()
{
    PageSurfaceModel model;
    cv::Mat mask(1000, 1000, CV_8UC1, cv::Scalar(255));
    bool usable = true;
    for (int n : {49, 50}) {
        PointLines lines;
        for (int i = 0; i < 4; ++i)
            lines.push_back(bentLine(n, n / 2, 400, 800 - 200 * i));
        model.findFoldGeometry(lines, mask, &usable);
        QCOMPARE(usable, n >= 50);
    }
    PointLines three(3, bentLine(100, 50, 400, 500));
    model.findFoldGeometry(three, mask, &usable);
    QVERIFY(!usable);
    PointLines four(4, bentLine(100, 50, 400, 500));
    model.findFoldGeometry(four, cv::Mat(), &usable);
    QVERIFY(!usable);
    QVERIFY(model.buildPageMask(cv::Mat::zeros(200, 200, CV_8UC3)).empty());
}

void TestLaserSurface::pageMaskContours()
{
    PageSurfaceModel model;
    cv::Mat photo = cv::Mat::zeros(1000, 1000, CV_8UC3);
    photo(cv::Rect(100, 100, 250, 400)).setTo(cv::Scalar::all(200));
    photo(cv::Rect(600, 100, 50, 50)).setTo(cv::Scalar::all(200));
    // No region is larger than 300 both ways: the one with the most points.
    cv::Mat mask = model.buildPageMask(photo);
    QCOMPARE(cv::countNonZero(mask), 250 * 400);
    // A large one is drawn and small ones are left out.
    photo(cv::Rect(400, 500, 400, 400)).setTo(cv::Scalar::all(200));
    mask = model.buildPageMask(photo);
    QCOMPARE(cv::countNonZero(mask), 400 * 400);
}

void TestLaserSurface::edgeTilt_data()
{
    QTest::addColumn<double>("lean"); // degrees; positive leans the top towards the right
    QTest::addColumn<bool>("leftEdge");
    QTest::newRow("left edge leaning right") << 0.8 << true;
    QTest::newRow("right edge leaning left") << -0.8 << false;
    QTest::newRow("no edge") << 0.0 << true;
}

// A page with a dark inner edge 40 columns beside the fold at a known lean.
// Where the edge's near end lies in the middle of the band (the other side
// of each row here) the edge gives no tilt.
void TestLaserSurface::edgeTilt()
{
    QFETCH(double, lean);
    QFETCH(bool, leftEdge);
    cv::Mat photo(600, 800, CV_8UC3, cv::Scalar::all(25));
    photo(cv::Rect(50, 50, 700, 500)).setTo(cv::Scalar::all(200));
    if (lean != 0) {
        const double t = std::tan(lean * CV_PI / 180);
        const double x = leftEdge ? 360 : 440;
        cv::line(photo, cv::Point2d(x + 250 * t, 50), cv::Point2d(x - 250 * t, 550), cv::Scalar::all(60), 3,
                 cv::LINE_AA);
    }
    PageSurfaceModel model;
    FoldGeometry fold;
    fold.foldPoint = cv::Point(400, 300);
    fold.spineAngle = 0;
    model.measureEdgeTilts(photo, &fold, cv::RotatedRect(cv::Point2f(400, 300), cv::Size2f(500, 700), -90));
    const float measured = leftEdge ? fold.leftEdgeTilt : fold.rightEdgeTilt;
    const float other = leftEdge ? fold.rightEdgeTilt : fold.leftEdgeTilt;
    QVERIFY2(std::abs(measured - lean) <= 0.2 + 1e-4, qPrintable(QString::number(measured)));
    QCOMPARE(other, 0.0f);
}

void TestLaserSurface::backProjection()
{
    PageSurfaceModel model;
    model.setMachine(0);
    const float desk[4] = {0, 0, 1, -500};
    const cv::Point3f p = model.backProject(1500, 900, desk);
    const float a = float((1500 - model.cx) / model.fx), b = float((900 - model.cy) / model.fy);
    QCOMPARE(p.z, 500.0f);
    QCOMPARE(p.x, a * 500);
    QCOMPARE(p.y, b * 500);
    // A ray along its plane meets it nowhere: no point, and the lines fail.
    const float along[4] = {0, 0, 0, -500};
    QCOMPARE(model.backProject(1500, 900, along), cv::Point3f(0, 0, 0));
    for (auto &row : model.planeCoefficientsF)
        std::copy(along, along + 4, row);
    SpaceLines cloud;
    QVERIFY(!model.backProjectLines(FloatLines(4, {cv::Point2f(10, 10)}), 0, &cloud));
    // A line left without a plane row fails as well.
    model.loadCoefficients();
    QVERIFY(model.backProjectLines(FloatLines(3, {cv::Point2f(1000, 700)}), 1, &cloud));
    QVERIFY(!model.backProjectLines(FloatLines(4, {cv::Point2f(1000, 700)}), 1, &cloud));
}

void TestLaserSurface::alignment()
{
    LaserBookFlattener engine;
    LineSpan spans[4];
    spans[3].found = true;
    spans[2].found = true;
    FoldGeometry fold;
    fold.foldIndex[0] = 300;
    fold.foldIndex[1] = 320;
    fold.foldIndex[2] = 10;
    fold.foldIndex[3] = 10;
    auto lineOf = [](int n, float tag) {
        std::vector<cv::Point3f> line;
        for (int j = 0; j < n; ++j)
            line.emplace_back(float(j), tag, 0.0f);
        return line;
    };
    SpaceLines cloud = {lineOf(800, 0), lineOf(820, 1), lineOf(50, 2), lineOf(60, 3)};
    SpaceLines image = cloud;
    std::vector<int> kept;
    QCOMPARE(engine.alignLinesAtFold(&cloud, &image, &kept, fold, spans), 300);
    QCOMPARE(kept, std::vector<int>({0, 1}));
    QCOMPARE(int(cloud.size()), 2);
    QCOMPARE(int(cloud[0].size()), 799);
    QCOMPARE(int(image[1].size()), 799);
    QCOMPARE(cloud[1][300].x, 320.0f); // both folds at index 300
    QCOMPARE(image[0][0].x, 0.0f);

    // No usable line, or a fold past its line's end: nothing to align.
    SpaceLines none = {lineOf(100, 0)};
    LineSpan unused[4];
    kept.clear();
    QCOMPARE(engine.alignLinesAtFold(&none, &none, &kept, fold, unused), -1);
    SpaceLines shortLine = {lineOf(200, 0)};
    QCOMPARE(engine.alignLinesAtFold(&shortLine, &shortLine, &kept, fold, spans), -1);
}

void TestLaserSurface::snapToGutter()
{
    LaserBookFlattener engine;
    SpaceLines image(4), cloud(4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 400; ++j) {
            image[size_t(i)].emplace_back(float(j), float(100 * i), 0.0f);
            cloud[size_t(i)].emplace_back(float(j) / 10, float(i), 300.0f);
        }
    FoldGeometry fold;
    fold.foldIndex[0] = 150;
    fold.foldPoint = cv::Point(150, 0);
    fold.gutterBottom = cv::Point2f(-1, 0);
    cv::Point2f p1(1, 1), p2(2, 2);
    engine.snapFoldToGutter(image, cloud, &fold, &p1, &p2, 0);
    QCOMPARE(fold.foldIndex[0], 150);
    QCOMPARE(p1, cv::Point2f(1, 1));

    // A gutter at the x of point 180 picks the segment ending there.
    fold.gutterBottom = cv::Point2f(180, 0);
    engine.snapFoldToGutter(image, cloud, &fold, &p1, &p2, 0);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(fold.foldIndex[i], 179);
    QCOMPARE(fold.foldPoint, cv::Point(179, 0));
    QCOMPARE(p1, cv::Point2f(179, 0));
    QCOMPARE(p2, cv::Point2f(17.9f, 0));

    // Lines of fewer than 100 points have no index to search.
    SpaceLines shortLines(4, std::vector<cv::Point3f>(60, cv::Point3f(0, 0, 0)));
    fold.foldIndex[0] = 20;
    engine.snapFoldToGutter(shortLines, shortLines, &fold, &p1, &p2, 0);
    QCOMPARE(fold.foldIndex[0], 20);
}

void TestLaserSurface::sideLimitRule_data()
{
    QTest::addColumn<std::vector<int>>("accepted");
    QTest::addColumn<std::vector<int>>("raw");
    QTest::addColumn<int>("limit");
    QTest::newRow("one side, too few agree")
        << std::vector<int>{60, -1, -1, -1} << std::vector<int>{60, 58, 95, 100} << 2;
    QTest::newRow("one side, three agree")
        << std::vector<int>{60, -1, -1, -1} << std::vector<int>{60, 58, 75, 100} << 60;
    QTest::newRow("two sides: mean and margin")
        << std::vector<int>{61, 70, -1, -1} << std::vector<int>{61, 70, 5, 5} << 71;
    QTest::newRow("none") << std::vector<int>{-1, -1, -1, -1} << std::vector<int>{60, 60, 60, 60} << 2;
}

void TestLaserSurface::sideLimitRule()
{
    QFETCH(std::vector<int>, accepted);
    QFETCH(std::vector<int>, raw);
    QFETCH(int, limit);
    QCOMPARE(LaserBookFlattener::sideLimit(accepted.data(), raw.data(), 6, 2), limit);
}

QTEST_APPLESS_MAIN(TestLaserSurface)
#include "tst_lasersurface.moc"
