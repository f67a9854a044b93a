/*
 * Shows one slide at a time and keeps the live picture, its overlay and the selection frames in
 * step. A frame enters through setVideoFrame, is turned by the image angle and goes to the video
 * item; a change of its size hides the selection, centres the view and resizes the overlay. Widget
 * resizes and view turns go through fitVideoToView, which fits the picture anew. The image angle
 * turns pixels, the view angle the whole view, and they are kept apart. Items join the current
 * slide as they are set, so a slide must be current before that.
 */
#include "board/iboard.h"

#include <algorithm>

#include <QGraphicsItem>
#include <QPainter>
#include <QPixmapCache>

#include "board/iabstractvideoelement.h"
#include "board/iboardenum.h"
#include "board/islide.h"
#include "board/item/icommontextelementframe.h"
#include "board/item/ielementframe.h"
#include "board/item/ipictureelemnt.h"
#include "board/model/idoccameraitem.h"
#include "board/model/imodebase.h"
#include "board/model/imodemanager.h"
#include "board/model/iscanneritem.h"
#include "board/viewscalefactor.h"
#include "widgets/itimemsgbox.h"

using namespace KV_IBOARD_ENUM;

namespace {
// Bounds on what currentScale reports, not on the factor of a single step: zoom trims the factor
// to stay within them.
const double kMinZoom = 1.0;
const double kMaxZoom = 10.0;
const int kZoomToastMs = 1000;
// Centres the toast on the board.
const int kCentred = -1000;
// Large enough for the cached background of a full-HD board and its frames.
const int kPixmapCacheKb = 512000;
const char kPenCursor[] = ":/cursors/cursors/pencil_red.png";
const QPoint kPenHotSpot(4, 16);
// Pen cursors are drawn red and tinted to the ink colour.
const int kPenHueTolerance = 40;

// Beside the picture the board shows the main window's colour, not white.
const QColor kBackground(0x33, 0x37, 0x3e);

// Types that attachFrame gives to the slide's text frame instead of the board's element frame.
const int kTextTypes[] = {0x1000A, 0x1000B, 0x1000C, QGraphicsTextItem::Type};
// Types that isBoardElement accepts. The numbered text types above are among them, a plain
// QGraphicsTextItem is not.
const int kElementTypes[] = {0x10002, 0x10004, 0x10005, 0x10006, 0x10007, 0x10008, 0x10009,
                             0x1000A, 0x1000B, 0x1000C, 0x1000E, 0x1000F, 0x10010};
} // namespace

IBoard::IBoard(int kind, QWidget *parent) : QGraphicsView(parent), m_kind(kind)
{
    // Resources in a static library may not register themselves; this call makes sure that the
    // board's are there before an image is loaded.
    Q_INIT_RESOURCE(board);
    setFrameStyle(0);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCacheMode(QGraphicsView::CacheBackground);
    setBackgroundBrush(kBackground);
    // The view must not shift by itself when its transform changes, as zoom moves the content on
    // its own, by a translation or by centring.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setOptimizationFlag(QGraphicsView::IndirectPainting, true);
    setInteractive(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::PinchGesture);
    grabGesture(Qt::SwipeGesture);
    grabGesture(Qt::TapGesture);
    grabGesture(Qt::TapAndHoldGesture);
    // This limit holds for the whole application, not for this board alone.
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    init();
}

IBoard::~IBoard()
{
    // Done in the destructor's body, while the board that the manager was given still has its
    // members and its view.
    delete m_modeManager;
}

void IBoard::init()
{
    m_slides.clear();
    m_currentSlide = nullptr;
    m_boardState = new IBoardState(this);
    m_boardState->setInkOpacity(255);
    m_boardState->setInkThickness(5);
    m_boardState->setInkColor(Qt::red);
    m_boardState->setPointEraserSize(QSizeF(100, 100));
    m_boardState->setFigureForegroundColor(Qt::black);
    m_boardState->setFigureThickness(5);
    m_boardState->setFigureBackgroundColor(Qt::blue);
    m_modeManager = new IModeManager(this);
    m_zoomToast = new ITimeMsgBox(this);
    m_zoomToast->hide();
    // Connected after the starting values are set, so that setting them cannot reach
    // onStateChanged, which needs the mode manager.
    connect(m_boardState, &IBoardState::notifyStateChanged, this, &IBoard::onStateChanged);
}

