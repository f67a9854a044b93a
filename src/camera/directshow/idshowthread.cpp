#include "camera/directshow/idshowthread.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <opencv2/core.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "opencv/iopencvapi.h"

using namespace kvcap;

namespace {

QString errorText(HResult hr)
{
    return QStringLiteral("0x%1").arg(quint32(hr), 8, 16, QLatin1Char('0'));
}

void logLine(const QString &line)
{
    qInfo().noquote() << line;
}

// One property of the open device's camera control or amplifier; 1 when no
// device is open.
template <class Control>
long setControl(const std::shared_ptr<BaseFilter> &filter, const QString &what, int32_t property, int32_t value,
                int32_t flags)
{
    if (!filter)
        return 1;
    std::shared_ptr<Control> control;
    HResult hr = query<Control>(filter, &control);
    if (failed(hr))
        return hr;
    hr = control->set(property, value, flags);
    if (failed(hr))
        logLine(QStringLiteral("set %1 error, property: %2 value: %3 flags: %4")
                    .arg(what)
                    .arg(property)
                    .arg(value)
                    .arg(flags));
    return hr;
}

} // namespace

IDShowThread::IDShowThread(QObject *parent)
    : IAbstractCamera(parent)
{
}

IDShowThread::~IDShowThread()
{
    stop();
}

// ---- camera thread ---------------------------------------------------------

void IDShowThread::init(const QVariant &devicePath, bool stillCapture)
{
    m_bStillCapture = stillCapture;
    m_devicePath = devicePath.toString();

    QThread *thread = new QThread;
    // A restart creates the thread on the ending camera thread; its object
    // belongs with the GUI thread, whose event loop deletes it later.
    if (QCoreApplication::instance() && thread->thread() != QCoreApplication::instance()->thread())
        thread->moveToThread(QCoreApplication::instance()->thread());
    m_pThread = thread;
    moveToThread(thread);
    connect(thread, &QThread::started, this, &IDShowThread::startCapture);
    connect(thread, &QThread::finished, this, &IDShowThread::slThreadFinished, Qt::DirectConnection);
    thread->start(QThread::InheritPriority);
    connect(this, &IDShowThread::sgCallback, this, &IDShowThread::slCallback, Qt::UniqueConnection);
}

void IDShowThread::stop()
{
    QThread *thread = m_pThread.load();
    if (!thread)
        return;
    thread->quit();
    if (QThread::currentThread() == thread)
        return;
    thread->wait();
}

void IDShowThread::slThreadFinished()
{
    if (m_bLightsOn.exchange(false)) {
        IAlgorithmApi::lineControl(0);
        IAlgorithmApi::bridgeControl(0);
    }
    CloseDevice();
    QThread *thread = m_pThread.exchange(nullptr);
    if (thread)
        thread->deleteLater();
    disconnect(this, &IDShowThread::sgCallback, this, &IDShowThread::slCallback);
    if (m_bStillCapture)
        disconnect(&m_stillGrabber, &IStillCaptureImageGrabber::sgStillImage, this,
                   &IDShowThread::slStillCaptureCallback);
    if (m_bRestart) {
        init(m_devicePath, m_bStillCapture);
        return;
    }
    // Nothing runs here any more: hand the object back to the GUI thread,
    // which deletes it.
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

void IDShowThread::startCapture()
{
    IAlgorithmApi::initS();

    m_bComEntered = succeeded(coInitialize());

    std::shared_ptr<SystemDeviceEnum> devices;
    std::shared_ptr<EnumMoniker> monikers;
    HResult hr = createSystemDeviceEnum(&devices);
    if (succeeded(hr))
        hr = devices->createClassEnumerator(kCategoryVideoInput, &monikers, 0);
    if (hr != S_OK || !monikers) {
        emit sgResult(IResult::OpenFailed);
        // Left set, the next stop would start the camera again behind the
        // back of whoever stops it to delete it.
        m_bRestart = false;
        return;
    }

    monikers->reset();
    std::shared_ptr<Moniker> found;
    std::shared_ptr<Moniker> moniker;
    while (monikers->next(&moniker) == S_OK && moniker) {
        std::shared_ptr<PropertyBag> bag;
        if (succeeded(moniker->bindToStorage(&bag)) && bag) {
            std::wstring path;
            if (succeeded(bag->read(L"DevicePath", &path)) && QString::fromStdWString(path) == m_devicePath) {
                logLine(QStringLiteral("dshow open camera: ") + m_devicePath);
                found = moniker;
                break;
            }
        }
        moniker.reset();
    }
    monikers.reset();
    devices.reset();

    if (!found) {
        emit sgResult(IResult::OpenFailed);
        logLine(QStringLiteral("not find device: ") + m_devicePath);
        // A restart that finds no device ends here; left set, the ending
        // thread would start the next search at once, for ever.
        m_bRestart = false;
        stop();
        return;
    }

    InitResolutions(found);

    hr = OpenDevice(found);
    if (failed(hr)) {
        emit sgResult(hr == -2 ? IResult::ParameterError : IResult::OpenFailed);
        m_bRestart = false;
        qInfo() << "OpenDevice failed";
        return;
    }

    {
        QMutexLocker locker(&m_mutex);
        m_bDeviceOpen = true;
    }
    InitData();

    hr = StartPreview();
    if (failed(hr)) {
        emit sgResult(IResult::PreviewFailed);
        stop();
        logLine(QStringLiteral("dshow-->StartPreview error: %1").arg(hr));
    } else if (!m_bRestart) {
        emit sgResult(IResult::OpenSuccess);
    }
    m_bRestart = false;
}

// ---- graph -----------------------------------------------------------------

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
    HResult hr = createSampleGrabber(&m_pGrabberFilter);
    if (failed(hr))
        return hr;
    hr = query<SampleGrabber>(m_pGrabberFilter, &m_pSampleGrabber);
    if (failed(hr))
        return hr;
    hr = m_pGraphBuilder->addFilter(m_pGrabberFilter, L"SampleGrabber");
    if (failed(hr))
        return hr;
    return m_pSampleGrabber->setBufferSamples(false);
}

