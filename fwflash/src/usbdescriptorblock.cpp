/*
 * Reads and edits the block through offsets from its start; the configuration descriptor alone is
 * gathered into a vector, changed there and stored back whole. A string is reached in two steps:
 * an index byte in the device descriptor or in an interface association names a slot, and the slot
 * holds the text. Setters renew the checksums beside what they change but not the one at offset 0,
 * so renewBlockChecksum() has to follow the last edit before valid() can pass again.
 */
#include "usbdescriptorblock.h"

#include "capture/kvcapture.h"
#include "checksums.h"
#include "utf16text.h"

#include <algorithm>
#include <cstring>

namespace fwflash {

namespace {

constexpr size_t kDevice = 64;
constexpr size_t kDeviceChecksum = 82;
constexpr size_t kSlots = 3072;
constexpr size_t kSlotSize = 64;
// Sixteen slots of 64 bytes from 3072 end at 4096, where kStored begins, so a higher index would
// reach into the configuration.
constexpr int kLastSlot = 15;
constexpr size_t kStored = 4096; // negated length, length, then the descriptor
constexpr size_t kPieces = 4100; // format 1: 64-byte pieces 66 apart
constexpr size_t kFormat2Data = 4104;
// The largest totals accepted, 63488 and 65464, both take 65472 bytes of stored area; one byte
// more would take 65538 or 65536, past what a 16-bit length can count.
constexpr size_t kFormat1Limit = 63489;
constexpr size_t kFormat2Limit = 65465;
// Two header bytes and 30 units make 62 bytes, which leaves the last two of a slot for its
// checksum.
constexpr size_t kMaxStringUnits = 30;

bool versionInRange(uint16_t v)
{
    return v >= 0x0100 && v <= 0x0999;
}

} // namespace

// Any version but 0x0100 counts as format 2 here, even one that valid() refuses, such as 0x0101.
int UsbDescriptorBlock::format() const
{
    return be16(m_b + 2) == 0x0100 ? 1 : 2;
}

uint16_t UsbDescriptorBlock::summedLength() const
{
    return be16(m_b + 4);
}

bool UsbDescriptorBlock::checksummable(const uint8_t* b)
{
    const uint16_t length = be16(b + 4);
    return length >= 14 && length % 2 == 0 && versionInRange(be16(b + 2));
}

bool UsbDescriptorBlock::valid(const uint8_t* b, size_t size)
{
    if (!b || size < 14)
        return false;
    const uint16_t length = be16(b + 4);
    const uint16_t version = be16(b + 2);
    if (length % 2 != 0 || length < 14 || length > size)
        return false;
    const bool format1 = version == 0x0100;
    if (!format1 && (version < 0x0102 || version > 0x0999))
        return false;
    const int format = format1 ? 1 : 2;
    // The minimum is the start of the configuration plus its 9-byte header: 4100 + 9 or 4104 + 9.
    // The length was held against size above, so the sum stays inside the buffer.
    if (length < (format1 ? 4109u : 4113u) || formatChecksum(b + 2, length - 2u, format) != be16(b))
        return false;
    size_t configuration = kPieces;
    if (!format1) {
        const uint16_t total = be16(b + kStored + 2);
        // The total is stored beside its 16-bit negation: 200 goes with 65336.
        if (total < 9 || size_t(length) < total + kFormat2Data || be16(b + kStored) != uint16_t(-total) ||
            onesSumBe16(b + kFormat2Data, total) != be16(b + kPieces))
            return false;
        configuration = kFormat2Data;
    }
    return b[kDevice] == 18 && b[kDevice + 1] == 1 && b[configuration] == 9 && b[configuration + 1] == 2;
}

bool UsbDescriptorBlock::renewBlockChecksum()
{
    if (!checksummable(m_b))
        return false;
    putBe16(m_b, formatChecksum(m_b + 2, summedLength() - 2u, format()));
    return true;
}

uint16_t UsbDescriptorBlock::vid() const
{
    return le16(m_b + kDevice + 8);
}

uint16_t UsbDescriptorBlock::pid() const
{
    return le16(m_b + kDevice + 10);
}

void UsbDescriptorBlock::setVid(uint16_t vid)
{
    putLe16(m_b + kDevice + 8, vid);
    renewDeviceChecksum();
}

void UsbDescriptorBlock::setPid(uint16_t pid)
{
    putLe16(m_b + kDevice + 10, pid);
    renewDeviceChecksum();
}

// Covers the 18 descriptor bytes from 64 to 81, so a changed string index needs it as much as a
// changed VID or PID.
void UsbDescriptorBlock::renewDeviceChecksum()
{
    putBe16(m_b + kDeviceChecksum, formatChecksum(m_b + kDevice, 18, format()));
}

uint8_t* UsbDescriptorBlock::slot(int index) const
{
    return m_b + kSlots + kSlotSize * size_t(index);
}

// An even length of at least 3 means 4 or more, so a slot with an empty string of length 2 counts
// as free.
bool UsbDescriptorBlock::slotInUse(int index) const
{
    const uint8_t* s = slot(index);
    return s[1] == 3 && s[0] % 2 == 0 && s[0] >= 3 && s[0] <= 64;
}

// Index 0 means no string in USB, so the search starts at 1.
int UsbDescriptorBlock::freeSlot() const
{
    for (int i = 1; i <= kLastSlot; ++i)
        if (!slotInUse(i))
            return i;
    return -1;
}

// An unused slot is not an error: the buffer stays as the caller zeroed it and reads as empty
// text.
int UsbDescriptorBlock::readSlot(int index, wchar_t* buffer, int length) const
{
    if (index == 0)
        return 0;
    if (index > kLastSlot)
        return kvcap::E_FAIL;
    if (!slotInUse(index))
        return 0;
    const uint8_t* s = slot(index);
    fromUtf16Le(s + 2, (s[0] - 2u) / 2, buffer, size_t(length));
    return 0;
}

void UsbDescriptorBlock::writeSlot(int index, const wchar_t* text)
{
    uint8_t* s = slot(index);
    // Clearing first removes the tail of a longer old text, and with no new text leaves length 0,
    // which slotInUse() reads as free.
    std::memset(s, 0, kSlotSize);
    if (text && *text)
        putStringDescriptor(s, toUtf16(text, kMaxStringUnits));
    putBe16(s + kSlotSize - 2, formatChecksum(s, s[0], format()));
}

int UsbDescriptorBlock::getString(StringIndex which, wchar_t* buffer, int length) const
{
    if (!buffer || length <= 0)
        return kvcap::E_FAIL;
    std::fill(buffer, buffer + length, wchar_t(0));
    return readSlot(m_b[which], buffer, length);
}

int UsbDescriptorBlock::setString(StringIndex which, const wchar_t* text)
{
    if (!text)
        return kvcap::E_FAIL;
    int index = m_b[which];
    // An index past the string area would send the write out of the block.
    if (index > kLastSlot)
        return kvcap::E_FAIL;
    if (*text) {
        if (index == 0) {
            if ((index = freeSlot()) < 0)
                return -1;
            m_b[which] = uint8_t(index);
            renewDeviceChecksum();
        }
        writeSlot(index, text);
    } else if (index != 0) {
        m_b[which] = 0;
        renewDeviceChecksum();
        writeSlot(index, nullptr);
    }
    return 0;
}

bool UsbDescriptorBlock::readConfiguration(std::vector<uint8_t>* c) const
{
    const size_t total = be16(m_b + kStored + 2);
    const size_t length = summedLength();
    if (total <= 8)
        return false;
    c->assign(total, 0);
    if (format() == 1) {
        // The pieces must lie inside the summed area.
        const size_t pieces = (total + 63) / 64;
        // The last piece counts with its used bytes alone: a total of 200 makes 4 pieces, the last
        // with 8 bytes, ending at 4100 + 198 + 8 = 4306.
        if (kPieces + (pieces - 1) * 66 + (total - (pieces - 1) * 64) > length)
            return false;
        for (size_t i = 0; i < pieces; ++i) {
            const size_t count = std::min<size_t>(64, total - i * 64);
            std::memcpy(c->data() + i * 64, m_b + kPieces + i * 66, count);
        }
    } else {
        if (kFormat2Data + total > length)
            return false;
        std::memcpy(c->data(), m_b + kFormat2Data, total);
    }
    return (*c)[0] == 9 && (*c)[1] == 2;
}

bool UsbDescriptorBlock::writeConfiguration(const std::vector<uint8_t>& c)
{
    const size_t total = c.size();
    const size_t length = summedLength();
    putBe16(m_b + kStored, uint16_t(-uint16_t(total)));
    putBe16(m_b + kStored + 2, uint16_t(total));
    if (format() == 1) {
        const size_t pieces = (total + 63) / 64;
        if (total >= kFormat1Limit || kPieces + pieces * 66 > length)
            return false;
        for (size_t i = 0; i < pieces; ++i) {
            uint8_t* piece = m_b + kPieces + i * 66;
            const size_t count = std::min<size_t>(64, total - i * 64);
            std::memset(piece, 0, 64);
            std::memcpy(piece, c.data() + i * 64, count);
            putBe16(piece + 64, uint16_t(~sumBe16(piece, 64)));
        }
        return true;
    }
    // Eight bytes of lengths, checksum and zero word come before the data, and the whole is
    // rounded up to 64: a total of 200 takes 256 bytes, up to 4352.
    const size_t area = (total + 8 + 63) / 64 * 64;
    if (total >= kFormat2Limit || kStored + area > length)
        return false;
    putBe16(m_b + kPieces, onesSumBe16(c.data(), total));
    putBe16(m_b + kPieces + 2, 0);
    std::memset(m_b + kFormat2Data, 0, area - 8);
    std::memcpy(m_b + kFormat2Data, c.data(), total);
    return true;
}

bool UsbDescriptorBlock::findAssociation(const std::vector<uint8_t>& c, int function, long* at) const
{
    *at = -1;
    for (size_t i = 0; i < c.size();) {
        const size_t length = c[i];
        if (length < 2 || length > c.size() - i)
            return false;
        // Type 11 is the interface association; byte 4 is its function class and byte 7, used by
        // the callers, its string index.
        if (length == 8 && c[i + 1] == 11 && c[i + 4] == function) {
            *at = long(i);
            return true;
        }
        i += length;
    }
    return true;
}

int UsbDescriptorBlock::getAssociationString(FunctionClass function, wchar_t* buffer, int length) const
{
    if (!buffer || length <= 0)
        return kvcap::E_FAIL;
    std::fill(buffer, buffer + length, wchar_t(0));
    std::vector<uint8_t> c;
    long at = -1;
    if (!readConfiguration(&c) || !findAssociation(c, function, &at))
        return kvcap::E_FAIL;
    return at < 0 ? 0 : readSlot(c[size_t(at) + 7], buffer, length);
}

int UsbDescriptorBlock::setAssociationString(FunctionClass function, const wchar_t* text)
{
    if (!text)
        return kvcap::E_FAIL;
    std::vector<uint8_t> c;
    long at = -1;
    if (!readConfiguration(&c) || !findAssociation(c, function, &at))
        return kvcap::E_FAIL;
    if (at < 0)
        return -1;
    // Unlike setString(), empty text keeps the existing string and reports success.
    if (!*text)
        return 0;
    int index = c[size_t(at) + 7];
    if (index > kLastSlot)
        return kvcap::E_FAIL;
    if (index == 0) {
        if ((index = freeSlot()) < 0)
            return -1;
        // The new index is stored before the slot is filled, so a failed store leaves the slot
        // untouched and still free.
        c[size_t(at) + 7] = uint8_t(index);
        if (!writeConfiguration(c))
            return -1;
    }
    writeSlot(index, text);
    return 0;
}

} // namespace fwflash
