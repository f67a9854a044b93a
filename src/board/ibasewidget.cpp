/*
 * Fills the widget's whole area with a translucent rounded rectangle whose corner radius is
 * g_scale times 10, cut to whole pixels.
 */
#include "board/ibasewidget.h"

#include <QPainter>

#include "iglobals.h"

IBaseWidget::IBaseWidget(QWidget *parent) : QWidget(parent) {}

void IBaseWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    painter.setBrush(QColor(0, 5, 22, 180));
    const int radius = int(g_scale * 10);
    painter.drawRoundedRect(rect(), radius, radius, Qt::AbsoluteSize);
}
