/*
 * Starts the real program as a child process and checks how it behaves while the "Doccamera" guard
 * is held, then checks the application object and its main window inside the test process. In the
 * first two cases a helper process holds the guard; in the third this process receives the message
 * of a second start. The cases run in the order they are declared and share the data folder, the
 * day's log file and one application object, so moving a case can break a later one.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "iapplication.h"
#include "mainframe.h"
#include "service/iconfigureservice.h"
#include "singleinstance.h"
#include "testpaths.h"

// Tells when another process opens a file: the guard of a starting program
// reads the lock file of the running instance at its first check.
class LockFileReads
{
public:
    // The watch begins here, so build the object before starting the process that is to be
    // observed. Close-on-exec keeps the descriptor out of child programs.
    explicit LockFileReads(const QString &path)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The watched file must exist already, or adding the watch fails; the descriptor is then
        // closed and -1 marks the object as unusable.
        if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~LockFileReads()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }
    // A timeout (0) and an error (-1) from poll() both count as no read. An open by any process
    // satisfies the wait, this one included.
    bool waitForRead(int timeoutMs)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1)
            return false;
        char buffer[4096];
        return ::read(m_fd, buffer, sizeof buffer) > 0;
    }

private:
    int m_fd = -1;
};

// Starts the real program next to a running instance. The order matters: the
// restart case runs while this process does not hold the guard yet.
class TestProgramStart : public QObject
{
    Q_OBJECT
private:
    QString programData() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kestavon-scanner";
    }
    QString programLog() const
    {
        return programData() + "/log/log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt";
    }
    // A log that does not exist yet reads as an empty string, so the polling checks stay false
    // until the program has written it.
    QString readProgramLog() const
    {
        QFile file(programLog());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void restartWaitsForClosingInstanceAndLoadsLanguage()
    {
        {
            // The inner scope destroys the settings object, which writes the value to disk before
            // the program starts.
            QSettings ini(programData() + "/ini/application.ini", QSettings::IniFormat);
            ini.setValue("lang/langid", "2052");
        }
        // A stand-in for the old instance: it lets go once the new one waits.
        QProcess old;
        old.start(kvtest::testPath("KV_PEER_PATH"), {"hold", "Doccamera", "30"});
        QVERIFY(old.waitForReadyRead(15000));
        QCOMPARE(old.readLine().trimmed(), QByteArray("holding"));

        // The new program's first check reads the held lock file; only then
        // does the old instance let go, however long the start took.
        LockFileReads reads(SingleInstanceGuard("Doccamera").lockFilePath());
        QVERIFY(reads.isValid());
        QProcess program;
        program.start(kvtest::testPath("KV_PROGRAM_PATH"), {"--restart_for_language"});
        QVERIFY(program.waitForStarted(30000));
        QVERIFY(reads.waitForRead(30000));
        auto *app = static_cast<IApplication *>(qApp);
        QVERIFY(app->sendMessage("quit", 15000));
        QTRY_VERIFY_WITH_TIMEOUT(readProgramLog().contains("auto adjsize"), 30000);
        // The main window reads the configuration after the scale factors.
        QTRY_VERIFY_WITH_TIMEOUT(readProgramLog().contains("app: "), 30000);
        QCOMPARE(program.state(), QProcess::Running);

        const QString log = readProgramLog();
        const QRegularExpression wait("restart wait done, isRunning= false retry= (\\d+)");
        const QRegularExpressionMatch match = wait.match(log);
        QVERIFY2(match.hasMatch(), qPrintable(log));
        const int retry = match.captured(1).toInt();
        // At least 1, because the first check met a held guard; at most 60, because one more means
        // giving up, as the next case shows with 61.
        QVERIFY2(retry >= 1 && retry <= 60, qPrintable(match.captured(0)));

        // The configured language's translations are installed and used.
        QVERIFY2(log.contains("/lang/2052.qm\" true true"), qPrintable(log));
        QVERIFY2(log.contains(QString::fromUtf8("Kestavon 扫描仪专业版")), qPrintable(log));

        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        // Reaps the helper, which was told to quit above; a QProcess destroyed while its process
        // runs kills it.
        old.waitForFinished(5000);
    }

    void restartGivesUpAfterSixtyAttempts()
    {
        // The earlier case wrote to the same daily file; its lines must not satisfy the checks
        // below.
        QFile::remove(programLog());
        QProcess old;
        old.start(kvtest::testPath("KV_PEER_PATH"), {"hold", "Doccamera", "30"});
        QVERIFY(old.waitForReadyRead(15000));
        QCOMPARE(old.readLine().trimmed(), QByteArray("holding"));

        QProcess program;
        program.start(kvtest::testPath("KV_PROGRAM_PATH"), {"--restart_for_language"});
        // Sixty checks for the old program, 50 ms apart: seconds, or minutes
        // on a crowded machine.
        QVERIFY(program.waitForFinished(3 * kvtest::kConditionWaitMs));
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(readProgramLog().contains("restart wait done, isRunning= true retry= 61"),
                 qPrintable(readProgramLog()));
        // The line may already be buffered, and waitForReadyRead() waits for new data only, so the
        // buffer is asked first.
        QVERIFY(old.canReadLine() || old.waitForReadyRead(15000));
        QCOMPARE(old.readLine().trimmed(), QByteArray("got:raise_window_noop"));
        // execute() returns once the sender has ended; the helper then leaves on the quit message,
        // which frees the guard for the next case.
        QProcess::execute(kvtest::testPath("KV_PEER_PATH"), {"send", "Doccamera", "quit"});
        QVERIFY(old.waitForFinished(15000));
    }

    void secondStartExitsAndRaisesTheFirst()
    {
        QFile::remove(programLog());
        auto *app = static_cast<IApplication *>(qApp);
        QVERIFY(!app->isRunning());
        QSignalSpy messages(app, &IApplication::messageReceived);

        QProcess second;
        QSignalSpy finished(&second, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        second.start(kvtest::testPath("KV_PROGRAM_PATH"), QStringList());
        // Polling keeps this process's event loop running, so the message from the second program
        // can arrive while it is still alive. A blocking waitForFinished() would not do that.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 10000);
        QCOMPARE(messages.at(0).at(0).toString(), QString("raise_window_noop"));
        // Its only message is a warning, which never reaches the file.
        QVERIFY(!QFile::exists(programLog()));
    }

    void notifyEmitsGlobalMouseSignals()
    {
        auto *app = static_cast<IApplication *>(qApp);
        QWidget widget;
        QSignalSpy moves(app, &IApplication::sgGMouseMoveEvent);
        QSignalSpy presses(app, &IApplication::sgGMousePressEvent);
        QSignalSpy releases(app, &IApplication::sgGMouseReleaseEvent);
        QPointF seen;
        // The spies keep only event pointers, so the position is copied while the event is being
        // delivered.
        connect(app, &IApplication::sgGMousePressEvent, &widget,
                [&](QMouseEvent *event) { seen = event->localPos(); });

        QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 34), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, QPointF(13, 35), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(14, 36), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
        QApplication::sendEvent(&widget, &move);
        QApplication::sendEvent(&widget, &move);
        QApplication::sendEvent(&widget, &release);
        // A key press goes the same way and must add to none of the three counts.
        QApplication::sendEvent(&widget, &key);
        QCOMPARE(presses.count(), 1);
        QCOMPARE(moves.count(), 2);
        QCOMPARE(releases.count(), 1);
        QCOMPARE(seen, QPointF(12, 34));
    }

    void secondExecBuildsNoSecondWindow()
    {
        auto *app = static_cast<IApplication *>(qApp);
        // A zero timer fires as soon as exec() starts its loop, so the call returns almost at once
        // and only its set-up work remains to be compared.
        QTimer::singleShot(0, app, &QCoreApplication::quit);
        app->exec();
        const int windows = QApplication::topLevelWidgets().size();
        QVERIFY(windows >= 1);
        QTimer::singleShot(0, app, &QCoreApplication::quit);
        app->exec();
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);

        // Closing the main window writes the whole configuration.
        QVERIFY(app->getMainFrame());
        app->getMainFrame()->close();
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        QVERIFY2(ini.allKeys().size() >= 65, qPrintable(ini.allKeys().join(",")));
        QVERIFY(ini.contains("docscan/card_merge_direction"));
        QVERIFY(ini.contains("lang/langid"));
    }

    void windowIconIsCompiledIn()
    {
        const QIcon icon(":/utils/utils/application.ico");
        QVERIFY(!icon.isNull());
        // pixmap() may return less than the requested size, so the size check below also proves
        // that the icon holds a picture of at least 64 pixels.
        const QImage image = icon.pixmap(64, 64).toImage();
        QCOMPARE(image.size(), QSize(64, 64));
        // The tile's corner is transparent, its middle is the white page.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(QColor(image.pixel(32, 30)), QColor(245, 245, 245));
    }

    // Depends on the exec() case above having built the main window. An unknown text must leave it
    // minimized; the exact message restores it.
    void raiseRestoresTheMainWindow()
    {
        auto *app = static_cast<IApplication *>(qApp);
        QWidget *window = app->getMainFrame();
        QVERIFY(window);
        window->showMinimized();
        QVERIFY(window->isMinimized());
        app->raiseOnMessage("something else");
        QVERIFY(window->isMinimized());
        app->raiseOnMessage("raise_window_noop");
        QVERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
        window->close();
    }
};

int main(int argc, char *argv[])
{
    // Built before the test object: the cases cast qApp to IApplication, which holds only because
    // this very object is the running application.
    IApplication app("Doccamera", argc, argv);
    TestProgramStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programstart.moc"
