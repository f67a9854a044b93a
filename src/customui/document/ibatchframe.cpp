/*
 * Drives one batch tool at a time, from its option page to the end of the run. apply() takes the
 * checked pages, startJob() turns the open page's options into a job for the processing thread or
 * the OCR page, and setProgress() takes the percentages until endRun() puts results in place and
 * reports. Option signals follow a second path: the preview slots pass them to the document board
 * without starting a job. m_threadJob and m_jobPages describe the run and must be read before
 * reset() clears them. The option pages exist only after ensurePages() has run.
 */
#include "customui/document/ibatchframe.h"

#include "batchreport.h"
#include "customui/document/batchpageresults.h"
#include "customui/document/iautostackwidget.h"
#include "customui/document/icapturewidget.h"
#include "customui/document/iconvertwidget.h"
#include "customui/document/idocument.h"
#include "customui/document/idocumentboard.h"
#include "customui/document/idocumentname.h"
#include "customui/document/ifilterwidget.h"
#include "customui/document/iocrwidget.h"
#include "customui/document/iparameterwidget.h"
#include "customui/document/iprintwidget.h"
#include "customui/document/irenamewidget.h"
#include "customui/document/irotatewidget.h"
#include "customui/document/iunifiedformatwidget.h"
#include "customui/document/iwatermarkwidget.h"
#include "customui/utils/iimglist.h"
#include "iapplication.h"
#include "iglobals.h"
#include "customui/utils/imainwindow.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Covers the ids 0 to 14; ensurePages() fills a stack slot for each of them, named in ToolPage or
// not.
constexpr int kToolPages = 15;

// The values are stack indexes as well as tool ids, so renumbering one moves its page. Ids 0, 4,
// 8, 10 and 14 have no name here and get an empty page. PrintPage has a page but no case in
// startJob(), so apply() returns false on it.
enum ToolPage {
    OcrPage = 1,
    ConvertPage = 2,
    RenamePage = 3,
    PrintPage = 5,
    ColorModePage = 6,
    ColorBalancePage = 7,
    WatermarkPage = 9,
    CropPage = 11,
    RotatePage = 12,
    UnifiedSizePage = 13
};

// The pages' paths in list order, empty ones left out.
QStringList flattened(const QList<QStringList> &pages)
{
    // Flattening drops the grouping by entry: {{a, ""}, {b}} becomes {a, b}. Only the exports and
    // OCR use it; the page and rename jobs receive the nested lists.
    QStringList paths;
    for (const QStringList &entry : pages) {
        for (const QString &path : entry) {
            if (!path.isEmpty())
                paths << path;
        }
    }
    return paths;
}

// Folders compared as the file system sees them, with or without a
// trailing "/".
QString comparableFolder(const QString &folder)
{
    // canonicalFilePath() resolves symbolic links but returns an empty string for a path that does
    // not exist. The cleaned absolute path then stands in, so a missing "/pics/" compares as
    // "/pics" and two missing folders do not match merely by both being empty.
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString panelStyle()
{
    return QStringLiteral("QWidget{background:rgb(245,245,245);}");
}

} // namespace

