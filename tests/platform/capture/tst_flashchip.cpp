// The virtual flash chip seen from the extension unit alone (no flashing
// library): configuration, topology, the device side of the protocol, NOR
// programming, the boot rule and re-enumeration.
#include "capture/kvcapturehooks.h"
#include "capture/kvextensionunit.h"

#include <QtTest>

#include <atomic>

using namespace kvcap;
namespace xu = kvcap::xu;

namespace {

// A capture filter of the device with the given path and its extension unit.
struct Unit {
    std::shared_ptr<BaseFilter> filter;
    std::shared_ptr<KsControl> control;
    // The chip's extension unit sits at node 2 when it is the first vendor unit in the topology.
    // Behind another vendor's unit it moves to node 3, so topology() overwrites this field as it
    // walks the nodes.
    uint32_t node = 2;

    // Finds the device by walking the video-input monikers and comparing display names. Without a
    // match, filter and control stay null, and request() uses control unchecked, so pass the path
    // of a device that is attached now.
    explicit Unit(const std::wstring& path)
    {
        std::shared_ptr<SystemDeviceEnum> devices;
        std::shared_ptr<EnumMoniker> list;
        createSystemDeviceEnum(&devices);
        // S_FALSE counts as success in COM, so the test is for S_OK exactly; any other result
        // leaves before list is used.
        if (devices->createClassEnumerator(kCategoryVideoInput, &list, 0) != S_OK)
            return;
        std::shared_ptr<Moniker> m;
        while (list->next(&m) == S_OK) {
            std::wstring name;
            m->getDisplayName(&name);
            if (name == L"@device:pnp:" + path && succeeded(m->bindToObject(&filter)))
                query(filter, &control);
        }
    }

    // Sends one property call to the current node. A get with null data and length 0 is a size
    // query: the chip's unit answers E_MORE_DATA and puts the needed length in returned.
    HResult request(uint32_t selector, bool get, void* data, uint32_t length, uint32_t* returned = nullptr)
    {
        KsPropertyNode p;
        p.set = xu::kPropertySet;
        p.id = selector;
        p.flags = KSPROPERTY_TYPE_TOPOLOGY | (get ? KSPROPERTY_TYPE_GET : KSPROPERTY_TYPE_SET);
        p.nodeId = node;
        // Starts at 0 so that returned has a defined value even if the call reports no length.
        uint32_t got = 0;
        const HResult hr = control->ksProperty(&p, sizeof p, data, length, &got);
        if (returned)
            *returned = got;
        return hr;
    }
    // The bytes are taken by value because request() wants a writable pointer, also for a set.
    HResult send(uint32_t selector, std::vector<uint8_t> bytes)
    {
        return request(selector, false, bytes.data(), uint32_t(bytes.size()));
    }
    // The result has the requested length whether or not the call worked, so callers may index it
    // at once. Pass hr wherever a failure must be told apart from real data.
    std::vector<uint8_t> receive(uint32_t selector, uint32_t length, HResult* hr = nullptr)
    {
        std::vector<uint8_t> b(length);
        const HResult r = request(selector, true, b.data(), length);
        if (hr)
            *hr = r;
        return b;
    }
    // Wakes the chip, then unlocks it in two steps with a read of the answer in between. The &&
    // chain keeps that order and stops at the first step that fails. Status requests and commands
    // need this first, and a Unit made after a reboot or a power loss calls it again.
    bool open()
    {
        return succeeded(send(xu::kSelectorWake, {xu::kWakeCode})) &&
               succeeded(send(xu::kSelectorUnlock, {xu::kUnlockCode1})) &&
               receive(xu::kSelectorUnlock, 1)[0] == xu::kUnlockAnswer &&
               succeeded(send(xu::kSelectorUnlock, {xu::kUnlockCode2}));
    }
    // Two transfers: the set picks the word, the get fetches it. The low byte comes first, so the
    // bytes 0x34, 0x12 give 0x1234.
    uint16_t status(uint8_t subcommand)
    {
        send(xu::kSelectorStatus, {subcommand, 0});
        const auto b = receive(xu::kSelectorStatus, 2);
        return uint16_t(b[0] | b[1] << 8);
    }
    // Announces a transfer: the begin code, then a ten-byte header of type, address, length and
    // check byte, with address and length high byte first. The returned result is that of the
    // header alone. The data chunks and the end code are separate sends by the caller.
    HResult command(uint8_t type, uint32_t address, uint32_t length, bool goodCheck = true)
    {
        std::vector<uint8_t> h = {type,
                                  uint8_t(address >> 24),
                                  uint8_t(address >> 16),
                                  uint8_t(address >> 8),
                                  uint8_t(address),
                                  uint8_t(length >> 24),
                                  uint8_t(length >> 16),
                                  uint8_t(length >> 8),
                                  uint8_t(length),
                                  0};
        uint8_t sum = 0;
        for (int i = 0; i < 9; ++i)
            sum = uint8_t(sum + h[size_t(i)]);
        // The check byte is the complement of the sum of the first nine bytes, modulo 256. For
        // address 0x40000 and length 256 the sum is type + 4 + 1, so a sum of 0x05 would give
        // 0xFA. The bad variant sends the sum itself, which can never equal its own complement.
        h[9] = uint8_t(goodCheck ? ~sum : sum);
        send(xu::kSelectorBegin, {xu::kBeginCode});
        return send(xu::kSelectorHeader, h);
    }
};

// The control length is also the chunk size for data transfers. The default of 256 here differs
// from the 512 that a parsed configuration gets, and the tests' chunk sizes rely on it.
VirtualDeviceConfig chipCamera(int chip = xu::ChipD, uint32_t controlLength = 256)
{
    VirtualDeviceConfig c = plainWebcam(0x4b56, 0x0102, L"Chip Camera");
    c.serial = L"CHIP0001";
    c.flashChip.present = true;
    c.flashChip.chip = chip;
    c.flashChip.controlLength = controlLength;
    return c;
}

} // namespace

