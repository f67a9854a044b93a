// Firmware images in memory: parsing containers and raw images, the sums
// that TRV_Firmware_CheckSet renews, descriptor blocks inside an image and
// the identity-record setters.
#include "firmwareimages.h"
#include "fwflash.h"

#include <QtTest>

#include <functional>

namespace xu = kvcap::xu;
using Bytes = std::vector<uint8_t>;
using Edit = std::function<void(Bytes&)>;
Q_DECLARE_METATYPE(Edit)

namespace {

// The rows carry images as QByteArray, a type Qt's metatype system already knows. The constructor
// copies the bytes, so the vector may go away afterwards.
QByteArray qbytes(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Entry i of a container's section table.
size_t entry(int i)
{
    // The table follows a 60-byte header and has 12 bytes for each section, with the file offset
    // at +4 and the size at +8. Entry 1 is at 72 and entry 2 at 84.
    return 60 + 12 * size_t(i);
}

// Container record of a chip-E image built by the fixture (second section).
size_t recordAt(const Bytes& b)
{
    // The offset is read from the image itself, so it holds wherever the fixture puts the section.
    // It fits only images whose second section is the identity record.
    return fwimg::le32(b, entry(1) + 4);
}

QString descriptorText(const Bytes& b, size_t at)
{
    QString s;
    // The first byte is the descriptor's length with its two header bytes included: "Video" has
    // length 12 and is read at offsets 2 to 10. A length of 0 gives an empty string.
    for (size_t i = 2; i < b[at]; i += 2)
        s += QChar(fwimg::le16(b, at + i));
    return s;
}

// The boot section has to be added first and the identity second, since recordAt() takes the
// record from table entry 1.
Bytes chipEContainer()
{
    return fwimg::Container(xu::ChipE, 0x0700).bootSection(0x10000).identity(0x30000, {}).build();
}

} // namespace

// The rows build complete images with the fixtures and, where needed, damage one thing in them.
// The test then calls the firmware functions on that memory, with no device involved. Getters are
// judged by their result and output, while the functions that write are judged by the bytes of the
// image afterwards. After an identity edit the version getter is called once more, because it
// refuses a container whose record sum no longer fits.
class TestFwflashImages : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void nullAndEmptyImages();
    void checkSetRenewsTheSums_data();
    void checkSetRenewsTheSums();
    void descriptorBlockInImage_data();
    void descriptorBlockInImage();
    void identityStrings_data();
    void identityStrings();
    void identityIds();
    void identityOnOtherChips();
};