// Builds the frame around an empty stack; the option pages wait for ensurePages(). The button bar
// and the progress panel start hidden, and the hidden panel is what isRunning() reads as "no job".
IBatchFrame::IBatchFrame(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    // Qt can queue a signal to another thread only when its argument types are known to the
    // meta-object system, hence the registration before any page or job exists.
    qRegisterMetaType<WatermarkData>("WatermarkData");
    qRegisterMetaType<QList<int>>("QList<int>");
    qRegisterMetaType<QList<QRect>>("QList<QRect>");
    setBackgroundColor(QColor(224, 224, 224));
    // Truncates instead of rounding: with a g_scale of 1.25, 20 gives 25, 5 gives 6 and 15 gives
    // 18.
    const auto scaled = [](int value) { return int(value * g_scale); };

    m_progressLabel = createColorLabel(QString(), QColor(51, 51, 51), this);
    m_progressLabel->setIndent(8);
    m_progressLabel->setObjectName("progressLabel");
    m_progressBar = createProgressBar(Qt::Horizontal, 4, QColor(51, 51, 51), QColor(221, 221, 221), this);
    m_progressBar->setTextVisible(false);
    m_progressPanel = new QWidget(this);
    m_progressPanel->setStyleSheet(panelStyle());
    auto *progressLayout = new QVBoxLayout(m_progressPanel);
    progressLayout->addSpacing(scaled(20));
    progressLayout->addWidget(m_progressLabel);
    progressLayout->addSpacing(scaled(5));
    progressLayout->addWidget(m_progressBar);

    m_quitButton = new IIToolButton(0, tr("Quit"), QSize(90, 32), Qt::white, QColor(255, 52, 56), Qt::white,
                                    QColor(255, 52, 56), 2, this);
    m_applyButton =
        new IIToolButton(1, tr("Apply"), QSize(90, 32), Qt::white, Qt::black, Qt::white, Qt::black, 2, this);
    m_buttonBar = new QWidget(this);
    m_buttonBar->setStyleSheet(panelStyle());
    auto *buttons = new QHBoxLayout(m_buttonBar);
    buttons->setContentsMargins(0, scaled(20), 0, scaled(20));
    buttons->addStretch();
    buttons->addWidget(m_applyButton);
    buttons->addSpacing(scaled(15));
    buttons->addWidget(m_quitButton);
    buttons->addStretch();

    m_stack = new IAutoStackWidget(this);

    auto *shadow = new QWidget(this);
    shadow->setFixedHeight(8);
    shadow->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(0, 0, 0, 30), "
                          "stop:1 rgba(0, 0, 0, 0));");
    // Hidden widgets take no room in the layout, so the shadow strip sits directly under the
    // lowest part now visible, and the final stretch takes up the remaining height.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);
    layout->addWidget(m_buttonBar);
    layout->addWidget(m_progressPanel);
    layout->addWidget(shadow);
    layout->addStretch();

    // The label follows the bar's value, so code that moves the bar need not write the percentage
    // itself.
    connect(m_progressBar, &QProgressBar::valueChanged, this, [this](int value) {
        m_progressLabel->setText(tr("Progress") + ":  " + QString::number(value) + "%");
    });
    connect(m_applyButton, &IIToolButton::sgButtonClick, this, [this] { apply(); });
    connect(m_quitButton, &IIToolButton::sgButtonClick, this, &IBatchFrame::quit);
    m_buttonBar->hide();
    m_progressPanel->hide();
}

// m_ocrPage doubles as the "pages are built" mark: it is the first page created, and currentPage()
// and resetPage() test it too. Later calls return at once, so the signals are connected a single
// time.
void IBatchFrame::ensurePages()
{
    if (m_ocrPage)
        return;
    m_ocrPage = new IOcrWidget(m_app, this);
    m_convertPage = new IConvertWidget(m_app, this);
    m_renamePage = new IRenameWidget(m_app, this);
    m_filterPage = new IFilterWidget(m_app, this);
    m_parameterPage = new IParameterWidget(m_app, this);
    m_watermarkPage = new IWatermarkWidget(m_app, this);
    m_capturePage = new ICaptureWidget(m_app, this);
    m_rotatePage = new IRotateWidget(m_app, this);
    m_unifiedPage = new IUnifiedFormatWidget(m_app, this);
    // The map ties each page to its tool id. The loop below inserts in ascending order without
    // gaps, which makes the stack index equal to the id; page() and setPage() rely on that.
    const QMap<int, QWidget *> pages{{OcrPage, m_ocrPage},
                                     {ConvertPage, m_convertPage},
                                     {RenamePage, m_renamePage},
                                     {PrintPage, new IPrintWidget(m_app, this)},
                                     {ColorModePage, m_filterPage},
                                     {ColorBalancePage, m_parameterPage},
                                     {WatermarkPage, m_watermarkPage},
                                     {CropPage, m_capturePage},
                                     {RotatePage, m_rotatePage},
                                     {UnifiedSizePage, m_unifiedPage}};
    // Tools without options of their own get an empty page.
    for (int id = 0; id < kToolPages; ++id)
        m_stack->insertWidget(id, pages.contains(id) ? pages.value(id) : new QWidget(this));
    connectPages();
}

