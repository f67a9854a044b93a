/*
 * Paints a widget's background in one of two ways and passes on the clicks of added buttons. The
 * setters store a value and schedule a repaint, in which paintEvent reads it.
 */
#include "widgets/ibaseframe.h"

#include "widgets/iitoolbutton.h"

#include <QPainter>

IBaseFrame::IBaseFrame(QWidget *parent) : QWidget(parent)
{
    m_firstColor = QColor(44, 48, 61, 255);
    m_secondColor = QColor(Qt::transparent);
}

void IBaseFrame::showFrame(const bool &show)
{
    setVisible(show);
}

void IBaseFrame::setBackgroundColor(const QColor &color)
{
    m_firstColor = color;
    update();
}

void IBaseFrame::setRoundColor(const QColor &color)
{
    m_secondColor = color;
    update();
}

void IBaseFrame::setRadius(const double &radius)
{
    m_radius = radius;
    update();
}

void IBaseFrame::addButton(QVariant id, IIToolButton *button)
{
    m_buttons.insert(id, button);
    connect(button, &IIToolButton::sgButtonClick, this, &IBaseFrame::sgButtonClick);
}

void IBaseFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    // Transparent, the constructor's default, selects the plain fill. Any other round colour draws
    // the rounded rectangle instead, and m_firstColor is then not painted at all.
    if (m_secondColor == QColor(Qt::transparent)) {
        painter.fillRect(rect(), m_firstColor);
    } else {
        painter.setBrush(m_secondColor);
        painter.drawRoundedRect(rect(), m_radius, m_radius);
    }
}
