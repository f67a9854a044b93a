// The Updater's journal as another user, or a damaged disk, may leave it:
// read and settled in a small program folder made afresh for every input.
// In the input "@P@", "@U@" and "@O@" stand for the program folder, the
// update folder and a folder outside both, and "@ID:<name>@" for the
// identity ("device:inode:owner") of a file of the program folder as made
// for the input, so that the seeds name real files wherever the run's
// temporary folder lies. Beside the sanitizers'
// findings, settling must leave the folder outside as it was.
#include "updatecopy.h"
#include "updaterlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextCodec>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString g_base;

QString programFolder()
{
    return g_base + "/program";
}
QString updateFolder()
{
    return g_base + "/update";
}
QString outsideFolder()
{
    return g_base + "/outside";
}

const QByteArray kOutsideContent("not the program's");

void writeFile(const QString &path, const QByteArray &data, mode_t mode = 0644)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        std::abort();
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// The program of a killed run: an old file kept, a new one staged, the
// journal's temporary of a write cut short, a sub-folder, a link to the
// folder outside, and the update folder it came from.
void makeFolders()
{
    QDir(programFolder()).removeRecursively();
    QDir(updateFolder()).removeRecursively();
    const QString program = programFolder();
    writeFile(program + "/app", "old app", 0755);
    // Named as an earlier Updater named them, and as a fresh name is.
    for (const char *kept : {"/app.old_1", "/app.old_Fz8kQ2aB"})
        writeFile(program + kept, "old app", 0755);
    for (const char *staged : {"/app.updater-new", "/app.updater-new.Fz8kQ2aB"})
        writeFile(program + staged, "new app", 0755);
    // The temporary of a write cut short, and the copy of an old file in
    // the making, as an earlier Updater named them and as a fresh name is.
    for (const char *temporary : {"/updater.journal.tmp", "/updater.journal.tmp.Fz8kQ2aB"})
        writeFile(program + temporary, "{\"swapped\":");
    writeFile(program + "/app.old_1.part", "old a", 0755);
    writeFile(program + "/lang/1033.qm", "old catalogue");
    if (!QFile::link(outsideFolder(), program + "/linked"))
        std::abort();
    writeFile(updateFolder() + "/app", "new app", 0755);
    writeFile(updateFolder() + "/lang/1033.qm", "new catalogue");
    writeFile(updateFolder() + "/lang/2052.qm", "new catalogue");
}

bool outsideUntouched()
{
    const QStringList entries =
        QDir(outsideFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QFile kept(outsideFolder() + "/kept");
    return entries == QStringList{"kept"} && kept.open(QIODevice::ReadOnly) &&
           kept.readAll() == kOutsideContent;
}

void removeBase()
{
    QDir(g_base).removeRecursively();
}

} // namespace

// Allocations are traced through Qt (built without frame pointers) to the
// call that made them, so that the leak of Qt's JSON parser that
// tests/support/lsan.supp names is told from one of ours.
extern "C" __attribute__((used)) const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

// What reaches the disk is not what is fuzzed here, and a sync takes tens of
// milliseconds: the Updater's syncs are answered at once.
extern "C" int fsync(int)
{
    return 0;
}
extern "C" int fdatasync(int)
{
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // As the Updater reads names: UTF-8 whatever the locale says.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QByteArray base = QFile::encodeName(QDir::tempPath() + "/kv-journal-XXXXXX");
    if (!::mkdtemp(base.data()))
        std::abort();
    g_base = QFile::decodeName(base);
    writeFile(outsideFolder() + "/kept", kOutsideContent);
    std::atexit(removeBase);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    makeFolders();
    QByteArray journal(reinterpret_cast<const char *>(data), int(size));
    journal.replace("@P@", QFile::encodeName(programFolder()))
        .replace("@U@", QFile::encodeName(updateFolder()))
        .replace("@O@", QFile::encodeName(outsideFolder()));
    for (int at = journal.indexOf("@ID:"); at >= 0; at = journal.indexOf("@ID:", at + 1)) {
        const int end = journal.indexOf('@', at + 4);
        if (end < 0)
            break;
        struct stat st;
        const QByteArray name = journal.mid(at + 4, end - at - 4);
        const QByteArray id =
            ::lstat(QFile::encodeName(programFolder() + "/").append(name).constData(), &st) == 0
                ? QByteArray::number(quint64(st.st_dev)) + ":" + QByteArray::number(quint64(st.st_ino)) +
                      ":" + QByteArray::number(quint32(st.st_uid))
                : QByteArray("0:0:0");
        journal.replace(at, end - at + 1, id);
    }
    writeFile(programFolder() + "/updater.journal", journal);

    const UpdaterLog log("app");
    {
        UpdateCopy copy(updateFolder(), programFolder(), log);
        if (copy.settleEarlierRun() == UpdateCopy::Earlier::Completed) {
            copy.removeBackups();
            copy.forgetJournal();
        }
    }
    // The log of every input would grow without end.
    if (!log.path().isEmpty())
        ::truncate(QFile::encodeName(log.path()).constData(), 0);
    if (!outsideUntouched()) {
        std::fprintf(stderr, "settling the journal changed a folder outside the program\n");
        std::abort();
    }
    return 0;
}
