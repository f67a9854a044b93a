/*
 * Encodes queued pictures into an H.264 file on a thread of its own. The owner calls init,
 * startEncoding, addFrame for each picture and stop, then waits for the thread before asking
 * succeeded. run opens the file, takes pictures from the queue, scales and encodes them, and
 * closes the file once stop is set and the queue is empty. m_lock guards the queue and the stop
 * and failure flags that the two threads share; the FFmpeg objects belong to the encoder thread
 * while it runs. Failures go through fail, which ends the intake and emits sgFailed.
 */
#include "ffmpeg/ipicturevynthesisvideo.h"

#include "ffmpeg/avhelpers.h"
#include "workerthreads.h"

#include <QDebug>

namespace {

constexpr int kIdleWaitMs = 500;
constexpr int kTimelapseBitRate = 4000000;
constexpr int kTimelapseGop = 100;

// 4:2:0 pictures store colour at half the width and height, so both must be even: 1365 becomes
// 1366, 1080 stays.
int even(int value)
{
    return value + (value & 1);
}

} // namespace

IPictureVynthesisVideo::IPictureVynthesisVideo(QObject *parent) : QThread(parent) {}

IPictureVynthesisVideo::~IPictureVynthesisVideo()
{
    // A QThread must not be destroyed while it runs. When run has already closed the file, the
    // close below writes no second trailer, as m_headerWritten is false.
    if (isRunning()) {
        int seconds = 0;
        stop(&seconds);
        wait();
    }
    closeOutputStream();
}

void IPictureVynthesisVideo::init(const QString &path, int width, int height, const int &frameRate)
{
    m_path = path;
    m_width = even(width);
    m_height = even(height);
    m_frameRate = frameRate;
}

void IPictureVynthesisVideo::startEncoding()
{
    QString reason;
    if (!startQThread(this, &reason))
        fail(reason);
}

void IPictureVynthesisVideo::addFrame(QImage picture)
{
    if (m_firstPicture) {
        m_firstPicture = false;
        m_counter = 0;
    }
    // Counted before the failure check and outside the lock: stop works out the length from it on
    // the caller's thread.
    ++m_counter;
    QMutexLocker locker(&m_lock);
    if (m_failed)
        return;
    m_queue.append(picture);
    m_wake.wakeAll();
}

// Only asks the thread to end; the caller must wait() before using the file. Whole seconds are
// given: 95 pictures at 25 a second make 3.
QString IPictureVynthesisVideo::stop(int *seconds)
{
    {
        QMutexLocker locker(&m_lock);
        m_stop = true;
        m_wake.wakeAll();
    }
    if (seconds)
        *seconds = m_frameRate > 0 ? m_counter / m_frameRate : 0;
    return m_path;
}

int IPictureVynthesisVideo::pending() const
{
    QMutexLocker locker(&m_lock);
    return m_queue.size();
}

QString IPictureVynthesisVideo::filePath()
{
    return m_path;
}

bool IPictureVynthesisVideo::openOutputStream(QString path)
{
    m_path = path;
    m_codecId = AV_CODEC_ID_H264;
    int ret = avformat_alloc_output_context2(&m_pFormatContext, nullptr, nullptr, path.toUtf8().constData());
    if (ret < 0 || !m_pFormatContext) {
        qDebug() << "Could not deduce output format from file extension:" << path << kvav::errorText(ret);
        m_error = kvav::errorText(ret < 0 ? ret : AVERROR_MUXER_NOT_FOUND);
        return false;
    }
    m_pCodec = avcodec_find_encoder(AVCodecID(m_codecId));
    if (!m_pCodec) {
        qDebug() << "Can not find output video encoder! (没有找到合适的编码器！)\n";
        m_error = kvav::errorText(AVERROR_ENCODER_NOT_FOUND);
        closeOutputStream();
        return false;
    }
    m_pCodecContext = kvav::newVideoEncoder(m_pCodec, m_pFormatContext, AV_PIX_FMT_YUV420P, m_width, m_height,
                                            m_frameRate, kTimelapseBitRate, kTimelapseGop);
    AVCodecContext *c = m_pCodecContext;
    AVDictionary *options = nullptr;
    kvav::setH264Tuning(c, &options, "high");
    ret = c ? avcodec_open2(c, m_pCodec, &options) : AVERROR(ENOMEM);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed after
    // success and failure alike.
    av_dict_free(&options);
    if (ret < 0) {
        qDebug() << "Failed to open output video encoder! (编码器打开失败！)\n" << kvav::errorText(ret);
        m_error = kvav::errorText(ret);
        closeOutputStream();
        return false;
    }
    m_pStream = kvav::addStream(m_pFormatContext, c);
    if (!m_pStream) {
        m_error = kvav::errorText(AVERROR(ENOMEM));
        closeOutputStream();
        return false;
    }
    m_videoIndex = m_pStream->index;
    if (!kvav::openFile(m_pFormatContext, m_file, "Failed to open output file! (输出文件打开失败！)\n",
                        &m_error)) {
        closeOutputStream();
        return false;
    }
    av_dump_format(m_pFormatContext, 0, m_pFormatContext->url, 1);
    ret = avformat_write_header(m_pFormatContext, nullptr);
    if (ret < 0) {
        qDebug() << "Failed to write output header:" << kvav::errorText(ret);
        m_error = kvav::errorText(ret);
        // Not closeOutputStream, which would go on to publish the file: with no header written,
        // m_file is dropped instead.
        avcodec_free_context(&m_pCodecContext);
        kvav::releaseContainer(&m_pFormatContext);
        m_file.reset();
        return false;
    }
    m_headerWritten = true;
    return true;
}

