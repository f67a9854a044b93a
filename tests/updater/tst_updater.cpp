// The Updater program, run as its own process over a temporary program
// folder: a stand-in program "app" (it records its starts and arguments),
// a copy of Updater, an executable helper, a read-only file and a "lang"
// folder, with the update folder beside it.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <memory>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "folderlooks.h"
#include "notapplied.h"
#include "programfolderlock.h"
#include "testpaths.h"

namespace {

using Files = QMap<QString, QByteArray>; // path below a folder -> content

const int kRunLimitMs = 120000;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data, int mode)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Every regular file below folder (links are not followed).
Files contents(const QString &folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isSymLink())
            files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

// The lines of a log with the Updater's time stamps cut off.
QStringList logLines(const QString &path)
{
    static const QRegularExpression stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\| ");
    QStringList lines = QString::fromUtf8(readFile(path)).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        line.remove(stamp);
    return lines;
}

QStringList updaterLines(const QString &path)
{
    QStringList lines = logLines(path);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &l) { return l.startsWith("stand-in:"); }),
                lines.end());
    return lines;
}

// A program folder with its update folder beside it, in a fresh temporary
// folder.
struct Fixture
{
    // settles: the program is the stand-in that starts as the real program
    // does, handing an unfinished update over to the Updater.
    explicit Fixture(bool withLang = true, bool settles = false)
        : dir(qEnvironmentVariable("KV_TEST_TMP", QDir::tempPath()) + "/updater-XXXXXX")
    {
        root = dir.path();
        program = root + "/install";
        update = root + "/update";
        log = program + "/updater.log";
        const char *standInPath = settles ? "KV_PROGRAM_STANDIN_PATH" : "KV_STANDIN_PATH";
        const QByteArray standIn = readFile(kvtest::testPath(standInPath));
        if (standIn.isEmpty())
            qFatal("no stand-in program at %s", qPrintable(kvtest::testPath(standInPath)));

        // The installed program. The stand-in runs with bytes appended, so
        // the old and new program differ.
        addOld("app", standIn + "\nold program\n", 0755);
        addOld("helper", "#!/bin/sh\necho old helper\n", 0755);
        addOld("readonly.txt", "old read-only\n", 0444);
        addOld("data.txt", "old data\n", 0644);
        if (withLang)
            addOld("lang/en.qm", "old en\n", 0644);
        writeFile(program + "/Updater", readFile(kvtest::testPath("KV_UPDATER_PATH")), 0755);

        // Downloaded files carry no execute bit.
        addNew("app", standIn + "\nnew program\n", 0644);
        addNew("helper", "#!/bin/sh\necho new helper\n", 0644);
        addNew("readonly.txt", "new read-only\n", 0644);
        addNew("data.txt", "new data\n", 0644);
        addNew("extra.dat", "new extra\n", 0640);
        addNew("lang/de.qm", "new de\n", 0644);
    }

    void addOld(const QString &name, const QByteArray &data, int mode)
    {
        writeFile(program + "/" + name, data, mode);
        oldFiles.insert(name, data);
        oldModes.insert(name, mode);
    }

    void addNew(const QString &name, const QByteArray &data, int mode)
    {
        writeFile(update + "/" + name, data, mode);
        newFiles.insert(name, data);
    }

    // The program folder as it was, with the Updater and its log.
    Files oldProgram() const
    {
        Files files = oldFiles;
        files.insert("Updater", readFile(kvtest::testPath("KV_UPDATER_PATH")));
        return files;
    }

    // What the program folder holds after the update (without the log).
    Files newProgram() const
    {
        Files files = oldProgram();
        for (auto it = newFiles.begin(); it != newFiles.end(); ++it)
            files.insert(it.key(), it.value());
        return files;
    }

    Files programNow() const
    {
        Files files = contents(program);
        files.remove("updater.log");
        // The Updater's lock file, kept between updates.
        files.remove("updater.lock");
        return files;
    }

    // Starts the Updater from the program folder; its stand-in program
    // records into record (the log unless told otherwise). With killAfter
    // the Updater is killed right after it has logged that line, or with
    // "name:<end>" right after it gave a file a name ending so, or with
    // "made:<start>" right after it made a file of a name beginning so, or
    // with "wrote:<text>" right after it wrote that text to any file.
    void start(QProcess &updater, qint64 pid, QStringList args = {},
               const QString &killAfter = QString()) const
    {
        if (args.isEmpty())
            args = QStringList{QString::number(pid), program, update, "app"};
        updater.setProgram(launcher.isEmpty() ? program + "/Updater" : launcher.first());
        updater.setArguments(launcher.isEmpty() ? args
                                                : launcher.mid(1) + QStringList(program + "/Updater") + args);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KV_UPDATER_RECORD", record.isEmpty() ? log : record);
        for (auto it = extraEnvironment.begin(); it != extraEnvironment.end(); ++it)
            env.insert(it.key(), it.value());
        for (const QString &name : removedEnvironment)
            env.remove(name);
        if (killAfter.startsWith("name:")) {
            env.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
            env.insert("KV_KILL_AFTER_NAME", killAfter.mid(5));
        } else if (killAfter.startsWith("made:")) {
            env.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
            env.insert("KV_KILL_AFTER_MAKING", killAfter.mid(5));
        } else if (killAfter.startsWith("wrote:")) {
            env.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
            env.insert("KV_KILL_AFTER", killAfter.mid(6));
        } else if (!killAfter.isEmpty()) {
            env.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
            env.insert("KV_KILL_AFTER", " | " + killAfter + "\n");
        }
        updater.setProcessEnvironment(env);
        updater.setProcessChannelMode(QProcess::ForwardedChannels);
        updater.start();
    }

    // The id of a program that has run and ended.
    qint64 endedProgram() const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KV_UPDATER_RECORD", root + "/earlier-run.txt");
        p.setProcessEnvironment(env);
        p.start(program + "/app", QStringList());
        const qint64 pid = p.processId();
        if (!p.waitForFinished(kRunLimitMs))
            qFatal("stand-in did not end");
        return pid;
    }

    QTemporaryDir dir;
    QString root, program, update, log, record;
    QMap<QString, QString> extraEnvironment; // for the Updater
    QStringList launcher;                    // a program and its arguments that start the Updater
    QStringList removedEnvironment;          // not passed on to it
    Files oldFiles, newFiles;
    QMap<QString, int> oldModes;
};

// The files of one update in the order they are handled: a folder's files
// by name, then its sub-folders.
const QStringList kOrder{"app", "data.txt", "extra.dat", "helper", "readonly.txt", "de.qm"};

QStringList successLog(const QString &program, const QStringList &order = kOrder)
{
    QStringList lines{"=== Updater Started ===", "Target: " + program + "/app",
                      "Waiting for main app to unlock...", "App unlocked. Sleeping 500ms...",
                      "Start copying files from Temp..."};
    for (const QString &name : order)
        lines << "Staged: " + name;
    for (const QString &name : order)
        lines << "Updated: " + name;
    lines << "Copy successful."
          << "Cleaning temp dir..."
          << "Restarting main app..."
          << "=== Updater Finished ==="
          << "";
    return lines;
}

QStringList successLog(const Fixture &f)
{
    return successLog(f.program);
}

// Temporaries, backups and the journal of the update left in a folder.
QStringList leftovers(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    static const QRegularExpression pattern(
        "\\.old_[0-9A-Za-z]+(\\.part)?$|\\.updater-new(\\.[0-9A-Za-z]+)?$|\\.test_rename$|/"
        "updater\\.journal(\\.tmp(\\.[0-9A-Za-z]+)?)?$|/updater\\.lock\\.\\d+\\.\\d+$");
    while (it.hasNext()) {
        const QString path = it.next();
        if (pattern.match(path).hasMatch())
            found << path;
    }
    return found;
}

// The temporaries of the lock file's making in a folder.
QStringList lockTemporaries(const QString &folder)
{
    return QDir(folder)
        .entryList(QStringList{"updater.lock.*"},
                   QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("^updater\\.lock\\.\\d+\\.\\d+$"));
}

// The program folder is its old self, every file with its old mode, nothing
// added, nothing of the update left in it; the update folder is whole for
// another try. Says what differs.
QString notWhollyOld(const Fixture &f)
{
    if (f.programNow() != f.oldProgram())
        return "the program's files differ from the old ones";
    for (auto it = f.oldModes.begin(); it != f.oldModes.end(); ++it)
        if (modeOf(f.program + "/" + it.key()) != it.value())
            return it.key() + " has another mode";
    if (!leftovers(f.root).isEmpty())
        return "left over: " + leftovers(f.root).join(", ");
    if (contents(f.update) != f.newFiles)
        return "the update folder is not whole";
    return QString();
}

// Has the fixture start its Updater where /proc is not mounted (as in a
// chroot): in a mount namespace of its own. Why it cannot, where it
// cannot; empty else.
QString withoutProc(Fixture &f)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Their runtimes read their options and a process's threads there.
    return "the sanitizers' runtimes need /proc";
#endif
    QProcess probe;
    probe.start("unshare",
                {"-m", "--propagation", "private", "sh", "-c", "umount -l /proc && test ! -e /proc/self"});
    if (!probe.waitForFinished(kRunLimitMs) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return "no mount namespace (it needs root) to leave /proc out of";
    f.launcher = QStringList{
        "unshare", "-m", "--propagation", "private", "sh", "-c", "umount -l /proc && exec \"$0\" \"$@\""};
    return QString();
}

// The stand-in was started without arguments after the Updater said so.
bool restartedAfter(const QString &log, const QString &line)
{
    const QStringList lines = logLines(log);
    const int at = lines.indexOf(line);
    return at >= 0 && lines.indexOf("stand-in: start", at) > at && lines.indexOf("stand-in: end", at) > at;
}

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingArgument();
    void appliesUpdate_data();
    void appliesUpdate();
    void restartFindsTheFolderFree();
    void looksAtTheFolderLock_data();
    void looksAtTheFolderLock();
    void lookAtTheLastTryOfTheWait();
    void secondUpdaterWhereFoldersTakeNoLock_data();
    void secondUpdaterWhereFoldersTakeNoLock();
    void lockFileNotOurs_data();
    void lockFileNotOurs();
    void readOnlyProgramFolder_data();
    void readOnlyProgramFolder();
    void waitsAtMostThirtySeconds();
    void failureMidway_data();
    void failureMidway();
    void interruption_data();
    void interruption();
    void interruptedFailingUpdate_data();
    void interruptedFailingUpdate();
    void interruptedThenAnotherUpdateFolder_data();
    void interruptedThenAnotherUpdateFolder();
    void linksAreNotFollowed();
    void linkedProgramFolderIsNotWrittenThrough_data();
    void linkedProgramFolderIsNotWrittenThrough();
    void nameNotUtf8RefusesUpdate_data();
    void nameNotUtf8RefusesUpdate();
    void refusedUpdateFolder_data();
    void refusedUpdateFolder();
    void probeOfKilledRunIsUndone();
    void killedAfterItsWorkRunAgain();
    void programNameLeavingItsFolder_data();
    void programNameLeavingItsFolder();
    void killPointThenProgramStart_data();
    void killPointThenProgramStart();
    void journalsSetAsideAreKept();
    void journalSetAsideLeavesTheProgramAsItWas_data();
    void journalSetAsideLeavesTheProgramAsItWas();
    void journalNamingOtherPathsIsNotActedOn_data();
    void journalNamingOtherPathsIsNotActedOn();
    void completedJournalLeavesSourcesElsewhere_data();
    void completedJournalLeavesSourcesElsewhere();
    void killedWhileMakingTheLockFile_data();
    void killedWhileMakingTheLockFile();
    void leftoversOfTheLockFile();
    void lockFileMadeInPlace();
    void notAppliedOnlyFromTheUpdater_data();
    void notAppliedOnlyFromTheUpdater();
    void anyoneWhoMayWriteTheFolderUpdates_data();
    void anyoneWhoMayWriteTheFolderUpdates();
    void memberWhoCannotReplaceRefuses_data();
    void memberWhoCannotReplaceRefuses();
    void filesAMemberAddsAreReadByTheGroup_data();
    void filesAMemberAddsAreReadByTheGroup();
    void membersSettleAKilledRun_data();
    void membersSettleAKilledRun();
    void noticeWithoutARuntimeFolder_data();
    void noticeWithoutARuntimeFolder();
    void journalGivesNoMoreThanItsWriterCould_data();
    void journalGivesNoMoreThanItsWriterCould();
    void journalNamesStayInTheFolder_data();
    void journalNamesStayInTheFolder();
    void undoMeetsAFolderSwappedForALink();
    void onlyWritersHoldTheLock_data();
    void onlyWritersHoldTheLock();
    void givingUpStartsTheProgramAgain();
    void completedJournalIsCheckedFirst();
    void rootsUpdateBelongsToTheFolderOwner();
    void logIsWrittenOnlyAsItsOwnFile_data();
    void logIsWrittenOnlyAsItsOwnFile();
    void undoMovesOnlyWhatItsRunMade_data();
    void undoMovesOnlyWhatItsRunMade();
    void setUserIdHolderIsJudgedByWhoStartedIt_data();
    void setUserIdHolderIsJudgedByWhoStartedIt();
    void membersUnsearchableJournalStopsNoOwner_data();
    void membersUnsearchableJournalStopsNoOwner();
    void unsettledJournalIsSaidOnce();
    void namesAMemberTakesFirst_data();
    void namesAMemberTakesFirst();
    void manyNamesTakenFirst_data();
    void manyNamesTakenFirst();
    void killedRootRunIsSettledByAnyone_data();
    void killedRootRunIsSettledByAnyone();
    void undoActsOnlyOnWhatItsJournalNotes_data();
    void undoActsOnlyOnWhatItsJournalNotes();
    void othersFilesUnderTheUpdatersNamesCostNothing_data();
    void othersFilesUnderTheUpdatersNamesCostNothing();
    void earlierJournalPutsBackTheOwnersOldFile_data();
    void earlierJournalPutsBackTheOwnersOldFile();
    void firstJournalWhereItCannotBeNamed_data();
    void firstJournalWhereItCannotBeNamed();
    void namesWithoutTheSystemsRandomSource_data();
    void namesWithoutTheSystemsRandomSource();
    void earlierUpdatersKilledRunLeavesNothing_data();
    void earlierUpdatersKilledRunLeavesNothing();
    void namesMadeFirstWhileTheUpdaterRuns_data();
    void namesMadeFirstWhileTheUpdaterRuns();
    void folderMadeFirstByAnotherHoldsNothingOfTheProgram_data();
    void folderMadeFirstByAnotherHoldsNothingOfTheProgram();
    void rootUpdatesWhatOthersHoldToNoGain_data();
    void rootUpdatesWhatOthersHoldToNoGain();
    void killedRunsFolderMadeByAnotherStays_data();
    void killedRunsFolderMadeByAnotherStays();

private:
    // The test's own passwd and group files (initTestCase).
    QTemporaryDir m_users;
};

void TestUpdater::missingArgument()
{
    Fixture f;
    QProcess updater;
    f.start(updater, 0, {QString::number(f.endedProgram()), f.program, f.update});
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 255); // -1
    QVERIFY(!QFile::exists(f.log));
    QCOMPARE(f.programNow(), f.oldProgram());
    QCOMPARE(contents(f.update), f.newFiles);
}

enum class Program { Ended, IdReused, EndsLater };

void TestUpdater::appliesUpdate_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<bool>("withLang");
    QTest::newRow("program has ended") << int(Program::Ended) << true;
    // The id now belongs to another program (this test): no need to wait.
    QTest::newRow("id taken by another program") << int(Program::IdReused) << true;
    QTest::newRow("program ends later") << int(Program::EndsLater) << true;
    QTest::newRow("no language folder yet") << int(Program::Ended) << false;
}

void TestUpdater::appliesUpdate()
{
    QFETCH(int, program);
    QFETCH(bool, withLang);
    Fixture f(withLang);

    QProcess running;
    qint64 pid = QCoreApplication::applicationPid();
    if (program == int(Program::Ended))
        pid = f.endedProgram();
    const QString release = f.root + "/release";
    if (program == int(Program::EndsLater)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KV_UPDATER_RECORD", f.log);
        running.setProcessEnvironment(env);
        running.start(f.program + "/app", {"--until", release});
        QTRY_VERIFY_WITH_TIMEOUT(logLines(f.log).contains("stand-in: start --until " + release), 30000);
        pid = running.processId();
    }

    QProcess updater;
    f.start(updater, pid);
    if (program == int(Program::EndsLater)) {
        // While the program runs, the Updater waits and copies nothing.
        QTRY_VERIFY_WITH_TIMEOUT(logLines(f.log).contains("Waiting for main app to unlock..."), 30000);
        QTest::qWait(1000);
        QVERIFY(!logLines(f.log).contains("App unlocked. Sleeping 500ms..."));
        QCOMPARE(f.programNow(), f.oldProgram());
        writeFile(release, "", 0644);
    }
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
    QCOMPARE(updater.exitCode(), 0);

    QCOMPARE(updaterLines(f.log), successLog(f));
    if (program == int(Program::EndsLater)) {
        const QStringList lines = logLines(f.log);
        QVERIFY(lines.indexOf("stand-in: end") < lines.indexOf("App unlocked. Sleeping 500ms..."));
    }
    QCOMPARE(f.programNow(), f.newProgram());
    // A replaced file keeps its mode, a new one brings its own, read by
    // whoever may read the folder it is put in.
    QCOMPARE(modeOf(f.program + "/app"), 0755);
    QCOMPARE(modeOf(f.program + "/helper"), 0755);
    QCOMPARE(modeOf(f.program + "/readonly.txt"), 0444);
    QCOMPARE(modeOf(f.program + "/data.txt"), 0644);
    QCOMPARE(modeOf(f.program + "/extra.dat"), 0644);
    QVERIFY(QFileInfo(f.program + "/lang").isDir());
    QVERIFY(!QFileInfo::exists(f.update));
    QCOMPARE(leftovers(f.root), QStringList());
    // The new program runs (its execute bit survived), without arguments.
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
}

// The program the Updater starts again finds the program folder no longer
// locked, though the Updater has not ended yet: it would take it for an
// Updater at work and leave without starting.
void TestUpdater::restartFindsTheFolderFree()
{
    Fixture f;
    const QString release = f.root + "/release";
    f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
    f.extraEnvironment.insert("KV_HOLD_AFTER", "=== Updater Finished ===");
    f.extraEnvironment.insert("KV_HOLD_UNTIL", release);
    QProcess updater;
    f.start(updater, f.endedProgram());
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
    QCOMPARE(updater.state(), QProcess::Running);
    writeFile(release, "", 0644);
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 0);
    QVERIFY(!logLines(f.log).contains("stand-in: folder locked"));
}

void TestUpdater::looksAtTheFolderLock_data()
{
    QTest::addColumn<QString>("updater"); // "none", "holding" its lock, or "taking" it meanwhile
    QTest::newRow("no Updater") << "none";
    QTest::newRow("an Updater holding the lock") << "holding";
    QTest::newRow("an Updater taking the lock") << "taking";
}

// Starts look whether an Updater is at work while others look too: a look
// is never taken for an Updater, an Updater's lock is always seen, and
// looks never make an Updater fail to take it.
void TestUpdater::looksAtTheFolderLock()
{
    QFETCH(QString, updater);
    const int each = 3000;
    Fixture f;
    if (updater == "none") {
        kvtest::FolderLooks looks(f.program, each);
        looks.join();
        QCOMPARE(looks.locked(), 0);
        QCOMPARE(looks.free(), 4 * each);
        return;
    }
    const QString release = f.root + "/release";
    if (updater == "holding") {
        f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
        f.extraEnvironment.insert("KV_HOLD_AFTER", "Waiting for main app to unlock...");
        f.extraEnvironment.insert("KV_HOLD_UNTIL", release);
    }
    const qint64 pid = f.endedProgram();
    std::unique_ptr<kvtest::FolderLooks> during;
    if (updater == "taking")
        during.reset(new kvtest::FolderLooks(f.program, 0));
    QProcess process;
    f.start(process, pid);
    if (updater == "holding") {
        QTRY_VERIFY_WITH_TIMEOUT(logLines(f.log).contains("Waiting for main app to unlock..."), 30000);
        kvtest::FolderLooks looks(f.program, each);
        looks.join();
        QCOMPARE(looks.free(), 0);
        QCOMPARE(looks.locked(), 4 * each);
        writeFile(release, "", 0644);
    }
    QVERIFY(process.waitForFinished(kRunLimitMs));
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
    if (during) {
        during->stop();
        QVERIFY(during->free() > 0);
    }
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(updaterLines(f.log), successLog(f));
    QCOMPARE(f.programNow(), f.newProgram());
    // The program it started looked too: not taken for an Updater.
    QVERIFY(!logLines(f.log).contains("stand-in: folder locked"));
}

// A look kept for as long as it lives: it shares what a start's look shares
// for a moment, the folder and the lock file.
class KeptLook
{
public:
    explicit KeptLook(const QByteArray &folder)
    {
        for (const QByteArray &path : {folder, folder + "/updater.lock"}) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0)
                m_fds.push_back(fd);
            else if (fd >= 0)
                ::close(fd);
        }
    }
    ~KeptLook() { release(); }
    KeptLook(const KeptLook &) = delete;
    KeptLook &operator=(const KeptLook &) = delete;
    bool sharing() const { return m_fds.size() == 2; }
    void release()
    {
        for (const int fd : m_fds)
            ::close(fd);
        m_fds.clear();
    }

private:
    std::vector<int> m_fds;
};

// A look that shares the lock just when an Updater's wait has run out does
// not make it give up; another Updater holding the lock does, and so does a
// share kept for good, a few seconds later.
void TestUpdater::lookAtTheLastTryOfTheWait()
{
    QTemporaryDir dir(qEnvironmentVariable("KV_TEST_TMP", QDir::tempPath()) + "/lock-XXXXXX");
    const QByteArray folder = QFile::encodeName(dir.path());
    // The lock file is there once an Updater has made it.
    programfolder::Lock held;
    int error = 0;
    QCOMPARE(programfolder::lock(folder.constData(), 0, &held, &error), programfolder::Taken::Held);
    held.release();
    KeptLook look(folder);
    QVERIFY(look.sharing());
    // The Updater tries with no time to wait, on a thread of its own.
    std::atomic<pid_t> updaterThread{0};
    programfolder::Taken taken = programfolder::Taken::Refused;
    std::thread updater([&] {
        updaterThread = pid_t(::syscall(SYS_gettid));
        taken = programfolder::lock(folder.constData(), 0, &held, &error);
    });
    // The look ends once the Updater has found it and sleeps before its
    // next try (the system call its thread is in). What ends the wait is
    // what is judged: the thread may wake at any moment after.
    const auto sleepsBetweenTries = [&updaterThread] {
        QFile call(QString("/proc/self/task/%1/syscall").arg(updaterThread.load()));
        if (updaterThread == 0 || !call.open(QIODevice::ReadOnly))
            return false;
        const long number = call.readAll().split(' ').first().toLong();
        return number == SYS_clock_nanosleep || number == SYS_nanosleep;
    };
    bool retried = false;
    QDeadlineTimer deadline(30000);
    while (!(retried = sleepsBetweenTries()) && !deadline.hasExpired())
        QTest::qWait(1);
    look.release();
    updater.join();
    QVERIFY(retried);
    QCOMPARE(taken, programfolder::Taken::Held);
    QVERIFY(programfolder::isLocked(folder.constData()));

    programfolder::Lock second;
    QCOMPARE(programfolder::lock(folder.constData(), 0, &second, &error), programfolder::Taken::Busy);
    held.release();
    QVERIFY(!programfolder::isLocked(folder.constData()));

    // A share kept for good is tried again a few times a second, not every
    // millisecond (some 5000 times in its 5 s): each try that sleeps is a
    // switch away of this thread.
    const KeptLook kept(folder);
    QVERIFY(kept.sharing());
    const auto switches = [] {
        const QStringList line = QString::fromLatin1(readFile("/proc/thread-self/status"))
                                     .split('\n')
                                     .filter(QRegularExpression("^voluntary_ctxt_switches:"));
        return line.isEmpty() ? -1 : line.first().section(':', 1).trimmed().toInt();
    };
    const int before = switches();
    QCOMPARE(programfolder::lock(folder.constData(), 0, &second, &error), programfolder::Taken::Busy);
    QVERIFY2(switches() - before < 500, qPrintable(QString::number(switches() - before)));
}

void TestUpdater::secondUpdaterWhereFoldersTakeNoLock_data()
{
    QTest::addColumn<bool>("nfs");       // the folder takes no whole lock, as on NFS
    QTest::addColumn<QString>("second"); // a second "Updater", or the "program" started
    QTest::newRow("local disk, a second Updater") << false << "Updater";
    QTest::newRow("local disk, the program started") << false << "program";
    QTest::newRow("no whole lock on the folder, a second Updater") << true << "Updater";
    QTest::newRow("no whole lock on the folder, the program started") << true << "program";
}

// An Updater at work, held after its second file is in place: a second
// Updater started on the same folders waits for it, and the program started
// meanwhile sees it and hands nothing over, also where the folder takes no
// whole lock (there the first went on unlocked, and a second one undid its
// journal under it: new files and folders gone, old and new files mixed).
void TestUpdater::secondUpdaterWhereFoldersTakeNoLock()
{
    QFETCH(bool, nfs);
    QFETCH(QString, second);
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    const QString release = f.root + "/release";
    QString preload = kvtest::testPath("KV_KILLPOINT_PATH");
    if (nfs) {
        preload += " " + kvtest::testPath("KV_FSREFUSAL_PATH");
        f.extraEnvironment.insert("KV_NFS", "1");
    }
    f.extraEnvironment.insert("LD_PRELOAD", preload);
    f.extraEnvironment.insert("KV_HOLD_AFTER", " | Updated: data.txt\n");
    f.extraEnvironment.insert("KV_HOLD_UNTIL", release);
    const qint64 pid = f.endedProgram();
    QProcess first;
    f.start(first, pid);
    QTRY_VERIFY_WITH_TIMEOUT(updaterLines(f.log).contains("Updated: data.txt"), kRunLimitMs);
    f.extraEnvironment.remove("KV_HOLD_AFTER");

    QProcess other;
    if (second == "Updater") {
        f.start(other, pid);
        // It waits, or, where it does not see the first, works beside it.
        QTRY_VERIFY_WITH_TIMEOUT(
            other.state() == QProcess::NotRunning ||
                updaterLines(f.log).contains(
                    "Another Updater is at work in the program folder; waiting for it to end..."),
            kRunLimitMs);
    } else {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KV_UPDATER_RECORD", f.record);
        env.insert("KV_UPDATER_UPDATE_FOLDER", f.update);
        if (nfs) {
            env.insert("LD_PRELOAD", kvtest::testPath("KV_FSREFUSAL_PATH"));
            env.insert("KV_NFS", "1");
        }
        other.setProcessEnvironment(env);
        other.start(f.program + "/app", QStringList());
        QVERIFY(other.waitForFinished(kRunLimitMs));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY2(logLines(f.record).contains("stand-in: updater at work"), qPrintable(readFile(f.record)));
        QVERIFY(!logLines(f.record).contains("stand-in: handed over"));
    }
    writeFile(release, "", 0644);
    QVERIFY(first.waitForFinished(kRunLimitMs));
    QCOMPARE(first.exitCode(), 0);
    if (second == "Updater") {
        QTRY_VERIFY_WITH_TIMEOUT(other.state() == QProcess::NotRunning, kRunLimitMs);
        QCOMPARE(other.exitCode(), 0);
    }

    // One update, done once, wholly.
    const QStringList lines = updaterLines(f.log);
    QCOMPARE(lines.count("Copy successful."), 1);
    QCOMPARE(lines.filter("Update not applied").size(), 0);
    QCOMPARE(lines.count("=== Updater Started ==="), second == "Updater" ? 2 : 1);
    if (second == "Updater")
        QVERIFY2(lines.contains("No unfinished update in the journal and no update folder: nothing to apply, "
                                "the program is left as it is: " +
                                f.update),
                 qPrintable(lines.join('\n')));
    QCOMPARE(f.programNow(), f.newProgram());
    QCOMPARE(modeOf(f.program + "/app"), 0755);
    QVERIFY(!QFileInfo::exists(f.update));
    QCOMPARE(leftovers(f.root), QStringList());
    // Each Updater started the program again once it was done.
    const int restarts = second == "Updater" ? 2 : 1;
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).count("stand-in: start") == restarts + (second == "program"),
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).count("stand-in: end") == restarts, 30000);
}

