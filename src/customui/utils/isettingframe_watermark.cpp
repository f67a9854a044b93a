// The Watermark page: switch, text with optional time, font, size, colour,
// position and transparency, each stored when it changes.
#include "customui/utils/isettingframe.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "customui/utils/watermarkpreview.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/icolordialog.h"
#include "widgets/icustomslider.h"
#include "widgets/iswitchbutton.h"
#include "widgets/itexticonbutton.h"

namespace {

// 10 to 20 by 1, 22 to 40 by 2, 44 to 60 by 4.
QStringList watermarkSizes()
{
    // The three runs give 26 entries, with 40 followed directly by 44. The entries must stay plain
    // integers, because slSizeCurrentIndexChanged turns the chosen text back into the size with
    // toInt.
    QStringList sizes;
    for (int size = 10; size <= 20; ++size)
        sizes << QString::number(size);
    for (int size = 22; size <= 40; size += 2)
        sizes << QString::number(size);
    for (int size = 44; size <= 60; size += 4)
        sizes << QString::number(size);
    return sizes;
}

// The colour goes into the style sheet as text, such as "#ff0000". It is used both when the page
// is built and after a new colour is picked, so the button looks the same in both cases.
QString colorButtonStyle(const QString &color)
{
    return QString("border:1px solid rgb(204,204,204);background-color:%1;border-radius:4px").arg(color);
}

} // namespace

// Fills the widgets from the g_watermark globals first and connects their signals last, so that
// loading the stored values does not run the handlers and store them again. A new control should
// keep that order.
QWidget *ISettingFrame::createWatermarkPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    // Cuts off the fraction: with g_scale 1.5, s(15) is 22.
    const auto s = [](int v) { return int(v * g_scale); };
    layout->setContentsMargins(s(40), s(30), s(20), s(20));

    m_watermarkSwitch = new ISwitchButton(page);
    // The animation is off while the stored state is applied, so the switch does not slide when
    // the page is built; later clicks are animated.
    m_watermarkSwitch->setAnimation(false);
    m_watermarkSwitch->changeStatus(g_watermarkEnable);
    m_watermarkSwitch->setAnimation(true);
    layout->addWidget(m_watermarkSwitch);
    layout->addSpacing(s(15));

    m_watermarkContainer = new QWidget(page);
    // Disabling the container disables the rows inside it together. The switch is a child of the
    // page instead, so it can still be used to turn the watermark back on.
    m_watermarkContainer->setEnabled(g_watermarkEnable);
    auto *rows = new QVBoxLayout(m_watermarkContainer);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(s(15));
    // Adds a labelled row and returns it for the caller to fill. addLayout hands the row to rows,
    // so nobody has to delete it.
    const auto addRow = [this, rows](const QString &label) {
        auto *row = new QHBoxLayout;
        row->addWidget(createLabel(label, m_watermarkContainer));
        rows->addLayout(row);
        return row;
    };

    QHBoxLayout *row = addRow(tr("Watermark content:"));
    m_watermarkContentEdit = createLineEdit(g_watermarkContent, m_watermarkContainer);
    m_watermarkContentEdit->setPlaceholderText(tr("Please enter the text with watermark"));
    m_watermarkContentEdit->setFixedHeight(s(26));
    m_watermarkContentEdit->setStyleSheet(
        QString("border:1px solid gray;color:rgb(100,100,100);border-radius:%1px;").arg(2 * g_scale));
    row->addWidget(m_watermarkContentEdit);
    row->addWidget(createLabel("+", m_watermarkContainer));
    ITextIconButton *time =
        createTextIconButton(WatermarkTime, tr("Time"), ":/document2/document2/checkbox2.svg",
                             ":/document2/document2/checkbox1.svg", ":/document2/document2/checkbox1.svg",
                             QSize(100, 26), true, 2, 4, 0, m_watermarkContainer);
    // The text has the same colour in the normal, hover and checked states, which leaves it to the
    // icon to show whether the time is on.
    time->setTextColor(QColor(51, 51, 51));
    time->setHoverTextColor(QColor(51, 51, 51));
    time->setCheckedTextColor(QColor(51, 51, 51));
    time->setChecked(g_watermarkDateEnable);
    row->addWidget(time);

    row = addRow(tr("Watermark font:"));
    m_watermarkFontCombo = createComboBox(QFontDatabase().families(QFontDatabase::Any), 25, getDefaultFont(),
                                          25, getDefaultFont(), m_watermarkContainer);
    // In a combo box that is not editable, setCurrentText selects the entry with this text and
    // leaves the selection as it was when there is none, for example when the stored font is not
    // installed.
    m_watermarkFontCombo->setCurrentText(g_watermarkFontName);
    row->addWidget(m_watermarkFontCombo);
    row->addStretch();

    row = addRow(tr("Watermark size:"));
    m_watermarkSizeCombo =
        createComboBox(watermarkSizes(), 25, getDefaultFont(), 25, getDefaultFont(), m_watermarkContainer);
    m_watermarkSizeCombo->setMinimumWidth(s(100));
    m_watermarkSizeCombo->setCurrentText(QString::number(g_watermarkFontPoint));
    row->addWidget(m_watermarkSizeCombo);
    row->addStretch();

    row = addRow(tr("Watermark color:"));
    m_watermarkColorButton = new QToolButton(m_watermarkContainer);
    m_watermarkColorButton->setFixedSize(s(100), s(26));
    m_watermarkColorButton->setStyleSheet(colorButtonStyle(g_watermarkFontColor));
    row->addWidget(m_watermarkColorButton);
    row->addStretch();

    row = addRow(tr("Watermark position:"));
    // The index is what gets stored, not the text, so the order of these entries is part of the
    // stored setting: 0 is centred, 3 is top left. Inserting or moving an entry changes what
    // existing values mean.
    m_watermarkPositionCombo = createComboBox(
        {tr("Centered"), tr("Bottom left"), tr("Bottom right"), tr("Top left"), tr("Top right")}, 25,
        getDefaultFont(), 25, getDefaultFont(), m_watermarkContainer);
    m_watermarkPositionCombo->setMinimumWidth(s(100));
    m_watermarkPositionCombo->setCurrentIndex(g_watermarkContentPos);
    row->addWidget(m_watermarkPositionCombo);
    row->addStretch();

    row = addRow(tr("Transparency:"));
    m_watermarkTransparency = new ICustomSlider(false, 1, 1, m_watermarkContainer);
    // The range goes first, so that the stored value is set against 0 to 100.
    m_watermarkTransparency->setRange(0, 100);
    m_watermarkTransparency->setValue(g_watermarkContentTransparent, false, false);
    row->addWidget(m_watermarkTransparency);
    row->addStretch();
    rows->addStretch();

    layout->addWidget(m_watermarkContainer);
    layout->addStretch();

    // The preview is a child of the frame, not of the page, and sits in no layout; its size is
    // therefore fixed here.
    m_watermarkPreview = new WatermarkPreview(this);
    m_watermarkPreview->setFixedSize(s(200), s(150));
    m_watermarkPreview->hide();

    // In these handlers the global takes the new value before store gets its address. Keep that
    // order, or store could be handed the old value.
    connect(m_watermarkSwitch, &ISwitchButton::statusChanged, this, [this](bool on) {
        g_watermarkEnable = on;
        store(&g_watermarkEnable);
        m_watermarkContainer->setEnabled(on);
    });
    connect(time, &IIToolButton::sgButtonClick, this, [](bool checked, QVariant) {
        g_watermarkDateEnable = checked;
        store(&g_watermarkDateEnable);
    });
    // textChanged comes with each edit, so the text is stored while typing, with no need to leave
    // the field.
    connect(m_watermarkContentEdit, &QLineEdit::textChanged, this, [](const QString &text) {
        g_watermarkContent = text;
        store(&g_watermarkContent);
    });
    // Qt 5 overloads currentIndexChanged for int and QString, and QOverload picks the int one.
    connect(m_watermarkFontCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ISettingFrame::slNameCurrentIndexChanged);
    connect(m_watermarkSizeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ISettingFrame::slSizeCurrentIndexChanged);
    connect(m_watermarkPositionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ISettingFrame::slPosCurrentIndexChanged);
    connect(m_watermarkColorButton, &QToolButton::clicked, this, &ISettingFrame::pickWatermarkColor);
    connect(m_watermarkTransparency, &ICustomSlider::sgValueChanged, this, [](int value) {
        g_watermarkContentTransparent = value;
        store(&g_watermarkContentTransparent);
    });
    return page;
}

