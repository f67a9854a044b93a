// The extension-unit transport: node property requests on the capture
// filter, the opening sequence, status words, information items and the
// command and data phases with which flash and RAM are read and written.
#pragma once

#include "capture/kvcapture.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace fwflash {

using kvcap::HResult;

// What a failed allocation of a request buffer reports.
constexpr HResult kAllocationFailed = HResult(0x80004008u);
// A 2 ms pause lets the chip take in each command header.
constexpr int kHeaderPauseMs = 2;

class XuTransport {
public:
    XuTransport(kvcap::Unknown* captureFilter, int node) : m_filter(captureFilter), m_node(node) {}

    HResult send(uint32_t selector, const void* data, uint32_t length);
    HResult receive(uint32_t selector, void* data, uint32_t length);
    // The control's length, from a GET that must report E_MORE_DATA.
    HResult controlLength(uint32_t selector, uint32_t* length);

    // Wake, unlock, mode word.
    HResult open(uint16_t* modeWord = nullptr);
    HResult unlock();
    HResult modeWord(uint16_t* word);
    // With the one replaced chip word already swapped.
    HResult chipWord(uint16_t* word);
    // Information item into a zeroed buffer of the data control length.
    HResult info(uint8_t item, uint32_t minimumLength, std::vector<uint8_t>* answer);
    // A text item cut to 31 characters into a zeroed 32-byte buffer.
    HResult infoText(uint8_t item, char text[32]);

    // Begin code, then the 10-byte header and the pause.
    HResult command(uint8_t type, uint32_t address, uint32_t transferLength);
    // Sends data in chunks of n, the last one filled up with `fill`; calls
    // chunkDone with each chunk's data bytes.
    HResult sendChunks(const uint8_t* data, uint32_t size, uint32_t n, uint8_t fill,
                       const std::function<void(uint32_t)>& chunkDone);
    // Receives chunks of n for `size` bytes; each chunk's data bytes go to
    // take(chunk, offset, count), which may stop the phase with a result.
    HResult receiveChunks(uint32_t size, uint32_t n,
                          const std::function<HResult(const uint8_t*, uint32_t, uint32_t)>& take);
    HResult endCode();

    // Reads flash: opening sequence, read command, chunks; no end code.
    HResult readFlash(void* buffer, uint32_t address, uint32_t length);

    int node() const { return m_node; }

private:
    HResult request(uint32_t selector, uint32_t flags, void* data, uint32_t length, uint32_t* returned);

    kvcap::Unknown* m_filter;
    int m_node;
};

// The command header: type, address and length big-endian, check byte.
void buildCommandHeader(uint8_t header[10], uint8_t type, uint32_t address, uint32_t length);

inline uint32_t roundUpTo(uint32_t value, uint32_t step)
{
    return uint32_t((uint64_t(value) + step - 1) / step * step);
}

} // namespace fwflash
