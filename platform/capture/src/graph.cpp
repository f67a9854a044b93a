// The capture graph: filters, pins, stream configuration, the sample grabber
// and null renderer, the graph with its media control, the capture graph
// builder, and the streaming threads of the virtual capture filters.
#include "registry.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>

namespace kvcap {
namespace detail {
namespace {

// Guards every pin connection and graph membership. Held only briefly; never
// while a grabber callback runs.
std::recursive_mutex& topology()
{
    static std::recursive_mutex m;
    return m;
}

class FilterImpl;
class GraphImpl;
class CaptureFilterImpl;
class GrabberFilterImpl;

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

std::shared_ptr<BaseFilter> PinImpl::filter() const
{
    return m_owner.lock();
}

// ------------------------------------------------------------ grabber
class GrabberFilterImpl : public FilterImpl {
public:
    GrabberFilterImpl() : FilterImpl(Kind::Grabber) {}
    HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out) override;

    // Streaming thread: hands one sample to the callback. True when a
    // callback took it.
    bool deliver(double time, uint8_t* data, long length)
    {
        std::lock_guard<std::recursive_mutex> lock(m_callbackMutex);
        if (m_oneShot && m_gotOne)
            return false;
        m_gotOne = true;
        if (m_bufferSamples)
            m_last.assign(data, data + length);
        if (!m_callback)
            return false;
        m_callback->bufferCB(time, data, length);
        return true;
    }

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

class SampleGrabberImpl : public SampleGrabber {
public:
    explicit SampleGrabberImpl(std::shared_ptr<GrabberFilterImpl> f) : m_f(std::move(f)) {}
    HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out) override
    {
        return m_f->queryInterface(iid, out);
    }
    HResult setMediaType(const MediaType& type) override
    {
        const HResult hr = Registry::instance().check(FailPoint::GrabberSetMediaType);
        if (failed(hr))
            return hr;
        std::lock_guard<std::recursive_mutex> lock(topology());
        m_f->m_wanted = type;
        return S_OK;
    }
    HResult getConnectedMediaType(MediaType* type) override
    {
        if (!type)
            return E_POINTER;
        const HResult hr = Registry::instance().check(FailPoint::GetConnectedMediaType);
        if (failed(hr))
            return hr;
        return m_f->firstPin(PinDirection::Input)->connectionMediaType(type);
    }
    HResult setBufferSamples(bool on) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_f->m_callbackMutex);
        m_f->m_bufferSamples = on;
        return S_OK;
    }
    HResult setOneShot(bool on) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_f->m_callbackMutex);
        m_f->m_oneShot = on;
        m_f->m_gotOne = false;
        return S_OK;
    }
    HResult setCallback(SampleGrabberCallback* callback, int which) override
    {
        if (which != 1 && callback)
            return E_NOTIMPL;
        const HResult hr = Registry::instance().check(FailPoint::SetCallback);
        if (failed(hr))
            return hr;
        std::lock_guard<std::recursive_mutex> lock(m_f->m_callbackMutex);
        m_f->m_callback = callback;
        return S_OK;
    }
    HResult getCurrentBuffer(long* size, uint8_t* buffer) override
    {
        if (!size)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(m_f->m_callbackMutex);
        if (!m_f->m_bufferSamples || m_f->m_last.empty())
            return E_WRONG_STATE;
        if (!buffer) {
            *size = long(m_f->m_last.size());
            return S_OK;
        }
        if (*size < long(m_f->m_last.size()))
            return E_OUTOFMEMORY;
        std::memcpy(buffer, m_f->m_last.data(), m_f->m_last.size());
        *size = long(m_f->m_last.size());
        return S_OK;
    }

private:
    std::shared_ptr<GrabberFilterImpl> m_f;
};

HResult GrabberFilterImpl::queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out)
{
    if (!out)
        return E_POINTER;
    if (iid == SampleGrabber::iid())
        return answer(std::make_shared<SampleGrabberImpl>(
                          std::static_pointer_cast<GrabberFilterImpl>(shared_from_this())),
                      out);
    return FilterImpl::queryInterface(iid, out);
}

