// The device registry, failure injection, plug notices, the start-up
// configuration and the test hooks that reach them.
#include "registry.h"

#include "flashchip.h"
#include "v4l2.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <opencv2/core/persistence.hpp>
#include <sstream>

namespace kvcap {
namespace detail {

// Keeps the list of virtual devices, decides whether they or the real cameras are shown, and tells
// subscribers when that view changes. The first use loads the start-up devices named by an
// environment variable; later calls attach, detach, repower or re-enumerate them, and check lets
// injected failures replace a result. m_mutex guards the lists and is not recursive, so notices,
// calls into the real family and methods that lock for themselves come after it is released. The
// rest parses the JSON device configuration and offers free functions that forward to the single
// Registry.
std::string narrow(const std::wstring& s)
{
    std::string out;
    out.reserve(s.size());
    for (wchar_t c : s)
        out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

// Decodes UTF-8 by taking a lead byte and then as many continuation bytes as it announces. E2 82
// AC gives 2, then 0x82, then 0x20AC. A byte that breaks a sequence is not consumed, so E2 82 41
// yields U+FFFD followed by 'A'.
std::wstring widen(const std::string& s)
{
    // The configuration file is UTF-8; a broken sequence becomes U+FFFD.
    std::wstring out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char lead = static_cast<unsigned char>(s[i++]);
        if (lead < 0x80) {
            out.push_back(wchar_t(lead));
            continue;
        }
        // The high bits of the lead byte tell how many bytes follow. Zero here means a stray
        // continuation byte or an invalid lead, since ASCII has been handled above.
        const int extra = (lead & 0xE0) == 0xC0   ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : 0;
        // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
        // bytes.
        uint32_t code = lead & (0x3F >> extra);
        int got = 0;
        while (got < extra && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
            code = code << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
            ++got;
        }
        // The smallest code that needs each length, indexed by extra. It rejects overlong forms:
        // C0 80 decodes to 0, which is below 0x80. The surrogate range and codes above 0x10FFFF
        // are refused below as well.
        static const uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        const bool ok = extra > 0 && got == extra && code >= kLeast[extra] && code <= 0x10FFFF &&
                        (code < 0xD800 || code > 0xDFFF);
        out.push_back(ok ? wchar_t(code) : wchar_t(0xFFFD));
    }
    return out;
}

namespace {
// Guards g_logHandler. It is apart from the registry's mutex, so ensureLoaded can log while
// holding that one.
std::mutex g_logMutex;
std::function<void(const std::string&)> g_logHandler;
} // namespace

// Copies the handler and calls it after the lock is released, so a handler may itself log or
// install another handler without deadlock. Without a handler the line goes to stderr.
void logLine(const std::string& line)
{
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        handler = g_logHandler;
    }
    if (handler)
        handler(line);
    else
        std::fprintf(stderr, "kvcapture: %s\n", line.c_str());
}

Registry& Registry::instance()
{
    // Built at first use, so code that runs during static initialization can already reach it.
    static Registry registry;
    return registry;
}

// The real family reports its changes through this callback, which ends in realChanged and takes
// m_mutex. For that reason the registry calls into m_real without holding the mutex.
Registry::Registry()
    : m_real(std::make_unique<V4l2Family>(
          [this](const std::vector<std::wstring>& gone, const std::vector<std::wstring>& arrived,
                 bool wasEmpty, bool isEmpty) { realChanged(gone, arrived, wasEmpty, isEmpty); }))
{}

Registry::~Registry() = default;

void Registry::ensureLoaded()
{
    // Called with m_mutex held; start-up devices send no notices (nobody
    // can have subscribed to a registry that was never used).
    if (m_loaded)
        return;
    m_loaded = true;
    std::vector<VirtualDeviceConfig> configs;
    // Unset or empty selects Auto with the default camera, "real" shows real cameras alone,
    // "virtual" the default camera alone, and "none" starts with no device in VirtualOnly mode.
    // Another value is the path of a configuration file.
    const char* env = std::getenv("KV_VIRTUAL_CAMERA");
    const std::string value = env ? env : "";
    m_listing = Listing::VirtualOnly;
    if (value.empty() || value == "real") {
        m_listing = value.empty() ? Listing::Auto : Listing::RealOnly;
        if (m_listing == Listing::Auto)
            configs.push_back(defaultScannerCamera());
    } else if (value == "virtual") {
        configs.push_back(defaultScannerCamera());
    } else if (value != "none") {
        std::ifstream in(value);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // A file that can't be read is not parsed, and its message is chosen by the state of the
        // stream. Both failures are logged and lead to the default camera.
        if (!in || !parseDeviceConfig(text.str(), &configs, &error)) {
            logLine(value + ": " + (in ? error : std::string("cannot read the file")) +
                    "; using the default virtual camera");
            // assign also drops devices that were parsed before the faulty entry, so a bad file is
            // not used in part.
            configs.assign(1, defaultScannerCamera());
        }
    }
    for (const auto& c : configs)
        attachLocked(c);
}

Registry::Listing Registry::listing()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    return m_listing;
}