void TestUpdater::lockFileNotOurs_data()
{
    QTest::addColumn<QString>("kind"); // what bears the lock file's name
    QTest::newRow("a user's file") << "file";
    QTest::newRow("an empty file") << "empty";
    QTest::newRow("a link to a file outside") << "link";
    QTest::newRow("a folder") << "folder";
    // Empty, as one a killed Updater made in place, but nothing shows it is
    // of a making of the Updater's.
    QTest::newRow("an empty file beside an unmarked temporary") << "empty beside an unmarked temporary";
    QTest::newRow("an empty file beside a marked temporary made after it")
        << "empty beside a newer temporary";
    QTest::newRow("an empty file beside another user's marked temporary")
        << "empty beside another's temporary";
}

// A file of the lock file's name that the Updater did not make and mark is
// not its lock: it is neither taken, written nor removed, and with no lock
// nothing is updated; the program is started again and told why. A start's
// look does not take it for an Updater at work either.
void TestUpdater::lockFileNotOurs()
{
    QFETCH(QString, kind);
    if (kind == "empty beside another's temporary" && ::geteuid() != 0)
        QSKIP("needs root to give a file to another user");
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    const QString lockFile = f.program + "/updater.lock";
    const QString outside = f.root + "/outside.txt";
    writeFile(outside, "the user's\n", 0644);
    const QString temporary = f.program + "/updater.lock.99.0";
    QByteArray temporaryData;
    if (kind.startsWith("empty beside")) {
        // The mark, as the Updater writes it into a lock file.
        QTemporaryDir other;
        programfolder::Lock made;
        int error = 0;
        QCOMPARE(programfolder::lock(QFile::encodeName(other.path()).constData(), 0, &made, &error),
                 programfolder::Taken::Held);
        made.release();
        temporaryData = kind == "empty beside an unmarked temporary"
                            ? QByteArray()
                            : readFile(other.path() + "/updater.lock");
        QVERIFY(kind == "empty beside an unmarked temporary" || !temporaryData.isEmpty());
    }
    if (kind == "file") {
        writeFile(lockFile, "the user's lock\n", 0644);
    } else if (kind == "empty") {
        writeFile(lockFile, "", 0644);
    } else if (kind.startsWith("empty beside")) {
        writeFile(temporary, temporaryData, 0644);
        writeFile(lockFile, "", 0644);
        if (kind == "empty beside a newer temporary") {
            const struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 60, 0}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(temporary).constData(), later, 0) == 0);
        } else if (kind == "empty beside another's temporary") {
            QVERIFY(::chown(QFile::encodeName(temporary).constData(), 64002, 64002) == 0);
        }
    } else if (kind == "link") {
        QVERIFY(QFile::link(outside, lockFile));
    } else {
        f.addOld("updater.lock/inside.txt", "the user's\n", 0644);
    }
    const QFileInfo before(lockFile);

    // Held whole by another program, it is not an Updater's.
    if (kind == "file") {
        const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
        QVERIFY(!programfolder::isLocked(QFile::encodeName(f.program).constData()));
        ::close(fd);
    }

    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 1);
    const QStringList lines = updaterLines(f.log);
    QVERIFY2(
        lines.contains("ERROR: The program folder cannot be locked (" + lockFile +
                       " is not the Updater's lock file; updates apply once it is removed): " + f.program),
        qPrintable(lines.join('\n')));
    QVERIFY(lines.contains(
        "ERROR: Update not applied; the program is unchanged, the update folder is kept: " + f.update));
    // Not the making of a killed Updater: the temporary stays as it was.
    if (kind.startsWith("empty beside")) {
        QCOMPARE(readFile(temporary), temporaryData);
        QVERIFY(QFile::remove(temporary));
    }
    QCOMPARE(notWhollyOld(f), QString());
    // Untouched.
    const QFileInfo after(lockFile);
    QCOMPARE(after.isSymLink(), kind == "link");
    QCOMPARE(after.isDir(), kind == "folder");
    QCOMPARE(after.lastModified(), before.lastModified());
    QCOMPARE(readFile(outside), QByteArray("the user's\n"));
    if (kind == "file" || kind.startsWith("empty"))
        QCOMPARE(readFile(lockFile), QByteArray(kind == "file" ? "the user's lock\n" : ""));
    if (kind == "folder")
        QCOMPARE(contents(lockFile), Files({{"inside.txt", "the user's\n"}}));
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
    QVERIFY2(
        logLines(f.record).contains("stand-in: told The update was not applied: " + lockFile +
                                    " is not the Updater's lock file; updates apply once it is removed. "
                                    "The program starts on its files as they are; the Updater's log is " +
                                    f.log + "."),
        qPrintable(readFile(f.record)));
}

void TestUpdater::readOnlyProgramFolder_data()
{
    QTest::addColumn<QString>("before"); // what the folder holds of earlier updates
    QTest::newRow("first update") << "nothing";
    QTest::newRow("lock file of an earlier update") << "lock file";
    // Handed over by the program, which then hands nothing over again.
    QTest::newRow("a killed run's journal, handed over") << "killed run";
}

// A program folder that cannot be written (a read-only mount; the Updater
// in it): no lock can be had, so nothing is touched. Told at once, not after
// waiting 30 s for a probe that can never succeed, in the log where the
// program keeps its own (the folder takes none) and to the user by the old
// program, started again.
void TestUpdater::readOnlyProgramFolder()
{
    QFETCH(QString, before);
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    const QString log =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/app/updater.log";
    QFile::remove(log);
    const qint64 pid = f.endedProgram();
    bool mixed = false;
    if (before == "lock file") {
        programfolder::Lock lock;
        int error = 0;
        QCOMPARE(programfolder::lock(QFile::encodeName(f.program).constData(), 0, &lock, &error),
                 programfolder::Taken::Held);
        lock.release();
    } else if (before == "killed run") {
        QProcess killed;
        f.start(killed, pid, {}, "Updated: data.txt");
        QVERIFY(killed.waitForFinished(kRunLimitMs));
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        QFile::remove(f.log);
        f.extraEnvironment.insert("KV_UNFINISHED_UPDATE_HANDED_OVER", "1");
        mixed = true;
    }
    const Files program = contents(f.program);
    f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_FSREFUSAL_PATH"));
    f.extraEnvironment.insert("KV_READONLY_FOLDER", f.program);

    QElapsedTimer clock;
    clock.start();
    QProcess updater;
    f.start(updater, pid);
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    // Well before the 30 s of the wait for the program.
    QVERIFY2(clock.elapsed() < 25000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(updater.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(f.log));
    QCOMPARE(updaterLines(log),
             QStringList({"=== Updater Started ===", "Target: " + f.program + "/app",
                          "ERROR: The program folder cannot be written (Read-only file system), so it cannot "
                          "be locked: " +
                              f.program,
                          QString("ERROR: Update not applied; the program ") +
                              (mixed ? "may hold old and new files" : "is unchanged") +
                              ", the update folder is kept: " + f.update,
                          "Waiting for main app to unlock...", "Restarting main app...",
                          "=== Updater Finished ===", ""}));
    QCOMPARE(contents(f.program), program);
    QCOMPARE(contents(f.update), f.newFiles);
    // The old program, started again, tells the user, once.
    const QString told = "stand-in: told The update was not applied: the program folder cannot be written (" +
                         QString::fromLocal8Bit(std::strerror(EROFS)) +
                         "). The program starts on its files as they are; the Updater's log is " + log + ".";
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
    QCOMPARE(logLines(f.record).filter(QRegularExpression("^stand-in: told ")), QStringList{told});
    QVERIFY(!logLines(f.record).contains("stand-in: handed over"));
}

void TestUpdater::waitsAtMostThirtySeconds()
{
    Fixture f;
    const QString release = f.root + "/release";
    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KV_UPDATER_RECORD", f.log);
    running.setProcessEnvironment(env);
    running.start(f.program + "/app", {"--until", release});
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.log).contains("stand-in: start --until " + release), 30000);

    QElapsedTimer clock;
    clock.start();
    QProcess updater;
    f.start(updater, running.processId());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QVERIFY(clock.elapsed() >= 30000);
    writeFile(release, "", 0644);
    QVERIFY(running.waitForFinished(kRunLimitMs));

    QCOMPARE(updater.exitCode(), 255); // -1
    QCOMPARE(updaterLines(f.log).last(), QString("ERROR: Timeout waiting for app to close."));
    QVERIFY(!updaterLines(f.log).contains("Start copying files from Temp..."));
    QCOMPARE(f.programNow(), f.oldProgram());
    QCOMPARE(contents(f.update), f.newFiles);
    // Not started again: the one start is the program that was running.
    QCOMPARE(logLines(f.log).filter(QRegularExpression("^stand-in: start")).size(), 1);
}

// clang-format off
void TestUpdater::failureMidway_data()
{
    QTest::addColumn<QString>("blocked"); // a destination taken by a non-empty folder
    QTest::addColumn<QString>("name");
    QTest::newRow("second file") << "data.txt" << "data.txt";
    QTest::newRow("fifth file") << "readonly.txt" << "readonly.txt";
    QTest::newRow("last file, in a sub-folder") << "lang/de.qm" << "de.qm";
}
// clang-format on

void TestUpdater::failureMidway()
{
    QFETCH(QString, blocked);
    QFETCH(QString, name);
    Fixture f;
    // A folder cannot be replaced by a file, also not by root.
    QFile::remove(f.program + "/" + blocked);
    f.oldFiles.remove(blocked);
    f.oldModes.remove(blocked);
    f.addOld(blocked + "/inside.txt", "kept\n", 0644);

    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
    QCOMPARE(updater.exitCode(), 1);

    // Every file is its old self; the update can be tried again.
    QCOMPARE(notWhollyOld(f), QString());

    const QStringList lines = updaterLines(f.log);
    QCOMPARE(lines.count("ERROR: Cannot remove or rename locked file: " + name), 2);
    QCOMPARE(lines.count("ERROR: Failed to copy some files! Maybe access denied."), 2);
    QVERIFY(!lines.contains("Copy successful."));
    QVERIFY(!lines.contains("Cleaning temp dir..."));
    // The old program is started again.
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
}

// clang-format off
void TestUpdater::interruption_data()
{
    QTest::addColumn<QString>("stopAt"); // the Updater is killed right after this log line
    QTest::addColumn<QString>("phase");
    QTest::newRow("while staging") << "Staged: f030" << "staging";
    QTest::newRow("between swaps") << "Updated: f060" << "swapping";
    QTest::newRow("between swaps in a sub-folder") << "Updated: g005" << "swapping";
    QTest::newRow("before the clean-up") << "Copy successful." << "swapped";
}
// clang-format on

// An update of many files, two thirds of them replacing installed ones:
// f000 to f099, then sub/g000 to sub/g019.
void addManyFiles(Fixture &f)
{
    f.record = f.root + "/record.txt";
    for (int i = 0; i < 120; ++i) {
        const QString name = (i < 100 ? QString("f%1") : QString("sub/g%1")).arg(i % 100, 3, 10, QChar('0'));
        const QByteArray body(16384 + i, char('a' + i % 26));
        if (i % 3 != 2)
            f.addOld(name, "old " + body, 0644);
        f.addNew(name, "new " + body, 0644);
    }
}

void TestUpdater::interruption()
{
    QFETCH(QString, stopAt);
    QFETCH(QString, phase);

    Fixture f;
    addManyFiles(f);
    QProcess updater;
    f.start(updater, f.endedProgram(), {}, stopAt);
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitStatus(), QProcess::CrashExit);
    QCOMPARE(updaterLines(f.log).last(), stopAt);

    // Each file of the program is wholly old or wholly new, none is missing;
    // a new file is there whole or not at all.
    const Files now = f.programNow();
    int oldCount = 0, newCount = 0;
    for (auto it = f.oldFiles.begin(); it != f.oldFiles.end(); ++it) {
        QVERIFY2(now.contains(it.key()), qPrintable(it.key() + " is missing"));
        const QByteArray &data = now.value(it.key());
        const bool isOld = data == it.value(), isNew = data == f.newFiles.value(it.key());
        QVERIFY2(isOld || isNew, qPrintable(it.key() + " is neither old nor new"));
        if (f.newFiles.contains(it.key())) {
            oldCount += isOld;
            newCount += isNew;
        }
    }
    for (auto it = f.newFiles.begin(); it != f.newFiles.end(); ++it)
        if (!f.oldFiles.contains(it.key()) && now.contains(it.key()))
            QCOMPARE(now.value(it.key()), it.value());
    // The update folder is whole.
    QCOMPARE(contents(f.update), f.newFiles);
    if (phase == "staging")
        QCOMPARE(newCount, 0);
    else if (phase == "swapping")
        QVERIFY2(oldCount > 0 && newCount > 0,
                 qPrintable(QString("%1 old, %2 new").arg(oldCount).arg(newCount)));
    else
        QCOMPARE(oldCount, 0);

    // The same command once more completes the update, and the log says
    // what it found.
    QProcess again;
    f.start(again, f.endedProgram());
    QVERIFY(again.waitForFinished(kRunLimitMs));
    QCOMPARE(again.exitCode(), 0);
    QCOMPARE(f.programNow(), f.newProgram());
    QVERIFY(!QFileInfo::exists(f.update));
    QCOMPARE(leftovers(f.root), QStringList());
    const QStringList lines = updaterLines(f.log);
    if (phase == "swapped")
        QVERIFY(lines.contains("Interrupted update completed: every file is the new one."));
    else if (phase == "swapping")
        QVERIFY(lines.contains("Interrupted update undone: every file is the old one again."));
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: start"), 30000);
}

void TestUpdater::interruptedFailingUpdate_data()
{
    QTest::addColumn<QString>("stopAt"); // the first run is killed right after this log line
    QTest::newRow("while staging") << "Staged: f030";
    // Every old file is kept before the first is swapped: an update that
    // cannot keep one swaps none.
    QTest::newRow("every file staged") << "Staged: g019";
    QTest::newRow("before undoing its failure") << "ERROR: Cannot remove or rename locked file: g010";
}

void TestUpdater::interruptedFailingUpdate()
{
    QFETCH(QString, stopAt);
    // An update that cannot succeed (a folder stands where sub/g010 goes),
    // killed on its way, then started again with the same command: the
    // program ends wholly old, and the log says so.
    Fixture f;
    addManyFiles(f);
    f.addOld("sub/g010/inside.txt", "kept\n", 0644);
    f.oldFiles.remove("sub/g010");

    QProcess updater;
    f.start(updater, f.endedProgram(), {}, stopAt);
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitStatus(), QProcess::CrashExit);
    QCOMPARE(updaterLines(f.log).last(), stopAt);

    QProcess again;
    f.start(again, f.endedProgram());
    QVERIFY(again.waitForFinished(kRunLimitMs));
    QCOMPARE(again.exitStatus(), QProcess::NormalExit);
    QCOMPARE(again.exitCode(), 1);
    QCOMPARE(notWhollyOld(f), QString());
    const QStringList lines = updaterLines(f.log);
    if (stopAt != "Staged: f030")
        QVERIFY(lines.contains("Interrupted update undone: every file is the old one again."));
    QCOMPARE(lines.filter(QRegularExpression("^ERROR: Update not applied; the program is unchanged")).size(),
             1);
    // The old program is started again.
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: start"), 30000);
}

// clang-format off
void TestUpdater::interruptedThenAnotherUpdateFolder_data()
{
    QTest::addColumn<QString>("stopAt"); // the first run is killed right after this log line
    QTest::addColumn<QString>("given");  // the update folder of the second run
    QTest::addColumn<bool>("expectNew");
    QTest::newRow("third file swapped, another folder holding the update") << "Updated: extra.dat" << "other" << true;
    QTest::newRow("third file swapped, another folder not there") << "Updated: extra.dat" << "other, not there" << false;
    QTest::newRow("third file swapped, the update folder removed") << "Updated: extra.dat" << "removed" << false;
    // Completed; its downloaded files are never removed from another folder.
    QTest::newRow("every file in place, another folder holding the update") << "Copy successful." << "other" << true;
    QTest::newRow("every file in place, another folder not there") << "Copy successful." << "other, not there" << true;
    QTest::newRow("every file in place, the update folder removed") << "Copy successful." << "removed" << true;
}
// clang-format on

// The temporary folder of a download may differ between the run that was
// killed and the next, or be gone: the killed run is undone all the same
// (the undo reads no downloaded file), then the update is done afresh from
// the folder given, or told as not applied; a killed run that had put every
// file in place is completed, and the folder given, where it is another
// one, applied afresh. The killed run's folder is never acted on.
void TestUpdater::interruptedThenAnotherUpdateFolder()
{
    QFETCH(QString, stopAt);
    QFETCH(QString, given);
    QFETCH(bool, expectNew);
    Fixture f;
    QProcess updater;
    f.start(updater, f.endedProgram(), {}, stopAt);
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitStatus(), QProcess::CrashExit);
    QCOMPARE(updaterLines(f.log).last(), stopAt);
    QVERIFY(QFileInfo::exists(f.program + "/updater.journal"));

    QString folder = f.root + "/download-2";
    if (given == "other") {
        for (auto it = f.newFiles.begin(); it != f.newFiles.end(); ++it)
            writeFile(folder + "/" + it.key(), it.value(), modeOf(f.update + "/" + it.key()));
    } else if (given == "removed") {
        QVERIFY(QDir(f.update).removeRecursively());
        folder = f.update;
    }
    QProcess again;
    f.start(again, 0, {QString::number(f.endedProgram()), f.program, folder, "app"});
    QVERIFY(again.waitForFinished(kRunLimitMs));
    QCOMPARE(again.exitStatus(), QProcess::NormalExit);

    const QStringList lines = updaterLines(f.log);
    QCOMPARE(QDir(f.program).entryList({"updater.journal.unreadable_*"}), QStringList());
    if (stopAt == "Copy successful.") {
        QVERIFY2(lines.contains("Interrupted update completed: every file is the new one."),
                 qPrintable(lines.join('\n')));
        // Where it was told another folder, it says where its files were.
        const QString leftWhere = "Its downloaded files are not in the update folder and are left where they "
                                  "are (6, the first: " +
                                  f.update + "/app)";
        QCOMPARE(lines.contains(leftWhere), given != "removed");
        if (given == "other, not there")
            QVERIFY(lines.contains("There is no update folder: nothing more to apply: " + folder));
    } else {
        QVERIFY2(lines.contains("Interrupted update undone: every file is the old one again."),
                 qPrintable(lines.join('\n')));
    }
    for (const QString &line : lines)
        QVERIFY2(!line.contains("may hold old and new files"), qPrintable(line));
    const Files now = f.programNow();
    if (expectNew) {
        QCOMPARE(again.exitCode(), 0);
        QCOMPARE(now, f.newProgram());
        QCOMPARE(modeOf(f.program + "/app"), 0755);
        QVERIFY(!QFileInfo::exists(folder));
    } else {
        QCOMPARE(again.exitCode(), 1);
        QVERIFY2(lines.contains("ERROR: Update not applied; the program is unchanged, there is no update "
                                "folder: " +
                                folder),
                 qPrintable(lines.join('\n')));
        QCOMPARE(now, f.oldProgram());
        for (auto it = f.oldModes.begin(); it != f.oldModes.end(); ++it)
            QCOMPARE(modeOf(f.program + "/" + it.key()), it.value());
    }
    QCOMPARE(leftovers(f.program), QStringList());
    // The killed run's update folder, where it is still there, is untouched.
    if (given != "removed")
        QCOMPARE(contents(f.update), f.newFiles);
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
}

void TestUpdater::linksAreNotFollowed()
{
    Fixture f;
    writeFile(f.root + "/outside/secret.txt", "secret\n", 0600);
    QVERIFY(QFile::link(f.root + "/outside/secret.txt", f.update + "/secret.txt"));
    QVERIFY(QFile::link(f.root + "/outside", f.update + "/linked"));
    QVERIFY(::mkfifo(QFile::encodeName(f.update + "/pipe").constData(), 0644) == 0);

    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 0);
    QCOMPARE(f.programNow(), f.newProgram());
    QVERIFY(!QFileInfo::exists(f.program + "/secret.txt"));
    QVERIFY(!QFileInfo::exists(f.program + "/linked"));
    QVERIFY(!QFileInfo::exists(f.program + "/pipe"));
    const QStringList lines = updaterLines(f.log);
    for (const char *skipped : {"linked", "pipe", "secret.txt"})
        QVERIFY2(lines.contains("Skipped, not a regular file or folder: " + f.update + "/" + skipped),
                 qPrintable(skipped));
    // Only the update's own files were removed: the links and the pipe
    // are not the update's, so they and the folder stay, and what the links
    // point to.
    QCOMPARE(QDir(f.update).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"linked", "pipe", "secret.txt"}));
    QVERIFY(lines.contains("Update folder kept, it holds files that are not the update's: " + f.update));
    QCOMPARE(readFile(f.root + "/outside/secret.txt"), QByteArray("secret\n"));
}

void TestUpdater::linkedProgramFolderIsNotWrittenThrough_data()
{
    QTest::addColumn<QString>("linked"); // a sub-folder of the program that is a link to a folder outside
    QTest::newRow("language folder") << "lang";
    QTest::newRow("folder in a folder") << "plugins/platforms";
}

void TestUpdater::linkedProgramFolderIsNotWrittenThrough()
{
    QFETCH(QString, linked);
    Fixture f;
    const QString outside = f.root + "/outside";
    writeFile(outside + "/keep.txt", "outside\n", 0644);
    QDir().mkpath(QFileInfo(f.program + "/" + linked).path());
    if (linked == "lang") {
        QDir(f.program + "/lang").removeRecursively();
        f.oldFiles.remove("lang/en.qm");
        f.oldModes.remove("lang/en.qm");
    }
    QVERIFY(QFile::link(outside, f.program + "/" + linked));
    f.addNew(linked + "/keep.txt", "from the update\n", 0644);
    f.addNew(linked + "/new.txt", "new\n", 0644);

    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 1);
    // Said once, and not tried again: nothing can change.
    QCOMPARE(
        updaterLines(f.log).count("ERROR: Not written through a symbolic link: " + f.program + "/" + linked),
        1);
    QCOMPARE(updaterLines(f.log).count("ERROR: Failed to copy some files! Maybe access denied."), 0);
    // Nothing outside the program folder changed, the program is its old self.
    QCOMPARE(contents(outside), Files({{"keep.txt", "outside\n"}}));
    QCOMPARE(notWhollyOld(f), QString());
}

void TestUpdater::nameNotUtf8RefusesUpdate_data()
{
    QTest::addColumn<QByteArray>("path"); // below the update folder, as bytes
    QTest::newRow("file") << QByteArray("caf\xe9.txt");
    QTest::newRow("folder") << QByteArray("lang/\xff\xfe/x.qm");
    QTest::newRow("cut sequence") << QByteArray("lang/de\xe2\x82.qm");
}

void TestUpdater::nameNotUtf8RefusesUpdate()
{
    QFETCH(QByteArray, path);
    Fixture f;
    const QByteArray full = QFile::encodeName(f.update) + "/" + path;
    const QByteArray folder = full.left(full.lastIndexOf('/'));
    QCOMPARE(::mkdir(folder.constData(), 0755) == 0 || errno == EEXIST, true);
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "x", 1), ssize_t(1));
    ::close(fd);

    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 1);
    QVERIFY(
        !updaterLines(f.log).filter(QRegularExpression("^ERROR: File name is not valid UTF-8: ")).isEmpty());
    QCOMPARE(f.programNow(), f.oldProgram());
    QCOMPARE(leftovers(f.root), QStringList());
    QVERIFY(QFileInfo::exists(f.update));
}

// clang-format off
void TestUpdater::refusedUpdateFolder_data()
{
    QTest::addColumn<QString>("folder"); // of the update, as given on the command line
    QTest::addColumn<QString>("reason");
    QTest::newRow("program folder") << "program" << "the program folder";
    QTest::newRow("home folder") << "home" << "the home folder";
    QTest::newRow("folder containing the program") << "root" << "it contains the program folder";
    // The Updater's home lies in the update folder.
    QTest::newRow("folder containing the home") << "around home" << "it contains the home folder";
    QTest::newRow("program's sub-folder") << "program/lang" << "it lies inside the program folder";
    QTest::newRow("link to the program folder") << "link to program" << "the program folder";
    QTest::newRow("link to a program's sub-folder") << "link to program/lang" << "it lies inside the program folder";
}
// clang-format on

