// USB descriptor blocks: validity, the editors of both formats, reading and
// saving a device's block, and the customer memory block.
#include "chiprig.h"
#include "firmwareimages.h"
#include "usbdescriptorblock.h"

#include <QtTest>

namespace xu = kvcap::xu;
using Bytes = std::vector<uint8_t>;
using fwflash::UsbDescriptorBlock;

namespace {

// All five strings are set, so each gets a slot of its own in the built block. Tests that need a
// free slot or an index of 0 change one string or switch off the video association before the
// block is made. The format matters to the expected values: the two formats use different slot
// checksums and start the configuration at different offsets.
kvcap::UsbDescriptorSpec spec(int format)
{
    kvcap::UsbDescriptorSpec s;
    s.format = format;
    s.manufacturer = u"Maker";
    s.product = u"Product";
    s.serial = u"SN-1";
    s.videoIad = u"Video";
    s.audioIad = u"Audio";
    return s;
}

// The buffer starts full of 'x', so a getter that wrote no terminator would show up as a wrong
// text. The "<failed>" result keeps a refused call apart from a call that succeeds with an empty
// string, a difference the association rows depend on.
QString text(int (*getter)(const void*, wchar_t*, int), const Bytes& block, int length = 64)
{
    std::vector<wchar_t> buffer(size_t(length), L'x');
    if (getter(block.data(), buffer.data(), length) != 0)
        return "<failed>";
    return QString::fromWCharArray(buffer.data());
}

// The real size goes along with the bytes, because the block holds its own length field and that
// field can only be judged against the room there is.
bool valid(const Bytes& b)
{
    return UsbDescriptorBlock::valid(b.data(), b.size());
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name plus
// _data. The tests down to associationStrings work on a block in memory made from spec(). From
// deviceBlock on, each run attaches its own virtual camera, calls check() to fill in the node the
// later calls need, and compares results with the camera's flash. No state passes from one test or
// row to the next.
class TestFwflashDescriptors : public QObject {
    Q_OBJECT
private slots:
    void validity_data();
    void validity();
    void stringGetters_data();
    void stringGetters();
    void productGoesToTheFirstFreeSlot_data();
    void productGoesToTheFirstFreeSlot();
    void longAndEmptyStrings_data();
    void longAndEmptyStrings();
    void idsNeedTheBlockChecksum_data();
    void idsNeedTheBlockChecksum();
    void associationStrings_data();
    void associationStrings();
    void deviceBlock_data();
    void deviceBlock();
    void deviceBlockLongerThan8K();
    void saveWritesOnlyValidBlocks();
    void customerMemory_data();
    void customerMemory();
};

void TestFwflashDescriptors::validity_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("offset"); // byte to change, -1: none
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("renew"); // renew the block checksum after the change
    QTest::addColumn<bool>("valid");
    QTest::newRow("format 1") << 1 << -1 << 0 << false << true;
    QTest::newRow("format 2") << 2 << -1 << 0 << false << true;
    // The version is the big-endian word at offset 2. Setting only the low byte turns 0x0100 into
    // 0x0101, and the next row sets only the high byte to get 0x0A00.
    QTest::newRow("format 1, version 0x0101") << 1 << 3 << 0x01 << true << false;
    QTest::newRow("format 2, version 0x0A00") << 2 << 2 << 0x0A << true << false;
    QTest::newRow("block checksum wrong") << 1 << 0 << 0x00 << false << false;
    QTest::newRow("device descriptor length 17") << 2 << 64 << 17 << true << false;
    QTest::newRow("configuration type 4") << 1 << 4101 << 4 << true << false;
    QTest::newRow("negated length wrong") << 2 << 4097 << 0 << true << false;
    QTest::newRow("descriptor sum wrong") << 2 << 4110 << 0x77 << true << false;
    QTest::newRow("summed length odd") << 1 << 5 << 0x89 << true << false;
    // The high byte 0x7F makes the length at least 0x7F00, or 32512 bytes. The checksum is not
    // renewed here because TRV_UsbDescFlash_CheckSet gets a pointer and no size, so it could not
    // tell that such a length leaves the vector.
    QTest::newRow("summed length past the buffer") << 2 << 4 << 0x7F << false << false;
}

void TestFwflashDescriptors::validity()
{
    QFETCH(int, format);
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(bool, renew);
    QFETCH(bool, valid);
    Bytes b = kvcap::makeUsbDescriptorBlock(spec(format));
    if (offset >= 0)
        b[size_t(offset)] = uint8_t(value);
    // Renewing the block checksum leaves the changed byte as the only thing wrong. Without it a
    // row could be refused for its checksum alone and say nothing about the check it is named
    // after.
    if (renew)
        TRV_UsbDescFlash_CheckSet(b.data());
    // The fetched column hides the helper of the same name, so the call needs the leading colons.
    QCOMPARE(::valid(b), valid);
}

void TestFwflashDescriptors::stringGetters_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("product");
    QTest::newRow("room enough") << 64 << 0 << "Product";
    // The length counts the terminator as well: 4 leaves room for three characters, "Pro", and 1
    // leaves room for the terminator alone. Cutting the text short still counts as success.
    QTest::newRow("buffer of 4") << 4 << 0 << "Pro";
    QTest::newRow("buffer of 1") << 1 << 0 << "";
    QTest::newRow("length 0") << 0 << int(kvcap::E_FAIL) << "";
    QTest::newRow("negative length") << -3 << int(kvcap::E_FAIL) << "";
}

