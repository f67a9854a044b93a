// The hardware-control exports against the virtual scanner camera: which
// register each export writes or reads, the scanner search, and the lights
// changing the camera's picture.
#include "scanrig.h"
#include "scanrigdevice.h"
#include "supporteddevices.h"

#include "capture/kvcapturehooks.h"

#include <QtTest>

#include <functional>

using namespace kvcap;

using Call = std::function<int()>;
// Qt Test keeps the values of a data row in QVariant, so the function type has to be a known
// metatype before addColumn<Call> and QFETCH(Call, ...) compile. The macro specializes a Qt
// template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

namespace {

// The path may be left empty, so the tests address a device by what attachDevice returns, not by
// this field.
VirtualDeviceConfig scanner(uint16_t pid, const std::wstring& path = std::wstring())
{
    VirtualDeviceConfig c = defaultScannerCamera();
    c.productId = pid;
    c.devicePath = path;
    return c;
}

// Takes the expected index from the table itself, by exact, case-sensitive id. An id that is not
// in the table gives -10, the same value the rows without a usable scanner expect, so removing a
// table row turns its search row into one that expects no match.
int machineIndexOf(const wchar_t* usbId)
{
    for (const auto& row : g_supportedDevices)
        if (std::wcscmp(row.usbId, usbId) == 0)
            return row.machineIndex;
    return -10;
}

// Reads are dropped, so a call that also read a register would still compare equal here; reads()
// checks the whole history instead.
QList<QPair<int, int>> registerWrites(const std::wstring& path)
{
    QList<QPair<int, int>> out;
    for (const auto& r : registerHistory(path))
        if (r.write)
            out << qMakePair(int(r.address), int(r.value));
    return out;
}

// One fixed size for all pictures: redPixels compares two of them byte by byte, and its limits are
// counted for a width of 640.
std::vector<uint8_t> picture(const std::wstring& path)
{
    return renderPicture(path, 640, 480);
}

// Three bytes per pixel with green in the middle, hence the start at 1 and the division by size /
// 3. An empty picture gives 0 / 0, which is not a number, and the comparison in the test then
// fails.
double meanGreen(const std::vector<uint8_t>& px)
{
    double sum = 0;
    for (size_t i = 1; i < px.size(); i += 3)
        sum += px[i];
    return sum / (px.size() / 3.0);
}

// Pixels whose red rose clearly against the unlit picture: the laser or cross line.
int redPixels(const std::vector<uint8_t>& px, const std::vector<uint8_t>& unlit)
{
    // Red is the third byte. The sum is an int and does not wrap: where the unlit red is 240 the
    // limit is 270, so a pixel that bright is not counted. Both pictures need the same size, since
    // the loop is bounded by the first alone.
    int n = 0;
    for (size_t i = 2; i < px.size(); i += 3)
        n += px[i] > unlit[i] + 30 ? 1 : 0;
    return n;
}

} // namespace

class TestScanrig : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. The tests leave their
    // devices attached and rely on it, otherwise the scanner search of one row would find the
    // devices of the row before.
    void init()
    {
        clearFailures();
        detachAllDevices(false);
    }

    void registerCallsBeforeAnyScanner();
    void supportedDeviceTable();
    void machineSearch_data();
    void machineSearch();
    void writes_data();
    void writes();
    void reads_data();
    void reads();
    void initEntersComOnTheCallingThread();
    void lightsChangeThePicture();
};

// Has to stay the first slot: a scanner once found remains bound after zuna_RL_deinitS, as
// writes() and reads() rely on, and these calls would then reach for it.
void TestScanrig::registerCallsBeforeAnyScanner()
{
    // A camera that is no scanner: nothing gets bound, nothing is touched.
    const std::wstring cam = attachDevice(plainWebcam(0x1a2b, 0x3c4d, L"Desk"));
    // 1 does not mean that a scanner was found. With only a plain camera attached the init
    // succeeds, and the missing scanner shows in the calls after it: 0 from the light, -1 from the
    // two reads.
    QCOMPARE(zuna_RL_initS(), 1);
    QCOMPARE(zuna_RL_lineControl(1), 0);
    QCOMPARE(zuna_RL_getPagesizeStatus(), -1);
    QCOMPARE(zuna_RL_readFirmwareVersion(0), -1);
    QVERIFY(controlHistory(cam).empty());
    QCOMPARE(zuna_RL_USBLink(), 0);
    QCOMPARE(zuna_RL_readZero(), 0);
}

