// Screen and microphone inputs of the recorder as FFmpeg opens them: the
// input format name, the URL and the options that belong to that device.
// The recorder adds its own capture options (frame rate, rectangle, sample
// rate, channels) under the names given here, so it never has to know which
// grabber or sound system it talks to.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kvmedia {

struct InputSource
{
    std::string format; // FFmpeg input format ("x11grab", "pulse", ...)
    std::string url;    // what avformat_open_input gets as its URL
    // Options of this source that come before the recorder's own.
    std::vector<std::pair<std::string, std::string>> options;
    // Whether the source understands the recorder's capture options; a
    // routed test source takes its parameters from its URL instead.
    bool takesCaptureOptions = true;

    bool empty() const { return format.empty(); }
};

// Option names of the desktop grabber.
struct ScreenOptionNames
{
    const char *frameRate;
    const char *size; // "WxH"
    const char *left;
    const char *top;
};
ScreenOptionNames screenOptionNames();

// The desktop of this session: x11grab on $DISPLAY.
InputSource screenInput();

// The microphone that the audio backend of the toolkit lists as deviceName:
// "alsa" reads it through ALSA, any other backend (PulseAudio) through pulse.
// Empty for an empty device name.
InputSource microphoneInput(const std::string &deviceName, const std::string &audioBackend);

} // namespace kvmedia