void TestFwflashDescriptors::stringGetters()
{
    QFETCH(int, length);
    QFETCH(int, result);
    QFETCH(QString, product);
    const Bytes b = kvcap::makeUsbDescriptorBlock(spec(1));
    wchar_t buffer[64];
    std::fill(buffer, buffer + 64, L'x');
    QCOMPARE(TRV_UsbDescFlash_GetProductStr(b.data(), buffer, length), result);
    // After a refused length the buffer is not looked at, as it still may hold the unterminated
    // fill.
    if (result == 0)
        QCOMPARE(QString::fromWCharArray(buffer), product);
    QCOMPARE(TRV_UsbDescFlash_GetProductStr(nullptr, buffer, 64), int(kvcap::E_FAIL));
    QCOMPARE(TRV_UsbDescFlash_GetProductStr(b.data(), nullptr, 64), int(kvcap::E_FAIL));
}

void TestFwflashDescriptors::productGoesToTheFirstFreeSlot_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("format 1") << 1;
    QTest::newRow("format 2") << 2;
}

void TestFwflashDescriptors::productGoesToTheFirstFreeSlot()
{
    QFETCH(int, format);
    kvcap::UsbDescriptorSpec s = spec(format);
    s.product.clear(); // slots 1..4: maker, serial, video, audio; product index 0
    Bytes b = kvcap::makeUsbDescriptorBlock(s);
    // Offset 79 is the product string index: the device descriptor starts at 64 and keeps that
    // index at its byte 15. An index of 0 means that there is no string.
    QCOMPARE(b[79], uint8_t(0));
    QCOMPARE(TRV_UsbDescFlash_SetProductStr(b.data(), L"New Product"), 0);
    QCOMPARE(b[79], uint8_t(5));
    QCOMPARE(text(TRV_UsbDescFlash_GetProductStr, b), QString("New Product"));
    QCOMPARE(text(TRV_UsbDescFlash_GetMfgStr, b), QString("Maker"));
    QCOMPARE(TRV_UsbDescFlash_CheckSet(b.data()), 0);
    QVERIFY(valid(b));
    // With every slot taken there is none left.
    for (int i = 6; i <= 15; ++i) {
        // Slot i starts at 3072 + 64 * i, so slot 6 is at 3456 and slot 15 ends at 4096. The bytes
        // 4 and 3 are the length and type of a one-character string descriptor. No index points at
        // these slots, so it is their content that marks them as taken.
        b[3072 + 64 * size_t(i)] = 4;
        b[3072 + 64 * size_t(i) + 1] = 3;
    }
    QCOMPARE(TRV_UsbDescFlash_SetProductStr(b.data(), L""), 0);
    QCOMPARE(TRV_UsbDescFlash_SetProductStr(b.data(), L"Again"), 0); // slot 5 is free again
    // Removing the maker frees slot 1, which is then filled by hand. Slots 2 to 4 still hold the
    // other strings, 5 holds "Again" and 6 to 15 were filled above, so the last call finds nothing
    // free and returns -1.
    QCOMPARE(TRV_UsbDescFlash_SetMfgStr(b.data(), L""), 0);
    b[3072 + 64] = 4;
    b[3072 + 65] = 3; // slot 1 taken by something else
    QCOMPARE(TRV_UsbDescFlash_SetMfgStr(b.data(), L"Maker"), -1);
}

