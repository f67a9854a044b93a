/*
 * Overlays the screen with a reading aid: a tinted band with a bar under it, or a black cover with
 * a clear band. Each showFrame(true) steps on from Off to ReadingLine to ReadingWindow and back to
 * Off, so the same call can also hide the overlay. m_lineY is the band's lower edge and m_band its
 * height; mouse moves shift the first, right clicks cycle the second, and paintEvent draws from
 * both. In ReadingLine a left click toggles a loupe, which placeLoupe moves and updateLoupe fills
 * from a camera frame.
 */
#include "customui/visualizer/ireadassistframe.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "board/iboard.h"
#include "camera/icamera.h"
#include "customui/visualizer/ivisualizer.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "iapplication.h"
#include "iglobals.h"

IReadAssistFrame::IReadAssistFrame(IApplication *app, QWidget *parent) : QWidget(parent), m_app(app)
{
    // Without tracking, moves would arrive only while a button is held and the band would not
    // follow the pointer.
    setMouseTracking(true);
}

IVisualizer *IReadAssistFrame::visualizer() const
{
    if (m_app && m_app->getVisualizer())
        return m_app->getVisualizer();
    return qobject_cast<IVisualizer *>(parentWidget());
}

void IReadAssistFrame::showFrame(const bool &show)
{
    m_heightIndex = 0;
    bool visible = show;
    if (show) {
        if (m_mode == Off) {
            m_mode = ReadingLine;
            m_band = m_lineHeights.first();
        } else if (m_mode == ReadingLine) {
            m_mode = ReadingWindow;
            m_band = m_windowHeights.first();
            if (isLoupeVisible())
                m_loupe->hide();
        } else {
            // A show while ReadingWindow is on ends the cycle: the mode goes back to Off below.
            visible = false;
        }
        m_lineY = height() / 2;
    }
    if (!visible)
        m_mode = Off;
    update();
    setVisible(visible);
}

bool IReadAssistFrame::isLoupeVisible() const
{
    return m_loupe && m_loupe->isVisible();
}

void IReadAssistFrame::mouseMoveEvent(QMouseEvent *event)
{
    // The band never leaves the top edge.
    m_lineY = qMax(event->pos().y(), m_band);
    update();
    if (m_mode == ReadingLine)
        placeLoupe();
}

void IReadAssistFrame::mousePressEvent(QMouseEvent *)
{
    const Qt::MouseButtons buttons = QApplication::mouseButtons();
    if (buttons == Qt::LeftButton) {
        if (m_mode == ReadingLine) {
            if (!m_loupe) {
                m_loupe = new QLabel(this);
                m_loupe->setFixedSize(int(200 * g_scale) * 2, int(100 * g_scale) * 2);
                // The loupe lies close to the pointer and would otherwise take moves and presses
                // meant for this frame.
                m_loupe->setAttribute(Qt::WA_TransparentForMouseEvents);
                m_loupe->setScaledContents(true);
                m_loupe->setStyleSheet(QStringLiteral("QLabel{border:%1px solid gray;}").arg(2 * g_scale));
                m_loupe->hide();
            }
            m_loupe->setVisible(!m_loupe->isVisible());
            placeLoupe();
        }
    } else if (buttons == Qt::RightButton) {
        if (m_mode == ReadingLine) {
            // Wraps round: with three heights the index runs 0, 1, 2, 0.
            m_heightIndex = m_heightIndex >= m_lineHeights.size() - 1 ? 0 : m_heightIndex + 1;
            m_band = m_lineHeights.at(m_heightIndex);
        } else if (m_mode == ReadingWindow) {
            m_heightIndex = m_heightIndex >= m_windowHeights.size() - 1 ? 0 : m_heightIndex + 1;
            m_band = m_windowHeights.at(m_heightIndex);
        }
    }
    update();
}

void IReadAssistFrame::placeLoupe()
{
    if (!isLoupeVisible())
        return;
    IVisualizer *screen = visualizer();
    // Frozen: no frames arrive, so the loupe is filled from the held frame.
    if (screen && screen->leftBar()->isButtonChecked(IVisualizerLeftbar::Freeze))
        updateLoupe(ICamera::instance()->captureImage(false));
    const QPoint p = mapFromGlobal(QCursor::pos());
    const int m = int(10 * g_scale);
    const int w = m_loupe->width();
    const int h = m_loupe->height();
    int x = p.x() - w / 2;
    if (p.x() - w / 2 < 0)
        x = 0;
    else if (p.x() + w / 2 > width())
        x = width() - w;
    // Below the pointer if it fits, else above: with height 800, loupe height 200 and margin 10, a
    // pointer at 700 would need 910, so y is 490.
    const int y = p.y() + h + m > height() ? p.y() - (m + h) : p.y() + m;
    m_loupe->move(x, y);
}

void IReadAssistFrame::updateLoupe(QImage frame)
{
    IVisualizer *screen = visualizer();
    if (!m_loupe || !screen || frame.isNull())
        return;
    IBoard *board = screen->board();
    const QPoint cursor = QCursor::pos();
    if (!board->videoScreenRect().contains(cursor))
        return;
    // The frame's own size, which the picture on the board is scaled from.
    const QSize resolution = frame.size();
    // The board shows the frame fitted to its view, so scene units are turned back into frame
    // pixels. A 3840 by 2160 frame in a 1280 by 800 view is shown at 1280 by 720, so fx and fy are
    // 3 and scene point (400, 200) is pixel (1200, 600).
    const QSizeF shown = QSizeF(resolution).scaled(board->viewSize(), Qt::KeepAspectRatio);
    if (shown.isEmpty())
        return;
    const double fx = resolution.width() / shown.width();
    const double fy = resolution.height() / shown.height();
    const QPointF scene = board->mapToScene(board->viewport()->mapFromGlobal(cursor));
    const QPoint image(int(scene.x() * fx), int(scene.y() * fy));
    const QSize s(int(200 * g_scale), int(100 * g_scale));
    const int r = board->rotation();
    QRect source;
    // The cut is made in the unrotated frame, so a quarter turn swaps its sides: 100 by 200 turned
    // by 90 degrees is 200 by 100 again, the loupe's own proportions.
    if (r == 90 || r == 270)
        source = QRect(image.x() - s.height() / 2, image.y() - s.width() / 2, s.height(), s.width());
    else
        source = QRect(image.x() - s.width() / 2, image.y() - s.height() / 2, s.width(), s.height());
    // Past the frame's edge copy fills in blank pixels, so the part keeps its size and the
    // pointer's spot stays central.
    QImage part = frame.copy(source);
    if (r != 0)
        part = part.transformed(QTransform().rotate(r));
    m_loupe->setPixmap(QPixmap::fromImage(part));
}

void IReadAssistFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A right click may have picked a taller band since the last move, so the edge is checked here
    // too: m_lineY 40 with a band of 60 becomes 60.
    if (m_lineY - m_band < 0)
        m_lineY = m_band;
    const QRect band(0, m_lineY - m_band, width(), m_band);
    if (m_mode == ReadingLine) {
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRect(0, m_lineY, width(), int(4 * g_scale)), 2, 2);
        painter.fillRect(band, QColor(255, 255, 0, 100));
    } else if (m_mode == ReadingWindow) {
        QPainterPath shade;
        shade.setFillRule(Qt::OddEvenFill);
        shade.addRect(rect());
        // The band lies in both rectangles, so the odd-even rule leaves it unfilled.
        shade.addRect(band);
        painter.fillPath(shade, Qt::black);
    }
}
