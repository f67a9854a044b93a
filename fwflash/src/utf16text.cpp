/*
 * Converts between code points and UTF-16 one character at a time, and lays the units out as the
 * little-endian bytes of a descriptor.
 */
#include "utf16text.h"

#include "checksums.h"

namespace fwflash {

std::u16string toUtf16(const wchar_t* text, size_t maxUnits)
{
    std::u16string out;
    for (const wchar_t* p = text; p && *p; ++p) {
        uint32_t c = uint32_t(*p);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x10000) {
            if (out.size() + 1 > maxUnits)
                break;
            out.push_back(char16_t(c));
        } else {
            if (out.size() + 2 > maxUnits)
                break;
            // U+1F600 less 0x10000 is 0xF600: the top ten bits give 0xD83D, the low ten 0xDE00.
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

void putStringDescriptor(uint8_t* slot, const std::u16string& text)
{
    // The length counts its own byte and the type byte, so 30 units give 62; beyond 126 units it
    // would no longer fit a byte.
    slot[0] = uint8_t(2 * (text.size() + 1));
    slot[1] = 3;
    for (size_t i = 0; i < text.size(); ++i)
        putLe16(slot + 2 + 2 * i, uint16_t(text[i]));
}

void fromUtf16Le(const uint8_t* units, size_t count, wchar_t* out, size_t maxOut)
{
    size_t n = 0;
    for (size_t i = 0; i < count && n + 1 < maxOut; ++i) {
        uint32_t c = le16(units + 2 * i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            const uint32_t low = le16(units + 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                // Just the high half is replaced; the unit after it is decoded on its own in the
                // next round.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out[n++] = wchar_t(c);
    }
    out[n] = 0;
}

} // namespace fwflash