// ---- slides -----------------------------------------------------------------

void IBoard::insertSlide(ISlide *slide, bool makeCurrent)
{
    if (!slide)
        return;
    // Both numbers are taken before the append, so the two signals carry the same pair: the index
    // of the slide current until now, -1 when it is not in the list, and the old count, which is
    // also the new slide's index.
    const int count = m_slides.size();
    const int current = m_slides.indexOf(m_currentSlide);
    emit sgBeforeSlideInsert(current, count);
    m_slides.append(slide);
    if (makeCurrent)
        setCurrentSlide(slide);
    emit sgAfterSlideInsert(current, count);
}

void IBoard::setCurrentSlide(ISlide *slide)
{
    if (!slide)
        return;
    // Handlers of this signal still find the old slide in m_currentSlide, those of the second one
    // the new slide. The video, overlay and picture items are not moved across here.
    emit sgBeforeSlideChanged();
    setScene(slide);
    centerOn(slide->sceneRect().center());
    m_currentSlide = slide;
    emit sgAfterSlideChanged();
}

ISceneElementFrame *IBoard::textElementFrame()
{
    if (!m_currentSlide)
        return nullptr;
    ISceneElementFrame *frame = m_currentSlide->textElementFrame();
    // The frame is made on first need and handed to the slide, so a null result means that no
    // slide is current.
    if (!frame) {
        frame = new ICommonTextElementFrame(false, nullptr, nullptr);
        m_currentSlide->setTextElementFrame(frame);
    }
    return frame;
}

// ---- video and picture ----------------------------------------------------

void IBoard::replaceItem(QGraphicsItem **role, QGraphicsItem *item)
{
    // An old item in another scene, or in none, stays where it is. The old item is not deleted:
    // removeItem passes its ownership back to the caller, while addItem below gives the new one to
    // the slide.
    if (*role && m_currentSlide && (*role)->scene() == m_currentSlide)
        m_currentSlide->removeItem(*role);
    *role = item;
    if (item && m_currentSlide)
        m_currentSlide->addItem(item);
}

void IBoard::setVideoItem(QGraphicsItem *item)
{
    replaceItem(&m_videoItem, item);
}

void IBoard::setScannerItem(QGraphicsItem *item)
{
    replaceItem(&m_scannerItem, item);
}

void IBoard::setDoccameraItem(QGraphicsItem *item)
{
    replaceItem(&m_doccameraItem, item);
}

void IBoard::setVideoFrame(QImage frame)
{
    if (!m_videoItem || frame.isNull())
        return;
    // The pixels are turned before the item sees them, so a 1920 x 1080 frame at 90 degrees
    // arrives as 1080 x 1920 and counts as a new size below.
    if (m_imageAngle != 0)
        frame = frame.transformed(QTransform().rotate(m_imageAngle), Qt::FastTransformation);
    if (auto *video = dynamic_cast<IAbstractVideoElement *>(m_videoItem))
        video->setImage(frame);

    const QSizeF size = frame.size();
    // Frames of unchanged size end here. Without this, a selection would vanish and the view would
    // jump back to the centre with each frame.
    if (qFuzzyCompare(size.width(), m_lastFrameSize.width()) &&
        qFuzzyCompare(size.height(), m_lastFrameSize.height()))
        return;
    m_lastFrameSize = size;
    hideElementFrames();
    centreOnVideo();
    // Read from the item after it has the new frame, because the picture is fitted into a box and
    // need not have the frame's own size.
    const QSize overlay = videoRect().size().toSize();
    if (m_kind == BoardKindScanner) {
        if (auto *item = dynamic_cast<IScannerItem *>(m_scannerItem))
            item->setSize(overlay);
    } else if (m_kind == BoardKindDoccamera) {
        if (auto *item = dynamic_cast<IDoccameraItem *>(m_doccameraItem))
            item->setSize(overlay);
    }
}

