/*
 * Keeps a slider and a number field in step: a change in either runs a handler that writes the
 * other, and two flags stop that write from echoing back. The slider holds the value, so value()
 * reads it and sgValueChanged is sent from its handler. The optional check box disables both while
 * it is checked. setValue can mute the announcement for its own call.
 */
#include "widgets/icustomslider.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QIntValidator>
#include <QLineEdit>

#include "iglobals.h"
#include "widgets/islider.h"

ICustomSlider::ICustomSlider(const bool &hasAuto, int orientation, int sizeFactor, QWidget *parent)
    : QWidget(parent), m_hasAuto(hasAuto), m_orientation(orientation), m_sizeFactor(sizeFactor)
{
    // A virtual call made in a constructor does not reach an override in a derived class; this
    // version runs.
    initUI();
}

ICustomSlider::ICustomSlider(int orientation, int sizeFactor, QWidget *parent)
    : ICustomSlider(false, orientation, sizeFactor, parent)
{}

void ICustomSlider::initUI()
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_slider = new ISlider(Qt::Orientation(m_orientation == 2 ? Qt::Vertical : Qt::Horizontal), this);
    m_slider->setRange(0, 100);

    m_field = new QLineEdit(this);
    m_field->setFont(getDefaultFont());
    m_field->setStyleSheet(QStringLiteral("border:1px solid gray;color:rgb(100,100,100);border-radius:%1px;")
                               .arg(QString::number(2 * g_scale)));

    m_checkBox = new QCheckBox(this);
    m_checkBox->setStyleSheet(QStringLiteral("color:white;background-color:transparent;"));
    m_checkBox->setFont(getDefaultFont());
    m_checkBox->setChecked(true);
    m_checkBox->setVisible(m_hasAuto);
    // The check box signal is not connected yet, so checking the box above did not run
    // onCheckState and the enabled state has to be set by hand.
    m_slider->setEnabled(!m_hasAuto);
    m_field->setEnabled(!m_hasAuto);

    const int f = m_sizeFactor;
    // 1 lays the parts out in a row, 2 in a column. Any other value gets a horizontal slider but
    // neither a layout nor fixed sizes.
    QBoxLayout *layout = nullptr;
    if (m_orientation == 1) {
        m_slider->setFixedHeight(int(g_scale * 25 * f));
        m_slider->setMinimumWidth(int(g_scale * 100 * f));
        m_field->setAlignment(Qt::AlignCenter);
        m_field->setFixedSize(int(g_scale * 30 * f), int(g_scale * 20 * f));
        layout = new QHBoxLayout(this);
    } else if (m_orientation == 2) {
        m_slider->setFixedWidth(int(g_scale * 30 * f));
        m_slider->setMinimumHeight(int(g_scale * 100 * f));
        m_field->setAlignment(Qt::AlignCenter);
        m_field->setFixedSize(int(g_scale * 30 * f), int(g_scale * 40 * f));
        layout = new QVBoxLayout(this);
    }
    if (layout) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_slider);
        layout->addWidget(m_field);
        layout->addWidget(m_checkBox);
    }
    adjustSize();
    updateValidator();

    connect(m_field, &QLineEdit::textChanged, this, &ICustomSlider::onFieldText);
    connect(m_slider, &QSlider::valueChanged, this, &ICustomSlider::onSliderValue);
    connect(m_checkBox, &QCheckBox::stateChanged, this, &ICustomSlider::onCheckState);
}

void ICustomSlider::updateValidator()
{
    auto *validator = new QIntValidator(m_slider->minimum(), m_slider->maximum(), this);
    m_field->setValidator(validator);
    // Deleted only after the field has its new validator. On the first call the pointer is null
    // and the delete does nothing.
    delete m_validator;
    m_validator = validator;
    // "100" does not fit the field's usual width: the frame and the edit's
    // own margins take 6 pixels.
    const QFontMetrics metrics(m_field->font());
    const int widest = qMax(metrics.horizontalAdvance(QString::number(m_slider->minimum())),
                            metrics.horizontalAdvance(QString::number(m_slider->maximum())));
    // Replaces the fixed width set in initUI. With scale and size factor 1 the base is 30: a text
    // 20 pixels wide keeps 30, one 25 wide gives 33.
    m_field->setFixedWidth(qMax(int(g_scale * 30 * m_sizeFactor), widest + 8));
}

