// The hand-over of a downloaded software update to Updater, from a copy of
// a small program around the main window (otaprobe) in a temporary folder:
// with a recording stand-in Updater, without any, and with the real one,
// which applies the download to that folder and restarts the program.
#include "httptestserver.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using kvtest::HttpTestServer;

namespace {

const char kApp[] = "kestavon_scanner_pro";

struct Run
{
    int exitCode = -1;
    QString output;
    qint64 pid = 0;
};

} // namespace

class TestOtaHandover : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void standInUpdaterGetsTheArgumentsAndTheWindowCloses();
    void withoutUpdaterTheProgramGoesOn();
    void realUpdaterAppliesTheDownload();

private:
    Run runProbe();

    HttpTestServer m_store;
    QTemporaryDir m_install; // the "program folder"
    QMap<QString, QByteArray> m_files;
};

void TestOtaHandover::initTestCase()
{
    qRegisterMetaType<QProcess::ExitStatus>();
    m_store.start();
    m_store.setBucket("/sw/", "kestavon-software", "KVTS0123456789abcdefghij",
                      "TestSecret0123456789abcdefghij");
    m_store.setFile("/sw/version.json", R"({"software": [{"app_id": "kestavon_scanner_pro",
        "latest_version": "V2.1.87500", "release_notes": "Newer"}]})");
    m_files = {{"lang/1033.qm", QByteArray(3000, 'q')}, {"notes/readme.txt", "the new notes\n"}};
    for (auto it = m_files.begin(); it != m_files.end(); ++it)
        m_store.setFile(QString("/sw/%1/%2").arg(kApp, it.key()), it.value());
}

void TestOtaHandover::init()
{
    // A fresh program folder with a copy of the probe in it.
    QDir dir(m_install.path());
    for (const QString &entry : dir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
        QFileInfo info(dir.filePath(entry));
        info.isDir() ? QDir(info.filePath()).removeRecursively() : QFile::remove(info.filePath());
    }
    QVERIFY(QFile::copy(kvtest::testPath("KV_PROBE_PATH"), dir.filePath("otaprobe")));
    QFile(dir.filePath("otaprobe")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

Run TestOtaHandover::runProbe()
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copy finds the libraries of the build beside the original.
    env.insert("LD_LIBRARY_PATH", kvtest::testPath("KV_LIBRARY_DIR") + ":" + env.value("LD_LIBRARY_PATH"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(m_install.filePath("otaprobe"), {"handover", m_store.baseUrl("")});
    Run run;
    // The store answers from this process: wait with the event loop running.
    QSignalSpy finished(&probe, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    if (!probe.waitForStarted(10000))
        return run;
    run.pid = probe.processId();
    finished.wait(60000);
    run.exitCode = probe.exitCode();
    run.output = QString::fromUtf8(probe.readAll());
    return run;
}

void TestOtaHandover::standInUpdaterGetsTheArgumentsAndTheWindowCloses()
{
    QFile updater(m_install.filePath("Updater"));
    QVERIFY(updater.open(QIODevice::WriteOnly));
    updater.write(
        "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/updater-args.txt\"\n");
    updater.close();
    updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const Run run = runProbe();
    QVERIFY2(run.output.contains("WINDOW CLOSED"), qPrintable(run.output.right(2000)));
    QVERIFY(run.output.contains("软件更新: "));
    QVERIFY(!run.output.contains("open updater.exe error"));
    QFile args(m_install.filePath("updater-args.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(args.exists() && args.size() > 0, 10000);
    QVERIFY(args.open(QIODevice::ReadOnly));
    const QStringList got = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(got.size(), 4);
    QCOMPARE(got[0], QString::number(run.pid));
    QCOMPARE(QDir(got[1]).canonicalPath(), QDir(m_install.path()).canonicalPath());
    QCOMPARE(got[2], QDir::tempPath() + "/kestavon_scanner_pro_update");
    QCOMPARE(got[3], QString("otaprobe"));
    // The download is there for Updater.
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        QFile f(got[2] + "/" + it.key());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), it.value());
    }
}

void TestOtaHandover::withoutUpdaterTheProgramGoesOn()
{
    const Run run = runProbe();
    QVERIFY2(run.output.contains("open updater.exe error"), qPrintable(run.output.right(2000)));
    QVERIFY(run.output.contains("WINDOW OPEN"));
    QVERIFY(!run.output.contains("WINDOW CLOSED"));
    QCOMPARE(run.exitCode, 3);
    // The downloaded files stay in the update folder.
    QVERIFY(QFile::exists(QDir::tempPath() + "/kestavon_scanner_pro_update/lang/1033.qm"));
}

void TestOtaHandover::realUpdaterAppliesTheDownload()
{
    QVERIFY(QFile::copy(kvtest::testPath("KV_UPDATER_PATH"), m_install.filePath("Updater")));
    QFile(m_install.filePath("Updater"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const Run run = runProbe();
    QVERIFY2(run.output.contains("WINDOW CLOSED"), qPrintable(run.output.right(2000)));
    // Updater waits for the program to end, copies the files over the
    // program folder, removes the update folder and starts the program.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_install.filePath("restarted.txt")), 40000);
    QFile marker(m_install.filePath("restarted.txt"));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll(), QByteArray("0")); // without arguments
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        QFile f(m_install.filePath(it.key()));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(it.key()));
        QCOMPARE(f.readAll(), it.value());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QDir::tempPath() + "/kestavon_scanner_pro_update"), 10000);
    QVERIFY(QFile::exists(m_install.filePath("updater.log")));
}

QTEST_GUILESS_MAIN(TestOtaHandover)
#include "tst_otahandover.moc"