// clang-format off
void TestFwflashImages::parse_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("board");
    const Bytes container = fwimg::bootableContainer(xu::ChipD, 0x0345);
    // The image is taken by value, so each edit works on its own copy and the shared container
    // stays intact for the rows that follow.
    auto edited = [&](Bytes b, const Edit& e) {
        e(b);
        return qbytes(b);
    };
    QTest::newRow("container") << qbytes(container) << 0 << 0x0345 << "kv-vision-img" << "KVB-IMG V3.1";
    QTest::newRow("container, bare chip id")
        << qbytes(fwimg::Container(xu::ChipB, 7).chipAsId().bootSection(0x10000).identity(0x30000, {}).build()) << 0 << 7
        << "kv-vision-img" << "KVB-IMG V3.1";
    fwimg::RawSpec raw;
    QTest::newRow("raw, record 0x0110") << qbytes(fwimg::rawImage(raw)) << 0 << 0x0230 << "kv-vision-c" << "KVB-C1 V1.5";
    raw.recordVersion = 0x0105;
    QTest::newRow("raw, record too old for a platform") << qbytes(fwimg::rawImage(raw)) << 0 << 0x0230 << ""
                                                          << "KVB-C1 V1.5";
    // The version goes back to one that has a platform string, so that the short length is the
    // only reason left for the empty platform. The board string is still found in both rows.
    raw.recordVersion = 0x0110;
    raw.recordLength = 352;
    QTest::newRow("raw, record too short for a platform") << qbytes(fwimg::rawImage(raw)) << 0 << 0x0230 << ""
                                                            << "KVB-C1 V1.5";
    for (const auto& bad : {std::pair<const char*, uint16_t>{"raw, record version 0x019A", 0x019A},
                            {"raw, record version 0x0210", 0x0210}}) {
        // A fresh spec drops the version and length left by the rows above, so the record version
        // is the only thing wrong.
        raw = fwimg::RawSpec();
        raw.recordVersion = bad.second;
        QTest::newRow(bad.first) << qbytes(fwimg::rawImage(raw)) << -2 << 0 << "" << "";
    }
    raw = fwimg::RawSpec();
    raw.recordLength = 1025;
    QTest::newRow("raw, record longer than 1 KB") << qbytes(fwimg::rawImage(raw)) << -2 << 0 << "" << "";
    QTest::newRow("raw, shorter than its record") << edited(fwimg::rawImage(), [](Bytes& b) { b.resize(0x143FF); })
                                                  << -2 << 0 << "" << "";
    const Bytes chipE = chipEContainer();
    // One bit is flipped and the sum is left as it was, so the record no longer matches it and the
    // image is refused.
    QTest::newRow("identity record sum wrong")
        << edited(chipE, [](Bytes& b) { b[recordAt(b) + 100] ^= 1; }) << -2 << 0 << "" << "";
    // The record length drives its sum: it must stay inside the 1024 bytes
    // found, be even and reach the last field.
    for (const auto& length : {std::pair<const char*, uint16_t>{"record length odd", 441},
                               {"record length past 1 KB", 2048},
                               {"record length short of the last field", 400}}) {
        QTest::newRow(length.first) << edited(chipE,
                                              [&](Bytes& b) {
                                                  const size_t r = recordAt(b);
                                                  fwimg::putBe16(b, r + 4, length.second);
                                                  // The sum leaves out its own two bytes and is
                                                  // renewed over at most the 1024 bytes looked at:
                                                  // 1022 for a length of 2048, 398 for 400. That way
                                                  // the image is refused for the length and not for a
                                                  // stale sum. The odd length 441 still reaches past
                                                  // the last slot, which ends at 376 + 64 = 440.
                                                  const size_t sum = std::min<size_t>(length.second, 1024) - 2;
                                                  fwimg::putBe16(b, r, fwimg::notSum16(&b[r + 2], sum));
                                              })
                                    << -2 << 0 << "" << "";
    }
    QTest::newRow("section count 0") << edited(container, [](Bytes& b) { fwimg::putLe32(b, 20, 0); }) << -2 << 0 << ""
                                     << "";
    QTest::newRow("section count 17") << edited(container, [](Bytes& b) { fwimg::putLe32(b, 20, 17); }) << -2 << 0
                                      << "" << "";
    QTest::newRow("section of size 0") << edited(container, [](Bytes& b) { fwimg::putLe32(b, entry(1) + 8, 0); }) << -2
                                       << 0 << "" << "";
    // The size alone equals the whole file, so with any offset above 0 the section ends past it.
    QTest::newRow("section past the end")
        << edited(container, [](Bytes& b) { fwimg::putLe32(b, entry(2) + 8, uint32_t(b.size())); }) << -2 << 0 << ""
        << "";
    // Offset plus size wraps around 32 bits and would pass a 32-bit test.
    QTest::newRow("section end wraps")
        << edited(container,
                  [](Bytes& b) {
                      // 0xFFFFF000 + 0x2000 is 0x100001000, which is cut to 0x1000 in 32 bits and
                      // would then look like an end inside the file.
                      fwimg::putLe32(b, entry(1) + 4, 0xFFFFF000u);
                      fwimg::putLe32(b, entry(1) + 8, 0x2000);
                  })
        << -2 << 0 << "" << "";
    // Three entries need 60 + 3 * 12 = 96 bytes. At 80 the header and the first entry are whole,
    // but the second one, from 72 to 84, is cut. The next row stops one byte short of the header
    // itself.
    QTest::newRow("table longer than the file") << edited(container, [](Bytes& b) { b.resize(80); }) << -2 << 0 << ""
                                                << "";
    QTest::newRow("59 bytes") << edited(container, [](Bytes& b) { b.resize(59); }) << -2 << 0 << "" << "";
    QTest::newRow("no signature") << edited(container, [](Bytes& b) { b[5] = '-'; }) << -2 << 0 << "" << "";
}
// clang-format on

