// Module state of the register transport, reachable by the tests.
#pragma once

#include "controlfuction.h"

constexpr int kMatchedDeviceSlots = 10;

extern ControlFuction g_regAddressChannel;
extern ControlFuction g_regValueChannel;
extern std::shared_ptr<kvcap::Moniker> g_matchedDevices[kMatchedDeviceSlots];
extern std::shared_ptr<kvcap::Moniker> g_selectedDevice;
extern std::shared_ptr<kvcap::BaseFilter> g_captureFilter;
extern std::shared_ptr<kvcap::CameraControl> g_cameraControl;

int findVideoDevice(const char* idText);
int openCameraControl();
