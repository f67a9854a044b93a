#include "service/iservice.h"

#include "iapplication.h"
#include "mainframe.h"
#include "customui/visualizer/ivisualizer.h"

IService::IService(QObject *parent) : QObject(parent)
{
}

bool IService::init(IApplication *app)
{
    m_app = app;
    if (m_app)
        m_mainFrame = m_app->getMainFrame();
    // The services draw on the visualizer screen's board; a build variant
    // without that screen leaves it null and the board commands do nothing.
    if (m_mainFrame && m_mainFrame->visualizer())
        m_board = m_mainFrame->visualizer()->board();
    return true;
}

IApplication *IService::application() const
{
    return m_app;
}

MainFrame *IService::mainFrame() const
{
    return m_mainFrame;
}

IBoard *IService::board() const
{
    return m_board;
}

void IService::readConfigure()
{
}
