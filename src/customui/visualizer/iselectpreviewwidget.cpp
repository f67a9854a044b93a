/*
 * Turns a box dragged over the live view into a crop of the frames passed through previewImage().
 * Press, move and release lead from idle to dragging to previewing, and the next release clears
 * the box. The selection stays in widget pixels and is converted for each frame, so a new
 * resolution or rotation needs no update here. showSelection() resets this state and locks the
 * surrounding tools.
 */
#include "customui/visualizer/iselectpreviewwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTransform>

#include "board/iboard.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/ivisualizer.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "iapplication.h"
#include "iglobals.h"
#include "widgets/framelesswidget.h"

ISelectPreviewWidget::ISelectPreviewWidget(IApplication *app, QWidget *parent) : QWidget(parent), m_app(app)
{}

IVisualizer *ISelectPreviewWidget::visualizer() const
{
    if (m_app && m_app->getVisualizer())
        return m_app->getVisualizer();
    return qobject_cast<IVisualizer *>(parentWidget());
}

void ISelectPreviewWidget::showSelection(const bool &show)
{
    // Cleared on showing as well as on hiding, so no box survives from one use to the next.
    m_previewing = false;
    m_selection = QRect();
    m_dragging = false;
    if (IVisualizer *screen = visualizer()) {
        const QList<QToolButton *> tools = screen->leftBar()->findChildren<QToolButton *>();
        for (QToolButton *tool : tools) {
            if (tool->objectName() != QLatin1String("SelectPreview"))
                tool->setEnabled(!show);
        }
        if (m_app)
            FramelessWidget::instance()->setResizeEnable(!show);
        screen->setButtonEnabled(0, !show);
        // A running time-lapse keeps its own locks.
        if (!show && screen->imgList()->isTimelapsing()) {
            // Has to follow the general unlocking above, which would otherwise free these two
            // controls during the time-lapse.
            screen->setButtonEnabled(0, false);
            screen->leftBar()->setButtonEnabled(IVisualizerLeftbar::Rotate, false);
        }
    }
    setVisible(show);
}

QRect ISelectPreviewWidget::imageRect(const QRect &selection, const QSize &resolution, const QSizeF &viewSize)
{
    const QSizeF shown = QSizeF(resolution).scaled(viewSize, Qt::KeepAspectRatio);
    // An empty size would lead to a division by zero in the factors below.
    if (shown.isEmpty())
        return QRect();
    // A 1920x1080 frame in a 960x600 view is shown at 960x540, so both factors are 2. A box at
    // (100, 50) sized -40 by 30 becomes (60, 50) sized 40 by 30, then (120, 100) sized 80 by 60.
    const double fx = resolution.width() / shown.width();
    const double fy = resolution.height() / shown.height();
    int x = selection.x();
    int y = selection.y();
    int w = selection.width();
    int h = selection.height();
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    const QRect scaled(x >= 0 ? int(x * fx) : 0, y >= 0 ? int(y * fy) : 0, int(w * fx), int(h * fy));
    // Rounding can reach past the frame's edge: keep to the frame.
    return scaled.intersected(QRect(QPoint(0, 0), resolution));
}

QImage ISelectPreviewWidget::previewImage(QImage frame)
{
    IVisualizer *screen = visualizer();
    if (!m_previewing || !screen || frame.isNull())
        return frame;
    // The frame's own size: the same as the current resolution, also in the
    // moment a resolution switch is under way.
    IBoard *board = screen->board();
    // After a quarter turn the sides are swapped: a 1920x1080 frame at 90 degrees is measured as
    // 1080x1920.
    const QSize resolution = board->rotation() % 180 ? frame.size().transposed() : frame.size();
    const QRect area = imageRect(m_selection, resolution, board->viewSize());
    if (area.isEmpty())
        return frame;
    const int r = board->rotation();
    if (r == 0)
        return frame.copy(area);
    // The cut is made in the turned picture, then turned back, so the caller gets the orientation
    // it passed in.
    const QImage turned = frame.transformed(QTransform().rotate(r));
    return turned.copy(area).transformed(QTransform().rotate(-r));
}

void ISelectPreviewWidget::mousePressEvent(QMouseEvent *event)
{
    // Ignored while previewing, so m_dragging stays false and the release that follows takes the
    // branch that clears the box.
    if (event->button() == Qt::LeftButton && !m_previewing) {
        m_dragging = true;
        m_pressPoint = event->pos();
    }
}

void ISelectPreviewWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && rect().contains(event->pos())) {
        // Width and height are signed: dragging from x 200 to x 150 gives -50, which imageRect()
        // straightens out.
        m_selection = QRect(m_pressPoint.x(), m_pressPoint.y(), event->pos().x() - m_pressPoint.x(),
                            event->pos().y() - m_pressPoint.y());
        update();
    }
}

void ISelectPreviewWidget::mouseReleaseEvent(QMouseEvent *)
{
    if (m_dragging) {
        m_dragging = false;
        m_previewing = m_selection.width() != 0 && m_selection.height() != 0;
    } else {
        m_previewing = false;
        m_selection = QRect();
    }
    update();
}

void ISelectPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(246, 170, 0), 2 * g_scale, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setFont(getFont(18, QFont::Bold));
    const QRect band(0, 0, width(), 120);
    if (m_previewing) {
        painter.drawText(band, Qt::AlignCenter, tr("Click anywhere with the mouse to exit the preview"));
    } else {
        painter.drawText(band, Qt::AlignCenter, tr("Please manually box select the preview area"));
        if (!m_selection.isNull())
            painter.drawRect(m_selection.normalized());
    }
}
