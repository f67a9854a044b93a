// One listed device of either family, as the enumeration and the graph see
// it: its identity, whether it is still plugged in, and how a capture filter
// is made for it.
#pragma once

#include "capture/kvcapturehooks.h"

#include <atomic>
#include <memory>
#include <string>

namespace kvcap {
namespace detail {

class Device : public std::enable_shared_from_this<Device> {
public:
    Device(std::wstring path, std::wstring parentId, std::wstring interfaceId)
        : m_path(std::move(path)), m_parentId(std::move(parentId)), m_interfaceId(std::move(interfaceId))
    {}
    virtual ~Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const std::wstring& path() const { return m_path; }
    const std::wstring& parentInstanceId() const { return m_parentId; }
    const std::wstring& interfaceInstanceId() const { return m_interfaceId; }
    bool attached() const { return m_attached.load(); }
    void setAttached(bool on) { m_attached.store(on); }

    enum class Property { FriendlyName, DevicePath };
    // False when the device lacks the property.
    virtual bool property(Property which, std::wstring* value) const = 0;
    // A new capture filter of the device, outside any graph.
    virtual HResult makeFilter(std::shared_ptr<BaseFilter>* filter) = 0;

    std::atomic<int> frames{0};
    std::atomic<int> stills{0};
    // Non-zero from before the stream's plug check until what it delivered
    // is counted: an unplug has let its last frame through once this is 0.
    std::atomic<int> delivering{0};
    std::atomic<int> dropped{0};

private:
    const std::wstring m_path, m_parentId, m_interfaceId;
    std::atomic<bool> m_attached{true};
};

} // namespace detail
} // namespace kvcap
