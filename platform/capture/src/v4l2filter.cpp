// The capture filter of a real camera: its node stays open while the filter
// lives; running streams mmap buffers on a thread of its own that hands
// each good frame to the connected grabbers, and takes stills from the
// stream.
#include "frames.h"
#include "v4l2.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kvcap {
namespace detail {

namespace {

// This is the number asked for; the driver may grant more or fewer, so begin() loops over the
// count that comes back and not over this constant.
constexpr uint32_t kBufferCount = 4;
// How long a still may take to arrive after the stream switched for it.
constexpr auto kStillTimeout = std::chrono::seconds(5);

// A JPEG as a camera sends it: the start marker first, the end marker
// somewhere after it (cameras pad their buffers behind it).
bool wholeJpeg(const uint8_t* p, size_t n)
{
    // Both markers need two bytes, so anything under four is refused. The check also keeps n - 1
    // at 3 or more, where the search below starts.
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    // The search runs backwards because the end marker is normally near the end, before the
    // padding. Stopping at index 3 keeps it clear of the start marker: FF D8 FF D9 is the shortest
    // input accepted, found at i = 3.
    for (size_t i = n - 1; i >= 3; --i)
        if (p[i - 1] == 0xFF && p[i] == 0xD9)
            return true;
    return false;
}

// startStreaming() sets the stream up on the caller's thread and then hands it to streamLoop(),
// which owns the buffers until it has released them. stopStreaming() and requestStill() do not
// touch the stream itself: they change a flag or counter under m_streamMutex and wake the thread,
// which acts on it in its next round.
class V4l2CaptureFilter : public CaptureFilterImpl {
public:
    // The filter takes over both descriptors here; its destructor closes them.
    V4l2CaptureFilter(std::shared_ptr<V4l2Device> device, int fd, int wakeFd)
        : CaptureFilterImpl(device), m_v4l2(device), m_calls(device->calls()), m_fd(fd), m_wakeFd(wakeFd),
          m_controls(device, fd)
    {}
    ~V4l2CaptureFilter() override
    {
        // The stream must end before the descriptors are closed, since the streaming thread polls
        // both. A closed number could be handed out again by the system and then be polled or read
        // by mistake.
        stopStreaming();
        m_calls->close(m_fd);
        ::close(m_wakeFd);
    }

    HResult startStreaming() override;
    void stopStreaming() override;
    HResult requestStill() override;
    HResult applyFormat(const MediaType& type) override;

    bool hasCameraControl() const override { return true; }
    bool hasVideoProcAmp() const override { return true; }
    HResult controlRange(ControlInterface iface, int32_t property, int32_t* min, int32_t* max, int32_t* step,
                         int32_t* def, int32_t* caps) override
    {
        return m_controls.range(iface, property, min, max, step, def, caps);
    }
    HResult controlGet(ControlInterface iface, int32_t property, int32_t* value, int32_t* flags) override
    {
        return m_controls.get(iface, property, value, flags);
    }
    HResult controlSet(ControlInterface iface, int32_t property, int32_t value, int32_t flags) override
    {
        return m_controls.set(iface, property, value, flags);
    }
    // The object handed out gets a shared pointer to this filter, because it works on m_fd, which
    // closes when the filter dies.
    bool queryMore(const Guid& iid, HResult* hr, std::shared_ptr<Unknown>* out) override
    {
        return queryV4l2Units(shared_from_this(), m_v4l2, m_fd, iid, hr, out);
    }

private:
    // Frame means a buffer was taken from the driver and has to go back through requeue(). Nothing
    // means try again, Gone that the device was removed, and Failed that the stream broke for
    // another reason.
    enum class Got { Frame, Nothing, Gone, Failed };

    HResult failure(int error) { return m_v4l2->failure(error); }
    HResult setFormat(const V4l2Format& f);
    HResult begin(const V4l2Format& f);
    void end();
    Got next(v4l2_buffer* buf);
    bool requeue(v4l2_buffer* buf);
    bool goodFrame(const v4l2_buffer& buf);
    void deliverPreview(const uint8_t* data, size_t size, double exposed);
    double exposureStart(const v4l2_buffer& buf) const;
    Got takeStill();
    void streamLoop();
    void wake()
    {
        // An eventfd takes exactly eight bytes and adds them to its counter; a counter above zero
        // makes the descriptor readable and ends the poll in next().
        const uint64_t one = 1;
        if (::write(m_wakeFd, &one, sizeof one) < 0) {
            // Only an overflowing counter fails, and that one is readable.
        }
    }

