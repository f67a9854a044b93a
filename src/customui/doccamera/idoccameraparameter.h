#ifndef IDOCCAMERAPARAMETER_H
#define IDOCCAMERAPARAMETER_H

#include <QVariant>

#include "widgets/ibaseframe.h"

class IApplication;
class ICustomSlider;
struct ICameraProperty;

// Brightness, contrast and saturation of the open camera as percent sliders.
// A slider that moves sets the camera at once.
class IDoccameraParameter : public IBaseFrame
{
    Q_OBJECT
public:
    enum Property : int { Brightness = 0, Contrast = 1, Saturation = 2 };

    IDoccameraParameter(IApplication *app, QWidget *parent);

    // Puts the sliders at the camera's current values (g_cameraInfo).
    void refresh();
    // Puts the sliders at the camera's default values.
    void resetDefaults();

    // Percent and camera value of a property over its range, each rounded to
    // the nearest whole number, halves up. An empty range maps to min and 0.
    static QVariant toDeviceValue(int index, QVariant percent);
    static QVariant toPercent(int index, QVariant value);

    ICustomSlider *slider(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateUI();
    void onSliderChanged(int index, int percent);
    void placeSliders(bool defaults);
    static ICameraProperty property(int index);

    IApplication *m_app;
    ICustomSlider *m_brightness = nullptr;
    ICustomSlider *m_contrast = nullptr;
    ICustomSlider *m_saturation = nullptr;
};

#endif // IDOCCAMERAPARAMETER_H