// The sets swallow duplicates, so their sizes equal the row count only if each index and each id
// occurs once. The pattern allows lower case only, which fits the search: an upper-case device
// path is expected to find nothing.
void TestScanrig::supportedDeviceTable()
{
    QSet<int> indices;
    QSet<QString> ids;
    for (const auto& row : g_supportedDevices) {
        indices << row.machineIndex;
        const QString usb = QString::fromWCharArray(row.usbId);
        ids << usb;
        QVERIFY(QRegularExpression("^vid_[0-9a-f]{4}&pid_[0-9a-f]{4}$").match(usb).hasMatch());
        // Every row's transport id finds the device its path id names.
        QCOMPARE(QString::fromLatin1(row.transportId), usb);
    }
    QCOMPARE(indices.size(), kSupportedDeviceCount);
    QCOMPARE(ids.size(), kSupportedDeviceCount);
    QVERIFY(ids.contains("vid_4b56&pid_0102")); // the default virtual camera
}

// Devices are attached in list order, and "written" is a position in that list, not a machine
// index. For "plain", "0105" the write belongs to position 1.
void TestScanrig::machineSearch_data()
{
    QTest::addColumn<QStringList>("devices"); // pid, or "path:<device path>", or "nopath"
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("written");                        // device that gets the write of a light, -1 none
    // Four characters of prefix, four of "usb#" and sixteen of the id. The full id has seventeen,
    // so its last digit would be character 25.
    const QString shortPath = "\\\\?\\usb#vid_4b56&pid_010"; // 24 characters
    QTest::newRow("default scanner") << QStringList{"0102"} << machineIndexOf(L"vid_4b56&pid_0102") << 0;
    QTest::newRow("behind a plain camera")
        << QStringList{"plain", "0105"} << machineIndexOf(L"vid_4b56&pid_0105") << 1;
    QTest::newRow("two scanners: the first")
        << QStringList{"0110", "0102"} << machineIndexOf(L"vid_4b56&pid_0110") << 0;
    QTest::newRow("path shorter than 25") << QStringList{"path:" + shortPath} << -10 << -1;
    QTest::newRow("upper-case path") << QStringList{"path:\\\\?\\USB#VID_4B56&PID_0102&MI_00#x"} << -10 << -1;
    QTest::newRow("no device path") << QStringList{"nopath"} << -10 << -1;
    // The id stands at the front and the 3000 characters follow it, so a search that looks only at
    // the beginning of the path still has to succeed.
    QTest::newRow("path longer than 2048") << QStringList{"path:\\\\?\\usb#vid_4b56&pid_0102&mi_00#"
                                                          "{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\" +
                                                          QString(3000, 'x')}
                                           << machineIndexOf(L"vid_4b56&pid_0102") << 0;
    QStringList many;
    for (int i = 0; i < 11; ++i)
        many << "plain";
    QTest::newRow("eleven plain cameras") << many << -10 << -1;
    QTest::newRow("no camera") << QStringList{} << -10 << -1;
}

void TestScanrig::machineSearch()
{
    QFETCH(QStringList, devices);
    QFETCH(int, index);
    QFETCH(int, written);
    std::vector<std::wstring> paths;
    for (const QString& d : devices) {
        // The number of devices so far goes into the product id, so eleven plain cameras get
        // 0x3c00 to 0x3c0a and stay distinct.
        if (d == "plain")
            paths.push_back(attachDevice(plainWebcam(0x1a2b, uint16_t(0x3c00 + paths.size()), L"Desk")));
        else if (d == "nopath") {
            VirtualDeviceConfig c = scanner(0x0102);
            c.hasDevicePath = false;
            paths.push_back(attachDevice(c));
        } else if (d.startsWith("path:"))
            paths.push_back(attachDevice(scanner(0x0102, d.mid(5).toStdWString())));
        else
            paths.push_back(attachDevice(scanner(uint16_t(d.toUInt(nullptr, 16)))));
    }
    QCOMPARE(findMachineIndex(), index);
    // A fresh scanner elsewhere in the list must not catch the write when the search found none.
    QCOMPARE(zuna_RL_initS(), 1);
    // Cleared after the init, so that only what the cross line call does is counted.
    for (const auto& p : paths)
        clearHistory(p);
    zuna_RL_CrosslineControl(1);
    // With -1 no position matches, and each device must then show no write at all.
    for (size_t i = 0; i < paths.size(); ++i)
        QCOMPARE(registerWrites(paths[i]).size(), int(i) == written ? 1 : 0);
    zuna_RL_deinitS();
}

