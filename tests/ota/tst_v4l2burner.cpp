// Firmware flashing of a real camera on a scripted kernel: its extension
// unit found by GUID in its descriptors, requests passed as uvcvideo's
// control queries (exact sequences), the burner finding, identifying and
// writing the camera, and the cameras it refuses before writing anything.
// The bridge chip behind the scripted camera is the layer's virtual one,
// reached past any device filter.
#include "capture/kvcapturehooks.h"
#include "capture/kvextensionunit.h"
#include "firmwareimages.h"
#include "fwflash.h"
#include "ota/iusbburnerwin.h"
#include "scriptedkernel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace xu = kvcap::xu;
using kvtest::ScriptedKernel;

namespace {

const char *const kNode = "/dev/video0";
// A property set that differs from xu::kPropertySet, so that a lookup by GUID has a wrong unit to
// pass over.
constexpr kvcap::Guid kForeignSet = {
    0x1229a78c, 0x47b4, 0x4094, {0xb0, 0xce, 0xdb, 0x07, 0x38, 0x6f, 0xb9, 0x38}};

// The ids and the project name set here are what the burner must report through the scripted
// camera's node. No version is set, so the chip's default applies, which the burner shows as v100.
kvcap::VirtualDeviceConfig chipCarrier(int chip)
{
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(0x4b56, 0x0102, L"Chip Carrier");
    c.serial = L"KV0042";
    c.flashChip.present = true;
    c.flashChip.chip = chip;
    c.flashChip.project = "kvbookcam";
    return c;
}

// The scripted camera's extension units answer as the chip does: GET_LEN
// is its length query, GET_INFO says get and set; a request the chip
// refuses stalls.
kvtest::ScriptedUnitControl chipBehind(const std::wstring &chipPath, uint8_t ourUnit)
{
    // The path and the unit number are captured by value because the returned function is used
    // after this call has ended. Its result is an errno value: 0 for success, ENODEV once the chip
    // is gone, EPIPE for a stall.
    return [chipPath, ourUnit](uint8_t unit, uint8_t selector, uint8_t query, uint8_t *data, uint16_t size) {
        if (unit != ourUnit) {
            // Another maker's unit: one-byte controls that take anything.
            if (query == UVC_GET_LEN) {
                data[0] = 1;
                data[1] = 0;
            }
            return 0;
        }
        if (query == UVC_GET_INFO) {
            data[0] = 0x03;
            return 0;
        }
        using D = kvcap::ExtensionUnitRequest;
        uint32_t returned = 0;
        if (query == UVC_GET_LEN) {
            // A length query passes no buffer; the size comes back through returned.
            const kvcap::HResult hr =
                kvcap::extensionUnitRequest(chipPath, selector, D::LengthQuery, nullptr, 0, &returned);
            if (hr == kvcap::E_DEVICE_REMOVED)
                return ENODEV;
            // The result code is not a measure of success here, as a length query may report its
            // answer as "more data". A length of zero is what marks a refused selector.
            if (returned == 0)
                return EPIPE;
            // GET_LEN answers with 16 bits, low byte first: 512 is 0x0200 and goes out as 0x00,
            // 0x02.
            data[0] = uint8_t(returned);
            data[1] = uint8_t(returned >> 8);
            return 0;
        }
        // Everything that is not SET_CUR and was not answered above is treated as a read.
        const D::Direction d = query == UVC_SET_CUR ? D::Set : D::Get;
        const kvcap::HResult hr = kvcap::extensionUnitRequest(chipPath, selector, d, data, size, &returned);
        if (hr == kvcap::E_DEVICE_REMOVED)
            return ENODEV;
        return kvcap::failed(hr) ? EPIPE : 0;
    };
}

// The file is closed when f goes out of scope, so it is complete by the time the path is returned.
// It lasts only as long as dir.
QString writeFile(const QTemporaryDir &dir, const std::vector<uint8_t> &image)
{
    const QString path = dir.filePath("firmware.bin");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
    return path;
}

// Searches the text of the kernel's call log, where a control write reads like "XU 4 1 SET_CUR 1".
// It matches a write to any unit, the foreign one included.
bool anyWrite(const std::vector<std::string> &calls)
{
    for (const auto &c : calls)
        if (c.find("SET_CUR") != std::string::npos)
            return true;
    return false;
}

} // namespace

