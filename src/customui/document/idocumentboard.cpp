/*
 * Shows the current entry's pages through a single page item and previews on them what the open
 * tool would do. showImages is the hub: it asks the workspace which tool page is open, fetches
 * that page's settings and passes them with the picture paths to the matching preview. Colour
 * previews compute new pixels here, a rotation uses the view's transformation, and watermark,
 * paper format and crop lines are left to the item. Zooming and panning change that same
 * transformation, so it is reset before a rotation is applied. Dragged crop lines come back from
 * the item through reportBaseline.
 */
#include "customui/document/idocumentboard.h"

#include "customui/document/ibatchframe.h"
#include "customui/document/icapturewidget.h"
#include "customui/document/idocument.h"
#include "customui/document/ifilterwidget.h"
#include "customui/document/iparameterwidget.h"
#include "customui/document/irotatewidget.h"
#include "customui/document/iunifiedformatwidget.h"
#include "customui/document/iwatermarkwidget.h"
#include "customui/document/idocumentitem.h"
#include "customui/utils/iimglist.h"
#include "iapplication.h"
#include "opencv/iopencvapi.h"

#include <QGestureEvent>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPinchGesture>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#include <opencv2/imgproc.hpp>

namespace {

// Both limits hold for the resulting scale, not for one step: from 9.5 a wheel step of 1.1 asks
// for 10.45 and gets 10.
constexpr double kMinZoom = 0.05;
constexpr double kMaxZoom = 10.0;

// Tool pages the board previews.
enum ToolPage {
    // The values have to match the ids that currentToolPage returns and the batch frame's page()
    // takes, since showImages compares and passes them directly.
    ColorModePage = 6,
    ColorBalancePage = 7,
    WatermarkPage = 9,
    CropPage = 11,
    RotatePage = 12,
    UnifiedSizePage = 13
};

// The batch frame's option page of a tool id; null without one.
template <typename Page>
Page *toolPage(IApplication *app, int id)
{
    // A null at any link of this chain, or a page of another class than the one asked for, gives
    // null, and showImages then falls back to the plain pages.
    IDocument *document = app ? app->getDocument() : nullptr;
    IBatchFrame *frame = document ? document->batchFrame() : nullptr;
    return frame ? qobject_cast<Page *>(frame->page(id)) : nullptr;
}

} // namespace

IDocumentBoard::IDocumentBoard(IApplication *app, QWidget *parent) : QGraphicsView(parent), m_app(app)
{
    // Moves without a pressed button are needed to change the cursor over the crop lines, see
    // mouseMoveEvent.
    setMouseTracking(true);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setObjectName("documentboard");
    setStyleSheet("QWidget#documentboard{background-color:rgb(210,210,210);border:none;}");
    setInteractive(true);
    setCacheMode(QGraphicsView::CacheBackground);
    // zoomBy and mouseMoveEvent work out their own shifts with translate(); an anchor applied by
    // Qt would interfere with them.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (Qt::GestureType gesture :
         {Qt::PanGesture, Qt::PinchGesture, Qt::SwipeGesture, Qt::TapGesture, Qt::TapAndHoldGesture})
        viewport()->grabGesture(gesture);
    auto *scene = new QGraphicsScene(this);
    scene->setSceneRect(rect());
    setScene(scene);
    // The page can be panned anywhere.
    setSceneRect(-1073741824, -1073741824, 2147483647, 2147483647);
    m_item = new IDocumentItem(size(), this);
    scene->addItem(m_item);
}

// ---- what is shown ---------------------------------------------------------------

