// The capture graph: building it, choosing the preview format, tearing it
// down, and reading the device's properties and resolutions.
#include "camera/directshow/idshowthread.h"

#include <algorithm>

#include <QDebug>
#include <QMutexLocker>

#include "iglobals.h"

using namespace kvcap;

namespace {

// The cast to quint32 keeps a negative code readable as its bit pattern: -1 prints as 0xffffffff.
// Shorter values are padded with zeros to eight digits.
QString errorText(HResult hr)
{
    return QStringLiteral("0x%1").arg(quint32(hr), 8, 16, QLatin1Char('0'));
}

// A new sample grabber filter with its grabber interface.
HResult newGrabber(std::shared_ptr<BaseFilter> *filter, std::shared_ptr<SampleGrabber> *grabber)
{
    const HResult hr = createSampleGrabber(filter);
    if (failed(hr))
        return hr;
    return query<SampleGrabber>(*filter, grabber);
}

} // namespace

// Creates the graph first, because media control and video window are interfaces queried from that
// same graph object. The last step ties the capture builder to the graph, which findInterface and
// renderStream rely on later. It returns at the first failure with the members filled so far left
// in place; OpenDevice clears them through CloseDevice.
long IDShowThread::InitializeEnv()
{
    HResult hr = createFilterGraph(&m_pGraphBuilder);
    if (failed(hr))
        return hr;
    hr = createCaptureGraphBuilder(&m_pCaptureBuilder);
    if (failed(hr))
        return hr;
    hr = query<MediaControl>(m_pGraphBuilder, &m_pMediaControl);
    if (failed(hr)) {
        qInfo() << "init m_pMediaControl error.";
        return hr;
    }
    hr = query<VideoWindow>(m_pGraphBuilder, &m_pVideoWindow);
    if (failed(hr))
        return hr;
    return m_pCaptureBuilder->setFiltergraph(m_pGraphBuilder);
}

// Runs the build steps in a fixed order, each needing members the one before has filled: graph,
// capture filter, grabber, connection, then the optional still branch. A failed step skips the
// rest and ends in CloseDevice, so a caller never gets a half-built graph. Neither starting the
// frames nor setting m_bDeviceOpen happens here.
long IDShowThread::OpenDevice(std::shared_ptr<Moniker> moniker)
{
    if (!moniker)
        return -1;
    m_pMoniker = moniker;

    HResult hr = InitializeEnv();
    if (failed(hr))
        qInfo() << "InitializeEnv error.";
    if (succeeded(hr))
        hr = BindCaptureFilter();
    if (succeeded(hr))
        hr = CreateSampleGrabber();
    if (succeeded(hr))
        hr = BuildPreviewGraph();
    if (succeeded(hr))
        hr = query<StreamConfig>(m_pCaptureFilter, &m_pStreamConfig);
    if (succeeded(hr) && m_bStillCapture) {
        hr = BuildStillGraph();
        if (failed(hr))
            qInfo() << "device not support still captue imgae.";
    }
    if (failed(hr))
        CloseDevice();
    return hr;
}

// Needs the moniker and the graph builder that OpenDevice has put in place. Nothing is read from
// the property bag: binding it serves as a check, and a device whose storage cannot be bound is
// given up before its filter is created.
long IDShowThread::BindCaptureFilter()
{
    std::shared_ptr<PropertyBag> bag;
    HResult hr = m_pMoniker->bindToStorage(&bag);
    if (failed(hr))
        return hr;
    bag.reset();
    hr = m_pMoniker->bindToObject(&m_pCaptureFilter);
    if (failed(hr))
        return hr;
    return m_pGraphBuilder->addFilter(m_pCaptureFilter, L"Video Filter");
}

long IDShowThread::CreateSampleGrabber()
{
    HResult hr = newGrabber(&m_pGrabberFilter, &m_pSampleGrabber);
    if (failed(hr))
        return hr;
    hr = m_pGraphBuilder->addFilter(m_pGrabberFilter, L"SampleGrabber");
    if (failed(hr))
        return hr;
    // The grabber keeps no copy of its own; frames reach the program through the callback that
    // StartPreviewWith installs.
    return m_pSampleGrabber->setBufferSamples(false);
}

