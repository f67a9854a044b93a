/*
 * Opens the file, gives each stream a decoder where one can be had, then takes the packets one by
 * one, noting each and draining its decoder at once. A last pass flushes the decoders for the
 * frames they still hold and turns the counted zero crossings into a frequency. Streams, decoders
 * and tone counters share the demuxer's stream index, which is also what a packet's stream field
 * refers to. Pictures are not kept: the callback gets each one as it is decoded, and meanColour
 * with closeColour can compare a patch of it against an expected colour.
 */
#ifndef MEDIAPROBE_H
#define MEDIAPROBE_H

// Reads a video file back with the FFmpeg libraries, as a player would:
// its container and streams as the demuxer reports them, every packet in
// file order, every decoded picture (handed to a callback as RGB) and the
// decoded sound.

#include <cmath>
#include <cstring>
#include <functional>

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace kvtest {

struct ProbedStream
{
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    QString codec;
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
    double duration = 0; // seconds, as the demuxer reports it
    int packets = 0;
    int decoded = 0;     // pictures, or sound frames
    int64_t samples = 0; // decoded sound samples
    double toneHz = 0;   // from the zero crossings of the first channel
};

struct ProbedPacket
{
    // Index into ProbedFile::streams.
    int stream = 0;
    int64_t dts = AV_NOPTS_VALUE;
    // Stays 0 when the packet has no dts, so dts itself must be checked to tell that from a real
    // time of 0.
    double seconds = 0; // dts in seconds
};

struct ProbedFile
{
    // Set only once the whole file has been read and the decoders flushed. A stream without a
    // decoder, or a packet its decoder refuses, does not clear it; such a stream shows in its
    // decoded count.
    bool ok = false;
    QString error;
    QString format;
    double duration = 0; // of the file, seconds
    QVector<ProbedStream> streams;
    QVector<ProbedPacket> packets;

    int indexOf(AVMediaType type) const
    {
        for (int i = 0; i < streams.size(); ++i) {
            if (streams[i].type == type)
                return i;
        }
        return -1;
    }
    // First stream of the type, or null when there is none. The pointer leads into streams, so it
    // holds only while this object lives and the list is unchanged.
    const ProbedStream *video() const
    {
        return indexOf(AVMEDIA_TYPE_VIDEO) < 0 ? nullptr : &streams[indexOf(AVMEDIA_TYPE_VIDEO)];
    }
    const ProbedStream *audio() const
    {
        return indexOf(AVMEDIA_TYPE_AUDIO) < 0 ? nullptr : &streams[indexOf(AVMEDIA_TYPE_AUDIO)];
    }
    // Whether the decoding times of the stream's packets strictly rise.
    bool dtsRises(int stream) const
    {
        // Equal times fail as well: 0, 512, 512 gives false at the third packet. A packet without
        // a dts fails at once, while a stream without packets passes.
        int64_t last = AV_NOPTS_VALUE;
        for (const ProbedPacket &p : packets) {
            if (p.stream != stream)
                continue;
            if (p.dts == AV_NOPTS_VALUE || (last != AV_NOPTS_VALUE && p.dts <= last))
                return false;
            last = p.dts;
        }
        return true;
    }
};

using PictureCallback = std::function<void(int index, const QImage &picture)>;

namespace detail {

inline void takePicture(AVFrame *frame, int index, const PictureCallback &onPicture)
{
    // Converted into FFmpeg's own padded buffer: the scaler may write past
    // the end of a row.
    AVFrame *rgb = av_frame_alloc();
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = frame->width;
    rgb->height = frame->height;
    av_frame_get_buffer(rgb, 64);
    SwsContext *sws =
        sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                       AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, rgb->data, rgb->linesize);
    sws_freeContext(sws);
    QImage picture(frame->width, frame->height, QImage::Format_RGB888);
    // Row by row, since the padded rows of the frame and those of the QImage can differ in length.
    for (int y = 0; y < frame->height; ++y)
        memcpy(picture.scanLine(y), rgb->data[0] + y * rgb->linesize[0], size_t(frame->width) * 3);
    av_frame_free(&rgb);
    onPicture(index, picture);
}

// Zero crossings of the first channel, with some hysteresis so that coding
// noise around silence does not count; positions of the first and last.
struct ToneCounter
{
    int64_t crossings = 0;
    int64_t first = -1;
    int64_t last = -1;
    int sign = 0;
};

inline void countSound(AVFrame *frame, ProbedStream *stream, ToneCounter *tone)
{
    // Position of this frame's first sample in the whole stream, so that crossings in different
    // frames can be measured against each other.
    const int64_t start = stream->samples;
    stream->samples += frame->nb_samples;
    // Sound in other sample formats is still counted in samples, but its toneHz stays 0.
    if (frame->format != AV_SAMPLE_FMT_FLTP && frame->format != AV_SAMPLE_FMT_FLT)
        return;
    const float *samples = reinterpret_cast<const float *>(frame->data[0]);
    // Planar sound has the first channel alone in data[0]; interleaved sound has the channels in
    // turn, so stereo steps by 2.
    const int step = frame->format == AV_SAMPLE_FMT_FLT ? frame->ch_layout.nb_channels : 1;
    constexpr float kThreshold = 0.04f;
    for (int i = 0; i < frame->nb_samples; ++i) {
        const float v = samples[i * step];
        const int sign = v > kThreshold ? 1 : (v < -kThreshold ? -1 : 0);
        // Samples within the threshold leave the last sign standing: 0.5, 0.01, -0.01, 0.5 is no
        // crossing, 0.5, 0.01, -0.5 is one. The first loud sample only sets the sign.
        if (sign == 0 || sign == tone->sign)
            continue;
        if (tone->sign != 0) {
            ++tone->crossings;
            if (tone->first < 0)
                tone->first = start + i;
            tone->last = start + i;
        }
        tone->sign = sign;
    }
}

} // namespace detail

