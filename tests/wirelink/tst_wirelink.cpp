// The register transport against virtual cameras: binding, the register
// channel's values and flags, failures, and serialised transactions.
#include "wirelink.h"
#include "wirelinkstate.h"

#include "capture/kvcapturehooks.h"
#include "scriptedkernel.h"

#include <QtTest>

#include <algorithm>
#include <mutex>
#include <thread>

using namespace kvcap;

namespace {

// The formats are pared down to one MJPG size and one still size, since the register tests stream
// nothing. Callers change further fields of the returned copy before attaching it, as binding()
// does for its device suffixes.
VirtualDeviceConfig scanner(uint16_t pid)
{
    VirtualDeviceConfig c = defaultScannerCamera();
    c.productId = pid;
    c.mjpgSizes = {{640, 480}};
    c.yuy2Sizes.clear();
    c.stillSizes = {{640, 480}};
    return c;
}

// Writes of one device as (address, value) pairs.
QList<QPair<int, int>> writes(const std::wstring& path)
{
    // The history also holds register reads, so these are filtered out. Widening to int keeps the
    // sign of an address: 0x8000 sent as a short shows up as -32768.
    QList<QPair<int, int>> out;
    for (const auto& r : registerHistory(path))
        if (r.write)
            out << qMakePair(int(r.address), int(r.value));
    return out;
}

} // namespace

class TestWirelink : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test runs init() before each test function and each data row, so failures injected
        // and cameras attached by one row do not reach the next.
        clearFailures();
        detachAllDevices(false);
    }

    // Declared first because Qt Test runs the slots in order of declaration: no earlier test has
    // called Add_USB_Devices() in this process yet.
    void nothingReachesADeviceBeforeABinding();
    void binding_data();
    void binding();
    void addressSignedValueUnsigned();
    void valueWritesCarryTheFlagsOfTheLastRead();
    void failedSelectWritesNothing();
    void failedReadIsReported();
    void transactionsOfTwoThreadsStayWhole();
    void registerWritesReachARealScanner();
    void registerChannelThroughTheRollMapping_data();
    void registerChannelThroughTheRollMapping();
};

void TestWirelink::nothingReachesADeviceBeforeABinding()
{
    const std::wstring path = attachDevice(scanner(0x0102));
    // Only the sign of the write's error is checked. A read reports failure as -1, which no
    // register value can equal, as values come back as 0 to 65535.
    QVERIFY(SendProtcol(0x70, 1) < 0);
    QCOMPARE(ReadProtcol(0x82), -1);
    QVERIFY(registerHistory(path).empty());
    QVERIFY(controlHistory(path).empty());
    QCOMPARE(Add_USB_Devices(nullptr), 0);
}

void TestWirelink::binding_data()
{
    // An anchor scanner (pid 011e) is bound first; then the row's devices are
    // attached behind it and Add_USB_Devices runs with the row's id text.
    // bound: index in `devices` that receives the next write, -1 the anchor.
    // "pid", "pid:nocontrol", "pid:noname", or "pid:far" (the id text lies
    // beyond the first 1,024 bytes of the display name)
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("bindFailure"); // 1: binding the filter fails
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("bound");
    // Counted even where the bind then fails: the rows without camera control and with a bind
    // failure expect result 0 but one device in the table.
    QTest::addColumn<int>("matched"); // devices kept in the match table
    QTest::newRow("match") << QStringList{"0101", "0102"} << "vid_4b56&pid_0102" << 0 << 1 << 1 << 1;
    QTest::newRow("two matching bind the first")
        << QStringList{"0102", "0102"} << "vid_4b56&pid_0102" << 0 << 1 << 0 << 2;
    QTest::newRow("empty id binds the first listed") << QStringList{"0102"} << "" << 0 << 1 << -1 << 2;
    QTest::newRow("no match keeps the binding")
        << QStringList{"0102"} << "vid_4b56&pid_0999" << 0 << 0 << -1 << 0;
    QTest::newRow("case matters") << QStringList{"0102"} << "VID_4B56&PID_0102" << 0 << 0 << -1 << 0;
    QTest::newRow("no camera control keeps the binding")
        << QStringList{"0102:nocontrol"} << "vid_4b56&pid_0102" << 0 << 0 << -1 << 1;
    // The nameless camera is index 0 and does not enter the table, so the write is expected at
    // index 1 and just one match is counted.
    QTest::newRow("a device without friendly name is passed over")
        << QStringList{"0102:noname", "0102"} << "vid_4b56&pid_0102" << 0 << 1 << 1 << 1;
    // The path built in binding() puts 1,100 filler characters before the id text, so a search of
    // the first 1,024 bytes cannot find it.
    QTest::newRow("display name cut at 1024 bytes")
        << QStringList{"0102:far"} << "vid_4b56&pid_0102" << 0 << 0 << -1 << 0;
    QTest::newRow("bind failure keeps the binding")
        << QStringList{"0102"} << "vid_4b56&pid_0102" << 1 << 0 << -1 << 1;
    // One device more than the table keeps: eleven match, ten are counted, and the first attached
    // is still the one bound.
    QStringList eleven;
    for (int i = 0; i < 11; ++i)
        eleven << "0103";
    QTest::newRow("more than ten matching") << eleven << "vid_4b56&pid_0103" << 0 << 1 << 0 << 10;
}

