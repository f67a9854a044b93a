#include "laserbookflattener.h"

#include <opencv2/core.hpp>

#include <QtTest>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Flags the kernel lists for the first processor; it lists avx and avx2 only
// when it saves their register state.
bool cpuinfoHasFlag(const std::string &flag)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("flags", 0) != 0)
            continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        std::string w;
        while (words >> w)
            if (w == flag)
                return true;
        return false;
    }
    return false;
}

} // namespace

class TestLaserBookFlattener : public QObject
{
    Q_OBJECT
private slots:
    void processorTestMatchesMachine();
    void processWideEngine();
    void setMachineForwards();
    void keptCaptureOwnsItsFrame();
};

void TestLaserBookFlattener::processorTestMatchesMachine()
{
    int level = -1;
    const int result = LaserBookFlattener::detectAvx(&level);
    QVERIFY(level >= 0 && level <= 2);
    QVERIFY(result == 0 || result == level);
    QCOMPARE(LaserBookFlattener::detectAvx(nullptr), result);

#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    // The compiler's own test covers the system's register state as well.
    QCOMPARE(result > 0, bool(__builtin_cpu_supports("avx")));
    QCOMPARE(result == 2, bool(__builtin_cpu_supports("avx")) && bool(__builtin_cpu_supports("avx2")));
    if (QFile::exists("/proc/cpuinfo"))
        QCOMPARE(result > 0, cpuinfoHasFlag("avx"));
#else
    QCOMPARE(result, 0);
#endif
}

void TestLaserBookFlattener::processWideEngine()
{
    LaserBookFlattener &engine = g_laserBookFlattener;
    QCOMPARE(engine.useAvx, LaserBookFlattener::detectAvx(nullptr) > 0);
    QCOMPARE(engine.surfaceModel.machineType, 0);
    QVERIFY(engine.surfaceModel.fx == 1802.08);
    QVERIFY(engine.surfaceModel.workHeight == 1728.0);
    QVERIFY(engine.surfaceModel.planeCoefficientsF[0][1] == 681.33905f);
    QCOMPARE(engine.surfaceModel.slopeOffsets[19][1999], 66);
}

void TestLaserBookFlattener::setMachineForwards()
{
    auto engine = std::make_unique<LaserBookFlattener>();
    QCOMPARE(engine->surfaceModel.machineType, 0);
    QVERIFY(engine->surfaceModel.deskDepth == 344.0);
    engine->setMachine(2);
    QCOMPARE(engine->surfaceModel.machineType, 2);
    QVERIFY(engine->surfaceModel.deskDepth == 353.0);
    QVERIFY(engine->surfaceModel.cy == 905.034);
    engine->setMachine(9);
    QCOMPARE(engine->surfaceModel.machineType, 9);
    QVERIFY(engine->surfaceModel.deskDepth == 353.0);
}

// A capture prepared by the engine and kept by its caller holds the laser
// frame it was given, whatever the engine works on after it: frames of the
// same size (the engine reuses its buffers) and wider ones (they grow).
void TestLaserBookFlattener::keptCaptureOwnsItsFrame()
{
    auto engine = std::make_unique<LaserBookFlattener>();
    auto frames = [](cv::Size size, int seed) {
        cv::RNG rng{uint64(seed)};
        std::vector<cv::Mat> m(3);
        for (cv::Mat &f : m) {
            f.create(size, CV_8UC3);
            rng.fill(f, cv::RNG::UNIFORM, 0, 256);
        }
        return m;
    };
    const std::vector<cv::Mat> a = frames({640, 480}, 1);
    LaserCapture kept;
    engine->prepareCapture(a[0], a[1], a[2], &kept);
    QCOMPARE(kept.laserFrame.size(), cv::Size(2304, 1728));
    const cv::Mat expected = kept.laserFrame.clone();

    for (const cv::Size size : {cv::Size(640, 480), cv::Size(1280, 480)}) {
        const std::vector<cv::Mat> b = frames(size, size.width);
        LaserCapture other;
        engine->prepareCapture(b[0], b[1], b[2], &other);
        engine->markLaser(&other);
        QCOMPARE(cv::norm(kept.laserFrame, expected, cv::NORM_INF), 0.0);
    }
    engine->releaseWorkingPictures();
    engine.reset();
    QCOMPARE(cv::norm(kept.laserFrame, expected, cv::NORM_INF), 0.0);
}

QTEST_APPLESS_MAIN(TestLaserBookFlattener)
#include "tst_laserbookflattener.moc"
