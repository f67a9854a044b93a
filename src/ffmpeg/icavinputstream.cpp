/*
 * Captures the screen and the microphone and emits decoded frames, stamped with the time since the
 * recording began. OpenInputStream opens the inputs, their decoders and, in crop mode, a crop
 * filter; StartCapture then runs a read loop on a pump thread for each input, beside one that
 * calls for encoding. Three flags steer the loops: m_pause drops frames, m_stop ends the loops,
 * and m_closing breaks off blocking FFmpeg calls. CloseInputStream gets rid of the reading pumps
 * before it frees the contexts they use. Losing the sound does not end a recording.
 */
#include "ffmpeg/icavinputstream.h"

#include "ffmpeg/avhelpers.h"
#include "ffmpeg/filterlibrary.h"
#include "ffmpeg/iaudioinputfromqt.h"
#include "ffmpeg/istreamthread.h"
#include "mediainput/mediainput.h"

#include <functional>
#include <memory>

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QMutex>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWaitCondition>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/time.h>
}

Q_DECLARE_METATYPE(AVFrame)
Q_DECLARE_METATYPE(AVStream)
Q_DECLARE_METATYPE(AVPixelFormat)

namespace {

// The sound devices this system reads are opened with these parameters.
constexpr const char *kMicrophoneChannels = "2";
constexpr const char *kMicrophoneSampleRate = "16000";
// Pause between two grabs of the toolkit's fallback.
constexpr int kQtGrabIntervalMs = 20;

// The toolkit's audio backend that lists the device, so it is read the same way.
std::string audioBackendOf(const QString &deviceName)
{
    // A name that is not in the list gets the backend of the default input.
    for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (info.deviceName() == deviceName)
            return info.realm().toStdString();
    }
    return QAudioDeviceInfo::defaultInputDevice().realm().toStdString();
}

// The caller owns the result and has to free it even after opening an input, because FFmpeg leaves
// the options it did not use in it. Without options it stays null, which FFmpeg takes as an empty
// dictionary.
AVDictionary *sourceOptions(const kvmedia::InputSource &source)
{
    AVDictionary *options = nullptr;
    for (const auto &option : source.options)
        av_dict_set(&options, option.first.c_str(), option.second.c_str(), 0);
    return options;
}

// Ends the pump that runs this read loop once the loop returns, instead of
// having it call a loop that has nothing more to read.
void stopCurrentPump()
{
    // On a thread that is no pump the cast gives null and nothing is stopped.
    if (auto *pump = qobject_cast<IStreamThread *>(QThread::currentThread()))
        pump->stop();
}

} // namespace

ICAVInputStream::ICAVInputStream(QObject *parent) : QObject(parent)
{
    // Registered by name so that signals carrying these types can also be queued between threads.
    qRegisterMetaType<AVFrame>("AVFrame");
    qRegisterMetaType<AVStream>("AVStream");
    qRegisterMetaType<AVPixelFormat>("AVPixelFormat");
}

ICAVInputStream::~ICAVInputStream()
{
    CloseInputStream();
    // CloseInputStream only asks this pump to stop, so that WaitEncodeFinished can still wait for
    // it; it is deleted here.
    delete m_encodePump;
}

void ICAVInputStream::SetVideoDevice(QString device)
{
    m_videoDevice = device;
}

void ICAVInputStream::SetAudioDevice(QString device)
{
    m_audioDevice = device;
}

void ICAVInputStream::SetFrameRate(int frameRate)
{
    m_frameRate = frameRate;
}

// FFmpeg calls this while it blocks on an input; returning 1 makes the running call give up with
// an error.
int ICAVInputStream::interruptCallback(void *opaque)
{
    return static_cast<ICAVInputStream *>(opaque)->m_closing ? 1 : 0;
}

// In microseconds. Pauses are not counted, because PauseInputStream moves m_startTime forward by
// their length.
int64_t ICAVInputStream::recordingTime() const
{
    return av_gettime_relative() - m_startTime;
}

