// Usage: kv_qbreakpad_probe paths <dump folder> <reporter>|-null
//        kv_qbreakpad_probe main|worker|worker-log-held|no-folder <dump folder>
// The log lines go to the file named by KV_PROBE_LOG, through a handler that
// takes a mutex the way the program's log handler does.
#include "qbreakpad/globalhandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <mutex>
#include <sys/resource.h>

static std::mutex g_logMutex;

static void probeLog(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    QFile f(qEnvironmentVariable("KV_PROBE_LOG"));
    if (f.open(QIODevice::Append))
        f.write(msg.toUtf8() + '\n');
}

// A real fault on purpose: the undefined-behaviour checks of a sanitizer
// build must let it through to the handler.
__attribute__((no_sanitize("undefined"))) static void crashNow()
{
    volatile int *p = nullptr;
    *p = 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(probeLog);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args.at(1);
    const QString dump = args.at(2);

    if (mode == "paths") {
        const QString reporter = args.value(3) == "-null" ? QString() : args.value(3);
        BreakpadQt::GlobalHandler handler(dump, reporter);
        printf("active: %d\nreporter: %s\n", handler.isActive() ? 1 : 0,
               qPrintable(BreakpadQt::GlobalHandler::reporterPath()));
        return 0;
    }

    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    BreakpadQt::GlobalHandler first(dump, "Pelio");
    BreakpadQt::GlobalHandler second(dump + "-second", "Other");
    printf("first active: %d\nsecond active: %d\nreporter: %s\n", first.isActive() ? 1 : 0,
           second.isActive() ? 1 : 0, qPrintable(BreakpadQt::GlobalHandler::reporterPath()));
    fflush(stdout);

    if (mode == "no-folder") {
        QDir(dump).removeRecursively();
        crashNow();
    } else if (mode == "main") {
        crashNow();
    } else {
        const bool holdLog = mode == "worker-log-held";
        QThread *worker = QThread::create([holdLog] {
            if (holdLog)
                g_logMutex.lock();
            crashNow();
        });
        worker->start();
        worker->wait();
    }
    return 0;
}
