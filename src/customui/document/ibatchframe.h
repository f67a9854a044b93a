#ifndef IBATCHFRAME_H
#define IBATCHFRAME_H

#include "iimagetansformthread.h"
#include "widgets/ibaseframe.h"

#include <QList>
#include <QRect>
#include <QStringList>

class IApplication;
class IAutoStackWidget;
class ICaptureWidget;
class IConvertWidget;
class IDocument;
class IFilterWidget;
class IIToolButton;
class IOcrWidget;
class IParameterWidget;
class IRenameWidget;
class IRotateWidget;
class IUnifiedFormatWidget;
class IWatermarkWidget;
class QLabel;
class QProgressBar;

// The batch panel of the workspace's right bar: the open tool page with its
// options, Apply and Quit, and the progress of the job handed to the
// processing thread. Pages live in a stack under the tool ids 0 to 14.
class IBatchFrame : public IBaseFrame
{
    Q_OBJECT
public:
    IBatchFrame(IApplication *app, QWidget *parent);

    void setPage(int id);
    int currentPage() const;
    // The option page under a tool id.
    QWidget *page(int id);
    // Hands the open page's job for the checked pages over; false when
    // nothing was started.
    bool apply();
    void setProgress(int percent);
    // Idle again: stops a running job and puts the open page back.
    void reset();
    // Reset, then back to the home panel.
    void quit();
    bool isRunning() const;

public slots:
    void slFilterButtonClick(bool checked, QVariant id);
    void slCaptureChange(const QStringList &paths, const QList<QRect> &baselines, const QRect &leftFlags,
                         const QRect &rightFlags);
    void slRotateButtonClick(bool checked, QVariant id);
    void slParameterChange(const QList<int> &values);
    void slWatermarkDataChange(const WatermarkData &watermark);
    void slFormatChange(const QStringList &values);

private:
    // The option pages are made when a tool is first opened: building them
    // all took a noticeable part of the program's start.
    void ensurePages();
    void connectPages();
    // The file a document of this suffix is written to, asked in a save
    // dialog until the name given may be written; empty when cancelled.
    QString askDocumentPath(const QString &filter, const QString &suffix, const QString &timeFormat);
    // A target folder of the user's other than the photo folder; empty when
    // cancelled or refused.
    QString askTargetFolder();
    // The end of a run: a page job's results in place of its pages, the
    // frame and its page back at their defaults, the board showing the pages
    // as they now are, then what became of the run.
    void endRun();
    // The job of page id for the checked entries; true when handed over.
    bool startJob(int id, const QList<QStringList> &pages);
    // Apply enabled and the progress hidden; the page and the processing
    // thread are left as they are.
    void setIdle();
    // Puts page id back to its defaults.
    void resetPage(int id);
    IDocument *document() const;
    IImageTansformThread *thread() const;
    // The current entry's first and last page.
    QStringList currentPaths() const;
    // The fine angle of the rotate page.
    int fineAngle() const;

    IApplication *m_app;
    IIToolButton *m_quitButton = nullptr;
    IIToolButton *m_applyButton = nullptr;
    QLabel *m_progressLabel = nullptr;
    QWidget *m_buttonBar = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QWidget *m_progressPanel = nullptr;
    IAutoStackWidget *m_stack = nullptr;
    IOcrWidget *m_ocrPage = nullptr;
    IRenameWidget *m_renamePage = nullptr;
    IFilterWidget *m_filterPage = nullptr;
    IRotateWidget *m_rotatePage = nullptr;
    ICaptureWidget *m_capturePage = nullptr;
    IConvertWidget *m_convertPage = nullptr;
    IParameterWidget *m_parameterPage = nullptr;
    IWatermarkWidget *m_watermarkPage = nullptr;
    IUnifiedFormatWidget *m_unifiedPage = nullptr;
    // The entries handed to the running page job, whose results replace them.
    QList<QStringList> m_jobPages;
    // A job of the processing thread runs (not the OCR engine's).
    bool m_threadJob = false;
};

#endif // IBATCHFRAME_H