// Nothing is copied from a refused folder, nothing of it removed: from the
// program folder, one holding it or one inside it, the program would be
// copied into itself; a home folder holds the user's files.
void TestUpdater::refusedUpdateFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    // Only ever with the test runner's temporary home folder.
    if (folder == "home" && qEnvironmentVariableIsEmpty("KV_TEST_TMP"))
        QSKIP("needs the temporary home folder of tests/support/run-test.sh");
    Fixture f;
    QString given = f.program;
    Files updateFolder = f.newFiles;
    if (folder == "home") {
        given = QDir::homePath();
        writeFile(given + "/note.txt", "mine\n", 0644);
    } else if (folder == "around home") {
        given = f.update;
        f.extraEnvironment.insert("HOME", f.update + "/home");
        writeFile(f.update + "/home/note.txt", "mine\n", 0644);
        updateFolder.insert("home/note.txt", "mine\n");
    } else if (folder == "root") {
        given = f.root;
    } else if (folder == "program/lang") {
        given = f.program + "/lang";
    } else if (folder.startsWith("link to ")) {
        given = f.root + "/linked";
        QVERIFY(QFile::link(f.root + "/install" + folder.mid(15), given));
    }

    QProcess updater;
    f.start(updater, 0, {QString::number(f.endedProgram()), f.program, given, "app"});
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 1);
    const QStringList lines = updaterLines(f.log);
    QVERIFY2(lines.contains("ERROR: Update folder refused (" + reason + "): " + given),
             qPrintable(lines.join('\n')));
    QVERIFY(!lines.contains("Start copying files from Temp..."));
    QVERIFY(QFileInfo(given).isDir());
    QCOMPARE(f.programNow(), f.oldProgram());
    QCOMPARE(contents(f.update), updateFolder);
    if (folder == "home")
        QCOMPARE(readFile(given + "/note.txt"), QByteArray("mine\n"));
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
}

void TestUpdater::probeOfKilledRunIsUndone()
{
    // A run killed inside its rename probe left the program under the probe
    // name; the next run puts it back and completes the update.
    Fixture f;
    const qint64 pid = f.endedProgram();
    QVERIFY(QFile::rename(f.program + "/app", f.program + "/app.test_rename"));
    QProcess updater;
    f.start(updater, pid);
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 0);
    QVERIFY(updaterLines(f.log).contains("Restored: " + f.program + "/app"));
    QCOMPARE(f.programNow(), f.newProgram());
    QCOMPARE(leftovers(f.root), QStringList());
}

// Killed once its work was done, before it started the program: run again,
// it finds no journal and no update folder, says so, and starts the program.
void TestUpdater::killedAfterItsWorkRunAgain()
{
    Fixture f;
    QProcess updater;
    f.start(updater, f.endedProgram(), {}, "Restarting main app...");
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitStatus(), QProcess::CrashExit);
    QCOMPARE(f.programNow(), f.newProgram());
    QVERIFY(!QFileInfo::exists(f.update));

    QFile::remove(f.log);
    QProcess again;
    f.start(again, f.endedProgram());
    QVERIFY(again.waitForFinished(kRunLimitMs));
    QCOMPARE(again.exitCode(), 0);
    const QStringList lines = updaterLines(f.log);
    QVERIFY2(lines.contains("No unfinished update in the journal and no update folder: nothing to apply, the "
                            "program is left as it is: " +
                            f.update),
             qPrintable(lines.join('\n')));
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith("ERROR"), qPrintable(line));
    QCOMPARE(f.programNow(), f.newProgram());
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
}

void TestUpdater::programNameLeavingItsFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("up and out") << "../outside/evil";
    QTest::newRow("down, then up and out") << "lang/../../outside/evil";
    QTest::newRow("absolute") << "<root>/outside/evil";
    QTest::newRow("the folder itself") << ".";
    // The names stay inside, their real paths do not: out -> ../outside.
    QTest::newRow("through a linked sub-folder") << "out/evil";
    QTest::newRow("a link to a program outside") << "evil-link";
}

void TestUpdater::programNameLeavingItsFolder()
{
    QFETCH(QString, name);
    Fixture f;
    name.replace("<root>", f.root);
    // A program outside the program folder that would record its start.
    const QString evil = f.root + "/outside/evil";
    writeFile(evil, readFile(f.program + "/app"), 0755);
    QVERIFY(QFile::link(f.root + "/outside", f.program + "/out"));
    QVERIFY(QFile::link(evil, f.program + "/evil-link"));
    QProcess updater;
    f.start(updater, 0, {QString::number(f.endedProgram()), f.program, f.update, name});
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 255); // -1
    QVERIFY(updaterLines(f.log).contains("ERROR: The program name leads out of the program folder: " + name));
    QCOMPARE(f.programNow(), f.oldProgram());
    QCOMPARE(contents(f.update), f.newFiles);
    QCOMPARE(readFile(evil), readFile(f.program + "/app"));
    QVERIFY(QFileInfo::exists(evil));
    QVERIFY(!QFileInfo::exists(evil + ".test_rename"));
    // Nothing was started: the stand-ins record every start into the log.
    QVERIFY(!logLines(f.log).contains("stand-in: start"));
}

void TestUpdater::killPointThenProgramStart_data()
{
    QTest::addColumn<QString>("stopAt"); // the Updater is killed right after this log line
    QTest::addColumn<bool>("expectNew");
    bool journalWritten = false;
    for (const QString &line : successLog("<program>")) {
        if (line.isEmpty())
            continue;
        journalWritten = journalWritten || line.startsWith("Staged: ");
        QTest::newRow(qPrintable(line)) << line << journalWritten;
    }
    QTest::newRow("inside the unlock probe") << "name:.test_rename" << false;
    // Its temporary made, not yet renamed over the journal: the journal
    // names it.
    QTest::newRow("inside a write of the journal") << "made:updater.journal.tmp." << true;
    // Its first journal written whole but not yet named: nothing of the run
    // is seen (written in place, it was taken for a killed run).
    QTest::newRow("inside the first write of the journal") << "wrote:\"swapped\":false" << false;
    // Not killed: the journal of an earlier run is damaged, and that run
    // left a staged file.
    QTest::newRow("damaged journal") << QString() << true;
}

// The Updater killed at any point, then the program started as a user
// would: it hands an unfinished update over to the Updater before it goes
// on, and the program ends wholly old or wholly new, its file never
// missing.
void TestUpdater::killPointThenProgramStart()
{
    QFETCH(QString, stopAt);
    QFETCH(bool, expectNew);
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    const QString app = f.program + "/app";
    if (stopAt.isEmpty()) {
        writeFile(f.program + "/updater.journal", "{\"swapped\":fal", 0600);
        writeFile(f.program + "/data.txt.updater-new", "new da", 0600);
    } else {
        QProcess updater;
        f.start(updater, f.endedProgram(), {}, stopAt.replace("<program>", f.program));
        QVERIFY(updater.waitForFinished(kRunLimitMs));
        QCOMPARE(updater.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(app));
    }
    const int finished = updaterLines(f.log).count("=== Updater Finished ===");
    const bool journalBefore = QFileInfo::exists(f.program + "/updater.journal");

    const int before = logLines(f.record).size();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KV_UPDATER_RECORD", f.record);
    env.insert("KV_UPDATER_UPDATE_FOLDER", f.update);
    program.setProcessEnvironment(env);
    program.start(app, QStringList());
    QVERIFY(program.waitForFinished(kRunLimitMs));
    QCOMPARE(program.exitCode(), 0);
    const bool handedOver = logLines(f.record).mid(before).contains("stand-in: handed over");
    if (handedOver) {
        // The Updater starts the program again once it is done; that start
        // goes on.
        QTRY_VERIFY_WITH_TIMEOUT(updaterLines(f.log).count("=== Updater Finished ===") > finished,
                                 kRunLimitMs);
        QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).mid(before).count("stand-in: end") == 1, 30000);
    }
    QCOMPARE(handedOver, journalBefore);
    if (stopAt.isEmpty()) {
        const QStringList aside = QDir(f.program).entryList({"updater.journal.unreadable_*"});
        QCOMPARE(aside.size(), 1);
        QVERIFY(
            updaterLines(f.log).contains("ERROR: The journal of an interrupted update cannot be read; set "
                                         "aside as: " +
                                         f.program + "/" + aside.first()));
        QVERIFY(QFile::remove(f.program + "/" + aside.first()));
        // Not named by a journal that can be read, the staged file is not
        // provably the Updater's: it stays as it is.
        QCOMPARE(readFile(f.program + "/data.txt.updater-new"), QByteArray("new da"));
        QVERIFY(QFile::remove(f.program + "/data.txt.updater-new"));
    }
    QVERIFY(!QFileInfo::exists(f.program + "/updater.journal"));
    if (expectNew) {
        QCOMPARE(f.programNow(), f.newProgram());
        QCOMPARE(modeOf(app), 0755);
        QVERIFY(!QFileInfo::exists(f.update));
        QCOMPARE(leftovers(f.root), QStringList());
    } else {
        QCOMPARE(notWhollyOld(f), QString());
    }
}

// A journal that cannot be read is set aside under a fresh name and kept:
// files under names like it, whoever made them, are not the Updater's to
// remove, and stay through this update and the next.
void TestUpdater::journalsSetAsideAreKept()
{
    Fixture f;
    const QString aside = "updater.journal.unreadable_";
    const Files before{{aside + "1000", QByteArray(1 << 20, 'x')},
                       {aside + "2000", "{\"swa"},
                       {aside + "3000.txt", "the user's"}};
    for (auto it = before.begin(); it != before.end(); ++it)
        writeFile(f.program + "/" + it.key(), it.value(), 0600);
    writeFile(f.program + "/updater.journal", "{\"swapped\":fal", 0600);
    const auto setAside = [&] {
        Files now;
        for (const QString &name : QDir(f.program).entryList({aside + "*"}, QDir::Files | QDir::Hidden))
            now.insert(name, readFile(f.program + "/" + name));
        return now;
    };

    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 0);
    Files now = setAside();
    QCOMPARE(now.size(), before.size() + 1);
    const QStringList made = QSet<QString>(now.keyBegin(), now.keyEnd())
                                 .subtract(QSet<QString>(before.keyBegin(), before.keyEnd()))
                                 .values();
    QCOMPARE(made.size(), 1);
    QVERIFY2(
        QRegularExpression("^updater\\.journal\\.unreadable_[0-9A-Za-z]{8}$").match(made.first()).hasMatch(),
        qPrintable(made.first()));
    QCOMPARE(now.take(made.first()), QByteArray("{\"swapped\":fal"));
    QCOMPARE(now, before);
    QVERIFY(updaterLines(f.log).contains("ERROR: The journal of an interrupted update cannot be read; set "
                                         "aside as: " +
                                         f.program + "/" + made.first()));
    QCOMPARE(f.programNow().value("data.txt"), QByteArray("new data\n"));

    // The next update completes and leaves them as they are.
    f.addNew("data.txt", "newer data\n", 0644);
    QProcess next;
    f.start(next, f.endedProgram());
    QVERIFY(next.waitForFinished(kRunLimitMs));
    QCOMPARE(next.exitCode(), 0);
    QCOMPARE(f.programNow().value("data.txt"), QByteArray("newer data\n"));
    now = setAside();
    QCOMPARE(now.take(made.first()), QByteArray("{\"swapped\":fal"));
    QCOMPARE(now, before);
    QVERIFY(updaterLines(f.log).filter("set aside: ").isEmpty());
}

void TestUpdater::journalSetAsideLeavesTheProgramAsItWas_data()
{
    QTest::addColumn<QString>("change"); // what is done to the killed run's journal
    QTest::newRow("a byte added after its end") << "byte";
    QTest::newRow("a path changed") << "path";
    QTest::newRow("cut short after what its run made") << "cut";
    QTest::newRow("other text in its place") << "text";
    // As an Updater before identities wrote it: it notes nothing made.
    QTest::newRow("an earlier Updater's, a byte added after its end") << "earlier";
    // As a first journal cut short would be, by one of the group that may
    // write it: the run cannot know that nothing changed.
    QTest::newRow("cut to a first journal's start, which others may write") << "first";
    // Nor where it is another user's, who could have cut it so.
    QTest::newRow("cut to a first journal's start, another user's") << "first, another's";
}

// A run killed with app new and the rest old; its journal (written by the
// folder's group in a shared folder) is changed, so the next run, without
// its update folder, sets it aside and acts on none of it. The program is
// as the killed run left it, mixed: the log said it was unchanged.
void TestUpdater::journalSetAsideLeavesTheProgramAsItWas()
{
    QFETCH(QString, change);
    if (change == "first, another's" && ::geteuid() != 0)
        QSKIP("needs root to give the journal to another user");
    Fixture f;
    QProcess killed;
    f.start(killed, f.endedProgram(), {}, "Updated: app");
    QVERIFY(killed.waitForFinished(kRunLimitMs));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    const QString journal = f.program + "/updater.journal";
    QByteArray text = readFile(journal);
    int mode = modeOf(journal);
    if (change.startsWith("first")) {
        text = text.left(text.indexOf("\"destination\""));
        mode = change == "first" ? 0664 : 0644;
    } else if (change == "byte") {
        text += "x";
    } else if (change == "cut") {
        text = text.left(text.lastIndexOf("\"made\":") + 12);
    } else if (change == "text") {
        text = "the second's notes\n";
    } else if (change == "earlier") {
        QJsonObject earlier = QJsonDocument::fromJson(text).object();
        QJsonArray files;
        for (const QJsonValue &entry : earlier.value("files").toArray()) {
            QJsonObject file = entry.toObject();
            for (const char *key : {"old", "kept", "made"})
                file.remove(QLatin1String(key));
            files.append(file);
        }
        earlier.insert("files", files);
        for (const char *key : {"identities", "next"})
            earlier.remove(QLatin1String(key));
        text = QJsonDocument(earlier).toJson(QJsonDocument::Compact) + "x";
    } else {
        const QByteArray destination = "\"destination\":\"" + QFile::encodeName(f.program) + "/data.txt\"";
        QVERIFY(text.contains(destination));
        text.replace(destination, "\"destination\":\"" + QFile::encodeName(f.root) + "/data.txt\"");
    }
    writeFile(journal, text, mode);
    if (change == "first, another's")
        QVERIFY(::chown(QFile::encodeName(journal).constData(), 64002, 64000) == 0);
    QVERIFY(QDir(f.update).removeRecursively());

    const int before = updaterLines(f.log).size();
    QProcess again;
    f.start(again, f.endedProgram());
    QVERIFY(again.waitForFinished(kRunLimitMs));
    const QStringList lines = updaterLines(f.log).mid(before);
    QVERIFY2(again.exitCode() == 1, qPrintable(lines.join('\n')));
    QCOMPARE(
        lines.filter(QRegularExpression("^ERROR: The journal of an interrupted update .*; set aside as: "))
            .size(),
        1);
    QVERIFY2(lines.contains("ERROR: Update not applied; the program may hold old and new files, there is no "
                            "update folder: " +
                            f.update),
             qPrintable(lines.join('\n')));
    QCOMPARE(readFile(f.program + "/app"), f.newFiles.value("app"));
    QCOMPARE(readFile(f.program + "/data.txt"), f.oldFiles.value("data.txt"));
}

// clang-format off
void TestUpdater::journalNamingOtherPathsIsNotActedOn_data()
{
    // One entry of a killed run's journal; <program>, <update> and <outside>
    // stand for the folders, a relative path is the Updater's working folder's
    // (the program folder).
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("refused"); // the path the log names
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QString>("folder"); // one the journal says the run made
    QTest::newRow("destination out by name")
        << R"({"destination": "../outside/thesis.txt", "staged": "notes.txt", "existed": false})"
        << "../outside/thesis.txt" << false << "";
    QTest::newRow("destination through a linked folder")
        << R"({"destination": "<program>/linked/thesis.txt", "staged": "<program>/linked/thesis.txt.updater-new", "existed": false})"
        << "<program>/linked/thesis.txt" << false << "";
    QTest::newRow("staged file not beside its destination")
        << R"({"destination": "<program>/new.txt", "staged": "<program>/notes.txt", "existed": false})"
        << "<program>/notes.txt" << false << "";
    QTest::newRow("backup outside")
        << R"({"destination": "<program>/data.txt", "staged": "<program>/data.txt.updater-new", "backup": "<outside>/thesis.txt", "existed": true, "mode": 420})"
        << "<outside>/thesis.txt" << false << "";
    QTest::newRow("new folder outside")
        << R"({"destination": "<program>/new.txt", "staged": "<program>/new.txt.updater-new", "existed": false})"
        << "<outside>/empty" << false << "<outside>/empty";
    // "." and ".." as the last name, and an empty one first, reach no
    // further than the folder they stand in: only the name's own check
    // refuses them.
    QTest::newRow("destination the program folder itself, by \".\"")
        << R"({"destination": "<program>/.", "staged": "<program>/..updater-new", "existed": false})"
        << "<program>/." << false << "";
    QTest::newRow("destination the folder above, by \"..\"")
        << R"({"destination": "<program>/..", "staged": "<program>/...updater-new", "existed": false})"
        << "<program>/.." << false << "";
    QTest::newRow("destination the user's file, after an empty name")
        << R"({"destination": "<program>//notes.txt", "staged": "<program>//notes.txt.updater-new", "existed": false})"
        << "<program>//notes.txt" << false << "";
    // Qt's parser loses the first array of a key given twice: not reported
    // as a leak of the Updater's under the address sanitizer.
    QTest::newRow("a key given twice, its first value an array")
        << R"({"destination": "../outside/thesis.txt", "staged": "notes.txt", "existed": false, "x": [1], "x": [2]})"
        << "../outside/thesis.txt" << false << "";
}
// clang-format on

// A journal naming a path that an update of this program would not have
// written is not acted on at all, nothing is removed or moved for it: it
// is set aside with a line in the log, and the update is done afresh.
void TestUpdater::journalNamingOtherPathsIsNotActedOn()
{
    QFETCH(QString, entry);
    QFETCH(QString, refused);
    QFETCH(bool, swapped);
    QFETCH(QString, folder);
    Fixture f;
    const QString outside = f.root + "/outside";
    const auto place = [&](QString text) {
        return text.replace("<program>", f.program)
            .replace("<update>", f.update)
            .replace("<outside>", outside);
    };
    writeFile(outside + "/thesis.txt", "the user's thesis\n", 0644);
    writeFile(f.program + "/notes.txt", "the user's notes\n", 0644);
    QVERIFY(QFile::link(outside, f.program + "/linked"));
    QVERIFY(QFile::link(outside, f.update + "/linked"));
    writeFile(f.program + "/updater.journal",
              place(QString(R"({"swapped": %1, "folders": [%2], "files": [%3]})")
                        .arg(swapped ? "true" : "false", folder.isEmpty() ? "" : '"' + folder + '"', entry))
                  .toUtf8(),
              0600);
    QVERIFY(QDir().mkpath(outside + "/empty"));

    QProcess updater;
    updater.setWorkingDirectory(f.program);
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 0);
    // Nothing outside was touched, nor the user's file, nor the program.
    QCOMPARE(contents(outside), Files({{"thesis.txt", "the user's thesis\n"}}));
    QVERIFY(QFileInfo(outside + "/empty").isDir());
    QCOMPARE(readFile(f.program + "/notes.txt"), QByteArray("the user's notes\n"));
    const QStringList aside = QDir(f.program).entryList({"updater.journal.unreadable_*"});
    QCOMPARE(aside.size(), 1);
    QVERIFY2(updaterLines(f.log).contains(
                 "ERROR: The journal of an interrupted update names a path that is not "
                 "the update's (" +
                 place(refused) + "); nothing is done for it; set aside as: " + f.program + "/" +
                 aside.first()),
             qPrintable(updaterLines(f.log).join('\n')));
    // The update is done afresh: every file of it is the new one.
    const Files now = f.programNow();
    for (auto it = f.newFiles.begin(); it != f.newFiles.end(); ++it)
        QCOMPARE(now.value(it.key()), it.value());
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
}

// clang-format off
void TestUpdater::completedJournalLeavesSourcesElsewhere_data()
{
    // The source of a killed run's journal that had every file in place;
    // <update> and <outside> stand for the folders.
    QTest::addColumn<QString>("source");
    QTest::newRow("source outside") << "<outside>/thesis.txt";
    QTest::newRow("source through a link in the update folder") << "<update>/linked/thesis.txt";
}
// clang-format on

// A journal that had every file in place is completed whatever its sources
// are: its backups go, a source outside the update folder (as the file
// system reaches it) is left where it is, and the update folder given is
// applied afresh.
void TestUpdater::completedJournalLeavesSourcesElsewhere()
{
    QFETCH(QString, source);
    Fixture f;
    const QString outside = f.root + "/outside";
    source.replace("<update>", f.update).replace("<outside>", outside);
    writeFile(outside + "/thesis.txt", "the user's thesis\n", 0644);
    QVERIFY(QFile::link(outside, f.update + "/linked"));
    writeFile(f.program + "/data.txt.old_5", "old data\n", 0644);
    writeFile(
        f.program + "/updater.journal",
        QString(R"({"swapped": true, "folders": [], "files": [{"source": "%1", "destination": "%2/data.txt",
                         "staged": "%2/data.txt.updater-new", "backup": "%2/data.txt.old_5", "existed": true,
                         "mode": 420}]})")
            .arg(source, f.program)
            .toUtf8(),
        0600);

    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 0);
    const QStringList lines = updaterLines(f.log);
    QVERIFY2(lines.contains("Interrupted update completed: every file is the new one."),
             qPrintable(lines.join('\n')));
    QVERIFY(
        lines.contains("Its downloaded files are not in the update folder and are left where they are (1, "
                       "the first: " +
                       source + ")"));
    QCOMPARE(QDir(f.program).entryList({"updater.journal.unreadable_*"}), QStringList());
    QCOMPARE(contents(outside), Files({{"thesis.txt", "the user's thesis\n"}}));
    QVERIFY(QFileInfo(f.update + "/linked").isSymLink());
    QCOMPARE(f.programNow(), f.newProgram());
    QCOMPARE(leftovers(f.root), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
}

void TestUpdater::killedWhileMakingTheLockFile_data()
{
    QTest::addColumn<QString>("fileSystem"); // "local", "NFS" or "exFAT"
    // An empty temporary may be left, one killed before its first byte.
    QTest::addColumn<bool>("emptyMayStay");
    QTest::newRow("local disk") << "local" << false;
    QTest::newRow("NFS, no unnamed files") << "NFS" << true;
    QTest::newRow("exFAT through FUSE, no links") << "exFAT" << true;
}

// The Updater killed right after each step of making and taking the lock
// file, then run again as the program would: that run removes whatever the
// killed one left of the lock's making, takes the lock and applies the
// update (50 kills left 50 temporaries that no later update removed). Where
// the file system has no unnamed files, a temporary made and killed before
// its maker wrote a byte into it is not provably the Updater's: it stays.
// Where it has no links either, the lock file is made in place: one killed
// before its mark was written, beside its making's marked temporary that
// nobody holds, is the Updater's and is taken back (every later update was
// refused, "a file named updater.lock in the program folder is not the
// Updater's").
void TestUpdater::killedWhileMakingTheLockFile()
{
    QFETCH(QString, fileSystem);
    QFETCH(bool, emptyMayStay);
    int killed = 0;
    for (int step = 1;; ++step) {
        QVERIFY2(step < 100, "the Updater never ran to its end");
        Fixture f;
        f.record = f.root + "/record.txt";
        QString preload = kvtest::testPath("KV_KILLPOINT_PATH");
        if (fileSystem != "local")
            preload += " " + kvtest::testPath("KV_FSREFUSAL_PATH");
        if (fileSystem == "NFS")
            f.extraEnvironment.insert("KV_NFS", "1");
        else if (fileSystem == "exFAT")
            f.extraEnvironment.insert("KV_NOLINKS_FOLDER", f.root);
        f.extraEnvironment.insert("LD_PRELOAD", preload);
        f.extraEnvironment.insert("KV_KILL_AT_LOCK_STEP", QString::number(step));
        QProcess first;
        f.start(first, f.endedProgram());
        QVERIFY(first.waitForFinished(kRunLimitMs));
        if (first.exitStatus() == QProcess::NormalExit) {
            QCOMPARE(first.exitCode(), 0);
            QCOMPARE(lockTemporaries(f.program), QStringList());
            break;
        }
        ++killed;
        const QString at = QString("killed at step %1").arg(step);

        f.extraEnvironment.remove("KV_KILL_AT_LOCK_STEP");
        QProcess later;
        f.start(later, f.endedProgram());
        QVERIFY(later.waitForFinished(kRunLimitMs));
        QVERIFY2(later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0,
                 qPrintable(at + ": " + updaterLines(f.log).join('\n')));
        for (const QString &name : lockTemporaries(f.program)) {
            QVERIFY2(emptyMayStay && readFile(f.program + "/" + name).isEmpty(),
                     qPrintable(at + ": " + name));
            QVERIFY(QFile::remove(f.program + "/" + name));
        }
        QVERIFY2(f.programNow() == f.newProgram(), qPrintable(at));
        // The lock file it left is the Updater's: it is taken again.
        programfolder::Lock lock;
        int error = 0;
        QCOMPARE(programfolder::lock(QFile::encodeName(f.program).constData(), 0, &lock, &error),
                 programfolder::Taken::Held);
        lock.release();
        QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
    }
    QVERIFY2(killed >= 5, qPrintable(QString::number(killed)));
}

