#ifndef KV_TEST_BOOKTASKHOLD_H
#define KV_TEST_BOOKTASKHOLD_H

#include <QObject>
#include <QSemaphore>

#include <atomic>
#include <memory>

#include "iimagetansformthread.h"

// Holds the processing thread's book task inside the first answer it gives
// (a book job without a picture is answered at once with an error) until
// released: the task counts as running, and book jobs handed over meanwhile
// wait.
class BookTaskHold
{
public:
    explicit BookTaskHold(IImageTansformThread *thread)
        : m_gate(std::make_shared<QSemaphore>()), m_held(std::make_shared<QSemaphore>())
    {
        m_connection = QObject::connect(
            thread, &IImageTansformThread::sgError, thread,
            [gate = m_gate, held = m_held, first = std::make_shared<std::atomic<bool>>(true)](
                IImageTansformThread::ErrorCode, const QString &) {
                if (!first->exchange(false))
                    return;
                held->release();
                gate->acquire();
            },
            Qt::DirectConnection);
    }
    ~BookTaskHold()
    {
        release();
        QObject::disconnect(m_connection);
    }
    BookTaskHold(const BookTaskHold &) = delete;
    BookTaskHold &operator=(const BookTaskHold &) = delete;

    // True once the task is held, at most ms from now.
    bool waitHeld(int ms) { return m_held->tryAcquire(1, ms); }
    void release()
    {
        if (!m_released)
            m_gate->release();
        m_released = true;
    }

private:
    // Shared with the held task, which may still hold them after release.
    std::shared_ptr<QSemaphore> m_gate;
    std::shared_ptr<QSemaphore> m_held;
    QMetaObject::Connection m_connection;
    bool m_released = false;
};

#endif
