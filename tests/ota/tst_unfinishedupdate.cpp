// The start of the real program over an update the Updater did not finish
// (its journal is in the program folder), as a user meets it: a copy of the
// program in a folder of the test's own, started on the test's X display in
// Chinese. The user is told in a window before anything is handed over;
// closing it hands the update to the Updater (a stand-in that records how it
// was started) and the program ends, or, when the Updater cannot be
// started, the program goes on to its main window on its files as they are.
// A start while the real Updater is at work says so in a window and leaves
// the program the Updater starts to run.
#include <QtTest>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "folderlooks.h"
#include "notapplied.h"
#include "programfolderlock.h"
#include "testpaths.h"
#include "x11windows.h"

namespace {

const char kProgram[] = "kestavon-scanner";
const char kLanguage[] = "2052";

// The test's own connection to the X display, closed at the end.
struct DisplayConnection
{
    Display *const display = XOpenDisplay(nullptr);
    ~DisplayConnection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

// The processes that run the program file at path.
QList<qint64> processesOf(const QString &path)
{
    const QString program = QFileInfo(path).canonicalFilePath();
    QList<qint64> found;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // A process that has ended (a zombie) has no program file.
        if (number && QFile::symLinkTarget("/proc/" + entry + "/exe") == program)
            found << pid;
    }
    return found;
}

// Whether the window at rect is drawn on the screen shot: most of its
// pixels other than the bare screen's black. A single pixel may fall on a
// glyph of its text, black as well, wherever a path in it moves the words.
bool drawn(const QImage &shot, const QRect &rect)
{
    const QImage part = shot.copy(rect);
    qint64 black = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            black += part.pixelColor(x, y) == Qt::black;
    return !part.isNull() && black * 2 < qint64(part.width()) * part.height();
}

// The environment the program is started in: it finds the build's libraries.
QProcessEnvironment programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH", kvtest::testPath("KV_LIBRARY_DIR") + ":" + env.value("LD_LIBRARY_PATH"));
    return env;
}

// Whatever a failed run leaves running of the program is ended.
struct EndPrograms
{
    QString program;
    ~EndPrograms()
    {
        for (const qint64 pid : processesOf(program))
            ::kill(pid_t(pid), SIGKILL);
    }
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() &&
           file.setPermissions(permissions);
}

// A copy of the program in folder, with the catalogues of the language the
// tests speak; false when one is missing.
bool installProgram(const QString &folder)
{
    if (!QDir().mkpath(folder + "/lang") ||
        !QFile::copy(kvtest::testPath("KV_PROGRAM_PATH"), folder + "/" + kProgram))
        return false;
    QFile(folder + "/" + kProgram).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString languages = QFileInfo(kvtest::testPath("KV_PROGRAM_PATH")).path() + "/lang/";
    // A catalogue is loaded only with the size and checksum the build wrote beside it.
    for (const QString &name : {QString("%1.qm").arg(kLanguage), QString("qt_%1.qm").arg(kLanguage)}) {
        for (const QString &file : {name, name + ".sum"}) {
            if (QFile::exists(languages + file))
                QFile::copy(languages + file, folder + "/lang/" + file);
        }
    }
    return QFile::exists(folder + "/lang/" + kLanguage + ".qm") &&
           QFile::exists(folder + "/lang/" + kLanguage + ".qm.sum");
}

// The log an Updater that could not write it beside itself wrote.
QString notAppliedLog()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + kProgram +
           "/updater.log";
}

// Where the pictures of the X screen go, kept after the run.
QString screenFolder()
{
    const QString dir = qEnvironmentVariable("KV_TEST_SCREENS_DIR",
                                             qEnvironmentVariable("KV_TEST_TMP") + "/../kv-test-screens");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class TestUnfinishedUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toldInAWindowFirst_data();
    void toldInAWindowFirst();
    void startWhileTheUpdaterWorks_data();
    void startWhileTheUpdaterWorks();
    void notAppliedOnlyFromTheUpdater_data();
    void notAppliedOnlyFromTheUpdater();
    void comesUpWithoutARuntimeFolder();

private:
    QString programLog() const;

    QTemporaryDir m_dir;
    QString m_folder; // the program folder
};

