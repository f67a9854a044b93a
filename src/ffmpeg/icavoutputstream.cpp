/*
 * Encodes captured pictures and sound and writes them into one media file. Producers hand in
 * frames through write_video_frame and write_audio_frame, which only queue them: pictures in a
 * bounded list, resampled sound in a sample FIFO, each behind its own lock. startEncode is the
 * consumer: it takes from both queues in order of time, encodes, and after stopEncode drains,
 * flushes and closes the file. The parameters must be set before openOutputStream, and that must
 * succeed before startEncode does anything. Failed opens and normal closes both end in releaseAll,
 * which leaves the object ready for another open.
 */
#include "ffmpeg/icavoutputstream.h"

#include "ffmpeg/avhelpers.h"

#include <QDebug>
#include <QThread>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

namespace {

// Unit of the time stamps given to write_video_frame; encodeVideoFrame converts from it to the
// encoder's time base.
const AVRational kMicroseconds = {1, 1000000};

// Frames wait in the cache for about this long behind a slow encoder; a
// 1080p frame is 8 MB, so an unbounded cache eats the memory instead.
constexpr int kCacheSeconds = 2;
// Floor for low frame rates: below 5 frames per second, two seconds of pictures would be fewer
// than ten.
constexpr int kMinCacheFrames = 10;

} // namespace

ICAVOutputStream::ICAVOutputStream() = default;

// An output that is still open gets its trailer and is published; otherwise there are only
// leftovers to free.
ICAVOutputStream::~ICAVOutputStream()
{
    if (m_open)
        closeOutputStream();
    else
        releaseAll(false);
}

// The values are only stored here and used by the next openOutputStream, except that cacheLimit
// follows a new frame rate at once. The frame rate must be above zero, because it becomes the
// denominator of the encoder's time base. AV_CODEC_ID_NONE as the codec leaves the picture stream
// out.
void ICAVOutputStream::setVideoParameter(int codecId, int frameRate, int bitRate, int gopSize, int width,
                                         int height, int pixelFormat)
{
    m_videoCodecId = codecId;
    m_frameRate = frameRate;
    m_videoBitRate = bitRate;
    m_gopSize = gopSize;
    m_width = width;
    m_height = height;
    m_pixelFormat = pixelFormat;
}

// releaseAll sets the audio codec back to none, so this has to be called again before each open
// that wants sound, while the video settings stay.
void ICAVOutputStream::setAudioParameter(int codecId, int sampleRate, int channels, int bitRate)
{
    m_audioCodecId = codecId;
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_audioBitRate = bitRate;
}

// Keeps the path of the latest openOutputStream call, also after a failed open or a close.
QString ICAVOutputStream::outputPath() const
{
    return m_path;
}

// Counted in frames: at 20 frames per second the limit is max(10, 2 * 20) = 40, at 3 it is max(10,
// 6) = 10.
int ICAVOutputStream::cacheLimit() const
{
    return qMax(kMinCacheFrames, kCacheSeconds * m_frameRate);
}

// Takes the video lock itself; write_video_frame already holds that lock and therefore reads the
// list's size directly.
int ICAVOutputStream::cachedFrameCount()
{
    QMutexLocker locker(&m_videoLock);
    return m_frameCache.size();
}