void TestFwflashDescriptors::longAndEmptyStrings_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("stored");
    const QString smile = QString::fromUcs4(U"\U0001F600");
    for (int format : {1, 2}) {
        const QByteArray f = " (format " + QByteArray::number(format) + ")";
        // A slot has 64 bytes: 2 for length and type, 2 at the end for its checksum, and 60
        // between them for 30 UTF-16 units. Of 40 characters 30 are kept, and the call still
        // returns 0.
        QTest::newRow("40 characters" + f) << format << QString(40, QChar('p')) << QString(30, QChar('p'));
        // The smile takes two UTF-16 units, so 29 + 2 = 31 is one too many. The whole pair is
        // dropped, since half of it would be no character. In the next row 28 + 2 = 30 just fits.
        QTest::newRow("pair at the limit" + f)
            << format << QString(29, QChar('p')) + smile << QString(29, QChar('p'));
        QTest::newRow("pair inside" + f)
            << format << QString(28, QChar('p')) + smile << QString(28, QChar('p')) + smile;
        QTest::newRow("empty removes" + f) << format << QString() << QString();
    }
}

void TestFwflashDescriptors::longAndEmptyStrings()
{
    QFETCH(int, format);
    QFETCH(QString, product);
    QFETCH(QString, stored);
    Bytes b = kvcap::makeUsbDescriptorBlock(spec(format));
    // The slot number has to be read before the edit, because removing the string sets the index
    // to 0 and the old slot could no longer be found.
    const int slot = b[79];
    QCOMPARE(TRV_UsbDescFlash_SetProductStr(b.data(), product.toStdWString().c_str()), 0);
    QCOMPARE(text(TRV_UsbDescFlash_GetProductStr, b), stored);
    if (product.isEmpty()) {
        QCOMPARE(b[79], uint8_t(0));
        // The removed slot holds the checksum over no words.
        QCOMPARE(fwimg::be16(b, 3072 + 64 * size_t(slot) + 62), uint16_t(format == 1 ? 0xFFFF : 0));
    } else {
        // The length byte counts its own two header bytes: 30 units give 2 * 31 = 62. Reading it
        // at the old slot number also shows that a new text replaces the old one in place.
        QCOMPARE(size_t(b[3072 + 64 * size_t(slot)]), 2 * (stored.size() + 1));
    }
    QCOMPARE(TRV_UsbDescFlash_CheckSet(b.data()), 0);
    QVERIFY(valid(b));
}

void TestFwflashDescriptors::idsNeedTheBlockChecksum_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("validBefore");
    // In format 1 the device descriptor's inverted sum balances any change
    // of its words inside the block sum, so the block stays valid there.
    QTest::newRow("format 1") << 1 << true;
    QTest::newRow("format 2") << 2 << false;
}

void TestFwflashDescriptors::idsNeedTheBlockChecksum()
{
    QFETCH(int, format);
    QFETCH(bool, validBefore);
    Bytes b = kvcap::makeUsbDescriptorBlock(spec(format));
    QCOMPARE(TRV_UsbDescFlash_SetVid(b.data(), 0x1A2B), 0);
    QCOMPARE(TRV_UsbDescFlash_SetPid(b.data(), 0x3C4D), 0);
    // This must be checked before TRV_UsbDescFlash_CheckSet runs, as afterwards both formats are
    // valid and the difference between them is gone.
    QCOMPARE(valid(b), validBefore);
    QCOMPARE(TRV_UsbDescFlash_CheckSet(b.data()), 0);
    QVERIFY(valid(b));
    unsigned short vid = 0, pid = 0;
    QCOMPARE(TRV_UsbDescFlash_GetVid(b.data(), &vid), 0);
    QCOMPARE(TRV_UsbDescFlash_GetPid(b.data(), &pid), 0);
    QCOMPARE(vid, uint16_t(0x1A2B));
    QCOMPARE(pid, uint16_t(0x3C4D));
    // The ID fields are little-endian, unlike the block's own header words. The vendor ID is at
    // byte 8 of the device descriptor, 64 + 8 = 72.
    QCOMPARE(fwimg::le16(b, 72), uint16_t(0x1A2B));
    QCOMPARE(TRV_UsbDescFlash_GetVid(b.data(), nullptr), int(kvcap::E_FAIL));
    QCOMPARE(TRV_UsbDescFlash_SetPid(nullptr, 1), int(kvcap::E_FAIL));
    QCOMPARE(TRV_UsbDescFlash_CheckSet(nullptr), -1);
    b[3] = 0x01; // 0x0A01: out of range
    b[2] = 0x0A;
    QCOMPARE(TRV_UsbDescFlash_CheckSet(b.data()), -1);
}

