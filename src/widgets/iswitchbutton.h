#ifndef ISWITCHBUTTON_H
#define ISWITCHBUTTON_H

#include <QColor>
#include <QWidget>

class QTimer;

// An on/off switch: a pill-shaped track with a round knob that slides right
// when on and left when off, and "On" or "Off" beside the knob.
class ISwitchButton : public QWidget
{
    Q_OBJECT
public:
    explicit ISwitchButton(QWidget *parent = nullptr);
    ~ISwitchButton() override;

    // Sets the state, announces it and slides (or moves) the knob.
    void changeStatus(const bool &checked);
    bool isChecked() const { return m_checked; }
    int knobPosition() const { return m_knobPosition; }
    int knobTarget() const { return m_knobTarget; }
    bool isSliding() const;

signals:
    void statusChanged(bool checked);

public slots:
    void updateValue();
    void setSpace(int space);
    void setRadius(int radius);
    // The flag alone: the knob stays and nothing is announced.
    void setChecked(bool checked);
    void setShowText(bool show);
    void setShowCircle(bool show);
    void setAnimation(bool on);
    void setBgColorOn(const QColor &color);
    void setBgColorOff(const QColor &color);
    void setSliderColorOn(const QColor &color);
    void setSliderColorOff(const QColor &color);
    void setTextColor(const QColor &color);
    void setTextOn(const QString &text);
    void setTextOff(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void drawBackground(QPainter *painter);
    void drawSlider(QPainter *painter);
    // Stores the value and repaints when it differs.
    template <class T>
    void change(T &field, const T &value);

    int m_space;
    int m_radius;
    bool m_checked = false;
    bool m_showText = false;
    bool m_showCircle = false;
    bool m_animation = true;
    QColor m_bgColorOn{255, 255, 255, 255};
    QColor m_bgColorOff{255, 255, 255, 255};
    QColor m_sliderColorOn{51, 51, 51, 255};
    QColor m_sliderColorOff{100, 100, 100, 255};
    QColor m_textColor{51, 51, 51, 255};
    QString m_textOn;
    QString m_textOff;
    QTimer *m_timer;
    int m_step = 0;
    int m_knobPosition = 0;
    int m_knobTarget = 0;
};

#endif // ISWITCHBUTTON_H
