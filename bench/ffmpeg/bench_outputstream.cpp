// The screen recorder's encoder under a full-HD desktop: 1920 x 1080 BGRA
// pictures offered at 20 per second for 10 seconds to the software H.264
// encoder. Prints the pictures encoded per second and the largest number
// that waited in the frame cache. Run by hand; never a test.

#include <chrono>
#include <cstdio>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ffmpeg/avhelpers.h"
#include "ffmpeg/icavoutputstream.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Used both as the rate of offering and as the number of different pictures, so the sequence
// repeats once a second.
constexpr int kRate = 20;
constexpr int kSeconds = 10;

// A desktop-like picture: a gradient with a window that moves each frame.
kvav::FramePtr desktop(int index)
{
    kvav::FramePtr frame(av_frame_alloc());
    // Format and size must be set before av_frame_get_buffer, which works out the buffer from
    // them.
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = kWidth;
    frame->height = kHeight;
    av_frame_get_buffer(frame.get(), 0);
    // The remainder keeps the window inside the picture: left is at most 1519, so its right edge
    // stays within 1920. Picture 19 has it at 703, 437.
    const int left = (index * 37) % (kWidth - 400);
    const int top = (index * 23) % (kHeight - 300);
    for (int y = 0; y < kHeight; ++y) {
        // Steps by linesize, because a row may be padded beyond its 4 x 1920 bytes.
        uint8_t *line = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < kWidth; ++x) {
            const bool window = x >= left && x < left + 400 && y >= top && y < top + 300;
            // Bytes go blue, green, red, alpha. The gradient stays within a byte (at most 239 and
            // 215), while the window's values wrap at 256 to give it fine detail.
            line[4 * x] = window ? uint8_t((x ^ y) + index) : uint8_t(x / 8);
            line[4 * x + 1] = window ? uint8_t(x * y + index) : uint8_t(y / 5);
            line[4 * x + 2] = window ? 200 : 90;
            line[4 * x + 3] = 255;
        }
    }
    return frame;
}

// Counts the encoded pictures by reading the finished file back, one packet for each picture.
// Returns -1 if the file cannot be opened.
int packetsIn(const QString &path)
{
    AVFormatContext *context = nullptr;
    if (avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return -1;
    avformat_find_stream_info(context, nullptr);
    AVPacket *packet = av_packet_alloc();
    int packets = 0;
    while (av_read_frame(context, packet) >= 0) {
        ++packets;
        // Each read hands over a new reference, which must be released before the packet is used
        // again.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    return packets;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.mp4");

    // Drawn before the clock starts, so that the offering loop does not spend its time on it. The
    // twenty pictures take about 166 MB.
    std::vector<kvav::FramePtr> pictures;
    for (int i = 0; i < kRate; ++i)
        pictures.push_back(desktop(i));

    ICAVOutputStream out;
    out.setVideoParameter(AV_CODEC_ID_H264, kRate, kWidth * kHeight, 100, kWidth, kHeight,
                          AV_PIX_FMT_YUV420P);
    if (!out.openOutputStream(path)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    // Encoding runs beside the offering loop, so a slow encoder shows up as a longer cache.
    std::thread encoder([&] { out.startEncode(); });

    const int offered = kRate * kSeconds;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < offered; ++i) {
        // Waits for a time counted from the start, not from the last picture, so delays do not add
        // up: picture 30 is due at 1.5 s.
        std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(i) * 1000000 / kRate));
        out.write_video_frame(pictures[size_t(i % kRate)].get(), clock.nsecsElapsed() / 1000);
    }
    const double offeredFor = clock.elapsed() / 1000.0;
    out.stopEncode();
    // The total is taken after the join, so it includes the work the encoder still does after
    // stopEncode, and the file is read only once that thread has ended.
    encoder.join();
    const double total = clock.elapsed() / 1000.0;
    const int encoded = packetsIn(path);

    std::printf("pictures offered: %d in %.2f s (%d x %d BGRA, %d per second)\n", offered, offeredFor, kWidth,
                kHeight, kRate);
    std::printf("pictures encoded: %d in %.2f s: %.1f per second\n", encoded, total, encoded / total);
    std::printf("largest cache length: %d (limit %d)\n", out.largestCacheLength(), 2 * kRate);
    std::printf("file: %.1f MB\n", QFileInfo(path).size() / 1e6);
    return 0;
}