void TestFwflashDescriptors::associationStrings_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("withVideo");
    QTest::addColumn<QString>("videoBefore");
    QTest::addColumn<int>("setResult");
    QTest::addColumn<QString>("videoAfter");
    for (int format : {1, 2}) {
        const QByteArray f = " (format " + QByteArray::number(format) + ")";
        QTest::newRow("renamed" + f) << format << true << "Video" << 0 << "Camera Function";
        QTest::newRow("index 0 gets a slot" + f) << format << true << "" << 0 << "Camera Function";
        // Without a video association the getter still succeeds and gives an empty text, while the
        // setter returns -1 because there is no index it could fill in.
        QTest::newRow("no video association" + f) << format << false << "" << -1 << "";
    }
}

void TestFwflashDescriptors::associationStrings()
{
    QFETCH(int, format);
    QFETCH(bool, withVideo);
    QFETCH(QString, videoBefore);
    QFETCH(int, setResult);
    QFETCH(QString, videoAfter);
    kvcap::UsbDescriptorSpec s = spec(format);
    s.videoAssociation = withVideo;
    s.videoIad = videoBefore.toStdU16String();
    Bytes b = kvcap::makeUsbDescriptorBlock(s);
    QCOMPARE(text(TRV_UsbDescFlash_GetUsbVideoIadStr, b), videoBefore);
    QCOMPARE(TRV_UsbDescFlash_SetUsbVideoIadStr(b.data(), L"Camera Function"), setResult);
    QCOMPARE(text(TRV_UsbDescFlash_GetUsbVideoIadStr, b), videoAfter);
    QCOMPARE(text(TRV_UsbDescFlash_GetUsbAudioIadStr, b), QString("Audio"));
    // An empty text changes nothing.
    const Bytes before = b;
    // This differs from the product setter, where an empty text removes the string. Here the old
    // name stays and the call returns 0, or -1 if there is no association to name.
    QCOMPARE(TRV_UsbDescFlash_SetUsbVideoIadStr(b.data(), L""), withVideo ? 0 : -1);
    QVERIFY(b == before);
    // The stored configuration was written back in the block's own form.
    QCOMPARE(TRV_UsbDescFlash_CheckSet(b.data()), 0);
    QVERIFY(valid(b));
    // A configuration that cannot be walked is refused.
    b[format == 1 ? 4100 + 9 : 4104 + 9] = 1;
    // The byte changed is the length of the descriptor that follows the 9-byte configuration
    // descriptor. A length of 1 is less than the two bytes of length and type that each descriptor
    // starts with, so the walk cannot step over it. The getter then fails instead of giving an
    // empty text.
    QCOMPARE(TRV_UsbDescFlash_GetUsbAudioIadStr(b.data(), std::vector<wchar_t>(8).data(), 8),
             int(kvcap::E_FAIL));
}

void TestFwflashDescriptors::deviceBlock_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<bool>("flashTable");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("address");
    QTest::newRow("chip A") << int(xu::ChipA) << false << 0 << 0 << 0x22000;
    QTest::newRow("chip B") << int(xu::ChipB) << false << 0 << 0 << 0x20000;
    QTest::newRow("chip B, index 1") << int(xu::ChipB) << false << 1 << int(kvcap::E_FAIL) << 0;
    QTest::newRow("chip C") << int(xu::ChipC) << false << 0 << int(kvcap::E_FAIL) << 0;
    QTest::newRow("chip D") << int(xu::ChipD) << false << 0 << 0 << 0x22000;
    QTest::newRow("chip D, index 1 without a table")
        << int(xu::ChipD) << false << 1 << int(kvcap::E_FAIL) << 0;
    // Index 1 needs a table in the flash. The address expected is the table's second entry,
    // whereas the rows without a table expect a fixed address for the chip.
    QTest::newRow("chip D, flash table, index 1") << int(xu::ChipD) << true << 1 << 0 << 0x26000;
    QTest::newRow("chip E") << int(xu::ChipE) << false << 0 << int(kvcap::E_FAIL) << 0;
    QTest::newRow("chip F") << int(xu::ChipF) << false << 0 << 0 << 0x22000;
}

