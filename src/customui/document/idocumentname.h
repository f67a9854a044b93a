#ifndef IDOCUMENTNAME_H
#define IDOCUMENTNAME_H

#include <QCoreApplication>
#include <QString>

class QWidget;

// The file a document is written to, from the name the user gave it. The
// file always ends with its format's suffix, whatever dots the name holds
// ("Meeting 12.03" with PDF is "Meeting 12.03.pdf", "other.docx" is
// "other.docx.pdf"), and a name that already ends with it is kept as typed
// ("REPORT.PDF"). Every road that asks a document's name goes through here,
// so one name gives one file on each.
class IDocumentName
{
    Q_DECLARE_TR_FUNCTIONS(IDocumentName)
public:
    // The path with "." + suffix added unless its name ends with it,
    // compared without case; a TIF's ".tiff" counts as its suffix too.
    static QString withSuffix(const QString &path, const QString &suffix);
    // Whether the document may be written to path, as withSuffix gave it: a
    // name that is only the suffix, of dots only, or that ends with a dot or
    // a space before the suffix ("name." would be "name..pdf"), one longer in
    // bytes than its folder's file system takes, or a folder, is refused
    // with a message saying so; an existing file only when the user answers
    // Yes to replacing it.
    // A name holding a line break or another control character, or whose
    // folder does not exist, is refused the same way.
    static bool confirm(const QString &path, const QString &suffix, QWidget *parent);
    // Whether a name typed apart from its folder (the dialogs' "File name:")
    // is a name and not a path: one holding "/" is refused with a message.
    static bool confirmName(const QString &name, QWidget *parent);
};

#endif // IDOCUMENTNAME_H
