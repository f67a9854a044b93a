// Firmware images in the caller's memory: a container (signature IMAGE+)
// with its section table, or a raw image of chip C; the image information,
// the identity record, the descriptor-block table and the sums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fwflash {

struct ImageInfo {
    int version = 0;
    int chipId = 0;
    char platform[32] = {};
    char board[32] = {};
};

struct ImageSection {
    uint32_t address = 0; // in flash
    uint32_t offset = 0;  // in the file
    uint32_t size = 0;
};

// How a chip takes a write: the data control length of its transfers, the
// size of the units it erases before programming, and its flash's size.
struct FlashGeometry {
    uint32_t chunk = 0;
    uint32_t eraseUnit = 0;
    uint32_t size = 0;
};

class FirmwareImage {
public:
    FirmwareImage(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool isContainer() const;
    bool isRaw() const;
    // Container signature, section count 1..16, table inside the file and
    // every section non-empty and inside the file.
    bool validContainerTable() const;
    std::vector<ImageSection> sections() const;
    // Whether a valid container's sections can be written as they stand:
    // each one's bytes lie past the header and the table and share no byte
    // with another's, and only the section at address 0 reaches into the
    // boot sector. In the flash a section reaches further than its bytes:
    // its write runs in whole chunks, the last filled with zeros, after the
    // chip erased every erase unit those chunks touch (the section at 0 is
    // written as its first 64 KB and the rest). No two such reaches may
    // meet, or one write wipes or zeroes another's bytes, and each ends
    // within the flash, or its write fails after the boot sector was
    // blanked. Written, a container that breaks one fails its write or
    // read-back or runs the wrong bytes, and leaves the camera without
    // firmware.
    bool sectionLayoutSound(const FlashGeometry& flash) const;
    // Whether a valid container has a section at address 0 whose first
    // 64 KB, as the chip holds them after the write, carry a boot header it
    // starts. Without one the chip keeps its old boot sector (and firmware)
    // or comes up in its boot ROM.
    bool bootSectorStarts(const FlashGeometry& flash) const;
    // Where a raw image is split for writing: its first bytes up to the
    // returned size are written last, after the rest, so that a write cut
    // short never leaves a boot sector the chip starts. That first part is
    // the largest within the boot sector that is written in whole chunks
    // and ends on an erase unit: its write neither zeroes nor erases a byte
    // of the rest (64 KB for a chunk that divides it). 0 when there is none
    // (a chunk of 1000 or 65535 bytes), or the rest's write reaches past
    // the flash: such a raw image cannot be written safely on this chip.
    uint32_t rawBootPart(const FlashGeometry& flash) const;
    // Offset of the container's identity record, found only with a right
    // checksum; -1 when there is none.
    long containerIdentityRecord() const;
    // The words from offset 8 to the end add up to 0xFFFFFFFF.
    bool containerChecksumRight() const;
    // 0, or -2 for an image that is neither a valid container nor raw image.
    int parse(ImageInfo* info) const;

    // The location of USB descriptor block `index` inside the image, or -1.
    long descriptorBlock(int index) const;

private:
    bool descriptorTable(size_t at, size_t available, std::vector<uint32_t>* entries) const;

    const uint8_t* m_data;
    size_t m_size;
};

// Renews a valid container's firmware header (when all its sections lie
// past the first 1024 bytes) and its image checksum.
void renewImageSums(uint8_t* image, size_t size);

// Identity record fields the setters write.
enum class IdentityField { Serial, Product, VideoAssociation, AudioAssociation };
int setIdentityIds(uint8_t* image, size_t size, uint16_t vid, uint16_t pid);
int setIdentityString(uint8_t* image, size_t size, IdentityField field, const wchar_t* text);

} // namespace fwflash