// What killed Updaters left of the lock file's making, temporaries that
// hold its whole mark, goes with the next run, whatever process has their
// number now; files of such a name that are not provably theirs stay: a
// user's, an empty one, a link, a folder, one a maker holds (it is making
// the lock file now), one of another name.
void TestUpdater::leftoversOfTheLockFile()
{
    Fixture f;
    const QByteArray folder = QFile::encodeName(f.program);
    programfolder::Lock made;
    int error = 0;
    QCOMPARE(programfolder::lock(folder.constData(), 0, &made, &error), programfolder::Taken::Held);
    made.release();
    const QByteArray mark = readFile(f.program + "/updater.lock");
    QVERIFY(!mark.isEmpty());
    QStringList gone;
    for (int i = 0; i < 50; ++i)
        gone << QString("updater.lock.%1.%2").arg(40000 + i).arg(i % 3);
    gone << QString("updater.lock.%1.0").arg(QCoreApplication::applicationPid());
    for (const QString &name : gone)
        writeFile(f.program + "/" + name, mark, 0644);
    const QString outside = f.root + "/outside";
    writeFile(outside, mark, 0644);
    const QMap<QString, QByteArray> kept{{"updater.lock.7.0", "the user's\n"},
                                         {"updater.lock.8.0", ""},
                                         {"updater.lock.10.0", mark},
                                         {"updater.lock.old", mark},
                                         {"updater.lock.12", mark}};
    for (auto it = kept.begin(); it != kept.end(); ++it)
        writeFile(f.program + "/" + it.key(), it.value(), 0644);
    QVERIFY(QFile::link(outside, f.program + "/updater.lock.9.0"));
    QVERIFY(QDir().mkpath(f.program + "/updater.lock.11.0"));
    const int maker =
        ::open(QFile::encodeName(f.program + "/updater.lock.10.0").constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(maker >= 0 && ::flock(maker, LOCK_EX | LOCK_NB) == 0);

    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    ::close(maker);
    QCOMPARE(updater.exitCode(), 0);
    for (const QString &name : gone)
        QVERIFY2(!QFileInfo::exists(f.program + "/" + name), qPrintable(name));
    for (auto it = kept.begin(); it != kept.end(); ++it)
        QCOMPARE(readFile(f.program + "/" + it.key()), it.value());
    QVERIFY(QFileInfo(f.program + "/updater.lock.9.0").isSymLink());
    QCOMPARE(readFile(outside), mark);
    QVERIFY(QFileInfo(f.program + "/updater.lock.11.0").isDir());
    QCOMPARE(readFile(f.program + "/updater.lock"), mark);
    QTRY_VERIFY_WITH_TIMEOUT(restartedAfter(f.log, "Restarting main app..."), 30000);
}

// On a file system without hard links and rename flags (exFAT through
// FUSE: a link is refused with EPERM, RENAME_NOREPLACE with EINVAL), where
// the lock file could not be made and no update applied, it is made in
// place. Held there before it is marked, the Updater is seen at work by a
// start and by a second Updater, which waits for it instead of taking the
// file for not the Updater's; the update applies once.
void TestUpdater::lockFileMadeInPlace()
{
    Fixture f;
    f.record = f.root + "/record.txt";
    const QString release = f.root + "/release";
    const QString lockFile = f.program + "/updater.lock";
    f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH") + " " +
                                                kvtest::testPath("KV_FSREFUSAL_PATH"));
    f.extraEnvironment.insert("KV_NOLINKS_FOLDER", f.root);
    f.extraEnvironment.insert("KV_HOLD_AFTER_CREATING", "updater.lock");
    f.extraEnvironment.insert("KV_HOLD_UNTIL", release);
    const qint64 pid = f.endedProgram();
    QProcess first;
    f.start(first, pid);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lockFile) || first.state() == QProcess::NotRunning,
                             kRunLimitMs);
    QVERIFY2(QFileInfo::exists(lockFile), qPrintable(updaterLines(f.log).join('\n')));
    QCOMPARE(readFile(lockFile), QByteArray());

    // A start looks.
    QVERIFY(programfolder::isLocked(QFile::encodeName(f.program).constData()));
    QProcess start;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KV_UPDATER_RECORD", f.record);
    start.setProcessEnvironment(env);
    start.start(f.program + "/app", QStringList());
    QVERIFY(start.waitForFinished(kRunLimitMs));
    QVERIFY2(logLines(f.record).contains("stand-in: folder locked"), qPrintable(readFile(f.record)));
    // A second Updater waits.
    f.extraEnvironment.remove("KV_HOLD_AFTER_CREATING");
    QProcess second;
    f.start(second, pid);
    // Running, as Qt sees it, before its log line is looked at.
    QVERIFY(second.waitForStarted(kRunLimitMs));
    QTRY_VERIFY_WITH_TIMEOUT(
        second.state() == QProcess::NotRunning ||
            updaterLines(f.log).contains(
                "Another Updater is at work in the program folder; waiting for it to end..."),
        kRunLimitMs);
    QCOMPARE(second.state(), QProcess::Running);
    writeFile(release, "", 0644);
    QVERIFY(first.waitForFinished(kRunLimitMs));
    QVERIFY(second.waitForFinished(kRunLimitMs));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    const QStringList lines = updaterLines(f.log);
    QCOMPARE(lines.count("Copy successful."), 1);
    QVERIFY2(lines.filter("ERROR").isEmpty(), qPrintable(lines.join('\n')));
    QCOMPARE(f.programNow(), f.newProgram());
    QCOMPARE(leftovers(f.root), QStringList());
    programfolder::Lock lock;
    int error = 0;
    QCOMPARE(programfolder::lock(QFile::encodeName(f.program).constData(), 0, &lock, &error),
             programfolder::Taken::Held);
    lock.release();
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).count("stand-in: end") == 3, 30000);
}

void TestUpdater::notAppliedOnlyFromTheUpdater_data()
{
    QTest::addColumn<QString>("given"); // what the program is started with
    QTest::newRow("the Updater's hand-over") << "hand-over";
    QTest::newRow("the variables an Updater of the last round set") << "variables";
    QTest::newRow("a key without a hand-over") << "key only";
    QTest::newRow("a key naming a path to a hand-over") << "path";
    QTest::newRow("a hand-over read before, as by a child of the program") << "read before";
    QTest::newRow("a hand-over others may write") << "writable";
    QTest::newRow("a link named as a hand-over") << "link";
    QTest::newRow("another user's hand-over") << "other user";
}

// The program says that an update was not applied only when the Updater
// that started it says so, through a hand-over of its own in a folder only
// this user writes, read once (a normal start with KV_UPDATE_NOT_APPLIED=13
// said "the program folder cannot be written" and named whatever
// KV_UPDATER_LOG held as the Updater's log). A start given variables only,
// a hand-over read before, or one that is not provably the Updater's says
// nothing, and leaves what it found.
void TestUpdater::notAppliedOnlyFromTheUpdater()
{
    QFETCH(QString, given);
    if (given == "other user" && ::geteuid() != 0)
        QSKIP("needs root to give a file to another user");
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString log = f.root + "/<img src=\"picture.png\">/updater.log";
    programfolder::NotApplied notApplied;
    notApplied.error = EEXIST;
    notApplied.log = log.toStdString();
    const QString key = QString::fromStdString(
        programfolder::handOverNotApplied(QFile::encodeName(runtime).toStdString(), notApplied));
    QVERIFY(!key.isEmpty());
    const QStringList made = QDir(runtime).entryList({"*" + key}, QDir::Files);
    QCOMPARE(made.size(), 1);
    const QString handOver = runtime + "/" + made.first();
    const QString moved = f.root + "/moved";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KV_UPDATER_RECORD", f.record);
    env.insert(programfolder::kNotAppliedVariable, key);
    if (given == "variables") {
        env.insert(programfolder::kNotAppliedVariable, QString::number(EROFS));
        env.insert("KV_UPDATER_LOG", log);
    } else if (given == "key only") {
        env.insert(programfolder::kNotAppliedVariable,
                   QString(key).replace(QRegularExpression("[0-9]"), "a"));
    } else if (given == "path") {
        env.insert(programfolder::kNotAppliedVariable,
                   "../" + QFileInfo(runtime).fileName() + "/" + made.first());
    } else if (given == "writable") {
        QVERIFY(::chmod(QFile::encodeName(handOver).constData(), 0620) == 0);
    } else if (given == "link") {
        QVERIFY(QFile::rename(handOver, moved));
        QVERIFY(QFile::link(moved, handOver));
    } else if (given == "other user") {
        QVERIFY(::chown(QFile::encodeName(handOver).constData(), 64002, 64002) == 0);
    }
    const auto start = [&] {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(f.program + "/app", QStringList());
        return program.waitForFinished(kRunLimitMs) && program.exitCode() == 0;
    };
    QVERIFY(start());
    if (given == "read before")
        QVERIFY(start());
    const QStringList told = logLines(f.record).filter(QRegularExpression("^stand-in: told "));
    if (given == "hand-over" || given == "read before") {
        QCOMPARE(told,
                 QStringList("stand-in: told The update was not applied: " + f.program +
                             "/updater.lock is not the Updater's lock file; updates apply once it is "
                             "removed. The program starts on its files as they are; the Updater's log is " +
                             log + "."));
        QVERIFY(!QFileInfo::exists(handOver));
    } else {
        QCOMPARE(told, QStringList());
        // What is not provably the Updater's stays.
        QVERIFY(QFileInfo(handOver).isSymLink() || QFileInfo::exists(handOver));
        QVERIFY(given != "link" || QFileInfo::exists(moved));
        QFile::remove(handOver);
    }
}

// A process run as another user, in one group, with a umask of its own.
class AsUser : public QProcess
{
public:
    AsUser(uid_t uid, gid_t gid, mode_t mask) : m_uid(uid), m_gid(gid), m_mask(mask) {}

protected:
    void setupChildProcess() override
    {
        const gid_t groups[] = {m_gid};
        if (::setgroups(1, groups) != 0 || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0)
            ::_exit(126);
        ::umask(m_mask);
    }

private:
    const uid_t m_uid;
    const gid_t m_gid;
    const mode_t m_mask;
};

// Users of the test: two members of one group.
const gid_t kGroup = 64000;
const uid_t kFirst = 64001, kSecond = 64002;

// Gives path, and all below it, to uid and gid.
void giveTo(const QString &path, uid_t uid, gid_t gid)
{
    QStringList paths{path};
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    for (const QString &each : paths)
        if (::lchown(QFile::encodeName(each).constData(), uid, gid) != 0)
            qFatal("cannot give %s away", qPrintable(each));
}

const uid_t kThird = 64003;

// A program folder shared by the members of one group, the first member's
// (or the owner's given), of the group, with the mode given: every user reaches the fixture, and
// has home, data, config, cache and runtime folders of its own, and an
// update folder of its own (the first's is the fixture's), which holds the
// fixture's update with data.txt its own.
struct SharedFolder
{
    SharedFolder(Fixture &fixture, mode_t mode, uid_t owner = kFirst) : f(fixture)
    {
        writeFile(f.record, "", 0666);
        if (::chmod(QFile::encodeName(f.root).constData(), 01777) != 0)
            qFatal("cannot open the fixture to all");
        if (!qEnvironmentVariableIsEmpty("KV_TEST_TMP"))
            ::chmod(QFile::encodeName(qEnvironmentVariable("KV_TEST_TMP")).constData(), 0711);
        giveTo(f.program, owner, kGroup);
        ::chmod(QFile::encodeName(f.program).constData(), mode);
        for (const uid_t uid : {kFirst, kSecond, kThird, uid_t(0)}) {
            for (const char *sub : {"home", "data", "config", "cache", "run"})
                QDir().mkpath(homeOf(uid) + "/" + sub);
            ::chmod(QFile::encodeName(homeOf(uid) + "/run").constData(), 0700);
            giveTo(homeOf(uid), uid, kGroup);
            if (uid != kFirst) {
                for (auto it = f.newFiles.begin(); it != f.newFiles.end(); ++it)
                    writeFile(updateOf(uid) + "/" + it.key(), it.value(), modeOf(f.update + "/" + it.key()));
                writeFile(updateOf(uid) + "/data.txt", dataOf(uid), 0644);
            }
            giveTo(updateOf(uid), uid, kGroup);
        }
    }

    QString homeOf(uid_t uid) const { return f.root + "/users/" + QString::number(uid); }
    QString updateOf(uid_t uid) const
    {
        return uid == kFirst ? f.update : f.root + "/update-" + QString::number(uid);
    }
    static QByteArray dataOf(uid_t uid)
    {
        return uid == kFirst ? "new data\n" : "data of " + QByteArray::number(uid) + "\n";
    }

    // The lines of every Updater's log: the program folder's, and each
    // user's own where it could not write that one.
    QStringList lines() const
    {
        QStringList all = updaterLines(f.log);
        for (const uid_t uid : {kFirst, kSecond, kThird, uid_t(0)})
            all += updaterLines(homeOf(uid) + "/data/app/updater.log");
        return all;
    }

    // The program folder after uid's update.
    Files programOf(uid_t uid) const
    {
        Files files = f.newProgram();
        files.insert("data.txt", dataOf(uid));
        return files;
    }

    // A process to run as uid (0: root) with its umask, the Updater's
    // environment set for it.
    std::unique_ptr<QProcess> as(uid_t uid, mode_t mask) const
    {
        std::unique_ptr<QProcess> process(uid == 0 ? new QProcess : new AsUser(uid, kGroup, mask));
        f.extraEnvironment.clear();
        const QString home = homeOf(uid);
        f.extraEnvironment.insert("HOME", home + "/home");
        f.extraEnvironment.insert("XDG_DATA_HOME", home + "/data");
        f.extraEnvironment.insert("XDG_CONFIG_HOME", home + "/config");
        f.extraEnvironment.insert("XDG_CACHE_HOME", home + "/cache");
        f.extraEnvironment.insert("XDG_RUNTIME_DIR", home + "/run");
        return process;
    }

    // Runs the Updater as uid (0: root) with its umask over its own update
    // folder, killed after its file operation killStep, or after the log
    // line killAfter, where given; its exit code, -1 when it was killed.
    int run(uid_t uid, mode_t mask, int killStep = 0, const QString &killAfter = QString())
    {
        std::unique_ptr<QProcess> updater = as(uid, mask);
        if (killStep > 0) {
            f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
            f.extraEnvironment.insert("KV_KILL_AT_FILE_STEP", QString::number(killStep));
        }
        const int before = logLines(f.record).count("stand-in: end");
        f.start(*updater, 0, {QString::number(f.endedProgram()), f.program, updateOf(uid), "app"}, killAfter);
        if (!updater->waitForFinished(kRunLimitMs))
            qFatal("the Updater did not end");
        if (updater->exitStatus() != QProcess::NormalExit)
            return -1;
        // The program it started has ended before the fixture goes on.
        (void)QTest::qWaitFor([&] { return logLines(f.record).count("stand-in: end") > before; }, 30000);
        return updater->exitCode();
    }

    Fixture &f;
};

void TestUpdater::anyoneWhoMayWriteTheFolderUpdates_data()
{
    QTest::addColumn<QString>("first"); // who updated first: "member", "member, umask 077", "root"
    // the group's ("shared", group-writable, or "sticky"), the "second's", the "first's"
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("nfs");
    QTest::addColumn<QString>("refused"); // why the second member is refused; empty: it updates
    const QString unwritable =
        "ERROR: The program folder cannot be written (Permission denied), so it cannot be "
        "locked: <program>";
    const QString notTaken =
        "ERROR: The program folder cannot be locked (<program>/updater.lock cannot be taken "
        "by this user: Permission denied): <program>";
    QTest::newRow("a shared folder, after another member") << "member"
                                                           << "shared" << false << "";
    QTest::newRow("a shared folder, after a member whose umask is 077") << "member, umask 077"
                                                                        << "shared" << false << "";
    QTest::newRow("the folder's owner, after root") << "root"
                                                    << "second's" << false << "";
    QTest::newRow("a folder the second may not write") << "member"
                                                       << "first's" << false << unwritable;
    QTest::newRow("NFS, a shared folder, after another member") << "member"
                                                                << "shared" << true << "";
    // The lock file root made in another's folder is that user's.
    QTest::newRow("NFS, the folder's owner, after root") << "root"
                                                         << "second's" << true << "";
    // NFS locks a file whole only for its writers, and in a sticky folder
    // another member's lock file is not the second's to write.
    QTest::newRow("NFS, a sticky shared folder, after another member") << "member"
                                                                       << "sticky" << true << notTaken;
}

// Whoever may write the program folder updates it after another user did
// (updater.lock, made 0644 by the first and kept, could not be opened for
// writing by the second: "The program folder cannot be written (Permission
// denied)" though it could be): the lock file another user made is taken
// through a reading, and a new one is made readable by all and writable by
// whoever may write the folder, whatever the umask. Where no lock can be
// had, the reason told is the true one. Real users (needs root).
void TestUpdater::anyoneWhoMayWriteTheFolderUpdates()
{
    QFETCH(QString, first);
    QFETCH(QString, folder);
    QFETCH(bool, nfs);
    QFETCH(QString, refused);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    refused.replace("<program>", f.program);
    // Each removes only its own update folder.
    SharedFolder shared(f,
                        folder == "shared"   ? 02775
                        : folder == "sticky" ? 03775
                                             : 0755,
                        folder == "second's" ? kSecond : kFirst);
    const auto run = [&](const QString &who) {
        const uid_t uid = who == "root" ? 0 : who == "second" ? kSecond : kFirst;
        std::unique_ptr<QProcess> updater = shared.as(uid, who == "member, umask 077" ? 077 : 022);
        if (nfs) {
            f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_FSREFUSAL_PATH"));
            f.extraEnvironment.insert("KV_NFS", "1");
        }
        giveTo(f.update, uid, kGroup);
        f.start(*updater, f.endedProgram());
        return updater->waitForFinished(kRunLimitMs) && updater->exitStatus() == QProcess::NormalExit
                   ? updater->exitCode()
                   : -1;
    };
    QCOMPARE(run(first), 0);
    QCOMPARE(readFile(f.program + "/data.txt"), QByteArray("new data\n"));
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).count("stand-in: end") == 1, 30000);

    f.addNew("data.txt", "the second's data\n", 0644);
    const int second = run("second");
    // Its log, where it could not write the first's.
    const QStringList lines = shared.lines();
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).count("stand-in: end") == 2, 30000);
    const QStringList told = logLines(f.record).filter(QRegularExpression("^stand-in: told "));
    if (refused.isEmpty()) {
        QVERIFY2(second == 0, qPrintable(lines.join('\n')));
        QCOMPARE(readFile(f.program + "/data.txt"), QByteArray("the second's data\n"));
        QVERIFY(!QFileInfo::exists(f.update));
        QCOMPARE(told, QStringList());
    } else {
        QCOMPARE(second, 1);
        QVERIFY2(lines.contains(refused), qPrintable(lines.join('\n')));
        QCOMPARE(readFile(f.program + "/data.txt"), QByteArray("new data\n"));
        QCOMPARE(contents(f.update), Files({{"data.txt", "the second's data\n"}}));
        const QString reason = refused.contains("written") ? "cannot be written" : "cannot be locked";
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("stand-in: told The update was not applied: the program folder " +
                                         reason + " (Permission denied)."),
                 qPrintable(told.first()));
    }
    QCOMPARE(leftovers(f.program), QStringList());
}

// What a member's files let other users do that the folder they are in
// does not already let them: a file or folder written by all, a file
// written by its group where its folder is not written by that group or is
// sticky (members may not replace each other's files there), a folder
// written by its group where its folder is not, or is sticky and it is not.
QString tooOpen(const QString &folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st, parent;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode) ||
            ::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &parent) != 0)
            continue;
        if (st.st_mode & S_IWOTH)
            return path + " is written by all";
        const bool sticky = parent.st_mode & S_ISVTX;
        if ((st.st_mode & S_IWGRP) && (!(parent.st_mode & S_IWGRP) || parent.st_gid != st.st_gid ||
                                       (sticky && !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)))))
            return path + " is written by its group, its folder is not";
    }
    return QString();
}

// Every name below folder with its kind, mode, owner, group and content,
// but the Updater's log: what another user's run must leave as it is.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (path.endsWith("/updater.log") || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        entries << QString("%1 %2 %3:%4 %5")
                       .arg(QDir(folder).relativeFilePath(path))
                       .arg(st.st_mode, 0, 8)
                       .arg(st.st_uid)
                       .arg(st.st_gid)
                       .arg(QString::fromLatin1(
                           QCryptographicHash::hash(S_ISREG(st.st_mode) ? readFile(path) : QByteArray(),
                                                    QCryptographicHash::Md5)
                               .toHex()));
    }
    entries.sort();
    return entries;
}

void TestUpdater::memberWhoCannotReplaceRefuses_data()
{
    QTest::addColumn<QString>("blocked"); // what the second may not replace
    QTest::addColumn<int>("mask");        // the second's umask
    QTest::addColumn<QString>("reason");  // as the log says it
    const QString sticky =
        "<program>/app is another user's, in a folder where only a file's owner may remove or replace it";
    const QString folder = "<program>/lang cannot be written by this user (Permission denied)";
    const QString unreadable =
        "<program>/data.txt cannot be read by this user to be kept (Permission denied)";
    QTest::newRow("sticky folder of the first's files, umask 022") << "sticky" << 022 << sticky;
    QTest::newRow("sticky folder of the first's files, umask 077") << "sticky" << 077 << sticky;
    QTest::newRow("setgid folder, a sub-folder only the first writes, umask 022")
        << "sub-folder" << 022 << folder;
    QTest::newRow("setgid folder, a sub-folder only the first writes, umask 077")
        << "sub-folder" << 077 << folder;
    QTest::newRow("setgid folder, an old file only the first reads") << "unreadable" << 022 << unreadable;
}

// A member whose Updater cannot replace every file of the update (another
// member's files in a sticky folder: the rename over them, its undo and
// the settling of the journal it left were all refused, and every later
// update of either member with them, "Cannot read the journal of an
// interrupted update") refuses before it changes anything, and says why:
// the folder is as it was, to the modes and owners, and the first member
// updates it afterwards. Real users (needs root).
void TestUpdater::memberWhoCannotReplaceRefuses()
{
    QFETCH(QString, blocked);
    QFETCH(int, mask);
    QFETCH(QString, reason);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    reason.replace("<program>", f.program);
    SharedFolder shared(f, blocked == "sticky" ? 01775 : 02775);
    if (blocked == "sub-folder")
        QVERIFY(::chmod(QFile::encodeName(f.program + "/lang").constData(), 02755) == 0);
    else if (blocked == "unreadable")
        QVERIFY(::chmod(QFile::encodeName(f.program + "/data.txt").constData(), 0600) == 0);
    // The lock file is made before the second comes: it is the first's.
    QCOMPARE(shared.run(kFirst, 022), 0);
    f.addNew("data.txt", "newer data\n", 0644);
    giveTo(f.update, kFirst, kGroup);
    const QStringList before = snapshot(f.program);

    QCOMPARE(shared.run(kSecond, mode_t(mask)), 1);
    const QStringList lines = shared.lines();
    // Said once, and not tried again: nothing can change.
    QVERIFY2(
        lines.count("ERROR: The update cannot replace every file; nothing is changed (" + reason + ")") == 1,
        qPrintable(lines.join('\n')));
    QCOMPARE(lines.count("ERROR: Failed to copy some files! Maybe access denied."), 0);
    QVERIFY(
        lines.contains("ERROR: Update not applied; the program is unchanged, the update folder is kept: " +
                       shared.updateOf(kSecond)));
    QCOMPARE(snapshot(f.program), before);
    QVERIFY(QFileInfo::exists(shared.updateOf(kSecond) + "/data.txt"));
    // Its start has nothing to settle and nothing to say.
    QCOMPARE(logLines(f.record).filter(QRegularExpression("^stand-in: (told|handed over)")), QStringList());

    // The first member's next update applies.
    QCOMPARE(shared.run(kFirst, 022), 0);
    QCOMPARE(readFile(f.program + "/data.txt"), QByteArray("newer data\n"));
    QCOMPARE(leftovers(f.program), QStringList());
    QCOMPARE(tooOpen(f.program), QString());
}

void TestUpdater::filesAMemberAddsAreReadByTheGroup_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("mask"); // the first's umask, which its download has too
    QTest::newRow("setgid folder, umask 077") << 02775 << 077;
    QTest::newRow("group-writable folder, umask 077") << 0775 << 077;
    QTest::newRow("setgid folder, umask 022") << 02775 << 022;
}

// A file an update adds to a folder shared by a group is read by whoever may
// read that folder, whatever the umask it was downloaded under: added by a member whose umask
// is 077, it was that member's alone (0600), so the others' program ran
// without it and their later updates of it were refused ("cannot be read by
// this user to be kept"). The second member reads it and replaces it. Real
// users (needs root).
void TestUpdater::filesAMemberAddsAreReadByTheGroup()
{
    QFETCH(int, folderMode);
    QFETCH(int, mask);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    f.addNew("added.txt", "added by the first\n", 0666 & ~mask);
    f.addNew("lang/added.qm", "added language\n", 0666 & ~mask);
    SharedFolder shared(f, mode_t(folderMode));
    // Its language folder is shared as the program folder is.
    QVERIFY(::chmod(QFile::encodeName(f.program + "/lang").constData(), mode_t(folderMode)) == 0);
    QCOMPARE(shared.run(kFirst, mode_t(mask)), 0);
    for (const QString &name : {QString("added.txt"), QString("lang/added.qm")}) {
        const QString added = f.program + "/" + name;
        QCOMPARE(QFileInfo(added).ownerId(), kFirst);
        QCOMPARE(modeOf(added) & 0777, 0644);
        // As the second member reads it.
        AsUser reader(kSecond, kGroup, 022);
        reader.start("cat", {added});
        QVERIFY(reader.waitForFinished(kRunLimitMs));
        QCOMPARE(reader.readAllStandardOutput(), f.newFiles.value(name));
    }

    writeFile(shared.updateOf(kSecond) + "/added.txt", "added by the second\n", 0644);
    giveTo(shared.updateOf(kSecond), kSecond, kGroup);
    QVERIFY2(shared.run(kSecond, 022) == 0, qPrintable(shared.lines().join('\n')));
    QCOMPARE(readFile(f.program + "/added.txt"), QByteArray("added by the second\n"));
    QCOMPARE(readFile(f.program + "/data.txt"), SharedFolder::dataOf(kSecond));
    QCOMPARE(leftovers(f.program), QStringList());
    QCOMPARE(tooOpen(f.program), QString());
}

// clang-format off
void TestUpdater::membersSettleAKilledRun_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("killed"); // "first" or "root": at each step; "second": settling the first's, at each step
    QTest::addColumn<QString>("next");   // who runs after the kill: "second", "root", "third"
    QTest::addColumn<int>("firstMask");
    QTest::newRow("setgid folder, the first (umask 077) killed, the second settles") << 02775 << "first" << "second" << 077;
    QTest::newRow("group-writable folder, the first (umask 077) killed, the second settles") << 0775 << "first" << "second" << 077;
    QTest::newRow("sticky folder, the first killed, the second refuses, the first settles") << 01775 << "first" << "second" << 022;
    QTest::newRow("setgid folder, the first killed, root settles") << 02775 << "first" << "root" << 022;
    QTest::newRow("setgid folder, the second (umask 077) killed settling the first's, a third settles") << 02775 << "second" << "third" << 022;
    // What root's run makes is the folder owner's: made before its journal
    // notes it, it is known as root's run's all the same.
    QTest::newRow("setgid folder, root killed, a third settles") << 02775 << "root" << "third" << 022;
}
// clang-format on

