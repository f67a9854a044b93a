// The mesh remap against OpenCV's affine warp on grids from a known affine
// map, its cell rules, both paths and any thread count; and the small rules
// of the grids, the refinement and the dewarp.
#include "laserbookflattener.h"
#include "meshcells.h"
#include "meshreference.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <omp.h>

#include <memory>

namespace {

// Canvas pixel (x, y) is drawn from source (1.3 x + 15, 0.1 x + 0.9 y + 20):
// the columns of a cell stay upright in the photo, as the mesh assumes.
const double kMap[2][3] = {{1.3, 0, 15}, {0.1, 0.9, 20}};

cv::Point3f mapped(float x, float y)
{
    return cv::Point3f(float(kMap[0][0] * x + kMap[0][1] * y + kMap[0][2]),
                       float(kMap[1][0] * x + kMap[1][1] * y + kMap[1][2]), 300.0f);
}

cv::Mat texture(cv::Size size)
{
    cv::Mat t(size, CV_8UC3);
    cv::RNG rng(5);
    rng.fill(t, cv::RNG::UNIFORM, 0, 255);
    cv::GaussianBlur(t, t, cv::Size(0, 0), 3);
    return t;
}

// n x m grids: target rows at the given canvas rows (row 0 lowest), columns
// from x0 apart by the given spacings in turn; the source by the map.
struct Grids
{
    int n = 0, m = 0;
    cv::Point3f **source = nullptr, **target = nullptr;
    Grids(const std::vector<float> &rows, float x0, const std::vector<float> &spacing, int columns)
        : n(int(rows.size())), m(columns), source(ImageToolkit::alloc2DTriples(n, m)),
          target(ImageToolkit::alloc2DTriples(n, m))
    {
        for (int i = 0; i < n; ++i) {
            float x = x0;
            for (int j = 0; j < m; ++j) {
                target[i][j] = cv::Point3f(x, rows[size_t(i)], 300.0f);
                source[i][j] = mapped(x, rows[size_t(i)]);
                x += spacing[size_t(j) % spacing.size()];
            }
        }
    }
    ~Grids()
    {
        ImageToolkit::free2D(n, m, source);
        ImageToolkit::free2D(n, m, target);
    }
};

cv::Mat remapped(const cv::Mat &source, const Grids &g, cv::Size canvasSize, bool avx, int threads)
{
    omp_set_num_threads(threads);
    LaserBookFlattener engine;
    engine.useAvx = avx;
    cv::Mat canvas = cv::Mat::zeros(canvasSize, CV_8UC3);
    engine.buildMesh(source, canvas, g.n, g.m, g.source, g.target);
    return canvas;
}

int largestDifference(const cv::Mat &a, const cv::Mat &b, const cv::Mat &where)
{
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    diff = diff.reshape(1, diff.rows * diff.cols);
    cv::Mat mask = where.reshape(1, where.rows * where.cols);
    cv::Mat wide;
    cv::repeat(mask, 1, 3, wide);
    double most = 0;
    cv::minMaxLoc(diff, nullptr, &most, nullptr, nullptr, wide);
    return int(most);
}

} // namespace

Q_DECLARE_METATYPE(std::vector<float>)

class TestLaserMesh : public QObject
{
    Q_OBJECT
private slots:
    void matchesAffineWarp_data();
    void matchesAffineWarp();
    void narrowCellsAreMerged();
    void lastAndBorderCellsStayBlack();
    void wideGridsDoNotOverrun();
    void sameForAnyThreadCount();
    void followsPixelRules_data();
    void followsPixelRules();
    void foldParabola_data();
    void foldParabola();
    void jumpsAreBridged();
    void contentRows();
    void targetsJoin();
};

