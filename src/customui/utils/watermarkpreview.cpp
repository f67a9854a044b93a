/*
 * Draws a grey outline along the widget's own rectangle at each repaint and holds no state.
 */
#include "customui/utils/watermarkpreview.h"

#include <QPainter>

WatermarkPreview::WatermarkPreview(QWidget *parent) : QWidget(parent) {}

void WatermarkPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::gray, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(rect());
}