class TestFlashChip : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so attachedDevices() starts
    // out empty and index 0 is the device the test attached.
    void init() { detachAllDevices(); }
    void configuration_data();
    void configuration();
    void topology_data();
    void topology();
    void lockedUntilWokenAndUnlocked();
    void controlLengths();
    void headerCheckByte();
    void headerErasesItsSectors();
    void startupFlash();
    void rebootFollowsTheBootSector();
    void powerLossAndRestore();
};

void TestFlashChip::configuration_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("chip");
    QTest::addColumn<int>("controlLength");
    // An empty device object still gets a flash chip. The chip letters map to numbers, with C as 2
    // and D as 3.
    QTest::newRow("default camera carries chip D")
        << QByteArray(R"({"devices": [{}]})") << true << true << 3 << 512;
    QTest::newRow("chip and length") << QByteArray(
                                            R"({"devices": [{"flashChip": {"chip": "C", "controlLength": 60,
        "version": 4660, "board": "B V9", "bootRom": 1, "bootRomIds": "4b56:0fee"}}]})")
                                     << true << true << 2 << 60;
    // The last two values are not compared, because configuration() returns once it has checked
    // that no chip is present. The same goes for all columns after ok in the rows that must fail.
    QTest::newRow("no chip") << QByteArray(R"({"devices": [{"flashChip": false}]})") << true << false << 3
                             << 512;
    QTest::newRow("unknown chip") << QByteArray(R"({"devices": [{"flashChip": {"chip": "G"}}]})") << false
                                  << false << 0 << 0;
    QTest::newRow("flash too small") << QByteArray(R"({"devices": [{"flashChip": {"flashSize": 4096}}]})")
                                     << false << false << 0 << 0;
    // The ids need a colon between them, as in the accepted "4b56:0fee" above; a dash is refused.
    QTest::newRow("bad boot ids") << QByteArray(
                                         R"({"devices": [{"flashChip": {"bootRomIds": "4b56-0fee"}}]})")
                                  << false << false << 0 << 0;
}

