#ifndef PICTUREFAULT_H
#define PICTUREFAULT_H

#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <atomic>

#include <opencv2/core/mat.hpp>

// A name that is not text is the BadName fault (fileNameText).
#include "filenametext.h"
#include "tiffread.h"

// What keeps a picture file from being shown or going whole into a document:
// one rule for every reader of the program (tiles, view, every export, OCR).
// A picture is damaged only when its pixel data cannot be decoded to its end:
// a JPEG whose scan data libjpeg has to patch up, a PNG, TIFF or BMP whose
// data stops short or does not decode. What a decoder merely notes before
// the pixel data (an unknown JFIF revision, stray bytes between the header's
// markers) costs no pixel and does not count, nor do stray bytes libjpeg
// passes over between a JPEG's scan data and its next marker. A JPEG whose
// header claims more blocks than its data can code is damaged before its
// size is allocated. A picture of more than
// kMaxPicturePixels is not decoded at all, nor one whose decoders would
// hold a block costing more than the limits allow (a TIFF's tile or strip:
// pagefix::blockTooLarge), and no memory a decoding lacks ends the program:
// the picture is refused as not fitting in the memory there is.
// A TIFF is checked and decoded for its first page (tiffread::pagesOf: its
// first directory at full resolution), the one every reader of the program
// shows; its later pages cost nothing. The documents and text recognition,
// which carry every page, check and decode each page apart (directoryAt:
// where its directory lies, so no page is reached through the others). A
// page is read with its own directory's strip or tile tables whole: one
// that cannot be (a table past the file's end) is damaged. A photo is
// shown and decoded upright, as its EXIF orientation says. A BMP that Qt's
// reader or OpenCV's refuses is damaged on every road, whichever of the two
// it decodes with: told from its headers, and of run-length data by
// walking it and by OpenCV's decoding. Where one of the two misreads a
// kind of BMP (ImageMagick's run-length rows, colour masks OpenCV passes
// over, pixels that start inside the tables), every road decodes it with
// the other; one neither reads (masks other than 8 bits) is not supported.
enum class PictureFault {
    None,
    Missing,
    Empty,
    NotPicture,
    Damaged,
    TooLarge,
    BadName,
    Unopenable,
    Unsupported, // a TIFF's layout neither OpenCV nor libtiff reads (layout), or a JPEG's coding (jpeg)
    Stopped      // the check was stopped (PictureReadStop)
};

// A JPEG coded as libjpeg here does not decode, or of channels (not 1, 3
// or 4) no reader here shows: sound, but not read.
enum class UnreadJpeg { None, TwelveBit, Lossless, Channels };
// A BMP of 32-bit pixels whose colour masks neither decoder here reads
// right (other than 8 bits each): sound, but not read.
enum class UnreadBmp { None, Masks };

struct PictureCheck
{
    PictureFault fault = PictureFault::None;
    // The picture's size as shown (upright), once its header could be read.
    QSize size;
    // With TooLarge because of a TIFF's tile or strip: that block's size;
    // empty when the picture itself is over the limit.
    QSize block = QSize();
    // With TooLarge: the picture is within every limit, but its decoding
    // found no memory for it.
    bool noMemory = false;
    // With Unsupported: what of the TIFF's layout cannot be read.
    tiffread::Layout layout = {};
    // With Unsupported of a JPEG: its coding, and with Channels how many.
    UnreadJpeg jpeg = UnreadJpeg::None;
    int channels = 0;
    // With Unsupported of a BMP: what it holds that is not read.
    UnreadBmp bmp = UnreadBmp::None;
    // A TIFF of more than one page, or one whose chain of pages breaks off
    // after the page read (tiffPages): the program shows its first.
    bool morePages = false;
};

// The check of the picture file at path. With picture given, a sound picture
// is also decoded into it, scaled into box (an empty box: as it is); a JPEG is
// then decoded once, at the smallest size that still covers the box. Of a
// TIFF, directoryAt names the page (TiffPages::offsets); -1 its first.
PictureCheck checkPictureFile(const QString &path, QImage *picture = nullptr, const QSize &box = QSize(),
                              Qt::AspectRatioMode mode = Qt::KeepAspectRatio, qint64 directoryAt = -1);
PictureFault pictureFault(const QString &path);
// While one lives on a thread, the TIFF checks and decodes of that thread
// give up between a TIFF's blocks once *stop is set (Stopped): a close
// waits for no picture of any size.
class PictureReadStop
{
public:
    explicit PictureReadStop(const std::atomic<bool> *stop);
    ~PictureReadStop();
    PictureReadStop(const PictureReadStop &) = delete;
    PictureReadStop &operator=(const PictureReadStop &) = delete;

private:
    const std::atomic<bool> *m_before;
};
// The picture file at path decoded as OpenCV holds it (cv::imread's flags),
// only as the check above passes it: every road that decodes a user's
// picture into a cv::Mat comes here, so no file the check refuses is ever
// handed to a decoder. The check and the decode are one pass where the
// format allows (a JPEG, a TIFF; a PNG is inflated once, a BMP decoded
// once). A TIFF's first page as tiffread::readPage gives it; a photo
// upright as its EXIF orientation says, whatever the flags. Empty when the
// check or the decode fails; the verdict in *check. Of a TIFF, directoryAt
// names the page.
cv::Mat readPictureMat(const QString &path, int flags, PictureCheck *check = nullptr,
                       qint64 directoryAt = -1);
// The same where the file's check is made already (a document checks its
// pages ahead): decoded, and checked again on the way, only when known
// passes it.
cv::Mat readPictureMat(const QString &path, int flags, const PictureCheck &known,
                       PictureCheck *check = nullptr, qint64 directoryAt = -1);
// How a photo's EXIF orientation turns it to show it upright (mirrored,
// flipped, then turned a quarter clockwise); none for other files. Read
// from the JPEG's header alone, in time that grows with the file however
// many segments it holds, as every JPEG here is read.
QImageIOHandler::Transformations photoTurn(const QString &path);
// The picture's size as stored, from its header alone; invalid where that
// cannot be read.
QSize storedPictureSize(const QString &path);
// The pages of a TIFF as every reader of the program takes them
// (tiffread::pagesOf): the directory and the stored size of each, and
// whether its chain of pages could be followed to its end. No directory for
// any other file, nor for a TIFF that does not open: such a file is one
// page, read as a whole.
struct TiffPages
{
    QVector<int> directories; // the number of each in the file's chain
    QVector<qint64> offsets;  // where each lies in the file: what a page is read by
    QVector<QSize> sizes;
    bool complete = true;

    int count() const { return std::max(1, int(directories.size())); }
};
// Reads only the headers of its pages.
TiffPages tiffPages(const QString &path);
// The pages of the TIFF at path (tiffPages); 1 for any other file.
int pagesOfTiff(const QString &path);
// Whether a picture of this size is over kMaxPicturePixels.
bool tooLargePicture(const QSize &size);
// A text of the picture checks ("PictureFile"), translated.
QString pictureText(const char *text);
// Why a TIFF's layout cannot be read (Unsupported), translated.
QString tiffLayoutText(const tiffread::Layout &layout);
// What kind of JPEG or BMP it is that is not read (Unsupported),
// translated: "a 12-bit JPEG".
QString unreadPictureText(const PictureCheck &check);
// The reason a check failed, as the tile, the view and the log give it;
// empty for a sound picture.
QString pictureFaultText(const PictureCheck &check);

#endif // PICTUREFAULT_H