// Whether virtual devices are visible now; callers use it to decide if a change deserves a notice.
// In Auto mode they are hidden as soon as the family knows a real camera. Call without m_mutex, as
// mode is passed in for that purpose.
bool Registry::virtualListed(Listing mode)
{
    return mode == Listing::VirtualOnly || (mode == Listing::Auto && m_real->known().empty());
}

// The devices an enumeration shows. Mode and virtual devices are copied under the lock, then the
// real family is asked without it. In Auto mode one real camera is enough to hide the virtual
// ones; RealOnly returns the real list even when empty.
std::vector<std::shared_ptr<Device>> Registry::listed()
{
    Listing mode;
    std::vector<std::shared_ptr<Device>> virtualDevices;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ensureLoaded();
        mode = m_listing;
        virtualDevices.assign(m_devices.begin(), m_devices.end());
    }
    if (mode == Listing::VirtualOnly)
        return virtualDevices;
    // Real cameras first; the virtual camera stands in while there is none.
    std::vector<std::shared_ptr<Device>> real = m_real->present();
    if (mode == Listing::RealOnly || !real.empty())
        return real;
    return virtualDevices;
}

// Looks a path up among the virtual devices first and then the real ones, whatever the listing
// mode shows.
std::shared_ptr<Device> Registry::findAny(const std::wstring& path)
{
    if (auto d = find(path))
        return d;
    return m_real->find(path);
}

// Turns a change in the real family into notices that match what listed() shows. In Auto mode the
// first real camera makes the virtual ones disappear and the loss of the last brings them back, so
// subscribers hear of those too.
void Registry::realChanged(const std::vector<std::wstring>& gone, const std::vector<std::wstring>& arrived,
                           bool wasEmpty, bool isEmpty)
{
    Listing mode;
    std::vector<std::wstring> standIns;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        mode = m_listing;
        if (mode == Listing::Auto)
            for (const auto& d : m_devices)
                standIns.push_back(d->path());
    }
    if (mode == Listing::VirtualOnly)
        return;
    if (wasEmpty && !isEmpty)
        notify(false, standIns);
    notify(false, gone);
    notify(true, arrived);
    if (!wasEmpty && isEmpty)
        notify(true, standIns);
}

// Keeps the real family's monitoring on while somebody subscribes to capture devices and real
// cameras can be listed. It is called after each change to the subscribers and after a reload,
// which may change the mode.
void Registry::updateMonitor()
{
    bool want = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ensureLoaded();
        if (m_listing != Listing::VirtualOnly)
            for (const auto& s : m_subscribers)
                want = want || s.second.interfaceClass == kCategoryCapture;
    }
    // Passed on after the lock is released, because the family reports back through realChanged,
    // which needs m_mutex.
    m_real->setMonitoring(want);
}

// Returns a copy, so the caller can walk the list without the lock while devices come and go.
std::vector<std::shared_ptr<DeviceState>> Registry::devices()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    return m_devices;
}

std::shared_ptr<DeviceState> Registry::find(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    for (const auto& d : m_devices)
        if (d->path() == path)
            return d;
    return nullptr;
}

