#include "ffmpeg/istreamthread.h"

#include "workerthreads.h"

#include <QDebug>

IStreamThread::IStreamThread(QObject *parent) : QThread(parent) {}

IStreamThread::~IStreamThread()
{
    destroyThread();
}

bool IStreamThread::startPump(QString *reason)
{
    // Set here, not in run(): a stop that comes before the thread is
    // scheduled must not be undone.
    m_running = true;
    return startQThread(this, reason);
}

void IStreamThread::setInterval(const int &ms)
{
    m_interval = ms;
}

void IStreamThread::stop()
{
    m_running = false;
}

void IStreamThread::destroyThread()
{
    // Also after stop(): the thread may still be inside its emission, and
    // deleting a running thread ends the program.
    m_running = false;
    quit();
    if (isRunning()) {
        wait();
        qDebug() << "thread exit: " << QThread::currentThreadId();
    }
}

void IStreamThread::run()
{
    do {
        emit sgReadStream();
        if (m_interval > 0)
            msleep(static_cast<unsigned long>(m_interval.load()));
    } while (m_running);
    qDebug() << "stop encode thread";
}
