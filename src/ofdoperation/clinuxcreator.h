/*
 * Implements CCreateDir for POSIX systems; an object holds no state between calls.
 */
#ifndef CLINUXCREATOR_H
#define CLINUXCREATOR_H

#include "ofdoperation/ccreatedir.h"

class CLinuxCreator : public CCreateDir
{
public:
    bool createDir(const char *path) override;
    std::string dirName(const char *path) override;
};

#endif // CLINUXCREATOR_H