// A member's Updater killed after each of its file operations in a shared
// program folder, then another member's (or root's) run: it reads and
// settles the killed run's journal, and applies its own update over a
// folder wholly old or wholly new, leaving nothing of either run (a
// journal and temporaries of 0600 and a set-aside by a hard link refused
// the next member at most points, the program mixed at many). In a sticky
// folder, where the other member may not touch the first's files, it
// refuses and leaves the folder as the kill did; the first's next run
// settles it. No file made lets others do more than the folder does. Real
// users (needs root); run on its own (tst_updater_members).
void TestUpdater::membersSettleAKilledRun()
{
    QFETCH(int, folderMode);
    QFETCH(QString, killed);
    QFETCH(QString, next);
    QFETCH(int, firstMask);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    if (qEnvironmentVariableIsEmpty("KV_UPDATER_KILL_MATRIX"))
        QSKIP("a long matrix, run on its own as tst_updater_members");
    const uid_t nextUid = next == "root" ? 0 : next == "second" ? kSecond : kThird;
    int kills = 0;
    for (int step = 1;; ++step) {
        QVERIFY2(step < 200, "the Updater never ran to its end");
        // A small update: two files replaced, one new in a new folder.
        Fixture f(false);
        f.record = f.root + "/record.txt";
        for (const QString &name : QStringList{"helper", "readonly.txt", "extra.dat"}) {
            QFile::remove(f.program + "/" + name);
            QFile::remove(f.update + "/" + name);
            f.oldFiles.remove(name);
            f.oldModes.remove(name);
            f.newFiles.remove(name);
        }
        SharedFolder shared(f, mode_t(folderMode));
        const QString at = QString("killed after step %1").arg(step);
        int result;
        if (killed != "second") {
            result = shared.run(killed == "root" ? 0 : kFirst, mode_t(firstMask), step);
        } else {
            QCOMPARE(shared.run(kFirst, mode_t(firstMask), 0, "Updated: app"), -1);
            result = shared.run(kSecond, 077, step);
        }
        const uid_t killedUid = killed == "first" ? kFirst : killed == "root" ? 0 : kSecond;
        if (result != -1) {
            QVERIFY2(result == 0, qPrintable(at + ": " + shared.lines().join('\n')));
            QCOMPARE(f.programNow(), shared.programOf(killedUid));
            QCOMPARE(leftovers(f.root), QStringList());
            break;
        }
        ++kills;
        QVERIFY2(tooOpen(f.program).isEmpty(), qPrintable(at + ": " + tooOpen(f.program)));
        struct stat journal;
        if (::lstat(QFile::encodeName(f.program + "/updater.journal").constData(), &journal) == 0)
            QVERIFY2((journal.st_mode & 0644) == 0644 &&
                         ((folderMode & 01000) || (journal.st_mode & 0060) == 0060),
                     qPrintable(at + QString(": the journal's mode is %1").arg(journal.st_mode, 0, 8)));
        const QStringList killedLeft = snapshot(f.program);

        const int settled = shared.run(nextUid, 022);
        const QStringList lines = shared.lines();
        if (folderMode & 01000 && nextUid != 0) {
            // The first's files are the first's alone.
            QVERIFY2(settled == 1, qPrintable(at + ": " + lines.join('\n')));
            QVERIFY2(snapshot(f.program) == killedLeft, qPrintable(at));
            QVERIFY2(
                !lines
                     .filter(QRegularExpression("^ERROR: The (interrupted update cannot be settled by|update "
                                                "cannot replace every file)"))
                     .isEmpty(),
                qPrintable(at + ": " + lines.join('\n')));
            QVERIFY2(shared.run(kFirst, mode_t(firstMask)) == 0,
                     qPrintable(at + ": " + shared.lines().join('\n')));
            QCOMPARE(f.programNow(), shared.programOf(kFirst));
        } else {
            QVERIFY2(settled == 0, qPrintable(at + ": " + lines.join('\n')));
            QVERIFY2(f.programNow() == shared.programOf(nextUid), qPrintable(at + ": " + lines.join('\n')));
            QVERIFY2(!QFileInfo::exists(shared.updateOf(nextUid)), qPrintable(at));
            // Whatever the killed run made is known as its own.
            QVERIFY2(lines.filter(QRegularExpression("^ERROR: Not ")).isEmpty(),
                     qPrintable(at + ": " + lines.join('\n')));
        }
        QVERIFY2(leftovers(f.program).isEmpty(), qPrintable(at + ": " + leftovers(f.program).join(", ")));
        QVERIFY2(tooOpen(f.program).isEmpty(), qPrintable(at + ": " + tooOpen(f.program)));
        QCOMPARE(modeOf(f.program + "/app"), 0755);
        // The new folder is as open as the one it is in, whoever made it.
        QCOMPARE(modeOf(f.program + "/lang"), folderMode);
    }
    QVERIFY2(kills >= 10, qPrintable(QString::number(kills)));
}

void TestUpdater::noticeWithoutARuntimeFolder_data()
{
    // XDG_RUNTIME_DIR is not set, and its stand-in in the temporary folder is
    // "another's", or "none" can be made.
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("journal"); // an interrupted update's journal is there
    QTest::newRow("no XDG_RUNTIME_DIR, its stand-in another user's, a journal there") << "another's" << true;
    QTest::newRow("no XDG_RUNTIME_DIR, and its stand-in cannot be made") << "none" << false;
}

// An Updater that can take no lock and cannot hand the notice over (no
// runtime folder of the user's: the log named none) says where and why in
// the log, and the program it starts comes up, without the notice and
// without handing an unfinished update back (which only came back to an
// Updater that could not lock the folder). As a user (needs root to give
// the runtime folder's stand-in to another).
void TestUpdater::noticeWithoutARuntimeFolder()
{
    QFETCH(QString, runtime);
    QFETCH(bool, journal);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as another user");
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 0755);
    // Ended before there is anything to hand over.
    const qint64 pid = f.endedProgram();
    // A lock file not the Updater's: no lock is had.
    writeFile(f.program + "/updater.lock", "", 0644);
    if (journal)
        writeFile(f.program + "/updater.journal", "{\"swapped\":false,\"folders\":[],\"files\":[]}", 0644);
    giveTo(f.program, kFirst, kGroup);
    const QString temporary = f.root + "/tmp";
    QVERIFY(QDir().mkpath(temporary));
    QVERIFY(::chmod(QFile::encodeName(temporary).constData(), 01777) == 0);
    // Qt names it after the user, and without a user name the name is empty.
    const passwd *user = ::getpwuid(kFirst);
    QString folder = temporary + "/runtime-" + (user ? QString::fromLocal8Bit(user->pw_name) : QString());
    QString why = "it is another user's (user id 64002)";
    if (runtime == "none") {
        // A temporary folder this user may not write in.
        QVERIFY(::chmod(QFile::encodeName(temporary).constData(), 0755) == 0);
        why = "No such file or directory";
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        giveTo(folder, kSecond, kGroup);
    }

    AsUser updater(kFirst, kGroup, 022);
    f.extraEnvironment.insert("HOME", shared.homeOf(kFirst) + "/home");
    f.extraEnvironment.insert("TMPDIR", temporary);
    f.extraEnvironment.insert("KV_UPDATER_UPDATE_FOLDER", f.update);
    f.removedEnvironment << "XDG_RUNTIME_DIR";
    f.start(updater, pid);
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
    const QStringList lines = updaterLines(f.log);
    QVERIFY2(
        lines.contains("ERROR: The program cannot be told why: no hand-over can be written in the runtime "
                       "folder: " +
                       folder + " (" + why + ")"),
        qPrintable(lines.join('\n') + "\n" + readFile(f.record)));
    // One start, which came up, and no second Updater.
    const QStringList record = logLines(f.record);
    QCOMPARE(record.filter(QRegularExpression("^stand-in: start")).size(), 1);
    QCOMPARE(record.count("stand-in: handed over"), 0);
    QCOMPARE(lines.count("=== Updater Started ==="), 1);
    QCOMPARE(record.filter(QRegularExpression("^stand-in: told ")),
             journal
                 ? QStringList("stand-in: told An interrupted update could not be finished or undone; the "
                               "program starts as it is (see updater.log).")
                 : QStringList());
}

// Another member's journal, read and settled by root or a member, whose
// backup names a file that is not its writer's. Made by that member (the
// second) as the Updater makes it in a shared folder: writable by the
// group.
void writeJournalOf(const Fixture &f, uid_t writer, mode_t mode, const QString &files, bool swapped = false)
{
    const QString journal = f.program + "/updater.journal";
    writeFile(journal,
              QString(R"({"swapped": %1, "folders": [], "files": [%2]})")
                  .arg(swapped ? "true" : "false", files)
                  .toUtf8(),
              int(mode));
    giveTo(journal, writer, kGroup);
}

// One entry of a journal: a file replaced (backup given) or new.
QString journalEntry(const QString &source, const QString &destination, const QString &backup = QString(),
                     int mode = 0644)
{
    QJsonObject entry{{"source", source},
                      {"destination", destination},
                      {"staged", destination + ".updater-new"},
                      {"existed", !backup.isEmpty()},
                      {"mode", mode}};
    if (!backup.isEmpty())
        entry.insert("backup", backup);
    return QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
}

void TestUpdater::journalGivesNoMoreThanItsWriterCould_data()
{
    QTest::addColumn<QString>("file");    // what stands under the backup name
    QTest::addColumn<int>("written");     // the mode the journal gives it
    QTest::addColumn<int>("journal");     // the journal's own mode
    QTest::addColumn<QString>("settler"); // "root" or "first"
    QTest::addColumn<bool>("putBack");    // whether it goes back in place of the second's file
    QTest::addColumn<int>("expected");    // its mode after the settling
    QTest::addColumn<QString>("refused"); // why the mode is not given: the "file"'s owner or the "journal"'s
    QTest::newRow("root's file with the second's program written in, 4755, root settles")
        << "root's" << 04755 << 0664 << "root" << true << 0664 << "file";
    // A kept old file of a journal that notes no identity (an earlier
    // Updater's) goes back only where it is a file of one name, of the
    // journal's writer, root, or the owner of the file in its place.
    QTest::newRow("the third's file outside, linked in by the second, 6755, root settles")
        << "third's outside" << 06755 << 0664 << "root" << false << 0660 << "";
    QTest::newRow("the first's 0600 file renamed by the second, 0666, the first settles")
        << "first's" << 0666 << 0664 << "first" << false << 0600 << "";
    QTest::newRow("the first's 0600 file renamed by the second, 0666, root settles")
        << "first's" << 0666 << 0664 << "root" << false << 0600 << "";
    // Its own file, in a journal only it wrote: the mode, but no set-ID bit.
    QTest::newRow("the first's own file, its own journal, 4750")
        << "own" << 04750 << 0644 << "first" << true << 0750 << "";
    // Its own file, but a journal its group may write (as in a shared
    // folder): no mode, and the log says why.
    QTest::newRow("the first's own file, its own journal its group may write, 0777")
        << "own" << 0777 << 0664 << "first" << true << 0600 << "journal";
    // Given through /proc, where there is none, the mode was not given,
    // and nothing said so.
    QTest::newRow("root's own file, its own journal, 0750, root settles where /proc is not mounted")
        << "root's own" << 0750 << 0644 << "root without /proc" << true << 0750 << "";
}

// A journal another member wrote gives a file no more than that member
// could: root's Updater made root's file, with the second's program in it,
// set-user-ID root, a file of the third's outside the folder (linked in by
// the second) set-ID the third, and the first's own 0600 file 0666 for
// every reader. No set-ID bit comes from a journal, and a mode only to a
// file of whoever alone wrote it; the file is put back with its own mode,
// and the log names it with its reason. A kept old file that is not
// provably its run's (a second name of a file elsewhere, another user's)
// is not put back at all. Real users (needs root).
void TestUpdater::journalGivesNoMoreThanItsWriterCould()
{
    QFETCH(QString, file);
    QFETCH(int, written);
    QFETCH(int, journal);
    QFETCH(QString, settler);
    QFETCH(bool, putBack);
    QFETCH(int, expected);
    QFETCH(QString, refused);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    // A plain stand-in: its start would hand the journal over.
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 02775);
    const QString tool = f.program + "/tool", backup = tool + ".old_1";
    const QString outside = f.root + "/outside/tool";
    QByteArray content = "the first's\n";
    const QString noProc = settler == "root without /proc" ? withoutProc(f) : QString();
    if (!noProc.isEmpty())
        QSKIP(qPrintable(noProc));
    if (file == "root's own") {
        content = "root's own\n";
        writeFile(backup, content, 0600);
        giveTo(backup, 0, kGroup);
    } else if (file == "root's") {
        content = "the second's program\n";
        writeFile(backup, content, 0664);
        giveTo(backup, 0, kGroup);
    } else if (file == "third's outside") {
        content = "the third's\n";
        writeFile(outside, content, 0660);
        giveTo(outside, kThird, kGroup);
        QVERIFY(::link(QFile::encodeName(outside).constData(), QFile::encodeName(backup).constData()) == 0);
    } else {
        writeFile(backup, content, 0600);
        giveTo(backup, kFirst, kGroup);
    }
    // What the second put under the file's own name.
    writeFile(tool, "the second's\n", 0755);
    giveTo(tool, kSecond, kGroup);
    const bool own = file == "own";
    writeJournalOf(f,
                   own                    ? kFirst
                   : file == "root's own" ? 0
                                          : kSecond,
                   mode_t(journal), journalEntry(shared.updateOf(kSecond) + "/tool", tool, backup, written));

    const bool root = settler.startsWith("root");
    QCOMPARE(shared.run(root ? 0 : kFirst, 022), 0);
    const QStringList lines = shared.lines();
    QVERIFY2(lines.contains(putBack ? "Interrupted update undone: every file is the old one again."
                                    : "Interrupted update undone, but for the files named above, which are "
                                      "left as they are."),
             qPrintable(lines.join('\n')));
    QCOMPARE(lines.contains("ERROR: Not put back, it is not the old file the update kept: " + backup),
             !putBack);
    QCOMPARE(readFile(tool), putBack ? content : QByteArray("the second's\n"));
    QCOMPARE(modeOf(putBack ? tool : backup), expected);
    if (!putBack)
        QCOMPARE(readFile(backup), content);
    if (file == "third's outside")
        QCOMPARE(modeOf(outside), 0660);
    const QStringList modeLines = lines.filter(QRegularExpression("^ERROR: The journal's mode "));
    const QString mode = QString("%1").arg(written, 4, 8, QChar('0'));
    const QString kept = QString("%1").arg(expected, 4, 8, QChar('0'));
    if (refused == "file")
        QCOMPARE(modeLines, QStringList("ERROR: The journal's mode " + mode +
                                        " is not given to a file that is not its writer's (it keeps " + kept +
                                        "): " + backup));
    else if (refused == "journal")
        QCOMPARE(modeLines, QStringList("ERROR: The journal's mode " + mode +
                                        " is not given, as others than its writer may write the journal (the "
                                        "file keeps " +
                                        kept + "): " + backup));
    else
        QCOMPARE(modeLines, QStringList());
    QCOMPARE(f.programNow().value("data.txt"), SharedFolder::dataOf(root ? 0 : kFirst));
}

// clang-format off
void TestUpdater::journalNamesStayInTheFolder_data()
{
    // The new file another member's journal names, for the undo to remove;
    // <program>, <linked> (a link to it outside) and <outside> stand for the
    // folders; "self" in the program folder is a link to it, "out" one to
    // <outside>. <closed> (0755) and <sticky> (1777) are folders of the
    // third's in the program folder, each with a file of the third's.
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("why"); // the path is "not the update's", or one "its writer may not change"
    QTest::newRow("the lock file through a link in the folder to it") << "<program>/self/updater.lock" << "not the update's";
    QTest::newRow("the log through a link in the folder to it") << "<program>/self/updater.log" << "not the update's";
    QTest::newRow("the Updater through a link in the folder to it") << "<program>/self/Updater" << "not the update's";
    QTest::newRow("the lock file through a link to the folder outside it") << "<linked>/updater.lock" << "not the update's";
    QTest::newRow("the log by its name") << "<program>/updater.log" << "not the update's";
    QTest::newRow("the Updater by its name") << "<program>/Updater" << "not the update's";
    QTest::newRow("the lock file, doubled slashes") << "<program>//updater.lock" << "not the update's";
    QTest::newRow("the lock file, up and down") << "<program>/self/../updater.lock" << "not the update's";
    QTest::newRow("a file outside, through a linked folder") << "<program>/out/thesis.txt" << "not the update's";
    // The third may remove these, the second, who wrote the journal, not.
    QTest::newRow("the settler's file in its folder the writer may not change") << "<closed>/notes.txt" << "its writer may not change";
    QTest::newRow("the settler's file in its sticky folder") << "<sticky>/notes.txt" << "its writer may not change";
}
// clang-format on

// Every name another member's journal gives is taken as below the program
// folder by name and reached from the folder one folder at a time, never
// through a link: spelt through a link to the folder, a journal naming the
// lock file as a new file made the third's Updater remove it, and so the
// log and the Updater itself. It is set aside, and nothing it names is
// touched. Real users (needs root).
void TestUpdater::journalNamesStayInTheFolder()
{
    QFETCH(QString, named);
    QFETCH(QString, why);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    // A plain stand-in: its start would hand the journal over.
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 02775);
    // The first's update makes the lock file and the log.
    QCOMPARE(shared.run(kFirst, 022), 0);
    const QByteArray notes = "the third's notes\n";
    for (const auto &[name, mode] :
         {std::make_pair(QString("closed"), 0755), std::make_pair(QString("sticky"), 01777)}) {
        if (!named.contains("<" + name + ">"))
            continue;
        const QString folder = f.program + "/" + name;
        writeFile(folder + "/notes.txt", notes, 0644);
        giveTo(folder, kThird, kGroup);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)) == 0);
        named.replace("<" + name + ">", folder);
    }
    const QString outside = f.root + "/outside";
    writeFile(outside + "/thesis.txt", "the user's thesis\n", 0644);
    QVERIFY(QFile::link(".", f.program + "/self"));
    QVERIFY(QFile::link(f.program, f.root + "/linked"));
    QVERIFY(QFile::link(outside, f.program + "/out"));
    named.replace("<program>", f.program)
        .replace("<linked>", f.root + "/linked")
        .replace("<outside>", outside);
    writeJournalOf(f, kSecond, 0664, journalEntry(shared.updateOf(kSecond) + "/x", named));
    struct stat lockBefore;
    QVERIFY(::lstat(QFile::encodeName(f.program + "/updater.lock").constData(), &lockBefore) == 0);
    const QByteArray updater = readFile(f.program + "/Updater");
    const QByteArray log = readFile(f.log);
    QVERIFY(!log.isEmpty());

    QCOMPARE(shared.run(kThird, 022), 0);
    const QStringList lines = shared.lines();
    QVERIFY2(
        !lines
             .filter(QRegularExpression(
                 "^ERROR: The journal of an interrupted update names a path " +
                 QRegularExpression::escape(why == "not the update's" ? "that is not the update's"
                                                                      : "its writer may not change") +
                 " \\(" + QRegularExpression::escape(named) + "\\); nothing is done for it; set aside as: "))
             .isEmpty(),
        qPrintable(lines.join('\n')));
    struct stat lockAfter;
    QVERIFY(::lstat(QFile::encodeName(f.program + "/updater.lock").constData(), &lockAfter) == 0);
    QCOMPARE(lockAfter.st_ino, lockBefore.st_ino);
    QVERIFY(readFile(f.log).startsWith(log));
    QCOMPARE(readFile(f.program + "/Updater"), updater);
    QCOMPARE(contents(outside), Files({{"thesis.txt", "the user's thesis\n"}}));
    if (why != "not the update's")
        QCOMPARE(readFile(named), notes);
    QCOMPARE(f.programNow().value("data.txt"), SharedFolder::dataOf(kThird));
}

// Another member's journal whose last undone entry is a new file in a
// folder of the member's, after 20,000 harmless ones (new files of its
// own): the member swaps the folder for a link to a folder of root's while
// root's Updater undoes them (held at its 10,000th file operation). Root's
// Updater removed root's file there; now the name is reached from the
// program folder anew and the link is not gone through: root's file stays,
// the log names the folder once (it said so once for each of its 100
// names), and the journal is kept. Real users (needs root).
void TestUpdater::undoMeetsAFolderSwappedForALink()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    // A plain stand-in: its start would hand the journal over.
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 02775);
    const QString sub = f.program + "/sub";
    writeFile(sub + "/victim", "the second's\n", 0644);
    const QString roots = f.root + "/roots";
    writeFile(roots + "/victim", "root's\n", 0600);
    // The second's other new files in that folder, undone after the victim:
    // the folder is said once, not once a file.
    QStringList entries;
    for (int i = 0; i < 99; ++i) {
        writeFile(QString("%1/more-%2").arg(sub).arg(i), "the second's\n", 0644);
        entries << journalEntry(QString(), QString("%1/more-%2").arg(sub).arg(i));
    }
    entries << journalEntry(QString(), sub + "/victim");
    // In folders of a hundred files each: the second's harmless new files.
    for (int i = 0; i < 20000; ++i) {
        const QString name = QString("%1/harmless-%2/f%3").arg(f.program).arg(i / 100).arg(i % 100);
        if (i % 100 == 0)
            QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        entries << journalEntry(QString(), name);
    }
    giveTo(f.program, kFirst, kGroup);
    // The second's folders, as open to the group as the folder they are in.
    for (const QString &name : QDir(f.program).entryList({"sub", "harmless-*"}, QDir::Dirs)) {
        giveTo(f.program + "/" + name, kSecond, kGroup);
        QVERIFY(::chmod(QFile::encodeName(f.program + "/" + name).constData(), 02775) == 0);
    }
    writeJournalOf(f, kSecond, 0664, entries.join(','));

    const QString held = f.root + "/held", release = f.root + "/release";
    std::unique_ptr<QProcess> updater = shared.as(0, 022);
    f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
    f.extraEnvironment.insert("KV_HOLD_AT_FILE_STEP", "10000");
    f.extraEnvironment.insert("KV_HELD_SIGNAL", held);
    f.extraEnvironment.insert("KV_HOLD_UNTIL", release);
    f.start(*updater, 0, {QString::number(f.endedProgram()), f.program, shared.updateOf(0), "app"});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(held) || updater->state() == QProcess::NotRunning,
                             kRunLimitMs);
    QVERIFY2(QFileInfo::exists(held), qPrintable(shared.lines().join('\n')));
    // Half of the harmless files are gone, the entry in the folder is not.
    QVERIFY(QFileInfo::exists(sub + "/victim"));
    QVERIFY(QFile::rename(sub, f.program + "/sub-away"));
    QVERIFY(QFile::link(roots, sub));
    writeFile(release, "", 0644);
    QVERIFY(updater->waitForFinished(kRunLimitMs));
    QCOMPARE(readFile(roots + "/victim"), QByteArray("root's\n"));
    QCOMPARE(updater->exitCode(), 1);
    const QStringList lines = shared.lines();
    QCOMPARE(lines.filter(QRegularExpression("^ERROR: Not acted on")),
             QStringList("ERROR: Not acted on, a folder on its way is a link or no folder: " + sub +
                         "/victim (and 99 more names below " + sub + ")"));
    QVERIFY(lines.contains("ERROR: The interrupted update could not be undone; its journal is kept: " +
                           f.program + "/updater.journal"));
    QCOMPARE(readFile(f.program + "/sub-away/victim"), QByteArray("the second's\n"));
    QCOMPARE(QDir(f.program + "/sub-away").entryList({"more-*"}).size(), 99);
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
}

// Someone outside the group of a shared program folder.
const uid_t kOutsider = 64004;
const gid_t kOutsiderGroup = 64005;
// One who was a member of the program folder's group and has left it.
const uid_t kLeft = 64006;

// The Updater judges who may write by the groups each user has in the user
// database. The test's users are put there for this test and what it starts
// alone: in a mount namespace of the test's own, the system's passwd and
// group files with the test's users added are bound over the system's
// (needs root, as the tests with other users do).
void TestUpdater::initTestCase()
{
    if (::geteuid() != 0)
        return;
    QVERIFY(m_users.isValid());
    const QString usersFile = m_users.path() + "/passwd", groupsFile = m_users.path() + "/group";
    QByteArray users = readFile("/etc/passwd"), groups = readFile("/etc/group");
    users += users.endsWith('\n') || users.isEmpty() ? "" : "\n";
    groups += groups.endsWith('\n') || groups.isEmpty() ? "" : "\n";
    const struct
    {
        const char *name;
        uid_t uid;
        gid_t gid;
    } test[] = {{"kvtest-first", kFirst, kGroup},
                {"kvtest-second", kSecond, kGroup},
                {"kvtest-third", kThird, kGroup},
                {"kvtest-outsider", kOutsider, kOutsiderGroup},
                {"kvtest-left", kLeft, kOutsiderGroup}};
    for (const auto &user : test)
        users += QString("%1:x:%2:%3::/nonexistent:/usr/sbin/nologin\n")
                     .arg(user.name)
                     .arg(user.uid)
                     .arg(user.gid)
                     .toUtf8();
    groups +=
        QString("kvtest-group:x:%1:\nkvtest-outsiders:x:%2:\n").arg(kGroup).arg(kOutsiderGroup).toUtf8();
    writeFile(usersFile, users, 0644);
    writeFile(groupsFile, groups, 0644);
    QVERIFY2(::unshare(CLONE_NEWNS) == 0, std::strerror(errno));
    QVERIFY2(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, std::strerror(errno));
    QVERIFY2(::mount(QFile::encodeName(usersFile).constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0,
             std::strerror(errno));
    QVERIFY2(::mount(QFile::encodeName(groupsFile).constData(), "/etc/group", nullptr, MS_BIND, nullptr) == 0,
             std::strerror(errno));
    const passwd *second = ::getpwuid(kSecond);
    QVERIFY(second && QByteArray(second->pw_name) == "kvtest-second");
}

void TestUpdater::onlyWritersHoldTheLock_data()
{
    QTest::addColumn<QString>("held"); // what the outsider locks: the lock "file" or the "folder"
    QTest::addColumn<QString>("how");  // "-x" (whole) or "-s" (shared)
    QTest::addColumn<bool>("earlier"); // the lock file is one an earlier Updater made readable by all
    QTest::newRow("the lock file, whole") << "file"
                                          << "-x" << false;
    QTest::newRow("the lock file, shared") << "file"
                                           << "-s" << false;
    QTest::newRow("the folder, whole") << "folder"
                                       << "-x" << false;
    QTest::newRow("a lock file an earlier Updater made readable by all, whole") << "file"
                                                                                << "-x" << true;
    QTest::newRow("a lock file an earlier Updater made readable by all, shared") << "file"
                                                                                 << "-s" << true;
}

// Someone outside the group, who may only read the shared program folder,
// cannot stop its updates: holding a lock on the world-readable lock file
// (or on the folder) made the first's Updater wait 30-40 s and give up.
// The lock file opens only for those who may change the folder, one an
// earlier Updater made is replaced, and the folder's lock is not waited
// for. Real users (needs root).
void TestUpdater::onlyWritersHoldTheLock()
{
    QFETCH(QString, held);
    QFETCH(QString, how);
    QFETCH(bool, earlier);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, true);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 02775);
    QCOMPARE(shared.run(kFirst, 022), 0);
    const QString lockFile = f.program + "/updater.lock";
    if (earlier)
        QVERIFY(::chmod(QFile::encodeName(lockFile).constData(), 0664) == 0);
    // The outsider holds what it can open for as long as the test runs.
    const QString ready = f.root + "/outsider-ready", release = f.root + "/outsider-release";
    AsUser outsider(kOutsider, kOutsiderGroup, 022);
    // Let go however the test ends: a failed check left the outsider's loop
    // running for good (killing flock leaves the shell it started).
    struct Release
    {
        ~Release()
        {
            writeFile(file, "", 0644);
            if (process.state() != QProcess::NotRunning && !process.waitForFinished(kRunLimitMs))
                qWarning("the outsider did not let go");
        }
        const QString &file;
        QProcess &process;
    } letGo{release, outsider};
    outsider.start("flock", {"-n", how, held == "file" ? lockFile : f.program, "sh", "-c",
                             "touch " + ready + " && until [ -e " + release + " ]; do sleep 0.1; done"});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ready) || outsider.state() == QProcess::NotRunning,
                             kRunLimitMs);
    // It holds the folder, or an earlier Updater's lock file; not this one's.
    QCOMPARE(QFileInfo::exists(ready), held == "folder" || earlier);

    f.addNew("data.txt", "newer data\n", 0644);
    giveTo(f.update, kFirst, kGroup);
    QElapsedTimer clock;
    clock.start();
    const int result = shared.run(kFirst, 022);
    const qint64 took = clock.elapsed();
    writeFile(release, "", 0644);
    QVERIFY(outsider.state() == QProcess::NotRunning || outsider.waitForFinished(kRunLimitMs));
    const QStringList lines = shared.lines();
    QVERIFY2(result == 0, qPrintable(lines.join('\n')));
    QCOMPARE(readFile(f.program + "/data.txt"), QByteArray("newer data\n"));
    QVERIFY2(!lines.contains("Another Updater is at work in the program folder; waiting for it to end..."),
             qPrintable(lines.join('\n')));
    // Well within the 30 s it waits for an Updater.
    QVERIFY2(took < 25000, qPrintable(QString::number(took)));
    QCOMPARE(modeOf(lockFile), 0660);
}

