// What the library knows of each chip's flash: an image is held against it
// before anything is erased, since a write that runs past the end fails
// only after the boot sector was blanked and leaves the chip without
// firmware.
#pragma once

#include "capture/kvextensionunit.h"

#include <cstdint>

namespace fwflash {

// Bytes of NOR flash on each chip, by chip index (chip A to F).
constexpr uint32_t kChipFlashSize[kvcap::xu::kChipCount] = {0x80000, 0x80000, 0x80000,
                                                            0x80000, 0x80000, 0x80000};

// A raw image of chip C carries no checksum; only an image of exactly the
// size the chip's firmware takes is whole.
constexpr uint32_t kRawImageSize = 200 * 1024;
static_assert(kRawImageSize <= kChipFlashSize[kvcap::xu::ChipC], "a raw image fills part of the flash");

} // namespace fwflash
