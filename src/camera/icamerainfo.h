#ifndef ICAMERAINFO_H
#define ICAMERAINFO_H

#include <QList>
#include <QMetaType>
#include <QString>

#include "camera/cameraresolution.h"
#include "camera/icameramodel.h"
#include "camera/icameraproperties.h"

// One camera: identity, model row, resolutions and property ranges.
// A plain value; it crosses threads inside queued signals.
struct ICameraInfo
{
    ICameraInfo();

    int index = -1;
    QString pid;
    QString vid;
    QString instanceId;
    ICameraModel model;
    QString devicePath;
    QString name;
    QString recordVideoDevice;
    QString recordAudioDevice;
    CameraResolution resolution;
    QList<CameraResolution> resolutions;
    ICameraProperties properties;
};

Q_DECLARE_METATYPE(ICameraInfo)

#endif // ICAMERAINFO_H