long IDShowThread::BuildPreviewGraph()
{
    if (!m_pCaptureBuilder || !m_pCaptureFilter)
        return -1;

    std::shared_ptr<Unknown> found;
    HResult hr = m_pCaptureBuilder->findInterface(&kPinCategoryCapture, &kMediaTypeInterleaved, m_pCaptureFilter,
                                                  StreamConfig::iid(), &found);
    if (failed(hr))
        hr = m_pCaptureBuilder->findInterface(&kPinCategoryCapture, &kMediaTypeVideo, m_pCaptureFilter,
                                              StreamConfig::iid(), &found);
    // The finder hands back the interface itself.
    std::shared_ptr<StreamConfig> config;
    if (succeeded(hr) && found)
        config = std::static_pointer_cast<StreamConfig>(found);

    if (config) {
        MediaType format;
        if (succeeded(config->getFormat(&format)) && format.videoInfo()) {
            QSize size;
            {
                QMutexLocker locker(&m_mutex);
                if (!m_resolutions.isEmpty()) {
                    if (m_resolution.size.isEmpty()) {
                        const CameraResolution widest = m_resolutions.last();
                        m_resolution = widest;
                        {
                            QMutexLocker current(&g_currentResolutionLock);
                            g_currentResolution = widest;
                        }
                        m_resolution.size = widest.captureSize;
                    } else {
                        for (const CameraResolution &r : qAsConst(m_resolutions)) {
                            if (r.size == m_resolution.size) {
                                m_resolution.size = r.captureSize;
                                break;
                            }
                        }
                    }
                }
                size = m_resolution.size;
            }
            if (!m_resolutions.isEmpty()) {
                format.videoInfo()->bmiHeader.width = size.width();
                format.videoInfo()->bmiHeader.height = size.height();
                if (m_subtypes.contains(kSubtypeMJPG))
                    format.subtype = kSubtypeMJPG;
            }
            if (failed(config->setFormat(format)) && !m_resolutions.isEmpty()) {
                logLine(QStringLiteral("set format failed not support resolution:%1x%2").arg(size.width()).arg(size.height()));
                const CameraResolution widest = m_resolutions.last();
                {
                    QMutexLocker locker(&m_mutex);
                    m_resolution = widest;
                }
                {
                    QMutexLocker current(&g_currentResolutionLock);
                    g_currentResolution = widest;
                }
                // An interpolated size is captured at the widest driver size;
                // asking the driver for the interpolated one would always fail.
                format.videoInfo()->bmiHeader.width = widest.captureSize.width();
                format.videoInfo()->bmiHeader.height = widest.captureSize.height();
                if (failed(config->setFormat(format)))
                    logLine(QStringLiteral("set format failed not support resolution2:%1x%2")
                            .arg(widest.captureSize.width())
                            .arg(widest.captureSize.height()));
            }
        }
    }

    MediaType rgb;
    rgb.majorType = kMediaTypeVideo;
    rgb.subtype = kSubtypeRGB32;
    if (failed(m_pSampleGrabber->setMediaType(rgb)))
        qInfo() << "set media type failed";

    hr = ConnectGrabber();
    config.reset();
    if (failed(hr)) {
        logLine(QStringLiteral("开启回调模式失败：") + errorText(hr));
        CameraResolution narrowest;
        bool retry = false;
        {
            QMutexLocker locker(&m_mutex);
            if (!m_resolutions.isEmpty() && m_resolution.size != m_resolutions.first().size) {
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
        if (candidate->isConnected())
            return E_FAIL;
        *pin = candidate;
        return S_OK;
    }
    return E_FAIL;
}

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

long IDShowThread::BuildStillGraph()
{
    HResult hr = createSampleGrabber(&m_pStillGrabberFilter);
    if (failed(hr))
        return hr;
    hr = query<SampleGrabber>(m_pStillGrabberFilter, &m_pStillSampleGrabber);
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

    m_pStillSampleGrabber->setOneShot(false);
    m_pStillSampleGrabber->setBufferSamples(false);
    m_pStillSampleGrabber->setCallback(&m_stillGrabber, 1);

    MediaType connected;
    hr = m_pStillSampleGrabber->getConnectedMediaType(&connected);
    query<VideoControl>(m_pCaptureFilter, &m_pVideoControl);
    m_pCaptureBuilder->findPin(m_pCaptureFilter, PinDirection::Output, &kPinCategoryStill, false, 0, &m_pStillPin);
    if (failed(hr))
        return hr;

    connect(&m_stillGrabber, &IStillCaptureImageGrabber::sgStillImage, this,
            &IDShowThread::slStillCaptureCallback, Qt::UniqueConnection);
    return hr;
}

long IDShowThread::StartPreview()
{
    return StartPreviewWith(m_pSampleGrabber, m_pMediaControl);
}

long IDShowThread::StopPreview()
{
    return StopPreviewWith(m_pSampleGrabber, m_pMediaControl);
}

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
        if (!info || info->bmiHeader.width <= 0 || info->bmiHeader.height == 0)
            return failed(hr) ? hr : E_UNEXPECTED;
        QMutexLocker locker(&m_mutex);
        m_resolution.size = QSize(info->bmiHeader.width, std::abs(info->bmiHeader.height));
    }

    const HResult hr = control->run();
    FilterState state = FilterState::Stopped;
    control->getState(100, &state);
    if (succeeded(hr))
        qInfo() << "preview success.";
    else
        qInfo() << "m_pMediaControl->Run() error.";
    return hr;
}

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
        if (failed(pin->connectedTo(&peer)) || !peer || peer->direction() != PinDirection::Input)
            continue;
        DisconnectDownstream(peer->filter());
        m_pGraphBuilder->disconnect(peer);
        m_pGraphBuilder->disconnect(pin);
    }
    return S_OK;
}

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

    if (m_bComEntered) {
        coUninitialize();
        m_bComEntered = false;
    }
    qInfo() << "exit direct show thread.";
    return 0;
}