// Builds a device and adds it to the list; the caller holds m_mutex and sends the notice after
// releasing it. With chip given, the device is another appearance of that chip; otherwise a chip
// is created if the configuration asks for one. Returns the device's path.
std::wstring Registry::attachLocked(const VirtualDeviceConfig& requested, std::shared_ptr<FlashChip> chip)
{
    // Used up even when serial and path are both given, so generated names don't repeat a number.
    const int n = m_nextSerial++;
    wchar_t buf[256];
    VirtualDeviceConfig config = requested;
    // Filled in before the chip is made, because the chip is built from this configuration and
    // later supplies the one the device enumerates with.
    if (config.serial.empty()) {
        std::swprintf(buf, 256, L"KV%04d", n);
        config.serial = buf;
    }
    if (config.flashChip.present && !chip) {
        chip = std::make_shared<FlashChip>(config.flashChip, config);
        chip->powerOn();
        // From here on the chip's view counts: ids and path below are taken from what it
        // enumerates as, not from the request.
        config = chip->enumerationConfig();
    }
    std::wstring path = config.devicePath;
    if (path.empty()) {
        // n makes generated paths differ twice, in the instance part and in the last field: n = 3
        // gives 0x2b1c0d5 + 0x3039 = 0x2b1f10e and 0003. The device instance id below repeats this
        // sum in upper case, so the two must be changed together.
        std::swprintf(buf, 256, L"\\\\?\\usb#vid_%04x&pid_%04x&mi_00#7&%x&0&%04d#", config.vendorId,
                      config.productId, 0x2b1c0d5u + unsigned(n) * 0x1013u, n);
        path = buf + guidToWString(kCategoryCapture) + L"\\global";
    }
    std::swprintf(buf, 256, L"USB\\VID_%04X&PID_%04X\\", config.vendorId, config.productId);
    const std::wstring parentId = buf + config.serial;
    std::swprintf(buf, 256, L"USB\\VID_%04X&PID_%04X&MI_00\\7&%X&0&%04d", config.vendorId, config.productId,
                  0x2b1c0d5u + unsigned(n) * 0x1013u, n);
    auto device = std::make_shared<DeviceState>(config, path, parentId, std::wstring(buf));
    if (chip) {
        device->setFlashChip(chip);
        // The chip remembers its paths, which lets findChip and restorePower find it by one it no
        // longer uses.
        chip->addPath(path, config.vendorId, config.productId);
    }
    m_devices.push_back(device);
    return path;
}

// Powers the chip up and attaches a device for it. powerOn comes first, so that enumerationConfig
// describes the chip as it is after starting. The chip is passed on to attachLocked, which then
// does not create a new one.
std::wstring Registry::attachChip(const std::shared_ptr<FlashChip>& chip)
{
    chip->powerOn();
    const VirtualDeviceConfig config = chip->enumerationConfig();
    std::wstring path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = attachLocked(config, chip);
    }
    // No notice while the virtual devices are hidden behind a real camera: subscribers would hear
    // of a device that listed() does not show.
    if (virtualListed(listing()))
        notify(true, {path});
    return path;
}

// Finds a chip by a path it has now or had before, so a caller keeps reaching it after a
// re-enumeration changed the path. Attached devices are searched first, then chips without power;
// null when neither knows the path.
std::shared_ptr<FlashChip> Registry::findChip(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    for (const auto& d : m_devices)
        if (d->flashChip() && d->flashChip()->hasHadPath(path))
            return d->flashChip();
    for (const auto& c : m_unpowered)
        if (c->hasHadPath(path))
            return c;
    return nullptr;
}

// Unplugs the device and attaches a new one for the same chip, so subscribers see a removal and
// then an arrival. If another caller has already detached it, detach returns false and no second
// device appears.
void Registry::reenumerate(const std::shared_ptr<DeviceState>& device)
{
    if (!device->flashChip() || !detach(device->path()))
        return;
    attachChip(device->flashChip());
}

// Detaches the device and keeps its chip in m_unpowered, where restorePower can find it. A device
// without a chip stays attached.
void Registry::powerLoss(const std::shared_ptr<DeviceState>& device)
{
    if (!device->flashChip() || !detach(device->path()))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unpowered.push_back(device->flashChip());
}

