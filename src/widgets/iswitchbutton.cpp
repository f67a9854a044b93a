/*
 * Draws an on/off switch and moves its knob with a timer. A mouse press goes to changeStatus,
 * which stores the state, emits statusChanged and sets a target; updateValue then steps the knob
 * on each tick until it snaps to that target and stops the timer. Painting takes colours and label
 * from the stored state but the knob's place from its position, so the label changes at once while
 * the knob is still on its way.
 */
#include "widgets/iswitchbutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "iglobals.h"

namespace {
const int kTickMs = 30;
} // namespace

ISwitchButton::ISwitchButton(QWidget *parent)
    : QWidget(parent), m_space(int(2 * g_scale)), m_radius(int(5 * g_scale)), m_textOn(tr("On")),
      m_textOff(tr("Off")), m_timer(new QTimer(this))
{
    setFixedSize(int(65 * g_scale), int(24 * g_scale));
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &ISwitchButton::updateValue);
}

ISwitchButton::~ISwitchButton() = default;

bool ISwitchButton::isSliding() const
{
    return m_timer->isActive();
}

void ISwitchButton::changeStatus(const bool &checked)
{
    m_checked = checked;
    // Emitted before the step and target are set, so a directly connected slot sees the new
    // isChecked but the old knobTarget.
    emit statusChanged(checked);
    // At a scale of 1 the widget is 65 by 24: the step is 6 and the target 41. Seven ticks take
    // the knob from 0 to 42, and the eighth sets it to 41 and stops.
    m_step = width() / 10;
    m_knobTarget = checked ? width() - height() : 0;
    if (m_animation) {
        // On a running timer this just restarts the interval: a press in mid-slide turns the knob
        // round from where it is.
        m_timer->start();
    } else {
        m_knobPosition = m_knobTarget;
        update();
    }
}

void ISwitchButton::updateValue()
{
    if (m_checked) {
        if (m_knobPosition < m_knobTarget) {
            m_knobPosition += m_step;
        } else {
            m_knobPosition = m_knobTarget;
            m_timer->stop();
        }
    } else {
        if (m_knobPosition > m_knobTarget) {
            m_knobPosition -= m_step;
        } else {
            m_knobPosition = m_knobTarget;
            m_timer->stop();
        }
    }
    update();
}

// A template body in this file is enough, as the setters that use it are here too.
template <class T>
void ISwitchButton::change(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    update();
}

void ISwitchButton::setSpace(int space)
{
    change(m_space, space);
}

void ISwitchButton::setRadius(int radius)
{
    change(m_radius, radius);
}

void ISwitchButton::setChecked(bool checked)
{
    change(m_checked, checked);
}

void ISwitchButton::setShowText(bool show)
{
    change(m_showText, show);
}

void ISwitchButton::setShowCircle(bool show)
{
    change(m_showCircle, show);
}

void ISwitchButton::setAnimation(bool on)
{
    change(m_animation, on);
}

void ISwitchButton::setBgColorOn(const QColor &color)
{
    change(m_bgColorOn, color);
}

void ISwitchButton::setBgColorOff(const QColor &color)
{
    change(m_bgColorOff, color);
}

void ISwitchButton::setSliderColorOn(const QColor &color)
{
    change(m_sliderColorOn, color);
}

void ISwitchButton::setSliderColorOff(const QColor &color)
{
    change(m_sliderColorOff, color);
}

void ISwitchButton::setTextColor(const QColor &color)
{
    change(m_textColor, color);
}

void ISwitchButton::setTextOn(const QString &text)
{
    change(m_textOn, text);
}

void ISwitchButton::setTextOff(const QString &text)
{
    change(m_textOff, text);
}

void ISwitchButton::mousePressEvent(QMouseEvent *)
{
    changeStatus(!m_checked);
}

void ISwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawBackground(&painter);
    drawSlider(&painter);
}

void ISwitchButton::drawBackground(QPainter *painter)
{
    const int w = width();
    const int h = height();
    const int d = qMin(w, h);
    painter->save();
    painter->setPen(QColor(176, 176, 176));
    QColor background = m_checked ? m_bgColorOn : m_bgColorOff;
    if (isEnabled())
        background.setAlpha(60);
    painter->setBrush(background);
    QPainterPath left;
    left.addEllipse(0, 0, d, d);
    QPainterPath right;
    right.addEllipse(w - d, 0, d, d);
    QPainterPath middle;
    middle.addRect(d / 2, 0, w - d, h);
    // Joined into one outline so that the pen draws no seams where the circles and the rectangle
    // overlap.
    painter->drawPath(left.united(right).united(middle));

    painter->setFont(getDefaultFont());
    // At a scale of 1 and a space of 2, t is 24 - 4 - 5 = 15: the "on" text is centred in x 0 to
    // 50 and the "off" text in 15 to 65, each shifted away from the knob.
    const int t = int(d - 2 * m_space - 5 * g_scale);
    painter->setPen(m_textColor);
    if (m_checked)
        painter->drawText(QRect(0, 0, w - t, h), Qt::AlignCenter, m_textOn);
    else
        painter->drawText(QRect(t, 0, w - t, h), Qt::AlignCenter, m_textOff);
    painter->restore();
}

void ISwitchButton::drawSlider(QPainter *painter)
{
    const int d = qMin(width(), height());
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_checked ? m_sliderColorOn : m_sliderColorOff);
    const int k = d - 2 * m_space;
    painter->drawEllipse(m_space + m_knobPosition, m_space, k, k);
    painter->restore();
}
