#ifndef IOUTPUTROWS_H
#define IOUTPUTROWS_H

#include <QObject>
#include <QString>

class ICustomWidget;
class QBoxLayout;
class QLineEdit;
class QWidget;

// The "File name:" and "Storage path:" rows of the document dialogs. The
// name starts as a time stamp and the folder as the document folder; the
// folder row's buttons, registered with the dialog under the dialog's ids,
// change the document folder or open it.
class IOutputRows : public QObject
{
    Q_OBJECT
public:
    // A child of the dialog; the rows are added to its layout.
    IOutputRows(ICustomWidget *dialog, QBoxLayout *layout, int changeFolderId, int openFolderId);

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *folderEdit() const { return m_folderEdit; }
    // The document folder and a fresh time stamp.
    void reset();
    // Answers a click of the folder row's buttons; false for other ids.
    bool handleClick(int id);
    // The folder and the name (a time stamp when empty), ending with the
    // suffix (IDocumentName::withSuffix).
    QString path(const QString &suffix) const;
    // That path once the name passes IDocumentName's checks (the user told
    // why not, the name kept in its row to be mended); empty when refused.
    QString confirmedPath(const QString &suffix, QWidget *parent) const;

private:
    ICustomWidget *m_dialog;
    int m_changeFolderId;
    int m_openFolderId;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_folderEdit = nullptr;
};

#endif // IOUTPUTROWS_H