// ------------------------------------------------------------ capture filter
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

    void startStreaming()
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (m_thread.joinable())
            return;
        m_stop = false;
        m_stillRequests = 0;
        m_streaming = true;
        m_thread = std::thread(&CaptureFilterImpl::streamLoop, this);
    }

    void stopStreaming()
    {
        std::thread t;
        {
            std::lock_guard<std::mutex> lock(m_streamMutex);
            m_stop = true;
            m_streaming = false;
            m_wake.notify_all();
            t = std::move(m_thread);
        }
        if (!t.joinable())
            return;
        if (t.get_id() == std::this_thread::get_id())
            t.detach();   // stopped from its own callback: it ends after this sample
        else
            t.join();
    }

    HResult requestStill()
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (!m_streaming)
            return E_WRONG_STATE;
        ++m_stillRequests;
        m_wake.notify_all();
        return S_OK;
    }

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

// Where a capture-filter pin delivers: its connected grabber, with the type.
std::shared_ptr<GrabberFilterImpl> grabberBehind(const std::shared_ptr<PinImpl>& pin, MediaType* type)
{
    if (!pin)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(topology());
    if (!pin->m_connected)
        return nullptr;
    auto peer = pin->m_peer.lock();
    auto owner = peer ? peer->owner() : nullptr;
    if (!owner || owner->kind() != FilterImpl::Kind::Grabber)
        return nullptr;
    *type = pin->m_connectionType;
    return std::static_pointer_cast<GrabberFilterImpl>(owner);
}

void packYuy2(const cv::Mat& bgr, std::vector<uint8_t>* out)
{
    cv::Mat yuv;
    cv::cvtColor(bgr, yuv, cv::COLOR_BGR2YUV);
    out->resize(size_t(bgr.cols) * bgr.rows * 2);
    uint8_t* o = out->data();
    for (int r = 0; r < yuv.rows; ++r) {
        const cv::Vec3b* p = yuv.ptr<cv::Vec3b>(r);
        for (int c = 0; c + 1 < yuv.cols; c += 2) {
            *o++ = p[c][0];
            *o++ = uint8_t((p[c][1] + p[c + 1][1]) / 2);
            *o++ = p[c + 1][0];
            *o++ = uint8_t((p[c][2] + p[c + 1][2]) / 2);
        }
    }
}

void CaptureFilterImpl::deliverPreview(double time)
{
    MediaType type;
    auto grabber = grabberBehind(capturePin(), &type);
    const VideoInfoHeader* vi = type.videoInfo();
    if (!grabber || !vi || vi->bmiHeader.width <= 0 || vi->bmiHeader.height == 0)
        return;
    const int w = vi->bmiHeader.width, h = std::abs(vi->bmiHeader.height);
    const cv::Mat picture = m_device->render(w, h);
    std::vector<uint8_t> buf;
    if (type.subtype == kSubtypeRGB32) {
        buf.resize(size_t(w) * h * 4);
        cv::Mat bgra;
        cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
        cv::Mat dst(h, w, CV_8UC4, buf.data());
        if (vi->bmiHeader.height > 0)
            cv::flip(bgra, dst, 0);   // rows bottom-up
        else
            bgra.copyTo(dst);
    } else if (type.subtype == kSubtypeYUY2) {
        packYuy2(picture, &buf);
    } else {
        cv::imencode(".jpg", picture, buf, {cv::IMWRITE_JPEG_QUALITY, 85});
    }
    const int error = m_device->bufferLengthError();
    if (error != 0)
        buf.resize(size_t(std::max<long>(0, long(buf.size()) + error)), 0);
    if (grabber->deliver(time, buf.data(), long(buf.size())))
        ++m_device->frames;
}

void CaptureFilterImpl::deliverStill(double time)
{
    MediaType type;
    auto grabber = grabberBehind(stillPin(), &type);
    MediaType format;
    {
        std::lock_guard<std::recursive_mutex> lock(topology());
        format = stillPin()->m_current;
    }
    const VideoInfoHeader* vi = format.videoInfo();
    if (!grabber || !vi)
        return;
    const cv::Mat picture = m_device->render(vi->bmiHeader.width, std::abs(vi->bmiHeader.height));
    std::vector<uint8_t> jpeg;
    cv::imencode(".jpg", picture, jpeg, {cv::IMWRITE_JPEG_QUALITY, 92});
    if (grabber->deliver(time, jpeg.data(), long(jpeg.size())))
        ++m_device->stills;
}

