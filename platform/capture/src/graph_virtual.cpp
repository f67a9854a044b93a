// The capture filter of a virtual device: its stream thread renders the
// device's picture at the frame rate and answers still triggers.
#include "frames.h"
#include "graphinternal.h"

#include <algorithm>
#include <deque>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace kvcap {
namespace detail {

namespace {

// Renders a virtual device's picture on a thread of its own, packs it in the connected format and
// hands it to the grabber behind the pin. startStreaming launches streamLoop, which sleeps until
// the next frame is due, a still is requested or stopStreaming raises m_stop. Previews go through
// a queue that delays them by the device's frame latency; stills are encoded and delivered at
// once. m_streamMutex guards the thread handle, the flags and the still count, and is released
// while a sample is made and delivered. makeVirtualFilter builds the filter and its pins from the
// device's configuration.
void packYuy2(const cv::Mat& bgr, std::vector<uint8_t>* out)
{
    cv::Mat yuv;
    cv::cvtColor(bgr, yuv, cv::COLOR_BGR2YUV);
    out->resize(size_t(bgr.cols) * bgr.rows * 2);
    uint8_t* o = out->data();
    for (int r = 0; r < yuv.rows; ++r) {
        const cv::Vec3b* p = yuv.ptr<cv::Vec3b>(r);
        // Two pixels share one U and one V, their mean, giving Y0 U Y1 V: U values 100 and 103 are
        // stored as 101. An odd last column would not be written.
        for (int c = 0; c + 1 < yuv.cols; c += 2) {
            *o++ = p[c][0];
            *o++ = uint8_t((p[c][1] + p[c + 1][1]) / 2);
            *o++ = p[c + 1][0];
            *o++ = uint8_t((p[c][2] + p[c + 1][2]) / 2);
        }
    }
}

class VirtualCaptureFilter : public CaptureFilterImpl {
public:
    explicit VirtualCaptureFilter(std::shared_ptr<DeviceState> device)
        : CaptureFilterImpl(device), m_state(std::move(device))
    {}
    // Stops here, while the members the thread works on still exist.
    ~VirtualCaptureFilter() override { stopStreaming(); }

    HResult startStreaming() override;
    void stopStreaming() override;
    HResult requestStill() override;

    bool hasCameraControl() const override { return m_state->config().hasCameraControl; }
    bool hasVideoProcAmp() const override { return m_state->config().hasVideoProcAmp; }
    HResult controlRange(ControlInterface iface, int32_t property, int32_t* min, int32_t* max, int32_t* step,
                         int32_t* def, int32_t* caps) override
    {
        return m_state->controlRange(iface, property, min, max, step, def, caps);
    }
    HResult controlGet(ControlInterface iface, int32_t property, int32_t* value, int32_t* flags) override
    {
        return m_state->controlGet(iface, property, value, flags);
    }
    HResult controlSet(ControlInterface iface, int32_t property, int32_t value, int32_t flags) override
    {
        return m_state->controlSet(iface, property, value, flags);
    }
    bool queryMore(const Guid& iid, HResult* hr, std::shared_ptr<Unknown>* out) override
    {
        return queryExtensionUnit(m_state, iid, hr, out);
    }

private:
    void streamLoop();
    void deliverPreview(double time);
    void deliverStill(double time);

    // A frame exposed but not yet handed over (frame latency).
    struct Held {
        double time;
        std::vector<uint8_t> bytes;
    };

