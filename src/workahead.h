#ifndef WORKAHEAD_H
#define WORKAHEAD_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The items of a list worked on ahead, in order, on worker threads of their
// own, while the caller takes them in order: the caller waits no longer than
// its slowest item. With a bound, the workers stay at most that many items
// ahead of the last one taken, so the memory stays the same however long the
// list is. A thread the system will not start is left out (startWorkerThreads):
// without any, each item is worked on by the caller when it is taken.
class WorkAhead
{
public:
    using Work = std::function<void(int index)>;

    // work(index) for every index below count, on up to threads threads;
    // ahead 0: no bound.
    WorkAhead(int count, int threads, int ahead, Work work);
    // Items not begun are given up; those under way are waited for.
    ~WorkAhead();
    WorkAhead(const WorkAhead &) = delete;
    WorkAhead &operator=(const WorkAhead &) = delete;

    // Returns once item index is done (done here without a worker).
    void take(int index);

private:
    void run();

    const int m_count;
    const int m_ahead;
    const Work m_work;
    std::vector<bool> m_done;
    std::mutex m_lock;
    std::condition_variable m_room;
    std::condition_variable m_ready;
    int m_next = 0;
    int m_taken = 0;
    bool m_stop = false;
    // Last: started once everything above is set.
    std::vector<std::thread> m_threads;
};

#endif // WORKAHEAD_H