// Brings back a chip that powerLoss put aside and returns the path of its new device, or an empty
// string when no waiting chip has had this path.
std::wstring Registry::restorePower(const std::wstring& path)
{
    std::shared_ptr<FlashChip> chip;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_unpowered.begin(); it != m_unpowered.end(); ++it) {
            if ((*it)->hasHadPath(path)) {
                chip = *it;
                // Taken out under the lock, so two callers can't restore the same chip. attachChip
                // locks for itself and therefore runs after this block.
                m_unpowered.erase(it);
                break;
            }
        }
    }
    return chip ? attachChip(chip) : std::wstring();
}

// Loads the start-up devices first, so the new one is added to them instead of taking their place.
std::wstring Registry::attach(const VirtualDeviceConfig& config)
{
    std::wstring path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ensureLoaded();
        path = attachLocked(config);
    }
    if (virtualListed(listing()))
        notify(true, {path});
    return path;
}

// Removes one virtual device; false when the path is unknown. Of two callers with the same path
// just one finds it in the list, which reenumerate and powerLoss rely on.
bool Registry::detach(const std::wstring& path)
{
    std::shared_ptr<DeviceState> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ensureLoaded();
        for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
            if ((*it)->path() == path) {
                gone = *it;
                m_devices.erase(it);
                break;
            }
        }
    }
    if (!gone)
        return false;
    // The shared pointer keeps the device alive after it left the list. A running stream sees the
    // cleared flag at its next turn and ends.
    gone->setAttached(false);
    if (virtualListed(listing()))
        notify(false, {path});
    return true;
}

void Registry::detachAll(bool notifyRemoval)
{
    std::vector<std::wstring> paths;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Marks the registry as loaded even if it was not yet used, so the next call finds it
        // empty instead of bringing in the start-up devices.
        m_loaded = true;
        for (const auto& d : m_devices) {
            d->setAttached(false);
            paths.push_back(d->path());
        }
        m_devices.clear();
        m_unpowered.clear();
    }
    if (notifyRemoval && virtualListed(listing()))
        notify(false, paths);
}

// Starts over from the environment variable, which is read again. The old devices leave without a
// notice and the new ones arrive without one.
void Registry::loadStartup()
{
    detachAll(false);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Undoes the mark that detachAll has just set; without this ensureLoaded would return at
        // once and leave the list empty.
        m_loaded = false;
        ensureLoaded();
    }
    updateMonitor();
}

// Calls the subscribers of the capture category for one path after another. The callbacks are
// copied first and run without m_mutex, so they may attach, detach, subscribe or list devices. The
// caller must not hold the mutex either.
void Registry::notify(bool arrived, const std::vector<std::wstring>& paths)
{
    std::vector<DeviceChangeCallback> callbacks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& s : m_subscribers)
            if (s.second.interfaceClass == kCategoryCapture)
                callbacks.push_back(s.second.callback);
    }
    for (const auto& path : paths)
        for (const auto& cb : callbacks)
            cb(arrived, path);
}

// Returns the result of the first injected failure that fits this point, or S_OK. Code calls it
// before doing its work, so an injected failure leaves the state unchanged there.
HResult Registry::check(FailPoint point, const std::wstring& path, int32_t property)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& f : m_failures) {
        // A spent entry stays in the list with times 0 and is passed over.
        if (f.point != point || f.times == 0)
            continue;
        // The path decides when both sides name one. A failure without a path hits every device,
        // and a call that passes no path is hit by a failure aimed at one device.
        if (!f.path.empty() && !path.empty() && f.path != path)
            continue;
        // A negative property in the failure matches whatever property is asked for.
        if (f.property >= 0 && f.property != property)
            continue;
        // A count of 2 fails two calls and then lets the third through. A negative count is not
        // lowered and lasts until clearFailures.
        if (f.times > 0)
            --f.times;
        return f.hr;
    }
    return S_OK;
}

// Appends to the list, and check takes the first match, so an earlier unlimited failure hides a
// later one for the same point, path and property.
void Registry::inject(FailPoint point, HResult hr, int times, const std::wstring& path, int32_t property)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failures.push_back({point, hr, times, path, property});
}

void Registry::clearFailures()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failures.clear();
}

int Registry::subscribe(const Guid& interfaceClass, DeviceChangeCallback callback)
{
    // 0 tells the caller that nothing was registered. check locks m_mutex itself, so it runs
    // before the lock below.
    if (!callback || failed(check(FailPoint::RegisterNotification)))
        return 0;
    int handle;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handle = m_nextHandle++;
        m_subscribers[handle] = {interfaceClass, std::move(callback)};
    }
    updateMonitor();
    return handle;
}

