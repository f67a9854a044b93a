/*
 * Puts one lock around the image library and another around the scanner library, so that calls
 * made through these wrappers run one at a time in each. Most image calls wait for their turn,
 * whereas the three border and quad searches return Busy at once when the image lock is taken.
 * With separate locks, a light can be switched while a long picture operation runs.
 */
#include "algorithm/ialgorithmapi.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <pagefix.h>
#include <scanrig.h>

namespace {

// Created on first use, which C++ makes thread-safe. The mutex is not recursive, so code holding
// it must not call another wrapper that takes the same lock, or the thread would wait for itself.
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
    // Unlocks only what this object locked itself; after a failed tryLock the mutex belongs to
    // another holder.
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

cv::Mat IAlgorithmApi::cvAncientBookinpain(cv::Mat image)
{
    // The by-value cv::Mat shares its pixels with the caller's, so the lock guards the library but
    // not the pixels; no other thread should change them during the call.
    QMutexLocker locker(&pagefixLock());
    return ancientBookinpain(image);
}

cv::Mat IAlgorithmApi::cvBillHoleFill(cv::Mat image)
{
    QMutexLocker locker(&pagefixLock());
    return zuna_RL_billHoleFill(image);
}

cv::Mat IAlgorithmApi::cvInpainBorder(cv::Mat image)
{
    QMutexLocker locker(&pagefixLock());
    return inpainBorder(image);
}

cv::Mat IAlgorithmApi::cvImagePatternBlackWhite(cv::Mat image)
{
    QMutexLocker locker(&pagefixLock());
    return imagePattern_BlackWhite(image);
}

cv::Mat IAlgorithmApi::cvImagePatternSeal(cv::Mat image)
{
    QMutexLocker locker(&pagefixLock());
    return imagePattern_Seal(image);
}

cv::Mat IAlgorithmApi::cvImagePatternIDcardBG(cv::Mat image)
{
    QMutexLocker locker(&pagefixLock());
    return imagePattern_IDcardBG(image);
}

int IAlgorithmApi::cvBookSpreadNoLaser(cv::Mat image, cv::Mat *spread, cv::Mat *left, cv::Mat *right,
                                       int splitPages, int *blankPages, int trim, int removeBlankPage,
                                       int fingerCots)
{
    QMutexLocker locker(&pagefixLock());
    return bookSpreadNoLaser(image, spread, left, right, splitPages, blankPages, trim, removeBlankPage,
                             fingerCots);
}

void IAlgorithmApi::releaseBookWorkingPictures()
{
    // Waits for a running spread to end, so the working pictures are not released in the middle of
    // it.
    QMutexLocker locker(&pagefixLock());
    releaseLaserWorkingPictures();
}

int IAlgorithmApi::cvBookSpreadWithLaser(cv::Mat image, cv::Mat plain, cv::Mat laser, cv::Mat *spread,
                                         cv::Mat *left, cv::Mat *right, int splitPages, int *blankPages,
                                         int trim, int removeBlankPage, int fingerCots)
{
    QMutexLocker locker(&pagefixLock());
    return bookSpreadWithLaser(image, plain, laser, spread, left, right, splitPages, blankPages, trim,
                               removeBlankPage, fingerCots);
}

int IAlgorithmApi::cvCorrectQuad(cv::Mat image, cv::Mat &result, cv::Point *quad)
{
    qDebug() << "cvCorrectQuad--1";
    int code;
    {
        // The inner block ends the lock before the second log line, so logging does not hold up
        // other callers.
        QMutexLocker locker(&pagefixLock());
        code = CorrectQuad(image, result, quad);
    }
    qDebug() << "cvCorrectQuad--2" << code;
    return code;
}

int IAlgorithmApi::cvSetMachineType(int type)
{
    QMutexLocker locker(&pagefixLock());
    return setMachineType(type);
}

int IAlgorithmApi::operateFinish(int flag)
{
    QMutexLocker locker(&scanrigLock());
    return zuna_RL_OperateFinish(flag);
}

int IAlgorithmApi::cvFindQuad(cv::Mat image, cv::Point *quad)
{
    TryLocker locker(pagefixLock());
    // On Busy the library was not called and quad keeps its old contents, so the caller must check
    // the code before using it.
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

int IAlgorithmApi::cvFindDOCMultiBorder(cv::Mat image, int *count, float *angle, float *x1, float *y1,
                                        float *x2, float *y2, float *x3, float *y3, float *x4, float *y4)
{
    // Busy leaves all outputs untouched, count included.
    TryLocker locker(pagefixLock());
    if (!locker.locked())
        return Busy;
    return findDOCMultiBorder(image, count, angle, x1, y1, x2, y2, x3, y3, x4, y4);
}

int IAlgorithmApi::initS()
{
    // The lock puts the calls in order but does not move them to one thread: COM is entered on
    // whichever thread calls this.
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
