/*
 * Installs a crash handler once per process and, after a crash, logs the outcome and starts a
 * reporter program. The constructor prepares everything the crash path needs, the reporter's path
 * above all, before it hands MDCallback to kvcrash::install. The callback later gets at that path
 * only through the file's globals.
 */
#include "qbreakpad/globalhandler.h"

#include "crashhandler/crashhandler.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <pthread.h>
#include <time.h>

namespace BreakpadQt {
namespace {

GlobalHandler *g_instance = nullptr;
QString g_reporterPath;
// Encoded once at install time: nothing is converted after a crash.
QByteArray g_reporterPathBytes;

const char *const kDumpWritten = "BreakpadQt: writeMinidump() successed.";
const char *const kDumpFailed = "BreakpadQt: writeMinidump() failed.";

std::atomic<bool> g_logDone{false};

void *logOutcome(void *text)
{
    qDebug() << static_cast<const char *>(text);
    g_logDone.store(true);
    return nullptr;
}

// The crashed thread may hold the log mutex (or the allocator's lock), so the
// log line is written from a helper thread and waited for only briefly.
void logWithTimeLimit(const char *text, int limitMs)
{
    // Reset before the thread starts: a flag left true by an earlier call would end the wait at
    // once.
    g_logDone.store(false);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, logOutcome, const_cast<char *>(text)) != 0)
        return;
    // Detached because nobody joins it; a helper stuck on a lock may outlive the wait.
    pthread_detach(thread);
    const timespec step = {0, 10 * 1000 * 1000};
    // Counts nominal 10 ms steps, not measured time: a limit of 2000 means at most 200 sleeps.
    for (int waited = 0; waited < limitMs && !g_logDone.load(); waited += 10)
        nanosleep(&step, nullptr);
}

} // namespace

GlobalHandler::GlobalHandler(const QString &dumpPath, const QString &reporter) : m_installed(false)
{
    if (g_instance) {
        qWarning() << "BreakpadQt: GlobalHandler already exists!";
        return;
    }

    const QString appDir = QCoreApplication::applicationDirPath();
    if (reporter.isNull())
        g_reporterPath = appDir + "/crashreporter.exe";
    else if (QFileInfo(reporter).isRelative())
        g_reporterPath = QDir::cleanPath(appDir + "/" + reporter);
    else
        g_reporterPath = reporter;
    // Must come before the install below, since MDCallback reads these bytes.
    g_reporterPathBytes = QFile::encodeName(g_reporterPath);

    QDir().mkpath(dumpPath);

    g_instance = this;
    m_installed = kvcrash::install(QFile::encodeName(dumpPath).constData(), &MDCallback, nullptr);
}

QString GlobalHandler::reporterPath()
{
    return g_reporterPath;
}

bool MDCallback(const char *, const char *, void *, bool succeeded)
{
    // The reporter starts after a failed dump too.
    logWithTimeLimit(succeeded ? kDumpWritten : kDumpFailed, 2000);
    kvcrash::spawnDetached(g_reporterPathBytes.constData());
    return succeeded;
}

} // namespace BreakpadQt
