/*
 * Edits a text watermark and sends it as a WatermarkData record through sgWatermarkDataChange.
 * Unlike a page that reads its controls on demand, this one mirrors them in fields: each handler
 * stores its control's value, and emitDataChange sends what watermarkData builds from the fields.
 * reset therefore writes the fields first and the controls after them. Several slots find their
 * control through sender(), so they work only when a signal calls them.
 */
#include "customui/document/iwatermarkwidget.h"

#include "customui/document/optionpage.h"
#include "iglobals.h"
#include "widgets/icolordialog.h"
#include "widgets/icustomslider.h"
#include "widgets/itexticonbutton.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Kept in the "#rrggbb" form of QColor::name, since chooseColor compares names and the style sheet
// takes the text directly.
const QString kDefaultColor = QColor(Qt::red).name();

// The steps widen as the sizes grow: by 1 up to 20, by 2 up to 40, by 4 up to 60. The list must
// contain 12, which reset selects by its text.
QStringList sizeChoices()
{
    QStringList sizes;
    for (int size = 10; size <= 20; ++size)
        sizes << QString::number(size);
    for (int size = 22; size <= 40; size += 2)
        sizes << QString::number(size);
    for (int size : {44, 48, 52, 56, 60})
        sizes << QString::number(size);
    return sizes;
}

} // namespace

QString IWatermarkWidget::defaultFamily()
{
    // "Arial" is a name the font configuration maps to a family of its own.
    return QFontInfo(QFont("Arial")).family();
}

IWatermarkWidget::IWatermarkWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    // Registered by name so that the record can also travel through queued signal connections,
    // which have to copy their arguments.
    qRegisterMetaType<WatermarkData>("WatermarkData");

    m_timeBox = createOptionCheck(this, TimeId, tr("Time"), QSize(100, 26), this);
    m_textEdit = new QLineEdit(this);
    m_textEdit->setPlaceholderText(tr("Please enter the text with watermark"));
    // The program's font, sized with the screen as its other texts are: the
    // system's, unscaled, cut the placeholder short with "..." in the bar of
    // a smaller screen, and in the longer languages on any.
    m_textEdit->setFont(getNormalFont(9));
    // The edit asks for the room its placeholder takes whole: that text,
    // the border of 1 pixel and QLineEdit's own margin of 2 a side.
    m_textEdit->setMinimumWidth(m_textEdit->fontMetrics().horizontalAdvance(m_textEdit->placeholderText()) +
                                6);
    m_textEdit->setFixedHeight(int(26 * g_scale));
    m_textEdit->setStyleSheet(
        QString("border:1px solid gray;color:rgb(100,100,100);border-radius:%1px;").arg(2 * g_scale));
    auto combo = [this](const QStringList &items) {
        QComboBox *box = createComboBox(items, 25, getDefaultFont(), 25, getDefaultFont(), this);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The box takes the page's width; the longest font family's name
        // (its list opens as wide as that) would make the page wider than
        // the bar.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return box;
    };
    m_sizeBox = combo(sizeChoices());
    QStringList families = QFontDatabase().families();
    // The default must be one of the choices for the box to show it.
    if (!families.contains(defaultFamily()))
        families.prepend(defaultFamily());
    m_fontBox = combo(families);
    // The record carries only the index, so the order is part of its meaning: 0 centred, 1 bottom
    // left, 2 bottom right, 3 top left, 4 top right.
    m_positionBox =
        combo({tr("Centered"), tr("Bottom left"), tr("Bottom right"), tr("Top left"), tr("Top right")});
    m_colorButton = new QToolButton(this);
    m_colorButton->setFixedHeight(int(26 * g_scale));
    m_colorButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slider = createOptionSlider(0, 100, this);

    QVBoxLayout *layout = buildOptionPage(this, tr("Watermark"), CloseId, QMargins(20, 20, 20, 0), 15);
    auto label = [this](const QString &text) { return createColorLabel(text, kOptionTextColor, this); };
    layout->addSpacing(int(10 * g_scale));
    auto *content = new QHBoxLayout;
    content->addWidget(label(tr("Content:")));
    content->addWidget(label("+"));
    content->addWidget(m_timeBox);
    content->addStretch();
    layout->addLayout(content);
    // A negative spacing takes back part of the layout's gap, so the edit sits close under its
    // name; the rows below do the same.
    layout->addSpacing(int(-10 * g_scale));
    layout->addWidget(m_textEdit);
    const std::pair<const char *, QWidget *> rows[] = {{QT_TR_NOOP("Font:"), m_fontBox},
                                                       {QT_TR_NOOP("Size:"), m_sizeBox},
                                                       {QT_TR_NOOP("Color:"), m_colorButton},
                                                       {QT_TR_NOOP("Position:"), m_positionBox}};
    // Each name above its box, as the transparency's: the boxes get the
    // page's whole width, for long font names and longer translations.
    for (const auto &[text, widget] : rows) {
        layout->addWidget(label(tr(text)));
        layout->addSpacing(int(-10 * g_scale));
        layout->addWidget(widget);
    }
    layout->addWidget(label(tr("Transparency:")));
    layout->addSpacing(int(-10 * g_scale));
    layout->addWidget(m_slider);
    layout->addStretch();

    connect(m_timeBox, &IIToolButton::sgButtonClick, this, [this](bool checked, QVariant) {
        m_addTime = checked;
        emitDataChange();
    });
    connect(m_textEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_text = text;
        emitDataChange();
    });
    // chooseColor must be reached through this signal: called directly, it has no sender and
    // returns at once.
    connect(m_colorButton, &QToolButton::clicked, this, &IWatermarkWidget::chooseColor);
    connect(m_slider, &ICustomSlider::sgValueChanged, this, [this](int value) {
        m_transparency = value;
        emitDataChange();
    });
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_sizeBox, changed, this, &IWatermarkWidget::slSizeCurrentIndexChanged);
    connect(m_fontBox, changed, this, &IWatermarkWidget::slNameCurrentIndexChanged);
    connect(m_positionBox, changed, this, &IWatermarkWidget::slPosCurrentIndexChanged);
    // Runs after the connections, when all controls exist; it gives the fields their first values
    // and the colour button its style.
    reset();
}

