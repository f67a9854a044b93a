#include "customui/document/idocumentname.h"

#include "iglobals.h"
#include "widgets/imsgbox.h"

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

} // namespace

QString IDocumentName::withSuffix(const QString &path, const QString &suffix)
{
    return endingOf(QFileInfo(path).fileName(), suffix).isEmpty() ? path + '.' + suffix : path;
}

bool IDocumentName::confirm(const QString &path, const QString &suffix, QWidget *parent)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    QString refusal;
    if (name == endingOf(name, suffix))
        refusal = tr("\"%1\" is only a suffix. Please enter a file name.").arg(name);
    else if (info.isDir())
        refusal = tr("\"%1\" is a folder. Please enter a file name.").arg(name);
    if (!refusal.isEmpty()) {
        IMsgBox::showMessage(refusal, 4, g_appTitle, parent);
        return false;
    }
    if (!info.exists())
        return true;
    const QString question = tr("The file %1 already exists. Replace it?").arg(name);
    return IMsgBox::showMessage(question, 0, g_appTitle, parent) == QMessageBox::Yes;
}
