/*
 * Connects a capture device, picked by its path, to callbacks that store the delivered buffers for
 * a test to examine. Pipeline::open looks the device up with monikerFor, sets the formats,
 * connects the pins and hands its two Collectors to the grabbers. It leaves the graph stopped, so
 * the caller starts it through control and can then poll a Collector's counters with waitFor.
 */
#ifndef CAPTUREGRAPH_H
#define CAPTUREGRAPH_H

// Capture graphs as the camera code builds them, straight on the capture
// layer: a grabber callback that keeps what it got, the moniker of a device
// path, and a preview (and still) pipeline.

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "capture/kvcapture.h"

namespace kvtest {

using namespace kvcap;

// last and lengths are read under mutex; the atomics need no lock.
struct Collector : SampleGrabberCallback
{
    std::mutex mutex;
    std::vector<uint8_t> last;
    std::vector<long> lengths;
    std::atomic<int> count{0};
    std::atomic<bool> inside{false};
    std::atomic<int> sleepMs{0};

    HResult bufferCB(double, uint8_t *buffer, long length) override
    {
        inside = true;
        {
            std::lock_guard<std::mutex> lock(mutex);
            last.assign(buffer, buffer + length);
            lengths.push_back(length);
        }
        // Sleeps with the mutex already free, so a test can read the stored data while the
        // callback is held up.
        if (sleepMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        // Raised after the data is stored: whoever sees count at 3 finds at least three lengths.
        // During the sleep, lengths is one ahead of count.
        ++count;
        inside = false;
        return S_OK;
    }
};

inline std::shared_ptr<Moniker> monikerFor(const std::wstring &path)
{
    std::shared_ptr<SystemDeviceEnum> devEnum;
    std::shared_ptr<EnumMoniker> classEnum;
    // Compared with S_OK because a success code other than S_OK would get past failed().
    if (failed(createSystemDeviceEnum(&devEnum)) ||
        devEnum->createClassEnumerator(kCategoryVideoInput, &classEnum, 0) != S_OK)
        return nullptr;
    std::shared_ptr<Moniker> m;
    while (classEnum->next(&m) == S_OK) {
        // A device whose path can't be read is skipped and the search goes on.
        std::shared_ptr<PropertyBag> bag;
        std::wstring p;
        if (succeeded(m->bindToStorage(&bag)) && succeeded(bag->read(L"DevicePath", &p)) && p == path)
            return m;
    }
    return nullptr;
}

// A preview graph as a camera builds it: capture filter -> RGB32 grabber, and
// optionally the still pin -> MJPG grabber -> null renderer.
struct Pipeline
{
    std::shared_ptr<GraphBuilder> graph;
    std::shared_ptr<CaptureGraphBuilder> builder;
    std::shared_ptr<MediaControl> control;
    std::shared_ptr<BaseFilter> capture, grabberFilter, stillFilter, nullRenderer;
    std::shared_ptr<SampleGrabber> grabber, stillGrabber;
    Collector frames, stills;

    // Stops at the first step that fails and returns its code; what was built until then stays in
    // the members.
    HResult open(const std::wstring &path, int width, int height, bool withStill,
                 const Guid &subtype = kSubtypeMJPG)
    {
        HResult hr;
        if (failed(hr = createFilterGraph(&graph)) || failed(hr = createCaptureGraphBuilder(&builder)) ||
            failed(hr = builder->setFiltergraph(graph)) || failed(hr = query(graph, &control)))
            return hr;
        auto moniker = monikerFor(path);
        if (!moniker)
            return E_NOT_FOUND;
        if (failed(hr = moniker->bindToObject(&capture)) ||
            failed(hr = graph->addFilter(capture, L"Video Filter")))
            return hr;
        if (failed(hr = createSampleGrabber(&grabberFilter)) || failed(hr = query(grabberFilter, &grabber)) ||
            failed(hr = graph->addFilter(grabberFilter, L"SampleGrabber")))
            return hr;
        MediaType rgb;
        rgb.majorType = kMediaTypeVideo;
        rgb.subtype = kSubtypeRGB32;
        if (failed(hr = grabber->setMediaType(rgb)))
            return hr;
        std::shared_ptr<Unknown> u;
        std::shared_ptr<StreamConfig> config;
        if (failed(hr = builder->findInterface(&kPinCategoryCapture, &kMediaTypeVideo, capture,
                                               StreamConfig::iid(), &u)))
            return hr;
        // The static cast holds only because findInterface was asked for StreamConfig::iid().
        config = std::static_pointer_cast<StreamConfig>(u);
        // The size and subtype are set before the pins are connected, as the connection is made
        // with that format.
        if (failed(hr = config->setFormat(makeVideoInfoType(subtype, width, height))))
            return hr;
        std::shared_ptr<Pin> out, in;
        if (failed(
                hr = builder->findPin(capture, PinDirection::Output, &kPinCategoryCapture, true, 0, &out)) ||
            failed(hr = builder->findPin(grabberFilter, PinDirection::Input, nullptr, true, 0, &in)) ||
            failed(hr = graph->connect(out, in)))
            return hr;
        if (withStill) {
            MediaType mjpg;
            mjpg.majorType = kMediaTypeVideo;
            mjpg.subtype = kSubtypeMJPG;
            if (failed(hr = createSampleGrabber(&stillFilter)) ||
                failed(hr = query(stillFilter, &stillGrabber)) ||
                failed(hr = stillGrabber->setMediaType(mjpg)) ||
                failed(hr = graph->addFilter(stillFilter, L"Grabber")) ||
                failed(hr = createNullRenderer(&nullRenderer)) ||
                failed(hr = graph->addFilter(nullRenderer, L"NullRender")) ||
                failed(hr = builder->renderStream(&kPinCategoryStill, &kMediaTypeVideo, capture, stillFilter,
                                                  nullRenderer)) ||
                failed(hr = stillGrabber->setCallback(&stills, 1)))
                return hr;
        }
        // Mode 1 selects bufferCB, the method Collector overrides.
        return grabber->setCallback(&frames, 1);
    }

    // The grabbers were given plain pointers to frames and stills, which are destroyed before the
    // graph, so streaming is stopped first. control is null if open failed early or never ran.
    ~Pipeline()
    {
        if (control)
            control->stop();
    }
};

// Tests done before the time: with ms 12 it looks at about 0, 5, 10 and 15 ms, then gives up. It
// blocks the calling thread and runs no Qt events, so done can't depend on signals queued to that
// thread.
inline bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace kvtest

#endif // CAPTUREGRAPH_H
