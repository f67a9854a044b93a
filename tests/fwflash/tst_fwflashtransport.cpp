// The extension-unit transport against the virtual flash chip: node search,
// unlock, chip identification, flash reads in chunks, information items.
#include "chipidentification.h"
#include "chiprig.h"
#include "xutransport.h"

#include <QtTest>

namespace xu = kvcap::xu;
using kvcap::ExtensionUnitRequest;

// Checks the transport and the exported TRV_ calls by running them against a simulated camera and
// comparing return codes, buffers and the request history the simulation records. Each slot builds
// its own ChipRig, so no chip state passes between slots or data rows. A slot usually calls
// check() first, which finds the extension node and leaves the chip unlocked, and only then reads.
// Slots that need the state before that step name node 2 themselves. Qt Test runs each slot ending
// in _data before its partner and then calls the partner once per row.
class TestFwflashTransport : public QObject {
    Q_OBJECT
private slots:
    void commandHeaderBytes();
    void nodeSearch_data();
    void nodeSearch();
    void chipIdentification_data();
    void chipIdentification();
    void bootRomGetsItsBootLoader_data();
    void bootRomGetsItsBootLoader();
    void readInChunksOfTheControlLength();
    void controlLengthQueryMustReportMoreData();
    void lockedChipRefusesUntilUnlocked();
    void informationItems_data();
    void informationItems();
    void badArguments();
};

void TestFwflashTransport::commandHeaderBytes()
{
    // Nine bytes of payload and one check byte: the type, then address and length as four bytes
    // each, highest byte first. So 0x40000 becomes 00 04 00 00 and 0x2000 becomes 00 00 20 00.
    uint8_t header[10];
    fwflash::buildCommandHeader(header, 0x82, 0x40000, 0x2000);
    const uint8_t expected[9] = {0x82, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00};
    QCOMPARE(QByteArray(reinterpret_cast<char*>(header), 9),
             QByteArray(reinterpret_cast<const char*>(expected), 9));
    // The check byte is the complement of the 8-bit sum of the nine bytes before it. Here the
    // non-zero ones add up to 0xA6, so the byte is 0x59.
    QCOMPARE(header[9], uint8_t(~uint8_t(0x82 + 0x04 + 0x20)));

    // The chip checks the byte: the same read through the library arrives
    // with its header intact.
    ChipRig rig(ChipRig::camera(xu::ChipD));
    QCOMPARE(rig.check(), kvcap::S_OK);
    // Drops the requests check() made, so the count below covers the read alone.
    kvcap::clearExtensionUnitHistory(rig.path);
    std::vector<uint8_t> buffer(0x2000);
    QCOMPARE(TRV_FlashCtrl_Read(rig.filter.get(), rig.node, buffer.data(), 0x40000, 0x2000), kvcap::S_OK);
    int headers = 0;
    for (const auto& r : kvcap::extensionUnitHistory(rig.path)) {
        if (!r.header)
            continue;
        ++headers;
        QCOMPARE(r.type, uint8_t(0x82));
        QCOMPARE(r.address, 0x40000u);
        QCOMPARE(r.transferLength, 0x2000u);
        QVERIFY(r.checkByteOk);
    }
    // Without this count the loop would also pass on a history that holds no header at all.
    QCOMPARE(headers, 1);
    QCOMPARE(buffer, rig.flash(0x40000, 0x2000));
}

void TestFwflashTransport::nodeSearch_data()
{
    QTest::addColumn<bool>("devSpecific");
    QTest::addColumn<bool>("foreignFirst");
    // Qt Test wants the type of each streamed value to match its column, hence the int casts on
    // the result codes in the rows.
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("node");
    QTest::newRow("ours after the standard units") << true << false << int(kvcap::S_OK) << 2;
    // A foreign node ahead of ours moves ours from 2 to 3, so the search has to tell the two apart
    // and cannot take the first device-specific node it meets.
    QTest::newRow("another vendor's node first") << true << true << int(kvcap::S_OK) << 3;
    QTest::newRow("no device-specific node") << false << false << int(kvcap::E_FAIL) << -1;
    QTest::newRow("only another vendor's node") << false << true << int(kvcap::E_FAIL) << -1;
}

