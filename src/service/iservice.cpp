/*
 * Stores the three pointers handed to init and returns them unchanged; until init runs, the
 * getters return null, and the base readConfigure does nothing.
 */
#include "service/iservice.h"

IService::IService(QObject *parent) : QObject(parent) {}

bool IService::init(IApplication *app, MainFrame *mainFrame, IBoard *board)
{
    m_app = app;
    m_mainFrame = mainFrame;
    m_board = board;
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

void IService::readConfigure() {}
