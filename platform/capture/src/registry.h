// Internal state of the capture layer: the attached virtual devices, the
// real ones, which of them are listed, the injected failures and the
// plug-notice subscribers.
#pragma once

#include "capture/kvcapturehooks.h"
#include "device.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <opencv2/core.hpp>

#include "kvscene.h"

namespace kvcap {
namespace detail {

class FlashChip;
class V4l2Family;

struct ControlValue {
    int32_t min, max, step, def, caps;
    int32_t value, flags;
};

// One virtual device, shared by every object made from it. Lives on after
// it was detached (objects may still point at it) with attached false.
class DeviceState : public Device {
public:
    DeviceState(const VirtualDeviceConfig& config, std::wstring path, std::wstring parentId,
                std::wstring interfaceId);

    const VirtualDeviceConfig& config() const { return m_config; }
    bool property(Property which, std::wstring* value) const override;
    HResult makeFilter(std::shared_ptr<BaseFilter>* filter) override;
    // The bridge chip behind the extension unit, or null.
    const std::shared_ptr<FlashChip>& flashChip() const { return m_chip; }
    void setFlashChip(std::shared_ptr<FlashChip> chip) { m_chip = std::move(chip); }

    HResult controlRange(ControlInterface iface, int32_t property, int32_t* min, int32_t* max, int32_t* step,
                         int32_t* def, int32_t* caps);
    HResult controlGet(ControlInterface iface, int32_t property, int32_t* value, int32_t* flags);
    HResult controlSet(ControlInterface iface, int32_t property, int32_t value, int32_t flags);

    std::vector<ControlAccess> controlHistory();
    std::vector<RegisterAccess> registerHistory();
    void clearHistory();
    int registerValue(int32_t address);
    void setRegisterValue(int32_t address, uint16_t value);

    void setBufferLengthError(int bytes) { m_bufferLengthError.store(bytes); }
    int bufferLengthError() const { return m_bufferLengthError.load(); }
    void setFrameLatency(int count) { m_frameLatency.store(count); }
    int frameLatency() const { return m_frameLatency.load(); }

    void startPageTurn(int movingMs);
    void startPageTurnOverFrames(int movingFrames);
    // The upright picture (8-bit BGR) the device shows now; shared with a
    // cache, so read only. A preview frame moves a turn counted in frames
    // on by one.
    cv::Mat render(int width, int height, bool previewFrame = false);
    // Per laser stripe and column, the row where the scene's calibration puts
    // it (-1 where hidden); empty without laser or book scene.
    std::vector<std::vector<float>> laserRows(int width, int height);

private:
    struct RenderKey {
        int width, height;
        bool laser, bridge, cross;
        int spread;
        int32_t brightness, contrast, saturation;
        bool operator==(const RenderKey& o) const;
    };
    ControlValue* findControl(ControlInterface iface, int32_t property);
    void record(ControlInterface iface, ControlOp op, int32_t property, int32_t value, int32_t flags,
                HResult hr);
    cv::Mat renderScene(const RenderKey& key, double turnProgress);
    kvscene::Camera sceneCamera() const;
    kvscene::BookScene bookScene(int width, int height, const RenderKey& key) const;

    const VirtualDeviceConfig m_config;
    std::atomic<int> m_bufferLengthError{0};
    std::atomic<int> m_frameLatency{0};
    std::shared_ptr<FlashChip> m_chip; // set once, before the device is shared

    std::mutex m_mutex; // controls, registers, histories, page turn
    std::map<int32_t, ControlValue> m_cameraControls;
    std::map<int32_t, ControlValue> m_procAmp;
    std::map<int32_t, uint16_t> m_registers;
    bool m_armed = false;
    int32_t m_selected = 0;
    std::thread::id m_selectThread;
    std::vector<ControlAccess> m_controlHistory;
    std::vector<RegisterAccess> m_registerHistory;
    bool m_turning = false;
    int m_spread = 0;
    int m_turnMs = 0;
    int m_turnFrames = 0; // > 0: the turn is counted in preview frames
    int m_turnFrame = 0;
    std::chrono::steady_clock::time_point m_turnStart;