void CaptureFilterImpl::streamLoop()
{
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(0.1, m_device->config().frameRate)));
    auto next = start;
    std::unique_lock<std::mutex> lock(m_streamMutex);
    while (!m_stop) {
        m_wake.wait_until(lock, next, [this] { return m_stop || m_stillRequests > 0; });
        if (m_stop)
            break;
        const bool still = m_stillRequests > 0;
        if (still)
            --m_stillRequests;
        lock.unlock();
        if (!m_device->attached()) {
            // Unplugged: the stream ends, no more samples.
            lock.lock();
            break;
        }
        const auto now = clock::now();
        const double t = std::chrono::duration<double>(now - start).count();
        if (still)
            deliverStill(t);
        if (now >= next) {
            deliverPreview(t);
            next += period;
            if (next < clock::now())
                next = clock::now() + period;   // fell behind: keep the rate, drop the backlog
        }
        lock.lock();
    }
}

class StreamConfigImpl : public StreamConfig {
public:
    StreamConfigImpl(std::shared_ptr<CaptureFilterImpl> f, std::shared_ptr<PinImpl> pin)
        : m_f(std::move(f)), m_pin(std::move(pin))
    {
    }
    HResult getFormat(MediaType* type) override
    {
        if (!type)
            return E_POINTER;
        const HResult hr = Registry::instance().check(FailPoint::GetFormat, m_f->devicePath());
        if (failed(hr))
            return hr;
        std::lock_guard<std::recursive_mutex> lock(topology());
        *type = m_pin->m_current;
        return S_OK;
    }
    HResult setFormat(const MediaType& type) override
    {
        HResult hr = Registry::instance().check(FailPoint::SetFormat, m_f->devicePath());
        if (failed(hr))
            return hr;
        if (!m_f->device()->attached())
            return E_DEVICE_REMOVED;
        const VideoInfoHeader* vi = type.videoInfo();
        if (!vi || type.majorType != kMediaTypeVideo)
            return E_TYPE_NOT_ACCEPTED;
        std::lock_guard<std::recursive_mutex> lock(topology());
        if (m_f->state() == FilterState::Running)
            return E_WRONG_STATE;
        for (const auto& offered : m_pin->m_offered) {
            const VideoInfoHeader* o = offered.videoInfo();
            if (offered.subtype == type.subtype && o->bmiHeader.width == vi->bmiHeader.width &&
                o->bmiHeader.height == vi->bmiHeader.height) {
                if (m_pin->m_connected)
                    return E_WRONG_STATE;
                m_pin->m_current = offered;
                return S_OK;
            }
        }
        return E_TYPE_NOT_ACCEPTED;
    }
    HResult getNumberOfCapabilities(int* count) override
    {
        if (!count)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        *count = int(m_pin->m_offered.size());
        return S_OK;
    }
    HResult getStreamCaps(int index, MediaType* type) override
    {
        if (!type)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        if (index < 0 || size_t(index) >= m_pin->m_offered.size())
            return E_INVALIDARG;
        *type = m_pin->m_offered[size_t(index)];
        return S_OK;
    }

private:
    std::shared_ptr<CaptureFilterImpl> m_f;
    std::shared_ptr<PinImpl> m_pin;
};

template <class Base, ControlInterface Iface>
class ControlImpl : public Base {
public:
    explicit ControlImpl(std::shared_ptr<CaptureFilterImpl> f) : m_f(std::move(f)) {}
    HResult getRange(int32_t property, int32_t* min, int32_t* max, int32_t* step, int32_t* def,
                     int32_t* caps) override
    {
        return m_f->device()->controlRange(Iface, property, min, max, step, def, caps);
    }
    HResult get(int32_t property, int32_t* value, int32_t* flags) override
    {
        return m_f->device()->controlGet(Iface, property, value, flags);
    }
    HResult set(int32_t property, int32_t value, int32_t flags) override
    {
        return m_f->device()->controlSet(Iface, property, value, flags);
    }

private:
    std::shared_ptr<CaptureFilterImpl> m_f;
};
using CameraControlImpl = ControlImpl<CameraControl, ControlInterface::CameraControl>;
using VideoProcAmpImpl = ControlImpl<VideoProcAmp, ControlInterface::VideoProcAmp>;

