#ifndef WORKERTHREADS_H
#define WORKERTHREADS_H

#include <functional>
#include <thread>
#include <vector>

class QString;
class QThread;

// The cores this process may run on: its CPU affinity (taskset, cgroup
// cpusets), which QThread::idealThreadCount does not heed. At least 1.
int usableCores();

// Up to count threads, each running work. A thread the system cannot start
// is left out: fewer are started, none when none can be, and the caller then
// does the work itself. The caller joins those returned.
std::vector<std::thread> startWorkerThreads(int count, const std::function<void()> &work);

// Starts thread. QThread::start only logs a thread the system will not give
// (too many threads, too little memory): then this is false, with the
// system's reason in reason, and nothing runs on the thread.
bool startQThread(QThread *thread, QString *reason);

#endif // WORKERTHREADS_H
