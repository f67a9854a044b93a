#ifndef CCREATEDIR_H
#define CCREATEDIR_H

#include <string>

// Creates the folders of an OFD package.
class CCreateDir
{
public:
    virtual ~CCreateDir() = default;
    // The folder and its missing parents; true when it exists afterwards,
    // else false with the system's reason in errno.
    virtual bool createDir(const char *path) = 0;
    // The path up to and including its last "/" ("./" without one).
    virtual std::string dirName(const char *path) = 0;
};

#endif // CCREATEDIR_H