void TestUnfinishedUpdate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_folder = m_dir.path() + "/install";
    QVERIFY(installProgram(m_folder));
    const QString data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + kProgram;
    QSettings ini(data + "/ini/application.ini", QSettings::IniFormat);
    ini.setValue("lang/langid", kLanguage);
    // No update check from a test.
    ini.setValue("OTA/LastAutoCheckTime", QDateTime::currentDateTime().toString(Qt::ISODate));
}

QString TestUnfinishedUpdate::programLog() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + kProgram +
           "/log/log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt";
}

void TestUnfinishedUpdate::toldInAWindowFirst_data()
{
    // "stand-in", "none", "at work", or "not applied": started with the
    // hand-over of an Updater that could not lock the program folder (it
    // cannot be written)
    QTest::addColumn<QString>("updater");
    QTest::addColumn<QString>("told");    // in Chinese
    QTest::addColumn<bool>("goesOn");     // the main window follows
    QTest::addColumn<bool>("othersLook"); // other starts look whether an Updater is at work meanwhile
    const QString handedOver = QString::fromUtf8("先完成一次中断的更新；程序稍后会重新启动。");
    QTest::newRow("handed over") << "stand-in" << handedOver << false << false;
    QTest::newRow("no Updater") << "none"
                                << QString::fromUtf8(
                                       "无法启动更新程序（No such file or directory）；程序将以现有"
                                       "文件启动。")
                                << true << false;
    QTest::newRow("Updater at work") << "at work" << QString::fromUtf8("正在应用更新；完成后程序会重新启动。")
                                     << false << false;
    // Their looks are not taken for an Updater at work.
    QTest::newRow("handed over, other starts looking") << "stand-in" << handedOver << false << true;
    // Not handed over again: the journal stays for a start that can write.
    // The reason in the program's language too.
    QTest::newRow("update not applied")
        << "not applied"
        << QString::fromUtf8(
               "更新未应用：无法写入程序文件夹（只读文件系统）。程序将以现有文件启动；更新程序的日志为 %1。")
               .arg(notAppliedLog())
        << true << false;
}

