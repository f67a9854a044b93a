/*
 * Wraps QApplication around a single-instance guard and one main window. Instance checks and
 * messages go to m_guard, while the getters for panels and screens ask the main window on each
 * call and give null when there is none. Events pass through notify, which announces mouse moves,
 * presses and releases before delivering them. The restart data is only stored here.
 */
#include "iapplication.h"

#include <QDebug>
#include <QMouseEvent>
#include <QWidget>

#include "customui/utils/imainwindow.h"
#include "iglobals.h"
#include "singleinstance.h"

IApplication::IApplication(const QString &id, int &argc, char **argv)
    : QApplication(argc, argv), m_guard(new SingleInstanceGuard(id, this))
{
    // Resources of a static library are only linked in when referenced.
    Q_INIT_RESOURCE(utils);
    connect(m_guard, &SingleInstanceGuard::messageReceived, this, &IApplication::messageReceived);
}

IApplication::~IApplication()
{
    // Widgets must go while the QApplication still exists, and its base destructor runs only after
    // this body.
    deleteMainFrame();
}

void IApplication::deleteMainFrame()
{
    delete m_mainWindow;
    m_mainWindow = nullptr;
    m_mainFrame = nullptr;
}

bool IApplication::isRunning()
{
    return m_guard->isRunning();
}

bool IApplication::sendMessage(const QString &message, int timeoutMs)
{
    return m_guard->sendMessage(message, timeoutMs);
}

void IApplication::releaseInstance()
{
    m_guard->release();
}

void IApplication::computeScaleFactors(const QRect &geometry, double &scaleX, double &scale, double &scaleY)
{
    const int w = geometry.width();
    const int h = geometry.height();
    double sx = w / 1920.0;
    double sy = h / 1080.0;
    // Single precision on purpose: it decides which side a 16:9 screen falls on.
    const float r = float(w) / float(h);
    const float d = float(r - 1.7777777777777777);
    // The smaller of the two factors: 1280 x 1024 is narrower than 16:9, so the width's 0.667 is
    // taken, not the height's 0.948.
    double s = d < 0 ? sx : sy;
    // 0.625 of 1920 is 1200, so screens narrower than that use the width alone for all three
    // factors: 1024 gives 1024 / 1200 = 0.853.
    if (sx < 1.0 && sx < 0.625) {
        sx = w / 1200.0;
        sy = sx;
        s = sx;
    }
    scaleX = sx;
    scale = s;
    scaleY = sy;
}

void IApplication::restartAtExit(const QString &program, const QStringList &arguments)
{
    m_restartProgram = program;
    m_restartArguments = arguments;
}

bool IApplication::notify(QObject *receiver, QEvent *event)
{
    // The event lives only for this call, so slots need a direct connection. One mouse action may
    // pass here more than once, as Qt delivers it to the window and then to a widget.
    switch (event->type()) {
    case QEvent::MouseMove:
        emit sgGMouseMoveEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonPress:
        emit sgGMousePressEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        emit sgGMouseReleaseEvent(static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}

QWidget *IApplication::topWindow() const
{
    return m_mainWindow ? m_mainWindow->widget() : nullptr;
}

void IApplication::raiseOnMessage(const QString &message)
{
    if (message != "raise_window_noop")
        return;
    // A message can come before the window is built or after it is gone.
    QWidget *window = topWindow();
    if (!window)
        return;
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->activateWindow();
        window->raise();
    }
}

IScanner *IApplication::getScanner() const
{
    return m_mainWindow ? m_mainWindow->scanner() : nullptr;
}

IDocScan *IApplication::getDocScan() const
{
    return m_mainWindow ? m_mainWindow->docScan() : nullptr;
}

IDocument *IApplication::getDocument() const
{
    return m_mainWindow ? m_mainWindow->document() : nullptr;
}

IDoccamera *IApplication::getDoccamera() const
{
    return m_mainWindow ? m_mainWindow->doccamera() : nullptr;
}

IVisualizer *IApplication::getVisualizer() const
{
    return m_mainWindow ? m_mainWindow->visualizer() : nullptr;
}

ICaptureScreen *IApplication::captureScreen(int page) const
{
    return m_mainWindow ? m_mainWindow->captureScreen(page) : nullptr;
}

ICaptureScreen *IApplication::currentCaptureScreen() const
{
    // The mode's number serves as the page type.
    return captureScreen(int(g_currentMode));
}

IDocumentWorkspace *IApplication::documentWorkspace() const
{
    return m_mainWindow ? m_mainWindow->documentWorkspace() : nullptr;
}