void IBoard::clearVideoFrame()
{
    if (!m_videoItem)
        return;
    // With the size forgotten, the next frame counts as new even at the old resolution, so the
    // view is centred and the overlay sized again.
    m_lastFrameSize = QSizeF(0, 0);
    if (auto *video = dynamic_cast<IAbstractVideoElement *>(m_videoItem))
        video->clear();
}

QRectF IBoard::videoRect() const
{
    if (!m_videoItem)
        return QRectF();
    // This equals the item's place in the scene for an item without a parent or transform whose
    // bounding box starts at its origin.
    return QRectF(m_videoItem->pos(), m_videoItem->boundingRect().size());
}

QRectF IBoard::videoScreenRect() const
{
    if (!m_videoItem)
        return QRectF();
    // The mapped shape is a polygon; in a view turned by other than quarter turns, its bounding
    // rectangle is larger than the picture.
    const QRect r = mapFromScene(m_videoItem->mapToScene(m_videoItem->boundingRect())).boundingRect();
    return QRectF(viewport()->mapToGlobal(r.topLeft()), QSizeF(r.size()));
}

void IBoard::setPictureImage(bool show, QImage image)
{
    if (!show) {
        if (!m_pictureElement)
            return;
        // The element frame may still hold the picture: let it go first.
        if (m_elementFrame && m_elementFrame->items().contains(m_pictureElement)) {
            m_elementFrame->setItemsGrouped(false);
            m_elementFrame->setFrameVisible(false);
        }
        m_pictureElement->hide();
        if (m_pictureElement->scene())
            m_pictureElement->scene()->removeItem(m_pictureElement);
        delete m_pictureElement;
        m_pictureElement = nullptr;
        return;
    }
    // Placement happens once, when the element is made. Later images just replace the pixmap, so
    // one of another size keeps the top left corner, not the centre.
    if (!m_pictureElement && m_currentSlide) {
        m_pictureElement = new IPictureElemnt(nullptr);
        m_currentSlide->addItem(m_pictureElement);
        resetZoom();
        const QPointF centre = videoRect().center();
        const int halfWidth = image.width() / 2;
        const int halfHeight = image.height() / 2;
        m_pictureElement->setPos(centre - QPointF(halfWidth, halfHeight));
        // Turns the picture against the view so that it appears upright: in a view at 90 degrees
        // its rotation drops by 90. The origin is set to the middle first, or the turn would swing
        // the picture off the video's centre.
        if (m_viewAngle != 0) {
            m_pictureElement->setTransformOriginPoint(halfWidth, halfHeight);
            m_pictureElement->setRotation(m_pictureElement->rotation() - rotation());
        }
        m_pictureElement->show();
    }
    if (m_pictureElement)
        m_pictureElement->setPixmap(QPixmap::fromImage(image));
}