    std::shared_ptr<V4l2Device> m_v4l2;
    std::shared_ptr<KernelCalls> m_calls;
    const int m_fd;
    const int m_wakeFd;
    V4l2Controls m_controls;

    std::mutex m_streamMutex; // the thread and the requests below
    std::thread m_thread;
    // Cleared by the streaming thread on its way out, so m_thread can be joinable while this is
    // false: the stream ended by itself and waits to be joined.
    bool m_streaming = false;
    bool m_stop = false;
    // Requests are counted, not flagged, so two calls in quick succession give two attempts at a
    // still.
    int m_stillRequests = 0;

    // The stream's own state: the streaming thread's, or the starting
    // thread's before the streaming thread exists.
    struct Mapped {
        void* address;
        size_t length;
    };
    // The position in this list is the driver's buffer index, because begin() maps the buffers in
    // index order.
    std::vector<Mapped> m_buffers;
    bool m_allocated = false; // the driver holds buffers for us
    bool m_on = false;
    V4l2Format m_running; // the format streaming now
    V4l2Format m_preview; // the capture pin's format
    uint32_t m_bytesPerLine = 0;
    int m_droppedHere = 0;
    std::vector<uint8_t> m_packed;
    cv::Mat m_decoded; // kept from frame to frame: no allocation per frame
    cv::Mat m_scratch;
};

// Used both to try a format on connection and to start a stream. Success means the driver took the
// exact pixel format and size; the frame rate is asked for but not checked.
HResult V4l2CaptureFilter::setFormat(const V4l2Format& f)
{
    v4l2_format fmt;
    std::memset(&fmt, 0, sizeof fmt);
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = uint32_t(f.width);
    fmt.fmt.pix.height = uint32_t(f.height);
    fmt.fmt.pix.pixelformat = f.fourcc;
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    if (xioctl(*m_calls, m_fd, VIDIOC_S_FMT, &fmt) != 0)
        return failure(errno);
    // A driver may answer with another size; the connection would lie then.
    if (fmt.fmt.pix.pixelformat != f.fourcc || int(fmt.fmt.pix.width) != f.width ||
        int(fmt.fmt.pix.height) != f.height)
        return E_TYPE_NOT_ACCEPTED;
    // YUYV needs two bytes per pixel, so a smaller or zero stride from the driver is raised: at
    // width 640 it becomes at least 1280. JPEG has no rows of fixed length, so its figure is left
    // as reported.
    m_bytesPerLine = std::max(fmt.fmt.pix.bytesperline, f.isJpeg() ? 0u : uint32_t(f.width) * 2);
    v4l2_streamparm parm;
    std::memset(&parm, 0, sizeof parm);
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The interval is seconds per frame, the inverse of a rate: 1/30 asks for 30 frames a second.
    parm.parm.capture.timeperframe.numerator = f.intervalNumerator;
    parm.parm.capture.timeperframe.denominator = f.intervalDenominator;
    // A node without frame-rate setting streams at its own rate.
    if (xioctl(*m_calls, m_fd, VIDIOC_S_PARM, &parm) != 0 && errno != ENOTTY && errno != EINVAL)
        return failure(errno);
    return S_OK;
}

// The type is looked up before the device is checked, so an unknown type gets the same answer with
// or without the camera. No buffers are requested here.
HResult V4l2CaptureFilter::applyFormat(const MediaType& type)
{
    const V4l2Format* f = m_v4l2->find(type);
    if (!f)
        return E_TYPE_NOT_ACCEPTED;
    if (!m_v4l2->attached())
        return E_DEVICE_REMOVED;
    return setFormat(*f);
}

// The order matters: the driver sizes its buffers by the format and refuses a new format while
// buffers exist. A failure after the buffers are granted goes through end(), so the caller gets
// either a running stream or nothing held.
HResult V4l2CaptureFilter::begin(const V4l2Format& f)
{
    HResult hr = setFormat(f);
    if (failed(hr))
        return hr;
    v4l2_requestbuffers req;
    std::memset(&req, 0, sizeof req);
    req.count = kBufferCount;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (xioctl(*m_calls, m_fd, VIDIOC_REQBUFS, &req) != 0)
        return failure(errno);
    // Set before the count is looked at and before any mapping, so that end() gives the buffers
    // back whichever later step fails.
    m_allocated = true;
    if (req.count == 0)
        hr = E_OUTOFMEMORY;
    for (uint32_t i = 0; succeeded(hr) && i < req.count; ++i) {
        v4l2_buffer buf;
        std::memset(&buf, 0, sizeof buf);
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (xioctl(*m_calls, m_fd, VIDIOC_QUERYBUF, &buf) != 0) {
            hr = failure(errno);
            break;
        }
        // The offset is a token from VIDIOC_QUERYBUF that names the buffer to mmap, not a position
        // in a file. The mapping is shared so that the driver's writes show up here.
        void* p = m_calls->mmap(buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buf.m.offset);
        if (p == MAP_FAILED) {
            hr = failure(errno);
            break;
        }
        // Recorded before it is queued: if VIDIOC_QBUF fails, end() still finds the mapping and
        // removes it.
        m_buffers.push_back({p, buf.length});
        if (xioctl(*m_calls, m_fd, VIDIOC_QBUF, &buf) != 0) {
            hr = failure(errno);
            break;
        }
    }
    if (succeeded(hr)) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(*m_calls, m_fd, VIDIOC_STREAMON, &type) != 0)
            hr = failure(errno);
        else
            m_on = true;
    }
    if (failed(hr)) {
        end();
        return hr;
    }
    // Set last, since end() resets it; goodFrame() and exposureStart() read the size and rate of
    // the running stream from here.
    m_running = f;
    return S_OK;
}