// Sets the format on the capture side, then the RGB32 type on the grabber, and connects the two
// last, since the connection is negotiated from what both sides ask for. A driver without a stream
// configuration interface skips the first part and is connected with the format it already has.
// When the connection fails, the method may call itself with another size.
long IDShowThread::BuildPreviewGraph()
{
    if (!m_pCaptureBuilder || !m_pCaptureFilter)
        return -1;
    {
        // The size asked for so far is this run's, also on a camera whose
        // format cannot be set; it is read again below where it is applied.
        QMutexLocker locker(&m_mutex);
        // setResolution raises m_sizesAsked under the same lock. Equal counters therefore mean
        // that no request has come in since the last read: with 3 read and 4 asked, a newer size
        // is waiting and must not be overwritten by anything worked out here.
        m_sizesRead = m_sizesAsked;
    }

    std::shared_ptr<Unknown> found;
    // Devices that deliver sound and picture in one interleaved stream are looked for first; a
    // plain video stream is the second attempt.
    HResult hr = m_pCaptureBuilder->findInterface(&kPinCategoryCapture, &kMediaTypeInterleaved,
                                                  m_pCaptureFilter, StreamConfig::iid(), &found);
    if (failed(hr))
        hr = m_pCaptureBuilder->findInterface(&kPinCategoryCapture, &kMediaTypeVideo, m_pCaptureFilter,
                                              StreamConfig::iid(), &found);
    // The finder hands back the interface itself.
    std::shared_ptr<StreamConfig> config;
    if (succeeded(hr) && found)
        config = std::static_pointer_cast<StreamConfig>(found);

    if (config) {
        MediaType format;
        // The driver's present format is the starting point, so the fields not changed below go
        // back to it as they came.
        if (succeeded(config->getFormat(&format)) && format.videoInfo()) {
            PreviewFormat choice;
            {
                QMutexLocker locker(&m_mutex);
                choice = choosePreviewFormat(m_resolutions, m_subtypes, m_resolution);
                m_resolution = choice.resolution;
                m_sizesRead = m_sizesAsked;
                if (choice.current) {
                    // This lock is taken while m_mutex is held. Code that takes both must keep
                    // that order, or two threads can block each other for good.
                    QMutexLocker current(&g_currentResolutionLock);
                    g_currentResolution = *choice.current;
                }
            }
            // Edits the shared format in place. Without apply it changes nothing, and the driver
            // is handed its own format back. The subtype is only ever switched to MJPG, never away
            // from it.
            const auto ask = [&format](const PreviewFormat &c) {
                if (!c.apply)
                    return;
                format.videoInfo()->bmiHeader.width = c.size.width();
                format.videoInfo()->bmiHeader.height = c.size.height();
                if (c.mjpg)
                    format.subtype = kSubtypeMJPG;
            };
            ask(choice);
            // A refusal matters only when a size was really asked for. apply is set only for a
            // list with entries, and the same condition makes fallbackPreviewFormat fill current,
            // which is dereferenced below.
            if (failed(config->setFormat(format)) && choice.apply) {
                qInfo().noquote() << QStringLiteral("set format failed not support resolution:%1x%2")
                                         .arg(choice.size.width())
                                         .arg(choice.size.height());
                const PreviewFormat fallback = fallbackPreviewFormat(m_resolutions, m_subtypes);
                {
                    QMutexLocker locker(&m_mutex);
                    // A size requested since the last read stays in m_resolution; the fallback is
                    // then used for this format alone.
                    if (m_sizesRead == m_sizesAsked)
                        m_resolution = fallback.resolution;
                }
                {
                    QMutexLocker current(&g_currentResolutionLock);
                    g_currentResolution = *fallback.current;
                }
                ask(fallback);
                if (failed(config->setFormat(format)))
                    qInfo().noquote() << QStringLiteral("set format failed not support resolution2:%1x%2")
                                             .arg(fallback.size.width())
                                             .arg(fallback.size.height());
            }
        }
    }

    // bufferCB depends on this type: it expects four bytes per pixel, so a 640x480 frame must be
    // 1228800 bytes long, and it drops buffers of any other length.
    MediaType rgb;
    rgb.majorType = kMediaTypeVideo;
    rgb.subtype = kSubtypeRGB32;
    if (failed(m_pSampleGrabber->setMediaType(rgb)))
        qInfo() << "set media type failed";

    hr = ConnectGrabber();
    config.reset();
    if (succeeded(hr)) {
        QSize size;
        {
            QMutexLocker locker(&m_mutex);
            size = m_resolution.size;
        }
        qInfo().noquote() << QStringLiteral("preview format: %1x%2").arg(size.width()).arg(size.height());
    } else {
        qInfo().noquote() << QStringLiteral("开启回调模式失败：") + errorText(hr);
        CameraResolution narrowest;
        bool retry = false;
        {
            QMutexLocker locker(&m_mutex);
            if (m_sizesRead != m_sizesAsked) {
                // A size asked for meanwhile is tried instead.
                retry = true;
            } else if (!m_resolutions.isEmpty() && m_resolution.size != m_resolutions.first().size) {
                // The first list entry is tried next, unless it is the size that has just failed;
                // in that case the error goes back to the caller.
                narrowest = m_resolutions.first();
                m_resolution = narrowest;
                retry = true;
            }
        }
        if (retry)
            return BuildPreviewGraph();
    }
    return hr;
}

