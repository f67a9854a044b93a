#ifndef ICUSTOMSLIDER_H
#define ICUSTOMSLIDER_H

#include <QColor>
#include <QWidget>

class ISlider;
class QCheckBox;
class QIntValidator;
class QLineEdit;

// A slider with a number field that mirrors and edits its value and, when
// offered, an automatic-mode check box that disables both while checked.
class ICustomSlider : public QWidget
{
    Q_OBJECT
public:
    ICustomSlider(const bool &hasAuto, int orientation, int sizeFactor, QWidget *parent = nullptr);
    ICustomSlider(int orientation, int sizeFactor, QWidget *parent = nullptr);

    virtual int minimum() const;
    virtual int maximum() const;
    virtual void setMinimum(const int &minimum);
    virtual void setMaximum(const int &maximum);
    virtual void setSliderLength(const int &length);
    virtual int value() const;
    // announce false keeps this call's change from being announced; later
    // changes are announced again.
    virtual void setValue(const int &value, const bool &autoChecked, const bool &announce);
    virtual void setRange(const int &minimum, const int &maximum);
    virtual bool isAuto() const;
    virtual void setAuto(const bool &on);
    virtual void setSingleStep(const int &step);
    virtual void setSliderStyle(int groove, int handle, int margin, const QColor &active,
                                const QColor &inactive, const bool &reversed);
    virtual void setSliderColor(const QColor &active, const QColor &inactive, const bool &reversed);

    ISlider *slider() const { return m_slider; }
    QLineEdit *valueField() const { return m_field; }
    QCheckBox *checkBox() const { return m_checkBox; }

signals:
    void sgValueChanged(int value);
    void sgStateChanged(int state);

protected:
    virtual void initUI();

private:
    void onFieldText(const QString &text);
    void onSliderValue(int value);
    void onCheckState(int state);
    // The field takes the range's values and is wide enough for each.
    void updateValidator();
    void updateToolTip();

    bool m_announce = true;
    bool m_hasAuto;
    QCheckBox *m_checkBox = nullptr;
    ISlider *m_slider = nullptr;
    QLineEdit *m_field = nullptr;
    bool m_fieldDrivesSlider = true;
    bool m_sliderDrivesField = true;
    int m_orientation;
    int m_sizeFactor;
    // Owned here: one validator, replaced when the range changes.
    QIntValidator *m_validator = nullptr;
};

#endif // ICUSTOMSLIDER_H