// Undoes begin() in reverse and copes with a half-finished one. The two flags and the emptied list
// make a second call release nothing twice, so callers need not know how far the stream had come.
void V4l2CaptureFilter::end()
{
    // Each step also runs on a device that is gone: what was mapped is
    // unmapped whatever the driver answers.
    if (m_on) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        xioctl(*m_calls, m_fd, VIDIOC_STREAMOFF, &type);
        m_on = false;
    }
    // Unmapping comes before the zero-count request below, because a driver may refuse to free
    // buffers that are still mapped.
    for (const auto& b : m_buffers)
        m_calls->munmap(b.address, b.length);
    if (m_allocated) {
        m_allocated = false;
        v4l2_requestbuffers req;
        std::memset(&req, 0, sizeof req);
        // A count of zero asks the driver to free its buffers, which also allows the next
        // setFormat() to change the size.
        req.count = 0;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        xioctl(*m_calls, m_fd, VIDIOC_REQBUFS, &req);
    }
    m_buffers.clear();
    m_running = V4l2Format();
}

// Waits up to a second for a frame or a wake. On Got::Frame the buffer belongs to the caller until
// requeue().
V4l2CaptureFilter::Got V4l2CaptureFilter::next(v4l2_buffer* buf)
{
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    const int r = m_calls->poll(fds, 2, 1000);
    if (r < 0)
        return errno == EINTR ? Got::Nothing : Got::Failed;
    // A wake goes ahead of a ready frame, which stays in the driver's queue for the next call.
    // That way a stop or a still request is seen even when frames keep coming.
    if (fds[1].revents & POLLIN) {
        // One read resets the counter to zero, so several wakes merge into one. Callers therefore
        // look at m_stop and m_stillRequests again instead of counting wakes.
        uint64_t count = 0;
        if (::read(m_wakeFd, &count, sizeof count) < 0) {
            // Drained by someone else: nothing to do.
        }
        return Got::Nothing;
    }
    if (r == 0 || !fds[0].revents)
        return Got::Nothing;
    std::memset(buf, 0, sizeof *buf);
    buf->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf->memory = V4L2_MEMORY_MMAP;
    if (xioctl(*m_calls, m_fd, VIDIOC_DQBUF, buf) == 0)
        return Got::Frame;
    // Saved at once, since the VIDIOC_QUERYCAP call below can overwrite errno.
    const int error = errno;
    // With POLLERR or POLLHUP set, EAGAIN is not taken as "try later": poll would return at once
    // each time and the loop would spin.
    if (error == EAGAIN && !(fds[0].revents & (POLLERR | POLLHUP)))
        return Got::Nothing; // not ready after all: not an error
    if (error == ENODEV)
        return Got::Gone;
    // The queue broke (EIO after an unplug, or an error state): the device
    // says whether it is still there.
    v4l2_capability cap;
    if (xioctl(*m_calls, m_fd, VIDIOC_QUERYCAP, &cap) != 0 && errno == ENODEV)
        return Got::Gone;
    logLine(m_v4l2->node().devnode + ": the stream failed (" + std::strerror(error) + ")");
    return Got::Failed;
}

