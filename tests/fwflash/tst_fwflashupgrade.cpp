// Firmware upgrades on the virtual flash chip: the order sections reach the
// chip, verification, and what interrupted or failing upgrades leave.
#include "chiprig.h"
#include "firmwareimages.h"
#include "upgrade.h"
#include "xutransport.h"

#include <QtTest>

#include <atomic>

namespace xu = kvcap::xu;
using kvcap::ChipFault;

namespace {

struct Header {
    uint8_t type;
    uint32_t address;
    uint32_t length;
    int step;
};

std::vector<Header> headers(const std::wstring& path)
{
    std::vector<Header> out;
    for (const auto& r : kvcap::extensionUnitHistory(path))
        if (r.header)
            out.push_back({r.type, r.address, r.transferLength, r.tag});
    return out;
}

// The chip restarts as after the upgrade's own reboot code.
void reboot(ChipRig& rig)
{
    fwflash::XuTransport(rig.filter.get(), rig.node).send(xu::kSelectorWake, &xu::kRebootCode, 1);
    QVERIFY(rig.bind());
}

int runningVersion(ChipRig& rig)
{
    int version = -1;
    if (rig.check() != kvcap::S_OK ||
        TRV_Device_Version_Get(rig.filter.get(), rig.node, &version) != kvcap::S_OK)
        return -1;
    return version;
}

// Boot section, identity record at 0x30000, then section A of `size` bytes
// at 0x40000 and section B of 0x4000 bytes at `second`; with `bFirst`, B
// comes before A in the section table.
std::vector<uint8_t> twoSections(uint32_t second, uint32_t size = 0x4000, bool bFirst = false)
{
    std::vector<uint8_t> image = fwimg::Container(xu::ChipD, 0x0500)
                                     .bootSection(xu::kBootSectorSize)
                                     .identity(0x30000, {})
                                     .section(0x40000, fwimg::pattern(size, 3))
                                     .section(second, fwimg::pattern(0x4000, 5))
                                     .build();
    if (bFirst) {
        const size_t a = 60 + 12 * 2, b = 60 + 12 * 3; // entries sorted by address
        std::swap_ranges(image.begin() + long(a), image.begin() + long(a + 12), image.begin() + long(b));
        image = fwimg::resealed(image);
    }
    return image;
}

// Boot section, identity record at 0x30000, and one section of `size`
// bytes at `address`.
std::vector<uint8_t> withSection(uint32_t address, size_t size)
{
    return fwimg::Container(xu::ChipD, 0x0500)
        .bootSection(0x10000)
        .identity(0x30000, {})
        .section(address, fwimg::pattern(size, address))
        .build();
}

HRESULT upgrade(ChipRig& rig, const std::vector<uint8_t>& image, float* progress, int verify = 1)
{
    return TRV_Upgrade(rig.moniker.get(), rig.filter.get(), rig.node, image.data(), int(image.size()), verify,
                       progress);
}

} // namespace

class TestFwflashUpgrade : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rawImageOnChipInBootRom();
    void rawImageInAnyChunk_data();
    void rawImageInAnyChunk();
    void containerOnRunningChip();
    void sectionsApartAreWritten_data();
    void sectionsApartAreWritten();
    void sectionsUpToTheFlashEndAreWritten_data();
    void sectionsUpToTheFlashEndAreWritten();
    void imageForAnotherChipWritesNothing();
    void refusedBeforeAnyWrite_data();
    void refusedBeforeAnyWrite();
    void bootSectorReordering_data();
    void bootSectorReordering();
    void readBackDifference_data();
    void readBackDifference();
    void powerLoss_data();
    void powerLoss();
};

void TestFwflashUpgrade::initTestCase()
{
    kvcap::setExtensionUnitTagProbe([] { return __atomic_load_n(&enUpgradeStep, __ATOMIC_RELAXED); });
}

