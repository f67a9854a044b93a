/*
 * Keeps crop margins for each checked entry, as one rectangle for the left and one for the right
 * page, in a map keyed by the entry's paths. Values arrive by two ways: typing goes through
 * slValueChanged(), which stores them and emits sgCaptureChange, while lines dragged on the board
 * come in through moveBaseline(), which stores without emitting. m_editsLive is off whenever code
 * writes the edits, so their textChanged signal is not mistaken for typing. reset() must have
 * filled the map before an entry can be edited, and showEvent() sees to that.
 */
#include "customui/document/icapturewidget.h"

#include "customui/document/optionpage.h"
#include "customui/utils/iimglist.h"
#include "iglobals.h"
#include "widgets/itexticonbutton.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace {

// One rectangle each for the left and right page, the shape every map entry must have, since
// moveBaseline() indexes 0 and 1 without a check.
const QList<QRect> kNoMargins{QRect(0, 0, 0, 0), QRect(0, 0, 0, 0)};

QLabel *createPicture(const QString &icon, QSize size, QWidget *parent)
{
    // The size is scaled with truncation: 14 x 3 at a g_scale of 1.5 becomes 21 x 4.
    auto *label = new QLabel(parent);
    const QSize scaled(int(size.width() * g_scale), int(size.height() * g_scale));
    label->setFixedSize(scaled);
    label->setPixmap(QIcon(icon).pixmap(scaled));
    return label;
}

// The side of a board line: 0 top, 1 bottom, 2 left, 3 right.
int sideOf(int line)
{
    return (line - 1) % 4;
}

// Moves the side of margins that line stands for to v.
void moveSide(QRect &margins, int side, int v)
{
    // The rectangle is four separate numbers, so changing one must keep the other three. moveTop()
    // and moveLeft() do; setTop() would alter the height, which holds the bottom margin. From (10,
    // 20, 30, 40), moveTop(5) gives (10, 5, 30, 40), while setTop(5) would make the height 55.
    switch (side) {
    case 0:
        margins.moveTop(v);
        break;
    case 1:
        margins.setHeight(v);
        break;
    case 2:
        margins.moveLeft(v);
        break;
    case 3:
        margins.setWidth(v);
        break;
    }
}

} // namespace

ICaptureWidget::ICaptureWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    auto makeEdit = [this] {
        QLineEdit *edit = createColorLineEdit("0", kOptionTextColor, QColor(204, 204, 204), Qt::white, this);
        edit->setFixedSize(int(50 * g_scale), int(28 * g_scale));
        edit->setValidator(new QIntValidator(0, 9999, edit));
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(4);
        // textChanged also fires on setText(), not only on typing, which is why m_editsLive
        // exists.
        connect(edit, &QLineEdit::textChanged, this, &ICaptureWidget::slValueChanged);
        return edit;
    };
    m_topEdit = makeEdit();
    m_bottomEdit = makeEdit();
    m_leftEdit = makeEdit();
    m_rightEdit = makeEdit();

    createOptionRadio(this, LeaveBlankId, tr("Leave blank"), QSize(80, 26), this);
    createOptionRadio(this, CutOffId, tr("Cut off"), QSize(80, 26), this);
    groupOptionButtons(this, {LeaveBlankId, CutOffId}, this);
    setButtonChecked(CutOffId, true);

    QVBoxLayout *layout = buildOptionPage(this, tr("Image crop"), CloseId);
    auto label = [this](const QString &text) { return createColorLabel(text, kOptionTextColor, this); };
    // The four sides as a cross, each name above its box: a long name takes
    // a line of its own instead of pushing the boxes past the page's edge.
    auto field = [&](QLineEdit *edit, bool centred) {
        // Centred rows get a stretch on both sides, the others only at the end, which keeps them
        // to the left.
        auto *row = new QHBoxLayout;
        row->setSpacing(int(5 * g_scale));
        if (centred)
            row->addStretch();
        row->addWidget(edit);
        row->addWidget(label("px"));
        row->addStretch();
        return row;
    };
    layout->addSpacing(int(10 * g_scale));
    auto *title = new QHBoxLayout;
    title->addWidget(label(tr("Set baseline:")));
    title->addWidget(createPicture(":/document2/document2/baseline3.svg", QSize(14, 14), this));
    title->addStretch();
    layout->addLayout(title);
    layout->addSpacing(int(10 * g_scale));
    auto *sides = new QGridLayout;
    sides->setHorizontalSpacing(int(10 * g_scale));
    sides->setVerticalSpacing(int(5 * g_scale));
    // Only the empty middle column stretches, pushing the Left and Right boxes apart; Top and
    // Bottom span all three columns to be centred over them.
    sides->setColumnStretch(1, 1);
    sides->addWidget(label(tr("Top")), 0, 0, 1, 3, Qt::AlignHCenter);
    sides->addLayout(field(m_topEdit, true), 1, 0, 1, 3);
    sides->addWidget(label(tr("Left")), 2, 0, Qt::AlignLeft);
    sides->addWidget(label(tr("Right")), 2, 2, Qt::AlignLeft);
    sides->addLayout(field(m_leftEdit, false), 3, 0);
    sides->addLayout(field(m_rightEdit, false), 3, 2);
    sides->addWidget(label(tr("Bottom")), 4, 0, 1, 3, Qt::AlignHCenter);
    sides->addLayout(field(m_bottomEdit, true), 5, 0, 1, 3);
    layout->addLayout(sides);
    layout->addSpacing(int(20 * g_scale));
    layout->addWidget(label(tr("Cutting method:")));
    layout->addWidget(getButton(LeaveBlankId), 0, Qt::AlignLeft);
    layout->addWidget(getButton(CutOffId), 0, Qt::AlignLeft);
    layout->addSpacing(int(20 * g_scale));
    layout->addWidget(createColorLabel(tr("Note:"), kOptionNoteColor, this));
    auto note = [&](const QString &icon, QSize size, const QString &text) {
        auto *row = new QHBoxLayout;
        row->addWidget(createPicture(icon, size, this), 0, Qt::AlignTop);
        QLabel *textLabel = createFontLabel(text, kOptionNoteColor, getNormalFont(10), this);
        textLabel->setWordWrap(true);
        // The stretch factor gives the text the rest of the row, the width it wraps in.
        row->addWidget(textLabel, 1);
        layout->addLayout(row);
    };
    note(":/document2/document2/baseline3.svg", QSize(14, 14),
         tr("This flag is used to crop all selected images"));
    note(":/document2/document2/baseline4.svg", QSize(14, 3),
         tr("This dotted line indicates that it is only used to crop the current image"));
    layout->addStretch();
}