class VideoControlImpl : public VideoControl {
public:
    explicit VideoControlImpl(std::shared_ptr<CaptureFilterImpl> f) : m_f(std::move(f)) {}
    HResult getCaps(const std::shared_ptr<Pin>& pin, int32_t* caps) override
    {
        if (!caps)
            return E_POINTER;
        if (!pin || pin != std::static_pointer_cast<Pin>(m_f->stillPin()))
            return E_INVALIDARG;
        *caps = VideoControlFlag_Trigger | VideoControlFlag_ExternalTriggerEnable;
        return S_OK;
    }
    HResult setMode(const std::shared_ptr<Pin>& pin, int32_t mode) override
    {
        const HResult hr = Registry::instance().check(FailPoint::StillTrigger, m_f->devicePath());
        if (failed(hr))
            return hr;
        if (!pin || pin != std::static_pointer_cast<Pin>(m_f->stillPin()))
            return E_INVALIDARG;
        if (!m_f->device()->attached())
            return E_DEVICE_REMOVED;
        {
            std::lock_guard<std::recursive_mutex> lock(topology());
            m_f->m_stillMode = mode & ~VideoControlFlag_Trigger;
        }
        return (mode & VideoControlFlag_Trigger) ? m_f->requestStill() : S_OK;
    }
    HResult getMode(const std::shared_ptr<Pin>& pin, int32_t* mode) override
    {
        if (!mode)
            return E_POINTER;
        if (!pin || pin != std::static_pointer_cast<Pin>(m_f->stillPin()))
            return E_INVALIDARG;
        std::lock_guard<std::recursive_mutex> lock(topology());
        *mode = m_f->m_stillMode;
        return S_OK;
    }

private:
    std::shared_ptr<CaptureFilterImpl> m_f;
};

HResult CaptureFilterImpl::queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    auto self = std::static_pointer_cast<CaptureFilterImpl>(shared_from_this());
    const std::wstring& path = m_device->path();
    auto& reg = Registry::instance();
    HResult hr = S_OK;
    if (iid == StreamConfig::iid()) {
        if (failed(hr = reg.check(FailPoint::QueryStreamConfig, path)))
            return hr;
        return answer(std::make_shared<StreamConfigImpl>(self, capturePin()), out);
    }
    if (iid == CameraControl::iid()) {
        if (failed(hr = reg.check(FailPoint::QueryCameraControl, path)))
            return hr;
        if (!m_device->config().hasCameraControl)
            return E_NOINTERFACE;
        return answer(std::make_shared<CameraControlImpl>(self), out);
    }
    if (iid == VideoProcAmp::iid()) {
        if (failed(hr = reg.check(FailPoint::QueryVideoProcAmp, path)))
            return hr;
        if (!m_device->config().hasVideoProcAmp)
            return E_NOINTERFACE;
        return answer(std::make_shared<VideoProcAmpImpl>(self), out);
    }
    if (iid == VideoControl::iid()) {
        if (failed(hr = reg.check(FailPoint::QueryVideoControl, path)))
            return hr;
        if (!stillPin())
            return E_NOINTERFACE;
        return answer(std::make_shared<VideoControlImpl>(self), out);
    }
    return FilterImpl::queryInterface(iid, out);
}

HResult PinImpl::queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    if (iid == Pin::iid())
        return answer(shared_from_this(), out);
    auto f = owner();
    if (iid == StreamConfig::iid() && f && f->kind() == FilterImpl::Kind::Capture) {
        auto cap = std::static_pointer_cast<CaptureFilterImpl>(f);
        const HResult hr = Registry::instance().check(FailPoint::QueryStreamConfig, cap->devicePath());
        if (failed(hr))
            return hr;
        return answer(std::make_shared<StreamConfigImpl>(cap, shared_from_this()), out);
    }
    return E_NOINTERFACE;
}

// ------------------------------------------------------------ graph
class GraphImpl : public GraphBuilder, public std::enable_shared_from_this<GraphImpl> {
public:
    ~GraphImpl() override { stopAll(FilterState::Stopped); }

    HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out) override;
    HResult addFilter(const std::shared_ptr<BaseFilter>& filter, const std::wstring& name) override
    {
        auto f = std::dynamic_pointer_cast<FilterImpl>(filter);
        if (!f)
            return E_POINTER;
        const HResult hr = Registry::instance().check(FailPoint::AddFilter, f->devicePath());
        if (failed(hr))
            return hr;
        std::lock_guard<std::recursive_mutex> lock(topology());
        if (!f->m_graph.expired())
            return E_INVALIDARG;
        std::wstring unique = name;
        for (int n = 1; nameTaken(unique); ++n)
            unique = name + L" " + std::to_wstring(n);
        f->m_name = unique;
        f->m_graph = shared_from_this();
        f->m_state = m_state.load();
        m_filters.push_back(f);
        return S_OK;
    }
    HResult removeFilter(const std::shared_ptr<BaseFilter>& filter) override
    {
        auto f = std::dynamic_pointer_cast<FilterImpl>(filter);
        if (!f)
            return E_POINTER;
        {
            std::lock_guard<std::recursive_mutex> lock(topology());
            auto it = std::find(m_filters.begin(), m_filters.end(), f);
            if (it == m_filters.end())
                return E_NOT_IN_GRAPH;
            for (const auto& p : f->m_pins) {
                if (auto peer = p->m_peer.lock()) {
                    if (peer->m_peer.lock() == p)
                        peer->m_connected = false, peer->m_peer.reset();
                }
                p->m_connected = false;
                p->m_peer.reset();
            }
            m_filters.erase(it);
            f->m_graph.reset();
            f->m_name.clear();
            f->m_state = FilterState::Stopped;
        }
        if (f->kind() == FilterImpl::Kind::Capture)
            std::static_pointer_cast<CaptureFilterImpl>(f)->stopStreaming();
        return S_OK;
    }
    HResult findFilterByName(const std::wstring& name, std::shared_ptr<BaseFilter>* filter) override
    {
        if (!filter)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& f : m_filters)
            if (f->m_name == name) {
                *filter = f;
                return S_OK;
            }
        filter->reset();
        return E_NOT_FOUND;
    }
    HResult enumFilters(std::vector<std::shared_ptr<BaseFilter>>* filters) override
    {
        if (!filters)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        filters->assign(m_filters.begin(), m_filters.end());
        return S_OK;
    }
    HResult connect(const std::shared_ptr<Pin>& out, const std::shared_ptr<Pin>& in) override;
    HResult disconnect(const std::shared_ptr<Pin>& pin) override
    {
        auto p = std::dynamic_pointer_cast<PinImpl>(pin);
        if (!p)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        if (!contains(p->owner()))
            return E_NOT_IN_GRAPH;
        if (!p->m_connected)
            return S_FALSE;
        p->m_connected = false;
        p->m_peer.reset();
        return S_OK;
    }

    bool contains(const std::shared_ptr<FilterImpl>& f) const
    {
        return f && std::find(m_filters.begin(), m_filters.end(), f) != m_filters.end();
    }

    HResult run()
    {
        std::vector<std::shared_ptr<CaptureFilterImpl>> captures = captureFilters();
        for (const auto& c : captures) {
            const HResult hr = Registry::instance().check(FailPoint::Run, c->devicePath());
            if (failed(hr))
                return hr;
            if (!c->device()->attached())
                return E_DEVICE_REMOVED;
        }
        if (captures.empty()) {
            const HResult hr = Registry::instance().check(FailPoint::Run);
            if (failed(hr))
                return hr;
        }
        setState(FilterState::Running);
        for (const auto& c : captures)
            c->startStreaming();
        return S_OK;
    }
    HResult stop(FilterState to)
    {
        for (const auto& c : captureFilters()) {
            const HResult hr = Registry::instance().check(FailPoint::Stop, c->devicePath());
            if (failed(hr))
                return hr;
        }
        stopAll(to);
        return S_OK;
    }
    FilterState state() const { return m_state.load(); }

    std::atomic<bool> m_visible{false};
    std::atomic<intptr_t> m_owner{0};