void TestFwflashUpgrade::rawImageOnChipInBootRom()
{
    ChipRig rig(ChipRig::camera(xu::ChipC, true));
    std::atomic<int> arrivals{0}, removals{0};
    const int handle =
        kvcap::registerDeviceNotification(kvcap::kCategoryCapture, [&](bool arrived, const std::wstring&) {
            ++(arrived ? arrivals : removals);
        });
    QCOMPARE(rig.check(), kvcap::S_OK);
    kvcap::clearExtensionUnitHistory(rig.path);
    const std::vector<uint8_t> image = fwimg::rawImage(); // 200 KB, version 0x0230
    float progress = -1;
    QCOMPARE(upgrade(rig, image, &progress), kvcap::S_OK);
    QCOMPARE(enUpgradeStep, 501);
    QCOMPARE(progress, 1.0f);

    // Boot loader to RAM, 0xFF block, the part past 64 KB, the first 64 KB
    // last; only the last two are read back.
    const std::vector<Header> h = headers(rig.path);
    QCOMPARE(h.size(), size_t(6));
    const Header expected[6] = {{xu::kCommandRam, 0, 10240, 100},
                                {xu::kCommandFlash, 0, 0x10000, 101},
                                {xu::kCommandFlash, 0x10000, 139264, 102},
                                {xu::kCommandFlash, 0, 0x10000, 103},
                                {xu::kCommandReadFlash, 0x10000, 139264, 302},
                                {xu::kCommandReadFlash, 0, 0x10000, 303}};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(h[size_t(i)].type, expected[i].type);
        QCOMPARE(h[size_t(i)].address, expected[i].address);
        QCOMPARE(h[size_t(i)].length, expected[i].length);
        QCOMPARE(h[size_t(i)].step, expected[i].step);
    }
    const auto history = kvcap::extensionUnitHistory(rig.path);
    QCOMPARE(history.back().selector, uint32_t(xu::kSelectorWake));
    QCOMPARE(history.back().tag, 500);

    // The reboot re-enumerated the camera, now with its firmware's ids.
    QCOMPARE(removals.load(), 1);
    QCOMPARE(arrivals.load(), 1);
    kvcap::unregisterDeviceNotification(handle);
    QVERIFY(rig.bind());
    QVERIFY(kvcap::flashChipPath(rig.path) != rig.path);
    QVERIFY(!kvcap::flashChipInBootRom(rig.path));
    QCOMPARE(rig.flash(0, uint32_t(image.size())), image);
    QCOMPARE(runningVersion(rig), 0x0230);
}

void TestFwflashUpgrade::rawImageInAnyChunk_data()
{
    QTest::addColumn<uint>("chunk"); // the chip's data control length
    QTest::addColumn<bool>("bootRom");
    QTest::addColumn<uint>("part"); // the start, written last
    QTest::newRow("chunks of 512") << 512u << false << 0x10000u;
    // 64 KB is no whole number of these chunks: the first 64 KB, written
    // last, filled their last chunk with zeros past 64 KB and erased the
    // unit under it, the start of the rest; the read-back failed, the boot
    // sector was blanked and the chip stayed in its boot ROM.
    QTest::newRow("chunks of 768") << 768u << false << 0xF000u;
    QTest::newRow("chunks of 768, boot ROM") << 768u << true << 0xF000u;
    QTest::newRow("chunks of 60, boot ROM") << 60u << true << 0xF000u;
    QTest::newRow("chunks of 36 KB") << 36864u << false << 0x9000u;
}

