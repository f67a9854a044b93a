// wchar_t texts (UTF-32 here) to and from the UTF-16 of USB string
// descriptors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fwflash {

// At most maxUnits UTF-16 units of text; a pair that would not fit whole is
// left out. Characters that UTF-16 cannot carry become U+FFFD.
std::u16string toUtf16(const wchar_t* text, size_t maxUnits);

// Writes a USB string descriptor (length byte, type 3, UTF-16LE) of text.
void putStringDescriptor(uint8_t* slot, const std::u16string& text);

// Decodes `units` UTF-16LE units into at most maxOut - 1 characters of out
// and terminates it; a lone surrogate becomes U+FFFD. maxOut above 0.
void fromUtf16Le(const uint8_t* units, size_t count, wchar_t* out, size_t maxOut);

} // namespace fwflash
