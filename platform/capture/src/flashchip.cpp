// The virtual bridge chip: the device side of the extension-unit protocol
// over a NOR flash with the erase unit of its chip type and a RAM for the
// boot loader.
//
// A command header for a flash write erases every unit it reaches, as
// the chip does before programming; programming can then only clear bits.
#include "flashchip.h"

#include <algorithm>
#include <cstring>

namespace kvcap {
namespace detail {

namespace {

// A function-local static is built on first use, so the lock is ready even for a call made during
// static initialization.
std::mutex& probeMutex()
{
    static std::mutex m;
    return m;
}

// Callers must hold probeMutex() while they use the returned reference.
std::function<int()>& tagProbe()
{
    static std::function<int()> probe;
    return probe;
}

// Copies the probe under the lock but calls it after the lock is released, so a probe may itself
// call setTagProbe without deadlock. The tag is 0 when no probe is set.
int currentTag()
{
    std::function<int()> probe;
    {
        std::lock_guard<std::mutex> lock(probeMutex());
        probe = tagProbe();
    }
    return probe ? probe() : 0;
}

// The sum is formed in 64 bits so that a value near the 32-bit limit does not wrap before the
// division. For example, 0x1001 with step 0x1000 gives 0x2000, while 0x1000 stays as it is. step
// must not be 0.
uint32_t roundUp(uint64_t value, uint32_t step)
{
    return uint32_t((value + step - 1) / step * step);
}

// Most significant byte first: 00 01 20 00 gives 0x12000. The casts keep the shifts unsigned,
// since a plain byte would be promoted to int.
uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::u16string utf16(const std::wstring& s)
{
    std::u16string out;
    for (wchar_t c : s) {
        const uint32_t u = uint32_t(c);
        // Where wchar_t has 32 bits, a character above 0xFFFF must be split into a surrogate pair:
        // U+1F600 leaves 0xF600, which gives D83D and DE00. Where it has 16 bits, this branch is
        // not reached and existing pairs pass through unit by unit.
        if (u >= 0x10000) {
            out.push_back(char16_t(0xD800 + ((u - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((u - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(u));
        }
    }
    return out;
}

// Smallest flash that holds every fixed block.
constexpr uint32_t kMinFlashSize = xu::kIdentityAddress + 0x8000;
constexpr uint16_t kChipRevision = 2;

} // namespace

void FlashChip::setTagProbe(std::function<int()> probe)
{
    std::lock_guard<std::mutex> lock(probeMutex());
    tagProbe() = std::move(probe);
}

// Clamps the configured chip number to the trait table. Only the flash is filled here; RAM and the
// boot state are set by powerOn(), which has to run before the first request.
FlashChip::FlashChip(const FlashChipConfig& config, const VirtualDeviceConfig& device)
    : m_config(config), m_traits(xu::kChips[std::clamp(config.chip, 0, int(xu::kChipCount) - 1)]),
      m_device(device)
{
    buildStartupFlash(device);
}

void FlashChip::buildStartupFlash(const VirtualDeviceConfig& device)
{
    // The size is a whole number of erase units, so an erase rounded up to the end of its last
    // unit in header() stays inside the vector.
    const uint32_t size = roundUp(std::max(m_config.flashSize, kMinFlashSize), m_traits.eraseUnit);
    m_flash.assign(size, 0xFF);
    // Copies without a range check, so each block must fit between its address and the end of the
    // flash.
    auto place = [this](uint32_t address, const std::vector<uint8_t>& block) {
        std::copy(block.begin(), block.end(), m_flash.begin() + long(address));
    };
    const std::u16string product = utf16(device.friendlyName);
    const std::u16string serial = utf16(device.serial);
    place(xu::kIdentityAddress, makeIdentityBlock(m_config.project, device.vendorId, device.productId,
                                                  product, serial, u"Kestavon Video", u"Kestavon Audio"));
    if (m_traits.descriptorBlock0 != 0) {
        UsbDescriptorSpec spec;
        // The comparison binds tighter than the conditional: either test being true selects format
        // 1, otherwise it is format 2.
        spec.format = m_traits.descriptorBlock0 == 0x20000 || m_traits.id == xu::kChips[xu::ChipA].id ? 1 : 2;
        spec.vid = device.vendorId;
        spec.pid = device.productId;
        spec.manufacturer = u"Kestavon";
        spec.product = product;
        spec.serial = serial;
        spec.videoIad = u"Kestavon Video";
        spec.audioIad = u"Kestavon Audio";
        place(m_traits.descriptorBlock0, makeUsbDescriptorBlock(spec));
    }
    const char customer[] = "Kestavon customer block";
    // 23 is the length of the text without its terminating zero.
    place(xu::kCustomerMemoryAddress, makeCustomerMemoryBlock(std::vector<uint8_t>(customer, customer + 23)));
    // A chip configured to start in its boot ROM keeps the blocks above but gets no boot header,
    // which is what powerOn() looks for.
    if (m_config.bootRom)
        return;
    // A firmware of its own: a filler pattern with the boot header. The
    // descriptor-table place at 0x110 stays zero, so the chip uses its
    // default descriptor address.
    for (uint32_t i = 0; i < xu::kBootSectorSize; ++i)
        m_flash[i] = uint8_t(i * 13 + 7);
    // Clears the filler around the header first, so that fields not written below read as zero.
    std::fill(m_flash.begin() + 0x100, m_flash.begin() + 0x200, 0);
    xu::BootHeader header;
    header.version = m_config.version;
    // At most 31 characters are taken, the same limit the info selector applies when it reads the
    // names back. strncpy adds no terminator to a name that fills the limit.
    std::strncpy(header.board, m_config.board.c_str(), 31);
    std::strncpy(header.platform, m_config.platform.c_str(), 31);
    xu::writeBootHeader(m_flash.data(), xu::kBootSectorSize, header);
}

// Flash, injected faults, history, known paths and the programmed-byte count all survive this
// call; only the session, the RAM and the boot state are renewed.
void FlashChip::powerOn()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_awake = false;
    m_unlocked = false;
    m_unlockStage = 0;
    m_statusSubcommand = -1;
    m_begun = false;
    m_command = Command();
    m_infoItem = -1;
    m_ram.assign(m_traits.bootLoaderSize, 0);
    m_loaderLoaded = false;
    m_firmware = xu::BootHeader();
    // The boot mode is decided here from the flash as it is now. Erasing or writing the boot
    // sector during a session therefore changes the mode only at the next power-on.
    m_bootRom = !xu::readBootHeader(m_flash.data(), m_flash.size(), &m_firmware);
}

VirtualDeviceConfig FlashChip::enumerationConfig()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    VirtualDeviceConfig c = m_device;
    if (m_bootRom) {
        // If either configured boot ROM id is nonzero, both are taken from the configuration, even
        // when the other is 0. The chip's own pair applies only when neither is set.
        const uint16_t vid =
            m_config.bootRomVid || m_config.bootRomPid ? m_config.bootRomVid : m_traits.bootRomVid;
        const uint16_t pid =
            m_config.bootRomVid || m_config.bootRomPid ? m_config.bootRomPid : m_traits.bootRomPid;
        if (vid || pid) {
            c.vendorId = vid;
            c.productId = pid;
        }
    }
    const uint32_t ids = uint32_t(c.vendorId) << 16 | c.productId;
    // A path used before with the same ids is reused. Failing that, the configured path serves
    // only the firmware's own ids; for others it stays empty, as it belongs to a different
    // identity.
    c.devicePath.clear();
    for (const auto& p : m_pathsByIds)
        if (p.first == ids)
            c.devicePath = p.second;
    if (c.devicePath.empty() && c.vendorId == m_device.vendorId && c.productId == m_device.productId)
        c.devicePath = m_device.devicePath;
    return c;
}

void FlashChip::addPath(const std::wstring& path, uint16_t vid, uint16_t pid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paths.push_back(path);
    const uint32_t ids = uint32_t(vid) << 16 | pid;
    // The first path stored for a pair of ids stays. m_paths still records each call, so
    // lastPath() follows the newest enumeration.
    for (const auto& p : m_pathsByIds)
        if (p.first == ids)
            return;
    m_pathsByIds.emplace_back(ids, path);
}

bool FlashChip::hasHadPath(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end();
}

std::wstring FlashChip::lastPath()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths.empty() ? std::wstring() : m_paths.back();
}

HResult FlashChip::request(uint32_t selector, ExtensionUnitRequest::Direction direction, uint8_t* data,
                           uint32_t length, uint32_t* returned, Event* event)
{
    // The tag is fetched before the mutex is taken, so a probe that calls into this chip does not
    // deadlock.
    const int tag = currentTag();
    std::lock_guard<std::mutex> lock(m_mutex);
    *event = Event::None;
    ExtensionUnitRequest r;
    r.selector = selector;
    r.direction = direction;
    r.length = length;
    r.tag = tag;
    // The header is decoded for the history before the request is handled, so a refused header is
    // recorded with its fields too.
    if (selector == xu::kSelectorHeader && direction == ExtensionUnitRequest::Set && data &&
        length >= xu::kHeaderLength) {
        // The check byte is the complement of the 8-bit sum of the first nine bytes: a sum of 0x03
        // needs 0xFC.
        uint8_t sum = 0;
        for (int i = 0; i < 9; ++i)
            sum = uint8_t(sum + data[i]);
        r.header = true;
        r.type = data[0];
        r.address = be32(data + 1);
        r.transferLength = be32(data + 5);
        r.checkByteOk = data[9] == uint8_t(~sum);
    }
    if (returned)
        *returned = 0;
    HResult hr = handle(selector, direction, data, length, event);
    // A length query reports the length even though its usual result is E_MORE_DATA. A Get reports
    // it only on success, and a Set leaves 0.
    if (returned) {
        if (direction == ExtensionUnitRequest::LengthQuery)
            *returned = controlLength(selector);
        else if (direction == ExtensionUnitRequest::Get && succeeded(hr))
            *returned = length;
    }
    r.result = hr;
    // Refused requests are kept as well, and the list grows until clearHistory().
    m_history.push_back(r);
    return hr;
}

// 0 marks an unknown selector, which handle() turns into E_PROP_ID_UNSUPPORTED.
uint32_t FlashChip::controlLength(uint32_t selector) const
{
    switch (selector) {
    case xu::kSelectorWake:
    case xu::kSelectorUnlock:
    case xu::kSelectorBegin:
    case xu::kSelectorEnd:
        return 1;
    case xu::kSelectorStatus:
        return 2;
    case xu::kSelectorHeader:
        return xu::kHeaderLength;
    case xu::kSelectorData:
    case xu::kSelectorInfo:
        return m_config.controlLength;
    default:
        return 0;
    }
}

// The chip id sits above a four-bit revision: an id of 0x123 gives 0x1232. A negative override
// means that none is injected.
uint16_t FlashChip::chipWord() const
{
    return m_chipWordOverride >= 0 ? uint16_t(m_chipWordOverride)
                                   : uint16_t(m_traits.id << 4 | kChipRevision);
}

uint16_t FlashChip::modeWord() const
{
    if (m_bootRom)
        return xu::kModeBootRom;
    return m_config.item12 >= 0 ? chipWord() : xu::kModeFirmware;
}

HResult FlashChip::handle(uint32_t selector, ExtensionUnitRequest::Direction direction, uint8_t* data,
                          uint32_t length, Event* event)
{
    // Counts each request, length queries and unknown selectors included. A value of 3 lets two
    // through, fails the third and then rests at 0, which is off.
    if (m_failCountdown > 0 && --m_failCountdown == 0)
        return E_FAIL;
    const uint32_t n = controlLength(selector);
    if (n == 0)
        return E_PROP_ID_UNSUPPORTED;
    // Answered before the wake and unlock checks, so a caller can learn the sizes without a
    // session.
    if (direction == ExtensionUnitRequest::LengthQuery)
        return m_lengthQuerySucceeds ? S_OK : E_MORE_DATA;
    if (!data || length != n)
        return E_INVALIDARG;
    const bool set = direction == ExtensionUnitRequest::Set;

    if (selector == xu::kSelectorWake) {
        if (!set)
            return E_FAIL;
        if (data[0] == xu::kWakeCode) {
            m_awake = true;
            return S_OK;
        }
        // Reboot needs an awake chip. The session is not reset here; the caller acts on the event
        // once the mutex is free.
        if (data[0] == xu::kRebootCode && m_awake) {
            *event = Event::Reboot;
            return S_OK;
        }
        return E_INVALIDARG;
    }
    if (!m_awake)
        return E_FAIL;

    // The unlock takes three steps in order: set code 1 (stage 1), get the answer (stage 2), set
    // code 2. Any other code, or code 2 before the answer was read, returns the stage to 0. These
    // sets still return S_OK, so success shows only in a later Get.
    if (selector == xu::kSelectorUnlock) {
        if (set) {
            if (data[0] == xu::kUnlockCode1) {
                m_unlockStage = 1;
            } else if (data[0] == xu::kUnlockCode2 && m_unlockStage == 2) {
                m_unlocked = true;
                m_unlockStage = 0;
            } else {
                m_unlockStage = 0;
            }
            return S_OK;
        }
        if (m_unlocked) {
            data[0] = xu::kUnlockedStatus;
        } else if (m_unlockStage == 1) {
            data[0] = m_wrongUnlockAnswer ? uint8_t(~xu::kUnlockAnswer) : xu::kUnlockAnswer;
            m_unlockStage = 2;
        } else {
            data[0] = xu::kLockedStatus;
        }
        return S_OK;
    }
    // Everything else waits for the unlock.
    if (!m_unlocked)
        return E_FAIL;

    switch (selector) {
    case xu::kSelectorStatus: {
        if (set) {
            if (data[0] != xu::kStatusModeWord && data[0] != xu::kStatusChipWord)
                return E_INVALIDARG;
            m_statusSubcommand = data[0];
            return S_OK;
        }
        if (m_statusSubcommand < 0)
            return E_FAIL;
        const uint16_t word = m_statusSubcommand == xu::kStatusModeWord ? modeWord() : chipWord();
        // The choice serves one read, so each Get needs its own Set before it. The word goes out
        // low byte first: 0x1232 becomes 32 12.
        m_statusSubcommand = -1;
        data[0] = uint8_t(word);
        data[1] = uint8_t(word >> 8);
        return S_OK;
    }
    case xu::kSelectorBegin:
        if (!set || data[0] != xu::kBeginCode)
            return E_INVALIDARG;
        // Allows one header and drops any command still in progress.
        m_begun = true;
        m_command = Command();
        return S_OK;
    case xu::kSelectorHeader:
        if (!set)
            return E_FAIL;
        return header(data);
    case xu::kSelectorData:
        return set ? writeChunk(data, event) : readChunk(data, event);
    case xu::kSelectorEnd:
        if (!set || data[0] != xu::kEndCode)
            return E_INVALIDARG;
        return endCode();
    case xu::kSelectorInfo: {
        if (set) {
            if (data[0] != xu::kInfoTag)
                return E_INVALIDARG;
            m_infoItem = data[1];
            return S_OK;
        }
        if (m_infoItem < 0)
            return E_FAIL;
        // The item is used up before it is examined, so an unknown one also needs a new Set.
        const int item = m_infoItem;
        m_infoItem = -1;
        // Clearing the whole buffer ends the shorter texts with zeros and keeps the caller's old
        // bytes out of the answer.
        std::memset(data, 0, length);
        auto text = [&](const char* s) { std::memcpy(data, s, std::min<size_t>(strnlen(s, 31), length)); };
        switch (item) {
        case xu::kInfoBoard:
            text(running() ? m_firmware.board : "");
            return S_OK;
        case xu::kInfoPlatform:
            text(running() ? m_firmware.platform : "");
            return S_OK;
        case xu::kInfoVersion:
            if (length >= 4)
                xu::writeLe32(data, running() ? m_firmware.version : 0);
            return S_OK;
        case xu::kInfoChip: {
            const uint16_t v = m_config.item12 >= 0 ? uint16_t(m_config.item12) : chipWord();
            data[0] = uint8_t(v);
            data[1] = uint8_t(v >> 8);
            return S_OK;
        }
        default:
            return E_INVALIDARG;
        }
    }
    default:
        return E_PROP_ID_UNSUPPORTED;
    }
}

HResult FlashChip::header(const uint8_t* data)
{
    if (!m_begun)
        return E_FAIL;
    // Cleared before the checks, so a rejected header needs a new begin code before another try.
    m_begun = false;
    uint8_t sum = 0;
    for (int i = 0; i < 9; ++i)
        sum = uint8_t(sum + data[i]);
    if (data[9] != uint8_t(~sum))
        return E_FAIL;
    Command c;
    c.type = data[0];
    c.address = be32(data + 1);
    c.length = be32(data + 5);
    const uint32_t n = m_config.controlLength;
    // The length must be a whole number of transfers, so that done lands exactly on it. With
    // 16-byte transfers, 48 is accepted and 50 is not.
    if (c.length == 0 || n == 0 || c.length % n != 0)
        return E_INVALIDARG;
    // Summed in 64 bits, so that an address near the top cannot wrap past the range checks.
    const uint64_t end = uint64_t(c.address) + c.length;
    switch (c.type) {
    case xu::kCommandRam:
    case xu::kCommandRam | xu::kCommandReadBack:
        // The loader size need not be a multiple of the transfer size, so the last transfer may
        // run over: 100 bytes of RAM with 16-byte transfers allow an end of 112. The excess is
        // dropped on writing and read as 0.
        if (end > roundUp(m_ram.size(), n))
            return E_INVALIDARG;
        break;
    case xu::kCommandFlash:
    case xu::kCommandReadFlash:
        // The boot ROM knows no flash commands; its boot loader does.
        if (m_bootRom && !m_loaderLoaded)
            return E_FAIL;
        if (end > m_flash.size())
            return E_INVALIDARG;
        if (c.type == xu::kCommandFlash) {
            const uint32_t unit = m_traits.eraseUnit;
            // Erases whole units, including data outside the command's range. With 0x1000 units,
            // address 0x1800 and length 0x1000 clear 0x1000 up to 0x3000.
            const uint32_t from = c.address / unit * unit;
            std::fill(m_flash.begin() + long(from), m_flash.begin() + long(roundUp(end, unit)), 0xFF);
        }
        break;
    default:
        return E_INVALIDARG;
    }
    c.active = true;
    m_command = c;
    return S_OK;
}

// The address must lie inside the flash, which header() has checked. Bytes that hit a weak cell
// are counted too.
void FlashChip::program(uint32_t address, uint8_t value)
{
    ++m_programmed;
    auto weak = m_weakCells.find(address);
    // Writing 0xFF clears no bits, so it neither fails nor uses up the weak cell.
    if (weak != m_weakCells.end() && value != 0xFF) {
        m_weakCells.erase(weak); // fails this once, keeps its erased value
        return;
    }
    // Programming can turn 1 into 0 but not back: 0xF0 over 0x3C leaves 0x30.
    m_flash[address] &= value;
}

HResult FlashChip::writeChunk(const uint8_t* data, Event* event)
{
    Command& c = m_command;
    if (!c.active || (c.type != xu::kCommandRam && c.type != xu::kCommandFlash) || c.done >= c.length)
        return E_FAIL;
    const uint32_t n = m_config.controlLength;
    for (uint32_t i = 0; i < n; ++i) {
        // The budget is spent byte by byte, and -1 means no fault. With 5 left, five bytes are
        // stored and the sixth loses power. Those five stay in the flash, but done does not
        // advance.
        if (m_powerBudget == 0) {
            m_powerBudget = -1; // one loss per fault
            *event = Event::PowerLost;
            return E_DEVICE_REMOVED;
        }
        if (m_powerBudget > 0)
            --m_powerBudget;
        const uint32_t at = c.address + c.done + i;
        if (c.type == xu::kCommandRam) {
            if (at < m_ram.size())
                m_ram[at] = data[i];
        } else {
            program(at, data[i]);
        }
    }
    c.done += n;
    return S_OK;
}

HResult FlashChip::readChunk(uint8_t* data, Event* event)
{
    Command& c = m_command;
    if (!c.active || (c.type & xu::kCommandReadBack) == 0 || c.done >= c.length)
        return E_FAIL;
    const uint32_t n = m_config.controlLength;
    if (m_powerCountsReads) {
        // A read is lost as a whole: with 10 left and 16-byte transfers, no byte is returned. With
        // exactly 16 left it succeeds, and the next transfer fails.
        if (m_powerBudget >= 0 && m_powerBudget < n) {
            m_powerBudget = -1;
            *event = Event::PowerLost;
            return E_DEVICE_REMOVED;
        }
        if (m_powerBudget > 0)
            m_powerBudget -= n;
    }
    const bool ram = c.type == (xu::kCommandRam | xu::kCommandReadBack);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t at = c.address + c.done + i;
        data[i] = ram ? (at < m_ram.size() ? m_ram[at] : 0) : m_flash[at];
    }
    c.done += n;
    return S_OK;
}

HResult FlashChip::endCode()
{
    const Command c = m_command;
    // The command is over whatever the outcome, so an end code sent too early cannot be repeated
    // after more data.
    m_command = Command();
    if (!c.active || c.done < c.length)
        return E_FAIL;
    // The loader is checked only after one write command that starts at 0 and covers the whole
    // RAM. Other commands leave the loaded flag as it was.
    if (c.type == xu::kCommandRam && c.address == 0 && c.length >= m_ram.size())
        m_loaderLoaded = xu::bootLoaderValid(m_ram.data(), m_ram.size(), m_traits.id);
    return S_OK;
}

std::vector<ExtensionUnitRequest> FlashChip::history()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_history;
}

void FlashChip::clearHistory()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_history.clear();
}

std::vector<uint8_t> FlashChip::readFlash(uint32_t address, uint32_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A range that passes the end gives an empty result instead of a shortened one; the 64-bit sum
    // keeps it from wrapping.
    if (uint64_t(address) + length > m_flash.size())
        return {};
    return std::vector<uint8_t>(m_flash.begin() + long(address), m_flash.begin() + long(address + length));
}

bool FlashChip::writeFlash(uint32_t address, const std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Writes all the bytes or none. This path can set bits as well as clear them, and it passes by
    // weak cells, the power budget and the programmed count.
    if (uint64_t(address) + data.size() > m_flash.size())
        return false;
    std::copy(data.begin(), data.end(), m_flash.begin() + long(address));
    return true;
}

bool FlashChip::inBootRom()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bootRom;
}

