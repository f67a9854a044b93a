#include "bootloaders.h"

#include "capture/kvextensionunit.h"

#include <cstring>

namespace fwflash {

namespace {

// Body lengths of our six loaders; each fits its chip's buffer.
constexpr uint16_t kBodyLength[kvcap::xu::kChipCount] = {3968, 6016, 6144, 7040, 9088, 4096};

// The loader's code bytes: a fixed sequence per chip (a 16-bit Galois
// LFSR seeded with the chip id).
void fillBody(uint8_t* body, uint16_t length, uint16_t chipId)
{
    uint16_t state = uint16_t(0xACE1u ^ chipId);
    for (uint16_t i = 0; i < length; ++i) {
        for (int bit = 0; bit < 8; ++bit)
            state = uint16_t((state >> 1) ^ (-(state & 1u) & 0xB400u));
        body[i] = uint8_t(state);
    }
}

} // namespace

std::vector<uint8_t> bootLoaderBuffer(int chipIndex)
{
    namespace xu = kvcap::xu;
    const xu::ChipTraits& chip = xu::kChips[chipIndex];
    std::vector<uint8_t> buffer(chip.bootLoaderSize, 0);
    const uint16_t length = kBodyLength[chipIndex];
    uint8_t* body = buffer.data() + xu::kBootLoaderHeaderSize;
    fillBody(body, length, chip.id);
    std::memcpy(buffer.data(), xu::kBootLoaderMagic, 4);
    buffer[4] = uint8_t(chip.id);
    buffer[5] = uint8_t(chip.id >> 8);
    buffer[6] = uint8_t(length);
    buffer[7] = uint8_t(length >> 8);
    xu::writeLe32(buffer.data() + 8, xu::byteSum(body, length));
    return buffer;
}

} // namespace fwflash