class TestV4l2Burner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void unitsAreNodesAndQueriesAreExact();
    void burnerFlashesTheScriptedCamera();
    void camerasRefusedBeforeAnyWrite_data();
    void camerasRefusedBeforeAnyWrite();
    void failingQueriesGiveTheirErrors_data();
    void failingQueriesGiveTheirErrors();

private:
    // The scripted camera with a foreign unit (3) before the chip's (4).
    kvtest::ScriptedCamera camera(bool ourUnit = true);
    // Gives the filter of the one listed camera, or null if there is none, if there are several or
    // if a step fails. On success it also fills m_moniker.
    std::shared_ptr<kvcap::BaseFilter> onlyFilter();
    std::shared_ptr<kvcap::Moniker> m_moniker;

    // Shared with the capture layer through setKernelCalls(), and kept here for the call log and
    // for injected errors.
    std::shared_ptr<ScriptedKernel> m_kernel;
    // Path of the virtual chip. The cases use it to read the flash and to inject faults directly,
    // without leaving entries in the scripted kernel's log.
    std::wstring m_chip;
};

void TestV4l2Burner::initTestCase()
{
    // Real cameras are listed; the chip's own virtual device then is not.
    qputenv("KV_VIRTUAL_CAMERA", "");
    // The variable has to be set before this call, which lists the devices anew.
    kvcap::loadStartupDevices();
}

// A new chip and a new kernel for each row mean unwritten flash and an empty call log. The chip
// comes before any use of camera(), which binds the scripted unit to m_chip.
void TestV4l2Burner::init()
{
    kvcap::detachAllDevices();
    m_chip = kvcap::attachDevice(chipCarrier(xu::ChipD));
    m_kernel = std::make_shared<ScriptedKernel>();
    kvcap::setKernelCalls(m_kernel);
}

void TestV4l2Burner::cleanup()
{
    // The burn thread goes through the scripted kernel, so the kernel may be taken away only when
    // no burn is running.
    QTRY_VERIFY_WITH_TIMEOUT(!IUsbBurnerWin::instance()->isBurning(), 20000);
    m_moniker.reset();
    kvcap::setKernelCalls(nullptr);
    m_kernel.reset();
}

void TestV4l2Burner::cleanupTestCase()
{
    qputenv("KV_VIRTUAL_CAMERA", "virtual");
    kvcap::loadStartupDevices();
}

// The returned camera is not yet plugged in: a case can still change it before handing it to
// m_kernel->add().
kvtest::ScriptedCamera TestV4l2Burner::camera(bool ourUnit)
{
    kvtest::ScriptedCamera c = kvtest::scriptedScanner(kNode, "2-1");
    c.uvcDescriptors = true;
    // The foreign unit comes first, so taking the first extension unit instead of comparing GUIDs
    // would pick the wrong one.
    c.extensionUnits = {{3, kForeignSet}};
    if (ourUnit)
        c.extensionUnits.push_back({4, xu::kPropertySet});
    // Unit 4 would answer even when ourUnit is false. Only its descriptor is left out then, so a
    // request sent without looking at the descriptors would succeed and show up in the log.
    c.unitControl = chipBehind(m_chip, 4);
    return c;
}

