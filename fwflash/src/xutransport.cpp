/*
 * Talks to the chip through property requests on one node of the capture filter; they all pass
 * through request(), and send() and receive() reduce its errors to E_FAIL. open() wakes and
 * unlocks the chip before other work. A transfer then has a fixed order: command() announces type,
 * address and length, sendChunks() or receiveChunks() moves the data in pieces of the data
 * control's length, and the callers in upgrade.cpp close it with endCode().
 */
#include "xutransport.h"

#include "capture/kvextensionunit.h"
#include "checksums.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

namespace fwflash {

using namespace kvcap;

void buildCommandHeader(uint8_t header[10], uint8_t type, uint32_t address, uint32_t length)
{
    header[0] = type;
    putBe32(header + 1, address);
    putBe32(header + 5, length);
    // The last byte is the complement of the sum, so all ten add up to 0xFF: type 2, address
    // 0x10000 and length 0x200 sum to 5 and give 0xFA.
    uint8_t sum = 0;
    for (int i = 0; i < 9; ++i)
        sum = uint8_t(sum + header[i]);
    header[9] = uint8_t(~sum);
}

HResult XuTransport::request(uint32_t selector, uint32_t flags, void* data, uint32_t length,
                             uint32_t* returned)
{
    if (!m_filter)
        return E_POINTER;
    // The interface is asked for afresh and let go after every request.
    std::shared_ptr<Unknown> unknown;
    HResult hr = m_filter->queryInterface(KsControl::iid(), &unknown);
    if (failed(hr) || !unknown)
        return failed(hr) ? hr : E_NOINTERFACE;
    auto control = std::static_pointer_cast<KsControl>(unknown);
    KsPropertyNode property;
    property.set = xu::kPropertySet;
    property.id = selector;
    property.flags = flags | KSPROPERTY_TYPE_TOPOLOGY;
    property.nodeId = uint32_t(m_node);
    uint32_t got = 0;
    hr = control->ksProperty(&property, sizeof property, data, length, &got);
    // Passed on even after an error, because controlLength() takes its answer from a request that
    // ends in E_MORE_DATA.
    if (returned)
        *returned = got;
    return hr;
}

HResult XuTransport::send(uint32_t selector, const void* data, uint32_t length)
{
    const HResult hr = request(selector, KSPROPERTY_TYPE_SET, const_cast<void*>(data), length, nullptr);
    return failed(hr) ? E_FAIL : S_OK;
}

HResult XuTransport::receive(uint32_t selector, void* data, uint32_t length)
{
    const HResult hr = request(selector, KSPROPERTY_TYPE_GET, data, length, nullptr);
    // A driver's own E_UNEXPECTED must not get through: runTransfer() takes that code from a
    // read-back as a mismatch and blanks the boot sector.
    return failed(hr) ? E_FAIL : S_OK;
}

// Asks with an empty buffer, so E_MORE_DATA is the one good answer and plain success counts as
// failure. The length may be 0, which callers have to test before using it as a chunk size.
HResult XuTransport::controlLength(uint32_t selector, uint32_t* length)
{
    uint32_t returned = 0;
    const HResult hr = request(selector, KSPROPERTY_TYPE_GET, nullptr, 0, &returned);
    if (hr != E_MORE_DATA)
        return E_FAIL;
    *length = returned;
    return S_OK;
}

// An unlocked chip is left alone; otherwise the first code must draw the expected answer before
// the second is sent.
HResult XuTransport::unlock()
{
    uint8_t status = 0;
    HResult hr = receive(xu::kSelectorUnlock, &status, 1);
    if (failed(hr) || status == xu::kUnlockedStatus)
        return hr;
    if (failed(hr = send(xu::kSelectorUnlock, &xu::kUnlockCode1, 1)))
        return hr;
    uint8_t answer = 0;
    if (failed(hr = receive(xu::kSelectorUnlock, &answer, 1)))
        return hr;
    if (answer != xu::kUnlockAnswer)
        return E_FAIL;
    return send(xu::kSelectorUnlock, &xu::kUnlockCode2, 1);
}

namespace {
// Question and answer share one selector: the subcommand is set, then two bytes are read back, low
// byte first, so 0x34 0x12 is 0x1234.
HResult statusWord(XuTransport& t, uint8_t subcommand, uint16_t* word)
{
    const uint8_t ask[2] = {subcommand, 0};
    HResult hr = t.send(xu::kSelectorStatus, ask, 2);
    if (failed(hr))
        return hr;
    uint8_t answer[2] = {0, 0};
    if (failed(hr = t.receive(xu::kSelectorStatus, answer, 2)))
        return hr;
    *word = le16(answer);
    return S_OK;
}
} // namespace

HResult XuTransport::modeWord(uint16_t* word)
{
    return statusWord(*this, xu::kStatusModeWord, word);
}

HResult XuTransport::chipWord(uint16_t* word)
{
    const HResult hr = statusWord(*this, xu::kStatusChipWord, word);
    if (succeeded(hr) && *word == xu::kReplacedChipWord)
        *word = xu::kReplacementChipWord;
    return hr;
}

HResult XuTransport::open(uint16_t* mode)
{
    HResult hr = send(xu::kSelectorWake, &xu::kWakeCode, 1);
    if (failed(hr) || failed(hr = unlock()))
        return hr;
    uint16_t word = 0;
    // A failed read still hands the caller 0 as the mode, while a failed wake or unlock leaves
    // *mode as it was.
    hr = modeWord(&word);
    if (mode)
        *mode = word;
    return hr;
}

// The question fills a whole control length, with tag and item in front and zeros behind, and the
// answer replaces it in the same vector. minimumLength must be at least 2 to hold those two bytes.
HResult XuTransport::info(uint8_t item, uint32_t minimumLength, std::vector<uint8_t>* answer)
{
    uint32_t n = 0;
    HResult hr = controlLength(xu::kSelectorInfo, &n);
    if (failed(hr))
        return hr;
    if (n < minimumLength)
        return E_UNEXPECTED;
    try {
        answer->assign(n, 0);
    } catch (const std::bad_alloc&) {
        return kAllocationFailed;
    }
    (*answer)[0] = xu::kInfoTag;
    (*answer)[1] = item;
    if (failed(hr = send(xu::kSelectorInfo, answer->data(), n)))
        return hr;
    return receive(xu::kSelectorInfo, answer->data(), n);
}

HResult XuTransport::infoText(uint8_t item, char text[32])
{
    std::vector<uint8_t> answer;
    const HResult hr = info(item, 2, &answer);
    if (failed(hr))
        return hr;
    answer.back() = 0; // cut at the buffer's last byte
    // At most 31 characters are taken, so the terminator still fits text[32].
    const size_t length =
        std::min<size_t>(strnlen(reinterpret_cast<const char*>(answer.data()), answer.size()), 31);
    std::memcpy(text, answer.data(), length);
    text[length] = 0;
    return S_OK;
}

HResult XuTransport::command(uint8_t type, uint32_t address, uint32_t transferLength)
{
    HResult hr = send(xu::kSelectorBegin, &xu::kBeginCode, 1);
    if (failed(hr))
        return hr;
    uint8_t header[xu::kHeaderLength];
    buildCommandHeader(header, type, address, transferLength);
    if (failed(hr = send(xu::kSelectorHeader, header, xu::kHeaderLength)))
        return hr;
    std::this_thread::sleep_for(std::chrono::milliseconds(kHeaderPauseMs));
    return S_OK;
}

// Each chunk goes out at full length n: 1000 bytes at n 512 are 512, then 488 with 24 fill bytes.
// chunkDone gets the real 488, so progress ends at size. n must not be 0, or the loop would not
// advance.
HResult XuTransport::sendChunks(const uint8_t* data, uint32_t size, uint32_t n, uint8_t fill,
                                const std::function<void(uint32_t)>& chunkDone)
{
    std::vector<uint8_t> last(n, fill);
    for (uint32_t offset = 0; offset < size; offset += n) {
        const uint32_t count = std::min(n, size - offset);
        const uint8_t* chunk = data + offset;
        if (count < n) {
            std::memcpy(last.data(), chunk, count);
            chunk = last.data();
        }
        const HResult hr = send(xu::kSelectorData, chunk, n);
        if (failed(hr))
            return hr;
        if (chunkDone)
            chunkDone(count);
    }
    return S_OK;
}

// Reads n bytes each time but tells take how many of them are wanted. The buffer is used again for
// the next chunk, so take has to copy or compare at once; its error is returned unchanged.
HResult XuTransport::receiveChunks(uint32_t size, uint32_t n,
                                   const std::function<HResult(const uint8_t*, uint32_t, uint32_t)>& take)
{
    std::vector<uint8_t> chunk;
    try {
        chunk.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    for (uint32_t offset = 0; offset < size; offset += n) {
        HResult hr = receive(xu::kSelectorData, chunk.data(), n);
        if (failed(hr))
            return hr;
        if (failed(hr = take(chunk.data(), offset, std::min(n, size - offset))))
            return hr;
    }
    return S_OK;
}

HResult XuTransport::endCode()
{
    return send(xu::kSelectorEnd, &xu::kEndCode, 1);
}

HResult XuTransport::readFlash(void* buffer, uint32_t address, uint32_t length)
{
    HResult hr = open();
    if (failed(hr))
        return hr;
    uint32_t n = 0;
    if (failed(controlLength(xu::kSelectorData, &n)) || n == 0)
        return E_FAIL;
    if (failed(hr = command(xu::kCommandReadFlash, address, roundUpTo(length, n))))
        return hr;
    // 100 bytes at n 64 come as two chunks, of which 64 and 36 bytes are copied, so buffer needs
    // room for length bytes and no more.
    auto* out = static_cast<uint8_t*>(buffer);
    return receiveChunks(length, n, [out](const uint8_t* chunk, uint32_t offset, uint32_t count) {
        std::memcpy(out + offset, chunk, count);
        return S_OK;
    });
}

} // namespace fwflash