// An address of -1 marks a call that has to be refused before it reaches the device. For the
// lights only 1 switches on; the other arguments tried, 2, 3 and -1 among them, write 0.
void TestScanrig::writes_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::newRow("line 1") << Call([] { return zuna_RL_lineControl(1); }) << 0x70 << 1;
    QTest::newRow("line 0") << Call([] { return zuna_RL_lineControl(0); }) << 0x70 << 0;
    QTest::newRow("line 2") << Call([] { return zuna_RL_lineControl(2); }) << 0x70 << 0;
    QTest::newRow("line -1") << Call([] { return zuna_RL_lineControl(-1); }) << 0x70 << 0;
    QTest::newRow("cross line 1") << Call([] { return zuna_RL_CrosslineControl(1); }) << 0x73 << 1;
    QTest::newRow("cross line 3") << Call([] { return zuna_RL_CrosslineControl(3); }) << 0x73 << 0;
    QTest::newRow("bridge 1") << Call([] { return zuna_RL_bridgeControl(1); }) << 0x72 << 1;
    QTest::newRow("bridge 0") << Call([] { return zuna_RL_bridgeControl(0); }) << 0x72 << 0;
    // The argument is a result code, so the sense is reversed: 0 writes 1, and the other codes
    // write 0.
    QTest::newRow("finished ok") << Call([] { return zuna_RL_OperateFinish(0); }) << 0x90 << 1;
    QTest::newRow("finished failed") << Call([] { return zuna_RL_OperateFinish(1); }) << 0x90 << 0;
    QTest::newRow("finished 2") << Call([] { return zuna_RL_OperateFinish(2); }) << 0x90 << 0;
    QTest::newRow("finished -1") << Call([] { return zuna_RL_OperateFinish(-1); }) << 0x90 << 0;
    // The text is read as hexadecimal and cut to 16 bits: "12345" is 0x12345 and leaves 0x2345,
    // "-1" leaves 0xFFFF. Text without a hex digit still writes, with value 0; only null is
    // refused.
    QTest::newRow("A3A4 1A") << Call([] { return zuna_RL_A3A4Switch("1A"); }) << 0x82 << 0x1A;
    QTest::newRow("A3A4 0x1A") << Call([] { return zuna_RL_A3A4Switch("0x1A"); }) << 0x82 << 0x1A;
    QTest::newRow("A3A4 G") << Call([] { return zuna_RL_A3A4Switch("G"); }) << 0x82 << 0;
    QTest::newRow("A3A4 12345") << Call([] { return zuna_RL_A3A4Switch("12345"); }) << 0x82 << 0x2345;
    QTest::newRow("A3A4 space and sign") << Call([] { return zuna_RL_A3A4Switch("  -1"); }) << 0x82 << 0xFFFF;
    QTest::newRow("A3A4 stops at non-hex") << Call([] { return zuna_RL_A3A4Switch("2x"); }) << 0x82 << 2;
    QTest::newRow("A3A4 null") << Call([] { return zuna_RL_A3A4Switch(nullptr); }) << -1 << -1;
    QTest::newRow("firmware part 4") << Call([] { return zuna_RL_readFirmwareVersion(4); }) << -1 << -1;
    QTest::newRow("firmware part -1") << Call([] { return zuna_RL_readFirmwareVersion(-1); }) << -1 << -1;
}