bool Registry::unsubscribe(int handle)
{
    bool erased;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        erased = m_subscribers.erase(handle) > 0;
    }
    // If that was the last capture subscriber, this switches the monitoring off.
    updateMonitor();
    return erased;
}

} // namespace detail

using detail::Registry;

// ------------------------------------------------------------ configuration
VirtualDeviceConfig defaultScannerCamera()
{
    // parseDeviceConfig starts each device from these values, so a change here also alters
    // configured devices that leave the key out.
    VirtualDeviceConfig c;
    // Document cameras offer both shapes: 4:3 for pages, 16:9 for the screen.
    c.mjpgSizes = {{640, 480},   {1280, 720},  {1280, 960},  {1600, 1200},
                   {1920, 1080}, {2048, 1536}, {2592, 1944}, {3840, 2160}};
    c.yuy2Sizes = {{640, 480}, {1280, 960}};
    c.stillSizes = {{2592, 1944}, {1600, 1200}};
    c.registers = {{0x82, 1}, {0x90, 0}, {0xFD, 1}, {0xFC, 2}, {0xE4, 0x20}, {0xE5, 0x26}};
    c.flashChip.present = true;
    return c;
}

VirtualDeviceConfig plainWebcam(uint16_t vendorId, uint16_t productId, const std::wstring& name)
{
    VirtualDeviceConfig c;
    c.friendlyName = name;
    c.vendorId = vendorId;
    c.productId = productId;
    c.modelType = -1;
    c.laser = false;
    c.registerChannel = false;
    // Without a still pin makeVirtualFilter creates no still types, whatever still sizes the
    // configuration holds.
    c.stillPin = false;
    c.mjpgSizes = {{640, 480}, {1280, 720}};
    c.yuy2Sizes = {{640, 480}, {1280, 720}};
    c.frameRate = 30.0;
    c.scene = SceneKind::Document;
    return c;
}

namespace {

// Reads a list such as [[640, 480], [1280, 960]]. A missing key keeps the sizes already in out; a
// list that is present replaces them.
bool readSizes(const cv::FileNode& node, std::vector<FrameSize>* out, std::string* error)
{
    if (node.empty())
        return true;
    if (!node.isSeq()) {
        *error = "a size list must be an array of [width, height]";
        return false;
    }
    out->clear();
    for (const auto& item : node) {
        if (!item.isSeq() || item.size() != 2 || !item[0].isInt() || !item[1].isInt()) {
            *error = "a size must be [width, height]";
            return false;
        }
        const int w = int(item[0]), h = int(item[1]);
        // The width must be even because YUY2 stores pixels in pairs. The check applies to MJPG
        // and still lists as well.
        if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || w % 2 != 0) {
            *error = "a size must be even in width and between 1 and 16384";
            return false;
        }
        out->push_back({w, h});
    }
    return true;
}

// Reads an id written as a string, such as "1a2b" for 0x1A2B. A missing key keeps the default. A
// number instead of a string becomes an empty text and fails the length check.
bool readHexId(const cv::FileNode& node, uint16_t* out, std::string* error)
{
    if (node.empty())
        return true;
    const std::string text = node.isString() ? std::string(node) : std::string();
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (text.size() != 4 || *end != '\0' || v > 0xFFFF) {
        *error = "vid and pid must be four hexadecimal characters";
        return false;
    }
    *out = uint16_t(v);
    return true;
}

