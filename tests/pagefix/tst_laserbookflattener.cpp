#include "laserbookflattener.h"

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

QTEST_APPLESS_MAIN(TestLaserBookFlattener)
#include "tst_laserbookflattener.moc"
