/*
 * Turns what a device reports over its extension unit into a chip id. The mode word picks the way:
 * below 0x100 the USB ids in the device path are matched against the chip table, with the chip
 * word as fallback; from 0x100 the chip word decides, or info item 12 when both words are equal.
 * The path is read in the first case alone, so a device without one can still be identified in the
 * second.
 */
#include "chipidentification.h"

#include "capture/kvextensionunit.h"

#include <cwctype>

namespace fwflash {

using namespace kvcap;

HResult usbIdsFromPath(const std::wstring& path, uint16_t* vid, uint16_t* pid)
{
    std::wstring upper = path;
    for (auto& c : upper)
        c = wchar_t(std::towupper(wint_t(c)));
    const size_t v = upper.find(L"VID");
    // Both tags are looked for before anything is stored, so a failed call leaves *vid and *pid as
    // they were.
    if (v == std::wstring::npos)
        return kNoVidInPath;
    const size_t p = upper.find(L"PID");
    if (p == std::wstring::npos)
        return kNoPidInPath;
    // Four hexadecimal digits after "VID_" and "PID_"; anything else is a
    // pair no table holds.
    auto hex = [&upper](const wchar_t* tag) -> int {
        const size_t at = upper.find(tag);
        // The tag takes four characters and the digits four more, hence the 8; a path that ends
        // sooner gives -1, which becomes id 0.
        if (at == std::wstring::npos || at + 8 > upper.size())
            return -1;
        int value = 0;
        for (size_t i = at + 4; i < at + 8; ++i) {
            const wchar_t c = upper[i];
            const int digit = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    const int vidValue = hex(L"VID_"), pidValue = hex(L"PID_");
    *vid = vidValue < 0 ? 0 : uint16_t(vidValue);
    *pid = pidValue < 0 ? 0 : uint16_t(pidValue);
    return S_OK;
}

namespace {

HResult devicePath(Moniker* device, std::wstring* path)
{
    if (!device)
        return E_POINTER;
    std::shared_ptr<PropertyBag> bag;
    const HResult hr = device->bindToStorage(&bag);
    if (failed(hr))
        return hr;
    return bag->read(L"DevicePath", path);
}

} // namespace

HResult identifyChip(Moniker* device, XuTransport& transport, int* chipId)
{
    uint16_t mode = 0;
    HResult hr = transport.modeWord(&mode);
    if (failed(hr))
        return hr;
    uint16_t chip = 0;
    if (mode < 0x100) {
        std::wstring path;
        uint16_t vid = 0, pid = 0;
        if (failed(hr = devicePath(device, &path)) || failed(hr = usbIdsFromPath(path, &vid, &pid)))
            return hr;
        for (const auto& c : xu::kChips) {
            // An entry with both ids zero is passed over, since a path with unreadable digits also
            // yields 0 and 0 and would match it.
            if ((c.bootRomVid || c.bootRomPid) && c.bootRomVid == vid && c.bootRomPid == pid) {
                *chipId = c.id;
                return S_OK;
            }
        }
        if (failed(hr = transport.chipWord(&chip)))
            return hr;
        *chipId = chip >> 4;
        return S_OK;
    }
    if (failed(hr = transport.chipWord(&chip)))
        return hr;
    if (chip != mode) {
        *chipId = chip >> 4;
        return S_OK;
    }
    // The firmware answers the mode word with its chip word: item 12 tells.
    std::vector<uint8_t> answer;
    uint32_t length = 0;
    if (failed(hr = transport.info(xu::kInfoChip, 2, &answer)) ||
        failed(hr = transport.controlLength(xu::kSelectorInfo, &length)))
        return hr;
    // The answer is little-endian. An item equal to the info selector's control length stands for
    // chip C; another one loses its low four bits, as the chip word does.
    const uint16_t item = uint16_t(answer[0] | answer[1] << 8);
    *chipId = item == length ? xu::kChips[xu::ChipC].id : item >> 4;
    return S_OK;
}

} // namespace fwflash