// Makes the sides even, as YUV420P shares one colour sample among 2 by 2 pixels, and then shifts
// the rectangle onto the desktop. On 1920x1080, a 101x51 rectangle at (1900, 100) becomes 102x52
// at (1818, 100).
QRect ICAVInputStream::fitRectangle(const QRect &rectangle, const QSize &desktop)
{
    int width = rectangle.width() + (rectangle.width() & 1);
    int height = rectangle.height() + (rectangle.height() & 1);
    // A rectangle larger than the desktop cannot be grabbed: shrink it.
    if (desktop.width() > 1 && width > desktop.width())
        width = desktop.width() & ~1;
    // An oversized side is rounded down, since rounding up would leave the desktop: a height of
    // 1081 gives 1080.
    if (desktop.height() > 1 && height > desktop.height())
        height = desktop.height() & ~1;
    int x = rectangle.left();
    int y = rectangle.top();
    if (x + width > desktop.width())
        x = desktop.width() - width;
    if (y + height > desktop.height())
        y = desktop.height() - height;
    // Negative positions go to 0 with the size kept. Without a screen the desktop is -1 by -1: the
    // shrinking above is skipped and the rectangle lands at (0, 0).
    return QRect(qMax(x, 0), qMax(y, 0), width, height);
}

// A false return can leave an input half open; CloseInputStream frees whatever was reached.
bool ICAVInputStream::OpenInputStream(const QRect &rectangle)
{
    if (m_videoDevice.isEmpty() && m_audioDevice.isEmpty()) {
        qDebug() << "you have not set any capture device \n";
        return false;
    }
    std::string failure;
    m_filters = kvav::FilterLibrary::load(&failure);
    if (!m_filters) {
        qCritical() << "The recorder's inputs cannot be opened:" << QString::fromStdString(failure);
        return false;
    }
    // Still set after an earlier close, when interruptCallback would break off the opening at
    // once.
    m_closing = false;
    QSize desktop;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualSize();
    const QRect fitted = fitRectangle(rectangle, desktop);
    m_offsetX = fitted.x();
    m_offsetY = fitted.y();
    // Fixed before the inputs open: the grab options, the crop filter and GetVideoParameters all
    // work with this size.
    m_size = fitted.size();

    const bool opened = OpenInputStreamForWin32();
    if (!opened || m_videoDevice.isEmpty())
        return opened;
    if (m_cropMode) {
        // The filter takes width, height, x, y: an area of 1280x720 at (100, 50) gives
        // "crop=1280:720:100:50".
        const QByteArray spec = QString("crop=%1:%2:%3:%4")
                                    .arg(m_size.width())
                                    .arg(m_size.height())
                                    .arg(m_offsetX)
                                    .arg(m_offsetY)
                                    .toUtf8();
        qDebug() << spec;
        if (!InitFilter(spec.constData())) {
            qDebug() << "init filter error";
            return false;
        }
    }
    return true;
}

// On failure *decoder may already be allocated; it is left to the caller's closing code.
bool ICAVInputStream::openDecoder(AVFormatContext *context, int streamIndex, AVCodecContext **decoder)
{
    const AVCodecParameters *parameters = context->streams[streamIndex]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return false;
    *decoder = avcodec_alloc_context3(codec);
    if (!*decoder || avcodec_parameters_to_context(*decoder, parameters) < 0)
        return false;
    return avcodec_open2(*decoder, codec, nullptr) >= 0;
}

// Only a picture input that fails is an error. Sound that cannot be opened is given up inside
// openAudioInput, and the recording goes on without it.
bool ICAVInputStream::OpenInputStreamForWin32()
{
    if (!m_videoDevice.isEmpty() && !openVideoInput())
        return false;
    if (!m_qtMicrophone && !m_audioDevice.isEmpty())
        openAudioInput();
    return true;
}