void TestFwflashImages::parse()
{
    QFETCH(QByteArray, image);
    QFETCH(int, result);
    QFETCH(int, version);
    QFETCH(QString, platform);
    QFETCH(QString, board);
    int got = 0;
    char text[32];
    QCOMPARE(TRV_FW_Version_Get(image.constData(), image.size(), &got), result);
    QCOMPARE(got, version);
    // The fill shows that the platform getter ends its text itself and empties it when the image
    // is refused or has no platform string. The version starts at 0 for the same reason, as the
    // refused rows expect it to still be 0.
    std::memset(text, 'x', sizeof text);
    QCOMPARE(TRV_FW_PlatformStr_Get(image.constData(), image.size(), text), result);
    QCOMPARE(QString(text), platform);
    QCOMPARE(TRV_FW_BoardStr_Get(image.constData(), image.size(), text), result);
    QCOMPARE(QString(text), board);
}

void TestFwflashImages::nullAndEmptyImages()
{
    const Bytes image = fwimg::rawImage();
    int version = 0;
    char text[32];
    QCOMPARE(TRV_FW_Version_Get(nullptr, 100, &version), kvcap::E_POINTER);
    QCOMPARE(TRV_FW_Version_Get(image.data(), 0, &version), kvcap::E_POINTER);
    // A null image or a length of 0 counts as a missing argument and gives E_POINTER, while a
    // negative length is treated as an image that cannot be parsed and gives -2.
    QCOMPARE(TRV_FW_Version_Get(image.data(), -5, &version), -2);
    // The version output is optional, so the call can serve as a plain test of the image. The
    // board getter in the next line insists on its buffer.
    QCOMPARE(TRV_FW_Version_Get(image.data(), int(image.size()), nullptr), 0);
    QCOMPARE(TRV_FW_BoardStr_Get(image.data(), int(image.size()), nullptr), kvcap::E_POINTER);
    QCOMPARE(TRV_FW_PlatformStr_Get(nullptr, 100, text), kvcap::E_POINTER);
    QCOMPARE(TRV_Firmware_CheckSet(nullptr, 100), false);
    // The pointer starts at something other than null, so the check after the call shows that a
    // failure clears it.
    void* block = &version;
    QCOMPARE(TRV_Firmware_ToFlashUsbDesc(nullptr, 100, &block, 0), -1);
    QVERIFY(!block);
    QCOMPARE(TRV_Firmware_ToFlashUsbDesc(nullptr, 100, nullptr, 0), -1);
}

void TestFwflashImages::checkSetRenewsTheSums_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("header");  // the firmware header is written
    QTest::addColumn<bool>("changed"); // anything is written at all
    fwimg::Container past(xu::ChipD, 0x0900);
    past.bootSection(0x10000).identity(0x30000, {});
    Bytes stale = past.build();
    // The field at offset 8 is the one that balances the 32-bit sum. A wrong value there makes
    // sure the image really needs to be renewed.
    fwimg::putLe32(stale, 8, 0x12345678);
    QTest::newRow("sections past 1 KB") << qbytes(stale) << true << true;
    fwimg::Container early(xu::ChipD, 0x0900);
    // With the data at 960 a section lies inside the first 1024 bytes, so the firmware header at
    // 0x340 is left alone and only the sum at offset 8 is renewed.
    early.bootSection(0x10000).identity(0x30000, {}).dataOffset(960);
    Bytes earlyImage = early.build();
    fwimg::putLe32(earlyImage, 8, 0);
    QTest::newRow("a section inside the first 1 KB") << qbytes(earlyImage) << false << true;
    Bytes odd = past.build();
    odd.resize(odd.size() + 2, 0); // size - 1024 stays even
    odd.resize(odd.size() + 1, 0); // now odd: no data sum can be taken
    QTest::newRow("odd data length") << qbytes(odd) << false << true;
    QTest::newRow("raw image: nothing") << qbytes(fwimg::rawImage()) << false << false;
}