// Builds the output in a fixed order: container, encoders with their streams, file, header. The
// header describes the streams, so they must exist by then. Each failure path runs releaseAll, so
// the helpers called here may return false and leave their half-built objects in the members.
bool ICAVOutputStream::openOutputStream(QString path, QString *fileError)
{
    if (m_open)
        closeOutputStream();
    m_path = path;
    m_stop = false;
    m_audioEnded = false;
    m_writeError = 0;
    // The first picture encoded sets the origin, so the recording starts at zero whatever its
    // first time stamp is.
    m_videoOrigin = AV_NOPTS_VALUE;
    // One below the first valid time: encodeVideoFrame wants strictly rising times, and the first
    // picture has time 0.
    m_lastVideoPts = -1;
    m_audioPts = 0;
    m_cacheFullLogged = false;
    m_largestCache = 0;

    // FFmpeg picks the container from the path's extension, so an unknown extension fails here,
    // before an encoder or the file is opened.
    const int ret =
        avformat_alloc_output_context2(&m_pFormatContext, nullptr, nullptr, path.toUtf8().constData());
    if (ret < 0 || !m_pFormatContext) {
        qDebug() << "Could not deduce output format from file extension:" << path << kvav::errorText(ret);
        releaseAll(false);
        return false;
    }
    if (m_videoCodecId != AV_CODEC_ID_NONE && !openVideoEncoder()) {
        releaseAll(false);
        return false;
    }
    if (m_audioCodecId != AV_CODEC_ID_NONE) {
        if (!openAudioEncoder()) {
            releaseAll(false);
            return false;
        }
    } else {
        m_hasAudio = false;
    }

    // Opened after the encoders, so a codec that cannot start does not touch the output file.
    if (!kvav::openFile(m_pFormatContext, m_file, "Failed to open output file! (输出文件打开失败！)\n",
                        fileError)) {
        releaseAll(false);
        return false;
    }
    av_dump_format(m_pFormatContext, 0, m_pFormatContext->url, 1);

    AVDictionary *options = nullptr;
    const QByteArray muxer = m_pFormatContext->oformat->name;
    if (muxer == "flv") {
        av_dict_set(&options, "flvflags", "add_keyframe_index", 0);
    } else if (muxer == "avi") {
        av_dict_set(&options, "avoid_negative_ts", "make_non_negative", 0);
        av_dict_set(&options, "use_editlist", "0", 0);
    }
    const int header = avformat_write_header(m_pFormatContext, &options);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (header < 0) {
        qDebug() << "Failed to write output header:" << kvav::errorText(header);
        if (fileError)
            *fileError = kvav::errorText(header);
        // The one failure after the file was opened, and so the one that asks releaseAll to drop
        // it.
        releaseAll(true);
        return false;
    }
    // Sound is refused until a picture arrives. m_open comes last, since the write methods accept
    // frames as soon as it is set.
    m_noVideoYet = true;
    m_open = true;
    return true;
}

// Works on a local context and stores it in the members only after it has opened. A failure thus
// leaves nothing behind, and openVideoEncoder can go on with the software encoder.
bool ICAVOutputStream::init_hw_encode(const char *name)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        qDebug() << "hw_h264_encode avcodec_find_encoder failed: " << name;
        return false;
    }
    AVCodecContext *context = avcodec_alloc_context3(codec);
    if (!context)
        return false;
    context->gop_size = m_gopSize;
    context->has_b_frames = 0;
    context->max_b_frames = 0;
    context->codec_id = codec->id;
    // One tick is one frame: at 20 frames per second, a picture 150 ms into the recording has time
    // 3.
    context->time_base = {1, m_frameRate};
    context->framerate = {m_frameRate, 1};
    context->bit_rate = m_videoBitRate;
    // The encoder's first listed format is taken, not the one from setVideoParameter;
    // encodeVideoFrame converts each picture to whatever the context uses.
    context->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    context->width = m_width;
    context->height = m_height;
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (context->priv_data) {
        // Options of some hardware encoders; the others do not know them.
        av_opt_set(context->priv_data, "async_depth", "1", 0);
        av_opt_set(context->priv_data, "max_dec_frame_buffering", "1", 0);
        av_opt_set(context->priv_data, "look_ahead", "0", 0);
    }
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        qDebug() << "hw_h264_encode failed to open output video encoder: " << name;
        return false;
    }
    qDebug() << "used hw encode: " << name;
    m_pVideoCodec = codec;
    m_pVideoContext = context;
    return true;
}

