#ifndef KV_TEST_POOLBLOCKER_H
#define KV_TEST_POOLBLOCKER_H

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

// Keeps every thread of the global pool busy until released, so work queued
// on the pool waits.
class PoolBlocker
{
public:
    PoolBlocker() : m_gate(std::make_shared<QSemaphore>())
    {
        auto started = std::make_shared<QSemaphore>();
        m_count = QThreadPool::globalInstance()->maxThreadCount();
        for (int i = 0; i < m_count; ++i) {
            QThreadPool::globalInstance()->start([gate = m_gate, started] {
                started->release();
                gate->acquire();
            });
        }
        started->acquire(m_count);
    }
    ~PoolBlocker() { release(); }
    void release()
    {
        m_gate->release(m_count);
        m_count = 0;
    }

private:
    // Shared with the blocked tasks, which may still hold it after release.
    std::shared_ptr<QSemaphore> m_gate;
    int m_count = 0;
};

#endif
