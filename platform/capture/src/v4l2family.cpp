// The real cameras: which video nodes are cameras we can stream, what they
// are called and how they are identified, and the udev monitor that notices
// their plugging.
#include "v4l2.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kvcap {
namespace detail {

HResult hresultFromErrno(int error)
{
    // ENOENT counts as removal because a node's path goes away with its camera, so an open that
    // comes too late reports the same result as a call on a lost one.
    switch (error) {
    case EACCES:
    case EPERM:
        return E_ACCESSDENIED;
    case EBUSY:
        return E_BUSY;
    case ENODEV:
    case ENXIO:
    case ENOENT:
        return E_DEVICE_REMOVED;
    case EINVAL:
    case ERANGE:
        return E_INVALIDARG;
    case ENOMEM:
        return E_OUTOFMEMORY;
    case ENOTTY:
        return E_NOTIMPL;
    default:
        return E_FAIL;
    }
}

// Returns the last ioctl's result and leaves errno as that call set it, which callers read
// straight afterwards.
int xioctl(KernelCalls& calls, int fd, unsigned long request, void* arg)
{
    int r;
    do {
        r = calls.ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

MediaType V4l2Format::mediaType() const
{
    MediaType t = makeVideoInfoType(isJpeg() ? kSubtypeMJPG : kSubtypeYUY2, width, height);
    // The exact interval, not one rounded through a frame rate.
    t.videoInfo()->avgTimePerFrame =
        int64_t(intervalNumerator) * 10000000 / std::max<uint32_t>(1, intervalDenominator);
    return t;
}

namespace {

bool usableFourcc(uint32_t f)
{
    return f == V4L2_PIX_FMT_MJPEG || f == V4L2_PIX_FMT_JPEG || f == V4L2_PIX_FMT_YUYV;
}

// The shortest frame interval of a format and size; 1/30 s when the node
// does not say.
void fastestInterval(KernelCalls& calls, int fd, V4l2Format* f)
{
    // Until an interval is found, the struct's 1/30 is only a fallback and must not compete: a
    // node that offers nothing faster than 1/15 gets 1/15.
    bool found = false;
    // The bound ends the loop even if a driver never reports the end of its list.
    for (uint32_t i = 0; i < 64; ++i) {
        v4l2_frmivalenum iv;
        std::memset(&iv, 0, sizeof iv);
        iv.index = i;
        iv.pixel_format = f->fourcc;
        iv.width = uint32_t(f->width);
        iv.height = uint32_t(f->height);
        if (xioctl(calls, fd, VIDIOC_ENUM_FRAMEINTERVALS, &iv) != 0)
            break;
        // For a range, stepwise.min is the shortest interval, so a single entry answers the
        // question and the loop stops after it.
        const v4l2_fract fr = iv.type == V4L2_FRMIVAL_TYPE_DISCRETE ? iv.discrete : iv.stepwise.min;
        if (fr.numerator == 0 || fr.denominator == 0)
            continue;
        // a/b < c/d without overflow of 32-bit products.
        if (!found || uint64_t(fr.numerator) * f->intervalDenominator <
                          uint64_t(f->intervalNumerator) * fr.denominator) {
            // With 1/30 held and 1/60 offered, the test compares 1 * 30 with 1 * 60; 30 is
            // smaller, so 1/60 replaces it.
            f->intervalNumerator = fr.numerator;
            f->intervalDenominator = fr.denominator;
            found = true;
        }
        if (iv.type != V4L2_FRMIVAL_TYPE_DISCRETE)
            break;
    }
}

} // namespace

// Walks formats, then the sizes of each, and asks for the intervals of each size that is kept. A
// failed ioctl ends the list it was walking, so a node that refuses the first call yields an empty
// result.
std::vector<V4l2Format> enumerateFormats(KernelCalls& calls, int fd)
{
    std::vector<V4l2Format> out;
    auto add = [&](uint32_t fourcc, uint32_t w, uint32_t h) {
        // Sizes the graph can carry; YUYV pairs pixels, so its width is even.
        if (w == 0 || h == 0 || w > 16384 || h > 16384 || (fourcc == V4L2_PIX_FMT_YUYV && w % 2 != 0))
            return;
        // A repeated size is dropped before its intervals are queried. This also covers a range
        // whose smallest and largest size are equal, which is added twice below.
        for (const auto& f : out)
            if (f.fourcc == fourcc && f.width == int(w) && f.height == int(h))
                return;
        V4l2Format f;
        f.fourcc = fourcc;
        f.width = int(w);
        f.height = int(h);
        fastestInterval(calls, fd, &f);
        out.push_back(f);
    };
    for (uint32_t i = 0; i < 64; ++i) {
        v4l2_fmtdesc d;
        std::memset(&d, 0, sizeof d);
        d.index = i;
        d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(calls, fd, VIDIOC_ENUM_FMT, &d) != 0)
            break;
        if (!usableFourcc(d.pixelformat))
            continue;
        for (uint32_t j = 0; j < 256; ++j) {
            v4l2_frmsizeenum s;
            std::memset(&s, 0, sizeof s);
            s.index = j;
            s.pixel_format = d.pixelformat;
            if (xioctl(calls, fd, VIDIOC_ENUM_FRAMESIZES, &s) != 0)
                break;
            if (s.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                add(d.pixelformat, s.discrete.width, s.discrete.height);
                continue;
            }
            // A range: its smallest and largest size stand for it.
            add(d.pixelformat, s.stepwise.min_width, s.stepwise.min_height);
            add(d.pixelformat, s.stepwise.max_width, s.stepwise.max_height);
            break;
        }
    }
    // MJPG first, as the resolution lists read them; each in the node's order.
    std::stable_partition(out.begin(), out.end(), [](const V4l2Format& f) { return f.isJpeg(); });
    return out;
}

// Any property other than the friendly name is answered with the device path. value must not be
// null.
bool V4l2Device::property(Property which, std::wstring* value) const
{
    *value = which == Property::FriendlyName ? m_name : path();
    return true;
}

// JPEG and MJPEG nodes both match the MJPG subtype, and the first match in list order wins. The
// height's sign only tells the row order in a bitmap header, so it is ignored. The returned
// pointer refers to m_formats and is valid only as long as the device.
const V4l2Format* V4l2Device::find(const MediaType& type) const
{
    const VideoInfoHeader* vi = type.videoInfo();
    if (!vi)
        return nullptr;
    for (const auto& f : m_formats)
        if ((f.isJpeg() ? kSubtypeMJPG : kSubtypeYUY2) == type.subtype && f.width == vi->bmiHeader.width &&
            f.height == std::abs(vi->bmiHeader.height))
            return &f;
    return nullptr;
}

// Only ENODEV detaches the device; ENXIO and ENOENT map to the same result but leave it attached.
HResult V4l2Device::failure(int error)
{
    if (error == ENODEV)
        setAttached(false);
    return hresultFromErrno(error);
}

// ------------------------------------------------------------------ family
namespace {

// Shared by the refusal's log reason and the code that clears it after a successful open, since
// that code finds entries by this text.
const std::string kCannotOpen = "cannot open it (";

// A USB serial number fit for an instance id: printable, no separators.
bool usableSerial(const std::string& s)
{
    if (s.empty() || s.size() > 126)
        return false;
    // The unsigned type matters: bytes from 0x80 up compare as large values and are refused, where
    // a signed char would make them negative.
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7F || c == ',' || c == '\\' || c == '#' || c == '&')
            return false;
    return true;
}

// "/dev/video10" after "/dev/video9".
bool nodeOrder(const VideoNode& a, const VideoNode& b)
{
    // Splits off the trailing digits, so "/dev/video10" becomes ("/dev/video", 10) and compares by
    // number within the same prefix. A name without digits gets -1 and sorts before its numbered
    // siblings.
    auto number = [](const std::string& n) {
        size_t i = n.size();
        while (i > 0 && n[i - 1] >= '0' && n[i - 1] <= '9')
            --i;
        return std::make_pair(n.substr(0, i), i < n.size() ? std::stol(n.substr(i)) : -1L);
    };
    return number(a.devnode) < number(b.devnode);
}

} // namespace

// The wake descriptor is non-blocking so that draining it before a monitor starts returns at once
// when nothing is pending.
V4l2Family::V4l2Family(Changed changed)
    : m_changed(std::move(changed)), m_calls(systemKernelCalls()),
      m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

// The loop polls the wake descriptor, so the monitor is stopped before the descriptor is closed.
V4l2Family::~V4l2Family()
{
    {
        std::lock_guard<std::mutex> lock(m_monitorMutex);
        stopMonitorLocked();
    }
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

// Takes m_mutex itself, so callers must not hold it. The lock is released before the line is
// logged.
void V4l2Family::skip(const std::string& devnode, const std::string& reason)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_logged.insert(devnode + ": " + reason).second)
            return;
    }
    logLine(devnode + " is not used: " + reason);
}