// Works from its arguments alone, so the caller can hold the lock around it. An empty list returns
// the request as it is, before apply is set. An empty request takes the last entry. Otherwise the
// entry with the requested size supplies its captureSize, and a size not in the list is still
// passed on unchanged for the driver to accept or refuse.
IDShowThread::PreviewFormat IDShowThread::choosePreviewFormat(const QList<CameraResolution> &offered,
                                                              const QList<Guid> &subtypes,
                                                              const CameraResolution &requested)
{
    PreviewFormat choice;
    choice.resolution = requested;
    choice.size = requested.size;
    if (offered.isEmpty())
        return choice;
    choice.apply = true;
    choice.mjpg = subtypes.contains(kSubtypeMJPG);
    if (requested.size.isEmpty()) {
        // Nothing asked for yet: the widest, which the program then shows.
        choice.resolution = offered.last();
        choice.current = offered.last();
        // What is shown and what the driver is asked for are kept apart: current holds the entry
        // as listed, while the resolution takes that entry's captureSize.
        choice.resolution.size = offered.last().captureSize;
    } else {
        for (const CameraResolution &r : offered) {
            if (r.size == requested.size) {
                choice.resolution.size = r.captureSize;
                break;
            }
        }
    }
    choice.size = choice.resolution.size;
    return choice;
}

// Used after the driver has refused the first choice, so the request plays no part: it takes the
// last list entry. With an empty list it returns before filling current, which a caller must not
// dereference then.
IDShowThread::PreviewFormat IDShowThread::fallbackPreviewFormat(const QList<CameraResolution> &offered,
                                                                const QList<Guid> &subtypes)
{
    PreviewFormat choice;
    if (offered.isEmpty())
        return choice;
    choice.apply = true;
    choice.resolution = offered.last();
    choice.current = offered.last();
    choice.size = offered.last().captureSize;
    choice.mjpg = subtypes.contains(kSubtypeMJPG);
    return choice;
}

// Finds the first pin in the given direction. The output is cleared at the start, so on failure
// the caller holds a null pin and not one from an earlier call.
long IDShowThread::GetPin(const std::shared_ptr<BaseFilter> &filter, PinDirection direction,
                          std::shared_ptr<Pin> *pin)
{
    pin->reset();
    if (!filter)
        return E_POINTER;
    std::vector<std::shared_ptr<Pin>> pins;
    HResult hr = filter->enumPins(&pins);
    if (failed(hr))
        return hr;
    for (const std::shared_ptr<Pin> &candidate : pins) {
        if (candidate->direction() != direction)
            continue;
        // The search ends at the first pin of this direction even if a later one is free: outputs
        // in the order connected, free give E_FAIL.
        if (candidate->isConnected())
            return E_FAIL;
        *pin = candidate;
        return S_OK;
    }
    return E_FAIL;
}

