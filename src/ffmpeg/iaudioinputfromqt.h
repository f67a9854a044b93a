#ifndef IAUDIOINPUTFROMQT_H
#define IAUDIOINPUTFROMQT_H

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>

class QAudioInput;
class QIODevice;
class QThread;

// Microphone through the toolkit's audio input: 16-bit PCM read on a worker
// thread of its own and emitted in blocks of at most 4096 bytes. The
// recorder's toolkit-microphone mode; this system reads the microphone
// through FFmpeg instead.
class IAudioInputFromQt : public QObject
{
    Q_OBJECT
public:
    static IAudioInputFromQt *instance();

    // Picks the input whose name occurs in cameraName, else the default one.
    virtual bool initializeAudioCapture(const QString &cameraName);
    virtual void requestDestroy();
    virtual void getAudioParameters(int *sampleFormat, int *sampleRate, int *channels);

    bool isInitialized() const { return m_initialized; }
    void startCapture();
    void suspend();
    void resume();
    void stop();

signals:
    void sgDestroy();
    void sgReadAudioData(QByteArray data, int bytes, int channels, int sampleFormat, int sampleRate);

public slots:
    void readData();
    void slDestroy();

private:
    IAudioInputFromQt();
    ~IAudioInputFromQt() override;
    // Runs fn on the worker thread the input lives on, and waits for it.
    template <typename Fn>
    void onOwnThread(Fn fn);

    bool m_initialized = false;
    int m_channels = 1;
    int m_sampleRate = 8000;
    int m_sampleSize = 16;
    int m_sampleFormat = 1; // FFmpeg's signed 16-bit
    QThread *m_thread = nullptr;
    QByteArray m_buffer;
    QIODevice *m_device = nullptr;
    QAudioInput *m_input = nullptr;
    QAudioFormat m_format;
    QAudioDeviceInfo m_deviceInfo;
};

#endif // IAUDIOINPUTFROMQT_H