QImage IBoard::renderElementsImage(double sx, double sy)
{
    // The video item's box says what is captured, so without a video item the result is a null
    // image. The factors scale its sides: 800 x 600 with 2 and 2 gives 1600 x 1200.
    const QRectF source = videoRect();
    const QRectF target(0, 0, source.width() * sx, source.height() * sy);
    if (!m_currentSlide || target.toRect().isEmpty())
        return QImage();
    QImage image(target.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    // Neither the camera picture nor a selection outline belongs on a
    // capture.
    QList<QGraphicsItem *> hidden;
    // Notes just the items that were visible, so that showing them again reveals none that was
    // hidden before.
    auto hide = [&hidden](QGraphicsItem *item) {
        if (item && item->isVisible()) {
            item->hide();
            hidden << item;
        }
    };
    hide(m_videoItem);
    hide(dynamic_cast<QGraphicsItem *>(m_currentSlide->textElementFrame()));
    m_currentSlide->render(&painter, target, source, Qt::KeepAspectRatio);
    for (QGraphicsItem *item : qAsConst(hidden))
        item->show();
    return image;
}

// ---- view geometry --------------------------------------------------------

double IBoard::currentScale() const
{
    return viewScaleFactor(this);
}

void IBoard::centreOnVideo()
{
    if (m_videoItem)
        centerOn(m_videoItem);
}

void IBoard::showZoom()
{
    m_zoomToast->showMessage(QStringLiteral("%1X").arg(currentScale(), 0, 'f', 1), kZoomToastMs, kCentred,
                             kCentred);
    m_zoomToast->setVisible(true);
}

void IBoard::zoom(double factor, bool centreOnVideoItem)
{
    const double scaleNow = currentScale();
    // The factor is cut so that the scale lands on the bound: at 8, a factor of 2 would give 16
    // and becomes 1.25.
    if (scaleNow * factor < kMinZoom)
        factor = kMinZoom / scaleNow;
    else if (scaleNow * factor > kMaxZoom)
        factor = kMaxZoom / scaleNow;

    const QPoint cursor = QCursor::pos();
    if (!centreOnVideoItem && videoScreenRect().contains(cursor)) {
        // The scene point under the cursor stays where it is.
        const QPoint at = viewport()->mapFromGlobal(cursor);
        const QPointF before = mapToScene(at);
        scale(factor, factor);
        const QPointF after = mapToScene(at);
        // Moves the content by the difference in scene units. If the cursor was over x 100 and is
        // over x 60 after scaling, the shift of -40 brings 100 back under it.
        translate(after.x() - before.x(), after.y() - before.y());
    } else {
        scale(factor, factor);
        hideElementFrames();
        centreOnVideo();
    }
    showZoom();
}

void IBoard::resetZoom()
{
    // At a scale of 2.5 the factor is 0.4. Going through zoom also hides the frames, centres the
    // video and shows the toast.
    zoom(1.0 / currentScale(), true);
}

// The remainder keeps its sign: 450 becomes 90 and -450 becomes -90, which rotation() and
// imageRotation() report as 270.
int IBoard::wrapAngle(int angle)
{
    // A sum past a full turn keeps its remainder, so the stored angle always
    // matches the turned view.
    return angle % 360;
}

void IBoard::rotateView(double degrees)
{
    m_viewAngle = wrapAngle(int(m_viewAngle + degrees));
    rotate(degrees);
    fitVideoToView();
}

void IBoard::resetRotation()
{
    // Turning back by the stored angle is enough, since the full turns it has dropped do not
    // change the view. The zoom is kept.
    rotate(-m_viewAngle);
    m_viewAngle = 0;
    fitVideoToView();
}

void IBoard::rotateImage(double degrees)
{
    // The angle is just noted here; it shows with the next frame that setVideoFrame receives.
    m_imageAngle = wrapAngle(int(m_imageAngle + degrees));
}

void IBoard::resetView()
{
    // resetTransform drops the turn together with the zoom, so the angle has to go too, and before
    // fitVideoToView, which picks the upright or the transposed box by it. The zoom by 1.0 at the
    // end leaves the scale alone but centres the video and shows the toast.
    m_viewAngle = 0;
    m_imageAngle = 0;
    resetTransform();
    fitVideoToView();
    zoom(1.0, true);
}

int IBoard::rotation() const
{
    return m_viewAngle < 0 ? m_viewAngle + 360 : m_viewAngle;
}

int IBoard::imageRotation() const
{
    return m_imageAngle < 0 ? m_imageAngle + 360 : m_imageAngle;
}

void IBoard::hideElementFrames()
{
    // elementFrame() makes the frame if there is none, so this call also brings one into being
    // that attachFrame will use from then on.
    IElementFrame *frame = elementFrame();
    frame->setFrameVisible(false);
    frame->setItemsGrouped(false);
    if (ISceneElementFrame *text = textElementFrame()) {
        text->setFrameVisible(false);
        text->endTextEditing();
        text->setSelected(false);
    }
}

void IBoard::setMargins(int left, int top, int right, int bottom, int spacing)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    m_margins[4] = spacing;
}

// ---- modes, frames and items ----------------------------------------------