// After this the driver may write into the buffer again, so callers finish with its data first. On
// failure a removed device is marked detached, and callers then read attached() to choose between
// Gone and Failed.
bool V4l2CaptureFilter::requeue(v4l2_buffer* buf)
{
    if (xioctl(*m_calls, m_fd, VIDIOC_QBUF, buf) == 0)
        return true;
    if (errno == ENODEV)
        m_v4l2->setAttached(false);
    else
        logLine(m_v4l2->node().devnode + ": a buffer could not be queued again (" + std::strerror(errno) +
                ")");
    return false;
}

// The caller must have checked buf.index against m_buffers. A frame that fails here is counted as
// dropped, but its buffer still has to be requeued.
bool V4l2CaptureFilter::goodFrame(const v4l2_buffer& buf)
{
    const uint8_t* p = static_cast<const uint8_t*>(m_buffers[buf.index].address);
    const size_t n = buf.bytesused;
    // The length is held to the mapping's size, so later reads of bytesused bytes stay inside
    // mapped memory.
    bool good = !(buf.flags & V4L2_BUF_FLAG_ERROR) && n > 0 && n <= m_buffers[buf.index].length;
    // A JPEG must have both markers; a YUYV frame must hold all its rows. At 640x480 with a stride
    // of 1280 that is 614400 bytes, and one byte less is a short frame.
    if (good && m_running.isJpeg())
        good = wholeJpeg(p, n);
    else if (good)
        good = n >= size_t(m_bytesPerLine) * size_t(m_running.height);
    if (!good) {
        ++m_droppedHere;
        ++m_v4l2->dropped;
    }
    return good;
}

// Gives the start of exposure in seconds, from the driver's stamp where it can be used and from
// sampleClock() otherwise.
double V4l2CaptureFilter::exposureStart(const v4l2_buffer& buf) const
{
    // At an interval of 1/30 this is about 0.033 s. A zero denominator gives 0, so nothing is
    // subtracted instead of dividing by zero.
    const double period = m_running.intervalDenominator > 0
                              ? double(m_running.intervalNumerator) / double(m_running.intervalDenominator)
                              : 0.0;
    const bool monotonic = (buf.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK) == V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC;
    if (monotonic && (buf.timestamp.tv_sec != 0 || buf.timestamp.tv_usec != 0)) {
        // A stamp of 12 s and 500000 us gives 12.5; if it was taken at the end of the frame at 30
        // frames a second, the result is about 12.467.
        double t = double(buf.timestamp.tv_sec) + double(buf.timestamp.tv_usec) * 1e-6;
        // Stamped at its last byte: the exposure began a frame earlier.
        if ((buf.flags & V4L2_BUF_FLAG_TSTAMP_SRC_MASK) == V4L2_BUF_FLAG_TSTAMP_SRC_EOF)
            t -= period;
        return t;
    }
    // No usable stamp: taken off the queue now, so exposed a frame ago at most.
    return sampleClock() - period;
}

