// Device enumeration: the system enumerator, monikers, property bags and the
// device instance-id list.
#include "registry.h"

namespace kvcap {
namespace detail {
namespace {

// Leads a caller from the system enumerator to a device: a category gives an enumerator, which
// hands out monikers, and a moniker gives a property bag or a capture filter. An enumerator and an
// instance-id list each keep the devices listed when they were made, so a later plug shows up only
// in a new one. Monikers and bags share ownership of the device, which therefore outlives an
// unplug. Most steps ask the Registry for an injected failure before doing their work.
class PropertyBagImpl : public PropertyBag {
public:
    explicit PropertyBagImpl(std::shared_ptr<Device> d) : m_device(std::move(d)) {}
    HResult read(const std::wstring& name, std::wstring* value) override
    {
        if (!value)
            return E_POINTER;
        // Failures aimed at one property use 0 for "FriendlyName", 1 for "DevicePath".
        const int32_t which = name == L"FriendlyName" ? 0 : name == L"DevicePath" ? 1 : 2;
        // Asked before the name is judged, so an injected failure also wins over E_INVALIDARG for
        // an unknown name.
        const HResult hr = Registry::instance().check(FailPoint::ReadProperty, m_device->path(), which);
        if (failed(hr))
            return hr;
        if (which == 2)
            return E_INVALIDARG;
        // Read into a local first, so *value changes only when the property exists.
        std::wstring text;
        if (!m_device->property(which == 0 ? Device::Property::FriendlyName : Device::Property::DevicePath,
                                &text))
            return E_INVALIDARG;
        *value = text;
        return S_OK;
    }

private:
    std::shared_ptr<Device> m_device;
};

class MonikerImpl : public Moniker {
public:
    explicit MonikerImpl(std::shared_ptr<Device> d) : m_device(std::move(d)) {}
    HResult bindToStorage(std::shared_ptr<PropertyBag>* bag) override
    {
        if (!bag)
            return E_POINTER;
        bag->reset();
        const HResult hr = Registry::instance().check(FailPoint::BindToStorage, m_device->path());
        if (failed(hr))
            return hr;
        *bag = std::make_shared<PropertyBagImpl>(m_device);
        return S_OK;
    }
    HResult bindToObject(std::shared_ptr<BaseFilter>* filter) override
    {
        if (!filter)
            return E_POINTER;
        // Cleared before anything can fail, so an error never leaves the caller with an earlier
        // filter.
        filter->reset();
        const HResult hr = Registry::instance().check(FailPoint::BindToObject, m_device->path());
        if (failed(hr))
            return hr;
        // A moniker outlives an unplug, so the device has to be checked again at the moment a
        // filter is made.
        if (!m_device->attached())
            return E_DEVICE_REMOVED;
        return m_device->makeFilter(filter);
    }
    HResult getDisplayName(std::wstring* name) override
    {
        if (!name)
            return E_POINTER;
        // The name is built from path(), so it is available even for a device that reports no
        // DevicePath property.
        const HResult hr = Registry::instance().check(FailPoint::GetDisplayName, m_device->path());
        if (failed(hr))
            return hr;
        *name = L"@device:pnp:" + m_device->path();
        return S_OK;
    }

private:
    std::shared_ptr<Device> m_device;
};

class EnumMonikerImpl : public EnumMoniker {
public:
    explicit EnumMonikerImpl(std::vector<std::shared_ptr<Device>> list) : m_list(std::move(list)) {}
    HResult next(std::shared_ptr<Moniker>* moniker) override
    {
        if (!moniker)
            return E_POINTER;
        moniker->reset();
        // Checked before the position moves, so an injected failure skips no device and the next
        // call continues with the same one.
        const HResult hr = Registry::instance().check(FailPoint::EnumNext);
        if (failed(hr))
            return hr;
        // The end is S_FALSE, which COM counts as success, so a loop has to compare with S_OK or
        // test the moniker for null.
        if (m_pos >= m_list.size())
            return S_FALSE;
        *moniker = std::make_shared<MonikerImpl>(m_list[m_pos++]);
        return S_OK;
    }
    HResult reset() override
    {
        // Rewinds over the same list; the Registry is not asked again.
        m_pos = 0;
        return S_OK;
    }

private:
    std::vector<std::shared_ptr<Device>> m_list;
    size_t m_pos = 0;
};

class SystemDeviceEnumImpl : public SystemDeviceEnum {
public:
    HResult createClassEnumerator(const Guid& category, std::shared_ptr<EnumMoniker>* out,
                                  uint32_t flags) override
    {
        if (!out)
            return E_POINTER;
        out->reset();
        if (flags != 0)
            return E_INVALIDARG;
        const HResult hr = Registry::instance().check(FailPoint::CreateClassEnumerator);
        if (failed(hr))
            return hr;
        // An unknown category looks just like an empty list: S_FALSE with *out null. Callers must
        // not take a success code as proof of an enumerator.
        if (category != kCategoryVideoInput)
            return S_FALSE;
        auto list = Registry::instance().listed();
        if (list.empty())
            return S_FALSE;
        *out = std::make_shared<EnumMonikerImpl>(std::move(list));
        return S_OK;
    }
};

class DeviceInfoSetImpl : public DeviceInfoSet {
public:
    DeviceInfoSetImpl()
    {
        // Devices of other kinds come first, as on a real machine.
        m_ids = {L"ROOT\\SYSTEM\\0000", L"PCI\\VEN_8086&DEV_A36D&SUBSYS_00000000&REV_10\\3&11583659&0&A0",
                 L"USB\\ROOT_HUB30\\4&2B4E3A1D&0&0"};
        // Each device adds two neighbouring entries, parent before interface. The first device
        // sits at 3 and 4, the second at 5 and 6, and one unrelated entry closes the list.
        for (const auto& d : Registry::instance().listed()) {
            m_ids.push_back(d->parentInstanceId());
            m_ids.push_back(d->interfaceInstanceId());
        }
        m_ids.push_back(L"HID\\VID_046D&PID_C52B&MI_00\\8&1A2C3D4E&0&0000");
    }
    HResult instanceId(int index, std::wstring* id) override
    {
        if (!id)
            return E_POINTER;
        const HResult hr = Registry::instance().check(FailPoint::DeviceInstanceId);
        if (failed(hr))
            return hr;
        // The negative test comes first, since the cast would turn -1 into a huge index.
        // E_NO_MORE_ITEMS tells a caller counting upwards to stop.
        if (index < 0 || size_t(index) >= m_ids.size())
            return E_NO_MORE_ITEMS;
        *id = m_ids[size_t(index)];
        return S_OK;
    }

private:
    std::vector<std::wstring> m_ids;
};

} // namespace
} // namespace detail

// The object made here holds no devices; the list is read later, in createClassEnumerator().
HResult createSystemDeviceEnum(std::shared_ptr<SystemDeviceEnum>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    const HResult hr = detail::Registry::instance().check(FailPoint::CreateDeviceEnum);
    if (failed(hr))
        return hr;
    *out = std::make_shared<detail::SystemDeviceEnumImpl>();
    return S_OK;
}

HResult getPresentDevices(std::shared_ptr<DeviceInfoSet>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    // An injected failure returns before the set is built, and it is the set's constructor that
    // reads the device list.
    const HResult hr = detail::Registry::instance().check(FailPoint::GetPresentDevices);
    if (failed(hr))
        return hr;
    *out = std::make_shared<detail::DeviceInfoSetImpl>();
    return S_OK;
}

} // namespace kvcap
