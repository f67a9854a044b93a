#ifndef TIFFSHOWN_H
#define TIFFSHOWN_H

// A TIFF's page as a picture, as another reader shows it: by the TIFF
// rules of tifflayouts.h, or by libtiff's own conversion to RGBA. What a
// road of the program that shows or scales the page is compared with.

#include <QImage>

#include "tifflayouts.h"

namespace kvtest {

// The picture (as stored, upright from the top left) as tiffShows says it
// shows: 8-bit colours with their alpha, not premultiplied.
inline QImage tiffShownPicture(const TiffPicture &p)
{
    QImage shown(int(p.width), int(p.height), QImage::Format_ARGB32);
    for (quint32 y = 0; y < p.height; ++y)
        for (quint32 x = 0; x < p.width; ++x) {
            const std::vector<double> c = tiffShows(p, x, y);
            shown.setPixel(int(x), int(y),
                           qRgba(int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)),
                                 int(std::lround(c[2] * 255)), int(std::lround(c[3] * 255))));
        }
    return shown;
}

// The first page of the TIFF at path as libtiff's own conversion to RGBA
// shows it, upright from the top left; null when libtiff does not read
// that layout.
inline QImage libtiffShownPicture(const QString &path)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return QImage();
    char message[1024] = {};
    quint32 width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    std::vector<quint32> raster(size_t(width) * height);
    const bool read = TIFFRGBAImageOK(tiff, message) &&
                      TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1);
    TIFFClose(tiff);
    if (!read)
        return QImage();
    QImage shown(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    for (quint32 y = 0; y < height; ++y)
        for (quint32 x = 0; x < width; ++x) {
            const quint32 word = raster[size_t(y) * width + x];
            shown.setPixel(
                int(x), int(y),
                qRgba(int(TIFFGetR(word)), int(TIFFGetG(word)), int(TIFFGetB(word)), int(TIFFGetA(word))));
        }
    return shown.convertToFormat(QImage::Format_ARGB32);
}

} // namespace kvtest

#endif // TIFFSHOWN_H
