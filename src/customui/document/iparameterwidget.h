#ifndef IPARAMETERWIDGET_H
#define IPARAMETERWIDGET_H

#include "widgets/ibaseframe.h"

#include <QList>

class IApplication;
class ICustomSlider;

// "Color balance" page of the batch frame: five steps from -10 to 10.
class IParameterWidget : public IBaseFrame
{
    Q_OBJECT
public:
    static constexpr int CloseId = 0;

    IParameterWidget(IApplication *app, QWidget *parent);

    // Every slider to 0.
    void reset();
    // [exposure, hue, saturation, contrast, sharpness].
    QList<int> values() const;

    ICustomSlider *slider(int index) const { return m_sliders.value(index); }

signals:
    void sgParameterChange(const QList<int> &values);

public slots:
    void slValueChanged(int value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    IApplication *m_app;
    QList<ICustomSlider *> m_sliders;
};

#endif // IPARAMETERWIDGET_H
