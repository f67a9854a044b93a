#include "customui/document/ibatchframe.h"

#include "customui/document/iautostackwidget.h"
#include "customui/document/idocument.h"
#include "customui/document/idocumentboard.h"
#include "customui/utils/iimglist.h"
#include "iapplication.h"
#include "iglobals.h"
#include "mainframe.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int kToolPages = 15;
constexpr int kPrintPage = 5;

QString panelStyle()
{
    return QStringLiteral("QWidget{background:rgb(245,245,245);}");
}

} // namespace

IBatchFrame::IBatchFrame(IApplication *app, QWidget *parent)
    : IBaseFrame(parent),
      m_app(app)
{
    qRegisterMetaType<WatermarkData>("WatermarkData");
    qRegisterMetaType<QList<int>>("QList<int>");
    qRegisterMetaType<QList<QRect>>("QList<QRect>");
    setBackgroundColor(QColor(224, 224, 224));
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
    createPages();

    auto *shadow = new QWidget(this);
    shadow->setFixedHeight(8);
    shadow->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(0, 0, 0, 30), "
                          "stop:1 rgba(0, 0, 0, 0));");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);
    layout->addWidget(m_buttonBar);
    layout->addWidget(m_progressPanel);
    layout->addWidget(shadow);
    layout->addStretch();

    connect(m_progressBar, &QProgressBar::valueChanged, this,
            [this](int value) { m_progressLabel->setText(tr("Progress") + ":  " + QString::number(value) + "%"); });
    connect(m_applyButton, &IIToolButton::sgButtonClick, this, [this] { apply(); });
    connect(m_quitButton, &IIToolButton::sgButtonClick, this, &IBatchFrame::quit);
    m_buttonBar->hide();
    m_progressPanel->hide();
}

void IBatchFrame::createPages()
{
    // Pages without options of their own stay empty widgets.
    for (int id = 0; id < kToolPages; ++id) {
        QWidget *page = nullptr;
        if (id == kPrintPage) {
            auto *print = new IBaseFrame(this);
            print->setBackgroundColor(QColor(69, 70, 75));
            page = print;
        } else {
            page = new QWidget(this);
        }
        m_stack->insertWidget(id, page);
    }
}

QWidget *IBatchFrame::page(int id) const
{
    return m_stack->widget(id);
}

int IBatchFrame::currentPage() const
{
    return m_stack->currentIndex();
}

bool IBatchFrame::isRunning() const
{
    return m_progressPanel->isVisibleTo(this);
}

void IBatchFrame::setPage(int id)
{
    m_stack->setCurrentIndex(id);
    m_buttonBar->setVisible(id != 0);
    m_applyButton->setText(id == 1 ? tr("Start") : tr("Apply"));
}

IDocument *IBatchFrame::document() const
{
    return m_app ? m_app->getDocument() : nullptr;
}

IImageTansformThread *IBatchFrame::thread() const
{
    MainFrame *frame = m_app ? m_app->getMainFrame() : nullptr;
    return frame ? frame->imageThread() : nullptr;
}

QStringList IBatchFrame::currentPaths() const
{
    IDocument *doc = document();
    const QStringList paths = doc ? doc->imgList()->currentPaths() : QStringList();
    return {paths.value(0), paths.size() > 1 ? paths.last() : QString()};
}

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

bool IBatchFrame::startJob(int id, const QList<QStringList> &pages)
{
    Q_UNUSED(pages)
    // Each option page adds its job here.
    switch (id) {
    default:
        return false;
    }
}

void IBatchFrame::setProgress(int percent)
{
    m_progressBar->setValue(percent);
    if (percent != 100)
        return;
    IMsgBox::showInformation(tr("File Processing Done"), this);
    IImageTansformThread *worker = thread();
    const QString folder = worker ? worker->batchFolder() : QString();
    IDocument *doc = document();
    if (!folder.isEmpty() && doc) {
        if (!copyDirectory(folder, getPhotoDir(), true))
            qDebug() << "batch results not all copied from" << folder;
        // The list keeps its paths: the results took the pages' names.
        QList<QList<QImage>> thumbnails;
        const int side = int(150 * g_scale);
        for (const QStringList &entry : worker->batchOutputs()) {
            QList<QImage> images;
            for (const QString &path : entry) {
                const QString copied = getPhotoDir() + "/" + QFileInfo(path).fileName();
                images << loadLocalImage(QFileInfo::exists(copied) ? copied : path, QSize(side, side),
                                         Qt::IgnoreAspectRatio);
            }
            thumbnails << images;
        }
        doc->imgList()->updateCheckedItems(thumbnails);
        doc->documentBoard()->showCurrent();
    }
    reset();
}

bool IBatchFrame::copyDirectory(const QString &source, const QString &target, bool overwrite)
{
    const QDir to(target);
    if (!to.exists() && !QDir().mkdir(to.absolutePath()))
        return false;
    const QFileInfoList entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QString into = to.absoluteFilePath(entry.fileName());
        if (entry.isDir()) {
            if (!copyDirectory(entry.absoluteFilePath(), into, overwrite))
                return false;
            continue;
        }
        if (overwrite && QFileInfo::exists(into))
            QFile::remove(into);
        if (!QFile::copy(entry.absoluteFilePath(), into))
            return false;
    }
    return true;
}

void IBatchFrame::reset()
{
    m_applyButton->setEnabled(true);
    m_progressPanel->hide();
    m_progressBar->setValue(0);
    if (IImageTansformThread *worker = thread())
        worker->stopBatchDocument();
    resetPage(currentPage());
}

void IBatchFrame::resetPage(int id)
{
    // Each option page puts itself back here; pages that drew on the board
    // hand it the plain current entry again.
    switch (id) {
    case 9:
    case 11:
    case 12:
        if (IDocument *doc = document())
            doc->documentBoard()->showCurrent();
        break;
    default:
        break;
    }
}

void IBatchFrame::quit()
{
    reset();
    if (IDocument *doc = document())
        doc->switchPage(0);
}

// ---- previews of the open page ------------------------------------------------------

void IBatchFrame::slFilterButtonClick(bool checked, QVariant id)
{
    Q_UNUSED(checked)
    const QStringList paths = currentPaths();
    if (IDocument *doc = document())
        doc->documentBoard()->previewFilter(id.toInt(), paths.at(0), paths.at(1));
}

void IBatchFrame::slCaptureChange(const QStringList &paths, const QList<QRect> &baselines, const QRect &leftFlags,
                                  const QRect &rightFlags)
{
    if (IDocument *doc = document())
        doc->documentBoard()->showCropBaselines(baselines, leftFlags, rightFlags, paths.value(0), paths.value(1));
}

void IBatchFrame::slRotateButtonClick(bool checked, QVariant id)
{
    Q_UNUSED(checked)
    // The board only turns its view.
    if (IDocument *doc = document())
        doc->documentBoard()->previewRotation(id.toInt(), fineAngle(), QString(), QString());
}

int IBatchFrame::fineAngle() const
{
    // The rotate page reports its fine angle here.
    return 0;
}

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
