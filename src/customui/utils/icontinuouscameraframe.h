#ifndef ICONTINUOUSCAMERAFRAME_H
#define ICONTINUOUSCAMERAFRAME_H

#include "widgets/icustomwidget.h"

#include <QDateTime>
#include <QStringList>

class IApplication;
class IViewImglist;
struct BatchReport;
class QLabel;
class QTimer;

// "Continuous shooting": how many pictures a run took, and the offer to
// combine them into one PDF in the document folder.
class IContinuousCameraFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IContinuousCameraFrame(IApplication *app, QWidget *parent);

    int showResult(const QString &text);
    QString resultText() const;
    // "Composite PDF file and exit": once the run's captures are all
    // processed, their pictures go to a PDF job and the dialog closes. A
    // document that cannot be written, or is written without some of the
    // pictures, is told with the reasons.
    void composePdfAndExit();
    // The PDF the last composition asked for; empty when none was asked for.
    QString pdfPath() const { return m_pdfPath; }

    // folder + "yyyyMMddhhmmss.pdf" of time, or "yyyyMMddhhmmss(n).pdf" when
    // that file exists.
    static QString freePdfPath(const QString &folder, const QDateTime &time);

private:
    void initUI();
    IViewImglist *currentStrip() const;
    void composeWhenReady();
    void onBatchReport(const BatchReport &report);

    IApplication *m_app = nullptr;
    QLabel *m_resultLabel = nullptr;
    QString m_pdfPath;
    // Waits for captures of the run still being processed.
    QTimer *m_waitTimer = nullptr;
};

#endif // ICONTINUOUSCAMERAFRAME_H
