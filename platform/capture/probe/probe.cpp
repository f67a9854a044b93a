// kvcapture_probe: checks cameras by hand through the capture layer, the way
// the program reaches them.
//   kvcapture_probe                 lists the cameras with their formats and,
//                                   for real ones, their extension units and
//                                   whether roll is mapped
//   kvcapture_probe N [folder]      opens camera N (from 1), streams two
//                                   seconds, takes a still and writes
//                                   preview.png and still.jpg to the folder
#include "capture/kvcapturehooks.h"
#include "capture/kvextensionunit.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <thread>
#include <vector>

using namespace kvcap;

namespace {

// Characters from 0x80 up become a single '?', so the result is plain ASCII with one char per
// wchar_t. Text that was ASCII to begin with can therefore be widened again char by char without
// loss, as printUnits and probe do with the device path.
std::string narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w)
        s.push_back(c < 0x80 ? char(c) : '?');
    return s;
}

// Holds the newest sample and the number of samples received. The mutex guards last, while count
// is atomic so that probe can poll it during streaming without taking the lock.
struct Keep : SampleGrabberCallback {
    std::mutex mutex;
    std::vector<uint8_t> last;
    std::atomic<int> count{0};
    HResult bufferCB(double, uint8_t* buffer, long length) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Copies the bytes, so last does not depend on the caller's buffer after the callback
        // returns. Each sample replaces the one before it.
        last.assign(buffer, buffer + length);
        ++count;
        return S_OK;
    }
};

// Collects the video input devices in enumeration order. That order is the numbering the user
// sees: list prints position plus one, and probe takes the same number back. A failure gives an
// empty vector, the same as having no camera.
std::vector<std::shared_ptr<Moniker>> cameras()
{
    std::vector<std::shared_ptr<Moniker>> out;
    std::shared_ptr<SystemDeviceEnum> devices;
    std::shared_ptr<EnumMoniker> list;
    // The enumerator call is compared with S_OK rather than passed to failed(), because in
    // DirectShow an empty category answers S_FALSE, a success code that comes without an
    // enumerator to walk.
    if (failed(createSystemDeviceEnum(&devices)) ||
        devices->createClassEnumerator(kCategoryVideoInput, &list, 0) != S_OK)
        return out;
    std::shared_ptr<Moniker> m;
    while (list->next(&m) == S_OK)
        out.push_back(m);
    return out;
}

// A moniker whose property bag cannot be bound gives an empty string, so callers need no error
// path.
std::string text(const std::shared_ptr<Moniker>& m, const wchar_t* name)
{
    std::shared_ptr<PropertyBag> bag;
    std::wstring value;
    if (succeeded(m->bindToStorage(&bag)))
        bag->read(name, &value);
    return narrow(value);
}

std::string typeText(const MediaType& t)
{
    const VideoInfoHeader* vi = t.videoInfo();
    if (!vi)
        return "?";
    const char* sub = t.subtype == kSubtypeMJPG ? "MJPG" : t.subtype == kSubtypeYUY2 ? "YUY2" : "other";
    char buf[64];
    // avgTimePerFrame counts units of 100 ns, so 1e7 divided by it is frames per second: 333333
    // prints as 30.0/s. A zero or negative interval prints 0.0 instead of being divided by.
    std::snprintf(buf, sizeof buf, "%s %dx%d %.1f/s", sub, vi->bmiHeader.width, vi->bmiHeader.height,
                  vi->avgTimePerFrame > 0 ? 1e7 / double(vi->avgTimePerFrame) : 0.0);
    return buf;
}

// Returns 1 so that a caller can report and leave with an exit code in one statement.
int fail(const char* what, HResult hr)
{
    std::fprintf(stderr, "%s failed: 0x%08x\n", what, unsigned(hr));
    return 1;
}

// A real camera's extension units (the chip's marked) and its roll control.
void printUnits(const std::string& path)
{
    RealCameraUnits units;
    // When the layer has no unit data for this path, nothing at all is printed for the camera.
    if (!realCameraUnits(std::wstring(path.begin(), path.end()), &units))
        return;
    if (!units.descriptorsRead)
        std::printf("   units: descriptors not readable\n");
    // Needs descriptorsRead as well, so that unreadable descriptors are not also reported as a
    // camera without extension units.
    if (units.descriptorsRead && units.extensionUnits.empty())
        std::printf("   extension units: none\n");
    for (const auto& u : units.extensionUnits)
        std::printf("   extension unit %d %s, %d controls%s\n", u.unitId, guidToString(u.guid).c_str(),
                    u.controlCount, u.guid == xu::kPropertySet ? " (firmware flashing)" : "");
    std::printf("   roll: %s\n", units.rollMapped       ? "mapped (register channel available)"
                                 : units.rollAdvertised ? "not mapped (make install-udev-rule)"
                                                        : "none");
}