// A raw image is written in two parts, its start last: in whole chunks that
// end on an erase unit, so neither write reaches the other's bytes, and the
// camera runs the new firmware.
void TestFwflashUpgrade::rawImageInAnyChunk()
{
    QFETCH(uint, chunk);
    QFETCH(bool, bootRom);
    QFETCH(uint, part);
    ChipRig rig(ChipRig::camera(xu::ChipC, bootRom, chunk));
    QCOMPARE(rig.check(), kvcap::S_OK);
    kvcap::clearExtensionUnitHistory(rig.path);
    const std::vector<uint8_t> image = fwimg::rawImage();
    const uint32_t rest = uint32_t(image.size()) - part;
    const auto whole = [chunk](uint32_t size) { return (size + chunk - 1) / chunk * chunk; };
    float progress = 0;
    QCOMPARE(upgrade(rig, image, &progress), kvcap::S_OK);
    QCOMPARE(enUpgradeStep, 501);
    std::vector<Header> h = headers(rig.path);
    if (bootRom) {
        QVERIFY(!h.empty());
        QCOMPARE(h.front().type, uint8_t(xu::kCommandRam));
        h.erase(h.begin());
    }
    const int first = bootRom ? 101 : 100;
    const Header expected[5] = {{xu::kCommandFlash, 0, whole(0x10000), first},
                                {xu::kCommandFlash, part, whole(rest), first + 1},
                                {xu::kCommandFlash, 0, part, first + 2},
                                {xu::kCommandReadFlash, part, whole(rest), first + 201},
                                {xu::kCommandReadFlash, 0, part, first + 202}};
    QCOMPARE(h.size(), size_t(5));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(h[size_t(i)].type, expected[i].type);
        QCOMPARE(h[size_t(i)].address, expected[i].address);
        QCOMPARE(h[size_t(i)].length, expected[i].length);
        QCOMPARE(h[size_t(i)].step, expected[i].step);
    }
    reboot(rig);
    QVERIFY(!kvcap::flashChipInBootRom(rig.path));
    QCOMPARE(rig.flash(0, uint32_t(image.size())), image);
    QCOMPARE(runningVersion(rig), 0x0230);
}

void TestFwflashUpgrade::containerOnRunningChip()
{
    ChipRig rig(ChipRig::camera(xu::ChipD));
    QCOMPARE(rig.check(), kvcap::S_OK);
    kvcap::clearExtensionUnitHistory(rig.path);
    fwimg::Identity id;
    id.product = u"Container Cam";
    const std::vector<uint8_t> image = fwimg::bootableContainer(xu::ChipD, 0x0300, id);
    float progress = 0;
    QCOMPARE(upgrade(rig, image, &progress), kvcap::S_OK);
    // Firmware runs: no boot loader. Sections sorted by address: 0, 0x22000,
    // 0x30000; 0x22000 and 0x30000 keep their order between 0xFF and boot.
    const std::vector<Header> h = headers(rig.path);
    QCOMPARE(h.size(), size_t(7));
    QCOMPARE(h[0].address, 0u);
    QCOMPARE(h[1].address, 0x22000u);
    QCOMPARE(h[2].address, 0x30000u);
    QCOMPARE(h[3].address, 0u);
    QCOMPARE(h[4].type, uint8_t(xu::kCommandReadFlash));
    reboot(rig);
    QCOMPARE(runningVersion(rig), 0x0300);
    void* block = nullptr;
    int size = 0, address = 0;
    QCOMPARE(TRV_UsbDescFlash_Get(rig.filter.get(), rig.node, &block, &size, &address, 0), kvcap::S_OK);
    wchar_t text[40];
    QCOMPARE(TRV_UsbDescFlash_GetProductStr(block, text, 40), 0);
    QCOMPARE(QString::fromWCharArray(text), QString("Container Cam"));
    TRV_Memory_Release(&block);
    QVERIFY(!block);
}

void TestFwflashUpgrade::sectionsApartAreWritten_data()
{
    QTest::addColumn<uint>("size"); // of section A at 0x40000
    QTest::addColumn<uint>("second");
    QTest::addColumn<bool>("bFirst");
    QTest::newRow("touching in the file and the flash") << 0x4000u << 0x44000u << false;
    // A's last chunk and its erase unit end at 0x41000.
    QTest::newRow("16 bytes, next in the next erase unit") << 16u << 0x41000u << false;
    QTest::newRow("16 bytes, next in the next erase unit, table reversed") << 16u << 0x41000u << true;
    QTest::newRow("16 bytes, next far away") << 16u << 0x50000u << false;
}

void TestFwflashUpgrade::sectionsApartAreWritten()
{
    QFETCH(uint, size);
    QFETCH(uint, second);
    QFETCH(bool, bFirst);
    ChipRig rig(ChipRig::camera(xu::ChipD));
    QCOMPARE(rig.check(), kvcap::S_OK);
    float progress = 0;
    QCOMPARE(upgrade(rig, twoSections(second, size, bFirst), &progress), kvcap::S_OK);
    reboot(rig);
    QCOMPARE(runningVersion(rig), 0x0500);
    QVERIFY(rig.flash(0x40000, size) == fwimg::pattern(size, 3));
    QVERIFY(rig.flash(second, 0x4000) == fwimg::pattern(0x4000, 5));
}

