/*
 * Edits the parts of a numbered file name and shows three sample names built from them. The edits'
 * own texts are the page's state: a change in one of them runs updatePreview, which reads all four
 * again and rewrites the labels. renameParameters hands the texts out on request, and reset loads
 * them from the program's globals, at construction and on each show.
 */
#include "customui/document/irenamewidget.h"

#include "customui/document/optionpage.h"
#include "iglobals.h"

#include <QBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>

namespace {

// The last length characters of a start number longer than that.
QString cutStart(const QString &start, int length)
{
    // With length 3, "12345" becomes "345" and "12" stays as it is. The qMax is needed because
    // QString::right returns the whole string for a negative count.
    return start.size() > length ? start.right(qMax(0, length)) : start;
}

} // namespace

IRenameWidget::IRenameWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    // Each box as wide as its longest value, so that its name beside it has
    // the rest of the row and wraps there when it is longer.
    auto makeEdit = [this](int maxLength, QValidator *validator, QChar widest = '0') {
        QLineEdit *edit =
            createColorLineEdit(QString(), kOptionTextColor, QColor(204, 204, 204), Qt::white, this);
        edit->setFixedSize(edit->fontMetrics().horizontalAdvance(QString(maxLength, widest)) +
                               int(16 * g_scale),
                           int(26 * g_scale));
        edit->setMaxLength(maxLength);
        // setValidator does not take ownership, so the edit becomes the parent and deletes the
        // validator with itself.
        validator->setParent(edit);
        edit->setValidator(validator);
        connect(edit, &QLineEdit::textChanged, this, &IRenameWidget::updatePreview);
        return edit;
    };
    m_prefixEdit =
        makeEdit(5, new QRegExpValidator(QRegExp("^[a-zA-Z][a-zA-Z-]*$", Qt::CaseSensitive)), QChar('W'));
    m_lengthEdit = makeEdit(2, new QIntValidator(1, 6));
    m_startEdit = makeEdit(6, new QIntValidator(1, 999999));
    m_incrementEdit = makeEdit(2, new QIntValidator(-99, 99));

    QVBoxLayout *layout = buildOptionPage(this, tr("Rename"), CloseId);
    auto label = [this](const QString &text) {
        QLabel *name = createColorLabel(text, kOptionTextColor, this);
        name->setWordWrap(true);
        return name;
    };
    // One text that wraps: the rule goes to the next line where the two do
    // not fit side by side.
    QLabel *rule = label(QString("<span style=\"color:%1\">%2</span> %3")
                             .arg(kOptionNoteColor.name(), tr("Naming rules:").toHtmlEscaped(),
                                  tr("Prefix+Number").toHtmlEscaped()));
    rule->setTextFormat(Qt::RichText);
    layout->addWidget(rule);
    layout->addSpacing(int(15 * g_scale));
    auto *prefix = new QHBoxLayout;
    prefix->addWidget(label(tr("Prefix:")), 1);
    prefix->addWidget(m_prefixEdit);
    layout->addLayout(prefix);
    QLabel *note =
        createColorLabel(tr("No more than 5 characters, can be empty, cannot end with a number or space"),
                         kOptionNoteColor, this);
    note->setWordWrap(true);
    layout->addWidget(note);
    // QT_TR_NOOP only marks the literals for translation; tr in the loop looks them up at run
    // time.
    const std::pair<const char *, QLineEdit *> rows[] = {{QT_TR_NOOP("Number length:"), m_lengthEdit},
                                                         {QT_TR_NOOP("Number start:"), m_startEdit},
                                                         {QT_TR_NOOP("Number increment:"), m_incrementEdit}};
    for (const auto &[text, edit] : rows) {
        layout->addSpacing(int(15 * g_scale));
        auto *row = new QHBoxLayout;
        row->addWidget(label(tr(text)), 1);
        row->addWidget(edit);
        layout->addLayout(row);
    }
    layout->addSpacing(int(30 * g_scale));
    layout->addWidget(label(tr("File rename preview:")));
    for (int i = 0; i < 3; ++i) {
        m_previewLabels << createColorLabel(QString(), kOptionNoteColor, this);
        layout->addWidget(m_previewLabels.last());
    }
    layout->addStretch();
    // Comes last because updatePreview needs all four edits and the preview labels in place.
    reset();
}

QStringList IRenameWidget::renameParameters() const
{
    // The start stays a text, so leading zeros survive: length 3 and start "0012" give "012". An
    // empty length reads as 0 and leaves an empty start.
    return {m_prefixEdit->text(), m_lengthEdit->text(),
            cutStart(m_startEdit->text(), m_lengthEdit->text().toInt()), m_incrementEdit->text()};
}

void IRenameWidget::reset()
{
    // Each text that changes already runs updatePreview while the later edits still hold old
    // values. The call at the end also fills the labels when no text changed.
    m_prefixEdit->setText(g_fileName);
    m_lengthEdit->setText(QString::number(g_fileNumLength));
    m_startEdit->setText(QString::number(g_fileNum));
    m_incrementEdit->setText(QString::number(g_fileNumOffset));
    updatePreview();
}

void IRenameWidget::updatePreview()
{
    const int length = m_lengthEdit->text().toInt();
    // The first toInt drops leading zeros and turns an empty box into 0; then only the last digits
    // count. Start 1005 with length 2 becomes "05", so the preview begins at 5.
    const int start = cutStart(QString::number(m_startEdit->text().toInt()), length).toInt();
    const int step = m_incrementEdit->text().toInt();
    for (int i = 0; i < m_previewLabels.size(); ++i) {
        // Start 5 and increment 2 give the numbers 5, 7 and 9; a negative increment counts down.
        m_previewLabels[i]->setText(formatFileNumber(m_prefixEdit->text(), start + i * step, length) + "." +
                                    g_photoFormat);
    }
}

QStringList IRenameWidget::previewTexts() const
{
    QStringList texts;
    for (QLabel *label : m_previewLabels)
        texts << label->text();
    return texts;
}

void IRenameWidget::showEvent(QShowEvent *event)
{
    reset();
    IBaseFrame::showEvent(event);
}