bool FlashChip::bootLoaderLoaded()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loaderLoaded;
}

uint64_t FlashChip::programmedBytes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_programmed;
}

bool FlashChip::injectFault(ChipFault fault, int64_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    switch (fault) {
    case ChipFault::PowerLossAfterBytes:
    case ChipFault::PowerLossAfterTransferredBytes:
        if (value < 0)
            return false;
        // Both power faults share one budget, so a new one replaces the old. A value of 0 cuts
        // power at the next byte that counts.
        m_powerBudget = value;
        m_powerCountsReads = fault == ChipFault::PowerLossAfterTransferredBytes;
        return true;
    case ChipFault::ChipWord:
        if (value < 0 || value > 0xFFFF)
            return false;
        m_chipWordOverride = int(value);
        return true;
    case ChipFault::LengthQuerySucceeds:
        m_lengthQuerySucceeds = true;
        return true;
    case ChipFault::WrongUnlockAnswer:
        m_wrongUnlockAnswer = true;
        return true;
    case ChipFault::FailRequest:
        if (value < 1)
            return false;
        // The value counts from the next request, so 1 fails that one.
        m_failCountdown = value;
        return true;
    case ChipFault::WeakCell:
        if (value < 0 || uint64_t(value) >= m_flash.size())
            return false;
        m_weakCells.insert(uint32_t(value));
        return true;
    }
    return false;
}

// Disarms the faults but leaves their effects: bytes lost to a power cut or a weak cell are not
// restored.
void FlashChip::clearFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_powerBudget = -1;
    m_powerCountsReads = false;
    m_chipWordOverride = -1;
    m_lengthQuerySucceeds = false;
    m_wrongUnlockAnswer = false;
    m_failCountdown = 0;
    m_weakCells.clear();
}

} // namespace detail
} // namespace kvcap
