#ifndef FIGURESHARED_H
#define FIGURESHARED_H

#include <QRectF>
#include <QString>

// The board cursor image of a figure type, for both figure modes; empty for
// the types that keep the current cursor.
QString figureCursorImage(int figureType);

// A dragged rectangle turned to positive sides by the signs of its width and
// height; a rectangle with a zero side stays as it is.
QRectF signNormalizedRect(const QRectF &rect);

#endif // FIGURESHARED_H