// Called once, at the end of ensurePages(), since it needs the pages to exist. A second call would
// connect everything again and each change would preview twice.
void IBatchFrame::connectPages()
{
    // Only the choices preview; a close button's click quits instead.
    connect(m_filterPage, &IBaseFrame::sgButtonClick, this, [this](bool checked, const QVariant &id) {
        if (id.toInt() >= IFilterWidget::ColorMode && id.toInt() <= IFilterWidget::AntiCounterfeitingMode)
            slFilterButtonClick(checked, id);
    });
    // The same id range test as for the filter page, here bounded by NoChange and
    // FlipHorizontally.
    connect(m_rotatePage, &IBaseFrame::sgButtonClick, this, [this](bool checked, const QVariant &id) {
        if (id.toInt() >= IRotateWidget::NoChange && id.toInt() <= IRotateWidget::FlipHorizontally)
            slRotateButtonClick(checked, id);
    });
    connect(m_capturePage, &ICaptureWidget::sgCaptureChange, this, &IBatchFrame::slCaptureChange);
    connect(m_parameterPage, &IParameterWidget::sgParameterChange, this, &IBatchFrame::slParameterChange);
    connect(m_watermarkPage, &IWatermarkWidget::sgWatermarkDataChange, this,
            &IBatchFrame::slWatermarkDataChange);
    connect(m_unifiedPage, &IUnifiedFormatWidget::sgFormatDataChange, this, &IBatchFrame::slFormatChange);
    // OCR reports through the same setProgress() as any other caller, so its 100 also leads to
    // endRun().
    connect(m_ocrPage, &IOcrWidget::sgOcrProgress, this, &IBatchFrame::setProgress);
    // A failed run is over before its message is read: Start asks again,
    // with the languages and the format kept for the next try.
    connect(m_ocrPage, &IOcrWidget::sgOcrError, this, [this](const QString &message) {
        // setIdle() and not reset(), because reset() would also put the OCR page's options back.
        setIdle();
        IMsgBox::showMessage(message, 4, g_appTitle, this);
    });
}

// Builds the pages on demand, so a caller may ask for one before any tool was opened.
QWidget *IBatchFrame::page(int id)
{
    ensurePages();
    return m_stack->widget(id);
}

int IBatchFrame::currentPage() const
{
    // Until a tool was opened the home page (0) is the open one.
    return m_ocrPage ? m_stack->currentIndex() : 0;
}

// isVisibleTo() asks whether the panel would show if this frame were shown. A run therefore still
// counts as running while the frame itself, or a parent of it, is hidden.
bool IBatchFrame::isRunning() const
{
    return m_progressPanel->isVisibleTo(this);
}

// Page 0 is the home page and has nothing to apply, so it goes without the button bar. Page 1,
// OCR, labels the button "Start".
void IBatchFrame::setPage(int id)
{
    ensurePages();
    m_stack->setCurrentIndex(id);
    m_buttonBar->setVisible(id != 0);
    m_applyButton->setText(id == 1 ? tr("Start") : tr("Apply"));
}

IDocument *IBatchFrame::document() const
{
    return m_app ? m_app->getDocument() : nullptr;
}

// Null without an application or a main window. apply() checks this before startJob(), which uses
// the thread unchecked.
IImageTansformThread *IBatchFrame::thread() const
{
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    return frame ? frame->imageThread() : nullptr;
}

// The result has exactly two elements, which is why the preview slots may use at(0) and at(1). {a}
// gives {a, ""}, {a, b, c} gives {a, c}, and no document or no entry gives two empty strings.
QStringList IBatchFrame::currentPaths() const
{
    IDocument *doc = document();
    const QStringList paths = doc ? doc->imgList()->currentPaths() : QStringList();
    return {paths.value(0), paths.size() > 1 ? paths.last() : QString()};
}

