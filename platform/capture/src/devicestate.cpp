// One virtual device: its controls, its register channel and its picture.
#include "registry.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace kvcap {
namespace detail {

namespace {
// Simulates one camera in software: a table of controls, a register channel carried over the roll
// and focus controls, and a picture that follows both. A control call asks the Registry for an
// injected failure, takes m_mutex, applies the request and logs the outcome. render() copies the
// state a picture depends on into a RenderKey under m_mutex, then draws under m_renderMutex, so
// slow drawing does not hold up control calls. Pictures at rest are cached by key, while those of
// a turning page are drawn anew. A finished turn raises m_spread, which changes the key and so the
// page.
constexpr int32_t kAutoManual = CameraControl_Flags_Auto | CameraControl_Flags_Manual;
constexpr int kRegLaser = 0x70;
constexpr int kRegBridge = 0x72;
constexpr int kRegCross = 0x73;
} // namespace

// Decides whether a cached picture may be reused. A new key field that affects drawing has to be
// compared here too, or render() would hand out a picture made for another state.
bool DeviceState::RenderKey::operator==(const RenderKey& o) const
{
    return width == o.width && height == o.height && laser == o.laser && bridge == o.bridge &&
           cross == o.cross && spread == o.spread && brightness == o.brightness && contrast == o.contrast &&
           saturation == o.saturation;
}

DeviceState::DeviceState(const VirtualDeviceConfig& config, std::wstring path, std::wstring parentId,
                         std::wstring interfaceId)
    : Device(std::move(path), std::move(parentId), std::move(interfaceId)), m_config(config)
{
    // The entries read min, max, step, default, caps, value, flags: exposure runs from -13 to -1
    // and starts at -6 on auto.
    m_cameraControls[CameraControl_Exposure] = {-13, -1, 1, -6, kAutoManual, -6, CameraControl_Flags_Auto};
    m_cameraControls[CameraControl_Focus] = {0, 1023, 1, 512, kAutoManual, 512, CameraControl_Flags_Auto};
    // Without a register channel there is no roll entry, so roll requests end in
    // E_PROP_ID_UNSUPPORTED.
    if (config.registerChannel)
        m_cameraControls[CameraControl_Roll] = {
            -32768, 32767, 1, 0, CameraControl_Flags_Manual, 0, CameraControl_Flags_Manual};
    const int32_t manual = VideoProcAmp_Flags_Manual;
    m_procAmp[VideoProcAmp_Brightness] = {-64, 64, 1, 0, manual, 0, manual};
    m_procAmp[VideoProcAmp_Contrast] = {0, 100, 1, 50, manual, 50, manual};
    m_procAmp[VideoProcAmp_Hue] = {-40, 40, 1, 0, manual, 0, manual};
    m_procAmp[VideoProcAmp_Saturation] = {0, 128, 1, 64, manual, 64, manual};
    m_procAmp[VideoProcAmp_Sharpness] = {0, 100, 1, 50, manual, 50, manual};
    m_procAmp[VideoProcAmp_Gamma] = {72, 500, 1, 100, manual, 100, manual};
    m_procAmp[VideoProcAmp_WhiteBalance] = {2800, 6500, 10, 4600, kAutoManual, 4600, VideoProcAmp_Flags_Auto};
    m_procAmp[VideoProcAmp_Gain] = {0, 100, 1, 0, manual, 0, manual};
    m_procAmp[VideoProcAmp_PowerLineFrequency] = {0, 3, 1, 1, manual, 1, manual};
    for (const auto& r : config.registers)
        m_registers[r.first] = r.second;
}

// Gives a property only if the configuration grants it, and otherwise leaves *value as it was.
// path() still works for a device that hides its DevicePath here.
bool DeviceState::property(Property which, std::wstring* value) const
{
    if (which == Property::FriendlyName && m_config.hasFriendlyName) {
        *value = m_config.friendlyName;
        return true;
    }
    if (which == Property::DevicePath && m_config.hasDevicePath) {
        *value = path();
        return true;
    }
    return false;
}

// shared_from_this() requires that the device is already owned by a shared_ptr.
HResult DeviceState::makeFilter(std::shared_ptr<BaseFilter>* filter)
{
    *filter = makeVirtualFilter(std::static_pointer_cast<DeviceState>(shared_from_this()));
    return S_OK;
}

// The result points into the map, so callers hold m_mutex while they use it. It uses find() so
// that asking for an unknown property does not create one.
ControlValue* DeviceState::findControl(ControlInterface iface, int32_t property)
{
    auto& map = iface == ControlInterface::CameraControl ? m_cameraControls : m_procAmp;
    auto it = map.find(property);
    return it == map.end() ? nullptr : &it->second;
}

// Callers already hold m_mutex. Locking it here would deadlock, as std::mutex is not recursive.
void DeviceState::record(ControlInterface iface, ControlOp op, int32_t property, int32_t value, int32_t flags,
                         HResult hr)
{
    ControlAccess a;
    a.iface = iface;
    a.op = op;
    a.property = property;
    a.value = value;
    a.flags = flags;
    a.result = hr;
    a.thread = std::this_thread::get_id();
    m_controlHistory.push_back(a);
}

HResult DeviceState::controlRange(ControlInterface iface, int32_t property, int32_t* min, int32_t* max,
                                  int32_t* step, int32_t* def, int32_t* caps)
{
    if (!min || !max || !step || !def || !caps)
        return E_POINTER;
    const FailPoint point = iface == ControlInterface::CameraControl ? FailPoint::CameraControlGetRange
                                                                     : FailPoint::ProcAmpGetRange;
    // The injected failure is fetched before m_mutex is taken, and it wins over an unplugged
    // device, which in turn wins over an unsupported property.
    HResult hr = Registry::instance().check(point, path(), property);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (succeeded(hr) && !attached())
        hr = E_DEVICE_REMOVED;
    const ControlValue* c = succeeded(hr) ? findControl(iface, property) : nullptr;
    if (succeeded(hr) && !c)
        hr = E_PROP_ID_UNSUPPORTED;
    // The outputs are written only on success. After a failure the caller's variables keep their
    // values and the history shows 0 for default and caps.
    if (c) {
        *min = c->min;
        *max = c->max;
        *step = c->step;
        *def = c->def;
        *caps = c->caps;
    }
    record(iface, ControlOp::GetRange, property, c ? c->def : 0, c ? c->caps : 0, hr);
    return hr;
}

HResult DeviceState::controlGet(ControlInterface iface, int32_t property, int32_t* value, int32_t* flags)
{
    if (!value || !flags)
        return E_POINTER;
    const FailPoint point =
        iface == ControlInterface::CameraControl ? FailPoint::CameraControlGet : FailPoint::ProcAmpGet;
    HResult hr = Registry::instance().check(point, path(), property);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (succeeded(hr) && !attached())
        hr = E_DEVICE_REMOVED;
    if (failed(hr)) {
        record(iface, ControlOp::Get, property, 0, 0, hr);
        return hr;
    }
    // A focus read right after a roll write returns the selected register instead of the focus:
    // with roll set to 0x70, it yields register 0x70, or 0 if that was never set. The selection
    // serves one access, so the next focus read gives the real focus value again.
    if (iface == ControlInterface::CameraControl && property == CameraControl_Focus &&
        m_config.registerChannel && m_armed) {
        m_armed = false;
        auto it = m_registers.find(m_selected);
        *value = it == m_registers.end() ? 0 : it->second;
        *flags = m_config.focusReadFlags;
        RegisterAccess r;
        r.write = false;
        r.address = m_selected;
        r.value = *value;
        r.flags = *flags;
        r.thread = std::this_thread::get_id();
        r.selectThread = m_selectThread;
        m_registerHistory.push_back(r);
        record(iface, ControlOp::Get, property, *value, *flags, S_OK);
        return S_OK;
    }
    const ControlValue* c = findControl(iface, property);
    if (!c) {
        record(iface, ControlOp::Get, property, 0, 0, E_PROP_ID_UNSUPPORTED);
        return E_PROP_ID_UNSUPPORTED;
    }
    *value = c->value;
    *flags = c->flags;
    record(iface, ControlOp::Get, property, *value, *flags, S_OK);
    return S_OK;
}

HResult DeviceState::controlSet(ControlInterface iface, int32_t property, int32_t value, int32_t flags)
{
    const FailPoint point =
        iface == ControlInterface::CameraControl ? FailPoint::CameraControlSet : FailPoint::ProcAmpSet;
    HResult hr = Registry::instance().check(point, path(), property);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (succeeded(hr) && !attached())
        hr = E_DEVICE_REMOVED;
    if (failed(hr)) {
        record(iface, ControlOp::Set, property, value, flags, hr);
        return hr;
    }
    if (iface == ControlInterface::CameraControl && m_config.registerChannel) {
        // First half of a register access: it stores the address and arms the channel for the next
        // focus read or write. Selecting again before that just replaces the address. This branch
        // returns before the range check below, so the roll entry's limits are not applied.
        if (property == CameraControl_Roll) {
            // Selects the register; any address is passed on as given.
            m_selected = value;
            m_armed = true;
            m_selectThread = std::this_thread::get_id();
            m_cameraControls[CameraControl_Roll].value = value;
            record(iface, ControlOp::Set, property, value, flags, S_OK);
            return S_OK;
        }
        if (property == CameraControl_Focus && m_armed) {
            // Disarmed before the value is checked, so a rejected write such as 65536 also uses up
            // the selection. The next focus write then sets the ordinary focus control unless a
            // register is selected again.
            m_armed = false;
            if (value < 0 || value > 0xFFFF) {
                record(iface, ControlOp::Set, property, value, flags, E_INVALIDARG);
                return E_INVALIDARG;
            }
            m_registers[m_selected] = uint16_t(value);
            RegisterAccess r;
            r.write = true;
            r.address = m_selected;
            r.value = value;
            r.flags = flags;
            r.thread = std::this_thread::get_id();
            r.selectThread = m_selectThread;
            m_registerHistory.push_back(r);
            record(iface, ControlOp::Set, property, value, flags, S_OK);
            return S_OK;
        }
    }
    ControlValue* c = findControl(iface, property);
    if (!c)
        hr = E_PROP_ID_UNSUPPORTED;
    else if (flags & CameraControl_Flags_Auto) {
        // In auto mode the passed value is ignored and the stored one stays. The CameraControl
        // flag is tested for both interfaces, so both have to use the same bit for auto.
        if (!(c->caps & CameraControl_Flags_Auto))
            hr = E_INVALIDARG;
        else
            c->flags = CameraControl_Flags_Auto;
    } else if (value < c->min || value > c->max) {
        hr = E_INVALIDARG;
    } else {
        c->value = value;
        c->flags = CameraControl_Flags_Manual;
    }
    record(iface, ControlOp::Set, property, value, flags, hr);
    return hr;
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on using
// the controls.
std::vector<ControlAccess> DeviceState::controlHistory()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_controlHistory;
}

std::vector<RegisterAccess> DeviceState::registerHistory()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registerHistory;
}

