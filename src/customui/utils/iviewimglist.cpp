/*
 * Builds the strip's widgets, hands the list calls on to IDoccameraList and wraps the timer
 * panel's modes in the layout changes they need. A new entry count comes back through
 * onCountChange, which shows or hides the strip and clicks the header to fold or unfold the rows.
 * The panel's results pass on directly, except that of stopped continuous shooting: its count
 * stays in m_runCounted until tellRunResult finds no failure left to read and no capture pending.
 * Auto scan and continuous shooting call runStarts before the panel starts, so counts of the run
 * before cannot mix into the new one.
 */
#include "customui/utils/iviewimglist.h"

#include "customui/utils/idoccameralist.h"
#include "customui/utils/idocumentworkspace.h"
#include "customui/utils/iimglistitem.h"
#include "customui/utils/ipopupbutton.h"
#include "customui/utils/itimerwidget.h"
#include "ffmpeg/iffmpegapi.h"
#include "iapplication.h"
#include "iglobals.h"
#include "iimagefile.h"
#include "iimagetansformthread.h"
#include "ireplacingfile.h"
#include "customui/utils/imainwindow.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itimemsgbox.h"
#include "picturescale.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These ids travel through the buttons' QVariant and come back in onBarButton's switch.
enum BarButton { PdfButton = 0, PrintButton = 1, FolderButton = 2 };
// addFile makes its own thumbnail for this type; other types go to IDoccameraList::addFileItem.
constexpr int VideoFileType = 4;

} // namespace

IViewImglist::IViewImglist(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    initUI();
    setBackgroundColor(Qt::transparent);
    // The strip starts hidden; a first entry (onCountChange) or the start of auto scan or
    // continuous shooting shows it.
    hide();
}

void IViewImglist::initUI()
{
    // The list comes first because the strip takes its fixed width from it.
    m_list = new IDoccameraList(this);
    setFixedWidth(m_list->width());

    m_header = new IPopupButton(this);
    m_timerWidget = new ITimerWidget(m_app, this);
    m_timerWidget->hide();

    m_bar = new QWidget(this);
    m_bar->setFixedHeight(int(40 * g_scale));
    // Half the bar's height as radius gives round ends: at scale 1, a height of 40 gives 20px.
    m_bar->setStyleSheet(QString("QWidget{color:white;background:rgba(44, 48, 61, 0.8);border-radius:%1;}")
                             .arg(m_bar->height() / 2));
    auto *barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(int(12 * g_scale), 0, int(12 * g_scale), 0);
    barLayout->addWidget(createImageButton(PdfButton, tr("Pdf composite"), ":/doccamera/doccamera/pdf1.svg",
                                           ":/doccamera/doccamera/pdf2.svg", ":/doccamera/doccamera/pdf2.svg",
                                           QSize(22, 22), false, true, m_bar),
                         0, Qt::AlignCenter);
    barLayout->addWidget(
        createImageButton(PrintButton, tr("Picture printing"), ":/doccamera/doccamera/print1.svg",
                          ":/doccamera/doccamera/print2.svg", ":/doccamera/doccamera/print2.svg",
                          QSize(22, 22), false, true, m_bar),
        0, Qt::AlignCenter);
    barLayout->addWidget(
        createImageButton(FolderButton, tr("Open Directory"), ":/doccamera/doccamera/store1.svg",
                          ":/doccamera/doccamera/store2.svg", ":/doccamera/doccamera/store2.svg",
                          QSize(22, 22), false, true, m_bar),
        0, Qt::AlignCenter);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->addStretch();
    column->addWidget(m_header);
    column->addSpacing(int(5 * g_scale));
    column->addWidget(m_list);
    column->addWidget(m_bar);
    auto *panelColumn = new QVBoxLayout;
    panelColumn->addStretch();
    panelColumn->addWidget(m_timerWidget);
    panelColumn->addSpacing(int(5 * g_scale));
    // Both columns share one grid cell, and each has a stretch on top. The timer panel therefore
    // lies over the bottom of the strip instead of adding its height to the list's.
    grid->addLayout(column, 0, 0);
    grid->addLayout(panelColumn, 0, 0);

    // How often a run's result looks whether it may be told.
    constexpr int ResultWaitMs = 100;
    m_resultWait = new QTimer(this);
    // Single shot: tellRunResult starts it again while captures are pending, so the polling ends
    // by itself once none are.
    m_resultWait->setSingleShot(true);
    m_resultWait->setInterval(ResultWaitMs);
    connect(m_resultWait, &QTimer::timeout, this, &IViewImglist::tellRunResult);
    connect(m_timerWidget, &ITimerWidget::sgResultInfo, this, [this](int code, const QString &text) {
        // The video listed at the start was never written: its entry goes.
        if (code == ITimerWidget::TimelapseNotWritten && !QFileInfo::exists(text))
            m_list->removeEntries(text);
        // Held back, since pictures of the run may still be processed or fail. The text carries
        // the panel's count, which becomes the starting figure for tellRunResult.
        if (code == ITimerWidget::ContinuousStopped) {
            m_runCounted = text.toInt();
            tellRunResult();
            return;
        }
        emit sgResultInfo(code, text);
    });
    connect(m_list, &IDoccameraList::sgCountChange, this, &IViewImglist::onCountChange);
    connect(m_header, &IPopupButton::sgClicked, this, &IViewImglist::onFold);
    connect(this, &IBaseFrame::sgButtonClick, this, &IViewImglist::onBarButton);
}