void ICustomSlider::updateToolTip()
{
    m_slider->setToolTip(
        getRichText(QString::number(m_slider->value()), getNormalFont(30), QColor(87, 118, 118)));
}

void ICustomSlider::onFieldText(const QString &text)
{
    // Typing 42 moves the slider, whose handler runs inside setValue; with this flag off it
    // announces 42 but leaves the text being edited alone. An empty field converts to 0, which the
    // slider bounds to its range.
    m_sliderDrivesField = false;
    if (m_fieldDrivesSlider)
        m_slider->setValue(text.toInt());
    m_sliderDrivesField = true;
    updateToolTip();
}

void ICustomSlider::onSliderValue(int value)
{
    // The mirror image of onFieldText: setText runs that handler at once, and with this flag off
    // it does not set the slider again.
    m_fieldDrivesSlider = false;
    if (m_sliderDrivesField)
        m_field->setText(QString::number(value));
    m_fieldDrivesSlider = true;
    updateToolTip();
    if (m_announce)
        emit sgValueChanged(m_slider->value());
    m_announce = true;
}

void ICustomSlider::onCheckState(int state)
{
    // A partially checked state leaves both controls as they are but is still reported.
    if (state == Qt::Unchecked || state == Qt::Checked) {
        m_slider->setEnabled(state == Qt::Unchecked);
        m_field->setEnabled(state == Qt::Unchecked);
    }
    emit sgStateChanged(state);
}

int ICustomSlider::minimum() const
{
    return m_slider->minimum();
}

int ICustomSlider::maximum() const
{
    return m_slider->maximum();
}

void ICustomSlider::setMinimum(const int &minimum)
{
    // A tighter range can move the value: raising the minimum to 10 while the slider is at 0 moves
    // it to 10, updates the field and emits sgValueChanged(10). The same goes for setMaximum and
    // setRange.
    m_slider->setMinimum(minimum);
    updateValidator();
}

void ICustomSlider::setMaximum(const int &maximum)
{
    m_slider->setMaximum(maximum);
    updateValidator();
}

void ICustomSlider::setRange(const int &minimum, const int &maximum)
{
    m_slider->setRange(minimum, maximum);
    updateValidator();
}

void ICustomSlider::setSliderLength(const int &length)
{
    // The length runs along the slider's own axis and is given before scaling.
    if (m_orientation == 1)
        m_slider->setFixedWidth(int(length * g_scale));
    else if (m_orientation == 2)
        m_slider->setFixedHeight(int(length * g_scale));
}

int ICustomSlider::value() const
{
    return m_slider->value();
}

void ICustomSlider::setValue(const int &value, const bool &autoChecked, const bool &announce)
{
    m_announce = announce;
    // An unchanged value makes the slider emit nothing, so the field is written here. A new widget
    // shows the need: the slider stands at 0 while the field is empty, and setValue with 0 must
    // still show "0".
    if (value == m_slider->value())
        m_field->setText(QString::number(value));
    m_slider->setValue(value);
    // Only this call is kept quiet: a value that did not move the slider
    // must not silence the user's next change.
    m_announce = true;
    // The announce argument covers the value only; if this changes the box, sgStateChanged is
    // still sent.
    m_checkBox->setChecked(autoChecked);
}

bool ICustomSlider::isAuto() const
{
    // The box starts out checked even when it is hidden, so its state alone does not mean
    // automatic mode.
    return m_hasAuto && m_checkBox->isChecked();
}

void ICustomSlider::setAuto(const bool &on)
{
    if (m_hasAuto)
        m_checkBox->setChecked(on);
}

void ICustomSlider::setSingleStep(const int &step)
{
    m_slider->setSingleStep(step);
}

void ICustomSlider::setSliderStyle(int groove, int handle, int margin, const QColor &active,
                                   const QColor &inactive, const bool &reversed)
{
    m_slider->setSliderStyle(groove, handle, margin, active, inactive, reversed);
}

void ICustomSlider::setSliderColor(const QColor &active, const QColor &inactive, const bool &reversed)
{
    m_slider->setSliderColor(active, inactive, reversed);
}
