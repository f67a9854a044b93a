// Exported C interface of the Scanrig library. Everything not marked
// SCANRIG_API is hidden.
//
// Drives the scanner camera's laser line, cross line and bridge light and
// reads its page-size and firmware registers through Wirelink. Register
// writes return 0 (or the transport's result); reads return the value, or
// -1 when no scanner is bound or the read failed.
#pragma once

#if defined(Scanrig_BUILDING)
#define SCANRIG_API extern "C" __attribute__((visibility("default")))
#else
#define SCANRIG_API extern "C"
#endif

// Enters COM on the calling thread and binds the first supported scanner
// among the video-input devices. Always 1.
SCANRIG_API int zuna_RL_initS();
SCANRIG_API void zuna_RL_deinitS();
// Two names of one function: 0, touches nothing.
SCANRIG_API int zuna_RL_USBLink();
SCANRIG_API int zuna_RL_readZero();
// Parts 0 to 3 read registers 0xFD, 0xFC, 0xE4, 0xE5; any other part is -1.
SCANRIG_API int zuna_RL_readFirmwareVersion(int part);
// on == 1 switches on, any other value off (registers 0x70, 0x73, 0x72).
SCANRIG_API int zuna_RL_lineControl(int on);
SCANRIG_API int zuna_RL_CrosslineControl(int on);
SCANRIG_API int zuna_RL_bridgeControl(int on);
// Register 0x82.
SCANRIG_API int zuna_RL_getPagesizeStatus();
// Writes 1 to register 0x90 after success (failed == 0), else 0.
SCANRIG_API int zuna_RL_OperateFinish(int failed);
// Writes the hexadecimal text (low 16 bits) to register 0x82; -1 and no
// write for a null text.
SCANRIG_API int zuna_RL_A3A4Switch(const char* value);
