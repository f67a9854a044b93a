// Paths and files: the data folders, output folders, file numbers, folder
// choice, opening and the guarded folder removal.
#include "iglobals.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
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
    if (g_createFolderByDate)
        return g_photoPath + QDate::currentDate().toString("yyyy-MM-dd");
    return g_photoPath;
}

QString formatFileNumber(const QString &prefix, int number, int width)
{
    return prefix + QString("%1").arg(number, width, 10, QChar('0'));
}

QString selectDirectory(QWidget *parent, const QString &caption, const QString &startFolder)
{
    g_dialogOpen = true;
    const QString folder =
        QFileDialog::getExistingDirectory(parent, caption, startFolder, QFileDialog::ShowDirsOnly);
    g_dialogOpen = false;
    return folder;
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
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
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
QStringList deletableRoots()
{
    const QStringList candidates = {QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                                    QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                                    g_photoPath, g_videoPath, g_documentPath};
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

bool isTemporaryNameTail(const QString &letters)
{
    if (letters.isEmpty())
        return false;
    const QString rest = letters.mid(1);
    const bool upper = letters != letters.toLower();
    const bool lower = letters != letters.toUpper();
    const bool capitalisedWord = letters.at(0).isUpper() && rest == rest.toLower();
    return upper && lower && !capitalisedWord;
}

QStringList removeStaleWriteFiles(const QString &folder)
{
    // <final>.XXXXXX of a page write or an export, .<final>.XXXXXX[.suffix]
    // of an earlier version's export; the X are letters. Only finals with a suffix the program writes.
    static const QRegularExpression pattern(
        "^\\.?[^/]+\\.(jpg|jpeg|png|tif|tiff|bmp|pdf|ofd|mp4|flv|avi|mov)\\.([A-Za-z]{6})(\\.[a-z]{3})?$",
        QRegularExpression::CaseInsensitiveOption);
    QStringList removed;
    if (folder.isEmpty())
        return removed;
    QStringList folders{folder};
    for (const QFileInfo &sub :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        folders << sub.filePath();
    for (const QString &place : folders) {
        const QFileInfoList files = QDir(place).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &file : files) {
            const QRegularExpressionMatch match = pattern.match(file.fileName());
            if (!match.hasMatch())
                continue;
            // A page write's or an export's file has no suffix after the
            // letters; an export of an earlier version's is hidden and may
            // repeat its suffix there (.book.tiff.AbCdEf.tif).
            const QString extension = match.captured(1).toLower();
            const QString after = match.captured(3).mid(1).toLower();
            const bool hidden = file.fileName().startsWith('.');
            // A page write's letters (QSaveFile's) read as a word now and then:
            // such a leftover stays, harmless. The exports' names never do.
            if (!hidden && !isTemporaryNameTail(match.captured(2)))
                continue;
            if (!hidden ? !after.isEmpty()
                        : !after.isEmpty() && after != extension && !(after == "tif" && extension == "tiff"))
                continue;
            if (QFile::remove(file.filePath())) {
                qDebug() << "removed the temporary file of an interrupted write:" << file.filePath();
                removed << file.filePath();
            }
        }
    }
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
