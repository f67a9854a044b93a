// Real cameras: USB video-class cameras the kernel exposes as V4L2 capture
// nodes, found through udev, streamed through mmap buffers and controlled
// through V4L2 controls. Every kernel and udev call goes through
// KernelCalls, so a test can stand a scripted device in for the hardware.
#pragma once

#include "capture/rollmapping.h"
#include "graphinternal.h"

#include <functional>
#include <linux/videodev2.h>
#include <set>

namespace kvcap {
namespace detail {

// The layer's result for an errno of a failed call.
HResult hresultFromErrno(int error);
// An ioctl, repeated while a signal interrupts it.
int xioctl(KernelCalls& calls, int fd, unsigned long request, void* arg);

// A unit of a camera's video function, from its VideoControl interface's
// class-specific descriptors.
struct UvcUnit {
    enum Kind { CameraTerminal, ProcessingUnit, ExtensionUnit };
    Kind kind = ExtensionUnit;
    uint8_t id = 0;
    Guid guid;                // extension units only
    uint8_t controlCount = 0; // extension units: bNumControls
    uint64_t controls = 0;    // bmControls, bit 0 first (at most 8 bytes of it)
};
// The terminal and units of the VideoControl interface with this number,
// in descriptor order; empty when the descriptors hold none.
std::vector<UvcUnit> parseVideoControlUnits(const std::vector<uint8_t>& descriptors, int interfaceNumber);

// Asks uvcvideo to show the camera terminal's roll as a V4L2 control: 0, or
// the errno of the refusal (EEXIST: mapped already).
int mapRollControl(KernelCalls& calls, int fd);
// The V4L2 control carrying roll on an open node, 0 when there is none.
uint32_t findRollControl(KernelCalls& calls, int fd);

// One format the node streams: MJPG (or JPEG) or YUYV at one size, with the
// shortest frame interval the node offers for it.
struct V4l2Format {
    uint32_t fourcc = 0;
    int width = 0, height = 0;
    uint32_t intervalNumerator = 1, intervalDenominator = 30;

    bool isJpeg() const { return fourcc == V4L2_PIX_FMT_MJPEG || fourcc == V4L2_PIX_FMT_JPEG; }
    MediaType mediaType() const;
};

// The formats of an open node that the layer can stream.
std::vector<V4l2Format> enumerateFormats(KernelCalls& calls, int fd);

class V4l2Device : public Device {
public:
    V4l2Device(std::shared_ptr<KernelCalls> calls, VideoNode node, std::wstring name,
               std::vector<V4l2Format> formats, std::wstring path, std::wstring parentId,
               std::wstring interfaceId)
        : Device(std::move(path), std::move(parentId), std::move(interfaceId)), m_calls(std::move(calls)),
          m_node(std::move(node)), m_name(std::move(name)), m_formats(std::move(formats))
    {}

    bool property(Property which, std::wstring* value) const override;
    HResult makeFilter(std::shared_ptr<BaseFilter>* filter) override;

    const std::shared_ptr<KernelCalls>& calls() const { return m_calls; }
    const VideoNode& node() const { return m_node; }
    const std::vector<V4l2Format>& formats() const { return m_formats; }
    // The node's format of a media type (subtype and size), or null.
    const V4l2Format* find(const MediaType& type) const;
    // What a failed call's errno says; ENODEV marks the device unplugged.
    HResult failure(int error);
    // The units of its video function, read once from its descriptors.
    const std::vector<UvcUnit>& units();
    bool rollAdvertised();
    // The roll mapping is tried once per device; whether it is refused.
    bool tryRollMapping(int fd);
    bool rollRefused();

private:
    const std::shared_ptr<KernelCalls> m_calls;
    const VideoNode m_node;
    const std::wstring m_name;
    const std::vector<V4l2Format> m_formats;
    std::once_flag m_unitsOnce;
    std::vector<UvcUnit> m_units;
    std::mutex m_rollMutex;
    bool m_rollTried = false;
    bool m_rollRefused = false;
};

// Camera-control and picture properties of an open node as V4L2 controls.
class V4l2Controls {
public:
    V4l2Controls(std::shared_ptr<V4l2Device> device, int fd) : m_device(std::move(device)), m_fd(fd) {}

