#ifndef IROTATEWIDGET_H
#define IROTATEWIDGET_H

#include "widgets/ibaseframe.h"

class IApplication;
class QButtonGroup;
class QSpinBox;

// "Image rotate" page of the batch frame: one rotation or flip and a fine
// angle. A click on a rotation, and every change of the angle, emits
// sgButtonClick (true, rotation id).
class IRotateWidget : public IBaseFrame
{
    Q_OBJECT
public:
    enum Rotation {
        NoChange = 0,
        Clockwise90 = 1,
        CounterClockwise90 = 2,
        Rotate180 = 3,
        FlipVertically = 4,
        FlipHorizontally = 5
    };
    static constexpr int CloseId = 99;

    IRotateWidget(IApplication *app, QWidget *parent);

    int rotation() const;
    // Degrees, -30 to 30.
    int fineAngle() const;
    // "No Change" and 0.
    void reset();

    QSpinBox *fineAdjust() const { return m_spinBox; }

public slots:
    void slValueChanged(int value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    IApplication *m_app;
    QSpinBox *m_spinBox = nullptr;
    QButtonGroup *m_group = nullptr;
};

#endif // IROTATEWIDGET_H