void IDocumentBoard::showImages(const QString &path, const QString &path2)
{
    IDocument *document = m_app ? m_app->getDocument() : nullptr;
    const int page = document ? document->currentToolPage() : 0;
    // Only the open tool's page is asked for: the pages are made when a tool
    // is first opened.
    auto *filter = page == ColorModePage ? toolPage<IFilterWidget>(m_app, page) : nullptr;
    auto *balance = page == ColorBalancePage ? toolPage<IParameterWidget>(m_app, page) : nullptr;
    auto *watermark = page == WatermarkPage ? toolPage<IWatermarkWidget>(m_app, page) : nullptr;
    auto *crop = page == CropPage ? toolPage<ICaptureWidget>(m_app, page) : nullptr;
    auto *rotate = page == RotatePage ? toolPage<IRotateWidget>(m_app, page) : nullptr;
    auto *unified = page == UnifiedSizePage ? toolPage<IUnifiedFormatWidget>(m_app, page) : nullptr;
    // At most one of these pointers is set, because page has a single value, so the order of the
    // branches does not matter.
    if (filter) {
        previewFilter(filter->filterMode(), path, path2);
    } else if (balance) {
        previewParameters(balance->values(), path, path2);
    } else if (watermark) {
        previewWatermark(watermark->watermarkData(), path, path2);
    } else if (crop) {
        // The crop page answers with the entry's lines, when it has them.
        m_item->setImages(path, path2);
        // setImages has just taken the item out of crop mode, and showCropBaselines loads pictures
        // only when it finds it so. Without that step a new entry's lines would be drawn on the
        // previous entry's pages.
        crop->showBaselines({path, path2});
    } else if (rotate) {
        previewRotation(rotate->rotation(), rotate->fineAngle(), path, path2);
    } else if (unified) {
        previewUnifiedFormat(unified->formatData(), path, path2);
    } else {
        m_item->setImages(path, path2);
    }
    // previewRotation resets the view itself before it turns it; a reset here would undo the turn
    // just made.
    if (page != RotatePage)
        resetView();
}

void IDocumentBoard::showCurrent()
{
    IDocument *document = m_app ? m_app->getDocument() : nullptr;
    const QStringList paths = document ? document->imgList()->currentPaths() : QStringList();
    // A single page leaves the second path empty; last() alone would show the same page twice.
    showImages(paths.value(0), paths.size() > 1 ? paths.last() : QString());
}

void IDocumentBoard::clear()
{
    m_item->setImages(QString(), QString());
}

void IDocumentBoard::centreOnPage()
{
    centerOn(m_item);
}

void IDocumentBoard::resetView()
{
    m_rotation = 0;
    resetTransform();
    // The size is set before centring, because centreOnPage goes by the item's bounds. In
    // watermark mode resizeTo keeps the old size.
    m_item->resizeTo(viewport()->size());
    centreOnPage();
}

void IDocumentBoard::setBoardVisible(bool visible)
{
    setVisible(visible);
    if (visible)
        centreOnPage();
}

// ---- previews --------------------------------------------------------------------

bool IDocumentBoard::readPages(const QString &path, const QString &path2, cv::Mat &left, cv::Mat &right) const
{
    // As the colour jobs read them, so a preview shows what they write.
    left = IImageTansformThread::readColourMat(path);
    right = path2.isEmpty() ? cv::Mat() : IImageTansformThread::readColourMat(path2);
    return !left.empty();
}

void IDocumentBoard::showMats(const cv::Mat &left, const cv::Mat &right)
{
    // An empty matrix becomes a null image, which the item takes as no page.
    m_item->setPreviewImages(left.empty() ? QImage() : IOpencvApi::cvMat2Image(left),
                             right.empty() ? QImage() : IOpencvApi::cvMat2Image(right));
}

void IDocumentBoard::previewFilter(int filterId, const QString &path, const QString &path2)
{
    cv::Mat left, right;
    readPages(path, path2, left, right);
    bool known = true;
    for (cv::Mat *page : {&left, &right}) {
        if (!page->empty())
            known = IImageTansformThread::filterMat(*page, filterId) && known;
    }
    // An id that filterMat does not know blanks both pages. Empty pages are not asked, so they
    // leave known true.
    if (!known) {
        m_item->setImages(QString(), QString());
        return;
    }
    showMats(left, right);
}