void TestFwflashDescriptors::deviceBlock()
{
    QFETCH(int, chip);
    QFETCH(bool, flashTable);
    QFETCH(int, index);
    QFETCH(int, result);
    QFETCH(int, address);
    ChipRig rig(ChipRig::camera(chip));
    QCOMPARE(rig.check(), kvcap::S_OK);
    if (flashTable) {
        kvcap::UsbDescriptorSpec s = spec(2);
        s.product = u"Second";
        // The block and the table are written after check(), so TRV_UsbDescFlash_Get has to look
        // for the table at the time of the call.
        QVERIFY(kvcap::writeFlash(rig.path, 0x26000, kvcap::makeUsbDescriptorBlock(s)));
        // The table takes 12 bytes: a signature word, a sum byte, a count byte and two 4-byte
        // addresses.
        Bytes table(12, 0);
        fwimg::putLe16(table, 0, 0x55AA);
        table[3] = 2;
        fwimg::putLe32(table, 4, 0x22000);
        fwimg::putLe32(table, 8, 0x26000);
        // The sum covers the count and the address bytes that are not zero: 0x02 + 0x20 + 0x02 +
        // 0x60 + 0x02 = 0x86. It must be worked out again by hand if an address or the count
        // changes.
        table[2] = uint8_t(2 + 0x20 + 0x02 + 0x60 + 0x02); // folded sum, no carry
        QVERIFY(kvcap::writeFlash(rig.path, xu::kFlashTableAddress, table));
    }
    void* block = nullptr;
    int size = 0, at = -1;
    QCOMPARE(TRV_UsbDescFlash_Get(rig.filter.get(), rig.node, &block, &size, &at, index), result);
    if (result != 0) {
        QVERIFY(!block);
        return;
    }
    QCOMPARE(at, address);
    QCOMPARE(size, 8192);
    // The bytes are copied out because the block belongs to the caller only until
    // TRV_Memory_Release, which also clears the pointer.
    const Bytes got(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    QVERIFY(got == rig.flash(uint32_t(address), 8192));
    QVERIFY(valid(got));
    TRV_Memory_Release(&block);
    QVERIFY(!block);
    TRV_Memory_Release(&block); // a cleared pointer is left alone
    TRV_Memory_Release(nullptr);
}

void TestFwflashDescriptors::deviceBlockLongerThan8K()
{
    ChipRig rig(ChipRig::camera(xu::ChipF));
    QCOMPARE(rig.check(), kvcap::S_OK);
    kvcap::UsbDescriptorSpec s = spec(2);
    // The block needs 0x3000 bytes of room, as the length set below is 0x2400, or 9216, against
    // the 8192 bytes the other blocks are read with.
    s.blockSize = 0x3000;
    Bytes b = kvcap::makeUsbDescriptorBlock(s);
    fwimg::putBe16(b, 4, 0x2400); // the summed area reaches past 8 KB
    // Offset 0x23F0 is past 8 KB but still inside the 0x2400 summed bytes. The marker must be set
    // before the checksum is renewed, and finding it again later shows that the tail was really
    // read.
    b[0x23F0] = 0x42;
    QCOMPARE(TRV_UsbDescFlash_CheckSet(b.data()), 0);
    QVERIFY(kvcap::writeFlash(rig.path, 0x22000, b));
    void* block = nullptr;
    int size = 0;
    QCOMPARE(TRV_UsbDescFlash_Get(rig.filter.get(), rig.node, &block, &size, nullptr, 0), kvcap::S_OK);
    // The 0x2400 summed bytes come back as 0x3000, the next multiple of 4096.
    QCOMPARE(size, 0x3000);
    QCOMPARE(static_cast<uint8_t*>(block)[0x23F0], uint8_t(0x42));
    TRV_Memory_Release(&block);
}

void TestFwflashDescriptors::saveWritesOnlyValidBlocks()
{
    ChipRig rig(ChipRig::camera(xu::ChipD));
    QCOMPARE(rig.check(), kvcap::S_OK);
    void* block = nullptr;
    int size = 0, at = 0;
    QCOMPARE(TRV_UsbDescFlash_Get(rig.filter.get(), rig.node, &block, &size, &at, 0), kvcap::S_OK);
    Bytes b(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    TRV_Memory_Release(&block);
    const Bytes original = b;

    // The block checksum is renewed by the save itself.
    QCOMPARE(TRV_UsbDescFlash_SetProductStr(b.data(), L"Saved Camera"), 0);
    QCOMPARE(TRV_UsbDescFlash_SetVid(b.data(), 0x2222), 0);
    // TRV_UsbDescFlash_CheckSet is not called after the two edits, so the save succeeds only by
    // bringing the checksum up to date.
    QCOMPARE(TRV_UsbDescFlash_Save(rig.filter.get(), rig.node, at, b.data(), size), kvcap::S_OK);
    QCOMPARE(TRV_UsbDescFlash_Get(rig.filter.get(), rig.node, &block, &size, nullptr, 0), kvcap::S_OK);
    const Bytes saved(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    TRV_Memory_Release(&block);
    QCOMPARE(text(TRV_UsbDescFlash_GetProductStr, saved), QString("Saved Camera"));
    unsigned short vid = 0;
    TRV_UsbDescFlash_GetVid(saved.data(), &vid);
    QCOMPARE(vid, uint16_t(0x2222));

    // Blocks that would stop the camera from enumerating are refused.
    const Bytes before = rig.flash(uint32_t(at), 8192);
    // Both the flash content and the count are taken after the good save, so the refused saves are
    // measured against the saved block and not against the original one.
    const uint64_t programmed = kvcap::flashChipProgrammedBytes(rig.path);
    Bytes broken = original;
    broken[64] = 17; // device descriptor length
    QCOMPARE(TRV_UsbDescFlash_Save(rig.filter.get(), rig.node, at, broken.data(), size), kvcap::E_FAIL);
    // The content is valid here and only the size is wrong: 4000 bytes end before the
    // configuration, which starts past 4096.
    QCOMPARE(TRV_UsbDescFlash_Save(rig.filter.get(), rig.node, at, b.data(), 4000), kvcap::E_FAIL);
    QCOMPARE(TRV_UsbDescFlash_Save(rig.filter.get(), rig.node, at, nullptr, size), kvcap::E_FAIL);
    // An unchanged count shows that the refusals came before any programming, which a comparison
    // of the content alone would miss if the same bytes were written again.
    QCOMPARE(kvcap::flashChipProgrammedBytes(rig.path), programmed);
    QVERIFY(rig.flash(uint32_t(at), 8192) == before);
}

void TestFwflashDescriptors::customerMemory_data()
{
    QTest::addColumn<int>("offset"); // byte to change, -1: none
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");
    QTest::newRow("as stored") << -1 << 0 << int(kvcap::S_OK);
    QTest::newRow("data changed") << 10 << 0x00 << int(kvcap::E_FAIL);
    QTest::newRow("header sum wrong") << 1 << 0x00 << int(kvcap::E_FAIL);
    // The header takes 8 of the 4096 bytes, which leaves 4088 for data. A high length byte of 0x10
    // means at least 0x1000, or 4096.
    QTest::newRow("data length past 4088") << 6 << 0x10 << int(kvcap::E_FAIL);
}

void TestFwflashDescriptors::customerMemory()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(int, result);
    ChipRig rig(ChipRig::camera(xu::ChipD));
    QCOMPARE(rig.check(), kvcap::S_OK);
    if (offset >= 0)
        QVERIFY(kvcap::writeFlash(rig.path, xu::kCustomerMemoryAddress + uint32_t(offset), {uint8_t(value)}));
    Bytes buffer(4096);
    QCOMPARE(
        TRV_CustomerMemory_Get(rig.filter.get(), rig.node, buffer.data(), int(xu::kCustomerMemoryAddress)),
        result);
    // The buffer is filled with all 4096 bytes even in the rows that return E_FAIL. The result
    // tells whether the sums and the length hold, not whether anything was read.
    QVERIFY(buffer == rig.flash(xu::kCustomerMemoryAddress, 4096));
    QCOMPARE(TRV_CustomerMemory_Get(rig.filter.get(), rig.node, nullptr, int(xu::kCustomerMemoryAddress)),
             kvcap::E_POINTER);
}

// The tests need no window system, so a core application is enough. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestFwflashDescriptors)
#include "tst_fwflashdescriptors.moc"