void TestWirelink::binding()
{
    QFETCH(QStringList, devices);
    QFETCH(QString, id);
    QFETCH(int, bindFailure);
    QFETCH(int, result);
    QFETCH(int, bound);
    QFETCH(int, matched);
    // Binding the anchor first gives the transport a known device to hold on to. The rows with
    // bound -1 then prove that the next write still goes there.
    const std::wstring anchor = attachDevice(scanner(0x011e));
    QCOMPARE(Add_USB_Devices("vid_4b56&pid_011e"), 1);
    std::vector<std::wstring> paths;
    for (const QString& d : devices) {
        // The first four characters are the product id in hex, so "0102:nocontrol" gives 0x0102;
        // the suffix only switches a feature off or replaces the path.
        VirtualDeviceConfig c = scanner(uint16_t(d.left(4).toUInt(nullptr, 16)));
        c.hasCameraControl = !d.endsWith(":nocontrol");
        c.hasFriendlyName = !d.endsWith(":noname");
        if (d.endsWith(":far"))
            c.devicePath = L"\\\\?\\usb#" + std::wstring(1100, L'x') +
                           L"#vid_4b56&pid_0102&mi_00#"
                           L"{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";
        paths.push_back(attachDevice(c));
    }
    // Injected after the anchor is bound and for the path of the row's first device only, so the
    // anchor's own binding is not touched.
    if (bindFailure)
        injectFailure(FailPoint::BindToObject, E_FAIL, -1, paths.front());
    QCOMPARE(Add_USB_Devices(id.toLatin1().constData()), result);
    // Clears whatever the binding itself did, so that the history compared below holds the one
    // write that follows.
    for (const auto& p : paths)
        clearHistory(p);
    clearHistory(anchor);

    // Expected to succeed in the rows with result 0 too, because a failed Add_USB_Devices() leaves
    // the anchor bound.
    QCOMPARE(SendProtcol(0x73, 5), 0);
    const std::wstring& target = bound < 0 ? anchor : paths[size_t(bound)];
    QCOMPARE(writes(target), (QList<QPair<int, int>>{{0x73, 5}}));
    QCOMPARE(registerValue(target, 0x73), 5);
    // Empty slots of the table convert to false, so this counts the devices really kept.
    int filled = 0;
    for (const auto& m : g_matchedDevices)
        filled += m ? 1 : 0;
    QCOMPARE(filled, matched);
    // A successful call selects the table's first entry. After a failed one the selected device
    // may be the anchor, which the new table does not hold, so nothing is compared.
    if (result == 1)
        QVERIFY(g_selectedDevice == g_matchedDevices[0]);
}

