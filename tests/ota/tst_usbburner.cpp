// The firmware burner on the virtual flash chip: which cameras it offers,
// their identity texts, the identity carried into a burned image, and burns
// that fail, overlap or are cancelled.
#include "capture/kvcapturehooks.h"
#include "capture/kvextensionunit.h"
#include "firmwareimages.h"
#include "fwflash.h"
#include "ota/iusbburnerwin.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

namespace xu = kvcap::xu;

namespace {

// Every case starts from this camera. The ids, product name and serial set here are the values the
// burn case later looks for in the flash, so a change here has to be made there as well.
kvcap::VirtualDeviceConfig camera(int chip, bool bootRom = false)
{
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(0x1A2B, 0x3C4D, L"Desk Camera");
    c.serial = L"SN-4711";
    c.flashChip.present = true;
    c.flashChip.chip = chip;
    c.flashChip.bootRom = bootRom;
    c.flashChip.project = "DeskCam-2";
    return c;
}

// The QFile closes as it goes out of scope, so all bytes are on disk before the path is handed to
// the burner. The file disappears with dir, so dir has to live as long as the path is in use.
QString writeFile(const QTemporaryDir &dir, const std::vector<uint8_t> &image)
{
    const QString path = dir.filePath("firmware.bin");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()));
    return path;
}

// The camera's current device after a reboot may sit under a new path.
QString currentPath(const std::wstring &path)
{
    return QString::fromStdWString(kvcap::flashChipPath(path));
}

// Reads a USB string descriptor. The first byte is the length of the whole descriptor, its two
// header bytes included, and UTF-16 units follow with the low byte first. "Desk Camera" has 11
// units, so its length byte is 24 and i runs from 2 to 22. A length of 2 or less gives an empty
// string.
QString stringAt(const std::vector<uint8_t> &b, size_t at)
{
    QString s;
    for (size_t i = 2; i < b[at]; i += 2)
        s += QChar(uint16_t(b[at + i] | b[at + i + 1] << 8));
    return s;
}

} // namespace

class TestUsbBurner : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void identityTexts_data();
    void identityTexts();
    void camerasNotOffered_data();
    void camerasNotOffered();
    void verifyingFollowsTheProgress_data();
    void verifyingFollowsTheProgress();
    void burnCarriesTheCameraIdentity_data();
    void burnCarriesTheCameraIdentity();
    void powerLossLeavesARecoverableCamera();
    void oneBurnAtATime();
    void cancelledBurnHoldsTheCameraUntilItsThreadEnds();
};

// Qt Test runs this before each case and each data row. The burner is one shared instance that
// looks among the attached cameras, so a camera left from an earlier row could be found in place
// of the new one.
void TestUsbBurner::init()
{
    kvcap::detachAllDevices();
    kvcap::setExtensionUnitTagProbe(nullptr);
}

void TestUsbBurner::cleanup()
{
    // Leave no burn behind for the next case.
    QTRY_VERIFY_WITH_TIMEOUT(!IUsbBurnerWin::instance()->isBurning(), 20000);
    // A failing QVERIFY leaves the case at once, so the probe is removed here too and not only at
    // the end of the cases that set it. It goes after the wait above, so a running burn keeps its
    // probe to the end.
    kvcap::setExtensionUnitTagProbe(nullptr);
}

// clang-format off
void TestUsbBurner::identityTexts_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<uint>("version");
    QTest::addColumn<bool>("bootRom");
    QTest::addColumn<QString>("hw");
    QTest::addColumn<QString>("fw");
    // The hardware text is the part of the board text from its last V on, in lower case. The
    // firmware text is the version in hex without leading zeros, so 0x105 becomes v105.
    QTest::newRow("board V2.0, firmware 0x105") << "KVB-D2 V2.0" << 0x105u << false << "v2.0" << "v105";
    QTest::newRow("last V counts") << "V9 board V3.1b" << 0x1abu << false << "v3.1b" << "v1ab";
    // With no V to start from, the hardware text falls back to v1.
    QTest::newRow("board without V") << "board-x" << 0x100u << false << "v1" << "v100";
    // The board text and version are set as in a normal row but must not show: with only the boot
    // ROM running the texts fall back to v1 and v0.
    QTest::newRow("no firmware running") << "KVB V2.0" << 0x100u << true << "v1" << "v0";
}
// clang-format on