int list()
{
    const auto all = cameras();
    if (all.empty())
        std::printf("no camera\n");
    int n = 0;
    for (const auto& m : all) {
        // The number is used up before the camera is opened, so one that cannot be opened still
        // keeps its place and the later numbers stay valid for probe.
        std::printf("%d  %s\n   %s\n", ++n, text(m, L"FriendlyName").c_str(), text(m, L"DevicePath").c_str());
        std::shared_ptr<BaseFilter> filter;
        std::shared_ptr<StreamConfig> config;
        const HResult hr = m->bindToObject(&filter);
        if (failed(hr) || failed(query(filter, &config))) {
            std::printf("   cannot be opened: 0x%08x\n", unsigned(hr));
            continue;
        }
        int count = 0;
        config->getNumberOfCapabilities(&count);
        for (int i = 0; i < count; ++i) {
            MediaType t;
            if (succeeded(config->getStreamCaps(i, &t)))
                std::printf("   %s\n", typeText(t).c_str());
        }
        printUnits(text(m, L"DevicePath"));
    }
    return 0;
}

// Prints one row per control. A control whose range cannot be read, or whose whole interface the
// filter lacks, shows as "none".
void printControls(const std::shared_ptr<BaseFilter>& filter)
{
    std::shared_ptr<CameraControl> camera;
    std::shared_ptr<VideoProcAmp> amp;
    query(filter, &camera);
    query(filter, &amp);
    struct Row {
        const char* name;
        bool isCamera;
        int32_t property;
    };
    const Row rows[] = {{"focus", true, CameraControl_Focus},
                        {"exposure", true, CameraControl_Exposure},
                        {"roll", true, CameraControl_Roll},
                        {"zoom", true, CameraControl_Zoom},
                        {"brightness", false, VideoProcAmp_Brightness},
                        {"contrast", false, VideoProcAmp_Contrast},
                        {"saturation", false, VideoProcAmp_Saturation},
                        {"white balance", false, VideoProcAmp_WhiteBalance}};
    for (const Row& r : rows) {
        int32_t min = 0, max = 0, step = 0, def = 0, caps = 0, value = 0, flags = 0;
        const HResult hr =
            r.isCamera
                ? (camera ? camera->getRange(r.property, &min, &max, &step, &def, &caps) : E_NOINTERFACE)
                : (amp ? amp->getRange(r.property, &min, &max, &step, &def, &caps) : E_NOINTERFACE);
        if (failed(hr)) {
            std::printf("   %-13s none\n", r.name);
            continue;
        }
        // Reached only after getRange succeeded, which also proves that the interface pointer for
        // this row is not null.
        if (r.isCamera)
            camera->get(r.property, &value, &flags);
        else
            amp->get(r.property, &value, &flags);
        // One flag constant serves both kinds of row, since DirectShow gives the auto flag of both
        // interfaces the same value, 1.
        std::printf("   %-13s %d..%d step %d default %d, now %d%s\n", r.name, min, max, step, def, value,
                    flags & CameraControl_Flags_Auto ? " (auto)" : "");
    }
}