void TestLaserMesh::matchesAffineWarp_data()
{
    QTest::addColumn<bool>("avx");
    QTest::addColumn<std::vector<float>>("spacing");
    QTest::newRow("scalar, wide cells") << false << std::vector<float>{3.4f};
    QTest::newRow("scalar, narrow cells") << false << std::vector<float>{1.3f, 0.9f, 1.6f};
    QTest::newRow("scalar, one-column cells") << false << std::vector<float>{0.3f, 0.65f, 1.45f};
    if (LaserBookFlattener::detectAvx(nullptr) > 0) {
        QTest::newRow("vector, wide cells") << true << std::vector<float>{3.4f};
        QTest::newRow("vector, one-column cells") << true << std::vector<float>{0.3f, 0.65f, 1.45f};
    }
}

// Inside the cells the mesh samples where the map says, like warpAffine.
void TestLaserMesh::matchesAffineWarp()
{
    QFETCH(bool, avx);
    QFETCH(std::vector<float>, spacing);
    const cv::Mat source = texture(cv::Size(900, 800));
    float average = 0;
    for (float step : spacing)
        average += step / float(spacing.size());
    const Grids g({650, 480, 300, 160, 40}, 20.95f, spacing, int(600 / average));
    const cv::Size canvasSize(int(g.target[0][g.m - 1].x) + 40, 700);
    const cv::Mat canvas = remapped(source, g, canvasSize, avx, 4);

    cv::Mat affine(2, 3, CV_64F, const_cast<double *>(&kMap[0][0]));
    cv::Mat expected;
    cv::warpAffine(source, expected, affine, canvasSize, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP);
    // Every cell but the last of its row, away from the canvas border.
    cv::Mat inside = cv::Mat::zeros(canvasSize, CV_8UC1);
    const int lastCell = int(g.target[0][g.m - 2].x);
    inside(cv::Range(41, 650), cv::Range(22, lastCell - 3)).setTo(255);
    QVERIFY(largestDifference(canvas, expected, inside) <= 1);
    cv::Mat grey;
    cv::cvtColor(canvas, grey, cv::COLOR_BGR2GRAY);
    QCOMPARE(cv::countNonZero(inside & (grey == 0)), 0); // no column left out
}

// Columns spaced under one canvas column apart are joined to their
// neighbour; a column still one wide after that follows its source column.
void TestLaserMesh::narrowCellsAreMerged()
{
    const Grids g({400, 100}, 20.95f, {0.3f, 0.65f, 1.45f}, 50);
    const MeshCells cells = buildMeshCells(g.n, g.m, g.source, g.target);
    QCOMPARE(int(cells.target.size()), 1);
    int single = 0;
    int next = int(g.target[0][0].x) + 1;
    for (size_t c = 0; c < cells.target[0].size(); ++c) {
        const MeshCells::Quad &t = cells.target[0][c];
        const int xa = int(t.corner[0].x), xb = int(t.corner[1].x);
        if (xb < xa)
            continue;       // an empty cell: its neighbours cover the canvas
        QCOMPARE(xa, next); // cells meet without gap or overlap
        next = xb + 1;
        single += xa == xb;
    }
    QVERIFY(single > 0);
    QVERIFY(int(cells.target[0].size()) < g.m - 1);
}

void TestLaserMesh::lastAndBorderCellsStayBlack()
{
    const cv::Mat source = texture(cv::Size(900, 800));
    // The lowest row reaches the canvas border: its row of cells is not drawn.
    const Grids g({699, 400, 100}, 20, {10}, 40);
    const cv::Mat canvas = remapped(source, g, cv::Size(500, 700), false, 2);
    cv::Mat grey;
    cv::cvtColor(canvas, grey, cv::COLOR_BGR2GRAY);
    QCOMPARE(cv::countNonZero(grey(cv::Range(400, 700), cv::Range::all())), 0);
    QVERIFY(cv::countNonZero(grey(cv::Range(100, 400), cv::Range(21, 400))) > 0);
    // The last cell of the row, columns 401 .. 410, stays black.
    QCOMPARE(cv::countNonZero(grey(cv::Range(100, 400), cv::Range(401, 411))), 0);
    QVERIFY(cv::countNonZero(grey(cv::Range(100, 400), cv::Range(391, 401))) > 0);
}

