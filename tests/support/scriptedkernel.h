/*
 * Lets a test run the capture code against cameras that exist only as data. A test describes a
 * camera, hands it over with add or plug, and the code under test reaches it through the
 * overridden open, ioctl, mmap, poll and udev calls. A frame needs a fixed order of calls: REQBUFS
 * makes the descriptor the owner, QBUF queues buffer indexes, STREAMON starts the timer, and each
 * DQBUF spends one timer tick to fill the oldest queued buffer. One mutex guards the nodes, open
 * descriptors and monitor events, so a test may script faults while another thread streams.
 * Afterwards the test reads the logged calls, control writes and buffer counts.
 */
#ifndef SCRIPTEDKERNEL_H
#define SCRIPTEDKERNEL_H

// A scripted stand-in for the kernel and udev behind the capture layer's
// real cameras: video nodes with capabilities, formats, sizes, intervals,
// controls with ranges, a stream of frames and the faults of real devices
// (open refused, a device gone mid-stream, short or broken buffers, an
// interrupted call). It keeps the rules the layer must follow, as the V4L2
// core does: no format change while buffers are allocated, no freeing of
// buffers still mapped, one streaming owner per node.
//
// Each open node is a timerfd: it polls readable at the camera's frame rate
// while the node streams, so the layer's stream thread waits as on a real
// camera.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/usb/video.h>
#include <linux/uvcvideo.h>
#include <linux/videodev2.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "capture/kvcapturehooks.h"

namespace kvtest {

// One frame size of a format. The intervals are seconds per frame as a fraction, so {1, 30} means
// 30 frames a second; they are only listed to the caller and do not set the pace of the stream.
struct ScriptedSize
{
    int width = 0, height = 0;
    std::vector<v4l2_fract> intervals = {{1, 30}};
};

// A pixel format with its sizes. Give it at least one size: the fallback in VIDIOC_S_FMT and the
// default in VIDIOC_G_FMT take the first without checking.
struct ScriptedFormat
{
    uint32_t fourcc = V4L2_PIX_FMT_MJPEG;
    std::vector<ScriptedSize> sizes;
};

// A control as VIDIOC_QUERYCTRL reports it. The range and step are told to the caller but not
// enforced, so a value outside them is stored as written.
struct ScriptedControl
{
    uint32_t id = 0;
    std::string name;
    uint32_t type = V4L2_CTRL_TYPE_INTEGER;
    int32_t minimum = 0, maximum = 100, step = 1, defaultValue = 0;
    int32_t value = 0;
    // Reported as they are; of these flags only V4L2_CTRL_FLAG_READ_ONLY changes an answer, by
    // making VIDIOC_S_CTRL fail with EACCES.
    uint32_t flags = 0;
    std::set<int> menu; // menu indexes the control offers
};

// One buffer the node hands out before its rendered frames.
struct ScriptedFrame
{
    std::vector<uint8_t> bytes; // copied into the buffer, cut to its length
    // May be larger than the buffer or than the bytes given, to play a device that reports a wrong
    // length.
    int64_t bytesUsed = -1;     // reported; -1: the byte count
    bool errorFlag = false;     // V4L2_BUF_FLAG_ERROR
    // The failing dequeue still uses up this frame and one timer tick, but leaves the queued
    // buffer in the queue.
    int dequeueErrno = 0;       // the dequeue fails with this instead (ENODEV: the device is gone)
};

// An extension unit of a camera's video function.
struct ScriptedUnit
{
    // Must match the unit number of a request; it also serves as the source id of the next unit in
    // the descriptors.
    uint8_t id = 0;
    kvcap::Guid guid;
};

// Answers one control request the driver passes to an extension unit
// (UVC request code, selector, data of the request's size): 0, or the
// errno the driver reports (EPIPE: the device stalled it).
using ScriptedUnitControl =
    std::function<int(uint8_t unit, uint8_t selector, uint8_t query, uint8_t *data, uint16_t size)>;

// The script of one camera. ScriptedKernel::add copies it into its node, so changing the original
// afterwards has no effect on the running camera.
struct ScriptedCamera
{
    kvcap::VideoNode node;
    std::string card = "Scripted Camera";
    uint32_t caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    std::vector<ScriptedFormat> formats;
    std::vector<ScriptedControl> controls;
    // Checked at each open, so it can be changed with refuseOpen while other descriptors of the
    // node stay usable.
    int openErrno = 0; // opening fails with this
    // Sets the timer period at STREAMON, whatever interval VIDIOC_S_PARM asked for; values below 1
    // count as 1.
    int fps = 100;     // rendered frames per second

    // USB video-class descriptors: without them the camera has none to read.
    // The VideoControl interface is node.interfaceNumber; it holds a camera
    // terminal (unit 1, roll among its controls when rollControl), a
    // processing unit (2), the extension units and an output terminal.
    bool uvcDescriptors = false;
    // Sets the roll bit in the camera terminal's descriptor and is needed, together with
    // uvcDescriptors, for UVCIOC_CTRL_MAP to succeed.
    bool rollControl = false;
    std::vector<ScriptedUnit> extensionUnits;
    // Runs while the kernel's mutex is held, so it must not call back into the ScriptedKernel: the
    // mutex is not recursive. It is also asked for UVC_GET_LEN before the first other request to a
    // selector.
    ScriptedUnitControl unitControl;
    // UVCIOC_CTRL_MAP fails with this; 0: the camera terminal's roll is
    // mapped as asked (as a kernel that allows it would).
    int mapErrno = 0;