// Opens the node just long enough to read its capabilities and formats, then builds the device's
// name and ids from the answers. Null means the node is passed over.
std::shared_ptr<V4l2Device> V4l2Family::probeNode(const std::shared_ptr<KernelCalls>& calls,
                                                  const VideoNode& node)
{
    const int fd = calls->open(node.devnode, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the message below may change errno.
        const int error = errno;
        skip(node.devnode, kCannotOpen + std::strerror(error) + ")");
        return nullptr;
    }
    {
        // It opens: a later refusal is worth a line again.
        const std::string refused = node.devnode + ": " + kCannotOpen;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Matches by prefix, whatever error text followed. The colon in the prefix keeps
        // /dev/video1 from clearing the entries of /dev/video10.
        for (auto it = m_logged.begin(); it != m_logged.end();)
            it = it->compare(0, refused.size(), refused) == 0 ? m_logged.erase(it) : std::next(it);
    }
    v4l2_capability cap;
    std::memset(&cap, 0, sizeof cap);
    std::vector<V4l2Format> formats;
    uint32_t caps = 0;
    const bool queried = xioctl(*calls, fd, VIDIOC_QUERYCAP, &cap) == 0;
    // Taken before the close, which may overwrite it; it has meaning only when the query failed.
    const int error = errno;
    if (queried) {
        // capabilities covers the whole physical device, device_caps just this node. Without the
        // distinction, a camera's metadata node would look like a capture node.
        caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING))
            formats = enumerateFormats(*calls, fd);
    }
    calls->close(fd);
    if (!queried) {
        skip(node.devnode, std::string("it does not answer (") + std::strerror(error) + ")");
        return nullptr;
    }
    // Metadata and output nodes of a camera are quietly passed over.
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
        return nullptr;
    if (formats.empty()) {
        skip(node.devnode, "it streams neither MJPG nor YUYV");
        return nullptr;
    }

    // card is a fixed-size array, so the length is bounded by its size instead of relying on a
    // terminator.
    const size_t cardLength = strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card);
    std::wstring name = widen(std::string(reinterpret_cast<const char*>(cap.card), cardLength));
    wchar_t buf[512];
    if (name.empty()) {
        std::swprintf(buf, 512, L"USB Camera (%04x:%04x)", node.vendorId, node.productId);
        name = buf;
    }
    const std::wstring place = widen(node.usbPath);
    // The path is built from the USB ids, interface number, USB path and node index, not from the
    // serial number. With ids 0x1234 and 0x00ab and interface 0 it starts with
    // usb#vid_1234&pid_00ab&mi_00.
    std::swprintf(buf, 512, L"\\\\?\\usb#vid_%04x&pid_%04x&mi_%02x#%ls&%d#", node.vendorId, node.productId,
                  node.interfaceNumber & 0xFF, place.c_str(), node.index);
    const std::wstring path = buf + guidToWString(kCategoryCapture) + L"\\global";
    std::swprintf(buf, 512, L"USB\\VID_%04X&PID_%04X\\", node.vendorId, node.productId);
    // The parent id prefers the serial number and falls back to the USB path when the serial is
    // empty or holds a character that usableSerial refuses, such as a space.
    const std::wstring parentId = buf + (usableSerial(node.serial) ? widen(node.serial) : place);
    std::swprintf(buf, 512, L"USB\\VID_%04X&PID_%04X&MI_%02X\\%ls&%d", node.vendorId, node.productId,
                  node.interfaceNumber & 0xFF, place.c_str(), node.index);
    return std::make_shared<V4l2Device>(calls, node, name, std::move(formats), path, parentId,
                                        std::wstring(buf));
}

