/*
 * Reads and edits firmware images in place, without copying them. A container is reached through
 * its section table, which maps flash addresses to file offsets; a raw image has its record at a
 * fixed place. The table must pass validContainerTable before section bytes are touched, because
 * the lookups rely on its bounds. Layout checks work out what a write would erase and pad on a
 * given flash. The setters change the identity record and its own checksum, and renewImageSums
 * must run after them to bring a container's image checksum up to date.
 */
#include "firmwareimage.h"

#include "capture/kvextensionunit.h"
#include "checksums.h"
#include "usbdescriptorblock.h"
#include "utf16text.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace fwflash {

namespace xu = kvcap::xu;

namespace {

constexpr uint8_t kSignature[6] = {'I', 'M', 'A', 'G', 'E', '+'};
constexpr size_t kTable = 60;
constexpr size_t kEntrySize = 12;
constexpr uint32_t kMaxSections = 16;
constexpr size_t kHeaderTable = 768;
constexpr size_t kFirmwareHeader = 0x340;
constexpr size_t kDataStart = 0x400;
constexpr size_t kBootSectorTable = 272;
constexpr uint32_t kDescriptorBlockSize = 8192;

// Container identity record: its checksum reaches `length` bytes, which
// must stay inside the 1024 bytes found and cover the last field.
constexpr size_t kRecordSpan = 1024;
// The last string slot starts at 376 and takes 64 bytes, so 440 is the shortest length whose
// checksum covers it.
constexpr size_t kRecordMinLength = 440;
constexpr size_t kRecordBoard = 52;
constexpr size_t kRecordVid = 116;
constexpr size_t kRecordStrings[4] = {248, 184, 312, 376}; // serial, product, video, audio

// Raw image of chip C.
constexpr uint32_t kRawWords[3] = {0xEFF71008u, 0, 0x41800104u};
constexpr size_t kRawRecord = 0x14000;
// 0x14000 + 1024: an image of this size holds the largest record length that parse accepts.
constexpr size_t kRawMinSize = 0x14400;
constexpr size_t kRawStrings[4] = {174, 108, 0, 240}; // serial, product, (none), audio

// Works in 64 bits so that sizes near 4 GB don't wrap. 5000 in steps of 4096 gives 8192. The step
// must not be 0; callers test the geometry first.
uint64_t roundUp64(uint64_t value, uint32_t step)
{
    return (value + step - 1) / step * step;
}

// Half-open ranges [from, to).
struct Span {
    uint64_t from;
    uint64_t to;
};

// Sorted by start, ranges are apart when each ends before the next begins.
bool apart(std::vector<Span> spans)
{
    // The spans came in by value, so sorting them leaves the caller's order alone.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i - 1].to > spans[i].from)
            return false;
    return true;
}

void copyText(char out[32], const uint8_t* field, size_t fieldSize)
{
    std::memset(out, 0, 32);
    // At most 31 characters are taken, so the last of the 32 zeroed bytes stays as the terminator
    // even when the field has none.
    const size_t n = strnlen(reinterpret_cast<const char*>(field), std::min<size_t>(fieldSize, 31));
    std::memcpy(out, field, n);
}

} // namespace

bool FirmwareImage::isContainer() const
{
    return m_data && m_size >= kTable && std::memcmp(m_data, kSignature, 6) == 0;
}

bool FirmwareImage::isRaw() const
{
    return m_data && m_size >= kRawMinSize && le32(m_data) == kRawWords[0] &&
           le32(m_data + 4) == kRawWords[1] && le32(m_data + 8) == kRawWords[2];
}

bool FirmwareImage::validContainerTable() const
{
    if (!isContainer())
        return false;
    const uint32_t count = le32(m_data + 20);
    if (count < 1 || count > kMaxSections || m_size < kTable + kEntrySize * count)
        return false;
    for (const ImageSection& s : sections())
        if (s.size == 0 || s.offset > m_size || uint64_t(s.offset) + s.size > m_size)
            return false;
    return true;
}

std::vector<ImageSection> FirmwareImage::sections() const
{
    std::vector<ImageSection> list;
    // Caps the count and stops at the image's end, so an unchecked table gives a shorter list
    // instead of a read outside. The count itself is read at offset 20 without a size test, so the
    // image must reach that far.
    const uint32_t count = std::min(le32(m_data + 20), kMaxSections);
    for (uint32_t i = 0; i < count && kTable + kEntrySize * (i + 1) <= m_size; ++i) {
        const uint8_t* e = m_data + kTable + kEntrySize * i;
        list.push_back({le32(e), le32(e + 4), le32(e + 8)});
    }
    return list;
}

