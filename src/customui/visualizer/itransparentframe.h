#ifndef ITRANSPARENTFRAME_H
#define ITRANSPARENTFRAME_H

#include "customui/visualizer/ipopupframe.h"

class ICustomSlider;
class IIColorButton2;

// Pen transparency pop-up: a 0-100 slider and a swatch that previews the pen
// colour at that opacity. The value is stored, and reaches the board, only
// when the pop-up hides.
class ITransparentFrame : public IPopupFrame
{
    Q_OBJECT
public:
    ITransparentFrame(IApplication *app, QWidget *parent);

    virtual void initUI();

    // The preview's alpha for a slider value: int(v x 2.55), 1 shown as 2.
    static int previewAlpha(int value);

    ICustomSlider *slider() const { return m_slider; }
    IIColorButton2 *swatch() const { return m_swatch; }

public slots:
    void slChangeValue(int value);

protected:
    void beforeShow(bool show) override;

private:
    ICustomSlider *m_slider = nullptr;
    IIColorButton2 *m_swatch = nullptr;
};

#endif // ITRANSPARENTFRAME_H