// An RGB32 connection gets a decoded and repacked picture; any other subtype gets the camera's
// bytes unchanged. Without a connected grabber the frame is passed over and not counted as
// dropped.
void V4l2CaptureFilter::deliverPreview(const uint8_t* data, size_t size, double exposed)
{
    MediaType type;
    auto grabber = grabberBehind(capturePin(), &type);
    const VideoInfoHeader* vi = type.videoInfo();
    if (!grabber || !vi)
        return;
    const uint8_t* out = data;
    size_t length = size;
    if (type.subtype == kSubtypeRGB32) {
        cv::Mat bgr;
        if (m_running.isJpeg()) {
            cv::imdecode(cv::Mat(1, int(size), CV_8U, const_cast<uint8_t*>(data)), cv::IMREAD_COLOR,
                         &m_decoded);
            bgr = m_decoded;
        } else {
            // Wraps the mapped buffer without copying it. Passing the stride makes the conversion
            // skip padding at the end of each row.
            const cv::Mat yuyv(m_running.height, m_running.width, CV_8UC2, const_cast<uint8_t*>(data),
                               m_bytesPerLine);
            cv::cvtColor(yuyv, m_decoded, cv::COLOR_YUV2BGR_YUYV);
            bgr = m_decoded;
        }
        // A frame that does not decode to the connection's size is no frame.
        if (bgr.cols != vi->bmiHeader.width || bgr.rows != std::abs(vi->bmiHeader.height)) {
            ++m_droppedHere;
            ++m_v4l2->dropped;
            return;
        }
        packPicture(bgr, type, &m_packed, &m_scratch);
        out = m_packed.data();
        length = m_packed.size();
    }
    // Frames the grabber does not accept are left out of the count. The data may still lie in the
    // mapped buffer, which is why streamLoop() requeues after this call.
    if (grabber->deliver(exposed, const_cast<uint8_t*>(out), long(length)))
        ++m_v4l2->frames;
}

// Runs on the streaming thread, so no preview frame is delivered meanwhile. It moves the stream to
// the still size if needed, waits for one good JPEG, then puts the preview format back. Nothing is
// the normal result, whether or not a still was delivered.
V4l2CaptureFilter::Got V4l2CaptureFilter::takeStill()
{
    MediaType stillType, connection;
    {
        // Held just long enough to copy the type, so that the topology is not locked during the
        // seconds a still can take.
        std::lock_guard<std::recursive_mutex> lock(topology());
        stillType = stillPin() ? stillPin()->m_current : MediaType();
    }
    auto grabber = grabberBehind(stillPin(), &connection);
    const V4l2Format* still = m_v4l2->find(stillType);
    if (!grabber || !still)
        return Got::Nothing;
    // The frame interval is left out on purpose: a still that differs from the preview in rate
    // alone comes from the running stream. A 1280x720 preview with a 1920x1080 still does need the
    // switch.
    const bool switchFormat = still->fourcc != m_running.fourcc || still->width != m_running.width ||
                              still->height != m_running.height;
    Got result = Got::Nothing;
    if (switchFormat) {
        end();
        const HResult hr = begin(*still);
        if (failed(hr)) {
            char text[16];
            std::snprintf(text, sizeof text, "%08x", unsigned(hr));
            logLine(m_v4l2->node().devnode + ": no still at the still size (0x" + text + ")");
            // With the camera still there, Nothing lets the code run on to restore the preview.
            // The wait below is skipped because m_on is false after a failed begin().
            result = m_v4l2->attached() ? Got::Nothing : Got::Gone;
        }
    }
    // Taken after the switch, so the time the camera needs to restart does not shorten the wait.
    const auto deadline = std::chrono::steady_clock::now() + kStillTimeout;
    bool taken = false, stopped = false;
    while (m_on && !taken && result == Got::Nothing && std::chrono::steady_clock::now() < deadline) {
        {
            // Looked at in every round, so that a stop does not have to wait for the still's
            // deadline.
            std::lock_guard<std::mutex> lock(m_streamMutex);
            stopped = m_stop;
        }
        if (stopped)
            break;
        v4l2_buffer buf;
        if ((result = next(&buf)) != Got::Frame)
            continue;
        // Reset because the loop runs on while the result is Nothing; a frame that is refused
        // below then leads to another try.
        result = Got::Nothing;
        if (buf.index >= m_buffers.size())
            continue;
        if (goodFrame(buf)) {
            const uint8_t* p = static_cast<const uint8_t*>(m_buffers[buf.index].address);
            // The still pin gives a JPEG; a still decodes, or it is not one.
            const cv::Mat check = cv::imdecode(cv::Mat(1, int(buf.bytesused), CV_8U, const_cast<uint8_t*>(p)),
                                               cv::IMREAD_REDUCED_GRAYSCALE_8);
            // The reduced mode decodes at an eighth of the size, 1920x1080 to 240x135, which keeps
            // the check cheap. The grabber gets the original JPEG bytes.
            taken = !check.empty();
            if (taken && grabber->deliver(exposureStart(buf), const_cast<uint8_t*>(p), long(buf.bytesused)))
                ++m_v4l2->stills;
            if (!taken) {
                ++m_droppedHere;
                ++m_v4l2->dropped;
            }
        }
        if (!requeue(&buf))
            result = m_v4l2->attached() ? Got::Failed : Got::Gone;
    }
    // The preview is not restored here: streamLoop() leaves its loop on either result and calls
    // end() itself.
    if (result == Got::Gone || result == Got::Failed)
        return result;
    if (!taken && !stopped)
        logLine(m_v4l2->node().devnode + ": no still frame arrived");
    if (switchFormat || !m_on) {
        end();
        const HResult hr = begin(m_preview);
        if (failed(hr))
            return m_v4l2->attached() ? Got::Failed : Got::Gone;
    }
    return Got::Nothing;
}

