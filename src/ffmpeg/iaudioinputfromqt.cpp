/*
 * Reads PCM sound from a Qt audio input on a worker thread and emits it in blocks.
 * initializeAudioCapture picks the device and format; startCapture starts the thread, moves this
 * object to it and opens the input there, after which readyRead drives readData. The control
 * methods go through onOwnThread, so the input is touched only on the thread the object lives on.
 * requestDestroy deletes the input and brings the object back to the main thread, so that a later
 * start can begin anew.
 */
#include "ffmpeg/iaudioinputfromqt.h"

#include <QAudioInput>
#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include "workerthreads.h"

namespace {
constexpr int kReadBufferBytes = 4096;
}

IAudioInputFromQt *IAudioInputFromQt::instance()
{
    static IAudioInputFromQt input;
    return &input;
}

IAudioInputFromQt::IAudioInputFromQt() : m_buffer(kReadBufferBytes, '\0')
{
    // Direct, so slDestroy has finished when the emit in requestDestroy returns.
    connect(this, &IAudioInputFromQt::sgDestroy, this, &IAudioInputFromQt::slDestroy, Qt::DirectConnection);
}

IAudioInputFromQt::~IAudioInputFromQt()
{
    requestDestroy();
    // Started by a capture even without an initialisation.
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
}

template <typename Fn>
void IAudioInputFromQt::onOwnThread(Fn fn)
{
    // A blocking call queued to the current thread would deadlock, and one to a stopped thread
    // would wait for ever; in both cases fn runs in place.
    if (thread() == QThread::currentThread() || !thread()->isRunning())
        fn();
    else
        QMetaObject::invokeMethod(this, fn, Qt::BlockingQueuedConnection);
}

bool IAudioInputFromQt::initializeAudioCapture(const QString &cameraName)
{
    m_format.setSampleRate(m_sampleRate);
    m_format.setChannelCount(m_channels);
    m_format.setSampleSize(m_sampleSize);
    m_format.setSampleType(QAudioFormat::SignedInt);
    m_format.setByteOrder(QAudioFormat::LittleEndian);
    m_format.setCodec("audio/pcm");

    const QList<QAudioDeviceInfo> inputs = QAudioDeviceInfo::availableDevices(QAudio::AudioInput);
    if (inputs.isEmpty()) {
        qDebug() << "No Audio Input Device Available.";
        return false;
    }
    m_deviceInfo = QAudioDeviceInfo::defaultInputDevice();
    for (const QAudioDeviceInfo &info : inputs) {
        // An empty name occurs in every string and would match at once, so it is skipped. With an
        // empty cameraName nothing matches and the default input stays.
        if (!info.deviceName().isEmpty() && cameraName.contains(info.deviceName())) {
            m_deviceInfo = info;
            break;
        }
    }
    qDebug() << "Qt Audio Capture Input Device Name: " << m_deviceInfo.deviceName()
             << " Camera Name: " << cameraName;
    m_initialized = true;
    return true;
}

void IAudioInputFromQt::getAudioParameters(int *sampleFormat, int *sampleRate, int *channels)
{
    *sampleFormat = m_sampleFormat;
    *sampleRate = m_sampleRate;
    *channels = m_channels;
}

void IAudioInputFromQt::startCapture()
{
    if (!m_thread)
        m_thread = new QThread;
    QString refused;
    if (!m_thread->isRunning()) {
        // Moved only once started: on a thread that never runs, the input's
        // sound would wait there for ever. Without one it is read here.
        if (startQThread(m_thread, &refused))
            moveToThread(m_thread);
        else
            qCritical().noquote() << "the microphone's thread cannot start, read on this one:" << refused;
    }
    onOwnThread([this] {
        // Made on the own thread because it becomes a child of this object. After a plain stop the
        // old input is still there and is started again.
        if (!m_input && !m_deviceInfo.isNull())
            m_input = new QAudioInput(m_deviceInfo, m_format, this);
        if (!m_input)
            return;
        // The returned device belongs to the input. A restart may hand out the same one, and the
        // unique connection then keeps readData from running twice for one signal.
        m_device = m_input->start();
        if (m_device)
            connect(m_device, &QIODevice::readyRead, this, &IAudioInputFromQt::readData,
                    Qt::UniqueConnection);
        qDebug() << "open audio device " << m_deviceInfo.deviceName() << (m_device && m_device->isOpen());
    });
}

void IAudioInputFromQt::readData()
{
    if (!m_input || !m_device)
        return;
    // With 6000 bytes waiting, 4096 are read and the rest stays in the device.
    const qint64 ready = qMin<qint64>(m_input->bytesReady(), kReadBufferBytes);
    const qint64 read = m_device->read(m_buffer.data(), ready > 0 ? ready : kReadBufferBytes);
    // The array keeps its full 4096 bytes whatever was read, so receivers must go by the byte
    // count and not by data.size().
    if (read > 0)
        emit sgReadAudioData(m_buffer, int(read), m_channels, m_sampleFormat, m_sampleRate);
}

void IAudioInputFromQt::requestDestroy()
{
    if (!m_initialized)
        return;
    // Has to run on the worker: an object can only be moved away from the thread it lives on. Once
    // it has left, the worker has nothing to serve and can be ended.
    onOwnThread([this] { emit sgDestroy(); });
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->quit();
        m_thread->wait();
    }
}

void IAudioInputFromQt::slDestroy()
{
    // Closed while the input that owns it still exists; deleting the input takes the device with
    // it.
    if (m_device)
        m_device->close();
    m_device = nullptr; // owned by the input
    if (m_input) {
        m_input->stop();
        delete m_input;
        m_input = nullptr;
    }
    // Back to the main thread, so the worker can end and a later start
    // makes a new one.
    if (m_thread && QThread::currentThread() == m_thread)
        moveToThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr);
    m_initialized = false;
    qDebug() << "IAudioInputFromQt destroy.";
}

void IAudioInputFromQt::suspend()
{
    onOwnThread([this] {
        if (m_input)
            m_input->suspend();
    });
}

void IAudioInputFromQt::resume()
{
    onOwnThread([this] {
        if (m_input)
            m_input->resume();
    });
}

// Keeps the input object, unlike slDestroy, so startCapture can use it again.
void IAudioInputFromQt::stop()
{
    onOwnThread([this] {
        if (m_input)
            m_input->stop();
    });
}
