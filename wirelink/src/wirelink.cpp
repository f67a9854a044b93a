/*
 * Binds the first matching video-input device and turns register access into paired property
 * operations. Binding enumerates the devices, selects one, then opens its camera control, which
 * both channels share: one carries the address, the other the value. The exported functions hold
 * the transaction lock throughout; findVideoDevice and openCameraControl take no lock themselves,
 * so their caller has to hold it.
 */
#include "wirelink.h"

#include "controlfuction.h"
#include "wirelinkstate.h"

#include <cstring>
#include <mutex>

using namespace kvcap;

ControlFuction g_regAddressChannel;
ControlFuction g_regValueChannel;
std::shared_ptr<Moniker> g_matchedDevices[kMatchedDeviceSlots];
std::shared_ptr<Moniker> g_selectedDevice;
std::shared_ptr<BaseFilter> g_captureFilter;
std::shared_ptr<CameraControl> g_cameraControl;

namespace {

// One register transaction (select + value) or one binding at a time.
std::mutex g_transaction;

const char kCaptureCategory[] = "{65e8773d-8f56-11d0-a3b9-00a0c9223196}";

// The display name as 8-bit text in a fixed buffer, cut to fit.
void toAnsi(const std::wstring& name, char (&buf)[1024])
{
    size_t n = 0;
    // The n + 1 keeps room for the terminator: at most 1023 characters are copied, and each one
    // outside ASCII becomes '?'.
    for (; n < name.size() && n + 1 < sizeof buf; ++n)
        buf[n] = name[n] < 0x80 ? char(name[n]) : '?';
    buf[n] = '\0';
}

} // namespace

int findVideoDevice(const char* idText)
{
    std::shared_ptr<SystemDeviceEnum> devEnum;
    if (failed(createSystemDeviceEnum(&devEnum)) || !devEnum)
        return 0;
    std::shared_ptr<EnumMoniker> classEnum;
    if (failed(devEnum->createClassEnumerator(kCategoryVideoInput, &classEnum, 0)) || !classEnum)
        return 0;
    classEnum->reset();

    int matched = 0;
    // Matches of an earlier search go first; after a search without a match the slots stay empty,
    // while g_selectedDevice keeps its device.
    for (auto& slot : g_matchedDevices)
        slot.reset();
    std::shared_ptr<Moniker> moniker;
    while (classEnum->next(&moniker) == S_OK) {
        std::shared_ptr<PropertyBag> bag;
        if (failed(moniker->bindToStorage(&bag)) || !bag)
            continue;
        std::wstring friendlyName;
        if (failed(bag->read(L"FriendlyName", &friendlyName)))
            continue;
        std::wstring displayName;
        if (failed(moniker->getDisplayName(&displayName)) || displayName.empty())
            continue;
        char ansi[1024];
        toAnsi(displayName, ansi);
        // Both texts must occur, compared case-sensitively. Matches beyond the last slot are
        // passed over, so the index stays in range.
        if (std::strstr(ansi, idText) && std::strstr(ansi, kCaptureCategory) && matched < kMatchedDeviceSlots)
            g_matchedDevices[matched++] = moniker;
    }
    if (matched == 0)
        return 0;
    g_selectedDevice = g_matchedDevices[0];
    return 1;
}

int openCameraControl()
{
    if (!g_selectedDevice)
        return 0;
    std::shared_ptr<BaseFilter> filter;
    if (failed(g_selectedDevice->bindToObject(&filter)) || !filter)
        return 0;
    // A filter without camera control leaves the earlier binding in use.
    std::shared_ptr<CameraControl> control;
    if (failed(query(filter, &control)) || !control)
        return 0;
    g_captureFilter = filter;
    g_cameraControl = control;

    g_regAddressChannel.assign(g_cameraControl);
    g_regAddressChannel.m_property = CameraControl_Roll;
    // The result is not checked here: a failed range query leaves the binding in place.
    g_regAddressChannel.getRange();

    g_regValueChannel.assign(g_cameraControl);
    g_regValueChannel.m_property = CameraControl_Focus;
    g_regValueChannel.getRange();
    return 1;
}

int Add_USB_Devices(const char* idText)
{
    if (!idText)
        return 0;
    std::lock_guard<std::mutex> lock(g_transaction);
    if (findVideoDevice(idText) != 1)
        return 0;
    // When opening fails, the newly found device stays selected although the channels still use
    // the earlier control.
    return openCameraControl() == 1 ? 1 : 0;
}

int SendProtcol(short address, unsigned short value)
{
    std::lock_guard<std::mutex> lock(g_transaction);
    if (!g_regAddressChannel.isBound() || !g_regValueChannel.isBound())
        return E_HANDLE;
    // The conversion keeps the sign: an address of -1 is sent as -1, not 65535.
    g_regAddressChannel.m_newValue = int32_t(address);
    const HResult selected = g_regAddressChannel.setValue();
    // Without the address the value would land in whatever register was
    // selected before.
    if (failed(selected))
        return selected;
    // The value has no sign: 0xFFFF goes out as 65535.
    g_regValueChannel.m_newValue = int32_t(uint32_t(value));
    return g_regValueChannel.setValue();
}

int ReadProtcol(short address)
{
    std::lock_guard<std::mutex> lock(g_transaction);
    if (!g_regAddressChannel.isBound() || !g_regValueChannel.isBound())
        return -1;
    g_regAddressChannel.m_newValue = int32_t(address);
    if (failed(g_regAddressChannel.setValue()))
        return -1;
    // Must follow the address write under the same lock, as it reads whichever register is
    // selected. On failure m_value still holds an older value, so -1 is returned instead.
    if (failed(g_regValueChannel.getValue()))
        return -1;
    return g_regValueChannel.m_value;
}
