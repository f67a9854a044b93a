/*
 * Builds a page of five sliders and reports their values together as one list. m_sliders holds
 * them in the order of the names in the constructor, which is also the order of the values sent
 * out.
 */
#include "customui/document/iparameterwidget.h"

#include "customui/document/optionpage.h"
#include "iglobals.h"
#include "widgets/icustomslider.h"

#include <QBoxLayout>
#include <QLabel>

IParameterWidget::IParameterWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    QVBoxLayout *layout = buildOptionPage(this, tr("Color balance"), CloseId);
    const char *const names[] = {QT_TR_NOOP("Exposure"), QT_TR_NOOP("Hue"), QT_TR_NOOP("Saturation"),
                                 QT_TR_NOOP("Contrast"), QT_TR_NOOP("Sharpness")};
    for (const char *name : names) {
        ICustomSlider *slider = createOptionSlider(-10, 10, this);
        slider->setValue(0, false, false);
        connect(slider, &ICustomSlider::sgValueChanged, this, &IParameterWidget::slValueChanged);
        layout->addSpacing(int(20 * g_scale));
        layout->addWidget(createColorLabel(tr(name), kOptionTextColor, this));
        layout->addWidget(slider);
        m_sliders << slider;
    }
    layout->addStretch();
}

void IParameterWidget::reset()
{
    for (ICustomSlider *slider : m_sliders)
        slider->setValue(0, false, false);
}

QList<int> IParameterWidget::values() const
{
    QList<int> list;
    for (ICustomSlider *slider : m_sliders)
        list << slider->value();
    return list;
}

void IParameterWidget::slValueChanged(int)
{
    // The whole list goes out, not the one step: hue moved to 3 with the rest at 0 gives [0, 3, 0,
    // 0, 0].
    emit sgParameterChange(values());
}

void IParameterWidget::showEvent(QShowEvent *event)
{
    // Back to 0 before the page appears, so values from an earlier showing are not kept.
    reset();
    IBaseFrame::showEvent(event);
}
