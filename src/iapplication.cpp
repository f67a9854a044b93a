#include "iapplication.h"

#include <QDebug>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include "board/iboard.h"
#include "customui/doccamera/idoccamera.h"
#include "customui/docscan/idocscan.h"
#include "customui/document/idocument.h"
#include "customui/scanner/iscanner.h"
#include "customui/visualizer/ivisualizer.h"
#include "iglobals.h"
#include "mainframe.h"
#include "service/iboardservice.h"
#include "service/iconfigureservice.h"
#include "singleinstance.h"
#include "widgets/toolkitwindow.h"

IApplication::IApplication(const QString &id, int &argc, char **argv)
    : QApplication(argc, argv), m_guard(new SingleInstanceGuard(id, this))
{
    // Resources of a static library are only linked in when referenced.
    Q_INIT_RESOURCE(utils);
    connect(m_guard, &SingleInstanceGuard::messageReceived, this, &IApplication::messageReceived);
}

IApplication::~IApplication()
{
    delete m_mainFrame;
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

void IApplication::computeScaleFactors(const QRect &geometry, double &scaleX, double &scale, double &scaleY)
{
    const int w = geometry.width();
    const int h = geometry.height();
    double sx = w / 1920.0;
    double sy = h / 1080.0;
    // Single precision on purpose: it decides which side a 16:9 screen falls on.
    const float r = float(w) / float(h);
    const float d = float(r - 1.7777777777777777);
    double s = d < 0 ? sx : sy;
    if (sx < 1.0 && sx < 0.625) {
        sx = w / 1200.0;
        sy = sx;
        s = sx;
    }
    scaleX = sx;
    scale = s;
    scaleY = sy;
}

void IApplication::createMainFrame()
{
    if (m_mainFrame)
        return;
    const QRect geometry = primaryScreen() ? primaryScreen()->geometry() : QRect(0, 0, 1920, 1080);
    computeScaleFactors(geometry, g_scaleX, g_scale, g_scaleY);
    qDebug() << "auto adjsize: " << g_scaleX << g_scaleY << g_scale << geometry.width() << geometry.height();

    // The main window reads the configuration and writes it back when it closes.
    m_mainFrame = new MainFrame(this, nullptr);
    setToolkitMainWindow(m_mainFrame);

    // The services draw on the visualizer screen's board; a build variant
    // without that screen leaves it null and the board commands do nothing.
    IBoard *board = m_mainFrame->visualizer() ? m_mainFrame->visualizer()->board() : nullptr;
    IBoardService::instance()->init(this, m_mainFrame, board);
    IBoardService::instance()->readConfigure();
    IConfigureService::instance()->init(this, m_mainFrame, board);

    m_mainFrame->InitData();
}

int IApplication::exec()
{
    createMainFrame();
    const int code = QApplication::exec();
    if (!m_restartProgram.isEmpty()) {
        delete m_mainFrame;
        m_mainFrame = nullptr;
        const bool started = QProcess::startDetached(m_restartProgram, m_restartArguments);
        qDebug() << "restart:" << m_restartProgram << m_restartArguments << started;
        m_restartProgram.clear();
        m_restartArguments.clear();
    }
    return code;
}

void IApplication::restartAtExit(const QString &program, const QStringList &arguments)
{
    m_restartProgram = program;
    m_restartArguments = arguments;
}

bool IApplication::notify(QObject *receiver, QEvent *event)
{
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
    return m_mainFrame;
}

void IApplication::raiseOnMessage(const QString &message)
{
    if (message != "raise_window_noop")
        return;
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

MainFrame *IApplication::getMainFrame() const
{
    return m_mainFrame;
}

IScanner *IApplication::getScanner() const
{
    return m_mainFrame ? m_mainFrame->scanner() : nullptr;
}

IDocScan *IApplication::getDocScan() const
{
    return m_mainFrame ? m_mainFrame->docScan() : nullptr;
}

IDocument *IApplication::getDocument() const
{
    return m_mainFrame ? m_mainFrame->document() : nullptr;
}

IDoccamera *IApplication::getDoccamera() const
{
    return m_mainFrame ? m_mainFrame->doccamera() : nullptr;
}

IVisualizer *IApplication::getVisualizer() const
{
    return m_mainFrame ? m_mainFrame->visualizer() : nullptr;
}

ICaptureScreen *IApplication::captureScreen(int page) const
{
    switch (page) {
    case PageScanner:
        return getScanner();
    case PageVisualizer:
        return getVisualizer();
    case PageDoccamera:
        return getDoccamera();
    case PageDocScan:
        return getDocScan();
    default:
        return nullptr;
    }
}

ICaptureScreen *IApplication::currentCaptureScreen() const
{
    return captureScreen(int(g_currentMode));
}

IDocumentWorkspace *IApplication::documentWorkspace() const
{
    return getDocument();
}