bool ICAVInputStream::openVideoInput()
{
    const kvmedia::InputSource source = kvmedia::screenInput();
    m_pInputFormat = av_find_input_format(source.format.c_str());
    AVDictionary *options = sourceOptions(source);
    if (source.takesCaptureOptions) {
        const kvmedia::ScreenOptionNames names = kvmedia::screenOptionNames();
        av_dict_set_int(&options, names.frameRate, m_frameRate, 0);
        // In crop mode the input is not told the area, because InitFilter cuts it out of the
        // decoded pictures. Otherwise an area of 1280x720 is passed as "1280x720" along with its
        // left and top.
        if (!m_cropMode) {
            av_dict_set_int(&options, names.left, m_offsetX, 0);
            av_dict_set_int(&options, names.top, m_offsetY, 0);
            av_dict_set(&options, names.size,
                        QString("%1x%2").arg(m_size.width()).arg(m_size.height()).toUtf8().constData(), 0);
        }
    }
    // Allocated here and not by avformat_open_input, so that the interrupt callback already works
    // while the opening itself blocks.
    m_pVideoFormatContext = avformat_alloc_context();
    m_pVideoFormatContext->interrupt_callback = {&ICAVInputStream::interruptCallback, this};
    const int ret = m_pInputFormat ? avformat_open_input(&m_pVideoFormatContext, source.url.c_str(),
                                                         m_pInputFormat, &options)
                                   : AVERROR_DEMUXER_NOT_FOUND;
    av_dict_free(&options);
    if (ret < 0) {
        // After a failed open FFmpeg has freed the context and set the pointer to null, which is
        // accepted here. The call matters when the format was unknown and nothing was opened.
        avformat_free_context(m_pVideoFormatContext);
        m_pVideoFormatContext = nullptr;
        qDebug() << "Win32 Couldn't open input video stream." << m_videoDevice << source.format.c_str()
                 << source.url.c_str() << kvav::errorText(ret);
        return false;
    }
    // From here on a failure leaves the context in place, and CloseInputStream releases it.
    if (avformat_find_stream_info(m_pVideoFormatContext, nullptr) < 0) {
        qDebug() << "Couldn't find video stream information.（无法获取流信息）\n";
        return false;
    }
    // The first video stream is taken; pumpPackets drops the packets of the others.
    for (unsigned i = 0; i < m_pVideoFormatContext->nb_streams; ++i) {
        if (m_pVideoFormatContext->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            m_videoIndex = int(i);
            break;
        }
    }
    if (m_videoIndex < 0) {
        qDebug() << "Couldn't find a video stream.（没有找到视频流）\n";
        return false;
    }
    if (!openDecoder(m_pVideoFormatContext, m_videoIndex, &m_pVideoDecoder)) {
        qDebug() << "Could not open video codec.（无法打开解码器）\n";
        return false;
    }
    return true;
}

void ICAVInputStream::openAudioInput()
{
    const kvmedia::InputSource source =
        kvmedia::microphoneInput(m_audioDevice.toStdString(), audioBackendOf(m_audioDevice));
    m_pInputFormat = av_find_input_format(source.format.c_str());
    AVDictionary *options = sourceOptions(source);
    if (source.takesCaptureOptions) {
        av_dict_set(&options, "channels", kMicrophoneChannels, 0);
        av_dict_set(&options, "sample_rate", kMicrophoneSampleRate, 0);
    }
    m_pAudioFormatContext = avformat_alloc_context();
    m_pAudioFormatContext->interrupt_callback = {&ICAVInputStream::interruptCallback, this};
    // An unknown format name gives a null input format. Passing that on would let FFmpeg guess the
    // format from the url, so it is treated as an error instead.
    const int ret = m_pInputFormat ? avformat_open_input(&m_pAudioFormatContext, source.url.c_str(),
                                                         m_pInputFormat, &options)
                                   : AVERROR_DEMUXER_NOT_FOUND;
    av_dict_free(&options);
    const char *failure = nullptr;
    if (ret < 0) {
        avformat_free_context(m_pAudioFormatContext);
        m_pAudioFormatContext = nullptr;
        qDebug() << source.format.c_str() << source.url.c_str() << kvav::errorText(ret);
        failure = "Couldn't open input audio stream.（无法打开输入流）\n";
    } else {
        for (unsigned i = 0; i < m_pAudioFormatContext->nb_streams; ++i) {
            if (m_pAudioFormatContext->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
                m_audioIndex = int(i);
                break;
            }
        }
        if (m_audioIndex < 0)
            failure = "Couldn't find a audio stream.（没有找到音频流）\n";
        else if (!openDecoder(m_pAudioFormatContext, m_audioIndex, &m_pAudioDecoder))
            failure = "Could not open audio codec.（无法打开解码器）\n";
    }
    if (failure) {
        qDebug() << failure;
        qDebug() << "Not recording audio";
        closeAudioInput();
        // With the name empty, StartCapture makes no sound pump and the rest of the class acts as
        // if no microphone had been chosen.
        m_audioDevice.clear();
    }
}