// An Updater that finds another at work all through its wait gives up, and
// still starts the program again once it has ended, which says why; it
// ended without a start before.
void TestUpdater::givingUpStartsTheProgramAgain()
{
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    programfolder::Lock held;
    int error = 0;
    QCOMPARE(programfolder::lock(QFile::encodeName(f.program).constData(), 0, &held, &error),
             programfolder::Taken::Held);
    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    held.release();
    QCOMPARE(updater.exitCode(), 255); // -1
    const QStringList lines = updaterLines(f.log);
    QVERIFY(lines.contains("ERROR: Another Updater is at work in the program folder."));
    QCOMPARE(notWhollyOld(f), QString());
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
    QCOMPARE(logLines(f.record).filter(QRegularExpression("^stand-in: told ")),
             QStringList("stand-in: told The update was not applied: the program folder cannot be locked (" +
                         QString::fromLocal8Bit(std::strerror(EBUSY)) +
                         "). The program starts on its files as they are; the Updater's log is " + f.log +
                         "."));
}

// Another member's journal saying every new file is in place, naming the
// third's own update folder (0700, which it cannot read) as their sources,
// while the program is the old one: the third's Updater completed it and
// removed the third's downloaded update unapplied. What it says is checked
// against the folder first: it is set aside, and the third's update is
// applied, its folder removed only then. Real users (needs root).
void TestUpdater::completedJournalIsCheckedFirst()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    // A plain stand-in: its start would hand the journal over.
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 02775);
    const QString update = shared.updateOf(kThird);
    QVERIFY(::chmod(QFile::encodeName(update).constData(), 0700) == 0);
    QStringList entries;
    for (auto it = f.newFiles.begin(); it != f.newFiles.end(); ++it)
        entries << journalEntry(update + "/" + it.key(), f.program + "/" + it.key(),
                                f.oldFiles.contains(it.key()) ? f.program + "/" + it.key() + ".old_1"
                                                              : QString());
    writeJournalOf(f, kSecond, 0664, entries.join(','), true);

    const int result = shared.run(kThird, 022);
    const QStringList lines = shared.lines();
    QVERIFY2(result == 0, qPrintable(lines.join('\n')));
    QVERIFY2(
        !lines
             .filter("ERROR: The journal of an interrupted update says every new file is in place, but " +
                     f.program + "/app is not the new one; nothing is done for it; set aside as: ")
             .isEmpty(),
        qPrintable(lines.join('\n')));
    QVERIFY(!lines.contains("Interrupted update completed: every file is the new one."));
    // The journal set aside is kept.
    Files now = f.programNow();
    const QStringList aside = QDir(f.program).entryList({"updater.journal.unreadable_*"});
    QCOMPARE(aside.size(), 1);
    now.remove(aside.first());
    QCOMPARE(now, shared.programOf(kThird));
    QVERIFY(!QFileInfo::exists(update));
}

// Root's update of a member's own install (0755, the first's) under a
// umask of 077: what it added (a new folder, files of 0600) was root's, so
// the first's program could not read it and the first's next update was
// refused ("newdir cannot be written by this user", "lang/de.qm cannot be
// read by this user to be kept"). What an update adds belongs to the
// folder's owner and group and is read as the folder is; a replaced file
// keeps its owner. Real users (needs root).
void TestUpdater::rootsUpdateBelongsToTheFolderOwner()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(true, true);
    f.record = f.root + "/record.txt";
    f.addNew("newdir/tool.dat", "new tool\n", 0600);
    for (auto it = f.newFiles.begin(); it != f.newFiles.end(); ++it)
        QVERIFY(::chmod(QFile::encodeName(f.update + "/" + it.key()).constData(), 0600) == 0);
    SharedFolder shared(f, 0755);
    QCOMPARE(shared.run(0, 077), 0);
    QCOMPARE(f.programNow(), shared.programOf(0));
    // Nothing in the folder is root's, and the first reads every new file.
    for (const QString &entry : snapshot(f.program))
        QVERIFY2(entry.section(' ', 2, 2) == QString("%1:%2").arg(kFirst).arg(kGroup), qPrintable(entry));
    for (const QString &name : {QString("newdir/tool.dat"), QString("lang/de.qm"), QString("extra.dat")}) {
        AsUser reader(kFirst, kGroup, 022);
        reader.start("cat", {f.program + "/" + name});
        QVERIFY(reader.waitForFinished(kRunLimitMs));
        QCOMPARE(reader.readAllStandardOutput(), f.newFiles.value(name));
    }
    QCOMPARE(modeOf(f.program + "/newdir/tool.dat"), 0644);
    QCOMPARE(modeOf(f.program + "/newdir"), 0755);

    f.addNew("newdir/tool.dat", "the first's tool\n", 0644);
    f.addNew("lang/de.qm", "the first's de\n", 0644);
    giveTo(f.update, kFirst, kGroup);
    QVERIFY2(shared.run(kFirst, 022) == 0, qPrintable(shared.lines().join('\n')));
    QCOMPARE(readFile(f.program + "/newdir/tool.dat"), QByteArray("the first's tool\n"));
    QCOMPARE(readFile(f.program + "/lang/de.qm"), QByteArray("the first's de\n"));
}

void TestUpdater::logIsWrittenOnlyAsItsOwnFile_data()
{
    QTest::addColumn<QString>("log");    // what stands at updater.log
    QTest::addColumn<QString>("runner"); // "root" or "third"
    QTest::newRow("a link to root's file outside, root updates") << "link"
                                                                 << "root";
    QTest::newRow("a second name of root's file outside, root updates") << "second name"
                                                                        << "root";
    QTest::newRow("a named pipe, the third updates") << "pipe"
                                                     << "third";
    QTest::newRow("a named pipe, root updates") << "pipe"
                                                << "root";
    // Another member's journal names a path with a line break in it.
    QTest::newRow("the log, a journal's path with a line break") << "log"
                                                                 << "root";
}

// The log is written only into a regular file of one name at updater.log,
// opened without following a link and without waiting, a name's control
// characters escaped: the second had root's Updater append its lines to a
// file of root's outside (one line of its own choosing among them), and
// with a pipe there every Updater hung at its first line and the program
// was never started again. Elsewhere the lines go to the user's own data
// folder. Real users (needs root).
void TestUpdater::logIsWrittenOnlyAsItsOwnFile()
{
    QFETCH(QString, log);
    QFETCH(QString, runner);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    // A plain stand-in: its start would hand the journal over.
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 02775);
    QCOMPARE(shared.run(kFirst, 022), 0);
    const QString secret = f.root + "/roots/secret";
    writeFile(secret, "root's\n", 0600);
    const QString forged = "2026-01-01 00:00:00 | forged line";
    QVERIFY(QFile::remove(f.log));
    if (log == "link") {
        QVERIFY(QFile::link(secret, f.log));
    } else if (log == "second name") {
        QVERIFY(::link(QFile::encodeName(secret).constData(), QFile::encodeName(f.log).constData()) == 0);
    } else if (log == "pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(f.log).constData(), 0666) == 0 &&
                ::chmod(QFile::encodeName(f.log).constData(), 0666) == 0);
    } else {
        writeJournalOf(f, kSecond, 0664,
                       journalEntry(QString(), f.root + "/outside/x\n" + forged + "\n" + f.program + "/y"));
    }
    if (log != "log" && log != "second name")
        ::lchown(QFile::encodeName(f.log).constData(), kSecond, kGroup);
    const uid_t uid = runner == "root" ? 0 : kThird;
    std::unique_ptr<QProcess> updater = shared.as(uid, 022);
    const int before = logLines(f.record).count("stand-in: end");
    f.start(*updater, 0, {QString::number(f.endedProgram()), f.program, shared.updateOf(uid), "app"});
    QVERIFY(updater->waitForFinished(60000));
    QCOMPARE(updater->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).count("stand-in: end") > before, 30000);
    QCOMPARE(readFile(secret), QByteArray("root's\n"));
    QCOMPARE(readFile(f.program + "/data.txt"), SharedFolder::dataOf(uid));
    const QStringList own = updaterLines(shared.homeOf(uid) + "/data/app/updater.log");
    if (log == "log") {
        const QStringList lines = updaterLines(f.log);
        QVERIFY(!lines.contains("forged line"));
        QVERIFY2(!lines
                      .filter("names a path that is not the update's (" + f.root + "/outside/x\\n" + forged +
                              "\\n" + f.program + "/y)")
                      .isEmpty(),
                 qPrintable(lines.join('\n')));
    } else {
        QVERIFY2(own.contains("Copy successful."), qPrintable(own.join('\n')));
        QCOMPARE(QFileInfo(f.log).isSymLink(), log == "link");
    }
}

// The path a journal gives for a file of the program: its "staged" or
// "backup" name.
QString journalName(const Fixture &f, const QString &file, const char *key)
{
    const QJsonObject journal = QJsonDocument::fromJson(readFile(f.program + "/updater.journal")).object();
    for (const QJsonValue &entry : journal.value("files").toArray())
        if (entry.toObject().value("destination").toString() == f.program + "/" + file)
            return entry.toObject().value(QLatin1String(key)).toString();
    return QString();
}

// A program of the second member's: it says, in the fixture's record, that
// it ran and as whom.
QByteArray membersProgram(const Fixture &f)
{
    return "#!/bin/sh\necho \"PWNED-by-B running as $(id -u)\" >> " + f.record.toUtf8() + "\n";
}

// clang-format off
void TestUpdater::undoMovesOnlyWhatItsRunMade_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("killed");  // whose run was killed once its journal was in place: "first", "root", or "earlier" (a journal of an earlier Updater, the first's)
    QTest::addColumn<QString>("planted"); // the name the second takes first: the program's "kept old file", a "new file"
    QTest::addColumn<QString>("settler"); // "first" or "root"
    QTest::addColumn<QString>("then");    // its update folder: "given", "gone", or one whose copy "fails"
    QTest::newRow("1775, the first killed, the first settles") << 01775 << "first" << "kept old file" << "first" << "given";
    QTest::newRow("1777, the first killed, root settles") << 01777 << "first" << "kept old file" << "root" << "given";
    QTest::newRow("1775, root killed, root settles, no update folder") << 01775 << "root" << "kept old file" << "root" << "gone";
    QTest::newRow("1775, the first killed, the first settles, its copy fails") << 01775 << "first" << "kept old file" << "first" << "fails";
    QTest::newRow("1777, root killed, root settles, its copy fails") << 01777 << "root" << "kept old file" << "root" << "fails";
    QTest::newRow("1775, an earlier Updater's journal, the first settles") << 01775 << "earlier" << "kept old file" << "first" << "given";
    QTest::newRow("1775, a new file's name, root settles, no update folder") << 01775 << "first" << "new file" << "root" << "gone";
}
// clang-format on

// In a sticky shared folder another member reads the journal of a killed
// run (readable by all) and makes a file of its own under a name it gives:
// the program's kept old file, which the undo moved over the program and
// the Updater started, as the folder's owner or as root, or a new file,
// which the undo removed. An undo puts in place, and removes, only what
// its run made (noted in the journal by device, inode and owner); another
// file under such a name is named and left, the program's file stays its
// owner's, and nothing of the member's is started. Real users (needs
// root).
void TestUpdater::undoMovesOnlyWhatItsRunMade()
{
    QFETCH(int, folderMode);
    QFETCH(QString, killed);
    QFETCH(QString, planted);
    QFETCH(QString, settler);
    QFETCH(QString, then);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    // A plain stand-in: the Updater is run as the program would hand over.
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, mode_t(folderMode));
    const QString app = f.program + "/app";
    QString name;
    if (killed == "earlier") {
        // As an Updater before identities were noted wrote it.
        name = app + ".old_1";
        writeJournalOf(f, kFirst, 0644,
                       journalEntry(f.update + "/app", app, name, 0755) + "," +
                           journalEntry(f.update + "/extra.dat", f.program + "/extra.dat"));
    } else {
        // Killed once its journal is in place, before the old program is kept.
        QCOMPARE(shared.run(killed == "root" ? 0 : kFirst, 022, 0, "name:updater.journal"), -1);
        name = planted == "new file" ? journalName(f, "extra.dat", "destination")
                                     : journalName(f, "app", "backup");
    }
    QVERIFY(!name.isEmpty());
    const QByteArray members = membersProgram(f);
    writeFile(name, members, 0755);
    giveTo(name, kSecond, kGroup);
    const QByteArray oldApp = readFile(app);

    const uid_t uid = settler == "root" ? 0 : kFirst;
    if (then == "gone")
        QVERIFY(QDir(shared.updateOf(uid)).removeRecursively());
    else if (then == "fails")
        writeFile(f.program + "/extra.dat/inside", "in the way\n", 0644); // a folder is not replaced
    const int result = shared.run(uid, 022);
    const QStringList lines = shared.lines();
    QCOMPARE(result, then == "given" ? 0 : 1);
    // Nothing of the member's ran; the program is the owner's, old or new.
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
    QVERIFY2(!readFile(f.record).contains("PWNED"), readFile(f.record).constData());
    QCOMPARE(QFileInfo(app).ownerId(), kFirst);
    QCOMPARE(readFile(app), then == "given" ? f.newFiles.value("app") : oldApp);
    QCOMPARE(modeOf(app), 0755);
    // The member's file is named and left.
    QCOMPARE(readFile(name), members);
    QCOMPARE(QFileInfo(name).ownerId(), kSecond);
    const QString said = killed == "earlier" ? "ERROR: Not put back, it is not the old file the update kept: "
                                             : "ERROR: Not removed, it is not a file the Updater made: ";
    QVERIFY2(lines.count(said + name) == 1, qPrintable(lines.join('\n')));
    if (then != "given")
        QVERIFY2(lines.contains(
                     QString("ERROR: Update not applied; the program ") +
                     (killed == "earlier" ? "may hold old and new files" : "is unchanged") +
                     (then == "gone" ? ", there is no update folder: " : ", the update folder is kept: ") +
                     shared.updateOf(uid)),
                 qPrintable(lines.join('\n')));
    // Nothing of the runs is left but the member's file.
    QStringList left = leftovers(f.program);
    left.removeAll(name);
    QCOMPARE(left, QStringList());
}

// clang-format off
void TestUpdater::setUserIdHolderIsJudgedByWhoStartedIt_data()
{
    QTest::addColumn<QString>("runner"); // who updates: "first" (the folder's owner), "third" (a member), "root"
    QTest::newRow("the folder's owner updates") << "first";
    QTest::newRow("a member updates") << "third";
    QTest::newRow("root updates") << "root";
}
// clang-format on

// Someone outside the group of a shared program folder shares a lock on
// the lock file an earlier Updater made readable by all, and runs a
// set-user-ID program of root's that keeps the descriptor: the holder's
// file-system user was root's, so every Updater took it for one who may
// change the folder, waited and gave up after 40 s (exit 255), and the lock
// file was never replaced. A holder is judged by the user that started it.
// Real users and a set-user-ID copy of sleep (needs root, and a file
// system that honours set-user-ID).
void TestUpdater::setUserIdHolderIsJudgedByWhoStartedIt()
{
    QFETCH(QString, runner);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users and make a set-user-ID program");
    Fixture f(false, true);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 02775);
    QCOMPARE(shared.run(kFirst, 022), 0);
    const QString lockFile = f.program + "/updater.lock";
    // As an Updater before this version made it.
    QVERIFY(::chmod(QFile::encodeName(lockFile).constData(), 0644) == 0);
    struct statvfs mount;
    QVERIFY(::statvfs(QFile::encodeName(f.root).constData(), &mount) == 0);
    if (mount.f_flag & ST_NOSUID)
        QSKIP("the temporary folder's file system ignores set-user-ID programs (nosuid)");
    const QString sleep = QStandardPaths::findExecutable("sleep");
    QVERIFY(!sleep.isEmpty());
    const QString holder = f.root + "/setuid/holder";
    QVERIFY(QDir().mkpath(QFileInfo(holder).path()));
    QVERIFY(QFile::copy(sleep, holder));
    QVERIFY(::chown(QFile::encodeName(holder).constData(), 0, 0) == 0);
    QVERIFY(::chmod(QFile::encodeName(holder).constData(), 04755) == 0);

    // flock takes the lock and becomes the holder, which keeps it.
    AsUser outsider(kOutsider, kOutsiderGroup, 022);
    outsider.start("flock", {"-n", "-s", "-F", lockFile, holder, "600"});
    QVERIFY(outsider.waitForStarted(kRunLimitMs));
    const QString process = QString("/proc/%1/").arg(outsider.processId());
    QTRY_VERIFY_WITH_TIMEOUT(outsider.state() == QProcess::NotRunning ||
                                 QFileInfo(process + "exe").symLinkTarget() == holder,
                             kRunLimitMs);
    QVERIFY2(outsider.state() == QProcess::Running, "the outsider could not hold the lock file");
    // Its real user the outsider's, its effective and file-system ones root's.
    const QStringList users = QString::fromLatin1(readFile(process + "status"))
                                  .split('\n')
                                  .filter(QRegularExpression("^Uid:"))
                                  .value(0)
                                  .split(QRegularExpression("\\s+"));
    QCOMPARE(users.value(1), QString::number(kOutsider));
    if (users.value(4) != "0")
        QSKIP("set-user-ID programs take no effect here");

    const uid_t uid = runner == "root" ? 0 : runner == "third" ? kThird : kFirst;
    QByteArray expected = SharedFolder::dataOf(uid);
    if (uid == kFirst) {
        expected = "newer data\n";
        f.addNew("data.txt", expected, 0644);
        giveTo(f.update, kFirst, kGroup);
    }
    QElapsedTimer clock;
    clock.start();
    const int result = shared.run(uid, 022);
    const qint64 took = clock.elapsed();
    ::kill(pid_t(outsider.processId()), SIGKILL);
    QVERIFY(outsider.waitForFinished(kRunLimitMs));
    const QStringList lines = shared.lines();
    QVERIFY2(result == 0, qPrintable(lines.join('\n')));
    QCOMPARE(readFile(f.program + "/data.txt"), expected);
    QVERIFY2(!lines.contains("Another Updater is at work in the program folder; waiting for it to end..."),
             qPrintable(lines.join('\n')));
    // Well within the 30 s it waits for an Updater.
    QVERIFY2(took < 25000, qPrintable(QString::number(took)));
    // Replaced by one only those who may change the folder open.
    QCOMPARE(modeOf(lockFile), 0660);
}

void TestUpdater::membersUnsearchableJournalStopsNoOwner_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::newRow("sticky folder") << 01775;
    QTest::newRow("setgid folder") << 02775;
}

// A member makes a folder of its own (0700) in the shared folder and leaves
// a journal naming a new file below it: the owner's Updater could not
// search it, kept the journal and refused every update of the owner ("Not
// acted on, a folder on its way is a link or no folder", "the program may
// hold old and new files", both untrue) until root settled it. The
// owner's run sets it aside with its true reason and applies its update.
// Real users (needs root).
void TestUpdater::membersUnsearchableJournalStopsNoOwner()
{
    QFETCH(int, folderMode);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    // A plain stand-in: its start would hand the journal over.
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, mode_t(folderMode));
    const QString own = f.program + "/own", named = own + "/sub/x";
    writeFile(named, "the second's\n", 0644);
    giveTo(own, kSecond, kGroup);
    QVERIFY(::chmod(QFile::encodeName(own).constData(), 0700) == 0);
    writeJournalOf(f, kSecond, (folderMode & 01000) ? 0644 : 0664,
                   journalEntry(shared.updateOf(kSecond) + "/x", named));

    const int result = shared.run(kFirst, 022);
    const QStringList lines = shared.lines();
    QVERIFY2(result == 0, qPrintable(lines.join('\n')));
    QCOMPARE(f.programNow().value("data.txt"), SharedFolder::dataOf(kFirst));
    QVERIFY2(!lines
                  .filter("ERROR: The journal of an interrupted update names a path below a folder this user "
                          "may not search (" +
                          named + "); nothing is done for it; set aside as: " + f.program +
                          "/updater.journal.unreadable_")
                  .isEmpty(),
             qPrintable(lines.join('\n')));
    for (const QString &line : lines)
        QVERIFY2(!line.contains("is a link or no folder") && !line.contains("may hold old and new files"),
                 qPrintable(line));
    QCOMPARE(readFile(named), QByteArray("the second's\n"));
}

// An Updater that may not settle a killed run's journal (another member's
// in a sticky folder) started the program again, which handed the same
// journal straight back: the program started twice, the Updater ran twice
// and said its refusal twice. It is said once, and the program, told so,
// starts on its files as they are. Real users (needs root).
void TestUpdater::unsettledJournalIsSaidOnce()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    // The stand-in that starts as the program does.
    Fixture f(false, true);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 01775);
    // Ended before there is anything to hand over.
    const qint64 pid = f.endedProgram();
    QCOMPARE(shared.run(kFirst, 022, 0, "name:updater.journal"), -1);
    const QStringList killedLines = shared.lines();

    // As the program starts it, with its update.
    std::unique_ptr<QProcess> updater = shared.as(kThird, 022);
    f.start(*updater, 0, {QString::number(pid), f.program, shared.updateOf(kThird), "app"});
    QVERIFY(updater->waitForFinished(kRunLimitMs));
    QCOMPARE(updater->exitCode(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
    const QStringList lines = shared.lines().mid(killedLines.size());
    QVERIFY2(lines.count("=== Updater Started ===") == 1, qPrintable(lines.join('\n')));
    QCOMPARE(
        lines.filter(QRegularExpression("^ERROR: The interrupted update cannot be settled by this user "))
            .size(),
        1);
    const QStringList record = logLines(f.record);
    QCOMPARE(record.filter(QRegularExpression("^stand-in: start")).size(), 1);
    QCOMPARE(record.count("stand-in: handed over"), 0);
    QCOMPARE(record.filter(QRegularExpression("^stand-in: told ")),
             QStringList("stand-in: told An interrupted update could not be finished or undone; the program "
                         "starts as it is (see updater.log)."));
}

void TestUpdater::namesAMemberTakesFirst_data()
{
    QTest::addColumn<QString>("name"); // below the program folder
    QTest::addColumn<bool>("folder");  // a folder of the member's, else a program of its
    // Not to be removed by the owner: every update of the owner failed
    // ("Copy failed: app", "Cannot write the journal").
    QTest::newRow("a folder under the program's staged name") << "app.updater-new" << true;
    QTest::newRow("a folder under the journal's temporary name") << "updater.journal.tmp" << true;
    // With the program gone, root's Updater took it for the program an
    // earlier Updater's probe renamed, put it back and started it.
    QTest::newRow("a program under the probe's name, the program gone") << "app.test_rename" << false;
}

// A member of a sticky shared folder makes a file or folder of its own
// first under a name the Updater uses: it is neither trusted nor in the
// way. The owner's update is applied, staged or journalled under a name of
// its own; a file under the probe's name is not taken for the program.
// Real users (needs root).
void TestUpdater::namesAMemberTakesFirst()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 01775);
    const QString path = f.program + "/" + name, app = f.program + "/app";
    const qint64 pid = f.endedProgram();
    const QByteArray members = membersProgram(f);
    writeFile(folder ? path + "/inside" : path, members, 0755);
    giveTo(path, kSecond, kGroup);
    if (folder)
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0700) == 0);
    else
        QVERIFY(QFile::remove(app));
    // Root's Updater where the program is gone, the owner's else.
    const uid_t uid = folder ? kFirst : 0;
    std::unique_ptr<QProcess> updater = shared.as(uid, 022);
    f.start(*updater, 0, {QString::number(pid), f.program, shared.updateOf(uid), "app"});
    QVERIFY(updater->waitForFinished(kRunLimitMs));
    const QStringList lines = shared.lines();
    if (folder) {
        QVERIFY2(updater->exitCode() == 0, qPrintable(lines.join('\n')));
        QCOMPARE(readFile(app), f.newFiles.value("app"));
        QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
    } else {
        // No program to wait for: nothing is done.
        QCOMPARE(updater->exitCode(), 255);
        QVERIFY2(lines.contains("ERROR: Not restored, it is another user's file: " + path),
                 qPrintable(lines.join('\n')));
        QVERIFY(!QFileInfo::exists(app));
    }
    QVERIFY(!readFile(f.record).contains("PWNED"));
    QCOMPARE(readFile(folder ? path + "/inside" : path), members);
    QCOMPARE(QFileInfo(path).ownerId(), kSecond);
}

// The program folder but for the names given.
Files programBut(const Fixture &f, const QStringList &names)
{
    Files files = f.programNow();
    for (auto it = files.begin(); it != files.end();) {
        bool other = false;
        for (const QString &name : names)
            other = other || it.key() == name || it.key().startsWith(name + "/");
        it = other ? files.erase(it) : it + 1;
    }
    return files;
}

// clang-format off
void TestUpdater::manyNamesTakenFirst_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("owner");  // of the program folder and its files: "first" or "root"
    QTest::addColumn<QString>("runner"); // who updates: "first" or "root"
    QTest::newRow("sticky folder, its owner updates") << 01775 << "first" << "first";
    QTest::newRow("sticky folder, root updates") << 01775 << "first" << "root";
    QTest::newRow("setgid folder, its owner updates") << 02775 << "first" << "first";
    QTest::newRow("setgid folder, root updates") << 02775 << "first" << "root";
    QTest::newRow("root's folder open to all, root updates") << 01777 << "root" << "root";
}
// clang-format on

