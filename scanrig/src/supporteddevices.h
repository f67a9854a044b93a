// The scanner cameras Scanrig drives.
#pragma once

struct SupportedDevice {
    int machineIndex;
    wchar_t usbId[18];    // compared with characters 8 to 24 of the device path
    char transportId[18]; // handed to Add_USB_Devices
};

constexpr int kSupportedDeviceCount = 31;
extern const SupportedDevice g_supportedDevices[kSupportedDeviceCount];