// Each call accepts null, so this works after a failure at any step of the opening and may run
// twice.
void ICAVInputStream::closeAudioInput()
{
    avcodec_free_context(&m_pAudioDecoder);
    avformat_close_input(&m_pAudioFormatContext);
    m_audioIndex = -1;
}

// Builds a graph that runs from a buffer source through filterSpec to a buffer sink;
// emitVideoFrame feeds one end and reads the other. Needs the open video decoder, whose size and
// format describe the source. After a failure the graph stays until CloseInputStream frees it.
bool ICAVInputStream::InitFilter(const char *filterSpec)
{
    const AVFilter *source = m_filters->getByName("buffer");
    const AVFilter *sink = m_filters->getByName("buffersink");
    AVFilterInOut *outputs = m_filters->inoutAlloc();
    AVFilterInOut *inputs = m_filters->inoutAlloc();
    m_pFilterGraph = m_filters->graphAlloc();
    int ret = 0;
    if (!outputs || !inputs || !m_pFilterGraph) {
        ret = AVERROR(ENOMEM);
    } else {
        const AVStream *stream = m_pVideoFormatContext->streams[m_videoIndex];
        const AVRational aspect = m_pVideoDecoder->sample_aspect_ratio;
        // Must match the frames the decoder gives. A zero denominator in the aspect is raised to
        // 1, so an unset ratio is passed as 0/1, FFmpeg's form for "unknown".
        const QByteArray args = QString("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7")
                                    .arg(m_pVideoDecoder->width)
                                    .arg(m_pVideoDecoder->height)
                                    .arg(int(m_pVideoDecoder->pix_fmt))
                                    .arg(stream->time_base.num)
                                    .arg(stream->time_base.den)
                                    .arg(aspect.num)
                                    .arg(qMax(aspect.den, 1))
                                    .toUtf8();
        ret = m_filters->graphCreateFilter(&m_pBufferSrc, source, "in", args.constData(), nullptr,
                                           m_pFilterGraph);
        if (ret < 0) {
            av_log(nullptr, AV_LOG_ERROR, "Cannot create buffer source\n");
        } else {
            ret = m_filters->graphCreateFilter(&m_pBufferSink, sink, "out", nullptr, nullptr, m_pFilterGraph);
            if (ret < 0)
                av_log(nullptr, AV_LOG_ERROR, "Cannot create buffer sink\n");
        }
        if (ret >= 0) {
            // The sink takes this one format, so the graph converts to it where needed.
            // GetVideoParameters reports the same format in crop mode; change both together.
            const AVPixelFormat formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE};
            ret = av_opt_set_int_list(m_pBufferSink, "pix_fmts", formats, AV_PIX_FMT_NONE,
                                      AV_OPT_SEARCH_CHILDREN);
            if (ret < 0)
                av_log(nullptr, AV_LOG_ERROR, "Cannot set output pixel format\n");
        }
        if (ret >= 0) {
            // The names are seen from the filter text: the source's open output feeds the text's
            // input, so it is called "in", and the sink's open input is called "out".
            outputs->name = av_strdup("in");
            outputs->filter_ctx = m_pBufferSrc;
            outputs->pad_idx = 0;
            outputs->next = nullptr;
            inputs->name = av_strdup("out");
            inputs->filter_ctx = m_pBufferSink;
            inputs->pad_idx = 0;
            inputs->next = nullptr;
            // Parsing consumes the two lists and updates the pointers, so what is freed below is
            // only what remains; null is accepted there.
            ret = m_filters->graphParse(m_pFilterGraph, filterSpec, &inputs, &outputs, nullptr);
            if (ret >= 0)
                ret = m_filters->graphConfig(m_pFilterGraph, nullptr);
        }
    }
    m_filters->inoutFree(&inputs);
    m_filters->inoutFree(&outputs);
    return ret >= 0;
}

