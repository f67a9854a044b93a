/*
 * Builds an options page on which one file format, one page dimension mode and one compression are
 * picked with radio buttons. Three button groups hold the whole state: a button joins its group
 * under the very number getOptions hands out, so reading a choice means asking the group for its
 * checked id. A second numbering, the button ids, serves setButtonChecked when the defaults are
 * set. The constructor builds the page and sets the defaults, and showEvent sets them again, so a
 * choice does not outlast the next showing.
 */
#include "customui/document/iconvertwidget.h"

#include "customui/document/optionpage.h"
#include "iglobals.h"
#include "widgets/itexticonbutton.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>

namespace {

// Ties the two numberings together: buttonId finds the button on the page, groupId is the value
// getOptions returns. "Original" is button 11 but reads back as 2.
struct Choice
{
    int buttonId;
    const char *text;
    int groupId;
};

// Dimension and compression ids are the PDF page mode and the TIF
// compression tag of the export jobs.
const Choice kDimensions[] = {{11, QT_TRANSLATE_NOOP("IConvertWidget", "Original"), 2},
                              {12, QT_TRANSLATE_NOOP("IConvertWidget", "Centered"), 1},
                              {13, QT_TRANSLATE_NOOP("IConvertWidget", "Adaptive"), 0}};
const Choice kCompressions[] = {{21, QT_TRANSLATE_NOOP("IConvertWidget", "No compression"), 1},
                                {22, QT_TRANSLATE_NOOP("IConvertWidget", "LZW"), 5}};

} // namespace

IConvertWidget::IConvertWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    // The choices and their column titles in the weight of every other
    // option page's labels.
    auto radio = [&](int id, const QString &text, QButtonGroup *group, int groupId) {
        ITextIconButton *button = createOptionRadio(this, id, text, QSize(120, 24), this);
        group->addButton(button, groupId);
        return button;
    };
    m_formatGroup = new QButtonGroup(this);
    m_dimensionsGroup = new QButtonGroup(this);
    m_compressionGroup = new QButtonGroup(this);

    QVBoxLayout *layout = buildOptionPage(this, tr("Format convert"), CloseId);
    layout->addSpacing(int(10 * g_scale));
    layout->addWidget(createFontLabel(tr("Select format"), Qt::black, getFont(12, 75), this));
    auto optionColumn = [&](const QString &title, const Choice *choices, int count, QButtonGroup *group) {
        const int indent = 30;
        auto *column = new QVBoxLayout;
        column->setContentsMargins(int(indent * g_scale), 0, 0, 0);
        QLabel *titleLabel = createFontLabel(title, Qt::black, getDefaultFont(), this);
        titleLabel->setWordWrap(true);
        column->addWidget(titleLabel);
        for (int i = 0; i < count; ++i) {
            ITextIconButton *button =
                radio(choices[i].buttonId, tr(choices[i].text), group, choices[i].groupId);
            // Within the page less the column's indent.
            button->wrapWithin(int((kOptionPageRoom - indent) * g_scale));
            column->addWidget(button, 0, Qt::AlignLeft);
        }
        layout->addLayout(column);
    };
    // For formats the button id and the group id are the same number, so checkDefaults can use Pdf
    // directly.
    layout->addWidget(radio(Pdf, "PDF", m_formatGroup, Pdf), 0, Qt::AlignLeft);
    // The count must match the array's length, as optionColumn reads that many entries unchecked.
    optionColumn(tr("Export dimensions"), kDimensions, 3, m_dimensionsGroup);
    layout->addWidget(radio(Tif, "TIF", m_formatGroup, Tif), 0, Qt::AlignLeft);
    optionColumn(tr("Compression mode"), kCompressions, 2, m_compressionGroup);
    layout->addWidget(radio(Jpg, "JPG", m_formatGroup, Jpg), 0, Qt::AlignLeft);
    layout->addWidget(radio(Png, "PNG", m_formatGroup, Png), 0, Qt::AlignLeft);
    layout->addWidget(radio(Bmp, "BMP", m_formatGroup, Bmp), 0, Qt::AlignLeft);
    layout->addStretch();
    checkDefaults();
}

// Fills all three values whatever the format is; the caller decides which ones apply. Untouched
// defaults give 1, 2 and 1.
void IConvertWidget::getOptions(int &format, int &dimensions, int &compression)
{
    format = m_formatGroup->checkedId();
    dimensions = m_dimensionsGroup->checkedId();
    compression = m_compressionGroup->checkedId();
}

// Takes button ids, not group ids. A QButtonGroup is exclusive unless told otherwise, so checking
// one button clears the earlier choice in its group.
void IConvertWidget::checkDefaults()
{
    setButtonChecked(Pdf, true);
    setButtonChecked(11, true);
    setButtonChecked(21, true);
}

void IConvertWidget::showEvent(QShowEvent *event)
{
    checkDefaults();
    IBaseFrame::showEvent(event);
}