void TestUsbBurner::identityTexts()
{
    QFETCH(QString, board);
    QFETCH(uint, version);
    QFETCH(bool, bootRom);
    QFETCH(QString, hw);
    QFETCH(QString, fw);
    kvcap::VirtualDeviceConfig c = camera(xu::ChipD, bootRom);
    c.flashChip.board = board.toStdString();
    c.flashChip.version = version;
    kvcap::attachDevice(c);
    OtaDeviceInfo info;
    QVERIFY(IUsbBurnerWin::instance()->getDeviceInfo(info));
    // Ids come back as lower-case hex with a 0x prefix, and the project name is put into lower
    // case too: DeskCam-2 is reported as deskcam-2.
    QCOMPARE(info.vid, QString("0x1a2b"));
    QCOMPARE(info.pid, QString("0x3c4d"));
    QCOMPARE(info.deviceName, QString("deskcam-2"));
    QCOMPARE(info.hwVersion, hw);
    QCOMPARE(info.fwVersion, fw);
    QVERIFY(IUsbBurnerWin::instance()->isDeviceConnected());
}

void TestUsbBurner::camerasNotOffered_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("not a USB device path") << "path";
    QTest::newRow("no extension unit") << "node";
    QTest::newRow("identity length byte") << "length";
    QTest::newRow("identity version word") << "version";
    QTest::newRow("identity sum") << "sum";
}

// Each row spoils one thing in a camera that would otherwise be offered, so the refusal can be put
// down to that one fault. Path and node faults go into the configuration before attaching;
// identity faults are written into the flash afterwards.
void TestUsbBurner::camerasNotOffered()
{
    QFETCH(QString, fault);
    kvcap::VirtualDeviceConfig bad = camera(xu::ChipD);
    if (fault == "path")
        bad.devicePath = L"\\\\?\\root#image#0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";
    if (fault == "node")
        bad.flashChip.devSpecificNode = false;
    const std::wstring path = kvcap::attachDevice(bad);
    // Offsets count from the start of the identity block: byte 1 belongs to its sum, byte 3 is the
    // length and byte 5 belongs to the version word. One byte is overwritten per row.
    const std::map<QString, std::pair<uint32_t, uint8_t>> damage = {
        {"length", {xu::kIdentityAddress + 3, 0x30}},
        {"version", {xu::kIdentityAddress + 5, 0x01}},
        {"sum", {xu::kIdentityAddress + 1, 0x00}}};
    // The path and node rows have no entry here, and at() would throw for them.
    if (damage.count(fault))
        QVERIFY(kvcap::writeFlash(path, damage.at(fault).first, {damage.at(fault).second}));
    OtaDeviceInfo info;
    QVERIFY(!IUsbBurnerWin::instance()->getDeviceInfo(info));
    QVERIFY(!IUsbBurnerWin::instance()->isDeviceConnected());
    // A good camera behind it is offered.
    kvcap::VirtualDeviceConfig good = camera(xu::ChipD);
    // The bad camera stays attached, so a vendor id of its own shows which of the two the burner
    // picked.
    good.vendorId = 0x2222;
    kvcap::attachDevice(good);
    QVERIFY(IUsbBurnerWin::instance()->getDeviceInfo(info));
    QCOMPARE(info.vid, QString("0x2222"));
}

void TestUsbBurner::verifyingFollowsTheProgress_data()
{
    QTest::addColumn<QList<float>>("fractions");
    QTest::addColumn<QList<bool>>("verifying");
    QTest::newRow("drop to the read-back pass")
        << QList<float>{0.0f, 0.98f, 0.02f, 0.6f} << QList<bool>{false, false, true, true};
    // The read-back pass may start above half (its 0xFF block counts at
    // once) or be first seen there by a late poll.
    QTest::newRow("a drop that stays above half")
        << QList<float>{0.3f, 1.0f, 0.7f} << QList<bool>{false, false, true};
    // The repeated 0.1 shows that an unchanged fraction does not count as a drop.
    QTest::newRow("steady writing") << QList<float>{0.1f, 0.1f, 0.4f, 1.0f}
                                    << QList<bool>{false, false, false, false};
}

