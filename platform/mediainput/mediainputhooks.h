// Test hooks of the recorder's inputs: every screen or microphone opening
// goes to the routed source instead of the real device. Process-wide; set
// them before a recording starts.
#pragma once

#include "mediainput/mediainput.h"

namespace kvmedia {

void routeScreen(const InputSource &source);
void routeMicrophone(const InputSource &source);
void clearRoutes();

// A live 1000 Hz tone at 16000 Hz, paced like a real microphone.
InputSource testTone();

} // namespace kvmedia
