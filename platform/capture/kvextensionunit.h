// The camera bridge chip's extension unit: the fixed values both sides of
// the flashing protocol agree on. The virtual flash chip of this layer
// answers with them, and the firmware flashing library speaks them. None of
// them is taken from a real chip; they are this system's own.
//
// Also here: two conventions of our own that the virtual chip and test
// images rely on:
// - the boot header a firmware keeps in its first 64 KB of flash, without
//   which the chip does not start it and stays in its boot ROM (the
//   flashing library refuses a container whose boot section lacks it);
// - the marker at the start of a boot loader, checked when one is loaded
//   into the chip's RAM.
#pragma once

#include "capture/kvcapture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kvcap {
namespace xu {

// Property set of the extension unit's controls.
constexpr Guid kPropertySet = {0x4b5658a1, 0x7c2e, 0x4f6d, {0x9a, 0x3c, 0x4b, 0x56, 0x78, 0x75, 0x00, 0x01}};

// Control selectors.
enum : uint32_t {
    kSelectorWake = 1,   // 1 byte, send: wake code, or the reboot code
    kSelectorUnlock = 2, // 1 byte, send and receive: unlock handshake
    kSelectorStatus = 3, // 2 bytes, send a subcommand then receive the word
    kSelectorBegin = 4,  // 1 byte, send: begin code before a command header
    kSelectorHeader = 5, // 10 bytes, send: command header
    kSelectorData = 6,   // data control length, send or receive: data phase
    kSelectorEnd = 8,    // 1 byte, send: end code after a write or verify phase
    kSelectorInfo = 9,   // data control length, send then receive: information item
};
constexpr uint32_t kHeaderLength = 10;

// One-byte codes.
constexpr uint8_t kWakeCode = 0xA5;
constexpr uint8_t kRebootCode = 0x5A;
constexpr uint8_t kLockedStatus = 0x00;
constexpr uint8_t kUnlockedStatus = 0x01;
constexpr uint8_t kUnlockCode1 = 0x3C;
constexpr uint8_t kUnlockAnswer = 0xC3;
constexpr uint8_t kUnlockCode2 = 0x69;
constexpr uint8_t kBeginCode = 0xB0;
constexpr uint8_t kEndCode = 0xE0;

// Status subcommands of selector 3.
constexpr uint8_t kStatusModeWord = 0;
constexpr uint8_t kStatusChipWord = 1;
// Mode word: 1 in the boot ROM (boot loader needed), anything below 0x100
// without firmware, 0x100 or more while the firmware runs.
constexpr uint16_t kModeBootRom = 1;
constexpr uint16_t kModeFirmware = 0x0102;

// Command types of the header (byte 0); a read-back sets bit 7.
constexpr uint8_t kCommandRam = 1;
constexpr uint8_t kCommandFlash = 2;
constexpr uint8_t kCommandReadBack = 0x80;
constexpr uint8_t kCommandReadFlash = 0x82;

// Information items of selector 9 (byte 0 of the request is kInfoTag).
constexpr uint8_t kInfoTag = 0xFE;
constexpr uint8_t kInfoBoard = 6;
constexpr uint8_t kInfoVersion = 7;
constexpr uint8_t kInfoPlatform = 11;
constexpr uint8_t kInfoChip = 12;

// The six chips. The chip word is the id shifted left by 4 plus a revision.
enum Chip { ChipA, ChipB, ChipC, ChipD, ChipE, ChipF, kChipCount };
constexpr uint16_t kChipIds[kChipCount] = {0x521, 0x522, 0x523, 0x524, 0x525, 0x526};
// Some chips of the D family report this chip word; it stands for kReplacementChipWord.
constexpr uint16_t kReplacedChipWord = 0x7E10;
constexpr uint16_t kReplacementChipWord = 0x5240;

enum class ImageKind { Container, Raw, ContainerWithIdentity };

struct ChipTraits {
    uint16_t id;
    uint32_t bootLoaderSize; // RAM buffer the boot loader is sent in
    ImageKind imageKind;
    uint32_t descriptorBlock0;       // 0: the flash table is required
    uint16_t bootRomVid, bootRomPid; // USB ids in the boot ROM; 0 0: none of its own
    // A flash write first erases every unit of this size that it reaches.
    uint32_t eraseUnit;
};
constexpr ChipTraits kChips[kChipCount] = {
    {0x521, 8192, ImageKind::Container, 0x22000, 0x4b56, 0x0fa0, 4096},
    {0x522, 10240, ImageKind::Container, 0x20000, 0x4b56, 0x0fb0, 4096},
    {0x523, 10240, ImageKind::Raw, 0, 0x4b56, 0x0fc0, 4096},
    {0x524, 10240, ImageKind::Container, 0x22000, 0x4b56, 0x0fd0, 4096},
    {0x525, 13312, ImageKind::ContainerWithIdentity, 0, 0, 0, 4096},
    {0x526, 8192, ImageKind::Container, 0x22000, 0x4b56, 0x0ff0, 4096},
};

// Index of the chip with this id, or -1.
inline int chipIndex(uint32_t id)
{
    for (int i = 0; i < kChipCount; ++i)
        if (kChips[i].id == id)
            return i;
    return -1;
}

// Fixed flash places of every chip.
constexpr uint32_t kBootSectorSize = 0x10000;  // the first 64 KB
constexpr uint32_t kIdentityAddress = 0x40000; // device identity block
constexpr uint32_t kCustomerMemoryAddress = 0x3F000;
constexpr uint32_t kFlashTableAddress = 0x110; // descriptor-block table of chip D

// ------------------------------------------------------------ boot header
// At kBootHeaderOffset of flash, little-endian:
//   0  8  magic "KVBOOT" 0 1
//   8  4  firmware version the chip reports while it runs
//  12  4  covered length: bytes from flash address 0 the checksum covers
//         (at least up to the end of this header, at most 64 KB)
//  16  4  CRC-32 of the covered bytes, this field counted as zero
//  20 12  zero
//  32 32  board string, 64 32 platform string (zero-terminated)
// A firmware whose boot sector was only partly written fails the check, so
// the chip comes up in its boot ROM instead of starting it.
constexpr uint32_t kBootHeaderOffset = 0x200;
constexpr uint32_t kBootHeaderSize = 96;
constexpr char kBootMagic[8] = {'K', 'V', 'B', 'O', 'O', 'T', 0, 1};

inline uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void writeLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

struct BootHeader {
    uint32_t version = 0;
    char board[32] = {};
    char platform[32] = {};
};

inline uint32_t bootChecksum(const uint8_t* flash, uint32_t covered)
{
    const uint8_t zero[4] = {0, 0, 0, 0};
    const uint32_t at = kBootHeaderOffset + 16;
    uint32_t crc = crc32(flash, at);
    crc = crc32(zero, 4, crc);
    return crc32(flash + at + 4, covered - at - 4, crc);
}

// Reads the boot header of a flash image; false when there is none or its
// checksum does not match what the covered bytes hold.
inline bool readBootHeader(const uint8_t* flash, size_t flashSize, BootHeader* out)
{
    if (flashSize < kBootSectorSize)
        return false;
    const uint8_t* h = flash + kBootHeaderOffset;
    if (std::memcmp(h, kBootMagic, 8) != 0)
        return false;
    const uint32_t covered = readLe32(h + 12);
    if (covered < kBootHeaderOffset + kBootHeaderSize || covered > kBootSectorSize)
        return false;
    if (bootChecksum(flash, covered) != readLe32(h + 16))
        return false;
    if (out) {
        out->version = readLe32(h + 8);
        std::memcpy(out->board, h + 32, 31);
        out->board[31] = 0;
        std::memcpy(out->platform, h + 64, 31);
        out->platform[31] = 0;
    }
    return true;
}

// Writes a boot header into the first `covered` bytes of an image (which
// start at flash address 0) and seals them with the checksum; false when
// they cannot hold it.
inline bool writeBootHeader(uint8_t* first, uint32_t covered, const BootHeader& header)
{
    if (!first || covered < kBootHeaderOffset + kBootHeaderSize || covered > kBootSectorSize)
        return false;
    uint8_t* h = first + kBootHeaderOffset;
    std::memset(h, 0, kBootHeaderSize);
    std::memcpy(h, kBootMagic, 8);
    writeLe32(h + 8, header.version);
    writeLe32(h + 12, covered);
    std::memcpy(h + 32, header.board, strnlen(header.board, 31));
    std::memcpy(h + 64, header.platform, strnlen(header.platform, 31));
    writeLe32(h + 16, bootChecksum(first, covered));
    return true;
}

// ------------------------------------------------------ boot-loader marker
// The first 16 bytes of a boot loader, little-endian: "KVBL", chip id (2),
// body length (2), 32-bit sum of the body bytes (4), zero (4). The body
// follows; the rest of the chip's RAM buffer is zero.
constexpr char kBootLoaderMagic[4] = {'K', 'V', 'B', 'L'};
constexpr uint32_t kBootLoaderHeaderSize = 16;

inline uint32_t byteSum(const uint8_t* data, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    return sum;
}

// True when ram holds a boot loader for the chip with this id.
inline bool bootLoaderValid(const uint8_t* ram, size_t size, uint16_t chipId)
{
    if (size < kBootLoaderHeaderSize || std::memcmp(ram, kBootLoaderMagic, 4) != 0)
        return false;
    const uint16_t id = uint16_t(ram[4] | ram[5] << 8);
    const uint32_t body = uint32_t(ram[6] | ram[7] << 8);
    if (id != chipId || body > size - kBootLoaderHeaderSize)
        return false;
    return byteSum(ram + kBootLoaderHeaderSize, body) == readLe32(ram + 8);
}

} // namespace xu
} // namespace kvcap