long IDShowThread::InitData()
{
    if (!m_pCaptureFilter)
        return 1;

    struct Entry {
        int32_t property;
        const char *name;
        ICameraProperty *block;
        bool automatic;
    };

    auto readProperty = [](auto &control, const Entry &e) {
        int32_t min = 0, max = 0, step = 0, def = 0, caps = 0;
        if (failed(control->getRange(e.property, &min, &max, &step, &def, &caps))) {
            logLine(QStringLiteral("Get %1 Parameter Error.").arg(QLatin1String(e.name)));
            return;
        }
        int32_t value = 0, flags = 0;
        const bool current = succeeded(control->get(e.property, &value, &flags));
        if (!current)
            logLine(QStringLiteral("Get %1 Cur value error.").arg(QLatin1String(e.name)));
        e.block->minimum = int(min);
        e.block->maximum = int(max);
        e.block->defaultValue = int(def);
        if (current) {
            e.block->current = int(value);
            if (e.automatic)
                e.block->automatic = (flags & 1) != 0;
        }
        logLine(QStringLiteral("%1--->Min:%2 Max:%3 Default:%4 Cur:%5")
                    .arg(QLatin1String(e.name))
                    .arg(min)
                    .arg(max)
                    .arg(def)
                    .arg(e.block->current.toInt()));
    };

    // Filled aside and stored under the lock: the GUI thread reads the
    // ranges whenever it likes, also while a restart reads them afresh.
    ICameraProperties properties;
    {
        QMutexLocker locker(&m_mutex);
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
            const bool known = std::any_of(list.cbegin(), list.cend(), [&](const CameraResolution &r) {
                return r.size == QSize(width, height);
            });
            if (!known) {
                list.append(CameraResolution(width, height));
                logLine(QStringLiteral("resolution: %1 %2").arg(width).arg(height));
            }
        }
    }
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
        m_resolutions = list;
    }
    m_subtypes = subtypes;
    return 0;
}

