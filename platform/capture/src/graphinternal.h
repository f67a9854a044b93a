// Internal classes of the capture graph shared by its files: pins, the base
// filter, the sample grabber filter and the capture filter of both families.
#pragma once

#include "registry.h"

#include <condition_variable>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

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
    {}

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
    std::vector<MediaType> m_offered; // capture-filter outputs only
    MediaType m_current;              // their current format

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

    std::vector<std::shared_ptr<PinImpl>> m_pins; // fixed after creation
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

    MediaType m_wanted; // under topology()
    // The callback runs under this lock, so clearing it waits for a running
    // one; recursive so a callback may clear itself.
    std::recursive_mutex m_callbackMutex;
    SampleGrabberCallback* m_callback = nullptr;
    bool m_bufferSamples = false;
    bool m_oneShot = false;
    bool m_gotOne = false;
    std::vector<uint8_t> m_last;
};

// The capture filter of a device of either family: its pins with their
// stream configuration, its controls and its still trigger. How frames are
// made and how controls reach the device is the family's.
class CaptureFilterImpl : public FilterImpl {
public:
    explicit CaptureFilterImpl(std::shared_ptr<Device> device)
        : FilterImpl(Kind::Capture), m_device(std::move(device))
    {}

    HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out) override;
    std::wstring devicePath() const override { return m_device->path(); }
    const std::shared_ptr<Device>& device() const { return m_device; }

    std::shared_ptr<PinImpl> capturePin() const { return m_pins.at(0); }
    std::shared_ptr<PinImpl> stillPin() const { return m_pins.size() > 1 ? m_pins[1] : nullptr; }

    // Streams the connected pins until stopStreaming, which returns once no
    // grabber callback of this filter runs any more.
    virtual HResult startStreaming() = 0;
    virtual void stopStreaming() = 0;
    // One still picture on the still pin; E_WRONG_STATE when not streaming.
    virtual HResult requestStill() = 0;
    // The capture pin's format was chosen (graph stopped, pin unconnected).
    virtual HResult applyFormat(const MediaType&) { return S_OK; }

    virtual bool hasCameraControl() const = 0;
    virtual bool hasVideoProcAmp() const = 0;
    virtual HResult controlRange(ControlInterface iface, int32_t property, int32_t* min, int32_t* max,
                                 int32_t* step, int32_t* def, int32_t* caps) = 0;
    virtual HResult controlGet(ControlInterface iface, int32_t property, int32_t* value, int32_t* flags) = 0;
    virtual HResult controlSet(ControlInterface iface, int32_t property, int32_t value, int32_t flags) = 0;
    // Further interfaces of the family's filter; false when iid is none of them.
    virtual bool queryMore(const Guid&, HResult*, std::shared_ptr<Unknown>*) { return false; }

    int32_t m_stillMode = 0; // under topology()

    // The pins, once, at creation: the capture pin with its offered types
    // and the current one, and a still pin when still types are given.
    void makePins(const std::vector<MediaType>& capture, size_t current, const std::vector<MediaType>& still);

protected:
    std::shared_ptr<Device> m_device;
};

// A node property request as both families check it, in this order:
// pointers, the request's size, the device, the node, whether that node's
// unit answers the property set, the flags. On success: whether it is a
// GET, and a GET without data asking for the control's length.
struct NodeRequest {
    bool get = false;
    bool lengthQuery = false;
};
inline HResult checkNodeRequest(const KsPropertyNode* property, uint32_t propertyLength, const void* data,
                                uint32_t dataLength, uint32_t* bytesReturned, bool attached, size_t nodeCount,
                                const std::function<bool(uint32_t node, const Guid& set)>& answers,
                                NodeRequest* out)
{
    if (!property || !bytesReturned)
        return E_POINTER;
    *bytesReturned = 0;
    if (propertyLength < sizeof(KsPropertyNode) || property->reserved != 0)
        return E_INVALIDARG;
    if (!attached)
        return E_DEVICE_REMOVED;
    if (property->nodeId >= nodeCount)
        return E_NOT_FOUND;
    if (!answers(property->nodeId, property->set))
        return E_PROP_ID_UNSUPPORTED;
    const uint32_t kind = property->flags & ~uint32_t(KSPROPERTY_TYPE_TOPOLOGY);
    if (!(property->flags & KSPROPERTY_TYPE_TOPOLOGY) ||
        (kind != KSPROPERTY_TYPE_GET && kind != KSPROPERTY_TYPE_SET))
        return E_INVALIDARG;
    out->get = kind == KSPROPERTY_TYPE_GET;
    out->lengthQuery = out->get && !data && dataLength == 0;
    return S_OK;
}

// Starts thread running f with args; a thread the system will not start
// (too many threads, too little memory) fails the call that asked for it,
// named by what in the layer's log, instead of ending the program.
template <typename F, typename... Args>
HResult startThread(std::thread* thread, const char* what, F&& f, Args&&... args)
{
    try {
        *thread = std::thread(std::forward<F>(f), std::forward<Args>(args)...);
        return S_OK;
    } catch (const std::system_error& e) {
        logLine(std::string(what) + ": no thread can be started (" + e.what() + ")");
        return E_OUTOFMEMORY;
    }
}

// Waits for a stream thread taken out of its filter; called on that thread
// itself (a callback stopped its own stream), lets it end after this sample.
inline void endStreamThread(std::thread t)
{
    if (!t.joinable())
        return;
    if (t.get_id() == std::this_thread::get_id())
        t.detach();
    else
        t.join();
}

// Where a capture-filter pin delivers: its connected grabber, with the
// connection type; null when the pin feeds no grabber.
std::shared_ptr<GrabberFilterImpl> grabberBehind(const std::shared_ptr<PinImpl>& pin, MediaType* type);

} // namespace detail
} // namespace kvcap
