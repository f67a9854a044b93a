#ifndef GONEFOLDER_H
#define GONEFOLDER_H

// Output folders that were chosen and have gone since (a drive unplugged):
// the folder's parent is now a plain file, so nothing can be made in it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>

#include "iglobals.h"

namespace kvtest {

// A folder that was chosen and has gone since: its parent, made in root, is
// now a plain file. The folder with "/", empty when it could not be set up.
inline QString goneFolder(const QString &root, const QString &name = "photo")
{
    const QString parent = root + "/gone";
    if (!QDir().mkpath(parent + "/" + name) || !QDir(parent).removeRecursively())
        return QString();
    QFile plain(parent);
    if (!plain.open(QIODevice::WriteOnly))
        return QString();
    return parent + "/" + name + "/";
}

// What the main window says of a page that cannot be saved in the folder
// goneFolder gave.
inline QString cannotSaveInGoneFolder(const QString &folder, const QString &what = "The pictures")
{
    return what + " cannot be saved in " + QDir::cleanPath(folder) + ": " +
           QString::fromLocal8Bit(std::strerror(ENOTDIR));
}

// A configured folder (the global setting), chosen and then gone
// (goneFolder) for as long as this lives; the folder before it comes back
// after.
class GoneConfiguredFolder
{
public:
    GoneConfiguredFolder(QString &setting, const QString &root, const QString &name)
        : m_setting(setting), m_kept(setting)
    {
        m_setting = goneFolder(root, name);
    }
    ~GoneConfiguredFolder()
    {
        if (isValid())
            QFile::remove(QFileInfo(QDir::cleanPath(m_setting)).path());
        m_setting = m_kept;
    }
    GoneConfiguredFolder(const GoneConfiguredFolder &) = delete;
    GoneConfiguredFolder &operator=(const GoneConfiguredFolder &) = delete;
    bool isValid() const { return !m_setting.isEmpty(); }

protected:
    QString &m_setting;

private:
    QString m_kept;
};

// The photo folder, gone.
class GonePhotoFolder : public GoneConfiguredFolder
{
public:
    explicit GonePhotoFolder(const QString &root) : GoneConfiguredFolder(g_photoPath, root, "photo") {}
    QString expected() const { return cannotSaveInGoneFolder(m_setting); }
};

// The video folder, gone.
class GoneVideoFolder : public GoneConfiguredFolder
{
public:
    explicit GoneVideoFolder(const QString &root) : GoneConfiguredFolder(g_videoPath, root, "video") {}
    QString expected() const { return cannotSaveInGoneFolder(m_setting, "The video"); }
};

} // namespace kvtest

#endif // GONEFOLDER_H