std::shared_ptr<kvcap::BaseFilter> TestV4l2Burner::onlyFilter()
{
    std::shared_ptr<kvcap::SystemDeviceEnum> devices;
    std::shared_ptr<kvcap::EnumMoniker> list;
    if (kvcap::failed(kvcap::createSystemDeviceEnum(&devices)) ||
        devices->createClassEnumerator(kvcap::kCategoryVideoInput, &list, 0) != kvcap::S_OK)
        return nullptr;
    std::shared_ptr<kvcap::Moniker> m;
    if (list->next(&m) != kvcap::S_OK)
        return nullptr;
    std::shared_ptr<kvcap::Moniker> more;
    if (list->next(&more) == kvcap::S_OK)
        return nullptr; // only the scripted camera may be listed
    std::shared_ptr<kvcap::BaseFilter> f;
    if (kvcap::failed(m->bindToObject(&f)))
        return nullptr;
    // Kept because the library's device check takes the moniker along with the filter.
    m_moniker = m;
    return f;
}

void TestV4l2Burner::unitsAreNodesAndQueriesAreExact()
{
    m_kernel->add(camera());
    auto filter = onlyFilter();
    QVERIFY(filter);
    std::shared_ptr<kvcap::KsTopologyInfo> topology;
    QCOMPARE(kvcap::query(filter, &topology), kvcap::S_OK);
    uint32_t count = 0;
    QCOMPARE(topology->numNodes(&count), kvcap::S_OK);
    // The camera terminal, the processing unit and the two extension units. Node numbers count
    // from 0 and are not unit numbers: the foreign unit 3 is node 2 and the chip's unit 4 is node
    // 3.
    QCOMPARE(count, 4u);
    const kvcap::Guid expected[] = {kvcap::kNodeTypeCameraTerminal, kvcap::kNodeTypeProcessing,
                                    kvcap::kNodeTypeDevSpecific, kvcap::kNodeTypeDevSpecific};
    for (uint32_t i = 0; i < count; ++i) {
        kvcap::Guid type;
        QCOMPARE(topology->nodeType(i, &type), kvcap::S_OK);
        QVERIFY(type == expected[i]);
    }

    std::shared_ptr<kvcap::KsControl> control;
    QCOMPARE(kvcap::query(filter, &control), kvcap::S_OK);
    // The log is emptied here so that the sequence compared further down starts with the length
    // query that follows.
    m_kernel->clearCalls(kNode);
    kvcap::KsPropertyNode p;
    p.set = xu::kPropertySet;
    p.flags = kvcap::KSPROPERTY_TYPE_GET | kvcap::KSPROPERTY_TYPE_TOPOLOGY;
    p.id = xu::kSelectorData;
    p.nodeId = 3;
    uint32_t got = 0;
    // The length query: GET_LEN, reported as the stack's "more data".
    QCOMPARE(control->ksProperty(&p, sizeof p, nullptr, 0, &got), kvcap::E_MORE_DATA);
    QCOMPARE(got, 512u);
    // Our property set on the foreign unit never reaches the kernel.
    p.nodeId = 2;
    QCOMPARE(control->ksProperty(&p, sizeof p, nullptr, 0, &got), kvcap::E_PROP_ID_UNSUPPORTED);
    // The camera terminal is refused in the same way. Neither refusal may leave an entry, and the
    // comparison below would notice one between GET_LEN and the wake.
    p.nodeId = 0;
    QCOMPARE(control->ksProperty(&p, sizeof p, nullptr, 0, &got), kvcap::E_PROP_ID_UNSUPPORTED);

    // The library's opening sequence, as uvcvideo sees it.
    int node = -1;
    QCOMPARE(TRV_Device_Check(m_moniker.get(), filter.get(), &node), 0);
    QCOMPARE(node, 3);
    const std::vector<std::string> calls = m_kernel->calls(kNode);
    const std::vector<std::string> opening = {
        "XU 4 6 GET_LEN 2",
        "XU 4 1 SET_CUR 1", // wake
        "XU 4 2 GET_CUR 1", // unlock: status
        "XU 4 2 SET_CUR 1", // first code
        "XU 4 2 GET_CUR 1", // answer
        "XU 4 2 SET_CUR 1", // second code
        "XU 4 3 SET_CUR 2", // mode word
        "XU 4 3 GET_CUR 2",
    };
    // Strictly more calls than the opening: the check has to go on talking to the chip after the
    // mode word.
    QVERIFY(calls.size() > opening.size());
    QVERIFY(std::equal(opening.begin(), opening.end(), calls.begin()));
    // rfind() with position 0 tests for a prefix. Each call has to go to unit 4, so the foreign
    // unit was not even probed.
    for (const auto &c : calls)
        QVERIFY2(c.rfind("XU 4 ", 0) == 0, c.c_str());
}