QWidget *IViewImglist::mainWindow() const
{
    // Without an application or main window the strip's own top-level widget stands in, so addFile
    // still has something to grab.
    if (IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr)
        return frame->widget();
    return window();
}

bool IViewImglist::panelRuns(int mode) const
{
    // Both tests are needed: the panel's mode is Recording from construction on, so the mode alone
    // would report a recording before any run. isHidden() reads the panel's own flag, so a mode
    // still counts while the strip's parent is out of view, where isVisible() would say no.
    return !m_timerWidget->isHidden() && m_timerWidget->mode() == mode;
}

void IViewImglist::onCountChange(int count)
{
    // A running mode keeps the strip, and its panel, in view.
    setVisible(count > 0 || !m_timerWidget->isHidden());
    m_header->setCount(count);
    if (count == 0) {
        // A click rather than setChecked, so that the header's sgClicked reaches onFold and the
        // rows shrink with it.
        if (m_header->isChecked())
            m_header->click();
        return;
    }
    // Past the limit the list keeps its rows and scrolls: with 4 rows, entries 1 to 4 set the row
    // count and a fifth leaves it. Auto scan and continuous shooting fold the list at their start,
    // and arriving pictures must not open it again.
    if (count > m_maxRows || panelRuns(ITimerWidget::AutoScan) || panelRuns(ITimerWidget::Continuous))
        return;
    m_list->setVisibleRows(rowLimit(), false);
    if (count >= 2 && !m_header->isChecked())
        m_header->click();
}

void IViewImglist::onFold(bool unfolded)
{
    m_list->setVisibleRows(unfolded ? rowLimit() : 1, false);
}

int IViewImglist::rowLimit() const
{
    // Zero or less means no limit, so the configured maximum holds.
    if (m_heightLimit <= 0)
        return m_maxRows;
    // The header, its spacing and the bar stay in view below the rows.
    const int fixed = m_header->height() + int(5 * g_scale) + m_bar->height();
    const int row = itemSize().height() + int(5 * g_scale);
    // Whole rows that fit, but at least one. With 80 fixed and 100 a row, a limit of 400 gives 320
    // / 100 = 3 rows; a limit of 150 gives 0, raised to 1.
    return qBound(1, (m_heightLimit - fixed) / row, m_maxRows);
}

void IViewImglist::setHeightLimit(int height)
{
    if (height == m_heightLimit)
        return;
    m_heightLimit = height;
    setMaximumHeight(height > 0 ? height : QWIDGETSIZE_MAX);
    // A folded list stays at one row; it picks up the new limit when onFold next asks rowLimit().
    if (m_header->isChecked())
        m_list->setVisibleRows(rowLimit(), false);
}

void IViewImglist::onBarButton(bool, const QVariant &id)
{
    switch (id.toInt()) {
    case PdfButton:
    case PrintButton: {
        // Selected images only, so a selected video reaches neither the PDF nor the printer.
        const QStringList paths = m_list->filePaths(true, true);
        if (paths.isEmpty()) {
            ITimeMsgBox::instance()->showMessage(tr("Please select an image file first!"), 1000, -1000,
                                                 -1000);
            return;
        }
        IDocumentWorkspace *document = m_app ? m_app->documentWorkspace() : nullptr;
        if (!document)
            return;
        if (id.toInt() == PdfButton)
            document->composePdf(paths);
        else
            document->batchPrint(paths);
        break;
    }
    case FolderButton:
        openUrl(g_photoPath);
        break;
    default:
        break;
    }
}