void DeviceState::clearHistory()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_controlHistory.clear();
    m_registerHistory.clear();
}

// Returns -1 for a register that was never set, which no stored 16-bit value can equal.
int DeviceState::registerValue(int32_t address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_registers.find(address);
    return it == m_registers.end() ? -1 : it->second;
}

void DeviceState::setRegisterValue(int32_t address, uint16_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_registers[address] = value;
}

void DeviceState::startPageTurn(int movingMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_turning = true;
    m_turnMs = std::max(1, movingMs);
    // Zero frames makes render() time this turn by the clock. Starting a turn during another
    // replaces it, and the spread then advances once, not twice.
    m_turnFrames = 0;
    m_turnStart = std::chrono::steady_clock::now();
}

void DeviceState::startPageTurnOverFrames(int movingFrames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_turning = true;
    // At least one frame, because render() takes zero to mean a turn timed by the clock.
    m_turnFrames = std::max(1, movingFrames);
    m_turnFrame = 0;
}

cv::Mat DeviceState::render(int width, int height, bool previewFrame)
{
    RenderKey key{};
    key.width = width;
    key.height = height;
    // Stays negative while the page is at rest; a turn sets it from 0 to just under 1.
    double progress = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Reads m_registers, so it may only be called inside this locked block. A register that
        // was never set counts as off.
        auto reg = [this](int a) {
            auto it = m_registers.find(a);
            return it != m_registers.end() && it->second != 0;
        };
        key.laser = m_config.laser && reg(kRegLaser);
        key.bridge = m_config.laser && reg(kRegBridge);
        key.cross = m_config.laser && reg(kRegCross);
        if (m_turning && m_turnFrames > 0) {
            // With four moving frames, successive preview calls get 0, 0.25, 0.5 and 0.75, and the
            // fifth call ends the turn and shows the next spread. Other calls see the current
            // progress without advancing it.
            if (m_turnFrame >= m_turnFrames) {
                m_turning = false;
                ++m_spread;
            } else {
                progress = double(m_turnFrame) / m_turnFrames;
                m_turnFrame += previewFrame ? 1 : 0;
            }
        } else if (m_turning) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_turnStart)
                    .count();
            // Nothing runs in the background: the turn ends, and the spread advances, at the first
            // render after the time is up.
            if (ms >= m_turnMs) {
                m_turning = false;
                ++m_spread;
            } else {
                progress = ms / m_turnMs;
            }
        }
        key.spread = m_spread;
        key.brightness = m_procAmp[VideoProcAmp_Brightness].value;
        key.contrast = m_procAmp[VideoProcAmp_Contrast].value;
        key.saturation = m_procAmp[VideoProcAmp_Saturation].value;
    }
    // m_mutex is released by now. This second lock guards m_cache and the folder scene that
    // renderScene() creates.
    std::lock_guard<std::mutex> lock(m_renderMutex);
    // Turning frames bypass the cache because the key does not hold the progress: two moments of
    // one turn would look equal.
    if (progress >= 0)
        return renderScene(key, progress);
    // Cached pictures are handed out shared: callers only read them.
    for (const auto& entry : m_cache)
        if (entry.first == key)
            return entry.second;
    cv::Mat picture = renderScene(key, -1);
    // Keeps up to four pictures and drops the one added first, however recently it was used.
    if (m_cache.size() >= 4)
        m_cache.erase(m_cache.begin());
    m_cache.emplace_back(key, picture);
    return picture;
}

