/*
 * Makes folders and splits paths with plain system calls, leaving the reason for a refusal in
 * errno.
 */
#include "ofdoperation/clinuxcreator.h"

#include <cerrno>
#include <sys/stat.h>

bool CLinuxCreator::createDir(const char *path)
{
    if (!path) {
        errno = EINVAL;
        return false;
    }
    // Each folder of the path made in turn, so that a refusal keeps the
    // system's reason (QDir::mkpath gives none).
    const std::string folder(path);
    // The search starts at 1 so that a leading "/" is not taken for an empty name: "/a/b" makes
    // "/a", then "/a/b".
    for (std::string::size_type slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        if (::mkdir(folder.substr(0, slash).c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat made;
    if (::stat(path, &made) != 0)
        return false;
    // mkdir also reports EEXIST for a plain file of that name, so the last part is checked to be a
    // folder.
    if (!S_ISDIR(made.st_mode)) {
        errno = EEXIST;
        return false;
    }
    return true;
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
