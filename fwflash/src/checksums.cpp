/*
 * Adds up a buffer in a 32-bit total; the variants differ in byte order, word width and whether a
 * carry is dropped or added back.
 */
#include "checksums.h"

namespace fwflash {

namespace {
inline uint32_t beWord(const uint8_t* p, size_t i, size_t bytes)
{
    return uint32_t(p[i]) << 8 | (i + 1 < bytes ? p[i + 1] : 0u);
}
} // namespace

uint16_t sumBe16(const uint8_t* p, size_t bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes; i += 2)
        sum += beWord(p, i, bytes);
    // Even a wrapped 32-bit total keeps its low 16 bits right.
    return uint16_t(sum);
}

uint16_t onesSumBe16(const uint8_t* p, size_t bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes; i += 2) {
        sum += beWord(p, i, bytes);
        // One fold is enough: at most 0xFFFF + 0xFFFF = 0x1FFFE, which becomes 0xFFFF.
        if (sum > 0xFFFF)
            sum = (sum & 0xFFFF) + 1;
    }
    return uint16_t(sum);
}

uint16_t onesSumLe16(const uint8_t* p, size_t bytes)
{
    uint32_t sum = 0;
    // Unlike the big-endian sums, an odd last byte is left out.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        sum += le16(p + i);
        if (sum > 0xFFFF)
            sum = (sum & 0xFFFF) + 1;
    }
    return uint16_t(sum);
}

uint32_t sumLe32(const uint8_t* p, size_t words)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < words; ++i)
        sum += le32(p + 4 * i);
    return sum;
}

uint8_t foldedSum8(const uint8_t* p, size_t bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes; ++i) {
        sum += p[i];
        // For example 0xFF + 0x02 = 0x101 folds to 0x02.
        if (sum >= 256)
            sum = (sum >> 8) + (sum & 0xFF);
    }
    return uint8_t(sum);
}

} // namespace fwflash