    // A USB camera at the given node and place on the bus.
    static ScriptedCamera usb(const std::string &devnode, uint16_t vid, uint16_t pid,
                              const std::string &usbPath, const std::string &serial = std::string())
    {
        // Leaves the formats empty; fill them before the format calls are used, since those fall
        // back to the first or last format of the list.
        ScriptedCamera c;
        c.node.devnode = devnode;
        c.node.usb = true;
        c.node.vendorId = vid;
        c.node.productId = pid;
        c.node.usbPath = usbPath;
        c.node.serial = serial;
        return c;
    }
};

// The id a driver gives a roll control it maps (none is standard).
constexpr uint32_t kScriptedRollId = V4L2_CID_CAMERA_CLASS_BASE + 0x40;

// Flags and menu indexes are not among the arguments: set them on the returned control, or a menu
// control answers EINVAL for each of its indexes.
inline ScriptedControl scriptedControl(uint32_t id, const char *name, int32_t min, int32_t max, int32_t step,
                                       int32_t def, int32_t value, uint32_t type = V4L2_CTRL_TYPE_INTEGER)
{
    ScriptedControl c;
    c.id = id;
    c.name = name;
    c.type = type;
    c.minimum = min;
    c.maximum = max;
    c.step = step;
    c.defaultValue = def;
    c.value = value;
    return c;
}

// The descriptors a camera's USB device shows (sysfs "descriptors"): its
// device descriptor, then its configuration.
inline std::vector<uint8_t> uvcDescriptorBytes(const ScriptedCamera &c)
{
    // The ids are split with the low byte first, as USB stores them: vendor 0x4b56 becomes 0x56,
    // 0x4b.
    std::vector<uint8_t> d = {18,
                              1,
                              0x00,
                              0x02,
                              0xEF,
                              0x02,
                              0x01,
                              64,
                              uint8_t(c.node.vendorId),
                              uint8_t(c.node.vendorId >> 8),
                              uint8_t(c.node.productId),
                              uint8_t(c.node.productId >> 8),
                              0,
                              1,
                              1,
                              2,
                              3,
                              1};
    // Where the configuration starts. Its total length is counted from here, without the device
    // descriptor before it.
    const size_t config = d.size();
    // The two zeros after the type are the total length, unknown until everything is appended and
    // filled in at the end.
    d.insert(d.end(), {9, 2, 0, 0, 2, 1, 0, 0x80, 250});
    const uint8_t vc = uint8_t(c.node.interfaceNumber);
    d.insert(d.end(), {8, 11, vc, 2, 0x0E, 0x03, 0x00, 0});   // interface association
    d.insert(d.end(), {9, 4, vc, 0, 1, 0x0E, 0x01, 0x00, 0}); // VideoControl interface
    d.insert(d.end(), {13, 0x24, 0x01, 0x10, 0x01, 0, 0, 0x80, 0x8D, 0x5B, 0x00, 1, uint8_t(vc + 1)});
    // With roll the mask is 0x0A | 0x2000 = 0x200A, written below as the bytes 0x0A, 0x20, 0x00.
    const uint32_t ct = 0x0000000A | (c.rollControl ? 1u << 13 : 0u); // exposure, focus (, roll)
    d.insert(d.end(), {18, 0x24, 0x02, 1, 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 3, uint8_t(ct),
                       uint8_t(ct >> 8), uint8_t(ct >> 16)});
    d.insert(d.end(), {13, 0x24, 0x05, 2, 1, 0, 0, 2, 0x7F, 0x15, 0, 0, 0});
    // Id of the unit whose output the next one reads. The extension units form a chain behind the
    // processing unit: with units 3 and 4, unit 3 reads from 2, unit 4 from 3 and the output
    // terminal from 4. Without extension units the terminal reads from 2.
    uint8_t source = 2;
    for (const auto &u : c.extensionUnits) {
        // The leading 27 is the descriptor's own length: 4 bytes here, 16 of the GUID and 7 after
        // it. Change it along with any of those parts, or a parser that steps by length loses its
        // place.
        std::vector<uint8_t> x = {27, 0x24, 0x06, u.id};
        const kvcap::Guid &g = u.guid;
        // The first three GUID fields are numbers and go low byte first; d4 is a plain byte array
        // and is copied in order.
        x.insert(x.end(), {uint8_t(g.d1), uint8_t(g.d1 >> 8), uint8_t(g.d1 >> 16), uint8_t(g.d1 >> 24),
                           uint8_t(g.d2), uint8_t(g.d2 >> 8), uint8_t(g.d3), uint8_t(g.d3 >> 8)});
        x.insert(x.end(), g.d4, g.d4 + 8);
        x.insert(x.end(), {16, 1, source, 2, 0xFF, 0xFF, 0});
        d.insert(d.end(), x.begin(), x.end());
        source = u.id;
    }
    d.insert(d.end(), {9, 0x24, 0x03, 9, 0x01, 0x01, 0, source, 0});
    d.insert(d.end(), {7, 5, 0x83, 3, 16, 0, 6});
    d.insert(d.end(), {9, 4, uint8_t(vc + 1), 0, 1, 0x0E, 0x02, 0x00, 0}); // VideoStreaming interface
    // Comes to 95 bytes without extension units and 27 more for each one, so 122 with one unit.
    // Anything inserted after this point would not be counted.
    const size_t total = d.size() - config;
    d[config + 2] = uint8_t(total);
    d[config + 3] = uint8_t(total >> 8);
    return d;
}

// A USB camera as many are: MJPG at three sizes, YUYV at two, and the
// usual controls with their auto switches on.
inline ScriptedCamera typicalCamera(const std::string &devnode, uint16_t vid, uint16_t pid,
                                    const std::string &usbPath, const std::string &serial = std::string(),
                                    const std::string &card = "Desk Camera")
{
    // Has no USB descriptors unless the caller sets uvcDescriptors, so extension unit requests to
    // it fail with ENOENT.
    ScriptedCamera c = ScriptedCamera::usb(devnode, vid, pid, usbPath, serial);
    c.card = card;
    // The order matters. A format the camera lacks falls back to the first entry, MJPG 1280x720,
    // while a VIDIOC_G_FMT before any format was set reports the last entry's first size, YUYV
    // 640x480.
    c.formats = {
        {V4L2_PIX_FMT_MJPEG, {{1280, 720, {{1, 15}, {1, 30}}}, {640, 480, {{1, 30}}}, {320, 240, {{1, 30}}}}},
        {V4L2_PIX_FMT_YUYV, {{640, 480, {{1, 10}}}, {320, 240, {{1, 30}}}}}};
    // Listed by VIDIOC_QUERYCTRL with the disabled flag, so a caller has to look at the flags and
    // not just at whether the control exists.
    ScriptedControl hue = scriptedControl(V4L2_CID_HUE, "Hue", -2000, 2000, 1, 0, 0);
    hue.flags = V4L2_CTRL_FLAG_DISABLED;
    ScriptedControl power = scriptedControl(V4L2_CID_POWER_LINE_FREQUENCY, "Power Line Frequency", 0, 2, 1, 1,
                                            1, V4L2_CTRL_TYPE_MENU);
    power.menu = {0, 1, 2};
    ScriptedControl exposureAuto =
        scriptedControl(V4L2_CID_EXPOSURE_AUTO, "Auto Exposure", 0, 3, 1, 3, 3, V4L2_CTRL_TYPE_MENU);
    // The range 0 to 3 has holes: VIDIOC_QUERYMENU answers for 1 and 3 and gives EINVAL for 0 and
    // 2, so the range alone does not tell which modes exist.
    exposureAuto.menu = {1, 3};
    // Several current values differ from their defaults, such as brightness 10 against 0, so that
    // reading the value and reading the default can be told apart.
    c.controls = {
        scriptedControl(V4L2_CID_BRIGHTNESS, "Brightness", -64, 64, 1, 0, 10),
        scriptedControl(V4L2_CID_CONTRAST, "Contrast", 0, 95, 1, 32, 32),
        scriptedControl(V4L2_CID_SATURATION, "Saturation", 0, 100, 1, 64, 64),
        hue,
        scriptedControl(V4L2_CID_AUTO_WHITE_BALANCE, "White Balance, Automatic", 0, 1, 1, 1, 1,
                        V4L2_CTRL_TYPE_BOOLEAN),
        scriptedControl(V4L2_CID_WHITE_BALANCE_TEMPERATURE, "White Balance Temperature", 2800, 6500, 10, 4600,
                        4600),
        power,
        exposureAuto,
        scriptedControl(V4L2_CID_EXPOSURE_ABSOLUTE, "Exposure Time, Absolute", 1, 5000, 1, 156, 312),
        scriptedControl(V4L2_CID_PAN_ABSOLUTE, "Pan, Absolute", -36000, 36000, 3600, 0, 7200),
        scriptedControl(V4L2_CID_FOCUS_ABSOLUTE, "Focus, Absolute", 0, 1023, 1, 0, 250),
        scriptedControl(V4L2_CID_FOCUS_AUTO, "Focus, Automatic Continuous", 0, 1, 1, 1, 1,
                        V4L2_CTRL_TYPE_BOOLEAN),
    };
    return c;
}

// A book scanner whose driver maps roll: roll and focus carry its register
// channel; it has fixed focus, so no focus auto.
inline ScriptedCamera scriptedScanner(const std::string &devnode, const std::string &usbPath)
{
    // The roll control is in the list from the start under kScriptedRollId, so no UVCIOC_CTRL_MAP
    // is needed to reach it.
    ScriptedCamera c = ScriptedCamera::usb(devnode, 0x4b56, 0x0102, usbPath, "KV0042");
    c.card = "Kestavon Book Scanner";
    c.formats = {{V4L2_PIX_FMT_MJPEG, {{1600, 1200, {{1, 15}}}, {640, 480, {{1, 30}}}}},
                 {V4L2_PIX_FMT_YUYV, {{640, 480, {{1, 30}}}}}};
    // Both channel controls span 65536 values, focus from 0 and roll from -32768, so each can
    // carry a full 16-bit word.
    c.controls = {
        scriptedControl(V4L2_CID_FOCUS_ABSOLUTE, "Focus, Absolute", 0, 65535, 1, 0, 0),
        scriptedControl(kScriptedRollId, "Roll, Absolute", -32768, 32767, 1, 0, 0),
        scriptedControl(V4L2_CID_BRIGHTNESS, "Brightness", -64, 64, 1, 0, 0),
    };
    return c;
}

// Public calls that touch the state lock m_mutex themselves. The private helpers expect it to be
// held already, except event, which locks it and must therefore be called without it.
class ScriptedKernel : public kvcap::KernelCalls
{
public:
    // Closes the real descriptors that are still open. It takes no lock, so threads that use this
    // object must have ended before.
    ~ScriptedKernel() override
    {
        for (const auto &o : m_open)
            ::close(o.first);
        if (m_monitorFd >= 0)
            ::close(m_monitorFd);
    }

