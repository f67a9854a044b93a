// Internal classes of the capture graph shared by its files: pins, the base
// filter, the sample grabber filter and the capture filter.
#pragma once

#include "registry.h"

#include <condition_variable>
#include <thread>

namespace kvcap {
namespace detail {

// Guards every pin connection and graph membership. Held only briefly; never
// while a grabber callback runs.
std::recursive_mutex& topology();

class FilterImpl;
class GraphImpl;

template <class T>
HResult answer(const std::shared_ptr<T>& self, std::shared_ptr<Unknown>* out)
{
    *out = self;
    return S_OK;
}

class PinImpl : public Pin, public std::enable_shared_from_this<PinImpl> {
public:
    PinImpl(std::weak_ptr<FilterImpl> owner, PinDirection dir, std::wstring name, Guid category)
        : m_owner(std::move(owner)), m_dir(dir), m_name(std::move(name)), m_category(category)
    {
    }

    HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out) override;
    PinDirection direction() const override { return m_dir; }
    std::wstring name() const override { return m_name; }
    Guid category() const override { return m_category; }
    std::shared_ptr<BaseFilter> filter() const override;
    bool isConnected() const override
    {
        std::lock_guard<std::recursive_mutex> lock(topology());
        return m_connected;
    }
    HResult connectedTo(std::shared_ptr<Pin>* peer) override
    {
        if (!peer)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        *peer = m_connected ? m_peer.lock() : nullptr;
        return *peer ? S_OK : E_NOT_CONNECTED;
    }
    HResult connectionMediaType(MediaType* type) override
    {
        if (!type)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        if (!m_connected)
            return E_NOT_CONNECTED;
        *type = m_connectionType;
        return S_OK;
    }
    HResult enumMediaTypes(std::vector<MediaType>* types) override
    {
        if (!types)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        *types = m_offered;
        if (types->empty() && m_connected)
            types->push_back(m_connectionType);
        return S_OK;
    }

    std::shared_ptr<FilterImpl> owner() const { return m_owner.lock(); }

    // Under topology():
    bool m_connected = false;
    std::weak_ptr<PinImpl> m_peer;
    MediaType m_connectionType;
    std::vector<MediaType> m_offered;   // capture-filter outputs only
    MediaType m_current;                // their current format

private:
    std::weak_ptr<FilterImpl> m_owner;
    PinDirection m_dir;
    std::wstring m_name;
    Guid m_category;
};

class FilterImpl : public BaseFilter, public std::enable_shared_from_this<FilterImpl> {
public:
    enum class Kind { Capture, Grabber, NullRenderer };
    explicit FilterImpl(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    std::wstring name() const override
    {
        std::lock_guard<std::recursive_mutex> lock(topology());
        return m_name;
    }
    HResult enumPins(std::vector<std::shared_ptr<Pin>>* pins) override
    {
        if (!pins)
            return E_POINTER;
        pins->assign(m_pins.begin(), m_pins.end());
        return S_OK;
    }
    FilterState state() const override { return m_state.load(); }
    HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == BaseFilter::iid())
            return answer(shared_from_this(), out);
        out->reset();
        return E_NOINTERFACE;
    }
    // Device the filter belongs to, for failures aimed at one device.
    virtual std::wstring devicePath() const { return {}; }

    std::shared_ptr<PinImpl> firstPin(PinDirection dir) const
    {
        for (const auto& p : m_pins)
            if (p->direction() == dir)
                return p;
        return nullptr;
    }

    std::vector<std::shared_ptr<PinImpl>> m_pins;   // fixed after creation
    // Under topology():
    std::wstring m_name;
    std::weak_ptr<GraphImpl> m_graph;
    std::atomic<FilterState> m_state{FilterState::Stopped};

private:
    Kind m_kind;
};

class GrabberFilterImpl : public FilterImpl {
public:
    GrabberFilterImpl() : FilterImpl(Kind::Grabber) {}
    HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out) override;

    // Streaming thread: hands one sample to the callback. True when a
    // callback took it.
    bool deliver(double time, uint8_t* data, long length);

    MediaType m_wanted;   // under topology()
    // The callback runs under this lock, so clearing it waits for a running
    // one; recursive so a callback may clear itself.
    std::recursive_mutex m_callbackMutex;
    SampleGrabberCallback* m_callback = nullptr;
    bool m_bufferSamples = false;
    bool m_oneShot = false;
    bool m_gotOne = false;
    std::vector<uint8_t> m_last;
};

class CaptureFilterImpl : public FilterImpl {
public:
    explicit CaptureFilterImpl(std::shared_ptr<DeviceState> device)
        : FilterImpl(Kind::Capture), m_device(std::move(device))
    {
    }
    ~CaptureFilterImpl() override { stopStreaming(); }

    HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out) override;
    std::wstring devicePath() const override { return m_device->path(); }
    const std::shared_ptr<DeviceState>& device() const { return m_device; }

    std::shared_ptr<PinImpl> capturePin() const { return m_pins.at(0); }
    std::shared_ptr<PinImpl> stillPin() const { return m_pins.size() > 1 ? m_pins[1] : nullptr; }

    void startStreaming();
    void stopStreaming();
    HResult requestStill();

    int32_t m_stillMode = 0;   // under topology()

private:
    void streamLoop();
    void deliverPreview(double time);
    void deliverStill(double time);

    std::shared_ptr<DeviceState> m_device;
    std::mutex m_streamMutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_stop = false;
    bool m_streaming = false;
    int m_stillRequests = 0;
};

} // namespace detail
} // namespace kvcap
