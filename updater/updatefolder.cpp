#include "updatefolder.h"

#include <QDir>
#include <QFileInfo>

UpdateFolder::UpdateFolder(const QString &path, const QString &programFolder)
    : m_path(path), m_programFolder(programFolder)
{}

QString UpdateFolder::refusal() const
{
    if (m_path.trimmed().isEmpty())
        return QStringLiteral("no folder given");
    const QString folder = QFileInfo(m_path).canonicalFilePath();
    if (folder.isEmpty())
        return QString(); // nothing there to remove
    if (folder == QDir::rootPath())
        return QStringLiteral("the root folder");
    if (folder == QFileInfo(QDir::homePath()).canonicalFilePath())
        return QStringLiteral("the home folder");
    const QString program = QFileInfo(m_programFolder).canonicalFilePath();
    if (folder == program)
        return QStringLiteral("the program folder");
    if (!program.isEmpty() && program.startsWith(folder + "/"))
        return QStringLiteral("it contains the program folder");
    return QString();
}

bool UpdateFolder::remove() const
{
    if (!refusal().isEmpty())
        return false;
    const QString folder = QFileInfo(m_path).canonicalFilePath();
    return folder.isEmpty() || QDir(folder).removeRecursively();
}