std::vector<std::shared_ptr<V4l2Device>> V4l2Family::probe(const std::shared_ptr<KernelCalls>& calls)
{
    std::vector<VideoNode> nodes = calls->videoNodes();
    std::stable_sort(nodes.begin(), nodes.end(), nodeOrder);
    std::vector<std::shared_ptr<V4l2Device>> found;
    for (const auto& node : nodes) {
        if (!node.usb)
            continue;
        auto device = probeNode(calls, node);
        if (!device)
            continue;
        // Nodes that yield the same path count as one camera; thanks to the sort, the
        // lowest-numbered usable one is kept.
        bool taken = false;
        for (const auto& f : found)
            taken = taken || f->path() == device->path();
        if (!taken)
            found.push_back(device);
    }
    return found;
}

std::vector<std::shared_ptr<Device>> V4l2Family::scan()
{
    // Lock order is m_scanMutex, then m_mutex. The probe below runs without m_mutex, because
    // probeNode and skip take it themselves and device calls can be slow.
    std::unique_lock<std::mutex> scanLock(m_scanMutex);
    std::shared_ptr<KernelCalls> calls;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        calls = m_calls;
    }
    std::vector<std::shared_ptr<V4l2Device>> found = probe(calls);

    std::vector<std::wstring> gone, arrived;
    bool wasEmpty = true, announce = false;
    std::vector<std::shared_ptr<Device>> list;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (calls != m_calls)
            return {}; // the calls changed meanwhile: this scan saw a world now forgotten
        // A camera still present keeps its object, so filters made from it
        // stay valid; one that went away is unplugged for good.
        for (auto& f : found) {
            for (const auto& old : m_devices) {
                // A device already marked unplugged is never reused, and the node name must match
                // too. A camera that comes back under another node therefore gets a new object,
                // and its path appears in both gone and arrived.
                if (old->attached() && old->path() == f->path() && old->node().devnode == f->node().devnode) {
                    f = old;
                    break;
                }
            }
        }
        for (const auto& old : m_devices) {
            // Comparing pointers is enough here, since the loop above has put the old objects in
            // place of their new twins.
            if (std::find(found.begin(), found.end(), old) == found.end()) {
                old->setAttached(false);
                gone.push_back(old->path());
            }
        }
        for (const auto& f : found)
            if (std::find(m_devices.begin(), m_devices.end(), f) == m_devices.end())
                arrived.push_back(f->path());
        wasEmpty = m_devices.empty();
        // Reads m_baseline before the next line sets it; that order keeps the first scan silent.
        announce = m_baseline && (!gone.empty() || !arrived.empty());
        m_baseline = true;
        m_devices = found;
        list.assign(found.begin(), found.end());
    }
    // Receivers may look at the cameras again: no lock of ours is held.
    scanLock.unlock();
    if (announce && m_changed)
        m_changed(gone, arrived, wasEmpty, found.empty());
    return list;
}