kvscene::Camera DeviceState::sceneCamera() const
{
    kvscene::Camera cam = kvscene::Camera::forMachineType(m_config.modelType);
    // Only the three laser models have light planes.
    cam.hasLaser = cam.hasLaser && m_config.laser && m_config.modelType >= 0 && m_config.modelType <= 2;
    return cam;
}

// The laser is drawn only if both the key and the camera have it. Seed 1 stands for the first
// spread; renderScene() replaces it with the current one.
kvscene::BookScene DeviceState::bookScene(int width, int height, const RenderKey& key) const
{
    kvscene::BookScene scene;
    scene.size = cv::Size(width, height);
    scene.camera = sceneCamera();
    scene.bridgeLight = key.bridge;
    scene.crossLine = key.cross;
    scene.laser = key.laser && scene.camera.hasLaser;
    scene.seed = 1;
    return scene;
}

// Renders a book picture only for the truth data that comes with it. The key is made up with the
// laser on, so the registers play no part and the rows belong to seed 1. The result is empty for
// other scenes, without a laser or when rendering fails.
std::vector<std::vector<float>> DeviceState::laserRows(int width, int height)
{
    RenderKey key{};
    key.laser = true;
    kvscene::BookTruth truth;
    kvscene::BookScene scene = bookScene(width, height, key);
    if (m_config.scene != SceneKind::Book || !scene.laser || kvscene::renderBook(scene, &truth).empty())
        return {};
    std::vector<std::vector<float>> rows;
    for (const auto& r : truth.laserRows)
        rows.push_back(r);
    return rows;
}