// ---- frames ----------------------------------------------------------------

HResult IDShowThread::sampleCB(double sampleTime, void *sample)
{
    Q_UNUSED(sampleTime);
    Q_UNUSED(sample);
    return S_OK;
}

HResult IDShowThread::bufferCB(double sampleTime, uint8_t *buffer, long length)
{
    // The buffer dies with this call: the copy is what crosses threads.
    QByteArray copy;
    if (buffer && length > 0)
        copy = QByteArray(reinterpret_cast<const char *>(buffer), int(length));
    emit sgCallback(sampleTime, copy, length);
    return S_OK;
}

void IDShowThread::slCallback(double dblSampleTime, QByteArray pBuffer, long lBufferSize)
{
    Q_UNUSED(dblSampleTime);
    QSize size;
    {
        QMutexLocker locker(&m_mutex);
        size = m_resolution.size;
    }
    const qint64 expected = qint64(size.width()) * size.height() * 4;
    if (size.isEmpty() || lBufferSize != expected || pBuffer.size() != expected)
        return;

    const cv::Mat frame(size.height(), size.width(), CV_8UC4, pBuffer.data());
    // Rows arrive bottom-up; each flip mode says how the user wants to see them.
    cv::Mat upright;
    switch (m_nFlipMode.load()) {
    case 2:
        upright = frame.clone();
        break;
    case 3:
        cv::flip(frame, upright, -1);
        break;
    case 4:
        cv::flip(frame, upright, 1);
        break;
    default:
        cv::flip(frame, upright, 0);
        break;
    }

    const QImage image = IOpencvApi::cvMat2Image(upright).copy();
    bool border = false;
    {
        QMutexLocker locker(&m_mutex);
        m_image = image;
        border = m_bDocBorder;
    }

    QImage picture = image;
    if (border) {
        const QList<AutoEdgeData> borders = detectDocBorders(upright);
        {
            QMutexLocker locker(&m_mutex);
            m_docBorders = borders;
        }
        picture = IOpencvApi::cvMat2Image(upright).copy();
    }
    picture = rotateImage(zoomImage(picture));

    if (!g_dialogOpen)
        emit sgPreviewImage(picture);

    int laserStep = -1;
    {
        QMutexLocker locker(&m_mutex);
        if (m_bCapture) {
            laserStep = m_nLaserCount;
            if (laserStep == 5)
                m_bCapture = false;
            ++m_nLaserCount;
        }
    }
    if (laserStep == 0) {
        m_bLightsOn = true;
        IAlgorithmApi::lineControl(1);
        IAlgorithmApi::bridgeControl(1);
    } else if (laserStep == 5) {
        IAlgorithmApi::lineControl(0);
        IAlgorithmApi::bridgeControl(0);
        m_bLightsOn = false;
        emit sgCaptureImage(picture);
    }
}

void IDShowThread::slStillCaptureCallback(QByteArray pBuffer, long lBufferSize)
{
    Q_UNUSED(lBufferSize);
    emit sgStillImage(zoomImage(QImage::fromData(pBuffer)));
}

// ---- GUI thread ------------------------------------------------------------

QImage IDShowThread::captureImage(const bool &async)
{
    if (async) {
        QMutexLocker locker(&m_mutex);
        m_nLaserCount = 0;
        m_bCapture = true;
        return QImage();
    }
    if (g_currentMode == 1 && g_laserAvailable) {
        // Give frames lit by the bridge light time to arrive; the camera
        // thread keeps storing them, so the lock is not held meanwhile.
        m_bLightsOn = true;
        IAlgorithmApi::bridgeControl(1);
        delayMSec(500);
    }
    QMutexLocker locker(&m_mutex);
    return rotateImage(zoomImage(m_image));
}