void IBoard::setMode(int id)
{
    emit sgBeforeModeChanged();
    m_modeManager->setMode(id);
    emit sgAfterModeChanged();
}

int IBoard::mode() const
{
    return m_modeManager->mode();
}

bool IBoard::isNavigationMode() const
{
    const int id = mode();
    return id == ModeSelect || id == ModeScanner || id == ModeDoccamera;
}

IElementFrame *IBoard::elementFrame()
{
    if (!m_elementFrame) {
        m_elementFrame = new IElementFrame(this);
        m_elementFrame->setFrameVisible(false);
        setCurrentElementFrame(m_elementFrame);
    }
    return m_elementFrame;
}

void IBoard::setElementFrame(IElementFrame *frame)
{
    if (frame == m_elementFrame)
        return;
    // The previous frame is not deleted here. After a null frame, elementFrame() makes a new one
    // when next asked.
    m_elementFrame = frame;
    setCurrentElementFrame(frame);
}

void IBoard::attachFrame(QGraphicsItem *item, bool show)
{
    if (!item)
        return;
    if (std::find(std::begin(kTextTypes), std::end(kTextTypes), item->type()) != std::end(kTextTypes)) {
        if (ISceneElementFrame *frame = textElementFrame())
            frame->setItems({item}, show);
        return;
    }
    // Only a frame a screen installed or an earlier call created is used.
    if (m_elementFrame)
        m_elementFrame->setItems({item}, show);
}

void IBoard::deleteRemovedItems(const QSet<QGraphicsItem *> &items)
{
    if (items.isEmpty())
        return;
    // A frame or mode may hold a child, such as one segment of an ink stroke.
    QSet<QGraphicsItem *> going;
    QList<QGraphicsItem *> pending = items.values();
    // Walks down through all descendants: a stroke with three segments adds four items. They are
    // needed because deleting a parent deletes its children as well.
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeLast();
        going.insert(item);
        pending += item->childItems();
    }
    if (m_elementFrame) {
        const QList<QGraphicsItem *> framed = m_elementFrame->items();
        // One item about to go is enough to dissolve the whole group, as the frame must not keep a
        // pointer to it.
        if (std::any_of(framed.begin(), framed.end(),
                        [&going](QGraphicsItem *i) { return going.contains(i); })) {
            m_elementFrame->setItemsGrouped(false);
            m_elementFrame->setFrameVisible(false);
        }
    }
    if (ISceneElementFrame *text = m_currentSlide ? m_currentSlide->textElementFrame() : nullptr) {
        if (going.contains(text->item())) {
            text->endTextEditing();
            text->setFrameVisible(false);
        }
    }
    // The modes get the full set, children included, and must drop their pointers before the
    // deletion below.
    m_modeManager->forgetItems(going);
    // Just the given items are deleted, and their children go with them. The set must therefore
    // not hold an item together with one of its descendants, whose pointer would be dead when its
    // turn came.
    for (QGraphicsItem *item : items) {
        // Items still in a scene are the scene's.
        if (!item->scene())
            delete item;
    }
}

QGraphicsItem *IBoard::itemAt(QPointF viewPos) const
{
    if (!m_currentSlide)
        return nullptr;
    // The scene needs the view's transform to find items that ignore it and keep their size on
    // screen.
    return m_currentSlide->itemAt(viewToScene(viewPos), transform());
}

QPointF IBoard::viewToScene(QPointF viewPos) const
{
    // Fractions are cut to whole view pixels: 10.9 counts as 10.
    return mapToScene(QPoint(int(viewPos.x()), int(viewPos.y())));
}

bool IBoard::isBoardElement(const QGraphicsItem *item)
{
    if (!item)
        return false;
    return std::find(std::begin(kElementTypes), std::end(kElementTypes), item->type()) !=
           std::end(kElementTypes);
}

void IBoard::setViewCursor(const QCursor &cursor)
{
    releaseMouse();
    setCursor(cursor);
    // The viewport covers the view and can have a cursor of its own, so setting the view's alone
    // might not show.
    viewport()->setCursor(cursor);
}