void TestFwflashTransport::nodeSearch()
{
    QFETCH(bool, devSpecific);
    QFETCH(bool, foreignFirst);
    QFETCH(int, result);
    QFETCH(int, node);
    auto config = ChipRig::camera(xu::ChipD);
    config.flashChip.devSpecificNode = devSpecific;
    config.flashChip.foreignNodeFirst = foreignFirst;
    ChipRig rig(config);
    QCOMPARE(rig.check(), result);
    QCOMPARE(rig.node, node);
}

void TestFwflashTransport::chipIdentification_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<bool>("bootRom");
    QTest::addColumn<QString>("bootRomIds");
    QTest::addColumn<int>("item12");
    QTest::addColumn<int>("chipWord"); // -1: the chip's own
    QTest::addColumn<int>("expected");
    const int own = -1;
    // Two rows per chip: one identified while its firmware runs, one from its boot ROM. Both must
    // arrive at the same id from the chip table.
    for (int c = 0; c < xu::kChipCount; ++c) {
        const QByteArray name(1, char('A' + c));
        QTest::newRow("firmware, chip word: " + name)
            << c << false << QString() << own << own << int(xu::kChips[c].id);
        QTest::newRow("boot ROM, own ids: " + name)
            << c << true << QString() << own << own << int(xu::kChips[c].id);
    }
    // A boot-ROM pair outside the table: the chip word decides.
    QTest::newRow("boot ROM, unknown pair")
        << int(xu::ChipC) << true << "4b56:0fee" << own << own << int(xu::kChips[xu::ChipC].id);
    // Firmware that echoes its chip word as mode word: item 12 decides.
    QTest::newRow("item 12") << int(xu::ChipD) << false << QString() << 0x5262 << own
                             << int(xu::kChips[xu::ChipF].id);
    // The rig is built as chip D, yet a value of 512 in item 12 must lead to chip C's id.
    QTest::newRow("item 12 equal to the control length")
        << int(xu::ChipD) << false << QString() << 512 << own << int(xu::kChips[xu::ChipC].id);
    // One chip word is exchanged for another before the id is taken. The id is the word without
    // its low four bits, as in the next row, where 0x7770 gives 0x777.
    QTest::newRow("replaced chip word") << int(xu::ChipA) << false << QString() << own
                                        << int(xu::kReplacedChipWord) << int(xu::kReplacementChipWord >> 4);
    QTest::newRow("unknown chip word") << int(xu::ChipA) << false << QString() << own << 0x7770 << 0x777;
}

void TestFwflashTransport::chipIdentification()
{
    QFETCH(int, chip);
    QFETCH(bool, bootRom);
    QFETCH(QString, bootRomIds);
    QFETCH(int, item12);
    QFETCH(int, chipWord);
    QFETCH(int, expected);
    auto config = ChipRig::camera(chip, bootRom);
    config.flashChip.item12 = item12;
    // An empty string keeps the ids the rig was configured with. Otherwise the text is two
    // hexadecimal numbers of four digits with a separator at index 4, which mid(5) skips:
    // "4b56:0fee" gives 0x4B56 and 0x0FEE.
    if (!bootRomIds.isEmpty()) {
        config.flashChip.bootRomVid = uint16_t(bootRomIds.left(4).toUInt(nullptr, 16));
        config.flashChip.bootRomPid = uint16_t(bootRomIds.mid(5).toUInt(nullptr, 16));
    }
    ChipRig rig(config);
    // The chip word is replaced on the finished rig as an injected fault; -1 leaves the chip's own
    // word in place.
    if (chipWord >= 0)
        QVERIFY(kvcap::injectChipFault(rig.path, kvcap::ChipFault::ChipWord, chipWord));
    // identifyChip() is called directly here, ahead of check(), so the node number is given as 2
    // and the transport has to be opened by hand.
    fwflash::XuTransport transport(rig.filter.get(), 2);
    QCOMPARE(transport.open(), kvcap::S_OK);
    int id = 0;
    // Identification itself succeeds even for an id outside the table, such as 0x777. Refusing
    // such a chip is left to check(), which the last comparison covers.
    QCOMPARE(fwflash::identifyChip(rig.moniker.get(), transport, &id), kvcap::S_OK);
    QCOMPARE(id, expected);
    // The check accepts the six chips only.
    QCOMPARE(rig.check(), xu::chipIndex(uint32_t(expected)) >= 0 ? kvcap::S_OK : kvcap::E_UNEXPECTED);
}

