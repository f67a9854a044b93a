#ifndef TIMERATIO_H
#define TIMERATIO_H

// Time compared with time on the same machine, never with a figure: work
// that must cost about what other work costs, whatever the machine's speed.

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <functional>

namespace kvtest {

// Whether work takes at most ratio times other: the best of turns runs of
// each, taken in turn (a busy machine slows a run now and then). Empty when
// it does, else what was measured.
inline QString withinRatio(const std::function<void()> &work, const std::function<void()> &other,
                           double ratio, int turns = 3)
{
    qint64 best = -1, otherBest = -1;
    const auto timed = [](const std::function<void()> &run) {
        QElapsedTimer clock;
        clock.start();
        run();
        return clock.nsecsElapsed();
    };
    for (int turn = 0; turn < turns; ++turn) {
        const qint64 a = timed(work);
        const qint64 b = timed(other);
        best = best < 0 ? a : std::min(best, a);
        otherBest = otherBest < 0 ? b : std::min(otherBest, b);
    }
    if (best <= ratio * double(otherBest))
        return QString();
    return QString("%1 ms against %2 ms").arg(best / 1e6, 0, 'f', 1).arg(otherBest / 1e6, 0, 'f', 1);
}

} // namespace kvtest

#endif // TIMERATIO_H