    // The picture every node shows: four coloured quarters, so a frame that
    // reaches the program shows where it came from and which way is up.
    static cv::Mat picture(int width, int height)
    {
        // The fill remains visible in the bottom right quarter, which makes it the grey one.
        // Colours are in OpenCV's blue, green, red order.
        cv::Mat m(height, width, CV_8UC3, cv::Scalar(40, 40, 40));
        m(cv::Rect(0, 0, width / 2, height / 2)).setTo(cv::Scalar(30, 30, 220));                   // red
        // The right and lower parts take the remainder, so odd sizes are covered too: a width of 5
        // splits into 2 and 3.
        m(cv::Rect(width / 2, 0, width - width / 2, height / 2)).setTo(cv::Scalar(30, 200, 30));   // green
        m(cv::Rect(0, height / 2, width / 2, height - height / 2)).setTo(cv::Scalar(210, 40, 30)); // blue
        return m;
    }
    static std::vector<uint8_t> jpeg(int width, int height)
    {
        // JPEG is lossy, so compare decoded colours with a tolerance, and away from the borders
        // between the quarters.
        std::vector<uint8_t> out;
        cv::imencode(".jpg", picture(width, height), out, {cv::IMWRITE_JPEG_QUALITY, 95});
        return out;
    }
    // YUYV as cameras send it: BT.601 with the video range of Y 16..235.
    static std::vector<uint8_t> yuyv(int width, int height)
    {
        // Two neighbouring pixels become four bytes, Y0 Cb Y1 Cr, with the chroma averaged over
        // the pair. A pair in the red quarter (R 220, G 30, B 30) gives 91, 100, 91, 211. The
        // width has to be even, since pixels are taken in pairs and the rows are written without a
        // gap.
        const cv::Mat bgr = picture(width, height);
        std::vector<uint8_t> out(size_t(width) * height * 2);
        uint8_t *o = out.data();
        // Adding 0.5 before the cut to an integer rounds to nearest; the limits keep the cast to a
        // byte in range.
        auto clip = [](double v) { return uint8_t(std::max(0.0, std::min(255.0, v + 0.5))); };
        for (int r = 0; r < height; ++r)
            for (int c = 0; c + 1 < width; c += 2) {
                double y[2], cb = 0, cr = 0;
                for (int k = 0; k < 2; ++k) {
                    const cv::Vec3b p = bgr.at<cv::Vec3b>(r, c + k);
                    const double R = p[2], G = p[1], B = p[0];
                    y[k] = 16 + (65.481 * R + 128.553 * G + 24.966 * B) / 255;
                    // Each pixel adds half of its chroma, so the sum over the pair is the mean.
                    cb += (128 + (-37.797 * R - 74.203 * G + 112.0 * B) / 255) / 2;
                    cr += (128 + (112.0 * R - 93.786 * G - 18.214 * B) / 255) / 2;
                }
                *o++ = clip(y[0]);
                *o++ = clip(cb);
                *o++ = clip(y[1]);
                *o++ = clip(cr);
            }
        return out;
    }