void TestFwflashTransport::bootRomGetsItsBootLoader_data()
{
    QTest::addColumn<int>("chip");
    for (int c = 0; c < xu::kChipCount; ++c)
        QTest::newRow(QByteArray(1, char('A' + c)).constData()) << c;
}

void TestFwflashTransport::bootRomGetsItsBootLoader()
{
    QFETCH(int, chip);
    ChipRig rig(ChipRig::camera(chip, true));
    QVERIFY(kvcap::flashChipInBootRom(rig.path));
    // Without its boot loader the boot ROM takes no flash command.
    fwflash::XuTransport transport(rig.filter.get(), 2);
    QCOMPARE(transport.open(), kvcap::S_OK);
    std::vector<uint8_t> buffer(512);
    // open() succeeded, so this failure comes from the missing boot loader and not from a locked
    // chip. The same address is read again after check() and must then succeed.
    QCOMPARE(transport.readFlash(buffer.data(), 0x40000, 512), kvcap::E_FAIL);

    QCOMPARE(rig.check(), kvcap::S_OK);
    QVERIFY(kvcap::flashChipBootLoaderLoaded(rig.path));
    uint32_t ramWrite = 0;
    // Goes through the whole history and keeps the length of the last RAM command. If check() sent
    // none, ramWrite stays 0 and the comparison with the chip's boot loader size fails.
    for (const auto& r : kvcap::extensionUnitHistory(rig.path))
        if (r.header && r.type == xu::kCommandRam)
            ramWrite = r.transferLength;
    QCOMPARE(ramWrite, xu::kChips[chip].bootLoaderSize);
    QCOMPARE(TRV_FlashCtrl_Read(rig.filter.get(), rig.node, buffer.data(), 0x40000, 512), kvcap::S_OK);
    QCOMPARE(buffer, rig.flash(0x40000, 512));
}

void TestFwflashTransport::readInChunksOfTheControlLength()
{
    // A control length of 60 does not divide 1024, which forces a partly used last chunk. 17
    // chunks carry 1020 bytes, so an 18th is needed for the last 4.
    ChipRig rig(ChipRig::camera(xu::ChipD, false, 60));
    QCOMPARE(rig.check(), kvcap::S_OK);
    kvcap::clearExtensionUnitHistory(rig.path);
    // Guard bytes after the 1024 asked for must stay untouched.
    std::vector<uint8_t> buffer(1024 + 64, 0xEE);
    QCOMPARE(TRV_FlashCtrl_Read(rig.filter.get(), rig.node, buffer.data(), 0x40000, 1024), kvcap::S_OK);
    uint32_t headerLength = 0;
    int chunks = 0, ends = 0;
    for (const auto& r : kvcap::extensionUnitHistory(rig.path)) {
        if (r.header)
            headerLength = r.transferLength;
        if (r.selector == xu::kSelectorData && r.direction == ExtensionUnitRequest::Get) {
            ++chunks;
            QCOMPARE(r.length, 60u);
        }
        if (r.selector == xu::kSelectorEnd)
            ++ends;
    }
    // The header announces whole chunks, 18 * 60 = 1080 bytes, and not the 1024 the caller asked
    // for. The 56 surplus bytes must be dropped: copied out, they would land in the 64 guard
    // bytes.
    QCOMPARE(headerLength, 1080u);
    QCOMPARE(chunks, 18);
    QCOMPARE(ends, 0); // no end code after a read
    const std::vector<uint8_t> flash = rig.flash(0x40000, 1024);
    QCOMPARE(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 1024), flash);
    QCOMPARE(std::vector<uint8_t>(buffer.begin() + 1024, buffer.end()), std::vector<uint8_t>(64, 0xEE));
}

