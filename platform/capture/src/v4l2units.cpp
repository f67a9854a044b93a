// The units of a real camera's video function: found in its descriptors,
// shown as kernel-streaming nodes, and reached through uvcvideo, which lets
// user space query extension-unit controls (UVCIOC_CTRL_QUERY) and map a
// unit's control to a V4L2 control (UVCIOC_CTRL_MAP).
#include "v4l2.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/usb/video.h>
#include <linux/uvcvideo.h>

namespace kvcap {
namespace detail {

namespace {

constexpr uint8_t kDescriptorConfiguration = 0x02;
constexpr uint8_t kDescriptorInterface = 0x04;
constexpr uint8_t kClassVideo = 0x0E;
constexpr uint8_t kSubclassVideoControl = 0x01;
constexpr uint16_t kCameraTerminalType = 0x0201;

// Reads a control bitmap with its first byte lowest, so 0A 2E becomes 0x2E0A.
uint64_t bitmap(const uint8_t* p, size_t size)
{
    uint64_t v = 0;
    // Bytes past the eighth are ignored; shifting a 64-bit value by 64 or more is undefined.
    for (size_t i = 0; i < size && i < 8; ++i)
        v |= uint64_t(p[i]) << (8 * i);
    return v;
}

// A GUID as USB descriptors hold it: the first three fields little-endian.
Guid guidFromUsb(const uint8_t* p)
{
    Guid g;
    // The bytes 78 56 34 12 give 0x12345678. The last eight bytes of a GUID have no byte order and
    // are copied as they are.
    g.d1 = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    g.d2 = uint16_t(p[4] | p[5] << 8);
    g.d3 = uint16_t(p[6] | p[7] << 8);
    std::memcpy(g.d4, p + 8, 8);
    return g;
}

} // namespace

// Walks the descriptors one after another by their length byte and collects the units that follow
// the video control interface with the given number. What was found before a broken descriptor is
// still returned.
std::vector<UvcUnit> parseVideoControlUnits(const std::vector<uint8_t>& d, int interfaceNumber)
{
    std::vector<UvcUnit> units;
    bool inside = false;
    for (size_t at = 0; at + 2 <= d.size();) {
        const size_t length = d[at];
        // A length under 2 could not cover its own header, and a length of zero would keep the
        // loop in place for ever.
        if (length < 2 || at + length > d.size())
            break; // a broken descriptor ends what can be trusted
        const uint8_t* p = &d[at];
        const uint8_t type = p[1];
        if (type == kDescriptorConfiguration) {
            inside = false;
        } else if (type == kDescriptorInterface && length >= 9) {
            // Evaluated at each interface descriptor, so the next interface switches collecting
            // off again. Class-specific descriptors of other interfaces use the same type byte and
            // would otherwise be misread.
            inside = p[2] == interfaceNumber && p[5] == kClassVideo && p[6] == kSubclassVideoControl;
        } else if (inside && type == 0x24 && length >= 4) { // class-specific interface descriptor
            UvcUnit u;
            u.id = p[3];
            bool take = false;
            if (p[2] == UVC_VC_INPUT_TERMINAL && length >= 15 &&
                uint16_t(p[4] | p[5] << 8) == kCameraTerminalType) {
                // The descriptor's own size byte is not relied on: the bitmap is cut to what is
                // left. With length 18 and a size byte of 3, the three bytes from offset 15 are
                // read.
                const size_t size = std::min<size_t>(p[14], length - 15);
                u.kind = UvcUnit::CameraTerminal;
                u.controls = bitmap(p + 15, size);
                take = true;
            } else if (p[2] == UVC_VC_PROCESSING_UNIT && length >= 8) {
                const size_t size = std::min<size_t>(p[7], length - 8);
                u.kind = UvcUnit::ProcessingUnit;
                u.controls = bitmap(p + 8, size);
                take = true;
            } else if (p[2] == UVC_VC_EXTENSION_UNIT && length >= 24) {
                // One source id per input pin sits before the bitmap and moves it. With one pin
                // the size byte is at 23 and the bitmap starts at 24; for length 27 and a size
                // byte of 2, min(2, 3) reads two bytes.
                const size_t pins = p[21];
                // Makes sure that the size byte lies inside the descriptor, and keeps the
                // subtraction below from wrapping around.
                if (23 + pins <= length) {
                    const size_t size = std::min<size_t>(p[22 + pins], length - 23 - pins);
                    u.kind = UvcUnit::ExtensionUnit;
                    u.guid = guidFromUsb(p + 4);
                    u.controlCount = p[20];
                    u.controls = bitmap(p + 23 + pins, size);
                    take = true;
                }
            }
            if (take && u.id != 0)
                units.push_back(u);
        }
        at += length;
    }
    return units;
}

const std::vector<UvcUnit>& V4l2Device::units()
{
    // The descriptors are read on first use, by one thread even if several ask at once. An empty
    // result is kept as well and not read again.
    std::call_once(m_unitsOnce, [this] {
        m_units = parseVideoControlUnits(m_calls->usbDescriptors(m_node), m_node.interfaceNumber);
    });
    return m_units;
}

bool V4l2Device::rollAdvertised()
{
    for (const auto& u : units())
        if (u.kind == UvcUnit::CameraTerminal && (u.controls >> kRollAbsoluteBit & 1u))
            return true;
    return false;
}

// Returns true just for the call that got the mapping in place. Later calls return false, as does
// a camera that does not advertise roll, so false alone does not mean refusal; rollRefused() tells
// that.
bool V4l2Device::tryRollMapping(int fd)
{
    std::lock_guard<std::mutex> lock(m_rollMutex);
    if (m_rollTried || !rollAdvertised())
        return false;
    // Set before the attempt, so a refusal is logged once and not tried again for this device
    // object.
    m_rollTried = true;
    const int error = mapRollControl(*m_calls, fd);
    // EEXIST counts as success: uvcvideo keeps a mapping with the device and not with the
    // descriptor, so an earlier open may have made it already.
    if (error != 0 && error != EEXIST) {
        m_rollRefused = true;
        logLine(
            m_node.devnode + ": the camera's roll control cannot be mapped to a V4L2 control (" +
            std::strerror(error) +
            "); the scanner's lights and laser cannot be driven (README, Cameras: sudo make install-udev-rule)");
        return false;
    }
    return true;
}

bool V4l2Device::rollRefused()
{
    std::lock_guard<std::mutex> lock(m_rollMutex);
    return m_rollRefused;
}

int mapRollControl(KernelCalls& calls, int fd)
{
    uvc_xu_control_mapping m;
    fillRollMapping(&m);
    return xioctl(calls, fd, UVCIOC_CTRL_MAP, &m) == 0 ? 0 : errno;
}

// Returns the id of the first enabled control whose name speaks of roll, or 0 if there is none.
uint32_t findRollControl(KernelCalls& calls, int fd)
{
    // No standard control carries roll; a driver or mapping that shows it
    // names it so.
    v4l2_queryctrl q;
    // With this flag the driver answers with the next control above the given id, so the walk
    // needs no list of known ids.
    uint32_t next = V4L2_CTRL_FLAG_NEXT_CTRL;
    // The bound ends the walk even if a driver keeps answering without coming to an end.
    for (int guard = 0; guard < 1024; ++guard) {
        std::memset(&q, 0, sizeof q);
        q.id = next;
        if (xioctl(calls, fd, VIDIOC_QUERYCTRL, &q) != 0)
            break;
        // Advanced before the checks below, because their continue would otherwise ask for the
        // same control again.
        next = q.id | V4L2_CTRL_FLAG_NEXT_CTRL;
        if (q.type == V4L2_CTRL_TYPE_CTRL_CLASS || (q.flags & V4L2_CTRL_FLAG_DISABLED))
            continue;
        // The name is a fixed array, so the length is bounded by its size in case no terminator is
        // found.
        std::string name(reinterpret_cast<const char*>(q.name),
                         strnlen(reinterpret_cast<const char*>(q.name), sizeof q.name));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // The name is in lower case by now: "Roll, Absolute" matches, while "Roll, Relative" and
        // "Roll Speed" are passed over because they move the camera instead of setting a position.
        if (name.find("roll") != std::string::npos && name.find("relative") == std::string::npos &&
            name.find("speed") == std::string::npos)
            return q.id;
    }
    return 0;
}

namespace {

Guid nodeType(const UvcUnit& u)
{
    switch (u.kind) {
    case UvcUnit::CameraTerminal:
        return kNodeTypeCameraTerminal;
    case UvcUnit::ProcessingUnit:
        return kNodeTypeProcessing;
    default:
        return kNodeTypeDevSpecific;
    }
}

// What an errno of UVCIOC_CTRL_QUERY says about the request.
HResult unitFailure(V4l2Device& device, int error)
{
    switch (error) {
    case ENOENT: // no such unit or control
        return E_PROP_ID_UNSUPPORTED;
    case ENOBUFS: // the size is not the control's
    case EBADRQC: // the control does not take this request
        return E_INVALIDARG;
    default:
        return device.failure(error);
    }
}

// Shows the device's units as nodes. A node's index is its place in units(), and V4l2KsControl
// uses the same numbering for nodeId.
class V4l2Topology : public KsTopologyInfo {
public:
    V4l2Topology(std::shared_ptr<void> keep, std::shared_ptr<V4l2Device> device)
        : m_keep(std::move(keep)), m_device(std::move(device))
    {}
    HResult numNodes(uint32_t* count) override
    {
        if (!count)
            return E_POINTER;
        if (!m_device->attached())
            return E_DEVICE_REMOVED;
        *count = uint32_t(m_device->units().size());
        return S_OK;
    }
    // The free function is called as detail::nodeType because this method hides its name inside
    // the class.
    HResult nodeType(uint32_t index, Guid* type) override
    {
        if (!type)
            return E_POINTER;
        if (!m_device->attached())
            return E_DEVICE_REMOVED;
        const auto& units = m_device->units();
        if (index >= units.size())
            return E_INVALIDARG;
        *type = detail::nodeType(units[index]);
        return S_OK;
    }

private:
    std::shared_ptr<void> m_keep;
    std::shared_ptr<V4l2Device> m_device;
};

// Sends property requests to extension units over the filter's descriptor. It does not own m_fd;
// m_keep holds the owner alive, so the descriptor stays open as long as this object exists.
class V4l2KsControl : public KsControl {
public:
    V4l2KsControl(std::shared_ptr<void> keep, std::shared_ptr<V4l2Device> device, int fd)
        : m_keep(std::move(keep)), m_device(std::move(device)), m_fd(fd)
    {}
    // Handles three requests: asking for a control's length, reading its current value and writing
    // it. The property id serves as the control's selector in the unit.
    HResult ksProperty(const KsPropertyNode* property, uint32_t propertyLength, void* data,
                       uint32_t dataLength, uint32_t* bytesReturned) override
    {
        const auto& units = m_device->units();
        NodeRequest r;
        // A unit answers only its own property set: a request meant for
        // another maker's chip never reaches this one.
        const HResult checked = checkNodeRequest(
            property, propertyLength, data, dataLength, bytesReturned, m_device->attached(), units.size(),
            [&units](uint32_t node, const Guid& set) {
                return units[node].kind == UvcUnit::ExtensionUnit && units[node].guid == set;
            },
            &r);
        if (failed(checked))
            return checked;
        const UvcUnit& unit = units[property->nodeId];
        // A selector is one byte and zero is not a control. Without the upper bound, 0x101 would
        // be cut to 1 and reach a different control.
        if (property->id == 0 || property->id > 0xFF)
            return E_PROP_ID_UNSUPPORTED;
        uvc_xu_control_query q;
        std::memset(&q, 0, sizeof q);
        q.unit = unit.id;
        q.selector = uint8_t(property->id);
        // The length arrives as two bytes, low byte first: 18 00 means 24. It is returned in
        // bytesReturned together with E_MORE_DATA, so the caller can size its buffer and ask
        // again.
        if (r.lengthQuery) {
            uint8_t length[2] = {0, 0};
            q.query = UVC_GET_LEN;
            q.size = 2;
            q.data = length;
            if (xioctl(*m_device->calls(), m_fd, UVCIOC_CTRL_QUERY, &q) != 0)
                return unitFailure(*m_device, errno);
            *bytesReturned = uint32_t(length[0] | length[1] << 8);
            return E_MORE_DATA;
        }
        // The driver's size field has 16 bits; a length of 0x10000 would turn into 0 there.
        if (!data || dataLength == 0 || dataLength > 0xFFFF)
            return E_INVALIDARG;
        q.query = r.get ? UVC_GET_CUR : UVC_SET_CUR;
        q.size = uint16_t(dataLength);
        // The driver works directly on the caller's buffer. Its length must be the control's own:
        // uvcvideo answers ENOBUFS otherwise, which unitFailure() turns into E_INVALIDARG.
        q.data = static_cast<uint8_t*>(data);
        if (xioctl(*m_device->calls(), m_fd, UVCIOC_CTRL_QUERY, &q) != 0)
            return unitFailure(*m_device, errno);
        if (r.get)
            *bytesReturned = dataLength;
        return S_OK;
    }

private:
    std::shared_ptr<void> m_keep;
    std::shared_ptr<V4l2Device> m_device;
    const int m_fd;
};

} // namespace

// Returns false with hr and out untouched for any other interface, so the caller can tell "not
// handled here" from an answer.
bool queryV4l2Units(const std::shared_ptr<void>& keep, const std::shared_ptr<V4l2Device>& device, int fd,
                    const Guid& iid, HResult* hr, std::shared_ptr<Unknown>* out)
{
    if (iid == KsTopologyInfo::iid())
        *out = std::make_shared<V4l2Topology>(keep, device);
    else if (iid == KsControl::iid())
        *out = std::make_shared<V4l2KsControl>(keep, device, fd);
    else
        return false;
    *hr = S_OK;
    return true;
}

} // namespace detail

// False also when the path leads to no real camera, or when no mapping has been tried yet.
bool rollMappingRefused(const std::wstring& devicePath)
{
    auto device = std::dynamic_pointer_cast<detail::V4l2Device>(
        detail::Registry::instance().realFamily().find(devicePath));
    return device && device->rollRefused();
}

bool realCameraUnits(const std::wstring& devicePath, RealCameraUnits* out)
{
    using namespace detail;
    if (!out)
        return false;
    auto device = std::dynamic_pointer_cast<V4l2Device>(Registry::instance().realFamily().find(devicePath));
    if (!device || !device->attached())
        return false;
    *out = RealCameraUnits();
    out->devnode = device->node().devnode;
    const auto& units = device->units();
    // Judged by the result: a camera whose descriptors were read but held no known unit also
    // counts as not read.
    out->descriptorsRead = !units.empty();
    for (const auto& u : units)
        if (u.kind == UvcUnit::ExtensionUnit)
            out->extensionUnits.push_back({u.id, u.guid, u.controlCount});
    out->rollAdvertised = device->rollAdvertised();
    KernelCalls& calls = *device->calls();
    // A descriptor of its own, closed again below. If the node cannot be opened, rollMapped keeps
    // its initial value and the rest of the answer still counts.
    const int fd = calls.open(out->devnode, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        out->rollMapped = findRollControl(calls, fd) != 0;
        calls.close(fd);
    }
    return true;
}

// Returns 0 or the errno of the step that failed. EEXIST is passed on as it is, unlike in
// tryRollMapping(), so callers must decide about an existing mapping themselves.
int mapRollControl(const std::string& devnode)
{
    auto calls = systemKernelCalls();
    const int fd = calls->open(devnode, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The error is held in a variable, so closing the node cannot change what is returned.
    const int error = detail::mapRollControl(*calls, fd);
    calls->close(fd);
    return error;
}

} // namespace kvcap