void TestScanrig::writes()
{
    QFETCH(Call, call);
    QFETCH(int, address);
    QFETCH(int, value);
    const std::wstring path = attachDevice(scanner(0x0102));
    QCOMPARE(zuna_RL_initS(), 1);
    // The scanner stays bound after the deinit, so the call below still reaches it. The history is
    // cleared next to leave that call alone in it.
    zuna_RL_deinitS();
    clearHistory(path);
    const int result = call();
    if (address < 0) {
        // Refused before the device: nothing touched.
        QCOMPARE(result, -1);
        QVERIFY(controlHistory(path).empty());
        return;
    }
    // Compares the whole list, so a second write fails as well as a wrong address or value.
    QCOMPARE(registerWrites(path), (QList<QPair<int, int>>{{address, value}}));
    QVERIFY(result >= 0);
}

void TestScanrig::reads_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("address");
    QTest::newRow("page size") << Call([] { return zuna_RL_getPagesizeStatus(); }) << 0x82;
    QTest::newRow("firmware 0") << Call([] { return zuna_RL_readFirmwareVersion(0); }) << 0xFD;
    QTest::newRow("firmware 1") << Call([] { return zuna_RL_readFirmwareVersion(1); }) << 0xFC;
    QTest::newRow("firmware 2") << Call([] { return zuna_RL_readFirmwareVersion(2); }) << 0xE4;
    QTest::newRow("firmware 3") << Call([] { return zuna_RL_readFirmwareVersion(3); }) << 0xE5;
}

void TestScanrig::reads()
{
    QFETCH(Call, call);
    QFETCH(int, address);
    const std::wstring path = attachDevice(scanner(0x0102));
    // The value carries its address and a high byte that is not zero: page size must return
    // 0x1282, so a call that passes on only the low byte, 0x82, fails.
    setRegisterValue(path, address, uint16_t(0x1200 + address));
    QCOMPARE(zuna_RL_initS(), 1);
    zuna_RL_deinitS();
    clearHistory(path);
    QCOMPARE(call(), 0x1200 + address);
    const auto regs = registerHistory(path);
    QCOMPARE(int(regs.size()), 1);
    QVERIFY(!regs[0].write);
    QCOMPARE(regs[0].address, address);
}

void TestScanrig::initEntersComOnTheCallingThread()
{
    // COM is entered per thread, so a new thread starts at 0 whatever the earlier tests did on the
    // main one. Two inits make 2 and one deinit leaves 1. The checks wait until after the join,
    // because a failing QCOMPARE inside the lambda would only leave the lambda.
    int inside = -1, after = -1, before = -1;
    std::thread t([&] {
        before = coInitCount();
        zuna_RL_initS();
        zuna_RL_initS();
        inside = coInitCount();
        zuna_RL_deinitS();
        after = coInitCount();
    });
    t.join();
    QCOMPARE(before, 0);
    QCOMPARE(inside, 2);
    QCOMPARE(after, 1);
}

void TestScanrig::lightsChangeThePicture()
{
    const std::wstring path = attachDevice(defaultScannerCamera());
    QCOMPARE(zuna_RL_initS(), 1);
    zuna_RL_deinitS();
    const std::vector<uint8_t> dark = picture(path);
    zuna_RL_bridgeControl(1);
    // Each light is switched off again before the next, so every picture shows one light against
    // the same dark one. Here the average green has to rise by more than 8 percent.
    QVERIFY(meanGreen(picture(path)) > meanGreen(dark) * 1.08);
    zuna_RL_bridgeControl(0);
    zuna_RL_lineControl(1);
    QVERIFY(redPixels(picture(path), dark) > 4 * 640); // four stripes across the picture
    zuna_RL_lineControl(0);
    zuna_RL_CrosslineControl(1);
    // A cross over the full picture would have 640 + 480 - 1 = 1119 pixels; 400 leaves room for
    // those whose red rises by 30 or less.
    QVERIFY(redPixels(picture(path), dark) > 400); // a cross of one-pixel lines
    zuna_RL_CrosslineControl(0);
    // Byte for byte, so the virtual camera has to draw the same picture for the same registers;
    // noise or a clock in the picture would break this.
    QVERIFY(picture(path) == dark);
}

QTEST_GUILESS_MAIN(TestScanrig)
#include "tst_scanrig.moc"
