// Pins, the base filter, the sample grabber and the null renderer.
#include "graphinternal.h"

#include <cstring>

namespace kvcap {
namespace detail {

// Supplies the lock that pin and graph code share, and builds the sample grabber and null renderer
// filters. A stream thread hands a sample to GrabberFilterImpl::deliver, which may store it and
// then runs the callback. Settings take another route: queryInterface for SampleGrabber returns a
// small wrapper whose methods write the filter's own fields. The wanted type is written under
// topology(), the callback, buffer and one-shot state under m_callbackMutex.
std::recursive_mutex& topology()
{
    static std::recursive_mutex m;
    return m;
}

std::shared_ptr<BaseFilter> PinImpl::filter() const
{
    // Null once the filter is gone: the filter owns its pins, so a strong pointer back would keep
    // both alive.
    return m_owner.lock();
}

bool GrabberFilterImpl::deliver(double time, uint8_t* data, long length)
{
    std::lock_guard<std::recursive_mutex> lock(m_callbackMutex);
    if (m_oneShot && m_gotOne)
        return false;
    // Set before the callback is looked at, so a one-shot grabber without a callback has used up
    // its sample too.
    m_gotOne = true;
    if (m_bufferSamples)
        m_last.assign(data, data + length);
    // The sample may be buffered by now, yet false keeps it out of the stream's frame count.
    if (!m_callback)
        return false;
    m_callback->bufferCB(time, data, length);
    return true;
}

namespace {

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
        // Setting the mode, on or off, lets the next sample through again.
        m_f->m_gotOne = false;
        return S_OK;
    }
    HResult setCallback(SampleGrabberCallback* callback, int which) override
    {
        // deliver calls bufferCB alone, so another callback kind is refused; a null callback
        // clears whatever value which has.
        if (which != 1 && callback)
            return E_NOTIMPL;
        const HResult hr = Registry::instance().check(FailPoint::SetCallback);
        if (failed(hr))
            return hr;
        std::lock_guard<std::recursive_mutex> lock(m_f->m_callbackMutex);
        // Kept as a plain pointer: the caller owns the callback and must keep it until it has been
        // cleared here.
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
        // With a 100-byte sample, room for 80 fails and copies nothing; room for 120 copies 100
        // bytes and sets *size to 100.
        if (*size < long(m_f->m_last.size()))
            return E_OUTOFMEMORY;
        std::memcpy(buffer, m_f->m_last.data(), m_f->m_last.size());
        *size = long(m_f->m_last.size());
        return S_OK;
    }

private:
    std::shared_ptr<GrabberFilterImpl> m_f;
};

} // namespace

HResult GrabberFilterImpl::queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out)
{
    if (!out)
        return E_POINTER;
    // Each query makes a new wrapper; they share their state because it lives in the filter.
    if (iid == SampleGrabber::iid())
        return answer(std::make_shared<SampleGrabberImpl>(
                          std::static_pointer_cast<GrabberFilterImpl>(shared_from_this())),
                      out);
    return FilterImpl::queryInterface(iid, out);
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
    // The pins hold a weak pointer to f, so they are added after make_shared has returned.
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

} // namespace kvcap
