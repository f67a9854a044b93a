/*
 * Runs the crash probe as a child process and checks what its death leaves behind, since a crash
 * inside the test itself would end the test run. runProbe passes the probe a dump folder, a marker
 * file, a thread and a kind of crash, and brings back how it ended and what it printed. The tests
 * then set three records against each other: the probe's output, the line its callback appended to
 * the marker, and the dump file. A fresh temporary folder for each run keeps old dumps out of the
 * count.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include "testpaths.h"

class TestCrashHandler : public QObject
{
    Q_OBJECT

private slots:
    void crashLeavesOneDump_data();
    void crashLeavesOneDump();
    void missingFolderReportsFailure();

private:
    struct Run
    {
        QProcess::ExitStatus status;
        int exitCode;
        QString out;
    };
    Run runProbe(const QString &folder, const QString &marker, const QString &where, const QString &kind);
};

TestCrashHandler::Run TestCrashHandler::runProbe(const QString &folder, const QString &marker,
                                                 const QString &where, const QString &kind)
{
    QProcess p;
    p.start(kvtest::testPath("KV_CRASHPROBE"), {folder, marker, where, kind});
    // False also when the program could not be started. A killed child would count as a crash, so
    // a normal exit with code -1 is returned instead, which fails the callers' first comparison.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {QProcess::NormalExit, -1, QStringLiteral("timed out")};
    }
    return {p.exitStatus(), p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput())};
}

// clang-format off
void TestCrashHandler::crashLeavesOneDump_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("signal");

    QTest::newRow("main thread, bad pointer") << "main" << "segv" << "SIGSEGV" << SIGSEGV;
    QTest::newRow("worker thread, bad pointer") << "worker" << "segv" << "SIGSEGV" << SIGSEGV;
    QTest::newRow("main thread, abort") << "main" << "abrt" << "SIGABRT" << SIGABRT;
    QTest::newRow("worker thread, abort") << "worker" << "abrt" << "SIGABRT" << SIGABRT;
    QTest::newRow("worker thread, division by zero") << "worker" << "fpe" << "SIGFPE" << SIGFPE;
    QTest::newRow("main thread, trap") << "main" << "ill" << "SIGILL" << SIGILL;
    QTest::newRow("worker thread, bus error") << "worker" << "bus" << "SIGBUS" << SIGBUS;
}
// clang-format on

void TestCrashHandler::crashLeavesOneDump()
{
    QFETCH(QString, where);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(int, signal);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.path() + "/dump";
    QVERIFY(QDir().mkpath(folder));
    const QString marker = tmp.path() + "/callback.txt";

    const Run run = runProbe(folder, marker, where, kind);
    // On Unix, QProcess reports death by a signal as CrashExit and gives the signal number as the
    // exit code.
    QCOMPARE(run.status, QProcess::CrashExit);
    // The process still ends by the signal's own default action.
    QCOMPARE(run.exitCode, signal);
    QVERIFY2(run.out.contains("first install: 1"), qPrintable(run.out));
    QVERIFY2(run.out.contains("second install: 0"), qPrintable(run.out));
    const QRegularExpressionMatch tid = QRegularExpression("crashing thread: (\\d+)").match(run.out);
    QVERIFY(tid.hasMatch());

    const QStringList dumps = QDir(folder).entryList({"*.dmp"}, QDir::Files);
    QCOMPARE(dumps.size(), 1);
    // Dropping the four characters of ".dmp" leaves the id, which must equal the one the callback
    // received.
    const QString id = dumps.first().chopped(4);
    // The form of a random (version 4) UUID in lower case: a 4 opens the third group, and 8, 9, a
    // or b the fourth.
    QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                .match(id)
                .hasMatch());

    QFile markerFile(marker);
    QVERIFY(markerFile.open(QIODevice::ReadOnly));
    const QStringList calls = QString::fromLocal8Bit(markerFile.readAll()).split('\n', Qt::SkipEmptyParts);
    // Comparing the whole list also proves that the callback ran exactly once, with success
    // reported as 1.
    QCOMPARE(calls, QStringList{QString("%1 %2 1 probe-context").arg(folder, id)});

    QFile dump(folder + "/" + dumps.first());
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(dump.readAll());
    QVERIFY2(text.contains(QString("signal: %1 (%2)").arg(name).arg(signal)), qPrintable(text.left(300)));
    // The line break in the pattern keeps thread 12 from matching a dump that says 123.
    QVERIFY(text.contains(QString("thread: %1\n").arg(tid.captured(1))));
    if (kind == "segv")
        QVERIFY(text.contains("address: 0x10\n"));
    // The text is split here so that the function name has to come from the part before the memory
    // map, and the program's name from the map itself.
    const int maps = text.indexOf("\nmemory map:\n");
    QVERIFY(maps > 0);
    QVERIFY2(text.left(maps).contains("kvProbeCrashNow"), qPrintable(text.left(maps)));
    QVERIFY(text.mid(maps).contains("kv_crashprobe"));
}

void TestCrashHandler::missingFolderReportsFailure()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.path() + "/not-there";
    const QString marker = tmp.path() + "/callback.txt";

    const Run run = runProbe(folder, marker, "worker", "segv");
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(run.exitCode, int(SIGSEGV));
    QVERIFY(!QDir(folder).exists());

    QFile markerFile(marker);
    QVERIFY(markerFile.open(QIODevice::ReadOnly));
    // The line holds folder, id, result and context, so field 2 is the success flag; a space in
    // the temporary path would shift the fields.
    const QStringList fields = QString::fromLocal8Bit(markerFile.readAll()).trimmed().split(' ');
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields.at(2), QString("0"));
}

QTEST_GUILESS_MAIN(TestCrashHandler)
#include "tst_crashhandler.moc"
