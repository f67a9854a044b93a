#ifndef PICTURESCALE_H
#define PICTURESCALE_H

#include <QImage>
#include <QSize>

// Pictures scaled and converted on the calling thread. Qt's smooth scaling
// hands the rows of a picture of 2^17 pixels or more to its global thread
// pool and waits for them, and its conversions do the same with a picture
// of 2^17 bytes or more (its smooth scaling converts first every format it
// does not scale in); where the system gives no more threads, the pool's
// never start and the caller waits for ever (a window that freezes and does
// not close). A single row Qt never hands on.

// Smooth scaling: Qt's format and size for QImage::scaled(size, mode,
// SmoothTransformation), whatever the picture's format, size and shape. A
// picture under 2^17 pixels is Qt's own result. A larger one Qt scales in
// bands of rows too small for it to hand on, to the new width, then in
// bands of columns to the new height (a picture of 2^17 rows or more turned
// on its side for that, its columns being too long), with its pixels within
// a step or two of Qt's.
QImage smoothScaled(const QImage &image, const QSize &size, Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);
inline QImage smoothScaled(const QImage &image, int width, int height,
                           Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio)
{
    return smoothScaled(image, QSize(width, height), mode);
}

// image in format, one of 32 or 64 bits a pixel, converted a band of rows
// at a time: QImage::convertToFormat's result.
QImage convertedHere(const QImage &image, QImage::Format format);

#endif // PICTURESCALE_H