// Tells what the emitted frames look like: in crop mode the output of the filter, otherwise the
// decoder's own size and format. The rate is the one asked for, not a measured one.
bool ICAVInputStream::GetVideoParameters(int *width, int *height, int *frameRate, int *pixelFormat)
{
    if (m_videoIndex < 0 || !m_pVideoDecoder)
        return false;
    *width = m_cropMode ? m_size.width() : m_pVideoDecoder->width;
    *height = m_cropMode ? m_size.height() : m_pVideoDecoder->height;
    *frameRate = m_frameRate;
    *pixelFormat = m_cropMode ? int(AV_PIX_FMT_YUV420P) : int(m_pVideoDecoder->pix_fmt);
    return true;
}

bool ICAVInputStream::GetAudioParameters(int *sampleFormat, int *sampleRate, int *channels)
{
    if (m_qtMicrophone) {
        IAudioInputFromQt::instance()->getAudioParameters(sampleFormat, sampleRate, channels);
        return true;
    }
    if (m_audioIndex < 0 || !m_pAudioDecoder)
        return false;
    *sampleFormat = m_pAudioDecoder->sample_fmt;
    *sampleRate = m_pAudioDecoder->sample_rate;
    *channels = m_pAudioDecoder->ch_layout.nb_channels;
    return true;
}

bool ICAVInputStream::StartCapture(QString *why)
{
    // The toolkit's microphone has no stream index here, so it counts as a device as soon as a
    // name is set.
    if (m_videoIndex == -1 && m_audioIndex == -1 && !(m_qtMicrophone && !m_audioDevice.isEmpty())) {
        qDebug() << "错误：你没有打开设备 \n";
        return false;
    }
    // Clock and flags are set before any pump starts: both inputs then count from the same zero,
    // and a read loop would return at once if m_stop were still set.
    m_startTime = av_gettime_relative();
    m_pause = false;
    m_stop = false;

    // A pump the system gives no thread would leave its part unrecorded, or
    // nothing encoded: the recording does not start (the caller closes what
    // started).
    QString reason;
    // Setting m_stop ends the read loops that already run; the pumps themselves remain until
    // CloseInputStream.
    const auto refused = [&](const char *pump) {
        qCritical().noquote() << "the recording's" << pump << "thread cannot start:" << reason;
        if (why)
            *why = reason;
        m_stop = true;
        return false;
    };
    if (!m_videoDevice.isEmpty()) {
        m_videoPump = new IStreamThread;
        // Direct, so the read loop runs on the pump's thread, where the signal is emitted. A
        // queued connection would move the blocking reads to the thread of this object.
        connect(m_videoPump, &IStreamThread::sgReadStream, this, &ICAVInputStream::slReadVideoPackets,
                Qt::DirectConnection);
        if (!m_videoPump->startPump(&reason))
            return refused("picture");
    }
    if (m_qtMicrophone) {
        if (!m_audioDevice.isEmpty())
            IAudioInputFromQt::instance()->startCapture();
    } else if (!m_audioDevice.isEmpty()) {
        m_audioPump = new IStreamThread;
        m_audioPump->setInterval(10);
        connect(m_audioPump, &IStreamThread::sgReadStream, this, &ICAVInputStream::slReadAudioPackets,
                Qt::DirectConnection);
        if (!m_audioPump->startPump(&reason))
            return refused("sound");
    }
    if (m_videoDevice.isEmpty() && m_audioDevice.isEmpty())
        return true;
    // Kept from one recording to the next, so it is connected just once; a second connection would
    // ask for encoding twice each time.
    if (!m_encodePump) {
        m_encodePump = new IStreamThread;
        m_encodePump->setInterval(10);
        connect(m_encodePump, &IStreamThread::sgReadStream, this, &ICAVInputStream::sgAVEncode,
                Qt::DirectConnection);
    }
    if (!m_encodePump->startPump(&reason))
        return refused("encoder");
    return true;
}