// Tries the hardware encoder first and falls back to software. On false the caller's releaseAll
// frees whatever was created up to that point.
bool ICAVOutputStream::openVideoEncoder()
{
    if (!init_hw_encode("h264_nvenc")) {
        m_pVideoCodec = avcodec_find_encoder(AVCodecID(m_videoCodecId));
        if (!m_pVideoCodec) {
            qDebug() << "Can not find output video encoder! (没有找到合适的编码器！)\n";
            return false;
        }
        m_pVideoContext = kvav::newVideoEncoder(m_pVideoCodec, m_pFormatContext, AVPixelFormat(m_pixelFormat),
                                                m_width, m_height, m_frameRate, m_videoBitRate, m_gopSize);
        if (!m_pVideoContext)
            return false;
        AVCodecContext *c = m_pVideoContext;
        AVDictionary *options = nullptr;
        if (m_videoCodecId == AV_CODEC_ID_H264) {
            kvav::setH264Tuning(c, &options, "main");
            av_dict_set(&options, "weightp", "2", 0);
            av_dict_set(&options, "mixed-refs", "1", 0);
        }
        const int ret = avcodec_open2(c, m_pVideoCodec, &options);
        av_dict_free(&options);
        if (ret < 0) {
            qDebug() << "Failed to open output video encoder! (编码器打开失败！)\n" << kvav::errorText(ret);
            return false;
        }
        qDebug() << "used software encode: " << m_pVideoCodec->name;
    }

    m_pVideoStream = kvav::addStream(m_pFormatContext, m_pVideoContext);
    if (!m_pVideoStream)
        return false;
    m_videoIndex = m_pVideoStream->index;

    // One picture in the encoder's own format and size, reused as the scaling target for every
    // frame.
    m_pOutFrame = av_frame_alloc();
    if (!m_pOutFrame)
        return false;
    m_pOutFrame->format = m_pVideoContext->pix_fmt;
    m_pOutFrame->width = m_pVideoContext->width;
    m_pOutFrame->height = m_pVideoContext->height;
    return av_frame_get_buffer(m_pOutFrame, 0) >= 0;
}

