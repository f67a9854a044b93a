#include "service/iservice.h"

#include "iapplication.h"

IService::IService(QObject *parent) : QObject(parent)
{
}

bool IService::init(IApplication *app)
{
    m_app = app;
    if (m_app)
        m_mainFrame = m_app->getMainFrame();
    // The board is the visualizer screen's; there is none until the main
    // window builds that screen, so it stays null here.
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
