// The virtual bridge chip behind a device's extension unit: its protocol
// state, NOR flash, boot-loader RAM, faults and request history. One chip
// outlives the device objects it is enumerated as (reboot, power loss).
#pragma once

#include "capture/kvcapturehooks.h"
#include "capture/kvextensionunit.h"

#include <mutex>
#include <set>
#include <utility>

namespace kvcap {
namespace detail {

class FlashChip {
public:
    // What the device must do after a request.
    enum class Event { None, Reboot, PowerLost };

    FlashChip(const FlashChipConfig& config, const VirtualDeviceConfig& device);

    // The device configuration to enumerate with now: the firmware's USB
    // ids, or the boot ROM's.
    VirtualDeviceConfig enumerationConfig();
    // Power comes on: the session starts over, RAM is cleared, and the chip
    // starts the firmware its boot sector holds, or waits in its boot ROM.
    void powerOn();

    // One request of the extension unit. data is null for a length query.
    HResult request(uint32_t selector, ExtensionUnitRequest::Direction direction, uint8_t* data,
                    uint32_t length, uint32_t* returned, Event* event);

    // The paths the chip has been enumerated under, the newest last; one
    // path per pair of USB ids, kept for the next enumeration with them.
    void addPath(const std::wstring& path, uint16_t vid, uint16_t pid);
    bool hasHadPath(const std::wstring& path);
    std::wstring lastPath();

    std::vector<ExtensionUnitRequest> history();
    void clearHistory();
    std::vector<uint8_t> readFlash(uint32_t address, uint32_t length);
    bool writeFlash(uint32_t address, const std::vector<uint8_t>& data);
    bool inBootRom();
    bool bootLoaderLoaded();
    uint64_t programmedBytes();
    bool injectFault(ChipFault fault, int64_t value);
    void clearFaults();

    static void setTagProbe(std::function<int()> probe);

private:
    struct Command {
        bool active = false;
        uint8_t type = 0;
        uint32_t address = 0;
        uint32_t length = 0;
        uint32_t done = 0;
    };

    HResult handle(uint32_t selector, ExtensionUnitRequest::Direction direction, uint8_t* data,
                   uint32_t length, Event* event);
    HResult header(const uint8_t* data);
    HResult writeChunk(const uint8_t* data, Event* event);
    HResult readChunk(uint8_t* data, Event* event);
    HResult endCode();
    void program(uint32_t address, uint8_t value);
    uint16_t modeWord() const;
    uint16_t chipWord() const;
    uint32_t controlLength(uint32_t selector) const;
    bool running() const { return !m_bootRom; }
    void buildStartupFlash(const VirtualDeviceConfig& device);

    std::mutex m_mutex;
    const FlashChipConfig m_config;
    const xu::ChipTraits m_traits;
    const VirtualDeviceConfig m_device; // as enumerated with firmware running
    std::vector<uint8_t> m_flash;
    std::vector<uint8_t> m_ram;
    bool m_bootRom = false;
    bool m_loaderLoaded = false;
    xu::BootHeader m_firmware;

    // Session, cleared at power-on.
    bool m_awake = false;
    bool m_unlocked = false;
    int m_unlockStage = 0;
    int m_statusSubcommand = -1;
    bool m_begun = false;
    Command m_command;
    int m_infoItem = -1;

    // Faults.
    int64_t m_powerBudget = -1;
    bool m_powerCountsReads = false;
    int m_chipWordOverride = -1;
    bool m_lengthQuerySucceeds = false;
    bool m_wrongUnlockAnswer = false;
    int64_t m_failCountdown = 0;
    std::set<uint32_t> m_weakCells;

    uint64_t m_programmed = 0;
    std::vector<ExtensionUnitRequest> m_history;
    std::vector<std::wstring> m_paths;
    std::vector<std::pair<uint32_t, std::wstring>> m_pathsByIds;
};

} // namespace detail
} // namespace kvcap