    HResult range(ControlInterface iface, int32_t property, int32_t* min, int32_t* max, int32_t* step,
                  int32_t* def, int32_t* caps);
    HResult get(ControlInterface iface, int32_t property, int32_t* value, int32_t* flags);
    HResult set(ControlInterface iface, int32_t property, int32_t value, int32_t flags);

    struct Mapping;

private:
    HResult resolve(ControlInterface iface, int32_t property, const Mapping** mapping, uint32_t* id);
    HResult query(uint32_t id, v4l2_queryctrl* q);
    HResult read(uint32_t id, int32_t* value);
    HResult write(uint32_t id, int32_t value);
    bool autoAvailable(const Mapping& m, int32_t* onValue);
    uint32_t rollId();

    std::shared_ptr<V4l2Device> m_device;
    int m_fd;
    std::once_flag m_rollOnce;
    uint32_t m_rollId = 0;
};

// KsTopologyInfo and KsControl of a real camera's filter: its units as
// nodes, extension-unit properties through UVCIOC_CTRL_QUERY. keep holds
// the filter, and with it the open node, while an interface lives.
bool queryV4l2Units(const std::shared_ptr<void>& keep, const std::shared_ptr<V4l2Device>& device, int fd,
                    const Guid& iid, HResult* hr, std::shared_ptr<Unknown>* out);

// A new capture filter of the device; opens its node.
HResult makeV4l2Filter(const std::shared_ptr<V4l2Device>& device, std::shared_ptr<BaseFilter>* filter);

// The real cameras: scanned from udev's nodes, kept while present, and
// watched by a udev monitor while plug notices are wanted.
class V4l2Family {
public:
    // After a scan that changed the list (never the first, which sets the
    // baseline): the paths gone and arrived, and whether the list was and
    // is empty. Called without the family's locks.
    using Changed =
        std::function<void(const std::vector<std::wstring>& gone, const std::vector<std::wstring>& arrived,
                           bool wasEmpty, bool isEmpty)>;

    explicit V4l2Family(Changed changed);
    ~V4l2Family();

    // Looks at the nodes now; the cameras present, in node order.
    std::vector<std::shared_ptr<Device>> scan();
    // The cameras present: while the monitor runs, the list it keeps; else
    // a scan.
    std::vector<std::shared_ptr<Device>> present();
    // The cameras of the last scan still plugged in.
    std::vector<std::shared_ptr<Device>> known();
    std::shared_ptr<Device> find(const std::wstring& path);
    // Other calls: the cameras seen so far are forgotten (unplugged, no
    // notices) and a running monitor moves to the new calls.
    void setCalls(std::shared_ptr<KernelCalls> calls);
    void setMonitoring(bool on);

private:
    std::vector<std::shared_ptr<V4l2Device>> probe(const std::shared_ptr<KernelCalls>& calls);
    std::shared_ptr<V4l2Device> probeNode(const std::shared_ptr<KernelCalls>& calls, const VideoNode& node);
    // A node that cannot be used is logged once per reason.
    void skip(const std::string& devnode, const std::string& reason);
    void startMonitorLocked();
    void stopMonitorLocked();
    void monitorLoop(std::shared_ptr<KernelCalls> calls, int monitorFd, int wakeFd);

    Changed m_changed;
    std::mutex m_scanMutex; // one scan at a time, so each change is told once
    std::mutex m_mutex;     // the members below
    std::shared_ptr<KernelCalls> m_calls;
    std::vector<std::shared_ptr<V4l2Device>> m_devices;
    bool m_baseline = false;
    std::set<std::string> m_logged;

    std::mutex m_monitorMutex;
    bool m_wantMonitor = false;
    bool m_monitorRefused = false;         // said once
    std::atomic<bool> m_monitoring{false}; // the monitor keeps m_devices current
    std::thread m_monitor;
    const int m_wakeFd; // wakes the monitor loop to end; lives with the family
    std::shared_ptr<KernelCalls> m_monitorCalls;
};

} // namespace detail
} // namespace kvcap