void TestFlashChip::configuration()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    QFETCH(bool, present);
    QFETCH(int, chip);
    QFETCH(int, controlLength);
    std::vector<VirtualDeviceConfig> devices;
    std::string error;
    QCOMPARE(parseDeviceConfig(json.toStdString(), &devices, &error), ok);
    if (!ok) {
        // The error text has to name the offending key, not just report a failure.
        QVERIFY(QString::fromStdString(error).contains("flashChip"));
        return;
    }
    QCOMPARE(devices.at(0).flashChip.present, present);
    if (!present)
        return;
    QCOMPARE(devices[0].flashChip.chip, chip);
    QCOMPARE(int(devices[0].flashChip.controlLength), controlLength);
    // Only the "chip and length" row uses chip C, so the values below are the ones in its JSON.
    if (chip == xu::ChipC) {
        QCOMPARE(devices[0].flashChip.version, 4660u);
        QCOMPARE(devices[0].flashChip.board, std::string("B V9"));
        QVERIFY(devices[0].flashChip.bootRom);
        QCOMPARE(devices[0].flashChip.bootRomPid, uint16_t(0x0fee));
    }
}

void TestFlashChip::topology_data()
{
    QTest::addColumn<bool>("chip");
    QTest::addColumn<bool>("foreignFirst");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("ours");
    // With -1 no node index matches ours, so every node has to refuse the property set.
    QTest::newRow("camera without chip") << false << false << 2 << -1;
    QTest::newRow("chip") << true << false << 3 << 2;
    QTest::newRow("another vendor's unit first") << true << true << 4 << 3;
}

void TestFlashChip::topology()
{
    QFETCH(bool, chip);
    QFETCH(bool, foreignFirst);
    QFETCH(int, nodes);
    QFETCH(int, ours);
    VirtualDeviceConfig c = chipCamera();
    c.flashChip.present = chip;
    c.flashChip.foreignNodeFirst = foreignFirst;
    Unit unit(attachDevice(c));
    std::shared_ptr<KsTopologyInfo> topology;
    QCOMPARE(query(unit.filter, &topology), S_OK);
    uint32_t count = 0;
    QCOMPARE(topology->numNodes(&count), S_OK);
    QCOMPARE(int(count), nodes);
    Guid type;
    // Node indexes run from 0 to count - 1, so count itself is the first invalid one.
    QCOMPARE(topology->nodeType(count, &type), E_INVALIDARG);
    for (uint32_t i = 0; i < count; ++i) {
        QCOMPARE(topology->nodeType(i, &type), S_OK);
        unit.node = i;
        uint32_t length = 0;
        // The chip has been neither woken nor unlocked here: a size query is answered even while
        // it sleeps.
        const HResult hr = unit.request(xu::kSelectorData, true, nullptr, 0, &length);
        // Only our unit knows our property set.
        QCOMPARE(hr, int(i) == ours ? E_MORE_DATA : E_PROP_ID_UNSUPPORTED);
        // Nodes 0 and 1 belong to the plain camera; vendor units follow from index 2.
        QCOMPARE(type == kNodeTypeDevSpecific, i >= 2);
    }
}

void TestFlashChip::lockedUntilWokenAndUnlocked()
{
    Unit unit(attachDevice(chipCamera()));
    HResult hr = S_OK;
    unit.receive(xu::kSelectorUnlock, 1, &hr);
    QCOMPARE(hr, E_FAIL); // asleep
    QCOMPARE(unit.send(xu::kSelectorWake, {xu::kWakeCode}), S_OK);
    QCOMPARE(unit.receive(xu::kSelectorUnlock, 1)[0], xu::kLockedStatus);
    QCOMPARE(unit.send(xu::kSelectorStatus, {0, 0}), E_FAIL); // locked
    QVERIFY(unit.open());
    QCOMPARE(unit.receive(xu::kSelectorUnlock, 1)[0], xu::kUnlockedStatus);
    QCOMPARE(unit.status(xu::kStatusModeWord), xu::kModeFirmware);
    // The chip word holds the id shifted up by four bits, with 2 in the low nibble. An id of 0x12
    // would read as 0x122.
    QCOMPARE(unit.status(xu::kStatusChipWord), uint16_t(xu::kChips[xu::ChipD].id << 4 | 2));
}