private:
    bool nameTaken(const std::wstring& name) const
    {
        for (const auto& f : m_filters)
            if (f->m_name == name)
                return true;
        return false;
    }
    std::vector<std::shared_ptr<CaptureFilterImpl>> captureFilters()
    {
        std::vector<std::shared_ptr<CaptureFilterImpl>> out;
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& f : m_filters)
            if (f->kind() == FilterImpl::Kind::Capture)
                out.push_back(std::static_pointer_cast<CaptureFilterImpl>(f));
        return out;
    }
    void setState(FilterState s)
    {
        std::lock_guard<std::recursive_mutex> lock(topology());
        m_state = s;
        for (const auto& f : m_filters)
            f->m_state = s;
    }
    void stopAll(FilterState to)
    {
        for (const auto& c : captureFilters())
            c->stopStreaming();
        setState(to);
    }

    std::vector<std::shared_ptr<FilterImpl>> m_filters;   // under topology()
    std::atomic<FilterState> m_state{FilterState::Stopped};
};

HResult GraphImpl::connect(const std::shared_ptr<Pin>& outPin, const std::shared_ptr<Pin>& inPin)
{
    auto out = std::dynamic_pointer_cast<PinImpl>(outPin);
    auto in = std::dynamic_pointer_cast<PinImpl>(inPin);
    if (!out || !in)
        return E_POINTER;
    if (out->direction() != PinDirection::Output || in->direction() != PinDirection::Input)
        return E_INVALIDARG;
    auto source = out->owner();
    auto sink = in->owner();
    const HResult hr = Registry::instance().check(FailPoint::Connect, source ? source->devicePath() : std::wstring());
    if (failed(hr))
        return hr;
    std::lock_guard<std::recursive_mutex> lock(topology());
    if (!contains(source) || !contains(sink))
        return E_NOT_IN_GRAPH;
    if (out->m_connected || in->m_connected)
        return E_ALREADY_CONNECTED;
    if (m_state != FilterState::Stopped)
        return E_WRONG_STATE;

    // What the output gives.
    MediaType given;
    if (source->kind() == FilterImpl::Kind::Capture) {
        if (!std::static_pointer_cast<CaptureFilterImpl>(source)->device()->attached())
            return E_DEVICE_REMOVED;
        given = out->m_current;
    } else if (source->kind() == FilterImpl::Kind::Grabber) {
        auto gin = source->firstPin(PinDirection::Input);
        if (!gin->m_connected)
            return E_NOT_CONNECTED;
        given = gin->m_connectionType;
    } else {
        return E_CANNOT_CONNECT;
    }

    // What the input takes; a grabber asking for RGB32 gets a decoder and
    // colour converter in between (kept implicit here).
    MediaType taken = given;
    if (sink->kind() == FilterImpl::Kind::Grabber) {
        const MediaType& wanted = std::static_pointer_cast<GrabberFilterImpl>(sink)->m_wanted;
        const bool majorOk = wanted.majorType.isNull() || wanted.majorType == given.majorType;
        const bool subOk = wanted.subtype.isNull() || wanted.subtype == given.subtype;
        if (!majorOk)
            return E_CANNOT_CONNECT;
        if (!subOk) {
            const VideoInfoHeader* vi = given.videoInfo();
            const bool decodable = given.subtype == kSubtypeMJPG || given.subtype == kSubtypeYUY2;
            if (wanted.subtype != kSubtypeRGB32 || !decodable || !vi)
                return E_CANNOT_CONNECT;
            taken = makeVideoInfoType(kSubtypeRGB32, vi->bmiHeader.width, std::abs(vi->bmiHeader.height));
            taken.videoInfo()->avgTimePerFrame = vi->avgTimePerFrame;
        }
    }
    out->m_connected = in->m_connected = true;
    out->m_peer = in;
    in->m_peer = out;
    out->m_connectionType = in->m_connectionType = taken;
    if (sink->kind() == FilterImpl::Kind::Grabber)
        sink->firstPin(PinDirection::Output)->m_offered.clear();
    return S_OK;
}

class MediaControlImpl : public MediaControl {
public:
    explicit MediaControlImpl(std::shared_ptr<GraphImpl> g) : m_g(std::move(g)) {}
    HResult run() override { return m_g->run(); }
    HResult pause() override { return m_g->stop(FilterState::Paused); }
    HResult stop() override { return m_g->stop(FilterState::Stopped); }
    HResult getState(int32_t, FilterState* state) override
    {
        if (!state)
            return E_POINTER;
        *state = m_g->state();
        return S_OK;
    }

private:
    std::shared_ptr<GraphImpl> m_g;
};