// Overlays the keys that are present on the chip's current values. On an error the chip may be
// partly changed, which is harmless to the caller because it then discards the whole device.
bool readFlashChip(const cv::FileNode& node, FlashChipConfig* chip, std::string* error)
{
    if (node.empty())
        return true;
    if (node.isInt() && int(node) == 0) { // "flashChip": false
        chip->present = false;
        return true;
    }
    if (!node.isMap()) {
        *error = "flashChip must be an object or false";
        return false;
    }
    chip->present = true;
    if (!node["chip"].empty()) {
        const std::string name = node["chip"].isString() ? std::string(node["chip"]) : std::string();
        if (name.size() != 1 || name[0] < 'A' || name[0] > 'F') {
            *error = "flashChip.chip must be one of A to F";
            return false;
        }
        // The letter becomes an index: 'A' is 0 and 'F' is 5.
        chip->chip = name[0] - 'A';
    }
    // Reads an optional number within low and high, both included, and leaves out untouched when
    // the key is missing. A fraction is cut off after the range check.
    auto number = [&](const char* key, int64_t low, int64_t high, int64_t* out) {
        const cv::FileNode v = node[key];
        if (v.empty())
            return true;
        // A value that is no number becomes -1, which lies below each lower limit used here and so
        // is reported as out of range. The negated comparison also refuses NaN.
        const double d = v.isInt() || v.isReal() ? double(v) : -1.0;
        if (!(d >= double(low) && d <= double(high))) {
            *error = std::string("flashChip.") + key + " is out of range";
            return false;
        }
        *out = int64_t(d);
        return true;
    };
    // 64-bit copies, so that one reader serves fields of different types and the limit 0xFFFFFFFF
    // fits. They are written back after all five have passed.
    int64_t flashSize = chip->flashSize, length = chip->controlLength, version = chip->version,
            item12 = chip->item12, bootRom = chip->bootRom;
    if (!number("flashSize", 0x48000, 0x1000000, &flashSize) || !number("controlLength", 4, 4096, &length) ||
        !number("version", 0, 0xFFFFFFFFLL, &version) || !number("item12", 0, 0xFFFF, &item12) ||
        !number("bootRom", 0, 1, &bootRom))
        return false;
    chip->flashSize = uint32_t(flashSize);
    chip->controlLength = uint32_t(length);
    chip->version = uint32_t(version);
    chip->item12 = int(item12);
    chip->bootRom = bootRom != 0;
    for (auto key : {"board", "platform", "project"}) {
        if (node[key].empty())
            continue;
        // Tells the three keys apart by their letters: 'b' is board, and the second letter
        // separates platform from project. A further key would need a test of its own.
        std::string& text = key[0] == 'b' ? chip->board : key[1] == 'l' ? chip->platform : chip->project;
        // Longer texts are cut to 31 bytes without an error.
        text = std::string(node[key]).substr(0, 31);
    }
    if (!node["bootRomIds"].empty()) {
        const std::string ids =
            node["bootRomIds"].isString() ? std::string(node["bootRomIds"]) : std::string();
        char* end = nullptr;
        const unsigned long vid = std::strtoul(ids.c_str(), &end, 16);
        // "1234:abcd" stops the first conversion at the colon and the second at the end. If the
        // first stops elsewhere, pid becomes 0x10000, which the range check below refuses.
        const unsigned long pid = end && *end == ':' ? std::strtoul(end + 1, &end, 16) : 0x10000;
        if (ids.size() != 9 || ids[4] != ':' || !end || *end != '\0' || vid > 0xFFFF || pid > 0xFFFF) {
            *error = "flashChip.bootRomIds must be vid:pid in hexadecimal";
            return false;
        }
        chip->bootRomVid = uint16_t(vid);
        chip->bootRomPid = uint16_t(pid);
    }
    return true;
}

} // namespace

