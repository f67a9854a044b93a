#include "pagesurfacemodel.h"

#include <QtTest>

#include <memory>

namespace {

struct Expected
{
    double ratios[4];
    double deskDepth, fx, fy, cx, cy, workHeight;
    double planes[4][4];
};

// The calibration values as the scanner models were measured.
const Expected kSets[3] = {
    {{0.212156295, 0.343849493, 0.47091172214, 0.619681621},
     344.0, 1802.08, 1850.907425, 1222.24, 682.6, 1728.0,
     {{0, 681.33905, -272.095612, 139629.5},
      {0, 725.742859, -372.593597, 142547.203125},
      {0, 895.030273, -560.072571, 165937.75},
      {0, 648.703308, -469.128265, 109149.960938}}},
    {{0.3046875, 0.4609375, 0.599609375, 0.75},
     340.0, 1456.018, 1458.226, 1010.482, 836.32, 1536.0,
     {{0, 147.881302, -52.497375, 29150.896484},
      {0, -295.052826, 148.025635, -56338.082031},
      {0, 1365.201538, -805.179688, 234365.640625},
      {-2.953384, 1060.681763, -728.767273, 160808.171875}}},
    {{568.0 / 1944, 845.0 / 1944, 1165.0 / 1944, 1498.0 / 1944},
     353.0, 1192.9468, 1000.327, 1229.211, 905.034, 1944.0,
     {{0, 167.316162, -120.095726, 62294.582031},
      {0, -377.230957, 352.77063, -132517.0625},
      {0, 1626.889038, -1938.119507, 535030.4375},
      {0, 1234.372681, -1806.824219, 379260.25}}},
};

// Exact comparison: the values must be the stored doubles, not near them.
#define KV_EXACT(actual, expected)                                                          \
    QVERIFY2((actual) == (expected),                                                        \
             qPrintable(QString("%1 = %2, expected %3").arg(#actual).arg((actual), 0, 'g', 17) \
                            .arg((expected), 0, 'g', 17)))

void verifySet(const PageSurfaceModel &m, const Expected &e)
{
    for (int i = 0; i < 4; ++i)
        KV_EXACT(m.laserRowRatios[i], e.ratios[i]);
    KV_EXACT(m.deskDepth, e.deskDepth);
    KV_EXACT(m.fx, e.fx);
    KV_EXACT(m.fy, e.fy);
    KV_EXACT(m.cx, e.cx);
    KV_EXACT(m.cy, e.cy);
    KV_EXACT(m.workHeight, e.workHeight);
    KV_EXACT(m.workHeight2, e.workHeight);
    KV_EXACT(m.coordScale, 1.0);
    KV_EXACT(m.coordScale2, 2.0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            KV_EXACT(m.laserPlanes[r][c], e.planes[r][c]);
            QVERIFY(m.planeCoefficientsF[r][c] == static_cast<float>(e.planes[r][c]));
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
            QVERIFY(m->slopeOffsets[i][j] >= m->slopeOffsets[i][j - 1]
                    && m->slopeOffsets[i][j] >= m->slopeOffsets[i - 1][j]);
}

void TestPageSurfaceModel::calibrationSet_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("machine 0") << 0;
    QTest::newRow("machine 1") << 1;
    QTest::newRow("machine 2") << 2;
}

void TestPageSurfaceModel::calibrationSet()
{
    QFETCH(int, type);
    auto m = std::make_unique<PageSurfaceModel>();
    // Start from another set so that every value has to be overwritten.
    m->setMachine((type + 1) % 3);
    m->setMachine(type);
    QCOMPARE(m->machineType, type);
    verifySet(*m, kSets[type]);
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
    verifySet(*m, kSets[type]);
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
