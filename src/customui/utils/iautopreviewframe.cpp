/*
 * Shows a scanned page over the picture area and waits for the user's decision. showImage stops
 * the live preview, locks the buttons and starts tryLoad, which looks at the file again on a timer
 * until it is whole or the tries run out; setReady then shows the page and unlocks the buttons.
 * slSave and slRescanner both end the wait, restart the preview, hide the overlay and report
 * through sgSaveImage. The page on view is read from the file, while the image handed on is the
 * one showImage was given.
 */
#include "customui/utils/iautopreviewframe.h"

#include "camera/icamera.h"
#include "iapplication.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "customui/utils/imainwindow.h"
#include "widgets/iitoolbutton.h"
#include "picturescale.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A page is looked at every LoadRetryMs until its file is complete, for at
// most LoadAttempts tries (two seconds): the writer may still be at it.
constexpr int LoadRetryMs = 50;
constexpr int LoadAttempts = 40;

// The file ends as its format says it must: a JPEG with its end marker, a
// PNG with its end chunk. Other formats are trusted once they decode.
bool hasCompleteEnd(const QString &path, qint64 size)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    const bool png = suffix == QLatin1String("png");
    if (!jpeg && !png)
        return true;
    // Both formats are judged by the last 12 bytes. A PNG closes with a chunk of 4 bytes length, 4
    // bytes type and 4 bytes checksum, so "IEND" sits at offset 4; a JPEG closes with the two
    // bytes FF D9. A file that cannot be opened or is shorter than 12 bytes counts as incomplete.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || size < 12 || !file.seek(size - 12))
        return false;
    const QByteArray tail = file.read(12);
    return jpeg ? tail.endsWith("\xFF\xD9") : tail.mid(4, 4) == "IEND";
}

} // namespace

static void initAutoPreviewResources()
{
    Q_INIT_RESOURCE(scanner);
}

IAutoPreviewFrame::IAutoPreviewFrame(IApplication *app, const QRect &target, QWidget *parent)
    : QWidget(parent), m_target(target), m_app(app)
{
    initAutoPreviewResources();
    setObjectName("autoview");
    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_pictureLabel->setStyleSheet("background:rgba(0,0,0,200);");

    // The buttons are children of the picture label, so they lie over the page instead of taking
    // room from it.
    auto *save = new IIToolButton(0, tr("Save"), ":/scanner/scanner/save1.svg", ":/scanner/scanner/save2.svg",
                                  ":/scanner/scanner/save3.svg", QSize(80, 80), false, true, m_pictureLabel);
    auto *rescan = new IIToolButton(1, tr("Rescan"), ":/scanner/scanner/rescanner1.svg",
                                    ":/scanner/scanner/rescanner2.svg", ":/scanner/scanner/rescanner3.svg",
                                    QSize(80, 80), false, true, m_pictureLabel);
    m_saveButton = save;
    m_rescanButton = rescan;
    auto *buttons = new QHBoxLayout(m_pictureLabel);
    buttons->setContentsMargins(0, 0, 0, int(50 * g_scale));
    buttons->setSpacing(int(50 * g_scale));
    buttons->addStretch();
    buttons->addWidget(save, 1, Qt::AlignBottom);
    buttons->addWidget(rescan, 1, Qt::AlignBottom);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pictureLabel);
    adjustSize();

    m_timer = new QTimer(this);
    m_timer->setInterval(3000);
    connect(m_timer, &QTimer::timeout, this, &IAutoPreviewFrame::slSave);
    m_loadTimer = new QTimer(this);
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(LoadRetryMs);
    connect(m_loadTimer, &QTimer::timeout, this, &IAutoPreviewFrame::tryLoad);
    connect(save, &QToolButton::clicked, this, &IAutoPreviewFrame::slSave);
    connect(rescan, &QToolButton::clicked, this, &IAutoPreviewFrame::slRescanner);
    hide();
}

