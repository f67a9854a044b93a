/*
 * Starts threads so that a refusal by the system ends in fewer threads or a false return, not in
 * an exception or a silent failure.
 */
#include "workerthreads.h"

#include <sched.h>

#include <QDebug>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

int usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return CPU_COUNT(&cores);
    return std::max(1, QThread::idealThreadCount());
}

std::vector<std::thread> startWorkerThreads(int count, const std::function<void()> &work)
{
    std::vector<std::thread> threads;
    threads.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error &e) {
            qDebug() << "worker thread not started:" << e.what() << "- working with" << threads.size();
            // The threads already started stay in the vector: destroying a joinable std::thread
            // would terminate the process.
            break;
        }
    }
    return threads;
}

bool startQThread(QThread *thread, QString *reason)
{
    thread->start();
    // isFinished covers a thread whose run ended before this check, which isRunning alone would
    // take for one never started.
    if (thread->isRunning() || thread->isFinished())
        return true;
    // Qt keeps pthread_create's answer to itself; a process at its limits
    // is refused with this one.
    *reason = QString::fromLocal8Bit(std::strerror(EAGAIN));
    return false;
}
