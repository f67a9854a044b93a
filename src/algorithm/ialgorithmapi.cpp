#include "algorithm/ialgorithmapi.h"

#include <QMutex>
#include <QMutexLocker>

#include <scanrig.h>

namespace {

QMutex &scanrigLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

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
