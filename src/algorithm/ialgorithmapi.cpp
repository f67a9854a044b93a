#include "algorithm/ialgorithmapi.h"

#include <QMutex>
#include <QMutexLocker>

#include <pagefix.h>
#include <scanrig.h>

namespace {

QMutex &scanrigLock()
{
    static QMutex lock;
    return lock;
}

QMutex &pagefixLock()
{
    static QMutex lock;
    return lock;
}

// Holds the image library's lock only if it is free right now.
class TryLocker
{
public:
    explicit TryLocker(QMutex &mutex) : m_mutex(mutex), m_locked(mutex.tryLock()) {}
    ~TryLocker()
    {
        if (m_locked)
            m_mutex.unlock();
    }
    bool locked() const { return m_locked; }

private:
    QMutex &m_mutex;
    bool m_locked;
};

} // namespace

int IAlgorithmApi::cvFindQuad(cv::Mat image, cv::Point *quad)
{
    TryLocker locker(pagefixLock());
    if (!locker.locked())
        return Busy;
    return findQuad(image, quad);
}

int IAlgorithmApi::cvFindDOCBorder(cv::Mat image, float *angle, float *x1, float *y1, float *x2, float *y2,
                                   float *x3, float *y3, float *x4, float *y4)
{
    TryLocker locker(pagefixLock());
    if (!locker.locked())
        return Busy;
    return findDOCBorder(image, angle, x1, y1, x2, y2, x3, y3, x4, y4);
}

int IAlgorithmApi::cvFindDOCMultiBorder(cv::Mat image, int *count, float *angle, float *x1, float *y1, float *x2,
                                        float *y2, float *x3, float *y3, float *x4, float *y4)
{
    TryLocker locker(pagefixLock());
    if (!locker.locked())
        return Busy;
    return findDOCMultiBorder(image, count, angle, x1, y1, x2, y2, x3, y3, x4, y4);
}

int IAlgorithmApi::initS()
{
    QMutexLocker locker(&scanrigLock());
    return zuna_RL_initS();
}

int IAlgorithmApi::lineControl(int on)
{
    QMutexLocker locker(&scanrigLock());
    return zuna_RL_lineControl(on);
}

int IAlgorithmApi::bridgeControl(int on)
{
    QMutexLocker locker(&scanrigLock());
    return zuna_RL_bridgeControl(on);
}