    // ------------------------------------------------------------ script
    // Present from the start (no plug notice).
    void add(const ScriptedCamera &camera)
    {
        // A path that was unplugged may be added again and gets a fresh node with an empty log. A
        // path still present must not be added twice, as m_order would then list it twice.
        std::lock_guard<std::mutex> lock(m_mutex);
        Node n;
        n.cam = camera;
        m_nodes[camera.node.devnode] = std::move(n);
        m_order.push_back(camera.node.devnode);
    }
    // Plugged in now: udev tells the monitor.
    void plug(const ScriptedCamera &camera)
    {
        // The node is added before the notice goes out, so whoever reacts to the event already
        // finds it in videoNodes and can open it.
        add(camera);
        event(kvcap::VideoNodeEvent::Added, camera.node.devnode);
    }
    // Pulled out: every call on its open nodes fails with ENODEV, a stream
    // wakes up to notice, and udev tells the monitor.
    void unplug(const std::string &devnode)
    {
        {
            // The lock ends with this inner block because event below takes the same mutex;
            // calling it in here would deadlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_nodes.find(devnode);
            if (it == m_nodes.end())
                return;
            // The node is marked and not erased: descriptors that are still open need it for their
            // ENODEV answers, and its log stays readable.
            it->second.gone = true;
            // A thread waiting in poll would otherwise sleep until its timeout. As the ioctl then
            // fails before the timer is read, the descriptor stays readable.
            for (const auto &o : m_open)
                if (o.second == devnode)
                    fireOnce(o.first);
            // Takes the camera out of videoNodes at once, before the removal event can be read.
            m_order.erase(std::remove(m_order.begin(), m_order.end(), devnode), m_order.end());
        }
        event(kvcap::VideoNodeEvent::Removed, devnode);
    }
    void queueFrame(const std::string &devnode, const ScriptedFrame &frame)
    {
        // Frames are handed out in the order queued and may be queued before streaming starts. A
        // path that was never added throws from at(), here and in the other script and observation
        // calls.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nodes.at(devnode).frames.push_back(frame);
    }
    // The next `times` ioctls of that request on the node fail with error.
    void failIoctl(const std::string &devnode, unsigned long request, int error, int times = 1)
    {
        // Failures are kept per request code and used up one per call: VIDIOC_DQBUF with EINTR and
        // times 2 fails two dequeues, and the third works normally. A failed call changes nothing
        // on the node and is not logged.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int i = 0; i < times; ++i)
            m_nodes.at(devnode).failures[request].push_back(error);
    }
    void refuseOpen(const std::string &devnode, int error)
    {
        // An error of 0 lets the node be opened again.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nodes.at(devnode).cam.openErrno = error;
    }
    void setControlValue(const std::string &devnode, uint32_t id, int32_t value)
    {
        // Acts like the device changing its own control: the value does not appear in
        // controlWrites, and an id the camera lacks is ignored.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (ScriptedControl *c = control(m_nodes.at(devnode), id))
            c->value = value;
    }

    // ------------------------------------------------------ observation
    std::vector<std::pair<uint32_t, int32_t>> controlWrites(const std::string &devnode)
    {
        // Holds the accepted VIDIOC_S_CTRL calls in order, with the values exactly as sent;
        // refused writes are missing.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nodes.at(devnode).writes;
    }
    // "S_FMT MJPG 640x480", "S_PARM 1/30", "REQBUFS 4", "STREAMON", "STREAMOFF", ...
    std::vector<std::string> calls(const std::string &devnode)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nodes.at(devnode).log;
    }
    void clearCalls(const std::string &devnode)
    {
        // Also drops the control writes, so both records start from the same moment.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nodes.at(devnode).log.clear();
        m_nodes.at(devnode).writes.clear();
    }
    int mappedBuffers()
    {
        // Counts over all nodes, unplugged ones included. Buffers freed while mapped have left
        // their node and are no longer counted, even if nobody has unmapped them yet.
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const auto &node : m_nodes)
            for (const auto &b : node.second.buffers)
                n += b.mapped ? 1 : 0;
        return n;
    }
    int allocatedBuffers(const std::string &devnode)
    {
        // Can be lower than the count asked for, since VIDIOC_REQBUFS grants at most 8.
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_nodes.at(devnode).buffers.size());
    }
    bool streaming(const std::string &devnode)
    {
        // Tells whether a descriptor owns the node's buffers. That is so from a successful
        // VIDIOC_REQBUFS, before STREAMON, and lasts beyond STREAMOFF until the buffers are
        // released with a count of 0 or the owner closes.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nodes.at(devnode).streamFd >= 0;
    }
    int openNodes()
    {
        // Counts descriptors, not cameras: a node opened twice counts as two.
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_open.size());
    }

    // ------------------------------------------------- the kernel's calls
    int open(const std::string &path, int) override
    {
        // An unplugged node answers ENOENT like a path that never existed, whereas its descriptors
        // from before get ENODEV from ioctl.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_nodes.find(path);
        if (it == m_nodes.end() || it->second.gone)
            return fail(ENOENT);
        if (it->second.cam.openErrno)
            return fail(it->second.cam.openErrno);
        // The timer starts unarmed, so poll does not report it readable before STREAMON. It has to
        // be non-blocking because dequeue reads it while holding the mutex.
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0)
            return -1;
        m_open[fd] = path;
        return fd;
    }
    int close(int fd) override
    {
        // The node may be gone by now; closing still works, so a caller can clean up after an
        // unplug.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_open.find(fd);
        if (it == m_open.end())
            return fail(EBADF);
        auto node = m_nodes.find(it->second);
        // Only the owner's close ends the stream. Another descriptor of the same node, opened just
        // to query it, can come and go without harm to the stream.
        if (node != m_nodes.end() && node->second.streamFd == fd) {
            // Closing the streaming owner frees its stream, as the driver does.
            node->second.streamFd = -1;
            freeBuffers(node->second);
        }
        m_open.erase(it);
        return ::close(fd);
    }
    int ioctl(int fd, unsigned long request, void *arg) override
    {
        // The checks run in a fixed order: unknown descriptor, scripted failure, unplugged node,
        // then the request itself. A scripted error thus wins over ENODEV on a node that is gone.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto open = m_open.find(fd);
        if (open == m_open.end())
            return fail(EBADF);
        Node &n = m_nodes.at(open->second);
        auto injected = n.failures.find(request);
        if (injected != n.failures.end() && !injected->second.empty()) {
            const int error = injected->second.front();
            injected->second.pop_front();
            return fail(error);
        }
        if (n.gone)
            return fail(ENODEV);
        return dispatch(n, fd, request, arg);
    }
    void *mmap(size_t length, int, int, int fd, int64_t offset) override
    {
        // The offset must be the one VIDIOC_QUERYBUF gave out; the shift turns it back into the
        // buffer index, so 196608 is buffer 3.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto open = m_open.find(fd);
        if (open == m_open.end()) {
            errno = EBADF;
            return MAP_FAILED;
        }
        Node &n = m_nodes.at(open->second);
        const size_t index = size_t(offset >> 16);
        // A shorter mapping than the buffer is accepted, a longer one is refused, as the memory
        // behind it would not exist.
        if (index >= n.buffers.size() || length > n.buffers[index].memory.size()) {
            errno = EINVAL;
            return MAP_FAILED;
        }
        // While this is set VIDIOC_REQBUFS answers EBUSY, which keeps the returned pointer from
        // dangling.
        n.buffers[index].mapped = true;
        return n.buffers[index].memory.data();
    }
    int munmap(void *address, size_t) override
    {
        // The buffer is found by its start address over all nodes; the length is not looked at.
        // Unmapping the same address a second time gives EINVAL.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto &node : m_nodes)
            for (auto &b : node.second.buffers)
                if (b.memory.data() == address && b.mapped) {
                    b.mapped = false;
                    return 0;
                }
        // Memory of buffers freed with their node is still unmapped cleanly.
        auto orphan = m_orphans.find(address);
        if (orphan != m_orphans.end()) {
            // Forgets just the address, so that a second unmap fails. The memory itself stays in
            // m_kept until this object is destroyed.
            m_orphans.erase(orphan);
            return 0;
        }
        return fail(EINVAL);
    }
    // Real descriptors are behind all nodes and the monitor, so the system's poll can do the
    // waiting. No lock is taken here; holding it would stop every other call for as long as the
    // wait lasts.
    int poll(pollfd *fds, nfds_t count, int timeoutMs) override { return ::poll(fds, count, timeoutMs); }

    // ------------------------------------------------------------- udev
    std::vector<kvcap::VideoNode> videoNodes() override
    {
        // In the order the cameras were added, without the unplugged ones. A camera that refuses
        // to open is still listed.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<kvcap::VideoNode> out;
        for (const auto &devnode : m_order)
            out.push_back(m_nodes.at(devnode).cam.node);
        return out;
    }
    int openMonitor() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // As a semaphore the eventfd gives up one count per read, so it stays readable for as long
        // as events are waiting. Opening again returns the same descriptor.
        if (m_monitorFd < 0)
            m_monitorFd = eventfd(0, EFD_SEMAPHORE | EFD_NONBLOCK | EFD_CLOEXEC);
        return m_monitorFd;
    }
    bool readMonitor(kvcap::VideoNodeEvent *event) override
    {
        // The queue is tested before the read, so a count is only taken when there is an event to
        // go with it. Counter and queue must keep the same length.
        std::lock_guard<std::mutex> lock(m_mutex);
        uint64_t one = 0;
        if (m_monitorFd < 0 || m_events.empty() || ::read(m_monitorFd, &one, sizeof one) != sizeof one)
            return false;
        *event = m_events.front();
        m_events.pop_front();
        return true;
    }
    void closeMonitor() override
    {
        // Events not read yet are dropped with the descriptor and do not show up after a new
        // openMonitor.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_monitorFd >= 0)
            ::close(m_monitorFd);
        m_monitorFd = -1;
        m_events.clear();
    }
    std::vector<uint8_t> usbDescriptors(const kvcap::VideoNode &node) override
    {
        // Empty for an unknown or unplugged node as well as for a camera without descriptors; the
        // caller cannot tell these apart.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_nodes.find(node.devnode);
        if (it == m_nodes.end() || it->second.gone || !it->second.cam.uvcDescriptors)
            return {};
        return uvcDescriptorBytes(it->second.cam);
    }

    bool monitoring()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_monitorFd >= 0;
    }

