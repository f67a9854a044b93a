// One virtual device: its controls, its register channel and its picture.
#include "registry.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <random>

namespace kvcap {
namespace detail {

namespace {
constexpr int32_t kAutoManual = CameraControl_Flags_Auto | CameraControl_Flags_Manual;
constexpr int kRegLaser = 0x70;
constexpr int kRegBridge = 0x72;
constexpr int kRegCross = 0x73;
} // namespace

bool DeviceState::RenderKey::operator==(const RenderKey& o) const
{
    return width == o.width && height == o.height && laser == o.laser && bridge == o.bridge && cross == o.cross &&
           spread == o.spread && brightness == o.brightness && contrast == o.contrast && saturation == o.saturation;
}

DeviceState::DeviceState(const VirtualDeviceConfig& config, std::wstring path, std::wstring parentId,
                         std::wstring interfaceId)
    : m_config(config), m_path(std::move(path)), m_parentId(std::move(parentId)),
      m_interfaceId(std::move(interfaceId))
{
    m_cameraControls[CameraControl_Exposure] = {-13, -1, 1, -6, kAutoManual, -6, CameraControl_Flags_Auto};
    m_cameraControls[CameraControl_Focus] = {0, 1023, 1, 512, kAutoManual, 512, CameraControl_Flags_Auto};
    if (config.registerChannel)
        m_cameraControls[CameraControl_Roll] = {-32768, 32767, 1, 0, CameraControl_Flags_Manual, 0,
                                                CameraControl_Flags_Manual};
    const int32_t manual = VideoProcAmp_Flags_Manual;
    m_procAmp[VideoProcAmp_Brightness] = {-64, 64, 1, 0, manual, 0, manual};
    m_procAmp[VideoProcAmp_Contrast] = {0, 100, 1, 50, manual, 50, manual};
    m_procAmp[VideoProcAmp_Hue] = {-40, 40, 1, 0, manual, 0, manual};
    m_procAmp[VideoProcAmp_Saturation] = {0, 128, 1, 64, manual, 64, manual};
    m_procAmp[VideoProcAmp_Sharpness] = {0, 100, 1, 50, manual, 50, manual};
    m_procAmp[VideoProcAmp_Gamma] = {72, 500, 1, 100, manual, 100, manual};
    m_procAmp[VideoProcAmp_WhiteBalance] = {2800, 6500, 10, 4600, kAutoManual, 4600, VideoProcAmp_Flags_Auto};
    m_procAmp[VideoProcAmp_Gain] = {0, 100, 1, 0, manual, 0, manual};
    for (const auto& r : config.registers)
        m_registers[r.first] = r.second;
}

ControlValue* DeviceState::findControl(ControlInterface iface, int32_t property)
{
    auto& map = iface == ControlInterface::CameraControl ? m_cameraControls : m_procAmp;
    auto it = map.find(property);
    return it == map.end() ? nullptr : &it->second;
}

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
    const FailPoint point =
        iface == ControlInterface::CameraControl ? FailPoint::CameraControlGetRange : FailPoint::ProcAmpGetRange;
    HResult hr = Registry::instance().check(point, m_path, property);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (succeeded(hr) && !attached())
        hr = E_DEVICE_REMOVED;
    const ControlValue* c = succeeded(hr) ? findControl(iface, property) : nullptr;
    if (succeeded(hr) && !c)
        hr = E_PROP_ID_UNSUPPORTED;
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
    HResult hr = Registry::instance().check(point, m_path, property);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (succeeded(hr) && !attached())
        hr = E_DEVICE_REMOVED;
    if (failed(hr)) {
        record(iface, ControlOp::Get, property, 0, 0, hr);
        return hr;
    }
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
    HResult hr = Registry::instance().check(point, m_path, property);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (succeeded(hr) && !attached())
        hr = E_DEVICE_REMOVED;
    if (failed(hr)) {
        record(iface, ControlOp::Set, property, value, flags, hr);
        return hr;
    }
    if (iface == ControlInterface::CameraControl && m_config.registerChannel) {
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
    m_turnStart = std::chrono::steady_clock::now();
}

cv::Mat DeviceState::render(int width, int height)
{
    RenderKey key{};
    key.width = width;
    key.height = height;
    double progress = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto reg = [this](int a) {
            auto it = m_registers.find(a);
            return it != m_registers.end() && it->second != 0;
        };
        key.laser = m_config.laser && reg(kRegLaser);
        key.bridge = m_config.laser && reg(kRegBridge);
        key.cross = m_config.laser && reg(kRegCross);
        if (m_turning) {
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                          m_turnStart)
                                  .count();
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
    std::lock_guard<std::mutex> lock(m_renderMutex);
    if (progress >= 0)
        return renderScene(key, progress);
    // Cached pictures are handed out shared: callers only read them.
    for (const auto& entry : m_cache)
        if (entry.first == key)
            return entry.second;
    cv::Mat picture = renderScene(key, -1);
    if (m_cache.size() >= 4)
        m_cache.erase(m_cache.begin());
    m_cache.emplace_back(key, picture);
    return picture;
}

namespace {

const cv::Scalar kDesk(24, 23, 22);
const cv::Scalar kPaper(200, 203, 206);
const cv::Scalar kInk(70, 66, 64);

// Text lines of one page inside rect, different for each seed.
void printLines(cv::Mat& img, const cv::Rect& rect, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> len(0.55, 1.0);
    const double margin = rect.width * 0.09;
    const double spacing = rect.height / 34.0;
    const int thick = std::max(1, int(spacing * 0.35));
    for (double y = rect.y + margin + spacing; y < rect.y + rect.height - margin; y += spacing) {
        const double w = (rect.width - 2 * margin) * (rng() % 9 == 0 ? len(rng) * 0.5 : len(rng));
        cv::rectangle(img, cv::Rect(int(rect.x + margin), int(y) - thick, std::max(1, int(w)), thick), kInk,
                      cv::FILLED);
    }
}

} // namespace

cv::Mat DeviceState::renderScene(const RenderKey& key, double turnProgress)
{
    const int w = key.width, h = key.height;
    cv::Mat img(h, w, CV_8UC3, kDesk);
    bool drawn = false;
    if (m_config.scene == SceneKind::Folder) {
        if (!m_folderListed) {
            m_folderListed = true;
            std::vector<cv::String> all;
            try {
                cv::glob(m_config.sceneFolder + "/*", all, false);
            } catch (const cv::Exception&) {
            }
            std::sort(all.begin(), all.end());
            for (const auto& f : all)
                if (cv::haveImageReader(f))
                    m_folderFiles.push_back(f);
        }
        for (size_t i = 0; i < m_folderFiles.size() && !drawn; ++i) {
            const cv::Mat src = cv::imread(m_folderFiles[(size_t(key.spread) + i) % m_folderFiles.size()],
                                           cv::IMREAD_COLOR);
            if (src.empty())
                continue;
            const double s = std::min(double(w) / src.cols, double(h) / src.rows);
            cv::Mat scaled;
            cv::resize(src, scaled, cv::Size(std::max(1, int(src.cols * s)), std::max(1, int(src.rows * s))), 0, 0,
                       cv::INTER_AREA);
            scaled.copyTo(img(cv::Rect((w - scaled.cols) / 2, (h - scaled.rows) / 2, scaled.cols, scaled.rows)));
            drawn = true;
        }
    }
    if (!drawn && m_config.scene == SceneKind::Book) {
        const cv::Rect book(int(w * 0.1), int(h * 0.08), int(w * 0.8), int(h * 0.84));
        const int fold = w / 2;
        cv::rectangle(img, book, kPaper, cv::FILLED);
        printLines(img, cv::Rect(book.x, book.y, fold - book.x, book.height), uint32_t(key.spread) * 2 + 1);
        printLines(img, cv::Rect(fold, book.y, book.x + book.width - fold, book.height),
                   uint32_t(key.spread) * 2 + 2);
        // Stack edges at both outer sides, shading into the fold.
        const int edge = std::max(2, w / 400);
        for (int i = 1; i <= 3; ++i) {
            cv::line(img, {book.x - i * edge, book.y + i * edge}, {book.x - i * edge, book.y + book.height - i * edge},
                     cv::Scalar(150, 150, 150), 1);
            cv::line(img, {book.x + book.width + i * edge - 1, book.y + i * edge},
                     {book.x + book.width + i * edge - 1, book.y + book.height - i * edge}, cv::Scalar(150, 150, 150),
                     1);
        }
        const int shade = std::max(2, w / 30);
        for (int x = fold - shade; x < fold + shade; ++x) {
            const double f = 0.55 + 0.45 * std::abs(x - fold + 0.5) / shade;
            cv::Mat col = img(cv::Rect(x, book.y, 1, book.height));
            col.convertTo(col, -1, f, 0);
        }
        if (turnProgress >= 0) {
            // The turning page: its free edge swings from the right side over the spine.
            const double reach = (book.x + book.width - fold) * std::cos(turnProgress * CV_PI);
            const int lift = int(book.height * 0.06 * std::sin(turnProgress * CV_PI));
            const cv::Point pts[4] = {{fold, book.y}, {int(fold + reach), book.y - lift},
                                      {int(fold + reach), book.y + book.height + lift}, {fold, book.y + book.height}};
            cv::fillConvexPoly(img, pts, 4, cv::Scalar(176, 180, 184), cv::LINE_AA);
            cv::polylines(img, std::vector<cv::Point>(pts, pts + 4), true, cv::Scalar(90, 90, 90), 2, cv::LINE_AA);
        }
        drawn = true;
    }
    if (!drawn) {
        // A sheet on the desk, turned a little.
        const double sh = h * 0.8, sw = sh * 210.0 / 297.0;
        cv::Mat sheet(int(sh), int(sw), CV_8UC3, kPaper);
        printLines(sheet, cv::Rect(0, 0, sheet.cols, sheet.rows), uint32_t(key.spread) + 7);
        cv::Mat rot = cv::getRotationMatrix2D(cv::Point2f(float(sw / 2), float(sh / 2)), 4.0, 1.0);
        rot.at<double>(0, 2) += w / 2.0 - sw / 2;
        rot.at<double>(1, 2) += h / 2.0 - sh / 2;
        cv::warpAffine(sheet, img, rot, img.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
    }

    if (key.contrast != 50 || key.brightness != 0)
        img.convertTo(img, -1, key.contrast / 50.0, key.brightness + 128.0 * (1.0 - key.contrast / 50.0));
    if (key.saturation != 64) {
        cv::Mat grey, grey3;
        cv::cvtColor(img, grey, cv::COLOR_BGR2GRAY);
        cv::cvtColor(grey, grey3, cv::COLOR_GRAY2BGR);
        cv::addWeighted(img, key.saturation / 64.0, grey3, 1.0 - key.saturation / 64.0, 0, img);
    }
    if (key.bridge)
        img.convertTo(img, -1, 1.2, 18);

    const Calibration* cal = calibrationFor(m_config.modelType);
    const double s = cal ? h / cal->workHeight : 1.0;
    if (key.cross) {
        const cv::Point c = cal ? cv::Point(int(cal->cx * s), int(cal->cy * s)) : cv::Point(w / 2, h / 2);
        const int t = std::max(2, h / 500);
        cv::line(img, {0, c.y}, {w - 1, c.y}, cv::Scalar(30, 30, 235), t);
        cv::line(img, {c.x, 0}, {c.x, h - 1}, cv::Scalar(30, 30, 235), t);
    }
    if (key.laser && cal) {
        // The pages lie flat on the desk, so each stripe is where its light
        // plane meets the plane Z = deskDepth, seen through the intrinsics.
        const double fx = cal->fx * s, fy = cal->fy * s, cx = cal->cx * s, cy = cal->cy * s;
        const double Z = cal->deskDepth;
        const double sigma = std::max(1.5, h / 700.0);
        const int reach = int(std::ceil(3 * sigma));
        for (const auto& p : cal->planes) {
            for (int u = 0; u < w; ++u) {
                const double X = (u - cx) * Z / fx;
                const double Y = -(p[0] * X + p[2] * Z + p[3]) / p[1];
                const double v = fy * Y / Z + cy;
                for (int r = int(std::floor(v)) - reach; r <= int(std::ceil(v)) + reach; ++r) {
                    if (r < 0 || r >= h)
                        continue;
                    const double g = std::exp(-0.5 * (r - v) * (r - v) / (sigma * sigma));
                    cv::Vec3b& px = img.at<cv::Vec3b>(r, u);
                    px[2] = cv::saturate_cast<uchar>(px[2] + 230 * g);
                    px[1] = cv::saturate_cast<uchar>(px[1] * (1 - 0.5 * g));
                    px[0] = cv::saturate_cast<uchar>(px[0] * (1 - 0.5 * g));
                }
            }
        }
    }
    return img;
}

} // namespace detail
} // namespace kvcap
