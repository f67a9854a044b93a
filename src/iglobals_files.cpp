// Paths and files: the data folders, output folders, file numbers, folder
// choice, opening and the guarded folder removal.
#include "iglobals.h"
#include "ireplacingfile.h"
#include "isettingslock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

QString getAppDataPath(const QString &subFolder)
{
    // Called for every log record from any thread: the base folder is worked
    // out once (thread-safe static) once the application object exists.
    QString base;
    if (QCoreApplication::instance()) {
        static const QString dataFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        base = dataFolder;
    } else {
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
    const QString path = base + "/" + subFolder;
    QDir dir(path);
    if (!dir.exists())
        dir.mkpath(".");
    return path;
}

QString getPhotoDir()
{
    return photoDirOf(g_photoPath, g_createFolderByDate);
}

QString photoDirOf(const QString &photoPath, bool byDate)
{
    if (byDate)
        return photoPath + QDate::currentDate().toString("yyyy-MM-dd");
    return photoPath;
}

QString formatFileNumber(const QString &prefix, int number, int width)
{
    return prefix + QString("%1").arg(number, width, 10, QChar('0'));
}

namespace {

// Keys that reach the folder dialog's name field make it the focus first.
// After the dialog's own error box ("Directory not found") the dialog is not
// always made active again; typed into then, it takes each folder on the way
// as selected besides the earlier ones and writes them all into the field
// ("/" "tmp"/...), and the folder typed is lost.
class TypingFocus : public QObject
{
public:
    explicit TypingFocus(QLineEdit *field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_field && (type == QEvent::KeyPress || type == QEvent::InputMethod) &&
            !m_field->hasFocus()) {
            if (QApplication::activeWindow() != m_field->window())
                QApplication::setActiveWindow(m_field->window());
            m_field->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }

private:
    QLineEdit *m_field;
};

} // namespace

QString selectDirectory(QWidget *parent, const QString &caption, const QString &startFolder, QString *refusal)
{
    QFileDialog dialog(parent, caption, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (auto *field = dialog.findChild<QLineEdit *>("fileNameEdit"))
        new TypingFocus(field);
    g_dialogOpen = true;
    const bool chosen = dialog.exec() == QDialog::Accepted;
    g_dialogOpen = false;
    if (!chosen)
        return QString();
    // The dialog's selection may hold several folders (typing a path selects
    // each folder on the way, and the name field then reads "/" "tmp"/...),
    // of which it would take the first. Of several, only the one the name
    // field names is taken; a field of several names is no choice of one.
    const QLineEdit *field = dialog.findChild<QLineEdit *>("fileNameEdit");
    const QString typed = field ? field->text().trimmed() : QString();
    const QStringList selected = dialog.selectedFiles();
    QString folder, why;
    if (selected.size() == 1) {
        folder = selected.first();
    } else {
        QStringList named;
        for (const QString &path : selected) {
            if (!typed.isEmpty() && !typed.contains('"') &&
                (path == typed || path.endsWith('/' + QDir::cleanPath(typed))))
                named << path;
        }
        if (named.size() == 1)
            folder = named.first();
        else if (typed.contains('"'))
            why = QCoreApplication::translate("ISettingFrame",
                                              "Choose one folder; the name field holds several: %1")
                      .arg(typed);
        else
            why = QCoreApplication::translate("ISettingFrame", "No single folder was chosen.");
    }
    if (why.isEmpty() && !QFileInfo(folder).isDir())
        why = QCoreApplication::translate("ISettingFrame", "%1 is not a folder")
                  .arg(QDir::toNativeSeparators(folder));
    if (why.isEmpty())
        return QDir::cleanPath(folder);
    qDebug().noquote() << "folder choice not taken:" << why;
    if (refusal)
        *refusal = why;
    return QString();
}

QString folderNameProblem(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return QCoreApplication::translate("ISettingFrame", "the folder is not a full path");
    const QString tooLong = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
    // Room for the names written in it: a date folder and a temporary file.
    constexpr int kRoomForNames = 64;
    const QString clean = QDir::cleanPath(folder);
    if (QFile::encodeName(clean).size() + kRoomForNames > PATH_MAX)
        return tooLong;
    for (const QString &name : clean.split('/', Qt::SkipEmptyParts)) {
        if (QFile::encodeName(name).size() > NAME_MAX)
            return tooLong;
    }
    return QString();
}

QString folderWriteProblem(const QString &folder)
{
    const QString nameProblem = folderNameProblem(folder);
    if (!nameProblem.isEmpty())
        return nameProblem;
    // The folder, or else the nearest existing one it would be made in.
    QFileInfo place(QDir::cleanPath(folder));
    while (!place.exists() && !place.isRoot())
        place = QFileInfo(place.absolutePath());
    if (!place.isDir())
        return QCoreApplication::translate("ISettingFrame", "%1 is a file, not a folder")
            .arg(QDir::toNativeSeparators(place.absoluteFilePath()));
    const IReplacingFile probe(place.absoluteFilePath() + "/write-test");
    return probe.isOpen() ? QString() : probe.errorString();
}

QString csvField(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    const bool formula = !text.isEmpty() && formulaStarts.contains(text.at(0));
    const bool special =
        text.contains(',') || text.contains('"') || text.contains('\r') || text.contains('\n');
    if (!formula && !special)
        return text;
    QString quoted = text;
    quoted.replace('"', QLatin1String("\"\""));
    return '"' + (formula ? "'" + quoted : quoted) + '"';
}

bool appendToFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QByteArray content;
    if (QFileInfo::exists(path)) {
        QFile earlier(path);
        if (!earlier.open(QIODevice::ReadOnly)) {
            if (error)
                *error = earlier.errorString();
            return false;
        }
        content = earlier.readAll();
    }
    content += bytes;
    IReplacingFile file(path);
    const bool written = file.writeAll(content) && file.commit(IReplacingFile::Empty::Allowed);
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool openUrl(const QString &path)
{
    if (path.isEmpty()) {
        qDebug() << "openUrl is empty.";
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

namespace {

QString canonicalFolder(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Folders whose contents the program may remove: its own data and cache
// folders and the configured output folders. Never the file-system root.
// Asked on the processing thread too (a batch's cache removed) while the
// window changes the folders: they are copied under the settings lock.
QStringList deletableRoots()
{
    QStringList candidates = {QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                              QStandardPaths::writableLocation(QStandardPaths::CacheLocation)};
    {
        std::lock_guard<std::mutex> lock(g_settingsLock);
        candidates << g_photoPath << g_videoPath << g_documentPath;
    }
    QStringList roots;
    for (const QString &candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        const QString canonical = canonicalFolder(candidate);
        if (!canonical.isEmpty() && canonical != QDir::rootPath())
            roots.append(canonical);
    }
    return roots;
}

} // namespace

namespace {

// A folder the program makes in an output folder: a day ("2026-12-13"), or
// a backup of the photos beside it ("2026-12-13-backup1" to "-backup99").
bool isMadeFolder(const QString &name, MadeFolders made)
{
    static const QRegularExpression day(
        QRegularExpression::anchoredPattern("(\\d{4}-\\d{2}-\\d{2})(-backup([1-9]\\d?))?"));
    const QRegularExpressionMatch match = day.match(name);
    if (made == MadeFolders::None || !match.hasMatch())
        return false;
    if (!QDate::fromString(match.captured(1), "yyyy-MM-dd").isValid())
        return false;
    return match.captured(2).isEmpty() || made == MadeFolders::DatesAndBackups;
}

} // namespace

QStringList removeStaleWriteFiles(const QString &folder, MadeFolders made)
{
    QStringList removed;
    if (folder.isEmpty())
        return removed;
    QStringList folders{folder};
    for (const QFileInfo &sub :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (isMadeFolder(sub.fileName(), made))
            folders << sub.filePath();
    }
    for (const QString &place : folders) {
        const QFileInfoList files = QDir(place).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &file : files) {
            if (!IReplacingFile::isTemporaryName(file.fileName()))
                continue;
            if (QFile::remove(file.filePath())) {
                qDebug() << "removed the temporary file of an interrupted write:" << file.filePath();
                removed << file.filePath();
            }
        }
    }
    return removed;
}

QStringList removeStaleWrites()
{
    // The output folders with what the program makes in each: days for
    // photos and recordings, backups beside the photos' days.
    QMap<QString, MadeFolders> folders;
    const auto add = [&folders](const QString &folder, MadeFolders made) {
        if (folder.isEmpty())
            return;
        const QString clean = QDir::cleanPath(folder);
        folders[clean] = std::max(folders.value(clean, MadeFolders::None), made);
    };
    add(g_documentPath, MadeFolders::None);
    add(g_videoPath, MadeFolders::Dates);
    add(g_photoPath, MadeFolders::DatesAndBackups);
    // And every other folder a temporary file was made in, such as one the
    // user picked for an export; one that cannot be read now (a drive not
    // plugged in) stays listed for the next start.
    for (const QString &folder : IReplacingFile::takeNotedFolders()) {
        if (!QFileInfo(folder).isDir())
            IReplacingFile::noteFolder(folder);
        else
            add(folder, MadeFolders::None);
    }
    QStringList removed;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        removed << removeStaleWriteFiles(it.key(), it.value());
    return removed;
}

bool deleteParentDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    const int slash = path.lastIndexOf('/');
    const QString folder = path.endsWith('/') ? path : path.left(slash + 1);
    qDebug() << "delete path: " << folder;
    if (folder == "/" || folder == "./") {
        qDebug() << "cnnot delete root directory: " << folder;
        return false;
    }

    // A relative or odd path must never reach removeRecursively unchecked: only
    // folders strictly inside the program's own folders are removed.
    const QString canonical = folder.isEmpty() ? QString() : canonicalFolder(folder);
    if (canonical.isEmpty() || canonical == QDir::rootPath() ||
        canonical == canonicalFolder(QDir::homePath())) {
        qDebug() << "refused to delete directory: " << folder;
        return false;
    }
    bool inside = false;
    for (const QString &root : deletableRoots()) {
        if (canonical.startsWith(root + "/")) {
            inside = true;
            break;
        }
    }
    if (!inside) {
        qDebug() << "refused to delete directory: " << folder;
        return false;
    }
    return QDir(canonical).removeRecursively();
}
