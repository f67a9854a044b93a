#ifndef BENCH_PAGEFRAMES_H
#define BENCH_PAGEFRAMES_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

// A 1920 x 1080 frame in the capture thread's format (ARGB32) with detail
// everywhere, like a page under the camera; frames of other seeds differ.
inline QImage benchPageFrame(int seed)
{
    QImage frame(1920, 1080, QImage::Format_ARGB32);
    frame.fill(QColor(60 + seed * 20, 60, 70));
    QPainter p(&frame);
    p.setPen(Qt::white);
    p.setFont(QFont("Liberation Sans", 14));
    for (int y = 0; y < 1080; y += 24)
        p.drawText(10 + seed * 3, y,
                   QString("Line %1 of a page under the camera, frame %2 ").arg(y).arg(seed).repeated(4));
    p.end();
    return frame;
}

#endif // BENCH_PAGEFRAMES_H
