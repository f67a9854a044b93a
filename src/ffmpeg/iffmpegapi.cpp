/*
 * Joins a screen recorder's input and output and runs a separate time-lapse encoder beside them.
 * Starting a recording opens the input first, since its size, rate and sound format set up the
 * output, then the output file, then capture. From there the input's signals call straight into
 * m_output on the emitting thread, while the encoding result comes back queued. Stopping closes
 * the input before m_output is told to stop. With m_outsideRecorder set, start, stop and pause go
 * to m_server instead.
 */
#include "ffmpeg/iffmpegapi.h"

#include "ffmpeg/ipicturevynthesisvideo.h"
#include "ffmpeg/wifirtsp/itcpserver.h"
#include "iglobals.h"

#include <QAudioDeviceInfo>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

QString g_recordVideoDevice;
QString g_recordAudioDevice;

namespace {

// A draining encoder writes what is queued (at most about two seconds of
// pictures) and the trailer; far less than this.
constexpr int kEncodeWaitMs = 15000;
constexpr int kScreenGop = 100;
constexpr int kAudioBitRate = 64000;

} // namespace

IFFmpegApi *IFFmpegApi::instance()
{
    static IFFmpegApi api;
    return &api;
}

// The input is a child, so whoever holds the facade can watch its frames.
IFFmpegApi::IFFmpegApi() : m_input(this)
{
    // Direct, because the signal carries a bare AVFrame pointer that the sender frees: m_output
    // must have taken its copy before the emit returns. A queued call would find the frame gone.
    connect(&m_input, &ICAVInputStream::sgWriteVideoFrame, this, &IFFmpegApi::slWriteVideoFrame,
            Qt::DirectConnection);
    connect(&m_input, &ICAVInputStream::sgWriteAudioFrame, this, &IFFmpegApi::slWriteAudioFrame,
            Qt::DirectConnection);
    // Direct as well: slAVEncode blocks in startEncode for the whole recording, so it has to stay
    // on the emitting pump thread. Queued, it would hold up the GUI thread.
    connect(&m_input, &ICAVInputStream::sgAVEncode, this, &IFFmpegApi::slAVEncode, Qt::DirectConnection);
    connect(
        &m_input, &ICAVInputStream::sgAudioEnded, this, [this] { m_output.endAudio(); },
        Qt::DirectConnection);
    // m_outsideRecorder still has its initial false here, so construction sets up the audio input.
    // A subclass that sets the flag needs init() once more to get m_server.
    IFFmpegApi::init();
}

IFFmpegApi::~IFFmpegApi()
{
    if (m_pictureEncoder) {
        int seconds = 0;
        m_pictureEncoder->stop(&seconds);
        m_pictureEncoder->wait();
        delete m_pictureEncoder;
    }
    // The encoder's pump uses the output, which goes first.
    m_input.CloseInputStream();
    m_output.stopEncode();
    m_input.WaitEncodeFinished(kEncodeWaitMs);
}