void TestFwflashUpgrade::sectionsUpToTheFlashEndAreWritten_data()
{
    QTest::addColumn<QList<uint>>("addresses");
    QTest::addColumn<QList<uint>>("sizes");
    QTest::newRow("512 bytes at 0x7FE00") << QList<uint>{0x7FE00} << QList<uint>{0x200};
    QTest::newRow("4 KB at 0x7F000") << QList<uint>{0x7F000} << QList<uint>{0x1000};
    QTest::newRow("64 KB at 0x60000 and 0x70000")
        << QList<uint>{0x60000, 0x70000} << QList<uint>{0x10000, 0x10000};
}

void TestFwflashUpgrade::sectionsUpToTheFlashEndAreWritten()
{
    QFETCH(QList<uint>, addresses);
    QFETCH(QList<uint>, sizes);
    fwimg::Container image(xu::ChipD, 0x0500);
    image.bootSection(0x10000).identity(0x30000, {});
    for (int i = 0; i < addresses.size(); ++i)
        image.section(addresses[i], fwimg::pattern(sizes[i], addresses[i]));
    ChipRig rig(ChipRig::camera(xu::ChipD));
    QCOMPARE(rig.check(), kvcap::S_OK);
    float progress = 0;
    QCOMPARE(upgrade(rig, image.build(), &progress), kvcap::S_OK);
    reboot(rig);
    QCOMPARE(runningVersion(rig), 0x0500);
    for (int i = 0; i < addresses.size(); ++i)
        QVERIFY(rig.flash(addresses[i], sizes[i]) == fwimg::pattern(sizes[i], addresses[i]));
}

void TestFwflashUpgrade::imageForAnotherChipWritesNothing()
{
    ChipRig rig(ChipRig::camera(xu::ChipF));
    QCOMPARE(rig.check(), kvcap::S_OK);
    const std::vector<uint8_t> before = rig.flash(0, 0x80000);
    const uint64_t programmed = kvcap::flashChipProgrammedBytes(rig.path);
    float progress = 0;
    QCOMPARE(upgrade(rig, fwimg::bootableContainer(xu::ChipB, 0x0400), &progress), kvcap::E_FAIL);
    QCOMPARE(enUpgradeStep, 5);
    QCOMPARE(kvcap::flashChipProgrammedBytes(rig.path), programmed);
    QVERIFY(rig.flash(0, 0x80000) == before);
}