void TestFwflashTransport::controlLengthQueryMustReportMoreData()
{
    ChipRig rig(ChipRig::camera(xu::ChipD));
    QCOMPARE(rig.check(), kvcap::S_OK);
    // The length query is expected to end in a "more data" error that carries the size, so plain
    // success counts as a failure. The fault is set after check(), which needs a working query
    // itself.
    QVERIFY(kvcap::injectChipFault(rig.path, kvcap::ChipFault::LengthQuerySucceeds));
    std::vector<uint8_t> buffer(256);
    QCOMPARE(TRV_FlashCtrl_Read(rig.filter.get(), rig.node, buffer.data(), 0, 256), kvcap::E_FAIL);
    int version = -1;
    QCOMPARE(TRV_Device_Version_Get(rig.filter.get(), rig.node, &version), kvcap::E_FAIL);
}

void TestFwflashTransport::lockedChipRefusesUntilUnlocked()
{
    ChipRig rig(ChipRig::camera(xu::ChipD));
    // Fresh from enumeration the chip sleeps and is locked: the requests
    // that start without the opening sequence fail.
    int version = -1;
    // Node 2 is passed as a literal because check() has not yet run to fill in rig.node.
    QCOMPARE(TRV_Device_Version_Get(rig.filter.get(), 2, &version), kvcap::E_FAIL);
    QVERIFY(kvcap::injectChipFault(rig.path, kvcap::ChipFault::WrongUnlockAnswer));
    // A wrong answer to the unlock request makes check() fail, but leaves the chip usable: once
    // the fault is cleared, the same call succeeds.
    QCOMPARE(rig.check(), kvcap::E_FAIL);
    kvcap::clearChipFaults(rig.path);
    QCOMPARE(rig.check(), kvcap::S_OK);
    QCOMPARE(TRV_Device_Version_Get(rig.filter.get(), rig.node, &version), kvcap::S_OK);
    QCOMPARE(version, 0x0100);
    // Once unlocked, the next opening sees the unlocked status at once.
    kvcap::clearExtensionUnitHistory(rig.path);
    QCOMPARE(rig.check(), kvcap::S_OK);
    // The comparison yields a bool, so each request on the unlock selector adds one, whichever
    // direction it has.
    int unlockRequests = 0;
    for (const auto& r : kvcap::extensionUnitHistory(rig.path))
        unlockRequests += r.selector == xu::kSelectorUnlock;
    QCOMPARE(unlockRequests, 1);
}

// clang-format off
void TestFwflashTransport::informationItems_data()
{
    QTest::addColumn<bool>("bootRom");
    QTest::addColumn<uint32_t>("controlLength");
    QTest::addColumn<int>("versionResult");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("platform");
    // With firmware running all three items have content. From the boot ROM the calls still
    // succeed, but give version 0 and empty texts.
    QTest::newRow("firmware runs") << false << 512u << int(kvcap::S_OK) << 0x0100 << "KVB-D2 V2.0" << "kv-vision-d";
    QTest::newRow("boot ROM: no firmware") << true << 512u << int(kvcap::S_OK) << 0 << "" << "";
    // Texts are cut at the buffer's last byte.
    QTest::newRow("short control") << false << 8u << int(kvcap::S_OK) << 0x0100 << "KVB-D2 " << "kv-visi";
    // The version needs four bytes.
    QTest::newRow("too short for the version") << false << 3u << int(kvcap::E_UNEXPECTED) << -1 << "KV" << "kv";
}
// clang-format on