private:
    // One streaming buffer. A mapping points straight into its memory, so that vector must not be
    // resized while mapped is set.
    struct Buffer
    {
        std::vector<uint8_t> memory;
        // Set between VIDIOC_QBUF and the dequeue that returns the buffer, or STREAMOFF, which
        // takes all buffers back.
        bool queued = false;
        bool mapped = false;
        uint32_t bytesUsed = 0;
        uint32_t flags = 0;
    };
    // State of one video node, shared by all descriptors opened on its path.
    struct Node
    {
        ScriptedCamera cam;
        bool gone = false;
        // Zero until a format has been set or asked for; VIDIOC_REQBUFS refuses to allocate before
        // that, as the buffer size depends on it.
        uint32_t fourcc = 0;
        int width = 0, height = 0;
        std::vector<Buffer> buffers;
        // Indexes of the queued buffers, oldest first.
        std::deque<uint32_t> queue;
        int streamFd = -1; // the streaming owner
        // Frame periods that have passed and not been spent on a dequeue yet.
        uint64_t ticks = 0;
        // Runs on across stream restarts, since nothing sets it back.
        uint32_t sequence = 0;
        std::deque<ScriptedFrame> frames;
        std::map<unsigned long, std::deque<int>> failures;
        std::vector<std::pair<uint32_t, int32_t>> writes;
        std::vector<std::string> log;
        // Keyed by unit and selector; filled by unitQuery.
        std::map<std::pair<int, int>, int> unitLengths; // learnt by the driver at the first request
    };

    // Sets errno and returns -1 in one step, so a branch can report an error the way a system call
    // does.
    static int fail(int error)
    {
        errno = error;
        return -1;
    }
    static std::string fourccText(uint32_t f)
    {
        // The first character sits in the lowest byte, so V4L2_PIX_FMT_MJPEG reads "MJPG".
        return std::string{char(f & 0xFF), char((f >> 8) & 0xFF), char((f >> 16) & 0xFF),
                           char((f >> 24) & 0xFF)};
    }
    static std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

    // Starts the periodic timer, or stops it for a period of 0: the zeroed value then disarms it.
    // Setting the timer also discards expirations nobody has read.
    void arm(int fd, long periodNs)
    {
        itimerspec t;
        std::memset(&t, 0, sizeof t);
        if (periodNs > 0) {
            // The first tick comes after 1 ms rather than a whole period, which keeps tests short
            // even for slow cameras.
            t.it_value.tv_nsec = 1000000;
            // Seconds and nanoseconds are split because tv_nsec must stay below one second: at 1
            // frame per second the period is exactly 1 s and 0 ns.
            t.it_interval.tv_sec = periodNs / 1000000000L;
            t.it_interval.tv_nsec = periodNs % 1000000000L;
        }
        timerfd_settime(fd, 0, &t, nullptr);
    }
    // Replaces a running period by a single expiry 1 ms from now, as the interval stays zero.
    static void fireOnce(int fd)
    {
        itimerspec t;
        std::memset(&t, 0, sizeof t);
        t.it_value.tv_nsec = 1000000;
        timerfd_settime(fd, 0, &t, nullptr);
    }
    void event(kvcap::VideoNodeEvent::Action action, const std::string &devnode)
    {
        // Without an open monitor the change goes unannounced, also later; whoever opens one
        // afterwards has to call videoNodes to see it.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_monitorFd < 0)
            return;
        kvcap::VideoNodeEvent e;
        e.action = action;
        e.devnode = devnode;
        m_events.push_back(e);
        const uint64_t one = 1;
        // If the count cannot be raised the event is taken back, so that the queue and the eventfd
        // stay in step.
        if (::write(m_monitorFd, &one, sizeof one) != sizeof one)
            m_events.pop_back();
    }
    // The pointer leads into the camera's control list and is valid until mapControl appends to
    // it; do not keep it beyond the call.
    static ScriptedControl *control(Node &n, uint32_t id)
    {
        for (auto &c : n.cam.controls)
            if (c.id == id)
                return &c;
        return nullptr;
    }
    static size_t imageSize(uint32_t fourcc, int w, int h)
    {
        (void)fourcc;
        // Two bytes per pixel for compressed formats too, so 640x480 gets 614400 bytes and a
        // larger scripted frame is cut.
        return size_t(w) * size_t(h) * 2;
    }
    void freeBuffers(Node &n)
    {
        // The memory of mapped buffers lives on until it is unmapped.
        for (auto &b : n.buffers)
            if (b.mapped) {
                // The address has to be noted before the move empties the vector. Moving hands
                // over the same heap block, so the caller's mapping stays valid at its old
                // address.
                m_orphans.insert(b.memory.data());
                m_kept.push_back(std::move(b.memory));
            }
        n.buffers.clear();
        n.queue.clear();
    }

    int dispatch(Node &n, int fd, unsigned long request, void *arg)
    {
        // Answers a request from the node's state, with the lock held and faults already ruled out
        // by ioctl. The list requests end with EINVAL past the last entry, which is how V4L2
        // callers know to stop.
        switch (request) {
        case VIDIOC_QUERYCAP: {
            auto *cap = static_cast<v4l2_capability *>(arg);
            std::memset(cap, 0, sizeof *cap);
            std::strncpy(reinterpret_cast<char *>(cap->driver), "uvcvideo", sizeof cap->driver);
            std::memcpy(cap->card, n.cam.card.data(), std::min(n.cam.card.size(), sizeof cap->card));
            // The device caps bit tells the caller that device_caps is filled in and describes
            // this very node.
            cap->capabilities = n.cam.caps | V4L2_CAP_DEVICE_CAPS;
            cap->device_caps = n.cam.caps;
            return 0;
        }
        case VIDIOC_ENUM_FMT: {
            auto *d = static_cast<v4l2_fmtdesc *>(arg);
            // A node without the capture capability shows no formats, even if its script has some.
            if (d->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || !(n.cam.caps & V4L2_CAP_VIDEO_CAPTURE) ||
                d->index >= n.cam.formats.size())
                return fail(EINVAL);
            d->pixelformat = n.cam.formats[d->index].fourcc;
            return 0;
        }
        case VIDIOC_ENUM_FRAMESIZES: {
            auto *s = static_cast<v4l2_frmsizeenum *>(arg);
            const ScriptedFormat *f = format(n, s->pixel_format);
            if (!f || s->index >= f->sizes.size())
                return fail(EINVAL);
            s->type = V4L2_FRMSIZE_TYPE_DISCRETE;
            s->discrete.width = uint32_t(f->sizes[s->index].width);
            s->discrete.height = uint32_t(f->sizes[s->index].height);
            return 0;
        }
        case VIDIOC_ENUM_FRAMEINTERVALS: {
            auto *iv = static_cast<v4l2_frmivalenum *>(arg);
            const ScriptedSize *s = size(n, iv->pixel_format, int(iv->width), int(iv->height));
            if (!s || iv->index >= s->intervals.size())
                return fail(EINVAL);
            iv->type = V4L2_FRMIVAL_TYPE_DISCRETE;
            iv->discrete = s->intervals[iv->index];
            return 0;
        }
        case VIDIOC_G_FMT:
        case VIDIOC_S_FMT: {
            auto *f = static_cast<v4l2_format *>(arg);
            if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE)
                return fail(EINVAL);
            if (request == VIDIOC_S_FMT) {
                // Allocated buffers block the change even for their owner, because their size
                // follows from the format. The caller has to unmap them and call VIDIOC_REQBUFS
                // with 0 first.
                if (!n.buffers.empty() || (n.streamFd >= 0 && n.streamFd != fd))
                    return fail(EBUSY);
                // The driver picks the nearest it has: here the first size.
                const ScriptedFormat *sf = format(n, f->fmt.pix.pixelformat);
                if (!sf)
                    sf = &n.cam.formats.front();
                const ScriptedSize *ss = size(n, sf->fourcc, int(f->fmt.pix.width), int(f->fmt.pix.height));
                // Asking typicalCamera for MJPG 800x600 thus gives 1280x720. The call succeeds all
                // the same, so the caller must read back what it got.
                if (!ss)
                    ss = &sf->sizes.front();
                n.fourcc = sf->fourcc;
                n.width = ss->width;
                n.height = ss->height;
                // Logs the size chosen, not the one asked for.
                n.log.push_back("S_FMT " + fourccText(n.fourcc) + " " + sizeText(n.width, n.height));
            } else if (!n.fourcc) {
                n.fourcc = n.cam.formats.back().fourcc;
                n.width = n.cam.formats.back().sizes.front().width;
                n.height = n.cam.formats.back().sizes.front().height;
            }
            // The whole answer is written from the node's state, so both requests report the
            // format in force and nothing of the caller's input survives.
            std::memset(&f->fmt.pix, 0, sizeof f->fmt.pix);
            f->fmt.pix.width = uint32_t(n.width);
            f->fmt.pix.height = uint32_t(n.height);
            f->fmt.pix.pixelformat = n.fourcc;
            f->fmt.pix.field = V4L2_FIELD_NONE;
            f->fmt.pix.bytesperline = n.fourcc == V4L2_PIX_FMT_YUYV ? uint32_t(n.width) * 2 : 0;
            f->fmt.pix.sizeimage = uint32_t(imageSize(n.fourcc, n.width, n.height));
            return 0;
        }
        case VIDIOC_S_PARM: {
            auto *p = static_cast<v4l2_streamparm *>(arg);
            const v4l2_fract t = p->parm.capture.timeperframe;
            // Any interval is accepted and logged; the timer does not follow it.
            n.log.push_back("S_PARM " + std::to_string(t.numerator) + "/" + std::to_string(t.denominator));
            p->parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
            return 0;
        }
        case VIDIOC_REQBUFS: {
            auto *r = static_cast<v4l2_requestbuffers *>(arg);
            // Another owner gives EBUSY; a memory type other than mmap gives EINVAL.
            if (r->memory != V4L2_MEMORY_MMAP || (n.streamFd >= 0 && n.streamFd != fd))
                return fail(n.streamFd >= 0 && n.streamFd != fd ? EBUSY : EINVAL);
            // Applies to a count of 0 as well, so a caller that frees before unmapping sees the
            // failure.
            for (const auto &b : n.buffers)
                if (b.mapped)
                    return fail(EBUSY);
            n.log.push_back("REQBUFS " + std::to_string(r->count));
            n.buffers.clear();
            n.queue.clear();
            // Frees the buffers and gives up ownership, after which another descriptor may set a
            // format or allocate.
            if (r->count == 0) {
                if (n.streamFd == fd)
                    arm(fd, 0);
                n.streamFd = -1;
                return 0;
            }
            if (!n.fourcc)
                return fail(EINVAL);
            // The count granted is written back, and the caller has to map that many: 10 asked for
            // gives 8.
            r->count = std::min<uint32_t>(r->count, 8);
            n.buffers.resize(r->count);
            for (auto &b : n.buffers)
                b.memory.assign(imageSize(n.fourcc, n.width, n.height), 0);
            // From here on other descriptors get EBUSY for formats and buffers, and EINVAL for
            // queueing and streaming.
            n.streamFd = fd;
            return 0;
        }
        case VIDIOC_QUERYBUF:
        case VIDIOC_QBUF: {
            auto *b = static_cast<v4l2_buffer *>(arg);
            if (n.streamFd != fd || b->index >= n.buffers.size() || b->memory != V4L2_MEMORY_MMAP)
                return fail(EINVAL);
            Buffer &buf = n.buffers[b->index];
            if (request == VIDIOC_QBUF) {
                // Queueing a buffer twice would put its index in the queue twice and hand it out
                // while the caller still reads it.
                if (buf.queued)
                    return fail(EINVAL);
                buf.queued = true;
                n.queue.push_back(b->index);
            }
            b->length = uint32_t(buf.memory.size());
            // A token for mmap, not a position in memory: buffer 2 has offset 131072 although its
            // memory is a block of its own.
            b->m.offset = b->index << 16;
            return 0;
        }
        case VIDIOC_DQBUF:
            return dequeue(n, fd, static_cast<v4l2_buffer *>(arg));
        case VIDIOC_STREAMON:
        case VIDIOC_STREAMOFF: {
            if (n.streamFd != fd || n.buffers.empty())
                return fail(EINVAL);
            const bool on = request == VIDIOC_STREAMON;
            n.log.push_back(on ? "STREAMON" : "STREAMOFF");
            // Periods left from an earlier run must not yield frames at once after a restart.
            n.ticks = 0;
            if (!on) {
                // Stopping returns all buffers to the caller, who has to queue them again before
                // the next run delivers anything.
                n.queue.clear();
                for (auto &b : n.buffers)
                    b.queued = false;
            }
            // 100 frames a second make a period of 10000000 ns, or 10 ms; 0 stops the timer.
            arm(fd, on ? 1000000000L / std::max(1, n.cam.fps) : 0);
            return 0;
        }
        case VIDIOC_QUERYCTRL: {
            auto *q = static_cast<v4l2_queryctrl *>(arg);
            const ScriptedControl *c = nullptr;
            // Finds the smallest id above the given one, so the walk goes by id whatever the order
            // of the list. Starting with id 0 gives the lowest control, and an id that does not
            // exist works as a starting point too.
            if (q->id & V4L2_CTRL_FLAG_NEXT_CTRL) {
                const uint32_t after = q->id & ~(V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
                for (const auto &k : n.cam.controls)
                    if (k.id > after && (!c || k.id < c->id))
                        c = &k;
            } else {
                c = control(n, q->id);
            }
            if (!c)
                return fail(EINVAL);
            std::memset(q, 0, sizeof *q);
            q->id = c->id;
            q->type = c->type;
            // The struct was zeroed and the last byte is left alone, so a long name is cut but
            // still terminated.
            std::strncpy(reinterpret_cast<char *>(q->name), c->name.c_str(), sizeof q->name - 1);
            q->minimum = c->minimum;
            q->maximum = c->maximum;
            q->step = c->step;
            q->default_value = c->defaultValue;
            q->flags = c->flags;
            return 0;
        }
        case VIDIOC_QUERYMENU: {
            auto *m = static_cast<v4l2_querymenu *>(arg);
            const ScriptedControl *c = control(n, m->id);
            // Answers by the indexes the control offers, not by its range, so a caller that walks
            // from minimum to maximum must skip over EINVAL.
            if (!c || !c->menu.count(int(m->index)))
                return fail(EINVAL);
            std::snprintf(reinterpret_cast<char *>(m->name), sizeof m->name, "Mode %u", m->index);
            return 0;
        }
        case VIDIOC_G_CTRL:
        case VIDIOC_S_CTRL: {
            auto *v = static_cast<v4l2_control *>(arg);
            ScriptedControl *c = control(n, v->id);
            if (!c)
                return fail(EINVAL);
            if (request == VIDIOC_G_CTRL) {
                v->value = c->value;
                return 0;
            }
            // Checked before the write is recorded, so a refused value leaves no trace in
            // controlWrites.
            if (c->flags & V4L2_CTRL_FLAG_READ_ONLY)
                return fail(EACCES);
            n.writes.emplace_back(v->id, v->value);
            // Neither clamped nor rounded to the step, so a test sees a wrong value just as the
            // layer sent it.
            c->value = v->value;
            return 0;
        }
        case UVCIOC_CTRL_QUERY:
            return unitQuery(n, static_cast<uvc_xu_control_query *>(arg));
        case UVCIOC_CTRL_MAP:
            return mapControl(n, static_cast<uvc_xu_control_mapping *>(arg));
        default:
            // The usual answer to a request a device does not know, which callers can tell from a
            // bad argument.
            return fail(ENOTTY);
        }
    }

    static std::string queryName(uint8_t q)
    {
        switch (q) {
        case UVC_SET_CUR:
            return "SET_CUR";
        case UVC_GET_CUR:
            return "GET_CUR";
        case UVC_GET_LEN:
            return "GET_LEN";
        case UVC_GET_INFO:
            return "GET_INFO";
        default:
            return "0x" + std::to_string(q);
        }
    }

    // As uvcvideo checks a query: the unit must be an extension unit, the
    // control one of its own, the size the control's; the device answers
    // the rest.
    int unitQuery(Node &n, uvc_xu_control_query *q)
    {
        // Logged before the checks, so refused queries show up too. Reading the length of selector
        // 2 on unit 3 gives "XU 3 2 GET_LEN 2".
        n.log.push_back("XU " + std::to_string(q->unit) + " " + std::to_string(q->selector) + " " +
                        queryName(q->query) + " " + std::to_string(q->size));
        bool known = false;
        // Without USB descriptors no unit is known, whatever the script lists.
        for (const auto &u : n.cam.extensionUnits)
            known = known || (n.cam.uvcDescriptors && u.id == q->unit);
        if (!known || q->selector == 0 || q->selector > 16)
            return fail(ENOENT);
        const auto key = std::make_pair(int(q->unit), int(q->selector));
        // The first request to a selector costs the device an extra UVC_GET_LEN, which is not
        // logged. A failure is not remembered, so the next request asks again.
        if (!n.unitLengths.count(key)) {
            uint8_t len[2] = {0, 0};
            if (!n.cam.unitControl || n.cam.unitControl(q->unit, q->selector, UVC_GET_LEN, len, 2) != 0)
                return fail(ENOENT);
            // Low byte first: the bytes 4 and 1 mean a length of 260.
            n.unitLengths[key] = len[0] | len[1] << 8;
        }
        // The length query itself takes 2 bytes and the info query 1; the others must have exactly
        // the learnt length, or the device is not asked at all.
        const int size = q->query == UVC_GET_LEN ? 2 : q->query == UVC_GET_INFO ? 1 : n.unitLengths[key];
        if (q->size != size)
            return fail(ENOBUFS);
        const int error = n.cam.unitControl(q->unit, q->selector, q->query, q->data, q->size);
        return error ? fail(error) : 0;
    }

    int mapControl(Node &n, uvc_xu_control_mapping *m)
    {
        // Large enough for "0x", eight hex digits and the terminator.
        char id[16];
        std::snprintf(id, sizeof id, "0x%08x", m->id);
        // The name field need not be terminated when it is full, so its length is bounded by the
        // field size.
        const std::string name(reinterpret_cast<const char *>(m->name),
                               strnlen(reinterpret_cast<const char *>(m->name), sizeof m->name));
        n.log.push_back(std::string("MAP ") + id + " " + name + " selector " + std::to_string(m->selector) +
                        " size " + std::to_string(m->size));
        // Comes after the log entry, so a test can see that the mapping was tried even where it is
        // refused.
        if (n.cam.mapErrno)
            return fail(n.cam.mapErrno);
        static const uint8_t cameraTerminal[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        // Accepts the camera terminal's roll and nothing else, in exactly this layout, and only if
        // the descriptors announce it.
        if (!n.cam.uvcDescriptors || !n.cam.rollControl || std::memcmp(m->entity, cameraTerminal, 16) != 0 ||
            m->selector != 0x0F || m->size != 16 || m->offset != 0)
            return fail(ENOENT);
        // A second mapping of the same id fails, on this descriptor or another, as controls belong
        // to the node and outlive the close.
        if (control(n, m->id))
            return fail(EEXIST);
        // From now on the control calls find it like any other control, under the id the caller
        // chose and with the value 0.
        n.cam.controls.push_back(scriptedControl(m->id, name.c_str(), -32768, 32767, 1, 0, 0));
        return 0;
    }

    // Delivers one frame, or EAGAIN if no frame period has passed or no buffer is queued. In the
    // second case the tick is kept for a later call.
    int dequeue(Node &n, int fd, v4l2_buffer *b)
    {
        if (n.streamFd != fd || b->memory != V4L2_MEMORY_MMAP)
            return fail(EINVAL);
        uint64_t expired = 0;
        // A timer read returns the number of expirations since the last one. A caller that comes
        // three periods late gets ticks of 3 and can take three frames in a row without waiting.
        if (::read(fd, &expired, sizeof expired) == sizeof expired)
            n.ticks += expired;
        if (n.ticks == 0 || n.queue.empty())
            return fail(EAGAIN);
        --n.ticks;
        ScriptedFrame f;
        if (!n.frames.empty()) {
            // Scripted frames come first, in any format and unchecked; once they run out the
            // picture is rendered in the node's current format and size.
            f = n.frames.front();
            n.frames.pop_front();
        } else {
            f.bytes = n.fourcc == V4L2_PIX_FMT_YUYV ? yuyv(n.width, n.height) : jpeg(n.width, n.height);
        }
        if (f.dequeueErrno) {
            // Being gone is lasting: the following calls fail as well, not just this one. No
            // removal event is sent, so a test that needs it calls unplug.
            if (f.dequeueErrno == ENODEV)
                n.gone = true;
            return fail(f.dequeueErrno);
        }
        // Buffers come back in the order they were queued.
        const uint32_t index = n.queue.front();
        n.queue.pop_front();
        Buffer &buf = n.buffers[index];
        buf.queued = false;
        // The rest of the buffer keeps what an earlier frame left there; bytesused is what tells
        // the caller where this one ends.
        const size_t copied = std::min(f.bytes.size(), buf.memory.size());
        // An empty frame may have a null data pointer, which memcpy must not be given even for a
        // length of 0.
        if (copied > 0)
            std::memcpy(buf.memory.data(), f.bytes.data(), copied);
        std::memset(b, 0, sizeof *b);
        b->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b->memory = V4L2_MEMORY_MMAP;
        b->index = index;
        // Not limited to the buffer: a 700000-byte frame in a buffer of 614400 reports 700000, so
        // the caller has to check it against length.
        b->bytesused = uint32_t(f.bytesUsed >= 0 ? f.bytesUsed : int64_t(f.bytes.size()));
        b->flags = f.errorFlag ? V4L2_BUF_FLAG_ERROR : 0;
        b->sequence = n.sequence++;
        b->length = uint32_t(buf.memory.size());
        return 0;
    }

    // Null if the camera lacks the format; the callers turn that into EINVAL or a fallback.
    static const ScriptedFormat *format(const Node &n, uint32_t fourcc)
    {
        for (const auto &f : n.cam.formats)
            if (f.fourcc == fourcc)
                return &f;
        return nullptr;
    }
    static const ScriptedSize *size(const Node &n, uint32_t fourcc, int w, int h)
    {
        // Matches exactly, without picking the nearest size; the fallback is left to VIDIOC_S_FMT.
        const ScriptedFormat *f = format(n, fourcc);
        if (!f)
            return nullptr;
        for (const auto &s : f->sizes)
            if (s.width == w && s.height == h)
                return &s;
        return nullptr;
    }

    // Guards everything below. It is not recursive, so a public call that locks must not be made
    // while holding it.
    std::mutex m_mutex;
    // Unplugged nodes remain here, marked as gone, so looking up the path of an open descriptor
    // cannot fail.
    std::map<std::string, Node> m_nodes;
    // Paths of the cameras present, in the order they were added, which the map itself would lose.
    std::vector<std::string> m_order;
    // Real timer descriptor to the path it was opened with.
    std::map<int, std::string> m_open;
    // Start addresses of buffers that were freed while still mapped and await their munmap.
    std::set<void *> m_orphans;
    // Owns the memory behind those addresses and is not emptied before destruction, so a late read
    // through an old mapping does not hit freed memory.
    std::vector<std::vector<uint8_t>> m_kept;
    int m_monitorFd = -1;
    // One entry for each count in the monitor's eventfd.
    std::deque<kvcap::VideoNodeEvent> m_events;
};

} // namespace kvtest

#endif // SCRIPTEDKERNEL_H
