#ifndef OTAINFO_H
#define OTAINFO_H

#include <QMetaType>
#include <QString>
#include <QStringList>

// The camera's identity as the burner reads it: "0x" and four lower-case
// hexadecimal digits for the ids, "v" and a version text for the hardware,
// "v" and a lower-case hexadecimal number for the firmware, the model name
// in lower case.
struct OtaDeviceInfo
{
    QString vid;
    QString pid;
    QString hwVersion;
    QString fwVersion;
    QString deviceName;
};

// The "devices" entry of the firmware bucket's version.json for a camera.
struct OtaFirmwareInfo
{
    QString deviceName;
    QString hwVersion;
    QString hwDescription;
    QString vid;
    QString pid;
    QString latestVersion;
    QString fileMd5;
    qint64 fileSize = 0;
    QString releaseNotes;
    bool forceUpdate = false;
    QString releaseDate;
};

// The "software" entry of the software bucket's version.json, then the file
// list of the bucket listing.
struct OtaSoftwareInfo
{
    QString appId;
    QString latestVersion;
    QString releaseDate;
    QString releaseNotes;
    QStringList files;
    bool forceUpdate = false;
};

Q_DECLARE_METATYPE(OtaDeviceInfo)
Q_DECLARE_METATYPE(OtaFirmwareInfo)
Q_DECLARE_METATYPE(OtaSoftwareInfo)

#endif // OTAINFO_H
