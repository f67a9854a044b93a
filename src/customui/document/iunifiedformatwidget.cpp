/*
 * Collects paper size, resolution, background colour and content position, and sends them as one
 * string list through sgFormatDataChange. The controls hold the state: formatData reads them
 * afresh, and their slots lead to emitFormat, which fills in an empty side before it sends. A size
 * choice only writes the width and height edits, whose textChanged handlers do the sending. reset
 * mutes emitFormat through m_emit while it changes several controls, then sends the defaults once;
 * it runs at construction and on each show.
 */
#include "customui/document/iunifiedformatwidget.h"

#include "customui/document/optionpage.h"
#include "iglobals.h"
#include "widgets/icolordialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Millimetres of each size choice, width first.
const int kSizeMm[][2] = {{420, 297}, {297, 420}, {297, 210}, {210, 297}, {210, 297}};

// A whole number other than 0.
bool isNonZeroNumber(const QString &text)
{
    bool ok = false;
    // toInt must run first, as it sets ok; the && guarantees that order.
    return text.toInt(&ok) != 0 && ok;
}

} // namespace

IUnifiedFormatWidget::IUnifiedFormatWidget(IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_app(app)
{
    auto combo = [this](const QStringList &items) {
        QComboBox *box = createComboBox(items, 25, getDefaultFont(), 25, getDefaultFont(), this);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return box;
    };
    // The order must match the Size values and the rows of kSizeMm, since the index is used for
    // both.
    m_sizeBox = combo(
        {tr("A3-Horizontal"), tr("A3-Vertical"), tr("A4-Horizontal"), tr("A4-Vertical"), tr("Customize")});
    // formatData passes these texts on as they are, so they must stay plain numbers; reset picks
    // "300" by its index, 5.
    m_dpiBox = combo({"72", "96", "150", "200", "250", "300", "350"});
    m_adjustBox = combo({tr("No Change"), tr("Maximize"), tr("Overspread")});
    m_verticalBox = combo({tr("Top Edges"), tr("Centered"), tr("Bottom Edges")});
    m_horizontalBox = combo({tr("Align Left"), tr("Centered"), tr("Align Right")});

    auto edit = [this](const QString &text) {
        QLineEdit *e = createLineEdit(text, this);
        e->setAlignment(Qt::AlignCenter);
        e->setMaxLength(3);
        e->setValidator(new QIntValidator(100, 500, e));
        e->setStyleSheet(QString("QLineEdit{border:1px solid rgb(204,204,204);color:rgb(100,100,100);"
                                 "border-radius:%1px;}QLineEdit:disabled{background:rgb(242,242,242);}")
                             .arg(2 * g_scale));
        return e;
    };
    m_widthEdit = edit("210");
    m_heightEdit = edit("297");

    m_colorButton = new QToolButton(this);
    m_colorButton->setFixedHeight(int(26 * g_scale));
    m_colorButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_colorButton->setProperty("color", QColor(Qt::white).name());
    m_colorButton->setStyleSheet(
        "QToolButton{border:1px solid rgb(204,204,204);background-color:white;border-radius:4px;}");

    auto grey = [this](const QString &text) { return createColorLabel(text, kOptionNoteColor, this); };
    auto dark = [this](const QString &text) { return createColorLabel(text, kOptionTextColor, this); };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(int(15 * g_scale));
    grid->setVerticalSpacing(int(15 * g_scale));
    grid->addWidget(grey(tr("Background Settings")), 0, 0, 1, 3);
    grid->addWidget(dark(tr("Size")), 1, 0, 1, 3);
    grid->addWidget(m_sizeBox, 2, 0, 1, 3);
    // Width and height a row each, as the DPI: side by side they did not fit
    // the page in every language.
    grid->addWidget(grey("W(mm):"), 3, 0);
    grid->addWidget(m_widthEdit, 3, 1, 1, 2);
    grid->addWidget(grey("H(mm):"), 4, 0);
    grid->addWidget(m_heightEdit, 4, 1, 1, 2);
    grid->addWidget(dark(tr("DPI")), 5, 0);
    grid->addWidget(m_dpiBox, 5, 1, 1, 2);
    grid->addWidget(dark(tr("Color")), 6, 0);
    grid->addWidget(m_colorButton, 6, 1, 1, 2);
    grid->addItem(new QSpacerItem(0, int(15 * g_scale), QSizePolicy::Minimum, QSizePolicy::Fixed), 7, 0);
    grid->addWidget(grey(tr("Content Position")), 8, 0, 1, 3);
    grid->addWidget(dark(tr("Vertical")), 9, 0, 1, 3);
    grid->addWidget(m_verticalBox, 10, 0, 1, 3);
    grid->addWidget(dark(tr("Horizontal")), 11, 0, 1, 3);
    grid->addWidget(m_horizontalBox, 12, 0, 1, 3);
    grid->addWidget(dark(tr("Adjustment")), 13, 0, 1, 3);
    grid->addWidget(m_adjustBox, 14, 0, 1, 3);

    QVBoxLayout *layout = buildOptionPage(this, tr("Unified size"), CloseId, QMargins(20, 20, 20, 10));
    layout->addSpacing(int(10 * g_scale));
    layout->addLayout(grid);
    layout->addStretch();

    // In Qt 5 currentIndexChanged has an int and a QString form, so the int one is named. The
    // connections come before reset, whose size choice relies on slA4CurrentIndexChanged to fill
    // and lock the edits.
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_sizeBox, changed, this, &IUnifiedFormatWidget::slA4CurrentIndexChanged);
    connect(m_dpiBox, changed, this, &IUnifiedFormatWidget::slDpiCurrentIndexChanged);
    connect(m_adjustBox, changed, this, &IUnifiedFormatWidget::slAdjustCurrentIndexChanged);
    connect(m_verticalBox, changed, this, &IUnifiedFormatWidget::slVerticalCurrentIndexChanged);
    connect(m_horizontalBox, changed, this, &IUnifiedFormatWidget::slHorizontalCurrentIndexChanged);
    connect(m_widthEdit, &QLineEdit::textChanged, this, &IUnifiedFormatWidget::onWidthChanged);
    connect(m_heightEdit, &QLineEdit::textChanged, this, &IUnifiedFormatWidget::onHeightChanged);
    connect(m_colorButton, &QToolButton::clicked, this, &IUnifiedFormatWidget::selectColor);
    reset();
}

