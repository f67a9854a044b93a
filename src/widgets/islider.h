#ifndef ISLIDER_H
#define ISLIDER_H

#include <QColor>
#include <QSlider>

// The program's slider, drawn by a style sheet from two colours and three
// sizes scaled by g_scale: the part before the handle active, the rest
// inactive.
class ISlider : public QSlider
{
    Q_OBJECT
public:
    ISlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Reversed swaps the horizontal colours and leaves vertical sliders
    // without page colours.
    virtual void setSliderStyle(int groove, int handle, int margin, const QColor &active,
                                const QColor &inactive, const bool &reversed);
    virtual void setSliderColor(const QColor &active, const QColor &inactive, const bool &reversed);

private:
    int m_styleFactor = 1;
};

#endif // ISLIDER_H
