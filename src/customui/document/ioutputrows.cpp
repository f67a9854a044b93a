/*
 * Adds a file name row and a folder row to a dialog's layout and builds the output path from them.
 * The object connects no clicks itself: the dialog has to pass its button ids to handleClick().
 * reset() fills the fields from the clock and g_documentPath; until then they are empty.
 * confirmedPath() checks the name, builds the path with path() and then has that path confirmed.
 */
#include "customui/document/ioutputrows.h"

#include "customui/document/idocumentname.h"
#include "iglobals.h"
#include "isettingslock.h"
#include "widgets/icustomwidget.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Fourteen digits, year down to second on a 24-hour clock, so the names sort by time; two calls
// within one second give the same name.
QString timeStamp()
{
    return QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
}

QLineEdit *createPathEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setFixedHeight(int(26 * g_scale));
    edit->setStyleSheet(QString("QLineEdit{border:1px solid gray;color:rgb(100,100,100);border-radius:%1px;}")
                            .arg(3 * g_scale));
    return edit;
}

} // namespace

IOutputRows::IOutputRows(ICustomWidget *dialog, QBoxLayout *layout, int changeFolderId, int openFolderId)
    : QObject(dialog), m_dialog(dialog), m_changeFolderId(changeFolderId), m_openFolderId(openFolderId)
{
    const QColor dark(51, 51, 51);
    // One grid: both fields start where the longer name of the language ends.
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(int(10 * g_scale));
    // Read once here, so the caller must set its layout's spacing before it creates the rows.
    rows->setVerticalSpacing(layout->spacing());
    rows->addWidget(createColorLabel(tr("File name:"), dark, dialog), 0, 0);
    m_nameEdit = createPathEdit(dialog);
    rows->addWidget(m_nameEdit, 0, 1);

    rows->addWidget(createColorLabel(tr("Storage path:"), dark, dialog), 1, 0);
    auto *folderRow = new QHBoxLayout;
    folderRow->setSpacing(int(8 * g_scale));
    m_folderEdit = createPathEdit(dialog);
    m_folderEdit->setReadOnly(true);
    folderRow->addWidget(m_folderEdit);
    const QString setPath(":/document2/document2/setpath.svg");
    const QString store(":/document2/document2/Store1.svg");
    folderRow->addWidget(dialog->createImageButton(changeFolderId, tr("Modify directory"), setPath, setPath,
                                                   setPath, QSize(26, 26), false, true, dialog));
    folderRow->addWidget(dialog->createImageButton(openFolderId, tr("Open directory"), store, store, store,
                                                   QSize(26, 26), false, true, dialog));
    rows->addLayout(folderRow, 1, 1);
    layout->addLayout(rows);
}

void IOutputRows::reset()
{
    m_folderEdit->setText(g_documentPath);
    m_nameEdit->setText(timeStamp());
}

bool IOutputRows::handleClick(int id)
{
    if (id == m_openFolderId) {
        openUrl(m_folderEdit->text());
        return true;
    }
    if (id != m_changeFolderId)
        return false;
    const QString folder = selectDirectory(m_dialog->parentWidget(), tr("Open"), QString());
    // A cancelled choice or confirmation changes nothing, yet the click still counts as handled.
    if (!folder.isEmpty() &&
        IMsgBox::showMessage(tr("Confirm modification?"), 2, g_appTitle, m_dialog) == QMessageBox::Ok) {
        // A chosen "/data/out" is stored as "/data/out/"; the field is then filled from the
        // setting, so both show the same folder.
        setLockedSetting(g_documentPath, folder + "/");
        m_folderEdit->setText(g_documentPath);
    }
    return true;
}

QString IOutputRows::path(const QString &suffix) const
{
    // Folder "/data/out" and name "a" give "/data/out/a" before the suffix. An empty folder gets
    // no slash, which would turn the name into a file in the root directory.
    QString folder = m_folderEdit->text();
    // A folder typed into the configuration by hand may lack the separator.
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    const QString name = m_nameEdit->text().isEmpty() ? timeStamp() : m_nameEdit->text();
    return IDocumentName::withSuffix(folder + name, suffix);
}

QString IOutputRows::confirmedPath(const QString &suffix, QWidget *parent) const
{
    if (!IDocumentName::confirmName(m_nameEdit->text(), parent))
        return QString();
    // Built once and kept: with an empty name, a second path() call could carry a later time stamp
    // than the path that was confirmed.
    const QString written = path(suffix);
    return IDocumentName::confirm(written, suffix, parent) ? written : QString();
}
