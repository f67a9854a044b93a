#ifndef IERASEFRAME_H
#define IERASEFRAME_H

#include "customui/visualizer/ipopupframe.h"

class ICustomSlider;

// Eraser pop-up: the eraser size, 20 to 200, stored as "erase/size" and
// applied to the board as it moves.
class IEraseFrame : public IPopupFrame
{
    Q_OBJECT
public:
    IEraseFrame(IApplication *app, QWidget *parent);

    ICustomSlider *slider() const { return m_slider; }

public slots:
    void slChangeValue(int value);

protected:
    void beforeShow(bool show) override;

private:
    ICustomSlider *m_slider = nullptr;
};

#endif // IERASEFRAME_H
