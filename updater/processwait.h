// Waits for the program that handed over the update to be gone.
//
// A running executable is not locked on Linux: renaming it succeeds while
// the program is still shutting down, and a program restarted then would
// meet the single-instance guard of the old one and exit. So the wait first
// watches the process itself, then makes the probe. The probe gives the
// program's file a second name and takes it away again instead of renaming
// it, so that the file is never missing, also when the Updater is killed
// in the middle of it.
#pragma once

#include <QString>

#include <functional>

class ProcessWait
{
public:
    ProcessWait(qint64 pid, const QString &target);

    // True once the process no longer runs the target and the probe
    // succeeds; false when timeoutMs pass first.
    // Polls every pollMs.
    bool waitForUnlock(int timeoutMs = 30000, int pollMs = 500) const;
    // True once the process no longer runs the target, without the probe:
    // for a run that changes nothing in the program folder.
    bool waitForEnd(int timeoutMs = 30000, int pollMs = 500) const;

    // True while process pid runs the target executable. A process that has
    // ended (or is a zombie), does not exist, or runs another program (the
    // id was reused) does not.
    bool targetRunning() const;

    // Settles what the probe of an earlier, killed run left: the target put
    // back under its own name (an Updater that renamed it), or the second
    // name of the target removed. What it did, for the log; empty: nothing.
    QString settleProbe() const;

    QString probePath() const { return m_target + ".test_rename"; }

private:
    bool probe() const;
    static bool waitFor(const std::function<bool()> &done, int timeoutMs, int pollMs);

    qint64 m_pid;
    QString m_target;
};