// Parses {"devices": [...]} into configurations. It returns false at the first fault with a
// message in error, which may be null. devices is cleared at the start and may hold the entries
// before the faulty one after a failure, so use it on success alone.
bool parseDeviceConfig(const std::string& json, std::vector<VirtualDeviceConfig>* devices, std::string* error)
{
    std::string scratch;
    if (!error)
        error = &scratch;
    devices->clear();
    // OpenCV reports malformed JSON and some wrong value types by throwing; the handler turns that
    // into the same false and message as the checks here.
    try {
        cv::FileStorage fs(json,
                           cv::FileStorage::READ | cv::FileStorage::MEMORY | cv::FileStorage::FORMAT_JSON);
        if (!fs.isOpened()) {
            *error = "not a JSON document";
            return false;
        }
        const cv::FileNode list = fs["devices"];
        if (!list.isSeq()) {
            *error = "\"devices\" must be an array";
            return false;
        }
        for (const auto& d : list) {
            // Keys left out keep the values of the default scanner camera. An entry that names
            // just its MJPG sizes therefore still offers the default YUY2 sizes.
            VirtualDeviceConfig c = defaultScannerCamera();
            if (!d["name"].empty())
                c.friendlyName = detail::widen(std::string(d["name"]));
            if (!readHexId(d["vid"], &c.vendorId, error) || !readHexId(d["pid"], &c.productId, error))
                return false;
            if (!d["serial"].empty())
                c.serial = detail::widen(std::string(d["serial"]));
            if (!d["modelType"].empty())
                c.modelType = int(d["modelType"]);
            if (!d["laser"].empty())
                c.laser = int(d["laser"]) != 0;
            if (!d["registerChannel"].empty())
                c.registerChannel = int(d["registerChannel"]) != 0;
            if (!d["stillPin"].empty())
                c.stillPin = int(d["stillPin"]) != 0;
            if (!d["frameRate"].empty()) {
                c.frameRate = double(d["frameRate"]);
                // Written as a negation so that NaN is refused along with zero and negative rates.
                if (!(c.frameRate > 0 && c.frameRate <= 120)) {
                    *error = "frameRate must be above 0 and at most 120";
                    return false;
                }
            }
            if (!readSizes(d["mjpg"], &c.mjpgSizes, error) || !readSizes(d["yuy2"], &c.yuy2Sizes, error) ||
                !readSizes(d["still"], &c.stillSizes, error))
                return false;
            if (!d["scene"].empty()) {
                const std::string s = d["scene"];
                if (s == "book")
                    c.scene = SceneKind::Book;
                else if (s == "document")
                    c.scene = SceneKind::Document;
                else if (s == "folder")
                    c.scene = SceneKind::Folder;
                else {
                    *error = "scene must be book, document or folder";
                    return false;
                }
            }
            if (!d["folder"].empty())
                c.sceneFolder = std::string(d["folder"]);
            // Stored in the register map, not in a field of its own; the cast keeps the low 16
            // bits.
            if (!d["pageSize"].empty())
                c.registers[0x82] = uint16_t(int(d["pageSize"]));
            const cv::FileNode fw = d["firmware"];
            if (!fw.empty()) {
                if (!fw.isSeq() || fw.size() != 4) {
                    *error = "firmware must hold four numbers";
                    return false;
                }
                // The order of the four numbers in the file: the first goes to 0xFD, the last to
                // 0xE5. The defaults correspond to [1, 2, 32, 38].
                const int regs[4] = {0xFD, 0xFC, 0xE4, 0xE5};
                for (int i = 0; i < 4; ++i)
                    c.registers[regs[i]] = uint16_t(int(fw[i]));
            }
            if (!readFlashChip(d["flashChip"], &c.flashChip, error))
                return false;
            // Reached when both lists are given and empty, as missing ones keep the defaults. The
            // filter would otherwise have no type for its capture pin.
            if (c.mjpgSizes.empty() && c.yuy2Sizes.empty()) {
                *error = "a device needs at least one size";
                return false;
            }
            devices->push_back(c);
        }
    } catch (const cv::Exception& e) {
        *error = e.what();
        return false;
    }
    return true;
}

// -------------------------------------------------------------------- hooks
std::wstring attachDevice(const VirtualDeviceConfig& config)
{
    return Registry::instance().attach(config);
}

bool detachDevice(const std::wstring& devicePath)
{
    return Registry::instance().detach(devicePath);
}

void detachAllDevices(bool notify)
{
    Registry::instance().detachAll(notify);
}

void loadStartupDevices()
{
    Registry::instance().loadStartup();
}

// Lists the virtual devices whether or not the listing mode shows them; real cameras are not
// included.
std::vector<std::wstring> attachedDevices()
{
    std::vector<std::wstring> paths;
    for (const auto& d : Registry::instance().devices())
        paths.push_back(d->path());
    return paths;
}

void injectFailure(FailPoint point, HResult hr, int times, const std::wstring& devicePath, int32_t property)
{
    Registry::instance().inject(point, hr, times, devicePath, property);
}

void clearFailures()
{
    Registry::instance().clearFailures();
}