void IAutoPreviewFrame::showImage(const QImage &image, const QString &path)
{
    ICamera::instance()->setPreview(false);
    const QRect full = m_target;
    const int inset = 50;
    // The overlay grows into place: for a target of 1000 x 600 at (0, 0) it starts as 900 x 500 at
    // (50, 50).
    const QRect start = full.adjusted(inset, inset, -inset, -inset);
    m_path = path;
    m_image = image;

    // The page may be announced before its file is complete.
    m_pictureLabel->clear();
    m_saveButton->setEnabled(false);
    m_rescanButton->setEnabled(false);
    // Each page starts with a fresh count, and a retry still pending for the page before is
    // dropped. A last size of -1 matches no real file, so the first look never finds the size
    // steady and a page needs at least two looks.
    m_loadAttempts = 0;
    m_lastSize = -1;
    m_loadTimer->stop();
    tryLoad();

    show();
    raise();
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(200);
    animation->setStartValue(start);
    animation->setEndValue(full);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// One look at the file. It ends either by starting the single-shot timer for the next look or by
// calling setReady, so the buttons are unlocked in the end even if the page never loads.
void IAutoPreviewFrame::tryLoad()
{
    ++m_loadAttempts;
    // A file that does not exist yet has size 0, which is never taken as steady.
    const qint64 size = QFileInfo(m_path).size();
    // Complete: the size stood still since the last look and the file ends
    // as its format requires.
    const bool steady = size > 0 && size == m_lastSize;
    m_lastSize = size;
    QPixmap picture;
    // Decoding is the costly step, so it waits until the cheap checks of size and ending have
    // passed. A page that still fails to decode is tried again like an incomplete one.
    if (steady && hasCompleteEnd(m_path, size)) {
        const QImage page = loadLocalImage(m_path);
        if (!page.isNull())
            picture = QPixmap::fromImage(page);
    }
    // Looks 1 to 39 can start another wait; the 40th goes on to setReady with whatever it has,
    // possibly a null picture.
    if (picture.isNull() && m_loadAttempts < LoadAttempts) {
        m_loadTimer->start();
        return;
    }
    setReady(picture);
}

// A null picture means the loading was given up: the label stays empty, but the user can still
// keep the page or scan it again.
void IAutoPreviewFrame::setReady(const QPixmap &picture)
{
    if (!picture.isNull())
        m_pictureLabel->setPixmap(
            QPixmap::fromImage(smoothScaled(picture.toImage(), m_target.size(), Qt::KeepAspectRatio)));
    m_saveButton->setEnabled(true);
    m_rescanButton->setEnabled(true);
}

bool IAutoPreviewFrame::isReady() const
{
    // The buttons themselves hold this state: showImage disables them and setReady enables them.
    return m_saveButton->isEnabled();
}

void IAutoPreviewFrame::slSave()
{
    if (m_timer->isActive())
        m_timer->stop();
    // Once the overlay is hidden its page has been dealt with; a further call must not report it a
    // second time.
    if (!isVisible())
        return;
    // The buttons wait for the file, but slSave is a public slot and can be called earlier. A
    // retry left running would go on loading behind the hidden overlay.
    m_loadTimer->stop();
    ICamera::instance()->setPreview(true);
    hide();
    emit sgSaveImage(m_image, m_path);
}

void IAutoPreviewFrame::slRescanner()
{
    if (m_timer->isActive())
        m_timer->stop();
    m_loadTimer->stop();
    ICamera::instance()->setPreview(true);
    hide();
    // The number steps back only when the file is really gone; if it could not be removed, its
    // name is still in use.
    if (QFile::remove(m_path)) {
        // The page's number is handed out again, as the naming counts.
        if (IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr)
            frame->imageThread()->stepBackOutputNumber(m_path);
    }
    // Sent whether or not the file could be removed, and last, so receivers find the overlay
    // hidden and the preview switched on again.
    emit sgSaveImage(QImage(), QString());
}