void V4l2CaptureFilter::streamLoop()
{
    for (;;) {
        bool still = false;
        {
            std::lock_guard<std::mutex> lock(m_streamMutex);
            if (m_stop)
                break;
            // One request is taken per round, ahead of preview frames; further ones wait for the
            // following rounds.
            if (m_stillRequests > 0) {
                --m_stillRequests;
                still = true;
            }
        }
        Got got = Got::Nothing;
        v4l2_buffer buf;
        if (still) {
            got = takeStill();
        } else if ((got = next(&buf)) == Got::Frame) {
            if (buf.index >= m_buffers.size()) {
                // A driver fault: a buffer we never had.
                ++m_droppedHere;
                ++m_v4l2->dropped;
                continue;
            }
            if (goodFrame(buf))
                deliverPreview(static_cast<const uint8_t*>(m_buffers[buf.index].address), buf.bytesused,
                               exposureStart(buf));
            // A bad frame's buffer goes back too. Otherwise each one would leave the driver a
            // buffer short until it had none to fill.
            got = requeue(&buf) ? Got::Nothing : m_v4l2->attached() ? Got::Failed : Got::Gone;
        }
        if (got == Got::Gone) {
            // Unplugged: the stream ends; every later call says so.
            m_v4l2->setAttached(false);
            break;
        }
        // The device stays marked as attached here, so a later startStreaming() can try again.
        if (got == Got::Failed)
            break;
    }
    // The buffers are released before m_streaming is cleared below, so a start that sees false
    // finds the device free for begin().
    end();
    if (m_droppedHere > 0)
        logLine(m_v4l2->node().devnode + ": " + std::to_string(m_droppedHere) +
                " frames dropped (short, corrupt or faulty buffers)");
    // This has to stay the last lock the thread takes. startStreaming() joins while holding the
    // same mutex, and that cannot block for good because it sees m_streaming false only after this
    // thread is done with the lock.
    std::lock_guard<std::mutex> lock(m_streamMutex);
    m_streaming = false;
}

// The mutex is held from start to end, so the new thread waits at its first lock until all the
// state below is set.
HResult V4l2CaptureFilter::startStreaming()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (m_thread.joinable() && m_streaming)
        return S_OK;
    if (m_thread.joinable())
        m_thread.join(); // ended by itself (unplugged, failed)
    if (!m_v4l2->attached())
        return E_DEVICE_REMOVED;
    MediaType current;
    {
        // The topology lock is taken inside m_streamMutex here. takeStill() holds the two one
        // after the other, never together, which avoids a deadlock between them.
        std::lock_guard<std::recursive_mutex> topo(topology());
        current = capturePin()->m_current;
    }
    const V4l2Format* f = m_v4l2->find(current);
    if (!f)
        return E_TYPE_NOT_ACCEPTED;
    m_preview = *f;
    uint64_t count = 0;
    // A stop without a running stream leaves its wake behind. Draining it spares the new thread an
    // empty first round.
    if (::read(m_wakeFd, &count, sizeof count) < 0) {
        // Nothing pending: as wanted.
    }
    // Done on the caller's thread so that a refused format or a missing device is returned from
    // this call.
    const HResult hr = begin(m_preview);
    if (failed(hr))
        return hr;
    m_stop = false;
    m_stillRequests = 0;
    m_droppedHere = 0;
    m_streaming = true;
    const HResult started = startThread(&m_thread, (m_v4l2->node().devnode + " stream").c_str(),
                                        &V4l2CaptureFilter::streamLoop, this);
    if (failed(started)) {
        // Nothing streams: the device is let go as a stop would.
        m_streaming = false;
        end();
    }
    return started;
}

