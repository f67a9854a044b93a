// Waits for the program that handed over the update to be gone.
//
// A running executable is not locked on Linux: renaming it succeeds while
// the program is still shutting down, and a program restarted then would
// meet the single-instance guard of the old one and exit. So the wait first
// watches the process itself, then makes the rename probe.
#pragma once

#include <QString>

class ProcessWait
{
public:
    ProcessWait(qint64 pid, const QString &target);

    // True once the process no longer runs the target and the target can be
    // renamed (and is renamed back); false when timeoutMs pass first.
    // Polls every pollMs.
    bool waitForUnlock(int timeoutMs = 30000, int pollMs = 500) const;

    // True while process pid runs the target executable. A process that has
    // ended (or is a zombie), does not exist, or runs another program (the
    // id was reused) does not.
    bool targetRunning() const;

    // Puts the target back under its own name when a probe of an earlier,
    // killed run left it renamed. True when it did so.
    bool restoreProbe() const;

    QString probePath() const { return m_target + ".test_rename"; }

private:
    qint64 m_pid;
    QString m_target;
};