QStringList IUnifiedFormatWidget::formatData() const
{
    // Receivers find the values by position, so the order is fixed. After reset the list is "210",
    // "297", "300", "#ffffff", "1", "1", "0".
    return {m_widthEdit->text(),
            m_heightEdit->text(),
            m_dpiBox->currentText(),
            m_colorButton->property("color").toString(),
            QString::number(m_verticalBox->currentIndex()),
            QString::number(m_horizontalBox->currentIndex()),
            QString::number(m_adjustBox->currentIndex())};
}

void IUnifiedFormatWidget::emitFormat()
{
    const QStringList values = formatData();
    // An empty or zero side is put back to the smallest size; that change
    // emits instead.
    if (values.at(0).toInt() == 0) {
        // The new text runs onWidthChanged, which calls this method again while the size is
        // Customize. With both sides empty, a change of DPI sets the width to 100, the nested call
        // sets the height to 100, and the call nested in that one emits the list.
        m_widthEdit->setText("100");
        return;
    }
    if (values.at(1).toInt() == 0) {
        m_heightEdit->setText("100");
        return;
    }
    if (m_emit)
        emit sgFormatDataChange(values);
}

void IUnifiedFormatWidget::reset()
{
    // Each setter below may reach emitFormat through its slot. Muted, they send no half-reset
    // lists, and the single call at the end sends the finished one even if no control changed.
    m_emit = false;
    m_sizeBox->setCurrentIndex(A4Vertical);
    m_dpiBox->setCurrentIndex(5);
    m_adjustBox->setCurrentIndex(0);
    m_verticalBox->setCurrentIndex(1);
    m_horizontalBox->setCurrentIndex(1);
    setColor(QColor(Qt::white).name());
    m_emit = true;
    emitFormat();
}

void IUnifiedFormatWidget::setColor(const QString &name)
{
    // The property is what formatData and the colour dialog read, while the style sheet only shows
    // the colour; both must change together.
    m_colorButton->setProperty("color", name);
    m_colorButton->setStyleSheet(
        QString("border:1px solid rgb(204,204,204);background-color:%1;border-radius:4px").arg(name));
}

void IUnifiedFormatWidget::selectColor()
{
    const QColor color =
        IColorDialog::instance()->getColor(QColor(m_colorButton->property("color").toString()));
    // An invalid colour means that none was chosen, so the present one stays and nothing is
    // emitted.
    if (!color.isValid())
        return;
    setColor(color.name());
    emitFormat();
}

void IUnifiedFormatWidget::slA4CurrentIndexChanged(int index)
{
    // The edits are open for typing only under Customize; the fixed sizes lock them.
    m_widthEdit->setEnabled(index == Customize);
    m_heightEdit->setEnabled(index == Customize);
    if (index < 0 || index > Customize)
        return;
    // setText emits textChanged only for a different text, so a side that keeps its length
    // announces nothing. Customize starts from its own row, 210 by 297.
    m_widthEdit->setText(QString::number(kSizeMm[index][0]));
    m_heightEdit->setText(QString::number(kSizeMm[index][1]));
}

// This slot and the three after it ignore the index, because formatData reads the boxes itself.
void IUnifiedFormatWidget::slDpiCurrentIndexChanged(int)
{
    emitFormat();
}

void IUnifiedFormatWidget::slAdjustCurrentIndexChanged(int)
{
    emitFormat();
}

void IUnifiedFormatWidget::slVerticalCurrentIndexChanged(int)
{
    emitFormat();
}

void IUnifiedFormatWidget::slHorizontalCurrentIndexChanged(int)
{
    emitFormat();
}

void IUnifiedFormatWidget::onWidthChanged(const QString &text)
{
    // An empty box or a 0 is let pass while the user types; emitFormat would put 100 in as soon as
    // the box was cleared.
    if (!isNonZeroNumber(text))
        return;
    // Of the fixed sizes only these widths announce the format; the
    // height's change announces the others.
    const int size = m_sizeBox->currentIndex();
    // From A4-Vertical to A3-Horizontal the width goes from 210 to 420 but the height stays 297,
    // so only the width can announce the change. From A4-Horizontal to A3-Vertical the width stays
    // 297, and the height does it.
    if (size == Customize || (size == A3Horizontal && text == "420") || (size == A4Vertical && text == "210"))
        emitFormat();
}

void IUnifiedFormatWidget::onHeightChanged(const QString &text)
{
    if (isNonZeroNumber(text))
        emitFormat();
}

void IUnifiedFormatWidget::showEvent(QShowEvent *event)
{
    reset();
    IBaseFrame::showEvent(event);
}
