#ifndef EXIFPHOTO_H
#define EXIFPHOTO_H

// Photos as phones store them: a JPEG whose EXIF orientation tells viewers
// how to turn its stored pixels upright.

#include <QByteArray>

#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace kvtest {

// jpeg (a JFIF file, as OpenCV writes it) with an EXIF segment of the TIFF
// structure tiff (its header and directories) after its JFIF header.
inline QByteArray withExif(const QByteArray &jpeg, const QByteArray &tiff)
{
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xFF);
    segment += exif;
    const int app0 = 4 + ((uchar(jpeg.at(4)) << 8) | uchar(jpeg.at(5)));
    return jpeg.left(app0) + segment + jpeg.mid(app0);
}

// jpeg with an EXIF segment of one orientation (1 to 8).
inline QByteArray withExifOrientation(const QByteArray &jpeg, int orientation)
{
    // A little-endian TIFF header and one directory holding the orientation.
    QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
    tiff += char(orientation);
    tiff += QByteArray(7, '\0');
    return withExif(jpeg, tiff);
}

// The upright picture stored as a phone held that way stores it, with the
// orientation (3, 6 or 8: turned half round, a quarter clockwise or
// counter-clockwise to show) that shows it upright again.
inline QByteArray turnedPhoto(const cv::Mat &upright, int orientation, int quality = 95)
{
    cv::Mat stored;
    if (orientation == 6)
        cv::rotate(upright, stored, cv::ROTATE_90_COUNTERCLOCKWISE);
    else if (orientation == 8)
        cv::rotate(upright, stored, cv::ROTATE_90_CLOCKWISE);
    else if (orientation == 3)
        cv::rotate(upright, stored, cv::ROTATE_180);
    else
        stored = upright;
    std::vector<uchar> encoded;
    cv::imencode(".jpg", stored, encoded, {cv::IMWRITE_JPEG_QUALITY, quality});
    return withExifOrientation(
        QByteArray(reinterpret_cast<const char *>(encoded.data()), int(encoded.size())), orientation);
}

} // namespace kvtest

#endif // EXIFPHOTO_H