void TestFwflashImages::checkSetRenewsTheSums()
{
    QFETCH(QByteArray, image);
    QFETCH(bool, header);
    QFETCH(bool, changed);
    Bytes b(image.begin(), image.end());
    const Bytes before = b;
    // The result is false in each row, also where the sums were written, so it says nothing about
    // what was done. The bytes have to be looked at.
    QCOMPARE(TRV_Firmware_CheckSet(b.data(), int(b.size())), false);
    if (!changed) {
        QVERIFY(b == before);
        return;
    }
    // The 32-bit words from offset 8 add up to 0xFFFFFFFF.
    QCOMPARE(fwimg::wordSum32(b, 8), 0xFFFFFFFFu);
    if (!header) {
        // The range compared, 0x340 up to 0x354, runs from the signature through the data sum at
        // 0x350 and must be as it was.
        QVERIFY(std::equal(b.begin() + 0x340, b.begin() + 0x354, before.begin() + 0x340));
        return;
    }
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&b[0x340]), 8), QByteArray("iFwH2\0\0\0", 8));
    QCOMPARE(fwimg::le16(b, 0x34A), uint16_t(0x0100));
    QCOMPARE(fwimg::le32(b, 0x34C), uint32_t(b.size()));
    // This is a 16-bit sum of little-endian words with the carry added back in: 0xFFFF + 0x0002 =
    // 0x10001 becomes 0x0002. A last odd byte would be left out, but the row that gets here has an
    // even length.
    auto onesSum = [&b](size_t from, size_t to) {
        uint32_t sum = 0;
        for (size_t i = from; i + 1 < to; i += 2) {
            sum += fwimg::le16(b, i);
            if (sum > 0xFFFF)
                sum = (sum & 0xFFFF) + 1;
        }
        return uint16_t(sum);
    };
    QCOMPARE(fwimg::le16(b, 0x350), onesSum(0x400, b.size()));
    // The header sum covers 0x34A up to 0x35C and so takes in the length and the data sum at
    // 0x350. The data sum must therefore be final before the header sum is taken, and the 32-bit
    // sum, which covers them both, comes last.
    QCOMPARE(fwimg::le16(b, 0x348), onesSum(0x34A, 0x35C));
}

void TestFwflashImages::descriptorBlockInImage_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("product"); // of the block found
    kvcap::UsbDescriptorSpec first, second;
    first.product = u"First Block";
    second.product = u"Second Block";
    second.format = 2;
    // Each image has blocks at flash addresses 0x20000 and 0x24000. The rows differ in where the
    // table is, what it lists and whether the data starts at 1024 or at 960, inside the first 1
    // KB.
    auto chipB = [&](fwimg::Container::TablePlace place, std::vector<uint32_t> entries,
                     uint32_t offset = 1024) {
        fwimg::Container c(xu::ChipB, 1);
        c.bootSection(0x10000)
            .identity(0x30000, {})
            .descriptorBlock(0x20000, first)
            .descriptorBlock(0x24000, second);
        c.table(place, entries).dataOffset(offset);
        return qbytes(c.build());
    };
    // Without a table the block is looked for at 0x20000 and only index 0 exists, so the second
    // block cannot be reached in the next row although it is in the image.
    QTest::newRow("chip B, no table, index 0")
        << chipB(fwimg::Container::NoTable, {}, 960) << 0 << 0 << "First Block";
    QTest::newRow("chip B, no table, index 1") << chipB(fwimg::Container::NoTable, {}, 960) << 1 << -1 << "";
    QTest::newRow("header table, index 1")
        << chipB(fwimg::Container::HeaderTable, {0x20000, 0x24000}) << 1 << 0 << "Second Block";
    QTest::newRow("header table, index 2")
        << chipB(fwimg::Container::HeaderTable, {0x20000, 0x24000}) << 2 << -1 << "";
    // An entry with all bits set is what erased flash reads as, and it counts as no block at all.
    QTest::newRow("header table, empty entry")
        << chipB(fwimg::Container::HeaderTable, {0x20000, 0xFFFFFFFFu}) << 1 << -1 << "";
    // With every section past 1 KB the header must hold the table.
    QTest::newRow("past 1 KB without a header table")
        << chipB(fwimg::Container::NoTable, {}) << 0 << -1 << "";
    // The only entry names 0x24000, so index 0 now gives the second block. The table takes the
    // place of the fixed address.
    QTest::newRow("boot-section table")
        << chipB(fwimg::Container::BootSectionTable, {0x24000}, 960) << 0 << 0 << "Second Block";
    // Table entries are flash addresses, not file offsets, and have to be found through a section
    // that covers them. No section covers 0x28000, so the lookup fails even though the entry
    // itself is well formed.
    QTest::newRow("table entry outside every section")
        << chipB(fwimg::Container::HeaderTable, {0x20000, 0x28000}) << 1 << -1 << "";
    QByteArray broken = chipB(fwimg::Container::NoTable, {}, 960);
    const int blockAt = int(fwimg::le32(Bytes(broken.begin(), broken.end()), entry(1) + 4));
    broken[blockAt + 3000] = char(broken[blockAt + 3000] ^ 0x10);
    QTest::newRow("invalid block") << broken << 0 << -1 << "";
    QTest::newRow("chip C container, no table")
        << qbytes(fwimg::Container(xu::ChipC, 1).bootSection(0x10000).identity(0x30000, {}).build()) << 0
        << -1 << "";
    QTest::newRow("raw image") << qbytes(fwimg::rawImage()) << 0 << -1 << "";
}

