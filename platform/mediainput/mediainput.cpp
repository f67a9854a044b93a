/*
 * Decides which FFmpeg input the recorder opens for screen and microphone. A route set through
 * routeScreen or routeMicrophone wins over the real device until clearRoutes; without one, the
 * screen comes from DISPLAY and the microphone from the named backend. Both routes share one lock
 * and are handed out as copies.
 */
#include "mediainput/mediainput.h"
#include "mediainput/mediainputhooks.h"

#include <cstdlib>
#include <mutex>

namespace kvmedia {
namespace {

std::mutex g_routeLock;
InputSource g_screenRoute;
InputSource g_microphoneRoute;

// Takes a reference so that the copy is made under the lock.
InputSource routed(const InputSource &route)
{
    std::lock_guard<std::mutex> lock(g_routeLock);
    return route;
}

} // namespace

ScreenOptionNames screenOptionNames()
{
    return {"framerate", "video_size", "grab_x", "grab_y"};
}

InputSource screenInput()
{
    InputSource route = routed(g_screenRoute);
    if (!route.empty())
        return route;
    const char *display = std::getenv("DISPLAY");
    return {"x11grab", display ? display : "", {}, true};
}

InputSource microphoneInput(const std::string &deviceName, const std::string &audioBackend)
{
    // Checked before the route, so an empty name yields no input even when a test source is
    // routed.
    if (deviceName.empty())
        return {};
    InputSource route = routed(g_microphoneRoute);
    if (!route.empty())
        return route;
    if (audioBackend == "alsa")
        return {"alsa", deviceName, {}, true};
    return {"pulse", deviceName, {}, true};
}

void routeScreen(const InputSource &source)
{
    std::lock_guard<std::mutex> lock(g_routeLock);
    g_screenRoute = source;
}

void routeMicrophone(const InputSource &source)
{
    std::lock_guard<std::mutex> lock(g_routeLock);
    g_microphoneRoute = source;
}

void clearRoutes()
{
    std::lock_guard<std::mutex> lock(g_routeLock);
    g_screenRoute = {};
    g_microphoneRoute = {};
}

InputSource testTone()
{
    // arealtime paces the generator to the wall clock, as a sound card would.
    return {"lavfi", "sine=frequency=1000:sample_rate=16000,arealtime", {}, false};
}

} // namespace kvmedia
