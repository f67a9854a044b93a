#ifndef IPICTUREVYNTHESISVIDEO_H
#define IPICTUREVYNTHESISVIDEO_H

#include <atomic>
#include <memory>

#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include "ireplacingfile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

// Time-lapse encoder: every picture handed over becomes one frame of an
// H.264 video at a fixed frame rate, on a thread of its own. Pictures are
// queued by the GUI thread; after stop the queue is written out and the
// file finished. A file that cannot be opened or written ends the thread at
// once with sgFailed; the pictures queued and handed over later are dropped.
class IPictureVynthesisVideo : public QThread
{
    Q_OBJECT
public:
    explicit IPictureVynthesisVideo(QObject *parent = nullptr);
    ~IPictureVynthesisVideo() override;

    // Odd sizes grow to the next even one (the encoder's 4:2:0 pictures).
    void init(const QString &path, int width, int height, const int &frameRate);
    // Starts the encoder's thread. One the system will not give fails the
    // video as a file that cannot be opened does (sgFailed).
    void startEncoding();
    void addFrame(QImage picture);
    // Asks the thread to finish; the seconds of video added so far go to
    // seconds. Does not wait.
    QString stop(int *seconds);
    QString filePath();
    // Once the thread has ended: whether the file was finished cleanly.
    bool succeeded() const { return m_succeeded; }
    // Pictures handed over and not yet taken by the thread.
    int pending() const;

signals:
    // From the encoder's thread, once: the video cannot be written, and why
    // (the system's or FFmpeg's text).
    void sgFailed(const QString &reason);

public:
    bool openOutputStream(QString path);
    bool closeOutputStream();

protected:
    void run() override;

private:
    // The oldest picture, waiting up to the idle pause; null when none came.
    QImage takePicture(bool *finished);
    int encodePicture(const QImage &picture, AVFrame *destination, int64_t index);
    void fail(const QString &reason);

    int m_counter = 0;
    bool m_firstPicture = true;
    QString m_path;
    std::unique_ptr<IReplacingFile> m_file; // written under a temporary name until closed
    bool m_stop = false;
    int m_width = 0;
    int m_height = 0;
    int m_frameRate = 30;
    mutable QMutex m_lock;
    QWaitCondition m_wake;
    QList<QImage> m_queue;
    bool m_failed = false; // under m_lock: nothing is queued any more
    QString m_error;       // why the file could not be opened, on the thread
    int m_videoIndex = 0;
    const AVCodec *m_pCodec = nullptr;
    AVStream *m_pStream = nullptr;
    int m_codecId = AV_CODEC_ID_H264;
    AVFormatContext *m_pFormatContext = nullptr;
    AVCodecContext *m_pCodecContext = nullptr;
    SwsContext *m_pSwsContext = nullptr;
    bool m_headerWritten = false;
    std::atomic<bool> m_succeeded{false};
};

#endif // IPICTUREVYNTHESISVIDEO_H