void TestWirelink::addressSignedValueUnsigned()
{
    const std::wstring path = attachDevice(scanner(0x0102));
    QCOMPARE(Add_USB_Devices("vid_4b56&pid_0102"), 1);
    // A register access uses two camera controls: roll takes the register address, then focus
    // carries the value.
    QCOMPARE(g_regAddressChannel.m_property, int(CameraControl_Roll));
    QCOMPARE(g_regValueChannel.m_property, int(CameraControl_Focus));
    clearHistory(path);
    // The same bits mean different numbers in the two places: 0x8000 is -32768 as an address but
    // 32768 as a value. Both ends of each range are sent to catch a wrong sign extension.
    QCOMPARE(SendProtcol(short(0x8000), 0xFFFF), 0);
    QCOMPARE(SendProtcol(0x7FFF, 0x8000), 0);
    QCOMPARE(writes(path), (QList<QPair<int, int>>{{-32768, 65535}, {0x7FFF, 0x8000}}));
    // 0xFFFF must come back as 65535; sign extended it would be -1 and look like a failed read.
    QCOMPARE(ReadProtcol(short(0x8000)), 65535);
    // The roll set selected the address exactly as given.
    const auto calls = controlHistory(path);
    QCOMPARE(calls.front().property, int(CameraControl_Roll));
    QCOMPARE(calls.front().value, -32768);
}

void TestWirelink::valueWritesCarryTheFlagsOfTheLastRead()
{
    VirtualDeviceConfig c = scanner(0x0102);
    // The camera reports these flags with each focus read; the transport is expected to keep them
    // and send them with its next value write.
    c.focusReadFlags = 3;
    const std::wstring path = attachDevice(c);
    QCOMPARE(Add_USB_Devices("vid_4b56&pid_0102"), 1);
    g_regValueChannel.m_flags = 0; // the state of a freshly loaded library
    clearHistory(path);
    QCOMPARE(SendProtcol(0x90, 1), 0);
    QCOMPARE(ReadProtcol(0x82), 1);
    QCOMPARE(SendProtcol(0x90, 0), 0);
    const auto regs = registerHistory(path);
    // Write, read, write: entry 0 comes before any read and carries flags 0, entry 1 is the read,
    // and entry 2 carries the 3 which that read brought.
    QCOMPARE(int(regs.size()), 3);
    QCOMPARE(regs[0].flags, 0);
    QCOMPARE(regs[2].flags, 3);
    // The address channel's flags never change.
    for (const auto& a : controlHistory(path))
        if (a.property == CameraControl_Roll && a.op == ControlOp::Set)
            QCOMPARE(a.flags, 0);
}

void TestWirelink::failedSelectWritesNothing()
{
    const std::wstring path = attachDevice(scanner(0x0102));
    QCOMPARE(Add_USB_Devices("vid_4b56&pid_0102"), 1);
    // Leaves register 0x72 selected and holding 0, so that a stray value of 1 would be visible
    // there after the failed select.
    QCOMPARE(SendProtcol(0x72, 0), 0);
    clearHistory(path);
    injectFailure(FailPoint::CameraControlSet, E_FAIL, 1, path, CameraControl_Roll);
    // Without the address the value would land in register 0x72.
    QCOMPARE(SendProtcol(0x70, 1), E_FAIL);
    QVERIFY(writes(path).isEmpty());
    QCOMPARE(registerValue(path, 0x72), 0);
    // The injected failure was spent by the call above, so the same write now goes through without
    // a new binding.
    QCOMPARE(SendProtcol(0x70, 1), 0);
    QCOMPARE(registerValue(path, 0x70), 1);

    // Now the second half fails: the address is selected but the value is refused. The error must
    // reach the caller and register 0x70 must keep its 1.
    injectFailure(FailPoint::CameraControlSet, E_FAIL, 1, path, CameraControl_Focus);
    QCOMPARE(SendProtcol(0x70, 0), E_FAIL);
    QCOMPARE(registerValue(path, 0x70), 1);
}

void TestWirelink::failedReadIsReported()
{
    const std::wstring path = attachDevice(scanner(0x0102));
    QCOMPARE(Add_USB_Devices("vid_4b56&pid_0102"), 1);
    QCOMPARE(ReadProtcol(0x82), 1);
    // The two injections cover both steps of a read: first fetching the value by focus, then
    // selecting the address by roll. Each costs one call, and the third read works again without a
    // new binding.
    injectFailure(FailPoint::CameraControlGet, E_FAIL, 1, path, CameraControl_Focus);
    QCOMPARE(ReadProtcol(0x82), -1);
    injectFailure(FailPoint::CameraControlSet, E_FAIL, 1, path, CameraControl_Roll);
    QCOMPARE(ReadProtcol(0x82), -1);
    QCOMPARE(ReadProtcol(0x82), 1);
    // An unplugged camera answers nothing.
    detachDevice(path);
    QCOMPARE(ReadProtcol(0x82), -1);
    QVERIFY(SendProtcol(0x70, 1) < 0);
}

