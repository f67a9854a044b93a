// The system's side of KernelCalls: the kernel's calls as they are, and
// udev's view of the video4linux nodes with their USB parents.
#include "capture/kvcapturehooks.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <libudev.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kvcap {

// Passes file, memory mapping and poll calls straight to the kernel and uses libudev to find
// video4linux nodes and to report their changes. videoNodes takes a fresh snapshot with a udev
// context of its own. The monitor is separate and lasts: openMonitor returns a descriptor to wait
// on, readMonitor takes one event from it, and closeMonitor releases it, with m_mutex guarding the
// pointers they share. usbDescriptors reads a device's raw descriptors from sysfs, using the bus
// place that videoNodes stored in the node.
KernelCalls::~KernelCalls() = default;

// The base answer, for implementations with no descriptors to give: an empty list.
std::vector<uint8_t> KernelCalls::usbDescriptors(const VideoNode&)
{
    return {};
}

namespace {

// udev returns null for a missing value, and building a std::string from null is undefined, so
// null becomes empty.
std::string text(const char* s)
{
    return s ? std::string(s) : std::string();
}

// sysfs writes these numbers in hexadecimal without a prefix: "1a2b" becomes 0x1A2B. A missing
// attribute gives 0, which the caller can't tell from a real 0.
uint16_t hexAttribute(udev_device* device, const char* name)
{
    const char* v = udev_device_get_sysattr_value(device, name);
    return v ? uint16_t(std::strtoul(v, nullptr, 16)) : 0;
}

class SystemKernelCalls : public KernelCalls {
public:
    // Releases a monitor the caller left open; with none open it does nothing.
    ~SystemKernelCalls() override { closeMonitor(); }

    int open(const std::string& path, int flags) override { return ::open(path.c_str(), flags); }
    int close(int fd) override { return ::close(fd); }
    int ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg); }
    void* mmap(size_t length, int prot, int flags, int fd, int64_t offset) override
    {
        // The null address lets the kernel choose the place. A failure comes back as MAP_FAILED,
        // not as null.
        return ::mmap(nullptr, length, prot, flags, fd, off_t(offset));
    }
    int munmap(void* address, size_t length) override { return ::munmap(address, length); }
    int poll(pollfd* fds, nfds_t count, int timeoutMs) override { return ::poll(fds, count, timeoutMs); }

    std::vector<VideoNode> videoNodes() override
    {
        std::vector<VideoNode> nodes;
        udev* u = udev_new();
        if (!u)
            return nodes;
        udev_enumerate* e = udev_enumerate_new(u);
        if (e && udev_enumerate_add_match_subsystem(e, "video4linux") >= 0 &&
            udev_enumerate_scan_devices(e) >= 0) {
            udev_list_entry* entry;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e))
            {
                udev_device* d = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry));
                // The node can vanish between the scan and this lookup; it is then skipped and the
                // others are still listed.
                if (!d)
                    continue;
                VideoNode node;
                node.devnode = text(udev_device_get_devnode(d));
                // A missing index attribute becomes an empty string, which atoi reads as 0.
                node.index = std::atoi(text(udev_device_get_sysattr_value(d, "index")).c_str());
                // Parents belong to the child: no unref of their own.
                udev_device* usb = udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_device");
                udev_device* interface =
                    udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_interface");
                // A node without a USB parent is still listed, with the USB fields left at their
                // defaults.
                if (usb) {
                    node.usb = true;
                    node.vendorId = hexAttribute(usb, "idVendor");
                    node.productId = hexAttribute(usb, "idProduct");
                    node.serial = text(udev_device_get_sysattr_value(usb, "serial"));
                    node.usbPath = text(udev_device_get_sysname(usb));
                }
                if (interface)
                    node.interfaceNumber = hexAttribute(interface, "bInterfaceNumber");
                // Without a device node there is no path to open, so the entry is of no use to the
                // caller.
                if (!node.devnode.empty())
                    nodes.push_back(node);
                // Released last: the strings and parents read above belong to d, and the node
                // holds copies of the strings.
                udev_device_unref(d);
            }
        }
        if (e)
            udev_enumerate_unref(e);
        udev_unref(u);
        return nodes;
    }

    int openMonitor() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second call returns the descriptor of the open monitor instead of creating another.
        if (m_monitor)
            return udev_monitor_get_fd(m_monitor);
        m_udev = udev_new();
        // Without the udev daemon no event ever comes; the caller then
        // looks at the nodes afresh each time instead of waiting for news.
        udev_queue* queue = m_udev ? udev_queue_new(m_udev) : nullptr;
        const bool active = queue && udev_queue_get_udev_is_active(queue);
        if (queue)
            udev_queue_unref(queue);
        // The "udev" source sends events after the daemon has processed its rules, unlike
        // "kernel", which sends them before.
        m_monitor = active ? udev_monitor_new_from_netlink(m_udev, "udev") : nullptr;
        if (!m_monitor ||
            udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "video4linux", nullptr) < 0 ||
            udev_monitor_enable_receiving(m_monitor) < 0) {
            // Undoes whatever was created, so after -1 both pointers are null and the next call
            // starts from the beginning.
            closeLocked();
            return -1;
        }
        return udev_monitor_get_fd(m_monitor);
    }

    bool readMonitor(VideoNodeEvent* event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The lock is held while receiving, so closeMonitor can't free the monitor in the middle.
        // Without a monitor or a waiting device the result is false and event stays untouched.
        udev_device* d = m_monitor ? udev_monitor_receive_device(m_monitor) : nullptr;
        if (!d)
            return false;
        const std::string action = text(udev_device_get_action(d));
        // Actions other than add and remove, such as "change", are reported as Changed.
        event->action = action == "add"      ? VideoNodeEvent::Added
                        : action == "remove" ? VideoNodeEvent::Removed
                                             : VideoNodeEvent::Changed;
        event->devnode = text(udev_device_get_devnode(d));
        udev_device_unref(d);
        return true;
    }

    void closeMonitor() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        closeLocked();
    }

    std::vector<uint8_t> usbDescriptors(const VideoNode& node) override
    {
        // The bus place comes from udev ("1-1.4"); anything else names no
        // device of the bus.
        if (node.usbPath.empty() || node.usbPath.find_first_not_of("0123456789.-") != std::string::npos)
            return {};
        std::ifstream in("/sys/bus/usb/devices/" + node.usbPath + "/descriptors", std::ios::binary);
        if (!in)
            return {};
        // Reads raw bytes to the end of the file; istreambuf_iterator skips no whitespace. The
        // extra parentheses keep this from being parsed as a function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A configuration is at most 64 KB; more is no descriptor file.
        if (bytes.size() > 0x40000)
            bytes.clear();
        return bytes;
    }

private:
    // Call with m_mutex held. The monitor is released before its context, and the pointers are
    // cleared so that a repeated call does nothing.
    void closeLocked()
    {
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        if (m_udev)
            udev_unref(m_udev);
        m_monitor = nullptr;
        m_udev = nullptr;
    }

    std::mutex m_mutex;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
};

} // namespace

std::shared_ptr<KernelCalls> systemKernelCalls()
{
    // Each call makes an object of its own, with its own monitor.
    return std::make_shared<SystemKernelCalls>();
}

} // namespace kvcap