// The progress panel is shown only after the job was handed over. A refusal or a cancelled dialog
// in startJob() thus leaves Apply enabled and the frame idle.
bool IBatchFrame::apply()
{
    IDocument *doc = document();
    if (!doc || !thread())
        return false;
    if (!startJob(currentPage(), doc->imgList()->paths(true)))
        return false;
    m_applyButton->setEnabled(false);
    m_progressBar->setValue(0);
    m_progressPanel->show();
    return true;
}

// Cases that end in break are page jobs and reach the bottom, where the pages are remembered for
// replacement. Rename, convert and OCR return from their own case and leave m_jobPages empty, so
// endRun() replaces nothing after them. The caller must have checked that document() and thread()
// are not null.
bool IBatchFrame::startJob(int id, const QList<QStringList> &pages)
{
    ensurePages();
    IImageTansformThread *worker = thread();
    // Cleared before any dialog can cancel, so entries of an earlier job are not taken for this
    // one's.
    m_jobPages.clear();
    // Everything but OCR is work of the processing thread. setProgress() needs the difference,
    // since a 0 ends a thread job but not an OCR run.
    m_threadJob = id != OcrPage;
    switch (id) {
    case ColorModePage:
        worker->setFilterJob(m_filterPage->filterMode(), pages);
        break;
    case ColorBalancePage:
        worker->setParameterJob(m_parameterPage->values(), pages);
        break;
    case WatermarkPage: {
        const WatermarkData watermark = m_watermarkPage->watermarkData();
        // Tested before the hand-over, so an empty text starts nothing and the user can correct it
        // on the page.
        if (watermark.text.isEmpty()) {
            IMsgBox::showMessage(tr("The watermark content cannot be empty."), 4, g_appTitle, this);
            return false;
        }
        worker->setWatermarkJob(watermark.text, watermark.font, watermark.color, watermark.position, pages);
        break;
    }
    case CropPage:
        // baselines() has one element for each checked entry in list order, matching the order of
        // pages.
        worker->setCropJob(m_capturePage->cuttingMethod(), m_capturePage->baselines(), pages);
        break;
    case RotatePage:
        worker->setRotateJob(m_rotatePage->rotation(), pages, m_rotatePage->fineAngle());
        break;
    case UnifiedSizePage:
        worker->setFormatJob(m_unifiedPage->formatData(), pages);
        break;
    case RenamePage: {
        const QString folder = askTargetFolder();
        if (folder.isEmpty())
            return false;
        // The folder goes last, behind the page's own parameters.
        worker->setRenameJob(m_renamePage->renameParameters() << folder, pages);
        return true;
    }
    case ConvertPage: {
        int format = 0, dimensions = 0, compression = 0;
        m_convertPage->getOptions(format, dimensions, compression);
        // PDF and TIF gather all pages in one document and ask for a file name; the other formats
        // write separate pictures and ask for a folder. dimensions is passed on only for PDF,
        // compression only for TIF.
        if (format == IConvertWidget::Pdf || format == IConvertWidget::Tif) {
            const bool pdf = format == IConvertWidget::Pdf;
            const QString path = askDocumentPath(pdf ? tr("File *.pdf") : tr("File *.tif"),
                                                 pdf ? "pdf" : "tif", "yyyyMMddhhmmss");
            if (path.isEmpty())
                return false;
            if (pdf)
                worker->setPdfJob(path, flattened(pages), dimensions);
            else
                worker->setTifJob(path, flattened(pages), compression);
            return true;
        }
        // The picture export never writes over a file: a taken name gets a
        // free "(n)" name.
        const QString folder = askTargetFolder();
        if (folder.isEmpty())
            return false;
        // Whatever is neither PNG nor BMP at this point is exported as "jpg".
        const QString suffix = format == IConvertWidget::Png   ? "png"
                               : format == IConvertWidget::Bmp ? "bmp"
                                                               : "jpg";
        worker->setPictureJob(folder, flattened(pages), suffix);
        return true;
    }
    case OcrPage: {
        // Named by the chosen format; asked about before replacing the very
        // file the document is written to.
        const QString suffix = m_ocrPage->suffix();
        const QString path = askDocumentPath(tr("File *.%1").arg(suffix), suffix, "yyyyMMddhhmmss");
        // The path is tested first, so a cancelled dialog never reaches startOcr().
        return !path.isEmpty() && m_ocrPage->startOcr(flattened(pages), path);
    }
    default:
        // Ids without a job, such as the home and print pages, take back the flag set above.
        m_threadJob = false;
        return false;
    }
    // A page job: its results replace these pages.
    m_jobPages = pages;
    return true;
}

