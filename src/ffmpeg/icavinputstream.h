#ifndef ICAVINPUTSTREAM_H
#define ICAVINPUTSTREAM_H

#include <atomic>
#include <cstdint>
#include <functional>

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
}

class IStreamThread;
namespace kvav {
struct FilterLibrary;
}

// Input half of the screen recorder: grabs a rectangle of the desktop and,
// when a microphone is named, its sound, on pump threads. Every decoded
// frame is emitted with its recording time in microseconds (paused time
// taken out); the frame belongs to this object and is freed right after the
// emission, so receivers (direct connections) copy what they keep.
class ICAVInputStream : public QObject
{
    Q_OBJECT
public:
    explicit ICAVInputStream(QObject *parent = nullptr);
    ~ICAVInputStream() override;

    void SetVideoDevice(QString device);
    void SetAudioDevice(QString device);
    void SetFrameRate(int frameRate);
    QString audioDevice() const { return m_audioDevice; }

    bool OpenInputStream(const QRect &rectangle);
    bool GetVideoParameters(int *width, int *height, int *frameRate, int *pixelFormat);
    bool GetAudioParameters(int *sampleFormat, int *sampleRate, int *channels);
    // False when nothing records: no device is open, or a pump's thread
    // cannot start (then why says the system's reason).
    bool StartCapture(QString *why = nullptr);
    void PauseInputStream(const bool &pause);
    void CloseInputStream();
    bool InitAudioInput();
    void DestroyAudioInput();

    // The stop flag: set while nothing records.
    bool isStopped() const { return m_stop; }
    // Waits up to ms for the encoder's run on the encode pump to end.
    bool WaitEncodeFinished(int ms);
    // The grabbed rectangle: even sizes, inside the desktop.
    QRect grabRectangle() const { return QRect(m_offsetX, m_offsetY, m_size.width(), m_size.height()); }
    static QRect fitRectangle(const QRect &rectangle, const QSize &desktop);

signals:
    void sgWriteVideoFrame(AVFrame *pframe, qint64 lTimeStamp);
    void sgWriteAudioFrame(AVFrame *pframe, qint64 lTimeStamp);
    void sgAVEncode();
    void sgAVError();
    // The sound broke off during the recording; pictures go on.
    void sgAudioEnded();

public slots:
    void slReadVideoPackets();
    void slReadAudioPackets();
    void slReadAudioData(QByteArray data, int bytes, int channels, int sampleFormat, int sampleRate);

protected:
    bool OpenInputStreamForWin32();
    int ReadVideoPackets();
    int ReadAudioPackets();
    bool InitFilter(const char *filterSpec);

    // Modes this system does not select; test subclasses switch them on.
    bool m_cropMode = false;     // grab the whole desktop, cut the rectangle with a filter
    bool m_qtMicrophone = false; // sound from the toolkit's audio input

private:
    static int interruptCallback(void *opaque);
    int64_t recordingTime() const;
    bool openVideoInput();
    void openAudioInput();
    void closeAudioInput();
    // Reads and decodes the stream until the stop flag; each decoded frame
    // goes to onFrame. 0 when stopped, AVERROR_EOF at the end of the input,
    // or the read error.
    int pumpPackets(AVFormatContext *context, int streamIndex, AVCodecContext *decoder,
                    const std::function<void(AVFrame *)> &onFrame, const char *decodeErrorText);
    bool openDecoder(AVFormatContext *context, int streamIndex, AVCodecContext **decoder);
    void emitVideoFrame(AVFrame *frame);
    void grabWithQt();
    QImage grabOnGuiThread(const QRect &rectangle);
    void dropSound(const char *reason);

    QString m_videoDevice;
    QString m_audioDevice;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    int m_frameRate = 20;
    AVFormatContext *m_pVideoFormatContext = nullptr;
    AVFormatContext *m_pAudioFormatContext = nullptr;
    const AVInputFormat *m_pInputFormat = nullptr;
    AVCodecContext *m_pVideoDecoder = nullptr;
    AVCodecContext *m_pAudioDecoder = nullptr;
    IStreamThread *m_videoPump = nullptr;
    IStreamThread *m_audioPump = nullptr;
    IStreamThread *m_encodePump = nullptr;
    std::atomic<bool> m_stop{true};
    std::atomic<bool> m_pause{false};
    // Set while closing: blocking reads of the inputs give up.
    std::atomic<bool> m_closing{false};
    std::atomic<int64_t> m_pauseStart{0};
    std::atomic<int64_t> m_startTime{0};
    AVFilterContext *m_pBufferSink = nullptr;
    AVFilterContext *m_pBufferSrc = nullptr;
    AVFilterGraph *m_pFilterGraph = nullptr;
    // Loaded at the first open.
    const kvav::FilterLibrary *m_filters = nullptr;
    int m_offsetX = 0;
    int m_offsetY = 0;
    QSize m_size;
};

#endif // ICAVINPUTSTREAM_H
