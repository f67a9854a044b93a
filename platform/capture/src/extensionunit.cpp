// The capture filter's kernel-streaming interfaces: the node topology and
// node property requests, which reach the virtual flash chip through its
// extension-unit node. Also the hooks of the flash chip.
#include "flashchip.h"
#include "graphinternal.h"
#include "registry.h"

namespace kvcap {
namespace detail {
namespace {

// Nodes of a device's video function: camera terminal, processing unit,
// then the device-specific ones (another vendor's first when asked for).
std::vector<Guid> nodeTypes(const DeviceState& device, int* ours)
{
    std::vector<Guid> nodes = {kNodeTypeCameraTerminal, kNodeTypeProcessing};
    *ours = -1;
    const FlashChipConfig& chip = device.config().flashChip;
    // Without a chip the list ends at the two standard nodes and ours stays -1, the mark for no
    // extension unit.
    if (!device.flashChip())
        return nodes;
    if (chip.foreignNodeFirst)
        nodes.push_back(kNodeTypeDevSpecific);
    // The index is taken before the push, so it is the new node's own place: 2 after the two
    // standard nodes, or 3 when a foreign node comes first. Both device-specific nodes have the
    // same type, so the index alone tells them apart.
    if (chip.devSpecificNode) {
        *ours = int(nodes.size());
        nodes.push_back(kNodeTypeDevSpecific);
    }
    return nodes;
}

class TopologyImpl : public KsTopologyInfo {
public:
    explicit TopologyImpl(std::shared_ptr<DeviceState> d) : m_device(std::move(d)) {}
    HResult numNodes(uint32_t* count) override
    {
        if (!count)
            return E_POINTER;
        if (!m_device->attached())
            return E_DEVICE_REMOVED;
        int ours = 0;
        *count = uint32_t(nodeTypes(*m_device, &ours).size());
        return S_OK;
    }
    HResult nodeType(uint32_t index, Guid* type) override
    {
        if (!type)
            return E_POINTER;
        if (!m_device->attached())
            return E_DEVICE_REMOVED;
        int ours = 0;
        const std::vector<Guid> nodes = nodeTypes(*m_device, &ours);
        // Valid indexes run from 0 to numNodes() - 1. Both methods build the list through
        // nodeTypes, so the count and the types agree.
        if (index >= nodes.size())
            return E_INVALIDARG;
        *type = nodes[index];
        return S_OK;
    }

private:
    std::shared_ptr<DeviceState> m_device;
};

class KsControlImpl : public KsControl {
public:
    explicit KsControlImpl(std::shared_ptr<DeviceState> d) : m_device(std::move(d)) {}
    HResult ksProperty(const KsPropertyNode* property, uint32_t propertyLength, void* data,
                       uint32_t dataLength, uint32_t* bytesReturned) override
    {
        // The node list is built anew for each request, and ours is captured by the predicate
        // below, which accepts a request when both the node index and the property set match.
        int ours = 0;
        const size_t count = nodeTypes(*m_device, &ours).size();
        NodeRequest r;
        // Only our extension unit knows our property set.
        const HResult checked = checkNodeRequest(
            property, propertyLength, data, dataLength, bytesReturned, m_device->attached(), count,
            [ours](uint32_t node, const Guid& set) { return int(node) == ours && set == xu::kPropertySet; },
            &r);
        if (failed(checked))
            return checked;
        // A length query is tested first and so takes precedence over get; what is neither becomes
        // a Set.
        const ExtensionUnitRequest::Direction direction = r.lengthQuery ? ExtensionUnitRequest::LengthQuery
                                                          : r.get       ? ExtensionUnitRequest::Get
                                                                        : ExtensionUnitRequest::Set;
        FlashChip::Event event = FlashChip::Event::None;
        // nodeTypes gives ours a real index only when the device has a chip, and this dereference
        // relies on that.
        const HResult hr = m_device->flashChip()->request(
            property->id, direction, static_cast<uint8_t*>(data), dataLength, bytesReturned, &event);
        // The chip only reports the event. It is acted on after request() has returned and
        // released the chip's mutex, so that registry work calling back into the chip, such as
        // powerOn(), can take the mutex again.
        if (event == FlashChip::Event::Reboot)
            Registry::instance().reenumerate(m_device);
        else if (event == FlashChip::Event::PowerLost)
            Registry::instance().powerLoss(m_device);
        return hr;
    }

private:
    std::shared_ptr<DeviceState> m_device;
};

} // namespace

// Returns false for an interface it does not serve and then leaves hr and out untouched, so the
// caller can go on looking elsewhere.
bool queryExtensionUnit(const std::shared_ptr<DeviceState>& device, const Guid& iid, HResult* hr,
                        std::shared_ptr<Unknown>* out)
{
    if (iid == KsTopologyInfo::iid())
        *out = std::make_shared<TopologyImpl>(device);
    else if (iid == KsControl::iid())
        *out = std::make_shared<KsControlImpl>(device);
    else
        return false;
    *hr = S_OK;
    return true;
}

} // namespace detail

using detail::Registry;

// -------------------------------------------------------------------- hooks
std::vector<ExtensionUnitRequest> extensionUnitHistory(const std::wstring& devicePath)
{
    auto chip = Registry::instance().findChip(devicePath);
    return chip ? chip->history() : std::vector<ExtensionUnitRequest>();
}

void clearExtensionUnitHistory(const std::wstring& devicePath)
{
    if (auto chip = Registry::instance().findChip(devicePath))
        chip->clearHistory();
}

// Sends a request straight to the chip, without the node and property-set checks of KsControlImpl,
// but with the same handling of events afterwards.
HResult extensionUnitRequest(const std::wstring& devicePath, uint32_t selector,
                             ExtensionUnitRequest::Direction direction, uint8_t* data, uint32_t length,
                             uint32_t* returned)
{
    auto chip = Registry::instance().findChip(devicePath);
    if (!chip)
        return E_NOT_FOUND;
    // The given path may be an older one of the chip, so the device is looked up under the newest.
    // It must be attached and still hold this very chip, or the request could reach a different
    // device.
    auto device = Registry::instance().find(chip->lastPath());
    if (!device || !device->attached() || device->flashChip() != chip)
        return E_DEVICE_REMOVED;
    uint32_t got = 0;
    detail::FlashChip::Event event = detail::FlashChip::Event::None;
    // The count goes to a local first because returned is optional here. On the early returns
    // above, *returned is not written.
    const HResult hr = chip->request(selector, direction, data, length, &got, &event);
    if (returned)
        *returned = got;
    if (event == detail::FlashChip::Event::Reboot)
        Registry::instance().reenumerate(device);
    else if (event == detail::FlashChip::Event::PowerLost)
        Registry::instance().powerLoss(device);
    return hr;
}

void setExtensionUnitTagProbe(std::function<int()> probe)
{
    detail::FlashChip::setTagProbe(std::move(probe));
}

// An empty result can mean an unknown path, a range outside the flash, or a length of 0.
std::vector<uint8_t> readFlash(const std::wstring& devicePath, uint32_t address, uint32_t length)
{
    auto chip = Registry::instance().findChip(devicePath);
    return chip ? chip->readFlash(address, length) : std::vector<uint8_t>();
}

// Stores the bytes directly, without a command, an erase or the bit-clearing rule of programming.
// False means an unknown path or a range that does not fit.
bool writeFlash(const std::wstring& devicePath, uint32_t address, const std::vector<uint8_t>& data)
{
    auto chip = Registry::instance().findChip(devicePath);
    return chip && chip->writeFlash(address, data);
}

std::wstring flashChipPath(const std::wstring& anyPathOfIt)
{
    auto chip = Registry::instance().findChip(anyPathOfIt);
    if (!chip)
        return {};
    const std::wstring last = chip->lastPath();
    // The chip remembers its last path even while no device is attached under it, so the path is
    // returned only if it is in the current device list. Otherwise the result is empty.
    for (const auto& path : attachedDevices())
        if (path == last)
            return last;
    return {};
}

// False also covers a path with no chip, so it does not prove that firmware is running.
bool flashChipInBootRom(const std::wstring& devicePath)
{
    auto chip = Registry::instance().findChip(devicePath);
    return chip && chip->inBootRom();
}

bool flashChipBootLoaderLoaded(const std::wstring& devicePath)
{
    auto chip = Registry::instance().findChip(devicePath);
    return chip && chip->bootLoaderLoaded();
}

uint64_t flashChipProgrammedBytes(const std::wstring& devicePath)
{
    auto chip = Registry::instance().findChip(devicePath);
    return chip ? chip->programmedBytes() : 0;
}

bool injectChipFault(const std::wstring& devicePath, ChipFault fault, int64_t value)
{
    auto chip = Registry::instance().findChip(devicePath);
    return chip && chip->injectFault(fault, value);
}

void clearChipFaults(const std::wstring& devicePath)
{
    if (auto chip = Registry::instance().findChip(devicePath))
        chip->clearFaults();
}

std::wstring restoreChipPower(const std::wstring& devicePath)
{
    return Registry::instance().restorePower(devicePath);
}

} // namespace kvcap