// A member makes, before an update, a folder of its own under each of 101
// names an Updater took one after the other (the staged names of two
// files, the journal's temporary: "app.updater-new", "app.updater-new.1"
// ... ".100"), each with a file only it may read, so that nobody but root
// may remove them: every update by the folder's owner and by root failed
// ("Copy failed: app", "Failed to copy some files! Maybe access denied."
// twice, none of the folders named). The Updater makes every name of its
// own afresh, under a name nobody can foresee: none of them is in the way,
// and they are left as they are. Real users (needs root).
void TestUpdater::manyNamesTakenFirst()
{
    QFETCH(int, folderMode);
    QFETCH(QString, owner);
    QFETCH(QString, runner);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, mode_t(folderMode), owner == "root" ? 0 : kFirst);
    QStringList taken;
    for (int n = 0; n <= 100; ++n)
        for (const char *name : {"app.updater-new", "data.txt.updater-new", "updater.journal.tmp"})
            taken << QString(name) + (n == 0 ? QString() : "." + QString::number(n));
    for (const QString &name : qAsConst(taken)) {
        writeFile(f.program + "/" + name + "/inside", "the second's\n", 0700);
        giveTo(f.program + "/" + name, kSecond, kGroup);
    }

    const uid_t uid = runner == "root" ? 0 : kFirst;
    const int result = shared.run(uid, 022);
    const QStringList lines = shared.lines();
    QVERIFY2(result == 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.filter("ERROR"), QStringList());
    QCOMPARE(programBut(f, taken), shared.programOf(uid));
    QCOMPARE(modeOf(f.program + "/app"), 0755);
    for (const QString &name : qAsConst(taken)) {
        QCOMPARE(QFileInfo(f.program + "/" + name).ownerId(), kSecond);
        QCOMPARE(readFile(f.program + "/" + name + "/inside"), QByteArray("the second's\n"));
    }
}

// clang-format off
void TestUpdater::killedRootRunIsSettledByAnyone_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("killAfter"); // root's run is killed right after this log line
    QTest::addColumn<QString>("settler");   // "root", the folder's owner ("first"), a member ("third")
    QTest::newRow("setgid folder, every file staged, root settles") << 02775 << "Staged: x.dat" << "root";
    QTest::newRow("setgid folder, every file staged, the folder's owner settles") << 02775 << "Staged: x.dat" << "first";
    QTest::newRow("setgid folder, every file staged, a member settles") << 02775 << "Staged: x.dat" << "third";
    QTest::newRow("sticky folder, every file staged, root settles") << 01775 << "Staged: x.dat" << "root";
    QTest::newRow("sticky folder, every file staged, the folder's owner settles") << 01775 << "Staged: x.dat" << "first";
    QTest::newRow("setgid folder, a file swapped, a member settles") << 02775 << "Updated: app" << "third";
    QTest::newRow("sticky folder, a file swapped, root settles") << 01775 << "Updated: app" << "root";
}
// clang-format on

// Root's update of a member's shared folder, killed once its files are
// staged (new ones too, in new folders: lang/de.qm, newdir/x.dat), before
// its journal notes them, or later, then settled by root, the folder's
// owner or another member, whose update folder is gone (the temporary
// folder of a download may differ from one start to the next). What root's
// run made is the folder owner's, and was left ("Not removed, it is not a
// file the Updater made") with the new folders, while the log said that
// every file was the old one again. Whoever settles removes all of it, and
// nothing else. Real users (needs root).
void TestUpdater::killedRootRunIsSettledByAnyone()
{
    QFETCH(int, folderMode);
    QFETCH(QString, killAfter);
    QFETCH(QString, settler);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    f.addNew("newdir/x.dat", "new x\n", 0644);
    SharedFolder shared(f, mode_t(folderMode));
    QCOMPARE(shared.run(0, 022, 0, killAfter), -1);
    QCOMPARE(shared.lines().last(), killAfter);

    const uid_t uid = settler == "root" ? 0 : settler == "first" ? kFirst : kThird;
    QVERIFY(QDir(shared.updateOf(uid)).removeRecursively());
    const int before = shared.lines().size();
    QCOMPARE(shared.run(uid, 022), 1);
    const QStringList lines = shared.lines().mid(before);
    QVERIFY2(lines.contains("Interrupted update undone: every file is the old one again."),
             qPrintable(lines.join('\n')));
    QVERIFY2(
        lines.contains("ERROR: Update not applied; the program is unchanged, there is no update folder: " +
                       shared.updateOf(uid)),
        qPrintable(lines.join('\n')));
    QCOMPARE(lines.filter(QRegularExpression("^ERROR: Not ")), QStringList());
    QCOMPARE(f.programNow(), f.oldProgram());
    for (auto it = f.oldModes.begin(); it != f.oldModes.end(); ++it)
        QCOMPARE(modeOf(f.program + "/" + it.key()), it.value());
    QCOMPARE(leftovers(f.program), QStringList());
    QVERIFY(!QFileInfo::exists(f.program + "/newdir"));
    QVERIFY(!QFileInfo::exists(f.program + "/lang"));
}

// clang-format off
void TestUpdater::undoActsOnlyOnWhatItsJournalNotes_data()
{
    QTest::addColumn<QString>("killAfter"); // the first's run is killed right after this log line, or giving this name
    QTest::addColumn<QString>("name");      // where the file is put: the "kept old program", the "staged data", or a "new folder" the run made
    QTest::addColumn<QString>("file");      // what is put there: "the first's notes" (renamed by another member), the "settler's own", or "the second's"
    QTest::addColumn<QString>("settler");   // "first", "root" or "third"
    // Once the journal notes what its run made under a name, only that file
    // is its run's: one of the journal's writer put there since is not.
    QTest::newRow("the first's file over the kept old program, noted, the first settles") << "Updated: app" << "kept old program" << "the first's notes" << "first";
    QTest::newRow("the first's file over a staged file, noted, root settles") << "Updated: app" << "staged data" << "the first's notes" << "root";
    // Before it is noted, a file of the settler's own is not the run's.
    QTest::newRow("the settler's own file under a staged name, a member settles") << "name:updater.journal" << "staged data" << "settler's own" << "third";
    QTest::newRow("the settler's own file under the kept old program's name, a member settles") << "name:updater.journal" << "kept old program" << "settler's own" << "third";
    // A folder the run made holds another member's file: it stays, and the
    // undo says so (it said every file was the old one again).
    QTest::newRow("another member's file in a folder the run made, the first settles") << "Updated: app" << "new folder" << "the second's" << "first";
}
// clang-format on

// The first member's update of its setgid shared folder is killed; a file
// stands under a name its journal gives when the next run undoes it. The
// undo acts only on what the killed run made: the file is named in the log
// and left, and the update is applied afresh. Before, a file of the
// journal's writer under a name whose file the journal noted (one the
// folder's group may rename there) was put in place of the program or
// removed, and a file of the settler's own was removed. Real users (needs
// root).
void TestUpdater::undoActsOnlyOnWhatItsJournalNotes()
{
    QFETCH(QString, killAfter);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, settler);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 02775);
    QCOMPARE(shared.run(kFirst, 022, 0, killAfter), -1);
    const QString path = name == "kept old program" ? journalName(f, "app", "backup")
                         : name == "staged data"    ? journalName(f, "data.txt", "staged")
                                                    : f.program + "/lang/notes.txt";
    QVERIFY(path.startsWith(f.program + "/"));
    const uid_t uid = settler == "root" ? 0 : settler == "first" ? kFirst : kThird;
    QByteArray content = "the first's notes\n";
    uid_t owner = kFirst;
    if (file == "the first's notes") {
        const QString notes = f.program + "/notes.txt";
        writeFile(notes, content, 0644);
        giveTo(notes, kFirst, kGroup);
        QVERIFY(::rename(QFile::encodeName(notes).constData(), QFile::encodeName(path).constData()) == 0);
    } else {
        content = file == "the second's" ? "the second's\n" : "the settler's own\n";
        owner = file == "the second's" ? kSecond : uid;
        writeFile(path, content, 0644);
        giveTo(path, owner, kGroup);
    }

    const int before = shared.lines().size();
    const int result = shared.run(uid, 022);
    const QStringList lines = shared.lines().mid(before);
    QVERIFY2(result == 0, qPrintable(lines.join('\n')));
    QCOMPARE(readFile(path), content);
    QCOMPARE(QFileInfo(path).ownerId(), owner);
    const QString said =
        name == "new folder"
            ? "ERROR: Not removed, the folder holds what the Updater did not make: " + QFileInfo(path).path()
        : killAfter.startsWith("Updated") && name == "kept old program"
            ? "ERROR: Not put back, it is not the old file the update kept: " + path
            : "ERROR: Not removed, it is not a file the Updater made: " + path;
    QVERIFY2(lines.count(said) == 1, qPrintable(lines.join('\n')));
    if (name == "new folder")
        QVERIFY2(lines.contains("Interrupted update undone, but for the files named above, which are left as "
                                "they are."),
                 qPrintable(lines.join('\n')));
    const QString relative = QDir(f.program).relativeFilePath(path);
    QCOMPARE(programBut(f, {relative}), shared.programOf(uid));
    QCOMPARE(leftovers(f.program), name == "new folder" ? QStringList() : QStringList(path));
}

// clang-format off
void TestUpdater::othersFilesUnderTheUpdatersNamesCostNothing_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("runner");    // who updates: the folder's owner ("first") or "root"
    QTest::addColumn<QString>("killAfter"); // its run before is killed right after this log line (none: no run before)
    QTest::newRow("sticky folder, its owner updates") << 01775 << "first" << "";
    QTest::newRow("setgid folder, its owner updates") << 02775 << "first" << "";
    QTest::newRow("sticky folder, root updates") << 01775 << "root" << "";
    QTest::newRow("sticky folder, its owner's run killed between swaps, then run again") << 01775 << "first" << "Updated: data.txt";
}
// clang-format on

// Another member's files under names like the Updater's (3,000 of them:
// "<file>.old_<n>", "<file>.updater-new.<n>", "updater.journal.tmp.<n>")
// cost an update nothing: each ".old_" one added a line "Not removed, it is
// not a file the Updater made" to every update, for good (and an earlier
// Updater removed them). The Updater looks only at the names its journal
// gives: the log of the update is what it is without them, and every one
// of them stays. Real users (needs root).
void TestUpdater::othersFilesUnderTheUpdatersNamesCostNothing()
{
    QFETCH(int, folderMode);
    QFETCH(QString, runner);
    QFETCH(QString, killAfter);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, mode_t(folderMode));
    QStringList others;
    for (int n = 0; n < 500; ++n)
        for (const char *name : {"app.old_", "data.txt.old_", "helper.old_", "app.updater-new.",
                                 "data.txt.updater-new.", "updater.journal.tmp."})
            others << QString(name) + QString::number(n);
    for (const QString &name : qAsConst(others)) {
        writeFile(f.program + "/" + name, "the second's\n", 0644);
        giveTo(f.program + "/" + name, kSecond, kGroup);
    }

    const uid_t uid = runner == "root" ? 0 : kFirst;
    if (!killAfter.isEmpty())
        QCOMPARE(shared.run(uid, 022, 0, killAfter), -1);
    const int before = shared.lines().size();
    const int result = shared.run(uid, 022);
    const QStringList lines = shared.lines().mid(before);
    QVERIFY2(result == 0, qPrintable(lines.join('\n')));
    if (killAfter.isEmpty()) {
        QCOMPARE(lines, successLog(f.program));
    } else {
        QVERIFY2(lines.contains("Interrupted update undone: every file is the old one again."),
                 qPrintable(lines.join('\n')));
        QCOMPARE(lines.filter("ERROR"), QStringList());
    }
    QCOMPARE(programBut(f, others), shared.programOf(uid));
    for (const QString &name : qAsConst(others)) {
        QCOMPARE(readFile(f.program + "/" + name), QByteArray("the second's\n"));
        QCOMPARE(QFileInfo(f.program + "/" + name).ownerId(), kSecond);
    }
}

// clang-format off
void TestUpdater::earlierJournalPutsBackTheOwnersOldFile_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("kept");    // the kept old file: "the owner's", "the owner's, of two names", "the second's"
    QTest::addColumn<QString>("settler"); // "first" (the folder's owner) or "root"
    QTest::addColumn<bool>("putBack");
    QTest::newRow("0755 folder, the owner's old file, the owner settles") << 0755 << "the owner's" << "first" << true;
    QTest::newRow("0755 folder, the owner's old file, root settles") << 0755 << "the owner's" << "root" << true;
    QTest::newRow("0755 folder, the owner's old file of two names") << 0755 << "the owner's, of two names" << "first" << false;
    QTest::newRow("setgid folder, another member's old file") << 02775 << "the second's" << "first" << false;
}
// clang-format on

// A journal of an earlier Updater (it notes no identities), written by
// root, names data.txt, whose kept old file data.txt.old_1 is there and
// data.txt is not: the old file of the folder's owner, of one name, went
// back before identities were noted, and was then left missing ("Not put
// back, it is not the old file the update kept"). Where nothing is in its
// place, a kept old file of one name goes back where it is the folder
// owner's, the journal's writer's or root's; another's, or one of two
// names, does not. Real users (needs root).
void TestUpdater::earlierJournalPutsBackTheOwnersOldFile()
{
    QFETCH(int, folderMode);
    QFETCH(QString, kept);
    QFETCH(QString, settler);
    QFETCH(bool, putBack);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, mode_t(folderMode));
    const QString data = f.program + "/data.txt", old = data + ".old_1";
    QVERIFY(QFile::remove(data));
    writeFile(old, "old data\n", 0644);
    giveTo(old, kept == "the second's" ? kSecond : kFirst, kGroup);
    if (kept == "the owner's, of two names")
        QVERIFY(::link(QFile::encodeName(old).constData(),
                       QFile::encodeName(f.root + "/second name").constData()) == 0);
    writeJournalOf(f, 0, 0644, journalEntry(f.update + "/data.txt", data, old));

    const uid_t uid = settler == "root" ? 0 : kFirst;
    QVERIFY(QDir(shared.updateOf(uid)).removeRecursively());
    QCOMPARE(shared.run(uid, 022), 1);
    const QStringList lines = shared.lines();
    QVERIFY2(lines.contains(putBack ? "Interrupted update undone: every file is the old one again."
                                    : "Interrupted update undone, but for the files named above, which are "
                                      "left as they are."),
             qPrintable(lines.join('\n')));
    QCOMPARE(lines.contains("ERROR: Not put back, it is not the old file the update kept: " + old), !putBack);
    QCOMPARE(QFileInfo::exists(data), putBack);
    QCOMPARE(readFile(putBack ? data : old), QByteArray("old data\n"));
    QCOMPARE(QFileInfo::exists(old), !putBack);
}

// clang-format off
void TestUpdater::firstJournalWhereItCannotBeNamed_data()
{
    QTest::addColumn<QString>("refused"); // "proc": no /proc mounted; "links": no second names, unnamed files made
    QTest::addColumn<bool>("killed");     // killed having made its first journal, then run again
    QTest::addColumn<bool>("folder");     // the run again has its update folder
    QTest::addColumn<bool>("random");     // the run again has a random source
    QTest::newRow("no /proc") << "proc" << false << true << true;
    QTest::newRow("no second names") << "links" << false << true << true;
    QTest::newRow("no second names, killed in the first write, run again") << "links" << true << true << true;
    QTest::newRow("no second names, killed in the first write, run again without its folder") << "links" << true << false << true;
    // The journal cannot be set aside (no fresh name): it is kept, and the
    // log said the program may hold old and new files.
    QTest::newRow("no second names, killed in the first write, run again without a random source") << "links" << true << true << false;
}
// clang-format on

// The first journal is an unnamed file given its name through /proc: where
// that name cannot be given (no /proc, as in a chroot; a file system that
// makes unnamed files but refuses second names, as exFAT through FUSE),
// every update failed ("Cannot write the journal"). It is made in place
// then, as where there are no unnamed files; a run killed while writing it
// leaves it cut short, and the next one sets it aside and says the program
// is unchanged (it said "may hold old and new files", though nothing had
// been changed).
void TestUpdater::firstJournalWhereItCannotBeNamed()
{
    QFETCH(QString, refused);
    QFETCH(bool, killed);
    QFETCH(bool, folder);
    QFETCH(bool, random);
    Fixture f;
    if (refused == "proc") {
        const QString noProc = withoutProc(f);
        if (!noProc.isEmpty())
            QSKIP(qPrintable(noProc));
    } else {
        f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_FSREFUSAL_PATH") + " " +
                                                    kvtest::testPath("KV_KILLPOINT_PATH"));
        f.extraEnvironment.insert("KV_NOLINKS_FOLDER", f.root);
        f.extraEnvironment.insert("KV_NOLINKS_UNNAMED", "1");
        if (killed)
            f.extraEnvironment.insert("KV_KILL_AFTER_MAKING", "updater.journal");
    }
    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    if (!killed) {
        QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
        QVERIFY2(updater.exitCode() == 0, qPrintable(updaterLines(f.log).join('\n')));
        QCOMPARE(updaterLines(f.log), successLog(f));
        QCOMPARE(f.programNow(), f.newProgram());
        QCOMPARE(modeOf(f.program + "/app"), 0755);
        QCOMPARE(leftovers(f.root), QStringList());
        return;
    }
    QCOMPARE(updater.exitStatus(), QProcess::CrashExit);
    QCOMPARE(readFile(f.program + "/updater.journal"), QByteArray());

    f.extraEnvironment.clear();
    if (!random) {
        f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_FSREFUSAL_PATH"));
        f.extraEnvironment.insert("KV_NO_RANDOM", "2");
        f.extraEnvironment.insert("QT_NO_CPU_FEATURE", "rdrnd");
    }
    if (!folder)
        QVERIFY(QDir(f.update).removeRecursively());
    const int before = updaterLines(f.log).size();
    QProcess again;
    f.start(again, f.endedProgram());
    QVERIFY(again.waitForFinished(kRunLimitMs));
    const QStringList lines = updaterLines(f.log).mid(before);
    QVERIFY2(again.exitCode() == (folder && random ? 0 : 1), qPrintable(lines.join('\n')));
    if (!random) {
        QVERIFY2(
            lines.contains("ERROR: Cannot read the journal of an interrupted update: " + f.program +
                           "/updater.journal (no name nobody can foresee can be made, the system gives no "
                           "random bytes (No such file or directory))"),
            qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains("ERROR: Update not applied; the program is unchanged, the update folder is "
                                "kept: " +
                                f.update),
                 qPrintable(lines.join('\n')));
        Files expected = f.oldProgram();
        expected.insert("updater.journal", QByteArray());
        QCOMPARE(f.programNow(), expected);
        QCOMPARE(contents(f.update), f.newFiles);
        return;
    }
    const QStringList aside = QDir(f.program).entryList({"updater.journal.unreadable_*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(f.program + "/" + aside.first()), QByteArray());
    QVERIFY2(lines.contains("ERROR: The journal of an interrupted update cannot be read; set aside as: " +
                            f.program + "/" + aside.first()),
             qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains(folder
                                ? "Interrupted update done again: every file of the update is the new one."
                                : "ERROR: Update not applied; the program is unchanged, there is no update "
                                  "folder: " +
                                      f.update),
             qPrintable(lines.join('\n')));
    Files expected = folder ? f.newProgram() : f.oldProgram();
    expected.insert(aside.first(), QByteArray());
    QCOMPARE(f.programNow(), expected);
    QCOMPARE(leftovers(f.root), QStringList());
}

// The names of an update's journal (its staged and kept old files and its
// next temporary) as the journal at path gives them.
QStringList journalNames(const QString &path)
{
    const QJsonObject journal = QJsonDocument::fromJson(readFile(path)).object();
    QStringList names{journal.value("next").toString()};
    for (const QJsonValue &entry : journal.value("files").toArray())
        for (const char *key : {"staged", "backup"})
            if (!entry.toObject().value(QLatin1String(key)).toString().isEmpty())
                names << entry.toObject().value(QLatin1String(key)).toString();
    return names;
}

void TestUpdater::namesWithoutTheSystemsRandomSource_data()
{
    QTest::addColumn<QString>(
        "device"); // what stands at /dev/urandom: "the device", "nothing", "a pipe", "a file"
    QTest::addColumn<QString>("why"); // why no name is made, as the log says it
    QTest::newRow("its call refused, /dev/urandom answers") << "the device"
                                                            << "";
    QTest::newRow("no random source") << "nothing"
                                      << "No such file or directory";
    // A pipe nobody writes: the Updater waited for good in its opening,
    // holding the lock, and never started the program.
    QTest::newRow("its call refused, /dev/urandom a pipe") << "a pipe"
                                                           << "No such device";
    // Bytes anyone may read, and so foresee the names.
    QTest::newRow("its call refused, /dev/urandom a file") << "a file"
                                                           << "No such device";
}

// Where the system's call for random bytes is refused (a filter, an older
// kernel) and the processor has none of its own, Qt's generator handed out
// what was in memory: every run made the same names ("….00000000"), which
// anyone could make first. The names come from /dev/urandom then, and
// where no source answers (nor is the device there, as in a broken /dev),
// no name is made and nothing is applied.
void TestUpdater::namesWithoutTheSystemsRandomSource()
{
    QFETCH(QString, device);
    QFETCH(QString, why);
    Fixture f;
    f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_FSREFUSAL_PATH") + " " +
                                                kvtest::testPath("KV_KILLPOINT_PATH"));
    f.extraEnvironment.insert("KV_NO_RANDOM", device == "nothing" ? "2" : "1");
    // Not the processor's own source either.
    f.extraEnvironment.insert("QT_NO_CPU_FEATURE", "rdrnd");
    const QString standIn = f.root + "/urandom";
    if (device == "a pipe")
        QVERIFY(::mkfifo(QFile::encodeName(standIn).constData(), 0644) == 0);
    else if (device == "a file")
        writeFile(standIn, QByteArray(4096, '\0'), 0644);
    if (device == "a pipe" || device == "a file")
        f.extraEnvironment.insert("KV_RANDOM_DEVICE", standIn);
    if (device != "the device") {
        QProcess updater;
        f.start(updater, f.endedProgram());
        QVERIFY(updater.waitForFinished(kRunLimitMs));
        const QStringList lines = updaterLines(f.log);
        QVERIFY2(updater.exitCode() == 1, qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains("ERROR: Copy failed: app (no name nobody can foresee can be made, the system "
                                "gives no random bytes (" +
                                why + "))"),
                 qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains("ERROR: Update not applied; the program is unchanged, the update folder is "
                                "kept: " +
                                f.update),
                 qPrintable(lines.join('\n')));
        QCOMPARE(notWhollyOld(f), QString());
        return;
    }
    // Two runs, each killed once every file is staged: no two of their
    // names end alike. What was in memory differed from run to run in its
    // low bytes alone: names of a run ended in the same five letters or
    // more. Drawn at random, two of the 22 end alike once in millions.
    QSet<QString> drawn;
    int names = 0;
    for (int run = 0; run < 2; ++run) {
        QProcess updater;
        f.extraEnvironment.insert("KV_KILL_AFTER", " | Staged: de.qm\n");
        f.start(updater, f.endedProgram());
        QVERIFY(updater.waitForFinished(kRunLimitMs));
        QCOMPARE(updater.exitStatus(), QProcess::CrashExit);
        const QStringList given = journalNames(f.program + "/updater.journal");
        QCOMPARE(given.size(), 11); // six staged, four kept, the next temporary
        for (const QString &name : given) {
            ++names;
            drawn.insert(name.right(5));
        }
        QProcess settle;
        f.extraEnvironment.remove("KV_KILL_AFTER");
        f.start(settle, f.endedProgram(),
                {QString::number(f.endedProgram()), f.program, f.root + "/none", "app"});
        QVERIFY(settle.waitForFinished(kRunLimitMs));
        QCOMPARE(notWhollyOld(f), QString());
    }
    QCOMPARE(drawn.size(), names);
    QProcess updater;
    f.start(updater, f.endedProgram());
    QVERIFY(updater.waitForFinished(kRunLimitMs));
    QCOMPARE(updater.exitCode(), 0);
    QCOMPARE(f.programNow(), f.newProgram());
    QCOMPARE(leftovers(f.root), QStringList());
}

// clang-format off
void TestUpdater::earlierUpdatersKilledRunLeavesNothing_data()
{
    // What the earlier Updater's killed run left beside its journal: its
    // journal's "temporary", a "copy" of the old program it was keeping;
    // before its first journal ("first temporary", no journal). Or what
    // only bears such a name: the writer's "notes" under it, a "second
    // name" of its file, a "copy in a folder its writer may not write".
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("killed");  // whose run it was: "first" (the folder's owner) or "second"
    QTest::addColumn<QString>("settler"); // "first", "third" or "root"
    QTest::addColumn<bool>("stays");      // the leftover is not this settler's to remove
    QTest::newRow("its journal's temporary, its writer settles") << "temporary" << "first" << "first" << false;
    QTest::newRow("its journal's temporary, a member settles") << "temporary" << "second" << "third" << false;
    QTest::newRow("a copy of the old program it was keeping, a member settles") << "copy" << "second" << "third" << false;
    // Its writer's alone to read until whole: an empty one tells it is
    // that Updater's, another that a member may not read does not.
    QTest::newRow("an empty copy its writer alone may read, a member settles") << "copy: empty, writer's alone" << "second" << "third" << false;
    QTest::newRow("a copy its writer alone may read, a member settles") << "copy: writer's alone" << "second" << "third" << true;
    QTest::newRow("its journal's empty temporary its writer alone may read, a member settles") << "temporary: empty, writer's alone" << "second" << "third" << false;
    QTest::newRow("its first journal's temporary, no journal, its writer settles") << "first temporary" << "first" << "first" << false;
    QTest::newRow("its first journal's temporary, no journal, a member settles") << "first temporary" << "second" << "third" << true;
    // The writer's own file under such a name (a member rewrote the journal
    // beside it) was removed.
    QTest::newRow("the writer's notes under its journal's temporary's name, its writer settles") << "temporary: notes" << "first" << "first" << true;
    QTest::newRow("the writer's notes under its journal's temporary's name, root settles") << "temporary: notes" << "first" << "root" << true;
    QTest::newRow("the writer's notes under its first journal's temporary's name, its writer settles") << "first temporary: notes" << "first" << "first" << true;
    QTest::newRow("a second name of the writer's file under its first journal's temporary's name") << "first temporary: second name" << "first" << "first" << true;
    QTest::newRow("the writer's notes under the name of its copy, a member settles") << "copy: notes" << "second" << "third" << true;
    QTest::newRow("a second name of the writer's file under the name of its copy, a member settles") << "copy: second name" << "second" << "third" << true;
    // Its writer could not have made it there: the journal is set aside.
    QTest::newRow("a copy in a folder its writer may not write, the folder's owner settles") << "copy: elsewhere" << "second" << "first" << true;
    // Its bits let the group write, its ACL does not.
    QTest::newRow("a copy in a folder whose ACL lets its writer only read, the folder's owner settles") << "copy: elsewhere, ACL" << "second" << "first" << true;
}
// clang-format on