void TestFwflashUpgrade::refusedBeforeAnyWrite_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("chipWord");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("step");
    QTest::addColumn<uint>("chunk"); // the chip's data control length
    auto bytes = [](const std::vector<uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
    };
    const int d = xu::ChipD, c = xu::ChipC;
    std::vector<uint8_t> good = fwimg::bootableContainer(xu::ChipD, 0x0500);
    QTest::newRow("good image, unknown chip")
        << d << bytes(good) << 0x7770 << int(kvcap::E_UNEXPECTED) << 3 << 512u;
    std::vector<uint8_t> damaged = good;
    damaged[damaged.size() / 2] ^= 0x40; // a byte of the boot section
    QTest::newRow("container sum wrong") << d << bytes(damaged) << -1 << -2 << 4 << 512u;
    std::vector<uint8_t> record =
        fwimg::Container(xu::ChipD, 0x0500).bootSection(0x10000).identity(0x30000, {}).build();
    const size_t recordAt = fwimg::le32(record, 60 + 12 + 4); // second section: the identity record
    record[recordAt + 60] ^= 1;
    QTest::newRow("identity record sum wrong")
        << d << bytes(fwimg::resealed(record)) << -1 << -2 << 4 << 512u;
    std::vector<uint8_t> shortRaw = fwimg::rawImage();
    shortRaw.resize(0x143FF);
    QTest::newRow("raw image too short") << d << bytes(shortRaw) << -1 << -2 << 4 << 512u;
    fwimg::Container many(xu::ChipD, 0x0500);
    many.bootSection(0x20000).identity(0x30000, {});
    for (uint32_t i = 0; i < 13; ++i)
        many.section(0x50000 + 0x1000 * i, fwimg::pattern(0x1000, i));
    QTest::newRow("no room to split the boot section") << d << bytes(many.build()) << -1 << -1 << 7 << 512u;

    // The chips' flash is 512 KB. A raw image has no sum: only its size
    // tells a cut or padded one.
    for (const size_t size : {size_t(600 * 1024), size_t(2048 * 1024), size_t(150 * 1024)}) {
        fwimg::RawSpec spec;
        spec.size = size;
        QTest::addRow("raw image of %zu KB", size / 1024)
            << c << bytes(fwimg::rawImage(spec)) << -1 << -2 << 4 << 512u;
    }
    // No start of a raw image within the boot sector ends on both a whole
    // chunk and an erase unit: written, the start's last chunk wiped the
    // rest's first bytes and the chip stayed in its boot ROM.
    for (const uint chunk : {1000u, 65535u})
        QTest::addRow("raw image in chunks of %u", chunk)
            << c << bytes(fwimg::rawImage()) << -1 << -2 << 4 << chunk;
    // Past the end of the flash, or ending inside it with a write that runs
    // past it: the last chunk of 512 bytes, filled with zeros, and the 4 KB
    // unit erased under it. Such a write failed after the boot sector was
    // blanked, and the chip came up in its boot ROM.
    QTest::newRow("section past the end of the flash")
        << d << bytes(withSection(0x7F000, 0x4000)) << -1 << -2 << 4 << 512u;
    QTest::newRow("section at 16 MB") << d << bytes(withSection(0x1000000, 0x1000)) << -1 << -2 << 4 << 512u;
    QTest::newRow("16 bytes at 0x7FFF0") << d << bytes(withSection(0x7FFF0, 16)) << -1 << -2 << 4 << 512u;
    QTest::newRow("256 bytes at 0x7FF00") << d << bytes(withSection(0x7FF00, 256)) << -1 << -2 << 4 << 512u;
    QTest::newRow("511 bytes at 0x7FE01") << d << bytes(withSection(0x7FE01, 511)) << -1 << -2 << 4 << 512u;
    QTest::newRow("the last 4 KB in chunks of 8 KB")
        << d << bytes(withSection(0x7F000, 0x1000)) << -1 << -2 << 4 << 8192u;
    // Layouts that pass every sum but cannot be written as they stand: each
    // used to be written and left the chip in its boot ROM, or running the
    // header's bytes as code.
    // Entries sorted by address: 0 boot, 1 identity (0x30000), 2 and 3.
    const auto entry = [](int i) { return size_t(60 + 12 * i); };
    QTest::newRow("sections overlap in the flash by one byte")
        << d << bytes(twoSections(0x43FFF)) << -1 << -2 << 4 << 512u;
    QTest::newRow("sections overlap in the flash")
        << d << bytes(twoSections(0x41000)) << -1 << -2 << 4 << 512u;
    std::vector<uint8_t> moved = twoSections(0x50000);
    fwimg::putLe32(moved, entry(3), 0x40000);
    QTest::newRow("section moved onto another's address")
        << d << bytes(fwimg::resealed(moved)) << -1 << -2 << 4 << 512u;
    std::vector<uint8_t> bootSector =
        fwimg::Container(xu::ChipD, 0x0500).bootSection(0x8000).identity(0x30000, {}).build();
    fwimg::putLe32(bootSector, entry(1), 0x8000);
    fwimg::putLe32(bootSector, 24, 0x8000);
    QTest::newRow("section inside the boot sector")
        << d << bytes(fwimg::resealed(bootSector)) << -1 << -2 << 4 << 512u;
    for (const uint32_t offset : {0u, 60u}) {
        std::vector<uint8_t> header = twoSections(0x50000);
        fwimg::putLe32(header, entry(2) + 4, offset);
        QTest::addRow("section read from file offset %u", offset)
            << d << bytes(fwimg::resealed(header)) << -1 << -2 << 4 << 512u;
    }
    std::vector<uint8_t> shared = twoSections(0x50000);
    fwimg::putLe32(shared, entry(3) + 4, fwimg::le32(shared, entry(2) + 4) + 0x2000);
    QTest::newRow("sections share bytes of the file")
        << d << bytes(fwimg::resealed(shared)) << -1 << -2 << 4 << 512u;

    // What a write reaches: A (16 bytes at 0x40000) is written as a chunk of
    // 512 bytes ending in zeros, after the chip erased the 4 KB unit under
    // it. B in that chunk or that unit is wiped or zeroed by A's write, or
    // wipes A, whichever comes first in the table.
    for (const bool bFirst : {false, true})
        QTest::addRow("section in another's last chunk%s", bFirst ? ", table reversed" : "")
            << d << bytes(twoSections(0x40010, 16, bFirst)) << -1 << -2 << 4 << 512u;
    QTest::newRow("section in another's erase unit")
        << d << bytes(twoSections(0x40200, 16)) << -1 << -2 << 4 << 512u;
    // Chunks of 8 KB: A's zeros reach into B's erase unit at 0x41000.
    QTest::newRow("section under another's last 8 KB chunk")
        << d << bytes(twoSections(0x41000, 16)) << -1 << -2 << 4 << 8192u;
    // The chip would not start the boot sector, or not even write one: it
    // kept running its old firmware, or came up in its boot ROM.
    std::vector<uint8_t> headless = fwimg::bootableContainer(xu::ChipD, 0x0500);
    const size_t bootAt = fwimg::le32(headless, entry(0) + 4);
    std::fill(headless.begin() + long(bootAt + xu::kBootHeaderOffset),
              headless.begin() + long(bootAt + xu::kBootHeaderOffset + xu::kBootHeaderSize), 0);
    QTest::newRow("boot section without its boot header")
        << d << bytes(fwimg::resealed(headless)) << -1 << -2 << 4 << 512u;
    QTest::newRow("no section at address 0") << d
                                             << bytes(fwimg::Container(xu::ChipD, 0x0500)
                                                          .identity(0x30000, {})
                                                          .section(0x40000, fwimg::pattern(0x4000, 3))
                                                          .build())
                                             << -1 << -2 << 4 << 512u;

    // The last section ends 1 to 3 bytes past the last whole word, which the
    // image sum leaves out: a changed byte there went unnoticed.
    for (size_t tail = 1; tail <= 3; ++tail) {
        std::vector<uint8_t> image = withSection(0x50000, 0x1000 + tail);
        image.resize(image.size() - 4 + tail); // without the fill to a whole word
        image = fwimg::resealed(image);
        image.back() ^= 0x5A;
        QTest::addRow("container with %zu bytes past its sum", tail)
            << d << bytes(image) << -1 << -2 << 4 << 512u;
    }
}

