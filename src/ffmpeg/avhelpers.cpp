/*
 * Takes frames through an FFmpeg encoder into a container file that gets its final name only at
 * the end. A caller makes the encoder context, opens it, adds its stream and opens the file, then
 * feeds frames through encodeAndWrite, which drains the encoder after each one. To finish, the
 * order is writeTrailer, releaseContainer, publishFile: the trailer needs the open file, and
 * publishing needs it closed. Failures are logged here and passed back as a return value, in
 * places with a text for the user.
 */
#include "ffmpeg/avhelpers.h"

#include <QDebug>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

namespace kvav {

QString errorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(error, text, sizeof(text));
    return QString::fromUtf8(text);
}

AVCodecContext *newVideoEncoder(const AVCodec *codec, const AVFormatContext *container, AVPixelFormat format,
                                int width, int height, int frameRate, int64_t bitRate, int gopSize)
{
    AVCodecContext *c = avcodec_alloc_context3(codec);
    if (!c)
        return nullptr;
    c->pix_fmt = format;
    c->width = width;
    c->height = height;
    // One tick is one frame: at 30 frames a second, a pts of 90 stands for three seconds.
    c->time_base = {1, frameRate};
    c->framerate = {frameRate, 1};
    c->bit_rate = bitRate;
    c->gop_size = gopSize;
    // Such containers keep the codec's headers once in the file header instead of in the packets.
    // The flag only works when set before the encoder is opened.
    if (container->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return c;
}

AVStream *addStream(AVFormatContext *container, const AVCodecContext *encoder)
{
    AVStream *stream = avformat_new_stream(container, nullptr);
    if (!stream)
        return nullptr;
    // Only a wish: the muxer may choose another time base when the header is written, which is why
    // encodeAndWrite rescales each packet.
    stream->time_base = encoder->time_base;
    // Copies the encoder's headers too, so the encoder must be open by now. After a failure the
    // stream still belongs to the container and is freed with it.
    if (avcodec_parameters_from_context(stream->codecpar, encoder) < 0)
        return nullptr;
    return stream;
}

void setH264Tuning(AVCodecContext *context, AVDictionary **options, const char *profile)
{
    context->qmin = 10;
    context->qmax = 51;
    context->max_b_frames = 0;
    context->keyint_min = 25;
    context->b_quant_factor = 1.0f;
    context->refs = 3;
    context->me_subpel_quality = 7;
    context->trellis = 1;
    // Private options of the encoder, handed over through the dictionary that the caller passes
    // when opening it.
    av_dict_set(options, "preset", "superfast", 0);
    av_dict_set(options, "tune", "zerolatency", 0);
    av_dict_set(options, "profile", profile, 0);
}

int encodeAndWrite(AVCodecContext *encoder, const AVFrame *frame, AVFormatContext *container,
                   AVStream *stream, int64_t shift, const char *encodeErrorText)
{
    int ret = avcodec_send_frame(encoder, frame);
    // AVERROR_EOF means the encoder was flushed before; packets it still holds are drained below.
    if (ret < 0 && ret != AVERROR_EOF) {
        qDebug() << encodeErrorText << ret << errorText(ret);
        return 0;
    }
    AVPacket *packet = av_packet_alloc();
    if (!packet)
        return AVERROR(ENOMEM);
    int result = 0;
    for (;;) {
        ret = avcodec_receive_packet(encoder, packet);
        // EAGAIN: the encoder wants another frame first. EOF: a flush has given its last packet.
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            qDebug() << encodeErrorText << ret << errorText(ret);
            break;
        }
        // A missing time is a special value; adding the shift would turn it into a number that
        // looks real.
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts += shift;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts += shift;
        // Each picture lasts one frame. Without a duration a one-picture
        // file gets an empty edit list and plays nothing.
        if (encoder->codec_type == AVMEDIA_TYPE_VIDEO && packet->duration == 0 && encoder->framerate.num > 0)
            packet->duration = av_rescale_q(1, av_inv_q(encoder->framerate), encoder->time_base);
        // Comes after the shift, which is in encoder ticks. From 1/30 to 1/90000, a pts of 3
        // becomes 9000.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, so the next round can reuse it
        // without an unref.
        ret = av_interleaved_write_frame(container, packet);
        if (ret < 0) {
            qDebug() << "write packet failed:" << ret << errorText(ret);
            result = ret;
            break;
        }
    }
    av_packet_free(&packet);
    return result;
}

bool openFile(AVFormatContext *container, std::unique_ptr<IReplacingFile> &file, const char *failText,
              QString *reason)
{
    // Formats that do their own output need no file; file stays null, which publishFile accepts as
    // success.
    if (container->oformat->flags & AVFMT_NOFILE)
        return true;
    file = std::make_unique<IReplacingFile>(QString::fromUtf8(container->url));
    if (!file->isOpen()) {
        qDebug() << failText << file->errorString();
        if (reason)
            *reason = file->errorString();
        file.reset();
        return false;
    }
    const int ret = avio_open(&container->pb, file->path().toUtf8().constData(), AVIO_FLAG_READ_WRITE);
    if (ret < 0) {
        qDebug() << failText << errorText(ret);
        if (reason)
            *reason = errorText(ret);
        file.reset();
        return false;
    }
    return true;
}

bool writeTrailer(AVFormatContext *container, QString *reason)
{
    const int ret = av_write_trailer(container);
    if (ret < 0) {
        qDebug() << "write trailer failed:" << ret << errorText(ret);
        if (reason)
            *reason = errorText(ret);
        return false;
    }
    // Output is buffered, so a write can fail without any call returning it; the I/O context keeps
    // that error.
    if (container->pb && container->pb->error < 0) {
        qDebug() << "output file write failed:" << container->pb->error << errorText(container->pb->error);
        if (reason)
            *reason = errorText(container->pb->error);
        return false;
    }
    return true;
}

void releaseContainer(AVFormatContext **container)
{
    if (!*container)
        return;
    // Closing also flushes the buffer, so this has to happen before publishFile.
    if (!((*container)->oformat->flags & AVFMT_NOFILE) && (*container)->pb)
        avio_closep(&(*container)->pb);
    avformat_free_context(*container);
    *container = nullptr;
}

bool publishFile(std::unique_ptr<IReplacingFile> &file, QString *reason)
{
    if (!file)
        return true;
    const bool published = file->commit();
    if (!published) {
        qDebug() << "the recording could not be put in place:" << file->target() << file->errorString();
        if (reason)
            *reason = file->errorString();
    }
    // Dropped after success and failure alike, so the error text has to be read before this.
    file.reset();
    return published;
}

} // namespace kvav
