#ifndef SCANFLOW_H
#define SCANFLOW_H

#include <functional>

#include <QImage>
#include <QList>
#include <QString>

#include "customui/scanjobtracker.h"
#include "iimagetansformthread.h"

class IApplication;
class IAutoPreviewFrame;
class IBaseFrame;
class IBoard;
class IContinuousCameraFrame;
class IContinuousCameraSettingFrame;
class IViewImglist;
class IMainWindow;

// The capture road the scanner screen and its twin, the document-scan
// screen, share: the camera part of a capture, placeholders, results and
// errors (into the strip, or into the workspace once the screen was left),
// automatic scanning and continuous shooting with their buttons, the
// hand-over when the screen is left and a camera that goes away. Each screen
// keeps its own buttons, settings and job record and tells the flow which
// are which.
class ScanFlow
{
public:
    struct Setup
    {
        IBaseFrame *screen = nullptr;
        IApplication *app = nullptr;
        int pageType = 0;
        IBoard *board = nullptr;
        IViewImglist *strip = nullptr;
        int captureId = 0, pauseId = 0, resumeId = 0, stopId = 0;
        // Buttons a run hides besides the capture button.
        QList<int> hiddenInRuns;
        std::function<int()> scanType;
        std::function<int()> scanMode;
        // The option that shows a document page for Save or Rescan first.
        std::function<bool()> previewPages;
        // A result without a picture ends the capture too.
        bool enableOnEmptyResult = false;
    };

    explicit ScanFlow(const Setup &setup);

    // The screen is current and not being left.
    bool isCurrent() const;
    bool isCameraOpen() const;
    IMainWindow *mainWindow() const;
    bool runActive() const;
    ScanJobTracker &jobs() { return m_jobs; }
    IAutoPreviewFrame *autoPreviewFrame() const { return m_autoPreviewFrame; }
    int removals() const { return m_removals; }

    // ---- camera ---------------------------------------------------------------
    void cameraOpening() { m_left = false; }
    // No camera to open: the screen waits disabled and tries again in
    // 3000 ms while it stays current.
    void openFailed(const QString &toast, const std::function<void()> &retry);
    // The camera opened: the view reset, the image library on its model, the
    // camera's sizes adopted (a capture size it does not offer gives way).
    void cameraOpened(QSize &captureSize);
    // The camera closes (sgRunCopyImage).
    void cameraClosed();
    // A live frame; frozen while a capture of a document or card is under way.
    void previewFrame(const QImage &image);

    // ---- capturing -------------------------------------------------------------
    // A timer shot: false (and the shot counted as failed) while a capture
    // still waits for its frames.
    bool timerShot();
    // Starts the camera part of a single shot: false while another one is
    // pending. Disables the capture button.
    bool beginCapture();
    // Book mode with laser: the plain frame, then the laser capture armed.
    // False when the screen was left or the camera went meanwhile.
    bool captureLaserBook();
    // The laser frame arrived: the still follows.
    void laserFrame(const QImage &image);
    // The still arrived: the frames of this capture, handed to its job.
    void stillArrived(QImage *laser, QImage *plain);
    // The placeholder of a book job; the capture button is free again.
    void showPlaceholder(const QString &taskId, const QImage &plain);
    // A running run counts the book job's shot as it is handed over; should
    // its page not be saved, the run's result leaves it out.
    void countShot(const QString &taskId);

    // ---- runs ---------------------------------------------------------------------
    void startRun(int type);
    // Pause, Resume and Stop; false for any other id.
    bool runButton(int id);

    // ---- results --------------------------------------------------------------
    // A result of sgScannerImage or sgDocscanImage meant for this screen.
    void result(const QImage &image, const QString &path, const QImage &img, const QString &path2,
                const QString &taskId);
    void addScanResult(const QImage &image, const QString &path, const QImage &img, const QString &path2,
                       const QString &taskId);
    // An error meant for this screen, when current. Returns the card side to
    // take again after a failed certificate capture, else -1.
    int error(IImageTansformThread::ErrorCode code, const QString &taskId, int certificateSide);
    void scheduleValue(int value);
    void resultInfo(int kind, const QString &text);

    // ---- leaving and unplugging ----------------------------------------------
    // The strip's pages go on and the camera closes; true when the main
    // window exists and it was done.
    bool leave();
    // A removed device: true when it was this screen's camera, which is
    // closed now (the screen opens again).
    bool cameraRemoved(bool connected, const QString &devicePath);
    // A page the auto-preview panel still shows unanswered is kept.
    void keepPreviewedPage();

private:
    void setCaptureEnabled(bool enabled);
    void showRunButtons(bool run);

    Setup m_setup;
    ScanJobTracker m_jobs;
    QImage m_laserImage;
    QImage m_plainImage;
    IAutoPreviewFrame *m_autoPreviewFrame = nullptr;
    IContinuousCameraFrame *m_continuousFrame = nullptr;
    IContinuousCameraSettingFrame *m_continuousSettingFrame = nullptr;
    // Set from the hand-over of a leave until the camera is opened again.
    bool m_left = false;
    // Removals of the open camera seen; a dialog that ran across one starts
    // no run.
    int m_removals = 0;
};

#endif // SCANFLOW_H