void TestFwflashImages::descriptorBlockInImage()
{
    QFETCH(QByteArray, image);
    QFETCH(int, index);
    QFETCH(int, result);
    QFETCH(QString, product);
    // The pointer starts out set, so that a failing lookup has to clear it.
    void* block = &index;
    QCOMPARE(TRV_Firmware_ToFlashUsbDesc(image.data(), unsigned(image.size()), &block, index), result);
    if (result != 0) {
        QVERIFY(!block);
        return;
    }
    // The block found lies inside the image and is no copy. It lives only as long as the image
    // does and must not be handed to TRV_Memory_Release.
    QVERIFY(block >= image.constData() && block < image.constData() + image.size());
    wchar_t text[40];
    QCOMPARE(TRV_UsbDescFlash_GetProductStr(block, text, 40), 0);
    QCOMPARE(QString::fromWCharArray(text), product);
}

void TestFwflashImages::identityStrings_data()
{
    QTest::addColumn<bool>("raw");
    QTest::addColumn<int>("field"); // 0 serial, 1 product, 2 video, 3 audio
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint16_t>("recordVersion");
    QTest::addColumn<QString>("stored"); // "unchanged" when the slot must not change
    const QString forty = QString(40, QChar('S'));
    // Raw string slots are 66 bytes apart (108, 174, 240), which leaves 64 bytes after the 2-byte
    // header, or 32 units. Container slots are 64 bytes apart, which leaves 62 bytes, or 31 units.
    QTest::newRow("raw serial of 40") << true << 0 << forty << uint16_t(0x0110) << QString(32, QChar('S'));
    QTest::newRow("container serial of 40") << false << 0 << forty << uint16_t(0) << QString(31, QChar('S'));
    QTest::newRow("raw empty product") << true << 1 << QString() << uint16_t(0x0110) << QString();
    QTest::newRow("container empty product") << false << 1 << QString() << uint16_t(0) << QString();
    // A field the record does not have is skipped without an error: the setter returns 0 and
    // changes nothing. The same goes for the audio string in raw records before 0x0103.
    QTest::newRow("raw video: no such field") << true << 2 << "Video" << uint16_t(0x0110) << "unchanged";
    QTest::newRow("container video") << false << 2 << "Video" << uint16_t(0) << "Video";
    QTest::newRow("raw audio, record 0x0102") << true << 3 << "Audio" << uint16_t(0x0102) << "unchanged";
    QTest::newRow("raw audio, record 0x0103") << true << 3 << "Audio" << uint16_t(0x0103) << "Audio";
    // UTF-16 units are counted, and a pair is never cut in two.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    // The limit is 31 units here: 30 + 2 is one too many and the pair goes as a whole, while 29 +
    // 2 in the next row fits exactly.
    QTest::newRow("pair at the limit dropped")
        << false << 1 << QString(30, QChar('P')) + smile << uint16_t(0) << QString(30, QChar('P'));
    QTest::newRow("pair inside the limit kept")
        << false << 1 << QString(29, QChar('P')) + smile << uint16_t(0) << QString(29, QChar('P')) + smile;
}

