/*
 * Lends pixel buffers out as QImages and gets them back through the image's cleanup function.
 * take() picks or makes a buffer under the pool's lock, while release() takes no lock and only
 * clears the atomic flag, on whichever thread drops the last copy. Each image carries its own
 * shared_ptr to the buffer.
 */
#include "camera/framepool.h"

#include <algorithm>
#include <atomic>

#include <QMutexLocker>

struct FramePool::Buffer
{
    QSize size;
    std::vector<uchar> bytes;
    // Set while a frame holds the buffer.
    std::atomic<bool> busy{false};
};

FramePool::FramePool(int keep) : m_keep(std::max(1, keep)) {}

FramePool::~FramePool() = default;

QImage FramePool::take(const QSize &size)
{
    if (size.isEmpty())
        return QImage();
    std::shared_ptr<Buffer> chosen;
    {
        QMutexLocker locker(&m_lock);
        // Buffers of an earlier size go once no frame holds them.
        m_buffers.erase(std::remove_if(m_buffers.begin(), m_buffers.end(),
                                       [&](const std::shared_ptr<Buffer> &b) {
                                           return b->size != size && !b->busy.load();
                                       }),
                        m_buffers.end());
        for (const std::shared_ptr<Buffer> &b : m_buffers) {
            if (!b->busy.load()) {
                chosen = b;
                break;
            }
        }
        if (!chosen) {
            chosen = std::make_shared<Buffer>();
            chosen->size = size;
            // Four bytes per pixel and no row padding, matching the stride passed to QImage: 1600
            // x 1200 takes 7,680,000 bytes.
            chosen->bytes.resize(size_t(size.width()) * size_t(size.height()) * 4);
            ++m_allocations;
            // More frames in flight than the pool keeps: this one is freed
            // with its last frame.
            if (int(m_buffers.size()) < m_keep)
                m_buffers.push_back(chosen);
        }
        // Set while the lock is still held, so that two callers cannot pick the same free buffer.
        chosen->busy = true;
    }
    auto *holder = new std::shared_ptr<Buffer>(chosen);
    return QImage(chosen->bytes.data(), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32,
                  &FramePool::release, holder);
}

int FramePool::allocations() const
{
    QMutexLocker locker(&m_lock);
    return m_allocations;
}

void FramePool::release(void *holder)
{
    auto *buffer = static_cast<std::shared_ptr<Buffer> *>(holder);
    (*buffer)->busy = false;
    delete buffer;
}