std::vector<std::shared_ptr<Device>> V4l2Family::present()
{
    // Every listing opens every node otherwise; udev tells us of changes.
    return m_monitoring.load() ? known() : scan();
}

std::vector<std::shared_ptr<Device>> V4l2Family::known()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<Device>> out;
    // A failed call can mark a device unplugged between scans, so the list is filtered here.
    for (const auto& d : m_devices)
        if (d->attached())
            out.push_back(d);
    return out;
}

// Looks only at the last scan's list and does not test attached(), unlike known().
std::shared_ptr<Device> V4l2Family::find(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& d : m_devices)
        if (d->path() == path)
            return d;
    return nullptr;
}

void V4l2Family::setCalls(std::shared_ptr<KernelCalls> calls)
{
    std::lock_guard<std::mutex> monitorLock(m_monitorMutex);
    const bool monitoring = m_monitor.joinable();
    // Must come before m_scanMutex is taken: the loop may be inside scan() waiting for that mutex,
    // and joining it while holding the mutex would never finish.
    stopMonitorLocked();
    {
        std::lock_guard<std::mutex> scanLock(m_scanMutex);
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& d : m_devices)
            d->setAttached(false);
        m_devices.clear();
        // The next scan becomes a new baseline, so the new calls' cameras are not announced as
        // arrivals.
        m_baseline = false;
        m_logged.clear();
        m_monitorRefused = false;
        m_calls = calls ? std::move(calls) : systemKernelCalls();
    }
    if (monitoring || m_wantMonitor)
        startMonitorLocked();
}