// True when the pump has ended or there was none, false when the time ran out first.
// CloseInputStream has to come before it, as that asks the pump to stop.
bool ICAVInputStream::WaitEncodeFinished(int ms)
{
    return !m_encodePump || m_encodePump->wait(static_cast<unsigned long>(ms));
}

void ICAVInputStream::PauseInputStream(const bool &pause)
{
    if (m_qtMicrophone && !m_audioDevice.isEmpty()) {
        if (pause)
            IAudioInputFromQt::instance()->suspend();
        else
            IAudioInputFromQt::instance()->resume();
    }
    // The pictures are paused in every mode, so the clock is too.
    if (pause && !m_pause) {
        // Only the change to paused sets this mark; a repeated pause would otherwise shorten the
        // time taken out.
        m_pauseStart = av_gettime_relative();
    } else if (!pause && m_pause) {
        // Paused at 10 s and resumed at 15 s, the start moves by 5 s, so a frame grabbed at 16 s
        // is stamped 11 s.
        m_startTime += av_gettime_relative() - m_pauseStart;
    }
    // Cleared only after the clock was moved, so that frames held back by this flag do not come
    // out with the pause still in their time.
    m_pause = pause;
    qDebug() << "pause: " << pause;
}

void ICAVInputStream::CloseInputStream()
{
    if (m_startTime > 0)
        qDebug() << QString("采集用时：%1 秒").arg((av_gettime_relative() - m_startTime) / 1000000);
    // m_stop goes first: pumpPackets then takes a read broken off by m_closing for a normal stop.
    // In the other order it could pass for a broken input and start the toolkit's grabbing.
    m_stop = true;
    m_closing = true;
    delete m_videoPump;
    m_videoPump = nullptr;
    delete m_audioPump;
    m_audioPump = nullptr;
    if (m_qtMicrophone && !m_audioDevice.isEmpty())
        IAudioInputFromQt::instance()->stop();
    if (m_encodePump)
        m_encodePump->stop();
    m_startTime = 0;
    // The graph and the decoders are freed only now, after the pumps whose loops use them are
    // deleted.
    if (m_pFilterGraph)
        m_filters->graphFree(&m_pFilterGraph);
    m_pBufferSrc = nullptr;
    m_pBufferSink = nullptr;
    avcodec_free_context(&m_pVideoDecoder);
    avformat_close_input(&m_pVideoFormatContext);
    closeAudioInput();
    m_pInputFormat = nullptr;
    // Back to "no device", which StartCapture and GetVideoParameters test for.
    m_videoIndex = -1;
}

bool ICAVInputStream::InitAudioInput()
{
    if (!m_qtMicrophone)
        return true;
    IAudioInputFromQt *qtInput = IAudioInputFromQt::instance();
    if (qtInput->isInitialized())
        return true;
    // No name is passed, so the default input is used.
    if (!qtInput->initializeAudioCapture(QString()))
        return false;
    connect(qtInput, &IAudioInputFromQt::sgReadAudioData, this, &ICAVInputStream::slReadAudioData,
            Qt::DirectConnection);
    return true;
}

void ICAVInputStream::DestroyAudioInput()
{
    if (m_qtMicrophone)
        IAudioInputFromQt::instance()->requestDestroy();
}

void ICAVInputStream::slReadVideoPackets()
{
    ReadVideoPackets();
}

void ICAVInputStream::slReadAudioPackets()
{
    ReadAudioPackets();
}