void TestUsbBurner::verifyingFollowsTheProgress()
{
    QFETCH(QList<float>, fractions);
    QFETCH(QList<bool>, verifying);
    float last = 0.0f;
    bool now = false;
    for (int i = 0; i < fractions.size(); ++i) {
        now = IUsbBurnerWin::verifyingAfter(last, fractions[i], now);
        last = fractions[i];
        QCOMPARE(now, verifying[i]);
    }
}

void TestUsbBurner::burnCarriesTheCameraIdentity_data()
{
    QTest::addColumn<int>("chip");
    QTest::newRow("chip C, raw image") << int(xu::ChipC);
    QTest::newRow("chip E, container without descriptor blocks") << int(xu::ChipE);
    QTest::newRow("chip D, container with descriptor block 0") << int(xu::ChipD);
}

void TestUsbBurner::burnCarriesTheCameraIdentity()
{
    QFETCH(int, chip);
    const std::wstring path = kvcap::attachDevice(camera(chip));
    // Both image kinds have to carry version 0x0230, since the firmware text is compared with v230
    // for all three chips.
    const std::vector<uint8_t> image =
        chip == xu::ChipC ? fwimg::rawImage() : fwimg::bootableContainer(chip, 0x0230);
    QTemporaryDir dir;
    // A real chip takes its time: each request of the burn thread a little,
    // so the 30 ms poll sees both passes.
    const std::thread::id gui = std::this_thread::get_id();
    // The probe runs on the thread that makes the request. Only the burn thread is slowed; lookups
    // made by the test itself go at full speed.
    kvcap::setExtensionUnitTagProbe([gui] {
        if (std::this_thread::get_id() != gui)
            std::this_thread::sleep_for(std::chrono::microseconds(600));
        return 0;
    });
    IUsbBurnerWin *burner = IUsbBurnerWin::instance();
    QSignalSpy completed(burner, &IUsbBurner::burnCompleted);
    QSignalSpy failed(burner, &IUsbBurner::burnFailed);
    QList<QPair<int, bool>> progress;
    connect(burner, &IUsbBurner::burnProgress, this, [&](int p, bool v) { progress << qMakePair(p, v); });
    QVERIFY(burner->startBurn(writeFile(dir, image)));
    QVERIFY(burner->isBurning());
    QVERIFY(completed.wait(20000));
    // The lambda writes into a local list by reference while the burner outlives this function, so
    // the connection must be gone before the list is.
    disconnect(burner, &IUsbBurner::burnProgress, this, nullptr);
    kvcap::setExtensionUnitTagProbe(nullptr);
    QCOMPARE(failed.count(), 0);
    QVERIFY(!burner->isBurning());
    // Writing, then the read-back pass.
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first, 100);
    QVERIFY(progress.last().second);
    // Once a report says verifying, no later one may go back to writing: the pair true, false is
    // the only one that fails here.
    for (int i = 1; i < progress.size(); ++i)
        QVERIFY(progress[i].second || !progress[i - 1].second);

    // The camera came back with the new firmware and its own identity.
    QVERIFY(!currentPath(path).isEmpty());
    OtaDeviceInfo info;
    QVERIFY(burner->getDeviceInfo(info));
    QCOMPARE(info.fwVersion, QString("v230"));
    QCOMPARE(info.vid, QString("0x1a2b"));
    if (chip == xu::ChipC) {
        // In the raw image's record the ids are stored high byte first. The string descriptors
        // start 66 bytes apart, which leaves room for 32 UTF-16 units after the two header bytes.
        const std::vector<uint8_t> record = kvcap::readFlash(path, fwimg::kRawRecord, 400);
        QCOMPARE(fwimg::be16(record, 38), uint16_t(0x1A2B));
        QCOMPARE(fwimg::be16(record, 40), uint16_t(0x3C4D));
        QCOMPARE(stringAt(record, 108), QString("Desk Camera"));
        QCOMPARE(stringAt(record, 174), QString("SN-4711"));
        QCOMPARE(stringAt(record, 240), QString("Kestavon Audio"));
    } else if (chip == xu::ChipE) {
        // Chip E keeps its ids low byte first, unlike the record of chip C, and its strings start
        // 64 bytes apart.
        const std::vector<uint8_t> record = kvcap::readFlash(path, 0x30000, 1024);
        QCOMPARE(fwimg::le16(record, 116), uint16_t(0x1A2B));
        QCOMPARE(fwimg::le16(record, 118), uint16_t(0x3C4D));
        QCOMPARE(stringAt(record, 184), QString("Desk Camera"));
        QCOMPARE(stringAt(record, 248), QString("SN-4711"));
        QCOMPARE(stringAt(record, 312), QString("Kestavon Video"));
        // The length word at byte 4 counts from the start of the record, but the sum covers
        // neither itself nor anything past that length. It starts at byte 2, hence the 2 taken
        // off: a length of 400 would sum 398 bytes. The sum itself and the length are both stored
        // high byte first.
        QCOMPARE(fwimg::be16(record, 0), fwimg::notSum16(&record[2], fwimg::be16(record, 4) - 2u));
    }
    if (chip == xu::ChipD) {
        // Not const, because the sum is renewed in place further down.
        std::vector<uint8_t> block = kvcap::readFlash(path, 0x22000, 8192);
        unsigned short vid = 0;
        TRV_UsbDescFlash_GetVid(block.data(), &vid);
        QCOMPARE(vid, uint16_t(0x1A2B));
        wchar_t text[40];
        TRV_UsbDescFlash_GetProductStr(block.data(), text, 40);
        QCOMPARE(QString::fromWCharArray(text), QString("Desk Camera"));
        TRV_UsbDescFlash_GetUsbSnStr(block.data(), text, 40);
        QCOMPARE(QString::fromWCharArray(text), QString("SN-4711"));
        TRV_UsbDescFlash_GetUsbVideoIadStr(block.data(), text, 40);
        QCOMPARE(QString::fromWCharArray(text), QString("Kestavon Video"));
        // Valid as the chip reads it: renewing the sum changes nothing.
        const std::vector<uint8_t> before = block;
        TRV_UsbDescFlash_CheckSet(block.data());
        QVERIFY(block == before);
    }
}

