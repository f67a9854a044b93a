// Building and running the main window: the one part of the application
// object that knows the window above the panels and screens.
#include "iapplication.h"

#include "board/iboard.h"
#include "customui/visualizer/ivisualizer.h"
#include "iglobals.h"
#include "mainframe.h"
#include "service/iboardservice.h"
#include "service/iconfigureservice.h"
#include "widgets/toolkitwindow.h"

#include <QDebug>
#include <QProcess>
#include <QScreen>

void IApplication::createMainFrame()
{
    if (m_mainFrame)
        return;
    const QRect geometry = primaryScreen() ? primaryScreen()->geometry() : QRect(0, 0, 1920, 1080);
    computeScaleFactors(geometry, g_scaleX, g_scale, g_scaleY);
    qDebug() << "auto adjsize: " << g_scaleX << g_scaleY << g_scale << geometry.width() << geometry.height();

    // The main window reads the configuration and writes it back when it closes.
    m_mainFrame = new MainFrame(this, nullptr);
    m_mainWindow = m_mainFrame;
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
        deleteMainFrame();
        const bool started = QProcess::startDetached(m_restartProgram, m_restartArguments);
        qDebug() << "restart:" << m_restartProgram << m_restartArguments << started;
        m_restartProgram.clear();
        m_restartArguments.clear();
    }
    return code;
}
