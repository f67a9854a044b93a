/*
 * Runs a probe program as a child process, because a crash handler has to be watched from outside
 * the process that dies. One test has the probe print the reporter path it resolved; the other has
 * it crash and then reads what is left behind: exit status, dump files, the reporter's marker and
 * the log. The environment carries the marker folder and log path to the child. Each row gets a
 * fresh temporary folder, so the counts start from zero.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include "testpaths.h"

class TestGlobalHandler : public QObject
{
    Q_OBJECT

private slots:
    void reporterPath_data();
    void reporterPath();
    void crashStartsReporter_data();
    void crashStartsReporter();

private:
    // Reporter names that are not absolute are expected relative to the probe's own folder, not to
    // the working directory.
    QString probeDir() const { return QFileInfo(kvtest::testPath("KV_QBREAKPAD_PROBE")).absolutePath(); }
};

// clang-format off
void TestGlobalHandler::reporterPath_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    const QString dir = probeDir();
    QTest::newRow("null") << "-null" << dir + "/crashreporter.exe";
    QTest::newRow("name") << "Pelio" << dir + "/Pelio";
    QTest::newRow("relative") << "../tools/./Pelio" << QDir::cleanPath(dir + "/../tools/Pelio");
    QTest::newRow("absolute") << "/opt/reporter/Pelio" << "/opt/reporter/Pelio";
}
// clang-format on

void TestGlobalHandler::reporterPath()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString dump = tmp.path() + "/a/b/dump";
    QProcess p;
    p.start(kvtest::testPath("KV_QBREAKPAD_PROBE"), {"paths", dump, argument});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QVERIFY2(out.contains("active: 1\n"), qPrintable(out));
    QVERIFY2(out.contains("reporter: " + expected + "\n"), qPrintable(out));
    // The dump folder is created with its parents.
    QVERIFY(QFileInfo(dump).isDir());
}

// clang-format off
void TestGlobalHandler::crashStartsReporter_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expectedLog");

    QTest::newRow("gui thread") << "main" << "BreakpadQt: writeMinidump() successed.";
    QTest::newRow("worker thread") << "worker" << "BreakpadQt: writeMinidump() successed.";
    // The crashed thread holds the log mutex: the line cannot be written, but
    // the dump and the reporter must not wait for it.
    QTest::newRow("worker holding the log") << "worker-log-held" << QString();
    // The probe deletes the dump folder just before it crashes; the reporter must start all the
    // same.
    QTest::newRow("dump not written") << "no-folder" << "BreakpadQt: writeMinidump() failed.";
}
// clang-format on

void TestGlobalHandler::crashStartsReporter()
{
    QFETCH(QString, mode);
    QFETCH(QString, expectedLog);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString dump = tmp.path() + "/dump";
    const QString markers = tmp.path() + "/markers";
    const QString log = tmp.path() + "/probe.log";
    // The reporter creates only a file, not its folder, so a missing folder would look like a
    // reporter that never started.
    QVERIFY(QDir().mkpath(markers));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KV_REPORTER_MARKERS", markers);
    env.insert("KV_PROBE_LOG", log);
    p.setProcessEnvironment(env);
    p.start(kvtest::testPath("KV_QBREAKPAD_PROBE"), {mode, dump});
    QVERIFY(p.waitForFinished(20000));
    // The handler must still let the fault end the process; on Unix the exit code of a crashed
    // QProcess is the signal number.
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    QCOMPARE(p.exitCode(), int(SIGSEGV));

    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QVERIFY2(out.contains("first active: 1\nsecond active: 0\n"), qPrintable(out));
    QVERIFY2(out.contains("reporter: " + probeDir() + "/Pelio\n"), qPrintable(out));
    QVERIFY(!QFileInfo::exists(dump + "-second"));

    const int dumps = QDir(dump).entryList({"*.dmp"}, QDir::Files).size();
    QCOMPARE(dumps, mode == "no-folder" ? 0 : 1);

    // The reporter is detached; give it a moment to leave its marker.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(markers).entryList(QDir::Files).size(), 1, 15000);
    // QDir::Files alone leaves out dot-files, so a half-written marker is not counted.
    QFile marker(markers + "/" + QDir(markers).entryList(QDir::Files).first());
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll().trimmed(), QByteArray("0")); // started without arguments

    // The log exists in every mode, because the refused second handler writes its line before the
    // crash.
    QFile logFile(log);
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(logFile.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.count("BreakpadQt: GlobalHandler already exists!"), 1);
    // Comparing the whole filtered list also rejects a second outcome line.
    const QStringList outcome = lines.filter("writeMinidump()");
    if (expectedLog.isEmpty())
        QVERIFY(outcome.isEmpty());
    else
        QCOMPARE(outcome, QStringList{expectedLog});
}

QTEST_GUILESS_MAIN(TestGlobalHandler)
#include "tst_globalhandler.moc"
