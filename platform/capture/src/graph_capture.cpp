// The capture filter of either family: its stream configuration, its
// camera, picture and still controls, its pins.
#include "graphinternal.h"

#include <algorithm>

namespace kvcap {
namespace detail {

// Gives a capture filter its outward face: it finds the grabber joined to a pin, answers requests
// for interfaces and builds the pins. The interface objects are small wrappers that own the filter
// and pass calls to it or to a pin's format list, so two wrappers for one filter see the same
// settings. makePins must run first, since formats and still control depend on the pins it
// creates. Pin formats and the still mode are read and written under topology(), and registry
// checks come before the work they can refuse.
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

namespace {

// Works on one pin, chosen when the object is made: the capture pin when the filter is asked, or
// the asked pin itself. Formats of the still pin are therefore reached through that pin.
class StreamConfigImpl : public StreamConfig {
public:
    StreamConfigImpl(std::shared_ptr<CaptureFilterImpl> f, std::shared_ptr<PinImpl> pin)
        : m_f(std::move(f)), m_pin(std::move(pin))
    {}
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
        // Running is refused before the list is searched, so even an unknown format gives
        // E_WRONG_STATE then.
        if (m_f->state() == FilterState::Running)
            return E_WRONG_STATE;
        for (const auto& offered : m_pin->m_offered) {
            const VideoInfoHeader* o = offered.videoInfo();
            // Matches on subtype, width and signed height; the frame time is not compared. A
            // request for 1920 by -1080 does not match an offered 1920 by 1080.
            if (offered.subtype == type.subtype && o->bmiHeader.width == vi->bmiHeader.width &&
                o->bmiHeader.height == vi->bmiHeader.height) {
                // Checked after a match is found, so a connected pin still answers
                // E_TYPE_NOT_ACCEPTED for a format it does not offer.
                if (m_pin->m_connected)
                    return E_WRONG_STATE;
                // The device format follows the capture pin alone; another pin just records its
                // choice. If the device refuses, m_current keeps the old format.
                if (m_pin == m_f->capturePin() && failed(hr = m_f->applyFormat(offered)))
                    return hr;
                // The offered entry is stored rather than the caller's type, so a different frame
                // time in the request is replaced by the offered one.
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

// Camera control and picture control have the same three calls, so one template serves both; Iface
// tells the filter which set of properties a number belongs to.
template <class Base, ControlInterface Iface>
class ControlImpl : public Base {
public:
    explicit ControlImpl(std::shared_ptr<CaptureFilterImpl> f) : m_f(std::move(f)) {}
    HResult getRange(int32_t property, int32_t* min, int32_t* max, int32_t* step, int32_t* def,
                     int32_t* caps) override
    {
        return m_f->controlRange(Iface, property, min, max, step, def, caps);
    }
    HResult get(int32_t property, int32_t* value, int32_t* flags) override
    {
        return m_f->controlGet(Iface, property, value, flags);
    }
    HResult set(int32_t property, int32_t value, int32_t flags) override
    {
        return m_f->controlSet(Iface, property, value, flags);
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
        // Still control applies to the still pin alone. Any other pin, or null, is an invalid
        // argument.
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
            // The trigger is a single event, so its bit is left out of the stored mode and
            // getMode() does not report it. Trigger together with ExternalTriggerEnable stores
            // just the latter and requests one still.
            m_f->m_stillMode = mode & ~VideoControlFlag_Trigger;
        }
        // Called after the lock above is released. The mode stays stored even if the request
        // fails.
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

} // namespace

// The registry check precedes the test for support, so a forced failure is returned even where the
// answer would have been E_NOINTERFACE. Interfaces not handled here go to queryMore() and then to
// the base class.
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
        if (!hasCameraControl())
            return E_NOINTERFACE;
        return answer(std::make_shared<CameraControlImpl>(self), out);
    }
    if (iid == VideoProcAmp::iid()) {
        if (failed(hr = reg.check(FailPoint::QueryVideoProcAmp, path)))
            return hr;
        if (!hasVideoProcAmp())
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
    // A true result means the request was dealt with, and hr then holds its outcome, which may be
    // a failure. False passes the request on.
    if (queryMore(iid, &hr, out))
        return hr;
    return FilterImpl::queryInterface(iid, out);
}

// A capture pin also answers with its own stream configuration.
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
        // Bound to this pin, unlike the filter's own answer, which is bound to the capture pin.
        return answer(std::make_shared<StreamConfigImpl>(cap, shared_from_this()), out);
    }
    return E_NOINTERFACE;
}

// Needs the filter to be owned by a shared_ptr already, so it cannot run inside the constructor.
// Pins are appended, so a second call would add a second set.
void CaptureFilterImpl::makePins(const std::vector<MediaType>& capture, size_t current,
                                 const std::vector<MediaType>& still)
{
    auto self = std::static_pointer_cast<FilterImpl>(shared_from_this());
    auto pin = std::make_shared<PinImpl>(self, PinDirection::Output, L"Capture", kPinCategoryCapture);
    pin->m_offered = capture;
    // An index past the end picks the last type: with 3 types, current 7 becomes 2. The test for
    // an empty list matters because size() - 1 would wrap around.
    if (!capture.empty())
        pin->m_current = capture[std::min(current, capture.size() - 1)];
    m_pins.push_back(pin);
    // Without still formats no still pin is made.
    if (!still.empty()) {
        auto s = std::make_shared<PinImpl>(self, PinDirection::Output, L"Still", kPinCategoryStill);
        s->m_offered = still;
        s->m_current = still.front();
        m_pins.push_back(s);
    }
}

} // namespace detail
} // namespace kvcap