void TestUsbBurner::powerLossLeavesARecoverableCamera()
{
    const std::wstring path = kvcap::attachDevice(camera(xu::ChipC));
    QTemporaryDir dir;
    const QString file = writeFile(dir, fwimg::rawImage());
    IUsbBurnerWin *burner = IUsbBurnerWin::instance();
    QSignalSpy completed(burner, &IUsbBurner::burnCompleted);
    QSignalSpy failed(burner, &IUsbBurner::burnFailed);
    // The fault is armed before the burn starts, so that it strikes while the image is being
    // written.
    QVERIFY(kvcap::injectChipFault(path, kvcap::ChipFault::PowerLossAfterBytes, 100000));
    QVERIFY(burner->startBurn(file));
    QVERIFY(failed.wait(20000));
    QCOMPARE(failed.first().at(0).toString(), QString("Upgrade failed"));
    QVERIFY(!kvcap::restoreChipPower(path).empty());
    QVERIFY(kvcap::flashChipInBootRom(path));
    // The boot ROM camera is found again (its boot loader loaded) and burned.
    OtaDeviceInfo info;
    QVERIFY(burner->getDeviceInfo(info));
    // v0 is the text for a camera with no firmware running, so the half-written image was not
    // started.
    QCOMPARE(info.fwVersion, QString("v0"));
    // The same file is used again: the second burn succeeds because the camera has recovered, not
    // because the image is different.
    QVERIFY(burner->startBurn(file));
    QVERIFY(completed.wait(20000));
    QVERIFY(burner->getDeviceInfo(info));
    QCOMPARE(info.fwVersion, QString("v230"));
}

