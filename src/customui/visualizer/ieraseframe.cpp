/*
 * Puts the eraser slider in the pop-up's row and passes each change straight to the configuration
 * service.
 */
#include "customui/visualizer/ieraseframe.h"

#include <QHBoxLayout>
#include <QLabel>

#include "customui/visualizer/iboardtoolbar.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/icustomslider.h"

IEraseFrame::IEraseFrame(IApplication *app, QWidget *parent)
    : IPopupFrame(app, IBoardToolBar::Eraser, 63, parent)
{
    row()->addWidget(createColorLabel(tr("Eraser:"), QColor(204, 204, 204), this));
    m_slider = new ICustomSlider(1, 1, this);
    m_slider->setRange(20, 200);
    m_slider->setSliderStyle(2, 12, 5, Qt::white, QColor(136, 136, 136), false);
    // Set before the signal is connected, so filling in the starting value does not call
    // slChangeValue.
    m_slider->setValue(g_eraseSize, false, false);
    row()->addWidget(m_slider);
    adjustSize();
    connect(m_slider, &ICustomSlider::sgValueChanged, this, &IEraseFrame::slChangeValue);
}

void IEraseFrame::slChangeValue(int value)
{
    IConfigureService::instance()->setEraseSize(value);
}

void IEraseFrame::beforeShow(bool show)
{
    // Each show sends the stored size through the setter again; the slider is not touched.
    if (show)
        IConfigureService::instance()->setEraseSize(IConfigureService::instance()->getEraseSize());
}
