#ifndef TIMEDJOB_H
#define TIMEDJOB_H

// A batch job of the processing thread timed from its start to its end.

#include <chrono>
#include <functional>

#include <QEventLoop>
#include <QObject>

#include "iimagetansformthread.h"

// Runs what start hands to the thread and waits for its progress to reach
// 100 (or 0: stopped, or nothing written); the seconds it took.
inline double timedJob(IImageTansformThread &thread, const std::function<void()> &start)
{
    QEventLoop loop;
    const QMetaObject::Connection done =
        QObject::connect(&thread, &IImageTansformThread::sgScheduleValue, &loop, [&loop](int value) {
            if (value == 100 || value == 0)
                loop.quit();
        });
    const auto t0 = std::chrono::steady_clock::now();
    start();
    loop.exec();
    QObject::disconnect(done);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

#endif // TIMEDJOB_H
