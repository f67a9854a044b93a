// Byte order and the checksum forms of device records, descriptor blocks
// and firmware images.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fwflash {

inline uint16_t be16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

inline uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void putBe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

inline void putBe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (24 - 8 * i));
}

inline void putLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline void putLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Sum of 16-bit big-endian words with the carries dropped. An odd last
// byte counts as the high half of a word.
uint16_t sumBe16(const uint8_t* p, size_t bytes);
// The same with every carry out of 16 bits added back (one's complement).
uint16_t onesSumBe16(const uint8_t* p, size_t bytes);
// One's-complement sum of 16-bit little-endian words.
uint16_t onesSumLe16(const uint8_t* p, size_t bytes);
// Sum of 32-bit little-endian words with the carries dropped.
uint32_t sumLe32(const uint8_t* p, size_t words);
// 8-bit folded sums: the carry is added back into the byte.
uint8_t foldedSum8(const uint8_t* p, size_t bytes);

// Descriptor blocks: format 1 sums drop carries and are inverted, format 2
// sums add carries back and are not; over no words 0xFFFF or 0.
inline uint16_t formatChecksum(const uint8_t* p, size_t bytes, int format)
{
    return format == 1 ? uint16_t(~sumBe16(p, bytes)) : onesSumBe16(p, bytes);
}

} // namespace fwflash
