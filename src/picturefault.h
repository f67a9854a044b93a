#ifndef PICTUREFAULT_H
#define PICTUREFAULT_H

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <opencv2/core/mat.hpp>

// A name that is not text is the BadName fault (fileNameText).
#include "filenametext.h"

// What keeps a picture file from being shown or going whole into a document:
// one rule for every reader of the program (tiles, view, every export, OCR).
// A picture is damaged only when its pixel data cannot be decoded to its end:
// a JPEG whose scan data libjpeg has to patch up, a PNG, TIFF or BMP whose
// data stops short or does not decode. What a decoder merely notes before
// the pixel data (an unknown JFIF revision, stray bytes between the header's
// markers) costs no pixel and does not count. A picture of more than
// kMaxPicturePixels is not decoded at all, nor one whose decoders would
// hold a block costing more than the limits allow (a TIFF's tile or strip:
// pagefix::blockTooLarge), and no memory a TIFF's check lacks ends the
// program.
enum class PictureFault { None, Missing, Empty, NotPicture, Damaged, TooLarge, BadName, Unopenable };

struct PictureCheck
{
    PictureFault fault = PictureFault::None;
    // The picture's size, once its header could be read; with TooLarge, the
    // size over the limit (a TIFF's tile or strip, where that is).
    QSize size;
    // The decoder noted something before the pixel data (an unknown JFIF
    // revision, stray bytes before a marker): no pixel is lost, but readers
    // stricter than this rule refuse the file as it is.
    bool headerNotes = false;
    // The resolution a JPEG's header gives (dots per inch), 0 when none.
    int dotsPerInch = 0;
};

// The check of the picture file at path. With picture given, a sound picture
// is also decoded into it, scaled into box (an empty box: as it is); a JPEG is
// then decoded once, at the smallest size that still covers the box.
PictureCheck checkPictureFile(const QString &path, QImage *picture = nullptr, const QSize &box = QSize(),
                              Qt::AspectRatioMode mode = Qt::KeepAspectRatio);
PictureFault pictureFault(const QString &path);
// The picture file at path decoded as OpenCV holds it (cv::imread's flags),
// only once the check above passes it: every road that decodes a user's
// picture into a cv::Mat comes here, so no file the check refuses is ever
// handed to a decoder. Empty when the check or the decode fails; the
// verdict in *check (Damaged where the decoder fails a file the check passed).
cv::Mat readPictureMat(const QString &path, int flags, PictureCheck *check = nullptr);
// The same where the file's check is made already (a document checks its
// pages ahead): decoded only when known passes it.
cv::Mat readPictureMat(const QString &path, int flags, const PictureCheck &known,
                       PictureCheck *check = nullptr);
// Whether a picture of this size is over kMaxPicturePixels.
bool tooLargePicture(const QSize &size);
// A text of the picture checks ("PictureFile"), translated.
QString pictureText(const char *text);
// The reason a check failed, as the tile, the view and the log give it;
// empty for a sound picture.
QString pictureFaultText(const PictureCheck &check);

#endif // PICTUREFAULT_H
