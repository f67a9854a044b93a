/*
 * Builds, lays out, feeds and tears down the live view of a camera screen. createCameraBoard()
 * makes the board with the screen as its parent, followCameraFrames() then passes it pictures from
 * the one ICamera instance, and destroyCameraBoard() deletes it with its slides. g_currentMode is
 * read at each signal, so several screens can stay connected while the current one alone takes the
 * frames.
 */
#include "customui/cameraboard.h"

#include <QGridLayout>
#include <QMutexLocker>

#include "board/iboard.h"
#include "board/ipixmapitem.h"
#include "board/islide.h"
#include "board/item/ielementframe.h"
#include "camera/icamera.h"
#include "customui/utils/ismallcamera.h"
#include "iglobals.h"

namespace {
// The live picture lies under everything else of the scene.
const double kVideoZ = -9999999;
} // namespace

IBoard *createCameraBoard(QWidget *screen, int kind, int startMode)
{
    return createCameraBoard(screen, kind, startMode, [](IBoard *board) { return new IElementFrame(board); });
}

IBoard *createCameraBoard(QWidget *screen, int kind, int startMode,
                          const std::function<IElementFrame *(IBoard *)> &makeFrame)
{
    auto *board = new IBoard(kind, screen);
    board->setElementFrame(makeFrame(board));
    board->insertSlide(new ISlide(nullptr), true);
    QSize resolution;
    {
        QMutexLocker lock(&g_currentResolutionLock);
        resolution = g_currentResolution.size;
    }
    board->setLogicalSize(QSizeF(resolution));
    board->setMargins(0, 0, 0, 0, 0);
    auto *video = new IPixmapItem(board->size(), nullptr);
    video->setZValue(kVideoZ);
    board->setVideoItem(video);
    board->setMode(startMode);
    return board;
}

void layoutCameraScreen(QWidget *screen, IBoard *board, QWidget *strip)
{
    auto *layout = new QGridLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(board, 0, 0);
    layout->addWidget(strip, 0, 0, Qt::AlignRight | Qt::AlignBottom);
}

void destroyCameraBoard(IBoard *board)
{
    // The list is taken first, since the board cannot be asked for its slides once it is deleted.
    const QList<ISlide *> slides = board->slides();
    delete board;
    qDeleteAll(slides);
}

void followCameraFrames(QWidget *screen, int pageType, IBoard *board)
{
    ICamera *camera = ICamera::instance();
    // The screen is the context object, so the connection ends with it; the board is held as a
    // bare pointer and must live as long as frames can arrive.
    QObject::connect(camera, &ICamera::sgPreviewImage, screen, [pageType, board](const QImage &image) {
        if (g_currentMode == pageType)
            board->setVideoFrame(image);
    });
    QObject::connect(camera, &ICamera::sgRunCopyImage, screen, [pageType, board] {
        if (g_currentMode == pageType)
            board->clearVideoFrame();
    });
}

ISmallCamera *toggleSecondaryCamera(ISmallCamera *panel, QObject *owner, IBoard *board, QWidget *screen)
{
    if (!panel)
        panel = new ISmallCamera(owner, board, screen);
    // toggleCamera() is called only on a closed panel, so using the tool again leaves an open one
    // alone.
    if (!panel->isOpened() && !panel->toggleCamera())
        ISmallCamera::showNotRecognized();
    return panel;
}