void IViewImglist::clearItems(bool onlySelected)
{
    m_list->clearItems(onlySelected);
}

int IViewImglist::itemCount() const
{
    return m_list->count();
}

int IViewImglist::pendingCount() const
{
    return m_list->pendingCount();
}

QStringList IViewImglist::filePaths(bool onlySelected, bool onlyImages) const
{
    return m_list->filePaths(onlySelected, onlyImages);
}

int IViewImglist::allFiles(QStringList &paths, QList<QImage> &images, bool onlyImages) const
{
    return m_list->allFiles(paths, images, onlyImages);
}

QStringList IViewImglist::lastFiles(int n, bool onlyImages) const
{
    return m_list->lastFiles(n, onlyImages);
}

void IViewImglist::lastFile(QStringList &paths, QList<QImage> &images, bool onlyImages) const
{
    m_list->lastFile(paths, images, onlyImages);
}

QString IViewImglist::addBarcode(const QString &imagePath, const QString &text)
{
    return m_list->addBarcode(imagePath, text);
}

QListWidgetItem *IViewImglist::addItem(const QImage &image, const QString &path, const QImage &image2,
                                       const QString &path2)
{
    return m_list->addItem(image, path, image2, path2);
}

QListWidgetItem *IViewImglist::addTempItem(const QString &key, const QImage &image)
{
    return m_list->addTempItem(key, image);
}

int IViewImglist::updateTempItem(const QString &key, const QImage &image, const QString &path,
                                 const QImage &image2, const QString &path2)
{
    return m_list->updateTempItem(key, image, path, image2, path2);
}

void IViewImglist::removeTempItem(const QString &key)
{
    m_list->removeTempItem(key);
}

void IViewImglist::addFile(int type, const QString &path)
{
    if (type != VideoFileType) {
        m_list->addFileItem(type, path);
        return;
    }
    // The video has no frame to show yet, as it is listed when the recording starts, so a picture
    // of the main window without its side and top margins stands for it. At scale 1 and pixel
    // ratio 1, a 1130x640 window gives an area of 1000x600, scaled to 150x90, with the 40px play
    // icon at (55, 25).
    QWidget *window = mainWindow();
    const QRect area = window->rect().adjusted(int(65 * g_scale), int(40 * g_scale), -int(65 * g_scale), 0);
    const int side = int(150 * g_scale);
    QImage picture =
        window->grab(area).toImage().scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    // A null picture cannot be painted on. The entry is still added below, just without a
    // thumbnail.
    if (!picture.isNull()) {
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        const int icon = int(40 * g_scale);
        QSvgRenderer(QStringLiteral(":/utils/utils/video-play.svg"))
            .render(&painter,
                    QRectF((picture.width() - icon) / 2.0, (picture.height() - icon) / 2.0, icon, icon));
    }
    m_list->addItem(picture, path);
}

void IViewImglist::saveImage(const QImage &image)
{
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    if (!frame)
        return;
    // The name comes from the processing thread's naming, which its own
    // captures use at the same time.
    IImageTansformThread *thread = frame->imageThread();
    const QString path = thread->nextOutputPath(g_photoFormat, QString(), false);
    IReplacingFile file(path);
    // The format's writer at its default quality; a TIFF through the
    // program's own TIFF writing.
    QByteArray bytes;
    const bool encoded = encodePictureFile(image, QFileInfo(path).suffix(), -1, &bytes);
    // The order matters: each step runs only if those before it succeeded, and commit() is last. A
    // picture that fails to encode or write, or whose counter is not stored, is therefore never
    // committed under the output name.
    const bool written = encoded && file.isOpen() && file.writeAll(bytes) &&
                         thread->outputCounterStored(path) && file.commit();
    // Called after success and failure alike, and only after the commit, so the name stays taken
    // while the file is being written.
    thread->releaseOutputPaths();
    if (!written) {
        qCritical() << "saveImage failed:" << path << (encoded ? file.errorString() : QString("not encoded"));
        ITimeMsgBox::instance()->showMessage(tr("The picture could not be saved..."), 1000, -1000, -1000);
        return;
    }
    const int side = int(150 * g_scale);
    m_list->addItem(smoothScaled(image, side, side, Qt::KeepAspectRatio), path);
}