bool IFFmpegApi::init()
{
    if (!m_outsideRecorder) {
        m_input.InitAudioInput();
        // Unique, since init may run again and onInputError must not be called twice per error.
        // Queued, so that the input is closed from the event loop and not from inside the emitting
        // call.
        connect(&m_input, &ICAVInputStream::sgAVError, this, &IFFmpegApi::onInputError,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return true;
    }
    if (!m_server) {
        m_server = new ITcpServer(this, m_outsidePort);
        connect(m_server, &ITcpServer::recordMessage, this, &IFFmpegApi::onOutsideMessage,
                Qt::DirectConnection);
    }
    return true;
}

void IFFmpegApi::onOutsideMessage(int code, const QString &info)
{
    if (code == 1)
        emit sgRecordVideo(info);
    else if (code >= 2 && code <= 4)
        emit recordMessage(code);
}

// The wait also covers a recording stopped earlier whose file is still being written, so it does
// not depend on the stop above it.
void IFFmpegApi::closeRecord()
{
    if (m_outsideRecorder) {
        if (m_server)
            m_server->closeProcess();
        return;
    }
    if (!m_input.isStopped())
        stopScreenRecord();
    // The trailer must be written before the program ends.
    if (!m_input.WaitEncodeFinished(kEncodeWaitMs))
        qDebug() << "the recording's file was not finished in time";
    m_input.DestroyAudioInput();
}

bool IFFmpegApi::deviceDropped()
{
    if (m_input.isStopped())
        return false;
    const QStringList names = audioInputNames();
    for (const QString &name : names)
        qDebug() << "audio input:" << name << "chosen:" << g_recordAudioDevice;
    return !names.contains(g_recordAudioDevice);
}

QString IFFmpegApi::screenVideoPath()
{
    return m_path;
}

void IFFmpegApi::setVideoDevice(QString device)
{
    if (!m_outsideRecorder)
        m_input.SetVideoDevice(device);
}

void IFFmpegApi::setAudioDevice(QString device)
{
    if (!m_outsideRecorder)
        m_input.SetAudioDevice(device);
}

void IFFmpegApi::setFrameRate(int frameRate)
{
    if (!m_outsideRecorder)
        m_input.SetFrameRate(frameRate);
}

// With no current choice, the names alsa_output.monitor and USB Mic give USB Mic. A current choice
// is returned without being looked up in names.
QString IFFmpegApi::chooseAudioDevice(const QStringList &names, const QString &current)
{
    for (const QString &name : names) {
        if (name.contains(QStringLiteral("麦克风")))
            return name;
    }
    if (!current.isEmpty())
        return current;
    for (const QString &name : names) {
        // A PulseAudio monitor plays back an output, it is no microphone.
        if (!name.isEmpty() && !name.endsWith(QStringLiteral(".monitor")))
            return name;
    }
    return current;
}

// 1920 x 1080 gives 2073600 bits per second, and 4147200 for avi. The comparison is
// case-sensitive, so AVI in capitals gets the single rate.
int IFFmpegApi::videoBitRate(int width, int height, const QString &format)
{
    const int bitRate = width * height;
    return format == QLatin1String("avi") ? bitRate * 2 : bitRate;
}

// No separator is added, so folder must end with one. If stamp.mp4 exists and stamp(1).mp4 is
// taken, the loop goes round twice and returns stamp(2).mp4.
QString IFFmpegApi::freeVideoPath(const QString &folder, const QDateTime &time, const QString &format,
                                  const QStringList &taken)
{
    const QString stamp = folder + time.toString("yyyyMMddhhmmss");
    QString path = stamp + "." + format;
    for (int n = 1; QFileInfo::exists(path) || taken.contains(path); ++n)
        path = stamp + QString("(%1).").arg(n) + format;
    return path;
}

// The last paths count as taken even when no such file exists: a recording is written under a
// temporary name until it closes, so a look at the disk alone could hand out the same name twice
// within a second.
QString IFFmpegApi::newVideoPath(const QString &folder) const
{
    QStringList taken = {m_path};
    if (m_pictureEncoder)
        taken << m_pictureEncoder->filePath();
    return freeVideoPath(folder, QDateTime::currentDateTime(), g_videoFormat, taken);
}

bool IFFmpegApi::ffmpegcmdGetDeviceInfo()
{
    if (m_outsideRecorder)
        return true;
    g_recordAudioDevice = chooseAudioDevice(audioInputNames(), g_recordAudioDevice);
    g_recordVideoDevice = "desktop";
    qDebug() << "windows record device:" << g_recordVideoDevice << g_recordAudioDevice;
    return true;
}

QStringList IFFmpegApi::audioInputNames()
{
    QStringList names;
    for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(QAudio::AudioInput))
        names << info.deviceName();
    return names;
}

void IFFmpegApi::failStart(const char *message)
{
    m_input.CloseInputStream();
    m_startError = tr(message);
}

QString IFFmpegApi::startError() const
{
    return m_startError;
}

bool IFFmpegApi::startScreenRecord(const QString &folder, const QRect &rectangle)
{
    m_startError.clear();
    m_startFailureTold = false;
    if (m_outsideRecorder) {
        m_path = newVideoPath(folder);
        if (m_server)
            m_server->startRecordVideo(m_path, rectangle, g_screenRecordingFrameRate);
        return false;
    }
    ffmpegcmdGetDeviceInfo();
    setVideoDevice(g_recordVideoDevice);
    setAudioDevice(g_recordAudioDevice);
    setFrameRate(g_screenRecordingFrameRate);
    if (!m_input.isStopped())
        return false;
    // The previous recording's encoder may still be finishing its file.
    if (!m_input.WaitEncodeFinished(kEncodeWaitMs)) {
        qDebug() << "the previous recording is still being finished";
        return false;
    }
    // Chosen after the wait: a running recording keeps its m_path, which onEncodeFinished compares
    // with the path it is given.
    m_path = newVideoPath(folder);
    if (!m_input.OpenInputStream(rectangle)) {
        failStart(QT_TR_NOOP("Failed to open input stream device"));
        return false;
    }
    int width = 0, height = 0, frameRate = 0, pixelFormat = 0;
    if (m_input.GetVideoParameters(&width, &height, &frameRate, &pixelFormat))
        m_output.setVideoParameter(AV_CODEC_ID_H264, frameRate, videoBitRate(width, height, g_videoFormat),
                                   kScreenGop, width, height, AV_PIX_FMT_YUV420P);
    int sampleFormat = 0, sampleRate = 0, channels = 0;
    if (m_input.GetAudioParameters(&sampleFormat, &sampleRate, &channels))
        m_output.setAudioParameter(AV_CODEC_ID_AAC, sampleRate, channels, kAudioBitRate);
    QString fileError;
    if (!m_output.openOutputStream(m_path, &fileError)) {
        failStart(QT_TR_NOOP("Initialization output failed"));
        // The folder that takes no file is the user's to mend: said with the
        // reason, as for a time-lapse, by whoever shows failures.
        if (!fileError.isEmpty()) {
            // Takes back the text failStart has just set, or the caller would show the same
            // failure a second time.
            m_startError.clear();
            m_startFailureTold = true;
            emit sgScreenVideoFailed(m_path, fileError);
        }
        return false;
    }
    QString captureError;
    if (!m_input.StartCapture(&captureError)) {
        // The input goes first so that no more frames arrive. closeOutputStream puts the file
        // under m_path, so removing it has to come after.
        m_input.CloseInputStream();
        m_output.closeOutputStream();
        QFile::remove(m_path);
        m_startError = captureError;
        return false;
    }
    return true;
}

