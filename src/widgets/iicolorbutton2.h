#ifndef IICOLORBUTTON2_H
#define IICOLORBUTTON2_H

#include "widgets/iitoolbutton.h"

// A round colour swatch; checked, the area around the disc shows the ring colour.
class IIColorButton2 : public IIToolButton
{
    Q_OBJECT
public:
    IIColorButton2(QVariant id, const QColor &color, const bool &checkable, const QSize &size, double ratio,
                   QWidget *parent);

    void setColor(const QColor &color);
    void setRingColor(const QColor &color);
    QColor color() const { return m_color; }

private:
    void updateStyle();

    double m_ratio;
    QColor m_color;
    QColor m_ringColor{255, 255, 255, 40};
};

#endif // IICOLORBUTTON2_H