// Both pins stay in members because TearDownGraph disconnects through them. After a failure they
// are cleared, which makes TearDownGraph walk the filter's connections instead of using pins that
// were never joined.
long IDShowThread::ConnectGrabber()
{
    HResult hr = GetPin(m_pCaptureFilter, PinDirection::Output, &m_pCaptureOutPin);
    if (succeeded(hr))
        hr = GetPin(m_pGrabberFilter, PinDirection::Input, &m_pGrabberInPin);
    if (succeeded(hr))
        hr = m_pGraphBuilder->connect(m_pCaptureOutPin, m_pGrabberInPin);
    if (failed(hr)) {
        m_pCaptureOutPin.reset();
        m_pGrabberInPin.reset();
    }
    return hr;
}

// Builds a second branch from the still pin through its own grabber into a null renderer, which
// ends the stream without showing it. The JPEG type is set before renderStream, so that the branch
// is connected for compressed pictures; slStillCaptureCallback later decodes them with
// QImage::fromData.
long IDShowThread::BuildStillGraph()
{
    HResult hr = newGrabber(&m_pStillGrabberFilter, &m_pStillSampleGrabber);
    if (failed(hr))
        return hr;
    MediaType jpeg;
    jpeg.majorType = kMediaTypeVideo;
    jpeg.subtype = kSubtypeMJPG;
    hr = m_pStillSampleGrabber->setMediaType(jpeg);
    if (failed(hr))
        return hr;
    hr = m_pGraphBuilder->addFilter(m_pStillGrabberFilter, L"Grabber");
    if (failed(hr))
        return hr;
    std::shared_ptr<BaseFilter> nullRenderer;
    hr = createNullRenderer(&nullRenderer);
    if (failed(hr))
        return hr;
    hr = m_pGraphBuilder->addFilter(nullRenderer, L"NullRender");
    if (failed(hr))
        return hr;

    hr = m_pCaptureBuilder->renderStream(&kPinCategoryStill, &kMediaTypeVideo, m_pCaptureFilter,
                                         m_pStillGrabberFilter, nullRenderer);
    if (failed(hr))
        return hr;

    // With one-shot off the graph keeps running after the first still, so further triggers can
    // deliver more. The 1 in setCallback selects the buffer callback, not the sample callback.
    m_pStillSampleGrabber->setOneShot(false);
    m_pStillSampleGrabber->setBufferSamples(false);
    m_pStillSampleGrabber->setCallback(&m_stillGrabber, 1);

    MediaType connected;
    hr = m_pStillSampleGrabber->getConnectedMediaType(&connected);
    // The results of these two lookups are not checked, so either member can stay null.
    // triggerStillCapture tests both before it uses them.
    query<VideoControl>(m_pCaptureFilter, &m_pVideoControl);
    m_pCaptureBuilder->findPin(m_pCaptureFilter, PinDirection::Output, &kPinCategoryStill, false, 0,
                               &m_pStillPin);
    if (failed(hr))
        return hr;

    // The graph can be built again on the same two objects. The unique connection stops a second
    // build from delivering each still picture twice.
    connect(&m_stillGrabber, &IStillCaptureImageGrabber::sgStillImage, this,
            &IDShowThread::slStillCaptureCallback, Qt::UniqueConnection);
    return hr;
}

// Uses the members directly, without the lock. Calls from the GUI thread go through setPreview,
// which works on copies from deviceHandles().
long IDShowThread::StartPreview()
{
    return StartPreviewWith(m_pSampleGrabber, m_pMediaControl);
}

long IDShowThread::StopPreview()
{
    return StopPreviewWith(m_pSampleGrabber, m_pMediaControl);
}

