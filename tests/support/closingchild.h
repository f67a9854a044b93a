#ifndef CLOSINGCHILD_H
#define CLOSINGCHILD_H

// Tests that close the program's real main window while it works: the
// program runs as a child process (the test's executable again, with
// --child), builds the main window on the test's X display, sets up the
// work and prints a line when the moment has come; the test then closes the
// window the way a window manager does and waits for the process to end.
// Include it last: the X headers define names other headers use.

#include <QtTest>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>

#include "x11windows.h"

namespace kvtest {

const char kChildFlag[] = "--child";

// The child's log, on its standard error for the test to read.
inline void childLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::fflush(stderr);
}

// In the child: the line the test waits for.
inline void tellTest(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class ClosingChild
{
public:
    ~ClosingChild()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    // Starts the child with arguments after --child and waits until it
    // prints ready; false (see errors()) when it does not within a minute.
    bool startUntil(const QStringList &arguments, const QByteArray &ready)
    {
        m_program.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_program, &QProcess::readyReadStandardError, &m_program, [this] { collect(); });
        m_program.start(QCoreApplication::applicationFilePath(), QStringList{kChildFlag} + arguments);
        if (!m_program.waitForStarted())
            return false;
        const bool seen = QTest::qWaitFor([&] { return readyLine(ready); }, 60000);
        collect();
        return seen;
    }

    // Closes the main window as a window manager does; true once the
    // process has ended (else it is killed after a minute).
    bool closeWindow()
    {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        QSize size;
        Window window = 0;
        if (QTest::qWaitFor(
                [&] { return (window = findWindowOf(display, m_program.processId(), &size)) != 0; }, 30000))
            requestClose(display, window);
        XFlush(display);
        const bool ended = window && m_program.waitForFinished(60000);
        XCloseDisplay(display);
        if (!ended) {
            m_program.kill();
            m_program.waitForFinished();
        }
        collect();
        return ended;
    }

    QProcess &process() { return m_program; }
    // What the child logged.
    const QByteArray &errors() const { return m_errors; }

private:
    void collect() { m_errors += m_program.readAllStandardError(); }
    bool readyLine(const QByteArray &ready)
    {
        while (m_program.canReadLine()) {
            if (m_program.readLine().trimmed() == ready)
                return true;
        }
        return false;
    }

    QProcess m_program;
    QByteArray m_errors;
};

} // namespace kvtest

// The test's main: with --child, runChild(argc, argv) builds the program's
// window; else the test runs.
#define KV_CLOSING_CHILD_MAIN(TestObject, runChild)                                                          \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        if (argc > 1 && qstrcmp(argv[1], kvtest::kChildFlag) == 0)                                           \
            return runChild(argc, argv);                                                                     \
        QApplication app(argc, argv);                                                                        \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

#endif // CLOSINGCHILD_H
