// The capture filter of a virtual device: its stream thread, its stream
// configuration and its camera, picture and still controls.
#include "graphinternal.h"

#include <algorithm>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace kvcap {
namespace detail {

namespace {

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

} // namespace

void CaptureFilterImpl::startStreaming()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_stillRequests = 0;
    m_streaming = true;
    m_thread = std::thread(&CaptureFilterImpl::streamLoop, this);
}

void CaptureFilterImpl::stopStreaming()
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

HResult CaptureFilterImpl::requestStill()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (!m_streaming)
        return E_WRONG_STATE;
    ++m_stillRequests;
    m_wake.notify_all();
    return S_OK;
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

namespace {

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

} // namespace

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
    if (queryExtensionUnit(m_device, iid, &hr, out))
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
        return answer(std::make_shared<StreamConfigImpl>(cap, shared_from_this()), out);
    }
    return E_NOINTERFACE;
}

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
} // namespace kvcap
