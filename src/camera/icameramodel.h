#ifndef ICAMERAMODEL_H
#define ICAMERAMODEL_H

#include <QString>

// One row of the camera model table; a camera without a row keeps these defaults.
struct ICameraModel
{
    QString pid;
    QString vid;
    int type = 0;
    bool stillCapture = false;
    bool laserLines = false;
};

#endif // ICAMERAMODEL_H
