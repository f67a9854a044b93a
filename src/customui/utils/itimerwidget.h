#ifndef ITIMERWIDGET_H
#define ITIMERWIDGET_H

#include "widgets/ibaseframe.h"

class IApplication;
class QLabel;
class QProgressBar;
class QTimer;

// The timer panel of a capture strip. It runs one of four modes: screen
// recording (0), time-lapse (1), continuous shooting (2) and auto scan (4),
// shows the elapsed time or the picture count, and reports the end of a mode
// by sgResultInfo: 0 a recording this panel started was written (its length),
// 1 a time-lapse stopped (the video's length), 2 continuous shooting stopped
// (pictures taken), 3 continuous shooting reached its count, 4 a time-lapse
// stopped whose video could not be written (its path; the recorder says why).
// A time-lapse whose video fails stops at once by itself.
class ITimerWidget : public IBaseFrame
{
    Q_OBJECT
public:
    enum Mode : int { Recording = 0, Timelapse = 1, Continuous = 2, AutoScan = 4 };
    enum Result : int { ContinuousStopped = 2, TimelapseNotWritten = 4 };

    ITimerWidget(IApplication *app, QWidget *parent = nullptr);

    bool startRecording();
    bool startTimelapse(int interval);
    bool startContinuous(int count, int interval);
    bool startAutoScan();
    // Only while a mode runs or is paused.
    void stop();
    // A picture of the running mode has been processed.
    void countPicture(bool success);
    void pause();
    void resume();

    int mode() const { return m_mode; }
    bool isActive() const { return m_active; }
    bool isPaused() const { return m_paused; }

    // "mm:ss", or "hh:mm:ss" from one hour on.
    static QString elapsedText(int seconds);

signals:
    void sgResultInfo(int code, QString text);

protected:
    // Takes the picture of an interval on the current screen.
    virtual void captureOnCurrentScreen();

private:
    void initUI();
    void begin(int mode, int pictureLimit, int tickLimit, const QString &bigText, int bigSize,
               const QString &status);
    void onTick();
    void onRecordVideo(const QString &path);
    void onRecordMessage(int code);
    void onCameraVideoFailed(const QString &path);
    QWidget *mainWindow() const;

    IApplication *m_app = nullptr;
    int m_pictureLimit = 0;
    bool m_paused = false;
    int m_mode = Recording;
    int m_pictureCount = 0;
    int m_tickCount = 0;
    int m_tickLimit = 0;
    QTimer *m_timer = nullptr;
    QLabel *m_bigLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    // What the status label says while the mode runs; a pause says so instead.
    QString m_status;
    QProgressBar *m_progress = nullptr;
    // Between a start and its stop.
    bool m_active = false;
    // The file of the screen recording this panel started, until the
    // recorder reports it written.
    QString m_recordingPath;
    // The video of the running time-lapse.
    QString m_timelapsePath;
};

#endif // ITIMERWIDGET_H
