#ifndef PICTURESCALE_H
#define PICTURESCALE_H

#include <QImage>
#include <QSize>

// A picture scaled smoothly on the calling thread. Qt's smooth scaling hands
// the rows of a picture of 2^17 pixels or more to its global thread pool and
// waits for them; where the system gives no more threads, the pool's never
// start and the caller waits for ever (a window that freezes and does not
// close). Here Qt scales bands of rows, then of columns, each too small for
// it to hand on: the rows to the new width, then the columns to the new
// height (no copy of the picture turned on its side, which cost ten times
// Qt's own time in fresh memory). The result is
// Qt's format and size for QImage::scaled(size, mode, SmoothTransformation),
// its pixels within a step or two of Qt's.
QImage smoothScaled(const QImage &image, const QSize &size, Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);
inline QImage smoothScaled(const QImage &image, int width, int height,
                           Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio)
{
    return smoothScaled(image, QSize(width, height), mode);
}

#endif // PICTURESCALE_H