void V4l2CaptureFilter::stopStreaming()
{
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        m_stop = true;
        // The thread is moved out and ended outside the lock: it needs the same mutex to see
        // m_stop and to finish, so waiting for it under the lock would hang.
        t = std::move(m_thread);
    }
    // Without the wake the thread could sit in poll for up to a second before it saw m_stop.
    wake();
    endStreamThread(std::move(t));
}

// S_OK says that the request was noted, not that a still was taken; the streaming thread serves it
// later and logs if no frame arrives.
HResult V4l2CaptureFilter::requestStill()
{
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (!m_streaming || m_stop)
            return E_WRONG_STATE;
        ++m_stillRequests;
    }
    wake();
    return S_OK;
}

} // namespace

HResult makeV4l2Filter(const std::shared_ptr<V4l2Device>& device, std::shared_ptr<BaseFilter>* filter)
{
    // Non-blocking, so that VIDIOC_DQBUF answers EAGAIN when no frame is ready instead of holding
    // the thread where a wake cannot reach it.
    const int fd = device->calls()->open(device->node().devnode, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return device->failure(errno == ENOENT ? ENODEV : errno);
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        // No filter owns the descriptor yet, so it is closed by hand; from make_shared on, the
        // destructor does it.
        device->calls()->close(fd);
        return E_OUTOFMEMORY;
    }
    auto f = std::make_shared<V4l2CaptureFilter>(device, fd, wakeFd);
    std::vector<MediaType> capture, still;
    for (const auto& format : device->formats())
        capture.push_back(format.mediaType());
    // The node's format now, when it is one of ours.
    size_t current = 0;
    v4l2_format fmt;
    std::memset(&fmt, 0, sizeof fmt);
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(*device->calls(), fd, VIDIOC_G_FMT, &fmt) == 0) {
        // The index serves both lists, since capture was filled in this order. Among formats of
        // equal size and pixel format the last one wins; with no match, or if the query fails, the
        // first format stays current.
        for (size_t i = 0; i < device->formats().size(); ++i) {
            const V4l2Format& c = device->formats()[i];
            if (c.fourcc == fmt.fmt.pix.pixelformat && c.width == int(fmt.fmt.pix.width) &&
                c.height == int(fmt.fmt.pix.height))
                current = i;
        }
    }
    // Stills come from the stream at the JPEG sizes, largest first.
    std::vector<const V4l2Format*> jpegs;
    for (const auto& format : device->formats())
        if (format.isJpeg())
            jpegs.push_back(&format);
    // The area is computed in 64 bits so that large sizes cannot overflow: 1920x1080 gives 2073600
    // and goes before 1280x720 with 921600. Equal areas keep the device's order.
    std::stable_sort(jpegs.begin(), jpegs.end(), [](const V4l2Format* a, const V4l2Format* b) {
        return int64_t(a->width) * a->height > int64_t(b->width) * b->height;
    });
    for (const auto* j : jpegs)
        still.push_back(makeVideoInfoType(kSubtypeMJPG, j->width, j->height, 0));
    f->makePins(capture, current, still);
    *filter = f;
    return S_OK;
}

HResult V4l2Device::makeFilter(std::shared_ptr<BaseFilter>* filter)
{
    return makeV4l2Filter(std::static_pointer_cast<V4l2Device>(shared_from_this()), filter);
}

} // namespace detail
} // namespace kvcap