// The callback and the frame size are settled before the graph runs; if run() came first, bufferCB
// could compare the first buffers with an outdated size and drop them. A null grabber skips both
// steps, a null control gives -1.
long IDShowThread::StartPreviewWith(const std::shared_ptr<SampleGrabber> &grabber,
                                    const std::shared_ptr<MediaControl> &control)
{
    if (grabber) {
        const HResult hr = grabber->setCallback(this, 1);
        if (failed(hr)) {
            qInfo() << "dshow-->SetCallback--error";
            return hr;
        }
    }
    if (!control)
        return -1;

    // Frames are as large as the connection says, whatever size was asked
    // for: a fallback format must not make every buffer look wrong.
    if (grabber) {
        MediaType connected;
        HResult hr = grabber->getConnectedMediaType(&connected);
        const VideoInfoHeader *info = succeeded(hr) ? connected.videoInfo() : nullptr;
        // A bitmap header may carry a negative height for rows stored top-down, so only 0 is
        // rejected here and the size takes the absolute value: -480 becomes 480.
        if (!info || info->bmiHeader.width <= 0 || info->bmiHeader.height == 0)
            return failed(hr) ? hr : E_UNEXPECTED;
        QMutexLocker locker(&m_mutex);
        // A size asked for meanwhile stays: the camera restarts with it.
        if (m_sizesRead == m_sizesAsked)
            m_resolution.size = QSize(info->bmiHeader.width, std::abs(info->bmiHeader.height));
    }

    const HResult hr = control->run();
    FilterState state = FilterState::Stopped;
    // Gives the graph up to 100 ms to finish changing state. The state itself is not evaluated;
    // the result of run() decides what is returned.
    control->getState(100, &state);
    if (succeeded(hr))
        qInfo() << "preview success.";
    else
        qInfo() << "m_pMediaControl->Run() error.";
    return hr;
}

// Takes the callback away before stopping, so that no new frames are handed over while the graph
// winds down. If that fails, the method returns without calling stop(). With both handles null the
// result is -1.
long IDShowThread::StopPreviewWith(const std::shared_ptr<SampleGrabber> &grabber,
                                   const std::shared_ptr<MediaControl> &control)
{
    long result = -1;
    if (grabber) {
        result = grabber->setCallback(nullptr, 1);
        if (failed(result)) {
            qInfo() << "dshow stop preview SetCallback error";
            return result;
        }
    }
    if (control) {
        result = control->stop();
        if (failed(result))
            qInfo() << "dshow stop preview Stop error";
    }
    return result;
}

// Has to run while the graph builder still exists, so CloseDevice calls it before releasing its
// members. The window gives up its owner before its interface is released. The null checks let it
// work on a graph that was built only in part.
long IDShowThread::TearDownGraph()
{
    if (m_pVideoWindow) {
        m_pVideoWindow->setOwner(0);
        m_pVideoWindow->setVisible(false);
        m_pVideoWindow.reset();
    }
    if (m_pGraphBuilder && m_pGrabberFilter && m_pGrabberInPin) {
        m_pGraphBuilder->disconnect(m_pGrabberInPin);
        m_pGrabberInPin.reset();
    }
    if (m_pGraphBuilder && m_pCaptureFilter) {
        if (m_pCaptureOutPin) {
            m_pGraphBuilder->disconnect(m_pCaptureOutPin);
            m_pCaptureOutPin.reset();
        } else {
            DisconnectDownstream(m_pCaptureFilter);
        }
    }
    return S_OK;
}

// Works depth first: everything behind the connected filter is taken apart before the link to it.
// A link has two ends, and both pins are disconnected.
long IDShowThread::DisconnectDownstream(const std::shared_ptr<BaseFilter> &filter)
{
    if (!filter || !m_pGraphBuilder)
        return E_POINTER;
    std::vector<std::shared_ptr<Pin>> pins;
    const HResult hr = filter->enumPins(&pins);
    if (failed(hr))
        return hr;
    for (const std::shared_ptr<Pin> &pin : pins) {
        std::shared_ptr<Pin> peer;
        // A peer that is not an input lies upstream. Skipping it keeps the recursion moving away
        // from the camera and not back to where it came from.
        if (failed(pin->connectedTo(&peer)) || !peer || peer->direction() != PinDirection::Input)
            continue;
        DisconnectDownstream(peer->filter());
        m_pGraphBuilder->disconnect(peer);
        m_pGraphBuilder->disconnect(pin);
    }
    return S_OK;
}

