#include "supporteddevices.h"

// Our scanner cameras: vendor 4b56, products 0100 to 011e.
const SupportedDevice g_supportedDevices[kSupportedDeviceCount] = {
    {1, L"vid_4b56&pid_0100", "vid_4b56&pid_0100"},  {2, L"vid_4b56&pid_0101", "vid_4b56&pid_0101"},
    {3, L"vid_4b56&pid_0102", "vid_4b56&pid_0102"},  {4, L"vid_4b56&pid_0103", "vid_4b56&pid_0103"},
    {5, L"vid_4b56&pid_0104", "vid_4b56&pid_0104"},  {6, L"vid_4b56&pid_0105", "vid_4b56&pid_0105"},
    {7, L"vid_4b56&pid_0106", "vid_4b56&pid_0106"},  {8, L"vid_4b56&pid_0107", "vid_4b56&pid_0107"},
    {9, L"vid_4b56&pid_0108", "vid_4b56&pid_0108"},  {10, L"vid_4b56&pid_0109", "vid_4b56&pid_0109"},
    {11, L"vid_4b56&pid_010a", "vid_4b56&pid_010a"}, {12, L"vid_4b56&pid_010b", "vid_4b56&pid_010b"},
    {13, L"vid_4b56&pid_010c", "vid_4b56&pid_010c"}, {14, L"vid_4b56&pid_010d", "vid_4b56&pid_010d"},
    {15, L"vid_4b56&pid_010e", "vid_4b56&pid_010e"}, {16, L"vid_4b56&pid_010f", "vid_4b56&pid_010f"},
    {17, L"vid_4b56&pid_0110", "vid_4b56&pid_0110"}, {18, L"vid_4b56&pid_0111", "vid_4b56&pid_0111"},
    {19, L"vid_4b56&pid_0112", "vid_4b56&pid_0112"}, {20, L"vid_4b56&pid_0113", "vid_4b56&pid_0113"},
    {21, L"vid_4b56&pid_0114", "vid_4b56&pid_0114"}, {22, L"vid_4b56&pid_0115", "vid_4b56&pid_0115"},
    {23, L"vid_4b56&pid_0116", "vid_4b56&pid_0116"}, {24, L"vid_4b56&pid_0117", "vid_4b56&pid_0117"},
    {25, L"vid_4b56&pid_0118", "vid_4b56&pid_0118"}, {26, L"vid_4b56&pid_0119", "vid_4b56&pid_0119"},
    {27, L"vid_4b56&pid_011a", "vid_4b56&pid_011a"}, {28, L"vid_4b56&pid_011b", "vid_4b56&pid_011b"},
    {29, L"vid_4b56&pid_011c", "vid_4b56&pid_011c"}, {30, L"vid_4b56&pid_011d", "vid_4b56&pid_011d"},
    {31, L"vid_4b56&pid_011e", "vid_4b56&pid_011e"},
};
