/*
 * Hands out indices in order to worker threads and lets the caller wait for each result. run
 * claims the next index under the lock, works unlocked and marks it done; take waits for that mark
 * and then raises m_taken, which lets workers go on. The destructor sets the stop flag under the
 * same lock, wakes the workers and joins them.
 */
#include "workahead.h"

#include <algorithm>

#include "workerthreads.h"

WorkAhead::WorkAhead(int count, int threads, int ahead, Work work)
    : m_count(std::max(0, count)), m_ahead(std::max(0, ahead)), m_work(std::move(work)),
      m_done(size_t(m_count), false)
{
    m_threads = startWorkerThreads(std::min(threads, m_count), [this] { run(); });
}

WorkAhead::~WorkAhead()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_room.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void WorkAhead::run()
{
    for (;;) {
        int i = 0;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // With a bound of 2, items 0 and 1 may start before anything is taken; item 2 waits
            // until take(0) sets m_taken to 1.
            m_room.wait(lock, [this] {
                return m_stop || m_next >= m_count || m_ahead == 0 || m_next < m_taken + m_ahead;
            });
            if (m_stop || m_next >= m_count)
                return;
            i = m_next++;
        }
        // Only this thread touches item i until it is marked done.
        m_work(i);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_done[size_t(i)] = true;
        }
        m_ready.notify_all();
    }
}

void WorkAhead::take(int index)
{
    if (m_threads.empty()) {
        if (!m_done[size_t(index)]) {
            m_work(index);
            m_done[size_t(index)] = true;
        }
        return;
    }
    std::unique_lock<std::mutex> lock(m_lock);
    m_ready.wait(lock, [this, index] { return bool(m_done[size_t(index)]); });
    m_taken = std::max(m_taken, index + 1);
    lock.unlock();
    m_room.notify_all();
}
