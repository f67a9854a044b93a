/*
 * Supplies what a capture screen needs around its camera: the board and its buttons, toasts and
 * log lines, access to the current camera's data, and the hand-over of pages to the workspace. The
 * functions work on the board, strip or button owner they are given. Camera data lives in globals
 * guarded by one lock, held just long enough to copy a value in or out. On leaving,
 * handStripToWorkspace() delivers the strip's pages; a result that comes too late for the strip
 * goes through handResultToWorkspace() instead.
 */
#include "customui/capturescreen.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QGraphicsItem>
#include <QGridLayout>
#include <QMutexLocker>
#include <QSound>

#include "autoedgedata.h"
#include "capture/kvcapturehooks.h"
#include "board/iboard.h"
#include "board/iboardenum.h"
#include "board/item/icommonelementframe.h"
#include "customui/cameraboard.h"
#include "camera/icamera.h"
#include "customui/scanjobtracker.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iviewimglist.h"
#include "iapplication.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "customui/utils/idocumentworkspace.h"
#include "customui/utils/imainwindow.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"
#include "widgets/iobject.h"
#include "widgets/itimemsgbox.h"

namespace {

// Context of the texts below; it has to equal the one in the QT_TRANSLATE_NOOP marks, or the
// lookup finds nothing and returns the English source text.
const char *const kContext = "IScanner";

QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

IBoard *createScanBoard(QWidget *screen)
{
    IBoard *board = createCameraBoard(screen, IBoard::BoardKindScanner, KV_IBOARD_ENUM::ModeScanner,
                                      [](IBoard *b) { return new ICommonElementFrame(b); });
    // The style sheet's selector matches this name, which keeps the dark background off the
    // board's child widgets.
    board->setObjectName("iboard");
    board->setStyleSheet("QWidget#iboard{background-color:rgb(28,26,28);border:none;}");
    // A fixed, huge scene: from -1073741824 over a width of 2147483647 it reaches 1073741823, so
    // the origin sits in the middle and the rectangle does not grow with the items.
    board->setSceneRect(-1073741824, -1073741824, 2147483647, 2147483647);
    board->unsetCursor();
    board->viewport()->unsetCursor();
    return board;
}

IIToolButton *createScreenButton(IObject *owner, QWidget *parent, int id, const QString &text,
                                 const char *icon, const char *pressed, const QSize &size)
{
    const QString base = QString(":/doccamera/doccamera/%1").arg(icon);
    return owner->createImageButton(id, text, base + "1.svg", base + "2.svg",
                                    QString(":/doccamera/doccamera/%1.svg").arg(pressed), size, false, true,
                                    parent);
}

QGridLayout *createCaptureGroup(IObject *owner, QWidget *parent, int captureId, int pauseId, int resumeId,
                                int stopId, int row)
{
    IIToolButton *capture = createScreenButton(owner, parent, captureId,
                                               translated(QT_TRANSLATE_NOOP("IScanner", "Take Pictures")),
                                               "camera", "camera3", QSize(80, 80));
    capture->setShortcut(QKeySequence(QStringLiteral("Space")));
    IIToolButton *pause =
        createScreenButton(owner, parent, pauseId, translated(QT_TRANSLATE_NOOP("IScanner", "Pause")),
                           "pause", "pause2", QSize(50, 50));
    IIToolButton *resume =
        createScreenButton(owner, parent, resumeId, translated(QT_TRANSLATE_NOOP("IScanner", "Resume")),
                           "resume", "resume2", QSize(50, 50));
    IIToolButton *stop =
        createScreenButton(owner, parent, stopId, translated(QT_TRANSLATE_NOOP("IScanner", "Stop")), "stop",
                           "stop3", QSize(80, 80));
    pause->hide();
    resume->hide();
    stop->hide();
    // The layout has no parent yet; the caller has to add it to a layout of its own, which then
    // owns it.
    auto *group = new QGridLayout;
    group->setContentsMargins(0, 0, 0, 0);
    group->setColumnMinimumWidth(0, pause->width());
    group->setColumnMinimumWidth(2, pause->width());
    group->addWidget(capture, row, 1, Qt::AlignCenter);
    group->addWidget(stop, row, 1, Qt::AlignCenter);
    group->addWidget(pause, row, 2, Qt::AlignCenter);
    group->addWidget(resume, row, 2, Qt::AlignCenter);
    return group;
}

QList<AutoEdgeData> boxedEdges(IBoard *board)
{
    QList<AutoEdgeData> edges;
    for (const QRect &area : board->scannerAreas()) {
        AutoEdgeData edge;
        edge.angle = -1.0;
        // The polygon made from a rectangle is closed: an area at 10,20 of 100 by 50 gives 10,20,
        // 110,20, 110,70, 10,70 and 10,20 again, five points.
        edge.corners = QPolygonF(QRectF(area));
        edges.append(edge);
    }
    return edges;
}

void showScreenToast(const QString &text)
{
    ITimeMsgBox::instance()->showMessage(text, 1000, -1000, -1000);
}

void reportRegisterChannel(const QString &devicePath)
{
    // Set only after a refusal, so a camera that passes does not use up the one message and a
    // later one is still asked about.
    static bool told = false;
    if (told || !kvcap::rollMappingRefused(devicePath.toStdWString()))
        return;
    told = true;
    const QString text = translated(QT_TRANSLATE_NOOP(
        "IScanner", "The scanner's lights and laser cannot be driven: this system shows no roll "
                    "control for the camera. Install the rule with \"sudo make "
                    "install-udev-rule\" (README, Cameras)."));
    qCritical().noquote() << text;
    ITimeMsgBox::instance()->showMessage(text, 6000, -1000, -1000);
}

void reportCameraOpenFailure(IResult result, const QString &device, const QString &previewDevice)
{
    const QString opening = QStringLiteral("--->打开");
    switch (result) {
    case IResult::OpenFailed:
        qDebug() << opening + device + QStringLiteral("--->失败");
        showScreenToast(translated(
            QT_TRANSLATE_NOOP("IScanner", "Failed to open the device, please verify the device...")));
        break;
    case IResult::ParameterError:
        qDebug() << opening + device + QStringLiteral("--->参数错误");
        showScreenToast(translated(QT_TRANSLATE_NOOP(
            "IScanner", "Failed to set the parameter of the device, please verify the device...")));
        break;
    // Here it is the preview that failed, so the log names the preview device.
    case IResult::PreviewFailed:
        qDebug() << opening + previewDevice + QStringLiteral("--->开启预览失败");
        showScreenToast(translated(QT_TRANSLATE_NOOP(
            "IScanner", "Failed to open the preview of the device, please verify the device...")));
        break;
    default:
        break;
    }
}

void playShutterSound()
{
    if (g_takePhotoSound)
        QSound::play(QStringLiteral(":/utils/utils/photoSound.wav"));
}

QImage placeholderPicture(const QImage &frame)
{
    // The longer side becomes 150 at scale 1 and the shape is kept: a 1500 by 1000 frame turns
    // into 150 by 100. The fast transformation trades smoothness for speed.
    const int side = int(150 * g_scale);
    return frame.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
}

WatermarkData captureWatermark()
{
    WatermarkData watermark;
    QFont font;
    QColor color;
    int position = 0;
    const QString text = IConfigureService::instance()->getWatermarkText(font, color, position);
    // Font, colour and position are taken over only along with a text; without one the watermark
    // stays as constructed.
    if (!text.isEmpty()) {
        watermark.text = text;
        watermark.font = font;
        watermark.color = color;
        watermark.position = position;
    }
    return watermark;
}

QRect autoPreviewArea(IBoard *board)
{
    // mapFromScene() gives a polygon in the board's viewport, so its bounding rectangle is taken
    // and then shifted by the board's position. Without a video item the board's own geometry,
    // already in its parent's coordinates, stands in.
    QGraphicsItem *video = board->videoItem();
    if (!video)
        return board->geometry();
    return board->mapFromScene(video->sceneBoundingRect()).boundingRect().translated(board->pos());
}

void setRunToolTips(IObject *owner, int stopId, int pauseId, int resumeId, bool continuous)
{
    const QString stop = continuous ? translated(QT_TRANSLATE_NOOP("IScanner", "Stop continuous shooting"))
                                    : translated(QT_TRANSLATE_NOOP("IScanner", "Stop automatic scanning"));
    const QString pause = continuous ? translated(QT_TRANSLATE_NOOP("IScanner", "Pause continuous shooting"))
                                     : translated(QT_TRANSLATE_NOOP("IScanner", "Pause automatic scanning"));
    const QString resume = continuous
                               ? translated(QT_TRANSLATE_NOOP("IScanner", "Resume continuous shooting"))
                               : translated(QT_TRANSLATE_NOOP("IScanner", "Resume automatic scanning"));
    const QFont font = getNormalFont(30);
    const QColor color(87, 118, 118);
    const QList<QPair<int, QString>> tips = {{stopId, stop}, {pauseId, pause}, {resumeId, resume}};
    for (const auto &tip : tips) {
        // An id the owner has no button for is skipped, so a screen may lack some of them.
        if (QAbstractButton *button = owner->getButton(tip.first))
            button->setToolTip(getRichText(tip.second, font, color));
    }
}

IMainWindow *screenMainWindow(IApplication *app, QWidget *screen)
{
    if (app && app->mainWindow())
        return app->mainWindow();
    // The window may be some other kind of widget; the cast then gives null, which showTitleBar()
    // accepts.
    return screen ? dynamic_cast<IMainWindow *>(screen->window()) : nullptr;
}

void showTitleBar(IMainWindow *frame, int bar)
{
    if (frame && frame->editTitle())
        frame->editTitle()->setCurrentBar(bar);
}

QSize currentResolution()
{
    QMutexLocker lock(&g_currentResolutionLock);
    return g_currentResolution.size;
}

QString currentDevicePath()
{
    // The lock guards g_cameraInfo as well as the resolution its name speaks of.
    QMutexLocker lock(&g_currentResolutionLock);
    return g_cameraInfo.devicePath;
}

void adoptResolutions(QSize &captureSize)
{
    // Asked for before the lock is taken, so other users of the globals do not wait for the camera
    // call.
    const QList<CameraResolution> resolutions = ICamera::instance()->resolutions();
    {
        QMutexLocker lock(&g_currentResolutionLock);
        g_cameraInfo.resolutions = resolutions;
    }
    // An exact match is kept whatever its shape.
    for (const CameraResolution &r : resolutions) {
        if (r.size == captureSize)
            return;
    }
    // Stills are page-shaped pictures resized to the capture size: a 16:9
    // size would squash every page. The last size of another shape, or the
    // last of all on a camera that has only 16:9 sizes.
    for (auto r = resolutions.crbegin(); r != resolutions.crend(); ++r) {
        // With 2592x1944, 1600x1200 and 1920x1080 offered, the walk from the end passes 1920x1080
        // and settles on 1600x1200.
        if (!hasShape(r->size, ResolutionShape::Wide)) {
            captureSize = r->size;
            return;
        }
    }
    // Reached with nothing but wide sizes or with an empty list; the test keeps last() off the
    // empty one.
    if (!resolutions.isEmpty())
        captureSize = resolutions.last().size;
}

void handStripToWorkspace(IMainWindow *frame, IViewImglist *strip)
{
    QStringList paths;
    QList<QImage> thumbnails;
    if (!g_documentScan) {
        strip->allFiles(paths, thumbnails, true);
        handToWorkspace(frame, paths, thumbnails);
        return;
    }
    strip->lastFile(paths, thumbnails, true);
    IImgList *list = frame && frame->documentWorkspace() ? frame->documentWorkspace()->imgList() : nullptr;
    // One path is a single page, two are a pair. at(0) below relies on a thumbnail coming with the
    // first path, while value(1) gives a null image or an empty path for a single page.
    if (!list || paths.isEmpty() || paths.size() > 2)
        return;
    const QImage second = thumbnails.value(1);
    // Type 1 replaces the workspace's current entry, type 2 inserts a new one; any other value
    // hands nothing over.
    if (g_documentScanType == 1)
        list->replaceCurrentItem(thumbnails.at(0), paths.at(0), second, paths.value(1));
    else if (g_documentScanType == 2)
        list->insertAtCurrentRow(thumbnails.at(0), paths.at(0), second, paths.value(1));
}

void handResultToWorkspace(IMainWindow *frame, const QImage &image, const QString &path, const QImage &image2,
                           const QString &path2)
{
    if (path.isEmpty())
        return;
    // Both lists grow together, so a path and its thumbnail keep the same index.
    QStringList paths{path};
    QList<QImage> thumbnails{placeholderPicture(image)};
    if (!path2.isEmpty()) {
        paths << path2;
        thumbnails << placeholderPicture(image2);
    }
    handToWorkspace(frame, paths, thumbnails);
}

void closeOpenDialogs(QWidget *screen)
{
    // Searches the whole tree below the screen. Visibility is tested at each turn, since accepting
    // one dialog can hide another nested in it.
    for (QDialog *dialog : screen->findChildren<QDialog *>()) {
        if (dialog->isVisible())
            dialog->accept();
    }
}
