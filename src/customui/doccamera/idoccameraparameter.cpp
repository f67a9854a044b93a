/*
 * Shows three percent sliders and turns their movements into whole-number camera values. A
 * slider's signal goes through onSliderChanged() and toDeviceValue() to the camera, while
 * placeSliders() goes the other way with toPercent(), for both refresh and reset. Ranges, current
 * values and defaults are read from g_cameraInfo at each call, so it must hold the open camera's
 * properties before refresh() runs. The property number, 0 to 2, ties together caption, slider and
 * camera setter.
 */
#include "customui/doccamera/idoccameraparameter.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

#include "camera/icamera.h"
#include "iglobals.h"
#include "widgets/icustomslider.h"
#include "widgets/iitoolbutton.h"

namespace {

// Nearest whole number, halves up, in single precision as the camera
// values and percents are computed.
int roundHalfUp(float value)
{
    // floor() sends halves up below zero too: -2.5 becomes -2, where std::round() would give -3.
    return int(std::floor(value + 0.5f));
}

// Guards the division in toPercent() and marks a property that has no range to move in.
bool emptyRange(const ICameraProperty &p)
{
    return p.maximum.toFloat() == p.minimum.toFloat();
}

} // namespace

IDoccameraParameter::IDoccameraParameter(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    CreateUI();
    setRoundColor(QColor(19, 23, 32, 178));
}

void IDoccameraParameter::CreateUI()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(16 * g_scale), int(6 * g_scale), int(16 * g_scale), int(6 * g_scale));
    const QColor light(204, 204, 204);
    const QColor dark(51, 51, 51);
    const char *const captions[] = {QT_TR_NOOP("Brightness:"), QT_TR_NOOP("Contrast:"),
                                    QT_TR_NOOP("Saturation:")};
    // Addresses of the members in Property order, so the loop can fill them by index; the captions
    // follow the same order.
    ICustomSlider **sliders[] = {&m_brightness, &m_contrast, &m_saturation};
    for (int index = Brightness; index <= Saturation; ++index) {
        layout->addWidget(createColorLabel(tr(captions[index]), light, this));
        auto *slider = new ICustomSlider(1, 1, this);
        slider->setSliderStyle(2, 12, 5, light, dark, false);
        layout->addWidget(slider);
        layout->addSpacing(int(15 * g_scale));
        // index is captured by value, since the loop goes on to change it.
        connect(slider, &ICustomSlider::sgValueChanged, this,
                [this, index](int percent) { onSliderChanged(index, percent); });
        *sliders[index] = slider;
    }
    IIToolButton *defaults =
        createTextButton(0, tr("Defaults"), QStringLiteral(":/doccamera/doccamera/reset.svg"), QSize(24, 24),
                         Qt::ToolButtonTextBesideIcon, light, this);
    defaults->setStyleSheet(
        QStringLiteral("QToolButton{border:none;color:rgb(204,204,204);background-color:rgb(51,51,51);"
                       "border-radius:%1px;padding:2px 8px;}")
            .arg(QString::number(4 * g_scale)));
    layout->addWidget(defaults);
    connect(this, &IBaseFrame::sgButtonClick, this, [this](bool, const QVariant &id) {
        if (id.toInt() == 0)
            resetDefaults();
    });
    adjustSize();
}

ICameraProperty IDoccameraParameter::property(int index)
{
    const ICameraProperties &all = g_cameraInfo.properties;
    switch (index) {
    case Brightness:
        return all.brightness;
    case Contrast:
        return all.contrast;
    case Saturation:
        return all.saturation;
    default:
        return ICameraProperty();
    }
}

QVariant IDoccameraParameter::toDeviceValue(int index, QVariant percent)
{
    const ICameraProperty p = property(index);
    const float min = p.minimum.toFloat();
    if (emptyRange(p))
        return roundHalfUp(min);
    // With a range of -64 to 64, 30 percent is -64 + 38.4 = -25.6, sent as -26. The percent is not
    // clamped, so callers keep it within 0 to 100.
    return roundHalfUp(min + percent.toFloat() / 100.0f * (p.maximum.toFloat() - min));
}

QVariant IDoccameraParameter::toPercent(int index, QVariant value)
{
    const ICameraProperty p = property(index);
    if (emptyRange(p))
        return 0;
    const float min = p.minimum.toFloat();
    // In a range of -64 to 64, -26 gives 38 / 128 * 100 = 29.7, shown as 30. A coarse range loses
    // steps: over 0 to 10, 34 percent becomes 3 and comes back as 30.
    return roundHalfUp((value.toFloat() - min) / (p.maximum.toFloat() - min) * 100.0f);
}

ICustomSlider *IDoccameraParameter::slider(int index) const
{
    switch (index) {
    case Brightness:
        return m_brightness;
    case Contrast:
        return m_contrast;
    case Saturation:
        return m_saturation;
    default:
        return nullptr;
    }
}

// Without the early return, an empty range would send its minimum to the camera wherever the
// slider stood.
void IDoccameraParameter::onSliderChanged(int index, int percent)
{
    // A camera without a range for the property is left alone.
    if (emptyRange(property(index)))
        return;
    const QVariant value = toDeviceValue(index, percent);
    ICamera *camera = ICamera::instance();
    if (index == Brightness)
        camera->setBrightness(value);
    else if (index == Contrast)
        camera->setContrast(value);
    else if (index == Saturation)
        camera->setSaturation(value);
}

void IDoccameraParameter::placeSliders(bool defaults)
{
    for (int index = Brightness; index <= Saturation; ++index) {
        const ICameraProperty p = property(index);
        // No camera setter is called here: a new value reaches the camera only if the slider emits
        // sgValueChanged, which leads to onSliderChanged().
        slider(index)->setValue(toPercent(index, defaults ? p.defaultValue : p.current).toInt(), true, true);
    }
}

void IDoccameraParameter::refresh()
{
    placeSliders(false);
}

void IDoccameraParameter::resetDefaults()
{
    placeSliders(true);
}

void IDoccameraParameter::resizeEvent(QResizeEvent *event)
{
    IBaseFrame::resizeEvent(event);
    setRadius(qMin(width(), height()) / 2.0);
}
