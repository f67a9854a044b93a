#ifndef ICAVOUTPUTSTREAM_H
#define ICAVOUTPUTSTREAM_H

#include <atomic>
#include <cstdint>
#include <memory>

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

#include "ireplacingfile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Output half of the screen recorder: H.264 and AAC into an MP4 or AVI file.
// The input's pump threads queue frames (write_video_frame,
// write_audio_frame); startEncode, on the encode pump thread, encodes and
// interleaves them until stopEncode, then finishes the file.
class ICAVOutputStream : public QObject
{
    Q_OBJECT
public:
    ICAVOutputStream();
    ~ICAVOutputStream() override;

    void setVideoParameter(int codecId, int frameRate, int bitRate, int gopSize, int width, int height,
                           int pixelFormat);
    void setAudioParameter(int codecId, int sampleRate, int channels, int bitRate);
    // false when the container, an encoder or the file cannot be made; then
    // nothing is left open and no file is left behind. When the file itself
    // could not be made, fileError gets the system's or FFmpeg's reason.
    bool openOutputStream(QString path, QString *fileError = nullptr);
    bool init_hw_encode(const char *name);

    // Both take a copy of what they keep; the caller frees its frame.
    int write_video_frame(AVFrame *frame, qint64 timeStamp);
    int write_audio_frame(AVFrame *frame, qint64 timeStamp);
    // The sound ended before the recording (the microphone was dropped):
    // pictures no longer wait for sound.
    void endAudio();

    // 1 after a clean finish of the file, a negative error when writing it
    // failed (the file is closed and kept), 0 when no file was open.
    int startEncode();
    int stopEncode();
    // Writes the trailer, frees everything and puts the file under its name;
    // false when the trailer, an earlier write or the renaming failed.
    bool closeOutputStream();

    QString outputPath() const;
    bool isOpen() const { return m_open; }
    int cachedFrameCount();
    // Largest number of frames that waited in the cache during this recording.
    int largestCacheLength() const { return m_largestCache; }

private:
    struct CachedFrame
    {
        AVFrame *frame;
        int64_t timeStamp;
    };

    bool openVideoEncoder();
    bool openAudioEncoder();
    // One unit of work; false when there was nothing to do.
    bool encodeAudioFrame();
    bool encodeVideoFrame();
    int flushEncoders();
    void fixAviDurations();
    void releaseAll(bool removeFile);
    int cacheLimit() const;

    int m_pixelFormat = AV_PIX_FMT_YUV420P;
    int m_frameRate = 20;
    int m_videoBitRate = 0;
    int m_gopSize = 100;
    int m_width = 0;
    int m_height = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_audioBitRate = 0;
    int m_videoIndex = 0;
    int m_audioIndex = 1;
    int m_videoCodecId = AV_CODEC_ID_NONE;
    int m_audioCodecId = AV_CODEC_ID_NONE;

    AVAudioFifo *m_pAudioFifo = nullptr;
    AVFrame *m_pOutFrame = nullptr;
    SwsContext *m_pSwsContext = nullptr;
    SwrContext *m_pSwrContext = nullptr;
    QString m_path;
    std::unique_ptr<IReplacingFile> m_file; // written under a temporary name until closed
    AVFormatContext *m_pFormatContext = nullptr;
    AVCodecContext *m_pVideoContext = nullptr;
    AVCodecContext *m_pAudioContext = nullptr;
    const AVCodec *m_pVideoCodec = nullptr;
    const AVCodec *m_pAudioCodec = nullptr;
    AVStream *m_pVideoStream = nullptr;
    AVStream *m_pAudioStream = nullptr;

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_noVideoYet{true};
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_audioEnded{false};
    QMutex m_videoLock;
    QMutex m_audioLock; // the FIFO, and the resampler that fills it
    int m_audioFrameSize = 0;
    std::atomic<bool> m_hasAudio{false};
    QVector<CachedFrame> m_frameCache;
    bool m_cacheFullLogged = false;
    std::atomic<int> m_largestCache{0};

    // Per recording, encode thread only.
    int64_t m_videoOrigin = AV_NOPTS_VALUE; // time stamp of the first frame, microseconds
    int64_t m_lastVideoPts = -1;            // encoder time base
    int64_t m_audioPts = 0;                 // samples sent to the encoder
    int m_writeError = 0;
};

#endif // ICAVOUTPUTSTREAM_H
