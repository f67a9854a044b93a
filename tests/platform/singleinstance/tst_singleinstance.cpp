/*
 * Checks the single-instance guard across real processes: a peer program holds an id, probes it or
 * sends to it, while some tests hold the guard in this process. startHolder succeeds only once the
 * peer has printed that it holds the guard, so a later probe cannot race its start. runPeer
 * returns the peer's exit code, where 1 from a probe means another instance runs and 0 from a send
 * means the text was taken. Each test uses ids of its own, so a lock left by one does not touch
 * the next.
 */
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <signal.h>

#include "singleinstance.h"
#include "testpaths.h"

class TestSingleInstance : public QObject
{
    Q_OBJECT
private:
    // Starts a holder and waits until it owns the guard.
    bool startHolder(QProcess &p, const QString &id, int seconds = 20)
    {
        p.setProgram(kvtest::testPath("KV_PEER_PATH"));
        p.setArguments({"hold", id, QString::number(seconds)});
        p.start();
        if (!p.waitForStarted(15000))
            return false;
        // Output can arrive in pieces, so this waits for a whole line. A peer that finds the id
        // taken exits without printing, which ends the wait with false.
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(15000))
                return false;
        }
        return p.readLine().trimmed() == "holding";
    }
    // A timeout gives -1, which matches neither expected code. The wait does not run this
    // process's event loop.
    int runPeer(const QStringList &args)
    {
        QProcess p;
        p.start(kvtest::testPath("KV_PEER_PATH"), args);
        if (!p.waitForFinished(30000))
            return -1;
        return p.exitCode();
    }

private slots:
    void firstInstanceHoldsAndLaterOnesSeeIt()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, "alpha"));
        QCOMPARE(runPeer({"probe", "alpha"}), 1);
        // Another id is another program.
        QCOMPARE(runPeer({"probe", "beta"}), 0);
        holder.kill();
        holder.waitForFinished();
    }

    void messageReachesTheRunningInstance()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, "gamma"));
        QCOMPARE(runPeer({"send", "gamma", "raise_window_noop"}), 0);
        // The line may already be buffered, and waitForReadyRead alone would then wait for more
        // output that never comes.
        QVERIFY(holder.canReadLine() || holder.waitForReadyRead(15000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("got:raise_window_noop"));
        QCOMPARE(runPeer({"send", "gamma", QString::fromUtf8("Grüße quit")}), 0);
        QVERIFY(holder.canReadLine() || holder.waitForReadyRead(15000));
        QCOMPARE(QString::fromUtf8(holder.readLine().trimmed()), QString::fromUtf8("got:Grüße quit"));
        holder.kill();
        holder.waitForFinished();
    }

    void sendWithoutInstanceFailsWithinTimeout()
    {
        SingleInstanceGuard guard("nobody-here");
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!guard.sendMessage("raise_window_noop", 300));
        QVERIFY(timer.elapsed() < 3000);
    }

    void isRunningIsEvaluatedAfresh()
    {
        SingleInstanceGuard guard("delta");
        QProcess holder;
        QVERIFY(startHolder(holder, "delta"));
        QVERIFY(guard.isRunning());
        QCOMPARE(runPeer({"send", "delta", "quit"}), 0);
        QVERIFY(holder.waitForFinished(15000));
        // The holder is gone: the next check takes over.
        QVERIFY(!guard.isRunning());
        // Asking also claims the free id: a repeated call still answers false for our own hold,
        // while the probe from another process now sees it.
        QVERIFY(!guard.isRunning());
        QCOMPARE(runPeer({"probe", "delta"}), 1);
    }

    // A holder that ends its start lets go first: the next start becomes
    // the instance while this one is still alive.
    void releasedHolderLetsTheNextOneIn()
    {
        SingleInstanceGuard guard("zeta");
        QVERIFY(!guard.isRunning());
        QCOMPARE(runPeer({"probe", "zeta"}), 1);
        guard.release();
        QVERIFY(!QFile::exists(guard.socketPath()));
        QCOMPARE(runPeer({"probe", "zeta"}), 0);
    }

    void crashedHolderDoesNotBlock()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, "epsilon"));
        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished(15000));
        SingleInstanceGuard guard("epsilon");
        // Lock and socket files of the dead holder are still there.
        QVERIFY(QFile::exists(guard.lockFilePath()));
        QVERIFY(!guard.isRunning());
        QSignalSpy spy(&guard, &SingleInstanceGuard::messageReceived);
        // The sender is not started through runPeer, because the guard here needs a running event
        // loop to report the message; the timed compare below spins it.
        QProcess sender;
        sender.start(kvtest::testPath("KV_PEER_PATH"), {"send", "epsilon", "raise_window_noop"});
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 15000);
        QCOMPARE(spy.at(0).at(0).toString(), QString("raise_window_noop"));
        // The event loop above may already have seen it finish.
        if (sender.state() != QProcess::NotRunning)
            QVERIFY(sender.waitForFinished(15000));
        QCOMPARE(sender.exitCode(), 0);
    }

    void lockFilesAreKeyedByIdAndUser()
    {
        // None of the three is asked isRunning, so the path is known without holding the lock.
        SingleInstanceGuard a("Doccamera"), b("Doccamera"), c("Other");
        QCOMPARE(a.lockFilePath(), b.lockFilePath());
        QVERIFY(a.lockFilePath() != c.lockFilePath());
        QVERIFY(a.lockFilePath().startsWith(SingleInstanceGuard::lockDirectory()));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