void TestFlashChip::controlLengths()
{
    Unit unit(attachDevice(chipCamera(xu::ChipD, 60)));
    // Pairs of selector and expected length. Selectors 6 and 9 match the configured control length
    // of 60, while the others differ from it.
    const std::pair<uint32_t, uint32_t> expected[] = {{1, 1},  {2, 1},  {3, 2}, {4, 1},
                                                      {5, 10}, {6, 60}, {8, 1}, {9, 60}};
    for (const auto& e : expected) {
        uint32_t length = 0;
        QCOMPARE(unit.request(e.first, true, nullptr, 0, &length), E_MORE_DATA);
        QCOMPARE(length, e.second);
    }
    uint32_t length = 0;
    // Selector 7 is a gap in the numbering and is refused even by the right node.
    QCOMPARE(unit.request(7, true, nullptr, 0, &length), E_PROP_ID_UNSUPPORTED);
}

void TestFlashChip::headerCheckByte()
{
    Unit unit(attachDevice(chipCamera()));
    QVERIFY(unit.open());
    QCOMPARE(unit.command(xu::kCommandReadFlash, 0x40000, 256, false), E_FAIL);
    QCOMPARE(unit.command(xu::kCommandReadFlash, 0x40000, 250), E_INVALIDARG); // not whole chunks
    // 512 is two whole chunks, so the length rule is met and only the range can fail: the read
    // would run up to 0x80100.
    QCOMPARE(unit.command(xu::kCommandReadFlash, 0x7FF00, 512), E_INVALIDARG); // past the end of flash
    // A good header is accepted straight after three refused ones, with no new wake or unlock.
    QCOMPARE(unit.command(xu::kCommandReadFlash, 0x40000, 256), S_OK);
    HResult hr = E_FAIL;
    const auto chunk = unit.receive(xu::kSelectorData, 256, &hr);
    QCOMPARE(hr, S_OK);
    // The hook reads the flash directly, which gives a reference that does not pass through the
    // protocol.
    QCOMPARE(chunk, kvcap::readFlash(attachedDevices().at(0), 0x40000, 256));
}

void TestFlashChip::headerErasesItsSectors()
{
    const std::wstring path = attachDevice(chipCamera());
    Unit unit(path);
    QVERIFY(unit.open());
    // A header for a flash write erases every 4 KB sector it reaches.
    QVERIFY(kvcap::writeFlash(path, 0x51000, std::vector<uint8_t>(0x2000, 0x00)));
    // The range 0x51800 to 0x518FF lies inside the first sector. That whole sector must be erased
    // before any data arrives, and the second must keep its zeros.
    QCOMPARE(unit.command(xu::kCommandFlash, 0x51800, 256), S_OK);
    QCOMPARE(kvcap::readFlash(path, 0x51000, 0x1000), std::vector<uint8_t>(0x1000, 0xFF));
    QCOMPARE(kvcap::readFlash(path, 0x52000, 0x1000), std::vector<uint8_t>(0x1000, 0x00));
    QCOMPARE(unit.send(xu::kSelectorData, std::vector<uint8_t>(256, 0x5A)), S_OK);
    QCOMPARE(unit.send(xu::kSelectorEnd, {xu::kEndCode}), S_OK);
    QCOMPARE(kvcap::readFlash(path, 0x51800, 256), std::vector<uint8_t>(256, 0x5A));
    // A weak cell keeps its erased value once.
    QVERIFY(kvcap::injectChipFault(path, ChipFault::WeakCell, 0x51900));
    // The fault is set before the command. This header erases the sector again, so the 0x5A chunk
    // written above is gone as well.
    QCOMPARE(unit.command(xu::kCommandFlash, 0x51900, 256), S_OK);
    QCOMPARE(unit.send(xu::kSelectorData, std::vector<uint8_t>(256, 0xA5)), S_OK);
    // The flash is read before the end code is sent: a chunk is programmed as it arrives.
    QCOMPARE(kvcap::readFlash(path, 0x51900, 1), std::vector<uint8_t>{0xFF});
    QCOMPARE(kvcap::readFlash(path, 0x51901, 1), std::vector<uint8_t>{0xA5});
    // A chunk of the wrong length, or data without a command, is refused.
    QCOMPARE(unit.send(xu::kSelectorData, std::vector<uint8_t>(255, 0)), E_INVALIDARG);
    QCOMPARE(unit.send(xu::kSelectorEnd, {xu::kEndCode}), S_OK);
    QCOMPARE(unit.send(xu::kSelectorData, std::vector<uint8_t>(256, 0)), E_FAIL);
}