void TestFwflashUpgrade::refusedBeforeAnyWrite()
{
    QFETCH(int, chip);
    QFETCH(QByteArray, image);
    QFETCH(int, chipWord);
    QFETCH(int, result);
    QFETCH(int, step);
    QFETCH(uint, chunk);
    ChipRig rig(ChipRig::camera(chip, false, chunk));
    QCOMPARE(rig.check(), kvcap::S_OK);
    if (chipWord >= 0)
        QVERIFY(kvcap::injectChipFault(rig.path, ChipFault::ChipWord, chipWord));
    int version = -1;
    QCOMPARE(TRV_Device_Version_Get(rig.filter.get(), rig.node, &version), kvcap::S_OK);
    const uint64_t programmed = kvcap::flashChipProgrammedBytes(rig.path);
    float progress = 0.25f;
    QCOMPARE(TRV_Upgrade(rig.moniker.get(), rig.filter.get(), rig.node, image.constData(), image.size(), 1,
                         &progress),
             result);
    QCOMPARE(enUpgradeStep, step);
    // Nothing erased: after a restart the camera runs its old firmware.
    QCOMPARE(kvcap::flashChipProgrammedBytes(rig.path), programmed);
    kvcap::clearChipFaults(rig.path);
    reboot(rig);
    QVERIFY(!kvcap::flashChipInBootRom(rig.path));
    QCOMPARE(runningVersion(rig), version);
}