class VideoWindowImpl : public VideoWindow {
public:
    explicit VideoWindowImpl(std::shared_ptr<GraphImpl> g) : m_g(std::move(g)) {}
    HResult setOwner(intptr_t owner) override
    {
        m_g->m_owner = owner;
        return S_OK;
    }
    HResult setVisible(bool visible) override
    {
        m_g->m_visible = visible;
        return S_OK;
    }
    HResult visible(bool* visible) override
    {
        if (!visible)
            return E_POINTER;
        *visible = m_g->m_visible;
        return S_OK;
    }

private:
    std::shared_ptr<GraphImpl> m_g;
};

HResult GraphImpl::queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    if (iid == GraphBuilder::iid())
        return answer(shared_from_this(), out);
    if (iid == MediaControl::iid()) {
        const HResult hr = Registry::instance().check(FailPoint::QueryMediaControl);
        if (failed(hr))
            return hr;
        return answer(std::make_shared<MediaControlImpl>(shared_from_this()), out);
    }
    if (iid == VideoWindow::iid())
        return answer(std::make_shared<VideoWindowImpl>(shared_from_this()), out);
    return E_NOINTERFACE;
}

// ------------------------------------------------------------ capture builder
class CaptureGraphBuilderImpl : public CaptureGraphBuilder {
public:
    HResult setFiltergraph(const std::shared_ptr<GraphBuilder>& graph) override
    {
        auto g = std::dynamic_pointer_cast<GraphImpl>(graph);
        if (!g)
            return E_POINTER;
        if (m_graph)
            return E_UNEXPECTED;
        m_graph = g;
        return S_OK;
    }
    HResult getFiltergraph(std::shared_ptr<GraphBuilder>* graph) override
    {
        if (!graph)
            return E_POINTER;
        *graph = m_graph;
        return m_graph ? S_OK : E_UNEXPECTED;
    }
    HResult findInterface(const Guid* category, const Guid* majorType, const std::shared_ptr<BaseFilter>& filter,
                          const Guid& iid, std::shared_ptr<Unknown>* out) override
    {
        if (!out)
            return E_POINTER;
        out->reset();
        auto f = std::dynamic_pointer_cast<FilterImpl>(filter);
        if (!f)
            return E_POINTER;
        if (!category) {
            if (succeeded(f->queryInterface(iid, out)))
                return S_OK;
        }
        for (const auto& p : f->m_pins) {
            if (p->direction() != PinDirection::Output || (category && p->category() != *category))
                continue;
            if (majorType && !offers(p, *majorType))
                continue;
            const HResult hr = p->queryInterface(iid, out);
            if (succeeded(hr) || hr != E_NOINTERFACE)
                return hr;
        }
        return E_NOINTERFACE;
    }
    HResult findPin(const std::shared_ptr<BaseFilter>& filter, PinDirection direction, const Guid* category,
                    bool unconnectedOnly, int index, std::shared_ptr<Pin>* pin) override
    {
        if (!pin)
            return E_POINTER;
        pin->reset();
        auto f = std::dynamic_pointer_cast<FilterImpl>(filter);
        if (!f)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& p : f->m_pins) {
            if (p->direction() != direction || (category && p->category() != *category))
                continue;
            if (unconnectedOnly && p->m_connected)
                continue;
            if (index-- == 0) {
                *pin = p;
                return S_OK;
            }
        }
        return E_NOT_FOUND;
    }
    HResult renderStream(const Guid* category, const Guid* majorType, const std::shared_ptr<BaseFilter>& source,
                         const std::shared_ptr<BaseFilter>& intermediate,
                         const std::shared_ptr<BaseFilter>& sink) override
    {
        auto src = std::dynamic_pointer_cast<FilterImpl>(source);
        if (!src)
            return E_POINTER;
        const HResult hr = Registry::instance().check(FailPoint::RenderStream, src->devicePath());
        if (failed(hr))
            return hr;
        if (!m_graph)
            return E_UNEXPECTED;
        std::shared_ptr<Pin> out;
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& p : src->m_pins) {
            if (p->direction() == PinDirection::Output && !p->m_connected &&
                (!category || p->category() == *category) && (!majorType || offers(p, *majorType))) {
                out = p;
                break;
            }
        }
        if (!out)
            return E_NOT_FOUND;
        for (const auto& next : {intermediate, sink}) {
            auto f = std::dynamic_pointer_cast<FilterImpl>(next);
            if (!f)
                continue;
            auto in = f->firstPin(PinDirection::Input);
            if (!in)
                return E_CANNOT_CONNECT;
            const HResult c = m_graph->connect(out, in);
            if (failed(c))
                return c;
            out = f->firstPin(PinDirection::Output);
            if (!out)
                break;
        }
        return S_OK;
    }

