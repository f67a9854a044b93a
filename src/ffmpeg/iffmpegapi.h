#ifndef IFFMPEGAPI_H
#define IFFMPEGAPI_H

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "ffmpeg/icavinputstream.h"
#include "ffmpeg/icavoutputstream.h"

class IPictureVynthesisVideo;
class ITcpServer;

// The recording devices chosen last: "desktop" and the microphone's name.
extern QString g_recordVideoDevice;
extern QString g_recordAudioDevice;

// Recording facade: records a rectangle of the screen with the microphone
// into a video file, and turns time-lapse pictures into a video. GUI thread
// only. A finished screen recording is announced (sgRecordVideo) once its
// file is complete; a broken one is reported as recordMessage(4). A
// time-lapse video that cannot be written is reported as
// sgCameraVideoFailed, on the GUI thread.
class IFFmpegApi : public QObject
{
    Q_OBJECT
public:
    static IFFmpegApi *instance();

    virtual bool init();
    // Stops a screen recording and waits (bounded) until its file is done.
    virtual void closeRecord();
    virtual bool deviceDropped();
    virtual QString screenVideoPath();
    virtual void setVideoDevice(QString device);
    virtual void setAudioDevice(QString device);
    virtual void setFrameRate(int frameRate);
    virtual bool startScreenRecord(const QString &folder, const QRect &rectangle);
    // Why the last screen recording did not start, in the user's language,
    // for the caller to show; empty when it started or there is nothing to say.
    QString startError() const;
    // The last screen recording did not start because its file could not be
    // made, which sgScreenVideoFailed has told.
    bool startFailureTold() const { return m_startFailureTold; }
    virtual bool stopScreenRecord();
    virtual bool pauseScreenRecord(const bool &pause);
    virtual bool ffmpegcmdGetDeviceInfo();
    virtual bool isOutsideRecorder();
    virtual bool startCameraVideo(const QString &folder, const QSize &size, const int &frameRate);
    // Finishes the time-lapse and waits for its file. Its path, or an empty
    // one when none runs or nothing could be written.
    virtual QString stopCameraVideo(int *seconds);
    virtual void addFrame(QImage picture);
    virtual QString cameraVideoPath();

    // The microphone to record: the first name with the word for
    // microphone, else the current choice, else the first usable name.
    static QString chooseAudioDevice(const QStringList &names, const QString &current);
    // Bits per second of the screen video: one per pixel, two for AVI.
    static int videoBitRate(int width, int height, const QString &format);
    // folder + "yyyyMMddhhmmss." + format, or "yyyyMMddhhmmss(n)." + format
    // when that name exists or is taken.
    static QString freeVideoPath(const QString &folder, const QDateTime &time, const QString &format,
                                 const QStringList &taken);

signals:
    void sgRecordVideo(QString path);
    void recordMessage(int code);
    // The time-lapse video at path cannot be opened or written: its encoder
    // has ended and takes no more pictures.
    void sgCameraVideoFailed(const QString &path, const QString &reason);
    // The screen recording's file at path cannot be made: the recording did
    // not start (startScreenRecord is false, with no startError).
    void sgScreenVideoFailed(const QString &path, const QString &reason);

public slots:
    void slWriteVideoFrame(AVFrame *frame, qint64 timeStamp);
    void slWriteAudioFrame(AVFrame *frame, qint64 timeStamp);
    void slAVEncode();

protected:
    IFFmpegApi();
    ~IFFmpegApi() override;

    // Names of the audio inputs the toolkit lists.
    virtual QStringList audioInputNames();

    bool m_outsideRecorder = false; // never set by this system
    quint16 m_outsidePort = 308;

private:
    QString newVideoPath(const QString &folder) const;
    void onInputError();
    void onEncodeFinished(const QString &path, int result);
    void onOutsideMessage(int code, const QString &info);
    void failStart(const char *message);

    QString m_path;
    QString m_startError;
    bool m_startFailureTold = false;
    ICAVInputStream m_input;
    ICAVOutputStream m_output;
    ITcpServer *m_server = nullptr;
    IPictureVynthesisVideo *m_pictureEncoder = nullptr;
};

#endif // IFFMPEGAPI_H