void ICAVInputStream::emitVideoFrame(AVFrame *frame)
{
    if (!m_cropMode) {
        if (!m_pause)
            emit sgWriteVideoFrame(frame, recordingTime());
        return;
    }
    // The filter goes by pts, which a decoder may leave unset; the best-effort time fills it. The
    // recording does not use it, as the frames go out with recordingTime.
    frame->pts = frame->best_effort_timestamp;
    // The graph takes its own reference, so the frame stays valid for pumpPackets, which unrefs it
    // afterwards.
    if (m_filters->sourceAddFrame(m_pBufferSrc, frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
        qDebug() << "Error while feeding the filtergraph";
        return;
    }
    AVFrame *cropped = av_frame_alloc();
    // Runs until the graph has no more output. Paused frames are taken out as well and dropped, so
    // none pile up in the graph to appear after the pause.
    while (m_filters->sinkGetFrame(m_pBufferSink, cropped) >= 0) {
        if (!m_pause)
            emit sgWriteVideoFrame(cropped, recordingTime());
        av_frame_unref(cropped);
    }
    av_frame_free(&cropped);
}

// Reads, decodes and hands each frame to onFrame until told to stop. Returns 0 after m_stop,
// AVERROR_EOF at the end of the input, or another negative error when reading fails. The frame is
// reused, so onFrame may use it only during the call.
int ICAVInputStream::pumpPackets(AVFormatContext *context, int streamIndex, AVCodecContext *decoder,
                                 const std::function<void(AVFrame *)> &onFrame, const char *decodeErrorText)
{
    kvav::PacketPtr packet(av_packet_alloc());
    kvav::FramePtr frame(av_frame_alloc());
    if (!packet || !frame)
        return AVERROR(ENOMEM);
    while (!m_stop) {
        int ret = av_read_frame(context, packet.get());
        if (ret == AVERROR(EAGAIN)) {
            QThread::msleep(1);
            continue;
        }
        const bool ended = ret == AVERROR_EOF;
        // An error that arrives once m_stop is set comes from closing and is not reported.
        if (ret < 0 && !ended)
            return m_stop ? 0 : ret;
        if (!ended && packet->stream_index != streamIndex) {
            av_packet_unref(packet.get());
            continue;
        }
        // At the end a null packet flushes the decoder, so the frames it held back still come out
        // before the return.
        ret = avcodec_send_packet(decoder, ended ? nullptr : packet.get());
        av_packet_unref(packet.get());
        // A packet that cannot be decoded is skipped; the recording goes on with the next one.
        if (ret < 0 && !ended) {
            qDebug() << decodeErrorText << kvav::errorText(ret);
            continue;
        }
        while (avcodec_receive_frame(decoder, frame.get()) >= 0) {
            onFrame(frame.get());
            av_frame_unref(frame.get());
        }
        if (ended)
            return AVERROR_EOF;
    }
    return 0;
}

int ICAVInputStream::ReadVideoPackets()
{
    const int ret = pumpPackets(
        m_pVideoFormatContext, m_videoIndex, m_pVideoDecoder,
        [this](AVFrame *frame) { emitVideoFrame(frame); }, "Decoding failed\n");
    if (ret == AVERROR_EOF) {
        // Nothing more will come; the pump would only call again at once.
        qDebug() << "video input ended";
        stopCurrentPump();
    } else if (ret < 0) {
        qDebug() << "Could not read video frame" << ret << kvav::errorText(ret);
        // Returns only once m_stop is set, so this pump spends the rest of the recording in the
        // fallback.
        grabWithQt();
        stopCurrentPump();
    }
    return 0;
}

QImage ICAVInputStream::grabOnGuiThread(const QRect &rectangle)
{
    // The screen may only be grabbed on the GUI thread. The request is
    // shared, so a pump that gives up (closing) leaves nothing dangling.
    struct Request
    {
        QMutex lock;
        QWaitCondition done;
        QImage image;
        bool ready = false;
    };
    auto request = std::make_shared<Request>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [request, rectangle] {
            QImage image;
            if (QScreen *screen = QGuiApplication::primaryScreen())
                image =
                    screen->grabWindow(0, rectangle.x(), rectangle.y(), rectangle.width(), rectangle.height())
                        .toImage();
            // Locked only after the grab, so the waiting pump can wake and see m_stop while a slow
            // grab is running.
            QMutexLocker locker(&request->lock);
            request->image = image;
            request->ready = true;
            request->done.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker locker(&request->lock);
    // Waits in steps of 50 ms to notice m_stop, since a GUI thread busy with closing may not get
    // to the request. The image is then null, which grabWithQt skips.
    while (!request->ready && !m_stop)
        request->done.wait(&request->lock, 50);
    return request->image;
}

void ICAVInputStream::grabWithQt()
{
    qDebug() << "grabbing the screen with the toolkit instead";
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return;
    const QRect rectangle = grabRectangle();
    while (!m_stop) {
        if (!m_pause) {
            QImage image = grabOnGuiThread(rectangle);
            if (!image.isNull() && !m_stop) {
                // The receivers were told one fixed size, but a screen with a pixel ratio of 2 can
                // give 2560x1440 for an area of 1280x720.
                if (image.size() != m_size)
                    image = image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                // B, G, R, A in memory on this machine.
                image = image.convertToFormat(QImage::Format_ARGB32);
                // This can differ from the format GetVideoParameters reported, so receivers have
                // to look at the frame itself.
                frame->format = AV_PIX_FMT_BGRA;
                frame->width = image.width();
                frame->height = image.height();
                // The frame only borrows the image's memory and holds no reference to it.
                // Receivers must be done with it, or have copied it, when the emit returns.
                frame->data[0] = image.bits();
                frame->linesize[0] = int(image.bytesPerLine());
                emit sgWriteVideoFrame(frame, recordingTime());
            }
        }
        // Comes on top of the time a grab takes, so there are fewer than 50 pictures a second.
        QThread::msleep(kQtGrabIntervalMs);
    }
    av_frame_free(&frame);
}

void ICAVInputStream::dropSound(const char *reason)
{
    qDebug() << reason << "- the recording goes on without sound";
    stopCurrentPump();
    emit sgAudioEnded();
}

int ICAVInputStream::ReadAudioPackets()
{
    const int ret = pumpPackets(
        m_pAudioFormatContext, m_audioIndex, m_pAudioDecoder,
        [this](AVFrame *frame) {
            // Sound is still read during a pause and thrown away; left unread, it would wait in
            // the device and come out after resuming.
            if (!m_pause)
                emit sgWriteAudioFrame(frame, recordingTime());
        },
        "Could not decode audio frame\n");
    if (ret == AVERROR_EOF) {
        dropSound("audio input ended");
    } else if (ret < 0) {
        qDebug() << "Could not read audio frame\n" << kvav::errorText(ret);
        // A broken device fails every read: calling again only spins.
        dropSound("audio input failed");
        return ret;
    }
    return 0;
}

// Receives the toolkit microphone's blocks on the thread that read them and wraps each one in a
// frame. Sizes that make no sense are dropped first, which also keeps the division below from
// dividing by zero.
void ICAVInputStream::slReadAudioData(QByteArray data, int bytes, int channels, int sampleFormat,
                                      int sampleRate)
{
    const int bytesPerSample = av_get_bytes_per_sample(AVSampleFormat(sampleFormat));
    if (channels <= 0 || bytesPerSample <= 0 || bytes > data.size())
        return;
    AVFrame *frame = av_frame_alloc();
    frame->sample_rate = sampleRate;
    av_channel_layout_default(&frame->ch_layout, channels);
    frame->format = sampleFormat;
    // Samples for each channel: 4096 bytes of 16-bit mono give 2048, or 256 ms at 8000 Hz.
    frame->nb_samples = bytes / channels / bytesPerSample;
    // Points the frame at data without copying; an alignment of 1 says that the samples are packed
    // without padding. Freeing the frame leaves data alone.
    const int ret = avcodec_fill_audio_frame(frame, channels, AVSampleFormat(sampleFormat),
                                             reinterpret_cast<const uint8_t *>(data.constData()), bytes, 1);
    if (ret < 0)
        qDebug() << "Create Audio AVFrame error code: " << ret;
    else if (!m_stop)
        emit sgWriteAudioFrame(frame, recordingTime());
    av_frame_free(&frame);
}