void TestUnfinishedUpdate::toldInAWindowFirst()
{
    QFETCH(QString, updater);
    QFETCH(QString, told);
    QFETCH(bool, goesOn);
    QFETCH(bool, othersLook);
    const QString journal = m_folder + "/updater.journal";
    const QString record = m_folder + "/updater-args.txt";
    QFile::remove(record);
    QFile::remove(m_folder + "/Updater");
    QFile::remove(programLog());
    QVERIFY(writeFile(journal, "{\"swapped\":fal", QFile::ReadOwner | QFile::WriteOwner));
    if (updater == "stand-in") {
        QVERIFY(writeFile(
            m_folder + "/Updater",
            "#!/bin/sh\n{ for a in \"$@\"; do echo \"$a\"; done; "
            "echo \"$KV_UNFINISHED_UPDATE_HANDED_OVER\"; } > \"$(dirname \"$0\")/updater-args.txt\"\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // An Updater at work holds the lock of the program folder.
    int held = -1;
    if (updater == "at work") {
        held = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
    }
    struct Unlock
    {
        int fd;
        ~Unlock()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } unlock{held};
    std::unique_ptr<kvtest::FolderLooks> looks;
    if (othersLook)
        looks.reset(new kvtest::FolderLooks(m_folder, 0));

    QProcess program;
    QProcessEnvironment env = programEnvironment();
    // As the Updater starts it.
    if (updater == "not applied") {
        programfolder::NotApplied notApplied;
        notApplied.unwritable = true;
        notApplied.error = EROFS;
        notApplied.log = notAppliedLog().toStdString();
        const std::string key = programfolder::handOverNotApplied(
            QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                .toStdString(),
            notApplied);
        QVERIFY(!key.empty());
        env.insert(programfolder::kNotAppliedVariable, QString::fromStdString(key));
    }
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(m_folder + "/" + kProgram, QStringList());
    QVERIFY(program.waitForStarted(30000));
    const qint64 pid = program.processId();
    struct Kill
    {
        QProcess &process;
        ~Kill()
        {
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished(10000);
            }
        }
    } kill{program};

    const DisplayConnection connection;
    Display *const display = connection.display;
    QVERIFY(display);

    // The window that tells, before anything is handed over.
    QList<kvtest::X11Window> windows;
    QTRY_VERIFY_WITH_TIMEOUT(!(windows = kvtest::windowsOf(display, pid)).isEmpty(), 60000);
    QCOMPARE(windows.size(), 1);
    QVERIFY2(windows.first().geometry.width() < 1200, "a box, not the main window");
    QVERIFY(!QFile::exists(record));
    QTRY_VERIFY(QString::fromUtf8(readFile(programLog())).contains("Told at start: " + told));
    if (looks) {
        looks->stop();
        QVERIFY(looks->free() > 0);
        QCOMPARE(looks->locked(), 0);
    }
    // Centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect box = windows.first().geometry;
    QVERIFY2((box.center() - screen.center()).manhattanLength() < 20,
             qPrintable(
                 QString("box %1x%2 at %3,%4").arg(box.width()).arg(box.height()).arg(box.x()).arg(box.y())));
    // As the user sees it, once it is drawn.
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(drawn(shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage(), box),
                             30000);
    shot.save(screenFolder() + "/unfinished-update-" +
              QString(QTest::currentDataTag()).replace(' ', '-').replace(",", "") + ".png");
    kvtest::requestClose(display, windows.first().id);

    if (goesOn) {
        // The program starts on its files as they are; the journal stays
        // for the next start.
        QSize size;
        Window mainWindow = 0;
        QTRY_VERIFY_WITH_TIMEOUT((mainWindow = kvtest::findWindowOf(display, pid, &size)) != 0, 60000);
        QVERIFY(QFile::exists(journal));
        kvtest::requestClose(display, mainWindow);
    }
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    if (updater == "stand-in") {
        QTRY_VERIFY_WITH_TIMEOUT(QFile(record).size() > 0, 30000);
        const QStringList args = QString::fromUtf8(readFile(record)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(args.size(), 5);
        QCOMPARE(args.at(0), QString::number(pid));
        QCOMPARE(QDir(args.at(1)).canonicalPath(), QDir(m_folder).canonicalPath());
        QCOMPARE(args.at(3), QString(kProgram));
        QCOMPARE(args.at(4), QString("1"));
    } else {
        QVERIFY(!QFile::exists(record));
    }
}

void TestUnfinishedUpdate::startWhileTheUpdaterWorks_data()
{
    QTest::addColumn<QString>("holdAfter"); // the Updater's log line it waits after
    QTest::addColumn<bool>("closedFirst");  // the box is closed before the Updater goes on
    QTest::newRow("journal written, box left open") << "Staged: readme.txt" << false;
    QTest::newRow("journal written, box closed first") << "Staged: readme.txt" << true;
    QTest::newRow("before the journal, box left open") << "App unlocked. Sleeping 500ms..." << false;
}

// The old program runs, the real Updater waits for it; the old program
// ends, and while the Updater is at work the program is started again: a
// box says so. When the Updater is done the program it starts runs, whether
// the box is still open or not, and it is the one program running.
void TestUnfinishedUpdate::startWhileTheUpdaterWorks()
{
    QFETCH(QString, holdAfter);
    QFETCH(bool, closedFirst);
    const QString program = m_folder + "/" + kProgram;
    const QString log = m_folder + "/updater.log";
    const QString update = m_dir.path() + "/update";
    const QString go = m_dir.path() + "/go";
    for (const QString &file :
         {m_folder + "/updater.journal", log, go, m_folder + "/notes/readme.txt", programLog()})
        QFile::remove(file);
    QVERIFY(QDir(update).removeRecursively() && QDir().mkpath(update + "/notes"));
    QVERIFY(writeFile(update + "/notes/readme.txt", "the new notes\n", QFile::ReadOwner | QFile::WriteOwner));
    QFile::remove(m_folder + "/Updater");
    QVERIFY(QFile::copy(kvtest::testPath("KV_UPDATER_PATH"), m_folder + "/Updater"));
    QFile(m_folder + "/Updater").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(processesOf(program).isEmpty());

    QProcessEnvironment env = programEnvironment();
    const EndPrograms endPrograms{program};
    const DisplayConnection connection;
    Display *const display = connection.display;
    QVERIFY(display);
    QSize size;

    QProcess old;
    old.setProcessEnvironment(env);
    old.setProcessChannelMode(QProcess::ForwardedChannels);
    old.start(program, QStringList());
    QVERIFY(old.waitForStarted(30000));
    Window oldWindow = 0;
    QTRY_VERIFY_WITH_TIMEOUT((oldWindow = kvtest::findWindowOf(display, old.processId(), &size)) != 0, 60000);

    // The Updater as the old program hands over to it, held at a point of
    // its work until the test lets it go on.
    QProcess updater;
    QProcessEnvironment updaterEnv = env;
    updaterEnv.insert("LD_PRELOAD", kvtest::testPath("KV_KILLPOINT_PATH"));
    updaterEnv.insert("KV_HOLD_AFTER", " | " + holdAfter + "\n");
    updaterEnv.insert("KV_HOLD_UNTIL", go);
    updater.setProcessEnvironment(updaterEnv);
    updater.setProcessChannelMode(QProcess::ForwardedChannels);
    updater.start(m_folder + "/Updater", {QString::number(old.processId()), m_folder, update, kProgram});
    QVERIFY(updater.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(readFile(log)).contains("Waiting for main app to unlock"),
                             30000);
    kvtest::requestClose(display, oldWindow);
    QVERIFY(old.waitForFinished(60000));
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(readFile(log)).contains(" | " + holdAfter + "\n"), 60000);

    // Started again while the Updater works: told in a box.
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(program, QStringList());
    QVERIFY(second.waitForStarted(30000));
    QList<kvtest::X11Window> box;
    QTRY_VERIFY_WITH_TIMEOUT(!(box = kvtest::windowsOf(display, second.processId())).isEmpty(), 60000);
    QCOMPARE(box.size(), 1);
    QVERIFY2(box.first().geometry.width() < 1200, "a box, not the main window");
    QTRY_VERIFY(QString::fromUtf8(readFile(programLog()))
                    .contains("Told at start: " + QString::fromUtf8("正在应用更新；完成后程序会重新启动。")));
    // The box as it is drawn on its own, to know it again later.
    QImage boxAlone;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            box = kvtest::windowsOf(display, second.processId());
            boxAlone =
                box.size() == 1
                    ? QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(box.first().geometry)
                    : QImage();
            return drawn(boxAlone, boxAlone.rect());
        }(),
        30000);
    if (closedFirst) {
        kvtest::requestClose(display, box.first().id);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
    }

    // The Updater finishes and starts the program: it runs.
    QVERIFY(writeFile(go, "", QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(updater.waitForFinished(60000));
    QCOMPARE(updater.exitCode(), 0);
    QCOMPARE(readFile(m_folder + "/notes/readme.txt"), QByteArray("the new notes\n"));
    qint64 started = 0;
    Window startedWindow = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const qint64 pid : processesOf(program)) {
                if (pid != second.processId() &&
                    (startedWindow = kvtest::findWindowOf(display, pid, &size))) {
                    started = pid;
                    return true;
                }
            }
            return false;
        }(),
        60000);
    if (!closedFirst) {
        // Both as the user sees them, once drawn: the box brought in front of
        // the window.
        QRect window;
        for (const kvtest::X11Window &w : kvtest::windowsOf(display, started))
            window = w.id == startedWindow ? w.geometry : window;
        const QPoint beside(window.left() + window.width() / 8, window.center().y());
        XRaiseWindow(display, box.first().id);
        XFlush(display);
        QImage shot;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                         return shot.copy(box.first().geometry) == boxAlone &&
                                shot.pixelColor(beside) != Qt::black;
                     },
                     30000),
                 "the box, still up, is drawn in front of the window");
        shot.save(screenFolder() + "/update-done-box-still-open-" +
                  QString(QTest::currentDataTag()).replace(' ', '-').replace(',', "") + ".png");
        QVERIFY(second.state() == QProcess::Running);
        kvtest::requestClose(display, box.first().id);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
    }
    // One program runs: the one the Updater started, with its window.
    QCOMPARE(processesOf(program), QList<qint64>{started});
    QVERIFY(kvtest::findWindowOf(display, started, &size) != 0);
    kvtest::requestClose(display, startedWindow);
    QTRY_VERIFY_WITH_TIMEOUT(processesOf(program).isEmpty(), 60000);
}

