// The language change of the real program, as a user makes it on a real
// display: the settings button, a turn of the wheel on the language list, Ok
// in the question. The program writes the language, closes, and a new
// instance comes up with the restart flag once.
#include <QtTest>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <csignal>

#include "customui/utils/isettingframe.h"
#include "iglobals.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

#include "x11windows.h"
#include "testpaths.h"

using kvtest::X11Window;

namespace {

QString programData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kestavon-scanner";
}

QString readLog()
{
    QFile file(programData() + "/log/log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The process's windows that were not there before.
QList<X11Window> newWindows(Display *display, qint64 pid, const QList<X11Window> &before)
{
    QList<X11Window> result;
    for (const X11Window &w : kvtest::windowsOf(display, pid)) {
        bool known = false;
        for (const X11Window &b : before)
            known = known || b.id == w.id;
        if (!known)
            result << w;
    }
    return result;
}

// Whether a process runs with this test's temporary folder: other tests may
// run the program at the same time.
bool startedHere(qint64 pid)
{
    QFile file(QString("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mine = "KV_TEST_TMP=" + qgetenv("KV_TEST_TMP");
    return file.readAll().split('\0').contains(mine);
}

// Running processes of this program, started from this test, other than the
// given one.
QList<qint64> otherInstances(const QString &program, qint64 except)
{
    QList<qint64> pids;
    const QString target = QFileInfo(program).canonicalFilePath();
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && pid != except && QFileInfo("/proc/" + entry + "/exe").canonicalFilePath() == target &&
            startedHere(pid))
            pids << pid;
    }
    return pids;
}

// Gone, or ended and waiting for its parent (which is not this test).
bool ended(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

QStringList commandLine(qint64 pid)
{
    QFile file(QString("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray &part : file.readAll().split('\0')) {
        if (!part.isEmpty())
            arguments << QString::fromLocal8Bit(part);
    }
    return arguments;
}

// Where a widget's centre lies in its window.
QPoint centreIn(QWidget *widget, QWidget *window)
{
    return widget->mapTo(window, widget->rect().center());
}

} // namespace

class TestLanguageRestart : public QObject
{
    Q_OBJECT
private slots:
    void okWritesTheLanguageAndRestartsWithTheFlagOnce();
};

void TestLanguageRestart::okWritesTheLanguageAndRestartsWithTheFlagOnce()
{
    {
        QSettings ini(programData() + "/ini/application.ini", QSettings::IniFormat);
        ini.setValue("lang/langid", "1033");
    }
    // Started as after an earlier restart: the flag must not double.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KV_VIRTUAL_CAMERA", "none");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(kvtest::testPath("KV_PROGRAM_PATH"), {"--restart_for_language"});
    QVERIFY(program.waitForStarted());
    const qint64 first = program.processId();

    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    QSize size;
    Window main = 0;
    QTRY_VERIFY_WITH_TIMEOUT((main = kvtest::findWindowOf(display, first, &size)) != 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("ImageTansformThread eixt!"), 30000);
    const QList<X11Window> mainWindows = kvtest::windowsOf(display, first);
    QRect mainRect;
    for (const X11Window &w : mainWindows) {
        if (w.id == main)
            mainRect = w.geometry;
    }

    // The same widgets here, laid out alike, tell where to click.
    InitGlobalVariable();
    g_scale = 1.0;
    g_langId = "1033";
    IEditTitle title(nullptr, nullptr);
    title.setFixedWidth(mainRect.width());
    title.show();
    QVERIFY(QTest::qWaitForWindowExposed(&title));
    QWidget *settingsButton = nullptr;
    for (IIToolButton *button : title.findChildren<IIToolButton *>()) {
        if (button->id().toInt() == IEditTitle::ButtonSettings && button->isVisible())
            settingsButton = button;
    }
    QVERIFY(settingsButton);
    // Out of the way before the click: the probe lies over the program.
    const QPoint settingsAt = centreIn(settingsButton, &title);
    title.hide();
    kvtest::pressButtonAt(display, mainRect.topLeft() + settingsAt, Button1);

    QList<X11Window> dialogs;
    QTRY_VERIFY_WITH_TIMEOUT(!(dialogs = newWindows(display, first, mainWindows)).isEmpty(), 30000);
    const QRect dialogRect = dialogs.last().geometry;
    ISettingFrame probe(nullptr, nullptr);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    QCOMPARE(dialogRect.size(), probe.size());
    const int english = probe.languageCombo()->findData("1033");
    const QString next = probe.languageCombo()->itemData(english + 1).toString();
    QVERIFY(!next.isEmpty());
    const QPoint comboAt = centreIn(probe.languageCombo(), &probe);
    probe.hide();
    // Windows are listed before the wheel turns: a quick program shows its
    // question before a busy test looks again.
    const QList<X11Window> withDialog = kvtest::windowsOf(display, first);
    // One notch down the list: the next language.
    kvtest::pressButtonAt(display, dialogRect.topLeft() + comboAt, Button5);

    QList<X11Window> boxes;
    QTRY_VERIFY_WITH_TIMEOUT(!(boxes = newWindows(display, first, withDialog)).isEmpty(), 30000);
    IMsgBox question("Restart the software, to activate the language setting.", 2, g_appTitle, nullptr);
    question.show();
    QVERIFY(QTest::qWaitForWindowExposed(&question));
    QCOMPARE(boxes.last().geometry.size(), question.size());
    QWidget *ok = nullptr;
    for (IIToolButton *button : question.findChildren<IIToolButton *>()) {
        if (button->id().toString() == "Ok")
            ok = button;
    }
    QVERIFY(ok);
    const QPoint okAt = centreIn(ok, &question);
    question.hide();
    kvtest::pressButtonAt(display, boxes.last().geometry.topLeft() + okAt, Button1);

    // The first instance writes the language and ends ...
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QSettings(programData() + "/ini/application.ini", QSettings::IniFormat)
                 .value("lang/langid")
                 .toString(),
             next);

    // ... and a new one comes up with the flag once.
    QList<qint64> others;
    QTRY_VERIFY_WITH_TIMEOUT(!(others = otherInstances(kvtest::testPath("KV_PROGRAM_PATH"), first)).isEmpty(),
                             30000);
    const qint64 second = others.first();
    QCOMPARE(commandLine(second).mid(1), QStringList{"--restart_for_language"});
    QTRY_VERIFY2_WITH_TIMEOUT(kvtest::findWindowOf(display, second, &size) != 0,
                              qPrintable(readLog().right(3000)), 30000);
    QCOMPARE(readLog().count("restart wait done, isRunning= false"), 2);
    XCloseDisplay(display);

    ::kill(pid_t(second), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(ended(second), 30000);
}

QTEST_MAIN(TestLanguageRestart)

#include "tst_languagerestart.moc"