bool FirmwareImage::sectionLayoutSound(const FlashGeometry& flash) const
{
    if (!validContainerTable() || flash.chunk == 0 || flash.eraseUnit == 0 || flash.size == 0)
        return false;
    const std::vector<ImageSection> list = sections();
    const uint64_t dataStart = kTable + kEntrySize * list.size();
    std::vector<Span> bytes;
    std::vector<Span> reach;
    const auto written = [&flash, &reach](uint64_t address, uint64_t size) {
        // With chunks of 1000 and erase units of 4096, 5000 bytes at 65536 end at 70536 and reach
        // to 73728.
        const uint64_t end = address + roundUp64(size, flash.chunk);
        reach.push_back({address / flash.eraseUnit * flash.eraseUnit, roundUp64(end, flash.eraseUnit)});
    };
    for (const ImageSection& s : list) {
        if (s.offset < dataStart || (s.address != 0 && s.address < xu::kBootSectorSize))
            return false;
        bytes.push_back({s.offset, uint64_t(s.offset) + s.size});
        // The two writes are entered apart so that a clash at their seam shows. With chunks of
        // 1000 the first 64 KB are sent as 66000 bytes and run into the second write, which starts
        // at 65536; apart then refuses the layout.
        if (s.address == 0 && s.size > xu::kBootSectorSize) {
            written(0, xu::kBootSectorSize);
            written(xu::kBootSectorSize, s.size - xu::kBootSectorSize);
        } else {
            written(s.address, s.size);
        }
    }
    const bool inFlash =
        std::all_of(reach.begin(), reach.end(), [&flash](const Span& r) { return r.to <= flash.size; });
    return inFlash && apart(bytes) && apart(reach);
}

uint32_t FirmwareImage::rawBootPart(const FlashGeometry& flash) const
{
    if (!isRaw() || flash.chunk == 0 || flash.eraseUnit == 0 || flash.size == 0)
        return 0;
    // The split must be a multiple of both sizes. Chunk 1024 and erase unit 4096 give a step of
    // 4096 and a part of 65536; chunk 1000 gives a step of 512000, which doesn't fit the boot
    // sector, so the part is 0.
    const uint64_t step = std::lcm(uint64_t(flash.chunk), uint64_t(flash.eraseUnit));
    const uint64_t part = xu::kBootSectorSize / step * step;
    if (part == 0 || part >= m_size)
        return 0;
    const uint64_t restEnd = part + roundUp64(m_size - part, flash.chunk);
    return roundUp64(restEnd, flash.eraseUnit) <= flash.size ? uint32_t(part) : 0;
}

bool FirmwareImage::bootSectorStarts(const FlashGeometry& flash) const
{
    if (!validContainerTable() || flash.chunk == 0)
        return false;
    for (const ImageSection& s : sections()) {
        if (s.address != 0)
            continue;
        // The 0xFF block blanks the sector first; the section's last chunk
        // ends in zeros.
        std::vector<uint8_t> sector(xu::kBootSectorSize, 0xFF);
        const uint32_t size = std::min(s.size, xu::kBootSectorSize);
        std::copy(m_data + s.offset, m_data + s.offset + size, sector.begin());
        // The cap keeps the zero fill inside the sector: 65536 bytes in chunks of 65535 would
        // round up to 131070.
        const uint64_t padded = std::min<uint64_t>(roundUp64(size, flash.chunk), xu::kBootSectorSize);
        std::fill(sector.begin() + size, sector.begin() + long(padded), 0);
        return xu::readBootHeader(sector.data(), sector.size(), nullptr);
    }
    return false;
}

long FirmwareImage::containerIdentityRecord() const
{
    const uint32_t address = le32(m_data + 24);
    for (const ImageSection& s : sections()) {
        // The section must hold the whole 1024 bytes after the address, since the length field
        // read below may ask for all of them.
        if (address < s.address || uint64_t(address) + kRecordSpan > uint64_t(s.address) + s.size)
            continue;
        const size_t at = s.offset + (address - s.address);
        const uint8_t* r = m_data + at;
        const size_t length = be16(r + 4);
        if (length % 2 != 0 || length < kRecordMinLength || length > kRecordSpan)
            return -1;
        // The sum starts behind the checksum's own two bytes and the stored value is its
        // complement. renewRecordChecksum writes it by the same rule.
        return uint16_t(~sumBe16(r + 2, length - 2)) == be16(r) ? long(at) : -1;
    }
    return -1;
}

bool FirmwareImage::containerChecksumRight() const
{
    // The checksum word at offset 8 is part of the sum: it holds the complement of the words after
    // it, and a value plus its complement is 0xFFFFFFFF. Up to three bytes behind the last whole
    // word are not counted.
    return m_size >= 12 && sumLe32(m_data + 8, (m_size - 8) / 4) == 0xFFFFFFFFu;
}

