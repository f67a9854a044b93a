// Blocks the bridge chip keeps in its flash: the USB descriptor block, the
// identity record at 0x40000 and the customer memory block. The virtual
// chip fills its start-up flash with them; tests build images with them.
#include "capture/kvcapturehooks.h"

#include <algorithm>

namespace kvcap {
namespace {

void putBe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

void putLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// 16-bit sum of big-endian words; an odd last byte is the high half of a word.
// Format 1 folds by dropping carries and inverts; format 2 adds the carries
// back and does not invert.
uint16_t wordChecksum(const uint8_t* p, size_t bytes, int format)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes; i += 2) {
        const uint32_t w = uint32_t(p[i]) << 8 | (i + 1 < bytes ? p[i + 1] : 0);
        sum += w;
        if (format == 2 && sum > 0xFFFF)
            sum = (sum & 0xFFFF) + 1;
    }
    return format == 2 ? uint16_t(sum) : uint16_t(~sum);
}

// A USB string descriptor: length byte, type 3, UTF-16LE characters.
void putStringDescriptor(uint8_t* p, const std::u16string& text, size_t maxChars)
{
    const size_t n = std::min(text.size(), maxChars);
    p[0] = uint8_t(2 * (n + 1));
    p[1] = 3;
    for (size_t i = 0; i < n; ++i)
        putLe16(p + 2 + 2 * i, uint16_t(text[i]));
}

constexpr size_t kSlots = 3072;
constexpr size_t kSlotSize = 64;

void putSlot(std::vector<uint8_t>& b, int slot, const std::u16string& text, int format)
{
    uint8_t* p = &b[kSlots + kSlotSize * size_t(slot)];
    std::fill(p, p + kSlotSize, 0);
    putStringDescriptor(p, text, 30);
    putBe16(p + 62, wordChecksum(p, p[0], format));
}

// Configuration: video function (two interfaces, one endpoint), audio
// function (two interfaces, one endpoint), each behind an interface
// association when asked for.
std::vector<uint8_t> configuration(const UsbDescriptorSpec& s, uint8_t videoString, uint8_t audioString)
{
    std::vector<uint8_t> c = {9, 2, 0, 0, 4, 1, 0, 0x80, 250};
    auto add = [&c](std::initializer_list<uint8_t> d) { c.insert(c.end(), d); };
    if (s.videoAssociation)
        add({8, 11, 0, 2, 14, 3, 0, videoString});
    add({9, 4, 0, 0, 0, 14, 1, 0, 0});
    add({9, 4, 1, 0, 1, 14, 2, 0, 0});
    add({7, 5, 0x81, 5, 0x00, 0x0C, 1});
    if (s.audioAssociation)
        add({8, 11, 2, 2, 1, 2, 0, audioString});
    add({9, 4, 2, 0, 0, 1, 1, 0, 0});
    add({9, 4, 3, 0, 1, 1, 2, 0, 0});
    add({7, 5, 0x82, 5, 0x60, 0x00, 1});
    putLe16(&c[2], uint16_t(c.size()));
    return c;
}

} // namespace

std::vector<uint8_t> makeUsbDescriptorBlock(const UsbDescriptorSpec& s)
{
    const int format = s.format == 2 ? 2 : 1;
    std::vector<uint8_t> b(std::max<uint32_t>(s.blockSize, 8192), 0);
    uint8_t* d = &b[64];
    const uint8_t device[18] = {18, 1, 0x00, 0x02, 0xEF, 2, 1, 64, 0, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 1};
    std::copy(device, device + 18, d);
    putLe16(d + 8, s.vid);
    putLe16(d + 10, s.pid);
    // Slot 0: the language list (US English).
    b[kSlots] = 4;
    b[kSlots + 1] = 3;
    b[kSlots + 2] = 0x09;
    b[kSlots + 3] = 0x04;
    putBe16(&b[kSlots + 62], wordChecksum(&b[kSlots], 4, format));
    int next = 1;
    auto put = [&](const std::u16string& text) -> uint8_t {
        if (text.empty())
            return 0;
        putSlot(b, next, text, format);
        return uint8_t(next++);
    };
    d[14] = put(s.manufacturer);
    d[15] = put(s.product);
    d[16] = put(s.serial);
    const uint8_t video = put(s.videoIad);
    const uint8_t audio = put(s.audioIad);
    putBe16(&b[82], wordChecksum(d, 18, format));

    const std::vector<uint8_t> c = configuration(s, video, audio);
    const uint16_t total = uint16_t(c.size());
    putBe16(&b[4096], uint16_t(-total));
    putBe16(&b[4098], total);
    uint32_t summed = 0;
    if (format == 1) {
        // 64-byte pieces, each followed by its own checksum.
        size_t at = 4100;
        for (size_t off = 0; off < c.size(); off += 64, at += 66) {
            std::copy(c.begin() + long(off), c.begin() + long(std::min(c.size(), off + 64)),
                      b.begin() + long(at));
            putBe16(&b[at + 64], wordChecksum(&b[at], 64, 1));
        }
        summed = uint32_t(at);
        putBe16(&b[2], 0x0100);
    } else {
        putBe16(&b[4100], wordChecksum(c.data(), c.size(), 2));
        std::copy(c.begin(), c.end(), b.begin() + 4104);
        summed = 4096 + (uint32_t(total) + 8 + 63) / 64 * 64;
        putBe16(&b[2], s.version);
    }
    putBe16(&b[4], uint16_t(summed));
    putBe16(&b[0], wordChecksum(&b[2], summed - 2, format));
    return b;
}

std::vector<uint8_t> makeIdentityBlock(const std::string& project, uint16_t vid, uint16_t pid,
                                       const std::u16string& product, const std::u16string& serial,
                                       const std::u16string& videoIad, const std::u16string& audioIad)
{
    std::vector<uint8_t> b(306, 0);
    putBe16(&b[2], 306);
    putBe16(&b[4], 0x0100);
    std::copy(project.begin(), project.begin() + long(std::min<size_t>(project.size(), 31)), b.begin() + 6);
    putBe16(&b[38], vid);
    putBe16(&b[40], pid);
    const std::u16string* texts[4] = {&product, &serial, &videoIad, &audioIad};
    for (int i = 0; i < 4; ++i)
        if (!texts[i]->empty())
            putStringDescriptor(&b[42 + 66 * size_t(i)], *texts[i], 32);
    // Folded sum: a carry out of the byte is added back.
    uint32_t sum = 0;
    for (size_t i = 2; i < b.size(); ++i) {
        sum += b[i];
        if (sum >= 256)
            sum = (sum & 0xFF) + 1;
    }
    putBe16(&b[0], uint16_t(sum));
    return b;
}

std::vector<uint8_t> makeCustomerMemoryBlock(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> b(4096, 0);
    const size_t n = std::min<size_t>(data.size(), 4088);
    std::copy(data.begin(), data.begin() + long(n), b.begin() + 8);
    putBe16(&b[6], uint16_t(n));
    putBe16(&b[4], wordChecksum(&b[8], n, 1));
    putBe16(&b[0], wordChecksum(&b[2], 6, 1));
    return b;
}

} // namespace kvcap