// An Updater before this one, killed in a member's setgid shared folder,
// settled by this one. Its journal gave no temporary: its own was always
// "updater.journal.tmp"; and an old file it could not give a second name
// (another member's) it copied under "<kept name>.part" first. Taken for
// this Updater's own, such a journal was settled leaving both. They are
// settled as that Updater would, and only where its run made them (a file
// of one name, empty or what it wrote there: its journal's text, the start
// of the old file); a temporary it left before it had a journal is removed
// by its writer's next run alone (nothing but its name shows whose it
// is). Real users (needs root).
void TestUpdater::earlierUpdatersKilledRunLeavesNothing()
{
    QFETCH(QString, left);
    QFETCH(QString, killed);
    QFETCH(QString, settler);
    QFETCH(bool, stays);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    SharedFolder shared(f, 02775);
    const uid_t writer = killed == "first" ? kFirst : kSecond;
    const QString app = f.program + "/app", kept = app + ".old_1797539901426";
    const QString temporary = f.program + "/updater.journal.tmp";
    // The file of the copy elsewhere, in a folder only the first may write.
    const QString guide = f.program + "/docs/guide.txt";
    if (left.startsWith("copy: elsewhere")) {
        writeFile(guide, "old guide\n", 0644);
        giveTo(f.program + "/docs", kFirst, kGroup);
        if (left == "copy: elsewhere, ACL") {
            QVERIFY(::chmod(QFile::encodeName(f.program + "/docs").constData(), 02775) == 0);
            QCOMPARE(QProcess::execute("setfacl", {"-m", "g::r-x,u:kvtest-third:rwx", f.program + "/docs"}),
                     0);
        }
    }
    // As that Updater wrote it once every file was staged: the identity of
    // the file each replaces noted, none of what it made.
    QString files;
    const QStringList names =
        left.startsWith("copy: elsewhere") ? QStringList{"docs/guide.txt"} : QStringList{"app", "data.txt"};
    for (const QString &name : names) {
        const QString destination = f.program + "/" + name;
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(destination).constData(), &st) == 0);
        QJsonObject entry{{"source", f.update + "/" + name},
                          {"destination", destination},
                          {"staged", destination + ".updater-new"},
                          {"backup", name == "app" ? kept : destination + ".old_1797539901427"},
                          {"existed", true},
                          {"mode", int(st.st_mode & 07777)},
                          {"old", QString("%1:%2:%3").arg(st.st_dev).arg(st.st_ino).arg(st.st_uid)}};
        files += (files.isEmpty() ? "" : ",") +
                 QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
        if (name != "docs/guide.txt") {
            writeFile(destination + ".updater-new", f.newFiles.value(name), 0644);
            giveTo(destination + ".updater-new", writer, kGroup);
        }
    }
    const QByteArray journal =
        QString(R"({"swapped":false,"identities":true,"folders":[],"files":[%1]})").arg(files).toUtf8();
    const QByteArray notes = "the writer's notes\n";
    QString leftover = left.startsWith("copy") ? kept + ".part" : temporary;
    if (left.startsWith("first temporary")) {
        for (const QString &name : names)
            QVERIFY(QFile::remove(f.program + "/" + name + ".updater-new"));
        writeFile(temporary, left == "first temporary: notes" ? notes : QByteArray(), 0644);
        giveTo(temporary, writer, kGroup);
        if (left == "first temporary: second name")
            QVERIFY(::link(QFile::encodeName(temporary).constData(),
                           QFile::encodeName(f.root + "/the first's file").constData()) == 0);
    } else {
        writeFile(f.program + "/updater.journal", journal, 0664);
        giveTo(f.program + "/updater.journal", writer, kGroup);
        const bool writersAlone = left.endsWith("writer's alone");
        if (left.startsWith("temporary")) {
            writeFile(temporary,
                      left == "temporary" ? journal
                      : writersAlone      ? QByteArray()
                                          : notes,
                      writersAlone ? 0600 : 0664);
        } else if (left.startsWith("copy: elsewhere")) {
            leftover = guide + ".old_1797539901427.part";
            writeFile(leftover, "old", 0644);
        } else {
            writeFile(kept + ".part",
                      left == "copy" || left == "copy: writer's alone" ? readFile(app).left(1000)
                      : left == "copy: notes"                          ? notes
                                                                       : QByteArray(),
                      writersAlone ? 0600 : 0755);
        }
        giveTo(leftover, writer, kGroup);
        if (left == "copy: second name")
            QVERIFY(::link(QFile::encodeName(leftover).constData(),
                           QFile::encodeName(f.root + "/the writer's file").constData()) == 0);
    }
    const QByteArray before = readFile(leftover);

    const uid_t uid = settler == "first" ? kFirst : settler == "root" ? 0 : kThird;
    const int result = shared.run(uid, 022);
    const QStringList lines = shared.lines();
    QVERIFY2(result == 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.filter(QRegularExpression("^ERROR: Not ")),
             left == "copy: notes" || left == "copy: second name" || left == "copy: writer's alone"
                 ? QStringList("ERROR: Not removed, it is not a file the Updater made: " + leftover)
                 : QStringList());
    const QStringList remaining = leftovers(f.program);
    QCOMPARE(remaining, stays ? QStringList(leftover) : QStringList());
    if (stays)
        QCOMPARE(readFile(leftover), before);
    QStringList other =
        remaining.isEmpty() ? QStringList() : QStringList(QDir(f.program).relativeFilePath(leftover));
    if (left.startsWith("copy: elsewhere"))
        other << "docs" << QDir(f.program).entryList({"updater.journal.unreadable_*"});
    QCOMPARE(programBut(f, other), shared.programOf(uid));
    if (left.startsWith("first temporary") || left.startsWith("temporary"))
        QCOMPARE(lines.contains("Removed leftover: " + temporary), !stays);
    if (left.startsWith("copy: elsewhere"))
        QVERIFY2(lines.contains("ERROR: The journal of an interrupted update names a path its writer may not "
                                "change (" +
                                leftover + "); nothing is done for it; set aside as: " + f.program + "/" +
                                QDir(f.program).entryList({"updater.journal.unreadable_*"}).value(0)),
                 qPrintable(lines.join('\n')));
    else if (!left.startsWith("first temporary"))
        QVERIFY2(lines.contains("Interrupted update undone: every file is the old one again."),
                 qPrintable(lines.join('\n')));
}

// clang-format off
void TestUpdater::namesMadeFirstWhileTheUpdaterRuns_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("runner"); // "first" (the folder's owner) or "root"
    QTest::addColumn<QString>("name");   // made first: the "staged data", the "kept program", the journal's "temporary", the "journal", the "new folder", the program's "aside" name
    QTest::addColumn<bool>("applied");   // by the next pass
    QTest::newRow("sticky folder, its owner updates") << 01775 << "first" << "staged data" << true;
    QTest::newRow("setgid folder, root updates") << 02775 << "root" << "staged data" << true;
    QTest::newRow("sticky folder, its owner updates, the kept program") << 01775 << "first" << "kept program" << true;
    QTest::newRow("setgid folder, root updates, the journal's temporary") << 02775 << "root" << "temporary" << true;
    // The next pass finds the journal there, another's.
    QTest::newRow("sticky folder, its owner updates, the journal") << 01775 << "first" << "journal" << false;
    // The next pass finds the folder there: another member's, who in a
    // sticky folder may not replace the program's files.
    QTest::newRow("sticky folder, its owner updates, a new folder") << 01775 << "first" << "new folder" << false;
    QTest::newRow("setgid folder, root updates, a new folder") << 02775 << "root" << "new folder" << true;
    // The folder's owner, of whom root makes its new folders: the undo
    // removes only the folders its pass made.
    QTest::newRow("setgid folder, root updates, a new folder of the folder's owner") << 02775 << "root" << "owner's new folder" << true;
    // The program cannot be replaced (immutable) and is renamed aside: the
    // next pass meets the same.
    QTest::newRow("sticky folder, root updates, the program's aside name") << 01775 << "root" << "aside" << false;
}
// clang-format on

// A member who reads the journal (as every member may, to settle a killed
// run) makes a name it gives before the Updater does: the pass fails and
// the log said "Failed to copy some files! Maybe access denied.", though
// nothing was denied. It names the name and who made it; the old program
// stays whole, nothing of the member's is put in place or removed, and the
// next pass, under names of its own, applies the update. Real users
// (needs root).
void TestUpdater::namesMadeFirstWhileTheUpdaterRuns()
{
    QFETCH(int, folderMode);
    QFETCH(QString, runner);
    QFETCH(QString, name);
    QFETCH(bool, applied);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    f.addNew("newdir/x.dat", "new x\n", 0644);
    SharedFolder shared(f, mode_t(folderMode));
    const uid_t uid = runner == "root" ? 0 : kFirst;
    const QString app = f.program + "/app";
    if (name == "aside") {
        QProcess immutable;
        immutable.start("chattr", {"+i", app});
        if (!immutable.waitForFinished(kRunLimitMs) || immutable.exitCode() != 0)
            QSKIP("the file system keeps no file from being replaced (chattr +i)");
    }
    const auto mutableAgain = qScopeGuard([&] { QProcess::execute("chattr", {"-i", app}); });
    const QString go = f.root + "/go";
    std::unique_ptr<QProcess> updater = shared.as(uid, 022);
    f.extraEnvironment.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
    // Held once the name is given, before it is made.
    const bool newFolder = name.endsWith("new folder");
    const uid_t maker = name == "owner's new folder" ? kFirst : kSecond;
    const QString heldAfter = name == "journal" || newFolder ? "\"swapped\":false"
                              : name == "aside"              ? "\"aside\":\""
                                                             : "| Staged: app\n";
    f.extraEnvironment.insert("KV_HOLD_AFTER", heldAfter);
    f.extraEnvironment.insert("KV_HOLD_UNTIL", go);
    const QString held = f.root + "/held";
    f.extraEnvironment.insert("KV_HELD_SIGNAL", held);
    f.start(*updater, 0, {QString::number(f.endedProgram()), f.program, shared.updateOf(uid), "app"});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(held) || updater->state() == QProcess::NotRunning,
                             kRunLimitMs);
    const QString journal = f.program + "/updater.journal";
    // The journal's next temporary.
    const QString next =
        f.program + "/" + QJsonDocument::fromJson(readFile(journal)).object().value("next").toString();
    QString taken = name == "staged data"    ? journalName(f, "data.txt", "staged")
                    : name == "kept program" ? journalName(f, "app", "backup")
                    : name == "temporary"    ? next
                    : name == "journal"      ? journal
                    : newFolder              ? f.program + "/newdir"
                                             : QString();
    // Given in the journal's next writing, not yet in its place.
    for (const QJsonValue &entry : QJsonDocument::fromJson(readFile(next)).object().value("files").toArray())
        if (name == "aside" && entry.toObject().value("destination").toString() == app)
            taken = entry.toObject().value("aside").toString();
    QVERIFY2(taken.startsWith(f.program + "/"), qPrintable(taken + "\n" + shared.lines().join('\n')));
    const QByteArray members = membersProgram(f);
    if (newFolder) {
        QVERIFY(QDir().mkdir(taken));
        QVERIFY(::chmod(QFile::encodeName(taken).constData(), 02775) == 0);
    } else {
        writeFile(taken, members, 0755);
    }
    giveTo(taken, maker, kGroup);
    struct stat made;
    QVERIFY(::lstat(QFile::encodeName(taken).constData(), &made) == 0);
    writeFile(go, "", 0644);
    QVERIFY(updater->waitForFinished(kRunLimitMs));
    const QStringList lines = shared.lines();
    QVERIFY2(updater->exitCode() == (applied ? 0 : 1), qPrintable(lines.join('\n')));
    const passwd *byMaker = ::getpwuid(maker);
    QVERIFY2(
        lines.contains(QString("ERROR: Failed to copy some files: %1 was made first by another (user %2, "
                               "id %3)")
                           .arg(taken, byMaker ? QString(byMaker->pw_name) : QString("unknown"))
                           .arg(maker)),
        qPrintable(lines.join('\n')));
    // The next pass of the aside name fails as the file cannot be renamed.
    QVERIFY2(lines.filter("Maybe access denied").size() == (name == "aside" ? 1 : 0),
             qPrintable(lines.join('\n')));
    if (name == "journal")
        QVERIFY2(lines.contains("ERROR: Cannot write the journal: " + journal + " (" + journal +
                                ": link: File exists)"),
                 qPrintable(lines.join('\n')));
    QTRY_VERIFY_WITH_TIMEOUT(logLines(f.record).contains("stand-in: end"), 30000);
    QVERIFY(!readFile(f.record).contains("PWNED"));
    // What was made there is as it was made.
    struct stat now;
    QVERIFY(::lstat(QFile::encodeName(taken).constData(), &now) == 0);
    QVERIFY(now.st_dev == made.st_dev && now.st_ino == made.st_ino);
    QCOMPARE(QFileInfo(taken).ownerId(), maker);
    if (!newFolder)
        QCOMPARE(readFile(taken), members);
    const QString relative = QDir(f.program).relativeFilePath(taken);
    Files expected = applied ? shared.programOf(uid) : f.oldProgram();
    if (newFolder)
        expected.remove("newdir/x.dat");
    QCOMPARE(programBut(f, {relative}), expected);
    if (newFolder && applied)
        QCOMPARE(readFile(taken + "/x.dat"), QByteArray("new x\n"));
    QCOMPARE(leftovers(f.program), newFolder ? QStringList() : QStringList(taken));
}

// clang-format off
void TestUpdater::folderMadeFirstByAnotherHoldsNothingOfTheProgram_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("owner");  // of the program folder: "first" or "root"
    QTest::addColumn<QString>("maker");  // who made the name the update brings: "second" (a member), "outsider", or "left" (a member who has left the group since)
    QTest::addColumn<int>("madeMode");   // its mode
    QTest::addColumn<QString>("acl");    // an ACL given ("folder:" the program folder's, "made:" the name's); empty: none
    QTest::addColumn<QString>("runner"); // who updates: "first" or "root"
    QTest::addColumn<QString>("name");   // the name made: the folder "newdir", the file "extra.dat"
    QTest::addColumn<QString>("said");   // why it is refused: "made first" (by its maker), "others" (its maker could not have made it); empty: applied
    QTest::newRow("sticky folder, a member's folder, its owner updates") << 01775 << "first" << "second" << 0777 << "" << "first" << "newdir" << "made first";
    QTest::newRow("sticky folder, a member's folder, root updates") << 01775 << "first" << "second" << 0777 << "" << "root" << "newdir" << "made first";
    QTest::newRow("root's folder open to all, an outsider's folder, root updates") << 01777 << "root" << "outsider" << 0777 << "" << "root" << "newdir" << "made first";
    // The members may replace each other's files there already; the others
    // may not.
    QTest::newRow("setgid folder, a member's folder, its owner updates") << 02775 << "first" << "second" << 02775 << "" << "first" << "newdir" << "";
    QTest::newRow("setgid folder, a member's folder open to all, root updates") << 02775 << "first" << "second" << 0777 << "" << "root" << "newdir" << "made first";
    QTest::newRow("setgid folder, a member's folder its own other group may write, its owner updates") << 02775 << "first" << "second" << 0775 << "" << "first" << "newdir" << "made first";
    QTest::newRow("setgid folder, a member's sticky folder open to all, its owner updates") << 02775 << "first" << "second" << 01777 << "" << "first" << "newdir" << "";
    QTest::newRow("setgid folder, an outsider's folder, its owner updates") << 02775 << "first" << "outsider" << 0755 << "" << "first" << "newdir" << "others";
    // Judged as the system grants it: by an ACL, and by the groups a user
    // has now.
    QTest::newRow("setgid folder whose ACL lets its group only read, a member's folder, its owner updates") << 02775 << "first" << "second" << 02775 << "folder:g::r-x,u:kvtest-third:rwx" << "first" << "newdir" << "others";
    QTest::newRow("setgid folder, a member's folder whose ACL lets an outsider write, root updates") << 02775 << "first" << "second" << 02775 << "made:u:kvtest-outsider:rwx" << "root" << "newdir" << "made first";
    QTest::newRow("setgid folder, the folder of a member who has left the group, its owner updates") << 02775 << "first" << "left" << 02775 << "" << "first" << "newdir" << "others";
    // A file root replaces keeps its owner and mode.
    QTest::newRow("sticky folder, a member's file, root updates") << 01775 << "first" << "second" << 0644 << "" << "root" << "extra.dat" << "made first";
    QTest::newRow("root's folder open to all, an outsider's file, root updates") << 01777 << "root" << "outsider" << 0644 << "" << "root" << "extra.dat" << "made first";
    QTest::newRow("setgid folder, a member's file, root updates") << 02775 << "first" << "second" << 0664 << "" << "root" << "extra.dat" << "";
    QTest::newRow("setgid folder, a member's file all may write, root updates") << 02775 << "first" << "second" << 0666 << "" << "root" << "extra.dat" << "made first";
    QTest::newRow("setgid folder, a member's file others may write, root updates") << 02775 << "first" << "second" << 0646 << "" << "root" << "extra.dat" << "made first";
}
// clang-format on

// Before an update that brings a new folder (newdir, with newdir/x.dat), a
// member, or an outsider where all may add names, makes that folder. The
// update wrote x.dat into it (root's update even gave x.dat to its maker),
// who could then rename a file of their own over it: a file of the program
// was theirs to change. So with a file the update brings (extra.dat), made
// first, which root's update replaced keeping it its maker's and its mode.
// Where writing the update there lets one change a file of the program who
// could not before (its maker, or whoever it or its ACL lets write it), the
// update is not applied, the log names the name and its owner (as made
// first only where the owner could have made it), and it is left as it is.
// Who may write is judged as the system grants it: by the folder's ACL,
// and the groups a user has now. Real users (needs root).
void TestUpdater::folderMadeFirstByAnotherHoldsNothingOfTheProgram()
{
    QFETCH(int, folderMode);
    QFETCH(QString, owner);
    QFETCH(QString, maker);
    QFETCH(int, madeMode);
    QFETCH(QString, acl);
    QFETCH(QString, runner);
    QFETCH(QString, name);
    QFETCH(QString, said);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    f.addNew("newdir/x.dat", "new x\n", 0644);
    SharedFolder shared(f, mode_t(folderMode), owner == "root" ? 0 : kFirst);
    const QString made = f.program + "/" + name;
    const uid_t madeBy = maker == "outsider" ? kOutsider : maker == "left" ? kLeft : kSecond;
    const QByteArray notes = "the maker's notes\n";
    if (name == "newdir")
        QVERIFY(QDir().mkdir(made));
    else
        writeFile(made, notes, 0644);
    // A member's own other group is the outsiders'.
    const bool otherGroup = maker == "outsider" || madeMode == 0775;
    QVERIFY(::chown(QFile::encodeName(made).constData(), madeBy, otherGroup ? kOutsiderGroup : kGroup) == 0);
    QVERIFY(::chmod(QFile::encodeName(made).constData(), mode_t(madeMode)) == 0);
    if (!acl.isEmpty()) {
        const QString target = acl.startsWith("folder:") ? f.program : made;
        QCOMPARE(QProcess::execute("setfacl", {"-m", acl.mid(acl.indexOf(':') + 1), target}), 0);
    }

    const uid_t uid = runner == "root" ? 0 : kFirst;
    const int result = shared.run(uid, 022);
    const QStringList lines = shared.lines();
    QCOMPARE(QFileInfo(made).ownerId(), madeBy);
    QCOMPARE(modeOf(made), madeMode);
    if (said.isEmpty()) {
        QVERIFY2(result == 0, qPrintable(lines.join('\n')));
        QCOMPARE(f.programNow(), shared.programOf(uid));
        return;
    }
    if (name != "newdir")
        QCOMPARE(readFile(made), notes);
    QVERIFY2(result == 1, qPrintable(lines.join('\n')));
    const passwd *user = ::getpwuid(madeBy);
    const QString why = said == "made first"
                            ? "%1 was made first by another (user %2, id %3)"
                            : "%1 is another user's (user %2, id %3): what the update puts there could be "
                              "changed by one who may not change the program's files";
    QVERIFY2(lines.count("ERROR: Failed to copy some files: " +
                         why.arg(made, user ? QString(user->pw_name) : QString("unknown")).arg(madeBy)) == 1,
             qPrintable(lines.join('\n')));
    QVERIFY2(lines.filter(said == "made first" ? "is another user's (user" : "was made first by another")
                 .isEmpty(),
             qPrintable(lines.join('\n')));
    QVERIFY2(
        lines.contains("ERROR: Update not applied; the program is unchanged, the update folder is kept: " +
                       shared.updateOf(uid)),
        qPrintable(lines.join('\n')));
    Files unchanged = f.oldProgram();
    if (name != "newdir")
        unchanged.insert(name, notes);
    QCOMPARE(f.programNow(), unchanged);
    QCOMPARE(QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(leftovers(f.program), QStringList());
    QVERIFY(QFileInfo::exists(shared.updateOf(uid) + "/newdir/x.dat"));
}

// clang-format off
void TestUpdater::rootUpdatesWhatOthersHoldToNoGain_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("install"); // what of the program another holds, as it was installed
    QTest::newRow("root's folder, the files of an unknown user as tar leaves them") << 0755 << "tar";
    QTest::newRow("root's sticky folder, a member's install") << 01775 << "member's";
    QTest::newRow("root's sticky folder open to all, a member's install") << 01777 << "member's";
    QTest::newRow("root's folder, its language folder given to a user") << 0755 << "lang given";
    QTest::newRow("the owner's setgid folder, a member's link under a name the update brings") << 02775 << "member's link";
    QTest::newRow("the owner's folder, root's language folder holding the owner's files") << 0755 << "root's lang";
    QTest::newRow("the owner's setgid folder, a file given to a user who may not add names there") << 02775 << "file given";
}
// clang-format on

// Root's update of an install whose files or folders are another's, where
// nobody but root or the folder's owner could have made them, or their
// holder may change the program already (it owns its executable), or what
// is there keeps nothing (a link): nobody may change a file of the program
// after it who could not before, and it applies as it did before names
// made first were looked at; it was refused ("was made first by another"),
// where that user could not have made the name. Real users (needs root).
void TestUpdater::rootUpdatesWhatOthersHoldToNoGain()
{
    QFETCH(int, folderMode);
    QFETCH(QString, install);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(install.contains("lang"), false);
    f.record = f.root + "/record.txt";
    if (install == "root's lang")
        f.addOld("lang/de.qm", "old de\n", 0644);
    // Root's folder, or its owner's.
    const bool rootsFolder = install == "tar" || install == "member's" || install == "lang given";
    SharedFolder shared(f, mode_t(folderMode), rootsFolder ? 0 : kFirst);
    const uid_t unknown = 12345;
    QStringList names = QDir(f.program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    names.removeAll("updater.log");
    if (install == "tar" || install == "member's") {
        for (const QString &name : names)
            giveTo(f.program + "/" + name, install == "tar" ? unknown : kSecond,
                   install == "tar" ? unknown : kGroup);
    } else if (install == "lang given") {
        giveTo(f.program + "/lang", kOutsider, kOutsiderGroup);
    } else if (install == "file given") {
        giveTo(f.program + "/data.txt", kOutsider, kOutsiderGroup);
    } else if (install == "member's link") {
        QVERIFY(QFile::link("app", f.program + "/extra.dat"));
        QVERIFY(::lchown(QFile::encodeName(f.program + "/extra.dat").constData(), kSecond, kGroup) == 0);
    } else {
        QVERIFY(::chown(QFile::encodeName(f.program + "/lang").constData(), 0, 0) == 0);
        QVERIFY(::chmod(QFile::encodeName(f.program + "/lang").constData(), 0755) == 0);
    }
    const struct stat before = [&] {
        struct stat st;
        ::lstat(QFile::encodeName(f.program + "/app").constData(), &st);
        return st;
    }();

    const int result = shared.run(0, 022);
    const QStringList lines = shared.lines();
    QVERIFY2(result == 0, qPrintable(lines.join('\n')));
    QVERIFY2(lines.filter("Failed to copy").isEmpty(), qPrintable(lines.join('\n')));
    QCOMPARE(f.programNow(), shared.programOf(0));
    // A replaced file keeps its owner; the link is the folder's owner's file.
    QCOMPARE(QFileInfo(f.program + "/app").ownerId(), before.st_uid);
    if (install == "member's link") {
        QVERIFY(!QFileInfo(f.program + "/extra.dat").isSymLink());
        QCOMPARE(QFileInfo(f.program + "/extra.dat").ownerId(), kFirst);
    }
}

void TestUpdater::killedRunsFolderMadeByAnotherStays_data()
{
    QTest::addColumn<QString>("runner"); // who updates: "first" (the folder's owner) or "root"
    QTest::newRow("its owner updates") << "first";
    QTest::newRow("root updates") << "root";
}

// A run killed once its journal gives a new folder (newdir), before it
// makes it; a member makes that folder in the sticky program folder. The
// next run settling the killed one removed it with the folders its run
// made. It stays as it is, named, and, made first, stops the update. Real
// users (needs root).
void TestUpdater::killedRunsFolderMadeByAnotherStays()
{
    QFETCH(QString, runner);
    if (::geteuid() != 0)
        QSKIP("needs root to run the Updater as other users");
    Fixture f(false, false);
    f.record = f.root + "/record.txt";
    f.addNew("newdir/x.dat", "new x\n", 0644);
    SharedFolder shared(f, 01775);
    const uid_t uid = runner == "root" ? 0 : kFirst;
    QCOMPARE(shared.run(uid, 022, 0, "name:updater.journal"), -1);
    const QString made = f.program + "/newdir";
    QVERIFY(QFileInfo::exists(f.program + "/updater.journal"));
    QVERIFY(QDir().mkdir(made));
    giveTo(made, kSecond, kGroup);

    const int result = shared.run(uid, 022);
    const QStringList lines = shared.lines();
    QVERIFY2(result == 1, qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains("ERROR: Not removed, it is another user's folder: " + made),
             qPrintable(lines.join('\n')));
    QVERIFY2(lines.filter(made + " was made first by another").size() == 1, qPrintable(lines.join('\n')));
    QVERIFY(QFileInfo(made).isDir());
    QCOMPARE(QFileInfo(made).ownerId(), kSecond);
    QCOMPARE(f.programNow(), f.oldProgram());
}

QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