void TestLaserMesh::wideGridsDoNotOverrun()
{
    const cv::Mat source = texture(cv::Size(5200, 1000));
    const Grids g({500, 300, 100}, 10, {1.5f, 2.0f}, 2200);
    const MeshCells cells = buildMeshCells(g.n, g.m, g.source, g.target);
    QVERIFY(cells.target[0].size() > 1500);
    const cv::Mat canvas = remapped(source, g, cv::Size(int(g.target[0][g.m - 1].x) + 20, 600), false, 4);
    cv::Mat grey;
    cv::cvtColor(canvas, grey, cv::COLOR_BGR2GRAY);
    QVERIFY(cv::countNonZero(grey(cv::Range(120, 480), cv::Range(3000, 3010))) > 0);
}

// Each canvas pixel depends on its own cell only: any thread count gives
// the same bytes, in either path; the two paths differ by rounding only.
void TestLaserMesh::sameForAnyThreadCount()
{
    const cv::Mat source = texture(cv::Size(900, 800));
    const Grids g({650, 520, 380, 240, 120, 40}, 20, {1.3f, 2.7f}, 320);
    const cv::Size size(int(g.target[0][g.m - 1].x) + 40, 700);
    const bool avx = LaserBookFlattener::detectAvx(nullptr) > 0;
    for (bool vector : {false, true}) {
        if (vector && !avx)
            continue;
        const cv::Mat one = remapped(source, g, size, vector, 1);
        for (int threads : {2, 8})
            QCOMPARE(cv::norm(one, remapped(source, g, size, vector, threads), cv::NORM_INF), 0.0);
    }
    if (avx) {
        cv::Mat inside = cv::Mat::zeros(size, CV_8UC1);
        inside(cv::Range(41, 650), cv::Range(22, int(g.target[0][g.m - 2].x) - 3)).setTo(255);
        QVERIFY(largestDifference(remapped(source, g, size, false, 4), remapped(source, g, size, true, 4),
                                  inside) <= 2);
    }
    omp_set_num_threads(omp_get_num_procs());
}

void TestLaserMesh::followsPixelRules_data()
{
    QTest::addColumn<bool>("avx");
    QTest::addColumn<std::vector<float>>("spacing");
    QTest::addColumn<float>("shift");
    const bool avx = LaserBookFlattener::detectAvx(nullptr) > 0;
    for (bool vector : {false, true}) {
        if (vector && !avx)
            continue;
        const char *path = vector ? "vector" : "scalar";
        QTest::addRow("%s, wide cells", path) << vector << std::vector<float>{3.4f} << 0.0f;
        QTest::addRow("%s, narrow cells", path) << vector << std::vector<float>{0.3f, 0.65f, 1.45f} << 0.0f;
        // The photo positions run past its top and left edges: left black
        // by the scalar path, clamped by the vector path.
        QTest::addRow("%s, past the photo's edges", path)
            << vector << std::vector<float>{1.3f, 2.7f} << -40.0f;
    }
}

// Each path writes, byte for byte, the bilinear sample at the position its
// rules give for the pixel, whatever the thread count.
void TestLaserMesh::followsPixelRules()
{
    QFETCH(bool, avx);
    QFETCH(std::vector<float>, spacing);
    QFETCH(float, shift);
    const cv::Mat source = texture(cv::Size(900, 800));
    Grids g({650, 523.5f, 380, 241.2f, 120, 40}, 20.95f, spacing, 240);
    for (int i = 0; i < g.n; ++i)
        for (int j = 0; j < g.m; ++j) {
            g.source[i][j].x += shift;
            g.source[i][j].y += shift + 0.01f * float(j % 7);
        }
    const cv::Size size(int(g.target[0][g.m - 1].x) + 40, 700);
    const MeshCells cells = buildMeshCells(g.n, g.m, g.source, g.target);
    const cv::Mat expected = meshreference::remapped(cells, source, size, avx);
    QVERIFY(cv::countNonZero(expected.reshape(1)) > size.area());
    for (int threads : {1, 3, 8})
        QCOMPARE(cv::norm(remapped(source, g, size, avx, threads), expected, cv::NORM_INF), 0.0);
    omp_set_num_threads(omp_get_num_procs());
}

