#ifndef AVHELPERS_H
#define AVHELPERS_H

// Small pieces the recorder's two encoders share: FFmpeg error texts, the
// H.264 tuning for live capture, sending frames and writing what comes out,
// and opening, finishing and publishing an output file.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

#include <QString>

#include "ireplacingfile.h"

namespace kvav {

QString errorText(int error);

struct FrameFree
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketFree
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// A context of the video encoder for pictures of this size, format and
// rate (time base 1/frame rate), with global headers when the container
// asks for them. Null when it cannot be allocated.
AVCodecContext *newVideoEncoder(const AVCodec *codec, const AVFormatContext *container, AVPixelFormat format,
                                int width, int height, int frameRate, int64_t bitRate, int gopSize);
// A new stream of the container for what the opened encoder writes, in the
// encoder's time base; null on failure.
AVStream *addStream(AVFormatContext *container, const AVCodecContext *encoder);

// The H.264 settings of both encoders: quantiser range, no B-frames, key
// frames at least 25 apart, and the software encoder's options for live
// capture (every frame gives its packet at once).
void setH264Tuning(AVCodecContext *context, AVDictionary **options, const char *profile);

// Sends frame (null: flush) to the encoder and writes every packet that
// comes out to stream, its times shifted by shift ticks of the encoder's
// time base and rescaled to the stream's. Returns 0, or a negative error
// when the file could not be written; encoder errors are logged with
// encodeErrorText and return 0 (the frame is skipped).
int encodeAndWrite(AVCodecContext *encoder, const AVFrame *frame, AVFormatContext *container,
                   AVStream *stream, int64_t shift, const char *encodeErrorText);

// Opens the file of an allocated container: a temporary file beside the
// container's url, which takes that name only in publishFile, so a recording
// broken off by a crash never lies under its name half written. False
// (logged with failText, nothing left behind) when it cannot be created.
// Where a failure is reported, reason gets the system's or FFmpeg's text.
bool openFile(AVFormatContext *container, std::unique_ptr<IReplacingFile> &file, const char *failText,
              QString *reason = nullptr);
// Writes the trailer; false when it or an earlier write failed.
bool writeTrailer(AVFormatContext *container, QString *reason = nullptr);
// Closes the file and frees the container.
void releaseContainer(AVFormatContext **container);
// Puts the closed file under its name; false (logged) when it cannot be.
bool publishFile(std::unique_ptr<IReplacingFile> &file, QString *reason = nullptr);

} // namespace kvav

#endif // AVHELPERS_H