void IViewImglist::showControls(bool show)
{
    m_header->setVisible(show);
    m_bar->setVisible(show);
}

void IViewImglist::runStarts()
{
    // A result still waiting belongs to a run before: the new run's counts.
    m_resultWait->stop();
    m_runCounted = -1;
    m_runLost = 0;
}

void IViewImglist::tellRunResult()
{
    // Entered from the panel's stop, from the timer and from the failure callback, so it must do
    // nothing when no result waits or the box is still open.
    if (m_runCounted < 0 || m_readingFailure)
        return;
    // The reason of a failure is read first; a picture still being
    // processed may yet fail.
    IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
    if (frame && frame->afterFailureRead(this, [this] {
            m_readingFailure = false;
            tellRunResult();
        })) {
        // Keeps further calls from asking for a second callback; the callback clears it and begins
        // again from the top.
        m_readingFailure = true;
        return;
    }
    // The timer runs the whole function again, so a failure of the last pending picture is asked
    // about before the result is told.
    if (m_list->pendingCount() > 0) {
        m_resultWait->start();
        return;
    }
    // Losses are taken off only now, so pictureLost still counts after the stop. With 10 counted
    // and 2 lost, the list is asked about 8 entries.
    const int saved = m_list->entriesOnDisk(m_runCounted - m_runLost);
    // Cleared before the signal, so a slot that starts a new run or gets back here finds no result
    // waiting.
    m_runCounted = -1;
    if (saved > 0)
        emit sgResultInfo(ITimerWidget::ContinuousStopped, QString::number(saved));
}

bool IViewImglist::startAutoScan()
{
    // Folds the list to one row through onFold while the header is still in use.
    if (m_header->isChecked())
        m_header->click();
    showControls(false);
    // An empty list leaves the strip hidden, and the panel inside it would stay out of sight.
    show();
    runStarts();
    return m_timerWidget->startAutoScan();
}

bool IViewImglist::startContinuous(int count, int interval)
{
    if (m_header->isChecked())
        m_header->click();
    showControls(false);
    show();
    runStarts();
    return m_timerWidget->startContinuous(count, interval);
}

bool IViewImglist::startRecording()
{
    showControls(false);
    if (!m_timerWidget->startRecording()) {
        showControls(true);
        return false;
    }
    // The path is read after the start has succeeded; a failed start puts the controls back and
    // lists nothing.
    addFile(VideoFileType, IFFmpegApi::instance()->screenVideoPath());
    // onCountChange does not hold back for a recording, so adding the entry may have opened the
    // list up to rowLimit(); this brings it back to one row.
    m_list->setVisibleRows(1, false);
    return true;
}

bool IViewImglist::startTimelapse(int interval)
{
    showControls(false);
    if (!m_timerWidget->startTimelapse(interval)) {
        showControls(true);
        return false;
    }
    addFile(VideoFileType, IFFmpegApi::instance()->cameraVideoPath());
    // Back to one row, for the same reason as in startRecording.
    m_list->setVisibleRows(1, false);
    return true;
}

void IViewImglist::stop()
{
    // The controls return first, so a result the panel reports while stopping finds the header and
    // bar in place.
    showControls(true);
    m_timerWidget->stop();
}

void IViewImglist::countPicture(bool success)
{
    m_timerWidget->countPicture(success);
}

void IViewImglist::pictureLost()
{
    // May come during the run or while its result waits; runStarts sets it back to zero.
    ++m_runLost;
}

void IViewImglist::pause()
{
    m_timerWidget->pause();
}

void IViewImglist::resume()
{
    m_timerWidget->resume();
}

bool IViewImglist::isRecording() const
{
    return panelRuns(ITimerWidget::Recording);
}

bool IViewImglist::isTimelapsing() const
{
    return panelRuns(ITimerWidget::Timelapse);
}

bool IViewImglist::isContinuousShooting() const
{
    return panelRuns(ITimerWidget::Continuous);
}

bool IViewImglist::isAutoScanning() const
{
    return panelRuns(ITimerWidget::AutoScan);
}
