// The camera object's life: its thread, how the thread ends and restarts,
// and opening the device on it.
#include "camera/directshow/idshowthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>

#include "algorithm/ialgorithmapi.h"

using namespace kvcap;

IDShowThread::IDShowThread(QObject *parent) : IAbstractCamera(parent) {}

IDShowThread::~IDShowThread()
{
    // A restart must not start a thread on an object that is going: no
    // restart from here on, then stop until no thread of the camera is left.
    m_bRestart = false;
    for (;;) {
        stop();
        QMutexLocker locker(&m_mutex);
        if (m_threads.isEmpty() || m_threads.contains(QThread::currentThread()))
            break;
    }
}

void IDShowThread::init(const QVariant &devicePath, bool stillCapture)
{
    m_bStillCapture = stillCapture;
    m_devicePath = devicePath.toString();

    QThread *thread = new QThread;
    // A restart creates the thread on the ending camera thread; its object
    // belongs with the GUI thread, whose event loop deletes it later.
    if (QCoreApplication::instance() && thread->thread() != QCoreApplication::instance()->thread())
        thread->moveToThread(QCoreApplication::instance()->thread());
    connect(thread, &QThread::finished, this, &IDShowThread::slThreadFinished, Qt::DirectConnection);
    // The capture starts as the thread does, before its event loop (a stop
    // asked for meanwhile finds it begun), once this object is the thread's.
    const auto moved = std::make_shared<QSemaphore>();
    connect(
        thread, &QThread::started, this,
        [this, moved] {
            moved->acquire();
            startCapture();
        },
        Qt::DirectConnection);
    thread->start(QThread::InheritPriority);
    if (!thread->isRunning() && !thread->isFinished()) {
        // The system gives no thread (too many threads, too little memory):
        // the camera cannot be opened, which the screen tells as for any
        // device that does not open. Nothing was listed; the object stays
        // where it is.
        qCritical().noquote() << "the camera's thread cannot start:" << m_devicePath;
        thread->deleteLater();
        m_bRestart = false;
        m_bRestarting = false;
        QMetaObject::invokeMethod(
            this, [this] { emit sgResult(IResult::OpenFailed); }, Qt::QueuedConnection);
        return;
    }
    {
        // Listed and current only once started, so whoever waits for it
        // finds it running (waiting for a thread not yet started returns at
        // once).
        QMutexLocker locker(&m_mutex);
        moveToThread(thread);
        m_threads.append(thread);
        m_pThread = thread;
    }
    moved->release();
    connect(this, &IDShowThread::sgCallback, this, &IDShowThread::slCallback, Qt::UniqueConnection);
}

void IDShowThread::stop()
{
    QThread *current = nullptr;
    QList<QThread *> threads;
    bool onCameraThread = false;
    {
        QMutexLocker locker(&m_mutex);
        current = m_pThread.load();
        threads = m_threads;
        onCameraThread = m_threads.contains(QThread::currentThread());
    }
    if (current)
        current->quit();
    if (onCameraThread)
        return; // asked on a camera thread: it ends once this call is over

    // A thread that ended by itself has cleared m_pThread while its finishing
    // step may still use this object: wait for every thread of the camera, not
    // only the current one, so the caller may delete the object afterwards.
    // A restart begun meanwhile is not in the list and goes on.
    for (QThread *thread : qAsConst(threads))
        thread->wait();
    {
        QMutexLocker locker(&m_mutex);
        for (QThread *thread : qAsConst(threads))
            m_threads.removeOne(thread);
    }
    for (QThread *thread : qAsConst(threads)) {
        if (thread->thread() == QThread::currentThread())
            delete thread;
        else
            thread->deleteLater();
    }
}

void IDShowThread::slThreadFinished()
{
    if (m_bLightsOn.exchange(false)) {
        IAlgorithmApi::lineControl(0);
        IAlgorithmApi::bridgeControl(0);
    }
    CloseDevice();
    // The thread object stays listed in m_threads until someone has waited
    // for it; stop() deletes it then.
    m_pThread = nullptr;
    disconnect(this, &IDShowThread::sgCallback, this, &IDShowThread::slCallback);
    if (m_bStillCapture)
        disconnect(&m_stillGrabber, &IStillCaptureImageGrabber::sgStillImage, this,
                   &IDShowThread::slStillCaptureCallback);
    // Frames and stills the loop had not reached end with the thread:
    // handed on with the object, they would run on the GUI thread once
    // stop() has returned, or on the next thread after a restart.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // Taken as the restart begins: a restart that fails (the device gone)
    // ends there, and only a new request restarts again.
    if (m_bRestart.exchange(false)) {
        m_bRestarting = true;
        init(m_devicePath, m_bStillCapture);
        // Not started: the object goes back to the GUI thread below.
        if (m_pThread)
            return;
    }
    // Nothing runs here any more: hand the object back to the GUI thread,
    // which deletes it.
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

void IDShowThread::startCapture()
{
    // A request is asked only while the device is open: one still set now
    // came as the last run closed, and this run opens at the size it asked
    // for anyway. Cleared here, not after the result: a size asked for once
    // the screen has the result stays asked for, and the ending thread
    // restarts the camera with it.
    m_bRestart = false;
    const bool restarted = m_bRestarting.exchange(false);
    IAlgorithmApi::initS();

    m_bComEntered = succeeded(coInitialize());

    std::shared_ptr<SystemDeviceEnum> devices;
    std::shared_ptr<EnumMoniker> monikers;
    HResult hr = createSystemDeviceEnum(&devices);
    if (succeeded(hr))
        hr = devices->createClassEnumerator(kCategoryVideoInput, &monikers, 0);
    if (hr != S_OK || !monikers) {
        emit sgResult(IResult::OpenFailed);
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
                qInfo().noquote() << QStringLiteral("dshow open camera: ") + m_devicePath;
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
        qInfo().noquote() << QStringLiteral("not find device: ") + m_devicePath;
        stop();
        return;
    }

    InitResolutions(found);

    hr = OpenDevice(found);
    if (failed(hr)) {
        emit sgResult(hr == -2 ? IResult::ParameterError : IResult::OpenFailed);
        qInfo() << "OpenDevice failed";
        return;
    }

    bool askedWhileOpening = false;
    {
        QMutexLocker locker(&m_mutex);
        m_bDeviceOpen = true;
        askedWhileOpening = m_sizesAsked != m_sizesRead;
    }
    InitData();

    hr = StartPreview();
    if (failed(hr)) {
        emit sgResult(IResult::PreviewFailed);
        stop();
        qInfo().noquote() << QStringLiteral("dshow-->StartPreview error: %1").arg(hr);
        return;
    }
    if (!restarted)
        emit sgResult(IResult::OpenSuccess);
    // A size asked for after the opening step read it, before the device
    // counted as open: the camera restarts with it, as for one asked now.
    if (askedWhileOpening) {
        m_bRestart = true;
        stop();
    }
}
