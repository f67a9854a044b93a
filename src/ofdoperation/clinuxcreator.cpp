#include "ofdoperation/clinuxcreator.h"

#include <QDir>
#include <QFile>

bool CLinuxCreator::createDir(const char *path)
{
    if (!path)
        return false;
    const QString folder = QFile::decodeName(path);
    if (QDir(folder).exists())
        return true;
    return QDir().mkpath(folder);
}

std::string CLinuxCreator::dirName(const char *path)
{
    if (!path)
        return std::string();
    const std::string text(path);
    const std::string::size_type slash = text.rfind('/');
    if (slash == std::string::npos)
        return "./";
    return text.substr(0, slash + 1);
}