void TestFlashChip::startupFlash()
{
    VirtualDeviceConfig c = chipCamera(xu::ChipB);
    c.flashChip.project = "bookcam-b";
    const std::wstring path = attachDevice(c);
    xu::BootHeader boot;
    const std::vector<uint8_t> first = readFlash(path, 0, xu::kBootSectorSize);
    QVERIFY(xu::readBootHeader(first.data(), first.size(), &boot));
    QCOMPARE(boot.version, 0x0100u);
    QCOMPARE(QString(boot.board), QString("KVB-D2 V2.0"));
    // The identity block: its layout and folded sum.
    const std::vector<uint8_t> id = readFlash(path, xu::kIdentityAddress, 306);
    QCOMPARE(id, makeIdentityBlock("bookcam-b", 0x4b56, 0x0102, u"Chip Camera", u"CHIP0001",
                                   u"Kestavon Video", u"Kestavon Audio"));
    // Bytes 2 and 3, high byte first, give 0x0132, which is 306, the size of the block.
    QCOMPARE(id[2], uint8_t(0x01));
    QCOMPARE(id[3], uint8_t(0x32));
    uint32_t sum = 0;
    // The sum starts at byte 2 because bytes 0 and 1 store it.
    for (size_t i = 2; i < 306; ++i) {
        sum += id[i];
        // The carry is added back in at the low end: 0x1FE becomes 0xFE + 1 = 0xFF. The sum
        // therefore never exceeds 0xFF, and the stored high byte must be 0.
        if (sum >= 256)
            sum = (sum & 0xFF) + 1;
    }
    QCOMPARE(uint32_t(id[0] << 8 | id[1]), sum);
    // Chip B keeps descriptor block 0 at 0x20000.
    const std::vector<uint8_t> block = readFlash(path, 0x20000, 8);
    // This is the same value as the version in the boot header.
    QCOMPARE(uint32_t(block[2] << 8 | block[3]), 0x0100u);
}

