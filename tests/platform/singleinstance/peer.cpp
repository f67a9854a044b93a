// Holds or probes a single-instance guard for the tests.
//   peer hold <id> [seconds]  take the guard, print "holding", print every
//                             message as "got:<text>", quit on "quit" or after
//                             the given time
//   peer probe <id>           exit 1 when another instance runs, else 0
//   peer send <id> <text>     exit 0 when the running instance took the text
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include "singleinstance.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    SingleInstanceGuard guard(args.at(2));
    QTextStream out(stdout);
    const QString mode = args.at(1);

    if (mode == "probe")
        return guard.isRunning() ? 1 : 0;
    if (mode == "send")
        return guard.sendMessage(args.value(3), 5000) ? 0 : 1;
    if (mode == "hold") {
        if (guard.isRunning())
            return 1;
        QObject::connect(&guard, &SingleInstanceGuard::messageReceived, [&](const QString &m) {
            out << "got:" << m << "\n";
            out.flush();
            if (m == "quit")
                app.quit();
        });
        QTimer::singleShot(args.value(3, "20").toInt() * 1000, &app, &QCoreApplication::quit);
        out << "holding\n";
        out.flush();
        return app.exec();
    }
    return 2;
}