// Also cleans up after a failed OpenDevice, so any member may still be null. Clearing the flag
// under the lock comes first: from then on deviceHandles() returns empty handles and no longer
// reads the members, which are released below without the lock. Handles copied earlier keep their
// objects alive until the caller drops them.
long IDShowThread::CloseDevice()
{
    {
        QMutexLocker locker(&m_mutex);
        m_bDeviceOpen = false;
    }
    StopPreview();
    TearDownGraph();

    m_pStreamConfig.reset();
    m_pMediaControl.reset();
    m_pCaptureFilter.reset();
    m_pVideoWindow.reset();
    m_pMoniker.reset();
    m_pCaptureBuilder.reset();
    m_pGraphBuilder.reset();
    m_pSampleGrabber.reset();
    m_pGrabberFilter.reset();
    m_pCaptureOutPin.reset();
    m_pGrabberInPin.reset();
    m_pStillPin.reset();
    m_pStillGrabberFilter.reset();
    m_pStillSampleGrabber.reset();
    m_pVideoControl.reset();

    // COM is left only after the interfaces above are released. The flag keeps the call paired
    // with one entry, so closing twice does not leave COM twice; as COM counts entries per thread,
    // this belongs on the thread that entered it.
    if (m_bComEntered) {
        coUninitialize();
        m_bComEntered = false;
    }
    qInfo() << "exit direct show thread.";
    return 0;
}

// Returns 1 without a capture filter and 0 otherwise: a control the device lacks is logged and
// does not count as a failure.
long IDShowThread::InitData()
{
    if (!m_pCaptureFilter)
        return 1;

    struct Entry
    {
        int32_t property;
        const char *name;
        // Points into the local properties copy in this method, so an entry must not outlive the
        // call.
        ICameraProperty *block;
        bool automatic;
    };

    // Generic because camera control and amplifier are different types with the same two calls. If
    // the range cannot be read, the block keeps its earlier values. If just the current value
    // fails, the new range is stored and the old current value remains, which is also what the log
    // line then shows.
    auto readProperty = [](auto &control, const Entry &e) {
        int32_t min = 0, max = 0, step = 0, def = 0, caps = 0;
        if (failed(control->getRange(e.property, &min, &max, &step, &def, &caps))) {
            qInfo().noquote() << QStringLiteral("Get %1 Parameter Error.").arg(QLatin1String(e.name));
            return;
        }
        int32_t value = 0, flags = 0;
        const bool current = succeeded(control->get(e.property, &value, &flags));
        if (!current)
            qInfo().noquote() << QStringLiteral("Get %1 Cur value error.").arg(QLatin1String(e.name));
        e.block->minimum = int(min);
        e.block->maximum = int(max);
        e.block->defaultValue = int(def);
        if (current) {
            e.block->current = int(value);
            // Bit 1 is the automatic flag and 2 stands for manual: flags of 1 give true, flags of
            // 2 give false.
            if (e.automatic)
                e.block->automatic = (flags & 1) != 0;
        }
        qInfo().noquote() << QStringLiteral("%1--->Min:%2 Max:%3 Default:%4 Cur:%5")
                                 .arg(QLatin1String(e.name))
                                 .arg(min)
                                 .arg(max)
                                 .arg(def)
                                 .arg(e.block->current.toInt());
    };

    // Filled aside and stored under the lock: the GUI thread reads the
    // ranges whenever it likes, also while a restart reads them afresh.
    ICameraProperties properties;
    {
        QMutexLocker locker(&m_mutex);
        // Starting from the stored values, not from empty ones, preserves those of any property
        // that cannot be read this time.
        properties = m_properties;
    }

    std::shared_ptr<CameraControl> cameraControl;
    query<CameraControl>(m_pCaptureFilter, &cameraControl);
    if (!cameraControl) {
        qInfo() << "The device does not support IAMCameraControl";
    } else {
        readProperty(cameraControl, Entry{CameraControl_Focus, "Focus", &properties.focus, true});
        readProperty(cameraControl, Entry{CameraControl_Exposure, "Exposure", &properties.exposure, true});
    }

    std::shared_ptr<VideoProcAmp> procAmp;
    query<VideoProcAmp>(m_pCaptureFilter, &procAmp);
    if (procAmp) {
        readProperty(procAmp, Entry{VideoProcAmp_Brightness, "Brightness", &properties.brightness, false});
        readProperty(procAmp, Entry{VideoProcAmp_Contrast, "Contrast", &properties.contrast, false});
        readProperty(procAmp, Entry{VideoProcAmp_Saturation, "Saturation", &properties.saturation, false});
    }
    QMutexLocker locker(&m_mutex);
    m_properties = properties;
    return 0;
}