private:
    static bool offers(const std::shared_ptr<PinImpl>& p, const Guid& major)
    {
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& t : p->m_offered)
            if (t.majorType == major)
                return true;
        return p->m_connected && p->m_connectionType.majorType == major;
    }

    std::shared_ptr<GraphImpl> m_graph;
};

} // namespace

std::shared_ptr<BaseFilter> makeCaptureFilter(const std::shared_ptr<DeviceState>& device)
{
    auto f = std::make_shared<CaptureFilterImpl>(device);
    const VirtualDeviceConfig& c = device->config();
    auto capture = std::make_shared<PinImpl>(f, PinDirection::Output, L"Capture", kPinCategoryCapture);
    for (const auto& s : c.mjpgSizes)
        capture->m_offered.push_back(makeVideoInfoType(kSubtypeMJPG, s.width, s.height, c.frameRate));
    for (const auto& s : c.yuy2Sizes)
        capture->m_offered.push_back(makeVideoInfoType(kSubtypeYUY2, s.width, s.height, c.frameRate));
    // Like many drivers, the device starts in its uncompressed format.
    capture->m_current = c.yuy2Sizes.empty() ? capture->m_offered.front()
                                             : capture->m_offered[c.mjpgSizes.size()];
    f->m_pins.push_back(capture);
    if (c.stillPin) {
        auto still = std::make_shared<PinImpl>(f, PinDirection::Output, L"Still", kPinCategoryStill);
        std::vector<FrameSize> sizes = c.stillSizes;
        if (sizes.empty() && !c.mjpgSizes.empty())
            sizes.push_back(c.mjpgSizes.back());
        for (const auto& s : sizes)
            still->m_offered.push_back(makeVideoInfoType(kSubtypeMJPG, s.width, s.height, 0));
        if (!still->m_offered.empty()) {
            still->m_current = still->m_offered.front();
            f->m_pins.push_back(still);
        }
    }
    return f;
}

} // namespace detail

HResult createSampleGrabber(std::shared_ptr<BaseFilter>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    const HResult hr = detail::Registry::instance().check(FailPoint::CreateSampleGrabber);
    if (failed(hr))
        return hr;
    auto f = std::make_shared<detail::GrabberFilterImpl>();
    f->m_pins.push_back(std::make_shared<detail::PinImpl>(f, PinDirection::Input, L"Input", Guid()));
    f->m_pins.push_back(std::make_shared<detail::PinImpl>(f, PinDirection::Output, L"Output", Guid()));
    *out = f;
    return S_OK;
}

HResult createNullRenderer(std::shared_ptr<BaseFilter>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    const HResult hr = detail::Registry::instance().check(FailPoint::CreateNullRenderer);
    if (failed(hr))
        return hr;
    auto f = std::make_shared<detail::FilterImpl>(detail::FilterImpl::Kind::NullRenderer);
    f->m_pins.push_back(std::make_shared<detail::PinImpl>(f, PinDirection::Input, L"In", Guid()));
    *out = f;
    return S_OK;
}

HResult createFilterGraph(std::shared_ptr<GraphBuilder>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    const HResult hr = detail::Registry::instance().check(FailPoint::CreateFilterGraph);
    if (failed(hr))
        return hr;
    *out = std::make_shared<detail::GraphImpl>();
    return S_OK;
}

HResult createCaptureGraphBuilder(std::shared_ptr<CaptureGraphBuilder>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    const HResult hr = detail::Registry::instance().check(FailPoint::CreateCaptureGraphBuilder);
    if (failed(hr))
        return hr;
    *out = std::make_shared<detail::CaptureGraphBuilderImpl>();
    return S_OK;
}

} // namespace kvcap