void TestFwflashUpgrade::bootSectorReordering_data()
{
    QTest::addColumn<QList<uint>>("addresses"); // flash section addresses in image order
    QTest::addColumn<QList<uint>>("sizes");
    QTest::addColumn<bool>("bootLoader");
    QTest::addColumn<QList<uint>>("written"); // addresses in write order
    QTest::addColumn<QList<uint>>("writtenSizes");
    QTest::addColumn<bool>("ok");
    QTest::newRow("large boot section")
        << QList<uint>{0} << QList<uint>{0x32000} << true << QList<uint>{0, 0, 0x10000, 0}
        << QList<uint>{10240, 0x10000, 0x22000, 0x10000} << true;
    QTest::newRow("small boot section between others")
        << QList<uint>{0x20000, 0, 0x30000} << QList<uint>{0x2000, 0x8000, 0x1000} << false
        << QList<uint>{0, 0x20000, 0x30000, 0} << QList<uint>{0x10000, 0x2000, 0x1000, 0x8000} << true;
    QTest::newRow("no section at address 0") << QList<uint>{0x20000} << QList<uint>{0x2000} << true
                                             << QList<uint>{0, 0x20000} << QList<uint>{10240, 0x2000} << true;
    QList<uint> fifteen, fifteenSizes;
    for (uint i = 0; i < 15; ++i) {
        fifteen << (i == 0 ? 0 : 0x20000 + 0x1000 * i);
        fifteenSizes << 0x1000;
    }
    QTest::newRow("fifteen sections, room for 0xFF")
        << fifteen << fifteenSizes << false << QList<uint>() << QList<uint>() << true;
    QList<uint> sixteen = fifteen, sixteenSizes = fifteenSizes;
    sixteen << 0x40000;
    sixteenSizes << 0x1000;
    QTest::newRow("sixteen sections, no room")
        << sixteen << sixteenSizes << false << QList<uint>() << QList<uint>() << false;
}

void TestFwflashUpgrade::bootSectorReordering()
{
    QFETCH(QList<uint>, addresses);
    QFETCH(QList<uint>, sizes);
    QFETCH(bool, bootLoader);
    QFETCH(QList<uint>, written);
    QFETCH(QList<uint>, writtenSizes);
    QFETCH(bool, ok);
    std::vector<fwflash::Section> list;
    if (bootLoader) {
        fwflash::Section s;
        s.type = fwflash::kRamSection;
        s.data.assign(10240, 0);
        list.push_back(s);
    }
    for (int i = 0; i < addresses.size(); ++i) {
        fwflash::Section s;
        s.address = addresses[i];
        s.data = fwimg::pattern(sizes[i], uint32_t(i));
        s.verify = true;
        list.push_back(s);
    }
    const std::vector<fwflash::Section> original = list;
    QCOMPARE(fwflash::reorderBootSector(&list), ok);
    if (!ok || written.isEmpty())
        return;
    QCOMPARE(int(list.size()), written.size());
    for (int i = 0; i < written.size(); ++i) {
        QCOMPARE(list[size_t(i)].address, written[i]);
        QCOMPARE(uint(list[size_t(i)].data.size()), writtenSizes[i]);
    }
    // The 0xFF block is never read back; the real boot bytes come last.
    for (const auto& s : list)
        if (s.type == fwflash::kFlashSection && s.address == 0 &&
            s.data == std::vector<uint8_t>(0x10000, 0xFF))
            QVERIFY(!s.verify);
    const auto boot = std::find_if(original.begin(), original.end(),
                                   [](const fwflash::Section& s) { return s.type == 2 && s.address == 0; });
    if (boot != original.end())
        QVERIFY(std::equal(list.back().data.begin(), list.back().data.end(), boot->data.begin()));
}

void TestFwflashUpgrade::readBackDifference_data()
{
    QTest::addColumn<uint32_t>("weakCell");
    QTest::addColumn<int>("step");
    QTest::newRow("section 2: past 64 KB") << 0x20000u + 77 << 302;
    QTest::newRow("section 3: the boot sector") << 0x3000u + 5 << 303;
}