WatermarkData IWatermarkWidget::watermarkData() const
{
    WatermarkData record;
    record.text = m_text;
    // The time is read at each call, so two records made from the same settings can differ. The
    // text "Draft" gives "Draft", a space and the time; without a text the time stands alone, with
    // no leading space.
    if (m_addTime) {
        if (!record.text.isEmpty())
            record.text += " ";
        record.text += QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    }
    record.font = QFont(m_fontFamily, m_fontSize);
    QColor color(m_colorName);
    // The slider's value acts as opacity: 100 gives alpha 1.0, fully opaque, 50 gives 0.5, and 0
    // makes the text invisible.
    color.setAlphaF(m_transparency / 100.0);
    record.color = color;
    record.position = m_position;
    return record;
}

void IWatermarkWidget::reset()
{
    // The fields come first because the setters below can run the handlers. Those for font and
    // position then find their field equal and send nothing, while a changed text or size sends a
    // record that already holds the defaults.
    m_addTime = false;
    m_text.clear();
    m_position = 0;
    m_transparency = 100;
    m_fontFamily = defaultFamily();
    m_fontSize = 12;
    m_colorName = kDefaultColor;

    m_slider->setValue(m_transparency, false, true);
    m_timeBox->setChecked(false);
    m_textEdit->setText(m_text);
    // setCurrentText on a box that is not editable selects the entry with that text and does
    // nothing without a match, so the default size and family must be among the choices.
    m_sizeBox->setCurrentText(QString::number(m_fontSize));
    m_fontBox->setCurrentText(m_fontFamily);
    m_positionBox->setCurrentIndex(m_position);
    showColor();
}

void IWatermarkWidget::emitDataChange()
{
    emit sgWatermarkDataChange(watermarkData());
}

void IWatermarkWidget::showColor()
{
    m_colorButton->setStyleSheet(
        QString("border:1px solid rgb(204,204,204);background-color:%1;border-radius:4px").arg(m_colorName));
}

void IWatermarkWidget::chooseColor()
{
    if (!qobject_cast<QToolButton *>(sender()))
        return;
    const QColor color = IColorDialog::instance()->getColor(QColor(m_colorName));
    // Neither an invalid colour nor the present one sends a record. The name holds no alpha, which
    // comes from the slider alone.
    if (!color.isValid() || color.name() == m_colorName)
        return;
    m_colorName = color.name();
    showColor();
    emitDataChange();
}

void IWatermarkWidget::slSizeCurrentIndexChanged(int)
{
    auto *box = qobject_cast<QComboBox *>(sender());
    if (!box)
        return;
    // The entry's text is the point size, so "14" is stored as 14, whatever its index.
    m_fontSize = box->currentText().toInt();
    emitDataChange();
}

void IWatermarkWidget::slNameCurrentIndexChanged(int)
{
    auto *box = qobject_cast<QComboBox *>(sender());
    // The comparison keeps reset quiet: it has already stored the family when it selects the
    // entry.
    if (!box || box->currentText() == m_fontFamily)
        return;
    m_fontFamily = box->currentText();
    emitDataChange();
}

void IWatermarkWidget::slPosCurrentIndexChanged(int)
{
    auto *box = qobject_cast<QComboBox *>(sender());
    // As with the family, an index that is already stored sends no second record.
    if (!box || box->currentIndex() == m_position)
        return;
    m_position = box->currentIndex();
    emitDataChange();
}
