/*
 * Renders a colour spectrum by painting three gradients on a widget and grabbing that widget into
 * an image; getImage sets the size that paintEvent then fills.
 */
#include "widgets/icolorimage.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

IColorImage *IColorImage::instance()
{
    // Never destroyed by us: a widget destroyed at exit, after the
    // application object, would crash there.
    static IColorImage *image = new IColorImage;
    return image;
}

QImage IColorImage::getImage(QSize size)
{
    setFixedSize(size);
    update();
    const int ratio = qMax(1, int(qApp->devicePixelRatio()));
    // grab() runs paintEvent even though the widget is not on screen.
    return grab(QRect(0, 0, width() / ratio, height() / ratio)).toImage();
}

void IColorImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int w = width();
    const int h = height();

    QLinearGradient rainbow(0, h / 2, w, h / 2);
    rainbow.setColorAt(0, Qt::darkRed);
    rainbow.setColorAt(0.2, Qt::yellow);
    rainbow.setColorAt(0.4, Qt::green);
    rainbow.setColorAt(0.6, Qt::blue);
    rainbow.setColorAt(0.7, Qt::darkBlue);
    rainbow.setColorAt(0.9, Qt::magenta);
    rainbow.setColorAt(1.0, Qt::red);
    painter.fillRect(rect(), rainbow);

    // Painted over the rainbow, so it has to come after it. With a height of 300 the band is 60:
    // white fades out down to row 60, black sets in from row 240, and the rows between keep the
    // plain rainbow.
    const int band = h / 5;
    QLinearGradient light(w / 2, 0, w / 2, band);
    light.setColorAt(0, QColor(255, 255, 255, 255));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(QRect(0, 0, w, band), light);

    QLinearGradient dark(w / 2, h, w / 2, h - band);
    dark.setColorAt(0, QColor(0, 0, 0, 255));
    dark.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRect(0, h - band, w, band), dark);
}