void setBufferLengthError(const std::wstring& devicePath, int bytes)
{
    // An unknown path is ignored without an error. find searches the virtual devices, so a real
    // camera's path has no effect here either.
    if (auto d = Registry::instance().find(devicePath))
        d->setBufferLengthError(bytes);
}

void setFrameLatency(const std::wstring& devicePath, int frames)
{
    if (auto d = Registry::instance().find(devicePath))
        d->setFrameLatency(std::max(0, frames));
}

std::vector<ControlAccess> controlHistory(const std::wstring& devicePath)
{
    auto d = Registry::instance().find(devicePath);
    // An unknown device and one without accesses both give an empty list.
    return d ? d->controlHistory() : std::vector<ControlAccess>();
}

std::vector<RegisterAccess> registerHistory(const std::wstring& devicePath)
{
    auto d = Registry::instance().find(devicePath);
    return d ? d->registerHistory() : std::vector<RegisterAccess>();
}

void clearHistory(const std::wstring& devicePath)
{
    if (auto d = Registry::instance().find(devicePath))
        d->clearHistory();
}

int registerValue(const std::wstring& devicePath, int32_t address)
{
    auto d = Registry::instance().find(devicePath);
    // -1 stands for an unknown device.
    return d ? d->registerValue(address) : -1;
}

void setRegisterValue(const std::wstring& devicePath, int32_t address, uint16_t value)
{
    if (auto d = Registry::instance().find(devicePath))
        d->setRegisterValue(address, value);
}

int framesDelivered(const std::wstring& devicePath)
{
    // findAny covers real cameras too, unlike the setters above. The count holds samples that a
    // grabber callback took.
    auto d = Registry::instance().findAny(devicePath);
    return d ? d->frames.load() : 0;
}

int stillsDelivered(const std::wstring& devicePath)
{
    auto d = Registry::instance().findAny(devicePath);
    return d ? d->stills.load() : 0;
}

bool deliveringFrame(const std::wstring& devicePath)
{
    auto d = Registry::instance().findAny(devicePath);
    // True while the stream thread is between waking up and finishing its delivery, callbacks
    // included.
    return d && d->delivering.load() > 0;
}

void startPageTurn(const std::wstring& devicePath, int movingMs)
{
    if (auto d = Registry::instance().find(devicePath))
        d->startPageTurn(movingMs);
}

void startPageTurnOverFrames(const std::wstring& devicePath, int movingFrames)
{
    if (auto d = Registry::instance().find(devicePath))
        d->startPageTurnOverFrames(movingFrames);
}

std::vector<std::vector<float>> laserStripeRows(const std::wstring& devicePath, int width, int height)
{
    auto d = Registry::instance().find(devicePath);
    // The size is checked here, so the device is not asked for an empty picture.
    if (!d || width <= 0 || height <= 0)
        return {};
    return d->laserRows(width, height);
}

std::vector<uint8_t> renderPicture(const std::wstring& devicePath, int width, int height)
{
    auto d = Registry::instance().find(devicePath);
    if (!d || width <= 0 || height <= 0)
        return {};
    const cv::Mat m = d->render(width, height);
    // Copies the pixel bytes, because the matrix and its memory end with this function.
    return std::vector<uint8_t>(m.datastart, m.dataend);
}

int registerDeviceNotification(const Guid& interfaceClass, DeviceChangeCallback callback)
{
    // Returns a handle for unregisterDeviceNotification, or 0 when the callback is empty or a
    // failure was injected.
    return Registry::instance().subscribe(interfaceClass, std::move(callback));
}

bool unregisterDeviceNotification(int handle)
{
    return Registry::instance().unsubscribe(handle);
}

void setLogHandler(std::function<void(const std::string& line)> handler)
{
    std::lock_guard<std::mutex> lock(detail::g_logMutex);
    // An empty handler sends the log back to stderr. A call that has already copied the old
    // handler may still finish with it.
    detail::g_logHandler = std::move(handler);
}

void setKernelCalls(std::shared_ptr<KernelCalls> calls)
{
    // Goes to the real camera family; reaching it this way does not load the start-up devices.
    Registry::instance().realFamily().setCalls(std::move(calls));
}

int framesDropped(const std::wstring& devicePath)
{
    auto d = Registry::instance().findAny(devicePath);
    return d ? d->dropped.load() : 0;
}

} // namespace kvcap