void TestUnfinishedUpdate::notAppliedOnlyFromTheUpdater_data()
{
    QTest::addColumn<QString>("start"); // "by the Updater", or "with the variables" set by hand
    QTest::newRow("started by the Updater that could not lock the folder") << "by the Updater";
    QTest::newRow("a normal start with the variables set") << "with the variables";
}

// A program folder whose name holds a picture tag, "<img src=picture.png>",
// with a picture of that name where the program starts. The real Updater,
// which cannot lock that folder (a file named updater.lock in it is the
// user's), starts the program again: it says so in a box, the log's path as
// it stands, and opens no picture; started again with the hand-over that
// Updater gave it (as a child of it would be), it says nothing. A normal
// start with the variables an Updater of the last round set says nothing
// either: it told the user of an update never tried, and opened and decoded
// the picture the text named.
void TestUnfinishedUpdate::notAppliedOnlyFromTheUpdater()
{
    QFETCH(QString, start);
    const QString folder = m_dir.path() + "/install <img src=picture.png>";
    const QString program = folder + "/" + kProgram;
    const QString log = folder + "/updater.log";
    const QString home = m_dir.path() + "/started-in";
    QVERIFY(QDir(folder).removeRecursively() && installProgram(folder));
    QVERIFY(QFile::copy(kvtest::testPath("KV_UPDATER_PATH"), folder + "/Updater"));
    QFile(folder + "/Updater").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(writeFile(folder + "/updater.lock", "the user's\n", QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QDir().mkpath(home));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(home + "/picture.png"));
    QFile::remove(programLog());
    // Whoever opens the picture.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    struct CloseWatch
    {
        int fd;
        ~CloseWatch() { ::close(fd); }
    } closeWatch{watch};
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(home + "/picture.png").constData(), IN_OPEN) >= 0);

    QProcessEnvironment env = programEnvironment();
    const EndPrograms endPrograms{program};
    const DisplayConnection connection;
    Display *const display = connection.display;
    QVERIFY(display);
    // Starts the program as a user would, or as the Updater does; its id.
    const auto startProgram = [&](const QProcessEnvironment &environment) {
        QProcess started;
        started.setProgram(program);
        started.setProcessEnvironment(environment);
        started.setWorkingDirectory(home);
        started.setProcessChannelMode(QProcess::ForwardedChannels);
        qint64 pid = 0;
        return started.startDetached(&pid) ? pid : 0;
    };
    // The first window it shows: a box that tells, or its main window.
    const auto firstWindow = [&](qint64 pid) {
        QList<kvtest::X11Window> windows;
        return QTest::qWaitFor([&] { return !(windows = kvtest::windowsOf(display, pid)).isEmpty(); }, 60000)
                   ? windows.first()
                   : kvtest::X11Window();
    };
    const auto closeAll = [&](qint64 pid) {
        QSize size;
        Window window = 0;
        if (QTest::qWaitFor([&] { return (window = kvtest::findWindowOf(display, pid, &size)) != 0; }, 60000))
            kvtest::requestClose(display, window);
        return QTest::qWaitFor([&] { return !processesOf(program).contains(pid); }, 60000);
    };

    qint64 pid = 0;
    if (start == "by the Updater") {
        QProcess ended;
        ended.start("true", QStringList());
        QVERIFY(ended.waitForFinished(30000));
        QProcess updater;
        updater.setProcessEnvironment(env);
        updater.setWorkingDirectory(home);
        updater.setProcessChannelMode(QProcess::ForwardedChannels);
        updater.start(folder + "/Updater",
                      {QString::number(ended.processId()), folder, m_dir.path() + "/no-update", kProgram});
        QVERIFY(updater.waitForFinished(60000));
        QCOMPARE(updater.exitCode(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!processesOf(program).isEmpty(), 60000);
        pid = processesOf(program).first();
    } else {
        QProcessEnvironment given = env;
        given.insert(programfolder::kNotAppliedVariable, QString::number(EROFS));
        given.insert("KV_UPDATER_LOG", log);
        QVERIFY((pid = startProgram(given)) != 0);
    }
    const kvtest::X11Window window = firstWindow(pid);
    QVERIFY(window.id != 0);
    const QString toldLine = "Told at start: ";
    if (start == "by the Updater") {
        QVERIFY2(window.geometry.width() < 1200, "a box, not the main window");
        const QString told =
            QString::fromUtf8("更新未应用：%1 不是更新程序的锁定文件；将其删除后即可再应用更新。"
                              "程序将以现有文件启动；更新程序的日志为 %2。")
                .arg(folder + "/updater.lock", log);
        QTRY_VERIFY(QString::fromUtf8(readFile(programLog())).contains(toldLine + told));
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT(
            drawn(shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage(), window.geometry), 30000);
        shot.save(screenFolder() + "/update-not-applied-told-as-it-stands.png");
        // The key the Updater gave it, which a child of it would inherit.
        QByteArray key;
        for (const QByteArray &entry : readFile(QString("/proc/%1/environ").arg(pid)).split('\0'))
            if (entry.startsWith(QByteArray(programfolder::kNotAppliedVariable) + "="))
                key = entry.mid(int(qstrlen(programfolder::kNotAppliedVariable)) + 1);
        QVERIFY(!key.isEmpty());
        kvtest::requestClose(display, window.id);
        QVERIFY(closeAll(pid));

        QProcessEnvironment again = env;
        again.insert(programfolder::kNotAppliedVariable, QString::fromLatin1(key));
        QVERIFY((pid = startProgram(again)) != 0);
        const kvtest::X11Window next = firstWindow(pid);
        QVERIFY2(next.geometry.width() >= 1200, "the main window, no box");
        QCOMPARE(QString::fromUtf8(readFile(programLog())).count(toldLine), 1);
    } else {
        QVERIFY2(window.geometry.width() >= 1200, "the main window, no box");
        QVERIFY(!QString::fromUtf8(readFile(programLog())).contains(toldLine));
    }
    QVERIFY(closeAll(pid));
    // Nothing opened the picture.
    char events[4096];
    QCOMPARE(::read(watch, events, sizeof(events)), ssize_t(-1));
    QCOMPARE(readFile(folder + "/updater.lock"), QByteArray("the user's\n"));
}

