// Writing sections to the chip: the transfer with its write and read-back
// passes, the section list of an image with the boot sector last, and the
// two device operations built on them.
#pragma once

#include "xutransport.h"

#include <cstdint>
#include <vector>

namespace fwflash {

// Section types.
constexpr int kRamSection = 1;
constexpr int kFlashSection = 2;
constexpr unsigned kMaxTransferSections = 16;

struct Section {
    uint32_t address = 0;
    std::vector<uint8_t> data;
    int type = kFlashSection;
    bool verify = false;
};

// One write (and optional read-back) of a list of sections.
struct Transfer {
    float* progress = nullptr;
    uint32_t total = 0;
    uint32_t done = 0;
    bool verify = false;
    std::vector<Section> sections;
    bool reboot = false;
};

// Sets the exported upgrade step (read by other threads without a lock).
void setUpgradeStep(int step);

// The first 64 KB at flash address 0 are written last, after they were
// filled with 0xFF; the part beyond 64 KB of that section goes just before
// it. False when the list has no room for the extra sections.
bool reorderBootSector(std::vector<Section>* sections);

HResult runTransfer(XuTransport& transport, Transfer& transfer);

HResult deviceCheck(kvcap::Moniker* device, kvcap::Unknown* captureFilter, int* nodeIndex);
HResult upgrade(kvcap::Moniker* device, kvcap::Unknown* captureFilter, int node, const uint8_t* image,
                size_t imageSize, bool verify, float* progress);

} // namespace fwflash