void TestFwflashUpgrade::readBackDifference()
{
    QFETCH(uint32_t, weakCell);
    QFETCH(int, step);
    ChipRig rig(ChipRig::camera(xu::ChipC, true));
    QCOMPARE(rig.check(), kvcap::S_OK);
    const std::vector<uint8_t> image = fwimg::rawImage();
    QVERIFY(image[weakCell] != 0xFF);
    QVERIFY(kvcap::injectChipFault(rig.path, ChipFault::WeakCell, weakCell));
    float progress = 0;
    QCOMPARE(upgrade(rig, image, &progress), kvcap::E_UNEXPECTED);
    QCOMPARE(enUpgradeStep, step);
    // The boot sector is blank again, so the camera cannot start the bad image.
    QCOMPARE(rig.flash(0, 0x10000), std::vector<uint8_t>(0x10000, 0xFF));
    reboot(rig);
    QVERIFY(kvcap::flashChipInBootRom(rig.path));
    // The cell took its value the second time: a new upgrade restores it.
    QCOMPARE(rig.check(), kvcap::S_OK);
    QCOMPARE(upgrade(rig, image, &progress), kvcap::S_OK);
    reboot(rig);
    QCOMPARE(runningVersion(rig), 0x0230);
    QCOMPARE(rig.flash(0, uint32_t(image.size())), image);
}

void TestFwflashUpgrade::powerLoss_data()
{
    QTest::addColumn<bool>("bootRom");
    QTest::addColumn<int>("fault");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<int>("after"); // 0 boot ROM, 2 new firmware
    QTest::addColumn<uint>("chunk");
    const int written = int(ChipFault::PowerLossAfterBytes);
    const int moved = int(ChipFault::PowerLossAfterTransferredBytes);
    const qint64 blank = 0x10000, rest = 200 * 1024 - 0x10000;
    QTest::newRow("loading the boot loader") << true << written << qint64(5000) << 0 << 512u;
    QTest::newRow("0xFF block") << false << written << qint64(30000) << 0 << 512u;
    QTest::newRow("middle section") << false << written << blank + 50000 << 0 << 512u;
    QTest::newRow("final 64 KB") << false << written << blank + rest + 30000 << 0 << 512u;
    QTest::newRow("read-back") << false << moved << blank + rest + blank + 100000 << 2 << 512u;
    // Chunks of 768: the 0xFF block takes 66048 bytes, the rest from 60 KB
    // on 143616, then the first 60 KB.
    QTest::newRow("final 60 KB, chunks of 768")
        << false << written << qint64(66048 + 143616 + 30000) << 0 << 768u;
}

void TestFwflashUpgrade::powerLoss()
{
    QFETCH(bool, bootRom);
    QFETCH(int, fault);
    QFETCH(qint64, budget);
    QFETCH(int, after);
    QFETCH(uint, chunk);
    ChipRig rig(ChipRig::camera(xu::ChipC, bootRom, chunk));
    const std::vector<uint8_t> image = fwimg::rawImage();
    QCOMPARE(rig.check(), kvcap::S_OK);
    QVERIFY(kvcap::injectChipFault(rig.path, ChipFault(fault), budget));
    float progress = 0;
    QVERIFY(kvcap::failed(upgrade(rig, image, &progress)));
    QVERIFY(kvcap::flashChipPath(rig.path).empty()); // off the bus until power returns
    QVERIFY(!kvcap::restoreChipPower(rig.path).empty());
    QVERIFY(rig.bind());
    // Never a partial firmware: a complete old or new one, or the boot ROM.
    // (The old firmware cannot survive: its boot sector is erased by the
    // first flash command, before any other byte is written.)
    if (after == 0) {
        QVERIFY(kvcap::flashChipInBootRom(rig.path));
    } else {
        QCOMPARE(runningVersion(rig), 0x0230);
        QCOMPARE(rig.flash(0, uint32_t(image.size())), image);
    }
    kvcap::clearChipFaults(rig.path);
    QCOMPARE(rig.check(), kvcap::S_OK);
    QCOMPARE(upgrade(rig, image, &progress), kvcap::S_OK);
    reboot(rig);
    QCOMPARE(runningVersion(rig), 0x0230);
}

QTEST_GUILESS_MAIN(TestFwflashUpgrade)
#include "tst_fwflashupgrade.moc"