void TestWirelink::transactionsOfTwoThreadsStayWhole()
{
    const std::wstring path = attachDevice(scanner(0x0102));
    QCOMPARE(Add_USB_Devices("vid_4b56&pid_0102"), 1);
    clearHistory(path);
    const int n = 2000;
    std::atomic<int> failures{0};
    // One thread switches the laser line, the other the bridge light, as the
    // camera and GUI threads do.
    auto run = [&](short address, unsigned short value) {
        // QtTest checks stay out of the worker threads; failures are only counted here and
        // compared after both have been joined.
        for (int i = 0; i < n; ++i)
            if (SendProtcol(address, value) < 0)
                ++failures;
    };
    std::thread a(run, short(0x70), 1);
    std::thread b(run, short(0x72), 7);
    a.join();
    b.join();
    QCOMPARE(failures.load(), 0);
    const auto regs = registerHistory(path);
    QCOMPARE(int(regs.size()), 2 * n);
    for (const auto& r : regs) {
        // The thread that selected the address must also be the one that wrote the value. If
        // another select slipped in between, a pair such as 0x70 with 7 could result, which the
        // next check rejects.
        QVERIFY(r.thread == r.selectThread);
        QVERIFY((r.address == 0x70 && r.value == 1) || (r.address == 0x72 && r.value == 7));
    }
    QCOMPARE(registerValue(path, 0x70), 1);
    QCOMPARE(registerValue(path, 0x72), 7);
}

void TestWirelink::registerWritesReachARealScanner()
{
    // The test keeps its own share of the kernel, so it can change control values and unplug the
    // camera while the capture code uses it.
    auto kernel = std::make_shared<kvtest::ScriptedKernel>();
    kernel->add(kvtest::scriptedScanner("/dev/video0", "2-1"));
    setKernelCalls(kernel);
    const QByteArray setting = qgetenv("KV_VIRTUAL_CAMERA");
    qputenv("KV_VIRTUAL_CAMERA", "real");
    // Called after both the scripted kernel and the variable are in place, so that the device list
    // is built from the scripted camera.
    loadStartupDevices();

    QCOMPARE(Add_USB_Devices("vid_4b56&pid_0102"), 1);
    QCOMPARE(SendProtcol(0x70, 1), 0);
    QCOMPARE(SendProtcol(short(0x8001), 0xFFFF), 0);
    // Sets the value behind the transport's back, so the read of 2 proves that it comes from the
    // focus control and not from the last value written.
    kernel->setControlValue("/dev/video0", V4L2_CID_FOCUS_ABSOLUTE, 2);
    QCOMPARE(ReadProtcol(0x82), 2);
    // Roll selects, focus carries the value: both as the transport gave them.
    const std::vector<std::pair<uint32_t, int32_t>> expected = {{kvtest::kScriptedRollId, 0x70},
                                                                {V4L2_CID_FOCUS_ABSOLUTE, 1},
                                                                {kvtest::kScriptedRollId, -32767},
                                                                {V4L2_CID_FOCUS_ABSOLUTE, 0xFFFF},
                                                                {kvtest::kScriptedRollId, 0x82}};
    // Three calls leave five control writes: two each for the sends, and one for the read, which
    // writes only its address. 0x8001 as a short arrives as -32767.
    QVERIFY(kernel->controlWrites("/dev/video0") == expected);

    // Unplugged: the transport's calls fail instead of reaching anything.
    kernel->unplug("/dev/video0");
    QVERIFY(SendProtcol(0x70, 0) < 0);
    QCOMPARE(ReadProtcol(0x82), -1);

    // Puts the earlier kernel calls and setting back and loads the devices again, so that later
    // tests do not see the scripted camera.
    setKernelCalls(nullptr);
    qputenv("KV_VIRTUAL_CAMERA", setting);
    loadStartupDevices();
}

