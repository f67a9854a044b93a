// The Storage page: output folders, dated photo folders and the naming rules.
#include "customui/utils/isettingframe.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>

#include <iterator>

#include "customui/utils/idocumentworkspace.h"
#include "iapplication.h"
#include "iglobals.h"
#include "customui/utils/imainwindow.h"
#include "service/iconfigureservice.h"
#include "widgets/imsgbox.h"
#include "widgets/itexticonbutton.h"
#include "widgets/itimemsgbox.h"

namespace {

// Builds the page of output folders and naming rules and passes what the user settles there to the
// configuration service. A folder goes through the picker, a write test and a confirmation, and is
// stored at once. Naming edits only change the example text until applyNamingRules stores them;
// both read the fields through readRules, so the example and the stored rules follow the same
// defaults. createStoragePage has to run first, because it creates the edits and the label that
// the other methods use.
const QColor kTextColor(51, 51, 51);

// The naming rules that the four edits give. A field its validator does not
// accept (texts like "0" or "-" stand while typing) counts as empty and takes
// its default, and so does increment 0, which would give every capture the
// same number.
struct NamingRules
{
    QString prefix = "img";
    int length = 4;
    int start = 1;
    int increment = 1;
};

// Asks the validator directly, since text() also returns what is still being typed. Empty text is
// refused first, because a field without a validator would otherwise accept it. validate() takes
// its arguments by non-const reference, hence the local copies.
bool acceptable(const QLineEdit *edit)
{
    QString text = edit->text();
    int position = 0;
    return !text.isEmpty() &&
           (!edit->validator() || edit->validator()->validate(text, position) == QValidator::Acceptable);
}

// The range check comes from the field's validator, not from here: with a range of 1 to 6, the
// text "0" is not acceptable and gives the fallback, while "3" gives 3.
int numberOr(const QLineEdit *edit, int fallback)
{
    return acceptable(edit) ? edit->text().toInt() : fallback;
}

NamingRules readRules(const QLineEdit *prefix, const QLineEdit *length, const QLineEdit *start,
                      const QLineEdit *increment)
{
    // Starts from the struct's defaults, so each field that is not accepted simply keeps its
    // initial value.
    NamingRules rules;
    if (acceptable(prefix))
        rules.prefix = prefix->text();
    rules.length = numberOr(length, rules.length);
    rules.start = numberOr(start, rules.start);
    rules.increment = numberOr(increment, rules.increment);
    if (rules.increment == 0)
        rules.increment = 1;
    // A start longer than the number keeps its last digits; when those are
    // all zeros the start is the default rather than 0, which the start
    // field itself never takes.
    const QString digits = QString::number(rules.start);
    // With length 3, start 12345 becomes 345, and 1000 gives "000", which turns into 1. With
    // length 4, 10023 gives "0023" and so 23. This needs the final length, so it comes after the
    // fields are read.
    if (digits.size() > rules.length) {
        rules.start = digits.right(rules.length).toInt();
        if (rules.start == 0)
            rules.start = 1;
    }
    return rules;
}

QLineEdit *createNamingEdit(const QString &text, int maxLength, QValidator *validator,
                            const QString &placeholder, QWidget *parent)
{
    QLineEdit *edit = createColorLineEdit(text, kTextColor, QColor(204, 204, 204), Qt::white, parent);
    edit->setFixedSize(int(150 * g_scale), int(26 * g_scale));
    edit->setMaxLength(maxLength);
    // setValidator does not take ownership; as a child of the edit, the validator is deleted
    // together with it.
    validator->setParent(edit);
    edit->setValidator(validator);
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

QWidget *ISettingFrame::createStoragePage()
{
    auto *page = new QWidget(this);
    QVBoxLayout *layout = pageLayout(page);

    addHeader(layout, tr("File storage path"), true);
    // The rows hold addresses rather than values: folder points to the global, and edit to the
    // member pointer that the loop below fills in.
    struct FolderRow
    {
        QString label;
        QString *folder;
        QLineEdit **edit;
        int modifyId;
        int openId;
        void (ISettingFrame::*change)();
    };
    const FolderRow rows[] = {
        {tr("Images:"), &g_photoPath, &m_photoPathEdit, ModifyPhotoPathButton, OpenPhotoPathButton,
         &ISettingFrame::changePhotoPath},
        {tr("Videos:"), &g_videoPath, &m_videoPathEdit, ModifyVideoPathButton, OpenVideoPathButton,
         &ISettingFrame::changeVideoPath},
        {tr("Document:"), &g_documentPath, &m_documentPathEdit, ModifyDocumentPathButton,
         OpenDocumentPathButton, &ISettingFrame::changeDocumentPath},
    };
    // One grid, so that the three folder fields start where the longest
    // name of the language ends.
    auto *folders = new QGridLayout;
    folders->setVerticalSpacing(layout->spacing());
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const FolderRow &r = rows[i];
        QLabel *label = createColorLabel(r.label, kTextColor, page);
        label->setMinimumWidth(int(80 * g_scale));
        folders->addWidget(label, i, 0);
        QLineEdit *edit = createLineEdit(*r.folder, page);
        // The path can only change through the modify button, so typed text never gets around the
        // write test.
        edit->setReadOnly(true);
        edit->setFixedHeight(int(26 * g_scale));
        edit->setMinimumWidth(int(300 * g_scale));
        edit->setStyleSheet(
            QString("border:1px solid gray;color:rgb(100,100,100);border-radius:%1px;").arg(3 * g_scale));
        *r.edit = edit;
        folders->addWidget(edit, i, 1);
        IIToolButton *modify =
            createTextButton(r.modifyId, tr("Modify directory"), ":/document2/document2/setpath.svg",
                             QSize(26, 26), Qt::ToolButtonTextBesideIcon, kTextColor, page);
        IIToolButton *open =
            createTextButton(r.openId, tr("Open Directory"), ":/document2/document2/openpath.svg",
                             QSize(26, 26), Qt::ToolButtonTextBesideIcon, kTextColor, page);
        folders->addWidget(modify, i, 2);
        folders->addWidget(open, i, 3);
        connect(modify, &QToolButton::clicked, this, r.change);
        // The lambda copies the pointer and not r, which refers to an array that is gone when this
        // method returns. Reading through the pointer at click time opens the folder that is set
        // then, not the one from when the page was built.
        QString *folder = r.folder;
        connect(open, &QToolButton::clicked, this, [folder] { openUrl(*folder); });
    }
    QHBoxLayout *row = addRow(layout);
    row->addLayout(folders);
    row->addStretch();

    row = addRow(layout);
    ITextIconButton *byDate =
        createTextIconButton(FolderByDate, tr("Automatically generate image folders with date"),
                             ":/document2/document2/checkbox2.svg", ":/document2/document2/checkbox1.svg",
                             ":/document2/document2/checkbox1.svg", QSize(100, 26), true, 2, 4, 0, page);
    byDate->setTextColor(kTextColor);
    byDate->setHoverTextColor(kTextColor);
    byDate->setCheckedTextColor(kTextColor);
    // Set before the connect below, so the initial state cannot reach slButtonClicked as if the
    // user had changed it.
    byDate->setChecked(g_createFolderByDate);
    connect(byDate, &IIToolButton::sgButtonClick, this, &ISettingFrame::slButtonClicked);
    row->addWidget(byDate);
    row->addStretch();

    addHeader(layout, tr("Naming rules"), false);
    // A letter first, then letters or hyphens, at most 5 characters: "ab-c" is accepted, "-ab" and
    // "a1" are not.
    m_prefixEdit = createNamingEdit(
        g_fileName, 5, new QRegularExpressionValidator(QRegularExpression("^[a-zA-Z][a-zA-Z-]*$")), "a-zA-Z",
        page);
    m_numLengthEdit =
        createNamingEdit(QString::number(g_fileNumLength), 2, new QIntValidator(1, 6), "1-6", page);
    m_numStartEdit =
        createNamingEdit(QString::number(g_fileNum), 6, new QIntValidator(1, 99999), "1-99999", page);
    m_numOffsetEdit =
        createNamingEdit(QString::number(g_fileNumOffset), 2, new QIntValidator(-99, 99), "-99-99", page);
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(int(30 * g_scale));
    form->addWidget(createColorLabel(tr("Prefix"), kTextColor, page), 0, 0);
    form->addWidget(m_prefixEdit, 1, 0);
    form->addWidget(createColorLabel(tr("Number start"), kTextColor, page), 0, 1);
    form->addWidget(m_numStartEdit, 1, 1);
    form->addWidget(createColorLabel(tr("Number length"), kTextColor, page), 2, 0);
    form->addWidget(m_numLengthEdit, 3, 0);
    form->addWidget(createColorLabel(tr("Number increment"), kTextColor, page), 2, 1);
    form->addWidget(m_numOffsetEdit, 3, 1);
    row = addRow(layout);
    row->addLayout(form);
    row->addStretch();

    // namingExample reads all four naming edits, so the label can only be created after them.
    m_exampleLabel = createColorLabel(namingExample(), QColor(153, 153, 153), page);
    row = addRow(layout);
    row->addWidget(m_exampleLabel);
    row->addStretch();
    // Connected once the label exists, as the lambda writes to it. Typing refreshes the example
    // only; the globals stay as they are.
    for (QLineEdit *edit : {m_prefixEdit, m_numLengthEdit, m_numStartEdit, m_numOffsetEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { m_exampleLabel->setText(namingExample()); });
    layout->addStretch();
    return page;
}

QString ISettingFrame::namingExample() const
{
    // The example shows the names the rules give once applied.
    const NamingRules rules = readRules(m_prefixEdit, m_numLengthEdit, m_numStartEdit, m_numOffsetEdit);
    const auto name = [&rules](int number) {
        return formatFileNumber(rules.prefix, number, rules.length) + "." + g_photoFormat;
    };
    const QString separator = QString(QChar(0xFF0C));
    // Three numbers are enough to show the step: start 8 with increment 5 gives 8, 13 and 18.
    return name(rules.start) + separator + name(rules.start + rules.increment) + separator +
           name(rules.start + 2 * rules.increment) + "...";
}

void ISettingFrame::applyNamingRules()
{
    const NamingRules rules = readRules(m_prefixEdit, m_numLengthEdit, m_numStartEdit, m_numOffsetEdit);
    // The resolved rules go back into the edits, so an empty length shows as 4 afterwards. Each
    // setText may refresh the example through textChanged, but rules is a finished copy and is not
    // affected by it.
    m_prefixEdit->setText(rules.prefix);
    m_numLengthEdit->setText(QString::number(rules.length));
    m_numStartEdit->setText(QString::number(rules.start));
    m_numOffsetEdit->setText(QString::number(rules.increment));

    // The order here is start, length, increment, while readRules takes length before start. All
    // three are plain integers, so the compiler would not notice a swap.
    IConfigureService::instance()->setFileNaming(rules.prefix, rules.start, rules.length, rules.increment);
}

// Callers treat an empty result as the end of the change and show nothing themselves; a refusal
// reported by selectDirectory has already been shown here.
QString ISettingFrame::chooseFolder()
{
    QWidget *window = m_app && m_app->mainWindow() ? m_app->mainWindow()->widget() : nullptr;
    QString refusal;
    const QString folder = selectDirectory(window, tr("Open"), QString(), &refusal);
    if (!refusal.isEmpty())
        IMsgBox::showMessage(refusal, 4, g_appTitle, this);
    // The root is "/" already.
    return folder.isEmpty() ? QString() : folder.endsWith('/') ? folder : folder + "/";
}

// Does not go through changeFolder because its steps differ: it stops while a document is being
// edited, warns about the cached data before the picker opens, and reloads the main window's
// images at the end. Without an application or workspace, nothing counts as being edited.
void ISettingFrame::changePhotoPath()
{
    IDocumentWorkspace *document = m_app ? m_app->documentWorkspace() : nullptr;
    if (document && document->isEditing()) {
        ITimeMsgBox::topLevelInstance()->showMessage(tr("Processing file, unable to modify image path!"),
                                                     1000, -1000, -1000);
        return;
    }
    if (IMsgBox::showMessage(
            tr("The cached data will be all cleared. Are you sure to change the storage path?"), 0,
            g_appTitle, this) != QMessageBox::Yes)
        return;
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    // A folder that takes no pictures is not taken: every capture would fail.
    const QString problem = folderWriteProblem(folder);
    if (!problem.isEmpty()) {
        refuseFolder(
            tr("The pictures cannot be saved in %1: %2").arg(QDir::toNativeSeparators(folder), problem));
        return;
    }
    // The setter comes first, because the edit and the reload both read g_photoPath back instead
    // of using the local folder.
    IConfigureService::instance()->setPhotoPath(folder);
    m_photoPathEdit->setText(g_photoPath);
    // Without a main window the new folder still stands; only the reload is left out.
    if (IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr)
        frame->reloadDocumentImages(g_photoPath);
}

void ISettingFrame::changeVideoPath()
{
    changeFolder(m_videoPathEdit, &IConfigureService::setVideoPath,
                 tr("The videos cannot be saved in %1: %2"));
}

void ISettingFrame::changeDocumentPath()
{
    changeFolder(m_documentPathEdit, &IConfigureService::setDocumentPath,
                 tr("The documents cannot be saved in %1: %2"));
}

void ISettingFrame::refuseFolder(const QString &text)
{
    // noquote keeps qDebug from adding quotes and escaping the backslashes of native Windows
    // paths.
    qDebug().noquote() << "storage folder refused:" << text;
    IMsgBox::showMessage(text, 4, g_appTitle, this);
}

// Shared by the video and document folders, which differ only in edit, setter and message. The
// write test comes before the question, so the user is never asked to confirm a folder that is
// then refused.
void ISettingFrame::changeFolder(QLineEdit *edit, void (IConfigureService::*setter)(const QString &),
                                 const QString &refusal)
{
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    // A folder that takes no file is not taken: every recording or export
    // would fail.
    const QString problem = folderWriteProblem(folder);
    if (!problem.isEmpty()) {
        // The two-argument arg fills both places in one pass, so a folder name that itself
        // contains %2 stays as it is.
        refuseFolder(refusal.arg(QDir::toNativeSeparators(folder), problem));
        return;
    }
    // The answer is compared with Ok here but with Yes in changePhotoPath, which opens its box
    // with another type number; the number and the expected button have to be changed together.
    if (IMsgBox::showMessage(tr("Confirm modification?"), 2, g_appTitle, this) != QMessageBox::Ok)
        return;
    (IConfigureService::instance()->*setter)(folder);
    // Reached only after the folder is stored, so a cancelled, refused or unconfirmed choice
    // leaves the old path in the field.
    edit->setText(folder);
}
