#ifndef KV_TEST_CHIPRIG_H
#define KV_TEST_CHIPRIG_H

// One virtual camera with a flash chip, reached the way the application
// reaches it: its moniker from the device enumerator and a capture filter
// bound from that moniker.

#include "capture/kvcapturehooks.h"
#include "capture/kvextensionunit.h"
#include "fwflash.h"

#include <memory>
#include <string>

struct ChipRig {
    std::wstring path;
    std::shared_ptr<kvcap::Moniker> moniker;
    std::shared_ptr<kvcap::BaseFilter> filter;
    int node = -1;

    // A fresh device list holding only this camera.
    static kvcap::VirtualDeviceConfig camera(int chip, bool bootRom = false, uint32_t controlLength = 512)
    {
        kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(0x4b56, 0x0102, L"Flash Camera");
        c.flashChip.present = true;
        c.flashChip.chip = chip;
        c.flashChip.bootRom = bootRom;
        c.flashChip.controlLength = controlLength;
        return c;
    }

    explicit ChipRig(const kvcap::VirtualDeviceConfig& config)
    {
        kvcap::detachAllDevices();
        path = kvcap::attachDevice(config);
        bind();
    }

    // Binds moniker and filter of the chip's current device (after a
    // reboot or power loss it may have come back under another path).
    bool bind()
    {
        moniker.reset();
        filter.reset();
        const std::wstring now = kvcap::flashChipPath(path);
        std::shared_ptr<kvcap::SystemDeviceEnum> devices;
        std::shared_ptr<kvcap::EnumMoniker> list;
        if (now.empty() || kvcap::failed(kvcap::createSystemDeviceEnum(&devices)) ||
            devices->createClassEnumerator(kvcap::kCategoryVideoInput, &list, 0) != kvcap::S_OK)
            return false;
        std::shared_ptr<kvcap::Moniker> m;
        while (list->next(&m) == kvcap::S_OK) {
            std::shared_ptr<kvcap::PropertyBag> bag;
            std::wstring devicePath;
            if (kvcap::succeeded(m->bindToStorage(&bag)) &&
                kvcap::succeeded(bag->read(L"DevicePath", &devicePath)) && devicePath == now) {
                moniker = m;
                return kvcap::succeeded(m->bindToObject(&filter));
            }
        }
        return false;
    }

    HRESULT check() { return TRV_Device_Check(moniker.get(), filter.get(), &node); }

    std::vector<uint8_t> flash(uint32_t address, uint32_t length) const
    {
        return kvcap::readFlash(path, address, length);
    }
};

#endif // KV_TEST_CHIPRIG_H