int FirmwareImage::parse(ImageInfo* info) const
{
    if (!m_data || m_size < kTable)
        return -2;
    ImageInfo out;
    if (isContainer()) {
        const long record = validContainerTable() ? containerIdentityRecord() : -1;
        if (record < 0)
            return -2;
        const uint32_t chip = le32(m_data + 12);
        // A word from 0x1000 up carries four extra low bits: 0x1230 gives 0x123, while 0x123 is
        // taken as it is.
        out.chipId = int(chip >= 0x1000 ? chip >> 4 : chip);
        out.version = int(le32(m_data + 16));
        copyText(out.platform, m_data + 28, 32);
        copyText(out.board, m_data + size_t(record) + kRecordBoard, 32);
    } else if (isRaw()) {
        const uint8_t* r = m_data + kRawRecord;
        const uint16_t version = be16(r);
        const uint16_t length = be16(r + 2);
        if ((version >> 8) != 0x01 || (version & 0xFF) > 0x99 || length > 1024)
            return -2;
        out.chipId = xu::kChips[xu::ChipC].id;
        out.version = be16(r + 4);
        copyText(out.board, r + 6, 32);
        // Older or shorter records leave the platform text empty, and parsing still succeeds.
        if (length >= 354 && version >= 0x0110)
            copyText(out.platform, r + 306, 32);
    } else {
        return -2;
    }
    // The result is handed over only on success, so a failed parse leaves *info untouched; a null
    // info merely checks the image.
    if (info)
        *info = out;
    return 0;
}

// Table layout: the word 0x55AA, a folded sum, the entry count, then 32-bit addresses. Two entries
// need 4 + 8 = 12 bytes, and the sum covers 9 of them, the count and both addresses. The caller's
// list is changed only once all checks have passed.
bool FirmwareImage::descriptorTable(size_t at, size_t available, std::vector<uint32_t>* entries) const
{
    if (available < 4 || le16(m_data + at) != 0x55AA)
        return false;
    const uint8_t count = m_data[at + 3];
    if (count < 1 || count > 15 || available < 4 + 4 * size_t(count))
        return false;
    if (foldedSum8(m_data + at + 3, 4 * size_t(count) + 1) != m_data[at + 2])
        return false;
    entries->clear();
    for (size_t i = 0; i < count; ++i)
        entries->push_back(le32(m_data + at + 4 + 4 * i));
    return true;
}

long FirmwareImage::descriptorBlock(int index) const
{
    if (!validContainerTable() || index < 0)
        return -1;
    const std::vector<ImageSection> list = sections();
    const bool pastHeader =
        std::all_of(list.begin(), list.end(), [](const ImageSection& s) { return s.offset >= kDataStart; });
    std::vector<uint32_t> table;
    bool haveTable = false;
    if (pastHeader) {
        // 768 + 4 + 15 * 4 = 832, so the image has room for the longest table.
        if (m_size <= 831 || !descriptorTable(kHeaderTable, m_size - kHeaderTable, &table))
            return -1;
        haveTable = true;
    } else {
        for (const ImageSection& s : list) {
            // The first section at address 0 with 4096 bytes or more settles it: if its table is
            // bad, the fixed addresses below apply.
            if (s.address == 0 && s.size >= 4096) {
                haveTable = descriptorTable(s.offset + kBootSectorTable, s.size - kBootSectorTable, &table);
                break;
            }
        }
    }
    uint32_t address = 0;
    if (haveTable) {
        // 0xFFFFFFFF is what erased flash reads as, so such an entry holds no address.
        if (size_t(index) >= table.size() || table[size_t(index)] == 0xFFFFFFFFu)
            return -1;
        address = table[size_t(index)];
    } else {
        if (index != 0)
            return -1;
        const uint32_t chip = le32(m_data + 12) >> 4;
        if (chip == xu::kChips[xu::ChipA].id || chip == xu::kChips[xu::ChipD].id ||
            chip == xu::kChips[xu::ChipF].id)
            address = 0x22000;
        else if (chip == xu::kChips[xu::ChipB].id)
            address = 0x20000;
        else
            return -1;
    }
    if (address > 0xFFFFFFFFu - kDescriptorBlockSize)
        return -1;
    for (const ImageSection& s : list) {
        if (address < s.address || uint64_t(address) + kDescriptorBlockSize > uint64_t(s.address) + s.size)
            continue;
        const size_t at = s.offset + (address - s.address);
        if (at + kDescriptorBlockSize > m_size)
            return -1;
        // The check may look up to the section's end, because a block can be longer than the 8192
        // bytes required above.
        const size_t available = s.size - (address - s.address);
        return UsbDescriptorBlock::valid(m_data + at, available) ? long(at) : -1;
    }
    return -1;
}

