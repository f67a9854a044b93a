/*
 * Looks for a supported scanner among the video-input devices, hands its identifier to the
 * transport and turns the exported calls into register reads and writes. Addresses and values
 * travel as hexadecimal text down to sendData and readData, which parse them just before the
 * transport call. zuna_RL_initS comes first, because it enters COM for the device search and
 * chooses the scanner for the later register calls.
 */
#include "scanrig.h"

#include "scanrigdevice.h"
#include "supporteddevices.h"
#include "wirelink.h"

#include "capture/kvcapture.h"

#include <cstdlib>
#include <cwchar>

using namespace kvcap;

namespace {

// At unload: leaves the COM initialisation of the unloading thread.
struct ComRelease {
    ~ComRelease()
    {
        coFreeUnusedLibraries();
        coUninitialize();
    }
} g_comRelease;

// Text that does not start with a hexadecimal number gives 0, not an error, and the mask keeps the
// low 16 bits: "12345" becomes 0x2345.
uint16_t parseHex(const char* text)
{
    return uint16_t(std::strtoul(text, nullptr, 16) & 0xFFFF);
}

} // namespace

int sendData(const char* address, const char* value)
{
    return SendProtcol(short(parseHex(address)), parseHex(value));
}

int readData(const char* address)
{
    return ReadProtcol(short(parseHex(address)));
}

// Gives the machineIndex of the first match in enumeration order. -10 stands for no match or a
// failed enumeration; the table's indices run from 1 to 31, so initDevice then finds no row and
// binds nothing.
int findMachineIndex()
{
    int result = -10;
    std::shared_ptr<SystemDeviceEnum> devEnum;
    if (failed(createSystemDeviceEnum(&devEnum)) || !devEnum)
        return -10;
    std::shared_ptr<EnumMoniker> classEnum;
    if (devEnum->createClassEnumerator(kCategoryVideoInput, &classEnum, 0) != S_OK || !classEnum)
        return -10;
    classEnum->reset();
    std::shared_ptr<Moniker> moniker;
    if (classEnum->next(&moniker) != S_OK)
        return -10;
    // A continue in this loop jumps to the while condition, which fetches the next moniker, so a
    // device without readable storage or path is skipped and the search goes on.
    do {
        std::shared_ptr<PropertyBag> bag;
        if (failed(moniker->bindToStorage(&bag)) || !bag)
            continue;
        std::wstring path;
        if (bag->read(L"DevicePath", &path) != S_OK)
            continue;
        wchar_t buf[2048] = {};
        std::wcsncpy(buf, path.c_str(), 2047);
        wchar_t id[18] = {};
        std::wcsncpy(id, buf + 8, 17);
        for (const auto& row : g_supportedDevices) {
            if (std::wcscmp(id, row.usbId) == 0) {
                result = row.machineIndex;
                break;
            }
        }
    } while (result == -10 && classEnum->next(&moniker) == S_OK);
    return result;
}

int initDevice()
{
    const int index = findMachineIndex();
    for (const auto& row : g_supportedDevices) {
        if (row.machineIndex == index) {
            Add_USB_Devices(row.transportId);
            break;
        }
    }
    return 1;
}

int zuna_RL_initS()
{
    coInitializeEx(COINIT_APARTMENTTHREADED);
    initDevice();
    return 1;
}

void zuna_RL_deinitS()
{
    coUninitialize();
}

int zuna_RL_USBLink()
{
    return 0;
}

extern "C" __attribute__((visibility("default"), alias("zuna_RL_USBLink"))) int zuna_RL_readZero();

int zuna_RL_readFirmwareVersion(int part)
{
    static const char* const kRegisters[4] = {"FD", "FC", "E4", "E5"};
    if (part < 0 || part > 3)
        return -1;
    return readData(kRegisters[part]);
}

int zuna_RL_lineControl(int on)
{
    sendData("70", on == 1 ? "01" : "00");
    return 0;
}

int zuna_RL_CrosslineControl(int on)
{
    sendData("73", on == 1 ? "01" : "00");
    return 0;
}

int zuna_RL_bridgeControl(int on)
{
    sendData("72", on == 1 ? "01" : "00");
    return 0;
}

int zuna_RL_getPagesizeStatus()
{
    return readData("82");
}

int zuna_RL_OperateFinish(int failed)
{
    return sendData("90", failed == 0 ? "01" : "00");
}

int zuna_RL_A3A4Switch(const char* value)
{
    if (!value)
        return -1;
    return sendData("82", value);
}