// Finds the combo box through sender(), so it works as a slot; called directly, it gets null and
// returns. The font is taken from the text, and one that is already set is not stored again.
void ISettingFrame::slNameCurrentIndexChanged(int)
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo || combo->currentText() == g_watermarkFontName)
        return;
    g_watermarkFontName = combo->currentText();
    store(&g_watermarkFontName);
}

// Reads the size from the text because the index is not the size: index 0 stands for 10.
void ISettingFrame::slSizeCurrentIndexChanged(int)
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    g_watermarkFontPoint = combo->currentText().toInt();
    store(&g_watermarkFontPoint);
}

// Here the index itself is the setting, in the order of the list built in createWatermarkPage.
void ISettingFrame::slPosCurrentIndexChanged(int index)
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo || index == g_watermarkContentPos)
        return;
    g_watermarkContentPos = index;
    store(&g_watermarkContentPos);
}

// An invalid colour means that none was chosen and leaves everything as it is. name() gives the
// form "#rrggbb" without alpha, so pure red is compared and stored as "#ff0000".
void ISettingFrame::pickWatermarkColor()
{
    const QColor color = IColorDialog::instance()->getColor(QColor(g_watermarkFontColor));
    if (!color.isValid() || color.name() == g_watermarkFontColor)
        return;
    g_watermarkFontColor = color.name();
    store(&g_watermarkFontColor);
    // The button is the one place on this page that shows the colour, so it is restyled after the
    // change.
    m_watermarkColorButton->setStyleSheet(colorButtonStyle(g_watermarkFontColor));
}