// Builds the graph, runs it and saves what arrived. A failure on the preview path ends the run
// with exit code 1, while a still that cannot be set up or taken is tolerated.
int probe(int index, const std::string& folder)
{
    const auto all = cameras();
    // Numbers start at 1, so with three cameras 1 to 3 pass. Text that is not a number arrives
    // from atoi as 0 and is turned away here.
    if (index < 1 || index > int(all.size())) {
        std::fprintf(stderr, "no camera %d (%zu listed)\n", index, all.size());
        return 1;
    }
    const auto& moniker = all[size_t(index - 1)];
    std::printf("%s\n", text(moniker, L"FriendlyName").c_str());

    std::shared_ptr<GraphBuilder> graph;
    std::shared_ptr<CaptureGraphBuilder> builder;
    std::shared_ptr<MediaControl> control;
    std::shared_ptr<BaseFilter> capture, grabberFilter, stillFilter, nullRenderer;
    std::shared_ptr<SampleGrabber> grabber, stillGrabber;
    Keep frames, stills;
    HResult hr;
    if (failed(hr = createFilterGraph(&graph)) || failed(hr = createCaptureGraphBuilder(&builder)) ||
        failed(hr = builder->setFiltergraph(graph)) || failed(hr = query(graph, &control)))
        return fail("graph", hr);
    if (failed(hr = moniker->bindToObject(&capture)) ||
        failed(hr = graph->addFilter(capture, L"Video Filter")))
        return fail("open", hr);
    printControls(capture);

    // The preview as the camera code asks for it: the largest MJPG size, as RGB32.
    std::shared_ptr<StreamConfig> config;
    if (failed(hr = query(capture, &config)))
        return fail("stream configuration", hr);
    int count = 0;
    config->getNumberOfCapabilities(&count);
    MediaType best;
    // Only widths are compared, and strictly, so the first of equally wide types wins: of widths
    // 1280, 1920, 1920 the second is kept. Without an MJPG type best stays empty and setFormat is
    // not called.
    for (int i = 0; i < count; ++i) {
        MediaType t;
        if (succeeded(config->getStreamCaps(i, &t)) && t.subtype == kSubtypeMJPG &&
            (!best.videoInfo() || t.videoInfo()->bmiHeader.width > best.videoInfo()->bmiHeader.width))
            best = t;
    }
    if (best.videoInfo() && failed(hr = config->setFormat(best)))
        return fail(("format " + typeText(best)).c_str(), hr);
    MediaType rgb;
    rgb.majorType = kMediaTypeVideo;
    rgb.subtype = kSubtypeRGB32;
    MediaType jpeg;
    jpeg.majorType = kMediaTypeVideo;
    jpeg.subtype = kSubtypeMJPG;
    // The chain stops at the first failure with its code in hr. Its order matters: the media type
    // is set before renderStream connects the grabber, and the filter must be in the graph by
    // then. The 1 given to setCallback selects bufferCB.
    if (failed(hr = createSampleGrabber(&grabberFilter)) || failed(hr = query(grabberFilter, &grabber)) ||
        failed(hr = grabber->setMediaType(rgb)) ||
        failed(hr = graph->addFilter(grabberFilter, L"SampleGrabber")) ||
        failed(hr = builder->renderStream(&kPinCategoryCapture, &kMediaTypeVideo, capture, nullptr,
                                          grabberFilter)) ||
        failed(hr = grabber->setCallback(&frames, 1)))
        return fail("preview", hr);
    // Any failing step just makes this false, so a camera without a still pin is still tested for
    // its preview.
    const bool withStill =
        succeeded(createSampleGrabber(&stillFilter)) && succeeded(query(stillFilter, &stillGrabber)) &&
        succeeded(stillGrabber->setMediaType(jpeg)) && succeeded(graph->addFilter(stillFilter, L"Grabber")) &&
        succeeded(createNullRenderer(&nullRenderer)) &&
        succeeded(graph->addFilter(nullRenderer, L"NullRender")) &&
        succeeded(builder->renderStream(&kPinCategoryStill, &kMediaTypeVideo, capture, stillFilter,
                                        nullRenderer)) &&
        succeeded(stillGrabber->setCallback(&stills, 1));
    MediaType connected;
    // Asks for the size really connected, which the buffer check and the image below depend on.
    grabber->getConnectedMediaType(&connected);
    const int width = connected.videoInfo()->bmiHeader.width,
              height = connected.videoInfo()->bmiHeader.height;
    std::printf("preview %dx%d\n", width, height);

    if (failed(hr = control->run()))
        return fail("run", hr);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (withStill) {
        std::shared_ptr<VideoControl> video;
        std::shared_ptr<Pin> pin;
        if (succeeded(query(capture, &video)) &&
            succeeded(builder->findPin(capture, PinDirection::Output, &kPinCategoryStill, false, 0, &pin)) &&
            succeeded(video->setMode(pin, VideoControlFlag_Trigger))) {
            // Waits at most 100 times 50 ms, five seconds, and stops early at the first still.
            // Preview frames keep counting meanwhile, so the printed total can cover more than the
            // two seconds above.
            for (int i = 0; i < 100 && stills.count == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    control->stop();
    const std::string pathText = text(moniker, L"DevicePath");
    const std::wstring path(pathText.begin(), pathText.end());
    std::printf("frames %d, dropped %d, stills %d\n", frames.count.load(), framesDropped(path),
                stills.count.load());

    std::lock_guard<std::mutex> lockFrames(frames.mutex);
    // RGB32 takes four bytes per pixel, so 1920x1080 needs 8294400 bytes. The Mat below trusts
    // width and height, and a shorter buffer would be read past its end. With no frame received
    // the check fails too.
    if (frames.last.size() == size_t(width) * size_t(height) * 4) {
        // This Mat wraps the bytes of last without copying them, so the lock has to be held until
        // the conversion is done.
        cv::Mat bgra(height, width, CV_8UC4, frames.last.data()), bgr;
        cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
        // RGB32 frames are stored bottom row first, and flipping around the horizontal axis puts
        // the top row first for the PNG.
        cv::flip(bgr, bgr, 0);
        cv::imwrite(folder + "/preview.png", bgr);
        std::printf("wrote %s/preview.png\n", folder.c_str());
    }
    std::lock_guard<std::mutex> lockStills(stills.mutex);
    if (!stills.last.empty()) {
        // The sample is already compressed, so its bytes go to the file unchanged. The temporary
        // stream closes at the end of the statement.
        std::ofstream(folder + "/still.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(stills.last.data()), std::streamsize(stills.last.size()));
        std::printf("wrote %s/still.jpg\n", folder.c_str());
    }
    // Success means at least one preview frame came in; a missing still does not change the exit
    // code.
    return frames.count > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return list();
    return probe(std::atoi(argv[1]), argc > 2 ? argv[2] : ".");
}
