/*
 * Shows a message in a rounded, translucent box and closes it again without the caller's help.
 * showMessage sets the text, sizes and places the box, then starts a one-second timer; fade runs
 * an animation on windowOpacity whose end closes the widget. Closing merely hides it, so the
 * shared toasts can be shown again. showTopMessage works out a position and hands over to
 * showMessage.
 */
#include "widgets/itimemsgbox.h"

#include "iglobals.h"
#include "widgets/toolkitwindow.h"

#include <QBoxLayout>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace {
// Tracks the main window's toast, so that a call after the window (and with it
// the toast) is gone makes a new one instead of using a freed object.
QPointer<ITimeMsgBox> g_mainToast;
} // namespace

ITimeMsgBox::ITimeMsgBox(QWidget *parent) : QWidget(parent), m_radius(8 * g_scale)
{
    if (!parent) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    initUI();
}

ITimeMsgBox::~ITimeMsgBox() = default;

ITimeMsgBox *ITimeMsgBox::instance()
{
    // The parent is fixed on creation: if no main window is set by then, the toast is made as a
    // free-standing one and remains so.
    if (!g_mainToast) {
        g_mainToast = new ITimeMsgBox(toolkitMainWindow());
    }
    return g_mainToast;
}

ITimeMsgBox *ITimeMsgBox::topLevelInstance()
{
    // Never destroyed by us: a static widget would be destroyed at exit,
    // after the application object, and crash there.
    static ITimeMsgBox *toast = new ITimeMsgBox(nullptr);
    return toast;
}

// Runs from the constructor, so an override in a subclass is not reached.
void ITimeMsgBox::initUI()
{
    m_label = new QLabel(this);
    m_label->setFont(getFont(24, 75));
    m_label->setWordWrap(true);
    m_label->setStyleSheet("QLabel{background-color:transparent;color:white;}");
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_label);
    layout->addStretch();
    const int margin = int(10 * g_scale);
    layout->setContentsMargins(margin, margin, margin, margin);
}

QString ITimeMsgBox::text() const
{
    return m_label->text();
}

void ITimeMsgBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_backgroundColor);
    painter.drawRoundedRect(rect(), m_radius, m_radius, Qt::AbsoluteSize);
}

QRect ITimeMsgBox::area() const
{
    if (parentWidget())
        return parentWidget()->rect();
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void ITimeMsgBox::showMessage(const QString &text, int fadeMs, int x, int y)
{
    setVisible(true);
    m_label->setText(text);
    m_label->adjustSize();
    adjustSize();
    if (x == -1000 && y == -1000) {
        const QRect a = area();
        x = (a.width() - width()) / 2 + a.left();
        y = (a.height() - height()) / 2 + a.top();
    }
    move(x, y);
    // A finished fade leaves the opacity at 0; without this the next message of a free-standing
    // toast would be invisible.
    setWindowOpacity(1.0);
    raise();
    setVisible(true);
    // With this as context the call is dropped if the toast is destroyed first.
    QTimer::singleShot(1000, this, [this, fadeMs] { fade(fadeMs); });
}

void ITimeMsgBox::showTopMessage(const QString &text)
{
    setVisible(true);
    m_label->setText(text);
    m_label->adjustSize();
    adjustSize();
    const QRect a = area();
    // In an area 1000 wide starting at 0, a toast 300 wide lands at x 350; this needs the size
    // from adjustSize above.
    const int x = (a.width() - width()) / 2 + a.left();
    const int y = int(120 * g_scale + a.top());
    showMessage(text, 1000, x, y);
}

void ITimeMsgBox::fade(int fadeMs)
{
    if (!m_animation) {
        m_animation = new QPropertyAnimation(this, "windowOpacity", this);
        connect(m_animation, &QPropertyAnimation::finished, this, &QWidget::close);
    }
    // Stopping before the end does not emit finished, so a restart does not close the toast.
    if (m_animation->state() == QAbstractAnimation::Running)
        m_animation->stop();
    m_animation->setDuration(fadeMs);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(0.0);
    m_animation->start();
}