void TestUsbBurner::oneBurnAtATime()
{
    const std::wstring path = kvcap::attachDevice(camera(xu::ChipC));
    QTemporaryDir dir;
    const QString file = writeFile(dir, fwimg::rawImage());
    IUsbBurnerWin *burner = IUsbBurnerWin::instance();
    QSignalSpy completed(burner, &IUsbBurner::burnCompleted);
    QSignalSpy failed(burner, &IUsbBurner::burnFailed);
    QVERIFY(burner->startBurn(file));
    // The refusal is signalled from within startBurn. No event loop runs between the two calls,
    // yet the spy already holds the failure on the next line.
    QVERIFY(!burner->startBurn(file));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toString(), QString("Burn already in progress"));
    QVERIFY(completed.wait(20000)); // the first burn went on undisturbed
    QCOMPARE(failed.count(), 1);
    // The camera is still attached here, so the missing file is the only reason to refuse.
    QVERIFY(!burner->startBurn(dir.filePath("missing.bin")));
    QCOMPARE(failed.last().at(0).toString(), QString("Failed to read firmware"));
    kvcap::detachAllDevices();
    // This time the file is readable and the camera is gone, which gives the other message.
    QVERIFY(!burner->startBurn(file));
    QCOMPARE(failed.last().at(0).toString(), QString("Can't find device"));
    Q_UNUSED(path);
}

void TestUsbBurner::cancelledBurnHoldsTheCameraUntilItsThreadEnds()
{
    const std::wstring path = kvcap::attachDevice(camera(xu::ChipC));
    QTemporaryDir dir;
    const QString file = writeFile(dir, fwimg::rawImage());
    // Requests from the burn thread wait at this gate.
    const std::thread::id gui = std::this_thread::get_id();
    // Gate and counter are shared with the probe by value, so they stay alive as long as the probe
    // does, even if this function returns early while the burn thread is waiting.
    auto gate = std::make_shared<QSemaphore>(0);
    auto held = std::make_shared<std::atomic<int>>(0);
    kvcap::setExtensionUnitTagProbe([gui, gate, held] {
        // The test thread must not wait here: it is the one that opens the gate, so a lookup of
        // its own would block forever.
        if (std::this_thread::get_id() != gui) {
            ++*held;
            // Each request hands its permit straight on. The single release() further down
            // therefore opens the gate for good, for every later request as well.
            gate->acquire();
            gate->release();
        }
        return 0;
    });
    IUsbBurnerWin *burner = IUsbBurnerWin::instance();
    QSignalSpy failed(burner, &IUsbBurner::burnFailed);
    QSignalSpy completed(burner, &IUsbBurner::burnCompleted);
    QVERIFY(burner->startBurn(file));
    // Cancelling only after a request has reached the gate makes sure that the burn thread is in
    // the middle of its work.
    QTRY_VERIFY(held->load() > 0);
    burner->cancelBurn();
    // isBurning() turns false at once although the thread is still held at the gate, so on its own
    // it does not tell whether a new burn can start.
    QVERIFY(!burner->isBurning());
    // The thread still writes: no second burn, no lookup that would check
    // the camera in the middle of it.
    QVERIFY(!burner->startBurn(file));
    QCOMPARE(failed.last().at(0).toString(), QString("Burn already in progress"));
    OtaDeviceInfo info;
    QVERIFY(!burner->getDeviceInfo(info));
    gate->release();
    // Once the write is over the camera is free again; the cancelled burn
    // reports nothing.
    QTRY_VERIFY_WITH_TIMEOUT(burner->getDeviceInfo(info), 20000);
    // The new version shows that the cancelled burn was written to its end: cancelling silences
    // the reports but does not stop the write.
    QCOMPARE(info.fwVersion, QString("v230"));
    QCOMPARE(completed.count(), 0);
    kvcap::setExtensionUnitTagProbe(nullptr);
    QVERIFY(burner->startBurn(file));
    QVERIFY(completed.wait(20000));
    Q_UNUSED(path);
}

QTEST_GUILESS_MAIN(TestUsbBurner)
#include "tst_usbburner.moc"
