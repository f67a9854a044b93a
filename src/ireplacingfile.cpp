#include "ireplacingfile.h"

#include <cstdio>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

IReplacingFile::IReplacingFile(const QString &target, const QString &suffix)
    : m_target(target),
      m_file(QFileInfo(target).absolutePath() + "/." + QFileInfo(target).fileName() + ".XXXXXX" + suffix)
{
    // A name too long for the folder still opens, as a file without a name.
    m_open = m_file.open() && !m_file.fileName().isEmpty();
    m_file.close();
}

bool IReplacingFile::commit()
{
    QFile written(path());
    if (!written.open(QIODevice::ReadWrite) || written.size() == 0 || ::fsync(written.handle()) != 0)
        return false;
    written.close();
    if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(m_target).constData()) != 0)
        return false;
    m_file.setAutoRemove(false);
    return true;
}