void TestLaserMesh::foldParabola_data()
{
    QTest::addColumn<float>("rise");
    QTest::addColumn<float>("atFold");
    // Rows rising by more than 24.6 towards the fold head for that rise.
    QTest::newRow("rise 40") << 40.0f << 124.6f;
    QTest::newRow("rise 20") << 20.0f << 120.0f;
}

void TestLaserMesh::foldParabola()
{
    QFETCH(float, rise);
    QFETCH(float, atFold);
    const int n = 400;
    std::vector<float> rows(900, 100.0f);
    rows[size_t(n)] = 100 + rise;
    PageSurfaceModel model;
    model.fitFoldParabola(rows.data(), n, false);
    // The right parabola starts level at n + 30 and ends at the fold.
    QVERIFY(std::abs(rows[size_t(n + 30)] - 100) < 1e-3);
    QVERIFY2(std::abs(rows[size_t(n)] - atFold) < 1e-2, qPrintable(QString::number(rows[size_t(n)])));
    QVERIFY(rows[size_t(n + 15)] > 100 && rows[size_t(n + 15)] < atFold);
}

void TestLaserMesh::jumpsAreBridged()
{
    std::vector<cv::Point3f> line;
    for (int j = 0; j < 800; ++j)
        line.emplace_back(float(j), j <= 100 ? 500.0f : 503.0f, 0.0f);
    line[101].y = 501.5f; // one more step of one row is left alone
    std::vector<float> rows(800, 0.0f);
    PageSurfaceModel model;
    const std::vector<int> gaps = model.bridgeLineGaps(line, rows.data(), 400, 375, 0);
    QCOMPARE(gaps, std::vector<int>({101}));
    // Rows 97 .. 105 follow the straight line from point 97 to point 105.
    for (int k = 97; k <= 105; ++k)
        QVERIFY2(std::abs(rows[size_t(k)] - (500 + 3.0f * (k - 97) / 8)) < 1e-3,
                 qPrintable(QString::number(k)));
    QCOMPARE(rows[96], 500.0f);
    QCOMPARE(rows[106], 503.0f);
    QCOMPARE(rows[399], 503.0f);
}

void TestLaserMesh::contentRows()
{
    cv::Mat grey(200, 100, CV_8UC1, cv::Scalar(200));
    grey.rowRange(0, 12).setTo(10);    // dark top band, within 8 % + 4 rows
    grey.rowRange(190, 200).setTo(10); // dark bottom band
    grey.at<uchar>(5, 99) = 200;       // the last column is not looked at
    int rows[2] = {0, 199};
    findContentRows(grey, rows);
    QCOMPARE(rows[0], 11);
    QCOMPARE(rows[1], 190);
    // A band reaching past 8 % of the height is left to the caller.
    grey.rowRange(0, 20).setTo(10);
    rows[0] = 0;
    findContentRows(grey, rows);
    QCOMPARE(rows[0], 0);
}

void TestLaserMesh::targetsJoin()
{
    SurfaceGrid s;
    s.leftTarget = {{cv::Point3f(0, 0, 1), cv::Point3f(100.5f, 0, 1)}};
    s.rightTarget = {{cv::Point3f(180, 0, 1), cv::Point3f(260, 0, 1)}, {cv::Point3f(181, 5, 1)}};
    LaserBookFlattener engine;
    engine.joinTargets(&s);
    QCOMPARE(s.rightTarget[0][0].x, 100.5f);
    QCOMPARE(s.rightTarget[0][1].x, 180.5f);
    QCOMPARE(s.rightTarget[1][0].x, 101.5f);
}

QTEST_APPLESS_MAIN(TestLaserMesh)
#include "tst_lasermesh.moc"
