// The boot loaders the library carries, one per chip: loaded into the
// chip's RAM when it waits in its boot ROM, so that it takes flash
// commands.
#pragma once

#include <cstdint>
#include <vector>

namespace fwflash {

// The boot loader of chip index 0..5 in a zero-filled buffer of that
// chip's boot-loader size.
std::vector<uint8_t> bootLoaderBuffer(int chipIndex);

} // namespace fwflash
