#include "ireplacingfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

IReplacingFile::IReplacingFile(const QString &target, const QString &suffix)
    : m_target(target),
      m_file(QFileInfo(target).absolutePath() + "/." + QFileInfo(target).fileName() + ".XXXXXX" + suffix)
{
    // A name too long for the folder still opens, as a file without a name.
    m_open = m_file.open() && !m_file.fileName().isEmpty();
    if (!m_open)
        m_error = m_file.errorString();
    m_file.close();
}

bool IReplacingFile::commit()
{
    QFile written(path());
    if (!written.open(QIODevice::ReadWrite)) {
        m_error = written.errorString();
        return false;
    }
    if (written.size() == 0) {
        m_error = QCoreApplication::translate("IReplacingFile", "nothing was written");
        return false;
    }
    if (::fsync(written.handle()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    written.close();
    if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(m_target).constData()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_file.setAutoRemove(false);
    return true;
}