// The real Updater, which cannot lock the program folder (its updater.lock
// is the user's) and finds no runtime folder of the user's own to hand the
// notice over in (XDG_RUNTIME_DIR not set, its stand-in in the temporary
// folder another user's), starts the program again over an interrupted
// update's journal: the program comes up, says in a box that the update
// could not be finished or undone, and then shows its main window; it does
// not hand the update back to an Updater (it did, and that one only
// started it again, with a box that promised a start). Needs root to give
// the folder to another user.
void TestUnfinishedUpdate::comesUpWithoutARuntimeFolder()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give the runtime folder's stand-in to another user");
    const QString folder = m_dir.path() + "/install-shared";
    const QString program = folder + "/" + kProgram;
    QVERIFY(QDir(folder).removeRecursively() && installProgram(folder));
    QVERIFY(QFile::copy(kvtest::testPath("KV_UPDATER_PATH"), folder + "/Updater"));
    QFile(folder + "/Updater").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(writeFile(folder + "/updater.lock", "the user's\n", QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(writeFile(folder + "/updater.journal", R"({"swapped":false,"folders":[],"files":[]})",
                      QFile::ReadOwner | QFile::WriteOwner));
    const QString temporary = m_dir.path() + "/tmp-shared";
    const QString runtime = temporary + "/runtime-root";
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    QVERIFY(::chown(QFile::encodeName(runtime).constData(), 64002, 64002) == 0);
    QFile::remove(programLog());

    QProcessEnvironment env = programEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", temporary);
    const EndPrograms endPrograms{program};
    const DisplayConnection connection;
    Display *const display = connection.display;
    QVERIFY(display);
    QProcess ended;
    ended.start("true", QStringList());
    QVERIFY(ended.waitForFinished(30000));
    QProcess updater;
    updater.setProcessEnvironment(env);
    updater.setProcessChannelMode(QProcess::ForwardedChannels);
    updater.start(folder + "/Updater",
                  {QString::number(ended.processId()), folder, m_dir.path() + "/no-update", kProgram});
    QVERIFY(updater.waitForFinished(60000));
    QCOMPARE(updater.exitCode(), 1);
    QVERIFY(QString::fromUtf8(readFile(folder + "/updater.log"))
                .contains("ERROR: The program cannot be told why: no hand-over can be written in the runtime "
                          "folder: " +
                          runtime + " (it is another user's (user id 64002))"));
    QTRY_VERIFY_WITH_TIMEOUT(!processesOf(program).isEmpty(), 60000);
    const qint64 pid = processesOf(program).first();
    QList<kvtest::X11Window> windows;
    QVERIFY(QTest::qWaitFor([&] { return !(windows = kvtest::windowsOf(display, pid)).isEmpty(); }, 60000));
    QVERIFY2(windows.first().geometry.width() < 1200, "a box, not the main window");
    const QString told =
        QString::fromUtf8("无法完成或撤销中断的更新；程序将按现状启动（请参阅 updater.log）。");
    QTRY_VERIFY(QString::fromUtf8(readFile(programLog())).contains("Told at start: " + told));
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
        drawn(shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage(), windows.first().geometry),
        30000);
    shot.save(screenFolder() + "/update-not-settled-without-a-runtime-folder.png");
    kvtest::requestClose(display, windows.first().id);
    // Its main window follows; no Updater was started again.
    QVERIFY(QTest::qWaitFor(
        [&] {
            windows = kvtest::windowsOf(display, pid);
            return !windows.isEmpty() && windows.first().geometry.width() >= 1200;
        },
        60000));
    QCOMPARE(processesOf(program), QList<qint64>{pid});
    QCOMPARE(QString::fromUtf8(readFile(folder + "/updater.log")).count("=== Updater Started ==="), 1);
    kvtest::requestClose(display, windows.first().id);
    QTRY_VERIFY_WITH_TIMEOUT(processesOf(program).isEmpty(), 60000);
}

QTEST_MAIN(TestUnfinishedUpdate)
#include "tst_unfinishedupdate.moc"