long IDShowThread::setPreview(const bool &on)
{
    const DeviceHandles device = deviceHandles();
    return on ? StartPreviewWith(device.grabber, device.control) : StopPreviewWith(device.grabber, device.control);
}

bool IDShowThread::setResolution(const CameraResolution &resolution)
{
    {
        QMutexLocker locker(&m_mutex);
        m_resolution = resolution;
    }
    if (deviceHandles().filter) {
        m_bRestart = true;
        stop();
    }
    return true;
}

void IDShowThread::triggerStillCapture()
{
    const DeviceHandles device = deviceHandles();
    if (device.videoControl && device.stillPin)
        device.videoControl->setMode(device.stillPin, VideoControlFlag_Trigger);
}

long IDShowThread::SetCameraControlProperty(int32_t property, int32_t value, int32_t flags)
{
    return setControl<CameraControl>(deviceHandles().filter, QStringLiteral("CameraControlProperty"), property, value, flags);
}

long IDShowThread::SetVideoProcAmpProperty(int32_t property, int32_t value, int32_t flags)
{
    return setControl<VideoProcAmp>(deviceHandles().filter, QStringLiteral("VideoProcAmpProperty"), property, value, flags);
}

bool IDShowThread::setFocus(const QVariant &value)
{
    return SetCameraControlProperty(CameraControl_Focus, value.toInt(), CameraControl_Flags_Manual) == S_OK;
}

bool IDShowThread::setFocusAuto()
{
    return SetCameraControlProperty(CameraControl_Focus, 0, CameraControl_Flags_Auto) == S_OK;
}

bool IDShowThread::setExposure(const QVariant &value)
{
    return SetCameraControlProperty(CameraControl_Exposure, value.toInt(), CameraControl_Flags_Manual) == S_OK;
}

bool IDShowThread::setExposureAuto()
{
    SetCameraControlProperty(CameraControl_Exposure, 0, CameraControl_Flags_Manual);
    return SetCameraControlProperty(CameraControl_Exposure, 0, CameraControl_Flags_Auto) == S_OK;
}

bool IDShowThread::setBrightness(const QVariant &value)
{
    return SetVideoProcAmpProperty(VideoProcAmp_Brightness, value.toInt(), VideoProcAmp_Flags_Manual) == S_OK;
}

bool IDShowThread::setBrightnessAuto()
{
    return SetVideoProcAmpProperty(VideoProcAmp_Brightness, 0, VideoProcAmp_Flags_Auto) == S_OK;
}

bool IDShowThread::setContrast(const QVariant &value)
{
    return SetVideoProcAmpProperty(VideoProcAmp_Contrast, value.toInt(), VideoProcAmp_Flags_Manual) == S_OK;
}

bool IDShowThread::setContrastAuto()
{
    return SetVideoProcAmpProperty(VideoProcAmp_Contrast, 0, VideoProcAmp_Flags_Auto) == S_OK;
}

bool IDShowThread::setSaturation(const QVariant &value)
{
    return SetVideoProcAmpProperty(VideoProcAmp_Saturation, value.toInt(), VideoProcAmp_Flags_Manual) == S_OK;
}

bool IDShowThread::setSaturationAuto()
{
    return SetVideoProcAmpProperty(VideoProcAmp_Saturation, 0, VideoProcAmp_Flags_Auto) == S_OK;
}

bool IDShowThread::setWhiteBalanceAuto()
{
    return SetVideoProcAmpProperty(VideoProcAmp_WhiteBalance, 0, VideoProcAmp_Flags_Auto) == S_OK;
}

bool IDShowThread::videoCaptureFilter(QWidget *parent)
{
    Q_UNUSED(parent);
    // The layer's capture filters offer no property pages of their own.
    return deviceHandles().filter != nullptr;
}

IDShowThread::DeviceHandles IDShowThread::deviceHandles()
{
    DeviceHandles device;
    QMutexLocker locker(&m_mutex);
    if (m_bDeviceOpen) {
        device.filter = m_pCaptureFilter;
        device.grabber = m_pSampleGrabber;
        device.control = m_pMediaControl;
        device.videoControl = m_pVideoControl;
        device.stillPin = m_pStillPin;
    }
    return device;
}