    std::shared_ptr<DeviceState> m_state;
    // The stream thread's own: frames held back, buffers to reuse, and the
    // conversion's scratch picture, so a steady stream allocates nothing.
    std::deque<Held> m_held;
    std::vector<std::vector<uint8_t>> m_spare;
    cv::Mat m_scratch;
    std::mutex m_streamMutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_stop = false;
    bool m_streaming = false;
    int m_stillRequests = 0;
};

HResult VirtualCaptureFilter::startStreaming()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    // A stream that already has its thread is left as it is, so a second start succeeds without a
    // second thread.
    if (m_thread.joinable())
        return S_OK;
    m_stop = false;
    m_stillRequests = 0;
    // Frames held back in an earlier run are dropped; delivered now they would carry old times.
    m_held.clear();
    const HResult hr =
        startThread(&m_thread, "virtual camera stream", &VirtualCaptureFilter::streamLoop, this);
    m_streaming = succeeded(hr);
    return hr;
}

void VirtualCaptureFilter::stopStreaming()
{
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        m_stop = true;
        m_streaming = false;
        m_wake.notify_all();
        // The handle is moved out under the lock but waited for after it: streamLoop takes this
        // mutex again before it ends, so joining while holding it would deadlock.
        t = std::move(m_thread);
    }
    endStreamThread(std::move(t));
}

HResult VirtualCaptureFilter::requestStill()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    // Refused rather than counted, since without a stream there is no thread to answer the
    // request.
    if (!m_streaming)
        return E_WRONG_STATE;
    ++m_stillRequests;
    m_wake.notify_all();
    return S_OK;
}

void VirtualCaptureFilter::deliverPreview(double time)
{
    MediaType type;
    auto grabber = grabberBehind(capturePin(), &type);
    const VideoInfoHeader* vi = type.videoInfo();
    // Height may be negative, which marks a top-down picture, so zero alone is refused and the
    // picture is rendered at the absolute height.
    if (!grabber || !vi || vi->bmiHeader.width <= 0 || vi->bmiHeader.height == 0)
        return;
    std::vector<uint8_t> buf;
    // Takes over the memory of a frame delivered earlier; packing then resizes a buffer that
    // usually has the room.
    if (!m_spare.empty()) {
        buf = std::move(m_spare.back());
        m_spare.pop_back();
    }
    packPicture(m_state->render(vi->bmiHeader.width, std::abs(vi->bmiHeader.height), true), type, &buf,
                &m_scratch);
    const int error = m_state->bufferLengthError();
    if (error != 0)
        buf.resize(size_t(std::max<long>(0, long(buf.size()) + error)), 0);
    m_held.push_back(Held{time, std::move(buf)});
    const size_t latency = size_t(std::max(0, m_state->frameLatency()));
    // With a latency of 2 the first two frames stay queued; the third makes the size 3, so the
    // first goes out with the time of its own exposure. If the latency is lowered while streaming,
    // several frames leave in one turn.
    while (m_held.size() > latency) {
        Held frame = std::move(m_held.front());
        m_held.pop_front();
        if (grabber->deliver(frame.time, frame.bytes.data(), long(frame.bytes.size())))
            ++m_state->frames;
        m_spare.push_back(std::move(frame.bytes));
    }
}

void VirtualCaptureFilter::deliverStill(double time)
{
    MediaType type;
    auto grabber = grabberBehind(stillPin(), &type);
    MediaType format;
    {
        // The format is copied so that the lock is gone before the callback runs.
        std::lock_guard<std::recursive_mutex> lock(topology());
        format = stillPin()->m_current;
    }
    const VideoInfoHeader* vi = format.videoInfo();
    if (!grabber || !vi)
        return;
    const cv::Mat picture = m_state->render(vi->bmiHeader.width, std::abs(vi->bmiHeader.height));
    std::vector<uint8_t> jpeg;
    cv::imencode(".jpg", picture, jpeg, {cv::IMWRITE_JPEG_QUALITY, 92});
    if (grabber->deliver(time, jpeg.data(), long(jpeg.size())))
        ++m_state->stills;
}