// publishFile stands before && so that it runs after a failed trailer too, and it gets m_error
// only while all went well, so the first reason is kept.
bool IPictureVynthesisVideo::closeOutputStream()
{
    bool ok = true;
    if (m_pFormatContext && m_headerWritten)
        ok = kvav::writeTrailer(m_pFormatContext, &m_error);
    m_headerWritten = false;
    sws_freeContext(m_pSwsContext);
    m_pSwsContext = nullptr;
    kvav::releaseContainer(&m_pFormatContext);
    // What was written stays, as with screen recordings; a failure is told.
    ok = kvav::publishFile(m_file, ok ? &m_error : nullptr) && ok;
    avcodec_free_context(&m_pCodecContext);
    m_pStream = nullptr;
    qDebug() << "closeOutputStream";
    return ok;
}

// An empty picture with finished false can simply mean that the wait timed out; run then asks
// again. finished needs an empty queue as well as m_stop, so pictures queued before the stop are
// still encoded.
QImage IPictureVynthesisVideo::takePicture(bool *finished)
{
    QMutexLocker locker(&m_lock);
    if (m_queue.isEmpty() && !m_stop)
        m_wake.wait(&m_lock, kIdleWaitMs);
    *finished = m_queue.isEmpty() && m_stop;
    return m_queue.isEmpty() ? QImage() : m_queue.takeFirst();
}

int IPictureVynthesisVideo::encodePicture(const QImage &picture, AVFrame *destination, int64_t index)
{
    // The scaler reads B, G, R, A bytes: Qt's 32-bit layouts on this machine.
    QImage source = picture;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32)
        source = source.convertToFormat(QImage::Format_ARGB32);
    SwsContext *previous = m_pSwsContext;
    m_pSwsContext =
        sws_getCachedContext(previous, source.width(), source.height(), AV_PIX_FMT_BGRA, m_width, m_height,
                             AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_pSwsContext) {
        qDebug() << "cannot convert picture of size" << source.size();
        return 0;
    }
    if (m_pSwsContext != previous)
        qDebug() << "init video_convert_ctx";
    // The encoder may still hold the last picture's buffer; scaling into it would change a picture
    // not yet encoded.
    if (av_frame_make_writable(destination) < 0)
        return 0;
    const uint8_t *planes[1] = {source.constBits()};
    const int strides[1] = {int(source.bytesPerLine())};
    sws_scale(m_pSwsContext, planes, strides, 0, source.height(), destination->data, destination->linesize);
    // One picture, one tick of the 1/frame-rate time base.
    destination->pts = index;
    return kvav::encodeAndWrite(m_pCodecContext, destination, m_pFormatContext, m_pStream, 0,
                                "h264 avcodec_encode_video2 error ");
}

// The lock is released before the signal, as a directly connected slot may call addFrame or
// pending, which lock it again.
void IPictureVynthesisVideo::fail(const QString &reason)
{
    {
        QMutexLocker locker(&m_lock);
        m_failed = true;
        m_queue.clear();
    }
    qDebug() << "the time-lapse video cannot be written:" << m_path << reason;
    emit sgFailed(reason);
}

void IPictureVynthesisVideo::run()
{
    m_succeeded = false;
    m_error.clear();
    if (!openOutputStream(m_path)) {
        qDebug() << "init ffmpeg error.";
        fail(m_error);
        return;
    }
    AVFrame *destination = av_frame_alloc();
    destination->format = AV_PIX_FMT_YUV420P;
    destination->width = m_width;
    destination->height = m_height;
    int result = av_frame_get_buffer(destination, 0);
    int64_t index = 0;
    bool finished = false;
    while (result >= 0 && !finished) {
        const QImage picture = takePicture(&finished);
        if (picture.isNull())
            continue;
        result = encodePicture(picture, destination, index++);
    }
    qDebug() << "exit IPictureVynthesisVideo." << finished << "pictures:" << index;
    // A null frame drains the encoder, which holds pictures back; without it the last ones would
    // be missing.
    if (result >= 0)
        result = kvav::encodeAndWrite(m_pCodecContext, nullptr, m_pFormatContext, m_pStream, 0,
                                      "h264 avcodec_encode_video2 error ");
    av_frame_free(&destination);
    // A write that failed ends the video at once: nothing more is queued.
    if (result < 0) {
        m_error = kvav::errorText(result);
        fail(m_error);
    }
    const bool closed = closeOutputStream();
    m_succeeded = closed && result >= 0;
    // fail has already been called when result is negative, so one run reports one failure at
    // most.
    if (!closed && result >= 0)
        fail(m_error);
}