// Sets up the encoder, its stream and the FIFO between write_audio_frame and encodeAudioFrame.
bool ICAVOutputStream::openAudioEncoder()
{
    m_pAudioCodec = avcodec_find_encoder(AVCodecID(m_audioCodecId));
    if (!m_pAudioCodec) {
        qDebug() << "Can not find output audio encoder! (没有找到合适的编码器！)\n";
        return false;
    }
    m_pAudioContext = avcodec_alloc_context3(m_pAudioCodec);
    if (!m_pAudioContext)
        return false;
    AVCodecContext *c = m_pAudioContext;
    av_channel_layout_default(&c->ch_layout, m_channels);
    c->sample_rate = m_sampleRate;
    // The resampler in write_audio_frame converts to this format, so the microphone's format need
    // not match it.
    c->sample_fmt = m_pAudioCodec->sample_fmts ? m_pAudioCodec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    c->bit_rate = m_audioBitRate;
    // One tick is one sample, which is why encodeAudioFrame moves the time on by the number of
    // samples it encodes.
    c->time_base = {1, m_sampleRate};
    c->codec_type = AVMEDIA_TYPE_AUDIO;
    if (m_audioCodecId == AV_CODEC_ID_AAC)
        c->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    if (m_pFormatContext->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int ret = avcodec_open2(c, m_pAudioCodec, nullptr);
    if (ret < 0) {
        qDebug() << "Failed to open ouput audio encoder! (编码器打开失败！)\n" << kvav::errorText(ret);
        return false;
    }

    m_pAudioStream = kvav::addStream(m_pFormatContext, c);
    if (!m_pAudioStream)
        return false;
    // The encoder sets its frame size while opening, so it can be read only after avcodec_open2.
    m_audioFrameSize = c->frame_size;
    // Starts with room for a single sample; write_audio_frame enlarges it as sound arrives.
    m_pAudioFifo = av_audio_fifo_alloc(c->sample_fmt, c->ch_layout.nb_channels, 1);
    if (!m_pAudioFifo)
        return false;
    m_audioIndex = m_pAudioStream->index;
    m_hasAudio = true;
    return true;
}

// Queues a picture for startEncode and returns without encoding. The result is 0 when there is no
// frame or no open output, and 1 otherwise, even if the picture was dropped.
int ICAVOutputStream::write_video_frame(AVFrame *frame, qint64 timeStamp)
{
    if (!frame)
        return 0;
    QMutexLocker locker(&m_videoLock);
    if (!m_open)
        return 0;
    // Opens the gate for write_audio_frame, so that the sound begins together with the first
    // picture.
    m_noVideoYet = false;
    // With a full cache the new picture is dropped and the queued ones stay. The message appears
    // once per recording, not for each lost frame.
    if (m_frameCache.size() >= cacheLimit()) {
        if (!m_cacheFullLogged) {
            qDebug() << "video frame cache full, dropping new frames; limit" << cacheLimit();
            m_cacheFullLogged = true;
        }
        return 1;
    }
    // The clone holds its own reference to the picture data, so the caller may free its frame
    // right after the call.
    AVFrame *clone = av_frame_clone(frame);
    if (!clone) {
        qDebug() << "av_frame_clone error";
        return 1;
    }
    m_frameCache.append({clone, timeStamp});
    if (m_frameCache.size() > m_largestCache)
        m_largestCache = m_frameCache.size();
    return 1;
}

// Resamples the sound to the encoder's format and appends it to the FIFO. The time stamp is not
// used: the time of the sound follows from the number of samples encoded so far. Returns 1 when
// handled, 0 when refused, or a negative FFmpeg error.
int ICAVOutputStream::write_audio_frame(AVFrame *frame, qint64 timeStamp)
{
    Q_UNUSED(timeStamp)
    if (!frame || !m_hasAudio || m_noVideoYet)
        return 0;
    QMutexLocker locker(&m_audioLock);
    if (!m_open || !m_pAudioContext || !m_pAudioFifo)
        return 0;
    AVCodecContext *c = m_pAudioContext;
    // Built from the first frame's format and kept until releaseAll, so later frames of the same
    // recording must have that format too. After a failure the pointer is null again and the next
    // frame retries.
    if (!m_pSwrContext) {
        AVChannelLayout in;
        av_channel_layout_default(&in, frame->ch_layout.nb_channels);
        int ret = swr_alloc_set_opts2(&m_pSwrContext, &c->ch_layout, c->sample_fmt, c->sample_rate, &in,
                                      AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        if (ret >= 0)
            ret = swr_init(m_pSwrContext);
        if (ret < 0) {
            qDebug() << "Could not create the resampler" << kvav::errorText(ret);
            swr_free(&m_pSwrContext);
            return ret;
        }
    }
    uint8_t **planes = nullptr;
    int ret = av_samples_alloc_array_and_samples(&planes, nullptr, c->ch_layout.nb_channels,
                                                 frame->nb_samples, c->sample_fmt, 0);
    if (ret < 0) {
        qDebug() << "Could not allocate converted input samples\n";
        return ret;
    }
    ret = swr_convert(m_pSwrContext, planes, frame->nb_samples,
                      const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
    // Zero is no error: the resampler may hold samples back and give them out with a later frame.
    if (ret < 0) {
        qDebug() << "Could not convert input samples\n";
    } else if (ret > 0) {
        const int grown = av_audio_fifo_realloc(m_pAudioFifo, av_audio_fifo_size(m_pAudioFifo) + ret);
        if (grown < 0)
            ret = grown;
        else
            av_audio_fifo_write(m_pAudioFifo, reinterpret_cast<void **>(planes), ret);
    }
    // The first plane pointer owns the sample memory of all planes; the pointer array is a
    // separate allocation and goes second.
    av_freep(&planes[0]);
    av_freep(&planes);
    return ret < 0 ? ret : 1;
}

// Tells startEncode to stop waiting for sound. Otherwise, once the pictures are ahead, each turn
// would go to an empty FIFO and no further picture would be encoded.
void ICAVOutputStream::endAudio()
{
    m_audioEnded = true;
}

// Only raises the flag and returns at once; startEncode notices it, works off the queues and
// closes the output.
int ICAVOutputStream::stopEncode()
{
    m_stop = true;
    return 1;
}

// Runs until stopEncode or a write error, so it needs a thread of its own. Returns 0 if nothing is
// open, 1 on success, the negative write error, or AVERROR(EIO) when closing failed.
int ICAVOutputStream::startEncode()
{
    if (!m_open)
        return 0;
    qDebug() << "startEncode ";
    const AVRational videoBase = m_pVideoContext ? m_pVideoContext->time_base : AVRational{1, 1};
    const AVRational audioBase = m_pAudioContext ? m_pAudioContext->time_base : AVRational{1, 1};
    for (;;) {
        const bool withAudio = m_hasAudio && !m_audioEnded;
        // After the stop, pictures alone are encoded until the cache is empty. With sound, the
        // loop ends as soon as either queue runs out, because a turn that falls to an empty queue
        // would never make progress.
        if (m_stop) {
            const bool cacheEmpty = cachedFrameCount() == 0;
            if (!withAudio && cacheEmpty)
                break;
            if (withAudio) {
                QMutexLocker locker(&m_audioLock);
                if (cacheEmpty || av_audio_fifo_size(m_pAudioFifo) <= m_audioFrameSize)
                    break;
            }
        }
        // Sound is written up to the pictures' time, so neither runs ahead.
        const bool audioTurn = withAudio && av_compare_ts(qMax<int64_t>(m_lastVideoPts, 0), videoBase,
                                                          m_audioPts, audioBase) > 0;
        // Example with time bases 1/20 and 1/48000: the last picture at 3 is 150 ms, sound at 7168
        // is 149.3 ms, so sound is next. A frame of 1024 samples moves it to 8192, or 170.7 ms,
        // and the turn goes to a picture.
        const bool worked = audioTurn ? encodeAudioFrame() : encodeVideoFrame();
        if (m_writeError < 0)
            break;
        // False means that the chosen queue had too little, so the thread rests briefly. After the
        // stop it drains without pauses.
        if (!worked && !m_stop)
            QThread::msleep(10);
    }
    qDebug() << "quit encode----->";
    // The encoders are flushed only if all writing succeeded, but the file is closed either way.
    if (m_writeError == 0)
        m_writeError = flushEncoders();
    // Must come before closeOutputStream, which writes the trailer and then frees the streams.
    if (QByteArray(m_pFormatContext->oformat->name) == "avi")
        fixAviDurations();
    const bool closed = closeOutputStream();
    if (m_writeError < 0)
        return m_writeError;
    return closed ? 1 : AVERROR(EIO);
}

// Encodes exactly one encoder frame of sound. False means that less than that is waiting; true
// means that the turn was used, even if allocation failed.
bool ICAVOutputStream::encodeAudioFrame()
{
    {
        QMutexLocker locker(&m_audioLock);
        if (!m_pAudioFifo || av_audio_fifo_size(m_pAudioFifo) < m_audioFrameSize)
            return false;
    }
    AVCodecContext *c = m_pAudioContext;
    AVFrame *frame = av_frame_alloc();
    frame->nb_samples = m_audioFrameSize;
    av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
    frame->format = c->sample_fmt;
    frame->sample_rate = c->sample_rate;
    if (av_frame_get_buffer(frame, 0) < 0) {
        qDebug() << "av_frame_get_buffer error";
        av_frame_free(&frame);
        return true;
    }
    {
        // The lock is held for the check and for the read but not during encoding, so
        // write_audio_frame does not wait for the encoder.
        QMutexLocker locker(&m_audioLock);
        av_audio_fifo_read(m_pAudioFifo, reinterpret_cast<void **>(frame->data), m_audioFrameSize);
    }
    frame->pts = m_audioPts;
    m_audioPts += m_audioFrameSize;
    // The encoder stamps its packets earlier by its priming delay; undo it,
    // so the sound starts with the first picture.
    m_writeError = kvav::encodeAndWrite(c, frame, m_pFormatContext, m_pAudioStream, c->initial_padding,
                                        "can not decoder a frame");
    av_frame_free(&frame);
    return true;
}

// Takes the oldest picture, scales it and encodes it. Returns false only for an empty cache; a
// dropped picture also counts as work, so the loop goes straight to the next one.
bool ICAVOutputStream::encodeVideoFrame()
{
    CachedFrame entry;
    {
        QMutexLocker locker(&m_videoLock);
        if (m_frameCache.isEmpty())
            return false;
        entry = m_frameCache.takeFirst();
    }
    if (!entry.frame) {
        qDebug() << "cache video frame is null?";
        return true;
    }
    AVCodecContext *c = m_pVideoContext;
    if (m_videoOrigin == AV_NOPTS_VALUE)
        m_videoOrigin = entry.timeStamp;
    // Rounded to the nearest tick. With a time base of 1/20, offsets of 100000 and 120000
    // microseconds are 2 and 2.4 ticks; both become 2, and the second picture is dropped below.
    const int64_t pts = av_rescale_q(entry.timeStamp - m_videoOrigin, kMicroseconds, c->time_base);
    if (pts <= m_lastVideoPts) {
        qDebug() << "video frame dropped, its time does not advance:" << entry.timeStamp;
        av_frame_free(&entry.frame);
        return true;
    }
    SwsContext *previous = m_pSwsContext;
    // Returns the same context while size and format stay the same; otherwise it frees the old one
    // and builds another. The old pointer may therefore only be compared afterwards, not used.
    m_pSwsContext = sws_getCachedContext(previous, entry.frame->width, entry.frame->height,
                                         AVPixelFormat(entry.frame->format), c->width, c->height, c->pix_fmt,
                                         SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_pSwsContext) {
        qDebug() << "cannot convert video frame" << entry.frame->width << entry.frame->height
                 << entry.frame->format;
        av_frame_free(&entry.frame);
        return true;
    }
    if (m_pSwsContext != previous)
        qDebug() << "init video_convert_ctx";
    // The encoder may still hold a reference to the previous picture's buffer. In that case the
    // frame gets a new buffer here, so scaling does not overwrite a picture still being encoded.
    if (av_frame_make_writable(m_pOutFrame) < 0) {
        av_frame_free(&entry.frame);
        return true;
    }
    sws_scale(m_pSwsContext, entry.frame->data, entry.frame->linesize, 0, entry.frame->height,
              m_pOutFrame->data, m_pOutFrame->linesize);
    av_frame_free(&entry.frame);
    m_pOutFrame->pts = pts;
    // Advanced only for pictures that reach the encoder; startEncode measures the sound against
    // this time.
    m_lastVideoPts = pts;
    m_writeError = kvav::encodeAndWrite(c, m_pOutFrame, m_pFormatContext, m_pVideoStream, 0,
                                        "h264 avcodec_encode_video2 error ");
    return true;
}

// A null frame tells an encoder that no more input comes, so it gives out the packets it still
// holds. The sound is skipped if the pictures already failed.
int ICAVOutputStream::flushEncoders()
{
    int ret = 0;
    if (m_pVideoContext)
        ret = kvav::encodeAndWrite(m_pVideoContext, nullptr, m_pFormatContext, m_pVideoStream, 0,
                                   "h264 avcodec_encode_video2 error ");
    if (ret == 0 && m_pAudioContext)
        ret = kvav::encodeAndWrite(m_pAudioContext, nullptr, m_pFormatContext, m_pAudioStream,
                                   m_pAudioContext->initial_padding, "can not decoder a frame");
    return ret;
}

// Derives the length from the sound and gives it to the audio stream, the video stream and the
// container. For example, 375 frames of 1024 samples are 384000 samples, which is 8 seconds at
// 48000 Hz. Without sound nothing is changed.
void ICAVOutputStream::fixAviDurations()
{
    AVStream *audio = m_pAudioStream;
    if (!audio || audio->nb_frames <= 0 || audio->codecpar->frame_size <= 0 ||
        audio->codecpar->sample_rate <= 0)
        return;
    const int sampleRate = audio->codecpar->sample_rate;
    const int64_t totalSamples = int64_t(audio->codecpar->frame_size) * audio->nb_frames;
    const double seconds = double(totalSamples) / sampleRate;
    audio->duration = av_rescale_q(totalSamples, {1, sampleRate}, audio->time_base);
    qDebug() << "音频实际时长:" << seconds << "秒, duration =" << audio->duration;
    // openOutputStream adds the picture stream before the sound stream, so it has index 0.
    AVStream *video = m_pFormatContext->streams[0];
    video->duration = av_rescale_q(audio->duration, audio->time_base, video->time_base);
    qDebug() << "视频流同步 duration =" << video->duration << " (" << seconds << "秒)";
    m_pFormatContext->duration = av_rescale_q(audio->duration, audio->time_base, AV_TIME_BASE_Q);
    qDebug() << "容器总时长设为:" << seconds << "秒";
}

// Finishes the file and frees everything. The encoders are freed without a lock, so startEncode
// must not be running on another thread; it calls this itself as its last step.
bool ICAVOutputStream::closeOutputStream()
{
    // Remembered before the flag is cleared, because a trailer may only follow a header that was
    // written, and m_open is set only after that.
    const bool wasOpen = m_open;
    {
        // Once the flag is cleared under this lock, write_video_frame adds nothing more, and
        // releaseAll can empty the cache for good.
        QMutexLocker locker(&m_videoLock);
        m_open = false;
    }
    bool ok = !wasOpen || !m_pFormatContext || kvav::writeTrailer(m_pFormatContext);
    releaseAll(false);
    // A file whose writing failed is kept too: what was recorded stays.
    ok = kvav::publishFile(m_file) && ok;
    qDebug() << "closeOutputStream" << ok;
    return ok;
}

// Also works on a half-opened output, since the members may still be null. It does not write a
// trailer; closeOutputStream does that first.
void ICAVOutputStream::releaseAll(bool removeFile)
{
    m_open = false;
    av_frame_free(&m_pOutFrame);
    sws_freeContext(m_pSwsContext);
    m_pSwsContext = nullptr;
    {
        // The FIFO becomes null under the lock before the audio encoder is freed further down, so
        // a late write_audio_frame finds it missing and returns without touching the encoder.
        QMutexLocker locker(&m_audioLock);
        if (m_pAudioFifo) {
            av_audio_fifo_free(m_pAudioFifo);
            m_pAudioFifo = nullptr;
        }
        swr_free(&m_pSwrContext);
        m_hasAudio = false;
    }
    {
        // The cache owns its clones, so pictures that were never encoded are freed here.
        QMutexLocker locker(&m_videoLock);
        for (CachedFrame &entry : m_frameCache)
            av_frame_free(&entry.frame);
        m_frameCache.clear();
    }
    kvav::releaseContainer(&m_pFormatContext);
    // Done after the container is released, so that nothing still writes to the file when it is
    // dropped.
    if (removeFile)
        m_file.reset();
    avcodec_free_context(&m_pVideoContext);
    avcodec_free_context(&m_pAudioContext);
    m_pVideoStream = nullptr;
    m_pAudioStream = nullptr;
    m_audioCodecId = AV_CODEC_ID_NONE;
    m_noVideoYet = true;
}
