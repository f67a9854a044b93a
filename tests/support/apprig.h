#ifndef APPRIG_H
#define APPRIG_H

// Tests that need the program's application object: its main window, the
// screens behind the page accessors and the processing thread.

#include <QtTest>

#include "iapplication.h"
#include "mainframe.h"

namespace kvtest {

inline IApplication *application()
{
    return static_cast<IApplication *>(QCoreApplication::instance());
}

// Builds and shows the main window once; the configuration is read from the
// test's own folder.
inline MainFrame *mainFrame()
{
    application()->createMainFrame();
    return application()->getMainFrame();
}

} // namespace kvtest

// The test runs inside an IApplication instead of a plain QApplication.
#define KV_APP_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        IApplication app(QStringLiteral("kvtest-" #TestObject), argc, argv);                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

#endif // APPRIG_H
