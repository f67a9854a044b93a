#include "updatejournal.h"

#include "posixfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kSetAsideInfix[] = ".unreadable_";

} // namespace

UpdateJournal::UpdateJournal(const QString &programFolder) : m_path(programFolder + "/updater.journal") {}

bool UpdateJournal::exists() const
{
    return QFileInfo::exists(m_path);
}

bool UpdateJournal::write(const UpdatePlan &plan) const
{
    QJsonArray files;
    for (const PlannedFile &f : plan.files)
        files.append(QJsonObject{{"source", f.source},
                                 {"destination", f.destination},
                                 {"staged", f.staged},
                                 {"backup", f.backup},
                                 {"existed", f.existed},
                                 {"mode", int(f.oldMode)}});
    const QByteArray data =
        QJsonDocument(QJsonObject{{"swapped", plan.swapped},
                                  {"folders", QJsonArray::fromStringList(plan.newFolders)},
                                  {"files", files}})
            .toJson(QJsonDocument::Compact);

    const QString temporary = m_path + ".tmp";
    const int fd = ::open(nativePath(temporary).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, data.constData(), data.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok ||
        ::rename(nativePath(temporary).constData(), nativePath(m_path).constData()) != 0) {
        ::unlink(nativePath(temporary).constData());
        return false;
    }
    syncFolder(QFileInfo(m_path).path());
    return true;
}

bool UpdateJournal::read(UpdatePlan *plan) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    UpdatePlan out;
    out.swapped = root.value("swapped").toBool();
    for (const QJsonValue &v : root.value("folders").toArray())
        out.newFolders << v.toString();
    for (const QJsonValue &v : root.value("files").toArray()) {
        const QJsonObject o = v.toObject();
        PlannedFile f;
        f.source = o.value("source").toString();
        f.destination = o.value("destination").toString();
        f.staged = o.value("staged").toString();
        f.backup = o.value("backup").toString();
        f.existed = o.value("existed").toBool();
        f.oldMode = mode_t(o.value("mode").toInt());
        if (f.destination.isEmpty() || f.staged.isEmpty() || (f.existed && f.backup.isEmpty()))
            return false;
        out.files.push_back(f);
    }
    *plan = out;
    return true;
}

QString UpdateJournal::setAside() const
{
    const QString aside = m_path + kSetAsideInfix + QString::number(QDateTime::currentMSecsSinceEpoch());
    // link and unlink: never over a file of that name.
    if (::link(nativePath(m_path).constData(), nativePath(aside).constData()) != 0 ||
        ::unlink(nativePath(m_path).constData()) != 0)
        return QString();
    syncFolder(QFileInfo(m_path).path());
    return aside;
}

QStringList UpdateJournal::removeSetAside(const QString &keep) const
{
    const QFileInfo journal(m_path);
    const QString prefix = journal.fileName() + kSetAsideInfix;
    const QRegularExpression ours(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(prefix) + "[0-9]+"));
    const QString kept = QFileInfo(keep).fileName();
    QStringList removed;
    const QDir folder = journal.dir();
    for (const QString &name : folder.entryList({prefix + "*"}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = folder.filePath(name);
        struct stat st;
        if (name == kept || !ours.match(name).hasMatch() || ::lstat(nativePath(path).constData(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        if (::unlink(nativePath(path).constData()) == 0)
            removed << path;
    }
    return removed;
}

bool UpdateJournal::remove() const
{
    const bool ok = ::unlink(nativePath(m_path).constData()) == 0 || errno == ENOENT;
    syncFolder(QFileInfo(m_path).path());
    return ok;
}