void IBoard::setViewCursorImage(const QString &file)
{
    releaseMouse();
    const QPixmap pixmap(file);
    // An image that cannot be loaded leaves the old cursor in place, though the mouse grab has
    // been released by then.
    if (pixmap.isNull())
        return;
    // A negative hot spot makes Qt use the middle of the image.
    const QCursor cursor(pixmap, -1, -1);
    setCursor(cursor);
    viewport()->setCursor(cursor);
}

QList<QRect> IBoard::scannerAreas() const
{
    auto *item = dynamic_cast<IScannerItem *>(m_scannerItem);
    return item ? item->areas() : QList<QRect>();
}

void IBoard::setScannerItemMode(int mode)
{
    if (auto *item = dynamic_cast<IScannerItem *>(m_scannerItem))
        item->setMode(mode);
}

QPolygonF IBoard::doccameraArea() const
{
    auto *item = dynamic_cast<IDoccameraItem *>(m_doccameraItem);
    // A polygon made from a rectangle is closed: it has five points, the last equal to the first.
    return item ? QPolygonF(QRectF(item->area())) : QPolygonF();
}

void IBoard::setDoccameraArea(const QRect &area)
{
    if (auto *item = dynamic_cast<IDoccameraItem *>(m_doccameraItem))
        item->setArea(area);
}

void IBoard::setDoccameraItemMode(int mode)
{
    if (auto *item = dynamic_cast<IDoccameraItem *>(m_doccameraItem))
        item->setMode(mode);
}

void IBoard::setItemTip(int tip)
{
    // One overlay at most gets the tip, the scanner's first if both are set.
    if (auto *scanner = dynamic_cast<IScannerItem *>(m_scannerItem))
        scanner->setTip(tip);
    else if (auto *doccamera = dynamic_cast<IDoccameraItem *>(m_doccameraItem))
        doccamera->setTip(tip);
}

QCursor IBoard::penCursor(const QColor &color)
{
    const QImage tinted = recolorImage(QImage(kPenCursor), Qt::red, color, kPenHueTolerance);
    return QCursor(QPixmap::fromImage(tinted), kPenHotSpot.x(), kPenHotSpot.y());
}

void IBoard::onStateChanged(IBoardState::NotifyStatePropertyType type, const QVariant &value)
{
    // A new colour or size touches the cursor just in the mode that shows it.
    if (type == IBoardState::InkColor && mode() == ModePen) {
        setViewCursor(penCursor(value.value<QColor>()));
    } else if (type == IBoardState::PointEraserSize && mode() == ModePathErase) {
        // The eraser rebuilds its cursor at the new size.
        if (IModeBase *current = m_modeManager->currentMode())
            current->activate();
    }
}

void IBoard::resizeEvent(QResizeEvent *event)
{
    m_viewSize = QSizeF(size());
    // The scene takes the widget's size, so at scale 1 a scene unit is one pixel. This reaches the
    // slide on show; others keep their rectangle.
    if (scene())
        scene()->setSceneRect(0, 0, width(), height());
    fitVideoToView();
    QGraphicsView::resizeEvent(event);
}

// Any angle that is no multiple of 180 takes the transposed box, left turns included, as -90 % 180
// is -90: on an 800 x 600 board the picture is then fitted into 600 x 800.
void IBoard::fitVideoToView()
{
    if (auto *video = dynamic_cast<IAbstractVideoElement *>(m_videoItem)) {
        // A view turned on its side shows the picture's width upright: the
        // picture fits the board as it is seen.
        video->setSize(m_viewAngle % 180 ? size().transposed() : size());
        hideElementFrames();
        centreOnVideo();
    }
    // Read after the video item has its new box, so that the overlays match it; without a video
    // item they get a size of 0 x 0. Both kinds are served here, whatever m_kind is.
    const QSize overlay = videoRect().size().toSize();
    if (auto *item = dynamic_cast<IScannerItem *>(m_scannerItem))
        item->setSize(overlay);
    if (auto *item = dynamic_cast<IDoccameraItem *>(m_doccameraItem))
        item->setSize(overlay);
}