// Loops until a name is accepted or the dialog is cancelled. The first proposal is a name of 14
// digits in the documents folder, made from the current time when timeFormat is "yyyyMMddhhmmss".
QString IBatchFrame::askDocumentPath(const QString &filter, const QString &suffix, const QString &timeFormat)
{
    QString proposed = g_documentPath + "/" + QDateTime::currentDateTime().toString(timeFormat);
    for (;;) {
        QFileDialog dialog(nullptr, g_appTitle, proposed, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog's own suffix would go only to a name without a dot, and
        // its question to the name as typed: both are asked of the file
        // really written, here.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // Set for exactly as long as the modal dialog runs; both outcomes pass the line that
        // clears it.
        g_dialogOpen = true;
        const bool accepted = dialog.exec() == QDialog::Accepted;
        g_dialogOpen = false;
        if (!accepted)
            return QString();
        const QString typed = dialog.selectedFiles().value(0);
        // The suffix is settled before confirm() is asked, so the question concerns the path that
        // is returned and not the text as typed.
        const QString path = IDocumentName::withSuffix(typed, suffix);
        if (IDocumentName::confirm(path, suffix, this))
            return path;
        // Asked again, with the name as it was given.
        proposed = typed;
    }
}

// An empty result stands for both a cancelled dialog and a refused folder, and callers treat them
// alike. After a refusal the user has to press Apply again; there is no loop as in
// askDocumentPath().
QString IBatchFrame::askTargetFolder()
{
    const QString folder = selectDirectory(this, g_appTitle, QString());
    if (folder.isEmpty())
        return QString();
    // Both sides go through comparableFolder(), so the photo folder is recognised through a
    // symbolic link or with a trailing "/".
    if (comparableFolder(folder) == comparableFolder(getPhotoDir())) {
        IMsgBox::showMessage(tr("The storage location is not allowed to be the same as the current file!"), 4,
                             g_appTitle, this);
        return QString();
    }
    return folder;
}

// 100 ends any run. 0 ends only a thread job whose panel is up: m_threadJob is already set while
// startJob() may still be showing a dialog, so the flag alone would not do. The bar is moved first
// because endRun() sets it back to 0.
void IBatchFrame::setProgress(int percent)
{
    m_progressBar->setValue(percent);
    // A thread job that ends with 0 wrote nothing, or was stopped.
    if (percent == 100 || (percent == 0 && m_threadJob && isRunning()))
        endRun();
}

// The order matters: collect what the run left behind, reset, update the page list, and show the
// message last. The reset stops the worker and clears the job's fields, so nothing about the run
// can be fetched after it.
void IBatchFrame::endRun()
{
    // The flag is copied and then cleared, so a 0 reported during the clean-up does not enter
    // endRun() a second time.
    const bool threadJob = m_threadJob;
    m_threadJob = false;
    IDocument *doc = document();
    IImageTansformThread *worker = thread();
    // Only a thread job has a report in the document; an OCR run goes on with a
    // default-constructed one.
    BatchReport report = doc && threadJob ? doc->lastBatchReport() : BatchReport();
    BatchPageResults results;
    // A stopped run yields an empty folder here, so its pages are left alone.
    const QString folder = worker && !report.stopped ? worker->batchFolder() : QString();
    if (!folder.isEmpty() && !m_jobPages.isEmpty())
        results = replacePagesWithResults(m_jobPages, folder, worker->batchOutputs(), &report);
    m_jobPages.clear();
    // Nothing of the job is applied twice: its page is back at its defaults
    // before the board shows the pages as they now are.
    reset();
    // Comes after reset(), whose resetPage() uses the still unchanged page list; without
    // thumbnails the list is not touched.
    if (doc && !results.thumbnails.isEmpty())
        doc->imgList()->updateCheckedItems(results.thumbnails);
    // A stopped run ends without a message.
    if (report.stopped)
        return;
    IMsgBox::showInformation(report.complete() ? tr("File Processing Done") : report.problemsText(), this);
}

// Shared by reset() and the OCR error path. It sets the bar directly and not through
// setProgress(), so returning to 0 is not taken for the end of a job.
void IBatchFrame::setIdle()
{
    m_threadJob = false;
    m_jobPages.clear();
    m_applyButton->setEnabled(true);
    m_progressPanel->hide();
    m_progressBar->setValue(0);
}

// setIdle() comes first: with m_threadJob cleared, a 0 reported because of the stop does not start
// endRun(). The stop is requested whether or not a job is running.
void IBatchFrame::reset()
{
    setIdle();
    if (IImageTansformThread *worker = thread())
        worker->stopBatchDocument();
    resetPage(currentPage());
}

// The cases fall into two groups. OCR and rename return at once, having nothing on the board;
// those that break go on to the shared refresh at the end.
void IBatchFrame::resetPage(int id)
{
    if (!m_ocrPage)
        return;
    switch (id) {
    case OcrPage:
        m_ocrPage->reset();
        m_ocrPage->stopOcr();
        return;
    case RenamePage:
        m_renamePage->reset();
        return;
    case ColorModePage:
        m_filterPage->reset();
        break;
    case ColorBalancePage:
        m_parameterPage->reset();
        break;
    case UnifiedSizePage:
        m_unifiedPage->reset();
        break;
    case WatermarkPage:
        m_watermarkPage->reset();
        break;
    case CropPage:
        m_capturePage->reset();
        break;
    case RotatePage:
        m_rotatePage->reset();
        break;
    // Convert, print and the empty pages land here and keep their state.
    default:
        return;
    }
    // Pages that preview on the board have it show the current entry again
    // with their defaults.
    if (IDocument *doc = document())
        doc->documentBoard()->showCurrent();
}

// The reset has to come before the switch, while currentPage() still names the tool being left.
void IBatchFrame::quit()
{
    reset();
    if (IDocument *doc = document())
        doc->switchPage(0);
}

// ---- previews of the open page ------------------------------------------------------

void IBatchFrame::slFilterButtonClick(bool checked, QVariant id)
{
    // The id alone tells which filter was chosen.
    Q_UNUSED(checked)
    const QStringList paths = currentPaths();
    if (IDocument *doc = document())
        doc->documentBoard()->previewFilter(id.toInt(), paths.at(0), paths.at(1));
}

void IBatchFrame::slCaptureChange(const QStringList &paths, const QList<QRect> &baselines,
                                  const QRect &leftFlags, const QRect &rightFlags)
{
    if (IDocument *doc = document())
        doc->documentBoard()->showCropBaselines(baselines, leftFlags, rightFlags, paths.value(0),
                                                paths.value(1));
}

void IBatchFrame::slRotateButtonClick(bool checked, QVariant id)
{
    // The paths are passed empty because the preview needs no picture of its own.
    Q_UNUSED(checked)
    // The board only turns its view.
    if (IDocument *doc = document())
        doc->documentBoard()->previewRotation(id.toInt(), fineAngle(), QString(), QString());
}

// Needs the rotate page to exist, which holds for clicks that arrive through connectPages().
int IBatchFrame::fineAngle() const
{
    return m_rotatePage->fineAngle();
}

// Previews the current entry only; the values for the whole job are read from the page again in
// startJob().
void IBatchFrame::slParameterChange(const QList<int> &values)
{
    const QStringList paths = currentPaths();
    if (IDocument *doc = document())
        doc->documentBoard()->previewParameters(values, paths.at(0), paths.at(1));
}

void IBatchFrame::slWatermarkDataChange(const WatermarkData &watermark)
{
    if (IDocument *doc = document())
        doc->documentBoard()->previewWatermark(watermark);
}

void IBatchFrame::slFormatChange(const QStringList &values)
{
    const QStringList paths = currentPaths();
    if (IDocument *doc = document())
        doc->documentBoard()->previewUnifiedFormat(values, paths.at(0), paths.at(1));
}