void IDocumentBoard::previewParameters(const QList<int> &values, const QString &path, const QString &path2)
{
    cv::Mat left, right;
    readPages(path, path2, left, right);
    const QSize item = m_item->itemSize();
    // A second path halves the width even if its picture could not be read.
    const QSize target = right.empty() && path2.isEmpty() ? item : QSize(item.width() / 2, item.height());
    for (cv::Mat *page : {&left, &right}) {
        if (page->empty())
            continue;
        // Adjusted at the size it is shown at.
        if (qint64(target.width()) * target.height() < qint64(page->cols) * page->rows) {
            // Comparing areas means a picture is shrunk here but not enlarged: 4000x3000 for a
            // target of 800x800 becomes 800x600, while 400x300 stays as it is. The products are
            // 64-bit so that large scans do not overflow.
            const QSize fitted = QSize(page->cols, page->rows).scaled(target, Qt::KeepAspectRatio);
            // A very long, thin picture can round to 0 on one side, which cv::resize rejects,
            // hence the minimum of 1.
            cv::resize(*page, *page, cv::Size(qMax(1, fitted.width()), qMax(1, fitted.height())), 0, 0,
                       cv::INTER_LINEAR);
        }
        *page = IImageTansformThread::adjustMat(*page, values);
    }
    showMats(left, right);
}

void IDocumentBoard::previewWatermark(const WatermarkData &watermark, const QString &path,
                                      const QString &path2)
{
    // When only the settings change, the caller passes no path and the full-size pictures already
    // held are used again instead of being read from disk.
    if (!path.isEmpty() || !m_item->hasFullImages())
        m_item->loadFullImages(path, path2);
    // Has to follow the loading, which puts the item in its plain mode and supplies the pictures
    // the text is drawn into.
    m_item->setWatermark(watermark);
}

void IDocumentBoard::previewRotation(int direction, int fineAngle, const QString &path, const QString &path2)
{
    // rotate() and scale() add to the current transformation, so each preview starts from none;
    // otherwise repeated calls would pile up.
    resetView();
    static const int turns[] = {0, 90, 270, 180, 0, 0};
    // Directions 1, 2 and 3 turn by 90, 270 and 180 degrees; 4 and 5 mirror and add no turn.
    // Direction 1 with a fine angle of 5 gives 95, direction 2 with 90 gives 360 and so 0.
    int angle = fineAngle + (direction >= 0 && direction < 6 ? turns[direction] : 0);
    if (angle >= 360)
        angle = 0;
    rotate(angle);
    m_rotation = angle;
    const QSize view = viewport()->size();
    // At an exact quarter turn the item gets the view's sides swapped: in a 1200x800 view it is
    // 800x1200 and covers 1200x800 once turned. Other angles keep the view's own size.
    m_item->resizeTo(m_rotation == 90 || m_rotation == 270 ? view.transposed() : view);
    centreOnPage();
    if (direction == 4 || direction == 5) {
        // Mirrored top to bottom, or left to right.
        if (direction == 4)
            scale(1, -1);
        else
            scale(-1, 1);
        // The mirroring is about the scene's origin and moves the page away from the middle, so it
        // is centred again.
        centreOnPage();
    }
    // Pictures are loaded last, for the item size set above. An empty path changes the
    // transformation alone.
    if (!path.isEmpty())
        m_item->setImages(path, path2);
}

void IDocumentBoard::previewUnifiedFormat(const QStringList &values, const QString &path,
                                          const QString &path2)
{
    m_item->setUnifiedFormat(values, path, path2);
}

void IDocumentBoard::showCropBaselines(const QList<QRect> &baselines, const QRect &leftFlags,
                                       const QRect &rightFlags, const QString &path, const QString &path2)
{
    // Pictures are read on entering crop mode; later calls move just the lines and flags, and keep
    // the user's zoom and position.
    if (m_item->mode() != IDocumentItem::CropMode) {
        m_item->setCropImages(path, path2);
        centreOnPage();
    }
    // A list with one entry serves both pages, as first and last are then the same. An empty list
    // gives zero margins, which puts the lines on the picture's edges.
    m_item->setBaselines(baselines.isEmpty() ? QRect() : baselines.first(),
                         baselines.isEmpty() ? QRect() : baselines.last(), leftFlags, rightFlags);
}

void IDocumentBoard::reportBaseline(int target, double margin, bool leftPage, bool flag)
{
    emit sgBaselineMoved(target, margin, leftPage, flag);
    if (auto *crop = toolPage<ICaptureWidget>(m_app, CropPage))
        crop->moveBaseline(target, margin, leftPage, flag);
}

