/*
 * Follows the application's global mouse moves and, for each one, grabs a patch of the desktop
 * around the pointer and stretches it into a label. showMagnifier places the window and holds the
 * signal connection only between a show and a hide, so hiding through it also stops the grabbing.
 * The label is filled by mouse moves alone; a show by itself draws no new picture.
 */
#include "customui/visualizer/imagnifierframe.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "iapplication.h"
#include "iglobals.h"

namespace {
QSize viewSize()
{
    return QSize(int(500 * g_scale), int(300 * g_scale));
}
} // namespace

IMagnifierFrame::IMagnifierFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("Magnifier"), true, parent), m_app(app)
{
    setMoveEnable(true);
    setCloseEnable(true);
    m_view = createLabel(QString(), this);
    m_view->setFixedSize(viewSize());
    auto *layout = new QVBoxLayout(this);
    const int m = int(6 * g_scale);
    layout->setContentsMargins(m, int(40 * g_scale + 6 * g_scale), m, m);
    layout->addStretch();
    layout->addWidget(m_view, 0, Qt::AlignCenter);
    layout->addStretch();
    adjustSize();
    // Closing has to pass through showMagnifier, or the connection would live on and the grabbing
    // with it.
    connect(this, &ICustomWidget::sgClose, this, [this] { showMagnifier(false); });
}

IApplication *IMagnifierFrame::application() const
{
    return m_app ? m_app : qobject_cast<IApplication *>(QCoreApplication::instance());
}

void IMagnifierFrame::showMagnifier(const bool &show)
{
    IApplication *app = application();
    if (show) {
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        const int parentWidth = parentWidget() ? parentWidget()->width() : available.width();
        // Lines the window up with the parent's right side: with left 0, a parent 1920 wide and a
        // window 512 wide, x is 1408.
        move(available.left() + parentWidth - width(), int(available.top() + 40 * g_scale));
        // A repeated show must not connect again, or each move would be grabbed twice.
        if (app && !m_follow)
            m_follow =
                connect(app, &IApplication::sgGMouseMoveEvent, this, &IMagnifierFrame::onGlobalMouseMove);
    } else {
        disconnect(m_follow);
        m_follow = QMetaObject::Connection();
    }
    setVisible(show);
}

QRect IMagnifierFrame::grabArea(const QPoint &global)
{
    // At scale 1 this is 250 by 150, so a pointer at (1000, 500) gives an area starting at (875,
    // 425), and the later stretch to 500 by 300 doubles it.
    const QSize half(qRound(500 * g_scale / 2), qRound(300 * g_scale / 2));
    return QRect(global.x() - half.width() / 2, global.y() - half.height() / 2, half.width(), half.height());
}

void IMagnifierFrame::onGlobalMouseMove(QMouseEvent *event)
{
    const QRect area = grabArea(event->globalPos());
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The root window: the whole desktop, tool bars and other programs too.
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    m_view->setPixmap(shot.scaled(viewSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