void renewImageSums(uint8_t* image, size_t size)
{
    FirmwareImage f(image, size);
    if (size <= 12 || !f.validContainerTable())
        return;
    const std::vector<ImageSection> list = f.sections();
    const bool pastHeader =
        std::all_of(list.begin(), list.end(), [](const ImageSection& s) { return s.offset >= kDataStart; });
    // The header is written at 0x340, so it is renewed only when no section has bytes there. The
    // data must be an even number of bytes for the 16-bit sum.
    if (pastHeader && size >= kDataStart && (size - kDataStart) % 2 == 0) {
        const uint16_t dataSum = onesSumLe16(image + kDataStart, size - kDataStart);
        uint8_t* h = image + kFirmwareHeader;
        std::memset(h, 0, 20);
        std::memcpy(h, "iFwH2", 5);
        putLe16(h + 0x0A, 0x0100);
        putLe32(h + 0x0C, uint32_t(size));
        putLe16(h + 0x10, dataSum);
        putLe16(h + 0x12, 0);
        // Comes after the other fields because it covers them: 18 bytes from 0x0A to 0x1B, the
        // last eight of which lie behind the 20 cleared above and keep their contents.
        putLe16(h + 0x08, onesSumLe16(h + 0x0A, 18));
    }
    // Has to be last, as the firmware header just written is among the words it covers.
    putLe32(image + 8, ~sumLe32(image + 12, (size - 12) / 4));
}

namespace {

// The identity record the setters may write: the raw record of a chip-C
// image, or the container record of a chip-E image.
int identityRecord(uint8_t* image, size_t size, uint8_t** record, bool* raw)
{
    FirmwareImage f(image, size);
    ImageInfo info;
    if (!image || f.parse(&info) != 0)
        return -1;
    *raw = f.isRaw();
    if (*raw) {
        if (size < kRawMinSize)
            return -2;
        *record = image + kRawRecord;
        return 0;
    }
    if (info.chipId != xu::kChips[xu::ChipE].id)
        return -1;
    const long at = f.containerIdentityRecord();
    if (at < 0)
        return -2;
    *record = image + at;
    return 0;
}

void renewRecordChecksum(uint8_t* record)
{
    // Trusts the record's own length, so the record must have passed containerIdentityRecord,
    // which bounds it to 440..1024.
    putBe16(record, uint16_t(~sumBe16(record + 2, be16(record + 4) - 2u)));
}

} // namespace

int setIdentityIds(uint8_t* image, size_t size, uint16_t vid, uint16_t pid)
{
    uint8_t* r = nullptr;
    bool raw = false;
    const int result = identityRecord(image, size, &r, &raw);
    if (result != 0)
        return result;
    if (raw) {
        // The raw record keeps its ids big-endian and no checksum is renewed for it; the container
        // record keeps them little-endian.
        putBe16(r + 38, vid);
        putBe16(r + 40, pid);
        return 0;
    }
    putLe16(r + kRecordVid, vid);
    putLe16(r + kRecordVid + 2, pid);
    renewRecordChecksum(r);
    return 0;
}

int setIdentityString(uint8_t* image, size_t size, IdentityField field, const wchar_t* text)
{
    uint8_t* r = nullptr;
    bool raw = false;
    const int result = identityRecord(image, size, &r, &raw);
    if (result != 0)
        return result;
    // The enumerator is the index into both offset tables, so their order must follow
    // IdentityField.
    const int which = int(field);
    if (raw) {
        // The raw record has no video string, and an audio one from 0x0103.
        if (field == IdentityField::VideoAssociation ||
            (field == IdentityField::AudioAssociation && be16(r) <= 0x0102))
            return 0;
        uint8_t* slot = r + kRawStrings[which];
        // A slot takes a two-byte descriptor header and 32 UTF-16 units, 66 bytes; the container's
        // slots take 31 units, 64 bytes. Clearing first removes the tail of a longer old string,
        // and null or empty text leaves the slot blank.
        std::memset(slot, 0, 66);
        if (text && *text)
            putStringDescriptor(slot, toUtf16(text, 32));
        return 0;
    }
    uint8_t* slot = r + kRecordStrings[which];
    std::memset(slot, 0, 64);
    if (text && *text)
        putStringDescriptor(slot, toUtf16(text, 31));
    renewRecordChecksum(r);
    return 0;
}

} // namespace fwflash