void TestFwflashTransport::informationItems()
{
    QFETCH(bool, bootRom);
    QFETCH(uint32_t, controlLength);
    QFETCH(int, versionResult);
    QFETCH(int, version);
    QFETCH(QString, board);
    QFETCH(QString, platform);
    ChipRig rig(ChipRig::camera(xu::ChipD, bootRom, controlLength));
    fwflash::XuTransport transport(rig.filter.get(), 2);
    // The item calls do not wake or unlock the chip themselves, so it is opened here first.
    QCOMPARE(transport.open(), kvcap::S_OK);
    int got = -1;
    char text[32];
    // Filling the buffer with 'x' makes a missing terminator visible, since the text would then
    // run on into the filler.
    std::memset(text, 'x', sizeof text);
    QCOMPARE(TRV_Device_Version_Get(rig.filter.get(), 2, &got), versionResult);
    // In the row where the version fails, got must still hold the -1 it started with.
    QCOMPARE(got, version);
    QCOMPARE(TRV_Device_BoardStr_Get(rig.filter.get(), 2, text), kvcap::S_OK);
    QCOMPARE(QString(text), board);
    std::memset(text, 'x', sizeof text);
    QCOMPARE(TRV_Device_PlatformStr_Get(rig.filter.get(), 2, text), kvcap::S_OK);
    QCOMPARE(QString(text), platform);
}

// Null pointers must give E_POINTER and unusable numbers E_INVALIDARG. The read at 0x7FFFFFC0
// differs: address and length are both positive and pass the argument check, so the refusal comes
// from the chip as E_FAIL.
void TestFwflashTransport::badArguments()
{
    ChipRig rig(ChipRig::camera(xu::ChipD));
    QCOMPARE(rig.check(), kvcap::S_OK);
    kvcap::Unknown* f = rig.filter.get();
    std::vector<uint8_t> buffer(64);
    int value = 0, node = 0;
    char text[32];
    QCOMPARE(TRV_Device_Check(nullptr, f, &node), kvcap::E_POINTER);
    QCOMPARE(TRV_Device_Check(rig.moniker.get(), nullptr, &node), kvcap::E_POINTER);
    QCOMPARE(TRV_Device_Check(rig.moniker.get(), f, nullptr), kvcap::E_POINTER);
    QCOMPARE(TRV_FlashCtrl_Read(f, rig.node, nullptr, 0, 64), kvcap::E_POINTER);
    // A length of zero is an error too, not an empty read that succeeds.
    QCOMPARE(TRV_FlashCtrl_Read(f, rig.node, buffer.data(), 0, 0), kvcap::E_INVALIDARG);
    QCOMPARE(TRV_FlashCtrl_Read(f, rig.node, buffer.data(), 0, -64), kvcap::E_INVALIDARG);
    QCOMPARE(TRV_FlashCtrl_Read(f, rig.node, buffer.data(), -4096, 64), kvcap::E_INVALIDARG);
    QCOMPARE(TRV_Device_Version_Get(f, rig.node, nullptr), kvcap::E_POINTER);
    QCOMPARE(TRV_Device_Version_Get(nullptr, rig.node, &value), kvcap::E_POINTER);
    QCOMPARE(TRV_Device_BoardStr_Get(f, rig.node, nullptr), kvcap::E_POINTER);
    QCOMPARE(TRV_Device_PlatformStr_Get(nullptr, rig.node, text), kvcap::E_POINTER);
    // Beyond the end of flash the chip refuses the command.
    QCOMPARE(TRV_FlashCtrl_Read(f, rig.node, buffer.data(), 0x7FFFFFC0, 64), kvcap::E_FAIL);
    QCOMPARE(TRV_UpgradeDll_Version_Get(), 324);
}

// Generates a main() without a GUI application, so the test needs no display. The moc output is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestFwflashTransport)
#include "tst_fwflashtransport.moc"