bool IFFmpegApi::stopScreenRecord()
{
    if (m_outsideRecorder) {
        if (m_server)
            m_server->stopRecordVideo();
        return true;
    }
    // Returns without waiting for the file: startEncode still encodes what is queued, and
    // sgRecordVideo tells when it is done.
    if (!m_input.isStopped()) {
        m_input.CloseInputStream();
        m_output.stopEncode();
    }
    return true;
}

bool IFFmpegApi::pauseScreenRecord(const bool &pause)
{
    if (m_outsideRecorder) {
        if (m_server)
            m_server->pauseRecordVideo(pause);
        return true;
    }
    m_input.PauseInputStream(pause);
    return true;
}

bool IFFmpegApi::isOutsideRecorder()
{
    return m_outsideRecorder;
}

// Being queued, the error can arrive after the user has stopped; it is then ignored. Otherwise the
// part recorded so far is still finished, so sgRecordVideo can follow the 4.
void IFFmpegApi::onInputError()
{
    if (m_input.isStopped())
        return;
    m_input.CloseInputStream();
    m_output.stopEncode();
    emit recordMessage(4);
}

void IFFmpegApi::onEncodeFinished(const QString &path, int result)
{
    if (result == 1) {
        emit sgRecordVideo(path);
        return;
    }
    qDebug() << "recording broke off, its file is incomplete:" << path << result;
    // A late report about an earlier recording has another path and must not stop the one now
    // running.
    if (path == m_path && !m_input.isStopped())
        m_input.CloseInputStream();
    emit recordMessage(4);
}

void IFFmpegApi::slWriteVideoFrame(AVFrame *frame, qint64 timeStamp)
{
    m_output.write_video_frame(frame, timeStamp);
}

void IFFmpegApi::slWriteAudioFrame(AVFrame *frame, qint64 timeStamp)
{
    m_output.write_audio_frame(frame, timeStamp);
}

void IFFmpegApi::slAVEncode()
{
    const QString path = m_output.outputPath();
    const int result = m_output.startEncode();
    if (result == 0)
        return;
    // Announced on the GUI thread, only now that the file is finished.
    QMetaObject::invokeMethod(
        this, [this, path, result] { onEncodeFinished(path, result); }, Qt::QueuedConnection);
}

bool IFFmpegApi::startCameraVideo(const QString &folder, const QSize &size, const int &frameRate)
{
    if (m_pictureEncoder) {
        // Its thread must have finished the file before the object goes.
        int seconds = 0;
        m_pictureEncoder->stop(&seconds);
        m_pictureEncoder->wait();
        delete m_pictureEncoder;
        // newVideoPath below asks m_pictureEncoder for its path, so the pointer must not be left
        // on the deleted object.
        m_pictureEncoder = nullptr;
    }
    const QString path = newVideoPath(folder);
    m_pictureEncoder = new IPictureVynthesisVideo;
    m_pictureEncoder->init(path, size.width(), size.height(), frameRate);
    // Queued: the encoder's thread reports it; told with its own path, since
    // a later time-lapse may have started when it arrives.
    connect(
        m_pictureEncoder, &IPictureVynthesisVideo::sgFailed, this,
        [this, path](const QString &reason) { emit sgCameraVideoFailed(path, reason); },
        Qt::QueuedConnection);
    // Comes after connect: when the thread cannot be started, sgFailed is emitted inside this
    // call.
    m_pictureEncoder->startEncoding();
    return true;
}

// Blocks until the queued pictures are encoded, since succeeded() is settled at the end of the
// encoder's run. The encoder object stays until the next start, so cameraVideoPath still answers.
QString IFFmpegApi::stopCameraVideo(int *seconds)
{
    if (!m_pictureEncoder)
        return QString();
    const QString path = m_pictureEncoder->stop(seconds);
    m_pictureEncoder->wait();
    if (!m_pictureEncoder->succeeded()) {
        qDebug() << "the time-lapse video could not be written:" << path;
        return QString();
    }
    return path;
}

void IFFmpegApi::addFrame(QImage picture)
{
    if (m_pictureEncoder)
        m_pictureEncoder->addFrame(picture);
}

QString IFFmpegApi::cameraVideoPath()
{
    return m_pictureEncoder ? m_pictureEncoder->filePath() : QString();
}
