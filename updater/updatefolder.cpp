/*
 * Decides whether a folder may serve as the update folder, and deletes from it the files an update
 * brought. The check compares the resolved paths of that folder, the home folder and the program
 * folder; removal runs it first and stops at any reason given. Deletion then goes from files to
 * subfolders to the folder itself, since a folder can be removed only once it is empty.
 */
#include "updatefolder.h"

#include "folderwalk.h"
#include "posixfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether inner lies below outer (both real paths).
bool below(const QString &inner, const QString &outer)
{
    // The added slash keeps siblings apart: "/opt/app2" does not start with "/opt/app/". The root
    // already ends in one.
    return inner.startsWith(outer == "/" ? outer : outer + "/");
}

} // namespace

UpdateFolder::UpdateFolder(const QString &path, const QString &programFolder)
    : m_path(path), m_programFolder(programFolder)
{}

QString UpdateFolder::refusal() const
{
    if (m_path.trimmed().isEmpty())
        return QStringLiteral("no folder given");
    const QString folder = QFileInfo(m_path).canonicalFilePath();
    if (folder.isEmpty())
        return QString(); // nothing there to copy or remove
    if (folder == QDir::rootPath())
        return QStringLiteral("the root folder");
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    if (folder == home)
        return QStringLiteral("the home folder");
    if (!home.isEmpty() && below(home, folder))
        return QStringLiteral("it contains the home folder");
    const QString program = QFileInfo(m_programFolder).canonicalFilePath();
    if (folder == program)
        return QStringLiteral("the program folder");
    if (!program.isEmpty() && below(program, folder))
        return QStringLiteral("it contains the program folder");
    // Without the empty check, a program folder that does not resolve would turn into the prefix
    // "/", and every folder would seem to lie inside it.
    if (!program.isEmpty() && below(folder, program))
        return QStringLiteral("it lies inside the program folder");
    return QString();
}

bool UpdateFolder::removeFiles(const QStringList &files) const
{
    if (!refusal().isEmpty())
        return false;
    const QString root = QDir::cleanPath(m_path);
    struct stat st;
    if (::lstat(nativePath(root).constData(), &st) != 0)
        return true;
    // Each reached from the folder's own handle, one folder at a time.
    const FolderWalk tree(root);
    QSet<QString> folders;
    for (const QString &file : files) {
        QString name;
        if (!tree.nameOf(file, &name))
            continue;
        const Place at = tree.place(name);
        if (!at.stat(&st) || !S_ISREG(st.st_mode))
            continue;
        ::unlinkat(at.folder.get(), at.leaf.constData(), 0);
        // For "a/b/c.txt" this notes "a/b", then "a"; the path of a name without a slash is ".",
        // which ends the loop.
        for (QString up = QFileInfo(name).path(); up != "."; up = QFileInfo(up).path())
            folders.insert(up);
    }
    // Deepest first; a folder that still holds anything stays.
    QStringList order = folders.values();
    // More slashes means deeper: "a/b" goes before "a", which can be empty only after that.
    std::sort(order.begin(), order.end(),
              [](const QString &a, const QString &b) { return a.count('/') > b.count('/'); });
    for (const QString &folder : qAsConst(order)) {
        const Place at = tree.place(folder);
        if (at.valid())
            ::unlinkat(at.folder.get(), at.leaf.constData(), AT_REMOVEDIR);
    }
    ::rmdir(nativePath(root).constData());
    syncFolder(QFileInfo(root).path());
    // The answer comes from the disk, not from rmdir: a folder still holding other files gives
    // false.
    return ::lstat(nativePath(root).constData(), &st) != 0;
}