// Binds a filter of its own from the moniker, so it does not depend on OpenDevice. It goes over
// the output pins twice, first for the subtypes and then for the sizes of the one chosen.
// BuildPreviewGraph picks from the result; if this has not filled the list, no size is asked of
// the driver.
long IDShowThread::InitResolutions(std::shared_ptr<Moniker> moniker)
{
    if (!moniker)
        return 1;
    std::shared_ptr<BaseFilter> filter;
    HResult hr = moniker->bindToObject(&filter);
    if (failed(hr))
        return hr;
    std::vector<std::shared_ptr<Pin>> pins;
    hr = filter->enumPins(&pins);
    if (failed(hr))
        return hr;

    auto isVideoInfo = [](const MediaType &type) {
        return type.formatType == kFormatVideoInfo && type.majorType == kMediaTypeVideo;
    };

    QList<Guid> subtypes;
    for (const std::shared_ptr<Pin> &pin : pins) {
        if (pin->direction() != PinDirection::Output)
            continue;
        std::vector<MediaType> types;
        if (failed(pin->enumMediaTypes(&types)))
            continue;
        for (const MediaType &type : types) {
            if (isVideoInfo(type) && !subtypes.contains(type.subtype))
                subtypes.append(type.subtype);
        }
    }
    if (subtypes.isEmpty())
        return E_FAIL;
    // Matches choosePreviewFormat, which asks for MJPG whenever it is among the subtypes: the
    // sizes listed are then ones the driver offers in that format.
    const Guid chosen = subtypes.contains(kSubtypeMJPG) ? kSubtypeMJPG : subtypes.first();

    QList<CameraResolution> list;
    for (const std::shared_ptr<Pin> &pin : pins) {
        if (pin->direction() != PinDirection::Output)
            continue;
        std::vector<MediaType> types;
        if (failed(pin->enumMediaTypes(&types)))
            continue;
        for (const MediaType &type : types) {
            if (!isVideoInfo(type) || type.subtype != chosen || !type.videoInfo())
                continue;
            const int width = type.videoInfo()->bmiHeader.width;
            const int height = type.videoInfo()->bmiHeader.height;
            // Drivers may list one size several times, for instance with different frame rates;
            // 1920x1080 offered twice is entered once.
            const bool known = std::any_of(list.cbegin(), list.cend(), [&](const CameraResolution &r) {
                return r.size == QSize(width, height);
            });
            if (!known) {
                list.append(CameraResolution(width, height));
                qInfo().noquote() << QStringLiteral("resolution: %1 %2").arg(width).arg(height);
            }
        }
    }
    // The order carries meaning: the default and the fallback take the last entry as the widest,
    // and the retry after a failed connection takes the first. Entries of equal width keep the
    // driver's order, so 640x480 followed by 640x360 stays that way.
    std::stable_sort(list.begin(), list.end(), [](const CameraResolution &a, const CameraResolution &b) {
        return a.size.width() < b.size.width();
    });
    QString pid;
    QString vid;
    {
        // The GUI thread rewrites the record when a camera closes.
        QMutexLocker current(&g_currentResolutionLock);
        pid = g_cameraInfo.pid;
        vid = g_cameraInfo.vid;
    }
    list = extraResolutions(list, pid, vid);

    {
        QMutexLocker locker(&m_mutex);
        // The finished list is swapped in as a whole, so readers holding the lock never see it
        // half filled.
        m_resolutions = list;
    }
    m_subtypes = subtypes;
    return 0;
}
