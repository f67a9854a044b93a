#include "pagesurfacemodel.h"

#include "kvscene.h"

#include <QtTest>

#include <memory>

namespace {

// Exact comparison: the values must be the stored doubles, not near them.
#define KV_EXACT(actual, expected)                                                                           \
    QVERIFY2((actual) == (expected), qPrintable(QString("%1 = %2, expected %3")                              \
                                                    .arg(#actual)                                            \
                                                    .arg((actual), 0, 'g', 17)                               \
                                                    .arg((expected), 0, 'g', 17)))

// The model holds the calibration set the scene renderer draws the virtual
// scanners with.
void verifySet(const PageSurfaceModel &m, int type)
{
    const kvscene::Camera e = kvscene::Camera::forMachineType(type);
    for (int i = 0; i < 4; ++i)
        KV_EXACT(m.laserRowRatios[i], e.laserRowRatios[i]);
    KV_EXACT(m.deskDepth, e.deskDepth);
    KV_EXACT(m.fx, e.fx);
    KV_EXACT(m.fy, e.fy);
    KV_EXACT(m.cx, e.cx);
    KV_EXACT(m.cy, e.cy);
    KV_EXACT(m.workHeight, e.refHeight);
    KV_EXACT(m.workHeight2, e.refHeight);
    KV_EXACT(m.coordScale, 1.0);
    KV_EXACT(m.coordScale2, 2.0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            KV_EXACT(m.laserPlanes[r][c], e.laserPlanes[r][c]);
            QVERIFY(m.planeCoefficientsF[r][c] == static_cast<float>(e.laserPlanes[r][c]));
        }
}

} // namespace

class TestPageSurfaceModel : public QObject
{
    Q_OBJECT
private slots:
    void newModelIsZeroWithTable();
    void calibrationSet_data();
    void calibrationSet();
    void unknownTypeKeepsSet_data();
    void unknownTypeKeepsSet();
    void clearMaskedPixels();
};

void TestPageSurfaceModel::newModelIsZeroWithTable()
{
    auto m = std::make_unique<PageSurfaceModel>();
    QCOMPARE(m->machineType, 0);
    QCOMPARE(m->fx, 0.0);
    QCOMPARE(m->workHeight, 0.0);
    QCOMPARE(m->laserPlanes[3][0], 0.0);
    QCOMPARE(m->planeCoefficientsF[1][1], 0.0f);

    // Offsets after j columns of a line rising at i tenths of a degree.
    for (int j = 0; j < 2000; ++j)
        QCOMPARE(m->slopeOffsets[0][j], 0);
    QCOMPARE(m->slopeOffsets[1][1999], 3);
    QCOMPARE(m->slopeOffsets[5][1999], 17);
    QCOMPARE(m->slopeOffsets[19][1999], 66);
    QCOMPARE(m->slopeOffsets[19][0], 0);
    QCOMPARE(m->slopeOffsets[10][1000], 17); // tan(1 degree) * 1000 = 17.45
    for (int i = 1; i < 20; ++i)
        for (int j = 1; j < 2000; ++j)
            QVERIFY(m->slopeOffsets[i][j] >= m->slopeOffsets[i][j - 1] &&
                    m->slopeOffsets[i][j] >= m->slopeOffsets[i - 1][j]);
}

void TestPageSurfaceModel::calibrationSet_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("machine 0") << 0;
    QTest::newRow("machine 1") << 1;
    QTest::newRow("machine 2") << 2;
}

// The library's calibration sets and the renderer's, which draws the virtual
// scanners' laser stripes, agree value for value.
void TestPageSurfaceModel::calibrationSet()
{
    QFETCH(int, type);
    auto m = std::make_unique<PageSurfaceModel>();
    // Start from another set so that every value has to be overwritten.
    m->setMachine((type + 1) % 3);
    m->setMachine(type);
    QCOMPARE(m->machineType, type);
    verifySet(*m, type);
}

void TestPageSurfaceModel::unknownTypeKeepsSet_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("unknown");
    QTest::newRow("1 then 7") << 1 << 7;
    QTest::newRow("2 then -1") << 2 << -1;
    QTest::newRow("0 then 3") << 0 << 3;
}

void TestPageSurfaceModel::unknownTypeKeepsSet()
{
    QFETCH(int, type);
    QFETCH(int, unknown);
    auto m = std::make_unique<PageSurfaceModel>();
    m->setMachine(type);
    // The float copy is refreshed by every call, even for an unknown type.
    m->planeCoefficientsF[2][2] = 0.0f;
    m->setMachine(unknown);
    QCOMPARE(m->machineType, unknown);
    verifySet(*m, type);
}

void TestPageSurfaceModel::clearMaskedPixels()
{
    const uchar maskValues[] = {0, 100, 101, 255, 99, 180};
    cv::Mat mask(2, 3, CV_8UC1, const_cast<uchar *>(maskValues));
    cv::Mat a(2, 3, CV_8UC1, cv::Scalar(7));
    cv::Mat b(2, 3, CV_8UC1, cv::Scalar(9));
    // Headers on a larger image: the caller's pixels change.
    cv::Mat big(4, 5, CV_8UC1, cv::Scalar(5));
    cv::Mat bRoi = big(cv::Rect(1, 1, 3, 2));
    b.copyTo(bRoi);

    PageSurfaceModel m;
    m.clearMaskedPixels(mask, a, bRoi);
    const uchar expectA[] = {7, 7, 0, 0, 7, 0};
    const uchar expectB[] = {9, 9, 0, 0, 9, 0};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(a.at<uchar>(i / 3, i % 3), expectA[i]);
        QCOMPARE(bRoi.at<uchar>(i / 3, i % 3), expectB[i]);
    }
    QCOMPARE(big.at<uchar>(0, 0), uchar(5));
    QCOMPARE(big.at<uchar>(3, 4), uchar(5));
}

QTEST_APPLESS_MAIN(TestPageSurfaceModel)
#include "tst_pagesurfacemodel.moc"