void V4l2Family::setMonitoring(bool on)
{
    std::lock_guard<std::mutex> lock(m_monitorMutex);
    // Remembered even if the monitor fails to start, so that setCalls tries again with the new
    // calls.
    m_wantMonitor = on;
    if (on)
        startMonitorLocked();
    else
        stopMonitorLocked();
}

// The caller holds m_monitorMutex. Does nothing while a monitor thread exists.
void V4l2Family::startMonitorLocked()
{
    if (m_monitor.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Kept apart from m_calls so that the monitor is closed through the same object that
        // opened it.
        m_monitorCalls = m_calls;
    }
    const int fd = m_monitorCalls->openMonitor();
    if (fd < 0) {
        if (!m_monitorRefused)
            logLine("no udev monitor (is the udev daemon running?): plugging real cameras is not noticed");
        m_monitorRefused = true;
        m_monitorCalls.reset();
        return;
    }
    // The cameras present when listening starts are no news; looked at
    // here, after the monitor opened, no plugging falls between the two.
    bool baseline;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        baseline = m_baseline;
    }
    if (!baseline)
        scan();
    // A stop of an earlier loop may have left the wake descriptor readable.
    uint64_t stale = 0;
    // Reading an eventfd resets its counter to zero, and EAGAIN means it was zero already. A count
    // left over would end the new loop at its first poll.
    if (m_wakeFd < 0 || (::read(m_wakeFd, &stale, sizeof stale) < 0 && errno != EAGAIN)) {
        m_monitorCalls->closeMonitor();
        m_monitorCalls.reset();
        return;
    }
    m_monitoring = true;
    if (failed(startThread(&m_monitor, "udev monitor", &V4l2Family::monitorLoop, this, m_monitorCalls, fd,
                           m_wakeFd))) {
        // Plugging is not noticed this time; the next start of listening tries again.
        m_monitoring = false;
        m_monitorCalls->closeMonitor();
        m_monitorCalls.reset();
    }
}

void V4l2Family::stopMonitorLocked()
{
    // Cleared first, so present() goes back to scanning before the loop has ended.
    m_monitoring = false;
    if (!m_monitor.joinable())
        return;
    const uint64_t one = 1;
    if (::write(m_wakeFd, &one, sizeof one) < 0) {
        // An eventfd write fails only on overflow, when it is readable anyway.
    }
    if (m_monitor.get_id() == std::this_thread::get_id())
        m_monitor.detach(); // a plug notice's receiver stopped listening: the loop ends after it
    else
        m_monitor.join();
    m_monitorCalls->closeMonitor();
    m_monitorCalls.reset();
}

// Runs on the monitor thread, as do the change notices its scans send. The shared pointer held by
// value keeps the calls alive for as long as the loop runs.
void V4l2Family::monitorLoop(std::shared_ptr<KernelCalls> calls, int monitorFd, int wakeFd)
{
    for (;;) {
        pollfd fds[2] = {{monitorFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int r = calls->poll(fds, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        // The wake descriptor is tested before the monitor, so a stop is not held up by a waiting
        // event. It is not read here, which leaves it readable until the next start drains it.
        if (r < 0 || (fds[1].revents & POLLIN))
            break;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            logLine("the udev monitor failed: plugging real cameras is no longer noticed");
            break;
        }
        if (!(fds[0].revents & POLLIN))
            continue;
        VideoNodeEvent event;
        // The event only triggers a scan; what changed comes from comparing the lists. Several
        // events for one plugging thus cause one notice, as later scans find no difference.
        if (calls->readMonitor(&event) && event.action != VideoNodeEvent::Changed)
            scan();
    }
}

} // namespace detail
} // namespace kvcap