// ---- zoom and pan ------------------------------------------------------------------

double IDocumentBoard::zoom() const
{
    // The scale whatever the rotation: m11 for a pure scaling, m12 for a
    // quarter turn.
    const QTransform t = transform();
    // Squaring also drops the sign of a mirrored view: a scale of -1 counts as zoom 1.
    return std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
}

void IDocumentBoard::zoomBy(double factor)
{
    const double current = zoom();
    if (current <= 0)
        return;
    const double target = qBound(kMinZoom, current * factor, kMaxZoom);
    // The clamped target is turned back into a factor, because scale() multiplies the current
    // transformation.
    const double f = target / current;
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    const bool overPage = viewport()->rect().contains(cursor) && itemAt(cursor) == m_item;
    // The point under the cursor, or else the page's centre, stays in place.
    const QPoint anchor = overPage ? cursor : mapFromScene(m_item->sceneBoundingRect().center());
    // If the anchor pixel showed scene x 100 and shows 50 after doubling the scale, shifting by 50
    // - 100 = -50 brings 100 back under it.
    const QPointF before = mapToScene(anchor);
    scale(f, f);
    const QPointF after = mapToScene(anchor);
    translate(after.x() - before.x(), after.y() - before.y());
}

bool IDocumentBoard::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        gestureEvent(static_cast<QGestureEvent *>(event));
        return true;
    }
    return QGraphicsView::viewportEvent(event);
}

void IDocumentBoard::gestureEvent(QGestureEvent *event)
{
    if (auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture))) {
        // Turning or moving the fingers alone does not zoom.
        if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
            zoomBy(pinch->lastScaleFactor());
    }
    event->accept();
}

void IDocumentBoard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    emit sgClickOnBoard();
    m_lastPos = event->pos();
    // In crop mode a press belongs to the lines and flags, so the page cannot be panned by
    // dragging there.
    if (m_item->mode() == IDocumentItem::CropMode) {
        m_pressed = true;
        m_item->beginDrag(m_item->mapFromScene(mapToScene(event->pos())));
    } else if (itemAt(event->pos()) == m_item) {
        m_panning = true;
    } else {
        m_pressed = true;
    }
    event->accept();
}

void IDocumentBoard::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF scenePos = mapToScene(event->pos());
    if (m_panning) {
        // The last position is mapped again on each move, because the previous translate() changed
        // the mapping. The shift is in scene units, so the page follows the mouse at any zoom: 10
        // pixels at zoom 2 are 5 units.
        const QPointF delta = scenePos - mapToScene(m_lastPos);
        translate(delta.x(), delta.y());
        m_lastPos = event->pos();
    } else if (m_item->isDragging()) {
        m_item->dragTo(m_item->mapFromScene(scenePos));
    } else {
        m_item->hoverAt(m_item->mapFromScene(scenePos));
    }
    QGraphicsView::mouseMoveEvent(event);
}

void IDocumentBoard::mouseReleaseEvent(QMouseEvent *event)
{
    m_panning = false;
    m_pressed = false;
    if (m_item->isDragging())
        m_item->endDrag();
    QGraphicsView::mouseReleaseEvent(event);
    // Ignored after the base class has seen it, so that the release also reaches the parent
    // widget.
    event->ignore();
}

void IDocumentBoard::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The inverse of the zoom brings the scale to 1, for example 0.4 at 2.5; a rotation stays as
    // it is.
    zoomBy(1.0 / zoom());
    centreOnPage();
    event->accept();
}

void IDocumentBoard::wheelEvent(QWheelEvent *event)
{
    zoomBy(event->angleDelta().y() > 0 ? 1.1 : 0.9);
    event->accept();
}

void IDocumentBoard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Arrow keys are left to the parent widget; the base class would scroll the view with
        // them.
        event->ignore();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

void IDocumentBoard::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    scene()->setSceneRect(rect());
    // In crop and unified format mode this lays the pages out anew and reads their pictures from
    // disk again.
    m_item->resizeTo(size());
}
