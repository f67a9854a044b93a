// A USB descriptor block as the chip keeps it in flash: device descriptor,
// string slots and the configuration descriptor in stored form, with the
// checksums of its format. Works in place on the caller's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fwflash {

class UsbDescriptorBlock {
public:
    // Offsets of the string indexes in the device descriptor.
    enum StringIndex { Manufacturer = 78, Product = 79, Serial = 80 };
    // Function classes of interface associations.
    enum FunctionClass { Audio = 1, Video = 14 };

    explicit UsbDescriptorBlock(uint8_t* block) : m_b(block) {}

    // The whole validity rule over a buffer of bufferSize bytes.
    static bool valid(const uint8_t* block, size_t bufferSize);
    // Summed length even and at least 14, version 0x0100 to 0x0999: what a
    // block checksum can be written for.
    static bool checksummable(const uint8_t* block);

    int format() const;
    uint16_t summedLength() const;
    // Renews the block checksum at offset 0; false when not checksummable.
    bool renewBlockChecksum();

    uint16_t vid() const;
    uint16_t pid() const;
    void setVid(uint16_t vid);
    void setPid(uint16_t pid);

    // Results as the exports give them (0, -1, E_FAIL).
    int getString(StringIndex which, wchar_t* buffer, int length) const;
    int setString(StringIndex which, const wchar_t* text);
    int getAssociationString(FunctionClass function, wchar_t* buffer, int length) const;
    int setAssociationString(FunctionClass function, const wchar_t* text);

private:
    uint8_t* slot(int index) const;
    bool slotInUse(int index) const;
    int freeSlot() const;
    int readSlot(int index, wchar_t* buffer, int length) const;
    void writeSlot(int index, const wchar_t* text);
    void renewDeviceChecksum();
    bool readConfiguration(std::vector<uint8_t>* configuration) const;
    bool writeConfiguration(const std::vector<uint8_t>& configuration);
    // Offset in the configuration of the first association of the class,
    // -1 for none; false when the configuration cannot be walked.
    bool findAssociation(const std::vector<uint8_t>& configuration, int function, long* at) const;

    uint8_t* m_b;
};

} // namespace fwflash
