/*
 * Shows the number of pictures a run took and, on request, passes the newest files of the current
 * screen's strip to the image thread as a PDF job. The compose button leads to composeWhenReady,
 * which a timer repeats until the strip has no pending captures; then the job is set and the
 * dialog closes. The outcome arrives through onBatchReport and is matched by m_pdfPath, so this
 * object must still exist at that time. The count is kept only as the text of m_resultLabel.
 */
#include "customui/utils/icontinuouscameraframe.h"

#include "batchreport.h"
#include "customui/utils/dialogbuttons.h"
#include "customui/utils/icapturescreen.h"
#include "customui/utils/iviewimglist.h"
#include "iapplication.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "customui/utils/imainwindow.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

enum Button { ComposeButton = 0, ExitButton = 1 };
// Each picture on its own page, at the picture's size.
constexpr int PdfPageOption = 1;
// How often the dialog looks whether the run's captures are processed.
constexpr int WaitPollMs = 100;

} // namespace

IContinuousCameraFrame::IContinuousCameraFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("Continuous shooting"), true, parent), m_app(app)
{
    initUI();
    m_waitTimer = new QTimer(this);
    m_waitTimer->setInterval(WaitPollMs);
    connect(m_waitTimer, &QTimer::timeout, this, &IContinuousCameraFrame::composeWhenReady);
    // Stops the polling however the dialog is closed; otherwise a user who exits during the wait
    // would still get a PDF.
    connect(this, &QDialog::finished, m_waitTimer, &QTimer::stop);
    connect(this, &ICustomWidget::sgClose, this, &QDialog::accept);
    connect(this, &ICustomWidget::sgButtonClick, this, [this](bool, const QVariant &id) {
        if (id.toInt() == ComposeButton)
            composePdfAndExit();
        else if (id.toInt() == ExitButton)
            accept();
    });
}

void IContinuousCameraFrame::initUI()
{
    const QColor dark(44, 48, 61);
    const QColor grey(102, 102, 102);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(40 * g_scale), int(70 * g_scale), int(40 * g_scale), int(30 * g_scale));
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(
        createFontLabel(tr("A total of continuous"), QColor(51, 51, 51), getNormalFont(16), this));
    m_resultLabel = createFontLabel(QString(), dark, getFont(40, 75), this);
    total->addWidget(m_resultLabel);
    total->addWidget(createFontLabel(tr("pictures"), dark, getFont(16, 75), this));
    total->addStretch();
    layout->addLayout(total);
    layout->addWidget(
        createFontLabel(tr("Determine if a pdf file needs to be composited"), grey, getNormalFont(10), this),
        0, Qt::AlignCenter);
    layout->addWidget(createFontLabel(tr("Or just exit continuous mode!"), grey, getNormalFont(10), this), 0,
                      Qt::AlignCenter);
    addResultButtons(layout, this, this, ComposeButton, tr("Composite PDF file and exit"), 200, ExitButton,
                     tr("Exit continuous"));
    adjustSize();
}

// The text is read back as the count in composeWhenReady, so it has to be a plain number; anything
// toInt cannot read counts as 0.
int IContinuousCameraFrame::showResult(const QString &text)
{
    m_resultLabel->setText(text);
    m_resultLabel->adjustSize();
    // An earlier composition leaves the button disabled, so each showing enables it again.
    setButtonEnabled(ComposeButton, true);
    return exec();
}

QString IContinuousCameraFrame::resultText() const
{
    return m_resultLabel->text();
}

QString IContinuousCameraFrame::freePdfPath(const QString &folder, const QDateTime &time)
{
    const QDir dir(folder);
    const QString stamp = time.toString("yyyyMMddhhmmss");
    QString path = dir.filePath(stamp + ".pdf");
    // Counts up from 1 until a name is unused: stamp.pdf, stamp(1).pdf, stamp(2).pdf. The file
    // itself is not created here.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(QString("%1(%2).pdf").arg(stamp).arg(n));
    return path;
}

// Looked up on each call rather than stored, so it follows the current screen; null without an
// application or a screen.
IViewImglist *IContinuousCameraFrame::currentStrip() const
{
    ICaptureScreen *screen = m_app ? m_app->currentCaptureScreen() : nullptr;
    return screen ? screen->imgList() : nullptr;
}

void IContinuousCameraFrame::composePdfAndExit()
{
    // Cleared first, so pdfPath stays empty if no job follows, and a late report on an earlier PDF
    // is ignored.
    m_pdfPath.clear();
    // The newest entries are the run's only once none of its captures is
    // still a placeholder.
    setButtonEnabled(ComposeButton, false);
    composeWhenReady();
}

void IContinuousCameraFrame::composeWhenReady()
{
    IViewImglist *strip = currentStrip();
    if (strip && strip->pendingCount() > 0) {
        // Starting a running timer only restarts its interval, so the call from the timer's own
        // tick just sets the next look.
        m_waitTimer->start();
        return;
    }
    m_waitTimer->stop();
    const QStringList files = strip ? strip->lastFiles(m_resultLabel->text().toInt(), true) : QStringList();
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    if (!files.isEmpty() && frame) {
        m_pdfPath = freePdfPath(g_documentPath, QDateTime::currentDateTime());
        // Connected before the job is set, so its report cannot be missed. UniqueConnection keeps
        // repeated compositions from showing one report several times.
        connect(frame->imageThread(), &IImageTansformThread::sgBatchReport, this,
                &IContinuousCameraFrame::onBatchReport, Qt::UniqueConnection);
        frame->imageThread()->setPdfJob(m_pdfPath, files, PdfPageOption);
    }
    // Also reached when there are no files or no main window; the dialog then closes without a
    // PDF.
    accept();
}

void IContinuousCameraFrame::onBatchReport(const BatchReport &report)
{
    // The output path picks out this dialog's job from other reports of the thread. A complete
    // document needs no message.
    if (m_pdfPath.isEmpty() || report.output != m_pdfPath || report.complete())
        return;
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    // Not waited for: the screen goes on.
    auto *box = new IMsgBox(report.outcomeText(), 4, g_appTitle, frame ? frame->widget() : parentWidget());
    // open returns at once and nothing here keeps the pointer, so the box deletes itself on
    // closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