void TestV4l2Burner::burnerFlashesTheScriptedCamera()
{
    m_kernel->add(camera());
    IUsbBurnerWin *burner = IUsbBurnerWin::instance();
    OtaDeviceInfo info;
    QVERIFY(burner->getDeviceInfo(info));
    QCOMPARE(info.vid, QString("0x4b56"));
    QCOMPARE(info.pid, QString("0x0102"));
    QCOMPARE(info.deviceName, QString("kvbookcam"));
    QCOMPARE(info.fwVersion, QString("v100"));

    QTemporaryDir dir;
    const std::vector<uint8_t> image = fwimg::bootableContainer(xu::ChipD, 0x0230);
    QSignalSpy completed(burner, &IUsbBurner::burnCompleted);
    QSignalSpy failed(burner, &IUsbBurner::burnFailed);
    // Programmed bytes are compared with their count before the burn, so the check needs no exact
    // image size.
    const uint64_t before = kvcap::flashChipProgrammedBytes(m_chip);
    // The lookup above has left its own queries in the log; the counts below are to cover the burn
    // alone.
    m_kernel->clearCalls(kNode);
    QVERIFY(burner->startBurn(writeFile(dir, image)));
    QVERIFY(completed.wait(30000));
    QCOMPARE(failed.count(), 0);
    QVERIFY(kvcap::flashChipProgrammedBytes(m_chip) > before);
    // Written and read back through the camera's node: data phases both
    // ways in chunks of the control's length.
    const std::vector<std::string> calls = m_kernel->calls(kNode);
    // More than 100 chunks of 512 bytes means over 51200 bytes each way, far beyond what the
    // identity lookup needs.
    QVERIFY(std::count(calls.begin(), calls.end(), std::string("XU 4 6 SET_CUR 512")) > 100);
    QVERIFY(std::count(calls.begin(), calls.end(), std::string("XU 4 6 GET_CUR 512")) > 100);
    // The log holds unit, selector, query and size but not the data, so this entry reads just like
    // the wake in the opening sequence. Another lookup before this line would add calls and the
    // reboot would no longer be last.
    QCOMPARE(calls.back(), std::string("XU 4 1 SET_CUR 1")); // the reboot
    // The chip runs the new firmware.
    const std::vector<uint8_t> boot = kvcap::readFlash(m_chip, 0, xu::kBootSectorSize);
    xu::BootHeader header;
    QVERIFY(xu::readBootHeader(boot.data(), boot.size(), &header));
    QCOMPARE(header.version, 0x0230u);
}

void TestV4l2Burner::camerasRefusedBeforeAnyWrite_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no extension unit of the chip") << "unit";
    QTest::newRow("no descriptors") << "descriptors";
    QTest::newRow("chip outside the six") << "chip";
}