// Tries the configured scene first, then a plain document, then a flat dark picture, so a folder
// without pictures still yields a frame. The caller holds m_renderMutex, as m_folder may be
// created here.
cv::Mat DeviceState::renderScene(const RenderKey& key, double turnProgress)
{
    const int w = key.width, h = key.height;
    cv::Mat img;
    bool lit = false; // bridge light and cross line already drawn by the scene
    if (m_config.scene == SceneKind::Folder) {
        if (!m_folder)
            m_folder = std::make_unique<kvscene::FolderScene>(m_config.sceneFolder);
        if (!m_folder->isEmpty())
            img = m_folder->frame(size_t(key.spread), cv::Size(w, h));
    }
    if (img.empty() && m_config.scene == SceneKind::Book) {
        kvscene::BookScene scene = bookScene(w, h, key);
        scene.seed = uint32_t(1 + key.spread);
        if (turnProgress >= 0) {
            // A moving page needs no detail: render small and scale up, so the
            // stream keeps its rate during the turn.
            const double shrink = std::min(1.0, 800.0 / w);
            // A width of 1600 gives a factor of 0.5, so 1600x1200 is drawn at 800x600. Widths up
            // to 800 are not reduced, and the lower limit of 2 keeps a tiny frame from shrinking
            // to nothing.
            scene.size = cv::Size(std::max(2, int(w * shrink)), std::max(2, int(h * shrink)));
            kvscene::PageTurnScript script;
            script.rest = 1.0;
            script.turn = 1.0;
            script.repeat = false;
            // The script rests for one second and turns during the next, so progress 0.25 becomes
            // time 1.25. The cap at 0.999 keeps the time short of the turn's end.
            img = kvscene::renderPageTurn(scene, script, 1.0 + std::min(turnProgress, 0.999));
            if (!img.empty() && img.size() != cv::Size(w, h))
                cv::resize(img, img, cv::Size(w, h), 0, 0, cv::INTER_LINEAR);
        } else {
            img = kvscene::renderBook(scene);
        }
        lit = !img.empty();
    }
    if (img.empty()) {
        kvscene::DocumentScene scene;
        scene.size = cv::Size(w, h);
        scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.75, 4.0);
        scene.seed = uint32_t(7 + key.spread);
        img = kvscene::renderDocument(scene);
        if (img.empty())
            img = cv::Mat(h, w, CV_8UC3, cv::Scalar(24, 23, 22));
    }

    // Contrast scales around level 128 and brightness is added on top. Contrast 75 gives a gain of
    // 1.5 and an offset of -64, so 128 stays 128 and 100 becomes 86.
    if (key.contrast != 50 || key.brightness != 0)
        img.convertTo(img, -1, key.contrast / 50.0, key.brightness + 128.0 * (1.0 - key.contrast / 50.0));
    // Blends with a grey copy using weights that add up to 1: 0 gives pure grey, 64 the unchanged
    // picture, and 128 twice the colour minus the grey.
    if (key.saturation != 64) {
        cv::Mat grey, grey3;
        cv::cvtColor(img, grey, cv::COLOR_BGR2GRAY);
        cv::cvtColor(grey, grey3, cv::COLOR_GRAY2BGR);
        cv::addWeighted(img, key.saturation / 64.0, grey3, 1.0 - key.saturation / 64.0, 0, img);
    }
    // Only the book scene draws its own lights. For other pictures the bridge light is a gain and
    // a lift, taking level 100 to 138.
    if (!lit && key.bridge)
        img.convertTo(img, -1, 1.2, 18);
    if (!lit && key.cross) {
        // The camera is scaled to the frame first, so the crossing point is in this frame's
        // pixels. The lines are 2 pixels thick at 480 rows and 6 at 3000.
        const kvscene::Camera cam = sceneCamera().scaledTo(cv::Size(w, h));
        const cv::Point c(int(cam.cx), int(cam.cy));
        const int t = std::max(2, h / 500);
        cv::line(img, {0, c.y}, {w - 1, c.y}, cv::Scalar(30, 30, 235), t);
        cv::line(img, {c.x, 0}, {c.x, h - 1}, cv::Scalar(30, 30, 235), t);
    }
    return img;
}

} // namespace detail
} // namespace kvcap