void TestFwflashImages::identityStrings()
{
    QFETCH(bool, raw);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(uint16_t, recordVersion);
    QFETCH(QString, stored);
    fwimg::RawSpec spec;
    spec.recordVersion = recordVersion;
    Bytes b = raw ? fwimg::rawImage(spec) : chipEContainer();
    const size_t record = raw ? fwimg::kRawRecord : recordAt(b);
    // Both arrays and the setters below are indexed by the field column and must keep the same
    // order. The 0 for the raw video string is only a filler, as that row returns before the slot
    // is read.
    const size_t rawSlots[4] = {174, 108, 0, 240}, containerSlots[4] = {248, 184, 312, 376};
    const size_t slot = record + (raw ? rawSlots[field] : containerSlots[field]);
    const Bytes before = b;
    const std::wstring wide = text.toStdWString();
    using Setter = int (*)(void*, unsigned, const wchar_t*);
    const Setter setters[4] = {TRV_DeviceInfo_SetUsbSnStr, TRV_DeviceInfo_SetUsbProductStr,
                               TRV_DeviceInfo_SetUsbVideoIadStr, TRV_DeviceInfo_SetUsbAudioIadStr};
    QCOMPARE(setters[field](b.data(), unsigned(b.size()), wide.c_str()), 0);
    if (stored == "unchanged") {
        QVERIFY(b == before);
        return;
    }
    QCOMPARE(descriptorText(b, slot), stored);
    if (stored.isEmpty()) {
        // Removing a string clears the length and the type byte alike, so no empty descriptor
        // header stays behind.
        QCOMPARE(b[slot], uint8_t(0));
        QCOMPARE(b[slot + 1], uint8_t(0));
    } else {
        QCOMPARE(b[slot + 1], uint8_t(3));
    }
    // A container's record is still found (its sum was renewed).
    int version = 0;
    QCOMPARE(TRV_FW_Version_Get(b.data(), int(b.size()), &version), 0);
}

void TestFwflashImages::identityIds()
{
    Bytes raw = fwimg::rawImage();
    QCOMPARE(TRV_DeviceInfo_SetUsbVidPid(raw.data(), unsigned(raw.size()), 0x1A2B, 0x3C4D), 0);
    // Raw records hold the IDs big-endian at 38 and 40, whereas container records hold them
    // little-endian at 116 and 118.
    QCOMPARE(fwimg::be16(raw, fwimg::kRawRecord + 38), uint16_t(0x1A2B));
    QCOMPARE(fwimg::be16(raw, fwimg::kRawRecord + 40), uint16_t(0x3C4D));
    Bytes container = chipEContainer();
    QCOMPARE(TRV_DeviceInfo_SetUsbVidPid(container.data(), unsigned(container.size()), 0x1A2B, 0x3C4D), 0);
    QCOMPARE(fwimg::le16(container, recordAt(container) + 116), uint16_t(0x1A2B));
    QCOMPARE(fwimg::le16(container, recordAt(container) + 118), uint16_t(0x3C4D));
    int version = 0;
    // The container getter checks the record sum, so success here means that the setter renewed it
    // after changing the IDs.
    QCOMPARE(TRV_FW_Version_Get(container.data(), int(container.size()), &version), 0);
}

void TestFwflashImages::identityOnOtherChips()
{
    // Only chip C (raw) and chip E images carry an identity record.
    Bytes chipD = fwimg::bootableContainer(xu::ChipD, 1);
    // The copy is compared after both refused calls, to show that a setter that returns -1 has not
    // touched the image.
    const Bytes before = chipD;
    QCOMPARE(TRV_DeviceInfo_SetUsbVidPid(chipD.data(), unsigned(chipD.size()), 1, 2), -1);
    QCOMPARE(TRV_DeviceInfo_SetUsbSnStr(chipD.data(), unsigned(chipD.size()), L"X"), -1);
    QVERIFY(chipD == before);
    // These bytes are neither a container nor a raw image, so the setter finds no record to edit
    // and returns -1, as it does for a null image.
    Bytes junk(1000, 0x5A);
    QCOMPARE(TRV_DeviceInfo_SetUsbProductStr(junk.data(), unsigned(junk.size()), L"X"), -1);
    QCOMPARE(TRV_DeviceInfo_SetUsbProductStr(nullptr, 1000, L"X"), -1);
}

QTEST_GUILESS_MAIN(TestFwflashImages)
#include "tst_fwflashimages.moc"
