#ifndef FRAMEPOOL_H
#define FRAMEPOOL_H

#include <memory>
#include <vector>

#include <QImage>
#include <QMutex>
#include <QSize>

// Frame buffers for a live stream: a frame is written once into a buffer no
// one else holds and then travels as a QImage that shares it; the buffer
// comes back when the last copy of that QImage is gone. A steady stream thus
// cycles through a few buffers instead of allocating one per frame, however
// long the board keeps the latest frame. The buffers outlive the pool while
// a frame still holds one.
class FramePool
{
public:
    explicit FramePool(int keep = kKeep);
    ~FramePool();
    FramePool(const FramePool &) = delete;
    FramePool &operator=(const FramePool &) = delete;

    // A writable RGB32 frame of the size that nobody else holds; its pixels
    // are whatever the buffer held before.
    QImage take(const QSize &size);

    // Buffers made so far; a steady stream stops adding to it.
    int allocations() const;

private:
    struct Buffer;
    static void release(void *holder);

    // Three frames live at once in the steady state (the one written, the
    // camera's latest, the one on the board) and one or two more are on
    // their way between threads.
    static constexpr int kKeep = 6;

    const int m_keep;
    mutable QMutex m_lock;
    std::vector<std::shared_ptr<Buffer>> m_buffers;
    int m_allocations = 0;
};

#endif // FRAMEPOOL_H
