/*
 * Records a stroke twice while it is drawn: as scene points in m_strokes, keyed by device id so
 * that devices do not mix their points, and as painted ink in m_layer. At the release the layer's
 * region and the points go into a new element on the current slide, and the entry is erased.
 * Without a slide the stroke is dropped.
 */
#include "board/model/ipencilpathmode.h"

#include <QTimer>

#include "board/iboard.h"
#include "board/islide.h"
#include "board/model/ideviceeventargs.h"
#include "board/path/ipathrenderwidget.h"
#include "board/path/ipencilpathelement.h"
#include "iglobals.h"

namespace {
const int kFadeOutMs = 3000;
} // namespace

IPencilPathMode::IPencilPathMode(IBoard *board)
    : IInkBaseMode(board), m_layer(new IPathRenderWidget(board)), m_timers(new QObject)
{
    m_layer->setCacheMode(QGraphicsItem::ItemCoordinateCache);
    m_layer->setRendering(false);
}

// The board, and with it this mode, goes before its slides.
IPencilPathMode::~IPencilPathMode()
{
    // Deleting a graphics item also takes it out of the scene it is in.
    delete m_layer;
}

QPointF IPencilPathMode::scenePoint(IDeviceEventArgs *args) const
{
    // Passes the position on unrounded, unlike roundedScenePoint().
    return m_board->viewToScene(args->pos());
}

void IPencilPathMode::deviceDown(IDeviceEventArgs *args)
{
    IMode::deviceDown(args);
    if (m_strokes.contains(args->deviceId()))
        return;
    m_strokes.insert(args->deviceId(), {scenePoint(args)});
    m_layer->setRendering(true);
    m_layer->startPath(args);
}

void IPencilPathMode::deviceMove(IDeviceEventArgs *args)
{
    // A move without a recorded press has no entry and is ignored.
    auto stroke = m_strokes.find(args->deviceId());
    if (stroke == m_strokes.end())
        return;
    stroke->append(scenePoint(args));
    m_layer->movePath(args);
}

void IPencilPathMode::deviceUp(IDeviceEventArgs *args)
{
    auto stroke = m_strokes.find(args->deviceId());
    if (stroke == m_strokes.end())
        return;
    stroke->append(scenePoint(args));
    m_layer->endPath(args);
    m_layer->setRendering(false);
    IPencilPathElement *element = createPathElement();
    if (element) {
        // Read after endPath() has been given the last position.
        element->setRegion(m_layer->renderRegion());
        element->setStrokePoints(*stroke);
    }
    m_strokes.erase(stroke);
}

IPencilPathElement *IPencilPathMode::createPathElement()
{
    ISlide *slide = scene();
    if (!slide)
        return nullptr;
    auto *element = new IPencilPathElement(nullptr);
    element->setVisible(true);
    const IBoardState *state = boardState();
    element->setAlpha(state->inkOpacity());
    element->setColor(state->inkColor());
    element->setWidth(int(state->inkThickness()));
    slide->addElement(element, false);
    if (g_inkFadeOut) {
        const QString id = element->id();
        QTimer::singleShot(kFadeOutMs, m_timers.get(), [this, id] { fadeOut(id); });
    }
    return element;
}

// Only an element that a slide still holds goes, found by its id: it may
// have been erased or cleared already, and a new one may have its address.
void IPencilPathMode::fadeOut(const QString &id)
{
    for (ISlide *slide : m_board->slides()) {
        for (IElement *element : slide->elements()) {
            // The timer fires once, so a stroke that is locked at that moment stays even if it is
            // unlocked later.
            if (element->id() != id || element->isLocked())
                continue;
            slide->removeElement(element, false);
            delete dynamic_cast<QGraphicsItem *>(element);
            return;
        }
    }
}

void IPencilPathMode::activate()
{
    IInkBaseMode::activate();
    // Kept in m_cursor too, so that cursor() reports the one the view was given.
    m_cursor = IBoard::penCursor(boardState()->inkColor());
    m_board->setViewCursor(m_cursor);
}