int ICaptureWidget::cuttingMethod()
{
    return isButtonChecked(LeaveBlankId) ? 0 : 1;
}

QList<QList<QRect>> ICaptureWidget::baselines() const
{
    // An entry without margins still adds an element, so positions in the list stay in step with
    // the checked entries.
    QList<QList<QRect>> list;
    if (IImgList *pages = workspaceList(m_app)) {
        // Entries checked after the page was shown have no margins yet.
        for (const QStringList &paths : pages->paths(true))
            list << m_baselines.value(paths, kNoMargins);
    }
    return list;
}

QLineEdit *ICaptureWidget::edit(int side) const
{
    // The order must match sideOf(). A side outside 0 to 3 gives a null pointer.
    const QList<QLineEdit *> edits{m_topEdit, m_bottomEdit, m_leftEdit, m_rightEdit};
    return edits.value(side);
}

QStringList ICaptureWidget::currentPaths() const
{
    IImgList *pages = workspaceList(m_app);
    return pages ? pages->currentPaths() : QStringList();
}

// Writes the edits silently, then calls slValueChanged() once, so the board gets one update
// instead of up to four. That update is sent only if the current entry is among the checked ones.
void ICaptureWidget::reset()
{
    m_editsLive = false;
    for (QLineEdit *e : {m_topEdit, m_bottomEdit, m_leftEdit, m_rightEdit})
        e->setText("0");
    m_editsLive = true;
    m_baselines.clear();
    if (IImgList *pages = workspaceList(m_app)) {
        for (const QStringList &paths : pages->paths(true))
            m_baselines.insert(paths, kNoMargins);
    }
    m_leftFlags = QRect(0, 0, 0, 0);
    m_rightFlags = QRect(0, 0, 0, 0);
    slValueChanged(QString());
}

// The edits have room for one set of margins and show the left page's; the signal carries both
// rectangles. Entries without margins are ignored and leave the edits as they were.
void ICaptureWidget::showBaselines(const QStringList &paths)
{
    if (!m_baselines.contains(paths))
        return;
    const QList<QRect> entry = m_baselines.value(paths);
    const QRect &margins = entry.first();
    m_editsLive = false;
    m_topEdit->setText(QString::number(margins.y()));
    m_bottomEdit->setText(QString::number(margins.height()));
    m_leftEdit->setText(QString::number(margins.x()));
    m_rightEdit->setText(QString::number(margins.width()));
    m_editsLive = true;
    emit sgCaptureChange(paths, entry, m_leftFlags, m_rightFlags);
}

void ICaptureWidget::slValueChanged(const QString &)
{
    const QStringList paths = currentPaths();
    if (!m_baselines.contains(paths) || !m_editsLive)
        return;
    // QRect takes left, top, right, bottom here: 12, 5, 7 and 9 are stored as (12, 5, 7, 9). An
    // emptied edit counts as 0.
    const QRect margins(m_leftEdit->text().toInt(), m_topEdit->text().toInt(), m_rightEdit->text().toInt(),
                        m_bottomEdit->text().toInt());
    // Typed margins apply to both pages, replacing any difference that dragging had made between
    // them.
    const QList<QRect> entry{margins, margins};
    m_baselines.insert(paths, entry);
    emit sgCaptureChange(paths, entry, m_leftFlags, m_rightFlags);
}

// Emits nothing, so a drag is not sent back to the board. The page is chosen by leftPage and not
// worked out from line, while flag and line must agree on whether a flag is meant, or no margin
// changes.
void ICaptureWidget::moveBaseline(int line, double value, bool leftPage, bool flag)
{
    if (line < 1 || line > 16)
        return;
    const int side = sideOf(line);
    m_editsLive = false;
    edit(side)->setText(QString::number(value, 'g', 6));
    m_editsLive = true;

    const int v = int(value);
    const int index = leftPage ? 0 : 1;
    // Lines 5-8 and 13-16 are the flags, which move the same side on every
    // entry; the others move only the current entry's line.
    const bool flagLine = (line - 1) % 8 >= 4;
    if (flag) {
        if (!flagLine)
            return;
        QRect &flags = leftPage ? m_leftFlags : m_rightFlags;
        // Only the dragged side changes in each entry; the other three margins keep what was set
        // for that entry alone.
        for (auto it = m_baselines.begin(); it != m_baselines.end(); ++it) {
            moveSide((*it)[index], side, v);
            moveSide(flags, side, v);
        }
        return;
    }
    if (flagLine)
        return;
    auto it = m_baselines.find(currentPaths());
    // Without margins for the current entry nothing is stored; no new key is made here.
    if (it != m_baselines.end())
        moveSide((*it)[index], side, v);
}

void ICaptureWidget::showEvent(QShowEvent *event)
{
    // Each showing starts from zero margins and takes in the entries checked at that moment.
    reset();
    IBaseFrame::showEvent(event);
}
