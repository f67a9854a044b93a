#ifndef IIMAGEFILE_H
#define IIMAGEFILE_H

// Reading, writing and scaling the pictures of page files, for the
// processing thread, its batch jobs and the document writers.

#include <QFileInfo>
#include <QImage>
#include <QPair>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

#include <opencv2/core.hpp>

#include "jobsettings.h"
#include "pagemetadata.h"

// The JPEG quality of every written page, from g_mjpgCompres (0..99 onto
// 40..100, 100 stays 100).
int jpegQuality();
// The cv::imwrite parameters of every page: resolution g_dpiValue, JPEG
// quality jpegQuality().
std::vector<int> imageWriteParams();
// Writes the resolution into a JPEG file's JFIF header; false when the file
// cannot be read and written or is no JPEG with a JFIF header.
bool patchJfifDensity(const QString &path, const int &xDpi, const int &yDpi);
// The same on JPEG bytes in memory.
bool patchJfifDensity(std::vector<uchar> &jpeg, int xDpi, int yDpi);
// Encodes by the path's suffix with imageWriteParams (JPEG density patched)
// and replaces the file only once everything is written; false, with a log
// line and the reason in error, when the picture cannot be encoded or the
// file cannot be written.
bool writeImageFile(const cv::Mat &image, const QString &path, QString *error = nullptr);
// The same with other writer parameters, and the JPEG density patched only
// when asked.
bool writeImageFile(const cv::Mat &image, const QString &path, const std::vector<int> &params, bool density,
                    QString *error = nullptr);
// writeImageFile at the resolution and quality of settings, with ready asked
// just before the file takes its name: a false from it (its reason in error)
// fails the write. A JPEG page goes to the disk as it is encoded, the same
// bytes as cv::imencode's.
bool writeImageFile(const cv::Mat &image, const QString &path, const std::function<bool(QString *)> &ready,
                    const JobSettings &settings, QString *error = nullptr);
// writeImageFile at the current settings keeping what the page file held
// beside its pixels (kept): its resolution in place of the configured one
// (which applies where it has none), its colour profile where the picture
// is of the profile's colours, its EXIF where the format holds one (JPEG,
// PNG, TIFF), and one bit a pixel (a PNG's, or CCITT G4 in a TIFF) where
// the page was so and is still only black and white. What of the page's
// file could not be kept (PageMetadata::omitted, and an EXIF too large for
// the format) goes to omitted once the page is written.
bool writeImageFile(const cv::Mat &image, const QString &path, const PageMetadata &kept,
                    QString *error = nullptr, std::vector<PageMetadata::Omission> *omitted = nullptr);
// QImage's writer (format by suffix, JPEG at jpegQuality(), the picture's own
// resolution) through a temporary file the same way; a TIFF as
// encodePictureFile writes it.
bool saveImageFile(const QImage &image, const QString &path, QString *error = nullptr);
// The bytes of picture's file in the format of suffix: a TIFF through the
// program's TIFF writing, in the picture's depth and alpha, its resolution
// and colour profile (1-bit black and white in CCITT G4); any other format by
// QImage's writer at quality (-1: the writer's default). False when it
// cannot be encoded.
bool encodePictureFile(const QImage &picture, const QString &suffix, int quality, QByteArray *bytes);
// A picture as OpenCV holds it: grey of 8 or 16 bits (palettes of grey and
// 1-bit black and white too), BGR, or BGRA with straight alpha in 8 bits,
// 16 where the picture has more.
cv::Mat matOfPicture(const QImage &picture);

// A page scaled into a small box, smoothly: a page many times larger is
// first thinned out fast to four times the box, which looks the same and
// spares most of the smooth filter's work.
QImage scaledDown(const QImage &page, const QSize &box, Qt::TransformationMode mode,
                  Qt::AspectRatioMode aspect = Qt::KeepAspectRatio);
// Turned clockwise by angle degrees on a canvas holding all of it, the
// uncovered corners white (transparent where the picture has alpha); a
// quarter turn moves every pixel whole.
cv::Mat rotateMat(cv::Mat image, double angle);
// Whether rotateMat turns a picture of size by angle: a turn by other than
// quarters warps, which takes pictures (before and after) of sides of less
// than 32767 pixels.
bool turnableBy(const cv::Size &size, double angle);
// A channel's white in an image of this depth: 255, 65535, 1.0 for
// floating point.
double whiteValue(int depth);
// A picture with alpha (four channels) as it shows on a white sheet, in
// three channels of its own depth; any other as it is.
cv::Mat laidOnWhite(const cv::Mat &image);
QImage laidOnWhite(const QImage &picture);
// Samples of more than 8 bits scaled to 8 (white stays white).
cv::Mat eightBitMat(const cv::Mat &image);
// A picture as the colour operations and the documents take it: 8-bit BGR,
// transparency laid on white.
cv::Mat colourMat(const cv::Mat &image);
// Both pages at one height, shrunk together when the wider is wider than
// maxWidth.
QPair<QImage, QImage> scaleImagePair(QImage left, QImage right, int maxWidth, int height);

// a sorts before b: names split at "-", the second part compared as a number
// (scan-2-l before scan-10-l), a left page before its right page.
bool compareImageFileNames(const QFileInfo &a, const QFileInfo &b);
// Both pages scaled as a pair; a page that could not be read (null, with its
// reason) becomes the tile that says so, in the other page's shape.
QPair<QImage, QImage> pairThumbnails(const QImage &left, const QString &leftFailure, const QImage &right,
                                     const QString &rightFailure, int halfWidth, int height);
// Both pages read at their thumbnail size (each fitted into 2 halfWidth by
// height) and scaled as a pair.
QPair<QImage, QImage> loadImagePair(const QString &leftPath, const QString &rightPath, int halfWidth,
                                    int height);

#endif // IIMAGEFILE_H