void TestWirelink::registerChannelThroughTheRollMapping_data()
{
    QTest::addColumn<bool>("rollAdvertised");
    QTest::addColumn<bool>("mappedBefore");
    // The error with which the kernel answers the mapping request; 0 lets it succeed.
    QTest::addColumn<int>("mapErrno");
    QTest::addColumn<bool>("works");
    QTest::newRow("mapped by the program") << true << false << 0 << true;
    QTest::newRow("mapped before (the udev rule)") << true << true << 0 << true;
    QTest::newRow("mapping refused without the right") << true << false << int(EPERM) << false;
    QTest::newRow("mapping refused by the kernel") << true << false << int(ENOENT) << false;
    QTest::newRow("camera without roll") << false << false << 0 << false;
}

void TestWirelink::registerChannelThroughTheRollMapping()
{
    QFETCH(bool, rollAdvertised);
    QFETCH(bool, mappedBefore);
    QFETCH(int, mapErrno);
    QFETCH(bool, works);
    // A scanner as uvcvideo shows it: focus, and roll only once mapped.
    kvtest::ScriptedCamera scanner = kvtest::scriptedScanner("/dev/video0", "2-1");
    // Drops the roll control from the scripted list, leaving it to appear only if the mapping
    // succeeds.
    if (!mappedBefore)
        scanner.controls.erase(scanner.controls.begin() + 1);
    scanner.uvcDescriptors = true;
    scanner.rollControl = rollAdvertised;
    scanner.mapErrno = mapErrno;
    auto kernel = std::make_shared<kvtest::ScriptedKernel>();
    kernel->add(scanner);
    setKernelCalls(kernel);
    const QByteArray setting = qgetenv("KV_VIRTUAL_CAMERA");
    qputenv("KV_VIRTUAL_CAMERA", "real");
    loadStartupDevices();
    // The handler may be called from a thread of the capture code, so the log is guarded. It
    // refers to these two locals and therefore has to be removed before the function ends.
    std::mutex mutex;
    std::vector<std::string> log;
    setLogHandler([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        log.push_back(line);
    });

    // Binding is expected to succeed in every row, even without a usable roll control; the lack
    // shows only when a register is accessed.
    QCOMPARE(Add_USB_Devices("vid_4b56&pid_0102"), 1);
    // Two sends, so that the checks below can tell a mapping tried once from one tried again with
    // each access.
    const int first = SendProtcol(0x70, 1);
    const int second = SendProtcol(0x72, 1);
    std::vector<std::string> maps;
    for (const auto& c : kernel->calls("/dev/video0"))
        if (c.rfind("MAP ", 0) == 0)
            maps.push_back(c);
    if (rollAdvertised && !mappedBefore) {
        // Tried once, for the camera terminal's roll, 16 bits.
        QCOMPARE(int(maps.size()), 1);
        QCOMPARE(maps.front(), std::string("MAP 0x009a0940 Roll, Absolute selector 15 size 16"));
    } else {
        QVERIFY(maps.empty());
    }
    const std::vector<std::pair<uint32_t, int32_t>> expected = {{kvtest::kScriptedRollId, 0x70},
                                                                {V4L2_CID_FOCUS_ABSOLUTE, 1},
                                                                {kvtest::kScriptedRollId, 0x72},
                                                                {V4L2_CID_FOCUS_ABSOLUTE, 1}};
    if (works) {
        QCOMPARE(first, 0);
        QCOMPARE(second, 0);
        QVERIFY(kernel->controlWrites("/dev/video0") == expected);
    } else {
        // No register is reached: focus alone would be a lens command.
        QVERIFY(kernel->controlWrites("/dev/video0").empty() ||
                kernel->controlWrites("/dev/video0").front().first != kvtest::kScriptedRollId);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        const int refusals = int(std::count_if(log.begin(), log.end(), [](const std::string& l) {
            return l.find("roll control cannot be mapped") != std::string::npos;
        }));
        // One refusal line for two sends: it is logged once, not per access. EEXIST is not counted
        // as a refusal, since the mapping is then there already.
        QCOMPARE(refusals, rollAdvertised && mapErrno != 0 && mapErrno != EEXIST ? 1 : 0);
    }

    // Removed before the log and its mutex go out of scope, and before the reload below could log
    // another line.
    setLogHandler(nullptr);
    setKernelCalls(nullptr);
    qputenv("KV_VIRTUAL_CAMERA", setting);
    loadStartupDevices();
}

QTEST_GUILESS_MAIN(TestWirelink)
#include "tst_wirelink.moc"