void VirtualCaptureFilter::streamLoop()
{
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    // A rate of 25 gives a period of 40 ms; the floor of 0.1 keeps the divisor above zero and the
    // period at 10 s or less.
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(0.1, m_state->config().frameRate)));
    auto next = start;
    std::unique_lock<std::mutex> lock(m_streamMutex);
    while (!m_stop) {
        // A still request ends the wait early. Then now is before next, so the still goes out
        // alone and the preview schedule stays as it was.
        m_wake.wait_until(lock, next, [this] { return m_stop || m_stillRequests > 0; });
        if (m_stop)
            break;
        const bool still = m_stillRequests > 0;
        // One request is taken per turn; the rest keep the predicate true, so the next wait
        // returns at once.
        if (still)
            --m_stillRequests;
        lock.unlock();
        // Raised before the attached check and lowered on both ways out, so deliveringFrame sees
        // the whole time in which a callback may run.
        ++m_state->delivering;
        if (!m_state->attached()) {
            // Unplugged: the stream ends, no more samples.
            --m_state->delivering;
            lock.lock();
            break;
        }
        const auto now = clock::now();
        // The picture is rendered after this: it is exposed now.
        const double t = sampleClock();
        if (still)
            deliverStill(t);
        if (now >= next) {
            deliverPreview(t);
            next += period;
            // With a 40 ms period, next at 100 and a delivery lasting until 190, next becomes 140,
            // which has passed, so the following frame is due at 230.
            if (next < clock::now())
                next = clock::now() + period; // fell behind: keep the rate, drop the backlog
        }
        --m_state->delivering;
        lock.lock();
    }
}

} // namespace

// Packs by subtype: RGB32 as 4 bytes a pixel, YUY2 as 2, and anything else as JPEG. scratch may be
// null; it saves an allocation in the bottom-up RGB32 case, where the conversion needs a picture
// between source and flipped result.
void packPicture(const cv::Mat& bgr, const MediaType& type, std::vector<uint8_t>* out, cv::Mat* scratch)
{
    const VideoInfoHeader* vi = type.videoInfo();
    if (type.subtype == kSubtypeRGB32 && vi) {
        const int w = bgr.cols, h = bgr.rows;
        out->resize(size_t(w) * h * 4);
        // dst is a header over the memory of out, so writing to it fills the output without
        // another copy. out must not be resized after this.
        cv::Mat dst(h, w, CV_8UC4, out->data());
        if (vi->bmiHeader.height > 0) {
            cv::Mat own;
            cv::Mat& bgra = scratch ? *scratch : own;
            cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
            cv::flip(bgra, dst, 0); // rows bottom-up
        } else {
            cv::cvtColor(bgr, dst, cv::COLOR_BGR2BGRA);
        }
    } else if (type.subtype == kSubtypeYUY2) {
        packYuy2(bgr, out);
    } else {
        cv::imencode(".jpg", bgr, *out, {cv::IMWRITE_JPEG_QUALITY, 85});
    }
}

std::shared_ptr<BaseFilter> makeVirtualFilter(const std::shared_ptr<DeviceState>& device)
{
    auto f = std::make_shared<VirtualCaptureFilter>(device);
    const VirtualDeviceConfig& c = device->config();
    // MJPG types come before YUY2 types, so the index of the first YUY2 type equals the number of
    // MJPG sizes: with 8 MJPG sizes it is 8. Without YUY2 sizes the current format is entry 0.
    std::vector<MediaType> capture, still;
    for (const auto& s : c.mjpgSizes)
        capture.push_back(makeVideoInfoType(kSubtypeMJPG, s.width, s.height, c.frameRate));
    for (const auto& s : c.yuy2Sizes)
        capture.push_back(makeVideoInfoType(kSubtypeYUY2, s.width, s.height, c.frameRate));
    if (c.stillPin) {
        std::vector<FrameSize> sizes = c.stillSizes;
        // A still pin without sizes of its own takes the last MJPG size in the list.
        if (sizes.empty() && !c.mjpgSizes.empty())
            sizes.push_back(c.mjpgSizes.back());
        for (const auto& s : sizes)
            still.push_back(makeVideoInfoType(kSubtypeMJPG, s.width, s.height, 0));
    }
    // Like many drivers, the device starts in its uncompressed format.
    f->makePins(capture, c.yuy2Sizes.empty() ? 0 : c.mjpgSizes.size(), still);
    return f;
}

} // namespace detail
} // namespace kvcap
