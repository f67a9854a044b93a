#include "customui/document/idocumentname.h"

#include "iglobals.h"
#include "ireplacingfile.h"
#include "widgets/imsgbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace {

// The suffixes a format's files go by: its own, and TIF's long form, which
// opens as the same kind of file.
QStringList suffixesOf(const QString &suffix)
{
    if (suffix.compare(QLatin1String("tif"), Qt::CaseInsensitive) == 0)
        return {suffix, QStringLiteral("tiff")};
    return {suffix};
}

// The suffix the name ends with ("." included); empty for none.
QString endingOf(const QString &name, const QString &suffix)
{
    for (const QString &known : suffixesOf(suffix)) {
        if (name.endsWith('.' + known, Qt::CaseInsensitive))
            return name.right(known.size() + 1);
    }
    return QString();
}

// A line break pasted into a name is shown as a space in the field but
// would be written into the file's name, as would any other control
// character.
bool holdsControl(const QString &name)
{
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

bool refuse(const QString &refusal, QWidget *parent)
{
    IMsgBox::showMessage(refusal, 4, g_appTitle, parent);
    return false;
}

} // namespace

QString IDocumentName::withSuffix(const QString &path, const QString &suffix)
{
    return endingOf(QFileInfo(path).fileName(), suffix).isEmpty() ? path + '.' + suffix : path;
}

bool IDocumentName::confirm(const QString &path, const QString &suffix, QWidget *parent)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The name as given, without the suffix it ends with.
    const QString given = name.left(name.size() - endingOf(name, suffix).size());
    const int bytes = int(QFile::encodeName(name).size());
    const QString folder = info.absolutePath();
    const int limit = IReplacingFile::nameLimit(folder);
    QString refusal;
    if (holdsControl(name))
        refusal =
            tr("The name holds a line break or another control character. Please enter the name without "
               "it.");
    else if (given.isEmpty())
        refusal = tr("\"%1\" is only a suffix. Please enter a file name.").arg(name);
    // Dots alone name no file ("..pdf" would be a hidden one), and a dot or
    // a space at a name's end is one nobody sees, nor keeps on every disk.
    else if (given.count('.') == given.size())
        refusal = tr("\"%1\" is not a file name. Please enter a file name.").arg(given);
    else if (given.endsWith('.') || given.at(given.size() - 1).isSpace())
        refusal = tr("\"%1\" ends with a dot or a space. Please enter the name without it.").arg(given);
    // Said now, not once the whole document has been made.
    else if (!QFileInfo::exists(folder))
        refusal = tr("The folder %1 does not exist. Please choose a folder that exists.")
                      .arg(QDir::toNativeSeparators(folder));
    else if (bytes > limit)
        refusal = tr("The file name is too long: this folder takes names of at most %1 bytes, and this one "
                     "takes %2. Please enter a shorter name.")
                      .arg(limit)
                      .arg(bytes);
    else if (info.isDir())
        refusal = tr("\"%1\" is a folder. Please enter a file name.").arg(name);
    if (!refusal.isEmpty())
        return refuse(refusal, parent);
    if (!info.exists())
        return true;
    const QString question = tr("The file %1 already exists. Replace it?").arg(name);
    return IMsgBox::showMessage(question, 0, g_appTitle, parent) == QMessageBox::Yes;
}

bool IDocumentName::confirmName(const QString &name, QWidget *parent)
{
    // The folder has its own row; a name with "/" would be written elsewhere,
    // or fail once the whole document has been made.
    if (name.contains('/'))
        return refuse(tr("\"%1\" is a path, not a name: a file name cannot hold \"/\". Please enter the name "
                         "without it.")
                          .arg(name),
                      parent);
    return true;
}
