#ifndef LOSSLESSPNG_H
#define LOSSLESSPNG_H

#include <QString>

// Writes the pixels of the picture file (as libjpeg decodes a JPEG, as the
// program reads any other) to png without loss, with dotsPerInch as its
// resolution; false, and no file left, when it cannot. A JPEG of grey or
// colour goes a row at a time; rows are compressed at zlib's fastest level
// and not filtered: the filters, which gain a decoded picture little,
// took most of the time.
bool writeLosslessPng(const QString &picture, int dotsPerInch, const QString &png);

#endif // LOSSLESSPNG_H