    std::mutex m_renderMutex; // the cache below and the folder scene
    std::vector<std::pair<RenderKey, cv::Mat>> m_cache;
    std::unique_ptr<kvscene::FolderScene> m_folder;
};

class Registry {
public:
    static Registry& instance();
    ~Registry();

    // The devices the enumerator shows now (real cameras are looked for
    // afresh), in order.
    std::vector<std::shared_ptr<Device>> listed();
    // Any device of either family seen and not forgotten, listed or not.
    std::shared_ptr<Device> findAny(const std::wstring& path);
    V4l2Family& realFamily() { return *m_real; }

    // The virtual devices.
    std::vector<std::shared_ptr<DeviceState>> devices();
    std::shared_ptr<DeviceState> find(const std::wstring& path);
    std::wstring attach(const VirtualDeviceConfig& config);
    bool detach(const std::wstring& path);
    void detachAll(bool notify);
    void loadStartup();

    // Flash chips: the one that has had this path (attached or unplugged).
    std::shared_ptr<FlashChip> findChip(const std::wstring& path);
    // The chip of the device reboots: the device leaves and comes back as
    // its flash implies (removal and arrival notices). Never call it under
    // a lock of the chip or the registry.
    void reenumerate(const std::shared_ptr<DeviceState>& device);
    // The chip of the device loses power: the device leaves until
    // restorePower; returns the path it comes back with.
    void powerLoss(const std::shared_ptr<DeviceState>& device);
    std::wstring restorePower(const std::wstring& path);

    // S_OK, or the failure injected for this call.
    HResult check(FailPoint point, const std::wstring& path = std::wstring(), int32_t property = -1);
    void inject(FailPoint point, HResult hr, int times, const std::wstring& path, int32_t property);
    void clearFailures();

    int subscribe(const Guid& interfaceClass, DeviceChangeCallback callback);
    bool unsubscribe(int handle);

private:
    // Which family the enumerator shows (KV_VIRTUAL_CAMERA).
    enum class Listing { Auto, RealOnly, VirtualOnly };

    Registry();
    void ensureLoaded();
    Listing listing();
    // Plug notices of virtual devices are sent only while they are listed.
    bool virtualListed(Listing mode);
    // The real family's scan found cameras gone and arrived.
    void realChanged(const std::vector<std::wstring>& gone, const std::vector<std::wstring>& arrived,
                     bool wasEmpty, bool isEmpty);
    // Runs the udev monitor while someone listens and real cameras count.
    void updateMonitor();
    std::wstring attachLocked(const VirtualDeviceConfig& config, std::shared_ptr<FlashChip> chip = nullptr);
    std::wstring attachChip(const std::shared_ptr<FlashChip>& chip);
    void notify(bool arrived, const std::vector<std::wstring>& paths);

    struct Failure {
        FailPoint point;
        HResult hr;
        int times;
        std::wstring path;
        int32_t property;
    };
    struct Subscriber {
        Guid interfaceClass;
        DeviceChangeCallback callback;
    };

    std::mutex m_mutex;
    bool m_loaded = false;
    Listing m_listing = Listing::Auto;
    int m_nextSerial = 1;
    std::vector<std::shared_ptr<DeviceState>> m_devices;
    std::vector<std::shared_ptr<FlashChip>> m_unpowered; // chips that lost power
    std::vector<Failure> m_failures;
    std::map<int, Subscriber> m_subscribers;
    int m_nextHandle = 1;
    // Last: its monitor thread, which reaches the members above, ends first.
    std::unique_ptr<V4l2Family> m_real;
};

// A new capture filter of the virtual device (graph_capture.cpp).
std::shared_ptr<BaseFilter> makeVirtualFilter(const std::shared_ptr<DeviceState>& device);
// The capture filter's kernel-streaming interfaces (KsTopologyInfo,
// KsControl; extensionunit.cpp). False for any other iid.
bool queryExtensionUnit(const std::shared_ptr<DeviceState>& device, const Guid& iid, HResult* hr,
                        std::shared_ptr<Unknown>* out);

std::string narrow(const std::wstring& s);
std::wstring widen(const std::string& s);
// One line to the log handler (setLogHandler).
void logLine(const std::string& line);

} // namespace detail
} // namespace kvcap
