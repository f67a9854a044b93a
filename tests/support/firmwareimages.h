#ifndef KV_TEST_FIRMWAREIMAGES_H
#define KV_TEST_FIRMWAREIMAGES_H

// Firmware images for the virtual flash chip, built from first principles
// (not with the flashing library): containers with their section table,
// identity record, descriptor blocks and table, and raw chip-C images. A
// section at flash address 0 carries the boot header the virtual chip
// starts firmware by, so a written image really runs after a reboot.

#include "capture/kvcapturehooks.h"
#include "capture/kvextensionunit.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace fwimg {

namespace xu = kvcap::xu;

inline void putLe16(std::vector<uint8_t> &b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void putLe32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline void putBe16(std::vector<uint8_t> &b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
inline uint16_t be16(const std::vector<uint8_t> &b, size_t at)
{
    return uint16_t(b[at] << 8 | b[at + 1]);
}
inline uint16_t le16(const std::vector<uint8_t> &b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}
inline uint32_t le32(const std::vector<uint8_t> &b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// 32-bit little-endian word sum from `from` to the end, carries dropped.
inline uint32_t wordSum32(const std::vector<uint8_t> &b, size_t from)
{
    uint32_t sum = 0;
    for (size_t i = from; i + 4 <= b.size(); i += 4)
        sum += le32(b, i);
    return sum;
}

// A built container with its image sum renewed after a test changed it.
inline std::vector<uint8_t> resealed(std::vector<uint8_t> b)
{
    if (b.size() < 12)
        return b;
    putLe32(b, 8, 0);
    putLe32(b, 8, ~wordSum32(b, 12));
    return b;
}

// NOT of the 16-bit big-endian word sum, carries dropped.
inline uint16_t notSum16(const uint8_t *p, size_t bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < bytes; i += 2)
        sum += uint32_t(p[i] << 8 | p[i + 1]);
    return uint16_t(~sum);
}

// Deterministic filler bytes, different per seed.
inline std::vector<uint8_t> pattern(size_t size, uint32_t seed)
{
    std::vector<uint8_t> b(size);
    uint32_t x = seed * 2654435761u + 1;
    for (auto &v : b) {
        x = x * 1664525u + 1013904223u;
        v = uint8_t(x >> 24);
    }
    return b;
}

inline void putText(std::vector<uint8_t> &b, size_t at, const std::string &text, size_t field)
{
    std::memcpy(&b[at], text.data(), std::min(text.size(), field - 1));
}

inline void putString(std::vector<uint8_t> &b, size_t at, const std::u16string &text, size_t maxChars)
{
    const size_t n = std::min(text.size(), maxChars);
    b[at] = uint8_t(2 * (n + 1));
    b[at + 1] = 3;
    for (size_t i = 0; i < n; ++i)
        putLe16(b, at + 2 + 2 * i, uint16_t(text[i]));
}

// Seals the first `covered` bytes of a boot section with the boot header.
inline void sealBootSection(std::vector<uint8_t> &boot, uint32_t version, const std::string &board,
                            const std::string &platform)
{
    xu::BootHeader h;
    h.version = version;
    std::strncpy(h.board, board.c_str(), 31);
    std::strncpy(h.platform, platform.c_str(), 31);
    xu::writeBootHeader(boot.data(), uint32_t(std::min<size_t>(boot.size(), xu::kBootSectorSize)), h);
}

struct Identity
{
    uint16_t vid = 0x1234, pid = 0x5678;
    std::u16string product = u"Image Product", serial = u"IMG-0001", video = u"Image Video",
                   audio = u"Image Audio";
};

// ------------------------------------------------------------ containers
class Container
{
public:
    enum TablePlace { NoTable, HeaderTable, BootSectionTable };

    Container(int chip, uint32_t version) : m_chip(chip), m_version(version) {}

    Container &strings(const std::string &board, const std::string &platform)
    {
        m_board = board;
        m_platform = platform;
        return *this;
    }
    // The value at offset 12: the chip word (default) or the bare chip id.
    Container &chipAsId()
    {
        m_chipAsWord = false;
        return *this;
    }
    // A boot section of `size` bytes at flash address 0 (sealed with the
    // boot header, over its first 64 KB).
    Container &bootSection(uint32_t size)
    {
        m_bootSize = size;
        return *this;
    }
    Container &section(uint32_t address, const std::vector<uint8_t> &bytes)
    {
        m_sections[address] = bytes;
        return *this;
    }
    // A 4 KB section holding the identity record at its start.
    Container &identity(uint32_t address, const Identity &id, uint16_t length = 440)
    {
        m_identityAddress = address;
        m_identity = id;
        m_recordLength = length;
        return *this;
    }
    Container &descriptorBlock(uint32_t address, const kvcap::UsbDescriptorSpec &spec)
    {
        m_sections[address] = kvcap::makeUsbDescriptorBlock(spec);
        return *this;
    }
    Container &table(TablePlace place, const std::vector<uint32_t> &entries)
    {
        m_tablePlace = place;
        m_table = entries;
        return *this;
    }
    // Section bytes start at this file offset (1024: past the header, so
    // the header's own table and firmware header apply).
    Container &dataOffset(uint32_t offset)
    {
        m_dataOffset = offset;
        return *this;
    }

    std::vector<uint8_t> build() const
    {
        std::map<uint32_t, std::vector<uint8_t>> sections = m_sections;
        if (m_bootSize) {
            std::vector<uint8_t> boot = pattern(m_bootSize, m_version);
            std::fill(boot.begin() + 0x100, boot.begin() + 0x160, 0);
            if (m_tablePlace == BootSectionTable)
                putTable(boot, 272);
            sealBootSection(boot, m_version, m_board, m_platform);
            sections[0] = boot;
        }
        if (m_identityAddress) {
            std::vector<uint8_t> s = pattern(4096, m_identityAddress);
            std::fill(s.begin(), s.begin() + 1024, 0);
            putRecord(s, 0);
            sections[m_identityAddress] = s;
        }
        std::vector<uint8_t> out(m_dataOffset, 0);
        std::memcpy(out.data(), "IMAGE+", 6);
        const uint16_t id = xu::kChips[m_chip].id;
        putLe32(out, 12, m_chipAsWord ? uint32_t(id << 4 | 2) : id);
        putLe32(out, 16, m_version);
        putLe32(out, 20, uint32_t(sections.size()));
        putLe32(out, 24, m_identityAddress);
        putText(out, 28, m_platform, 32);
        size_t entry = 60;
        for (const auto &s : sections) {
            putLe32(out, entry, s.first);
            putLe32(out, entry + 4, uint32_t(out.size()));
            putLe32(out, entry + 8, uint32_t(s.second.size()));
            entry += 12;
            out.insert(out.end(), s.second.begin(), s.second.end());
        }
        if (m_tablePlace == HeaderTable)
            putTable(out, 768);
        out.resize((out.size() + 3) / 4 * 4, 0);
        putLe32(out, 8, ~wordSum32(out, 12));
        return out;
    }

private:
    void putTable(std::vector<uint8_t> &b, size_t at) const
    {
        putLe16(b, at, 0x55AA);
        b[at + 3] = uint8_t(m_table.size());
        for (size_t i = 0; i < m_table.size(); ++i)
            putLe32(b, at + 4 + 4 * i, m_table[i]);
        // Folded 8-bit sum of the count byte and the entries.
        uint32_t sum = 0;
        for (size_t i = 0; i < 4 * m_table.size() + 1; ++i) {
            sum += b[at + 3 + i];
            if (sum >= 256)
                sum = (sum >> 8) + (sum & 0xFF);
        }
        b[at + 2] = uint8_t(sum);
    }
    void putRecord(std::vector<uint8_t> &b, size_t at) const
    {
        putBe16(b, at + 4, m_recordLength);
        putText(b, at + 52, m_board, 32);
        putLe16(b, at + 116, m_identity.vid);
        putLe16(b, at + 118, m_identity.pid);
        putString(b, at + 184, m_identity.product, 31);
        putString(b, at + 248, m_identity.serial, 31);
        putString(b, at + 312, m_identity.video, 31);
        putString(b, at + 376, m_identity.audio, 31);
        putBe16(b, at, notSum16(&b[at + 2], m_recordLength - 2u));
    }

    int m_chip;
    uint32_t m_version;
    std::string m_board = "KVB-IMG V3.1";
    std::string m_platform = "kv-vision-img";
    bool m_chipAsWord = true;
    uint32_t m_bootSize = 0;
    std::map<uint32_t, std::vector<uint8_t>> m_sections;
    uint32_t m_identityAddress = 0;
    Identity m_identity;
    uint16_t m_recordLength = 440;
    TablePlace m_tablePlace = NoTable;
    std::vector<uint32_t> m_table;
    uint32_t m_dataOffset = 1024;
};

// A container the chip runs after a write: boot section of 64 KB,
// identity record at 0x30000, descriptor block 0 where the chip keeps it,
// named by the header's table.
inline std::vector<uint8_t> bootableContainer(int chip, uint32_t version, const Identity &id = Identity())
{
    Container c(chip, version);
    c.bootSection(xu::kBootSectorSize).identity(0x30000, id);
    if (xu::kChips[chip].descriptorBlock0) {
        kvcap::UsbDescriptorSpec spec;
        spec.format = chip == xu::ChipA || chip == xu::ChipB ? 1 : 2;
        spec.vid = id.vid;
        spec.pid = id.pid;
        spec.manufacturer = u"Image Maker";
        spec.product = id.product;
        spec.serial = id.serial;
        spec.videoIad = id.video;
        spec.audioIad = id.audio;
        c.descriptorBlock(xu::kChips[chip].descriptorBlock0, spec);
        // Every section lies past the first 1 KB: the header names the block.
        c.table(Container::HeaderTable, {xu::kChips[chip].descriptorBlock0});
    }
    return c.build();
}

// ------------------------------------------------------------- raw image
struct RawSpec
{
    size_t size = 200 * 1024;
    uint16_t version = 0x0230;
    uint16_t recordVersion = 0x0110;
    uint16_t recordLength = 400;
    std::string board = "KVB-C1 V1.5";
    std::string platform = "kv-vision-c";
    Identity identity;
};

inline constexpr size_t kRawRecord = 0x14000;

inline std::vector<uint8_t> rawImage(const RawSpec &s = RawSpec())
{
    std::vector<uint8_t> b = pattern(s.size, s.version);
    putLe32(b, 0, 0xEFF71008u);
    putLe32(b, 4, 0);
    putLe32(b, 8, 0x41800104u);
    std::fill(b.begin() + kRawRecord, b.begin() + kRawRecord + 1024, 0);
    const size_t r = kRawRecord;
    putBe16(b, r, s.recordVersion);
    putBe16(b, r + 2, s.recordLength);
    putBe16(b, r + 4, s.version);
    putText(b, r + 6, s.board, 32);
    putBe16(b, r + 38, s.identity.vid);
    putBe16(b, r + 40, s.identity.pid);
    putString(b, r + 108, s.identity.product, 32);
    putString(b, r + 174, s.identity.serial, 32);
    putString(b, r + 240, s.identity.audio, 32);
    putText(b, r + 306, s.platform, 32);
    std::vector<uint8_t> boot(b.begin(), b.begin() + long(std::min<size_t>(b.size(), xu::kBootSectorSize)));
    sealBootSection(boot, s.version, s.board, s.platform);
    std::copy(boot.begin(), boot.end(), b.begin());
    return b;
}

} // namespace fwimg

#endif // KV_TEST_FIRMWAREIMAGES_H