void TestFlashChip::rebootFollowsTheBootSector()
{
    const std::wstring path = attachDevice(chipCamera(xu::ChipC));
    std::atomic<int> arrivals{0}, removals{0};
    // Registered after attachDevice(), so the first arrival is not counted and the reboot alone
    // should add one removal and one arrival. The lambda holds references to the local counters,
    // so it has to be unregistered before they go out of scope.
    const int handle = registerDeviceNotification(
        kCategoryCapture, [&](bool arrived, const std::wstring&) { ++(arrived ? arrivals : removals); });
    // One changed byte in the boot sector: after the reboot the chip waits
    // in its boot ROM, under its boot-ROM ids.
    QVERIFY(writeFlash(path, 0x8000, {0x00}));
    {
        Unit unit(path);
        QVERIFY(unit.open());
        QCOMPARE(unit.send(xu::kSelectorWake, {xu::kRebootCode}), S_OK);
        uint32_t length = 0;
        // The reboot request itself succeeds, but the control bound to the old device is dead
        // afterwards. A new Unit on the new path is needed.
        QCOMPARE(unit.request(xu::kSelectorData, true, nullptr, 0, &length), E_DEVICE_REMOVED);
    }
    QCOMPARE(removals.load(), 1);
    QCOMPARE(arrivals.load(), 1);
    unregisterDeviceNotification(handle);
    // The path from the first attach keeps identifying the chip in the hooks, even while the
    // device is listed under another path.
    const std::wstring bootRom = flashChipPath(path);
    QVERIFY(QString::fromStdWString(bootRom).contains("vid_4b56&pid_0fc0"));
    QVERIFY(flashChipInBootRom(path));
    Unit unit(bootRom);
    QVERIFY(unit.open());
    QCOMPARE(unit.status(xu::kStatusModeWord), xu::kModeBootRom);
    // Flash commands wait for a boot loader; a wrong one is not taken.
    QCOMPARE(unit.command(xu::kCommandReadFlash, 0, 256), E_FAIL);
    // 10240 bytes make 40 chunks of 256. The image starts with "KVBL" but is otherwise zero.
    std::vector<uint8_t> loader(10240, 0);
    std::memcpy(loader.data(), "KVBL", 4);
    // Unlike the flash read above, a RAM write is accepted without a boot loader, since this is
    // how one gets in.
    QCOMPARE(unit.command(xu::kCommandRam, 0, 10240), S_OK);
    for (uint32_t at = 0; at < 10240; at += 256)
        QCOMPARE(unit.send(xu::kSelectorData,
                           std::vector<uint8_t>(loader.begin() + at, loader.begin() + at + 256)),
                 S_OK);
    QCOMPARE(unit.send(xu::kSelectorEnd, {xu::kEndCode}), S_OK);
    // Every transfer step reported S_OK, so the refusal shows only in this hook.
    QVERIFY(!flashChipBootLoaderLoaded(path));
    // Mending the byte and rebooting brings the firmware back, at the old path.
    QVERIFY(writeFlash(path, 0x8000, {uint8_t(0x8000 * 13 + 7)}));
    QCOMPARE(unit.send(xu::kSelectorWake, {xu::kRebootCode}), S_OK);
    QCOMPARE(flashChipPath(path), path);
    QVERIFY(!flashChipInBootRom(path));
}

void TestFlashChip::powerLossAndRestore()
{
    const std::wstring path = attachDevice(chipCamera());
    Unit unit(path);
    QVERIFY(unit.open());
    QVERIFY(injectChipFault(path, ChipFault::PowerLossAfterBytes, 100));
    // The fault counts chunk bytes, so the header still succeeds. It also erases the sector, which
    // is why the first byte not programmed reads 0xFF below.
    QCOMPARE(unit.command(xu::kCommandFlash, 0x60000, 256), S_OK);
    QCOMPARE(unit.send(xu::kSelectorData, std::vector<uint8_t>(256, 0x11)), E_DEVICE_REMOVED);
    QVERIFY(attachedDevices().empty());
    QVERIFY(flashChipPath(path).empty());
    // The chip stopped in the middle of the chunk.
    QCOMPARE(readFlash(path, 0x60000, 101), [] {
        std::vector<uint8_t> v(101, 0x11);
        v[100] = 0xFF;
        return v;
    }());
    QCOMPARE(restoreChipPower(path), path);
    // The earlier Unit is bound to the removed device, and the restored chip is woken and unlocked
    // afresh.
    Unit again(path);
    QVERIFY(again.open());
    QCOMPARE(again.status(xu::kStatusModeWord), xu::kModeFirmware);
    QVERIFY(restoreChipPower(path).empty()); // it has power
}

// Supplies main() with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestFlashChip)
#include "tst_flashchip.moc"