inline ProbedFile probeMedia(const QString &path, const PictureCallback &onPicture = PictureCallback())
{
    ProbedFile file;
    AVFormatContext *context = nullptr;
    int ret = avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr);
    if (ret < 0) {
        file.error = "cannot open";
        return file;
    }
    if (avformat_find_stream_info(context, nullptr) < 0) {
        file.error = "no stream information";
        avformat_close_input(&context);
        return file;
    }
    file.format = context->iformat->name;
    // The container's duration counts in units of AV_TIME_BASE, microseconds: 2500000 is 2.5 s.
    file.duration = context->duration == AV_NOPTS_VALUE ? 0 : double(context->duration) / AV_TIME_BASE;
    QVector<AVCodecContext *> decoders;
    QVector<detail::ToneCounter> tones(int(context->nb_streams));
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *st = context->streams[i];
        ProbedStream s;
        s.type = st->codecpar->codec_type;
        s.codec = avcodec_get_name(st->codecpar->codec_id);
        s.width = st->codecpar->width;
        s.height = st->codecpar->height;
        s.sampleRate = st->codecpar->sample_rate;
        s.channels = st->codecpar->ch_layout.nb_channels;
        if (st->duration != AV_NOPTS_VALUE)
            s.duration = st->duration * av_q2d(st->time_base);
        file.streams << s;
        const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
        AVCodecContext *decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        // Freeing also sets the pointer to null, so a decoder that fails to open is listed as
        // null, like a missing one, and the list stays in step with the streams.
        if (decoder && (avcodec_parameters_to_context(decoder, st->codecpar) < 0 ||
                        avcodec_open2(decoder, codec, nullptr) < 0))
            avcodec_free_context(&decoder);
        decoders << decoder;
    }
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // Takes frames until the decoder wants more input or has ended. The count before the increment
    // serves as the picture's index, from 0; video is counted without a callback too.
    auto drain = [&](int index) {
        ProbedStream &s = file.streams[index];
        while (avcodec_receive_frame(decoders[index], frame) >= 0) {
            if (s.type == AVMEDIA_TYPE_VIDEO && onPicture)
                detail::takePicture(frame, s.decoded, onPicture);
            else if (s.type == AVMEDIA_TYPE_AUDIO)
                detail::countSound(frame, &s, &tones[index]);
            ++s.decoded;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(context, packet) >= 0) {
        const int index = packet->stream_index;
        const AVStream *st = context->streams[index];
        ProbedPacket p;
        p.stream = index;
        p.dts = packet->dts;
        p.seconds = packet->dts == AV_NOPTS_VALUE ? 0 : packet->dts * av_q2d(st->time_base);
        file.packets << p;
        ++file.streams[index].packets;
        // Emptying the decoder after each packet leaves it ready to accept the next one.
        if (decoders[index] && avcodec_send_packet(decoders[index], packet) >= 0)
            drain(index);
        av_packet_unref(packet);
    }
    for (int i = 0; i < decoders.size(); ++i) {
        if (!decoders[i])
            continue;
        // A null packet marks the end of the stream, and the decoder then gives out the frames it
        // held back, such as pictures waiting for reordering.
        avcodec_send_packet(decoders[i], nullptr);
        drain(i);
        ProbedStream &s = file.streams[i];
        const detail::ToneCounter &tone = tones[i];
        if (s.type == AVMEDIA_TYPE_AUDIO && tone.last > tone.first && s.sampleRate > 0)
            s.toneHz = (tone.crossings - 1) / 2.0 / (double(tone.last - tone.first) / s.sampleRate);
        avcodec_free_context(&decoders[i]);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&context);
    file.ok = true;
    return file;
}

// Mean colour of a square of the picture around (x, y).
inline QColor meanColour(const QImage &picture, int x, int y, int half = 8)
{
    // The far edges are left out, so half 8 covers 16 x 16 pixels. At the border the square is
    // clipped; when nothing of it lies in the picture, the result is an invalid QColor.
    long r = 0, g = 0, b = 0, n = 0;
    for (int yy = qMax(0, y - half); yy < qMin(picture.height(), y + half); ++yy) {
        for (int xx = qMax(0, x - half); xx < qMin(picture.width(), x + half); ++xx) {
            const QRgb c = picture.pixel(xx, yy);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

inline bool closeColour(const QColor &a, const QColor &b, int tolerance = 12)
{
    // Each channel is held to the tolerance by itself, limit included: 100 against 112 passes at
    // 12, 113 does not. An invalid colour compares as black.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace kvtest

#endif // MEDIAPROBE_H
