/*
 * Runs the scanner program from the outside and from the inside. Two tests start it as a child
 * process, find its window through X11 by process id and follow its progress in the day's log
 * file, one ending in an orderly close and the other in a crash. The third runs the application
 * object built in main and drives the main window from timers inside its event loop. Those timers
 * only record what they see as strings, which are compared once the loop has ended.
 */
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include "board/iboard.h"
#include "customui/visualizer/ivisualizer.h"
#include "iapplication.h"
#include "iglobals.h"
#include "mainframe.h"
#include "service/iboardservice.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itimemsgbox.h"

#include <csignal>
#include <sys/types.h>

#include "x11windows.h"
#include "testpaths.h"

using kvtest::findWindowOf;
using kvtest::requestClose;

namespace {
// The program's data folder and today's log, as the program names them.
QString programData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kestavon-scanner";
}

// A log that cannot be opened reads as empty, so callers can poll for a line before the program
// has created the file.
QString readLog(const QString &dataFolder)
{
    QFile file(dataFolder + "/log/log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestSmoke : public QObject
{
    Q_OBJECT

private slots:
    void programStartsAndClosesInOrder();
    void crashLeavesADump();
    void switchesScreensThroughTheWindow();
};

void TestSmoke::programStartsAndClosesInOrder()
{
    QProcess program;
    // The child's output goes straight to the test's own, so nothing has to read it while the test
    // waits.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(kvtest::testPath("KV_PROGRAM_PATH"), QStringList());
    QVERIFY(program.waitForStarted());

    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    Window window = 0;
    QSize size;
    // The macro evaluates the expression again until it is non-zero, so window keeps the handle
    // that requestClose needs and size is filled by the same call.
    QTRY_VERIFY_WITH_TIMEOUT((window = findWindowOf(display, program.processId(), &size)) != 0, 30000);
    QVERIFY2(size.width() >= 1200 && size.height() >= 750,
             qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
    // Let the start step run before closing.
    QTRY_VERIFY_WITH_TIMEOUT(readLog(programData()).contains("ImageTansformThread eixt!"), 30000);

    // The exit lines checked below are written on the way out, so the program is asked to close
    // rather than terminated.
    requestClose(display, window);
    QVERIFY(program.waitForFinished(30000));
    XCloseDisplay(display);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QString log = readLog(programData());
    const QStringList inOrder{"auto adjsize: ", "app: ", "exit app--->", "delete MainFrame--->",
                              "delete IImageTansformThread--->"};
    int at = 0;
    // Each search starts where the previous line was found, so an occurrence further up does not
    // count: with "app: " found at 40, "exit app--->" must appear at 40 or later.
    for (const QString &line : inOrder) {
        const int found = log.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable(line + " missing or out of order in:\n" + log));
        at = found;
    }
}

void TestSmoke::crashLeavesADump()
{
    const QString dumps = programData() + "/dump";
    // Both folders are emptied first: an old dump would upset the count of one, and an old log
    // could satisfy the wait for the start-up record at once.
    QDir(dumps).removeRecursively();
    QDir(programData() + "/log").removeRecursively();
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(kvtest::testPath("KV_PROGRAM_PATH"), QStringList());
    QVERIFY(program.waitForStarted());
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    QSize size;
    QTRY_VERIFY_WITH_TIMEOUT(findWindowOf(display, program.processId(), &size) != 0, 30000);
    XCloseDisplay(display);
    // The outcome line waits only briefly for the log's lock, which a thread
    // stopped mid-record would hold for ever: crash once the start-up records
    // are written, as a user's crash in use would.
    QTRY_VERIFY_WITH_TIMEOUT(readLog(programData()).contains("ImageTansformThread eixt!"), 30000);

    ::kill(pid_t(program.processId()), SIGSEGV);
    QVERIFY(program.waitForFinished(30000));
    // The dump must not swallow the signal: the process still has to die of it. For such an exit
    // QProcess on Unix gives the signal number as the exit code.
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QCOMPARE(program.exitCode(), int(SIGSEGV));
    QCOMPARE(QDir(dumps).entryList({"*.dmp"}, QDir::Files).size(), 1);
    QVERIFY(readLog(programData()).contains("BreakpadQt: writeMinidump() successed."));
}

void TestSmoke::switchesScreensThroughTheWindow()
{
    // Valid only because main builds an IApplication; with a plain QApplication this cast would be
    // wrong.
    auto *app = static_cast<IApplication *>(qApp);
    // Results are collected here because a failing QCOMPARE inside a lambda would return from the
    // lambda alone and leave the event loop running.
    QStringList steps;
    // Runs inside the application's own event loop, once the window is up and
    // its start step (200 ms after showing) has had its time.
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(100);
    connect(&poll, &QTimer::timeout, app, [app, &steps, &clock, &poll] {
        MainFrame *frame = app->getMainFrame();
        const bool up = frame && frame->isVisible() && frame->isMaximized();
        if (!up && clock.elapsed() < 30000)
            return;
        // A window up at 300 ms is left alone until the clock reaches 1000.
        if (up && clock.elapsed() < 1000)
            return;
        // Stopped before anything is recorded, so the steps run once.
        poll.stop();
        // After 30 s without a window the loop still has to end; the comparison after exec then
        // shows this entry instead of the expected ones.
        if (!up) {
            steps << "no maximised window";
            if (frame)
                frame->close();
            else
                app->quit();
            return;
        }
        steps << QString("start %1 %2").arg(int(g_currentMode)).arg(frame->stackedLayout()->currentIndex());
        // The shared toast belongs to the main window.
        steps << QString("toast %1").arg(ITimeMsgBox::instance()->parentWidget() == frame);
        // Both services draw on the visualizer screen's board.
        IBoard *board = frame->visualizer()->board();
        // A missing board gives kind -1, which fails even if both services also hold null and so
        // compare equal.
        steps << QString("board %1 %2 %3")
                     .arg(board ? board->kind() : -1)
                     .arg(IConfigureService::instance()->board() == board)
                     .arg(IBoardService::instance()->board() == board);
        // The user clicks the "Document Camera" tab.
        frame->editTitle()->tabButton(2)->click();
        steps << QString("tab %1 %2 %3")
                     .arg(int(g_currentMode))
                     .arg(frame->stackedLayout()->currentIndex())
                     .arg(app->getVisualizer() == frame->visualizer());
        // The camera is asked about 200 ms after the click, not straight away. With frame as
        // context the call is dropped if the frame is destroyed first.
        QTimer::singleShot(200, frame, [frame, &steps] {
            steps << QString("camera %1").arg(frame->visualizer()->isCameraOpen());
            frame->switchMode(4, true);
            steps << QString("api %1 %2").arg(int(g_currentMode)).arg(frame->stackedLayout()->currentIndex());
            // Nothing else on this path ends the loop, so exec returns only through this close.
            frame->close();
        });
    });
    poll.start();
    QCOMPARE(app->exec(), 0);
    QCOMPARE(steps, (QStringList{"start 0 0", "toast 1", "board 3 1 1", "tab 2 2 1", "camera 1", "api 4 4"}));
    // The frame is closed but must still exist here, as it is used after exec has returned.
    QVERIFY(!app->getMainFrame()->isVisible());
}

int main(int argc, char **argv)
{
    // The program's own application object, so exec builds the real window.
    IApplication app("DoccameraSmokeTest", argc, argv);
    // Declared after app, so it is destroyed before the application object.
    TestSmoke test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smoke.moc"