void TestV4l2Burner::camerasRefusedBeforeAnyWrite()
{
    QFETCH(QString, fault);
    kvtest::ScriptedCamera c = camera(fault != "unit");
    if (fault == "descriptors")
        c.uvcDescriptors = false;
    // Changes the chip word to a value the burner must not accept. Unit and descriptors stay good,
    // so this row gets further than the other two.
    if (fault == "chip")
        QVERIFY(kvcap::injectChipFault(m_chip, kvcap::ChipFault::ChipWord, 0x7770));
    m_kernel->add(c);
    // A snapshot of the first 512 KiB, taken after the fault is set and before the burner first
    // looks at the camera.
    const std::vector<uint8_t> flash = kvcap::readFlash(m_chip, 0, 0x80000);
    IUsbBurnerWin *burner = IUsbBurnerWin::instance();
    OtaDeviceInfo info;
    QVERIFY(!burner->getDeviceInfo(info));
    QVERIFY(!burner->isDeviceConnected());
    QTemporaryDir dir;
    QSignalSpy failed(burner, &IUsbBurner::burnFailed);
    // The image is a good one for chip D, so the refusal can only come from the camera.
    QVERIFY(!burner->startBurn(writeFile(dir, fwimg::bootableContainer(xu::ChipD, 0x0230))));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toString(), QString("Can't find device"));
    // Nothing reached the flash; without our unit, no control was set at all.
    QVERIFY(kvcap::readFlash(m_chip, 0, 0x80000) == flash);
    QVERIFY(!kvcap::flashChipBootLoaderLoaded(m_chip));
    const std::vector<std::string> calls = m_kernel->calls(kNode);
    // To read the chip word the burner first has to wake and unlock the chip, which takes SET_CUR
    // requests. The chip row is therefore held only to the narrower check below.
    if (fault != "chip")
        QVERIFY(!anyWrite(calls));
    // Selector 5 may not be used at all, while selector 6 may be read but not written.
    for (const auto &call : calls)
        QVERIFY2(call.find("XU 4 5 ") == std::string::npos &&
                     call.find("XU 4 6 SET_CUR") == std::string::npos,
                 call.c_str());
}

void TestV4l2Burner::failingQueriesGiveTheirErrors_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("expected");
    // A stall and a short transfer both end as E_FAIL; the other three errors each keep a result
    // of their own.
    QTest::newRow("device stalls") << EPIPE << int(kvcap::E_FAIL);
    QTest::newRow("short transfer") << EIO << int(kvcap::E_FAIL);
    QTest::newRow("not the control's size") << ENOBUFS << int(kvcap::E_INVALIDARG);
    QTest::newRow("no such control") << ENOENT << int(kvcap::E_PROP_ID_UNSUPPORTED);
    QTest::newRow("unplugged") << ENODEV << int(kvcap::E_DEVICE_REMOVED);
}

void TestV4l2Burner::failingQueriesGiveTheirErrors()
{
    QFETCH(int, error);
    QFETCH(int, expected);
    m_kernel->add(camera());
    auto filter = onlyFilter();
    QVERIFY(filter);
    std::shared_ptr<kvcap::KsControl> control;
    QCOMPARE(kvcap::query(filter, &control), kvcap::S_OK);
    kvcap::KsPropertyNode p;
    p.set = xu::kPropertySet;
    p.flags = kvcap::KSPROPERTY_TYPE_SET | kvcap::KSPROPERTY_TYPE_TOPOLOGY;
    p.id = xu::kSelectorWake;
    p.nodeId = 3;
    uint8_t wake = xu::kWakeCode;
    uint32_t got = 0;
    // The injected error hits the next query only: the same wake request succeeds further down
    // without the error being cleared.
    m_kernel->failIoctl(kNode, UVCIOC_CTRL_QUERY, error);
    QCOMPARE(control->ksProperty(&p, sizeof p, &wake, 1, &got), kvcap::HResult(expected));
    // A size that is not the control's is the kernel's refusal too.
    if (error != ENODEV) {
        // The wake control is one byte long, so two bytes must be refused whatever error was
        // injected before. The one-byte request after it shows that neither failure left the
        // control unusable.
        uint8_t two[2] = {xu::kWakeCode, 0};
        QCOMPARE(control->ksProperty(&p, sizeof p, two, 2, &got), kvcap::E_INVALIDARG);
        QCOMPARE(control->ksProperty(&p, sizeof p, &wake, 1, &got), kvcap::S_OK);
    }
    // Flash is untouched by all of it.
    QCOMPARE(kvcap::flashChipProgrammedBytes(m_chip), uint64_t(0));
}

QTEST_MAIN(TestV4l2Burner)
#include "tst_v4l2burner.moc"
