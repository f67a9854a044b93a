/*
 * Shows one ImageItem in a graphics view and turns wheel, pinch and drag into changes of the
 * view's transform; the item itself stays at the scene's origin. showCompare and importPicture
 * give the item its picture and then reset the view. While the item has no picture, zooming and
 * panning do nothing and a mouse release opens the import dialog. Wheel and pinch both go through
 * zoomBy, which keeps the scale limits.
 */
#include "customui/visualizer/icomparewidget.h"

#include <QFileDialog>
#include <QGestureEvent>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QScreen>
#include <QWheelEvent>

#include "board/viewscalefactor.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/imageitem.h"
#include "customui/visualizer/ivisualizer.h"
#include "customui/visualizer/visualizerresources.h"
#include "iapplication.h"
#include "iglobals.h"

ICompareWidget::ICompareWidget(IApplication *app, QWidget *parent) : QGraphicsView(parent), m_app(app)
{
    initVisualizerResources();
    setInteractive(true);
    setFrameShape(QFrame::NoFrame);
    // zoomBy works out its own fixed point, so the view must not add an anchor shift to each
    // scale.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    for (Qt::GestureType type :
         {Qt::TapGesture, Qt::TapAndHoldGesture, Qt::PanGesture, Qt::PinchGesture, Qt::SwipeGesture})
        grabGesture(type);
    setStyleSheet("background-color:rgb(44,48,61)");
    // Panning is never held back by the scene's edge.
    setSceneRect(-1073741824.0, -1073741824.0, 2147483647.0, 2147483647.0);

    auto *scene = new QGraphicsScene(this);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        scene->setSceneRect(screen->geometry());
    setScene(scene);
    m_item = new ImageItem(size());
    scene->addItem(m_item);
    m_item->setPos(0, 0);
}

double ICompareWidget::scaleFactor() const
{
    return viewScaleFactor(this);
}

void ICompareWidget::showCompare(const bool &show)
{
    // Stays null on a hide, so the item drops its picture; a show with an empty strip does the
    // same and leaves the import prompt.
    QImage picture;
    if (show) {
        IVisualizer *screen = m_app && m_app->getVisualizer() ? m_app->getVisualizer()
                                                              : qobject_cast<IVisualizer *>(parentWidget());
        const QStringList paths = screen ? screen->imgList()->filePaths(false, true) : QStringList();
        if (!paths.isEmpty())
            picture = loadLocalImage(paths.last());
    }
    m_item->setImage(picture);
    setVisible(show);
    resetView();
}

void ICompareWidget::resetView()
{
    resetTransform();
    centerOn(m_item);
}

bool ICompareWidget::isOverPicture(const QPoint &viewPos) const
{
    const QPoint topLeft = mapFromScene(m_item->mapToScene(QPointF(0, 0)));
    const QSizeF size = m_item->boundingRect().size() * scaleFactor();
    return QRectF(topLeft, size).contains(viewPos);
}

void ICompareWidget::zoomBy(double factor, const QPoint &cursor)
{
    if (m_item->image().isNull())
        return;
    // The factor is cut so that the result lands on the limit: at scale 25 a factor of 1.3 would
    // give 32.5, so it becomes 30 / 25 = 1.2.
    const double a = scaleFactor();
    if (a * factor < kMinimumScale)
        factor = kMinimumScale / a;
    else if (a * factor > kMaximumScale)
        factor = kMaximumScale / a;
    if (isOverPicture(cursor)) {
        // The scene point under the cursor is read before and after scaling, and the difference is
        // moved back. Doubling from scale 1 with the cursor 200 from the origin reads 200, then
        // 100; the shift of -100 puts point 200 at 2 * (200 - 100) = 200 again.
        const QPointF before = mapToScene(cursor);
        scale(factor, factor);
        const QPointF after = mapToScene(cursor);
        translate(after.x() - before.x(), after.y() - before.y());
    } else {
        const QPointF centre = m_item->mapToScene(m_item->boundingRect().center());
        // Here the drift is measured in view pixels while translate counts in scene units, hence
        // the division: 40 pixels at scale 2 are 20 units.
        const QPointF was = mapFromScene(centre);
        scale(factor, factor);
        const QPointF now = mapFromScene(centre);
        const double s = scaleFactor();
        translate(-(now.x() - was.x()) / s, -(now.y() - was.y()) / s);
    }
}

bool ICompareWidget::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture)))
            zoomBy(pinch->lastScaleFactor(), mapFromGlobal(pinch->centerPoint().toPoint()));
        gestures->accept();
        return true;
    }
    return QGraphicsView::event(event);
}

void ICompareWidget::wheelEvent(QWheelEvent *event)
{
    zoomBy(event->angleDelta().y() > 0 ? 1.1 : 0.9, event->position().toPoint());
    event->accept();
}

void ICompareWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (isOverPicture(event->pos()))
            m_dragging = true;
        else
            m_pressedElsewhere = true;
        m_lastPos = event->pos();
    }
    event->accept();
}

void ICompareWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && !m_item->image().isNull()) {
        // The difference in scene units keeps the picture under the pointer at any zoom: at scale
        // 2 a move of 20 pixels is a shift of 10 units.
        const QPointF shift = mapToScene(event->pos()) - mapToScene(m_lastPos);
        translate(shift.x(), shift.y());
        m_lastPos = event->pos();
    }
    event->accept();
}

void ICompareWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Without a picture, the release of any button starts the import, wherever the pointer is.
    if (m_item->image().isNull())
        importPicture();
    m_dragging = false;
    m_pressedElsewhere = false;
    m_lastPos = QPoint();
    event->accept();
}

void ICompareWidget::importPicture()
{
    // Raised only while the modal dialog runs, and lowered before the cancel check so that both
    // ways out clear it.
    g_dialogOpen = true;
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Import File"), g_photoPath, getImageFilters().join(' '));
    g_dialogOpen = false;
    if (file.isEmpty())
        return;
    m_item->setImage(file);
    resetView();
}

void ICompareWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    resetView();
    event->accept();
}

void ICompareWidget::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // The view has its own, far larger scene rect from the constructor, so this does not narrow
    // the panning range.
    scene()->setSceneRect(rect());
    m_item->setViewSize(size());
}
