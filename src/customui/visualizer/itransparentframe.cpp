/*
 * Lets the user choose a pen opacity on a slider and see it on a colour swatch. Moving the slider
 * only repaints the swatch; beforeShow() repaints it from the stored percentage on opening and
 * writes the slider's value back on hiding.
 */
#include "customui/visualizer/itransparentframe.h"

#include <QHBoxLayout>
#include <QLabel>

#include "customui/visualizer/iboardtoolbar.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/icustomslider.h"
#include "widgets/iicolorbutton2.h"

ITransparentFrame::ITransparentFrame(IApplication *app, QWidget *parent)
    : IPopupFrame(app, IBoardToolBar::Transparency, 50, parent)
{
    initUI();
    // Needs the slider made by initUI(). The signal is connected afterwards, so this first value
    // does not reach slChangeValue().
    m_slider->setValue(IConfigureService::instance()->getPencilTransparent(), false, false);
    connect(m_slider, &ICustomSlider::sgValueChanged, this, &ITransparentFrame::slChangeValue);
}

void ITransparentFrame::initUI()
{
    row()->addWidget(createColorLabel(tr("Transparency:"), QColor(204, 204, 204), this));
    m_slider = new ICustomSlider(1, 1, this);
    m_slider->setRange(0, 100);
    m_slider->setSliderStyle(2, 12, 5, Qt::white, QColor(136, 136, 136), false);
    row()->addWidget(m_slider);
    m_swatch = createColorButton(0, tr("Color"), g_pencilColor, QSize(24, 24), false, 0.7, this);
    row()->addWidget(m_swatch);
    adjustSize();
}

// 1 is drawn as 2 and so gives alpha 5 rather than 2; 0 stays fully transparent.
int ITransparentFrame::previewAlpha(int value)
{
    // Truncated like the Part's own products: 50 gives 127, 100 gives 254.
    return int((value == 1 ? 2 : value) * 2.55);
}

void ITransparentFrame::slChangeValue(int value)
{
    QColor color = IConfigureService::instance()->getPencilColor();
    color.setAlpha(previewAlpha(value));
    m_swatch->setColor(color);
}

void ITransparentFrame::beforeShow(bool show)
{
    // The isVisible() test keeps a hide request to a pop-up that is not shown from writing the
    // setting.
    if (show)
        slChangeValue(IConfigureService::instance()->getPencilTransparent());
    else if (isVisible())
        IConfigureService::instance()->setPencilTransparent(m_slider->value());
}
